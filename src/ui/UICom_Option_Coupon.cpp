/*
 * Adds a title and a confirm button to the shared code entry and redeems what is typed. Every
 * change of the field is copied into _coupon, which confirming sends to the server. The answer
 * arrives in a callback that either shows the error or closes the popup and, for one particular
 * code, advances a mission.
 */
#include "ui/UICom_Option_Coupon.h"

#include <string>

#include "core/BuildSettings.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "quests/MissionData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/Table_Enums.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;

namespace tp = template_parts;

void UICom_Option_Coupon::Build(SceneObject& root) {
    SceneObject* box = BuildEntry(root);
    tp::Label(box, "Title", {480, 60}, {0, 160}, 34)->SetText(captions::Text(captions::kCouponCaps));
    tp::SetButtonText(tp::TextButton(box, "BtnConfirm", {0, -130}, {220, 84}), captions::kOk);
    root.AddComponent<UICom_Option_Coupon>();
}

std::string UICom_Option_Coupon::MissionCouponCode() {
    return BuildSettings::Text(kMissionCouponSetting).value_or("");
}

void UICom_Option_Coupon::Awake() {
    BindEntry([this] { OnChangeCoupon(); });
    tp::BindClick(gameObject()->Find("Box/BtnConfirm"), [this] { OnBtnConfirm(); });
}

void UICom_Option_Coupon::Show() {
    ShowEntry();
    // ShowEntry empties the field without a change event, so the old code would stay here and
    // could be sent again.
    _coupon.clear();
}

void UICom_Option_Coupon::OnChangeCoupon() {
    if (auto* input = _inputField.Get()) _coupon = input->text();
}

void UICom_Option_Coupon::OnBtnConfirm() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    // Trimming serves only this test: blanks alone are ignored, while " AB1 " is sent with its
    // spaces.
    if (engine::text::Trim(_coupon).empty()) return;
    WebClient* web = WebClient::Instance();
    if (!web) {
        engine::log::Warning("UICom_Option_Coupon: no server client");
        return;
    }
    // Sent and compared exactly as typed: the server's codes are case-sensitive.
    const std::string coupon = _coupon;
    // The popup may be gone when the answer comes, so the callback holds a Ref and tests it before
    // each use.
    engine::Ref<UICom_Option_Coupon> self(this);
    web->UseCoupon(coupon, [self, coupon](bool success, const std::string& message) {
        if (!success) {
            if (self) self->ShowErrorMsg(message);
            return;
        }
        if (UIManager* ui = UIManager::Instance())
            ui->ShowMessageBox(TableManager::GetString(kTextUsed), EMessageBoxType::OK);
        if (self) self->gameObject()->SetActive(false);
        // Needs no popup, so the mission advances even if that has gone. It compares the code that
        // was sent, not _coupon, which may have been edited since.
        const std::string mission = MissionCouponCode();
        if (!mission.empty() && coupon == mission)
            GameData::Instance().pMissionData().AddHardMissionProgress(Table_Enums::EQuestType::Coupon_Use,
                                                                       1);
    });
}
