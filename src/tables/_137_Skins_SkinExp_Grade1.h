#pragma once
// Levels of 1-star skins: experience, HP bonus and level-up price.
#include "tables/TableFamily.h"

#define _137_Skins_SkinExp_Grade1_COLUMNS(X) \
    X(_key, int32_t)                         \
    X(_level, int32_t)                       \
    X(_exp_max, int32_t)                     \
    X(_hp_bonus, float)                      \
    X(_obsidian_cost, int32_t)

class _137_Skins_SkinExp_Grade1 : public TableStore<_137_Skins_SkinExp_Grade1, int32_t> {
public:
    static constexpr const char* kName = "_137_Skins_SkinExp_Grade1";
    struct Values {
        _137_Skins_SkinExp_Grade1_COLUMNS(TABLE_FIELD)
    };
};

class _137_Skins_SkinExp_Grade1_Loader final : public TableLoader<_137_Skins_SkinExp_Grade1> {
public:
    _137_Skins_SkinExp_Grade1_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_137_Skins_SkinExp_Grade1>;
