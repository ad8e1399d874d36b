#pragma once
// The queue of progress deltas the server has not confirmed yet: batches under
// consecutive sync ids, the last one open for new deltas. Flushed every 300 s,
// once more before the day ends, and first by every operation the server decides.
//
// The list is never left empty by these operations: an empty list would have no
// open batch, and every recorder would drop the session's progress silently.
#include <cstdint>
#include <vector>

#include "engine/base/Result.h"
#include "engine/data/Json.h"
#include "state/SyncInfo.h"
#include "tables/Table_Enums.h"

class GameData;

class SyncData {
public:
    static constexpr double _syncTimeMax = 300.0;
    // The end-of-day flush goes out when less than this much of the day is left.
    static constexpr double kLastSyncOfDaySeconds = 600.0;

    // One empty open batch with sync id 0 and quest tokens 0.
    void Init(GameData* gameData = nullptr);

    const std::vector<SyncInfo>& pSyncInfos() const { return _syncInfos; }
    bool IsChaned() const;
    // The open batch; none only when the list is empty.
    SyncInfo* GetLastSyncInfo();

    // --- recorders (on the open batch)
    void AddStage(int32_t stage);
    void AddGold(int64_t gold);
    void AddDropedSoul(int64_t dropedSoul);
    void AddGoldLevelUpInfo(int64_t serverID, int32_t addLevel);
    void AddSoulLevelUpInfo(int64_t serverID, int32_t addLevel, int64_t needSoul);
    void AddNorWeaponChangeValue(int32_t value);
    void AddNorWeaponChangeValue(int32_t value_1, int32_t value_2);
    void AddTresureCount();
    void AddTreasureBox_Gem(int64_t value);
    void AddTreasureBox_Obsidian(int64_t value);
    void AddQuestProgress(Table_Enums::EQuestGroup group, int32_t key, int32_t progress);
    void AddHardMissionProgress(int32_t key, int32_t progress);

    // What a rebirth leaves: no gold and no gold levels in any held batch.
    void ClearGold();

    // --- queue upkeep for the login sequence and the flush
    // Drops batches below `syncID` (the server has them); an emptied list gets a
    // fresh open batch with that id.
    void RemoveBelow(int64_t syncID);
    // Drops batches up to `lastSyncID` (confirmed); an emptied list gets a fresh
    // open batch with the id after it.
    void RemoveConfirmed(int64_t lastSyncID);
    // Discards every batch and opens a fresh one with `nextSyncID`: what a refused or
    // abandoned queue leaves, so progress recording goes on.
    void ClearInfos(int64_t nextSyncID);
    // Whether the batches carry `firstSyncID`, `firstSyncID` + 1, ... in order.
    bool IsContinuousFrom(int64_t firstSyncID) const;

    // The "/sync_infos" body for the held batches, after dropping an unchanged open
    // batch; then opens the next batch. Returns none when nothing is held.
    std::optional<engine::json::OrderedJson> TakeFlushBody();
    // The server moved to a new quest period: every held batch takes its token and
    // forgets the period's progress.
    void OnQuestDailyRefreshed(int32_t token);
    void OnQuestWeeklyRefreshed(int32_t token);
    // A fresh quest download: a batch of another (or no) period takes the current token
    // and forgets that period's progress; a pair list cut in half is dropped.
    void OnQuestDownloaded(int32_t dailyToken, int32_t weeklyToken);

    // --- ticks
    void Tick(float) {}
    void Tick_Slow(double unscaleDeltaTime);
    void OnPassedTime(int32_t) {}
    void OnChangeDay() { _isLastSyncInToDay = false; }

    // --- local save
    void Save(engine::json::OrderedJson& saveData) const;
    // Refuses the whole list, changing nothing, when any batch is unreadable.
    engine::Status Load(const engine::json::OrderedJson& saveData, int32_t version);

    double _syncTimeCur = 0;
    bool _isLastSyncInToDay = false;

private:
    SyncInfo MakeBatch(int64_t syncID) const;
    static void AddPair(std::vector<int32_t>& list, int32_t key, int32_t progress);

    GameData* _gameData = nullptr;
    std::vector<SyncInfo> _syncInfos;
};
