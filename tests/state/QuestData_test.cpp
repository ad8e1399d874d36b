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

// Listens for as long as the object lives. The destructor has to unregister, because the handler
// would otherwise go on calling a destroyed listener. Events sent before construction are missed,
// so tests create it just before the calls they watch.
class QuestProgressHeard : public ObserverSystem::Listener {
public:
    QuestProgressHeard() { ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnQuestProcess); }
    ~QuestProgressHeard() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        // Other message kinds give a null pointer here and are skipped, so the list holds quest
        // kinds in the order they were sent.
        if (auto* m = dynamic_cast<const ObserverSystem::Msg::OnQuestProcess*>(&msg))
            types.push_back(m->_questType);
    }
    std::vector<EQuestType> types;
};

// Fixture over the shared GameData with the built tables loaded. A test hands its records to Load,
// runs Process, then reads progress through the key lookups and the queued deltas through Batch.
class QuestDataByKind : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        // The tables must be loaded before this lookup is dereferenced. The copy keeps the Compose
        // type of the daily row, so one Compose call reaches both the daily and the weekly quest,
        // with targets 10 and 30.
        _127_quest::Values weekly = *_127_quest::GetItem(kDailyCompose);
        weekly._key = kWeeklyCompose;
        weekly._group = EQuestGroup::Weekly;
        weekly._condition = 30;
        ASSERT_TRUE(_127_quest::Add(weekly).ok());
        GameData::Instance().Init(true);
        // Opens the batch that Process records into. Batch() dereferences the newest batch without
        // a null check, so it relies on this call.
        GameData::Instance().pSyncData().Init(&GameData::Instance());
    }

    static QuestData& Quests() { return GameData::Instance().pQuestData(); }
    // Looks up the newest batch on each call, so an assertion sees the deltas recorded up to that
    // moment.
    static SyncInfo& Batch() { return *GameData::Instance().pSyncData().GetLastSyncInfo(); }

    // The two record types order their fields differently: a repeat record is key, progress,
    // taken, while an achievement record is key, taken level, progress. {kAchCompose, 0, 17}
    // therefore starts at progress 17 with no level taken.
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
            if (a->_tableInfo->_key == key) return a->_progress;
        return -1;
    }

private:
    // Returns -1 for a key that is not in the list, which keeps a missing quest apart from a fresh
    // one at progress 0.
    static int32_t Progress(const std::vector<QuestData::RepeatQuestPtr>& list, int32_t key) {
        for (const auto& q : list)
            if (q->_tableInfo->_key == key) return q->_progress;
        return -1;
    }
};

TEST_F(QuestDataByKind, AddsToEveryQuestOfTheKindInEachGroupAndQueuesTheDeltas) {
    // The daily Production quest and the Ego achievement are the controls: both are loaded, but
    // Compose progress must leave them at 0.
    Load({{kDailyCompose, 2, false}, {kDailyProduction, 0, false}}, {{kWeeklyCompose, 5, false}},
         {{kAchCompose, 0, 17}, {kAchEgo, 0, 0}});
    QuestProgressHeard heard;
    Quests().Process(EQuestType::Compose, 3);

    EXPECT_EQ(Daily(kDailyCompose), 5);
    EXPECT_EQ(Weekly(kWeeklyCompose), 8);
    // 17 + 3 = 20, exactly the first target of 10 + 10 * (0 + 1), which is why a reward can be
    // taken below.
    EXPECT_EQ(Achievement(kAchCompose), 20);
    EXPECT_EQ(Daily(kDailyProduction), 0) << "another kind";
    EXPECT_EQ(Achievement(kAchEgo), 0);
    // A delta list is flat, with key and amount alternating. It holds the amount added, 3, not the
    // new progress of 5.
    EXPECT_EQ(Batch()._questDaily, (Ints{kDailyCompose, 3}));
    EXPECT_EQ(Batch()._questWeekly, (Ints{kWeeklyCompose, 3}));
    EXPECT_EQ(Batch()._questAchievement, (Ints{kAchCompose, 3}));
    EXPECT_EQ(heard.types, std::vector<EQuestType>{EQuestType::Compose});
    EXPECT_TRUE(Quests().pIsAbleToTakeReward()) << "the achievement's next level (20) is reached";

    // Deltas of one batch add up under their key.
    Quests().Process(EQuestType::Compose, 1);
    EXPECT_EQ(Batch()._questDaily, (Ints{kDailyCompose, 4}));
    // The achievement goes on counting past its reached target of 20, to 21, because the clamp is
    // the last level's target and not the next one's.
    EXPECT_EQ(Batch()._questAchievement, (Ints{kAchCompose, 4}));
}

TEST_F(QuestDataByKind, ProgressStopsAtTheTargetAndAFullQuestRecordsNothingMore) {
    // Achievement: 20 levels of 10 + 10 per level, so progress stops at 200.
    Load({{kDailyCompose, 9, false}}, {}, {{kAchCompose, 0, 195}});
    // 9 of 10 is one short, so the same question asked after Process shows the change.
    EXPECT_FALSE(Quests().IsAbleToTakeReward(EQuestGroup::Daily));
    Quests().Process(EQuestType::Compose, 5);
    EXPECT_EQ(Daily(kDailyCompose), 10);
    EXPECT_EQ(Achievement(kAchCompose), 200);
    // The recorded delta is the change that was applied, not the amount passed in: 10 - 9 = 1 out
    // of 5. The server would otherwise count more than the client shows.
    EXPECT_EQ(Batch()._questDaily, (Ints{kDailyCompose, 1}));
    // 195 + 5 lands exactly on the cap of 200, so here the full amount is recorded.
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
    // 9 + 2147483647 does not fit in 32 bits. The clamp has to hold for such a sum too, giving 10
    // and 200 rather than a negative progress.
    Quests().Process(EQuestType::Compose, 2147483647);
    EXPECT_EQ(Daily(kDailyCompose), 10);
    EXPECT_EQ(Achievement(kAchCompose), 200);
}

TEST_F(QuestDataByKind, FinishedAchievementsAndRecordKindsDoNotAdvance) {
    // Finished means a taken level one below the maximum, because the first target already belongs
    // to level 1.
    QuestData::AchievementRecord finished{kAchCompose, 19, 200};  // 19 levels taken of 20
    Load({}, {}, {finished, {kAchStageBest, 0, 3}});
    QuestProgressHeard heard;
    Quests().Process(EQuestType::Compose, 5);
    // Progress was at the cap before the call, so this value alone would not tell a finished
    // achievement from a capped one. The empty delta list below shows that it was skipped.
    EXPECT_EQ(Achievement(kAchCompose), 200);
    EXPECT_TRUE(Batch()._questAchievement.empty());
    EXPECT_EQ(heard.types.size(), 1u) << "told even when nothing matched";

    // For these kinds Process neither adds nor sends the event, so the count of heard events stays
    // at the 1 from the Compose call. Summing would have taken the best-stage achievement from 3
    // to 7.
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
    // Load is not called here, so Process has no quest records to add to. The listeners are still
    // told the kind.
    QuestProgressHeard heard;
    Quests().Process(EQuestType::Production, 1);
    EXPECT_TRUE(Batch()._questDaily.empty());
    EXPECT_TRUE(Batch()._questAchievement.empty());
    EXPECT_EQ(heard.types, std::vector<EQuestType>{EQuestType::Production});
}

}  // namespace

namespace {

using Table_Enums::EItemType;

// Taking rewards, the resets and the record kinds, on rows the suite shapes itself.
class QuestDataRewards : public testing_support::CleanWorld {
protected:
    static constexpr int32_t kDailyA = 127006;    // Compose, gold 1000, target 10
    static constexpr int32_t kDailyB = 127007;    // Production, gold 1000, target 10
    static constexpr int32_t kDailyAll = 127001;  // complete-all, gems 100
    static constexpr int32_t kWeekly = 127901;
    static constexpr int32_t kEndless = 127902;  // 10 + 5 a level, no last level
    static constexpr int32_t kLevels = 127903;   // 10 + 5 a level, 4 levels, gems 7 + 3 a level
    static constexpr int32_t kHuge = 127904;     // targets and rewards past 32 bits
    static constexpr int32_t kUserLv = 127029;
    static constexpr int32_t kStageBest = 127028;

    void SetUp() override {
        CleanWorld::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        // Copies the daily Compose row and overrides what the tests depend on, with gems as the
        // reward. The lambda must not return a value, because ASSERT_TRUE leaves the function with
        // a plain return.
        auto row = [](int32_t key, EQuestGroup group, EQuestType type, int32_t maxLv, int32_t condition,
                      int32_t ratio, int32_t count, int32_t rewardRatio) {
            _127_quest::Values v = *_127_quest::GetItem(kDailyA);
            v._key = key;
            v._group = group;
            v._type = type;
            v._max_lv = maxLv;
            v._condition = condition;
            v._condition_ratio = ratio;
            v._reward_type = EItemType::Gem;
            v._reward_count = count;
            v._reward_ratio = rewardRatio;
            ASSERT_TRUE(_127_quest::Add(v).ok());
        };
        row(kWeekly, EQuestGroup::Weekly, EQuestType::Compose, 0, 30, 0, 5, 0);
        // A maximum level of -1 means there is no last level. The first target is 10 + 5 * 1 = 15,
        // and the reward stays at 2 gems because its ratio is 0.
        row(kEndless, EQuestGroup::Achievement, EQuestType::Box_Get, -1, 10, 5, 2, 0);
        // With t levels taken the target is 10 + 5 * (t + 1) and the reward 7 + 3 * (t + 1). The
        // last target is 10 + 5 * 3 = 25.
        row(kLevels, EQuestGroup::Achievement, EQuestType::Mine_Clear, 4, 10, 5, 7, 3);
        row(kHuge, EQuestGroup::Achievement, EQuestType::Maze_Clear, -1, 2147483647, 2147483647, 2147483647,
            2147483647);
        GameData::Instance().Init(true);
        GameData::Instance().pSyncData().Init(&GameData::Instance());
    }
    static QuestData& Quests() { return GameData::Instance().pQuestData(); }
    // The index counts ordinary quests only. The complete-all quest is kept apart and reached
    // through GetRepeatQuestComplete, so Daily(0) is kDailyA even when kDailyAll comes first in
    // the records.
    static QuestData::RepeatQuest& Daily(size_t i) {
        return *Quests().GetRepeatQuests(EQuestGroup::Daily)->at(i);
    }
    // Achievements keep the order of the records given to Init, so the index is the position in
    // that list.
    static QuestData::Achievement& Ach(size_t i) { return *Quests().pAchievements().at(i); }
};

TEST_F(QuestDataRewards, RepeatQuestsPayOnceWhenDoneAndTheCompleteAllCountsTheGroup) {
    Quests().Init({}, {{kDailyAll, 0, false}, {kDailyA, 10, false}, {kDailyB, 9, false}}, {}, {});
    GameData& game = GameData::Instance();
    // Rewards are checked as differences from these balances, so the test does not depend on what
    // the account starts with.
    const int64_t gold = game.GetGold(), gem = game.GetGem();
    auto all = Quests().GetRepeatQuestComplete(EQuestGroup::Daily);
    EXPECT_FALSE(Quests().TakeReward(*all)) << "one of two ordinary quests is done";
    EXPECT_FALSE(Quests().TakeReward(Daily(1)));
    EXPECT_TRUE(Quests().TakeReward(Daily(0)));
    EXPECT_FALSE(Quests().TakeReward(Daily(0))) << "taken once";
    EXPECT_EQ(game.GetGold(), gold + 1000) << "a gold reward is credited";
    // Written straight into the quest, past Process, so no delta is queued and no event is sent.
    // Both ordinary quests now count as done.
    Daily(1)._progress = 10;
    EXPECT_TRUE(Quests().TakeReward(*all)) << "done whether or not the rewards were taken";
    EXPECT_EQ(game.GetGem(), gem + 100);
    EXPECT_TRUE(Quests().pIsAbleToTakeReward()) << "the second quest is still to take";
}

TEST_F(QuestDataRewards, AchievementLevelsTargetsAndRewards) {
    // The Huge achievement starts with 3 levels taken, so its target is 2147483647 + 2147483647 *
    // 4, five times the 32-bit maximum.
    Quests().Init({}, {}, {}, {{kEndless, 0, 40}, {kLevels, 0, 25}, {kHuge, 3, 2147483647}});
    EXPECT_EQ(Ach(1).GetCondition(), 15);
    EXPECT_EQ(Ach(1).GetMaxLevelCondition(), 25);
    EXPECT_EQ(Ach(1).GetNextReward(), 10);
    EXPECT_EQ(Ach(2).GetCondition(), 2147483647LL * 5) << "64 bits, not wrapped";
    EXPECT_EQ(Ach(2).GetNextReward(), 2147483647LL * 5);
    EXPECT_FALSE(Quests().IsAbleToTakeReward(Ach(2))) << "progress in 32 bits never reaches it";

    EItemType type{};
    int64_t count = 0;
    // Endless: the target is consumed, the level stays: 40 -> 25 -> 10.
    EXPECT_TRUE(Quests().TakeReward(Ach(0), type, count));
    EXPECT_TRUE(Quests().TakeReward(Ach(0), type, count));
    EXPECT_EQ(Ach(0)._progress, 10);
    EXPECT_EQ(Ach(0)._takenLevel, 0);
    // The remaining 10 is below the unchanged target of 15, so the third attempt is refused.
    EXPECT_FALSE(Quests().TakeReward(Ach(0), type, count));
    // count still held the 2 from the previous payment, so a 0 shows that a refusal overwrites the
    // outputs.
    EXPECT_EQ(count, 0) << "a refusal reports nothing";
    // Levelled: rewards 7 + 3 (t + 1), then finished at taken level 3 with target 25.
    std::vector<int64_t> paid;
    while (Quests().TakeReward(Ach(1), type, count)) paid.push_back(count);
    // Unlike the endless kind, levels do not consume progress: 25 covers the targets 15, 20 and 25
    // in turn. Had the first take subtracted 15, the second would have been refused.
    EXPECT_EQ(paid, (std::vector<int64_t>{10, 13, 16}));
    EXPECT_TRUE(Ach(1).IsFinish());
    // The formula would give 30 for taken level 3, so a finished achievement stays on its last
    // target.
    EXPECT_EQ(Ach(1).GetCondition(), 25);
}

TEST_F(QuestDataRewards, TakeRewardAllTakesOrdinaryQuestsAndAchievementLevelsInOrder) {
    // The weekly quest is full but already taken, so it adds nothing to the list. Both dailies are
    // done, which also makes the complete-all quest ready.
    Quests().Init({}, {{kDailyAll, 0, false}, {kDailyA, 10, false}, {kDailyB, 10, false}},
                  {{kWeekly, 30, true}}, {{kEndless, 0, 40}});
    const auto rewards = Quests().TakeRewardAll();
    ASSERT_TRUE(rewards);
    // Dailies come first, then the endless achievement pays twice, at progress 40 and 25, and
    // stops at 10.
    EXPECT_EQ(
        *rewards,
        (QuestData::Rewards{
            {EItemType::Gold, 1000}, {EItemType::Gold, 1000}, {EItemType::Gem, 2}, {EItemType::Gem, 2}}));
    EXPECT_FALSE(Quests().GetRepeatQuestComplete(EQuestGroup::Daily)->_isTaken) << "left to its own button";
    EXPECT_FALSE(Quests().TakeRewardAll()) << "nothing left: none";
}

TEST_F(QuestDataRewards, ResetsRestartTheirGroupsAndKeepTheOthers) {
    const std::vector<QuestData::RepeatRecord> daily{{kDailyA, 10, true}};
    Quests().Init({1, 2, 100, 100}, daily, {{kWeekly, 7, false}}, {{kEndless, 0, 12}});
    // The last two values are seconds already passed in the period. What remains is 86400 - 86000
    // = 400 for the day and 604800 - 600000 = 4800 for the week.
    Quests().RefreshTime({5, 6, 86000, 600000});
    EXPECT_DOUBLE_EQ(Quests().pRemainTime_Daily(), 400);
    EXPECT_DOUBLE_EQ(Quests().pRemainTime_weekly(), 4800);
    EXPECT_EQ(Quests().pDateDailyCrypto(), 1) << "only the times";
    EXPECT_EQ(Daily(0)._progress, 10);

    // Unlike RefreshTime, this takes over the period dates and clears progress and taken flags of
    // the daily and weekly quests.
    Quests().Refresh({5, 6, 0, 0});
    EXPECT_EQ(Quests().pDateDailyCrypto(), 5);
    EXPECT_EQ(Quests().pDateWeeklyCrypto(), 6);
    EXPECT_EQ(Daily(0)._progress, 0);
    EXPECT_FALSE(Daily(0)._isTaken);
    EXPECT_EQ(Quests().GetRepeatQuests(EQuestGroup::Weekly)->at(0)->_progress, 0) << "both groups";
    EXPECT_EQ(Ach(0)._progress, 12) << "achievements untouched";
}

TEST_F(QuestDataRewards, RecordKindsRiseEachAchievementOnceTheAccountLevelFirst) {
    // A finished best-stage achievement is raised too.
    Quests().Init({}, {}, {}, {{kStageBest, 19, 5}, {kUserLv, 0, 0}, {kStageBest, 0, 1}});
    GameData& game = GameData::Instance();
    // The best stage is set apart from the stages passed to OnChangeStage below. The achievements
    // end at 40 and not 15, so the value raised to is the account's best.
    game.SetStageBest(40);
    game.RefreshAccountLevel();
    QuestProgressHeard heard;
    Quests().OnChangeStage(12, 15);
    // One Stage_Clear goes out for the whole rise from 12 to 15. Then comes one event per raised
    // achievement, hence Stage_Best twice.
    EXPECT_EQ(heard.types, (std::vector<EQuestType>{EQuestType::Stage_Clear, EQuestType::User_Lv,
                                                    EQuestType::Stage_Best, EQuestType::Stage_Best}));
    EXPECT_EQ(Ach(0)._progress, 40);
    EXPECT_EQ(Ach(1)._progress, game.GetAccountLevel());
    EXPECT_EQ(Ach(2)._progress, 40);
    heard.types.clear();
    // An equal and a falling stage: neither counts as a clear, and the records already stand at
    // their best values.
    Quests().OnChangeStage(15, 15);
    Quests().OnChangeStage(15, 14);
    EXPECT_TRUE(heard.types.empty()) << "nothing higher: nothing told";
}

}  // namespace
