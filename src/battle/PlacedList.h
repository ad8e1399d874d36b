#pragma once
// An ordered list of pointers with membership and removal in constant time: each element
// keeps its place in the list in a member of its own (one member per list it can be in).
// A removal leaves a hole; the holes close, order kept, before the list is read whole or
// once they are half of it. Lists of thousands of pooled objects spawned and despawned
// every frame then cost no search and no shift per change.
#include <cstddef>
#include <cstdint>
#include <vector>

template <class T, class Owner = T>
class PlacedList {
public:
    explicit PlacedList(int32_t Owner::*place) : _place(place) {}

    bool Contains(const T* x) const {
        if (!x) return false;
        const int32_t at = x->*_place;
        return at >= 0 && static_cast<size_t>(at) < _items.size() && _items[static_cast<size_t>(at)] == x;
    }
    size_t size() const { return _items.size() - _holes; }
    bool empty() const { return size() == 0; }
    void reserve(size_t n) { _items.reserve(n); }

    // Appends `x` unless it is in the list already.
    void PushBack(T* x) {
        if (!x || Contains(x)) return;
        x->*_place = static_cast<int32_t>(_items.size());
        _items.push_back(x);
    }
    bool Remove(T* x) {
        if (!Contains(x)) return false;
        const auto at = static_cast<size_t>(x->*_place);
        _items[at] = nullptr;
        x->*_place = -1;
        ++_holes;
        while (_head < _items.size() && !_items[_head]) ++_head;
        if (_holes * 2 > _items.size()) Compact();
        return true;
    }
    // Takes out and returns the first element that `pick` accepts, or null.
    template <class Pick>
    T* TakeFirst(Pick pick) {
        for (size_t i = _head; i < _items.size(); ++i)
            if (T* x = _items[i]; x && pick(x)) {
                Remove(x);
                return x;
            }
        return nullptr;
    }
    // The element `offset` places after the first place that is not a hole, or null (a hole,
    // or past the end): a look ahead at what TakeFirst will take next.
    T* Ahead(size_t offset) const {
        const size_t at = _head + offset;
        return at < _items.size() ? _items[at] : nullptr;
    }
    // Forgets every element without reading it (they may be gone already).
    void Clear() {
        _items.clear();
        _holes = 0;
        _head = 0;
    }
    // The elements in order, holes closed.
    const std::vector<T*>& Items() const {
        Compact();
        return _items;
    }

private:
    void Compact() const {
        if (_holes == 0) return;
        size_t out = 0;
        for (T* x : _items)
            if (x) {
                x->*_place = static_cast<int32_t>(out);
                _items[out++] = x;
            }
        _items.resize(out);
        _holes = 0;
        _head = 0;
    }

    int32_t Owner::*_place;
    mutable std::vector<T*> _items;
    mutable size_t _holes = 0;
    mutable size_t _head = 0;  // every place before it is a hole
};
