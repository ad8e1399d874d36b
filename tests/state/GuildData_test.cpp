// The guild model: list rules, level and exp bar, merge points against the daily limit,
// attendance, the mutators and their "needs the guild" reset, and the time passers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/CleanWorld.h"
#include "guild/GuildData.h"
#include "guild/GuildManager.h"
#include "net/ReplyReader.h"
#include "state/GameData.h"
#include "tables/TableManager.h"

namespace {

using Json = engine::json::Json;
using ListType = GuildData::GuildListType;

// These tests run the guild model inside a real GameData, with the built tables loaded and player
// 41, "Ari", as the local player. Most first call Joined to get a loaded guild, then call a Func_
// mutator on GuildData and read the result from both the model and the guild record it owns.
// Server input arrives as JSON text through Reply, and time moves only when a test calls
// Tick_Slow. The GuildManager settings are static, so they are set up and cleared around each
// test.
class GuildModel : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        // A fatal failure inside a helper returns only from the helper. The macro makes SetUp
        // return too, so nothing below runs on half-loaded tables.
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        Game().Init(true);
        Game().SetPlayerID(41);
        Game().SetPlayerName("Ari");
        GuildManager::Initialize();
        // Assigned after Initialize, so these two figures stand whatever it does. The expected
        // numbers below depend on them: at most 100 merge points a day, and 5 exp for attending.
        GuildManager::Guild_OnedayLimitExp = 100;
        GuildManager::Guild_AttendnaceExp = 5;
    }
    void TearDown() override {
        // Static settings outlive the fixture, so each goes back to zero; otherwise the limit of
        // 100 would leak into whichever test runs next.
        for (int32_t* setting :
             {&GuildManager::GuildMaxLv, &GuildManager::GuildMemberMax, &GuildManager::GuildMakePrice,
              &GuildManager::Guild_CrystalSwordExp, &GuildManager::Guild_LuckyCrystalSwordExp,
              &GuildManager::Guild_GodCrystalSwordExp, &GuildManager::Guild_AttendnaceExp,
              &GuildManager::Guild_OnedayLimitExp})
            *setting = 0;
        CleanWorld::TearDown();
    }
    static GameData& Game() { return GameData::Instance(); }
    static GuildData& Guild() { return Game().pGuildData(); }
    static ReplyReader Reply(const char* text) { return ReplyReader::Parse(text, "/test"); }
    static std::vector<int32_t> Ids(const std::vector<std::shared_ptr<GuildInfo>>& list) {
        std::vector<int32_t> ids;
        for (const auto& g : list) ids.push_back(g->_id);
        return ids;
    }
    // The player's own guild with the player and one more member loaded.
    GuildInfo& Joined() {
        // Creating the guild already enters the player as a member, so only the second one is
        // added by hand. Bo's 30 exp goes on his member record alone and the guild's own total
        // stays at 0, which the kick test relies on. The returned reference is valid only while
        // the model or another shared pointer holds the guild.
        Guild().Func_CreateGuild(EGuildJoinType::Auto, "Moss", 9);
        auto other = std::make_shared<GuildMemberInfo>();
        other->_basicInfo->_id = 52;
        other->_basicInfo->_name = "Bo";
        other->_basicInfo->_lv = 7;
        other->_exp = 30;
        Guild().pPlayerGuild()->_guildmembers.push_back(other);
        return *Guild().pPlayerGuild();
    }
};

TEST_F(GuildModel, MergePointsStopAtTheDailyLimitAndNeedALoadedGuild) {
    Guild().Func_AddGuildPoint(30);
    EXPECT_EQ(Guild().pGuildExp(), 0) << "no guild: nothing";
    GuildInfo& g = Joined();
    struct Case {
        int32_t todayBefore, point, added;
    };
    // Only what is left of the 100 is added: with 90 used, 30 points give 10. A count already past
    // the limit, 120, adds 0 rather than taking 20 away.
    const Case cases[] = {{90, 30, 10}, {100, 30, 0}, {0, 40, 40}, {99, 1, 1}, {120, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.todayBefore);
        Guild().pOnedayGuildExp(c.todayBefore);
        // Totals carry over from case to case, so every expectation is a difference from a value
        // read just before the call. The same amount has to reach the player's own counters, the
        // guild's and the member record, or they drift apart.
        const int32_t own = Guild().pGuildExp(), exp = g._exp, box = g._box_exp,
                      ownBox = Guild().pGuildBoxExp();
        const auto me = g.FindMember(41);
        const int32_t memberExp = me->_exp, memberBox = me->_boxExp;
        Guild().Func_AddGuildPoint(c.point);
        EXPECT_EQ(Guild().pGuildExp(), own + c.added);
        EXPECT_EQ(g._exp, exp + c.added);
        EXPECT_EQ(g._box_exp, box + c.added);
        EXPECT_EQ(Guild().pGuildBoxExp(), ownBox + c.added);
        EXPECT_EQ(me->_exp, memberExp + c.added);
        EXPECT_EQ(me->_boxExp, memberBox + c.added);
        EXPECT_EQ(Guild().pOnedayGuildExp(), c.todayBefore + c.added);
    }
}

TEST_F(GuildModel, AttendanceWaitsForTheDayAndIgnoresTheMergeLimit) {
    GuildInfo& g = Joined();
    Game().pRemainTimeOfToday(4000);
    // The daily count is already at its limit, so a merge would add nothing here; the 5 attendance
    // exp must arrive all the same.
    Guild().pOnedayGuildExp(100);
    const int32_t exp = g._exp;
    Guild().Func_Attend();
    // The wait for the next attendance is the rest of today, 4000 seconds, not a fixed period.
    EXPECT_DOUBLE_EQ(Guild().pRemainAttendanceTime(), 4000);
    EXPECT_EQ(g._exp, exp + 5);
    EXPECT_EQ(g.FindMember(41)->_exp, 5);
    EXPECT_EQ(Guild().pGuildExp(), 5);
}

TEST_F(GuildModel, LevelAndBarFollowTheLevelTableWithTheTopUnbounded) {
    // Bundled: level n needs 1000·n, so level 1 ends at 1000, 2 at 3000, 3 at 6000.
    struct Case {
        int32_t exp, level, shown, need;
    };
    // The shown exp is what lies past the level's start. Level 30 starts at 1000·(1+…+29) =
    // 435000, so 440000 shows 5000. At 465000 the bar is full but the level stays 30, and beyond
    // that the shown exp may exceed the need.
    const Case cases[] = {{0, 1, 0, 1000},
                          {999, 1, 999, 1000},
                          {1000, 2, 0, 2000},
                          {3000, 3, 0, 3000},
                          {4500, 3, 1500, 3000},
                          {440000, 30, 5000, 30000},
                          {465000, 30, 30000, 30000},
                          {9999999, 30, 9999999 - 435000, 30000}};
    GuildInfo g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        g._exp = c.exp;
        EXPECT_EQ(g.GetLevel(), c.level);
        EXPECT_EQ(g.GetShowingExp(), c.shown);
        EXPECT_EQ(g.GetNeedExp(), c.need);
        // A ranking row computes its level from its own exp, and has to agree with the guild
        // record for the same number.
        GuildRankingInfo row;
        row._exp = c.exp;
        EXPECT_EQ(row.GetLevel(), c.level);
    }
}

TEST_F(GuildModel, ListsSkipOrShareTheAppliedGuilds) {
    Guild().InIt_GetGuildList(Reply(R"({"guilds":[{"id":5,"name":"Five"},{"id":6}]})"), "guilds",
                              ListType::JOIN_REQUEST);
    // A copy of the list, so its shared pointers still name the applied guilds when the later
    // search result is compared with them.
    const auto applied = Guild().pJoin_RequestGuildLists();
    ASSERT_EQ(Ids(applied), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(applied[0]->_name, "Five");

    // RANDOM and SEARCH both fill the discover list but treat applied guilds differently: RANDOM
    // drops id 5, while SEARCH below keeps id 6 and reuses the applied object.
    Guild().InIt_GetGuildList(Reply(R"({"guilds":[{"id":4},{"id":5},{"id":7}]})"), "guilds",
                              ListType::RANDOM);
    EXPECT_EQ(Ids(Guild().pDiscoverGuildLists()), (std::vector<int32_t>{4, 7}))
        << "an applied guild is hidden";

    Guild().InIt_GetGuildList(Reply(R"({"guilds":[{"id":6,"name":"Six"},{"id":8}]})"), "guilds",
                              ListType::SEARCH);
    const auto& found = Guild().pDiscoverGuildLists();
    ASSERT_EQ(Ids(found), (std::vector<int32_t>{6, 8}));
    EXPECT_EQ(found[0], applied[1]) << "the very object of the applied list";
    EXPECT_EQ(found[0]->_name, "") << "kept as it was, not re-read";

    Guild().InIt_GetGuildList(Reply(R"({"status":1})"), "guilds", ListType::SEARCH);
    EXPECT_TRUE(Guild().pDiscoverGuildLists().empty()) << "an absent array empties the list";
    // Unlike a missing array, an id of the wrong type is an error and reaches the caller as an
    // exception.
    EXPECT_THROW(Guild().InIt_GetGuildList(Reply(R"({"guilds":[{"id":"x"}]})"), "guilds", ListType::RANDOM),
                 std::exception);
}

TEST_F(GuildModel, TheGuildNameNeedsAGuildIdAndPrefersTheLoadedRecord) {
    // The stored name alone is not enough: while the guild id is 0 the result is empty. Each later
    // step adds one more source and checks which one wins.
    Guild()._playerGuildName = "Stored";
    EXPECT_EQ(Guild().GetPlayerGuildName(), "");
    Guild()._playerGuildId = 3;
    EXPECT_EQ(Guild().GetPlayerGuildName(), "Stored");
    Guild().Set_PlayerGuildOnlyID();
    EXPECT_EQ(Guild().GetPlayerGuildName(), "Stored") << "a record that knows only its id";
    Guild().pPlayerGuild()->_name = "Loaded";
    EXPECT_EQ(Guild().GetPlayerGuildName(), "Loaded");
}

TEST_F(GuildModel, CreatingMakesThePlayerMasterOfALevelOneGuild) {
    // Exp the player holds before creating becomes the new guild's starting exp, so 12 must
    // reappear in the record.
    Guild()._guildExp = 12;
    Guild().Func_CreateGuild(EGuildJoinType::NeedPermission, "Moss", 9);
    const auto& g = Guild().pPlayerGuild();
    ASSERT_TRUE(g);
    EXPECT_EQ(Guild().pPlayerGuildId(), 9);
    EXPECT_TRUE(g->GetIfJoined());
    EXPECT_EQ(g->GetMasterName(), "Ari");
    // -1 stands for an empty sub-master post.
    EXPECT_EQ(g->_submasterplayerid, -1);
    EXPECT_EQ(g->_exp, 12);
    EXPECT_EQ(g->_box_lv, 1);
    EXPECT_EQ(g->_notice, TableManager::GetString(GuildData::kDefaultNoticeText));
    EXPECT_EQ(g->GetGuildMemberNumber(), 1);
    ASSERT_EQ(g->_logs.size(), 1u);
    EXPECT_EQ(g->_logs[0]._type, EGuildLogType::Create);
    EXPECT_EQ(g->_logs[0]._target_name, "Ari");
    Game().SetPlayerName("Ari2");
    EXPECT_EQ(g->GetMasterName(), "Ari2") << "the master's own name is the current one";
}

TEST_F(GuildModel, OfficerMutatorsChangeTheRolesAndLogThem) {
    GuildInfo& g = Joined();
    const auto bo = g.FindMember(52);
    Guild().Func_ChangeSubMaster(bo);
    EXPECT_EQ(g._submasterplayerid, 52);
    Guild().Func_FireSubMaster();
    EXPECT_EQ(g._submasterplayerid, -1);
    // Handing over the master post also moves the old master, player 41, into the sub-master post
    // that was emptied just before.
    Guild().Func_ChangeMaster(bo);
    EXPECT_EQ(g._masterplayerid, 52);
    EXPECT_EQ(g._submasterplayerid, 41);
    EXPECT_EQ(g.GetMasterName(), "Bo");
    EXPECT_EQ(g.GetMasterLv(), 7);
    // The shared pointer taken at the start keeps Bo's record alive after he leaves the member
    // list. The guild total was 0, so losing his 30 gives -30: the subtraction is not clamped at
    // zero.
    Guild().Func_KickMember(bo);
    EXPECT_EQ(g.FindMember(52), nullptr);
    EXPECT_EQ(g._exp, -30) << "the guild loses the member's exp";
    std::vector<EGuildLogType> types;
    for (const auto& l : g._logs) types.push_back(l._type);
    EXPECT_EQ(types, (std::vector<EGuildLogType>{EGuildLogType::Create, EGuildLogType::SubMaster_Hire,
                                                 EGuildLogType::SubMaster_Fire, EGuildLogType::Master_Hire,
                                                 EGuildLogType::Kick}));
    // Entries are appended, so index 2 is the dismissal. It still names Bo although the post
    // itself already holds -1.
    EXPECT_EQ(g._logs[2]._target_name, "Bo");
    EXPECT_EQ(g._logs.back()._orderer_name, "Ari");
    EXPECT_DOUBLE_EQ(g._logs.back()._passed_time, 1);
}

TEST_F(GuildModel, AnAcceptedApplicantBecomesAMemberSharingItsRecord) {
    GuildInfo& g = Joined();
    g._membercount = 2;
    g.InIt_GetRequestJoin(
        Reply(R"({"request_join_infos":[{"player_id":60,"player_name":"Cy","player_level":3},
                                                          {"player_id":61}]})"),
        "request_join_infos");
    const auto cy = g._applymembers[0];
    Guild().Func_JoinRequestAccept(cy);
    // Index 0 is read again on purpose. Accepting removed Cy, so the first applicant is now player
    // 61; had Cy stayed, the list would not end up empty.
    Guild().Func_JoinRequestDenied(g._applymembers[0]);
    EXPECT_TRUE(g._applymembers.empty());
    const auto member = g.FindMember(60);
    ASSERT_TRUE(member);
    // Pointer equality: the member takes over the applicant's basic record itself, not a copy with
    // the same contents.
    EXPECT_EQ(member->_basicInfo, cy->_basicInfo);
    EXPECT_DOUBLE_EQ(member->_passedLoginTime, 1000);
    EXPECT_EQ(g._membercount, 2) << "the server's count is left alone";
    // This counts loaded members, Ari, Bo and Cy, and is separate from _membercount, which was set
    // to 2 above.
    EXPECT_EQ(g.GetGuildMemberNumber(), 3);
    EXPECT_EQ(g._logs.back()._type, EGuildLogType::Join);
}

TEST_F(GuildModel, LeavingTakesTheOwnExpFromTheGuildAndTheServersValue) {
    GuildInfo& g = Joined();
    Guild().Func_AddGuildPoint(20);
    // Leaving drops the model's pointer to the guild, so this one keeps the record alive for the
    // checks after the call.
    const auto kept = Guild().pPlayerGuild();
    const int32_t exp = g._exp, box = g._box_exp;
    Guild().Func_LeaveGuild(7);
    EXPECT_EQ(kept->_exp, exp - 20);
    EXPECT_EQ(kept->_box_exp, box - 20);
    EXPECT_EQ(kept->FindMember(41), nullptr);
    EXPECT_EQ(Guild().pPlayerGuild(), nullptr);
    EXPECT_EQ(Guild().pPlayerGuildId(), 0);
    // The player's own exp becomes the value passed in, 7, not a figure worked out from the 20
    // points earned.
    EXPECT_EQ(Guild().pGuildExp(), 7);
    EXPECT_EQ(Guild().pPlayerGuildName(), "") << "the record's name stays as it was";
}

TEST_F(GuildModel, AMutatorWithoutTheGuildResetsTheModelInstead) {
    // A guild id with no loaded record: the mutator has nothing to act on, so it clears id, exp
    // and discover list and sets the refresh time to 300. The stored name and the applied ids
    // survive.
    Guild()._playerGuildId = 9;
    Guild()._guildExp = 40;
    Guild()._playerGuildName = "Moss";
    Guild()._join_RequestGuildIds = {3};
    Guild().InIt_GetGuildList(Reply(R"({"guilds":[{"id":4}]})"), "guilds", ListType::RANDOM);
    Guild().Func_ChangeNotice("hello");
    EXPECT_EQ(Guild().pPlayerGuildId(), 0);
    EXPECT_EQ(Guild().pGuildExp(), 0);
    EXPECT_TRUE(Guild().pDiscoverGuildLists().empty());
    EXPECT_DOUBLE_EQ(Guild().pGuildPlayerRefreshTime(), 300);
    EXPECT_EQ(Guild().pPlayerGuildName(), "Moss");
    EXPECT_EQ(Guild().pJoin_RequestGuildIds(), std::vector<int32_t>{3});
}

TEST_F(GuildModel, TimePassersAddWholeSecondsOfTheModelClockHalvesToEven) {
    GuildInfo& g = Joined();
    g.InIt_Log(Reply(R"({"logList":[{"type":5,"target_name":"Bo","passed_time":10}]})"), "logList");
    g.InIt_GetRequestJoin(Reply(R"({"request_join_infos":[{"player_id":60,"remain_time":100}]})"),
                          "request_join_infos");
    // Starts the member marker at the current clock, so the single member pass at the end covers
    // just the ticks below.
    g.Member_TimePasser = Guild().pTimePassHelper();
    struct Case {
        double tick;
        int32_t log, remain;
    };
    // 2.5 rounds to 2; each call moves the marker to the clock, so a lone 0.5 is lost.
    const Case cases[] = {{2.5, 12, 98}, {0, 12, 98}, {0.5, 12, 98}, {1.5, 14, 96}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        Guild().Tick_Slow(c.tick);
        g.TimePass_Log();
        g.TimePass_RequestJoin();
        EXPECT_DOUBLE_EQ(g._logs[0]._passed_time, c.log);
        EXPECT_DOUBLE_EQ(g._applymembers[0]->_remainTime, c.remain);
    }
    g.TimePass_Member();
    // One pass over 2.5 + 0 + 0.5 + 1.5 = 4.5 seconds. The half goes to the even 4, where rounding
    // up would give 5.
    EXPECT_DOUBLE_EQ(g.FindMember(41)->_passedLoginTime, 4);
}

TEST_F(GuildModel, TheRankingNumbersRowsInOrder) {
    Guild().InIt_GuildRanking(
        Reply(R"({"rankings":[{"name":"A","exp":9000,"member_count":3},{"name":"B"}]})"), "rankings", 2, 17);
    ASSERT_EQ(Guild().pRankingInfos().size(), 2u);
    EXPECT_EQ(Guild().pRankingInfos()[1]._rank, 2);
    // Ranks come from the position in the reply, which carries none. 9000 lies between 6000, where
    // level 4 starts, and its end at 10000.
    EXPECT_EQ(Guild().pRankingInfos()[0].GetLevel(), 4);
    EXPECT_EQ(Guild().pMyRanking(), 2);
    EXPECT_EQ(Guild().pLastRanking(), 17);
    EXPECT_FALSE(Guild().pIsRankingRefresh());
}

}  // namespace
