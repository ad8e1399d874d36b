#pragma once
// The party the battle benches field from the bundled content: an ego weapon with its
// job's revival ability, and a weapon put in an equip slot with its own stat block.
#include <memory>

#include "battle/Status.h"
#include "relics/WeaponAbilityInfo.h"
#include "state/GameData.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_139_ability.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"

namespace bench_support {

inline std::shared_ptr<WeaponInfo_Ego> EgoWithRevival(int32_t key, ECampType camp) {
    using Table_Enums::EJobType;
    auto weapon =
        std::make_shared<WeaponInfo_Ego>(_103_ego_weapon::GetItem(key), 0, camp, WeaponInfo_Ego::Bonus{});
    const int32_t ability = weapon->GetJobType() == EJobType::Tank     ? 139013
                            : weapon->GetJobType() == EJobType::Knight ? 139014
                            : weapon->GetJobType() == EJobType::Wizard ? 139015
                                                                       : 139016;
    weapon->SetAbility(0, std::make_shared<WeaponAbilityInfo>(_139_ability::GetItem(ability), 0));
    return weapon;
}

inline void Equip(const std::shared_ptr<WeaponInfo>& weapon, int32_t slot) {
    weapon->pEquipIndex(slot);
    EquipInfo* equip = GameData::Instance().pWeaponData().GetEquip(slot);
    equip->pWeapon(weapon);
    equip->pStatus(std::make_shared<Status>(weapon->pStatus()));
}

}  // namespace bench_support
