#pragma once
// What the progress sync reads from features that are not there yet: the quest
// periods and the normal-weapon maker. Those features set the hooks when they
// start; until then the sync sees no quests (tokens 0, not loaded) and the maker of
// the account's own weapon data.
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

    // The weapon model's own operations, once it exists: one normal weapon of that
    // key on the merge board (announced by the model), and the party's attack power.
    std::function<void(int32_t weaponKey)> createNormalWeapon;
    std::function<int64_t()> teamAttPower;
    // The guild feature's forced refresh and the banner advert's switch.
    std::function<void()> forceGuildRefresh;
    std::function<void(bool show)> showBanner;
};

// The hooks; a world reset empties them.
Links& Set();

bool QuestIsInit();
QuestPeriods CurrentQuestPeriods();
MakerState CurrentMakerState();
void CreateNormalWeapon(int32_t weaponKey);
int64_t TeamAttPower();
void ForceGuildRefresh();
void ShowBanner(bool show);

}  // namespace state_links
