#pragma once
// Composite formatting ("{0}", "{0:N0}", "{1,-5:F2}") and the default texts of
// numbers, with the invariant-culture rules the game's texts were written for.
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/base/Result.h"

namespace engine::text {

// One argument of Format.
class Arg {
public:
    using Value = std::variant<int32_t, int64_t, uint32_t, float, double, bool, std::string>;

    template <std::integral T>
    requires(!std::is_same_v<T, char> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>)
        Arg(T v) {  // NOLINT: implicit on purpose
        if constexpr (std::is_same_v<T, bool>) {
            _value = v;
        } else if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
            _value = static_cast<int32_t>(v);
        } else if constexpr (std::is_signed_v<T>) {
            _value = static_cast<int64_t>(v);
        } else if constexpr (sizeof(T) <= 4) {
            _value = static_cast<uint32_t>(v);
        } else {
            static_assert(sizeof(T) <= 4, "no unsigned 64-bit argument: cast to int64_t");
        }
    }
    Arg(float v) : _value(v) {}                              // NOLINT
    Arg(double v) : _value(v) {}                             // NOLINT
    Arg(std::string v) : _value(std::move(v)) {}             // NOLINT
    Arg(std::string_view v) : _value(std::string(v)) {}      // NOLINT
    Arg(const char* v) : _value(std::string(v ? v : "")) {}  // NOLINT
    // Other text types that read as a string_view (a table's texts).
    template <class T>
    requires(std::is_convertible_v<const T&, std::string_view> && !std::is_same_v<T, std::string> &&
             !std::is_same_v<T, std::string_view> && !std::is_convertible_v<const T&, const char*>)
        Arg(const T& v)  // NOLINT: implicit on purpose
        : _value(std::string(std::string_view(v))) {}

    const Value& value() const { return _value; }

private:
    Value _value;
};

// Replaces the format items of `format` with the texts of `args`. An item is
// "{index[,alignment][:format]}"; "{{" and "}}" stand for braces. A malformed
// format, an index without an argument or an unknown number format is an error.
Result<std::string> FormatArgs(std::string_view format, std::span<const Arg> args);

template <class... T>
Result<std::string> Format(std::string_view format, const T&... args) {
    if constexpr (sizeof...(T) == 0) {
        return FormatArgs(format, {});
    } else {
        const Arg list[] = {Arg(args)...};
        return FormatArgs(format, std::span<const Arg>(list));
    }
}

// The text of one value under a number format: empty for the default text,
// standard "F2", "N0", "D3", "G", "R", or custom "0.#", "#,##0.00", "0%".
// Numbers round half away from zero on their exact decimal value. Texts and
// booleans ignore the format.
Result<std::string> FormatValue(const Arg& value, std::string_view format);

// Default texts: integers in plain decimal; floats in their shortest round-trip
// form, switching to "1E+15" style past 15 digits (7 for float) or below 1E-05;
// "NaN", "Infinity", "-Infinity"; negative zero prints "-0"; "True"/"False".
std::string ToString(int32_t value);
std::string ToString(int64_t value);
std::string ToString(uint32_t value);
std::string ToString(float value);
std::string ToString(double value);
std::string ToString(bool value);

}  // namespace engine::text
