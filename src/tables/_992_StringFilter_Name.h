#pragma once
// Further words refused in player and guild names.
#include "tables/TableFamily.h"

#define _992_StringFilter_Name_COLUMNS(X) X(_key, std::string)

class _992_StringFilter_Name : public TableStore<_992_StringFilter_Name, std::string> {
public:
    static constexpr const char* kName = "_992_StringFilter_Name";
    struct Values {
        _992_StringFilter_Name_COLUMNS(TABLE_FIELD)
    };
};

class _992_StringFilter_Name_Loader final : public TableLoader<_992_StringFilter_Name> {
public:
    _992_StringFilter_Name_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_992_StringFilter_Name>;
