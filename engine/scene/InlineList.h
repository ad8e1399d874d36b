#pragma once
// A list that keeps its first N items inside itself and moves to the heap only past them.
// Scene objects hold their few components and children so: a walk over a tree then reads
// each object's own lines, not a separate array per object.
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace engine::detail {

template <class T, uint32_t N>
class InlineList {
    static_assert(N > 0 && std::is_nothrow_move_constructible_v<T>);

public:
    InlineList() = default;
    // Takes the items and leaves `other` empty.
    InlineList(InlineList&& other) noexcept { TakeFrom(other); }
    InlineList& operator=(InlineList&& other) noexcept {
        if (this != &other) {
            Free();
            TakeFrom(other);
        }
        return *this;
    }
    InlineList(const InlineList&) = delete;
    InlineList& operator=(const InlineList&) = delete;
    ~InlineList() { Free(); }

    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    T* begin() { return data(); }
    T* end() { return data() + _size; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + _size; }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    T& back() { return data()[_size - 1]; }
    const T& back() const { return data()[_size - 1]; }

    void push_back(T&& item) {
        if (_size == _cap) Grow();
        new (data() + _size) T(std::move(item));
        ++_size;
    }
    void pop_back() {
        --_size;
        data()[_size].~T();
    }
    // Moves the items after `at` one place down.
    void erase(size_t at) {
        T* d = data();
        for (size_t i = at; i + 1 < _size; ++i) d[i] = std::move(d[i + 1]);
        pop_back();
    }
    // Moves the items from `at` one place up.
    void insert(size_t at, T&& item) {
        push_back(std::move(item));
        T* d = data();
        for (size_t i = _size - 1; i > at; --i) std::swap(d[i], d[i - 1]);
    }
    // Keeps the order of the rest.
    template <class Pred>
    void erase_if(Pred pred) {
        T* d = data();
        size_t kept = 0;
        for (size_t i = 0; i < _size; ++i)
            if (!pred(d[i])) {
                if (kept != i) d[kept] = std::move(d[i]);
                ++kept;
            }
        while (_size > kept) pop_back();
    }
    void clear() {
        while (_size > 0) pop_back();
    }

private:
    bool onHeap() const { return _cap > N; }
    T* data() { return onHeap() ? _heap : std::launder(reinterpret_cast<T*>(_inline)); }
    const T* data() const { return onHeap() ? _heap : std::launder(reinterpret_cast<const T*>(_inline)); }

    void Grow() {
        const uint32_t cap = _cap * 2;
        T* grown = static_cast<T*>(::operator new (sizeof(T) * cap, std::align_val_t{alignof(T)}));
        T* old = data();
        for (uint32_t i = 0; i < _size; ++i) {
            new (grown + i) T(std::move(old[i]));
            old[i].~T();
        }
        if (onHeap()) ::operator delete (_heap, std::align_val_t{alignof(T)});
        _heap = grown;
        _cap = cap;
    }
    void Free() {
        clear();
        if (onHeap()) ::operator delete (_heap, std::align_val_t{alignof(T)});
        _cap = N;
    }
    void TakeFrom(InlineList& other) {
        if (other.onHeap()) {
            _heap = other._heap;
            _cap = other._cap;
            _size = other._size;
            other._cap = N;
            other._size = 0;
            return;
        }
        for (uint32_t i = 0; i < other._size; ++i) push_back(std::move(other.data()[i]));
        other.clear();
    }

    uint32_t _size = 0;
    uint32_t _cap = N;
    union {
        T* _heap;
        alignas(T) std::byte _inline[N * sizeof(T)];
    };
};

}  // namespace engine::detail
