#pragma once
// A table that declares only its key, for the tests of how such a table refuses files.
#include "tables/TableFamily.h"

#define _901_pending_probe_COLUMNS(X) X(_key, int32_t)

class _901_pending_probe : public TableStore<_901_pending_probe, int32_t> {
public:
    static constexpr const char* kName = "_901_pending_probe";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _901_pending_probe_COLUMNS(TABLE_FIELD)
    };
};

class _901_pending_probe_Loader final : public TableLoader<_901_pending_probe> {
public:
    _901_pending_probe_Loader();
};
