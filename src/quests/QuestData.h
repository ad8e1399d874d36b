#pragma once
// The player's quests: daily and weekly repeat quests, one complete-all quest per
// group, and the levelled achievements. The server's "/get_quest" is the record;
// between downloads progress is counted here and queued as sync deltas.
#include <cstdint>
#include <map>
#include <vector>

#include "tables/Table_Enums.h"
#include "tables/_127_quest.h"

class ReplyReader;

class QuestData {
public:
    using QuestRow = _127_quest::Values;
    using EQuestGroup = Table_Enums::EQuestGroup;

    class RepeatQuest {
    public:
        const QuestRow* _tableInfo = nullptr;
        int32_t _progress = 0;  // never above the row's condition
        bool _isTaken = false;
    };

    class Achievement {
    public:
        const QuestRow* _tableInfo = nullptr;
        int32_t _progress = 0;  // never above the last level's target
        int32_t _takenLevel = 0;

        bool IsFinish() const;
        // The target of the next level; the last one once finished.
        int32_t GetCondition() const;
        // 2147483647 for an endless achievement.
        int32_t GetMaxLevelCondition() const;
    };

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

    bool IsAbleToTakeReward(EQuestGroup groupType) const;
    bool IsAbleToTakeReward(const RepeatQuest& quest) const;
    bool IsAbleToTakeReward(const Achievement& achievement) const;
    // done: ordinary quests of the group at their condition; count: ordinary quests of the group.
    void GetPercenRepeatCompleteProgress(EQuestGroup group, int32_t& outProgress,
                                         int32_t& outCondition) const;

    const std::vector<RepeatQuest>* GetRepeatQuests(EQuestGroup group) const;
    const RepeatQuest* GetRepeatQuestComplete(EQuestGroup group) const;
    const std::vector<Achievement>& pAchievements() const { return _achievements; }

    bool GetIsInit() const { return _isInit; }
    int32_t pDateDailyCrypto() const { return _dateDailyCrypto; }
    int32_t pDateWeeklyCrypto() const { return _dateWeeklyCrypto; }
    double pRemainTime_Daily() const { return _remainTime_daily; }
    double pRemainTime_weekly() const { return _remainTime_weekly; }
    bool pIsAbleToTakeReward() const { return _isAbleToTakeReward; }

    // Counts the reset timers down; the reset request comes with the quest requests.
    void Tick_Slow(double unscaleDeltaTime) {
        _remainTime_daily -= unscaleDeltaTime;
        _remainTime_weekly -= unscaleDeltaTime;
    }
    // Lifts the infinity-record achievements to the best infinity stage; comes with
    // the infinity mode's records.
    void CheckInfinityRecord() { ++_infinityRecordChecks; }

    int32_t _dateDailyCrypto = 0;
    int32_t _dateWeeklyCrypto = 0;
    double _remainTime_daily = 0;
    double _remainTime_weekly = 0;
    bool _isAbleToTakeReward = false;
    bool _isInit = false;
    int32_t _infinityRecordChecks = 0;

private:
    void ResetGroup(EQuestGroup group);
    // Lifts the unfinished achievements of a best-value kind to `value`; true when one rose.
    bool Raise(EQuestType type, int32_t value);
    void RefreshRewardFlag() { _isAbleToTakeReward = IsAbleToTakeReward(EQuestGroup::None); }

    std::map<EQuestGroup, std::vector<RepeatQuest>> _repeatQuests;
    std::map<EQuestGroup, RepeatQuest> _repeatQuestCompletes;
    std::vector<Achievement> _achievements;
};
