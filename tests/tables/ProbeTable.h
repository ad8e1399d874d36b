#pragma once
// A table of every stored word, declared only for the tests, plus helpers that
// make table files by hand.
#include <cstring>
#include <string>
#include <vector>

#include "tables/TableFamily.h"

#define _900_probe_COLUMNS(X)          \
    X(_key, int32_t)                   \
    X(_i8, int8_t)                     \
    X(_u8, uint8_t)                    \
    X(_i16, int16_t)                   \
    X(_u16, uint16_t)                  \
    X(_u32, uint32_t)                  \
    X(_i64, int64_t)                   \
    X(_f32, float)                     \
    X(_f64, double)                    \
    X(_flag, bool)                     \
    X(_text, std::string)              \
    X(_item, Table_Enums::EItemType)   \
    X(_mon, std::array<int32_t, 3>)    \
    X(_rates, std::array<float, 2>)    \
    X(_counts, std::array<uint8_t, 2>) \
    X(_open, std::array<Table_Enums::EItemType, 2>)

class _900_probe : public TableStore<_900_probe, int32_t> {
public:
    static constexpr const char* kName = "_900_probe";
    struct Values {
        _900_probe_COLUMNS(TABLE_FIELD)
    };
};

class _900_probe_Loader final : public TableLoader<_900_probe> {
public:
    _900_probe_Loader();
};

// Builds the plain form of a table file byte by byte.
class Plain {
public:
    std::vector<uint8_t> bytes;

    template <class T>
    Plain& Put(T v) {
        const auto at = bytes.size();
        bytes.resize(at + sizeof(T));
        std::memcpy(bytes.data() + at, &v, sizeof(T));
        return *this;
    }
    Plain& Raw(std::initializer_list<uint8_t> raw) {
        bytes.insert(bytes.end(), raw);
        return *this;
    }
    // A text with a one-byte length prefix (under 128 bytes).
    Plain& Text(std::string_view text) {
        bytes.push_back(static_cast<uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // One probe row with the given key and flag byte, all else zero or empty.
    Plain& ProbeRow(int32_t key, uint8_t flag = 0, std::string_view text = "") {
        Put<int32_t>(key).Put<int8_t>(0).Put<uint8_t>(0).Put<int16_t>(0).Put<uint16_t>(0).Put<uint32_t>(0);
        Put<int64_t>(0).Put<float>(0).Put<double>(0).Raw({flag}).Text(text).Put<int32_t>(0);
        Put<int32_t>(0).Put<int32_t>(0).Put<int32_t>(0).Put<float>(0).Put<float>(0).Raw({0, 0});
        Put<int32_t>(0).Put<int32_t>(0);
        return *this;
    }
};
