// The guide and hard missions as the download leaves them, the class recount, and the hard
// progress with its gate, its caps and the deltas it queues.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "fixtures/BuiltTableFiles.h"
#include "fixtures/CleanWorld.h"
#include "modes/mine/MineData.h"
#include "quests/MissionData.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "state/SyncInfo.h"

namespace {

using Table_Enums::EQuestType;
using Ints = std::vector<int32_t>;
using Records = std::vector<MissionData::ItemRecord>;

// Bundled: classes 1..4 are keys 1-9, 10-18, 19-22, 23-27; 1, 10, 19 and 23 count their
// class; 2 opens from the start and 3 after it. Hard missions 140000 + their kind, at 100
// (500 for stages cleared and the best stage); they count from best stage 50.
constexpr int32_t kHardCompose = 140011;
constexpr int32_t kHardStageBest = 140015;
constexpr int32_t kHardMine = 140048;

class MissionDataTest : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        Game().Init(true);
        Game().pSyncData().Init(&Game());
    }
    static GameData& Game() { return GameData::Instance(); }
    static MissionData& Missions() { return Game().pMissionData(); }
    static MissionData::Item& Item(int32_t key) { return *Missions().pDicItem().at(key); }
    static MissionData::HardItem& Hard(int32_t key) { return *Missions().pDicHardItem().at(key); }
    static Ints Pairs() { return Game().pSyncData().GetLastSyncInfo()->_hardMission; }
    // Every guide mission of the table taken but those given.
    static Records AllTakenBut(std::vector<int32_t> open) {
        Records list;
        for (const auto& item : Missions().pItems()) {
            const int32_t key = item->_tableInfo->_key;
            const bool taken = std::find(open.begin(), open.end(), key) == open.end();
            list.push_back({key, taken, taken});
        }
        return list;
    }
};

TEST_F(MissionDataTest, AFreshDownloadOpensTheFirstMissionsAndCompletesMissionTwo) {
    Missions().Init({}, {}, false, false);
    ASSERT_EQ(Missions().pItems().size(), 27u);
    // Sorted by class, then order: the class-complete mission last in its class.
    EXPECT_EQ(Missions().pItems().front()->_tableInfo->_key, 2);
    EXPECT_EQ(Missions().pItems()[8]->_tableInfo->_key, 1);
    std::vector<int32_t> open;
    for (const auto& item : Missions().pItems())
        if (item->_isOpen) open.push_back(item->_tableInfo->_key);
    EXPECT_EQ(open, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(Missions().pCurrentClass(), 1);
    EXPECT_EQ(Item(2)._progress, 1);
    EXPECT_TRUE(Missions().GetIsComplete(2));
    EXPECT_TRUE(Missions().GetIsAbleToTakeReward());
    EXPECT_FALSE(Missions().GetIsComplete(999)) << "no such mission";
}

TEST_F(MissionDataTest, TheDownloadSetsClassesRecountsAndSkipsWhatTheTableLacks) {
    // Class 1 taken but for its class-complete mission; in class 2 one taken without having
    // been complete, and one complete but untaken; an id the table lacks.
    Records list;
    for (int32_t key = 2; key <= 9; ++key) list.push_back({key, true, true});
    list.push_back({11, false, true});
    list.push_back({12, true, false});
    list.push_back({777, true, true});
    Missions().Init(list, {}, false, false);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Warning, "777"));
    EXPECT_EQ(Missions().pCurrentClass(), 1) << "mission 1 is not taken";
    EXPECT_TRUE(Item(1).pIsComplete()) << "its eight others are taken";
    EXPECT_EQ(Item(1)._progress, 8);
    EXPECT_TRUE(Item(11)._isOpen && Item(11)._isTakeReward);
    EXPECT_EQ(Item(11)._progress, 0);
    EXPECT_EQ(Item(10)._progress, 1) << "a taken reward counts for its class";
    EXPECT_TRUE(Item(12)._isOpen);
    // Mission 12 of class 2 is complete and untaken; only class 1's count.
    EXPECT_TRUE(Missions().GetIsAbleToTakeReward()) << "mission 1";
    Item(1)._isTakeReward = true;
    Missions().pCurrentClass(1);
    EXPECT_FALSE(Missions().GetIsAbleToTakeReward()) << "class 2's mission 12 is not the current class";

    Missions().Init(AllTakenBut({}), {}, false, false);
    EXPECT_EQ(Missions().pCurrentClass(), 4);
    EXPECT_TRUE(Missions().GetIsAllClear());
    EXPECT_FALSE(Missions().GetIsAbleToTakeReward());
    int32_t progress = 0, max = 0;
    Missions().GetProgress(progress, max);
    EXPECT_EQ(progress, 27);
    EXPECT_EQ(max, 27);
}

TEST_F(MissionDataTest, ATableWithoutTheRowsTheRulesNameLogsAndGoesOn) {
    std::vector<_134_guide_mission::Values> keep;
    for (const auto* row : _134_guide_mission::_list())
        if (row->_key != 1 && row->_key != 2) keep.push_back(*row);
    _134_guide_mission::Clear();
    for (const auto& row : keep) ASSERT_TRUE(_134_guide_mission::Add(row).ok());
    Missions().Init({{3, true, true}}, {}, false, false);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "has no mission 2"));
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "kind 19"));
    EXPECT_EQ(Item(10)._progress, 0);
    EXPECT_TRUE(Item(4)._isOpen);
}

TEST_F(MissionDataTest, HardProgressCountsFromTheGateStageAndQueuesEveryChange) {
    Missions().Init({}, {}, false, false);
    Game().SetStageBest(49);
    Missions().AddHardMissionProgress(EQuestType::Compose, 3);
    EXPECT_EQ(Hard(kHardCompose)._progress, 0) << "one below the gate";
    EXPECT_TRUE(Pairs().empty());

    Game().SetStageBest(50);
    struct Step {
        const char* what;
        bool set;
        int32_t amount;
        int32_t progress;
        Ints pairs;  // the open batch after the step
    };
    const Step steps[] = {
        {"nothing for 0", false, 0, 0, {}},
        {"nothing for a negative amount", false, -4, 0, {}},
        {"add at the gate", false, 3, 3, {kHardCompose, 3}},
        {"summed in the batch", false, 90, 93, {kHardCompose, 93}},
        {"capped at the condition", false, 50, 100, {kHardCompose, 100}},
        {"at the condition a delta of 0", false, 1, 100, {kHardCompose, 100}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Missions().AddHardMissionProgress(EQuestType::Compose, s.amount);
        EXPECT_EQ(Hard(kHardCompose)._progress, s.progress);
        EXPECT_EQ(Pairs(), s.pairs);
    }
    const size_t pairsAtCondition = Pairs().size();
    Missions().AddHardMissionProgress(EQuestType::Compose, 1);
    EXPECT_EQ(Pairs().size(), pairsAtCondition) << "the 0 goes on the key's pair";

    // A raise: never lower, capped, only the rise queued.
    Missions().SetHardMissionProgress(EQuestType::Stage_Best, 60);
    Missions().SetHardMissionProgress(EQuestType::Stage_Best, 40);
    EXPECT_EQ(Hard(kHardStageBest)._progress, 60);
    Missions().SetHardMissionProgress(EQuestType::Stage_Best, 9000);
    EXPECT_EQ(Hard(kHardStageBest)._progress, 500);
    EXPECT_EQ(Pairs(), (Ints{kHardCompose, 100, kHardStageBest, 500}));

    // The mine record of 5,000,000,000 is an int32 at most, then the condition.
    Game().pMineData().pBestDamage(5'000'000'000);
    Missions().AutoSetHardMissionProgresses();
    EXPECT_EQ(Hard(kHardMine)._progress, 100);

    // After the hard graduation nothing counts and nothing is queued.
    Missions().pIsGraduation_Hard(true);
    const Ints before = Pairs();
    Missions().AddHardMissionProgress(EQuestType::Box_Get, 5);
    Missions().SetHardMissionProgress(EQuestType::Stage_Best, 10'000);
    EXPECT_EQ(Pairs(), before);
}

TEST_F(MissionDataTest, TheHardDownloadTakesProgressAndATakenMissionIsAtItsCondition) {
    Missions().Init({}, {{kHardCompose, 7, false}, {kHardStageBest, 3, true}, {999, 5, false}}, false, true);
    EXPECT_EQ(Hard(kHardCompose)._progress, 7);
    EXPECT_EQ(Hard(kHardStageBest)._progress, 500);
    EXPECT_TRUE(Missions().pIsGraduation_Hard());
    EXPECT_TRUE(Missions().GetIsComplete_Hard(kHardStageBest));
    EXPECT_FALSE(Missions().GetIsAbleToTakeReward_Hard());
    EXPECT_FALSE(Missions().GetIsComplete_Hard(999));
    // The coupon mission switched off for the run: out of every list and count.
    const auto rows = Missions().pHardItems().size();
    Missions().HideHardMissionType(EQuestType::Coupon_Use);
    EXPECT_EQ(Missions().pHardItems().size(), rows - 1);
    EXPECT_EQ(Missions().GetHardItem(EQuestType::Coupon_Use), nullptr);
    Missions().Init({}, {}, false, false);
    EXPECT_EQ(Missions().pHardItems().size(), rows - 1) << "for the rest of the run";
}

}  // namespace
