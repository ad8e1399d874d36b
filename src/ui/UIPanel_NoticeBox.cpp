/*
 * Runs two notice popups that differ in what a confirm stores. The first shows a text handed in
 * through SetNotice and writes it to the preferences only when the toggle is on; the second loads
 * its text from the notice table and stores a flag on each confirm.
 */
#include "ui/UIPanel_NoticeBox.h"

#include "core/SoundManager.h"
#include "engine/base/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tables/_001_notice.h"

namespace {
// Does nothing when the object or its Button is missing, so a layout without that button still
// loads.
void OnClick(engine::SceneObject* root, const char* path, std::function<void()> fn) {
    if (auto* o = root->Find(path))
        if (auto* b = o->GetComponent<engine::Button>()) b->onClick().AddListener(std::move(fn));
}
}  // namespace

void UIPanel_NoticeBox::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::NoticeBox;
    // A reference that is already set is kept; the lookup by path only fills an empty one.
    if (!_msg)
        if (auto* o = gameObject()->Find("Container/Msg")) _msg = o->GetComponent<engine::Text>();
    if (!_toggleDontShow)
        if (auto* o = gameObject()->Find("Container/ToggleDontShow"))
            _toggleDontShow = o->GetComponent<engine::Toggle>();
    OnClick(gameObject(), "Container/BtnConfirm", [this] { OnBtnConfirm(); });
}

bool UIPanel_NoticeBox::Show() {
    const bool shown = UIPanel_Base::Show();
    // The toggle starts off at each showing, so an earlier choice does not carry over to another
    // notice.
    if (shown)
        if (auto* toggle = _toggleDontShow.Get()) toggle->SetIsOn(false);
    return shown;
}

void UIPanel_NoticeBox::SetNotice(const std::string& notice) {
    _notice = notice;
    if (auto* msg = _msg.Get()) msg->SetText(notice);
}

void UIPanel_NoticeBox::OnBtnConfirm() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    if (auto* toggle = _toggleDontShow.Get(); toggle && toggle->isOn()) {
        // The text is stored along with the local time, so a different notice can be told from the
        // hidden one.
        engine::Preferences::SetString("NOTICE", _notice);
        engine::Preferences::SetString("NOTICE_DATE", engine::time::ToDateTimeText(engine::time::NowLocal()));
        (void)engine::Preferences::Save();
    }
    Close();
}

bool UIPanel_NoticeBox::HideByBackButton() {
    Close();
    return true;
}

void UIPanel_NoticeBox_OnlyOne::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::NoticeBox_OnlyOne;
    if (!_msg)
        if (auto* o = gameObject()->Find("Container/Msg")) _msg = o->GetComponent<engine::Text>();
    OnClick(gameObject(), "Container/BtnConfirm", [this] { OnBtnConfirm(); });
}

bool UIPanel_NoticeBox_OnlyOne::Show() {
    const bool shown = UIPanel_Base::Show();
    if (shown)
        if (auto* msg = _msg.Get()) {
            // Row 1 holds the text; without that row the label is emptied.
            const auto* row = _001_notice::GetItem(1);
            msg->SetText(row ? row->_text.str() : std::string());
        }
    return shown;
}

void UIPanel_NoticeBox_OnlyOne::OnBtnConfirm() {
    engine::Preferences::SetInt("NOTICE_DATE_ONLY_ONE", 1);
    (void)engine::Preferences::Save();
    Close();
}
