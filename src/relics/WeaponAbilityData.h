#pragma once
// The player's weapon ability collection: one record per ability row in use, in row order,
// then the abilities added later; list and map hold the same shared records.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "tables/_139_ability.h"

class ReplyReader;
class WeaponAbilityInfo;

class WeaponAbilityData {
public:
    using Ptr = std::shared_ptr<WeaponAbilityInfo>;

    // One record per ability row marked in use, none owned. A key seen before keeps its
    // record, reset in place, so that slots and buffs holding it stay on the collection's.
    void Init();
    // The player download's "ability": {"data_key", "level", "exp"} per owned ability.
    struct Owned {
        int32_t key = 0;
        int32_t level = 0;
        int32_t exp = 0;
    };
    using Record = std::vector<Owned>;
    static Record Read(const ReplyReader& reply);
    // Marks the owned ones (unknown keys are skipped), then caches the crit-damage bonus.
    void Init(const Record& owned);

    Ptr GetAbility(int32_t key) const;
    const std::vector<Ptr>& GetAbilities() const { return _abilities; }
    const std::map<int32_t, Ptr>& pDicAbility() const { return _dicAbility; }
    // Appends a new record of the row (or its kept one, reset); none for a null row.
    Ptr AddAbility(_139_ability::Values* row);
    float GetCriDmgRate() const { return _criDmgRate; }
    void SetCriDmgRate(float rate) { _criDmgRate = rate; }

private:
    std::vector<Ptr> _abilities;
    std::map<int32_t, Ptr> _dicAbility;
    // Every record made so far, by key, reused across Init.
    std::map<int32_t, Ptr> _made;
    float _criDmgRate = 0;
};
