#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _134_guide_mission_COLUMNS(X)  \
    X(_key, int32_t)

class _134_guide_mission : public TableStore<_134_guide_mission, int32_t> {
public:
    static constexpr const char* kName = "_134_guide_mission";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _134_guide_mission_COLUMNS(TABLE_FIELD)
    };
};

class _134_guide_mission_Loader final : public TableLoader<_134_guide_mission> {
public:
    _134_guide_mission_Loader();
};
