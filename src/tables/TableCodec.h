#pragma once
// The one reader and writer of table files, instantiated per table by
// TABLE_DEFINE in the table's .cpp. Include it only there.
//
// Plain layout (little-endian, nothing aligned): int32 row count (zero or less is
// no rows), then each row's columns in order. A column's stored word follows
// from its C++ type: int8_t int8, uint8_t uint8, int16_t int16, uint16_t uint16,
// int32_t int32, uint32_t uint32, int64_t int64, float float32, double float64,
// bool bool8 (0 false, any other true; written 0/1), std::string a 7-bit
// length prefix of bytes then UTF-8, an enumeration its int32 number, and
// std::array<E, n> n elements inline. Bytes after the last row are not read.
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>

#include "core/AESCrypto.h"
#include "core/BuildSettings.h"
#include "engine/data/Crypto.h"
#include "tables/TableFamily.h"

static_assert(std::endian::native == std::endian::little,
              "table files are read by copying little-endian words");

namespace tables {

template <class T>
struct Columns;  // specialised by TABLE_DEFINE: Visit(row, f) and Describe()

std::string KeyTextSetting(int keyGroup);
// The key pair of a key text, derived once per text (one per key group).
const AESEntity& KeyOf(const std::string& keyText);
// Helpers shared by every table (TableCodec.cpp).
engine::Status ReadFileBytes(const std::string& path, engine::ByteBuffer& out);
engine::Status WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes);
std::string FilePath(const std::string& directoryPath, const std::string& fileName);

template <class M>
struct IsStdArray : std::false_type {};
template <class E, size_t N>
struct IsStdArray<std::array<E, N>> : std::true_type {};

template <class M>
struct IsBoolArray : std::false_type {};
template <size_t N>
struct IsBoolArray<std::array<bool, N>> : std::true_type {};

template <class E>
constexpr Word WordOf() {
    if constexpr (std::is_enum_v<E>) {
        static_assert(std::is_same_v<std::underlying_type_t<E>, int32_t>, "enumerations are stored as int32");
        return Word::Int32;
    } else if constexpr (std::is_same_v<E, bool>) {
        return Word::Bool8;
    } else if constexpr (std::is_same_v<E, int8_t>) {
        return Word::Int8;
    } else if constexpr (std::is_same_v<E, uint8_t>) {
        return Word::UInt8;
    } else if constexpr (std::is_same_v<E, int16_t>) {
        return Word::Int16;
    } else if constexpr (std::is_same_v<E, uint16_t>) {
        return Word::UInt16;
    } else if constexpr (std::is_same_v<E, int32_t>) {
        return Word::Int32;
    } else if constexpr (std::is_same_v<E, uint32_t>) {
        return Word::UInt32;
    } else if constexpr (std::is_same_v<E, int64_t>) {
        return Word::Int64;
    } else if constexpr (std::is_same_v<E, float>) {
        return Word::Float32;
    } else if constexpr (std::is_same_v<E, double>) {
        return Word::Float64;
    } else {
        static_assert(std::is_same_v<E, TableText>,
                      "a column is a number, bool, enumeration, text or std::array of them");
        return Word::String;
    }
}

template <class M>
ColumnInfo MakeColumn(std::string_view name, void* (*field)(void*)) {
    ColumnInfo c;
    c.name = name;
    c.field = field;
    if constexpr (IsStdArray<M>::value) {
        using E = typename M::value_type;
        static_assert(!std::is_same_v<E, TableText>, "arrays hold numbers");
        c.word = WordOf<E>();
        c.count = static_cast<uint16_t>(std::tuple_size_v<M>);
        c.isArray = true;
        c.stride = sizeof(E);
        if constexpr (std::is_enum_v<E>) c.enumInfo = &Table_Enums::InfoOf<E>();
    } else {
        c.word = WordOf<M>();
        c.stride = sizeof(M);
        if constexpr (std::is_enum_v<M>) c.enumInfo = &Table_Enums::InfoOf<M>();
    }
    return c;
}

template <class M>
void* FirstElement(M& field) {
    if constexpr (IsStdArray<M>::value)
        return field.data();
    else
        return &field;
}

// Reads the plain form in place; on a fault `error` says what and the read
// stops. Texts are moved to the front of the same buffer, back to back, each
// followed by a NUL, and their rows borrow them. A text never lands past where
// it was read from (every text before it took at least its length prefix more
// than its NUL), so nothing is overwritten before it is read.
class PlainReader {
public:
    PlainReader(uint8_t* data, size_t size)
        : _p(data),
          _end(data + size),
          _texts(reinterpret_cast<char*>(data)),
          _textsEnd(reinterpret_cast<char*>(data) + size),
          _textsBegin(_texts) {}

    // Writes the texts to `room` bytes at `to` instead, and none into the plain
    // form. Texts that would not fit stop the read with `overflowed` set.
    void SendTextsTo(char* to, size_t room) {
        _texts = _textsBegin = to;
        _textsEnd = to + room;
        _checked = to;
    }
    bool overflowed = false;

    size_t Remaining() const { return static_cast<size_t>(_end - _p); }
    const char* error = nullptr;
    // The texts read so far, each followed by its NUL.
    std::string_view Texts() const { return {_textsBegin, static_cast<size_t>(_texts - _textsBegin)}; }

    // The texts are checked for UTF-8 a piece at a time as the rows are read
    // (at each chunk of rows), while they are still in the cache; a NUL ends
    // every text, so no sequence spans two pieces.
    void CheckTexts() {
        constexpr ptrdiff_t kPiece = 64 << 10;
        if (_texts - _checked >= kPiece) CheckPiece();
    }
    // Whether all texts read so far are whole UTF-8.
    bool TextsAreUtf8() {
        CheckPiece();
        return _utf8;
    }

    template <class E>
    bool Read(E& out) {
        if constexpr (std::is_same_v<E, TableText>) {
            return ReadString(out);
        } else if constexpr (std::is_same_v<E, bool>) {
            if (_p == _end) return Fail("end of data");
            out = *_p++ != 0;
            return true;
        } else if constexpr (IsStdArray<E>::value) {
            for (auto& element : out)
                if (!Read(element)) return false;
            return true;
        } else {
            if (Remaining() < sizeof(E)) return Fail("end of data");
            std::memcpy(&out, _p, sizeof(E));
            _p += sizeof(E);
            return true;
        }
    }

    // Copies a text to `to`, at or before `from`. Most texts are short: they are
    // moved in at most four 16-byte words, all read before any is written, so
    // the copy may overlap; the library moves the long ones.
    [[gnu::always_inline]] static void MoveDown(char* to, const uint8_t* from, size_t n) {
        struct Word16 {
            uint64_t a, b;
        };
        if (n >= 16 && n <= 64) {
            Word16 w[4];
            const size_t second = n > 32 ? 16 : n - 16;
            const size_t third = n > 32 ? n - 32 : 0;
            std::memcpy(&w[0], from, 16);
            std::memcpy(&w[1], from + second, 16);
            std::memcpy(&w[2], from + third, 16);
            std::memcpy(&w[3], from + n - 16, 16);
            std::memcpy(to, &w[0], 16);
            std::memcpy(to + second, &w[1], 16);
            std::memcpy(to + third, &w[2], 16);
            std::memcpy(to + n - 16, &w[3], 16);
        } else if (n >= 8 && n < 16) {
            uint64_t head, tail;
            std::memcpy(&head, from, 8);
            std::memcpy(&tail, from + n - 8, 8);
            std::memcpy(to, &head, 8);
            std::memcpy(to + n - 8, &tail, 8);
        } else if (n >= 4 && n < 8) {
            uint32_t head, tail;
            std::memcpy(&head, from, 4);
            std::memcpy(&tail, from + n - 4, 4);
            std::memcpy(to, &head, 4);
            std::memcpy(to + n - 4, &tail, 4);
        } else if (n > 0 && n < 4) {
            const uint8_t first = from[0], middle = from[n / 2], last = from[n - 1];
            to[0] = static_cast<char>(first);
            to[n / 2] = static_cast<char>(middle);
            to[n - 1] = static_cast<char>(last);
        } else if (n > 64) {
            std::memmove(to, from, n);
        }
    }

    // The unchecked read of a row's columns: the row's start made sure that
    // the bytes hold at least the fewest every column still to come takes, so
    // only a text's own length needs a check. The cursor is a copy of the
    // reader's place kept in registers while rows are read (stores into the
    // rows cannot move it), and Put gives it back.
    class Cursor {
    public:
        explicit Cursor(const PlainReader& reader)
            : _p(reader._p), _end(reader._end), _texts(reader._texts), _textsEnd(reader._textsEnd) {}

        // `rest` bytes at least are due after this column. False (nothing
        // consumed) where the checked Read must take over and say why.
        template <class E>
        [[gnu::always_inline]] bool Take(E& out, size_t rest) {
            if constexpr (std::is_same_v<E, TableText>) {
                return TakeString(out, rest);
            } else if constexpr (std::is_same_v<E, bool>) {
                (void)rest;
                out = *_p++ != 0;
                return true;
            } else if constexpr (IsBoolArray<E>::value) {
                (void)rest;
                for (auto& element : out) element = *_p++ != 0;
                return true;
            } else {
                (void)rest;
                std::memcpy(&out, _p, sizeof(E));
                _p += sizeof(E);
                return true;
            }
        }
        void Put(PlainReader& reader) const {
            reader._p = _p;
            reader._texts = _texts;
        }
        size_t Remaining() const { return static_cast<size_t>(_end - _p); }
        uintptr_t Place() const { return reinterpret_cast<uintptr_t>(_p); }
        // Asks for every line of the plain text up to kAhead bytes past the
        // read, each once (`fetched`: how far the asking has got): the text
        // left the cache while the rest of the file was decrypted. Asking past
        // the end reads nothing.
        [[gnu::always_inline]] void PrefetchAhead(uintptr_t& fetched) const {
            constexpr uintptr_t kAhead = 2048, kLine = 64;
            for (const uintptr_t want = Place() + kAhead; fetched < want; fetched += kLine)
                __builtin_prefetch(reinterpret_cast<const void*>(fetched));
        }

    private:
        // Inlined into each row's reader, so the cursor stays in registers.
        [[gnu::always_inline]] bool TakeString(TableText& out, size_t rest) {
            // At least 1 + rest bytes are left: the first length byte needs no check.
            const uint8_t* q = _p;
            uint32_t length = *q++;
            if (length & 0x80) {
                length &= 0x7F;
                for (int i = 1;; ++i) {
                    if (static_cast<size_t>(_end - q) <= rest) return false;
                    const uint8_t b = *q++;
                    if (i == 4 && b > 0x0F) return false;
                    length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
                    if (!(b & 0x80)) break;
                }
            }
            // A negative length, read as unsigned, is past any file too. In
            // place a text always fits where it goes (it lands before its bytes).
            if (length > static_cast<size_t>(_end - q) - rest) return false;
            if (length >= static_cast<size_t>(_textsEnd - _texts)) return false;
            MoveDown(_texts, q, length);
            out.BorrowIn(_texts, length);
            _texts += length;
            *_texts++ = '\0';
            _p = q + length;
            return true;
        }

        const uint8_t* _p;
        const uint8_t* _end;
        char* _texts;
        char* _textsEnd;
    };

private:
    bool Fail(const char* why) {
        error = why;
        return false;
    }
    bool ReadString(TableText& out) {
        // Seven bits a byte, lowest group first; five bytes at most for 32 bits.
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            if (_p == _end) return Fail("end of data");
            const uint8_t b = *_p++;
            if (i == 4 && b > 0x0F) return Fail("text length prefix is not a 32-bit number");
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (static_cast<int32_t>(length) < 0) return Fail("negative text length");
        if (length > Remaining()) return Fail("end of data");
        if (length >= static_cast<size_t>(_textsEnd - _texts)) {
            overflowed = true;
            return Fail("the texts do not fit their buffer");
        }
        MoveDown(_texts, _p, length);
        out.BorrowIn(_texts, length);
        _texts += length;
        *_texts++ = '\0';
        _p += length;
        return true;
    }

    void CheckPiece() {
        if (_utf8 && _texts != _checked) _utf8 = IsUtf8({_checked, static_cast<size_t>(_texts - _checked)});
        _checked = _texts;
    }

    const uint8_t* _p;
    const uint8_t* _end;
    char* _texts;
    char* _textsEnd;
    char* _textsBegin;
    const char* _checked = _textsBegin;  // the texts before it are checked
    bool _utf8 = true;
};

class PlainWriter {
public:
    std::vector<uint8_t> bytes;

    template <class E>
    void Write(const E& v) {
        if constexpr (std::is_same_v<E, TableText>) {
            std::string text = v.str();
            FixUtf8(text);
            auto length = static_cast<uint32_t>(text.size());
            while (length >= 0x80) {
                bytes.push_back(static_cast<uint8_t>(length | 0x80));
                length >>= 7;
            }
            bytes.push_back(static_cast<uint8_t>(length));
            bytes.insert(bytes.end(), text.begin(), text.end());
        } else if constexpr (std::is_same_v<E, bool>) {
            bytes.push_back(v ? 1 : 0);
        } else if constexpr (IsStdArray<E>::value) {
            for (const auto& element : v) Write(element);
        } else {
            const auto at = bytes.size();
            bytes.resize(at + sizeof(E));
            std::memcpy(bytes.data() + at, &v, sizeof(E));
        }
    }
};

// Replaces, in the table's rows, every text that is not whole UTF-8 by its
// repaired copy, where the check of all texts together found a fault.
template <class T>
void FixTexts() {
    for (auto* row : T::Store().list)
        Columns<T>::Visit(*row, [](std::string_view, auto& field) {
            if constexpr (std::is_same_v<std::decay_t<decltype(field)>, TableText>) {
                if (!IsUtf8(field.view())) {
                    std::string fixed = field.str();
                    FixUtf8(fixed);
                    field = std::move(fixed);
                }
            }
            return true;
        });
}

template <class T>
constexpr bool ColumnsPending() {
    if constexpr (requires { T::kColumnsPending; })
        return T::kColumnsPending;
    else
        return false;
}

template <class T>
engine::Status PendingError() {
    return engine::Status::Fail(std::string(T::kName) + ": its columns are not declared yet");
}

}  // namespace tables

template <class T>
TableLoader<T>::TableLoader(int keyGroup) {
    _fileName = std::string(T::kName) + ".bytes";
    const std::string setting = tables::KeyTextSetting(keyGroup);
    if (auto text = BuildSettings::RequireText(setting); text.ok()) {
        _cryptokey = std::move(text).value();
        _key = tables::KeyOf(_cryptokey);
    } else
        _keyProblem = std::string(T::kName) + ": " + text.error();
}

template <class T>
engine::Status TableLoader<T>::ReadTbl(const std::string& directoryPath) {
    engine::ByteBuffer bytes;
    if (auto read = tables::ReadFileBytes(tables::FilePath(directoryPath, _fileName), bytes); !read.ok())
        return read;
    return ReadTbl(std::move(bytes));
}

namespace tables {

// The fewest bytes a column of type M takes in the plain form: its numbers, or
// one length byte for a text.
template <class M>
constexpr size_t MinBytesOf() {
    if constexpr (std::is_same_v<M, TableText>)
        return 1;
    else if constexpr (IsStdArray<M>::value)
        return MinBytesOf<typename M::value_type>() * std::tuple_size_v<M>;
    else
        return sizeof(M);
}

// Reads one row, checked column by column, from the 0-based column `from` on
// (the columns before it are read already); false with the column's name in
// `failedColumn` and why in the reader.
template <class T>
bool ReadRowChecked(typename T::Values& row, PlainReader& reader, int from, std::string_view& failedColumn) {
    int column = 0;
    return Columns<T>::Visit(row, [&](std::string_view name, auto& field) {
        if (column++ < from) return true;
        if (reader.Read(field)) return true;
        failedColumn = name;
        return false;
    });
}

// The table keeps only the bytes its texts take: none for a table of numbers,
// and a buffer of just their size where they fill less than half of a block,
// whose memory then serves the next load. The rows' texts follow them there.
template <class T>
void KeepTexts(std::string_view texts) {
    auto& s = T::Store();
    if (texts.empty()) {
        s.texts.reset();
        return;
    }
    if (!s.texts.IsBlock() || texts.size() >= s.texts.capacity() / 2) return;
    engine::ByteBuffer own(texts.size());
    std::memcpy(own.data(), texts.data(), texts.size());
    const char* to = reinterpret_cast<const char*>(own.data());
    for (auto* row : s.list)
        Columns<T>::Visit(*row, [&](std::string_view, auto& field) {
            if constexpr (std::is_same_v<std::decay_t<decltype(field)>, TableText>)
                field.MoveBorrowed(texts.data(), texts.size(), to);
            return true;
        });
    s.texts = std::move(own);
}

// The room a table of few texts for its bytes gets for them in a buffer of
// their own, written straight there as the rows are read (so the large buffer
// the file came in goes back for the next load at once, and no pass over the
// rows re-points their texts afterwards); none where they keep to the plain
// form, read in place. The count of rows bounds the texts: each row takes its
// numbers, and each text at least one length byte besides its own, whose
// place its NUL takes. A count above the rows there can make the texts
// overflow the room; the read then starts again, in place.
template <class T>
size_t OwnTextsRoom(const engine::ByteBuffer& plain) {
    constexpr size_t kNumbers = Columns<T>::kMinRowBytes - Columns<T>::kTextColumns;
    int32_t count = 0;
    if (Columns<T>::kTextColumns == 0 || !plain.IsBlock() || plain.size() < sizeof count) return 0;
    std::memcpy(&count, plain.data(), sizeof count);
    const size_t rest = plain.size() - sizeof count;
    if (count <= 0 || static_cast<size_t>(count) > rest / Columns<T>::kMinRowBytes) return 0;
    const size_t room = rest - static_cast<size_t>(count) * kNumbers;
    return room < plain.capacity() / 2 ? room : 0;
}

template <class T>
engine::Status ReadRows(engine::ByteBuffer& plain, size_t ownRoom, bool& overflowed);

// Replaces the rows of T by those of the plain form, the first `size` bytes of
// `plain`, which the table keeps for its texts (or a buffer of just them).
template <class T>
engine::Status DecodeOwned(engine::ByteBuffer plain, size_t size) {
    T::Store().Clear();
    plain.Shrink(size);
    bool overflowed = false;
    if (const size_t room = OwnTextsRoom<T>(plain)) {
        auto read = ReadRows<T>(plain, room, overflowed);
        if (!overflowed) return read;
        // The plain form is untouched: it is read again, in place.
        T::Store().Clear();
    }
    return ReadRows<T>(plain, 0, overflowed);
}

// The rows, with their texts in place (`ownRoom` 0: the table takes `plain`)
// or in a buffer of that many bytes (`plain` is left as it was).
template <class T>
engine::Status ReadRows(engine::ByteBuffer& plain, size_t ownRoom, bool& overflowed) {
    using V = typename T::Values;
    auto& s = T::Store();
    PlainReader reader(plain.data(), plain.size());
    if (ownRoom) {
        engine::ByteBuffer own(ownRoom);
        reader.SendTextsTo(reinterpret_cast<char*>(own.data()), own.size());
        s.texts = std::move(own);
    } else {
        s.texts = std::move(plain);
    }
    // Texts are whole UTF-8 only once the rows read so far are checked, whatever ends the read.
    struct CheckTexts {
        PlainReader& reader;
        bool inPlace;
        ~CheckTexts() {
            if (!reader.TextsAreUtf8()) FixTexts<T>();
            if (inPlace) KeepTexts<T>(reader.Texts());
        }
    } checkTexts{reader, ownRoom == 0};
    int32_t count = 0;
    if (!reader.Read(count))
        return engine::Status::Fail(std::string(T::kName) + ": no row count: end of data");
    // Never trust the count for memory: rows are reserved only when the bytes
    // can hold that many (a shorter file fails before its last row anyway).
    constexpr size_t kMinRow = std::max<size_t>(Columns<T>::kMinRowBytes, 1);
    size_t expected = 0;
    if (count > 0 && static_cast<size_t>(count) <= reader.Remaining() / kMinRow) {
        expected = static_cast<size_t>(count);
        s.rows.reserve(expected);
        s.map.reserve(expected);
    }
    // Rows are made straight into the free rows of the last chunk, counted in
    // locals and handed over at the end of each chunk and of the read.
    V* room = nullptr;
    size_t free = 0;
    size_t made = 0;
    struct HandOver {
        decltype(s.rows)& rows;
        size_t& made;
        ~HandOver() { rows.Made(made); }
    } handOver{s.rows, made};
    PointerAppender list(s.list, expected);
    typename decltype(s.map)::Filler map(s.map);
    // The reader's place goes back to it wherever the rows stop.
    PlainReader::Cursor cursor(reader);
    uintptr_t fetched = cursor.Place();
    for (int32_t i = 0; i < count; ++i) {
        if (free == 0) {
            cursor.Put(reader);
            reader.CheckTexts();
            s.rows.Made(made);
            made = 0;
            std::tie(room, free) = s.rows.Room();
        }
        V& row = *new (room) V;  // every field has its initialiser
        cursor.PrefetchAhead(fetched);
        // Unchecked where the bytes surely hold the row; the checked read takes
        // over at the column where that is not sure, and says what is wrong.
        int takeOver = 0;
        if (cursor.Remaining() >= Columns<T>::kMinRowBytes)
            takeOver = Columns<T>::Take(row, cursor, reader);
        else
            cursor.Put(reader);
        if (takeOver >= 0) {
            std::string_view failedColumn;
            if (!ReadRowChecked<T>(row, reader, takeOver, failedColumn)) {
                row.~V();
                overflowed = reader.overflowed;
                return engine::Status::Fail(std::string(T::kName) + ": row " + std::to_string(i + 1) +
                                            ", column " + std::string(failedColumn) + ": " + reader.error);
            }
            cursor = PlainReader::Cursor(reader);
        }
        ++room;
        --free;
        ++made;
        list.Add(&row);
        if (!map.Add(row._key, &row)) {
            cursor.Put(reader);
            return engine::Status::Fail(std::string(T::kName) + ": row " + std::to_string(i + 1) +
                                        ": repeated key");
        }
    }
    cursor.Put(reader);
    return engine::Ok{};
}

}  // namespace tables

template <class T>
engine::Status TableLoader<T>::ReadTbl(std::span<const uint8_t> data) {
    if (!_keyProblem.empty()) return engine::Status::Fail(_keyProblem);
    if (data.empty()) return engine::Status::Fail(std::string(T::kName) + ": empty table data");
    // Decrypted into a buffer that is not zero-filled first: every byte is written.
    engine::ByteBuffer plain(data.size());
    auto size = engine::crypto::Aes256CbcDecryptInto(_key.Key, _key.IV, data, plain.span());
    if (!size.ok()) return engine::Status::Fail(std::string(T::kName) + ": cannot decrypt: " + size.error());
    if constexpr (tables::ColumnsPending<T>())
        return tables::PendingError<T>();
    else
        return tables::DecodeOwned<T>(std::move(plain), *size);
}

template <class T>
engine::Status TableLoader<T>::ReadTbl(engine::ByteBuffer data) {
    if (!_keyProblem.empty()) return engine::Status::Fail(_keyProblem);
    if (data.empty()) return engine::Status::Fail(std::string(T::kName) + ": empty table data");
    // In place: the plain form is never longer than the cipher text.
    auto plain = engine::crypto::Aes256CbcDecryptInto(_key.Key, _key.IV, data.span(), data.span());
    if (!plain.ok())
        return engine::Status::Fail(std::string(T::kName) + ": cannot decrypt: " + plain.error());
    if constexpr (tables::ColumnsPending<T>())
        return tables::PendingError<T>();
    else
        return tables::DecodeOwned<T>(std::move(data), *plain);
}

template <class T>
engine::Status TableLoader<T>::DecodeRows(std::span<const uint8_t> plain) {
    if constexpr (tables::ColumnsPending<T>()) {
        (void)plain;
        return tables::PendingError<T>();
    } else {
        engine::ByteBuffer copy(plain.size());
        if (!plain.empty()) std::memcpy(copy.data(), plain.data(), plain.size());
        return tables::DecodeOwned<T>(std::move(copy), plain.size());
    }
}

template <class T>
engine::Result<std::vector<uint8_t>> TableLoader<T>::EncodeRows() const {
    using R = engine::Result<std::vector<uint8_t>>;
    if constexpr (tables::ColumnsPending<T>()) {
        return R::Fail(tables::PendingError<T>().error());
    } else {
        const auto& list = T::Store().list;
        if (list.size() > static_cast<size_t>(INT32_MAX))
            return R::Fail(std::string(T::kName) + ": too many rows");
        tables::PlainWriter writer;
        writer.Write(static_cast<int32_t>(list.size()));
        for (const auto* row : list)
            tables::Columns<T>::Visit(*row, [&](std::string_view, const auto& field) {
                writer.Write(field);
                return true;
            });
        return std::move(writer.bytes);
    }
}

template <class T>
engine::Result<std::vector<uint8_t>> TableLoader<T>::Encrypt(std::span<const uint8_t> plain) const {
    using R = engine::Result<std::vector<uint8_t>>;
    if (!_keyProblem.empty()) return R::Fail(_keyProblem);
    auto cipher = AESCrypto::AESEncrypt(plain, _key);
    if (!cipher.ok()) return R::Fail(std::string(T::kName) + ": cannot encrypt: " + cipher.error());
    if (!cipher->has_value()) return R::Fail(std::string(T::kName) + ": nothing to encrypt");
    return std::move(**cipher);
}

template <class T>
engine::Status TableLoader<T>::WriteTbl(const std::string& directoryPath) {
    auto plain = EncodeRows();
    if (!plain.ok()) return engine::Status::Fail(plain.error());
    auto cipher = Encrypt(*plain);
    if (!cipher.ok()) return engine::Status::Fail(cipher.error());
    return tables::WriteFileBytes(tables::FilePath(directoryPath, _fileName), *cipher);
}

template <class T>
const tables::TableSchema* TableLoader<T>::Schema() const {
    using V = typename T::Values;
    static const tables::TableSchema schema = [] {
        tables::TableSchema s;
        s.table = T::kName;
        s.columns = tables::Columns<T>::Describe();
        s.stringKey = std::is_same_v<typename T::KeyType, std::string>;
        s.columnsPending = tables::ColumnsPending<T>();
        s.rowCount = [] { return T::Store().list.size(); };
        s.rowAt = [](size_t i) -> void* { return T::Store().list[i]; };
        s.clear = [] { T::Clear(); };
        s.append = []() -> void* {
            auto& st = T::Store();
            V* row = &st.rows.emplace_back();
            st.list.push_back(row);
            return row;
        };
        s.index = [](void* row) -> engine::Status {
            auto* v = static_cast<V*>(row);
            if (!T::Store().map.emplace(v->_key, v).second) return engine::Status::Fail("repeated key");
            return engine::Ok{};
        };
        return s;
    }();
    return &schema;
}

#define TABLE_VISIT_COLUMN(name, ...) \
    if (!f(#name, row.name)) return false;
#define TABLE_MIN_BYTES_COLUMN(name, ...) +tables::MinBytesOf<decltype(Values::name)>()
#define TABLE_TEXT_COLUMN(name, ...) +(std::is_same_v<decltype(Values::name), tables::TableText> ? 1 : 0)
#define TABLE_TAKE_COLUMN(name, ...)                      \
    rest -= tables::MinBytesOf<decltype(Values::name)>(); \
    if (!cursor.Take(row.name, rest)) {                   \
        cursor.Put(reader);                               \
        return column;                                    \
    }                                                     \
    ++column;
#define TABLE_DESCRIBE_COLUMN(name, ...)                          \
    columns.push_back(tables::MakeColumn<decltype(Values::name)>( \
        #name, +[](void* row) -> void* { return tables::FirstElement(static_cast<Values*>(row)->name); }));

// Defines the loader of TABLE, whose files use key text group GROUP (1 to 14).
// Take reads a row unchecked through the cursor when at least kMinRowBytes are
// left, and gives -1, or the column from which the checked read of the reader
// must go on (the cursor's place given back to it).
#define TABLE_DEFINE(TABLE, GROUP, COLUMNS)                                                      \
    template <>                                                                                  \
    struct tables::Columns<TABLE> {                                                              \
        using Values = TABLE::Values;                                                            \
        template <class R, class F>                                                              \
        static bool Visit(R& row, F&& f) {                                                       \
            COLUMNS(TABLE_VISIT_COLUMN)                                                          \
            return true;                                                                         \
        }                                                                                        \
        static constexpr size_t kMinRowBytes = 0 COLUMNS(TABLE_MIN_BYTES_COLUMN);                \
        static constexpr size_t kTextColumns = 0 COLUMNS(TABLE_TEXT_COLUMN);                     \
        [[gnu::always_inline]] static int Take(Values& row, tables::PlainReader::Cursor& cursor, \
                                               tables::PlainReader& reader) {                    \
            size_t rest = kMinRowBytes;                                                          \
            int column = 0;                                                                      \
            COLUMNS(TABLE_TAKE_COLUMN)                                                           \
            (void)rest;                                                                          \
            (void)column;                                                                        \
            return -1;                                                                           \
        }                                                                                        \
        static std::vector<tables::ColumnInfo> Describe() {                                      \
            std::vector<tables::ColumnInfo> columns;                                             \
            COLUMNS(TABLE_DESCRIBE_COLUMN)                                                       \
            return columns;                                                                      \
        }                                                                                        \
    };                                                                                           \
    template class TableLoader<TABLE>;                                                           \
    TABLE##_Loader::TABLE##_Loader() : TableLoader<TABLE>(GROUP) {}
