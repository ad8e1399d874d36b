#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _106_skill_COLUMNS(X)  \
    X(_key, int32_t)

class _106_skill : public TableStore<_106_skill, int32_t> {
public:
    static constexpr const char* kName = "_106_skill";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _106_skill_COLUMNS(TABLE_FIELD)
    };
};

class _106_skill_Loader final : public TableLoader<_106_skill> {
public:
    _106_skill_Loader();
};
