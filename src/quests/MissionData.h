#pragma once
// Guide and hard mission progress and the two graduation flags.
#include <cstdint>
#include <map>

#include "engine/data/Json.h"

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
    void Init(const engine::json::Json& items, const engine::json::Json& hardItems, bool isGraduation,
              bool isGraduation_Hard);
    void Tick_Slow(double) {}
    bool pIsGraduation() const { return _isGraduation; }
    bool pIsGraduation_Hard() const { return _isGraduation_Hard; }

    std::map<int32_t, Item> _items;
    std::map<int32_t, HardItem> _hardItems;
    bool _isGraduation = false;
    bool _isGraduation_Hard = false;
};
