#pragma once
// Guide and hard mission progress and the two graduation flags.
#include <cstdint>
#include <map>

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
    bool pIsGraduation_Hard() const { return _isGraduation_Hard; }

    std::map<int32_t, Item> _items;
    std::map<int32_t, HardItem> _hardItems;
    bool _isGraduation = false;
    bool _isGraduation_Hard = false;
};
