#pragma once
// Table rows the benches make by hand: a global value and a text.
#include <cstdint>

#include "tables/_101_global_value.h"
#include "tables/_991_text.h"

namespace bench_support {

inline void Global(int32_t key, int64_t value1, float value2) {
    _101_global_value::Values row{};
    row._key = key;
    row._table = 101;
    row._value1 = value1;
    row._value2 = value2;
    (void)_101_global_value::Add(row);
}

// The same text in both languages.
inline void Text(int32_t key, const char* english) {
    _991_text::Values row{};
    row._key = key;
    row._english = english;
    row._korean = english;
    (void)_991_text::Add(row);
}

}  // namespace bench_support
