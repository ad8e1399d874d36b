// The player download and the requests the client's day clock sends: the whole
// account for "/get_player", built from the account and rows of the bundled
// content, and small answers for attendance and the seven-day event.
#include <chrono>
#include <ctime>
#include <string>

#include "Accounts.h"
#include "ControlTarget.h"
#include "FeatureRecords.h"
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
// The server day as text, "yyyy-MM-dd" (UTC).
std::string DayText() {
    const std::time_t now = static_cast<std::time_t>(NowSeconds());
    std::tm day{};
    gmtime_r(&now, &day);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &day);
    return text;
}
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
// (9), the newer roulette (10), the tournament entry (11), the guild (12, per account),
// every language (13 to 18) and package 113 (19). Each comes from the setting
// "devserver.server_value.<id>"; the figures here stand in where a build has none.
constexpr std::pair<int, std::int64_t> kServerValues[] = {
    {1, 100000}, {2, 1000000}, {3, 10000000}, {4, 100000000}, {5, 10}, {6, 20}, {7, 30},
    {8, 40},     {9, 1},       {10, 1},       {11, 1},        {12, 1}, {13, 1}, {14, 1},
    {15, 1},     {16, 1},      {17, 1},       {18, 1},        {19, 1}};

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
    body["tb_event"] = weapons.EventList();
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
    body["player_ad"] = Obj({{"remain_obsidian_time", 0},
                             {"remain_relic_stone_time", 0},
                             {"remain_maze_key_time", 0},
                             {"remain_mine_key_time", 0},
                             {"infinity_key_remain", 3}});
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
    body["infinity"] = Obj({{"ticket", 3},
                            {"ticket_extra", 0},
                            {"ticket_max", 3},
                            {"help_remain", 5},
                            {"is_chance_up", false},
                            {"stage_day", 0},
                            {"stage_best", 0},
                            {"take_day_mission", 0},
                            {"cur_day", DayText()}});
    // Rows of the bundled content: ability 139001, lab items.
    body["collection_ego"] = weapons.CollectionEgo();
    body["collection_relic"] = RelicCollection(a);
    body["roulette"] = RouletteState(call.state, a);
    const Json skins = SkinState(a);
    for (auto it = skins.begin(); it != skins.end(); ++it) body[it.key()] = *it;
    body["inapp"] = Json::array();
    body["pakage_limited"] = Json::array();
    body["contents_lock"] = ContentsLockList(a);
    body["contents_lock_reward"] = ContentsLockRewardList(a);
    AddMissionKeys(call.state, a, body);
    body["tb_global_data"] = Json::array({Obj({{"id", 101002}, {"value1", WeaponModel::kBoardMax}})});
    body["tb_data_shop_package_aos"] = Json::array();
    body["tb_data_shop_package_ios"] = Json::array();
    body["tb_data_shop_package_one"] = Json::array();
    body["tb_data_weapon_ego"] = Json::array({Obj({{"id", 103101}, {"use", true}, {"new", true}})});
    body["tb_data_ability"] = Json::array({Obj({{"id", 139001},
                                                {"use", true},
                                                {"chance_normal", 100},
                                                {"chance_normal_total", 1540},
                                                {"chance_magic", 50},
                                                {"chance_magic_total", 1540}})});
    body["ability"] = weapons.AbilityCollection();
    body["lab_level_gem"] = Json::array();
    body["lab_level_obsidian"] = Json::array();
    body["lab_shop_item"] = LabShopItem(a);
    body["shop_functionality_level"] = ShopFunctionalityLevels(a);
    body["exhibition"] = Json::array();
    body["exhibition_slot"] = Json::array();
    body["sync_info"] = weapons.SyncInfo();
    body["is_event_newuser_done"] = NewUserEventDone(a);
    return Reply::Ok(std::move(body));
}

Reply GetAttendance(Call& call, Account&) {
    return Reply::Ok(Obj({{"status", 1},
                          {"attendance", Obj({{"_day_count", 1},
                                              {"_day_reward", 0},
                                              {"_combo_count", 1},
                                              {"_combo_reward", 0},
                                              {"_special_count", 0},
                                              {"_special_reward", 0},
                                              {"_remain_time", RemainOfServerDay(call.state)}})}}));
}

Reply GetEventSeven(Call&, Account&) {
    return Reply::Ok(Obj({{"status", 1},
                          {"event_seven", Obj({{"day_count", 1}, {"day_reward", 0}})},
                          {"event_seven_data", Json::array()}}));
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

Registration getPlayer{"/get_player", &Authed<&GetPlayer>};
ControlAction accountNew{"account_new", &MakeNew};
ControlAction accountBlocked{"account_blocked", &Block};
ControlAction termsPending{"terms_pending", &TermsPending};
Registration getAttendance{"/get_attendance", &Authed<&GetAttendance>};
Registration eventSeven{"/event_seven_get", &Authed<&GetEventSeven>};

}  // namespace

std::optional<std::int64_t> ServerValue(Account& account, std::int32_t id) {
    if (id == 12) return FeatureRecord(account, "guild").value("switch", std::int64_t{1});
    for (auto [key, value] : kServerValues)
        if (key == id) return SettingOr(key, value);
    return std::nullopt;
}

}  // namespace devserver
