// The look-ups the world map makes before it opens a side mode, answered from what the
// account holds until those modes have servers of their own:
//   "/get_mine_ranking", "/get_infinity_ranking": {"rankInfos": the player's own row,
//     "lastRanking": 1, "myRanking": 1}.
//   "/get_exhibitions" {"data_keys": [exhibition keys of _116_contents_weapon]}: the
//     exhibitions and slots of those keys the account holds (none yet); -2 for a key
//     the table lacks.
//   "/get_pvp": the league's ticket line and an unranked standing.
#include "Accounts.h"
#include "FeatureRecords.h"
#include "TableSources.h"
#include "WeaponModel.h"

namespace devserver {

namespace {

constexpr std::int64_t kBadRequest = -2;
constexpr std::int32_t kLeagueTickets = 5;
constexpr std::int32_t kTicketBuys = 10;

Json RankingOfOne(Call& call, Account& a, bool mine) {
    const WeaponModel model = WeaponModel::Of(call.state, a);
    Json row = Json::object();
    row["ranking"] = 1;
    row["player_name"] = a.name;
    if (mine) {
        const nlohmann::json& record = FeatureRecord(a, "mine");
        row["damage_day"] = record.value("damage_day", std::int64_t{0});
        row["damage_best"] = record.value("damage_best", std::int64_t{0});
    }
    row["stage_best"] = model.stageBest();
    Json body = Json::object();
    body["status"] = 1;
    body["rankInfos"] = Json::array({std::move(row)});
    body["lastRanking"] = 1;
    body["myRanking"] = 1;
    return body;
}

Reply MineRanking(Call& call, Account& a) {
    return Reply::Ok(RankingOfOne(call, a, true));
}

Reply InfinityRanking(Call& call, Account& a) {
    return Reply::Ok(RankingOfOne(call, a, false));
}

Reply Exhibitions(Call& call, Account&) {
    const auto keys = call.request.find("data_keys");
    if (keys == call.request.end() || !keys->is_array()) return StatusReply(kBadRequest);
    for (const auto& key : *keys) {
        if (!key.is_number_integer()) return StatusReply(kBadRequest);
        bool known = false;
        for (const auto& row : tables::Rows("_116_contents_weapon"))
            if (tables::Int(row, "_key") == key.get<std::int64_t>()) known = true;
        if (!known) return StatusReply(kBadRequest);
    }
    Json body = Json::object();
    body["status"] = 1;
    body["exhibition"] = Json::array();
    body["exhibition_slot"] = Json::array();
    return Reply::Ok(std::move(body));
}

Reply League(Call&, Account&) {
    Json body = Json::object();
    body["status"] = 1;
    body["pvp"] = {
        {"ticket", kLeagueTickets}, {"_ticket_refresh_time", 0}, {"buy_ticket_remain", kTicketBuys}};
    Json standing = Json::object();
    for (const char* key : {"tier", "group_num", "rating", "win", "lose", "rank", "rank_last", "season_tier",
                            "season_rank", "season_rank_last"})
        standing[key] = 0;
    standing["is_take_advancement"] = false;
    standing["is_take_season"] = false;
    for (int tier = 0; tier < 4; ++tier) standing["_nor_user_count_tier_" + std::to_string(tier)] = 0;
    body["pvp_nor"] = std::move(standing);
    return Reply::Ok(std::move(body));
}

Registration mineRanking{"/get_mine_ranking", &Authed<&MineRanking>};
Registration infinityRanking{"/get_infinity_ranking", &Authed<&InfinityRanking>};
Registration exhibitions{"/get_exhibitions", &Authed<&Exhibitions>};
Registration league{"/get_pvp", &Authed<&League>};

}  // namespace

}  // namespace devserver
