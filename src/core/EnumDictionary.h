#pragma once
// A map keyed by a 32-bit enumeration. Entries live in `Raw`, a hash map from the key's
// integer value, so the store decides count, order and failures; keys convert bit for bit.
//
// Failures: Add of a present key throws std::invalid_argument, reading a missing key throws
// std::out_of_range, Comparer and the copies into arrays throw std::logic_error. A change made
// through the map while an enumeration of it (or of a view) is under way makes the
// enumeration's next step throw std::logic_error instead of walking freed nodes; changes made
// on `Raw` directly bypass that check.
#include <cstdint>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "core/BitConvert.h"

namespace Tarnwick {

template <Enum32 TKey, class TValue>
class EnumDictionary {
    using Store = std::unordered_map<int32_t, TValue>;

public:
    Store Raw;

    static int32_t ToInternalKey(TKey key) { return BitConvert::Enum32ToInt(key); }
    static TKey ToExternalKey(int32_t value) { return BitConvert::IntToEnum32<TKey>(value); }
    static std::pair<int32_t, TValue> ToInternalPair(const std::pair<TKey, TValue>& p) {
        return {ToInternalKey(p.first), p.second};
    }
    static std::pair<TKey, TValue> ToExternalPair(const std::pair<const int32_t, TValue>& p) {
        return {ToExternalKey(p.first), p.second};
    }

    EnumDictionary() = default;
    // Copying would make two maps share nothing yet compare by store identity; keep one store per map.
    EnumDictionary(const EnumDictionary&) = delete;
    EnumDictionary& operator=(const EnumDictionary&) = delete;

    int Count() const { return static_cast<int>(Raw.size()); }

    void Add(TKey key, TValue value) {
        if (Raw.contains(ToInternalKey(key)))
            throw std::invalid_argument("an item with the same key has already been added");
        Raw.emplace(ToInternalKey(key), std::move(value));
        ++_version;
    }

    const TValue& Item(TKey key) const {
        auto it = Raw.find(ToInternalKey(key));
        if (it == Raw.end()) throw std::out_of_range("the given key was not present in the dictionary");
        return it->second;
    }
    TValue& Item(TKey key) {
        auto it = Raw.find(ToInternalKey(key));
        if (it == Raw.end()) throw std::out_of_range("the given key was not present in the dictionary");
        return it->second;
    }
    // Adds the entry, or replaces the value of a present key.
    void Item(TKey key, TValue value) {
        Raw.insert_or_assign(ToInternalKey(key), std::move(value));
        ++_version;
    }

    bool ContainsKey(TKey key) const { return Raw.contains(ToInternalKey(key)); }
    bool ContainsValue(const TValue& value) const {
        for (const auto& [k, v] : Raw)
            if (v == value) return true;
        return false;
    }
    bool Remove(TKey key) {
        if (Raw.erase(ToInternalKey(key)) == 0) return false;
        ++_version;
        return true;
    }
    bool TryGetValue(TKey key, TValue& value) const {
        auto it = Raw.find(ToInternalKey(key));
        if (it == Raw.end()) {
            value = TValue{};
            return false;
        }
        value = it->second;
        return true;
    }
    void Clear() {
        Raw.clear();
        ++_version;
    }

    // Pair operations: a pair matches when its key is present with an equal value.
    void Add(const std::pair<TKey, TValue>& item) { Add(item.first, item.second); }
    bool Contains(const std::pair<TKey, TValue>& item) const {
        auto it = Raw.find(ToInternalKey(item.first));
        return it != Raw.end() && it->second == item.second;
    }
    bool Remove(const std::pair<TKey, TValue>& item) {
        if (!Contains(item)) return false;
        return Remove(item.first);
    }
    bool IsReadOnly() const { return false; }

    [[noreturn]] void Comparer() const { throw std::logic_error("not implemented"); }
    [[noreturn]] void CopyTo(std::pair<TKey, TValue>*, int) const {
        throw std::logic_error("not implemented");
    }

    bool Equals(const EnumDictionary* other) const { return other == this; }
    bool operator==(const EnumDictionary& other) const { return &other == this; }

    // One pass over the entries; Current() is valid after a MoveNext() that returned true.
    class Enumerator {
    public:
        bool MoveNext() {
            Check();
            if (!_started) {
                _started = true;
                _it = _map->Raw.begin();
            } else if (_it != _map->Raw.end()) {
                ++_it;
            }
            return _it != _map->Raw.end();
        }
        std::pair<TKey, TValue> Current() const { return ToExternalPair(*_it); }
        TKey CurrentKey() const { return ToExternalKey(_it->first); }
        const TValue& CurrentValue() const { return _it->second; }
        void Dispose() {}

    private:
        friend class EnumDictionary;
        explicit Enumerator(const EnumDictionary* map) : _map(map), _version(map->_version) {}
        void Check() const {
            if (_version != _map->_version)
                throw std::logic_error("collection was modified; enumeration operation may not execute");
        }
        const EnumDictionary* _map;
        uint64_t _version;
        typename Store::const_iterator _it{};
        bool _started = false;
    };

    Enumerator GetEnumerator() const { return Enumerator(this); }

    // Live read-only views of the keys and of the values.
    class KeyCollection {
    public:
        class Enumerator {
        public:
            bool MoveNext() { return _inner.MoveNext(); }
            TKey Current() const { return _inner.CurrentKey(); }
            void Dispose() {}

        private:
            friend class KeyCollection;
            explicit Enumerator(typename EnumDictionary::Enumerator inner) : _inner(inner) {}
            typename EnumDictionary::Enumerator _inner;
        };
        int Count() const { return _map->Count(); }
        bool Contains(TKey key) const { return _map->ContainsKey(key); }
        bool IsReadOnly() const { return true; }
        Enumerator GetEnumerator() const { return Enumerator(_map->GetEnumerator()); }
        [[noreturn]] void Add(TKey) const {
            throw std::logic_error("mutating a key collection is not supported");
        }
        [[noreturn]] void Remove(TKey) const {
            throw std::logic_error("mutating a key collection is not supported");
        }
        [[noreturn]] void Clear() const {
            throw std::logic_error("mutating a key collection is not supported");
        }
        [[noreturn]] void CopyTo(TKey*, int) const { throw std::logic_error("not implemented"); }

    private:
        friend class EnumDictionary;
        explicit KeyCollection(const EnumDictionary* map) : _map(map) {}
        const EnumDictionary* _map;
    };

    class ValueCollection {
    public:
        class Enumerator {
        public:
            bool MoveNext() { return _inner.MoveNext(); }
            const TValue& Current() const { return _inner.CurrentValue(); }
            void Dispose() {}

        private:
            friend class ValueCollection;
            explicit Enumerator(typename EnumDictionary::Enumerator inner) : _inner(inner) {}
            typename EnumDictionary::Enumerator _inner;
        };
        int Count() const { return _map->Count(); }
        bool Contains(const TValue& value) const { return _map->ContainsValue(value); }
        bool IsReadOnly() const { return true; }
        Enumerator GetEnumerator() const { return Enumerator(_map->GetEnumerator()); }
        [[noreturn]] void Add(const TValue&) const {
            throw std::logic_error("mutating a value collection is not supported");
        }
        [[noreturn]] void Remove(const TValue&) const {
            throw std::logic_error("mutating a value collection is not supported");
        }
        [[noreturn]] void Clear() const {
            throw std::logic_error("mutating a value collection is not supported");
        }
        [[noreturn]] void CopyTo(TValue*, int) const { throw std::logic_error("not implemented"); }

    private:
        friend class EnumDictionary;
        explicit ValueCollection(const EnumDictionary* map) : _map(map) {}
        const EnumDictionary* _map;
    };

    KeyCollection Keys() const { return KeyCollection(this); }
    ValueCollection Values() const { return ValueCollection(this); }

private:
    uint64_t _version = 0;
};

}  // namespace Tarnwick
