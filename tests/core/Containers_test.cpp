/*
 * Tests a dictionary keyed by enum values, singletons made on first use, pools that lend objects
 * and arrays, and number casts that refuse values out of range. The dictionaries and the object
 * pool live inside a test, while singletons and free arrays outlast the calls that made them until
 * engine::world::Reset drops them. Tests that depend on such shared state therefore reset it or
 * use the CleanWorld fixture.
 */
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ArrayPool.h"
#include "core/ClassPool.h"
#include "core/ETypeManager.h"
#include "core/EnumDictionary.h"
#include "core/GenericSingleton.h"
#include "core/ValueCastTo.h"
#include "fixtures/CleanWorld.h"

using Tarnwick::EnumDictionary;

namespace {

// The values start at 1, so a member's number differs from its position and the two cannot be
// mixed up unnoticed.
enum class Color : int32_t { Red = 1, Green = 2, Blue = 3 };

TEST(EnumDictionary, AddReadWriteAndRemoveFollowTheStore) {
    EnumDictionary<Color, int> map;
    map.Add(Color::Red, 10);
    // Add refuses a key that is present and leaves the stored 10 alone; the two-argument Item is
    // the call that overwrites.
    EXPECT_THROW(map.Add(Color::Red, 99), std::invalid_argument);
    EXPECT_EQ(map.Item(Color::Red), 10);
    EXPECT_EQ(map.Count(), 1);

    map.Item(Color::Green, 20);  // absent: added
    map.Item(Color::Red, 11);    // present: replaced
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.Item(Color::Red), 11);

    // Starting at -1 shows that a failed lookup sets the output to 0 instead of leaving it as it
    // was.
    int value = -1;
    EXPECT_FALSE(map.TryGetValue(Color::Blue, value));
    EXPECT_EQ(value, 0);
    // Reading an absent key throws; it does not insert a default entry.
    EXPECT_THROW(map.Item(Color::Blue), std::out_of_range);
    EXPECT_TRUE(map.ContainsValue(20));
    EXPECT_FALSE(map.Remove(Color::Blue));
    EXPECT_FALSE(map.Remove({Color::Green, 21}));  // the pair needs an equal value
    EXPECT_TRUE(map.Remove({Color::Green, 20}));
    EXPECT_EQ(map.Count(), 1);
    EXPECT_EQ(map.Raw.at(1), 11);  // stored under the integer value
}

TEST(EnumDictionary, NumbersOutsideTheMembersRoundTripAndViewsAreLive) {
    EnumDictionary<Color, int> map;
    // The view is taken while the map is still empty, so counting 2 later proves that it reads the
    // live map and not a copy.
    auto keys = map.Keys();
    const auto odd = static_cast<Color>(-77);
    map.Add(odd, 5);
    map.Add(Color::Blue, 6);
    EXPECT_EQ(keys.Count(), 2);
    EXPECT_TRUE(keys.Contains(odd));

    std::vector<int32_t> seen;
    auto e = keys.GetEnumerator();
    while (e.MoveNext()) seen.push_back(static_cast<int32_t>(e.Current()));
    // Sorted because the test does not rely on the order of enumeration.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int32_t>{-77, 3}));
    // The key view is read-only; entries have to be added through the map.
    EXPECT_THROW(keys.Add(Color::Red), std::logic_error);
}

TEST(EnumDictionary, ChangingTheMapDuringAnEnumerationFailsAtTheNextStep) {
    EnumDictionary<Color, int> map;
    map.Add(Color::Red, 1);
    map.Add(Color::Green, 2);
    auto e = map.GetEnumerator();
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(map.Item(e.Current().first), e.Current().second);  // reading is fine
    // The removal itself succeeds. The enumerator notices the change only when it is asked to
    // move.
    map.Remove(e.Current().first);
    EXPECT_THROW(e.MoveNext(), std::logic_error);

    // The map changes before the first step here, so even an enumerator that has not started yet
    // must fail.
    auto values = map.Values().GetEnumerator();
    map.Add(Color::Blue, 3);
    EXPECT_THROW(values.MoveNext(), std::logic_error);
}

TEST(EnumDictionary, IdentityAndNotImplementedMembers) {
    EnumDictionary<Color, int> a;
    EnumDictionary<Color, int> b;
    a.Add(Color::Red, 1);
    b.Add(Color::Red, 1);
    // Equality means the same object: equal contents are not enough.
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a == a);
    EXPECT_THROW(a.Comparer(), std::logic_error);
    EXPECT_THROW(a.CopyTo(nullptr, 0), std::logic_error);
}

int g_made = 0;
struct Counted : GenericSingleton<Counted> {
    Counted() { ++g_made; }
    int value = 0;
};

class Singletons : public testing_support::CleanWorld {};

TEST_F(Singletons, GenericSingletonIsMadeOnceAndTheWorldResetDropsIt) {
    // The counter is global and would carry over if the test ran again in the same process.
    g_made = 0;
    EXPECT_FALSE(Counted::HasInstance());
    Counted::Instance().value = 7;
    EXPECT_EQ(&Counted::Instance(), &Counted::Instance());
    // Instance has been called three times by now, but only the first call built an object.
    EXPECT_EQ(g_made, 1);
    Counted direct;  // made directly: does not fill the slot
    EXPECT_EQ(Counted::Instance().value, 7);

    engine::world::Reset();
    EXPECT_FALSE(Counted::HasInstance());
    // The call after the reset builds a fresh object, so the 7 is gone.
    EXPECT_EQ(Counted::Instance().value, 0);
}

TEST_F(Singletons, ETypeManagerHashesEveryEventTypeToItsNumberButHasNoMax) {
    using ObserverSystem::EType;
    auto& m = ObserverSystem::ETypeManager::Instance();
    EXPECT_EQ(m.AsInt(EType::None), 0);
    EXPECT_EQ(m.AsInt(EType::OnDamage), 87);
    EXPECT_EQ(m.AsInt(EType::OnGuildMainForceRefresh), 103);
    EXPECT_THROW(m.AsInt(EType::Max), std::out_of_range);
    // The numbers 0 to 103 make 104 entries. Max is not among them, which is why looking it up
    // throws.
    EXPECT_EQ(m._dic.Count(), 104);
}

struct Item {
    int id = 0;
};

TEST(ClassPoolTest, HandsOutOldestFirstAndGrowsWhenEmpty) {
    ClassPool<Item> pool;
    pool.Init(30);
    std::vector<std::unique_ptr<Item>> out;
    for (int i = 0; i < 30; ++i) out.push_back(pool.Pop());
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_NE(pool.Pop(), nullptr);  // the thirty-first is new

    // Ownership moves back into the pool below, so plain pointers are kept to recognise the
    // objects later.
    Item* first = out[3].get();
    Item* second = out[7].get();
    pool.Push(std::move(out[3]));
    pool.Push(nullptr);  // ignored
    pool.Push(std::move(out[7]));
    EXPECT_EQ(pool.Count(), 2);
    // The object pushed first comes out first: the pool works as a queue, not as a stack.
    EXPECT_EQ(pool.Pop().get(), first);
    EXPECT_EQ(pool.Pop().get(), second);
}

TEST(ArrayPoolTest, LendsByExactLengthKeepsOldValuesAndClearsTheCallersReference) {
    engine::world::Reset();
    auto a = ArrayPool<float>::ClaimWithExactLength(5);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a[4], 0.0f);  // a new array starts at 0
    a[0] = 0.75f;
    // Release sets the caller's pointer to null, so the address must be saved before it to
    // recognise the array afterwards.
    float* held = a.get();
    ArrayPool<float>::Release(a, 5);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(ArrayPool<float>::FreeCount(5), 1u);

    auto shorter = ArrayPool<float>::ClaimWithExactLength(4);  // another length: a new array
    EXPECT_NE(shorter.get(), held);
    auto again = ArrayPool<float>::ClaimWithExactLength(5);
    EXPECT_EQ(again.get(), held);
    EXPECT_EQ(again[0], 0.75f);  // not cleared
    // Length 0 gives null rather than an empty array, so callers must not read from it.
    EXPECT_EQ(ArrayPool<float>::ClaimWithExactLength(0), nullptr);

    {
        // Claims nine elements on construction and gives them back in its destructor, so no
        // Release call is needed.
        PooledArray<float> scoped(9);
        EXPECT_EQ(scoped.size(), 9u);
        EXPECT_EQ(scoped.span().size(), 9u);
    }
    EXPECT_EQ(ArrayPool<float>::FreeCount(9), 1u);  // back on leaving the scope
    engine::world::Reset();
    EXPECT_EQ(ArrayPool<float>::FreeCount(9), 0u);
}

TEST(ValueCastToTest, NumbersThatDoNotFitFail) {
    using Tarnwick::ValueCastTo;
    EXPECT_EQ(ValueCastTo<int8_t>::From(127), 127);
    EXPECT_THROW(ValueCastTo<int8_t>::From(128), std::overflow_error);
    // A negative number is refused instead of wrapping to 4294967295.
    EXPECT_THROW(ValueCastTo<uint32_t>::From(-1), std::overflow_error);
    // A fraction is no error: it is cut toward zero, so -2.9 becomes -2 and not -3.
    EXPECT_EQ(ValueCastTo<int32_t>::From(-2.9), -2);
    EXPECT_THROW(ValueCastTo<int32_t>::From(3.0e10), std::overflow_error);
    EXPECT_EQ(ValueCastTo<int32_t>::From(Color::Blue), 3);
}

}  // namespace
