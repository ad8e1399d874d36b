// The stage ranking kept in GameData: a download stored whole, the player's own progress
// merged into it, the stage tier, the reward brackets, and the day rules of the reward.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "fixtures/BuiltTableFiles.h"
#include "fixtures/CleanWorld.h"
#include "guild/GuildData.h"
#include "net/WebClient.h"
#include "stage/StageRanking.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"

namespace {

using Json = nlohmann::json;

// The part of a ranking row that the placement tests compare. Soul and guild are left out on
// purpose, so those tests do not depend on them; the soul and guild test reads the stored rows
// directly.
struct Row {
    int32_t rank;
    std::string name;
    int32_t stage;
    // Comparing two vectors of rows with EXPECT_EQ needs this operator.
    bool operator==(const Row&) const = default;
};

// Lets gtest print a failed comparison readably, for example 2:Me:95. It has to stay in the
// namespace of Row, or gtest will not find it.
std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << r.rank << ":" << r.name << ":" << r.stage;
}

// Builds the list as the server sends it. The soul is ten times the stage, so a row with stage 150
// carries 1500; the widening to 64 bits comes before the multiplication, so a large stage cannot
// overflow.
Json Download(const std::vector<Row>& rows) {
    Json list = Json::array();
    for (const Row& r : rows)
        list.push_back({{"ranking", r.rank},
                        {"player_name", r.name},
                        {"total_soul", int64_t{r.stage} * 10},
                        {"best_stage", r.stage},
                        {"guild_name", "G"}});
    return list;
}

// `count` other players ranked 1.. with stages falling from 1000.
std::vector<Row> Others(int count) {
    // The stages step down by 10: P1 has 1000, P2 990, P3 980, and P20 ends at 810. Tests pick the
    // player's stage to fall between two of these.
    std::vector<Row> rows;
    for (int i = 0; i < count; ++i) rows.push_back({i + 1, "P" + std::to_string(i + 1), 1000 - i * 10});
    return rows;
}

class StageRankingState : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        // A fatal failure inside a helper only leaves that helper. The wrapper stops SetUp as
        // well, so that a missing table is not followed by misleading failures.
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadBuiltTable<_101_global_value_Loader>());
        Game().SetPlayerName("Me");
        Game().pRemainTimeOfToday(50000);
    }
    // Reads the stored ranking back in its stored order. It dereferences the optional, so a
    // ranking must have been stored with Init_StageRanking before the call.
    std::vector<Row> Rows() const {
        std::vector<Row> out;
        for (const auto& r : *Game().pStageRanking()) out.push_back({r._rank, r._userName, r._bestStage});
        return out;
    }
    static GameData& Game() { return GameData::Instance(); }
};

TEST_F(StageRankingState, MergingOwnProgressPlacesThePlayerWhereHisStageBelongs) {
    // The rows and the rank as downloaded, the player's current stage, and the rows and rank
    // expected after the merge. The rank sent may lie outside the cached rows, as 57 does, or be 0
    // for a player without a rank.
    struct Case {
        const char* what;
        std::vector<Row> cached;
        int32_t myRankSent;
        int32_t stage;
        std::vector<Row> expected;
        int32_t myRank;
    };
    // These lists test the limit of 20 rows. With 19 cached, a player below them all is appended
    // as the twentieth; with 20 cached he is not, and his rank stays 0.
    std::vector<Row> twenty = Others(20), nineteen = Others(19), nineteenAndMe = Others(19);
    // Stage 800 is just below P19's 820, so this list is full and he is its last row.
    nineteenAndMe.push_back({20, "Me", 800});
    std::vector<Row> nineteenWithMe = nineteen;
    nineteenWithMe.push_back({20, "Me", 5});
    const std::vector<Case> cases = {
        {"above everyone",
         {{1, "A", 100}, {2, "B", 90}, {3, "Me", 80}},
         3,
         120,
         {{1, "Me", 120}, {2, "A", 100}, {3, "B", 90}},
         1},
        {"a jump past two rows",
         {{1, "A", 100}, {2, "B", 90}, {3, "C", 80}, {4, "Me", 70}, {5, "D", 60}},
         4,
         95,
         {{1, "A", 100}, {2, "Me", 95}, {3, "B", 90}, {4, "C", 80}, {5, "D", 60}},
         2},
        {"an equal stage stays behind",
         {{1, "A", 100}, {2, "Me", 90}},
         2,
         100,
         {{1, "A", 100}, {2, "Me", 100}},
         2},
        {"below, his own row only rises",
         {{1, "A", 100}, {2, "Me", 50}},
         2,
         60,
         {{1, "A", 100}, {2, "Me", 60}},
         2},
        {"a current stage below his row keeps the row",
         {{1, "A", 100}, {2, "Me", 50}},
         2,
         30,
         {{1, "A", 100}, {2, "Me", 50}},
         2},
        {"outside the rows and below them",
         {{1, "A", 100}, {2, "B", 90}},
         0,
         10,
         {{1, "A", 100}, {2, "B", 90}, {3, "Me", 10}},
         3},
        {"outside the rows and passing one",
         {{1, "A", 100}, {2, "B", 90}},
         57,
         95,
         {{1, "A", 100}, {2, "Me", 95}, {3, "B", 90}},
         2},
        {"sorted by rank first",
         {{2, "B", 90}, {1, "A", 100}},
         0,
         10,
         {{1, "A", 100}, {2, "B", 90}, {3, "Me", 10}},
         3},
        {"19 rows get him appended", nineteen, 0, 5, nineteenWithMe, 20},
        {"20 rows do not", twenty, 0, 5, twenty, 0},
        {"a full list he climbs into", nineteenAndMe, 20, 985,
         [] {
             // Stage 985 lies between P2 with 990 and P3 with 980, so he becomes third. His old
             // row at rank 20 disappears, and the list still has 20 rows.
             auto rows = Others(19);
             rows.insert(rows.begin() + 2, Row{3, "Me", 985});
             // P3 to P19 now stand one index further down and each loses one place, which makes
             // P19 the twentieth.
             for (size_t i = 3; i < rows.size(); ++i) rows[i].rank += 1;
             return rows;
         }(),
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one GameData, so storing a download must replace the rows and the rank
        // of the case before.
        Game().Init_StageRanking(Download(c.cached), 1000, c.myRankSent);
        Game().SetStageCur(c.stage);
        // The merge happens here, after the new stage is set. Passing a row takes a strictly
        // higher stage: 100 against 100 leaves the other player in front.
        Game().RefreshStageRank();
        EXPECT_EQ(Rows(), c.expected);
        EXPECT_EQ(Game().pStageMyRanking(), c.myRank);
    }
}

TEST_F(StageRankingState, TheMergeKeepsTheBetterSoulAndCopiesGuildAndSoulIntoANewRow) {
    Game().pGuildData()._playerGuildId = 7;
    Game().pGuildData()._playerGuildName = "Moss";
    Game().SetTotalSoul(500);
    Game().Init_StageRanking(Download({{1, "A", 100}}), 1, 0);
    // 150 beats A's 100, so a new row is created in front. Its guild and soul cannot come from the
    // download and have to be copied from the player's own data.
    Game().SetStageCur(150);
    Game().RefreshStageRank();
    // This reference points into the stored list, which the next download replaces, so it must not
    // be used beyond the three checks below.
    const auto& mine = Game().pStageRanking()->front();
    EXPECT_EQ(mine._userName, "Me");
    EXPECT_EQ(mine._guildName, "Moss");
    EXPECT_EQ(mine._totalSoul, 500);

    // His own row: a lower soul is raised, a higher one kept.
    Game().Init_StageRanking(Download({{1, "Me", 150}}), 1, 1);  // total soul 1500 in the row
    // The stage still equals the one in the row, so only the soul can change. 900 is below the
    // 1500 already there and must not lower it.
    Game().SetTotalSoul(900);
    Game().RefreshStageRank();
    EXPECT_EQ(Game().pStageRanking()->front()._totalSoul, 1500);
    Game().SetTotalSoul(2000);
    Game().RefreshStageRank();
    EXPECT_EQ(Game().pStageRanking()->front()._totalSoul, 2000);

    // After a rebirth the row takes the new total soul, down too, and keeps its stage.
    Game().SetTotalSoul(300);
    // The stage drops to 1 as well, which shows that the soul refresh leaves the row's 150 alone.
    // Unlike the merge, it writes the soul even when it is lower.
    Game().SetStageCur(1);
    Game().RefreshStageRankTotalSoul();
    EXPECT_EQ(Game().pStageRanking()->front()._totalSoul, 300);
    EXPECT_EQ(Game().pStageRanking()->front()._bestStage, 150);
}

TEST_F(StageRankingState, NoneCachedAndAnEmptyRankingStayApart) {
    Game().SetStageCur(50);
    // Without a cached ranking both refreshes must do nothing. If they created a list holding only
    // the player, it would look like a downloaded ranking.
    Game().RefreshStageRank();
    Game().RefreshStageRankTotalSoul();
    EXPECT_FALSE(Game().pStageRanking().has_value());

    Game().Init_StageRanking(Json::array(), 0, 0);
    // An empty ranking is not treated as a short one. The player is not appended, although he
    // would be to a list with between 1 and 19 rows, and his rank stays 0.
    Game().RefreshStageRank();
    ASSERT_TRUE(Game().pStageRanking().has_value());
    EXPECT_TRUE(Game().pStageRanking()->empty());
    EXPECT_EQ(Game().pStageMyRanking(), 0);

    // A new account start forgets the cache.
    Game().Init(true);
    EXPECT_FALSE(Game().pStageRanking().has_value());
}

TEST_F(StageRankingState, ADownloadIsStoredWholeOrNotAtAll) {
    // The receive time is recorded as the seconds left in the day at that moment. The fraction
    // shows that it is stored without rounding.
    Game().pRemainTimeOfToday(50000.75);
    // The first soul total does not fit into 32 bits. The guild name is given once, absent once
    // and null once; the last two must both become an empty string.
    Json rows = Json::parse(R"([
        {"ranking": 1, "player_name": "A", "total_soul": 9000000000, "best_stage": 300, "guild_name": "Dawn"},
        {"ranking": 2, "player_name": "B", "total_soul": 5, "best_stage": 200},
        {"ranking": 3, "player_name": "C", "total_soul": 4, "best_stage": 100, "guild_name": null}])");
    // Rank 57 has no row among the three. Storing the download must keep it as sent, since it is
    // the merge that works out a new rank.
    Game().Init_StageRanking(rows, 1000, 57);
    ASSERT_EQ(Game().pStageRanking()->size(), 3u);
    const auto& a = (*Game().pStageRanking())[0];
    EXPECT_EQ(a._totalSoul, 9000000000);
    EXPECT_EQ(a._guildName, "Dawn");
    EXPECT_EQ((*Game().pStageRanking())[1]._guildName, "");
    EXPECT_EQ((*Game().pStageRanking())[2]._guildName, "");
    EXPECT_EQ(Game().pStageLastRanking(), 1000);
    EXPECT_EQ(Game().pStageMyRanking(), 57);
    EXPECT_EQ(Game().pRecvedStageRankingTime(), 50000.75);

    // The second row has no best_stage while the first is complete. Code that stored rows as it
    // read them would already have replaced A with X before failing.
    Json bad = Json::parse(R"([{"ranking": 1, "player_name": "X", "total_soul": 1, "best_stage": 9},
                               {"ranking": 2, "player_name": "Y", "total_soul": 1}])");
    // The clock is moved so that a receive time wrongly updated by the rejected download would
    // read 100 and show up in the last check.
    Game().pRemainTimeOfToday(100);
    EXPECT_THROW(Game().Init_StageRanking(bad, 5, 5), WebClient::ReplyError);
    EXPECT_EQ(Game().pStageRanking()->size(), 3u);
    EXPECT_EQ(Game().pStageLastRanking(), 1000);
    EXPECT_EQ(Game().pRecvedStageRankingTime(), 50000.75);
}

TEST_F(StageRankingState, TierAndBracketFollowTheirThresholds) {
    // The thresholds are read from the table and not written out, so the test still holds when
    // their values are tuned.
    const auto threshold = [](int32_t key) {
        return static_cast<int32_t>(_101_global_value::GetItem(key)->_value1);
    };
    const int32_t t1 = threshold(101657), t5 = threshold(101661);
    // Both sides of the lowest and the highest threshold are tried. Reaching a threshold exactly
    // gives the higher tier, and one stage less still gives the lower one.
    for (auto [stage, tier] : std::vector<std::pair<int32_t, int32_t>>{{1, 0},
                                                                       {t1 - 1, 0},
                                                                       {t1, 1},
                                                                       {threshold(101658), 2},
                                                                       {threshold(101660), 4},
                                                                       {t5 - 1, 4},
                                                                       {t5, 5}}) {
        EXPECT_EQ(StageRanking::StageTier(stage), tier) << stage;
        // The player's own tier comes from his best stage, so that is set here and not the current
        // one.
        Game().SetStageBest(stage);
        EXPECT_EQ(Game().GetStageTier(), tier) << stage;
    }

    struct Case {
        // The player's rank, the last rank from the reply, the rank of the last cached row, and
        // the bracket expected.
        int32_t rank, last, lastRow, bracket;
    };
    // Ranks 1, 2 to 5 and 6 to 20 have brackets of their own whatever the percentage: 20 of 20 is
    // 100 percent and still bracket 2. From 21 on the percentage decides and an upper limit is
    // included, so 50 of 1000, exactly 5 percent, is bracket 3 and 51 is bracket 4. When the last
    // rank is 0 the last row's rank divides instead: 21 of 420 is again 5 percent.
    for (const Case& c : std::vector<Case>{{1, 1, 1, 0},
                                           {5, 1000, 20, 1},
                                           {6, 1000, 20, 2},
                                           {20, 20, 20, 2},
                                           {21, 1000, 21, 3},  // 2.1 %
                                           {50, 1000, 21, 3},
                                           {51, 1000, 21, 4},
                                           {290, 1000, 21, 5},
                                           {500, 1000, 21, 6},
                                           {700, 1000, 21, 7},
                                           {800, 1000, 21, 8},
                                           {900, 1000, 21, 9},
                                           {901, 1000, 21, 10},
                                           {21, 0, 21, 10},  // the last row's rank when the reply has none
                                           {21, 0, 420, 3},
                                           {30, 0, 0, 10}}) {  // nothing to divide by: 100 %
        const float p = StageRanking::TopPercent(c.rank, c.last, c.lastRow);
        EXPECT_EQ(StageRanking::RewardBracket(c.rank, p), c.bracket) << c.rank << " of " << c.last;
    }
    // A last rank from the reply wins over the last row's: 21 of 1000, not 21 of 20.
    EXPECT_FLOAT_EQ(StageRanking::TopPercent(21, 1000, 20), 2.1f);
    // Rank 0 means unranked and has no bracket, however good the percentage passed with it. The
    // index -1 may then go straight into the amount lookups, which give 0 for anything outside 0
    // to 10.
    EXPECT_EQ(StageRanking::RewardBracket(0, 1), -1);
    EXPECT_EQ(StageRanking::BracketGem(-1), 0);
    EXPECT_EQ(StageRanking::BracketHonor(11), 0);
    // Only the first gem amount and the last honor amount are compared. An offset by one in either
    // lookup would show at these ends.
    EXPECT_EQ(StageRanking::BracketGem(0), _101_global_value::GetItem(101443)->_value1);
    EXPECT_EQ(StageRanking::BracketHonor(10), _101_global_value::GetItem(101464)->_value1);
}

TEST_F(StageRankingState, TheRewardIsTakeableFromItsAnswerUntil600SecondsBeforeTheDayEnds) {
    Game().pIsRecvTakenRankingReward(true);
    Game().pIsTakenStageRankingReward(false);
    // The seconds are cut to whole ones before the comparison: 600.9 counts as 600 and is closed,
    // 601 is open.
    for (auto [remain, able] : std::vector<std::pair<double, bool>>{
             {700, true}, {601, true}, {600.9, false}, {600, false}, {0, false}}) {
        Game().pRemainTimeOfToday(remain);
        EXPECT_EQ(Game().IsAbleToTakeStageRankingReward(), able) << remain;
    }
    // Back to a time that allows taking, so that the two refusals below can only come from the
    // flags.
    Game().pRemainTimeOfToday(700);
    Game().pIsRecvTakenRankingReward(false);
    EXPECT_FALSE(Game().IsAbleToTakeStageRankingReward());
    Game().pIsRecvTakenRankingReward(true);
    Game().pIsTakenStageRankingReward(true);
    EXPECT_FALSE(Game().IsAbleToTakeStageRankingReward());
}

TEST_F(StageRankingState, TheDayRollOverClosesTheRewardUntilItIsAskedAgain) {
    // The three flags start opposite to what the new day must leave behind, so each check after
    // the tick proves a real change.
    Game().pIsTakenStageRankingReward(false);
    Game().pIsAskTakenRankingReward(true);
    Game().pIsRecvTakenRankingReward(true);
    Game().pRemainTimeOfToday(1);
    // One second was left and two pass: 1 - 2 + 86400 = 86399. The overshoot counts against the
    // new day and is not dropped.
    Game().Tick_Date(2);  // into the next day
    EXPECT_DOUBLE_EQ(Game().pRemainTimeOfToday(), 86399);
    // Taken is set to true although nothing was taken. It keeps the button off until the server
    // has answered for the new day.
    EXPECT_TRUE(Game().pIsTakenStageRankingReward());
    EXPECT_FALSE(Game().pIsAskTakenRankingReward());
    EXPECT_FALSE(Game().pIsRecvTakenRankingReward());

    Game().Tick_Date(600);  // 85799 s left: asked (no server here to answer)
    EXPECT_TRUE(Game().pIsAskTakenRankingReward());

    // A failed ask is asked again once its pause has run out, not at every tick.
    Game().OnAskTakenRankingRewardFailed();
    Game().Tick_Date(30);
    EXPECT_FALSE(Game().pIsAskTakenRankingReward());
    Game().Tick_Date(31);
    EXPECT_TRUE(Game().pIsAskTakenRankingReward());
}

}  // namespace
