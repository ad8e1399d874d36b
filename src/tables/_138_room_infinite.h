#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _138_room_infinite_COLUMNS(X)  \
    X(_key, int32_t)

class _138_room_infinite : public TableStore<_138_room_infinite, int32_t> {
public:
    static constexpr const char* kName = "_138_room_infinite";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _138_room_infinite_COLUMNS(TABLE_FIELD)
    };
};

class _138_room_infinite_Loader final : public TableLoader<_138_room_infinite> {
public:
    _138_room_infinite_Loader();
};
