#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _114_lab_Gem_COLUMNS(X)  \
    X(_key, int32_t)

class _114_lab_Gem : public TableStore<_114_lab_Gem, int32_t> {
public:
    static constexpr const char* kName = "_114_lab_Gem";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _114_lab_Gem_COLUMNS(TABLE_FIELD)
    };
};

class _114_lab_Gem_Loader final : public TableLoader<_114_lab_Gem> {
public:
    _114_lab_Gem_Loader();
};
