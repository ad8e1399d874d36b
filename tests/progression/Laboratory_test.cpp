// The laboratory levels as the maker, the board and the lab shop read them: each buff
// kind's one level, the maximum level, the make period's floor, the login replay from the
// start-up values, and the shop list's order and purchases.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/EAssetType.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "progression/AbilityData.h"
#include "state/SyncData.h"
#include "tables/_114_lab_Gem.h"
#include "tables/_114_lab_Shop.h"
#include "weapons/WeaponFixture.h"
#include "weapons/model/WeaponData.h"

namespace {

using weapon_test::Game;
using EType = ObserverSystem::EType;

// Writes down the types of the three maker and board events in the order they arrive. Registration
// lasts as long as the object, so an ear made inside a loop hears one case only.
class LabEar : public ObserverSystem::Listener {
public:
    LabEar() {
        for (EType t :
             {EType::OnChangedWeaponHaveMax, EType::OnChangedWeaponMakeSpeed, EType::OnChangedWeaponMakeMax})
            ObserverSystem::Handler::RegListner(this, t);
    }
    // The handler must let go of the listener before it is destroyed, or a later event would reach
    // a dead object.
    ~LabEar() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override { heard.push_back(msg._type); }
    std::vector<EType> heard;
};

class LabWorld : public weapon_test::WeaponWorld {
protected:
    // The weapon data is set up before the abilities, because laboratory levels raise values that
    // the weapon data holds. The tests that start over use the same order.
    void SetUp() override {
        WeaponWorld::SetUp();
        Game().pSyncData().Init(&Game());
        Weapons().Init();
        Ability().Init();
    }
    static AbilityData& Ability() { return Game().pAbilityData(); }
    static WeaponData& Weapons() { return Game().pWeaponData(); }
    // A snapshot of everything the lab buffs touch.
    struct Touched {
        int32_t haveMax, createMax, slots;
        double period;
        std::vector<float> normal, doubles;
        // The defaulted comparison covers every member and compares the floating values exactly.
        // It suits states reached by the same steps; sums built another way need the tolerant
        // checks.
        bool operator==(const Touched&) const = default;
    };
    // The values fill `Touched` by position. The first three are all int32_t, so two of them
    // swapped would still compile and give wrong comparisons.
    static Touched Now() {
        return {Weapons().GetHaveMax(),          Weapons().GetNormalCreateMax(),
                Ability().GetLabShopSlotCount(), Weapons().GetNormalTimeMax(),
                Weapons().pNormalChances(),      Weapons().pDoubleMergeChances()};
    }
};

// Raises each gem row twice from a fresh start and checks the full snapshot, so a level that also
// moved some other value would fail.
TEST_F(LabWorld, EachBuffKindRaisesItsValueLevelByLevel) {
    const Touched start = Now();
    // The two functions write the expected change into a copy of the start values. They are
    // separate because the chance rows gain a different amount at the second level. `events` is
    // what one level should send.
    struct Case {
        int32_t key;
        std::function<void(Touched&)> firstLevel, secondLevel;
        std::vector<EType> events;
    };
    const std::vector<Case> cases = {
        {114101,
         [](Touched& t) { t.haveMax += 1; },
         [](Touched& t) { t.haveMax += 1; },
         {EType::OnChangedWeaponHaveMax}},
        {114102,
         [](Touched& t) { t.period -= 0.05f; },
         [](Touched& t) { t.period -= 0.05f; },
         {EType::OnChangedWeaponMakeSpeed}},
        {114103,
         [](Touched& t) { t.createMax += 1; },
         [](Touched& t) { t.createMax += 1; },
         {EType::OnChangedWeaponMakeMax}},
        // p = (0.05, 6, 0.01): entry 5 gains 0.05 at the first level, 0.01 after.
        {114104, [](Touched& t) { t.normal[5] += 0.05f; }, [](Touched& t) { t.normal[5] += 0.01f; }, {}},
        {114105, [](Touched& t) { t.doubles[6] += 0.05f; }, [](Touched& t) { t.doubles[6] += 0.01f; }, {}},
        {114106, [](Touched& t) { t.slots += 1; }, [](Touched& t) { t.slots += 1; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Brings back the start values so that levels do not carry over from the case before and
        // `start` stays the right base.
        Weapons().Init();
        Ability().Init();
        // Made after both Init calls, so it hears nothing they may send.
        LabEar ear;
        Touched want = start;
        ASSERT_TRUE(Ability().AddLabItemLevel(EAssetType::Gem, c.key));
        c.firstLevel(want);
        ASSERT_TRUE(Ability().AddLabItemLevel(EAssetType::Gem, c.key));
        c.secondLevel(want);
        // Compared member by member because the values pass through float steps. For 114102 the
        // period should be 3 - 0.05 - 0.05 = 2.9, within 1e-6.
        const Touched got = Now();
        EXPECT_EQ(got.haveMax, want.haveMax);
        EXPECT_EQ(got.createMax, want.createMax);
        EXPECT_EQ(got.slots, want.slots);
        EXPECT_NEAR(got.period, want.period, 1e-6);
        // All entries are compared, so a gain at the wrong place shows. For 114104 entry 5 ends
        // 0.05 + 0.01 = 0.06 higher and the others stay.
        for (size_t i = 0; i < want.normal.size(); ++i) EXPECT_NEAR(got.normal[i], want.normal[i], 1e-6) << i;
        for (size_t i = 0; i < want.doubles.size(); ++i)
            EXPECT_NEAR(got.doubles[i], want.doubles[i], 1e-6) << i;
        EXPECT_EQ(Ability().GetLabItemLevel(EAssetType::Gem, c.key), 2);
        // One level sends its events once, so two levels send the list twice over. For the chance
        // and slot rows the list is empty, which means none of the three types may be heard.
        std::vector<EType> twice = c.events;
        twice.insert(twice.end(), c.events.begin(), c.events.end());
        EXPECT_EQ(ear.heard, twice);
    }
}

// Fills one row to the top and then tries four refusals, each of which must leave the snapshot
// exactly as it was.
TEST_F(LabWorld, LevelsStopAtTheRowMaximumAndUnknownKeysChangeNothing) {
    const auto* row = _114_lab_Gem::GetItem(114101);
    ASSERT_NE(row, nullptr);
    // The limit is read from the table row, so the test still holds if the table's maximum
    // changes.
    for (int32_t i = 0; i < row->_max_lv; ++i)
        ASSERT_TRUE(Ability().AddLabItemLevel(EAssetType::Gem, 114101));
    const Touched atMax = Now();
    EXPECT_FALSE(Ability().AddLabItemLevel(EAssetType::Gem, 114101));
    EXPECT_FALSE(Ability().AddLabItemLevel(EAssetType::Gem, 999999));
    // Gold has no list of levels: adding is refused, and reading it further down gives 0 rather
    // than the gem row's level.
    EXPECT_FALSE(Ability().AddLabItemLevel(EAssetType::Gold, 114101));
    EXPECT_FALSE(Ability().AddLabItemLevel(EAssetType::Obsidian, 114101)) << "a gem key in the obsidian list";
    EXPECT_EQ(Now(), atMax);
    EXPECT_EQ(Ability().GetLabItemLevel(EAssetType::Gem, 114101), row->_max_lv);
    EXPECT_EQ(Ability().GetLabItemLevel(EAssetType::Gold, 114101), 0);
}

// A shorter period must scale the time on the timer with it and must stop at the floor, or the
// timer could stand beyond the new period.
TEST_F(LabWorld, TheMakePeriodKeepsTheTimersShareAndNeverFallsBelowItsFloor) {
    // Half of a 10 s period; a level of 0.05 s leaves the timer at half of 9.95 s.
    Weapons().SetNormalTimeMax(10);
    Weapons().SetNormalTimeCur(5);
    ASSERT_TRUE(Ability().AddLabItemLevel(EAssetType::Gem, 114102));
    // The period drops by 0.05 to 9.95. The timer stood at 5 of 10, so it moves to 0.5 x 9.95 =
    // 4.975.
    EXPECT_NEAR(Weapons().GetNormalTimeMax(), 9.95, 1e-6);
    EXPECT_NEAR(Weapons().GetNormalTimeCur(), 4.975, 1e-5);
    // A period near the floor: every further level holds it there.
    Weapons().SetNormalTimeMax(AbilityData::kMinMakePeriod + 0.02);
    Weapons().SetNormalTimeCur(AbilityData::kMinMakePeriod + 0.02);
    // The period starts 0.02 above the floor and a level takes 0.05, so the first one already
    // reaches it. The levels are still granted although the period can fall no further.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Ability().AddLabItemLevel(EAssetType::Obsidian, 114202));
    EXPECT_DOUBLE_EQ(Weapons().GetNormalTimeMax(), AbilityData::kMinMakePeriod);
    EXPECT_LE(Weapons().GetNormalTimeCur(), AbilityData::kMinMakePeriod + 1e-6);
    // The maker goes on making at the floor.
    Weapons().SetNormalCreateCur(0);
    // Ten ticks of 0.3 s are 3 s of making, and at least five weapons must come of them.
    for (int i = 0; i < 10; ++i) Weapons().Tick(0.3);
    EXPECT_GE(Weapons().GetNormalCreateCur(), 5);
}

// With 20 levels of 0.05 s on each list the period ends at 3 - 40 x 0.05 = 1 s. The small
// allowance is for rounding over the 40 steps.
TEST_F(LabWorld, BothMakeSpeedListsAtTheirMaximumLeaveAtLeastOneSecond) {
    for (int32_t key : {114102}) {
        // A refused level is what ends the loop, so it depends on the row's maximum being
        // enforced.
        while (Ability().AddLabItemLevel(EAssetType::Gem, key)) {
        }
        // The matching obsidian row lies 100 keys higher: 114102 and 114202.
        while (Ability().AddLabItemLevel(EAssetType::Obsidian, key + 100)) {
        }
    }
    EXPECT_GE(Weapons().GetNormalTimeMax(), 1.0 - 1e-4);
}

// Applies the same record over its own result, after a fresh start and after a changed global
// value. The levels must count once each time.
TEST_F(LabWorld, ALoginReplayStartsFromTheStartUpValuesEveryTime) {
    AbilityData::Record r;
    r.labGem = {{114101, 3}, {114102, 20}, {114104, 4}, {114105, 2}, {114106, 1}};
    r.labObsidian = {{114201, 1}, {114203, 2}};
    Ability().ApplyLevels(r);
    const Touched once = Now();
    EXPECT_EQ(once.haveMax, 10 + 3 + 1) << "global value 101002 and four levels";
    EXPECT_NEAR(once.period, 3 - 20 * 0.05, 1e-5);
    // A second download without a fresh start-up, then one after the server's overrides.
    Ability().ApplyLevels(r);
    // Adding on top of the first replay would give a board of 14 + 4 = 18 instead of 14.
    EXPECT_EQ(Now(), once);
    EXPECT_EQ(Ability().GetLabItemLevel(EAssetType::Gem, 114101), 3);
    Weapons().Init();
    Ability().Init();
    Ability().ApplyLevels(r);
    EXPECT_EQ(Now(), once);
    SetGlobal(101002, 11, 0);
    // Rereading the global values must put the four levels back on the new base: 11 + 4 = 15.
    // Without them the board would shrink to 11 until the next replay.
    Weapons().RefreshGlobalValues();
    EXPECT_EQ(Weapons().GetHaveMax(), 11 + 4) << "the server's board maximum and the four research levels";
    // This replay has to start from the refreshed 11. Starting from the old 10 would give 14.
    Ability().ApplyLevels(r);
    EXPECT_EQ(Weapons().GetHaveMax(), 11 + 4);
}

TEST_F(LabWorld, TheShopListFollowsTheRowOrderAndABuyCountsDownItsOwnProduct) {
    // Keys out of order, with two of one key: sorted by `_order`, equal orders in list order.
    Ability().RefreshLabShopProducts(600.0, {{0, 114303, 3}, {1, 114302, 3}, {2, 114301, 1}, {3, 114302, 2}});
    // Gives pairs of key and index, whereas the entries passed in above are index, key and count.
    auto keys = [] {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const auto& p : Ability().pLabShop_Products()) out.emplace_back(p._key, p._index);
        return out;
    };
    using P = std::vector<std::pair<int32_t, int32_t>>;
    // The two 114302 products have equal order, so index 1 stays ahead of index 3. The product
    // with index 0 comes last because its row does.
    EXPECT_EQ(keys(), (P{{114301, 2}, {114302, 1}, {114302, 3}, {114303, 0}}));
    // The new product gets index 4, the next after 0 to 3, and is sorted in behind the other
    // 114301. The unknown key after it adds nothing.
    Ability().AddLabShopProduct(114301);
    Ability().AddLabShopProduct(424242);
    EXPECT_EQ(keys(), (P{{114301, 2}, {114301, 4}, {114302, 1}, {114302, 3}, {114303, 0}}));
    EXPECT_EQ(Ability().pLabShop_Products()[1]._remainCount, _114_lab_Shop::GetItem(114301)->_buy_max_count);

    // The second auto-merge product is bought: its own count falls, with the time and the gems.
    Game().SetGem(100);
    // The remaining time and the synced time must rise together. If just one moved, the difference
    // between them would no longer be the time used since the last report.
    const double remain = Ability().GetAutoMergeRemainTime(), synced = Ability().GetAutoMergeSyncTime();
    // The 3 is a product's index, here the second 114302. Its count falls from 2 to 1 while the
    // first keeps its 3.
    ASSERT_TRUE(Ability().GrantLabShopProduct(3));
    EXPECT_EQ(Ability().pLabShop_Products()[2]._remainCount, 3);
    EXPECT_EQ(Ability().pLabShop_Products()[3]._remainCount, 1);
    EXPECT_DOUBLE_EQ(Ability().GetAutoMergeRemainTime(), remain + 600);
    EXPECT_DOUBLE_EQ(Ability().GetAutoMergeSyncTime(), synced + 600);
    EXPECT_EQ(Game().GetGem(), 50);
    EXPECT_FALSE(Ability().GrantLabShopProduct(9)) << "no product of that index";

    // Without a remaining time the list is only emptied.
    Ability().RefreshLabShopProducts(std::nullopt, {{0, 114301, 1}});
    EXPECT_TRUE(Ability().pLabShop_Products().empty());
}

}  // namespace
