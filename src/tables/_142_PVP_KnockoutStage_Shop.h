#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _142_PVP_KnockoutStage_Shop_COLUMNS(X)  \
    X(_key, int32_t)

class _142_PVP_KnockoutStage_Shop : public TableStore<_142_PVP_KnockoutStage_Shop, int32_t> {
public:
    static constexpr const char* kName = "_142_PVP_KnockoutStage_Shop";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _142_PVP_KnockoutStage_Shop_COLUMNS(TABLE_FIELD)
    };
};

class _142_PVP_KnockoutStage_Shop_Loader final : public TableLoader<_142_PVP_KnockoutStage_Shop> {
public:
    _142_PVP_KnockoutStage_Shop_Loader();
};
