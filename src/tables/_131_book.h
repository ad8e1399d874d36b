#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _131_book_COLUMNS(X)  \
    X(_key, int32_t)

class _131_book : public TableStore<_131_book, int32_t> {
public:
    static constexpr const char* kName = "_131_book";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _131_book_COLUMNS(TABLE_FIELD)
    };
};

class _131_book_Loader final : public TableLoader<_131_book> {
public:
    _131_book_Loader();
};
