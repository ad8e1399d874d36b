#pragma once
// JSON on nlohmann. `ordered_json` keeps member order for everything that goes on
// the wire; integers keep all 64 bits. Parsing and the readers report bad input
// through Result and never throw.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/base/Result.h"

namespace engine::json {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Refuses invalid UTF-8, malformed JSON, trailing content and nesting deeper than kMaxDepth.
Result<Json> Parse(std::string_view text);
Result<OrderedJson> ParseOrdered(std::string_view text);

// Deeper documents are refused on reading: copying, comparing and writing them recurse.
inline constexpr int kMaxDepth = 512;

// Compact text. A string holding invalid UTF-8 is written with U+FFFD in its place
// and a warning is logged, rather than failing the whole document.
std::string Dump(const Json& value, int indent = -1);
std::string Dump(const OrderedJson& value, int indent = -1);

namespace detail {

// The kind of a value as messages name it.
template <class J>
const char* KindOf(const J& v) {
    if (v.is_number_integer()) return "integer";
    if (v.is_number_float()) return "number";
    return v.type_name();
}

template <class T>
std::string TypeName() {
    if constexpr (std::is_same_v<T, bool>) {
        return "boolean";
    } else if constexpr (std::is_integral_v<T>) {
        return std::string(std::is_signed_v<T> ? "int" : "uint") + std::to_string(sizeof(T) * 8);
    } else if constexpr (std::is_same_v<T, float>) {
        return "float";
    } else if constexpr (std::is_same_v<T, double>) {
        return "double";
    } else {
        return "string";
    }
}

std::string Quote(std::string_view key);

}  // namespace detail

// Reads `value` as T (bool, an integer type, float, double or std::string). `what`
// names the value in the error, e.g. "\"gold\"" or "element 3".
template <class T, class J>
Result<T> As(const J& value, std::string_view what = "value") {
    static_assert(std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>,
                  "As<T> reads bool, numbers and strings; use GetObject/GetArray for the rest");
    auto wrongKind = [&] {
        return Result<T>::Fail("JSON: " + std::string(what) + " must be " + detail::TypeName<T>() + ", got " +
                               detail::KindOf(value));
    };
    auto outOfRange = [&] {
        return Result<T>::Fail("JSON: " + std::string(what) + " = " + value.dump() + " is out of range for " +
                               detail::TypeName<T>());
    };
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) return wrongKind();
        return value.template get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (value.is_number_unsigned()) {
            const auto u = value.template get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return outOfRange();
            return static_cast<T>(u);
        }
        if (value.is_number_integer()) {
            const auto i = value.template get<std::int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max())
                    return outOfRange();
            } else {
                if (i < 0 || static_cast<std::uint64_t>(i) > std::numeric_limits<T>::max())
                    return outOfRange();
            }
            return static_cast<T>(i);
        }
        return wrongKind();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) return wrongKind();
        const double d = value.template get<double>();
        if constexpr (std::is_same_v<T, float>) {
            if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return outOfRange();
        }
        return static_cast<T>(d);
    } else {
        if (!value.is_string()) return wrongKind();
        return value.template get_ref<const std::string&>();
    }
}

namespace detail {

template <class J>
Result<const J*> Member(const J& obj, std::string_view key) {
    if (!obj.is_object()) {
        return Result<const J*>::Fail("JSON: expected an object holding " + Quote(key) + ", got " +
                                      KindOf(obj));
    }
    auto it = obj.find(key);
    if (it == obj.end()) return Result<const J*>::Fail("JSON: missing " + Quote(key));
    return &*it;
}

}  // namespace detail

// The member `key` of `obj` as T; a missing member, a non-object `obj` or a wrong
// kind is an error naming the key and the kinds.
template <class T, class J>
Result<T> Get(const J& obj, std::string_view key) {
    auto member = detail::Member(obj, key);
    if (!member.ok()) return Result<T>::Fail(member.error());
    return As<T>(**member, detail::Quote(key));
}

// The member `key` when it is an object, else an error.
template <class J>
Result<const J*> GetObject(const J& obj, std::string_view key) {
    auto member = detail::Member(obj, key);
    if (member.ok() && !(*member)->is_object()) {
        return Result<const J*>::Fail("JSON: " + detail::Quote(key) + " must be object, got " +
                                      detail::KindOf(**member));
    }
    return member;
}

// The member `key` when it is an array, else an error.
template <class J>
Result<const J*> GetArray(const J& obj, std::string_view key) {
    auto member = detail::Member(obj, key);
    if (member.ok() && !(*member)->is_array()) {
        return Result<const J*>::Fail("JSON: " + detail::Quote(key) + " must be array, got " +
                                      detail::KindOf(**member));
    }
    return member;
}

// Lenient reader: `fallback` when `obj` is not an object, the member is missing or
// null, or it has another kind.
template <class T, class J>
T GetOr(const J& obj, std::string_view key, T fallback) {
    if (!obj.is_object()) return fallback;
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    auto value = As<T>(*it);
    return value.ok() ? std::move(value).value() : fallback;
}

template <class J>
std::string GetOr(const J& obj, std::string_view key, const char* fallback) {
    return GetOr<std::string>(obj, key, std::string(fallback));
}

}  // namespace engine::json
