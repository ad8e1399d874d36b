#pragma once
// Tuning constants: an integer and a float per key; the player download patches `_value1`.
#include "tables/TableFamily.h"

#define _101_global_value_COLUMNS(X) \
    X(_key, int32_t)                 \
    X(_table, int32_t)               \
    X(_index, int32_t)               \
    X(_value1, int64_t)              \
    X(_value2, float)

class _101_global_value : public TableStore<_101_global_value, int32_t> {
public:
    static constexpr const char* kName = "_101_global_value";
    struct Values {
        _101_global_value_COLUMNS(TABLE_FIELD)
    };
    // The integer and the float of a key; 0 when the table has no such row.
    static int64_t Value1(int32_t key) {
        const Values* row = GetItem(key);
        return row ? row->_value1 : 0;
    }
    static float Value2(int32_t key) {
        const Values* row = GetItem(key);
        return row ? row->_value2 : 0.0f;
    }
};

class _101_global_value_Loader final : public TableLoader<_101_global_value> {
public:
    _101_global_value_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_101_global_value>;
