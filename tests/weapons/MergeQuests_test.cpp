// Making and merging count for the quests of their kind: a press on the anvil for
// Production, every merge for Compose and an ego merge also for EgoProduction_Count;
// a merge the server refuses counts nothing.
#include <gtest/gtest.h>

#include <vector>

#include "MergeBoardFixture.h"
#include "quests/QuestData.h"
#include "state/SyncData.h"
#include "state/SyncInfo.h"
#include "weapons/board/UIPanel_WeaponGenerator.h"

namespace {

using namespace merge_board_test;
using Table_Enums::EQuestType;
using Ints = std::vector<int32_t>;

// Bundled quests: daily Compose and Production, achievements of Compose, Production and
// EgoProduction_Count.
constexpr int32_t kDailyCompose = 127006;
constexpr int32_t kDailyProduction = 127007;
constexpr int32_t kAchCompose = 127024;
constexpr int32_t kAchProduction = 127025;
constexpr int32_t kAchEgo = 127026;

class MergeQuests : public MergeBoardWorld {
protected:
    void SetUp() override {
        MergeBoardWorld::SetUp();
        Game().pQuestData().Init({}, {{kDailyCompose, 0, false}, {kDailyProduction, 0, false}}, {},
                                 {{kAchCompose, 0, 0}, {kAchProduction, 0, 0}, {kAchEgo, 0, 0}});
        // With quests loaded, a sync reply also tells whether a quest period ended.
        http->SetResponder(
            [this](const engine::net::HttpRequest& r) -> std::optional<engine::net::ScriptedReply> {
                const std::string cmd = Cmd(r);
                if (cmd == "/sync_infos")
                    return engine::net::ScriptedReply::Ok(
                        R"({"status":1,"last_sync_id":0,"is_quest_daily_refreshed":0,)"
                        R"("is_quest_weekly_refreshed":0})");
                if (cmd == "/merge_last_nor_weapon" && !lastNorReplies.empty())
                    return engine::net::ScriptedReply::Ok(lastNorReplies.front());
                if (cmd == "/merge_ego_weapon" && !egoReply.empty())
                    return engine::net::ScriptedReply::Ok(egoReply);
                return std::nullopt;
            });
    }
    // Progress of the daily quest, then of the achievement, of each kind.
    static Ints Progress() {
        QuestData& q = Game().pQuestData();
        Ints out;
        for (const auto& d : *q.GetRepeatQuests(Table_Enums::EQuestGroup::Daily)) out.push_back(d->_progress);
        for (const auto& a : q.pAchievements()) out.push_back(a->_progress);
        return out;  // daily Compose, daily Production, ach. Compose, Production, Ego
    }
    static SyncInfo& Batch() { return *Game().pSyncData().GetLastSyncInfo(); }
};

TEST_F(MergeQuests, EachMergeOnTheBoardCountsOneComposeAndAnEgoOneEgoMaking) {
    auto zero1 = Normal(0, {-200, 0});
    auto zero2 = Normal(0, {100, 50});
    auto eight1 = Normal(8, {-200, -150});
    auto eight2 = Normal(8, {100, -150});
    auto nine1 = Normal(9, {-200, 150});
    auto nine2 = Normal(9, {150, 150});
    lastNorReplies = {R"({"status":1,"nor_weapon_index":9})"};
    egoReply = R"({"ego_weapon_key":103101,"ego_id":77})";
    Open();
    Ear told(ObserverSystem::EType::OnQuestProcess);

    DragTo(zero1, {100, 50});
    ASSERT_FALSE(OnBoard(zero1));
    EXPECT_EQ(Progress(), (Ints{1, 0, 1, 0, 0}));
    EXPECT_EQ(Batch()._questDaily, (Ints{kDailyCompose, 1}));
    EXPECT_EQ(Batch()._questAchievement, (Ints{kAchCompose, 1}));
    EXPECT_EQ(told.heard, 1);
    driver.RunFor(0.5);

    DragTo(eight1, {100, -150});
    driver.RunFor(0.8);
    ASSERT_EQ(Sent("/merge_last_nor_weapon"), 1u);
    ASSERT_FALSE(OnBoard(eight1));
    EXPECT_EQ(Progress(), (Ints{2, 0, 2, 0, 0}));

    DragTo(nine1, {150, 150});
    driver.RunFor(0.8);
    ASSERT_EQ(Sent("/merge_ego_weapon"), 1u);
    ASSERT_FALSE(OnBoard(nine1));
    EXPECT_EQ(Progress(), (Ints{3, 0, 3, 0, 1}));
    // Recorded after the merge's own flush, so they wait in the open batch.
    EXPECT_EQ(Batch()._questAchievement, (Ints{kAchEgo, 1, kAchCompose, 1}));
    EXPECT_EQ(told.heard, 4);
}

TEST_F(MergeQuests, AMergeTheServerRefusesCountsNothing) {
    auto a = Normal(9, {-200, 0});
    auto b = Normal(9, {150, 100});
    auto c = Normal(8, {-200, -150});
    auto d = Normal(8, {100, -150});
    egoReply = R"({"status":-1})";
    lastNorReplies = {R"({"status":0})"};
    Open();
    DragTo(a, {150, 100});
    driver.RunFor(0.8);
    DragTo(c, {100, -150});
    driver.RunFor(0.8);
    ASSERT_EQ(Sent("/merge_ego_weapon"), 1u);
    ASSERT_EQ(Sent("/merge_last_nor_weapon"), 1u);
    EXPECT_TRUE(OnBoard(a) && OnBoard(b) && OnBoard(c) && OnBoard(d));
    EXPECT_EQ(Progress(), (Ints{0, 0, 0, 0, 0}));
    EXPECT_TRUE(Batch()._questDaily.empty());
    EXPECT_TRUE(Batch()._questAchievement.empty());
}

TEST_F(MergeQuests, APressOnTheAnvilCountsOneProductionOnlyWhenItMakesAWeapon) {
    Weapons().SetNormalCreateMax(20);
    Weapons().SetNormalCreateCur(2);
    Weapons().pNormalChances().assign(7, 0.0f);
    auto* anvil = dynamic_cast<UIPanel_WeaponGenerator*>(
        UIManager::Instance()->ShowPanel(EUIPanelType::WeaponGenerator));
    ASSERT_NE(anvil, nullptr);
    driver.RunFrames(10, 0.05f);
    for (int n = 0; n < 3; ++n) {  // the third finds the stock empty
        tap::Tap(anvil->_anvil.Get());
        driver.RunFrames(2, 0.05f);
    }
    EXPECT_EQ(Weapons().pWeapons().size(), 2u);
    EXPECT_EQ(Progress(), (Ints{0, 2, 0, 2, 0}));
    EXPECT_EQ(Batch()._questDaily, (Ints{kDailyProduction, 2}));
    EXPECT_EQ(Batch()._questAchievement, (Ints{kAchProduction, 2}));
}

}  // namespace
