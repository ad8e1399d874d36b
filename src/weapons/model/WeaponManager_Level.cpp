// Gold and soul level-ups. A stand-in until they are built: nothing can be bought.
#include "weapons/model/WeaponManager.h"

int64_t WeaponManager::GetGoldLevelUpNeedGold(const WeaponInfo*, int32_t) { return 0; }

int64_t WeaponManager::GetSoulLevelUpNeedSoul(const WeaponInfo*, int32_t) { return 0; }

bool WeaponManager::DoWeaponLevelUp_Gold(WeaponInfo*, int32_t,
                                         std::optional<std::vector<const _111_passive_skill::Values*>>& buffs,
                                         bool) {
    buffs.reset();
    return false;
}

bool WeaponManager::DoWeaponLevelUp_Soul(WeaponInfo*, int32_t,
                                         std::optional<std::vector<const _111_passive_skill::Values*>>& buffs) {
    buffs.reset();
    return false;
}
