/*
 * Turns an item type and a count into one change on the weapon model. GrantReward tries three
 * lookups in turn: currency name, boost name, normal weapon index. The type ranges do not overlap,
 * so at most one of them applies, and each lookup signals "not mine" with null or -1 so that the
 * next is tried.
 */
#include "Grants.h"

#include <limits>
#include <string>

namespace devserver {

const char* CurrencyOfType(std::int64_t type) {
    switch (type) {
        case 1:
            return "obsidian";
        case 2:
            return "soul";
        case 3:
        case 46:
            return "gem";
        case 4:
            return "gold";
        case 5:
            return "quartz";
        case 6:
            return "maze_point";
        case 9:
            return "relic_stone";
        case 10:
            return "weapon_stone_1";
        case 11:
            return "weapon_stone_2";
        case 23:
            return "ego_piece";
        case 24:
            return "relic_point";
        case 25:
            return "honor_point";
        case 27:
            return "relic_piece_magic";
        case 28:
            return "relic_piece_rare";
        case 29:
            return "relic_piece_unique";
        case 30:
            return "relic_piece_legend";
        case 31:
            return "relic_piece_set";
        case 32:
            return "relic_piece_set_honor";
        case 49:
            return "infinity_stone";
        case 52:
            return "infinity_marble";
        case 63:
            return "soul_stone_5star";
        case 64:
            return "soul_stone_6star";
        case 65:
            return "god_shard";
        default:
            return nullptr;
    }
}

// The range is tested before the narrowing cast, so a huge type cannot wrap into a valid index.
// Type 12 gives 0 and 21 gives 9.
std::int32_t NormalIndexOfType(std::int64_t type) {
    if (type >= 12 && type <= 21) return static_cast<std::int32_t>(type - 12);
    if (type == 26) return 10;
    if (type == 47) return 11;
    return -1;
}

namespace {

// The boost of a time ticket (40 to 44).
const char* BoostOfType(std::int64_t type) {
    switch (type) {
        case 40:
            return "auto_merge_time";
        case 41:
            return "make_speed_up_time";
        case 42:
            return "remain_game_speed_up_time";
        case 43:
            return "remain_auto_tresure_get_time";
        case 44:
            return "remain_auto_gold_lv_up_time";
        default:
            return nullptr;
    }
}

}  // namespace

engine::Status GrantReward(WeaponModel& model, std::int64_t type, std::int64_t count) {
    // Turning away negative counts also keeps the subtraction in the range check below from
    // overflowing.
    if (count <= 0) return engine::Ok{};
    // The client keeps its soul counters to itself on a grant.
    if (type == 2) return engine::Ok{};
    // Soul must be turned away before this lookup, which would name it and have it credited.
    if (const char* currency = CurrencyOfType(type)) {
        const std::int64_t held = model.Currency(currency).value_or(0);
        // Compared by subtraction, because held + count could itself overflow: with held 5 below
        // the maximum, a count of 5 passes and 6 is refused.
        if (held > std::numeric_limits<std::int64_t>::max() - count)
            return engine::Status::Fail(std::string(currency) + " would pass its range");
        return model.SetCurrency(currency, held + count);
    }
    if (const char* boost = BoostOfType(type)) {
        // The seconds are added to those already held; a boost absent from the object counts as 0.
        Json boosts = Json::object();
        model.AddBoosts(boosts);
        return model.SetBoost(boost, boosts.value(boost, 0.0) + static_cast<double>(count));
    }
    // Index 0 is a real weapon, so the test is >= 0.
    if (const std::int32_t index = NormalIndexOfType(type); index >= 0)
        return model.GrantNormalReward(index, count);
    // An unknown type also reports success, so the status does not tell a caller whether anything
    // was credited.
    return engine::Ok{};
}

}  // namespace devserver
