#pragma once
// The languages of the texts; the number is what the "LANGUAGE" preference stores.
// Any other number behaves like None.
#include <cstdint>

enum class ELanguage : int32_t {
    None = 0,
    Korean = 1,
    English = 2,
    Japanese = 3,
    German = 4,
    Chinese_Simplified = 5,
    Chinese_Traditional = 6,
    Vietnamese = 7,
    Thai = 8,
    Russian = 9,
    Italian = 10,
    French = 11,
    Spanish = 12,
    Portuguese = 13,
};
