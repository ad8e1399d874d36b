/*
 * Keeps the player's quest records in memory and decides when their rewards can be taken. Init
 * loads the server's records and indexes them by kind; gameplay then reports through Process by
 * type or Raise, which clamp the progress, queue the difference as a sync delta and broadcast the
 * kind. _isAbleToTakeReward caches whether anything can be taken, so code that changes progress or
 * a taken state must bring it up to date. Tick_Slow runs the period timers and asks for a reset;
 * the Refresh methods bring in new times, and those that start a period clear its repeat quests.
 */
#include "quests/QuestData.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "modes/infinity/InfinityData.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "relics/RelicInfo.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "state/SyncInfo.h"

namespace {

using EQuestGroup = Table_Enums::EQuestGroup;
using EQuestType = Table_Enums::EQuestType;

constexpr double kDaySeconds = 86400.0;
constexpr double kWeekSeconds = 604800.0;

// Also the target of an endless achievement, so its cap and the 32-bit limit are the same number.
constexpr int64_t kProgressMost = std::numeric_limits<int32_t>::max();

// Progress is counted in 32 bits: a target past that range is never reached.
int32_t Clamp32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), kProgressMost));
}

// The table's and the server's progress added without wrapping.
int32_t AddCapped(int32_t progress, int32_t add, int64_t cap) {
    // With progress 2147483000, an add of 1000 and an endless cap, the 64-bit sum 2147484000 comes
    // back as 2147483647.
    return Clamp32(std::min<int64_t>(int64_t{progress} + add, cap));
}

void Grant(Table_Enums::EItemType type, int64_t count) {
    GameData::Instance().TakeGrantedReward(type, count);
}

void BroadcastProcess(EQuestType type) {
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnQuestProcess(type));
}

// Any group but Daily is compared with the weekly type, so pass only Daily or Weekly.
bool IsCompleteType(const QuestData::QuestRow& row, EQuestGroup group) {
    return row._type ==
           (group == EQuestGroup::Daily ? EQuestType::Daily_Complete : EQuestType::Weekly_Complete);
}

}  // namespace

bool QuestData::Achievement::IsFinish() const {
    // A max level of -1 is endless and never finishes. With a max of 4, a reward can be taken at
    // _takenLevel 0, 1 and 2, and 3 is finished.
    const int32_t maxLv = _tableInfo->_max_lv;
    return maxLv != -1 && int64_t{_takenLevel} + 1 >= maxLv;
}

int64_t QuestData::Achievement::TargetOf(int64_t levels) const {
    using engine::num::SaturatingAdd;
    using engine::num::SaturatingMul;
    // With a condition of 10 and a ratio of 5, one level asks for 15, two for 20 and three for 25.
    // Saturating keeps huge values from wrapping round to a small target.
    return SaturatingAdd<int64_t>(_tableInfo->_condition,
                                  SaturatingMul<int64_t>(_tableInfo->_condition_ratio, levels));
}

int64_t QuestData::Achievement::GetCondition() const {
    // With a max level of 4, _takenLevel 2 asks for TargetOf(3); _takenLevel 3 is finished and
    // keeps that same target instead of moving on to a level that cannot be taken.
    return TargetOf(IsFinish() ? int64_t{_takenLevel} : int64_t{_takenLevel} + 1);
}

int64_t QuestData::Achievement::GetMaxLevelCondition() const {
    if (_tableInfo->_max_lv == -1) return kProgressMost;
    // One below the max is the last level that can be taken, so progress capped here is just
    // enough for the final take.
    return TargetOf(int64_t{_tableInfo->_max_lv} - 1);
}

int64_t QuestData::Achievement::GetNextReward() const {
    using engine::num::SaturatingAdd;
    using engine::num::SaturatingMul;
    // With a count of 100 and a ratio of 50, _takenLevel 2 gives 250. NextLevel leaves _takenLevel
    // alone for an endless achievement, so its reward stays the same from take to take.
    return SaturatingAdd<int64_t>(
        _tableInfo->_reward_count,
        SaturatingMul<int64_t>(int64_t{_takenLevel} + 1, _tableInfo->_reward_ratio));
}

QuestData::Period QuestData::ReadPeriod(const ReplyReader& quest) {
    return {quest.Get<int32_t>("daily_date_crypto"), quest.Get<int32_t>("weekly_date_crypto"),
            quest.Get<int32_t>("passed_time_daily"), quest.Get<int32_t>("passed_time_weekly")};
}

std::vector<QuestData::RepeatRecord> QuestData::ReadRepeats(const ReplyReader& reply, const char* key) {
    return reply.Items(key, [](const ReplyReader& q) {
        return RepeatRecord{q.Get<int32_t>("data_key"), q.Get<int32_t>("progress"), q.Get<bool>("taken")};
    });
}

std::vector<QuestData::AchievementRecord> QuestData::ReadAchievements(const ReplyReader& reply,
                                                                      const char* key) {
    return reply.Items(key, [](const ReplyReader& q) {
        return AchievementRecord{q.Get<int32_t>("data_key"), q.Get<int32_t>("taken_level"),
                                 q.Get<int32_t>("progress")};
    });
}

void QuestData::Init(const Period& jsonQuest, const std::vector<RepeatRecord>& jsonDailiy,
                     const std::vector<RepeatRecord>& jsonWeekly,
                     const std::vector<AchievementRecord>& jsonAchievement) {
    _dateDailyCrypto = jsonQuest.daily_date_crypto;
    _dateWeeklyCrypto = jsonQuest.weekly_date_crypto;
    // With 3600 seconds passed, 82800 remain. More passed time than the period holds gives a
    // negative rest, which makes Tick_Slow ask for a reset.
    _remainTime_daily = kDaySeconds - jsonQuest.passed_time_daily;
    _remainTime_weekly = kWeekSeconds - jsonQuest.passed_time_weekly;

    _repeatQuests.clear();
    _repeatQuestCompletes.clear();
    _achievements.clear();
    // Indexing creates both entries, so GetRepeatQuests returns an empty list, not null, for a
    // group the server sent nothing for.
    _repeatQuests[EQuestGroup::Daily];
    _repeatQuests[EQuestGroup::Weekly];

    auto loadRepeats = [this](EQuestGroup group, const std::vector<RepeatRecord>& records) {
        for (const auto& r : records) {
            const QuestRow* row = _127_quest::GetItem(r.data_key);
            if (!row) {
                engine::log::Error("_127_questnot found(key = " + std::to_string(r.data_key) + ")");
                continue;
            }
            auto quest = std::make_shared<RepeatQuest>(
                RepeatQuest{row, std::min(r.progress, row->_condition), r.taken});
            // The complete-all quest is kept apart because its state is counted from the ordinary
            // quests, and it must not count itself. A second one for the same group replaces the
            // first.
            if (IsCompleteType(*row, group)) {
                _repeatQuestCompletes[group] = std::move(quest);
            } else {
                _repeatQuests[group].push_back(std::move(quest));
            }
        }
    };
    loadRepeats(EQuestGroup::Daily, jsonDailiy);
    loadRepeats(EQuestGroup::Weekly, jsonWeekly);

    for (const auto& r : jsonAchievement) {
        const QuestRow* row = _127_quest::GetItem(r.data_key);
        if (!row) {
            engine::log::Error("_127_questnot found(key = " + std::to_string(r.data_key) + ")");
            continue;
        }
        // Built with zero progress first, because the cap on the next line is computed from the
        // object's own row.
        auto achievement = std::make_shared<Achievement>(Achievement{row, 0, r.taken_level});
        achievement->_progress = Clamp32(std::min<int64_t>(r.progress, achievement->GetMaxLevelCondition()));
        _achievements.push_back(std::move(achievement));
    }

    // Must follow the loading: _byKind holds raw pointers to the records, and those from an
    // earlier load may dangle once the lists are cleared.
    IndexByKind();
    RefreshRewardFlag();
    _isInit = true;
}

// pairAt is only a hint. A new batch can leave it stale, so its parity, its bounds and the key
// found there are tested before it is used.
void QuestData::AddDelta(EQuestGroup group, int32_t key, int32_t delta, size_t& pairAt) {
    SyncData& sync = GameData::Instance().pSyncData();
    SyncInfo* batch = sync.GetLastSyncInfo();
    if (!batch) return;
    // Each list is flat, a key at every even position and its delta right after it: {101, 3, 205,
    // 1} holds two deltas.
    std::vector<int32_t>& pairs = group == EQuestGroup::Daily    ? batch->_questDaily
                                  : group == EQuestGroup::Weekly ? batch->_questWeekly
                                                                 : batch->_questAchievement;
    // Most reports land on a pair already in the batch: no search then.
    if (pairAt % 2 == 0 && pairAt + 1 < pairs.size() && pairs[pairAt] == key) {
        pairs[pairAt + 1] = engine::num::WrapAdd(pairs[pairAt + 1], delta);
        return;
    }
    sync.AddQuestProgress(group, key, delta);
    // Remembers where the delta landed, so the next report for this record can skip the search.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (pairs[i] == key) {
            pairAt = i;
            return;
        }
}

// Complete-all quests are left out, so Process by type never adds progress to them.
void QuestData::IndexByKind() {
    _byKind.clear();
    for (EQuestGroup group : {EQuestGroup::Daily, EQuestGroup::Weekly})
        for (auto& quest : _repeatQuests[group])
            _byKind[quest->_tableInfo->_type].repeats.emplace_back(group, quest.get());
    for (auto& achievement : _achievements)
        _byKind[achievement->_tableInfo->_type].achievements.push_back(achievement.get());
}

// Records are cleared in place, not replaced, so the pointers in _byKind and any shared copies
// held elsewhere stay valid.
void QuestData::ResetGroup(EQuestGroup group) {
    for (auto& quest : _repeatQuests[group]) {
        quest->_progress = 0;
        quest->_isTaken = false;
    }
    if (auto it = _repeatQuestCompletes.find(group); it != _repeatQuestCompletes.end() && it->second) {
        it->second->_progress = 0;
        it->second->_isTaken = false;
    }
}

void QuestData::RefreshTime(const Period& jsonQuest) {
    _remainTime_daily = kDaySeconds - jsonQuest.passed_time_daily;
    _remainTime_weekly = kWeekSeconds - jsonQuest.passed_time_weekly;
}

void QuestData::Refresh(const Period& jsonQuest) {
    _dateDailyCrypto = jsonQuest.daily_date_crypto;
    _dateWeeklyCrypto = jsonQuest.weekly_date_crypto;
    RefreshTime(jsonQuest);
    ResetGroup(EQuestGroup::Daily);
    ResetGroup(EQuestGroup::Weekly);
    RefreshRewardFlag();
}

void QuestData::Tick_Slow(double unscaleDeltaTime) {
    // Before the download there are no periods to roll.
    if (_isRequesting || !_isInit) return;
    _remainTime_daily -= unscaleDeltaTime;
    _remainTime_weekly -= unscaleDeltaTime;
    if (_remainTime_daily >= 0 && _remainTime_weekly >= 0) return;
    // The timers keep running below zero during the wait. A wait that runs out in this tick falls
    // through and asks at once.
    if (_retryWait > 0) {
        _retryWait -= unscaleDeltaTime;
        if (_retryWait > 0) return;
    }
    WebClient* web = WebClient::Instance();
    if (!web) return;
    // Set before the call, so the flag ends up off even if the callback runs inside it. While it
    // is on, the timers stand still and no second request goes out.
    _isRequesting = true;
    web->RefreshQuest([this](int32_t result) {
        _isRequesting = false;
        OnRefreshAnswered(result);
    });
}

void QuestData::OnRefreshAnswered(int32_t result) {
    // New times, or a flush that lets the next ask go straight to "/refresh_quest".
    if ((_remainTime_daily >= 0 && _remainTime_weekly >= 0) || result == 1) {
        _retryWait = 0;
        // A result of 1 with a timer still below zero clears only the wait. The delay is kept, so
        // a failure after it goes on doubling.
        if (_remainTime_daily >= 0 && _remainTime_weekly >= 0) _retryDelay = 0;
        return;
    }
    // Failures in a row wait 5, 10, 20, 40, 80, 160 and then 300 seconds each time.
    _retryDelay = _retryDelay <= 0 ? kRetryFirstSeconds : std::min(_retryDelay * 2, kRetryMostSeconds);
    _retryWait = _retryDelay;
}

void QuestData::RefreshDaily(int32_t crypto, int32_t passedTime) {
    if (!_isInit) return;
    _dateDailyCrypto = crypto;
    _remainTime_daily = kDaySeconds - passedTime;
    ResetGroup(EQuestGroup::Daily);
    RefreshRewardFlag();
}

void QuestData::RefreshWeekly(int32_t crypto, int32_t passedTime) {
    if (!_isInit) return;
    _dateWeeklyCrypto = crypto;
    _remainTime_weekly = kWeekSeconds - passedTime;
    ResetGroup(EQuestGroup::Weekly);
    RefreshRewardFlag();
}

void QuestData::Process(EQuestType type, int32_t progress) {
    // Best values, not sums: they have their own raises.
    if (type == EQuestType::Relic_BestUpValue || type == EQuestType::Stage_Best ||
        type == EQuestType::User_Lv || type == EQuestType::Infinite_Record)
        return;
    if (auto kind = _byKind.find(type); kind != _byKind.end()) {
        // Progress only rises here, so the reward flag can only turn on: only the quests
        // changed (and their group's complete-all quest) need a look.
        for (auto& [group, quest] : kind->second.repeats) {
            const int32_t condition = quest->_tableInfo->_condition;
            if (quest->_progress >= condition) continue;
            const int32_t old = quest->_progress;
            // With a condition of 10 and progress 7, a report of 5 stores 10 and queues a delta of
            // 3, so the server is told only what was counted here.
            quest->_progress = AddCapped(old, progress, condition);
            // Only reaching the condition can make this quest or its complete-all quest takeable,
            // and a flag already on needs no scan.
            if (quest->_progress == condition && !_isAbleToTakeReward) RefreshRewardFlag();
            AddDelta(group, quest->_tableInfo->_key, quest->_progress - old, quest->_pairAt);
        }
        for (Achievement* achievement : kind->second.achievements) {
            if (achievement->IsFinish()) continue;
            const int32_t old = achievement->_progress;
            achievement->_progress = AddCapped(old, progress, achievement->GetMaxLevelCondition());
            if (!_isAbleToTakeReward && IsAbleToTakeReward(*achievement)) _isAbleToTakeReward = true;
            AddDelta(EQuestGroup::Achievement, achievement->_tableInfo->_key, achievement->_progress - old,
                     achievement->_pairAt);
        }
    }
    // Sent after the records changed, so listeners read the new values, and sent even when no
    // quest has this kind.
    BroadcastProcess(type);
}

void QuestData::OnChangeStage(int32_t before, int32_t after) {
    if (before == after) return;
    // A stage lost (a rebirth) clears nothing.
    if (after > before) Process(EQuestType::Stage_Clear, after - before);
    const GameData& game = GameData::Instance();
    // Runs after a lost stage too, since Raise ignores a value that is not higher than the stored
    // one.
    Raise(EQuestType::User_Lv, game.GetAccountLevel());
    Raise(EQuestType::Stage_Best, game.GetStageBest());
}

void QuestData::OnRelicReinforce(const RelicInfo& relic) {
    Raise(EQuestType::Relic_BestUpValue, relic.pReinforce());
}

void QuestData::CheckInfinityRecord() {
    Raise(EQuestType::Infinite_Record, GameData::Instance().pInfinityData()._stage_best);
}

void QuestData::Raise(EQuestType type, int64_t value) {
    SyncData& sync = GameData::Instance().pSyncData();
    for (auto& achievement : _achievements) {
        if (achievement->_tableInfo->_type != type) continue;
        const int32_t old = achievement->_progress;
        // The best value is stored but the difference is queued, because a batch adds its deltas
        // up: a rise from 40 to 45 queues 5.
        const int32_t raised = Clamp32(std::min(value, achievement->GetMaxLevelCondition()));
        if (raised <= old) continue;
        achievement->_progress = raised;
        RefreshRewardFlag();
        sync.AddQuestProgress(EQuestGroup::Achievement, achievement->_tableInfo->_key, raised - old);
        BroadcastProcess(type);
    }
}

// Best-value kinds are not filtered out here: Raise queues their rises as differences, which can
// be added like any other delta.
void QuestData::Process(int32_t key, int32_t progress) {
    if (!_127_quest::GetItem(key)) {
        engine::log::Error("_127_quest not found(key = " + std::to_string(key) + ")");
        return;
    }
    for (auto& [group, quests] : _repeatQuests) {
        for (auto& quest : quests) {
            const int32_t condition = quest->_tableInfo->_condition;
            if (quest->_tableInfo->_key != key || quest->_progress >= condition) continue;
            quest->_progress = AddCapped(quest->_progress, progress, condition);
            if (quest->_progress == condition) RefreshRewardFlag();
        }
    }
    for (auto& achievement : _achievements) {
        if (achievement->_tableInfo->_key != key || achievement->IsFinish()) continue;
        achievement->_progress =
            AddCapped(achievement->_progress, progress, achievement->GetMaxLevelCondition());
        RefreshRewardFlag();
    }
}

bool QuestData::TakeReward(RepeatQuest& quest) {
    // This test also stops a second take, as it fails once _isTaken is set. Complete-all quests
    // can be taken through here as well.
    if (!IsAbleToTakeReward(quest)) return false;
    Grant(quest._tableInfo->_reward_type, quest._tableInfo->_reward_count);
    quest._isTaken = true;
    RefreshRewardFlag();
    return true;
}

bool QuestData::TakeReward(Achievement& achievement, Table_Enums::EItemType& rewardType,
                           int64_t& rewardCount) {
    rewardType = Table_Enums::EItemType{};
    rewardCount = 0;
    if (!IsAbleToTakeReward(achievement)) return false;
    rewardType = achievement._tableInfo->_reward_type;
    // Type and count are read before NextLevel, which can raise _takenLevel and with it the reward
    // of the following take.
    rewardCount = achievement.GetNextReward();
    Grant(rewardType, rewardCount);
    NextLevel(achievement);
    RefreshRewardFlag();
    return true;
}

void QuestData::NextLevel(Achievement& achievement) {
    if (achievement._tableInfo->_max_lv == -1) {
        // An endless achievement keeps its surplus: with a target of 15, progress 40 drops to 25
        // and then to 10, which allows two takes.
        achievement._progress = Clamp32(achievement._progress - achievement.GetCondition());
    } else {
        ++achievement._takenLevel;
    }
}

int32_t QuestData::LevelsTheServerGrants(const Achievement& achievement, int32_t most) const {
    int64_t unsent = 0;
    if (const SyncInfo* open = GameData::Instance().pSyncData().GetLastSyncInfo()) {
        const std::vector<int32_t>& pairs = open->_questAchievement;
        for (size_t i = 0; i + 1 < pairs.size(); i += 2)
            if (pairs[i] == achievement._tableInfo->_key) unsent += pairs[i + 1];
    }
    Achievement held = achievement;
    // With targets 15, 20 and 25, progress 30 of which 12 is unsent leaves 18 on the server: one
    // level is granted, though the local progress would allow three.
    held._progress = Clamp32(std::max<int64_t>(0, int64_t{achievement._progress} - unsent));
    int32_t levels = 0;
    // Levels are played through on a copy, so the real achievement does not change.
    for (; levels < most && IsAbleToTakeReward(held); ++levels) NextLevel(held);
    return levels;
}

std::optional<QuestData::Rewards> QuestData::TakeRewardAll() {
    constexpr int kMostLevels = 1000;
    Rewards taken;
    for (EQuestGroup group : {EQuestGroup::Daily, EQuestGroup::Weekly})
        if (auto it = _repeatQuests.find(group); it != _repeatQuests.end())
            for (auto& quest : it->second)
                if (TakeReward(*quest))
                    taken.emplace_back(quest->_tableInfo->_reward_type, quest->_tableInfo->_reward_count);
    for (auto& achievement : _achievements) {
        Table_Enums::EItemType type{};
        int64_t count = 0;
        // The limit also ends the loop for an endless achievement whose target is 0, which spends
        // nothing and would stay takeable.
        for (int i = 0; i < kMostLevels && TakeReward(*achievement, type, count); ++i)
            taken.emplace_back(type, count);
    }
    if (taken.empty()) return std::nullopt;
    return taken;
}

// None asks about all three groups; RefreshRewardFlag uses it to fill the cached flag.
bool QuestData::IsAbleToTakeReward(EQuestGroup groupType) const {
    for (EQuestGroup group : {EQuestGroup::Daily, EQuestGroup::Weekly}) {
        if (groupType != EQuestGroup::None && groupType != group) continue;
        if (auto it = _repeatQuests.find(group); it != _repeatQuests.end())
            for (const auto& quest : it->second)
                if (!quest->_isTaken && quest->_progress >= quest->_tableInfo->_condition) return true;
        if (auto it = _repeatQuestCompletes.find(group);
            it != _repeatQuestCompletes.end() && it->second && !it->second->_isTaken) {
            // The stored progress of a complete-all quest is not read; 4 of 5 ordinary quests done
            // is not enough, 5 of 5 is. Taking the ordinary rewards is not required.
            int32_t done = 0, count = 0;
            GetPercenRepeatCompleteProgress(group, done, count);
            if (done == count) return true;
        }
    }
    if (groupType == EQuestGroup::None || groupType == EQuestGroup::Achievement)
        for (const auto& achievement : _achievements)
            if (IsAbleToTakeReward(*achievement)) return true;
    return false;
}

bool QuestData::IsAbleToTakeReward(const RepeatQuest& quest) const {
    if (quest._isTaken) return false;
    const auto type = quest._tableInfo->_type;
    if (type == EQuestType::Daily_Complete || type == EQuestType::Weekly_Complete) {
        int32_t done = 0, count = 0;
        GetPercenRepeatCompleteProgress(
            type == EQuestType::Daily_Complete ? EQuestGroup::Daily : EQuestGroup::Weekly, done, count);
        return done >= count;
    }
    return quest._progress >= quest._tableInfo->_condition;
}

bool QuestData::IsAbleToTakeReward(const Achievement& achievement) const {
    return !achievement.IsFinish() && achievement._progress >= achievement.GetCondition();
}

void QuestData::GetPercenRepeatCompleteProgress(EQuestGroup group, int32_t& outProgress,
                                                int32_t& outCondition) const {
    outProgress = 0;
    outCondition = 0;
    auto it = _repeatQuests.find(group);
    if (it == _repeatQuests.end()) return;
    for (const auto& quest : it->second) {
        ++outCondition;
        if (quest->_progress >= quest->_tableInfo->_condition) ++outProgress;
    }
}

// Null until Init has created the groups. The pointer leads to the live list, whose contents the
// next Init replaces.
const std::vector<QuestData::RepeatQuestPtr>* QuestData::GetRepeatQuests(EQuestGroup group) const {
    auto it = _repeatQuests.find(group);
    return it == _repeatQuests.end() ? nullptr : &it->second;
}

QuestData::RepeatQuestPtr QuestData::GetRepeatQuestComplete(EQuestGroup group) const {
    auto it = _repeatQuestCompletes.find(group);
    return it == _repeatQuestCompletes.end() ? nullptr : it->second;
}
