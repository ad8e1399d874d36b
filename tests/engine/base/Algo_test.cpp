/*
 * Checks the engine's sorting and removal helpers and its insertion-ordered map. The sort tests
 * build seeded random items that remember their starting place, sort them by key, then check the
 * order and that no item was lost or doubled. The same items show whether equal keys kept their
 * order. The map test runs one sequence of inserts and erases and compares the walk with the order
 * it must leave.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Algo.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Random.h"

namespace {
using engine::algo::RemoveFirst;
using engine::algo::RemoveFirstIf;
using engine::algo::Sort;
using engine::algo::StableSort;

// Values tagged with their place, so a result can be checked for being a permutation.
struct Item {
    // The sort looks at this value alone; it may repeat.
    int key;
    // The index at creation, unique from 0 to n - 1.
    int id;
};

// The fixed seed gives the same items on each run, so a failure can be repeated.
std::vector<Item> Make(int n, int distinct, uint64_t seed) {
    engine::random::Generator g(seed);
    std::vector<Item> v;
    for (int i = 0; i < n; ++i) v.push_back({g.Range(0, distinct), i});
    return v;
}

// Sorted ids must read 0, 1, 2 and so on, which exposes a lost item as well as one copied twice. A
// failed ASSERT leaves this helper only; the calling test goes on.
void ExpectPermutation(const std::vector<Item>& v, int n) {
    std::vector<int> ids;
    for (const auto& item : v) ids.push_back(item.id);
    std::sort(ids.begin(), ids.end());
    ASSERT_EQ(static_cast<int>(ids.size()), n);
    for (int i = 0; i < n; ++i) ASSERT_EQ(ids[i], i);
}

TEST(Algo, SortOrdersWithBoolAndThreeWayComparators) {
    for (int n : {0, 1, 2, 17, 1000, 100000}) {
        // The + 1 keeps the key range from being empty at n = 0. At n = 1000 there are 334
        // possible keys, so about three items share each one.
        auto v = Make(n, n / 3 + 1, n);
        Sort(v, [](const Item& a, const Item& b) { return a.key < b.key; });
        ExpectPermutation(v, n);
        EXPECT_TRUE(
            std::is_sorted(v.begin(), v.end(), [](const Item& a, const Item& b) { return a.key < b.key; }));
        // A negative result puts the first argument in front. The keys are small and not negative,
        // so the subtraction cannot overflow.
        Sort(v, [](const Item& a, const Item& b) { return b.key - a.key; });  // int result: descending
        EXPECT_TRUE(
            std::is_sorted(v.begin(), v.end(), [](const Item& a, const Item& b) { return a.key > b.key; }));
    }
    std::vector<int> plain{3, 1, 2};
    Sort(plain);
    EXPECT_EQ(plain, (std::vector<int>{1, 2, 3}));
}

// These comparators are no strict weak ordering, and std::sort may then run outside its range.
// Here the sorts must still end and return a permutation. With <= just the ties are answered
// wrongly, so the keys still come out ascending.
TEST(Algo, SortSurvivesComparatorsThatBreakTheRules) {
    const int n = 200000;
    engine::random::Generator coin(99);
    const struct {
        const char* name;
        std::function<bool(const Item&, const Item&)> less;
        bool ordered;  // whether the keys still come out ascending
    } comparators[] = {
        {"never equal (<=)", [](const Item& a, const Item& b) { return a.key <= b.key; }, true},
        {"always true", [](const Item&, const Item&) { return true; }, false},
        {"always false", [](const Item&, const Item&) { return false; }, false},
        {"random", [&](const Item&, const Item&) { return coin.Range(0, 2) == 0; }, false},
    };
    for (const auto& c : comparators) {
        auto v = Make(n, 50, 5);  // many equal keys
        Sort(v, c.less);
        ExpectPermutation(v, n);
        if (c.ordered) {
            EXPECT_TRUE(std::is_sorted(v.begin(), v.end(), [](const Item& a, const Item& b) {
                return a.key < b.key;
            })) << c.name;
        }
        auto s = Make(5000, 50, 6);
        StableSort(s, c.less);
        ExpectPermutation(s, 5000);
    }
}

TEST(Algo, StableSortKeepsTiesInOrder) {
    for (int n : {0, 1, 15, 16, 33, 5000}) {
        auto v = Make(n, 10, n + 1);
        StableSort(v, [](const Item& a, const Item& b) { return a.key < b.key; });
        ExpectPermutation(v, n);
        for (size_t i = 1; i < v.size(); ++i) {
            ASSERT_LE(v[i - 1].key, v[i].key);
            if (v[i - 1].key == v[i].key) {
                // Ids were given in starting order, so within a run of equal keys they must rise.
                ASSERT_LT(v[i - 1].id, v[i].id);
            }
        }
    }
}

TEST(Algo, RemoveFirstTakesOnlyTheFirstOccurrence) {
    std::vector<int> v{1, 2, 3, 2};
    EXPECT_TRUE(RemoveFirst(v, 2));
    EXPECT_EQ(v, (std::vector<int>{1, 3, 2}));
    EXPECT_FALSE(RemoveFirst(v, 9));
    // The vector is now 1, 3, 2, so the first element above 1 is the 3, and the later 2 stays.
    EXPECT_TRUE(RemoveFirstIf(v, [](int x) { return x > 1; }));
    EXPECT_EQ(v, (std::vector<int>{1, 2}));
    std::vector<std::string> s{"a", "b"};
    EXPECT_TRUE(RemoveFirst(s, "b"));
    EXPECT_EQ(s, (std::vector<std::string>{"a"}));
}

TEST(OrderedMap, WalksInInsertionOrder) {
    engine::OrderedMap<int, std::string> map;
    for (int key : {30, 10, 20}) EXPECT_TRUE(map.insert(key, std::to_string(key)).second);
    // A second insert of a key is refused and leaves the stored entry, unlike insert_or_assign on
    // the next line, which replaces the value.
    EXPECT_FALSE(map.insert(10, "again").second);
    map.insert_or_assign(30, "thirty");  // keeps its place
    map[40] = "forty";
    EXPECT_TRUE(map.erase(10));
    EXPECT_FALSE(map.erase(10));
    map.insert(10, "back");  // goes to the end
    // The order goes 30, 10, 20, then 40 at the end; erasing 10 closes its gap, and inserting it
    // again puts it behind 40.
    std::vector<std::pair<int, std::string>> walked(map.begin(), map.end());
    EXPECT_EQ(walked, (std::vector<std::pair<int, std::string>>{
                          {30, "thirty"}, {20, "20"}, {40, "forty"}, {10, "back"}}));
    ASSERT_NE(map.get(20), nullptr);
    EXPECT_EQ(*map.get(20), "20");
    EXPECT_EQ(map.get(99), nullptr);
    EXPECT_EQ(map.find(99), map.end());

    // A copy has its own index: changing it leaves the original alone.
    auto copy = map;
    // Without 30 the copy holds 20, 40 and 10, so its size is 3 and its walk starts at 20.
    copy.erase(copy.find(30));
    copy[20] = "changed";
    EXPECT_EQ(copy.size(), 3u);
    EXPECT_EQ(*map.get(20), "20");
    EXPECT_TRUE(map.contains(30));
    EXPECT_EQ(copy.begin()->first, 20);
    auto moved = std::move(copy);
    EXPECT_EQ(*moved.get(10), "back");
}
}  // namespace
