#pragma once
// Sorting that stays safe with the comparators the game uses, some of which
// never report equality or are not consistent, and list helpers.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::algo {
namespace detail {

// Accepts a "less" predicate (bool) or a three-way comparison (int, negative when less).
template <class Comp>
struct Less {
    Comp& comp;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        using R = std::invoke_result_t<Comp&, const A&, const B&>;
        if constexpr (std::is_same_v<std::remove_cvref_t<R>, bool>)
            return comp(a, b);
        else
            return comp(a, b) < 0;
    }
};

template <class It, class L>
void InsertionSort(It first, It last, L& less) {
    if (last - first < 2) return;
    for (It i = first + 1; i < last; ++i)
        for (It j = i; j > first && less(*j, *(j - 1)); --j) std::iter_swap(j, j - 1);
}

template <class It, class L>
void SiftDown(It first, std::ptrdiff_t root, std::ptrdiff_t size, L& less) {
    for (;;) {
        std::ptrdiff_t child = 2 * root + 1;
        if (child >= size) return;
        if (child + 1 < size && less(first[child], first[child + 1])) ++child;
        if (!less(first[root], first[child])) return;
        std::iter_swap(first + root, first + child);
        root = child;
    }
}

template <class It, class L>
void HeapSort(It first, It last, L& less) {
    const std::ptrdiff_t n = last - first;
    for (std::ptrdiff_t i = n / 2; i-- > 0;) SiftDown(first, i, n, less);
    for (std::ptrdiff_t end = n; end-- > 1;) {
        std::iter_swap(first, first + end);
        SiftDown(first, 0, end, less);
    }
}

// Quicksort whose every scan is bounded by the range, so an inconsistent
// comparator can only give an odd order; the pivot is excluded from both sides,
// so each step shrinks; past the depth limit the rest is heap sorted.
template <class It, class L>
void IntroSort(It first, It last, int depth, L& less) {
    while (last - first > 16) {
        if (depth-- == 0) {
            HeapSort(first, last, less);
            return;
        }
        It mid = first + (last - first) / 2;
        It back = last - 1;
        // Median of three into *back, as the pivot.
        if (less(*mid, *first)) std::iter_swap(mid, first);
        if (less(*back, *mid)) std::iter_swap(back, mid);
        if (less(*mid, *first)) std::iter_swap(mid, first);
        std::iter_swap(mid, back);
        It store = first;
        for (It i = first; i < back; ++i)
            if (less(*i, *back)) std::iter_swap(i, store++);
        std::iter_swap(store, back);
        // Recurse into the smaller side, loop on the larger.
        if (store - first < last - (store + 1)) {
            IntroSort(first, store, depth, less);
            first = store + 1;
        } else {
            IntroSort(store + 1, last, depth, less);
            last = store;
        }
    }
    InsertionSort(first, last, less);
}

template <class It, class L>
void Merge(It first, It mid, It last, std::vector<typename std::iterator_traits<It>::value_type>& buffer,
           L& less) {
    buffer.assign(std::make_move_iterator(first), std::make_move_iterator(mid));
    auto a = buffer.begin();
    It b = mid, out = first;
    while (a != buffer.end() && b != last) {
        // Take from the right only when strictly less, which keeps equal items in order.
        if (less(*b, *a))
            *out++ = std::move(*b++);
        else
            *out++ = std::move(*a++);
    }
    std::move(a, buffer.end(), out);
}

}  // namespace detail

// Unstable sort, safe for any comparator: it always ends, never reads outside
// the range, and leaves a permutation of the input. O(n log n).
template <std::random_access_iterator It, class Comp>
void Sort(It first, It last, Comp comp) {
    detail::Less<Comp> less{comp};
    int depth = 0;
    for (auto n = last - first; n > 1; n >>= 1) depth += 2;
    detail::IntroSort(first, last, depth, less);
}
template <std::ranges::random_access_range Range, class Comp>
void Sort(Range& range, Comp comp) {
    Sort(std::begin(range), std::end(range), std::move(comp));
}
template <std::ranges::random_access_range Range>
void Sort(Range& range) {
    Sort(std::begin(range), std::end(range), std::less<>{});
}

// Stable merge sort (equal items keep their order), as safe as Sort.
template <std::random_access_iterator It, class Comp>
void StableSort(It first, It last, Comp comp) {
    detail::Less<Comp> less{comp};
    const std::ptrdiff_t n = last - first;
    constexpr std::ptrdiff_t kRun = 16;
    for (std::ptrdiff_t i = 0; i < n; i += kRun)
        detail::InsertionSort(first + i, first + std::min(n, i + kRun), less);
    std::vector<typename std::iterator_traits<It>::value_type> buffer;
    for (std::ptrdiff_t width = kRun; width < n; width *= 2)
        for (std::ptrdiff_t lo = 0; lo + width < n; lo += 2 * width)
            detail::Merge(first + lo, first + lo + width, first + std::min(n, lo + 2 * width), buffer, less);
}
template <std::ranges::random_access_range Range, class Comp>
void StableSort(Range& range, Comp comp) {
    StableSort(std::begin(range), std::end(range), std::move(comp));
}
template <std::ranges::random_access_range Range>
void StableSort(Range& range) {
    StableSort(std::begin(range), std::end(range), std::less<>{});
}

// Removes the first element equal to `value`; whether one was removed.
template <class T, class U>
bool RemoveFirst(std::vector<T>& list, const U& value) {
    const auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// Removes the first element matching `pred`; whether one was removed.
template <class T, class Pred>
bool RemoveFirstIf(std::vector<T>& list, Pred pred) {
    const auto it = std::find_if(list.begin(), list.end(), pred);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace engine::algo
