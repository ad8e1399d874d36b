#pragma once
// Arithmetic with defined results where C++ leaves them undefined: the game's
// integers wrap on overflow and float to int truncates toward zero.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

namespace engine::num {

// Nearest integer value, ties to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// NaN and infinities come back unchanged.
float RoundHalfEven(float x);
double RoundHalfEven(double x);

template <class T>
concept WrapInt = std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>;

// Two's-complement wrapping arithmetic (INT32_MAX + 1 == INT32_MIN).
template <WrapInt T>
constexpr T WrapAdd(T a, T b) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(a) + static_cast<U>(b));
}
template <WrapInt T>
constexpr T WrapSub(T a, T b) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(a) - static_cast<U>(b));
}
template <WrapInt T>
constexpr T WrapMul(T a, T b) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(a) * static_cast<U>(b));
}
// -INT_MIN wraps to INT_MIN.
template <WrapInt T>
constexpr T WrapNeg(T a) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(U{0} - static_cast<U>(a));
}

// Results that fit, or nothing.
template <WrapInt T>
constexpr std::optional<T> CheckedAdd(T a, T b) {
    T r{};
    if (__builtin_add_overflow(a, b, &r)) return std::nullopt;
    return r;
}
template <WrapInt T>
constexpr std::optional<T> CheckedSub(T a, T b) {
    T r{};
    if (__builtin_sub_overflow(a, b, &r)) return std::nullopt;
    return r;
}
template <WrapInt T>
constexpr std::optional<T> CheckedMul(T a, T b) {
    T r{};
    if (__builtin_mul_overflow(a, b, &r)) return std::nullopt;
    return r;
}

// Results held at the type's limits instead of wrapping (for counters and currencies).
template <WrapInt T>
constexpr T SaturatingAdd(T a, T b) {
    if (auto r = CheckedAdd(a, b)) return *r;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}
template <WrapInt T>
constexpr T SaturatingSub(T a, T b) {
    if (auto r = CheckedSub(a, b)) return *r;
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}
template <WrapInt T>
constexpr T SaturatingMul(T a, T b) {
    if (auto r = CheckedMul(a, b)) return *r;
    return (a < 0) != (b < 0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

// Division and remainder without the two undefined cases: a zero divisor gives
// `fallback`; MIN / -1 wraps to MIN and MIN % -1 is 0.
template <WrapInt T>
constexpr T DivOr(T a, T b, T fallback) {
    if (b == 0) return fallback;
    if (b == -1) return WrapNeg(a);
    return a / b;
}
template <WrapInt T>
constexpr T ModOr(T a, T b, T fallback) {
    if (b == 0) return fallback;
    if (b == -1) return 0;
    return a % b;
}

// Narrowing that holds the value at the target's limits.
constexpr int32_t ClampToInt32(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

// Float to integer, truncating toward zero. NaN gives 0; values beyond the
// target's range saturate at its limits (where a plain cast is undefined).
namespace detail {
template <class Int>
constexpr Int Trunc(double x) {
    if (x != x) return 0;  // NaN
    // The limits of Int as doubles: min is exact (-2^k); max + 1 is exact (2^k).
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double beyond = -lowest;
    if (x <= lowest) return std::numeric_limits<Int>::min();
    if (x >= beyond) return std::numeric_limits<Int>::max();
    return static_cast<Int>(x);
}
}  // namespace detail
// Inline: the battle converts a few products per fighter and frame.
constexpr int32_t TruncToInt32(double x) {
    return detail::Trunc<int32_t>(x);
}
constexpr int64_t TruncToInt64(double x) {
    return detail::Trunc<int64_t>(x);
}
inline int32_t TruncToInt32(float x) {
    return TruncToInt32(static_cast<double>(x));
}
inline int64_t TruncToInt64(float x) {
    return TruncToInt64(static_cast<double>(x));
}

// Round half to even, then convert as TruncTo* does.
inline int32_t RoundToInt32(float x) {
    return TruncToInt32(RoundHalfEven(x));
}
inline int32_t RoundToInt32(double x) {
    return TruncToInt32(RoundHalfEven(x));
}
inline int64_t RoundToInt64(double x) {
    return TruncToInt64(RoundHalfEven(x));
}

// Integer bounds of a float: floor and ceiling, converted as TruncTo* does.
inline int32_t FloorToInt32(double x) {
    return TruncToInt32(std::floor(x));
}
inline int32_t CeilToInt32(double x) {
    return TruncToInt32(std::ceil(x));
}

}  // namespace engine::num
