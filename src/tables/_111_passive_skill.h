#pragma once
// Passive skills that ego weapons unlock as they level up.
#include "tables/TableFamily.h"

#define _111_passive_skill_COLUMNS(X)     \
    X(_key, int32_t)                      \
    X(_table, int32_t)                    \
    X(_index, int32_t)                    \
    X(_ex, int32_t)                       \
    X(_target, Table_Enums::ETarget_Type) \
    X(_buff, Table_Enums::EBuffType)      \
    X(_buff_params, std::array<float, 5>)

class _111_passive_skill : public TableStore<_111_passive_skill, int32_t> {
public:
    static constexpr const char* kName = "_111_passive_skill";
    struct Values {
        _111_passive_skill_COLUMNS(TABLE_FIELD)
    };
};

class _111_passive_skill_Loader final : public TableLoader<_111_passive_skill> {
public:
    _111_passive_skill_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_111_passive_skill>;
