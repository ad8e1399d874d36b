#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _139_ability_COLUMNS(X)  \
    X(_key, int32_t)

class _139_ability : public TableStore<_139_ability, int32_t> {
public:
    static constexpr const char* kName = "_139_ability";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _139_ability_COLUMNS(TABLE_FIELD)
    };
};

class _139_ability_Loader final : public TableLoader<_139_ability> {
public:
    _139_ability_Loader();
};
