#include "battle/PlacedList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Item {
    int id = 0;
    int32_t place = -1;
    int32_t other = -1;
};

std::vector<int> Ids(const PlacedList<Item>& list) {
    std::vector<int> ids;
    for (const Item* x : list.Items()) ids.push_back(x->id);
    return ids;
}

// Removals in any order keep the others in the order they came, through the compactions
// that close the holes; a removed item can come back, at the end.
TEST(PlacedList, RemovalsKeepTheOrderAndMembershipFollowsEveryChange) {
    std::vector<Item> items(10);
    for (int i = 0; i < 10; ++i) items[static_cast<size_t>(i)].id = i;
    PlacedList<Item> list(&Item::place);
    for (Item& x : items) list.PushBack(&x);
    list.PushBack(&items[3]);  // already in: not twice
    EXPECT_EQ(list.size(), 10u);

    EXPECT_TRUE(list.Remove(&items[0]));
    EXPECT_TRUE(list.Remove(&items[5]));
    EXPECT_FALSE(list.Remove(&items[5]));
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9}));
    for (int i : {9, 1, 7, 3, 2}) list.Remove(&items[static_cast<size_t>(i)]);  // compacts on the way
    EXPECT_EQ(Ids(list), (std::vector<int>{4, 6, 8}));
    list.PushBack(&items[0]);
    EXPECT_EQ(Ids(list), (std::vector<int>{4, 6, 8, 0}));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(list.Contains(&items[static_cast<size_t>(i)]), i == 0 || i == 4 || i == 6 || i == 8) << i;

    // A second list over another member: an item in both is told apart by each.
    PlacedList<Item> other(&Item::other);
    other.PushBack(&items[6]);
    other.PushBack(&items[1]);
    EXPECT_TRUE(other.Contains(&items[1]));
    EXPECT_FALSE(list.Contains(&items[1]));
    list.Remove(&items[6]);
    EXPECT_TRUE(other.Contains(&items[6]));
}

// TakeFirst hands out the oldest accepted item, skipping the others and the holes in front
// (Ahead shows what it will look at);
// Clear forgets the items without reading them.
TEST(PlacedList, TakeFirstIsOldestFirstAndClearForgets) {
    std::vector<Item> items(6);
    for (int i = 0; i < 6; ++i) items[static_cast<size_t>(i)].id = i;
    PlacedList<Item> list(&Item::place);
    for (Item& x : items) list.PushBack(&x);
    auto odd = [](const Item* x) { return x->id % 2 == 1; };
    EXPECT_EQ(list.TakeFirst(odd)->id, 1);
    // What the next TakeFirst will look at first: holes read null, and so does the end.
    EXPECT_EQ(list.Ahead(0)->id, 0);
    EXPECT_EQ(list.Ahead(1), nullptr);
    EXPECT_EQ(list.TakeFirst([](const Item*) { return true; })->id, 0);
    EXPECT_EQ(list.Ahead(0)->id, 2);
    EXPECT_EQ(list.Ahead(3)->id, 5);
    EXPECT_EQ(list.Ahead(4), nullptr);
    EXPECT_EQ(list.TakeFirst(odd)->id, 3);
    list.PushBack(&items[1]);
    EXPECT_EQ(list.TakeFirst(odd)->id, 5);
    EXPECT_EQ(list.TakeFirst(odd)->id, 1);
    EXPECT_EQ(list.TakeFirst(odd), nullptr);
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 4}));

    list.Clear();
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(list.Contains(&items[2]));  // its place is stale, not trusted
    list.PushBack(&items[4]);
    EXPECT_EQ(Ids(list), (std::vector<int>{4}));
}

}  // namespace
