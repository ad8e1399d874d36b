#pragma once
// TableManager's class-level state, shared by its .cpp files.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "tables/ELanguage.h"
#include "tables/_102_normal_weapon.h"
#include "tables/_107_skill_level.h"
#include "tables/_109_Buff.h"

namespace tables {

// The levels of one active skill: `count` rows from `first` on in ManagerState::skillLevelRows.
struct SkillLevels {
    size_t first = 0;
    size_t count = 0;
};

// The indexes are built from rows at the end of the boot load, in the same
// open-addressed arrays as the tables' own (no node or list per key).
struct ManagerState {
    bool isDoneLoading = false;
    std::string loadFailure;
    ELanguage languageType = ELanguage::Korean;
    RowIndex<int32_t, _102_normal_weapon::Values> normalWeapons;  // by `_index`
    RowIndex<int32_t, SkillLevels> skillLevels;                   // by `_active`
    std::deque<SkillLevels> skillLevelRuns;                       // what skillLevels points at (never moves)
    std::vector<_107_skill_level::Values*> skillLevelRows;        // each active's levels in order
    RowIndex<int32_t, _109_Buff::Values> buffs;                   // by `_type`
};

ManagerState& Manager();

// The debug log of the game's own diagnostics.
void DebugLog(std::string_view message);

}  // namespace tables
