#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _140_hard_mission_COLUMNS(X)  \
    X(_key, int32_t)

class _140_hard_mission : public TableStore<_140_hard_mission, int32_t> {
public:
    static constexpr const char* kName = "_140_hard_mission";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _140_hard_mission_COLUMNS(TABLE_FIELD)
    };
};

class _140_hard_mission_Loader final : public TableLoader<_140_hard_mission> {
public:
    _140_hard_mission_Loader();
};
