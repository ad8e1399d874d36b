#pragma once
// What the progress sync reads from features that are not there yet: the quest
// periods and the normal-weapon maker. Those features set the hooks when they
// start; until then the sync sees no quests (tokens 0, not loaded) and a maker at 0.
#include <cstdint>
#include <functional>

namespace state_links {

struct QuestPeriods {
    int32_t daily = 0;   // QuestData.pDateDailyCrypto
    int32_t weekly = 0;  // QuestData.pDateWeeklyCrypto
};

struct MakerState {
    int32_t normalCreateCur = 0;  // WeaponData.GetNormalCreateCur
    double normalTimeCur = 0;     // WeaponData.GetNormalTimeCur
};

struct Links {
    std::function<bool()> questIsInit;
    std::function<QuestPeriods()> questPeriods;
    // The quest data takes the new period (and the quest screen refreshes when shown).
    std::function<void(int32_t token, int64_t passedSeconds)> refreshDaily;
    std::function<void(int32_t token, int64_t passedSeconds)> refreshWeekly;
    std::function<MakerState()> makerState;
};

// The hooks; a world reset empties them.
Links& Set();

bool QuestIsInit();
QuestPeriods CurrentQuestPeriods();
MakerState CurrentMakerState();

}  // namespace state_links
