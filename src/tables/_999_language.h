#pragma once
// Language names; loaded with the rest, read by nothing.
#include "tables/TableFamily.h"

#define _999_language_COLUMNS(X)         \
    X(_key, int32_t)                     \
    X(_korean, std::string)              \
    X(_english, std::string)             \
    X(_chinese_traditional, std::string) \
    X(_chinese_simplified, std::string)  \
    X(_japanese, std::string)

class _999_language : public TableStore<_999_language, int32_t> {
public:
    static constexpr const char* kName = "_999_language";
    struct Values {
        _999_language_COLUMNS(TABLE_FIELD)
    };
};

class _999_language_Loader final : public TableLoader<_999_language> {
public:
    _999_language_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_999_language>;
