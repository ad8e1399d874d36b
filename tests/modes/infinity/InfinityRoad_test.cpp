// The co-op mode's requests of the real client against the devserver over HTTP: the
// daily info of the player download, a matching with its partner and ticket, the run's
// report and a day mission, each side agreeing with the other once the account is read
// again.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/platform/Device.h"
#include "fixtures/WeaponRoad.h"
#include "modes/infinity/InfinityData.h"
#include "pvp/OtherPlayerInfo.h"
#include "state/SyncData.h"
#include "tables/_101_global_value.h"

namespace {

class InfinityRoad : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        ASSERT_TRUE(Seed({{"action", "server_day"}, {"remain", "50000"}}));
        ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "30"}, {"best", "30"}}));
        ASSERT_TRUE(Seed({{"action", "clear_weapons"}}));
        ASSERT_TRUE(
            Seed({{"action", "grant_ego_weapon"}, {"key", "103101"}, {"soul_level", "20"}, {"slot", "0"}}));
    }
    void TearDown() override {
        Seed({{"action", "server_day"}, {"run", "1"}});
        WeaponRoadTest::TearDown();
    }
    void Enter() {
        ASSERT_NO_FATAL_FAILURE(LogIn());
        GameData::Instance().pSyncData().ClearInfos(loginSyncId);
        ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
    }
    template <class T>
    T Await(std::optional<T>& result) {
        EXPECT_TRUE(RunUntil([&] { return result.has_value() && client->IsAllTaskDone(); }));
        return result.value_or(T{});
    }
    static InfinityData& Data() { return GameData::Instance().pInfinityData(); }
    static GameData& Game() { return GameData::Instance(); }
};

TEST_F(InfinityRoad, AMatchedRunsReportAndADayMissionAgreeOnBothSides) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    EXPECT_EQ(Data().GetTicket(), 3);
    EXPECT_EQ(Data().GetTakeDayMission(), -1) << "none taken today";
    EXPECT_EQ(Data().GetHelpRemain(), _101_global_value::Value1(1010954));

    std::optional<bool> matched;
    client->InfinityRandomMatching([&](bool ok) { matched = ok; });
    ASSERT_TRUE(Await(matched));
    EXPECT_EQ(Data().GetTicket(), 2);
    ASSERT_NE(Data().pPartner(), nullptr);
    EXPECT_EQ(Data().pPartner()->pCampType(), ECampType::InfinityPartner);
    EXPECT_NE(Data().GetPlayCrypto(), 0);

    // The run: two stages cleared, a stone and a marble each, on the server's clock.
    Data().OnGameStart();
    Data().SetInfinityStone_LastStage(1);
    Data().AddInfinityStone_Stage();
    Data().SetInfinityStone_LastStage(1);
    Data().AddInfinityStone_Stage();
    Data().SetPlayStage(3);
    Data().SetPlayInfinityMarble(2);
    Data().OnGameEnd();
    ASSERT_TRUE(Seed({{"action", "server_day"}, {"advance", "600"}}));
    const int64_t stones = Game().GetInfinityStone(), marbles = Game().GetInfinityMarble();
    std::optional<std::pair<int32_t, int32_t>> cleared;
    client->InfinityRoomClear(Data().GetPlayCrypto(), Data().GetPlayStage(), 590,
                              Data().GetInfinityStone_Stage(), Data().GetPlayInfinityMarble(),
                              [&](int32_t status, int32_t earned) {
                                  cleared = {status, earned};
                              });
    ASSERT_EQ(Await(cleared), std::make_pair(1, 2));
    // The result state credits what the run collected.
    Game().SetInfinityStone(stones + cleared->second);
    Game().SetInfinityMarble(marbles + Data().GetPlayInfinityMarble());
    EXPECT_EQ(Data().GetStage_Best(), 3);

    std::optional<bool> renewed;
    client->GetInfinity([&](bool ok) { renewed = ok; });
    ASSERT_TRUE(Await(renewed));
    EXPECT_EQ(Data().GetStage_Day(), 3);
    EXPECT_EQ(Data().GetTicket(), 2);

    const nlohmann::json held = ServerState();
    EXPECT_EQ(held["asset"].value("infinity_stone", int64_t{-1}), Game().GetInfinityStone());
    EXPECT_EQ(held["asset"].value("infinity_marble", int64_t{-1}), Game().GetInfinityMarble());

    // The first day mission needs stage 5 of the day: refused with its error box.
    std::optional<bool> mission;
    client->TakeInfinityDay(0, [&](bool ok) { mission = ok; });
    EXPECT_FALSE(Await(mission));
    EXPECT_EQ(Data().GetTakeDayMission(), -1);
    EXPECT_EQ(roadUI.boxes.size(), 1u);
}

}  // namespace
