#pragma once
// BSON documents as an ordered tree whose values keep their exact type (int32 stays
// int32, int64 stays int64), read and written with libbson.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/Result.h"

namespace engine::bson {

enum class Type : std::uint8_t {
    Double = 0x01,
    String = 0x02,
    Document = 0x03,
    Array = 0x04,
    Binary = 0x05,
    Bool = 0x08,
    Null = 0x0A,
    Int32 = 0x10,
    Int64 = 0x12,
};

const char* TypeName(Type type);

class Value;

// Elements in writing order. Keys are unique: Set replaces in place.
class Document {
public:
    using Element = std::pair<std::string, Value>;

    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // Replaces the value of `key` where it stands, or appends it.
    Value& Set(std::string_view key, Value value);
    // The value of `key`, appended as null when absent.
    Value& operator[](std::string_view key);
    bool Erase(std::string_view key);

    size_t size() const;
    bool empty() const;
    std::vector<Element>::const_iterator begin() const;
    std::vector<Element>::const_iterator end() const;

    bool operator==(const Document& other) const;

private:
    std::vector<Element> _elements;
};

using Array = std::vector<Value>;

struct Binary {
    std::uint8_t subtype = 0;
    std::vector<std::uint8_t> data;
    bool operator==(const Binary&) const = default;
};

class Value {
public:
    Value() = default;  // null
    Value(std::nullptr_t) {}
    Value(double v) : _v(v) {}
    Value(std::int32_t v) : _v(v) {}
    Value(std::int64_t v) : _v(v) {}
    Value(bool v) : _v(v) {}
    Value(std::string v) : _v(std::move(v)) {}
    Value(std::string_view v) : _v(std::string(v)) {}
    Value(const char* v) : _v(std::string(v)) {}
    Value(Document v) : _v(std::move(v)) {}
    Value(Array v) : _v(std::move(v)) {}
    Value(Binary v) : _v(std::move(v)) {}

    Type type() const;
    bool IsNull() const { return std::holds_alternative<std::monostate>(_v); }

    // The value when it holds exactly T (double, std::int32_t, std::int64_t, bool,
    // std::string, Document, Array or Binary), else nullptr.
    template <class T>
    const T* If() const {
        return std::get_if<T>(&_v);
    }
    template <class T>
    T* If() {
        return std::get_if<T>(&_v);
    }

    bool operator==(const Value& other) const { return _v == other._v; }

private:
    std::variant<std::monostate, double, std::string, Document, Array, Binary, bool, std::int32_t,
                 std::int64_t>
        _v;
};

inline size_t Document::size() const {
    return _elements.size();
}
inline bool Document::empty() const {
    return _elements.empty();
}
inline std::vector<Document::Element>::const_iterator Document::begin() const {
    return _elements.begin();
}
inline std::vector<Document::Element>::const_iterator Document::end() const {
    return _elements.end();
}

// Deeper trees are refused by the reader and the writer.
inline constexpr int kMaxDepth = 100;

// Reads the document at the start of `bytes`; bytes after it are ignored. Truncated
// input, wrong lengths, invalid UTF-8 and types other than those above are refused.
Result<Document> Read(std::span<const std::uint8_t> bytes);

// Keys holding a NUL character, strings that are not UTF-8 and over-deep trees are refused.
Result<std::vector<std::uint8_t>> Write(const Document& document);

namespace detail {
template <class T>
constexpr Type TypeOf() {
    if constexpr (std::is_same_v<T, double>)
        return Type::Double;
    else if constexpr (std::is_same_v<T, std::string>)
        return Type::String;
    else if constexpr (std::is_same_v<T, Document>)
        return Type::Document;
    else if constexpr (std::is_same_v<T, Array>)
        return Type::Array;
    else if constexpr (std::is_same_v<T, Binary>)
        return Type::Binary;
    else if constexpr (std::is_same_v<T, bool>)
        return Type::Bool;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return Type::Int32;
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return Type::Int64;
    else
        static_assert(sizeof(T) == 0, "not a BSON value type");
}
std::string WrongType(std::string_view what, Type wanted, const Value& got);
}  // namespace detail

// `value` as exactly T; `what` names it in the error ("\"version\"", "element 2").
template <class T>
Result<const T*> As(const Value& value, std::string_view what = "value") {
    if (const T* v = value.If<T>()) return v;
    return Result<const T*>::Fail(detail::WrongType(what, detail::TypeOf<T>(), value));
}

// The element `key` as exactly T; missing or of another type is an error.
template <class T>
Result<const T*> Get(const Document& document, std::string_view key) {
    const Value* value = document.Find(key);
    if (value == nullptr) return Result<const T*>::Fail("BSON: missing \"" + std::string(key) + "\"");
    return As<T>(*value, "\"" + std::string(key) + "\"");
}

}  // namespace engine::bson
