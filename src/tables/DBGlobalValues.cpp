/*
 * Keeps one shared map of id to value, which Refill replaces and GetValue reads. The other readers
 * here go through GetValue, so a missing id and a sent 0 look the same. RebirthBonusPercent
 * combines those values with bounds from the _101_global_value table. ApplyGlobalValueOverrides
 * writes to that table, not to the map, so it can move those bounds.
 */
#include "tables/DBGlobalValues.h"

#include <string>
#include <utility>

#include "engine/base/World.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"

std::unordered_map<int32_t, DBGlobalValue>& DBGlobalValues::_dic() {
    static std::unordered_map<int32_t, DBGlobalValue> dic;
    // Initialised once, at the first access, so the reset callback is registered a single time
    // however often the map is used.
    static const bool registered = [] {
        engine::world::RegisterReset("tables.DBGlobalValues", [] { dic.clear(); });
        return true;
    }();
    (void)registered;
    return dic;
}

int64_t DBGlobalValues::GetValue(int32_t id) {
    const auto& dic = _dic();
    auto it = dic.find(id);
    return it == dic.end() ? 0 : it->second._value_1;
}

bool DBGlobalValues::IsOn(int32_t id) {
    return GetValue(id) == 1;
}

float DBGlobalValues::RebirthBonusPercent(int64_t totalSoul) {
    int64_t band = 0;
    for (int32_t tier = 1; tier <= 4; ++tier)
        if (totalSoul < GetValue(tier)) {
            // With thresholds 100, 200, 300 and 400, a soul of 200 passes tiers 1 and 2 and takes
            // the percent of id 7.
            band = GetValue(tier + 4);
            break;
        }
    float percent = static_cast<float>(band);
    if (const auto* lowest = _101_global_value::GetItem(101646)) {
        const auto bound = static_cast<float>(lowest->_value1);
        if (percent < bound) percent = bound;
    }
    // Applied last, so this bound wins if the two cross.
    if (const auto* highest = _101_global_value::GetItem(101644)) {
        const auto bound = static_cast<float>(highest->_value1);
        if (percent > bound) percent = bound;
    }
    return percent;
}

engine::Status DBGlobalValues::Refill(std::span<const DBGlobalValue> values) {
    auto& dic = _dic();
    dic.clear();
    for (const auto& value : values)
        if (!dic.emplace(value._id, value).second)
            return engine::Status::Fail("tb_db_global: id " + std::to_string(value._id) + " twice");
    static constexpr std::pair<ELanguage, int32_t> kSwitched[] = {
        {ELanguage::German, 13}, {ELanguage::Russian, 14}, {ELanguage::Italian, 15},
        {ELanguage::French, 16}, {ELanguage::Spanish, 17}, {ELanguage::Portuguese, 18},
    };
    for (const auto& [language, id] : kSwitched) {
        if (TableManager::pLanguageType() != language) continue;
        // Needs the filled map: before that, every id would read 0 and force English.
        if (GetValue(id) == 0) TableManager::Save_Language(ELanguage::English);
        break;
    }
    return engine::Ok{};
}

void ApplyGlobalValueOverrides(std::span<const GlobalValueOverride> overrides) {
    for (const auto& o : overrides)
        if (auto* row = _101_global_value::GetItem(o.id)) row->_value1 = o.value1;
}
