// Quest progress by kind: what reaches which quest, the clamps, the deltas queued for the
// server and the progress event.
#include <gtest/gtest.h>

#include <vector>

#include "core/Handler.h"
#include "core/Msg.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/CleanWorld.h"
#include "quests/QuestData.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "state/SyncInfo.h"
#include "tables/_127_quest.h"

namespace {

using Table_Enums::EQuestGroup;
using Table_Enums::EQuestType;
using Ints = std::vector<int32_t>;

// Bundled rows: daily Compose (target 10), daily Production (10), achievements of Compose,
// of EgoProduction_Count and of the best stage (each 10 + 10 per level, 20 levels).
constexpr int32_t kDailyCompose = 127006;
constexpr int32_t kDailyProduction = 127007;
constexpr int32_t kAchCompose = 127024;
constexpr int32_t kAchEgo = 127026;
constexpr int32_t kAchStageBest = 127028;
// Added by the suite: a weekly Compose quest.
constexpr int32_t kWeeklyCompose = 127901;

class QuestProgressHeard : public ObserverSystem::Listener {
public:
    QuestProgressHeard() { ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnQuestProcess); }
    ~QuestProgressHeard() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        if (auto* m = dynamic_cast<const ObserverSystem::Msg::OnQuestProcess*>(&msg))
            types.push_back(m->_questType);
    }
    std::vector<EQuestType> types;
};

class QuestDataByKind : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        _127_quest::Values weekly = *_127_quest::GetItem(kDailyCompose);
        weekly._key = kWeeklyCompose;
        weekly._group = EQuestGroup::Weekly;
        weekly._condition = 30;
        ASSERT_TRUE(_127_quest::Add(weekly).ok());
        GameData::Instance().Init(true);
        GameData::Instance().pSyncData().Init(&GameData::Instance());
    }

    static QuestData& Quests() { return GameData::Instance().pQuestData(); }
    static SyncInfo& Batch() { return *GameData::Instance().pSyncData().GetLastSyncInfo(); }

    static void Load(std::vector<QuestData::RepeatRecord> daily, std::vector<QuestData::RepeatRecord> weekly,
                     std::vector<QuestData::AchievementRecord> achievements) {
        Quests().Init({}, daily, weekly, achievements);
    }
    static int32_t Daily(int32_t key) { return Progress(*Quests().GetRepeatQuests(EQuestGroup::Daily), key); }
    static int32_t Weekly(int32_t key) {
        return Progress(*Quests().GetRepeatQuests(EQuestGroup::Weekly), key);
    }
    static int32_t Achievement(int32_t key) {
        for (const auto& a : Quests().pAchievements())
            if (a._tableInfo->_key == key) return a._progress;
        return -1;
    }

private:
    static int32_t Progress(const std::vector<QuestData::RepeatQuest>& list, int32_t key) {
        for (const auto& q : list)
            if (q._tableInfo->_key == key) return q._progress;
        return -1;
    }
};

TEST_F(QuestDataByKind, AddsToEveryQuestOfTheKindInEachGroupAndQueuesTheDeltas) {
    Load({{kDailyCompose, 2, false}, {kDailyProduction, 0, false}}, {{kWeeklyCompose, 5, false}},
         {{kAchCompose, 0, 17}, {kAchEgo, 0, 0}});
    QuestProgressHeard heard;
    Quests().Process(EQuestType::Compose, 3);

    EXPECT_EQ(Daily(kDailyCompose), 5);
    EXPECT_EQ(Weekly(kWeeklyCompose), 8);
    EXPECT_EQ(Achievement(kAchCompose), 20);
    EXPECT_EQ(Daily(kDailyProduction), 0) << "another kind";
    EXPECT_EQ(Achievement(kAchEgo), 0);
    EXPECT_EQ(Batch()._questDaily, (Ints{kDailyCompose, 3}));
    EXPECT_EQ(Batch()._questWeekly, (Ints{kWeeklyCompose, 3}));
    EXPECT_EQ(Batch()._questAchievement, (Ints{kAchCompose, 3}));
    EXPECT_EQ(heard.types, std::vector<EQuestType>{EQuestType::Compose});
    EXPECT_TRUE(Quests().pIsAbleToTakeReward()) << "the achievement's next level (20) is reached";

    // Deltas of one batch add up under their key.
    Quests().Process(EQuestType::Compose, 1);
    EXPECT_EQ(Batch()._questDaily, (Ints{kDailyCompose, 4}));
    EXPECT_EQ(Batch()._questAchievement, (Ints{kAchCompose, 4}));
}

TEST_F(QuestDataByKind, ProgressStopsAtTheTargetAndAFullQuestRecordsNothingMore) {
    // Achievement: 20 levels of 10 + 10 per level, so progress stops at 200.
    Load({{kDailyCompose, 9, false}}, {}, {{kAchCompose, 0, 195}});
    EXPECT_FALSE(Quests().IsAbleToTakeReward(EQuestGroup::Daily));
    Quests().Process(EQuestType::Compose, 5);
    EXPECT_EQ(Daily(kDailyCompose), 10);
    EXPECT_EQ(Achievement(kAchCompose), 200);
    EXPECT_EQ(Batch()._questDaily, (Ints{kDailyCompose, 1}));
    EXPECT_EQ(Batch()._questAchievement, (Ints{kAchCompose, 5}));
    EXPECT_TRUE(Quests().IsAbleToTakeReward(EQuestGroup::Daily));

    // The full daily quest is left alone; the capped achievement records a zero change.
    Quests().Process(EQuestType::Compose, 5);
    EXPECT_EQ(Daily(kDailyCompose), 10);
    EXPECT_EQ(Batch()._questDaily, (Ints{kDailyCompose, 1}));
    EXPECT_EQ(Batch()._questAchievement, (Ints{kAchCompose, 5}));
    EXPECT_EQ(Achievement(kAchCompose), 200);

    // A large amount never wraps past the target.
    Load({{kDailyCompose, 9, false}}, {}, {{kAchCompose, 0, 199}});
    Quests().Process(EQuestType::Compose, 2147483647);
    EXPECT_EQ(Daily(kDailyCompose), 10);
    EXPECT_EQ(Achievement(kAchCompose), 200);
}

TEST_F(QuestDataByKind, FinishedAchievementsAndRecordKindsDoNotAdvance) {
    QuestData::AchievementRecord finished{kAchCompose, 19, 200};  // 19 levels taken of 20
    Load({}, {}, {finished, {kAchStageBest, 0, 3}});
    QuestProgressHeard heard;
    Quests().Process(EQuestType::Compose, 5);
    EXPECT_EQ(Achievement(kAchCompose), 200);
    EXPECT_TRUE(Batch()._questAchievement.empty());
    EXPECT_EQ(heard.types.size(), 1u) << "told even when nothing matched";

    for (EQuestType best : {EQuestType::Stage_Best, EQuestType::User_Lv, EQuestType::Relic_BestUpValue,
                            EQuestType::Infinite_Record}) {
        SCOPED_TRACE(static_cast<int>(best));
        Quests().Process(best, 4);
    }
    EXPECT_EQ(Achievement(kAchStageBest), 3) << "best values are raised, not summed";
    EXPECT_TRUE(Batch()._questAchievement.empty());
    EXPECT_EQ(heard.types.size(), 1u);
}

TEST_F(QuestDataByKind, BeforeTheDownloadNothingIsCountedButTheEventGoesOut) {
    QuestProgressHeard heard;
    Quests().Process(EQuestType::Production, 1);
    EXPECT_TRUE(Batch()._questDaily.empty());
    EXPECT_TRUE(Batch()._questAchievement.empty());
    EXPECT_EQ(heard.types, std::vector<EQuestType>{EQuestType::Production});
}

}  // namespace
