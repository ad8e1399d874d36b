#pragma once
// Guide missions (four classes worked through in order, each mission opened by the taken
// reward of the one before it) and hard missions (counters of one kind each, from a best
// stage on), with the two graduation flags. Checkers and windows hold the items; a table
// build replaces every item.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "tables/_134_guide_mission.h"
#include "tables/_140_hard_mission.h"

class ReplyReader;
class GameData;
class SyncData;

class MissionData {
public:
    using EQuestType = Table_Enums::EQuestType;

    class Item {
    public:
        const _134_guide_mission::Values* _tableInfo = nullptr;
        bool _isOpen = false;
        bool _isTakeReward = false;
        int32_t _progress = 0;
        bool pIsComplete() const { return _progress >= _tableInfo->_condition; }
    };
    class HardItem {
    public:
        const _140_hard_mission::Values* _tableInfo = nullptr;
        bool _isTakeReward = false;
        int32_t _progress = 0;
        bool pIsComplete() const { return _progress >= _tableInfo->_condition; }
    };
    using ItemPtr = std::shared_ptr<Item>;
    using HardItemPtr = std::shared_ptr<HardItem>;

    // --- the player download's "missions", "mission_hard" and both "is_done" flags,
    // read whole before anything is applied
    struct ItemRecord {
        int32_t mission_id = 0;
        bool is_complete = false, is_take_reward = false;
    };
    struct HardRecord {
        int32_t mission_id = 0, progress = 0;
        bool is_take_reward = false;
    };
    struct Record {
        std::vector<ItemRecord> items;
        std::vector<HardRecord> hardItems;
        bool isGraduation = false, isGraduation_Hard = false;
    };
    static Record Read(const ReplyReader& reply);

    // The table build: every mission closed, untaken and at 0.
    void Init();
    // The table build, then the download.
    void Init(const std::vector<ItemRecord>& jsonItems, const std::vector<HardRecord>& jsonHardItems,
              bool isGraduation, bool isGraduation_Hard);
    void Apply(const Record& r) { Init(r.items, r.hardItems, r.isGraduation, r.isGraduation_Hard); }
    void Tick_Slow(double) {}

    ItemPtr GetItem(EQuestType type) const;
    HardItemPtr GetHardItem(EQuestType type) const;
    void RefreshClassItemProgress();
    bool GetIsAllClear() const;
    void GetProgress(int32_t& progress, int32_t& max) const;
    bool GetIsComplete(int32_t key) const;
    bool GetIsAbleToTakeReward() const;
    bool GetIsAllClear_Hard() const;
    void GetProgress_Hard(int32_t& progress, int32_t& max) const;
    bool GetIsComplete_Hard(int32_t key) const;
    bool GetIsAbleToTakeReward_Hard() const;
    bool GetIsAbleToTakeReward_ForHard() const { return GetIsAbleToTakeReward_Hard(); }

    // Both count only from the best stage of global value 1011053 on and until the hard
    // graduation; `progress` below 1 changes nothing.
    void AddHardMissionProgress(EQuestType type, int32_t progress);
    // Raises, never lowers; only a rise is queued.
    void SetHardMissionProgress(EQuestType type, int32_t progress);
    // The record kinds from the account state: relics, laboratory, infinity, mine, stage.
    void AutoSetHardMissionProgresses();

    // A hard-mission kind switched off for the run (the coupon mission where coupons are
    // not offered): its table row stays, but every hard collection and count leaves it out.
    void HideHardMissionType(EQuestType type);
    bool IsHardMissionTypeHidden(EQuestType type) const { return _hiddenHardTypes.contains(type); }

    bool pIsGraduation() const { return _isGraduation; }
    void pIsGraduation(bool value) { _isGraduation = value; }
    // The graduation asked for and not answered yet: the server ends the beginner maker
    // with it, so the client's makes none from then on.
    bool pIsGraduationAsked() const { return _isGraduationAsked; }
    void pIsGraduationAsked(bool value) { _isGraduationAsked = value; }
    bool pIsGraduation_Hard() const { return _isGraduation_Hard; }
    void pIsGraduation_Hard(bool value) { _isGraduation_Hard = value; }
    int32_t pCurrentClass() const { return _currentClass; }
    void pCurrentClass(int32_t value) { _currentClass = value; }
    const std::vector<ItemPtr>& pItems() const { return _items; }
    const std::map<int32_t, ItemPtr>& pDicItem() const { return _dicItem; }
    std::vector<HardItemPtr>& pHardItems() { return _hardItems; }
    const std::vector<HardItemPtr>& pHardItems() const { return _hardItems; }
    const std::map<int32_t, HardItemPtr>& pDicHardItem() const { return _dicHardItem; }
    const std::map<EQuestType, HardItemPtr>& pDicHardItemForType() const { return _dicHardItemForType; }

    // The class-complete kinds, one a class.
    static bool IsClassComplete(EQuestType type) {
        return type >= EQuestType::Class1_Complete && type <= EQuestType::Class4_Complete;
    }
    static constexpr int32_t kHardStageKey = 1011053;
    // The mission complete from every login on.
    static constexpr int32_t kAlwaysCompleteKey = 2;

private:
    // The gate both hard-progress operations share; the item, or none.
    HardItem* HardGate(EQuestType type, int32_t progress) const;

    bool _isGraduation = false;
    bool _isGraduationAsked = false;
    bool _isGraduation_Hard = false;
    std::vector<ItemPtr> _items;
    std::map<int32_t, ItemPtr> _dicItem;
    std::vector<HardItemPtr> _hardItems;
    std::map<int32_t, HardItemPtr> _dicHardItem;
    std::map<EQuestType, HardItemPtr> _dicHardItemForType;
    int32_t _currentClass = 1;
    GameData* _gameData = nullptr;
    SyncData* _syncData = nullptr;
    // Kept through Init: the switch is for the run, as the channel configuration is.
    std::set<EQuestType> _hiddenHardTypes;
};
