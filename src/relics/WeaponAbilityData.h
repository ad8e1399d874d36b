#pragma once
// The weapon abilities offered (ability rows in use) and the player's level and
// experience of each owned one.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class ReplyReader;
class WeaponAbilityInfo;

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
    // The player's owned ability of the key; none when not owned or unknown.
    std::shared_ptr<WeaponAbilityInfo> GetAbility(int32_t key) const;
    // The critical-damage rate that all owned abilities give together; 0 until the
    // ability effects are built.
    float GetCriDmgRate() const { return _criDmgRate; }

private:
    std::map<int32_t, Ability> _abilities;
    std::map<int32_t, std::shared_ptr<WeaponAbilityInfo>> _owned;
    float _criDmgRate = 0;
};
