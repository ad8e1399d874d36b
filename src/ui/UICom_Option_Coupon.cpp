#include "ui/UICom_Option_Coupon.h"

#include <string>

#include "core/BuildSettings.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "quests/MissionData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/Table_Enums.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;

namespace tp = template_parts;
namespace tween = engine::tween;

void UICom_Option_Coupon::Build(SceneObject& root) {
    tp::Stretch(engine::RectTransform::Ensure(&root));
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    // Raised so the keyboard leaves the field in sight.
    auto* box = tp::Picture(&root, "Box", {0.15f, 0.15f, 0.2f, 1}, {620, 420}, {0, 180})->gameObject();
    tp::Label(box, "Title", {480, 60}, {0, 160}, 34)->SetText("COUPON");
    tp::SetButtonText(tp::TextButton(box, "BtnClose", {260, 160}, {80, 80}), "X");
    auto* field = tp::Picture(box, "InputField", {1, 1, 1, 1}, {480, 80}, {0, 50});
    auto* input = field->gameObject()->AddComponent<engine::InputField>();
    input->SetTargetGraphic(field);
    input->SetTextComponent(tp::Label(field->gameObject(), "Text", {460, 70}, {}, 30));
    input->SetPlaceholder(tp::Label(field->gameObject(), "Placeholder", {460, 70}, {}, 30)->gameObject());
    tp::Label(box, "TextError", {560, 50}, {0, -30}, 24)->SetColor({1, 0.3f, 0.3f, 1});
    tp::SetButtonText(tp::TextButton(box, "BtnConfirm", {0, -130}, {220, 84}), "OK");
    root.AddComponent<UICom_Option_Coupon>();
}

std::string UICom_Option_Coupon::MissionCouponCode() {
    return BuildSettings::Text(kMissionCouponSetting).value_or("");
}

void UICom_Option_Coupon::Awake() {
    SceneObject* root = gameObject();
    if (SceneObject* o = root->Find("Box/InputField")) _inputField = o->GetComponent<engine::InputField>();
    _rtTextError = engine::RectTransform::Of(root->Find("Box/TextError"));
    _textError = tp::FindComponent<engine::Text>(root, "Box/TextError");
    if (auto* input = _inputField.Get())
        input->onValueChanged().AddListener([this](const std::string&) { OnChangeCoupon(); });
    tp::BindClick(root->Find("Box/BtnConfirm"), [this] { OnBtnConfirm(); });
    tp::BindClick(root->Find("Box/BtnClose"), [this] { OnBtnClose(); });
}

void UICom_Option_Coupon::Show() {
    gameObject()->SetActive(true);
    _coupon.clear();
    if (auto* rt = _rtTextError.Get()) {
        tween::Kill(rt->gameObject());
        rt->gameObject()->SetLocalScale({1, 1, 1});
    }
    if (auto* text = _textError.Get()) text->SetText("");
    if (auto* input = _inputField.Get()) {
        input->SetTextWithoutNotify("");
        input->ActivateInputField();
    }
}

void UICom_Option_Coupon::OnChangeCoupon() {
    if (auto* input = _inputField.Get()) _coupon = input->text();
}

void UICom_Option_Coupon::OnBtnConfirm() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    if (engine::text::Trim(_coupon).empty()) return;
    WebClient* web = WebClient::Instance();
    if (!web) {
        engine::log::Warning("UICom_Option_Coupon: no server client");
        return;
    }
    // Sent and compared exactly as typed: the server's codes are case-sensitive.
    const std::string coupon = _coupon;
    engine::Ref<UICom_Option_Coupon> self(this);
    web->UseCoupon(coupon, [self, coupon](bool success, const std::string& message) {
        if (!success) {
            if (self) self->ShowErrorMsg(message);
            return;
        }
        if (UIManager* ui = UIManager::Instance())
            ui->ShowMessageBox(TableManager::GetString(kTextUsed), EMessageBoxType::OK);
        if (self) self->gameObject()->SetActive(false);
        const std::string mission = MissionCouponCode();
        if (!mission.empty() && coupon == mission)
            GameData::Instance().pMissionData().AddHardMissionProgress(Table_Enums::EQuestType::Coupon_Use,
                                                                       1);
    });
}

void UICom_Option_Coupon::OnBtnClose() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    gameObject()->SetActive(false);
}

void UICom_Option_Coupon::ShowErrorMsg(const std::string& msg) {
    if (auto* rt = _rtTextError.Get()) {
        SceneObject* line = rt->gameObject();
        tween::Kill(line);
        line->SetLocalScale({0.5f, 0.5f, 1});
        tween::Scale(line, 1.0f, 0.3f).SetEase(tween::Ease::OutBack).SetUpdate(true);
    }
    if (auto* text = _textError.Get()) text->SetText(msg);
}
