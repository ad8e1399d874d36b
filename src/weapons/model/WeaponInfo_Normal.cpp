/*
 * Looks up a normal weapon's row and fills its stat block from it, with no level or bonus
 * involved.
 */
#include "weapons/model/WeaponInfo_Normal.h"

#include "battle/Status.h"
#include "tables/TableManager.h"
#include "weapons/model/WeaponManager.h"

WeaponInfo_Normal::WeaponInfo_Normal(int32_t normalIndex) {
    const int32_t key = WeaponManager::GetNorWeaponKey(normalIndex);
    // Key 0 means the index has no weapon, so the table is not searched and the row stays null.
    _tableInfo = key != 0 ? _102_normal_weapon::GetItem(key) : nullptr;
    if (_tableInfo) _status->Init_NorWeapon(_tableInfo);
}

WeaponInfo_Normal::WeaponInfo_Normal(const _102_normal_weapon::Values* row) : _tableInfo(row) {
    if (_tableInfo) _status->Init_NorWeapon(_tableInfo);
}

std::string WeaponInfo_Normal::GetName() const {
    return _tableInfo ? TableManager::GetString(_tableInfo->_name) : std::string();
}
