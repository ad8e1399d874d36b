#include "relics/WeaponAbilityData.h"

#include "net/ReplyReader.h"
#include "relics/WeaponAbilityInfo.h"
#include "state/GameDataTables.h"
#include "tables/_139_ability.h"

void WeaponAbilityData::Init() {
    _abilities.clear();
    _owned.clear();
    for (int32_t key : game_tables::AbilityKeysInUse()) _abilities[key] = Ability{key, false, 0, 0};
}

WeaponAbilityData::Record WeaponAbilityData::Read(const ReplyReader& reply) {
    return reply.Items("ability", [](const ReplyReader& i) {
        return Ability{i.Get<int32_t>("data_key", 0), true, i.Get<int32_t>("level", 0),
                       i.Get<int32_t>("exp", 0)};
    });
}

void WeaponAbilityData::Init(const Record& owned) {
    for (const auto& a : owned) {
        auto it = _abilities.find(a.key);
        if (it == _abilities.end()) continue;
        it->second.owned = true;
        it->second.level = a.level;
        it->second.exp = a.exp;
        _owned[a.key] = std::make_shared<WeaponAbilityInfo>(_139_ability::GetItem(a.key), a.level);
    }
}

std::shared_ptr<WeaponAbilityInfo> WeaponAbilityData::GetAbility(int32_t key) const {
    auto it = _owned.find(key);
    return it == _owned.end() ? nullptr : it->second;
}
