#pragma once
// Words masked in chat and refused in names; matched in lower-cased text.
#include "tables/TableFamily.h"

#define _992_StringFilter_Curse_COLUMNS(X) \
    X(_key, std::string)                   \
    X(_to, std::string)

class _992_StringFilter_Curse : public TableStore<_992_StringFilter_Curse, std::string> {
public:
    static constexpr const char* kName = "_992_StringFilter_Curse";
    struct Values {
        _992_StringFilter_Curse_COLUMNS(TABLE_FIELD)
    };
};

class _992_StringFilter_Curse_Loader final : public TableLoader<_992_StringFilter_Curse> {
public:
    _992_StringFilter_Curse_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_992_StringFilter_Curse>;
