#pragma once
// The one-page notice box text; only row 1 is shown.
#include "tables/TableFamily.h"

#define _001_notice_COLUMNS(X) \
    X(_key, int32_t)           \
    X(_text, std::string)

class _001_notice : public TableStore<_001_notice, int32_t> {
public:
    static constexpr const char* kName = "_001_notice";
    struct Values {
        _001_notice_COLUMNS(TABLE_FIELD)
    };
};

class _001_notice_Loader final : public TableLoader<_001_notice> {
public:
    _001_notice_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_001_notice>;
