#pragma once
// Arrays lent by exact length, so battle code that needs short-lived parameter or timing
// arrays allocates nothing once the pool holds arrays of that length. A lent array keeps
// whatever its last user left in it.
#include <cstddef>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/World.h"

template <class T>
class ArrayPool {
public:
    using Array = std::unique_ptr<T[]>;

    // An array of exactly `length` entries: a free one of that length, else a new one
    // (value-initialised). Length 0 gives none.
    static Array ClaimWithExactLength(std::size_t length) {
        if (length == 0) return nullptr;
        auto& free = Free()[length];
        if (free.empty()) return Array(new T[length]());
        Array a = std::move(free.back());
        free.pop_back();
        return a;
    }

    // Takes the array back and clears the caller's reference. The length must be the one it
    // was claimed with; a missing array is ignored.
    static void Release(Array& array, std::size_t length) {
        if (!array || length == 0) {
            array.reset();
            return;
        }
        Free()[length].push_back(std::move(array));
    }

    // Arrays of `length` waiting to be lent.
    static std::size_t FreeCount(std::size_t length) {
        auto it = Free().find(length);
        return it == Free().end() ? 0 : it->second.size();
    }

private:
    // Emptied by every world reset, so a test never sees another test's leftovers. Never
    // destroyed: holders that die at exit (the account's options) still give arrays back.
    static std::map<std::size_t, std::vector<Array>>& Free() {
        static const auto* name = new std::string(std::string("ArrayPool<") + typeid(T).name() + ">");
        static auto* free = new engine::world::Resettable<std::map<std::size_t, std::vector<Array>>>(*name);
        return free->Get();
    }
};

// A lent array with its length; returns itself to the pool when it goes out of scope.
template <class T>
class PooledArray {
public:
    explicit PooledArray(std::size_t length)
        : _length(length), _array(ArrayPool<T>::ClaimWithExactLength(length)) {}
    ~PooledArray() { ArrayPool<T>::Release(_array, _length); }
    PooledArray(const PooledArray&) = delete;
    PooledArray& operator=(const PooledArray&) = delete;
    PooledArray(PooledArray&& other) noexcept : _length(other._length), _array(std::move(other._array)) {
        other._length = 0;
    }
    PooledArray& operator=(PooledArray&& other) noexcept {
        if (this != &other) {
            ArrayPool<T>::Release(_array, _length);
            _length = other._length;
            _array = std::move(other._array);
            other._length = 0;
        }
        return *this;
    }

    std::size_t size() const { return _array ? _length : 0; }
    T& operator[](std::size_t i) { return _array[i]; }
    const T& operator[](std::size_t i) const { return _array[i]; }
    std::span<T> span() { return {_array.get(), size()}; }
    std::span<const T> span() const { return {_array.get(), size()}; }

private:
    std::size_t _length = 0;
    typename ArrayPool<T>::Array _array;
};
