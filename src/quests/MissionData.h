#pragma once
// Guide and hard mission progress and the two graduation flags.
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

class ReplyReader;
namespace Table_Enums {
enum class EQuestType : int32_t;
}

class MissionData {
public:
    struct Item {
        bool _isComplete = false;
        bool _isTakeReward = false;
    };
    struct HardItem {
        int32_t _progress = 0;
        bool _isTakeReward = false;
    };

    void Init() {
        _items.clear();
        _hardItems.clear();
        _isGraduation = false;
        _isGraduation_Hard = false;
    }
    struct Record {
        std::vector<std::pair<int32_t, Item>> items;
        std::vector<std::pair<int32_t, HardItem>> hardItems;
        bool isGraduation = false, isGraduation_Hard = false;
    };
    // The player download's "missions", "mission_hard" and the "is_done" of
    // "mission_graduation" and "mission_hard_graduation".
    static Record Read(const ReplyReader& reply);
    // Init, then the record.
    void Apply(const Record& r);
    void Tick_Slow(double) {}
    // Adds to the progress of the hard mission whose condition is `type` (its table
    // row); nothing when the table has none. Until the missions are built, the
    // progress is only counted here: nothing is sent or checked for completion.
    void AddHardMissionProgress(Table_Enums::EQuestType type, int32_t amount);
    // Raises that hard mission's progress to `value`, never lowering it; counted like
    // AddHardMissionProgress until the missions are built.
    void SetHardMissionProgress(Table_Enums::EQuestType type, int32_t value);
    bool pIsGraduation() const { return _isGraduation; }
    // Whether the guide mission of that key is complete; false for one without a record.
    bool GetIsComplete(int32_t key) const {
        auto it = _items.find(key);
        return it != _items.end() && it->second._isComplete;
    }
    bool pIsGraduation_Hard() const { return _isGraduation_Hard; }

    // A hard-mission kind switched off for this run (the coupon mission where coupons are
    // not offered): its table row stays, but it has no record, takes no progress and is
    // left out of the list, as though the table had no row of that kind.
    void HideHardMissionType(Table_Enums::EQuestType type);
    bool IsHardMissionTypeHidden(Table_Enums::EQuestType type) const {
        return _hiddenHardTypes.contains(type);
    }
    // The hard missions in table order with their records, without the hidden kinds.
    struct HardEntry {
        int32_t key = 0;
        Table_Enums::EQuestType type{};
        HardItem item;
    };
    std::vector<HardEntry> HardItemList() const;

    std::map<int32_t, Item> _items;
    std::map<int32_t, HardItem> _hardItems;
    bool _isGraduation = false;
    bool _isGraduation_Hard = false;

private:
    void DropHiddenHardItems();
    // Kept through Init: the switch is for the run, as the channel configuration is.
    std::set<Table_Enums::EQuestType> _hiddenHardTypes;
};
