/*
 * Keeps the ability records in a list, a lookup map and a store that survives a reset. Init() has
 * to run before Init(owned), because the latter fills records that already exist and creates none.
 */
#include "relics/WeaponAbilityData.h"

#include "net/ReplyReader.h"
#include "relics/WeaponAbilityInfo.h"
#include "relics/WeaponAbilityManager.h"

void WeaponAbilityData::Init() {
    _abilities.clear();
    _dicAbility.clear();
    for (auto* row : _139_ability::_list())
        if (row->_use) AddAbility(row);
}

WeaponAbilityData::Ptr WeaponAbilityData::AddAbility(_139_ability::Values* row) {
    if (!row) return nullptr;
    if (Ptr held = GetAbility(row->_key)) return held;
    // An unseen key gets an empty entry here, filled below. A kept record is overwritten in place,
    // so its holders see it return to not owned, level 0 and exp 0.
    Ptr& made = _made[row->_key];
    if (made) {
        *made = WeaponAbilityInfo(row);
    } else {
        made = std::make_shared<WeaponAbilityInfo>(row);
    }
    _dicAbility.emplace(row->_key, made);
    _abilities.push_back(made);
    return made;
}

WeaponAbilityData::Record WeaponAbilityData::Read(const ReplyReader& reply) {
    return reply.Items("ability", [](const ReplyReader& i) {
        return Owned{i.Get<int32_t>("data_key", 0), i.Get<int32_t>("level", 0), i.Get<int32_t>("exp", 0)};
    });
}

void WeaponAbilityData::Init(const Record& owned) {
    for (const auto& a : owned) {
        const Ptr record = GetAbility(a.key);
        if (!record) continue;
        record->SetIsHave(true);
        record->SetLevel(a.level);
        record->SetExp(a.exp);
    }
    // Comes after the loop, since the sum depends on the ownership and levels set there.
    _criDmgRate = WeaponAbilityManager::GetCriDmgRate(_abilities);
}

WeaponAbilityData::Ptr WeaponAbilityData::GetAbility(int32_t key) const {
    auto it = _dicAbility.find(key);
    return it == _dicAbility.end() ? nullptr : it->second;
}
