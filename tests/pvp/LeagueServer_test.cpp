// The devserver's league spoken raw, as a forged client would: the opening stage, the
// tickets on the server's clock, a match bound to its enter and to what the team could
// have done, one answer per result, the purchases charged from the server's own counts,
// and the season's reward mailed once. Every refusal leaves the account as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "fixtures/BuiltTableFiles.h"
#include "fixtures/DevServerApi.h"
#include "tables/_101_global_value.h"

namespace {

using Json = nlohmann::ordered_json;

// Cmd sends what a game client would send, while Control and MustControl reach behind the game to
// set or read the server's state. Tests put the account in place through the controls, send
// commands, and compare snapshots from Everything to see what changed.
class LeagueServer : public testing_support::DevServerApiTest {
protected:
    // The device has to exist before the controls can act on its account. The table is loaded here
    // so that G can give the expected amounts.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SetUpDevice("league-"));
        testing_support::LoadBuiltTable<_101_global_value_Loader>();
        // Mid-day, the day clock stopped: every wait below is a step of it.
        MustControl("server_day", {{"remain", "50000"}});
    }
    // The day clock was stopped on the server, so it is set running again before the base class
    // takes the connection down.
    void TearDown() override {
        MustControl("server_day", {{"run", "1"}});
        DevServerApiTest::TearDown();
    }
    static int64_t G(int32_t key) { return _101_global_value::Value1(key); }
    // The fields are taken by value, so adding the command name leaves the caller's object alone.
    // The default is an empty object, which makes a bare command valid.
    Json Cmd(const char* cmd, Json fields = Json::object()) {
        fields["cmd"] = cmd;
        return Api(fields);
    }
    // Success is 1. A reply without a status reads as 0 and so can't pass for a success.
    int64_t Status(const Json& reply) { return reply.value("status", int64_t{0}); }
    // A league account: open stage, gems, an ego weapon that deals damage.
    void Open(int64_t gems = 100000) {
        // Stage 30 opens the league; before it /get_pvp is refused.
        MustControl("set_stage", {{"cur", "30"}, {"best", "30"}});
        MustControl("set_currency", {{"currency", "gem"}, {"value", std::to_string(gems)}});
        // Clearing comes before the grant, so slot 0 holds this one weapon and the team's strength
        // is the same in every test.
        MustControl("clear_weapons");
        MustControl("grant_ego_weapon", {{"key", "103101"}, {"soul_level", "20"}, {"slot", "0"}});
    }
    Json Standing() { return Control("pvp_standing").second; }
    // The account with its league place, for before/after comparisons of a refusal.
    Json Everything() {
        // The held state and the league standing go into one value, so a single comparison catches
        // a change in either.
        Json all = HeldState();
        all["league"] = Standing();
        return all;
    }
    // The clock steps in whole seconds and the wait is rounded up, so a wait is never shorter than
    // asked: 11.6 s becomes 12.
    void Advance(double seconds) {
        MustControl("server_day", {{"advance", std::to_string(static_cast<int64_t>(std::ceil(seconds)))}});
    }
    // The account's shortest win, as the ceiling rates it, over the enemy of that record.
    double ShortestWinOver(const Json& enemyInfo) {
        // The enemy's name is looked up in the population to get an id. The account's level comes
        // from a first fight_bounds call and goes with the id to pvp_other_player, which gives the
        // enemy's hit points at that level. A second fight_bounds call turns those into a time.
        const std::string name = enemyInfo["player_info"]["player_name"].get<std::string>();
        int64_t id = 0;
        const Json population = Control("pvp_population").second;
        for (const auto& p : population["players"])
            if (p["name"] == name) id = p["player_id"].get<int64_t>();
        EXPECT_NE(id, 0) << name;
        const std::string level =
            std::to_string(Control("fight_bounds").second["account_level"].get<int64_t>());
        const Json other =
            Control("pvp_other_player", {{"id", std::to_string(id)}, {"account_level", level}}).second;
        const Json bounds =
            Control("fight_bounds", {{"gold", "1"},
                                     {"pvp", "1"},
                                     {"enemy_hp", std::to_string(other.value("max_hp", int64_t{0}))},
                                     {"seconds", "1"}})
                .second;
        // No shortest_win in the reply reads as infinity, meaning no win is possible. Callers
        // check isfinite before they wait for it.
        return bounds.value("shortest_win", std::numeric_limits<double>::infinity());
    }
    int64_t Gems() { return HeldState()["asset"].value("gem", int64_t{0}); }
    int64_t Honor() { return HeldState()["asset"].value("honor_point", int64_t{0}); }
};

// The refusal is checked before Open, as the account can't be below the opening stage afterwards.
// A fresh standing then has full tickets and no time on the refill clock.
TEST_F(LeagueServer, TheLeagueOpensAtItsStageAndTicketsFollowTheServersClock) {
    EXPECT_EQ(Status(Cmd("/get_pvp")), -112001001);
    ASSERT_NO_FATAL_FAILURE(Open());
    const Json fresh = Cmd("/get_pvp");
    ASSERT_EQ(Status(fresh), 1) << fresh.dump();
    EXPECT_EQ(fresh["pvp"]["ticket"], G(101611));
    EXPECT_EQ(fresh["pvp"]["_ticket_refresh_time"], 0);
    EXPECT_EQ(fresh["pvp"]["buy_ticket_remain"], 10);
    for (const char* key : {"tier", "group_num", "rating", "rank", "rank_last", "is_take_advancement",
                            "is_take_season", "_nor_user_count_tier_0", "_nor_user_count_tier_3"})
        EXPECT_TRUE(fresh["pvp_nor"].contains(key)) << key;

    // Two tickets and 4000 s run of an 1800 s period: four, 400 s toward the fifth.
    ASSERT_EQ(G(101612), 1800);
    MustControl("pvp_standing", {{"ticket", "2"}, {"refresh", "4000"}});
    // The refill is worked out when the standing is asked for: 4000 = 2 * 1800 + 400, so 2 + 2
    // tickets and 400 s carried over.
    const Json later = Cmd("/get_pvp");
    EXPECT_EQ(later["pvp"]["ticket"], 4);
    EXPECT_EQ(later["pvp"]["_ticket_refresh_time"], 400);
}

// Follows one match from enemy to result. Several bad reports are sent against the same enter
// before the good one, so it also proves that a refused report doesn't use up the match.
TEST_F(LeagueServer, AMatchIsBoundToItsEnterAndToTheTeamsCeilingAndAnsweredOnce) {
    ASSERT_NO_FATAL_FAILURE(Open());
    MustControl("pvp_population", {{"count", "64"}, {"strength", "1"}});
    const Json enemy = Cmd("/get_pvp_nor_enemy");
    ASSERT_EQ(Status(enemy), 1) << enemy.dump();
    ASSERT_TRUE(enemy["enemyInfo"].contains("pvp_info"));
    EXPECT_EQ(Cmd("/get_pvp_nor_enemy")["enemyInfo"], enemy["enemyInfo"]) << "kept until a clear or change";
    // Read before entering, because the enter itself takes one ticket. The reply and the stored
    // standing must agree on the new count.
    const int64_t tickets = Cmd("/get_pvp")["pvp"]["ticket"].get<int64_t>();

    const Json enter = Cmd("/enter_pvp_nor");
    ASSERT_EQ(Status(enter), 1) << enter.dump();
    EXPECT_EQ(enter["ticket"], tickets - 1);
    EXPECT_EQ(Standing()["ticket"], tickets - 1);
    // This value ties the result to this enter, and a clear has to send it back.
    const int64_t crypto = enter["crypto"].get<int64_t>();

    const double shortest = ShortestWinOver(enemy["enemyInfo"]);
    ASSERT_TRUE(std::isfinite(shortest));

    struct Refused {
        const char* name;
        Json fields;
    };
    // Taken after the enter, so the ticket already spent is part of the state that the refusals
    // must keep.
    Json before = Everything();
    for (const Refused& r :
         {Refused{"a made-up value", {{"is_win", 0}, {"crypto", crypto + 1}}},
          Refused{"is_win 2", {{"is_win", 2}, {"crypto", crypto}}}, Refused{"no value", {{"is_win", 0}}},
          Refused{"a win at once", {{"is_win", 1}, {"crypto", crypto}}}}) {
        EXPECT_NE(Status(Cmd("/clear_pvp_nor", r.fields)), 1) << r.name;
        EXPECT_EQ(Everything(), before) << r.name;
    }
    // Past the entry and end routines but faster than the team could have won.
    ASSERT_GE(shortest, 1) << "a team the ceiling lets win within the entry routines tests nothing";
    // With a shortest win of 7.6 s this waits 3 + 7 - 1 = 9 s, still too soon for a win. The later
    // wait adds 4 + 7.6 rounded up, 12 s, for 21 s in all.
    Advance(3 + std::floor(shortest) - 1);
    EXPECT_NE(Status(Cmd("/clear_pvp_nor", {{"is_win", 1}, {"crypto", crypto}})), 1);
    Json now = Everything();
    EXPECT_EQ(now["asset"], before["asset"]);
    // The refill time moves with the clock, so it is dropped from both sides. This changes the
    // earlier snapshot too, of which only the rating is used from here on.
    for (Json* held : {&now, &before}) (*held)["league"].erase("ticket_refresh_time");
    EXPECT_EQ(now["league"], before["league"]) << "only the clock moved";
    Advance(4 + shortest);
    const int64_t gems = Gems(), honor = Honor();
    const Json won = Cmd("/clear_pvp_nor", {{"is_win", 1}, {"crypto", crypto}});
    ASSERT_EQ(Status(won), 1) << won.dump();
    EXPECT_EQ(won["pvp_nor"]["rating"], before["league"]["rating"].get<int64_t>() + 20);
    EXPECT_EQ(won["pvp_nor"]["win"], 1);
    const int32_t tier = won["pvp_nor"]["tier"].get<int32_t>();
    // Indexed by the tier in the reply. Each entry is the gem key and the honor key follows it, so
    // tier 0 pays 101614 in gems and 101615 in honor.
    const int32_t winGem[] = {101614, 101647, 101649, 101651};
    EXPECT_EQ(Gems(), gems + G(winGem[tier]));
    EXPECT_EQ(Honor(), honor + G(winGem[tier] + 1));

    // The same report again gets the same answer and changes nothing; the other outcome is refused.
    const Json after = Everything();
    // Equality of ordered_json depends on the order of the keys. Parsing into the plain json type
    // sorts them, so only the content is compared.
    const auto unordered = [](const Json& j) { return nlohmann::json::parse(j.dump()); };
    EXPECT_EQ(unordered(Cmd("/clear_pvp_nor", {{"is_win", 1}, {"crypto", crypto}})), unordered(won));
    EXPECT_NE(Status(Cmd("/clear_pvp_nor", {{"is_win", 0}, {"crypto", crypto}})), 1);
    EXPECT_EQ(Everything(), after);
    // The enemy went with the clear: entering needs a new one.
    EXPECT_NE(Status(Cmd("/enter_pvp_nor")), 1);
}

// Buys all ten tickets of a day, tries an eleventh, and then crosses into the next day, where the
// count starts over.
TEST_F(LeagueServer, TicketsAreChargedFromTheServersCountAndComeBackEachDay) {
    ASSERT_NO_FATAL_FAILURE(Open(100000));
    MustControl("pvp_standing", {{"ticket", "0"}});
    int64_t gems = Gems();
    for (int n = 1; n <= 10; ++n) {
        // The request claims a price of 0, yet the charge must be the server's own: key 101691 for
        // the first ticket, 50 gems, up to key 101700 for the tenth, 500 gems.
        ASSERT_EQ(Status(Cmd("/buy_pvp_ticket", {{"need_gem", 0}})), 1) << n;
        EXPECT_EQ(Gems(), gems - G(101690 + n)) << n;
        // Read again after each purchase, so every price is checked by itself and not just the
        // total.
        gems = Gems();
        EXPECT_EQ(Standing()["ticket"], n);
    }
    EXPECT_EQ(G(101691), 50);
    EXPECT_EQ(G(101700), 500);
    const Json before = Everything();
    EXPECT_NE(Status(Cmd("/buy_pvp_ticket")), 1);
    EXPECT_EQ(Everything(), before);
    // Not enough gems: refused, nothing taken.
    MustControl("server_day", {{"remain", "1"}});
    // One second is left of the day, so a step of two crosses into the next and the ten purchases
    // are back.
    Advance(2);
    EXPECT_EQ(Cmd("/get_pvp")["pvp"]["buy_ticket_remain"], 10);
    // The new day starts again at the first price of 50, so 49 gems are exactly one short.
    MustControl("set_currency", {{"currency", "gem"}, {"value", "49"}});
    const Json poor = Everything();
    EXPECT_NE(Status(Cmd("/buy_pvp_ticket")), 1);
    EXPECT_EQ(Everything(), poor);
}

// The match is entered while the league is open, and its result is sent after the loop has left
// the clock at 84601, outside the hours.
TEST_F(LeagueServer, OutsideTheOpeningHoursEnterIsRefusedAndAPendingClearGoesThrough) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(Status(Cmd("/get_pvp_nor_enemy")), 1);
    const Json enter = Cmd("/enter_pvp_nor");
    ASSERT_EQ(Status(enter), 1);
    // One second beyond either edge: the open range runs from 1800 to 84600 s left of the day.
    for (const char* remain : {"1799", "84601"}) {
        MustControl("server_day", {{"remain", remain}});
        // The snapshot is taken after the clock was moved, so the comparison shows only what the
        // three refused commands did.
        const Json before = Everything();
        EXPECT_NE(Status(Cmd("/enter_pvp_nor")), 1) << remain;
        EXPECT_NE(Status(Cmd("/get_pvp_nor_enemy")), 1) << remain;
        EXPECT_NE(Status(Cmd("/pvp_nor_change_enemy")), 1) << remain;
        EXPECT_EQ(Everything(), before) << remain;
    }
    const int64_t gems = Gems(), honor = Honor();
    const Json lost = Cmd("/clear_pvp_nor", {{"is_win", 0}, {"crypto", enter["crypto"]}});
    ASSERT_EQ(Status(lost), 1) << lost.dump();
    EXPECT_EQ(lost["pvp_nor"]["lose"], 1);
    EXPECT_EQ(Gems(), gems + G(101616));
    EXPECT_EQ(Honor(), honor + G(101617));
}

// Starts one gem short of the price and then holds exactly the price. The exact amount is enough
// and leaves 0.
TEST_F(LeagueServer, AChangeOfEnemyCostsItsPriceFromTheServersGems) {
    ASSERT_NO_FATAL_FAILURE(Open(G(101613) - 1));
    const Json first = Cmd("/get_pvp_nor_enemy");
    ASSERT_EQ(Status(first), 1);
    const Json before = Everything();
    EXPECT_NE(Status(Cmd("/pvp_nor_change_enemy")), 1);
    EXPECT_EQ(Everything(), before);
    MustControl("set_currency", {{"currency", "gem"}, {"value", std::to_string(G(101613))}});
    const Json changed = Cmd("/pvp_nor_change_enemy");
    ASSERT_EQ(Status(changed), 1) << changed.dump();
    EXPECT_EQ(Gems(), 0);
    // The new enemy is stored, so asking again returns the same one and doesn't draw another.
    EXPECT_EQ(Cmd("/get_pvp_nor_enemy")["enemyInfo"], changed["enemyInfo"]);
}

// Rank 6 of 1000 is set before the week rolls over, because the roll is what turns the current
// rank into the season's rank. The reward is then taken from that stored rank.
TEST_F(LeagueServer, TheSeasonRewardOfTheStoredRankIsMailedOnce) {
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_NE(Status(Cmd("/take_pvp_nor_season")), 1) << "nothing pending";
    MustControl("pvp_standing", {{"tier", "0"}, {"rank", "6"}, {"rank_last", "1000"}});
    MustControl("server_week", {{"roll", "1"}});
    MustControl("server_day", {{"remain", "50000"}});
    const Json standing = Cmd("/get_pvp")["pvp_nor"];
    // False means that a reward is waiting. Taking it sends one mail with two items, 840 of the
    // first and 420 of the second.
    EXPECT_EQ(standing["is_take_season"], false);
    EXPECT_EQ(standing["season_rank"], 6);
    EXPECT_EQ(standing["season_rank_last"], 1000);
    ASSERT_EQ(Status(Cmd("/take_pvp_nor_season")), 1);
    const Json mails = Cmd("/get_mail")["mails"];
    ASSERT_EQ(mails.size(), 1u) << mails.dump();
    EXPECT_EQ(mails[0]["item_id"], 3);
    EXPECT_EQ(mails[0]["item_count"], G(101489));
    EXPECT_EQ(mails[0]["item_id_2"], 25);
    EXPECT_EQ(mails[0]["item_count_2"], G(101500));
    EXPECT_EQ(G(101489), 840);
    EXPECT_EQ(G(101500), 420);
    // The second take is refused, and the count below shows that it sent no further mail.
    EXPECT_NE(Status(Cmd("/take_pvp_nor_season")), 1);
    EXPECT_EQ(Cmd("/get_mail")["mails"].size(), 1u);
}

// A win adds 20, so a rating of 1090 becomes 1110, which lies in tier 1.
TEST_F(LeagueServer, ARiseOfTierLeavesItsPromotionToTakeOnce) {
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_NE(Status(Cmd("/take_pvp_nor_advancement")), 1);
    MustControl("pvp_standing", {{"rating", "1090"}});
    // Enemies at a tenth of the strength used in the match test.
    MustControl("pvp_population", {{"count", "64"}, {"strength", "0.1"}});
    const Json enemy = Cmd("/get_pvp_nor_enemy");
    ASSERT_EQ(Status(enemy), 1);
    const Json enter = Cmd("/enter_pvp_nor");
    const double shortest = ShortestWinOver(enemy["enemyInfo"]);
    ASSERT_TRUE(std::isfinite(shortest));
    // The wait starts after the enter, as a win reported sooner than the team could manage is
    // refused.
    Advance(4 + shortest);
    const Json won = Cmd("/clear_pvp_nor", {{"is_win", 1}, {"crypto", enter["crypto"]}});
    ASSERT_EQ(Status(won), 1) << won.dump();
    EXPECT_EQ(won["pvp_nor"]["tier"], 1);
    EXPECT_EQ(won["pvp_nor"]["is_take_advancement"], false);
    ASSERT_EQ(Status(Cmd("/take_pvp_nor_advancement")), 1);
    const Json mails = Cmd("/get_mail")["mails"];
    ASSERT_EQ(mails.size(), 1u);
    // The first item carries the gem amount and the second the honor, the same two keys that the
    // reward panel shows for tier 0.
    EXPECT_EQ(mails[0]["item_count"], G(101636));
    EXPECT_EQ(mails[0]["item_count_2"], G(101639));
    EXPECT_NE(Status(Cmd("/take_pvp_nor_advancement")), 1);
}

TEST_F(LeagueServer, TheRankingListsTheGroupByRating) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const Json rank = Cmd("/get_pvp_nor_rank");
    ASSERT_EQ(Status(rank), 1);
    const Json& rows = rank["pvp_rank_infos"];
    ASSERT_FALSE(rows.empty());
    // Equal ratings may stand next to each other; only a rise from one row to the next fails.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1]["rating"], rows[i]["rating"]);
    // The group size in the standing must match the number of rows, so the list leaves nobody out.
    EXPECT_EQ(rows.size(), Cmd("/get_pvp")["pvp_nor"]["rank_last"].get<size_t>());
}

}  // namespace

// A normal weapon in a slot fights beside the ego weapons, so the ceiling that bounds every
// claim of the account's own fights (mine damage, clears, wins) counts it too.
TEST_F(LeagueServer, ANormalWeaponInASlotRaisesTheTeamsCeiling) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // Asks the server afresh on each call with the same arguments, so two results differ only by
    // what the weapons changed in between.
    const auto bounds = [this] {
        return Control("fight_bounds", {{"gold", "1"}, {"damage", "1"}, {"seconds", "10"}}).second;
    };
    const Json alone = bounds();
    // Slot 1 is unlocked before the weapon is granted into it.
    MustControl("set_weapon_slots", {{"lock_1", "0"}});
    MustControl("grant_normal_weapon", {{"index", "5"}, {"slot", "1"}});
    const Json beside = bounds();
    // One more weapon is counted, and the rate, the total over 10 s and the team's hit points must
    // all rise with it.
    EXPECT_EQ(beside["weapons"].size(), alone["weapons"].size() + 1);
    EXPECT_GT(beside["damage_per_second"].get<double>(), alone["damage_per_second"].get<double>());
    EXPECT_GT(beside["most_damage"].get<double>(), alone["most_damage"].get<double>());
    EXPECT_GT(beside["max_hp"].get<int64_t>(), alone["max_hp"].get<int64_t>());
    // Back on the board, it no longer counts.
    MustControl("clear_weapons", {{"board", "1"}});
    MustControl("clear_weapons");
    // The clearing took the ego weapon as well, so the same one is granted again before the rate
    // is compared with the first reading.
    MustControl("grant_ego_weapon", {{"key", "103101"}, {"soul_level", "20"}, {"slot", "0"}});
    EXPECT_EQ(bounds()["damage_per_second"], alone["damage_per_second"]);
}
