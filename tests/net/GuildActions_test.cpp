// The guild controller's actions against the devserver, with the screens up: the gem check
// before a creation, the join's and the application's answers, a leave and an edit refused
// once the guild is gone, a creation refused in a guild, and attendance once a day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/GuildScreensRoad.h"

namespace {

using GuildActions = testing_support::GuildScreensRoad;

TEST_F(GuildActions, JoiningApplyingLeavingAGoneGuildAndCreating) {
    // Too few gems: the toast, and nothing asked of the server.
    ASSERT_NO_FATAL_FAILURE(SetGems(499));
    GuildManager::Guild_Create(false, false, "Alpha");
    EXPECT_EQ(testing_support::MiddleToast(), Text(99101463));
    driver.RunFor(0.2);
    EXPECT_EQ(Guild().pPlayerGuildId(), 0);
    EXPECT_EQ(ServerGem(), 499);

    // An application, then the server's "applied already" recorded without a word.
    const auto asking = OthersGuild("C", "Ask", 2);
    GuildManager::Guild_JoinRequest(asking);
    ASSERT_TRUE(ToastReads(Text(99103644)));
    ASSERT_EQ(Guild().pJoin_RequestGuildIds(), (std::vector<int32_t>{asking->_id}));
    Guild()._join_RequestGuildIds.clear();
    driver.RunFor(4.0);  // the toast goes
    GuildManager::Guild_JoinRequest(asking);
    ASSERT_TRUE(RunUntil([&] { return !Guild().pJoin_RequestGuildIds().empty(); }));
    EXPECT_EQ(Guild().pJoin_RequestGuildIds(), (std::vector<int32_t>{asking->_id}));
    EXPECT_EQ(testing_support::MiddleToast(), "");
    EXPECT_TRUE(roadUI.boxes.empty());

    // An open guild takes the player at once, and the guild chat follows.
    const auto open = OthersGuild("B", "Open", 3);
    GuildManager::Guild_JoinRequest(open);
    ASSERT_TRUE(ToastReads(Text(99103643)));
    EXPECT_EQ(Guild().pPlayerGuildId(), open->_id);
    EXPECT_EQ(GuildManager::pDirtyPlayerGuildID(), open->_id);

    // The guild went away meanwhile: the leave is refused, and the screens close.
    ui->ShowPanel(EUIPanelType::Guild_Main);
    Server("guild_remove", {{"guild_id", std::to_string(open->_id)}});
    driver.RunFor(4.0);
    GuildManager::Guild_Leave();
    ASSERT_TRUE(ToastReads(Text(99103743)));
    driver.RunFor(0.5);
    EXPECT_FALSE(Shown(EUIPanelType::Guild_Main));
    EXPECT_EQ(Guild().pPlayerGuildId(), 0);
    EXPECT_EQ(GuildManager::pDirtyPlayerGuildID(), 0);

    // 500 gems found a guild: none left on either side, and its window opens.
    ASSERT_NO_FATAL_FAILURE(SetGems(500));
    GuildManager::Guild_Create(false, false, "Alpha");
    ASSERT_TRUE(RunUntil([&] { return Guild().pPlayerGuildId() > 0; }));
    EXPECT_EQ(GameData::Instance().GetGem(), 0);
    EXPECT_EQ(ServerGem(), 0);
    EXPECT_TRUE(Shown(EUIPanelType::Guild_Main));
    EXPECT_EQ(GuildManager::pDirtyPlayerGuildID(), Guild().pPlayerGuildId());
    ASSERT_TRUE(Guild().pPlayerGuild());
    EXPECT_EQ(Guild().pPlayerGuild()->_joinType, EGuildJoinType::NeedPermission);

    // A second one while in a guild: the box, then the screens open again from the record.
    ASSERT_NO_FATAL_FAILURE(SetGems(500));
    GuildManager::Guild_Create(false, true, "Beta");
    ASSERT_TRUE(RunUntil([&] { return !roadUI.boxes.empty(); }));
    EXPECT_EQ(roadUI.BoxTexts(), (std::vector<std::string>{Text(99103740)}));
    EXPECT_EQ(ServerGem(), 500);
    ASSERT_TRUE(
        RunUntil([&] { return Guild().pGuildPlayerRefreshTime() < 1.0 && Shown(EUIPanelType::Guild_Main); }));
}

TEST_F(GuildActions, AttendanceOnceADayAndAnEditAfterTheGuildWentAway) {
    ASSERT_NO_FATAL_FAILURE(SetGems(500));
    GuildManager::Guild_Create(false, false, "Gamma");
    ASSERT_TRUE(RunUntil([&] { return Guild().pPlayerGuildId() > 0; }));
    // The day's attendance not yet taken: the record's wait is below 0.
    GuildManager::Guild_Open(true, true);
    ASSERT_TRUE(RunUntil([&] { return Guild().pRemainAttendanceTime() < 0; }));
    GuildManager::Guild_Attendance();
    ASSERT_TRUE(ToastReads(TableManager::GetString(99103746, 5)));
    EXPECT_GE(Guild().pRemainAttendanceTime(), 0);
    const auto held = Server("guild_state", {{"guild_id", std::to_string(Guild().pPlayerGuildId())}});
    EXPECT_EQ(held["guild"]["exp"], 5);

    driver.RunFor(4.0);
    GuildManager::Guild_Attendance();
    EXPECT_EQ(testing_support::MiddleToast(), Text(99103747));
    driver.RunFor(0.3);
    const auto after = Server("guild_state", {{"guild_id", std::to_string(Guild().pPlayerGuildId())}});
    EXPECT_EQ(after["guild"]["exp"], 5) << "nothing sent";

    // An edit after the guild went away: the player is told and the screens close.
    ui->ShowPanel(EUIPanelType::Guild_Main);
    const int32_t id = Guild().pPlayerGuildId();
    Server("guild_remove", {{"guild_id", std::to_string(id)}});
    driver.RunFor(4.0);
    GuildManager::Guild_ChangeNotice("Raid at nine");
    ASSERT_TRUE(ToastReads(Text(99103743)));
    driver.RunFor(0.5);
    EXPECT_FALSE(Shown(EUIPanelType::Guild_Main));
    EXPECT_EQ(Guild().pPlayerGuildId(), 0);
    EXPECT_TRUE(roadUI.boxes.empty());
}

}  // namespace
