/*
 * Holds two values that can be replaced separately; setters move their argument in, and getters
 * return references into the pair itself.
 */
#pragma once
#include <utility>

template <class T, class U>
class Pair {
public:
    Pair() = default;
    Pair(T first, U second) : _first(std::move(first)), _second(std::move(second)) {}

    const T& First() const { return _first; }
    void First(T value) { _first = std::move(value); }
    const U& Second() const { return _second; }
    void Second(U value) { _second = std::move(value); }

private:
    T _first{};
    U _second{};
};
