#pragma once
// TableManager's class-level state, shared by its .cpp files.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tables/ELanguage.h"
#include "tables/_102_normal_weapon.h"
#include "tables/_107_skill_level.h"
#include "tables/_109_Buff.h"

namespace tables {

struct ManagerState {
    bool isDoneLoading = false;
    std::string loadFailure;
    ELanguage languageType = ELanguage::Korean;
    std::unordered_map<int32_t, _102_normal_weapon::Values*> normalWeapons;  // by `_index`
    std::unordered_map<int32_t, std::vector<_107_skill_level::Values*>>
        skillLevels;                                        // by `_active`, in level order
    std::unordered_map<int32_t, _109_Buff::Values*> buffs;  // by `_type`
};

ManagerState& Manager();

// The debug log of the game's own diagnostics.
void DebugLog(std::string_view message);

}  // namespace tables
