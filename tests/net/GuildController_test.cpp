// The guild controller over the scripted transport: opening from the stored guild id or
// after asking the record again by its 300 s timer, the negative id, the daily forced
// refresh from the day clock, the reward calculation window and the guild chat's id.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/scene/SceneObject.h"
#include "fixtures/BuiltTableFiles.h"
#include "guild/GuildData.h"
#include "guild/GuildInfo.h"
#include "guild/GuildManager.h"
#include "net/WebClientTestFixture.h"
#include "state/GameData.h"

namespace {

using engine::net::ScriptedReply;

GuildData& Guild() {
    return GameData::Instance().pGuildData();
}

// Each test drives the shared GameData and GuildManager state through the real client code, with
// replies queued by hand, so a test must set the guild id, timers and flags it depends on.
class GuildController : public testing_support::WebClientTest {
protected:
    void SetUp() override {
        WebClientTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        GameData::Instance().Init(true);
        // The dirty id is static in GuildManager and outlives a test. Left at 9 by one test, it
        // would break the check for 0 in another, so it is cleared before each.
        GuildManager::pDirtyPlayerGuildID(0);
    }
    static std::string Record(int32_t guildId) {
        return R"({"status":1,"player_guild":{"guild_id":)" + std::to_string(guildId) +
               R"(,"guild_name":"Moss"},"join_request_guild_ids":[]})";
    }
    // Counts by command name, so other requests sent in the same frames do not disturb the number.
    long Asked() const {
        const auto cmds = Cmds();
        return std::count(cmds.begin(), cmds.end(), "/guild_get_player");
    }
};

TEST_F(GuildController, TheScreensOpenFromTheStoredIdUntilTheRecordTimerHasRun300Seconds) {
    Guild()._playerGuildId = 7;
    Guild().RefreshGuildPlayerRefreshTime();
    // The first tick stops a tenth short of the limit and the later 0.1 reaches 300, so the two
    // openings differ only in whether the timer has run out.
    Guild().Tick_Slow(299.9);
    GuildManager::Guild_Open(false, true);
    Frames(2);
    EXPECT_EQ(Asked(), 0);
    ASSERT_TRUE(Guild().pPlayerGuild()) << "a record knowing only its id";
    EXPECT_EQ(Guild().pPlayerGuild()->_id, 7);
    EXPECT_EQ(GuildManager::pDirtyPlayerGuildID(), 0) << "no record read, no room change";

    Guild().Tick_Slow(0.1);
    http->Script(ScriptedReply::Ok(Record(9)));
    GuildManager::Guild_Open(false, true);
    // Checked before any frame runs: the opening itself restarts the timer, without waiting for
    // the reply.
    EXPECT_EQ(Guild().pGuildPlayerRefreshTime(), 0.0);
    Frames(4);
    EXPECT_EQ(Asked(), 1);
    EXPECT_EQ(Guild().pPlayerGuildId(), 9);
    EXPECT_EQ(GuildManager::pDirtyPlayerGuildID(), 9) << "the guild chat follows the new guild";

    // Forced, and refused: the endpoint's box, and the screens are left as they are.
    http->Script(ScriptedReply::Ok(R"({"status":-5})"));
    // The timer was restarted by the last opening, so only the force argument can explain this
    // second request.
    GuildManager::Guild_Open(true, true);
    Frames(4);
    EXPECT_EQ(Asked(), 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ERROR CODE : -5");
    EXPECT_EQ(GuildManager::pDirtyPlayerGuildID(), 9);
}

TEST_F(GuildController, ANegativeGuildIdOnlySaysSo) {
    Guild()._playerGuildId = -3;
    GuildManager::SetByGuildID();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error Code : GuildData is Negative Vl");
    EXPECT_FALSE(Guild().pPlayerGuild());
}

TEST_F(GuildController, TheDayClockAsksTheRecordOnceADayAndMarksTheGuildForItsNextOpening) {
    Guild()._playerGuildId = 9;
    Guild().Set_PlayerGuildOnlyID();
    Guild().pPlayerGuild()->RefreshTimeChecker = 50;
    GameData& game = GameData::Instance();
    // The cleared flag leaves the day's guild refresh still to be done; the last tick below shows
    // it is not repeated.
    game.pIsForceRefreshGuild(false);
    game.pIsAskTakenRankingReward(true);  // the day's other request, asked already
    // The ticks count this down: 82701 - 0.5 = 82700.5 asks nothing, and a further second gives
    // 82699.5 and the request. This bound differs from that of IsRewardCaculating, which already
    // answers false at 82740.9.
    game.pRemainTimeOfToday(82701.0);
    http->Script(ScriptedReply::Ok(Record(9)));
    game.Tick_Date(0.5);
    Frames(2);
    EXPECT_EQ(Asked(), 0) << "still inside the reward calculation";
    game.Tick_Date(1.0);
    Frames(4);
    EXPECT_EQ(Asked(), 1);
    ASSERT_TRUE(Guild().pPlayerGuild());
    // The mark replaces the 50 set above, so the record read alone does not count as a refresh of
    // the guild's details.
    EXPECT_EQ(Guild().pPlayerGuild()->RefreshTimeChecker, -1000);
    game.Tick_Date(100.0);
    Frames(2);
    EXPECT_EQ(Asked(), 1) << "once a server day";
}

TEST_F(GuildController, TheInformationRefreshReadsAnOutsideGuildsDetailAndMembersAndTheOwnGuildWhole) {
    GameData::Instance().SetPlayerID(41);
    Guild().Func_CreateGuild(EGuildJoinType::NeedPermission, "Moss", 9);
    auto* owner = engine::SceneObject::Create("window");
    std::optional<bool> result;
    // Runs one refresh to its end. The result is emptied first so an earlier answer cannot pass
    // for this one, and the 20 frames leave room for six requests sent one after another.
    auto refresh = [&](std::shared_ptr<GuildInfo> guild, bool force) {
        result.reset();
        engine::StartRoutine(
            owner, GuildManager::CoUpdateInformation(std::move(guild), force, [&](bool ok) { result = ok; }));
        Frames(20);
    };
    // Replies are handed out in the order queued, so this list must follow the order of the
    // commands checked below; the fourth answers the simple read.
    for (const char* reply :
         {R"({"status":1,"guild":{"name":"Moss","exp":40}})", R"({"status":1,"members":[]})",
          R"({"status":1,"logList":[]})", R"({"status":1,"guild":{"exp":40}})",
          R"({"status":1,"rankings":[],"myRanking":1,"guild_count":1})",
          R"({"status":1,"request_join_infos":[]})"})
        http->Script(ScriptedReply::Ok(reply));
    refresh(Guild().pPlayerGuild(), false);
    EXPECT_EQ(result, true);
    EXPECT_EQ(Cmds(), (std::vector<std::string>{"/guild_get_detail", "/guild_get_member", "/guild_get_log",
                                                "/guild_get_simple", "/guild_get_ranking",
                                                "/guild_get_request_join"}));
    EXPECT_EQ(Guild().pPlayerGuild()->_exp, 40);
    refresh(Guild().pPlayerGuild(), false);
    EXPECT_EQ(result, true) << "read within 300 s";
    EXPECT_EQ(SentCount(), 6u);

    // Another guild: a failed detail ends it, and its stamp keeps it from asking again unforced.
    auto other = std::make_shared<GuildInfo>();
    // Any id other than the own guild's 9 takes the shorter path of detail and members.
    other->_id = 5;
    http->Script(ScriptedReply::Ok(R"({"status":-2})"));
    refresh(other, false);
    EXPECT_EQ(result, false);
    EXPECT_EQ(SentCount(), 7u);
    refresh(other, false);
    // True here means that nothing needed asking, not that the guild was read: the failed attempt
    // had already set the stamp.
    EXPECT_EQ(result, true);
    EXPECT_EQ(SentCount(), 7u);
    http->Script(ScriptedReply::Ok(R"({"status":1,"guild":{"name":"Fern"}})"));
    http->Script(ScriptedReply::Ok(R"({"status":1,"members":[]})"));
    refresh(other, true);
    EXPECT_EQ(result, true);
    // Seven requests had gone out before; the forced refresh adds two, and no log, ranking or
    // applicants.
    EXPECT_EQ(Cmds().size(), 9u) << "detail and members only";
    EXPECT_EQ(other->_name, "Fern");
}

TEST_F(GuildController, TheRewardCalculationWindowIsTheFloorOfTheDaysSecondsLeft) {
    struct Case {
        double left;
        bool calculating;
    };
    // The fractions show the rounding down: 609.9 counts as 609 and is inside, 82740.9 counts as
    // 82740 and is still outside. The window is thus below 610 or from 82741 up.
    const Case cases[] = {{0.0, true},      {609.9, true},    {610.0, false},
                          {40000.0, false}, {82740.9, false}, {82741.0, true}};
    for (const Case& c : cases) {
        GameData::Instance().pRemainTimeOfToday(c.left);
        EXPECT_EQ(GuildManager::IsRewardCaculating(), c.calculating) << c.left;
    }
}

}  // namespace
