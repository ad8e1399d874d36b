#include "relics/WeaponAbilityData.h"

#include "net/ReplyReader.h"
#include "state/GameDataTables.h"

void WeaponAbilityData::Init() {
    _abilities.clear();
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
    }
}
