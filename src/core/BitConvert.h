#pragma once
// Bit-for-bit conversion between a 32-bit enumeration and its integer; no range check,
// so an integer that names no member survives the round trip unchanged.
#include <bit>
#include <cstdint>
#include <type_traits>

namespace Tarnwick {

template <class T>
concept Enum32 = std::is_enum_v<T> && sizeof(T) == sizeof(int32_t);

struct BitConvert {
    template <Enum32 T>
    static constexpr int32_t Enum32ToInt(T e) {
        return std::bit_cast<int32_t>(e);
    }
    template <Enum32 T>
    static constexpr T IntToEnum32(int32_t value) {
        return std::bit_cast<T>(value);
    }
};

}  // namespace Tarnwick
