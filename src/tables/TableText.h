#pragma once
// A text column of a table row. Rows read from a file borrow their text from
// the one buffer the table keeps for all its texts (no allocation per text);
// rows made in code own theirs. Either way it reads as a std::string would: it
// converts to std::string and std::string_view, compares, concatenates and
// prints. A copy always owns its text, so a copy taken out of a row outlives a
// new read of the table, as a std::string did; a borrowed text itself lives
// until the table is read again or cleared.
#include <compare>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace tables {

class TableText {
public:
    using size_type = std::size_t;
    using value_type = char;
    using const_iterator = const char*;
    using iterator = const char*;
    static constexpr size_type npos = std::string::npos;

    TableText() = default;
    TableText(std::string text) : _own(std::move(text)) {}   // NOLINT: implicit, as a std::string
    TableText(const char* text) : _own(text ? text : "") {}  // NOLINT
    explicit TableText(std::string_view text) : _own(text) {}

    // Borrows `text`, which must stay put and be followed by a NUL (c_str).
    static TableText Borrow(std::string_view text) {
        TableText t;
        t._borrowed = text.data();
        t._size = text.size();
        return t;
    }

    TableText(const TableText& other) : _own(other.view()) {}
    TableText(TableText&& other) noexcept
        : _own(std::move(other._own)), _borrowed(other._borrowed), _size(other._size) {
        other._borrowed = nullptr;
        other._size = 0;
    }
    TableText& operator=(const TableText& other) {
        if (this != &other) {
            std::string copy(other.view());
            _own = std::move(copy);
            _borrowed = nullptr;
            _size = 0;
        }
        return *this;
    }
    TableText& operator=(TableText&& other) noexcept {
        if (this != &other) {
            _own = std::move(other._own);
            _borrowed = other._borrowed;
            _size = other._size;
            other._borrowed = nullptr;
            other._size = 0;
        }
        return *this;
    }
    TableText& operator=(std::string text) {
        _own = std::move(text);
        _borrowed = nullptr;
        _size = 0;
        return *this;
    }
    TableText& operator=(const char* text) { return *this = std::string(text ? text : ""); }

    std::string_view view() const {
        return _borrowed ? std::string_view(_borrowed, _size) : std::string_view(_own);
    }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }  // NOLINT
    operator std::string() const { return str(); }        // NOLINT

    const char* data() const { return _borrowed ? _borrowed : _own.data(); }
    const char* c_str() const { return _borrowed ? _borrowed : _own.c_str(); }
    size_type size() const { return _borrowed ? _size : _own.size(); }
    size_type length() const { return size(); }
    bool empty() const { return size() == 0; }
    const char* begin() const { return data(); }
    const char* end() const { return data() + size(); }
    char operator[](size_type i) const { return data()[i]; }
    char front() const { return *data(); }
    char back() const { return data()[size() - 1]; }

    size_type find(std::string_view what, size_type from = 0) const { return view().find(what, from); }
    size_type find(char what, size_type from = 0) const { return view().find(what, from); }
    size_type rfind(std::string_view what, size_type from = npos) const { return view().rfind(what, from); }
    size_type rfind(char what, size_type from = npos) const { return view().rfind(what, from); }
    std::string substr(size_type from = 0, size_type count = npos) const {
        return std::string(view().substr(from, count));
    }
    bool starts_with(std::string_view what) const { return view().starts_with(what); }
    bool ends_with(std::string_view what) const { return view().ends_with(what); }
    int compare(std::string_view other) const { return view().compare(other); }

    friend bool operator==(const TableText& a, const TableText& b) { return a.view() == b.view(); }
    friend bool operator==(const TableText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const TableText& a, const std::string& b) { return a.view() == b; }
    friend bool operator==(const TableText& a, const char* b) { return a.view() == b; }
    friend std::strong_ordering operator<=>(const TableText& a, const TableText& b) {
        return a.view() <=> b.view();
    }
    friend std::strong_ordering operator<=>(const TableText& a, std::string_view b) { return a.view() <=> b; }
    friend std::strong_ordering operator<=>(const TableText& a, const std::string& b) {
        return a.view() <=> std::string_view(b);
    }
    friend std::strong_ordering operator<=>(const TableText& a, const char* b) {
        return a.view() <=> std::string_view(b);
    }

    friend std::string operator+(const TableText& a, std::string_view b) { return Join(a.view(), b); }
    friend std::string operator+(std::string_view a, const TableText& b) { return Join(a, b.view()); }
    friend std::string operator+(const TableText& a, const std::string& b) { return Join(a.view(), b); }
    friend std::string operator+(const std::string& a, const TableText& b) { return Join(a, b.view()); }
    friend std::string operator+(std::string&& a, const TableText& b) {
        return std::move(a.append(b.view()));
    }
    friend std::string operator+(const TableText& a, const char* b) { return Join(a.view(), b); }
    friend std::string operator+(const char* a, const TableText& b) { return Join(a, b.view()); }
    friend std::string operator+(const TableText& a, const TableText& b) { return Join(a.view(), b.view()); }
    friend std::string operator+(const TableText& a, char b) {
        return Join(a.view(), std::string_view(&b, 1));
    }
    friend std::string operator+(char a, const TableText& b) {
        return Join(std::string_view(&a, 1), b.view());
    }

    friend std::ostream& operator<<(std::ostream& out, const TableText& t);

private:
    static std::string Join(std::string_view a, std::string_view b) {
        std::string out;
        out.reserve(a.size() + b.size());
        out.append(a).append(b);
        return out;
    }

    std::string _own;
    const char* _borrowed = nullptr;  // set: the text is [_borrowed, _borrowed + _size)
    size_type _size = 0;
};

// UTF-8 as the file holds it; invalid sequences become U+FFFD.
void FixUtf8(std::string& text);
// Well-formed UTF-8 (no overlongs, surrogates or code points past U+10FFFF).
bool IsUtf8(std::string_view text);

// The C++ type of a row field declared with type T: texts are TableText.
template <class T>
struct FieldTypeOf {
    using type = T;
};
template <>
struct FieldTypeOf<std::string> {
    using type = TableText;
};
template <class T>
using FieldType = typename FieldTypeOf<T>::type;

}  // namespace tables

template <>
struct std::hash<tables::TableText> {
    std::size_t operator()(const tables::TableText& t) const noexcept {
        return std::hash<std::string_view>{}(t.view());
    }
};
