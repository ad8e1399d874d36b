/*
 * Asks the player through one box that keeps its messages as a stack. PushMessage puts a message
 * on top and RefreshControls draws the top one; an answer removes it, brings back the one below or
 * hides the box, and then calls the message's action. RemoveMessage withdraws a message by its id
 * instead, without an answer.
 */
#include "ui/UIPanel_MessageBox.h"

#include "core/SoundManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "tables/TableManager.h"

namespace {

// 0 lies 250 above the centre and 2 lies 250 below; any other value, 1 included, is centred.
engine::Vec2 BoxPosition(int32_t position) {
    switch (position) {
        case 0:
            return {0, 250};
        case 2:
            return {0, -250};
        default:
            return {0, 0};
    }
}

void BindClick(engine::SceneObject* button, std::function<void()> fn) {
    if (!button) return;
    if (auto* b = button->GetComponent<engine::Button>()) b->onClick().AddListener(std::move(fn));
}

}  // namespace

void UIPanel_MessageBox::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::MessageBox;
    if (auto* group = pCanvasGroup()) group->SetAlpha(1);
    auto* root = gameObject();
    // A Ref that is already set is kept; only empty ones are looked up by path.
    if (!_container_rt) _container_rt = engine::RectTransform::Of(root->Find("Container"));
    if (!_label)
        if (auto* o = root->Find("Container/Label")) _label = o->GetComponent<engine::Text>();
    if (!_btnOK) _btnOK = root->Find("Container/BtnOK");
    if (!_btnConfirm) _btnConfirm = root->Find("Container/BtnConfirm");
    if (!_btnCancel) _btnCancel = root->Find("Container/BtnCancel");
    // OK and Confirm share a handler, so both answer true.
    BindClick(_btnOK.Get(), [this] { OnBtnConfirm(); });
    BindClick(_btnConfirm.Get(), [this] { OnBtnConfirm(); });
    BindClick(_btnCancel.Get(), [this] { OnBtnCancel(); });
}

int32_t UIPanel_MessageBox::PushMessage(EMessageBoxType type, const std::string& msg,
                                        std::function<void(bool)> resultAction,
                                        std::optional<std::string> ok_text,
                                        std::optional<std::string> cancel_text,
                                        engine::TextAnchor text_anchor, float lineSpacing,
                                        MessageBoxPosition position) {
    // Also when shown: a show cancels a hide that is still animating out.
    Show();
    Message m;
    // Raised before use, so each message gets a new id, which the caller can pass to
    // RemoveMessage.
    m._uid = ++_uniqueKey;
    m._type = type;
    m._msg = msg;
    // Only a missing text takes the default from the string table; a given one is used as it is,
    // even if empty.
    m._ok_text = ok_text ? *ok_text : TableManager::GetString(kStringOk);
    m._cancel_text = cancel_text ? *cancel_text : TableManager::GetString(kStringCancel);
    m._text_anchor = text_anchor;
    m._lineSpacing = lineSpacing;
    m._box_position = position;
    m._resultAction = std::move(resultAction);
    _msgs.push_back(std::move(m));
    RefreshControls();
    return _uniqueKey;
}

void UIPanel_MessageBox::RefreshControls() {
    // With nothing left the last text stays in place, so it does not change while the box animates
    // out.
    if (_msgs.empty()) return;
    const Message& m = _msgs.back();
    // Every type other than OK gets the pair of Confirm and Cancel.
    const bool ok = m._type == EMessageBoxType::OK;
    if (auto* o = _btnOK.Get()) o->SetActive(ok);
    if (auto* o = _btnConfirm.Get()) o->SetActive(!ok);
    if (auto* o = _btnCancel.Get()) o->SetActive(!ok);
    if (auto* label = _label.Get()) {
        label->SetText(m._msg);
        label->SetLineSpacing(m._lineSpacing);
        label->SetAlignment(m._text_anchor);
    }
    // Both get the same text, whichever of them is on.
    for (auto* button : {_btnOK.Get(), _btnConfirm.Get()})
        if (button)
            if (auto* text = button->GetComponentInChildren<engine::Text>(true)) text->SetText(m._ok_text);
    if (auto* button = _btnCancel.Get())
        if (auto* text = button->GetComponentInChildren<engine::Text>(true)) text->SetText(m._cancel_text);
    if (auto* rt = _container_rt.Get())
        rt->SetAnchoredPosition(BoxPosition(static_cast<int32_t>(m._box_position)));
}

void UIPanel_MessageBox::Answer(bool result, bool isSound) {
    if (_msgs.empty()) return;
    if (isSound) SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    // Moved out first, because the pop destroys the message that holds it. It is called last,
    // because it may push a new message: if A's action pushes B, A is already gone, B lands on top
    // and its Show cancels the hide. Called before the pop, it would have B removed in place of A.
    auto action = std::move(_msgs.back()._resultAction);
    PopMessage();
    if (action) action(result);
}

void UIPanel_MessageBox::OnBtnConfirm(bool isSound) {
    Answer(true, isSound);
}
void UIPanel_MessageBox::OnBtnCancel(bool isSound) {
    Answer(false, isSound);
}

void UIPanel_MessageBox::PopMessage() {
    if (!_msgs.empty()) _msgs.pop_back();
    if (_msgs.empty())
        Hide(false);
    else
        RefreshControls();
}

// Finds the message at any depth, not just on top. Its action is dropped without being called, and
// an unknown id changes nothing.
void UIPanel_MessageBox::RemoveMessage(int32_t uid) {
    for (auto it = _msgs.begin(); it != _msgs.end(); ++it)
        if (it->_uid == uid) {
            // The erase invalidates the iterator, so the loop must not go on; the return below
            // ends it.
            _msgs.erase(it);
            if (_msgs.empty())
                Hide(false);
            else
                RefreshControls();
            return;
        }
}

// The back key gives the mildest answer the type has: false for ConfirmCancel, but true for OK,
// which has no other. Neither plays a sound.
bool UIPanel_MessageBox::HideByBackButton() {
    if (_msgs.empty()) return false;
    if (_msgs.back()._type == EMessageBoxType::ConfirmCancel)
        OnBtnCancel(false);
    else
        OnBtnConfirm(false);
    return true;
}
