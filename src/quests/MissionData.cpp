#include "quests/MissionData.h"

namespace {
bool Flag(const engine::json::Json& item, const char* key) {
    auto it = item.find(key);
    if (it == item.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    return it->is_number() && it->get<double>() != 0;
}
}  // namespace

void MissionData::Init(const engine::json::Json& items, const engine::json::Json& hardItems,
                       bool isGraduation, bool isGraduation_Hard) {
    Init();
    for (const auto& item : items) {
        if (!item.is_object()) continue;
        auto& m = _items[item.value("mission_id", 0)];
        m._isComplete = Flag(item, "is_complete");
        m._isTakeReward = Flag(item, "is_take_reward");
    }
    for (const auto& item : hardItems) {
        if (!item.is_object()) continue;
        auto& m = _hardItems[item.value("mission_id", 0)];
        m._progress = item.value("progress", 0);
        m._isTakeReward = Flag(item, "is_take_reward");
    }
    _isGraduation = isGraduation;
    _isGraduation_Hard = isGraduation_Hard;
}
