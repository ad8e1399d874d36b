#pragma once
// The player's quests: daily and weekly repeat quests, one complete-all quest per
// group, and the levelled achievements. The server's "/get_quest" is the record;
// between downloads progress is counted here and queued as sync deltas.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "tables/Table_Enums.h"
#include "tables/_127_quest.h"

class ReplyReader;
class RelicInfo;

class QuestData {
public:
    using QuestRow = _127_quest::Values;
    using EQuestGroup = Table_Enums::EQuestGroup;

    class RepeatQuest {
    public:
        const QuestRow* _tableInfo = nullptr;
        int32_t _progress = 0;  // never above the row's condition
        bool _isTaken = false;
        size_t _pairAt = 0;  // where its delta last went in the open batch (a hint)
    };

    class Achievement {
    public:
        const QuestRow* _tableInfo = nullptr;
        int32_t _progress = 0;  // never above the last level's target
        int32_t _takenLevel = 0;
        size_t _pairAt = 0;  // where its delta last went in the open batch (a hint)

        bool IsFinish() const;
        // The target of the next level; the last one once finished. Saturated in 64 bits.
        int64_t GetCondition() const;
        // 2147483647 for an endless achievement.
        int64_t GetMaxLevelCondition() const;
        // The reward of the next take: `_reward_count` + (t + 1) x `_reward_ratio`, saturated.
        int64_t GetNextReward() const;
        // The target of `levels` levels: `_condition` + `_condition_ratio` x levels, saturated.
        int64_t TargetOf(int64_t levels) const;
    };
    // Records are shared: a window that bound one keeps it alive across a download.
    using RepeatQuestPtr = std::shared_ptr<RepeatQuest>;
    using AchievementPtr = std::shared_ptr<Achievement>;

    // --- the "/get_quest" reply, read whole before anything is applied
    struct Period {
        int32_t daily_date_crypto = 0;
        int32_t weekly_date_crypto = 0;
        int32_t passed_time_daily = 0;
        int32_t passed_time_weekly = 0;
    };
    struct RepeatRecord {
        int32_t data_key = 0;
        int32_t progress = 0;
        bool taken = false;
    };
    struct AchievementRecord {
        int32_t data_key = 0;
        int32_t taken_level = 0;
        int32_t progress = 0;
    };
    static Period ReadPeriod(const ReplyReader& quest);
    static std::vector<RepeatRecord> ReadRepeats(const ReplyReader& reply, const char* key);
    static std::vector<AchievementRecord> ReadAchievements(const ReplyReader& reply, const char* key);

    // Drops every record and loads the server's; keys the table lacks are logged and skipped.
    void Init(const Period& jsonQuest, const std::vector<RepeatRecord>& jsonDailiy,
              const std::vector<RepeatRecord>& jsonWeekly,
              const std::vector<AchievementRecord>& jsonAchievement);

    // A "/refresh_quest" that rolled a period: new stamps and times, both groups start over.
    void Refresh(const Period& jsonQuest);
    // A "/refresh_quest" that rolled nothing: only the remaining times.
    void RefreshTime(const Period& jsonQuest);
    // A new daily (weekly) period from the sync reply; nothing before the first download.
    void RefreshDaily(int32_t crypto, int32_t passedTime);
    void RefreshWeekly(int32_t crypto, int32_t passedTime);

    using EQuestType = Table_Enums::EQuestType;
    // Adds progress to every unfinished daily, weekly and achievement quest of the
    // kind, each clamped to its target, queues the deltas for the server and
    // broadcasts the progress event. The four record kinds (best values) are ignored.
    void Process(EQuestType type, int32_t progress);
    // A stage change: the stages gained count for the stage-clear quests, and the
    // best-stage and account-level achievements rise to the account's new values.
    void OnChangeStage(int32_t before, int32_t after);
    // Lays an unsent delta over a fresh download: no sync delta, no event.
    void Process(int32_t key, int32_t progress);
    // A relic reinforce: the best-reinforce achievements rise to the relic's level.
    void OnRelicReinforce(const RelicInfo& relic);
    // The infinity-record achievements rise to the best infinity stage.
    void CheckInfinityRecord();

    // Grants a taken reward once the server accepted the claim; false when not takeable.
    bool TakeReward(RepeatQuest& quest);
    bool TakeReward(Achievement& achievement, Table_Enums::EItemType& rewardType, int64_t& rewardCount);
    // The most levels of one achievement a take-all claims.
    static constexpr int32_t kMostLevelsATake = 100;
    // Levels a claim sent now is granted, at most `most`: the server counts them from the
    // progress it holds, ours less what the open sync batch has not sent yet.
    int32_t LevelsTheServerGrants(const Achievement& achievement, int32_t most) const;
    using Rewards = std::vector<std::pair<Table_Enums::EItemType, int64_t>>;
    // Every takeable ordinary repeat quest and every achievement (up to 1000 levels each).
    std::optional<Rewards> TakeRewardAll();

    bool IsAbleToTakeReward(EQuestGroup groupType) const;
    bool IsAbleToTakeReward(const RepeatQuest& quest) const;
    bool IsAbleToTakeReward(const Achievement& achievement) const;
    // done: ordinary quests of the group at their condition; count: ordinary quests of the group.
    void GetPercenRepeatCompleteProgress(EQuestGroup group, int32_t& outProgress,
                                         int32_t& outCondition) const;

    const std::vector<RepeatQuestPtr>* GetRepeatQuests(EQuestGroup group) const;
    RepeatQuestPtr GetRepeatQuestComplete(EQuestGroup group) const;
    const std::vector<AchievementPtr>& pAchievements() const { return _achievements; }

    bool GetIsInit() const { return _isInit; }
    int32_t pDateDailyCrypto() const { return _dateDailyCrypto; }
    int32_t pDateWeeklyCrypto() const { return _dateWeeklyCrypto; }
    double pRemainTime_Daily() const { return _remainTime_daily; }
    double pRemainTime_weekly() const { return _remainTime_weekly; }
    bool pIsAbleToTakeReward() const { return _isAbleToTakeReward; }

    // Counts the reset timers down and asks for the reset once one ran out. While the
    // server keeps failing, the next ask waits 5 s, doubling up to 5 min.
    void Tick_Slow(double unscaleDeltaTime);
    static constexpr double kRetryFirstSeconds = 5.0;
    static constexpr double kRetryMostSeconds = 300.0;

    int32_t _dateDailyCrypto = 0;
    int32_t _dateWeeklyCrypto = 0;
    double _remainTime_daily = 0;
    double _remainTime_weekly = 0;
    bool _isAbleToTakeReward = false;
    bool _isInit = false;
    bool _isRequesting = false;
    double _retryWait = 0;   // seconds before a failed reset may be asked again
    double _retryDelay = 0;  // the wait after the next failure; 0 until one failed

private:
    void ResetGroup(EQuestGroup group);
    // Lifts the achievements of a best-value kind to `value`, telling each one raised.
    void Raise(EQuestType type, int64_t value);
    void OnRefreshAnswered(int32_t result);
    void RefreshRewardFlag() { _isAbleToTakeReward = IsAbleToTakeReward(EQuestGroup::None); }

    // The records by kind, so a report visits only its own quests; rebuilt by Init.
    struct ByKind {
        std::vector<std::pair<EQuestGroup, RepeatQuest*>> repeats;
        std::vector<Achievement*> achievements;
    };
    void IndexByKind();
    // Adds a delta to the open batch, at the record's remembered pair when it still is there.
    static void AddDelta(EQuestGroup group, int32_t key, int32_t delta, size_t& pairAt);
    // A level taken: an endless achievement spends its target, any other counts one more.
    static void NextLevel(Achievement& achievement);
    std::map<EQuestType, ByKind> _byKind;
    std::map<EQuestGroup, std::vector<RepeatQuestPtr>> _repeatQuests;
    std::map<EQuestGroup, RepeatQuestPtr> _repeatQuestCompletes;
    std::vector<AchievementPtr> _achievements;
};
