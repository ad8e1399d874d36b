#include "tables/_137_Skins.h"

#include "tables/TableCodec.h"
#include "tables/_101_global_value.h"
#include "tables/_137_Skins_SkinExp_Grade1.h"
#include "tables/_137_Skins_SkinExp_Grade2.h"
#include "tables/_137_Skins_SkinExp_Grade3.h"

TABLE_DEFINE(_137_Skins, 10, _137_Skins_COLUMNS)

namespace tables {
namespace {
template <class Table>
std::optional<SkinLevel> FindLevel(int32_t level) {
    for (const auto* row : Table::_list())
        if (row->_level == level) return SkinLevel{row->_exp_max, row->_hp_bonus, row->_obsidian_cost};
    return std::nullopt;
}
template <class Table>
float SumUpTo(int32_t level) {
    float sum = 0.0f;
    for (const auto* row : Table::_list())
        if (row->_level <= level) sum += row->_hp_bonus;
    return sum;
}
template <class Table>
std::optional<int32_t> LargestLevel() {
    std::optional<int32_t> most;
    for (const auto* row : Table::_list())
        if (!most || row->_level > *most) most = row->_level;
    return most;
}
}  // namespace

std::vector<SkinOption> SkinOptionsAt(const _137_Skins::Values& row, int32_t level) {
    using Table_Enums::EOptionType;
    std::vector<SkinOption> options{
        {row._mainopt_type, row._mainopt_base + static_cast<float>(level) * row._mainopt_rate}};
    if (level > 4 && row._EXopt1_type != EOptionType::None)
        options.push_back({row._EXopt1_type, row._EXopt1_base});
    if (level > 9 && row._EXopt2_type != EOptionType::None)
        options.push_back({row._EXopt2_type, row._EXopt2_base});
    return options;
}

std::optional<SkinLevel> SkinLevelRow(int32_t starGrade, int32_t level) {
    switch (starGrade) {
        case 1:
            return FindLevel<_137_Skins_SkinExp_Grade1>(level);
        case 2:
            return FindLevel<_137_Skins_SkinExp_Grade2>(level);
        case 3:
            return FindLevel<_137_Skins_SkinExp_Grade3>(level);
        default:
            return std::nullopt;
    }
}

float SkinHpBonus(int32_t starGrade, int32_t level) {
    switch (starGrade) {
        case 1:
            return SumUpTo<_137_Skins_SkinExp_Grade1>(level);
        case 2:
            return SumUpTo<_137_Skins_SkinExp_Grade2>(level);
        case 3:
            return SumUpTo<_137_Skins_SkinExp_Grade3>(level);
        default:
            return 0.0f;
    }
}

bool SkinCanLevelUp(int32_t starGrade, int32_t level) {
    std::optional<int32_t> largest;
    switch (starGrade) {
        case 1:
            largest = LargestLevel<_137_Skins_SkinExp_Grade1>();
            break;
        case 2:
            largest = LargestLevel<_137_Skins_SkinExp_Grade2>();
            break;
        case 3:
            largest = LargestLevel<_137_Skins_SkinExp_Grade3>();
            break;
        default:
            break;
    }
    if (!largest || level >= *largest) return false;
    const auto* cap = _101_global_value::GetItem(1011052);
    return !cap || level < cap->_value1;
}
}  // namespace tables
