/*
 * Extends std::vector with an append that moves its argument into place.
 */
#pragma once
#include <utility>
#include <vector>

template <class T>
class List_AutoCapacity : public std::vector<T> {
public:
    using std::vector<T>::vector;
    void Add_AutoCapacity(T item) { this->push_back(std::move(item)); }
};
