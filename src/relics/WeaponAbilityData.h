#pragma once
// The weapon abilities offered (ability rows in use) and the player's level and
// experience of each owned one.
#include <cstdint>
#include <map>

#include <vector>

class ReplyReader;

class WeaponAbilityData {
public:
    struct Ability {
        int32_t key = 0;
        bool owned = false;
        int32_t level = 0;
        int32_t exp = 0;
    };

    // One record per ability row marked in use, none owned.
    void Init();
    // The player download's "ability": {"data_key", "level", "exp"} per owned ability.
    using Record = std::vector<Ability>;
    static Record Read(const ReplyReader& reply);
    // Marks the owned ones; keys without a record are skipped.
    void Init(const Record& owned);
    const std::map<int32_t, Ability>& pAbilities() const { return _abilities; }

private:
    std::map<int32_t, Ability> _abilities;
};
