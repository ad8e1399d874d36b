#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _111_passive_skill_COLUMNS(X)  \
    X(_key, int32_t)

class _111_passive_skill : public TableStore<_111_passive_skill, int32_t> {
public:
    static constexpr const char* kName = "_111_passive_skill";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _111_passive_skill_COLUMNS(TABLE_FIELD)
    };
};

class _111_passive_skill_Loader final : public TableLoader<_111_passive_skill> {
public:
    _111_passive_skill_Loader();
};
