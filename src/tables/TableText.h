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
#include <cstdint>
#include <cstring>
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
    TableText(const std::string& text) { Own(text); }       // NOLINT: implicit, as a std::string
    TableText(const char* text) { Own(text ? text : ""); }  // NOLINT
    explicit TableText(std::string_view text) { Own(text); }
    ~TableText() { Release(); }

    // Borrows `text`, which must stay put and be followed by a NUL (c_str).
    static TableText Borrow(std::string_view text) {
        TableText t;
        t._data = text.data();
        t._size = text.size();
        return t;
    }

    // The same in place, for a text that owns nothing (as in a row just made,
    // where the reader puts its texts): it borrows `size` bytes at `data`,
    // followed by a NUL. Both words are written whole.
    void BorrowIn(const char* data, size_type size) {
        _data = data;
        _size = size;
        _owned = 0;
    }

    // A borrowed text whose bytes moved from [from, from + size) to `to` reads
    // them there; an owned text, or one borrowed from elsewhere, stays.
    void MoveBorrowed(const char* from, size_type size, const char* to) {
        const auto at = reinterpret_cast<std::uintptr_t>(_data);
        const auto begin = reinterpret_cast<std::uintptr_t>(from);
        if (!_owned && _data && at >= begin && at - begin < size) _data = to + (at - begin);
    }

    TableText(const TableText& other) { Own(other.view()); }
    TableText(TableText&& other) noexcept : _data(other._data), _size(other._size), _owned(other._owned) {
        other._data = nullptr;
        other._size = 0;
        other._owned = false;
    }
    TableText& operator=(const TableText& other) {
        if (this != &other) *this = TableText(other);
        return *this;
    }
    TableText& operator=(TableText&& other) noexcept {
        if (this != &other) {
            Release();
            _data = std::exchange(other._data, nullptr);
            _size = other._size;
            _owned = other._owned;
            other._size = 0;
            other._owned = false;
        }
        return *this;
    }
    TableText& operator=(const std::string& text) { return *this = TableText(text); }
    TableText& operator=(const char* text) { return *this = TableText(text); }

    std::string_view view() const { return {c_str(), _size}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }  // NOLINT
    operator std::string() const { return str(); }        // NOLINT

    const char* data() const { return c_str(); }
    const char* c_str() const { return _data ? _data : ""; }
    size_type size() const { return _size; }
    size_type length() const { return _size; }
    bool empty() const { return _size == 0; }
    const char* begin() const { return c_str(); }
    const char* end() const { return c_str() + _size; }
    char operator[](size_type i) const { return c_str()[i]; }
    char front() const { return *c_str(); }
    char back() const { return c_str()[_size - 1]; }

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
    void Own(std::string_view text) {
        char* copy = new char[text.size() + 1];
        if (!text.empty()) std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
        _data = copy;
        _size = text.size();
        _owned = true;
    }
    void Release() {
        if (_owned) delete[] _data;
        _data = nullptr;
        _size = 0;
        _owned = false;
    }

    // Two words, the flag in the size's top bit: rows of many texts stay small,
    // and a borrowed text costs no more than its view.
    const char* _data = nullptr;  // NUL-terminated; none for an empty text
    size_type _size : 63 = 0;
    size_type _owned : 1 = 0;
};

// UTF-8 as the file holds it; invalid sequences become U+FFFD.
void FixUtf8(std::string& text);
// Well-formed UTF-8 (no overlongs, surrogates or code points past U+10FFFF).
bool IsUtf8(std::string_view text);
// The same check without vector instructions, which IsUtf8 falls back on.
bool IsUtf8Portable(std::string_view text);
// The same 32 bytes at a time, which IsUtf8 takes where the processor has AVX2
// but no AVX-512BW (as IsUtf8Sixteen where it has no AVX2).
bool IsUtf8ThirtyTwo(std::string_view text);
// The same sixteen bytes at a time, which IsUtf8 takes where the processor
// has SSSE3 but no AVX2 (the portable check where it has neither).
bool IsUtf8Sixteen(std::string_view text);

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

static_assert(sizeof(tables::TableText) == 2 * sizeof(void*));

template <>
struct std::hash<tables::TableText> {
    std::size_t operator()(const tables::TableText& t) const noexcept {
        return std::hash<std::string_view>{}(t.view());
    }
};
