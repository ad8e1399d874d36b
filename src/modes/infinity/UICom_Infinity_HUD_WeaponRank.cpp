/*
 * Shows one row per weapon for both players and orders the rows by damage. Awake builds a fixed
 * pool of rows, Refresh hands them out to the weapons of the current run, and Update redistributes
 * damage and ranks whenever the run's total changes. Each row remembers whose weapon it shows,
 * because that decides where its stats are read and which damage counter it is given. Sorting
 * reorders the slot list itself, so a later Refresh fills the rows in whatever order the last sort
 * left them.
 */
#include "modes/infinity/UICom_Infinity_HUD_WeaponRank.h"

#include <algorithm>
#include <string>

#include "battle/Status.h"
#include "core/BigIntegerUtils.h"
#include "engine/base/Num.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/infinity/InfinityData.h"
#include "pvp/OtherPlayerInfo.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/TemplateParts.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponInfo_Ego.h"

namespace tp = template_parts;
using engine::SceneObject;

namespace {

constexpr float kItemGap = 68;

}  // namespace

SceneObject* UICom_Infinity_HUD_WeaponRank_Item::AddTo(SceneObject* parent, const std::string& name) {
    SceneObject* root = AddLayout(parent, name);
    auto* item = root->AddComponent<UICom_Infinity_HUD_WeaponRank_Item>();
    // The sprite names end in the same zero-based number that Init later uses as the equip index.
    for (int32_t i = 0; i < kBadges; ++i)
        item->_sprIndices[static_cast<size_t>(i)] =
            tp::LoadSprite({"Atlas/UI", "Infinity_Index_" + std::to_string(i)});
    return root;
}

void UICom_Infinity_HUD_WeaponRank_Item::Init(bool isPartner, const std::shared_ptr<WeaponInfo>& weapon) {
    // Stored before the base Init, so an InitStatus call made from there already reads the right
    // side. A null weapon leaves the previous side in place.
    if (weapon) _isPartner = isPartner;
    UICom_Mine_HUD_WeaponRank_Item::Init(weapon);
    if (!weapon) return;
    const int32_t index = weapon->pEquipIndex();
    // An index outside 0 to 11 has no badge sprite, so the image then keeps whatever it showed
    // before.
    if (SceneObject* badge = _gbjIndex.Get())
        if (auto* image = badge->GetComponent<engine::Image>(); image && index >= 0 && index < kBadges) {
            image->SetSprite(_sprIndices[static_cast<size_t>(index)]);
            image->SetNativeSize();
        }
}

void UICom_Infinity_HUD_WeaponRank_Item::InitStatus() {
    const auto& weapon = pWeapon();
    if (!weapon) return;
    // The partner's weapons carry the snapshot's own stats.
    const Status* status = &weapon->pStatus();
    // For the player's own weapon the stats come from the equip slot it sits in. If the index lies
    // outside the equip list, the weapon's own status chosen above is used instead.
    if (!_isPartner) {
        const int32_t index = weapon->pEquipIndex();
        const auto& equips = GameData::Instance().pWeaponData().pEquips();
        if (index >= 0 && index < static_cast<int32_t>(equips.size()))
            status = &equips[static_cast<size_t>(index)].pStatus();
    }
    // Power is a weighted sum whose three weights come from the global value table. With stats of
    // 100, 50 and 1000 and weights of 2, 1 and 0.1 it would be 200 + 50 + 100 = 350; any fraction
    // is cut off before formatting.
    const double power = static_cast<double>(status->pAtt_Cal()) * _101_global_value::Value2(101030) +
                         static_cast<double>(status->pDef_Cal()) * _101_global_value::Value2(101031) +
                         static_cast<double>(status->pHpMax_Cal()) * _101_global_value::Value2(101032);
    if (engine::Text* text = _textAttPower.Get())
        text->SetText(TableManager::GetString(kTextAttPower) + " " +
                      BigIntegerUtils::ConvertToUserAssetString(engine::num::TruncToInt64(power), false));
}

void UICom_Infinity_HUD_WeaponRank::Awake() {
    _rtSlots = tp::FindComponent<engine::RectTransform>(gameObject(), "Slots");
    InitSlots();
}

void UICom_Infinity_HUD_WeaponRank::InitSlots() {
    // Without a "Slots" child the rows go directly under this object.
    SceneObject* parent = _rtSlots ? _rtSlots->gameObject() : gameObject();
    for (size_t i = 0; i < kItems; ++i) {
        SceneObject* item = UICom_Infinity_HUD_WeaponRank_Item::AddTo(parent, "Item_" + std::to_string(i));
        _slots.emplace_back(item->GetComponent<UICom_Infinity_HUD_WeaponRank_Item>());
    }
}

void UICom_Infinity_HUD_WeaponRank::Refresh() {
    // Everything is switched off first, so rows beyond the current number of weapons stay hidden.
    for (const auto& slot : _slots)
        if (auto* item = slot.Get()) item->pGbj()->SetActive(false);
    size_t next = 0;
    auto place = [&](bool isPartner, const std::shared_ptr<WeaponInfo>& weapon) {
        // A null weapon returns before the counter moves, so empty equip slots leave no gap
        // between rows. Weapons beyond the pool size are dropped.
        if (!weapon || next >= _slots.size()) return;
        // The counter has already moved on when the position is computed, hence the "next - 1"
        // below: the first row lands at 374, the second at 306.
        UICom_Infinity_HUD_WeaponRank_Item* item = _slots[next++].Get();
        if (!item) return;
        item->pGbj()->SetActive(true);
        // Listed in order, top to bottom: own weapons, then the partner's.
        if (auto* rt = engine::RectTransform::Ensure(item->pGbj()))
            rt->SetAnchoredPosition({0, kItemGap * 5.5f - kItemGap * static_cast<float>(next - 1)});
        item->pGbj()->SetAsLastSibling();
        item->Init(isPartner, weapon);
    };
    for (const EquipInfo& equip : GameData::Instance().pWeaponData().pEquips()) place(false, equip.pWeapon());
    if (const auto& partner = GameData::Instance().pInfinityData().pPartner())
        for (const auto& weapon : partner->pWeapons()) place(true, weapon);
    // Update compares against this value, so the first non-zero total after a refresh triggers a
    // new distribution and sort.
    _playDamage = 0;
}

void UICom_Infinity_HUD_WeaponRank::Update() {
    const InfinityData& data = GameData::Instance().pInfinityData();
    // Damage and order are recomputed only when the run's total differs from the last one handled.
    if (data.GetPlayDamage() == _playDamage) return;
    _playDamage = data.GetPlayDamage();
    for (const auto& slot : _slots) {
        UICom_Infinity_HUD_WeaponRank_Item* item = slot.Get();
        if (!item || !item->pGbj()->activeSelf() || !item->pWeapon()) continue;
        // The equip index alone is ambiguous, since both players have one, so the side is passed
        // with it.
        item->SetDamage(data.GetWeaponDamage(item->pIsPartner(), item->pWeapon()->pEquipIndex()),
                        _playDamage);
    }
    // Active items first, the larger damage first; ties keep no promised order.
    std::stable_sort(_slots.begin(), _slots.end(), [](const auto& a, const auto& b) {
        const auto* x = a.Get();
        const auto* y = b.Get();
        const bool xOn = x && x->pGbj()->activeSelf(), yOn = y && y->pGbj()->activeSelf();
        // Two inactive rows compare as equal, which keeps the ordering consistent for the sort.
        // Damages of 30, inactive and 50 become 50, 30, inactive.
        if (xOn != yOn) return xOn;
        return xOn && x->pDamage() > y->pDamage();
    });
    // Active rows now fill the front of the list, so the index is the zero-based rank without
    // gaps.
    for (size_t i = 0; i < _slots.size(); ++i)
        if (auto* item = _slots[i].Get(); item && item->pGbj()->activeSelf())
            item->SetRank(static_cast<int32_t>(i));
}
