/*
 * Checks that every message class in the event list carries its own type and reaches only the
 * listener registered for it, and that constructors put their arguments into the right fields. The
 * list macro applies a sending macro to each entry, so the first test follows the list by itself.
 */
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Handler.h"
#include "core/Msg.h"
#include "fixtures/CleanWorld.h"
#include "weapons/model/WeaponInfo_Ego.h"

using namespace ObserverSystem;

namespace {

class Messages : public testing_support::CleanWorld {};

// Keeps the types in order of arrival, so a stray or repeated message shows up as well as a lost
// one.
struct Counter : Listener {
    void OnEvent(const Msg::Base& msg) override { got.push_back(msg._type); }
    std::vector<EType> got;
};

// Builds one message of every class with value-initialised payloads.
#define TEST_ARGS(F, ...) __VA_OPT__(TEST_ARGS1(F, __VA_ARGS__))
// A macro cannot expand itself, so each step peels off one payload entry and passes the rest to
// the next. An entry is a bracketed pair, and "F a" puts the macro name before it to form a call.
// The chain ends at four entries; a message with more needs another step.
#define TEST_ARGS1(F, a, ...) F a __VA_OPT__(, TEST_ARGS2(F, __VA_ARGS__))
#define TEST_ARGS2(F, a, ...) F a __VA_OPT__(, TEST_ARGS3(F, __VA_ARGS__))
#define TEST_ARGS3(F, a, ...) F a __VA_OPT__(, TEST_ARGS4(F, __VA_ARGS__))
#define TEST_ARGS4(F, a) F a
// The alias lets any type be followed by braces: a pointer type cannot be written as T*{}, but
// through the alias it gives a null pointer.
#define TEST_DEFAULT(T, n) \
    std::type_identity_t<T> {}
#define TEST_SEND(num, name, ...)                                        \
    Handler::Broadcast(Msg::name(TEST_ARGS(TEST_DEFAULT, __VA_ARGS__))); \
    names.push_back({EType::name, #name, num});

TEST_F(Messages, EveryClassCarriesItsOwnTypeAndReachesOnlyThatTypesSubscribers) {
    // Types count from 1, so slot 0 stays empty and the type number serves as the index.
    std::vector<std::unique_ptr<Counter>> byType(kETypeCount + 1);
    for (int32_t t = 1; t <= kETypeCount; ++t) {
        byType[static_cast<size_t>(t)] = std::make_unique<Counter>();
        Handler::RegListner(byType[static_cast<size_t>(t)].get(), static_cast<EType>(t));
    }
    struct Named {
        EType type;
        std::string name;
        int32_t number;
    };
    std::vector<Named> names;
    using namespace ObserverSystem::Msg;
    OBSERVER_EVENT_LIST(TEST_SEND)

    ASSERT_EQ(names.size(), static_cast<size_t>(kETypeCount));
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        EXPECT_EQ(static_cast<int32_t>(n.type), n.number);
        EXPECT_EQ(ETypeName(n.type), n.name);
        // Exactly one entry: a message delivered twice, or one of another type, would make the
        // vectors differ.
        EXPECT_EQ(byType[static_cast<size_t>(n.number)]->got, std::vector<EType>{n.type});
    }
}

TEST_F(Messages, ConstructorsStorePayloadsInTheirFields) {
    auto result = std::make_shared<WeaponInfo>();
    auto m1 = std::make_shared<WeaponInfo>();
    auto m2 = std::make_shared<WeaponInfo>();
    const Msg::OnWeaponMerge merge(result, m1, m2);  // the result comes first
    EXPECT_EQ(merge._result, result);
    EXPECT_EQ(merge._material_1, m1);
    EXPECT_EQ(merge._material_2, m2);

    // The soul total is larger than 32 bits can hold, so a narrower field would change it.
    const Msg::DoRebirth rebirth(300, 12345678901LL);
    EXPECT_EQ(rebirth.needGemFor2X, 300);
    EXPECT_EQ(rebirth._soulTotal, 12345678901LL);

    const Msg::OnDamage hit(7, nullptr, 500, 120);
    EXPECT_EQ(hit._casterUniqueKey, 7);
    EXPECT_EQ(hit._damage_1, 500);
    EXPECT_EQ(hit._damage_2, 120);

    auto ego = std::make_shared<WeaponInfo_Ego>();
    const Msg::OnWeaponReinforce reinforce(m1, {ego});
    ASSERT_EQ(reinforce._materials.size(), 1u);
    EXPECT_EQ(reinforce._materials[0], ego);

    const Msg::OnBottomMenuTrigger trigger(Msg::OnBottomMenuTrigger::BottomMenuType::Store_4_2);
    EXPECT_EQ(static_cast<int32_t>(trigger._trigger_type), 4);
    const Msg::OnSelectInfinityBonus bonus(Msg::OnSelectInfinityBonus::ESelectType::InfinityStone);
    EXPECT_EQ(static_cast<int32_t>(bonus._selectType), 3);

    // As gives the same object for its real class and null for another, so its result can be
    // tested before use.
    const Msg::Base& base = merge;
    EXPECT_EQ(base.As<Msg::OnWeaponMerge>(), &merge);
    EXPECT_EQ(base.As<Msg::OnDamage>(), nullptr);
}

}  // namespace
