/*
 * Draws the owned-weapon count as a row of pips and a "count/maximum" text, all recomputed by
 * Refresh from the weapon data. Awake finds the parts and hides the detail bubble; Show then
 * registers for the weapon events and refreshes at once, and Hide or destruction unregisters. Pips
 * are made on demand and kept in _slots, so later refreshes only switch their fills. The detail
 * bubble runs apart from this, on its own delayed call started by a tap.
 */
#include "weapons/board/UICom_Main_WeaponHaveCount.h"

#include <string>

#include "core/Msg.h"
#include "engine/base/Format.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "state/GameData.h"
#include "ui/TemplateParts.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponManager.h"

using engine::SceneObject;
using ObserverSystem::EType;

namespace tp = template_parts;

namespace {
// Refresh rebuilds the whole display from current data, so OnEvent needs no branch per type; an
// event that changes the count or the maximum only has to be listed here.
constexpr EType kEvents[] = {EType::OnWeaponCreate,         EType::OnWeaponMerge,
                             EType::OnWeaponEquip,          EType::OnWeaponUnequip,
                             EType::OnChangedWeaponHaveMax, EType::OnChangedWeaponMakeSpeed,
                             EType::OnChangedWeaponMakeMax};
constexpr float kDetailSeconds = 3.0f;
}  // namespace

void UICom_Main_WeaponHaveCount::PipTemplate(SceneObject& root) {
    tp::Picture(&root, "Fill", {0.9f, 0.8f, 0.3f, 1}, {6, 6})->SetRaycastTarget(false);
    if (auto* rt = engine::RectTransform::Ensure(&root)) rt->SetSizeDelta({8, 8});
}

namespace {
const bool kRegistered = engine::resources::RegisterTemplate(UICom_Main_WeaponHaveCount::kPipTemplatePath,
                                                             UICom_Main_WeaponHaveCount::PipTemplate);
}  // namespace

// Three bands of pips. Below 50 they zigzag in steps of 9, so pip 3 sits at (27, 9) and pip 4 at
// (36, 0). From 50 the step is 18 at height 18, pip 50 starting again at x 0. From 75 the height
// is 27 and the row is shifted by half a step, pip 75 landing at x 9.
engine::Vec2 UICom_Main_WeaponHaveCount::PipPosition(int32_t n) {
    if (n < 50) return {9.0f * static_cast<float>(n), 9.0f * static_cast<float>(n % 2)};
    if (n < 75) return {18.0f * static_cast<float>(n) - 900.0f, 18.0f};
    return {18.0f * static_cast<float>(n) - 1341.0f, 27.0f};
}

void UICom_Main_WeaponHaveCount::Awake() {
    SceneObject* root = gameObject();
    _weapon_count_detail = root->Find("Detail");
    _source = root->Find("Pips/Source");
    _weapon_count = tp::FindComponent<engine::Text>(root, "Count/Text");
    tp::BindClick(root->Find("Count"), [this] { OnClick_WeaponHaveCount(); });
    _weaponData = &GameData::Instance().pWeaponData();
    // The source object stays hidden; Refresh uses it only to find the parent for new pips.
    if (auto* o = _source.Get()) o->SetActive(false);
    if (auto* o = _weapon_count_detail.Get()) o->SetActive(false);
}

void UICom_Main_WeaponHaveCount::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
}

void UICom_Main_WeaponHaveCount::Show() {
    _isShown = true;
    for (EType type : kEvents) ObserverSystem::Handler::RegListner(this, type);
    Refresh();
}

void UICom_Main_WeaponHaveCount::Hide() {
    _isShown = false;
    ObserverSystem::Handler::RemoveListner(this);
}

void UICom_Main_WeaponHaveCount::OnEvent(const ObserverSystem::Msg::Base&) {
    Refresh();
}

void UICom_Main_WeaponHaveCount::Refresh() {
    _weaponData = &GameData::Instance().pWeaponData();
    SceneObject* source = _source.Get();
    // Pips are added and never removed: with 20 built and a maximum of 24, n runs from 20 to 23.
    while (source && static_cast<int32_t>(_slots.size()) < _weaponData->GetHaveMax()) {
        const auto n = static_cast<int32_t>(_slots.size());
        SceneObject* pip = engine::resources::Instantiate(kPipTemplatePath, source->parent());
        // Without this break a failed creation would leave the size unchanged and the loop would
        // never end.
        if (!pip) break;
        pip->SetActive(true);
        pip->SetLocalScale(engine::Vec3::one());
        pip->SetLocalEulerAngles(engine::Vec3::zero());
        const engine::Vec2 at = PipPosition(n);
        pip->SetLocalPosition({at.x, at.y, 0});
        Slot slot;
        slot._gbj = pip;
        slot._fill = pip->childCount() > 0 ? pip->GetChild(0) : nullptr;
        _slots.push_back(slot);
    }
    const int32_t count = WeaponManager::GetNorWeaponCount();
    // Indices below the count are filled, so a count of 3 lights pips 0, 1 and 2.
    for (size_t n = 0; n < _slots.size(); ++n)
        if (auto* fill = _slots[n]._fill.Get()) fill->SetActive(static_cast<int32_t>(n) < count);
    if (auto* text = _weapon_count.Get()) {
        auto line = engine::text::Format("{0}/{1}", count, static_cast<int32_t>(_slots.size()));
        text->SetText(line ? *line : std::string());
    }
}

void UICom_Main_WeaponHaveCount::OnClick_WeaponHaveCount() {
    // A tap while the bubble is open drops the running timer, so the full three seconds start
    // over.
    if (_hasDetailTween) _weapon_count_detail_tween.Kill();
    _hasDetailTween = false;
    SceneObject* detail = _weapon_count_detail.Get();
    if (!detail) return;
    detail->SetActive(true);
    _hasDetailTween = true;
    _weapon_count_detail_tween = engine::tween::DelayedCall(
        kDetailSeconds,
        [self = engine::Ref<UICom_Main_WeaponHaveCount>(this), d = engine::Ref<SceneObject>(detail)] {
            // Both objects are held by Ref and checked, as either may be gone when the delay ends.
            if (auto* me = self.Get()) me->_hasDetailTween = false;
            if (auto* o = d.Get()) o->SetActive(false);
        },
        true);
    _weapon_count_detail_tween.SetTarget(detail);
}
