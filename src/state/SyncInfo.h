#pragma once
// One batch of progress deltas under a consecutive sync id. The request and the
// save file name four members differently (see the field list in SyncInfo.cpp).
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "engine/data/Json.h"

class SyncInfo {
public:
    SyncInfo(int64_t syncIndex, int32_t questDateDailyCrypto, int32_t questDateWeeklyCrypto);

    // A batch from its save form. The quest members may be absent: the tokens then
    // default to the given current ones and the lists to empty. Anything else missing
    // or of the wrong kind refuses the map.
    static engine::Result<SyncInfo> FromSaved(const engine::json::OrderedJson& saved,
                                              int32_t currentDailyCrypto, int32_t currentWeeklyCrypto);

    // The save form, members in save order.
    engine::json::OrderedJson GetData() const;
    // The "/sync_infos" form without the maker's state, members in request order.
    engine::json::OrderedJson GetRequestData() const;

    bool IsChanged() const;

    // The save keys of the 64-bit members (numbers and lists): the save file keeps
    // them as 64-bit integers even when a value would fit 32 bits.
    static const std::set<std::string, std::less<>>& WideSaveKeys();

    int64_t _syncID = 0;
    int32_t _addStage = 0;
    int64_t _addGold = 0;
    int64_t _addDropedSoul = 0;
    std::vector<int64_t> _goldLevelUpInfos;  // pairs [server id, levels]
    std::vector<int64_t> _soulLevelUpInfos;  // triples [server id, levels, soul]
    std::vector<int32_t> _norWeaponChanges;
    int32_t _tresureBoxCount = 0;
    std::vector<int64_t> _treasureBox_Gem;
    std::vector<int64_t> _treasureBox_Obsidian;
    int32_t _questDateDailyCrypto = 0;
    int32_t _questDateWeeklyCrypto = 0;
    std::vector<int32_t> _questDaily;  // pairs [quest key, progress]
    std::vector<int32_t> _questWeekly;
    std::vector<int32_t> _questAchievement;
    std::vector<int32_t> _hardMission;
};
