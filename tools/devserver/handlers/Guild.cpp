// The player's guild record: "/guild_get_player" answers the account's guild (none for
// a new account) and the guilds it asked to join.
// Control: action=guild_switch&value=0|1 (device_id or player_id) turns the guild
// off or on for the account; the player download sends it as server value 12.
#include "Accounts.h"
#include "ControlTarget.h"

namespace devserver {

namespace {

// The record: "guild_id", "guild_name", "guild_exp", "guild_box_exp_day", "guild_box_exp",
// "passed_login_time", "remain_attendance_time", "join_requests" (guild ids) and "switch".
nlohmann::json& GuildOf(Account& a) {
    nlohmann::json& g = FeatureRecord(a, "guild");
    for (const char* key : {"guild_id", "guild_exp", "guild_box_exp_day", "guild_box_exp",
                            "passed_login_time", "remain_attendance_time"})
        if (!g.contains(key)) g[key] = 0;
    if (!g.contains("guild_name")) g["guild_name"] = "";
    if (!g.contains("join_requests")) g["join_requests"] = nlohmann::json::array();
    return g;
}

Reply GetPlayerGuild(Call&, Account& a) {
    const nlohmann::json& g = GuildOf(a);
    Json guild = Json::object();
    for (const char* key : {"guild_id", "guild_name", "guild_exp", "guild_box_exp_day", "guild_box_exp",
                            "passed_login_time", "remain_attendance_time"})
        guild[key] = g[key];
    Json requests = Json::array();
    for (const auto& id : g["join_requests"]) requests.push_back(Json{{"guild_id", id}});
    Json body = Json::object();
    body["status"] = 1;
    body["player_guild"] = std::move(guild);
    body["join_request_guild_ids"] = std::move(requests);
    return Reply::Ok(std::move(body));
}

Reply SwitchControl(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    auto on = ControlFlag(form, "value");
    if (!on) return Reply::Error(400, "guild_switch needs value=0 or value=1");
    GuildOf(*a)["switch"] = *on ? 1 : 0;
    return StatusReply(1);
}

Registration getPlayerGuild{"/guild_get_player", &Authed<&GetPlayerGuild>};
ControlAction guildSwitch{"guild_switch", &SwitchControl};

}  // namespace

}  // namespace devserver
