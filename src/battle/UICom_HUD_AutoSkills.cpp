/*
 * Shows the speed and auto-skill boosts as pairs of on and off looks. Control runs in a loop
 * through AbilityData: a press only plays a sound and asks AbilityData for the other state, and
 * Refresh, run every frame, reads back what it reports and swaps the looks. The looks therefore
 * follow the data, not the press. The cached members hold what was last shown, so an unchanged
 * value costs a comparison and no UI work.
 */
#include "battle/UICom_HUD_AutoSkills.h"

#include "battle/UIPanel_HUD.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Format.h"
#include "engine/base/Num.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "ui/TemplateParts.h"

using engine::SceneObject;
using engine::Vec2;
namespace tp = template_parts;

namespace {

constexpr Vec2 kIcon = UIPanel_HUD::kIconSize;

// An on and an off look of one switch, one above the other in the same place.
void SwitchLooks(SceneObject* holder, engine::Color on, bool withFactor) {
    for (const char* look : {"On", "Off"}) {
        // The second letter tells the looks apart: 'n' in "On", 'f' in "Off".
        const bool isOn = look[1] == 'n';
        auto* button =
            tp::AddButton(tp::Picture(holder, look, isOn ? on : engine::Color{0.3f, 0.3f, 0.3f, 1}, kIcon))
                ->gameObject();
        if (withFactor) tp::Label(button, "Text", {90, 30}, {0, 20}, 24)->SetRaycastTarget(false);
    }
}

void PlaySwitchSound() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::AbilityOnOff);
}

AbilityData& Ability() {
    return GameData::Instance().pAbilityData();
}

void SetActive(const engine::Ref<SceneObject>& object, bool active) {
    // Tolerates an object that was not found or is gone, and skips the call when the state already
    // matches.
    if (SceneObject* o = object.Get(); o && o->activeSelf() != active) o->SetActive(active);
}

}  // namespace

SceneObject* UICom_HUD_AutoSkills::AddTo(SceneObject* parent, const std::string& name, Vec2 pos) {
    // The two switches side by side, one icon place apart as the columns' icons.
    auto* holder = tp::Rect(parent, name, {kIcon.x * 2 + 4, kIcon.y}, pos)->gameObject();
    auto* speed = tp::Rect(holder, "BtnGameSpeed", kIcon, {-44, 0})->gameObject();
    SwitchLooks(speed, {0.2f, 0.8f, 0.8f, 1}, true);
    // This label hangs beside the two looks rather than inside one, so a single text serves both
    // and stays put when they swap.
    tp::Label(speed, "RemainTime", {kIcon.x, 24}, {0, -30}, 18)->SetRaycastTarget(false);
    auto* skill = tp::Rect(holder, "BtnAutoSkill", kIcon, {44, 0})->gameObject();
    SwitchLooks(skill, {0.8f, 0.8f, 0.2f, 1}, false);
    holder->AddComponent<UICom_HUD_AutoSkills>();
    return holder;
}

void UICom_HUD_AutoSkills::Awake() {
    SceneObject* root = gameObject();
    _gbjSpeedUp_On = root->Find("BtnGameSpeed/On");
    _gbjSpeedUp_Off = root->Find("BtnGameSpeed/Off");
    // Each look has its own factor label; both are kept here and written together, so the one
    // swapped in is already right.
    _textGameSpeedUp = {tp::FindComponent<engine::Text>(root, "BtnGameSpeed/On/Text"),
                        tp::FindComponent<engine::Text>(root, "BtnGameSpeed/Off/Text")};
    _textGameSpeedUpRemainTime = tp::FindComponent<engine::Text>(root, "BtnGameSpeed/RemainTime");
    _gbjGameAutoSkill_On = root->Find("BtnAutoSkill/On");
    _gbjGameAutoSkill_Off = root->Find("BtnAutoSkill/Off");
    // Pressing a look asks for the other one.
    tp::BindClick(_gbjSpeedUp_Off.Get(), [this] { OnBtnSpeed_On(); });
    tp::BindClick(_gbjSpeedUp_On.Get(), [this] { OnBtnSpeed_Off(); });
    tp::BindClick(_gbjGameAutoSkill_Off.Get(), [this] { OnBtnGameAutoSkill_On(); });
    tp::BindClick(_gbjGameAutoSkill_On.Get(), [this] { OnBtnGameAutoSkill_Off(); });

    // AddTo leaves both looks active, and Refresh acts only on differences from the cached flags,
    // which start false. Without these four calls a boost that is off from the start would show
    // both looks at once.
    SetActive(_gbjSpeedUp_On, false);
    SetActive(_gbjSpeedUp_Off, true);
    SetActive(_gbjGameAutoSkill_On, false);
    SetActive(_gbjGameAutoSkill_Off, true);
    Refresh();
}

void UICom_HUD_AutoSkills::Refresh() {
    const AbilityData& ability = Ability();
    if (const bool on = ability.GetIsGameSpeedUp(); on != _isGameSpeedUp) {
        _isGameSpeedUp = on;
        SetActive(_gbjSpeedUp_On, on);
        SetActive(_gbjSpeedUp_Off, !on);
    }
    // The cache starts at -1, so an ordinary factor is written on the first pass.
    if (const float factor = ability.GetGameSpeedUp(); factor != _gameSpeedUp) {
        _gameSpeedUp = factor;
        // One decimal is shown: 1.5 reads "x1.5". If formatting fails the labels are emptied.
        const auto text = engine::text::Format("x{0:F1}", factor);
        for (const auto& t : _textGameSpeedUp)
            if (t) t->SetText(text ? *text : std::string());
    }
    // Cutting to whole seconds makes the text change about once a second rather than every frame:
    // 59.9 and 59.1 both count as 59. Anything under one second becomes 0 and clears the label.
    if (const int32_t remain = engine::num::TruncToInt32(ability.GetGameSpeedUpRemainTime());
        remain != _gameSpeedUpRemainTime) {
        _gameSpeedUpRemainTime = remain;
        if (_textGameSpeedUpRemainTime)
            _textGameSpeedUpRemainTime->SetText(remain >= 1 ? TimeUtils::GetRemainTimeString_6(remain) : "");
    }
    if (const bool on = ability.GetIsGameAutoSkill(); on != _isAutoSkill) {
        _isAutoSkill = on;
        SetActive(_gbjGameAutoSkill_On, on);
        SetActive(_gbjGameAutoSkill_Off, !on);
    }
}

void UICom_HUD_AutoSkills::OnBtnSpeed_On() {
    PlaySwitchSound();
    // No look is changed here; the next Refresh does that once the data reports the new state.
    Ability().SetActiveGameSpeedUp(true);
}

void UICom_HUD_AutoSkills::OnBtnSpeed_Off() {
    PlaySwitchSound();
    Ability().SetActiveGameSpeedUp(false);
}

void UICom_HUD_AutoSkills::OnBtnGameAutoSkill_On() {
    PlaySwitchSound();
    Ability().SetActiveGameAutoSkill(true);
}

void UICom_HUD_AutoSkills::OnBtnGameAutoSkill_Off() {
    PlaySwitchSound();
    Ability().SetActiveGameAutoSkill(false);
}
