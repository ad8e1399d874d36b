/*
 * Defines the skin table and answers questions about a skin's level: its stat options, its level
 * row, its summed HP bonus and whether it can go up. Options come from the skin row itself, while
 * the rest comes from one of three level tables. The star grade picks that table at run time in
 * WithGradeTable, which then runs a template scan compiled for it.
 */
#include "tables/_137_Skins.h"

#include <type_traits>

#include "tables/TableCodec.h"
#include "tables/_101_global_value.h"
#include "tables/_137_Skins_SkinExp_Grade1.h"
#include "tables/_137_Skins_SkinExp_Grade2.h"
#include "tables/_137_Skins_SkinExp_Grade3.h"

TABLE_DEFINE(_137_Skins, 10, _137_Skins_COLUMNS)

namespace tables {
namespace {
// Matches the _level column, not the row key, by a linear scan. The first match in list order
// wins, and its values are copied out, so the result does not point into the store.
template <class Table>
std::optional<SkinLevel> FindLevel(int32_t level) {
    for (const auto* row : Table::_list())
        if (row->_level == level) return SkinLevel{row->_exp_max, row->_hp_bonus, row->_obsidian_cost};
    return std::nullopt;
}
// Tests every row, so the list need not be sorted. With bonuses 1, 2 and 3 at levels 1 to 3, level
// 2 gives 3; a level past the last row gives the full sum.
template <class Table>
float SumUpTo(int32_t level) {
    float sum = 0.0f;
    for (const auto* row : Table::_list())
        if (row->_level <= level) sum += row->_hp_bonus;
    return sum;
}
// An empty table gives nullopt, which SkinCanLevelUp treats as no level-up.
template <class Table>
std::optional<int32_t> LargestLevel() {
    std::optional<int32_t> most;
    for (const auto* row : Table::_list())
        if (!most || row->_level > *most) most = row->_level;
    return most;
}
// Runs f on the level table of a star grade (given as std::type_identity), or
// gives `otherwise` for a grade without one.
template <class R, class F>
R WithGradeTable(int32_t starGrade, R otherwise, F&& f) {
    // The type_identity argument carries just the table type, so no table object is made. A new
    // grade needs its case here and a table with the same column names.
    switch (starGrade) {
        case 1:
            return f(std::type_identity<_137_Skins_SkinExp_Grade1>{});
        case 2:
            return f(std::type_identity<_137_Skins_SkinExp_Grade2>{});
        case 3:
            return f(std::type_identity<_137_Skins_SkinExp_Grade3>{});
        default:
            return otherwise;
    }
}
}  // namespace

std::vector<SkinOption> SkinOptionsAt(const _137_Skins::Values& row, int32_t level) {
    using Table_Enums::EOptionType;
    // The main option is added whatever its type, so the result is never empty. Base 10 and rate
    // 0.5 give 12 at level 4.
    std::vector<SkinOption> options{
        {row._mainopt_type, row._mainopt_base + static_cast<float>(level) * row._mainopt_rate}};
    // The extra options add their fixed base and do not grow with the level.
    if (level > 4 && row._EXopt1_type != EOptionType::None)
        options.push_back({row._EXopt1_type, row._EXopt1_base});
    if (level > 9 && row._EXopt2_type != EOptionType::None)
        options.push_back({row._EXopt2_type, row._EXopt2_base});
    return options;
}

std::optional<SkinLevel> SkinLevelRow(int32_t starGrade, int32_t level) {
    // R is deduced from this argument too, so it must be a typed empty optional; a plain
    // std::nullopt would deduce a different type.
    return WithGradeTable(starGrade, std::optional<SkinLevel>{},
                          [&](auto table) { return FindLevel<typename decltype(table)::type>(level); });
}

float SkinHpBonus(int32_t starGrade, int32_t level) {
    return WithGradeTable(starGrade, 0.0f,
                          [&](auto table) { return SumUpTo<typename decltype(table)::type>(level); });
}

bool SkinCanLevelUp(int32_t starGrade, int32_t level) {
    const auto largest = WithGradeTable(starGrade, std::optional<int32_t>{}, [](auto table) {
        return LargestLevel<typename decltype(table)::type>();
    });
    // An unknown grade or an empty table ends here.
    if (!largest || level >= *largest) return false;
    const auto* cap = _101_global_value::GetItem(1011052);
    // Without the global row the table's limit alone applies. With largest level 10 and a cap of
    // 8, level 7 can go up and level 8 cannot.
    return !cap || level < cap->_value1;
}
}  // namespace tables
