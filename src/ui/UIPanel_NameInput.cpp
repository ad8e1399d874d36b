/*
 * Builds the name popup in code and runs its checks. The template is registered at start-up, Awake
 * finds the children by path and binds the buttons, and Init then sets the popup up for one use.
 * Typing goes through OnChangeName, which leaves the cleaned and shortened text in _userName; the
 * confirm button tests that copy, not the field. The result leaves through _onConfirm, and the
 * popup hides itself only on a cancel.
 */
#include "ui/UIPanel_NameInput.h"

#include <string>
#include <utility>

#include "core/BigIntegerUtils.h"
#include "core/SoundManager.h"
#include "core/StringUtils.h"
#include "engine/base/Text.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;
using engine::Vec2;

namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

// Keys for TableManager::GetString. The two "same" errors answer the same comparison with the
// player's own name: kErrorSameName for a change, kErrorSameRegist for the block list.
constexpr int32_t kTitle = 99101547;
constexpr int32_t kDescName = 99101815;
constexpr int32_t kDescRegist = 99103099;
constexpr int32_t kErrorEmpty = 99101548;
constexpr int32_t kErrorSpecial = 99101816;
constexpr int32_t kErrorShort = 99101549;
constexpr int32_t kErrorLong = 99101550;
constexpr int32_t kErrorCursed = 99101551;
constexpr int32_t kErrorSameName = 99102188;
constexpr int32_t kErrorNoGem = 99101463;
constexpr int32_t kErrorSameRegist = 99103106;
constexpr int32_t kTextOk = 99101407;
constexpr int32_t kTextCancel = 99101408;

constexpr Vec2 kButtonSize = {220, 84};

// ---- template

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    // Raised so the keyboard leaves the field in sight.
    auto* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {620, 540}, {0, 180})->gameObject();
    tp::Label(box, "Title", {560, 60}, {0, 220}, 34);
    tp::Label(box, "Desc", {560, 80}, {0, 140});
    auto* field = tp::Picture(box, "InputField", {1, 1, 1, 1}, {480, 80}, {0, 40});
    // The field draws through other objects: the white picture as its graphic, one label for the
    // typed text and one for the placeholder. Each has to be handed to it below.
    auto* input = field->gameObject()->AddComponent<engine::InputField>();
    input->SetTargetGraphic(field);
    // Dark ink on the white field.
    auto* typed = tp::Label(field->gameObject(), "Text", {460, 70}, {}, 30);
    typed->SetColor({0.12f, 0.12f, 0.15f, 1});
    input->SetTextComponent(typed);
    auto* placeholder = tp::Label(field->gameObject(), "Placeholder", {460, 70}, {}, 30);
    placeholder->SetColor({0.4f, 0.4f, 0.45f, 1});
    input->SetPlaceholder(placeholder->gameObject());
    tp::Label(box, "TextError", {560, 50}, {0, -40}, 24)->SetColor({1, 0.3f, 0.3f, 1});

    // This button sits in the middle because a New name has no cancel button beside it. BtnChange
    // and BtnRegist share the place at x = 130, which works because Init shows at most one of
    // them.
    tp::TextButton(box, "BtnConform", {0, -170}, kButtonSize);
    auto* change = tp::TextButton(box, "BtnChange", {130, -170}, kButtonSize);
    auto* gem = tp::Picture(change, "Gem", {1, 1, 1, 1}, {40, 40}, {-60, -22});
    gem->SetSprite(tp::LoadSprite({"Atlas/UI", "Goods_Gem"}));
    tp::Label(change, "NeedGem", {120, 40}, {20, -22}, 24);
    tp::TextButton(box, "BtnRegist", {130, -170}, kButtonSize);
    tp::TextButton(box, "BtnCancel", {-130, -170}, kButtonSize);
    // Added after the children, so they exist by the time Awake looks them up by path.
    root.AddComponent<UIPanel_NameInput>();
}

// Registered at start-up, before the panel manager fills the remaining paths with placeholders.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::NameInput), Template);

}  // namespace

// The paths here must match the names given in Template. A child that is not found leaves its
// reference empty, and the later code tests each reference before using it.
void UIPanel_NameInput::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::NameInput;
    _isFade = true;
    auto* root = gameObject();
    auto text = [root](std::string_view path) { return tp::FindComponent<engine::Text>(root, path); };
    _rtContainer = engine::RectTransform::Of(root->Find("Container"));
    _title = text("Container/Title");
    _textDesc = text("Container/Desc");
    if (SceneObject* o = root->Find("Container/InputField"))
        _inputField = o->GetComponent<engine::InputField>();
    _rtTextError = engine::RectTransform::Of(root->Find("Container/TextError"));
    _textError = text("Container/TextError");
    _gbjBtnConform = root->Find("Container/BtnConform");
    _gbjBtnChange = root->Find("Container/BtnChange");
    _gbjBtnRegist = root->Find("Container/BtnRegist");
    _gbjBtnCancel = root->Find("Container/BtnCancel");
    _textNeedGem = text("Container/BtnChange/NeedGem");
    // Taken before an error has been faded. ShowErrorMsg needs the full colour back, as each fade
    // ends at alpha 0.
    if (auto* error = _textError.Get()) _textErrorColor = error->color();
    // The raised place from the template, {0, 180}. Init moves the box to {0, 0} for Regist and
    // needs this value to put it back for the other types.
    if (auto* body = _rtContainer.Get()) _posContainer = body->anchoredPosition();

    if (auto* input = _inputField.Get())
        input->onValueChanged().AddListener([this](const std::string&) { OnChangeName(); });
    // One handler serves all three buttons; OnBtnConfirm tells the cases apart by _type.
    for (auto* button : {_gbjBtnConform.Get(), _gbjBtnChange.Get(), _gbjBtnRegist.Get()})
        tp::BindClick(button, [this] { OnBtnConfirm(); });
    tp::BindClick(_gbjBtnCancel.Get(), [this] { OnBtnClose(true); });
}

bool UIPanel_NameInput::Show() {
    return UIPanel_Base::Show();
}

// Both the label in Init and the gem check in OnBtnConfirm read the price here, so they go by the
// same table row.
int64_t UIPanel_NameInput::ChangePrice() {
    return _101_global_value::Value1(kChangePriceKey);
}

// Call it after Awake, since it fills the children found there. It sets everything that depends on
// the type, including the parts to hide, so a popup used for Regist can be used for Change next.
void UIPanel_NameInput::Init(EType type, const std::string& defaultName,
                             std::function<void(bool, const std::string&)> onConfirm) {
    _type = type;
    _onConfirm = std::move(onConfirm);
    if (auto* input = _inputField.Get()) {
        // Setting the text this way does not fire the listener, so OnChangeName is called by hand.
        // Without that call, confirming an untouched default would test the name left from the
        // previous use.
        input->SetTextWithoutNotify(defaultName);
        OnChangeName();
        input->ActivateInputField();
    }
    // An error from the previous use may still be growing or fading; it is stopped and emptied
    // before the popup is used again.
    StopErrorTweens();
    if (auto* error = _textError.Get()) error->SetText("");

    if (auto* t = _title.Get()) t->SetText(TableManager::GetString(kTitle));
    if (auto* t = _textDesc.Get())
        t->SetText(TableManager::GetString(type == EType::Regist ? kDescRegist : kDescName));
    if (auto* o = _gbjBtnConform.Get()) o->SetActive(type == EType::New);
    if (auto* o = _gbjBtnChange.Get()) o->SetActive(type == EType::Change);
    if (auto* o = _gbjBtnRegist.Get()) o->SetActive(type == EType::Regist);
    if (auto* o = _gbjBtnCancel.Get()) o->SetActive(type != EType::New);
    for (auto* button : {_gbjBtnConform.Get(), _gbjBtnChange.Get(), _gbjBtnRegist.Get()})
        tp::SetButtonText(button, TableManager::GetString(kTextOk));
    tp::SetButtonText(_gbjBtnCancel.Get(), TableManager::GetString(kTextCancel));
    if (type == EType::Change)
        if (auto* t = _textNeedGem.Get())
            t->SetText(BigIntegerUtils::ConvertToUserAssetString(ChangePrice()));
    if (auto* body = _rtContainer.Get())
        body->SetAnchoredPosition(type == EType::Regist ? Vec2{0, 0} : _posContainer);
}

// Going back counts as a cancel, so the callback hears it, only without the click sound.
bool UIPanel_NameInput::HideByBackButton() {
    if (_type == EType::New) return false;  // a first name must be chosen
    OnBtnClose(false);
    return true;
}

// A cancel is reported once: the exchange empties _onConfirm, so a second close before the next
// Init calls nothing.
void UIPanel_NameInput::OnBtnClose(bool isSound) {
    if (isSound) SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    // Forgotten before the call, so a caller that opens the popup again keeps its new one.
    if (auto callback = std::exchange(_onConfirm, nullptr)) callback(false, "");
    Hide(false);
}

// Brings _userName and the field to the same text. If ten units remain after the cleaning, at most
// the first eight are kept.
void UIPanel_NameInput::OnChangeName() {
    auto* input = _inputField.Get();
    if (!input) return;
    _userName = StringUtils::ReplaceWrongCharacter(input->text(), false);
    // Never half a character: a pair cut in two would leave a broken one in the name.
    if (engine::text::Length(_userName) > kMaxNameLength)
        _userName = engine::text::LeftWhole(_userName, kMaxNameLength);
    // Written back only when the text was altered, and without notifying, so the listener does not
    // run this method again from inside itself.
    if (_userName != input->text()) input->SetTextWithoutNotify(_userName);
}

// The first failing check decides the message, so the order matters: a lone letter "A" is neither
// empty nor special and stops at 1 < 2 with kErrorShort. The callback is copied, not moved out, so
// the player can confirm again when the caller leaves the popup open.
void UIPanel_NameInput::OnBtnConfirm() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    const int32_t length = engine::text::Length(_userName);
    // Stays 0 when all checks pass, which works as none of the error keys is 0.
    int32_t error = 0;
    if (engine::text::Trim(_userName).empty())
        error = kErrorEmpty;
    else if (StringUtils::CheckingSpecialText(_userName))
        error = kErrorSpecial;
    else if (length < kMinNameLength)
        error = kErrorShort;
    else if (length > kMaxNameLength)
        error = kErrorLong;
    else if (_type != EType::Regist &&
             (!StringUtils::CheckCursedName(_userName) || !StringUtils::CheckCursedText(_userName)))
        error = kErrorCursed;
    else if (_type == EType::Change && _userName == GameData::Instance().GetPlayerName())
        error = kErrorSameName;
    else if (_type == EType::Regist && _userName == GameData::Instance().GetPlayerName())
        error = kErrorSameRegist;
    if (error != 0) {
        ShowErrorMsg(TableManager::GetString(error));
        return;
    }
    // Comes last, so a name that would be refused anyway never leads to the gem message. Having
    // exactly the price is enough: 100 gems pass a price of 100. No gems are taken here, and the
    // callback is not called on this path.
    if (_type == EType::Change && GameData::Instance().GetGem() < ChangePrice()) {
        if (UIManager* manager = UIManager::Instance())
            manager->ShowSimpleErrorMsg(TableManager::GetString(kErrorNoGem),
                                        UIPanel_SimpleMsg::ShowPosition::Middle);
        return;
    }
    // The popup stays up: the caller closes it once the server has taken the name.
    if (auto callback = _onConfirm) callback(true, _userName);
}

// The scale tween runs on the object and the fade on the graphic, so each has to be stopped on its
// own target.
void UIPanel_NameInput::StopErrorTweens() {
    if (auto* rt = _rtTextError.Get()) tween::Kill(rt->gameObject());
    if (auto* text = _textError.Get()) tween::Kill(static_cast<engine::Graphic*>(text));
}

// Old tweens are stopped first, otherwise the fade of an earlier error could blank the new one.
// The text grows for 0.3 seconds, and its fade starts after 1.0 and ends at about 1.3.
void UIPanel_NameInput::ShowErrorMsg(const std::string& msg) {
    StopErrorTweens();
    if (auto* rt = _rtTextError.Get()) {
        rt->gameObject()->SetLocalScale({0.5f, 0.5f, 1});
        tween::Scale(rt->gameObject(), 1.0f, 0.3f).SetEase(tween::Ease::OutBack).SetUpdate(true);
    }
    if (auto* text = _textError.Get()) {
        // The last fade may have left the text transparent, so the full colour is restored before
        // the new fade begins.
        text->SetColor(_textErrorColor);
        tween::Fade(text, 0.0f, 0.3f).SetDelay(1.0f).SetUpdate(true);
        text->SetText(msg);
    }
}
