#pragma once
// Constants shared across the game.
#include <cstdint>

#include "engine/base/Math.h"

struct GlobalDefines {
    static constexpr float _timeOfDay = 86400.0f;
    static constexpr float _timeOfWeek = 604800.0f;
    static constexpr int32_t _referenceResolution_x = 720;
    static constexpr int32_t _referenceResolution_y = 1280;
    // The merge board's rectangle; empty until the board sets it.
    static inline engine::Rect _mergeArea{};
    static constexpr int32_t _equipMax = 6;
    static constexpr int32_t _weaponReinforceMax_Nor = 10;
    static constexpr int32_t _weaponReinforceMax_Super = 20;
    static constexpr int32_t _weaponSkillReinforceMax_Nor = 10;
    static constexpr int32_t _weaponSkillReinforceMax_Super = 20;
    static constexpr int32_t _relicReinforceMax = 10;
    static constexpr int32_t _heroColorCount = 6;
    static constexpr float _distanceFromEnemy = 0.05f;
    static constexpr int32_t _infinityMissionCount = 10;
    static constexpr int32_t _weaponAbilitySlotCount = 2;
};

namespace InGameUtil {
// An item type and an amount.
struct CustomKeyVPair {
    int32_t type = 0;
    int32_t count = 0;
    CustomKeyVPair() = default;
    CustomKeyVPair(int32_t type_, int32_t count_) : type(type_), count(count_) {}
};
}  // namespace InGameUtil
