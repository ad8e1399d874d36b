#pragma once
// The generated-table family: a table class with its rows (`_list`, `_map`,
// `Add`, `Clear`, `GetItem`), its row class `Values` and its loader. A table is
// declared once, by a columns macro that lists its fields in file order:
//
//   #define _101_global_value_COLUMNS(X) X(_key, int32_t) X(_value1, int64_t) ...
//   class _101_global_value : public TableStore<_101_global_value, int32_t> {
//   public:
//       static constexpr const char* kName = "_101_global_value";
//       struct Values { _101_global_value_COLUMNS(TABLE_FIELD) };
//   };
//
// and its .cpp says `TABLE_DEFINE(_101_global_value, 2, _101_global_value_COLUMNS)`
// with the table's key-text group. The stored form of a column follows from its
// C++ type (TableCodec.h). Rows live in chunks owned by the table, so their
// addresses stay put while `_list` is sorted in place; a new read of the table
// replaces them all.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/AESCrypto.h"
#include "engine/base/Result.h"
#include "engine/data/ByteBuffer.h"
#include "tables/TableText.h"
#include "tables/Table_Enums.h"

// One field of a row, value-initialised: numbers and arrays zero, texts empty.
// A std::string column is held as a TableText.
#define TABLE_FIELD(name, ...) tables::FieldType<__VA_ARGS__> name{};

namespace tables {

// Asks the table manager to load the named table at once (TableManager::LoadTable);
// after the boot load it only logs an error, so a getter never reads a file mid-frame.
void LoadOnDemand(std::string_view tableName);
// Empties the table's rows on every world reset.
void RegisterTableReset(std::string_view tableName, void (*clear)());

// Rows in chunks that never move: a row keeps its address until the table is
// cleared, and one allocation serves many rows. Chunks stay small enough to be
// reused from the heap by the next read (a single mapping per table would be
// mapped and faulted in anew every time); a table of few rows, known before
// they are read, takes just its size. A row is made where it lies only when it
// is taken, so a chunk is never cleared ahead of its rows.
template <class V>
class RowChunks {
public:
    RowChunks() = default;
    RowChunks(const RowChunks&) = delete;
    RowChunks& operator=(const RowChunks&) = delete;
    ~RowChunks() { clear(); }

    V& emplace_back() {
        if (_used == _capacity) [[unlikely]]
            AddChunk(_expected > _size ? std::min(_expected - _size, kMostRows) : kMostRows);
        V* row = new (_last + _used) V;  // every field has its initialiser
        ++_used;
        ++_size;
        return *row;
    }
    V& emplace_back(V&& values) {
        V& row = emplace_back();
        row = std::move(values);
        return row;
    }
    // Where the next rows go, at least one: the free rows of the last chunk.
    // Rows made there are counted by Made.
    std::pair<V*, size_t> Room() {
        if (_used == _capacity) [[unlikely]]
            AddChunk(_expected > _size ? std::min(_expected - _size, kMostRows) : kMostRows);
        return {_last + _used, _capacity - _used};
    }
    void Made(size_t rows) {
        _used += rows;
        _size += rows;
    }
    // Only right after emplace_back: the last row is gone again.
    void pop_back() {
        --_size;
        _last[--_used].~V();
    }
    // `rows` more rows are coming: chunks are sized for them.
    void reserve(size_t rows) { _expected = _size + rows; }
    void clear() {
        for (size_t c = 0; c < _chunks.size(); ++c) {
            const size_t built = c + 1 == _chunks.size() ? _used : _chunks[c].capacity;
            std::destroy_n(_chunks[c].rows, built);
            ::operator delete (_chunks[c].rows, std::align_val_t{alignof(V)});
        }
        _chunks.clear();
        _last = nullptr;
        _capacity = 0;
        _used = 0;
        _size = 0;
        _expected = 0;
    }
    size_t size() const { return _size; }

private:
    struct Chunk {
        V* rows;
        size_t capacity;
    };
    [[gnu::noinline]] void AddChunk(size_t capacity) {
        _chunks.reserve(_chunks.size() + 1);
        _chunks.push_back(
            {static_cast<V*>(::operator new (capacity * sizeof(V), std::align_val_t{alignof(V)})), capacity});
        _last = _chunks.back().rows;
        _capacity = capacity;
        _used = 0;
    }

    static constexpr size_t kMostRows = std::max<size_t>(1, (64 << 10) / sizeof(V));
    std::vector<Chunk> _chunks;
    V* _last = nullptr;  // the last chunk's rows and capacity
    size_t _capacity = 0;
    size_t _used = 0;  // rows made in the last chunk
    size_t _size = 0;
    size_t _expected = 0;  // rows announced by a reserve
};

// Rows by key. Most tables' keys count up by one from the first row's: while
// they do, the rows sit in order in one array and a key is found by its offset
// from the first. From the first key that breaks the run on, keys go into an
// open-addressed array probed linearly (no node per row). Reads like the part
// of std::unordered_map the tables use: find (end() when absent, ->second the
// row), emplace, size, empty, reserve, clear.
template <class Key, class V>
class RowIndex {
    // Only number keys run.
    static constexpr bool kRuns = std::is_integral_v<Key> && !std::is_same_v<Key, bool>;

public:
    struct Entry {
        Key first{};
        V* second = nullptr;  // none: a free slot
    };

    RowIndex() = default;
    RowIndex(RowIndex&& other) noexcept { Swap(other); }
    RowIndex& operator=(RowIndex&& other) noexcept {
        RowIndex gone(std::move(other));
        Swap(gone);
        return *this;
    }
    ~RowIndex() { ::operator delete(_run); }

    const Entry* find(const Key& key) const {
        if constexpr (kRuns) {
            if (const size_t at = Offset(key); at < _runSize) return &_run[at];
        }
        if (_count == 0) return end();
        for (size_t i = Slot(key);; i = (i + 1) & _mask) {
            const Entry& e = _slots[i];
            if (!e.second) return end();
            if (e.first == key) return &e;
        }
    }
    static constexpr const Entry* end() { return nullptr; }

    // The row under the key, and whether it went in (false: the key was there).
    std::pair<const Entry*, bool> emplace(const Key& key, V* row) {
        if constexpr (kRuns) {
            if (_runOpen) {
                if (_runSize == 0) _runFirst = key;
                if (Offset(key) == _runSize) {
                    if (_runSize == _runCapacity) GrowRun(std::max<size_t>(16, 2 * _runCapacity));
                    Entry* e = new (_run + _runSize++) Entry{key, row};
                    return {e, true};
                }
                _runOpen = false;
                if (_expected > size()) ReserveSlots(_expected - size());
            }
            if (const size_t at = Offset(key); at < _runSize) return {&_run[at], false};
        }
        return Insert(key, row);
    }

    // Many rows in a row, as a file is read: the next key of the run goes in
    // through a cursor of the caller's, which the compiler keeps in registers
    // while the rows are written; anything else through emplace. The index
    // reads right again once the filler is gone.
    class Filler {
    public:
        explicit Filler(RowIndex& index) : _index(index) { Open(); }
        ~Filler() { Close(); }
        Filler(const Filler&) = delete;
        Filler& operator=(const Filler&) = delete;

        // Whether the key went in (false: it was there).
        [[gnu::always_inline]] bool Add(const Key& key, V* row) {
            if constexpr (kRuns) {
                if (_at != _end && static_cast<U>(key) == _next) [[likely]] {
                    new (_at++) Entry{key, row};
                    ++_next;
                    return true;
                }
            }
            return AddElse(key, row);
        }

    private:
        using U = std::make_unsigned_t<std::conditional_t<kRuns, Key, int>>;
        void Open() {
            _at = _end = nullptr;
            if constexpr (kRuns) {
                if (_index._runOpen && _index._runSize > 0) {
                    _at = _index._run + _index._runSize;
                    _end = _index._run + _index._runCapacity;
                    _next = static_cast<U>(static_cast<U>(_index._runFirst) + _index._runSize);
                }
            }
        }
        void Close() {
            if (_at) _index._runSize = static_cast<size_t>(_at - _index._run);
        }
        [[gnu::noinline]] bool AddElse(const Key& key, V* row) {
            Close();
            const bool added = _index.emplace(key, row).second;
            Open();
            return added;
        }

        RowIndex& _index;
        Entry* _at;
        Entry* _end;
        U _next{};
    };

    size_t size() const { return _runSize + _count; }
    bool empty() const { return size() == 0; }
    // `rows` rows in all are coming.
    void reserve(size_t rows) {
        _expected = rows;
        if (kRuns && _runOpen) {
            if (rows > _runCapacity) GrowRun(rows);
        } else {
            ReserveSlots(rows > size() ? rows - size() : 0);
        }
    }
    // The memory stays for the next read.
    void clear() {
        _runSize = 0;
        _runOpen = true;
        _expected = 0;
        _slots.clear();
        _mask = 0;
        _bits = 1;
        _count = 0;
        _fullAt = 0;
    }

private:
    void Swap(RowIndex& other) noexcept {
        std::swap(_run, other._run);
        std::swap(_runSize, other._runSize);
        std::swap(_runCapacity, other._runCapacity);
        std::swap(_runFirst, other._runFirst);
        std::swap(_runOpen, other._runOpen);
        std::swap(_expected, other._expected);
        _slots.swap(other._slots);
        std::swap(_mask, other._mask);
        std::swap(_bits, other._bits);
        std::swap(_count, other._count);
        std::swap(_fullAt, other._fullAt);
    }
    // The key's place in the run, or past its end; unsigned arithmetic, so any
    // key has one.
    size_t Offset(const Key& key) const {
        using U = std::make_unsigned_t<Key>;
        return static_cast<size_t>(static_cast<U>(static_cast<U>(key) - static_cast<U>(_runFirst)));
    }
    [[gnu::noinline]] void GrowRun(size_t capacity) {
        auto* grown = static_cast<Entry*>(::operator new(capacity * sizeof(Entry)));
        if (_runSize) std::memcpy(static_cast<void*>(grown), _run, _runSize * sizeof(Entry));
        ::operator delete(_run);
        _run = grown;
        _runCapacity = capacity;
    }

    std::pair<const Entry*, bool> Insert(const Key& key, V* row) {
        if (_count >= _fullAt) [[unlikely]]
            Grow(SlotsFor(_count + 1));
        for (size_t i = Slot(key);; i = (i + 1) & _mask) {
            Entry& e = _slots[i];
            if (!e.second) {
                e.first = key;
                e.second = row;
                ++_count;
                return {&e, true};
            }
            if (e.first == key) return {&e, false};
        }
    }
    void ReserveSlots(size_t rows) {
        if (rows * 4 > _slots.size() * 3) Grow(SlotsFor(rows));
    }

    // Filled to three quarters at most: the rows' keys are mostly runs that
    // take neighbouring slots, so probes stay short, and the array stays small
    // enough to be set up quickly for a large table.
    static size_t SlotsFor(size_t rows) { return rows + rows / 3 + 1; }
    size_t Slot(const Key& key) const {
        if constexpr (std::is_integral_v<Key>) {
            // The key's bits folded down to the slot's: a table's keys are mostly
            // runs of numbers, which then fill neighbouring slots (one cache line
            // for many rows), while keys a power of two apart still spread.
            auto k = static_cast<uint64_t>(static_cast<std::make_unsigned_t<Key>>(key));
            uint64_t h = 0;
            for (; k; k >>= _bits) h ^= k;
            return static_cast<size_t>(h) & _mask;
        } else {
            return std::hash<Key>{}(key)&_mask;
        }
    }
    [[gnu::noinline]] void Grow(size_t atLeast) {
        size_t capacity = 16;
        while (capacity < atLeast) capacity *= 2;
        if (_count == 0) {
            // Nothing to move: the storage an earlier read left is reused.
            _slots.assign(capacity, Entry{});
            _mask = capacity - 1;
            _bits = std::countr_zero(capacity);
            _fullAt = capacity / 4 * 3;
            return;
        }
        std::vector<Entry> old = std::move(_slots);
        _slots.assign(capacity, Entry{});
        _mask = capacity - 1;
        _bits = std::countr_zero(capacity);
        _fullAt = capacity / 4 * 3;
        _count = 0;
        for (auto& e : old)
            if (e.second) Insert(e.first, e.second);
    }

    // Keys _runFirst, _runFirst + 1, ... in order; the memory past _runSize is raw.
    Entry* _run = nullptr;
    size_t _runSize = 0;
    size_t _runCapacity = 0;
    Key _runFirst{};
    bool _runOpen = true;  // no key has broken the run yet
    size_t _expected = 0;  // rows announced by reserve
    std::vector<Entry> _slots;
    size_t _mask = 0;
    int _bits = 1;
    size_t _count = 0;   // keys in the slots
    size_t _fullAt = 0;  // the count from which one more grows the array (three quarters full)
};

// Appends pointers to a vector through a cursor of the caller's, which the
// compiler keeps in registers while rows are written (push_back loads and
// stores the vector's end around every row's stores). The vector holds what
// was appended once the appender is gone.
template <class P, class A>
class PointerAppender {
public:
    PointerAppender(std::vector<P, A>& to, size_t expected) : _to(to) {
        if (expected) Open(expected);
    }
    ~PointerAppender() { _to.resize(Size()); }
    PointerAppender(const PointerAppender&) = delete;
    PointerAppender& operator=(const PointerAppender&) = delete;

    [[gnu::always_inline]] void Add(P p) {
        if (_at == _end) [[unlikely]]
            Open(std::max<size_t>(16, Size()));
        *_at++ = p;
    }

private:
    // Until the first Open the vector holds just what it had.
    size_t Size() const { return _at ? static_cast<size_t>(_at - _to.data()) : _to.size(); }
    [[gnu::noinline]] void Open(size_t more) {
        const size_t used = Size();
        _to.resize(used + more);
        _at = _to.data() + used;
        _end = _to.data() + _to.size();
    }

    std::vector<P, A>& _to;
    P* _at = nullptr;
    P* _end = nullptr;
};

// Makes new elements default-initialised: a vector grown by resize keeps its
// new pointers as the memory had them, for a reader that writes every one.
template <class T>
struct DefaultInitAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };
    DefaultInitAllocator() = default;
    template <class U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}  // NOLINT: as std::allocator
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
    }
};

template <class V, class Key>
struct Storage {
    RowChunks<V> rows;
    std::vector<V*, DefaultInitAllocator<V*>> list;
    RowIndex<Key, V> map;
    // The texts of the last file read, back to back and each followed by a NUL:
    // what the rows' texts borrow. Until the table is cleared this buffer is
    // the table's alone; only then may a later load reuse its memory.
    engine::ByteBuffer texts;

    void Clear() {
        map.clear();
        list.clear();
        rows.clear();
        texts.reset();
    }
};

// The stored form of a column (the words of the file format).
enum class Word : uint8_t {
    Int8,
    UInt8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    Float32,
    Float64,
    Bool8,
    String
};
std::string_view WordName(Word word);

// One column as tools see it: a field of a row reached through `field`.
struct ColumnInfo {
    std::string_view name;
    Word word = Word::Int32;
    uint16_t count = 1;  // elements: 1, or the length of a fixed array
    bool isArray = false;
    uint16_t stride = 0;                              // bytes from one element to the next
    const Table_Enums::EnumInfo* enumInfo = nullptr;  // the enumeration a column holds, if any
    void* (*field)(void* row) = nullptr;              // the first element of the field in a row
};

// A table as tools and tests see it: its columns and its live rows (no on-demand load).
struct TableSchema {
    std::string_view table;
    std::vector<ColumnInfo> columns;
    bool stringKey = false;
    bool columnsPending = false;  // only the key is declared yet
    size_t (*rowCount)() = nullptr;
    void* (*rowAt)(size_t index) = nullptr;  // in list order
    void (*clear)() = nullptr;
    void* (*append)() = nullptr;                   // a new row with its defaults, at the end of the list
    engine::Status (*index)(void* row) = nullptr;  // into the map; a repeated key is an error
};

}  // namespace tables

// The table class: class-level rows of T (which declares `Values` and `kName`).
template <class T, class Key>
class TableStore {
public:
    using KeyType = Key;

    // Every row, in file order until someone sorts the list. An empty table is
    // first loaded once before the boot load is done (the list may still be empty).
    static auto& _list() {
        auto& s = Store();
        if (s.list.empty()) tables::LoadOnDemand(T::kName);
        return s.list;
    }
    // Every row by key, with the same load when empty.
    static auto& _map() {
        auto& s = Store();
        if (s.map.empty()) tables::LoadOnDemand(T::kName);
        return s.map;
    }

    // Appends the row to the list, then puts it into the map. A key already in the
    // map is an error, after the row went into the list.
    template <class V>
    static engine::Result<V*> Add(V values) {
        static_assert(std::is_same_v<V, typename T::Values>);
        auto& s = Store();
        V* row = &s.rows.emplace_back(std::move(values));
        s.list.push_back(row);
        if (!s.map.emplace(row->_key, row).second)
            return engine::Result<V*>::Fail(std::string(T::kName) +
                                            ": an item with the same key has already been added");
        return row;
    }

    static void Clear() { Store().Clear(); }

    // The row of the key, or none. An empty table is loaded once first, unless
    // force_load_table is false or the boot load is done (then it is an error);
    // a key missing from a table with rows never loads.
    static auto* GetItem(const Key& key, bool force_load_table = true) {
        using V = typename T::Values;
        auto& s = Store();
        if (auto it = s.map.find(key); it != s.map.end()) return it->second;
        if (!s.map.empty() || !force_load_table) return static_cast<V*>(nullptr);
        tables::LoadOnDemand(T::kName);
        auto it = s.map.find(key);
        return it == s.map.end() ? static_cast<V*>(nullptr) : it->second;
    }

    // The storage itself, for the loader: never loads.
    static auto& Store() {
        static tables::Storage<typename T::Values, Key> store;
        static const bool registered = (tables::RegisterTableReset(T::kName, [] { store.Clear(); }), true);
        (void)registered;
        return store;
    }
};

// The base of every loader. The base operations do nothing.
class TableLoaderBase {
public:
    virtual ~TableLoaderBase() = default;

    // The table name followed by ".bytes".
    const std::string& FileName() const { return _fileName; }
    // The file name without ".bytes": the table's resource name.
    std::string_view TableName() const;

    // Reads the file `_fileName` in the folder whole and reads its bytes.
    virtual engine::Status ReadTbl(const std::string& directoryPath);
    // Replaces the rows by those of one encrypted table file. A file that does not
    // decrypt leaves the rows as they were; a later fault keeps the rows read before it.
    virtual engine::Status ReadTbl(std::span<const uint8_t> data);
    // The same from bytes the loader may overwrite (decrypted in place).
    virtual engine::Status ReadTbl(engine::ByteBuffer data);
    // Writes the current rows, in list order, as an encrypted file in the folder.
    virtual engine::Status WriteTbl(const std::string& directoryPath);

    // For tools, tests and the fuzzer: the columns, and the plain (decrypted) form.
    virtual const tables::TableSchema* Schema() const { return nullptr; }
    virtual engine::Status DecodeRows(std::span<const uint8_t> plain);
    virtual engine::Result<std::vector<uint8_t>> EncodeRows() const;
    virtual engine::Result<std::vector<uint8_t>> Encrypt(std::span<const uint8_t> plain) const;

protected:
    std::string _fileName;
};

// The loader of table T; each table's .cpp defines it with TABLE_DEFINE.
template <class T>
class TableLoader : public TableLoaderBase {
public:
    engine::Status ReadTbl(const std::string& directoryPath) override;
    engine::Status ReadTbl(std::span<const uint8_t> data) override;
    engine::Status ReadTbl(engine::ByteBuffer data) override;
    engine::Status WriteTbl(const std::string& directoryPath) override;
    const tables::TableSchema* Schema() const override;
    engine::Status DecodeRows(std::span<const uint8_t> plain) override;
    engine::Result<std::vector<uint8_t>> EncodeRows() const override;
    engine::Result<std::vector<uint8_t>> Encrypt(std::span<const uint8_t> plain) const override;

protected:
    explicit TableLoader(int keyGroup);

    // The key text of the table's file group, from the build settings, and its key pair.
    std::string _cryptokey;
    AESEntity _key;
    std::string _keyProblem;
};
