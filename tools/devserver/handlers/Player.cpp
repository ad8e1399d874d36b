// The player download: the whole account for "/get_player", built from the account
// and rows of the bundled content.
#include <chrono>
#include <ctime>
#include <string>

#include "Accounts.h"
#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "TableSources.h"
#include "WeaponModel.h"
#include "core/BuildSettings.h"

namespace devserver {

namespace {

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Seconds left of the server week (weeks start on Monday, midnight UTC).
std::int64_t RemainOfWeek() {
    return 604800 - (NowSeconds() + 3 * 86400) % 604800;
}

Json Obj(std::initializer_list<std::pair<const char*, Json>> members) {
    Json o = Json::object();
    for (const auto& [k, v] : members) o[k] = v;
    return o;
}

// The server values the client reads, sent at every login: the rebirth bonus tiers (1
// to 4 ascending soul thresholds, 5 to 8 the percent paid below each), friend matching
// (9), the newer roulette (10), the tournament entry (11, off until the tournament's hub
// is served; "server_value" turns it on), the guild (12, per account),
// every language (13 to 18) and package 113 (19). Each comes from the setting
// "devserver.server_value.<id>"; the figures here stand in where a build has none.
constexpr std::pair<int, std::int64_t> kServerValues[] = {
    {1, 100000}, {2, 1000000}, {3, 10000000}, {4, 100000000}, {5, 10}, {6, 20}, {7, 30},
    {8, 40},     {9, 1},       {10, 1},       {11, 1},        {12, 1}, {13, 1}, {14, 1},
    {15, 1},     {16, 1},      {17, 1},       {18, 1},        {19, 1}};

// Every `_139_ability` row with its use and chances: the client's draw odds are the
// weights the draws here take.
Json AbilityRows() {
    Json rows = Json::array();
    for (const auto& row : tables::Rows("_139_ability"))
        rows.push_back(Obj({{"id", tables::Int(row, "_key").value_or(0)},
                            {"use", tables::Int(row, "_use").value_or(0) == 1},
                            {"chance_normal", tables::Int(row, "_chance_normal").value_or(0)},
                            {"chance_normal_total", tables::Int(row, "_chance_normal_total").value_or(0)},
                            {"chance_magic", tables::Int(row, "_chance_magic").value_or(0)},
                            {"chance_magic_total", tables::Int(row, "_chance_magic_total").value_or(0)}}));
    return rows;
}

std::int64_t SettingOr(int id, std::int64_t fallback) {
    return BuildSettings::Integer("devserver.server_value." + std::to_string(id)).value_or(fallback);
}

Json ServerValues(Account& a) {
    Json globals = Json::array();
    for (const auto& entry : kServerValues) {
        const int id = entry.first;
        globals.push_back(Obj({{"id", id}, {"value_1", ServerValue(a, id).value_or(entry.second)}}));
    }
    return globals;
}

Reply GetPlayer(Call& call, Account& a) {
    const WeaponModel weapons = WeaponModel::Of(call.state, a);
    Json body = Json::object();
    body["status"] = 1;
    body["tb_db_global"] = ServerValues(a);
    body["tb_event"] = EventList(call.state, a, weapons);
    body["player"] = Obj({{"blocked", IsBlocked(a)},
                          {"id", a.playerId},
                          {"player_name", a.name},
                          {"is_fan", false},
                          {"is_review", a.reviewRewarded},
                          {"is_term", a.agreedTerms}});
    Json etc =
        Obj({{"remain_day_time", RemainOfServerDay(call.state)}, {"remain_week_time", RemainOfWeek()}});
    weapons.AddBoosts(etc);
    etc["is_no_ads"] = false;
    body["player_etc"] = std::move(etc);
    body["player_tutorial"] = TutorialObject(a);
    body["player_ad"] = PlayerAdState(call.state, a);
    Json stage = weapons.StageObject();
    AddStageRewardIds(a, stage);
    body["stage"] = std::move(stage);
    body["weapon_slot"] = weapons.WeaponSlots();
    body["ranking_reward"] = RankingRewardTaken(call.state, a);
    body["asset"] = weapons.Asset();
    body["pension"] = Obj({{"remain_pakage_18", 0},
                           {"remain_pakage_19", 0},
                           {"remain_pakage_20", 0},
                           {"remain_pakage_39", 0},
                           {"remain_pakage_40", 0},
                           {"remain_pakage_69", 0},
                           {"remain_pakage_70", 0}});
    body["collection_reward"] = weapons.CollectionReward();
    body["infinity"] = InfinityDailyInfo(call.state, a);
    // Rows of the bundled content: the ability rows, lab items.
    body["collection_ego"] = weapons.CollectionEgo();
    body["collection_relic"] = RelicCollection(a);
    body["roulette"] = RouletteState(call.state, a);
    const Json skins = SkinState(a);
    for (auto it = skins.begin(); it != skins.end(); ++it) body[it.key()] = *it;
    AddStoreState(call.state, a, body);
    body["contents_lock"] = ContentsLockList(a);
    body["contents_lock_reward"] = ContentsLockRewardList(a);
    AddMissionKeys(call.state, a, body);
    body["tb_global_data"] = Json::array({Obj({{"id", 101002}, {"value1", WeaponModel::kBoardMax}})});
    body["tb_data_shop_package_aos"] = Json::array();
    body["tb_data_shop_package_ios"] = Json::array();
    body["tb_data_shop_package_one"] = Json::array();
    body["tb_data_weapon_ego"] = Json::array({Obj({{"id", 103101}, {"use", true}, {"new", true}})});
    body["tb_data_ability"] = AbilityRows();
    body["ability"] = weapons.AbilityCollection();
    body["lab_level_gem"] = LabLevels(a, "gem");
    body["lab_level_obsidian"] = LabLevels(a, "obsidian");
    body["lab_shop_item"] = LabShopItem(a);
    body["shop_functionality_level"] = ShopFunctionalityLevels(a);
    body.update(ExhibitionState(a));
    body["sync_info"] = weapons.SyncInfo();
    body["is_event_newuser_done"] = NewUserEventDone(a);
    AddKnockoutKeys(call.state, a, body);
    return Reply::Ok(std::move(body));
}

// Account controls (device_id or player_id): "account_new" (no name, terms not agreed),
// "account_blocked" (value=1 by default, value=0 lifts it), "terms_pending".
Reply AccountControl(State& state, const engine::net::FormFields& form, void (*change)(Account&, bool)) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    const bool on = ControlFlag(form, "value").value_or(true);
    change(*a, on);
    return StatusReply(1);
}

Reply MakeNew(State& state, const engine::net::FormFields& form) {
    return AccountControl(state, form, [](Account& a, bool) {
        a.name.clear();
        a.agreedTerms = false;
    });
}
Reply Block(State& state, const engine::net::FormFields& form) {
    return AccountControl(state, form,
                          [](Account& a, bool on) { FeatureRecord(a, "player")["blocked"] = on; });
}
Reply TermsPending(State& state, const engine::net::FormFields& form) {
    return AccountControl(state, form, [](Account& a, bool) { a.agreedTerms = false; });
}

// "server_value" id=N value=V: the account's download sends V for global value N.
Reply ServerValueControl(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    bool bad = false;
    const auto id = ControlInt(form, "id", bad);
    const auto value = ControlInt(form, "value", bad);
    bool known = false;
    for (const auto& entry : kServerValues) known = known || (id && entry.first == *id);
    if (bad || !id || !value || !known)
        return Reply::Error(400, "server_value: needs a sent \"id\" and a \"value\"");
    FeatureRecord(*a, "server_values")[std::to_string(*id)] = *value;
    return StatusReply(1);
}

Registration getPlayer{"/get_player", &Authed<&GetPlayer>};
ControlAction serverValue{"server_value", &ServerValueControl};
ControlAction accountNew{"account_new", &MakeNew};
ControlAction accountBlocked{"account_blocked", &Block};
ControlAction termsPending{"terms_pending", &TermsPending};

}  // namespace

std::optional<std::int64_t> ServerValue(Account& account, std::int32_t id) {
    if (id == 12) return FeatureRecord(account, "guild").value("switch", std::int64_t{1});
    const nlohmann::json& set = FeatureRecord(account, "server_values");
    if (auto it = set.find(std::to_string(id)); it != set.end() && it->is_number_integer())
        return it->get<std::int64_t>();
    for (auto [key, value] : kServerValues)
        if (key == id) return SettingOr(key, value);
    return std::nullopt;
}

}  // namespace devserver
