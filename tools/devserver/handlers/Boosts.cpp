// The boost-time reports: the auto merge and make x2 seconds used since the last report
// (negative), kept in the account's boost times that "/get_player" sends. A report
// never takes a time below 0 nor above what the account was granted; the one rise is
// the make x2 grant ("/add_make_speed_up_time" with one grant's seconds, asked for once
// the time ran out). A report without its numbers is refused with -2, a report the
// account's times do not allow with -1 and "error"; either changes nothing.
//
// "/add_game_speed_up_time" {add_time}: one speed-up grant of global value 101422's
// seconds, asked for once the speed-up ran out; the time is kept as an expiry, since it
// runs out whether the speed-up is on or off. A grant takes a watched video reported with
// the custom data "speed_up" (Ads.cpp), but for the account's first: the guide mission's
// free grant, which this server, not keeping the soft missions, allows once.
//
// The functional shop levels ("shop_functionality_level" of "/get_player"), bought in
// the shop, are kept per row key. "/add_level_functionality" {table_id}: one level more
// of a `_use` row, for gems: the account level must reach `_buy_condition_lv` and the
// new level, which stays below `_max_lv`; the price is `_start_price` at level 0, else
// `_price` + level x `_price_ratio`, in 64 bits and saturated. Refusals: -2 no such
// field, -128001001 no row on sale, -128001002 the account level, -128001003 the top
// level, -128001004 too few gems. Control action (POST /__control, device_id or
// player_id; a refusal is HTTP 400 and changes nothing):
//   set_shop_level  key=a _128_shop_Functionality key, level=0.._max_lv
#include <charconv>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "TableSources.h"
#include "WeaponModel.h"
#include "WeaponRequest.h"
#include "engine/base/Num.h"

namespace devserver {

namespace {

constexpr std::int64_t kBadShape = -2;
constexpr std::int64_t kRefused = -1;

struct Part {
    const char* field;
    const char* boost;
};

template <const Part* Parts, std::size_t N, bool MayGrant>
Reply Report(Call& call, Account& account) {
    for (std::size_t i = 0; i < N; ++i) {
        auto it = call.request.find(Parts[i].field);
        if (it == call.request.end() || !it->is_number()) return StatusReply(kBadShape);
    }
    WeaponModel model = WeaponModel::Of(call.state, account);
    for (std::size_t i = 0; i < N; ++i) {
        const double add = call.request[Parts[i].field].get<double>();
        if (auto st = model.ReportBoost(Parts[i].boost, add, MayGrant); !st) {
            Reply refused = StatusReply(kRefused);
            refused.body["error"] = st.error();
            return refused;
        }
    }
    model.Store(account);
    return StatusReply(1);
}

constexpr Part kBoth[] = {{"add_marge_time", "auto_merge_time"}, {"add_make_time", "make_speed_up_time"}};
constexpr Part kMerge[] = {{"add_time", "auto_merge_time"}};
constexpr Part kMake[] = {{"add_time", "make_speed_up_time"}};

Reply AddGameSpeedUpTime(Call& call, Account& account) {
    auto it = call.request.find("add_time");
    if (it == call.request.end() || !it->is_number()) return StatusReply(kBadShape);
    WeaponModel model = WeaponModel::Of(call.state, account);
    if (auto st = model.GrantGameSpeedUp(it->get<double>()); !st) {
        Reply refused = StatusReply(kRefused);
        refused.body["error"] = st.error();
        return refused;
    }
    nlohmann::json& free = FeatureRecord(account, "speed_up_free");
    if (!TakeSpeedUpView(call.state, account)) {
        if (free.value("used", false)) {
            Reply refused = StatusReply(kRefused);
            refused.body["error"] = "no watched video for the speed-up";
            return refused;
        }
    }
    free["used"] = true;
    model.Store(account);
    return StatusReply(1);
}

const nlohmann::json* ShopRow(std::int64_t key) {
    for (const auto& row : tables::Rows("_128_shop_Functionality"))
        if (tables::Int(row, "_key") == key) return &row;
    return nullptr;
}

Reply SetShopLevel(State& state, const engine::net::FormFields& form) {
    const std::string action = "set_shop_level";
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    bool bad = false;
    const auto key = ControlInt(form, "key", bad);
    const auto level = ControlInt(form, "level", bad);
    if (bad || !key || !level) return Reply::Error(400, action + ": needs whole \"key\" and \"level\"");
    const nlohmann::json* row = ShopRow(*key);
    if (!row) return Reply::Error(400, action + ": no functional shop row " + std::to_string(*key));
    const std::int64_t maxLevel = tables::Int(*row, "_max_lv").value_or(0);
    if (*level < 0 || *level > maxLevel)
        return Reply::Error(400, action + ": the level must be 0 to " + std::to_string(maxLevel));
    FeatureRecord(*a, "shop_functionality")[std::to_string(*key)] = *level;
    return StatusReply(1);
}

// The gem price of the level after `level`.
std::int64_t LevelPrice(const nlohmann::json& row, std::int64_t level) {
    if (level == 0) return tables::Int(row, "_start_price").value_or(0);
    const std::int64_t base = tables::Int(row, "_price").value_or(0);
    const std::int64_t ratio = tables::Int(row, "_price_ratio").value_or(0);
    return engine::num::SaturatingAdd(base, engine::num::SaturatingMul(level, ratio));
}

Reply AddLevelFunctionality(Call& call, Account& account) {
    const auto key = RequestInt(call.request, "table_id");
    if (!key) return StatusReply(kBadShape);
    nlohmann::json& levels = FeatureRecord(account, "shop_functionality");
    return OnModelAndRecord(
        call, account, levels,
        [&](WeaponModel& m, nlohmann::json& copy, Json&) -> std::optional<WeaponModel::Refusal> {
            const nlohmann::json* row = ShopRow(*key);
            if (!row || tables::Int(*row, "_use").value_or(0) != 1)
                return WeaponModel::Refusal{-128001001,
                                            "no functional shop row " + std::to_string(*key) + " on sale"};
            const std::int64_t accountLevel = WeaponModel::AccountLevelAt(m.stageBest());
            const std::int64_t level = copy.value(std::to_string(*key), std::int64_t{0});
            const auto tooLow = [&] {
                return WeaponModel::Refusal{-128001002, "account level " + std::to_string(accountLevel) +
                                                            " is too low for level " +
                                                            std::to_string(level + 1)};
            };
            if (accountLevel < tables::Int(*row, "_buy_condition_lv").value_or(0)) return tooLow();
            if (level >= tables::Int(*row, "_max_lv").value_or(0))
                return WeaponModel::Refusal{-128001003, "level " + std::to_string(level) + " is the top"};
            if (level + 1 > accountLevel) return tooLow();
            const std::int64_t price = LevelPrice(*row, level);
            if (!m.TakeGems(price))
                return WeaponModel::Refusal{-128001004, "costs " + std::to_string(price) + " gems"};
            copy[std::to_string(*key)] = level + 1;
            return std::nullopt;
        });
}

Registration addLevelFunctionality{"/add_level_functionality", &Authed<&AddLevelFunctionality>};
Registration speedUp{"/add_game_speed_up_time", &Authed<&AddGameSpeedUpTime>};
ControlAction setShopLevel{"set_shop_level", &SetShopLevel};
Registration both{"/add_auto_merge_and_make_time", &Authed<&Report<kBoth, 2, false>>};
Registration merge{"/add_auto_merge_time", &Authed<&Report<kMerge, 1, false>>};
Registration make{"/add_make_speed_up_time", &Authed<&Report<kMake, 1, true>>};

}  // namespace

double ShopFunctionalityRise(const Account& account, std::int64_t type) {
    auto record = account.features.find("shop_functionality");
    if (record == account.features.end() || !record->is_object()) return 0;
    double rise = 0;
    for (const auto& row : tables::Rows("_128_shop_Functionality")) {
        if (tables::Int(row, "_type") != type) continue;
        auto level = record->find(std::to_string(tables::Int(row, "_key").value_or(0)));
        auto params = row.find("_shop_params");
        if (level == record->end() || !level->is_number_integer() || params == row.end() ||
            !params->is_array() || params->size() < 2 || !(*params)[1].is_number())
            continue;
        rise += static_cast<double>(level->get<std::int64_t>()) * (*params)[1].get<double>();
    }
    return rise;
}

std::int64_t ShopFunctionalityIntRise(const Account& account, std::int64_t type) {
    auto record = account.features.find("shop_functionality");
    if (record == account.features.end() || !record->is_object()) return 0;
    std::int64_t rise = 0;
    for (const auto& row : tables::Rows("_128_shop_Functionality")) {
        if (tables::Int(row, "_type") != type) continue;
        auto level = record->find(std::to_string(tables::Int(row, "_key").value_or(0)));
        if (level == record->end() || !level->is_number_integer()) continue;
        rise += level->get<std::int64_t>() * tables::Int(row, "_shop_param_int").value_or(0);
    }
    return rise;
}

Json ShopFunctionalityLevels(Account& account) {
    Json levels = Json::array();
    for (const auto& [key, level] : FeatureRecord(account, "shop_functionality").items()) {
        std::int64_t id = 0;
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
        if (ec != std::errc() || end != key.data() + key.size() || !level.is_number_integer()) continue;
        if (level.get<std::int64_t>() > 0)
            levels.push_back(Json{{"data_table_id", id}, {"current_level", level.get<std::int64_t>()}});
    }
    return levels;
}

}  // namespace devserver
