#pragma once
// Hero skins; the use, sale and weight columns are overwritten by the server.
#include <optional>

#include "tables/TableFamily.h"

#define _137_Skins_COLUMNS(X)                  \
    X(_key, int32_t)                           \
    X(_use, int32_t)                           \
    X(_new, int32_t)                           \
    X(_star_grade, int32_t)                    \
    X(_order, int32_t)                         \
    X(_name, int32_t)                          \
    X(_weight_N, int32_t)                      \
    X(_total_weight_N, int32_t)                \
    X(_weight_L, int32_t)                      \
    X(_total_weight_L, int32_t)                \
    X(_mainopt_type, Table_Enums::EOptionType) \
    X(_mainopt_base, float)                    \
    X(_mainopt_rate, float)                    \
    X(_EXopt1_type, Table_Enums::EOptionType)  \
    X(_EXopt1_base, float)                     \
    X(_EXopt2_type, Table_Enums::EOptionType)  \
    X(_EXopt2_base, float)                     \
    X(_skin_template_path2, std::string)       \
    X(_skin_ui_path2, std::string)             \
    X(_sell_begin, std::string)                \
    X(_sell_finish, std::string)               \
    X(_sell_begin_remains, int32_t)            \
    X(_sell_finish_remains, int32_t)

class _137_Skins : public TableStore<_137_Skins, int32_t> {
public:
    static constexpr const char* kName = "_137_Skins";
    struct Values {
        _137_Skins_COLUMNS(TABLE_FIELD)
    };
};

class _137_Skins_Loader final : public TableLoader<_137_Skins> {
public:
    _137_Skins_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_137_Skins>;

namespace tables {
struct SkinOption {
    Table_Enums::EOptionType type = Table_Enums::EOptionType::None;
    float value = 0.0f;
};
// The stat options of a skin at a level: the main option grown per level, the
// first extra option from level 5 and the second from level 10, each unless None.
std::vector<SkinOption> SkinOptionsAt(const _137_Skins::Values& row, int32_t level);

// One row of the level table of a star grade (1 to 3).
struct SkinLevel {
    int32_t exp_max = 0;
    float hp_bonus = 0.0f;
    int32_t obsidian_cost = 0;
};
// The row of `level` in the grade's level table; none for another grade or level.
std::optional<SkinLevel> SkinLevelRow(int32_t starGrade, int32_t level);
// The HP bonus of a skin at a level: the sum over its table's rows up to that level.
float SkinHpBonus(int32_t starGrade, int32_t level);
// The level-up is offered below the table's largest level and below global value 1011052.
bool SkinCanLevelUp(int32_t starGrade, int32_t level);
}  // namespace tables
