#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _127_quest_COLUMNS(X)  \
    X(_key, int32_t)

class _127_quest : public TableStore<_127_quest, int32_t> {
public:
    static constexpr const char* kName = "_127_quest";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _127_quest_COLUMNS(TABLE_FIELD)
    };
};

class _127_quest_Loader final : public TableLoader<_127_quest> {
public:
    _127_quest_Loader();
};
