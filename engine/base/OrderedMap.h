#pragma once
// A map walked in insertion order, for dictionaries whose order the game shows
// or depends on. Assigning to an existing key keeps its place; erasing and
// inserting again moves the key to the end.
#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace engine {

template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class OrderedMap {
public:
    using value_type = std::pair<const K, V>;
    using List = std::list<value_type>;
    using iterator = typename List::iterator;
    using const_iterator = typename List::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> items) {
        for (const auto& item : items) insert(item.first, item.second);
    }
    OrderedMap(const OrderedMap& other) : _items(other._items) { Reindex(); }
    OrderedMap& operator=(const OrderedMap& other) {
        if (this != &other) {
            _items = other._items;
            Reindex();
        }
        return *this;
    }
    OrderedMap(OrderedMap&&) noexcept = default;
    OrderedMap& operator=(OrderedMap&&) noexcept = default;

    iterator begin() { return _items.begin(); }
    iterator end() { return _items.end(); }
    const_iterator begin() const { return _items.begin(); }
    const_iterator end() const { return _items.end(); }
    size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }

    iterator find(const K& key) {
        const auto it = _index.find(key);
        return it == _index.end() ? _items.end() : it->second;
    }
    const_iterator find(const K& key) const {
        const auto it = _index.find(key);
        return it == _index.end() ? _items.end() : const_iterator(it->second);
    }
    bool contains(const K& key) const { return _index.count(key) != 0; }
    // The value of `key`, or null.
    V* get(const K& key) {
        const auto it = find(key);
        return it == end() ? nullptr : &it->second;
    }
    const V* get(const K& key) const {
        const auto it = find(key);
        return it == end() ? nullptr : &it->second;
    }

    // Adds at the end unless the key is present; the entry and whether it was added.
    template <class... Args>
    std::pair<iterator, bool> insert(const K& key, Args&&... value) {
        if (const auto it = _index.find(key); it != _index.end()) return {it->second, false};
        _items.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                            std::forward_as_tuple(std::forward<Args>(value)...));
        const auto added = std::prev(_items.end());
        _index.emplace(key, added);
        return {added, true};
    }
    // Sets the value, keeping the key's place if present.
    template <class T>
    iterator insert_or_assign(const K& key, T&& value) {
        auto [it, added] = insert(key, std::forward<T>(value));
        if (!added) it->second = std::forward<T>(value);
        return it;
    }
    V& operator[](const K& key) { return insert(key).first->second; }

    bool erase(const K& key) {
        const auto it = _index.find(key);
        if (it == _index.end()) return false;
        _items.erase(it->second);
        _index.erase(it);
        return true;
    }
    iterator erase(const_iterator pos) {
        _index.erase(pos->first);
        return _items.erase(pos);
    }
    void clear() {
        _items.clear();
        _index.clear();
    }

private:
    void Reindex() {
        _index.clear();
        for (auto it = _items.begin(); it != _items.end(); ++it) _index.emplace(it->first, it);
    }

    List _items;
    std::unordered_map<K, iterator, Hash, Eq> _index;
};

}  // namespace engine
