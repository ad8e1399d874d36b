/*
 * Registers a code-built template with one block per side and drives the panel made from it. Awake
 * finds the template's children by name and keeps references to them. Each Show puts both blocks
 * back at their start, fills names and tiers from GameData, makes new weapon widgets under the
 * anchors and arms the delayed call in _close. When that call fires it hides the panel and runs
 * _eventHide; a Hide from elsewhere kills the call first, so the action is not run.
 */
#include "pvp/UIPanel_PVP_KnockoutStage_MatchStart.h"

#include <string>

#include "core/ScriptExtensions.h"
#include "core/SoundManager.h"
#include "engine/base/Format.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "pvp/LeagueScreenParts.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Shared.h"
#include "state/GameData.h"
#include "ui/TemplateParts.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UICom_WeaponSlot.h"

namespace tp = template_parts;
namespace tween = engine::tween;
namespace ko = knockout_ui;
using engine::SceneObject;
using league_ui::SetText;

namespace {

// The child names given here are the ones Awake searches for, so a rename has to be made in both
// places. The y passed in is the resting place; Show moves the block away and slides it back.
void Side(SceneObject* parent, const std::string& name, float y, engine::Color back) {
    auto* wrapper = tp::Rect(parent, name, {680, 300}, {0, y});
    SceneObject* w = wrapper->gameObject();
    tp::Picture(w, "Back", back, {680, 300})->SetRaycastTarget(false);
    tp::Picture(w, "Tier", {1, 1, 1, 1}, {52, 52}, {-250, 90})->SetRaycastTarget(false);
    tp::Label(w, "Name", {420, 44}, {0, 90}, 26)->SetRaycastTarget(false);
    // Anchors stand 105 apart and are 90 wide, leaving a gap of 15. With six slots x runs from
    // -262.5 to 262.5, so the row is centred; another kSlotCount needs another first x.
    for (int32_t i = 0; i < UIPanel_PVP_KnockoutStage_MatchStart::kSlotCount; ++i)
        tp::Rect(w, "Slot" + std::to_string(i), {90, 90}, {-262.5f + 105.0f * static_cast<float>(i), -40});
}

void Screen(SceneObject& root) {
    auto* dim = tp::Picture(&root, "Dim", {0.02f, 0.02f, 0.05f, 0.9f}, {720, 1280});
    tp::Cover(dim->rectTransform());
    Side(&root, "My", UIPanel_PVP_KnockoutStage_MatchStart::kMyToY, {0.1f, 0.2f, 0.38f, 1});
    Side(&root, "Enemy", UIPanel_PVP_KnockoutStage_MatchStart::kEnemyToY, {0.38f, 0.1f, 0.12f, 1});
    tp::Label(&root, "Vs", {120, 60}, {0, 0}, 44)->SetText("VS");
    // Added last, so the children that Awake looks up exist whenever it runs.
    root.AddComponent<UIPanel_PVP_KnockoutStage_MatchStart>();
}

// The constant exists for its initialiser, which registers the template during static
// initialisation.
const bool kRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::PVP_KnockoutStage_MatchStart), Screen);

// Level 12 with the name abc gives "[Lv.12] abc".
std::string Name(int32_t level, const std::string& name) {
    return ko::Fmt("[Lv.{0}] {1}", level, name);
}

}  // namespace

void UIPanel_PVP_KnockoutStage_MatchStart::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::PVP_KnockoutStage_MatchStart;
    SceneObject* root = gameObject();
    // Each tuple holds a side's child name and the addresses of the members to fill, so both sides
    // go through the same binding code.
    for (auto [side, rt, anchors, name, tier] :
         {std::tuple{"My", &_rt_my, &_rt_my_anchors, &_text_my_name, &_img_my_tier},
          std::tuple{"Enemy", &_rt_enemy, &_rt_enemy_anchors, &_text_enemy_name, &_img_enemy_tier}}) {
        SceneObject* w = root->Find(side);
        *rt = engine::RectTransform::Of(w);
        *name = tp::FindComponent<engine::Text>(w, "Name");
        *tier = tp::FindComponent<engine::Image>(w, "Tier");
        // Anchors are added in slot order, so an anchor's position in the list is its slot number.
        for (int32_t i = 0; i < kSlotCount; ++i)
            anchors->emplace_back(engine::RectTransform::Of(w->Find("Slot" + std::to_string(i))));
    }
    _spr_tier = ko::TierSprites();
}

int32_t UIPanel_PVP_KnockoutStage_MatchStart::GetStageTier(int64_t stage_best) {
    return ko::GetStageTier(stage_best);
}

std::shared_ptr<const engine::Sprite> UIPanel_PVP_KnockoutStage_MatchStart::GetTierIcon(int32_t v) const {
    // An index outside the loaded sprites gives null, which Show takes as a sign to hide the icon.
    if (v < 0 || static_cast<size_t>(v) >= _spr_tier.size()) return nullptr;
    return _spr_tier[static_cast<size_t>(v)];
}

// Show and Hide both call this, in either order and more than once: a widget that is already gone
// is skipped, and the cleared lists leave nothing for a second call.
void UIPanel_PVP_KnockoutStage_MatchStart::DestroySlots() {
    for (auto* list : {&_my_slots, &_enemy_slots}) {
        for (auto& ref : *list)
            if (auto* slot = ref.Get()) engine::DestroyImmediate(slot->gameObject());
        list->clear();
    }
}

bool UIPanel_PVP_KnockoutStage_MatchStart::Show() {
    _gameData = &GameData::Instance();
    _weaponData = &_gameData->pWeaponData();
    const bool shown = UIPanel_Base::Show();
    // The sides cross on their way: the player's block moves from 500 down to -160 and the
    // opponent's from -500 up to 160.
    for (auto [rt, from, to] :
         {std::tuple{_rt_my.Get(), kMyFromY, kMyToY}, std::tuple{_rt_enemy.Get(), kEnemyFromY, kEnemyToY}}) {
        if (!rt) continue;
        // Tweens on the block are stopped before it is put back, so a panel shown again in
        // mid-slide starts over.
        tween::Kill(rt->gameObject());
        rt->SetAnchoredPosition({rt->anchoredPosition().x, from});
        tween::AnchorPosY(rt, to, kSlideSeconds).SetEase(tween::Ease::OutQuad).SetUpdate(true);
    }
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::PVP_MatchStart, kSoundDelay);

    const OtherPlayerInfo& enemy = _gameData->_knockout_stage_competitor;
    SetText(_text_my_name, Name(_gameData->GetAccountLevel(), _gameData->GetPlayerName()));
    SetText(_text_enemy_name, Name(enemy.pLevel(), enemy.pName()));
    // The player's tier comes from the recorded best stage, the opponent's from level times ten:
    // level 30 is looked up as stage 300. The level is widened to 64 bits before the
    // multiplication, so the product can't overflow 32.
    for (auto [img, tier] : {std::pair{_img_my_tier.Get(), GetStageTier(_gameData->GetStageBest())},
                             std::pair{_img_enemy_tier.Get(), GetStageTier(int64_t{enemy.pLevel()} * 10)}}) {
        if (!img) continue;
        auto icon = GetTierIcon(tier);
        img->gameObject()->SetActive(icon != nullptr);
        if (icon) {
            img->SetSprite(icon);
            // Has to follow SetSprite, because the native size is that of the sprite just set.
            img->SetNativeSize();
        }
    }

    // Show may run twice without a Hide between, and the old widgets would otherwise stay under
    // the anchors beside the new ones.
    DestroySlots();
    // Makes one widget per anchor, sized to it. The code below uses a widget's place in the list
    // as its slot number, which holds while every anchor yields a widget.
    auto widgets = [](const std::vector<engine::Ref<engine::RectTransform>>& anchors,
                      std::vector<engine::Ref<UICom_WeaponSlot>>& out) {
        for (const auto& ref : anchors) {
            engine::RectTransform* anchor = ref.Get();
            if (!anchor) continue;
            SceneObject* made =
                engine::resources::Instantiate(UICom_WeaponSlot::kTemplatePath, anchor->gameObject());
            auto* slot = made ? made->GetComponent<UICom_WeaponSlot>() : nullptr;
            if (!slot) continue;
            slot->HideGoldLevel();
            ScriptExtensions::ResetTransformUnder(made, anchor->gameObject());
            if (auto* rt = slot->pRT()) rt->SetSizeDelta(anchor->sizeDelta());
            made->SetAsLastSibling();
            out.emplace_back(slot);
        }
    };
    widgets(_rt_my_anchors, _my_slots);
    widgets(_rt_enemy_anchors, _enemy_slots);
    const auto& equips = _weaponData->pEquips();
    for (size_t i = 0; i < _my_slots.size(); ++i)
        if (auto* slot = _my_slots[i].Get()) {
            // The player's equips are matched by position; a place past their end or without a
            // weapon gives null, and its widget is hidden.
            const auto& weapon = i < equips.size() ? equips[i].pWeapon() : nullptr;
            slot->gameObject()->SetActive(weapon != nullptr);
            if (weapon) slot->Init(weapon, false);
        }
    // The opponent's weapons come as a list in which each names its own slot, so all widgets are
    // hidden first and only the named ones shown again.
    for (auto& ref : _enemy_slots)
        if (auto* slot = ref.Get()) slot->gameObject()->SetActive(false);
    for (const auto& weapon : enemy.pWeapons()) {
        if (!weapon) continue;
        const int32_t at = weapon->pEquipIndex();
        // With six widgets, index 3 fills the fourth, while -1 and 6 are skipped.
        if (at < 0 || static_cast<size_t>(at) >= _enemy_slots.size()) continue;
        if (auto* slot = _enemy_slots[static_cast<size_t>(at)].Get()) {
            slot->gameObject()->SetActive(true);
            slot->Init(weapon, false);
        }
    }

    // A call of its own rather than a routine of the panel: hiding the panel stops the
    // panel's routines, and the action runs after the hide.
    _close.Kill();
    // The delayed call may outlive the panel, so it holds a reference it can test instead of a
    // bare pointer.
    engine::Ref<UIPanel_PVP_KnockoutStage_MatchStart> self(this);
    _close = tween::DelayedCall(
        static_cast<float>(kShownSeconds),
        [self] {
            UIPanel_PVP_KnockoutStage_MatchStart* panel = self.Get();
            if (!panel || !panel->IsShow()) return;
            // Copied before the hide, so the action still runs if hiding changes _eventHide.
            auto action = panel->_eventHide;
            panel->Hide(true);
            if (action) action();
        },
        true);
    return shown;
}

bool UIPanel_PVP_KnockoutStage_MatchStart::Hide(bool immediately) {
    // Closed by another hand first: no fight follows.
    _close.Kill();
    DestroySlots();
    return UIPanel_Base::Hide(immediately);
}
