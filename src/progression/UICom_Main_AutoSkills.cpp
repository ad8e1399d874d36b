/*
 * Runs two boost buttons by polling: Refresh compares the ability data with what was last drawn
 * and rewrites only the looks and texts that differ. A tap draws nothing itself; it changes the
 * ability data or opens a way to get more time, and the next Refresh shows the result. The
 * children made by AddLooks must exist before Awake, which finds them by name. Until Awake has
 * fetched the ability data, Refresh and the taps change nothing.
 */
#include "progression/UICom_Main_AutoSkills.h"

#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Num.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/AbilityData.h"
#include "progression/UIPanel_Laboratory.h"
#include "quests/MissionData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MenuController.h"

using engine::SceneObject;
namespace tp = template_parts;

namespace {

constexpr int32_t kTextNoMergeTime = 99101479;
constexpr int32_t kTextOpenShop = 99102746;
constexpr int32_t kTextMakeForVideo = 99101480;
constexpr int32_t kTextNoVideo = 99101481;

// An object that is gone is skipped, and one already in the wanted state is left untouched.
void SetActive(const engine::Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get(); o && o->activeSelf() != active) o->SetActive(active);
}

void SetTime(const engine::Ref<engine::Text>& text, int32_t seconds) {
    if (auto* t = text.Get()) t->SetText(TimeUtils::GetRemainTimeString_6(seconds));
}

}  // namespace

void UICom_Main_AutoSkills::AddLooks(SceneObject* button) {
    const engine::Vec2 size{80, 50};
    // The looks and the label lie over the button, so they must not catch the taps meant for it.
    tp::Picture(button, "On", {0.3f, 0.9f, 0.4f, 0.5f}, size)->SetRaycastTarget(false);
    tp::Picture(button, "Off", {0.2f, 0.2f, 0.2f, 0.5f}, size)->SetRaycastTarget(false);
    tp::Label(button, "RemainTime", {100, 24}, {0, -44}, 18)->SetRaycastTarget(false);
}

void UICom_Main_AutoSkills::Awake() {
    SceneObject* root = gameObject();
    GameData& game = GameData::Instance();
    _abilityData = &game.pAbilityData();
    _missionData = &game.pMissionData();
    _auto_On = root->Find("BtnAuto/On");
    _auto_Off = root->Find("BtnAuto/Off");
    _auto_remainTime = tp::FindComponent<engine::Text>(root, "BtnAuto/RemainTime");
    _speed2X_On = root->Find("BtnSpeed2X/On");
    _speed2X_Off = root->Find("BtnSpeed2X/Off");
    _speed2X_remainTime = tp::FindComponent<engine::Text>(root, "BtnSpeed2X/RemainTime");
    tp::BindClick(root->Find("BtnAuto"), [this] { OnBtnAuto(); });
    tp::BindClick(root->Find("BtnSpeed2X"), [this] { OnBtnSpeed2X(); });
    // The looks must match the false starting values of the _isActive fields: Refresh writes only
    // on a difference, so a boost that is off would otherwise keep both looks as they were built.
    SetActive(_auto_On, false);
    SetActive(_auto_Off, true);
    SetActive(_speed2X_On, false);
    SetActive(_speed2X_Off, true);
    if (auto* t = _auto_remainTime.Get()) t->SetText("");
    if (auto* t = _speed2X_remainTime.Get()) t->SetText("");
    // The remembered times start at -1, so this first call writes both texts even when 0 seconds
    // are left.
    Refresh();
}

void UICom_Main_AutoSkills::Refresh() {
    if (!_abilityData) return;
    if (const bool on = _abilityData->GetIsAutoMerge(); on != _isActive_Auto) {
        _isActive_Auto = on;
        SetActive(_auto_On, on);
        SetActive(_auto_Off, !on);
    }
    if (const bool on = _abilityData->GetIsMakeSpeed2X(); on != _isActive_Speed2X) {
        _isActive_Speed2X = on;
        SetActive(_speed2X_On, on);
        SetActive(_speed2X_Off, !on);
    }
    // Whole seconds are compared: 59.9 and 59.2 both give 59, so the text changes about once a
    // second although this runs every frame.
    if (const int32_t t = engine::num::TruncToInt32(_abilityData->GetAutoMergeRemainTime());
        t != _remainTime_Auto) {
        _remainTime_Auto = t;
        SetTime(_auto_remainTime, t);
    }
    if (const int32_t t = engine::num::TruncToInt32(_abilityData->GetMakeSpeed2XRemainTime());
        t != _remainTime_Speed2X) {
        _remainTime_Speed2X = t;
        SetTime(_speed2X_remainTime, t);
    }
}

void UICom_Main_AutoSkills::OnBtnAuto() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::AbilityOnOff);
    if (!_abilityData) return;
    // The first test lets a boost that is on be switched off even with no time left; only one that
    // is off and out of time leads to the shop.
    if (_abilityData->GetIsAutoMerge() || _abilityData->GetAutoMergeRemainTime() > 0) {
        _abilityData->SetIsAutoMerge(!_abilityData->GetIsAutoMerge());
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->ShowMessageBox(
        TableManager::GetString(kTextNoMergeTime), EMessageBoxType::ConfirmCancel,
        [](bool confirmed) {
            if (!confirmed) return;
            // The answer comes later, so the callback captures nothing and fetches the manager and
            // panels anew.
            UIManager* ui = UIManager::Instance();
            auto* menu =
                ui ? dynamic_cast<UIPanel_MenuController*>(ui->GetPanel(EUIPanelType::MenuController))
                   : nullptr;
            if (menu) menu->OnBtn(EUIPanelType::Laboratory, false);
            // Chosen after the panel is opened, since showing the laboratory brings up its
            // obsidian page first. If the shop tab is locked, that page stays and a message
            // appears.
            if (auto* lab =
                    ui ? dynamic_cast<UIPanel_Laboratory*>(ui->FindPanel(EUIPanelType::Laboratory)) : nullptr)
                lab->OnBtnShop(false);
        },
        TableManager::GetString(kTextOpenShop));
}

void UICom_Main_AutoSkills::OnBtnSpeed2X() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::AbilityOnOff);
    if (!_abilityData) return;
    // The same rule as for auto merge, tested the other way round: off and without time asks for a
    // grant, anything else just flips the switch.
    if (!_abilityData->GetIsMakeSpeed2X() && _abilityData->GetMakeSpeed2XRemainTime() <= 0) {
        CoRequestSpeed2X();
        return;
    }
    _abilityData->SetIsMakeSpeed2X(!_abilityData->GetIsMakeSpeed2X());
}

void UICom_Main_AutoSkills::CoRequestSpeed2X() {
    // The callback goes through GameData instead of `this`, so the grant can still be requested if
    // this component is gone by then.
    AbilityData::AskForGrant(static_cast<int32_t>(MissionData::EQuestType::Production_Speed_Bt),
                             kTextMakeForVideo, kTextNoVideo,
                             [] { GameData::Instance().pAbilityData().RequestMakeSpeed2XGrant(); });
}
