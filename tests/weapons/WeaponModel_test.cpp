/*
 * Checks the weapon model on its own: what normal and ego weapons read from their rows, how the
 * maker turns time into stock, how buffs reach status blocks, and what the manager computes over
 * board and slots. The point that ties the buff and manager tests together is that an equipped
 * weapon has two blocks, its own and that of its slot, and a buff may change one, both or several
 * slots. Tests set up weapons through the fixture's helpers, act, then compare the blocks, and
 * where something is removed they check that the old values return.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "WeaponFixture.h"
#include "engine/base/Random.h"
#include "progression/AbilityData.h"
#include "relics/WeaponAbilityData.h"
#include "relics/WeaponAbilityInfo.h"
#include "tables/TableEnumData.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_111_passive_skill.h"
#include "tables/_131_book.h"
#include "weapons/model/WeaponBuffs.h"

namespace {

using namespace weapon_test;
using Table_Enums::EBuffType;
using Table_Enums::EJobType;
using Table_Enums::ETarget_Type;
using Table_Enums::EWeaponType;

class WeaponModelKinds : public WeaponWorld {};

// The ladder has twelve rungs, indices 0 to 11 with keys 102001 to 102012. The two lookups are not
// inverses of each other: index from key counts from 1, so 102001 gives 1, while key from index
// counts from 0, so 11 gives 102012. A key asked for past the end is 0.
TEST_F(WeaponModelKinds, NormalWeaponsStandOnTheirLadderAndOutsideItHaveNoRow) {
    for (int32_t index : {-1, 12}) EXPECT_EQ(WeaponInfo_Normal(index).pTableInfo(), nullptr) << index;
    WeaponInfo_Normal top(11);
    ASSERT_NE(top.pTableInfo(), nullptr);
    EXPECT_EQ(top.GetKey(), 102012);
    EXPECT_EQ(top.GetIndex(), 11);
    EXPECT_EQ(WeaponManager::GetNorWeaponIndex(102001), 1) << "the row's 1-based place";
    EXPECT_EQ(WeaponManager::GetNorWeaponKey(11), 102012);
    EXPECT_EQ(WeaponManager::GetNorWeaponKey(12), 0);
    EXPECT_EQ(top.GetJobType(), EJobType::Squire);
    EXPECT_EQ(top.GetWeaponType(), EWeaponType::Normal);
    EXPECT_EQ(top.GetGroup(), 0);
    EXPECT_EQ(top.GetTotalLevel(), 0);
    EXPECT_FALSE(top.GetIsHonor());
    EXPECT_FALSE(top.GetName().empty());
    EXPECT_GT(top.pStatus().pAtt_Cal(), 0) << "the block is built from the row";
}

// Total level is gold plus soul level, 40 + 15 = 55. The honor flag is read from the row at each
// call, so changing the row shows at once on a weapon that already exists. Only the value 1 means
// honor, not every value other than 0.
TEST_F(WeaponModelKinds, EgoWeaponsReadTheirRecordAndOnlyHonorOneCounts) {
    auto w = Ego(kKnightBlade1, 40, 15);
    EXPECT_EQ(w->GetTotalLevel(), 55);
    EXPECT_EQ(w->GetJobType(), EJobType::Knight);
    EXPECT_EQ(w->GetCampType(), ECampType::Player);
    auto* row = _103_ego_weapon::GetItem(kKnightBlade1);
    for (uint8_t honor : {0, 1, 2}) {
        row->_is_honor = honor;
        // The cast makes the failure message print a number, since a uint8_t would be streamed as
        // a character.
        EXPECT_EQ(w->GetIsHonor(), honor == 1) << int{honor};
    }
    // Key 1 has no row. The id and gold level are filled in to show that they are ignored: without
    // a row they stay at 0.
    WeaponInfo_Ego::Record unknown;
    unknown.weapon_key = 1;
    unknown.id = 77;
    unknown.gold_level = 5;
    WeaponInfo_Ego none(unknown);
    EXPECT_EQ(none.pTableInfo(), nullptr);
    EXPECT_EQ(none.GetServerID(), 0) << "a record without a row is not read further";
    EXPECT_EQ(none.GetLevelGold(), 0);
}

// Setting slot 2 or -1 is ignored without an error, and reading slot 2 gives null. Slot 0 is
// checked too, to show that the bad indices did not land in a neighbour.
TEST_F(WeaponModelKinds, AbilitySlotsTakeOnlySlotsZeroAndOne) {
    auto w = Ego(kKnightBlade1);
    auto ability = std::make_shared<WeaponAbilityInfo>(nullptr, 3);
    w->SetAbility(1, ability);
    EXPECT_EQ(w->GetAbility(1), ability);
    w->SetAbility(2, ability);
    w->SetAbility(-1, ability);
    EXPECT_EQ(w->GetAbility(2), nullptr);
    EXPECT_EQ(w->GetAbilities()[0], nullptr);
    // Null empties a slot, and the matching entry on the buff side has to go with it.
    w->SetAbility(1, nullptr);
    EXPECT_EQ(w->GetAbility(1), nullptr);
    EXPECT_EQ(w->pBuffs().pAbuffs()[1], nullptr);
}

// --- the maker

class WeaponModelMaker : public WeaponWorld {
protected:
    // The timer counts up towards the period: with a period of 10 a timer of 9.95 is almost one
    // finished unit.
    void Limits(int32_t stock, int32_t max, double timer, double period) {
        Weapons().SetNormalCreateMax(max);
        Weapons().SetNormalCreateCur(stock);
        Weapons().SetNormalTimeMax(period);
        Weapons().SetNormalTimeCur(timer);
    }
};

TEST_F(WeaponModelMaker, OneFrameAddsAtMostOneUnitOnlyPastThePeriod) {
    struct Case {
        const char* name;
        int32_t stock;
        double timer, dt;
        bool boost;
        int32_t stockAfter;
        double timerAfter;
    };
    const Case cases[] = {
        {"a unit and the excess carried", 3, 9.95, 0.1, false, 4, 0.05},
        {"the boost counts the frame twice", 3, 9.95, 0.1, true, 4, 0.15},
        {"exactly on the period is not yet past it", 3, 9.9, 0.1, false, 3, 10.0},
        {"the last unit fills the bar", 4, 9.95, 0.1, false, 5, 10.0},
        {"a full stock stands still", 5, 10.0, 1.0, false, 5, 10.0},
        {"a backlog drains one unit a frame", 0, 3600.0, 0.0, false, 1, 3590.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Limits(c.stock, 5, c.timer, 10.0);
        // The boost flag lives in the shared game state, so it is set in every round and not only
        // where a case wants it.
        Game().pAbilityData().SetIsMakeSpeed2X(c.boost);
        Weapons().Tick(c.dt);
        EXPECT_EQ(Weapons().GetNormalCreateCur(), c.stockAfter);
        // The carried rest comes from decimal fractions that doubles cannot hold exactly, so it is
        // compared within a small tolerance.
        EXPECT_NEAR(Weapons().GetNormalTimeCur(), c.timerAfter, 1e-9);
    }
}

// 600 frames make 10 seconds, which pass the 3 second period at 3, 6 and 9. Boosted they count as
// 20 seconds and pass it six times, the last at 18. This also shows that the excess carried from
// unit to unit gets neither lost nor counted twice.
TEST_F(WeaponModelMaker, TenSecondsOfFramesMakeThreeUnitsAndSixUnderTheBoost) {
    for (bool boost : {false, true}) {
        SCOPED_TRACE(boost ? "boost" : "plain");
        Limits(0, 20, 0, 3.0);
        Game().pAbilityData().SetIsMakeSpeed2X(boost);
        for (int i = 0; i < 600; ++i) Weapons().Tick(1.0 / 60.0);
        EXPECT_EQ(Weapons().GetNormalCreateCur(), boost ? 6 : 3);
    }
    // An hour away: the stock fills one unit per frame, then the bar stays full.
    Game().pAbilityData().SetIsMakeSpeed2X(false);
    Limits(0, 20, 0, 3.0);
    // The hour goes into the timer as a whole and makes no units by itself. The next twenty frames
    // take 3 seconds each from it, and the remainder, far more than one period, is dropped when
    // the stock is full.
    Weapons().OnPassedTime(3600);
    for (int frame = 1; frame <= 20; ++frame) {
        Weapons().Tick(1.0 / 60.0);
        ASSERT_EQ(Weapons().GetNormalCreateCur(), frame);
    }
    EXPECT_DOUBLE_EQ(Weapons().GetNormalTimeCur(), 3.0);
}

// Init reads limits from the table, fills the stock to its maximum and rebuilds the chance tables:
// seven entries for making, the first always 0, and eight for double merges, one for each index
// from 0 to 7. The owned collection must survive it, or what was downloaded before would be lost.
TEST_F(WeaponModelMaker, InitTakesTheGlobalValuesKeepsTheCollectionAndSeesTheLoginsOverride) {
    SetGlobal(101002, 12, 0);
    SetGlobal(101004, 7, 0);
    SetGlobal(101005, 0, 4.5f);
    Weapons().pDicCollection()[kKnightBlade1] = true;
    Game().Init(true);
    EXPECT_EQ(Weapons().GetHaveMax(), 12);
    EXPECT_EQ(Weapons().GetNormalCreateMax(), 7);
    EXPECT_EQ(Weapons().GetNormalCreateCur(), 7);
    EXPECT_DOUBLE_EQ(Weapons().GetNormalTimeMax(), 4.5);
    EXPECT_EQ(Weapons().pNormalChances().size(), 7u);
    EXPECT_EQ(Weapons().pNormalChances()[0], 0.0f);
    EXPECT_EQ(Weapons().pDoubleMergeChances().size(), 8u);
    EXPECT_EQ(Weapons().pDicCollection().count(kKnightBlade1), 1u) << "the collection is the download's";
    EXPECT_EQ(Weapons().pDicCollectionLevel().size(), 4u);
    EXPECT_FALSE(Weapons().pIsEquipLocks()[0]);
    EXPECT_TRUE(Weapons().pIsEquipLocks()[5]);

    // The login overrides the board maximum; what it leaves alone keeps what was set.
    Weapons().SetNormalCreateMax(9);
    // The table still says 7 for the stock maximum while 9 has been set by hand. The refresh takes
    // the new board maximum and leaves the 9, so it is not a second Init.
    SetGlobal(101002, 30, 0);
    Weapons().RefreshGlobalValues();
    EXPECT_EQ(Weapons().GetHaveMax(), 30);
    EXPECT_EQ(Weapons().GetNormalCreateMax(), 9);
}

// --- buffs

class WeaponModelBuffs : public WeaponWorld {
protected:
    // The first of the five parameters is the amount, here a tenth; the others stay 0.
    static inline const std::array<float, 5> kTenth{0.1f, 0, 0, 0, 0};
    static int32_t T(ETarget_Type t) { return static_cast<int32_t>(t); }
    static int32_t B(EBuffType b) { return static_cast<int32_t>(b); }
    // Reads the block of the slot, not that of the weapon standing in it. The two are changed
    // separately and can differ.
    static float Att(int32_t slot) { return Weapons().GetEquip(slot)->pStatus().pAttRate(); }
};

// Slots 0 to 3 hold two Knights, a Wizard and a normal weapon, and a fifth weapon lies on the
// board. For each target the table gives the expected change of the owner's own block and of the
// four slots. The own block changes only for targets that include the owner: Wizard, Enys and
// Slot3 leave it alone, though the last two reach all four slots.
TEST_F(WeaponModelBuffs, ATargetReachesTheOwnerAndTheSlotsItNames) {
    auto owner = Ego(kKnightBlade1, 0, 0, 0);
    auto knight = Ego(kKnightHonor, 0, 0, 1, 2);
    auto wizard = Ego(kWizardStaff1, 0, 0, 2, 3);
    auto normal = Normal(3, 3);
    auto board = Ego(kTankShield1, 0, 0, -1, 4);

    struct Case {
        ETarget_Type target;
        float ownBlock;
        std::array<float, 4> slots;
    };
    const Case cases[] = {
        {ETarget_Type::Me, 0.1f, {0.1f, 0, 0, 0}},
        {ETarget_Type::Knight, 0.1f, {0.1f, 0.1f, 0, 0}},  // a normal weapon (Squire) is no Knight slot
        {ETarget_Type::Wizard, 0, {0, 0, 0.1f, 0}},
        {ETarget_Type::FrdAll, 0.1f, {0.1f, 0.1f, 0.1f, 0.1f}},
        {ETarget_Type::Enys, 0, {0.1f, 0.1f, 0.1f, 0.1f}},
        {ETarget_Type::Slot3, 0, {0.1f, 0.1f, 0.1f, 0.1f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.target));
        WeaponBuff* buff = owner->pBuffs().Add(B(EBuffType::Weapon_Att), &kTenth, T(c.target), true);
        EXPECT_FLOAT_EQ(owner->pStatus().pAttRate(), c.ownBlock);
        for (int32_t s = 0; s < 4; ++s)
            EXPECT_FLOAT_EQ(Att(s), c.slots[static_cast<size_t>(s)]) << "slot " << s;
        // Removing has to undo exactly what adding did in all the blocks, since the next case
        // expects to start from zero.
        owner->pBuffs().Remove(buff);
        for (int32_t s = 0; s < 4; ++s) EXPECT_FLOAT_EQ(Att(s), 0) << "cancelled, slot " << s;
        EXPECT_FLOAT_EQ(owner->pStatus().pAttRate(), 0);
    }
    // On the board a buff reaches only the weapon's own block.
    board->pBuffs().Add(B(EBuffType::Weapon_Att), &kTenth, T(ETarget_Type::FrdAll), true);
    EXPECT_FLOAT_EQ(board->pStatus().pAttRate(), 0.1f);
    for (int32_t s = 0; s < 4; ++s) EXPECT_FLOAT_EQ(Att(s), 0);
    // A type without a weapon stat stays listed and changes nothing.
    owner->pBuffs().Add(B(EBuffType::Buff_Fury), &kTenth, T(ETarget_Type::FrdAll), true);
    // The set still lists the buff, so a listed buff is no proof that a stat has changed.
    EXPECT_EQ(owner->pBuffs().pBuffs().size(), 1u);
    EXPECT_FLOAT_EQ(Att(0), 0);
    (void)knight;
    (void)wizard;
    (void)normal;
}

// Shows the other way a buff reaches a slot: not when it is added, but when a weapon is equipped
// afterwards. On this path a normal weapon does receive the Knight buff, while one already
// standing in its slot when the buff is added does not.
TEST_F(WeaponModelBuffs, EquippingANormalWeaponLaterCountsItAsAKnight) {
    auto owner = Ego(kKnightBlade1, 0, 0, 0);
    owner->pBuffs().Add(B(EBuffType::Weapon_Att), &kTenth, T(ETarget_Type::Knight), true);
    auto normal = Normal(2, 4);
    // Both blocks are built from the row before the buffs are told, so the buff is added to
    // finished base values.
    normal->pStatus().Init_NorWeapon(normal->pTableInfo());
    Weapons().GetEquip(4)->pStatus().Init_NorWeapon(normal->pTableInfo());
    // Every equipped weapon is told, because any of them may own a buff that reaches the new slot.
    // Unequipping makes the same round, so that each buff takes back its share.
    for (const auto& slot : Weapons().pEquips())
        if (slot.pWeapon()) slot.pWeapon()->pBuffs().OnEquip(normal.get(), 4);
    EXPECT_FLOAT_EQ(Att(4), 0.1f);
    for (const auto& slot : Weapons().pEquips())
        if (slot.pWeapon()) slot.pWeapon()->pBuffs().OnUnequip(normal.get(), 4);
    EXPECT_FLOAT_EQ(Att(4), 0);
}

TEST_F(WeaponModelBuffs, ParametersApplyRoundedToTwoDecimalsAndClearingLeavesNoTrace) {
    auto owner = Ego(kKnightBlade1, 0, 0, 0);
    // A copy, not a reference: it has to keep the values from before the buffs while the slot's
    // block changes.
    const Status before = Weapons().GetEquip(0)->pStatus();
    const float ownBefore = owner->pStatus().pCriChance();
    // 0.125 can be held exactly in binary, so it is a true tie between 0.12 and 0.13 and shows
    // which way ties are rounded.
    const std::array<float, 5> eighth{0.125f, 0, 0, 0, 0};
    owner->pBuffs().Add(B(EBuffType::Weapon_Cri), &eighth, T(ETarget_Type::Me), true);
    EXPECT_FLOAT_EQ(owner->pStatus().pCriChance() - ownBefore, 0.12f) << "0.125 rounds to the even 0.12";
    for (int i = 0; i < 3; ++i)
        owner->pBuffs().Add(B(EBuffType::Weapon_SoulBonus), &kTenth, T(ETarget_Type::FrdAll), true);
    owner->pBuffs().Clear();
    EXPECT_TRUE(owner->pBuffs().pBuffs().empty());
    EXPECT_FLOAT_EQ(owner->pStatus().pCriChance(), ownBefore);
    // Adding 0.1 three times and subtracting it again may leave a tiny float remainder, so the
    // slot is compared within 1e-6.
    EXPECT_NEAR(Weapons().GetEquip(0)->pStatus().pCriChance(), before.pCriChance(), 1e-6);
    EXPECT_NEAR(Weapons().GetEquip(0)->pStatus().pSoulBonusRate(), before.pSoulBonusRate(), 1e-6);
}

// A buff takes its effect back when it is destroyed, not only on Remove or Clear. The shared
// pointer keeps the block alive past the buff set, so the values can be read after the set is
// gone.
TEST_F(WeaponModelBuffs, ABuffThatGoesWithoutClearOrRemoveCancelsItselfOnTheBlockThatOutlivesIt) {
    auto board = Ego(kTankShield1, 0, 0, -1, 4);
    const std::shared_ptr<Status> block = board->pStatusShared();
    const float before = block->pAttRate();
    {
        WeaponBuffs set(board.get());
        set.Add(B(EBuffType::Weapon_Att), &kTenth, T(ETarget_Type::Me), true);
        WeaponBuff* twice = set.Add(B(EBuffType::Weapon_Att), &kTenth, T(ETarget_Type::FrdAll), true);
        // Cancelling and applying again must come out as one application. With the first buff that
        // makes 0.2 above the start, not 0.3.
        twice->CancelApply();
        twice->Apply();
        EXPECT_FLOAT_EQ(block->pAttRate(), before + 0.2f);
    }
    EXPECT_FLOAT_EQ(block->pAttRate(), before) << "both gone with their set";

    // Cancelled by its set first, it takes nothing back a second time.
    {
        WeaponBuffs set(board.get());
        set.Add(B(EBuffType::Weapon_Att), &kTenth, T(ETarget_Type::Me), true);
        // Clear has already taken the 0.1 back. If the destruction that follows did so again, the
        // block would end 0.1 below its start.
        set.Clear();
        EXPECT_FLOAT_EQ(block->pAttRate(), before);
    }
    EXPECT_FLOAT_EQ(block->pAttRate(), before);
}

// --- the manager

class WeaponModelManager : public WeaponWorld {};

// Of five normal weapons the two of index 11 are left out of the count. The sums run over six
// slots: soul bonus 6 x 2 = 12, held to the 10 set above; gold 6 x 0.5 = 3, left as it is;
// level-up reduction 6 x 0.25 = 1.5, held to 0.9. Soul levels 3 to 8 give a highest of 8 and a sum
// of 33.
TEST_F(WeaponModelManager, CountsAndRateSumsWithTheirCaps) {
    Normal(11);
    Normal(11);
    Normal(0);
    Normal(4);
    Normal(10);
    Ego(kKnightBlade1);
    EXPECT_EQ(WeaponManager::GetNorWeaponCount(), 3) << "the god weapon does not count against the maximum";
    EXPECT_EQ(WeaponManager::GetEgoCount(), 1);
    EXPECT_FALSE(WeaponManager::IsNoWeapon());
    EXPECT_EQ(WeaponManager::GetEquipCount(), 0);
    EXPECT_EQ(WeaponManager::GetEquipSoulBonusRate(), 0) << "empty slots add nothing";

    SetGlobal(101674, 10, 0);
    SetGlobal(101432, 0, 0.9f);
    for (int32_t slot = 0; slot < 6; ++slot) {
        auto w = Ego(kKnightBlade1, 0, 3 + slot, slot, 10 + slot);
        Status& s = Weapons().GetEquip(slot)->pStatus();
        // These amounts are exact in binary, so the sums can be compared without a tolerance.
        s.pSoulBonusRate(2);
        s.pGoldGetRate(0.5f);
        s.pGoldLvUpReduceRate(0.25f);
    }
    EXPECT_EQ(WeaponManager::GetEquipSoulBonusRate(), 10.0f) << "12 capped at 10";
    EXPECT_EQ(WeaponManager::GetEquipGoldGetRate(), 3.0f) << "no cap";
    EXPECT_EQ(WeaponManager::GetGoldLvUpReduceRate(), 0.9f);
    EXPECT_EQ(WeaponManager::GetHighestSoulLevel(), 8);
    EXPECT_EQ(WeaponManager::GetTeamSoulLevel(), 3 + 4 + 5 + 6 + 7 + 8);
}

// Gold and soul level are two separate tracks, and a passive reached by both is added twice. The
// equipped weapon has 30 on each and gets 2 + 2 = 4 buffs; the one on the board has only gold
// levels and gets 2. The argument decides whether the gold track counts, so with false they drop
// to 2 and 0.
TEST_F(WeaponModelManager, RefreshAllAddsEachPassiveOncePerTrackThatReachesIt) {
    // Conditions 10, 20, 30, ... : levels 30 reach passives 0 and 1 of the weapon.
    auto w = Ego(kKnightBlade1, 30, 30, 0);
    auto board = Ego(kKnightBlade1, 30, 0, -1, 2);
    const auto* passive0 = _111_passive_skill::GetItem(111007);  // damage resistance, every slot
    const auto* passive1 = _111_passive_skill::GetItem(111008);  // attack range, its own slot
    ASSERT_TRUE(passive0 && passive1);

    WeaponManager::RefreshAll(true);
    EXPECT_EQ(w->pBuffs().pBuffs().size(), 4u);
    EXPECT_EQ(board->pBuffs().pBuffs().size(), 2u);
    // A reference on purpose: the checks after the second refresh read the same block again and
    // see its new values.
    const Status& slot = Weapons().GetEquip(0)->pStatus();
    EXPECT_NEAR(slot.pAttRangeRate(), 2 * passive1->_buff_params[0], 1e-6);
    EXPECT_NEAR(w->pStatus().pAttRangeRate(), 2 * passive1->_buff_params[0], 1e-6);
    EXPECT_NEAR(slot.pDmgResistant(), 2 * passive0->_buff_params[0], 1e-6);
    const int64_t withGold = slot.pAtt_Cal();

    // The second refresh must rebuild the buffs and not add to them, or the attack range would
    // grow instead of falling back to one share.
    WeaponManager::RefreshAll(false);
    EXPECT_EQ(w->pBuffs().pBuffs().size(), 2u);
    EXPECT_TRUE(board->pBuffs().pBuffs().empty()) << "its soul level reaches nothing";
    EXPECT_NEAR(slot.pAttRangeRate(), passive1->_buff_params[0], 1e-6);
    EXPECT_LT(slot.pAtt_Cal(), withGold) << "gold levels give no stats here";

    // Power follows the slot's block.
    const double expected =
        static_cast<double>(slot.pAtt_Cal()) * _101_global_value::GetItem(101030)->_value2 +
        static_cast<double>(slot.pDef_Cal()) * _101_global_value::GetItem(101031)->_value2 +
        static_cast<double>(slot.pHpMax_Cal()) * _101_global_value::GetItem(101032)->_value2;
    // The three products are added as doubles and cut towards zero once, at the end. Cutting each
    // product on its own could give a smaller number. Only slot 0 is filled, so its block makes up
    // the whole team power.
    EXPECT_EQ(WeaponManager::GetTeamAttPower(), static_cast<int64_t>(std::trunc(expected)));
}

// The two numbers are a range of levels, both ends included, and a passive is returned if its
// condition lies inside. From 0 to 50 this gives four, from 21 to 30 only the one at 30. Empty
// entries are skipped, so places in the result do not match places in the row: result 3 is entry
// 4.
TEST_F(WeaponModelManager, PassivesUnlockByTheirConditionsSkippingEmptyEntries) {
    auto* row = _103_ego_weapon::GetItem(kKnightBlade1);
    row->_passive = {111001, 111002, 111003, 0, 111005};
    auto w = Ego(kKnightBlade1, 50);
    auto added = WeaponManager::AddPassiveBuffs(w.get(), 0, 50, false);
    ASSERT_TRUE(added.has_value());
    ASSERT_EQ(added->size(), 4u) << "entry 3 is empty, entry 4 unlocks at 50";
    EXPECT_EQ((*added)[3]->_key, 111005);
    auto newly = WeaponManager::AddPassiveBuffs(w.get(), 21, 30, false);
    ASSERT_EQ(newly->size(), 1u);
    EXPECT_EQ((*newly)[0]->_key, 111003);
    // Unlike 0, which is passed over, this key ends the walk: the passives behind it are not
    // returned even though their levels are reached.
    row->_passive[1] = 999;  // a key without a row stops the walk there
    EXPECT_EQ(WeaponManager::AddPassiveBuffs(w.get(), 0, 50, false)->size(), 1u);
    // A normal weapon or null gives no list at all, which differs from an empty list for an ego
    // weapon that has reached nothing.
    EXPECT_FALSE(WeaponManager::AddPassiveBuffs(Normal(1).get(), 0, 50, false).has_value());
    EXPECT_FALSE(WeaponManager::AddPassiveBuffs(nullptr, 0, 50, false).has_value());
}

// The bonus is 0 at level 0, the base option at level 1, and one ratio more for each further
// level, so level 2 is option + ratio and level 3 is option + 2 x ratio. A Knight collection
// raises every weapon, here a Wizard in a slot and a normal weapon on the board.
TEST_F(WeaponModelManager, CollectionBonusReachesEveryBlockAndItsRewardCountsOwnedKeys) {
    const auto* knightBook = _131_book::GetItem(2);
    ASSERT_NE(knightBook, nullptr);
    EXPECT_EQ(WeaponManager::GetCollectionBonus(EJobType::Knight, 0), 0);
    EXPECT_EQ(WeaponManager::GetCollectionBonus(EJobType::Knight, 1), knightBook->_option);
    auto w = Ego(kWizardStaff1, 0, 0, 0);
    auto board = Normal(0);
    Weapons().pDicCollectionLevel()[EJobType::Knight] = 2;
    WeaponManager::ResetCollectionStat();
    const float bonus = knightBook->_option + knightBook->_option_ratio;
    EXPECT_FLOAT_EQ(Weapons().GetEquip(0)->pStatus().pCollectionStat_DmgRate(), bonus) << "whatever the job";
    EXPECT_FLOAT_EQ(board->pStatus().pCollectionStat_DmgRate(), bonus);
    // Takes the old and the new level and replaces one bonus by the other. Adding the level 3
    // bonus on top of that for level 2 would give too much.
    WeaponManager::ApplyCollectionStat(EJobType::Knight, 2, 3);
    EXPECT_FLOAT_EQ(w->pStatus().pCollectionStat_DmgRate(),
                    knightBook->_option + 2 * knightBook->_option_ratio);

    // The reward: owned keys of the job against start + level x ratio; unknown keys skipped.
    Weapons().pDicCollectionLevel()[EJobType::Knight] = 0;
    Weapons().pDicCollection().clear();
    // Key 1 has no row. It stays in the collection during the count to show that it neither counts
    // as owned nor stops the search.
    Weapons().pDicCollection()[1] = true;
    for (int32_t i = 0; i < knightBook->_start_condition; ++i) {
        // Asked before each key is added, so the answer must stay false until exactly the starting
        // number is owned. At level 0 the ratio adds nothing to that number.
        EXPECT_FALSE(WeaponManager::IsAbleToTakeRewardCollectionItem(EJobType::Knight));
        Weapons().pDicCollection()[kKnightBlade1 + i] = true;
    }
    EXPECT_TRUE(WeaponManager::IsAbleToTakeRewardCollectionItem(EJobType::Knight));
    EXPECT_TRUE(WeaponManager::IsAbleToTakeRewardCollectionItem());
    EXPECT_FALSE(WeaponManager::IsAbleToTakeRewardCollectionItem(EJobType::Squire));
}

// The honor weapon leads without any levels, then the reinforced one, then the one with two levels
// in total. The four weapons of level 1 are tied so far: the tank goes first, then the two Knights
// by key, then the Wizard. Normal weapons follow the ego weapons, and a null entry must be
// tolerated and ends last.
TEST_F(WeaponModelManager, SortPutsTheStrongestEgoWeaponsFirstAndTanksBeforeOtherJobs) {
    auto normal = Normal(5);
    auto low = Ego(kKnightBlade1, 1, 0, -1, 1);
    auto soul = Ego(kKnightBlade1, 0, 2, -1, 2);
    auto reinforced = Ego(kKnightBlade1, 0, 0, -1, 3, 1);
    auto super = Ego(kKnightHonor, 0, 0, -1, 4);
    auto tank = Ego(kTankShield1, 1, 0, -1, 5);
    auto wizard = Ego(kWizardStaff1, 1, 0, -1, 6);
    auto sameKnight = Ego(kKnightBlade1 + 1, 1, 0, -1, 7);
    Weapons().pWeapons().push_back(nullptr);
    WeaponManager::SortWeapons();
    const std::vector<std::shared_ptr<WeaponInfo>> expected{super,      reinforced, soul,   tank,   low,
                                                            sameKnight, wizard,     normal, nullptr};
    EXPECT_EQ(Weapons().pWeapons(), expected);
}

// Ego weapons are laid out from the top edge down and normal ones from the bottom edge up, both in
// steps of 40. A width of 300 gives eight columns, x from 0 to 280. The 37 normal weapons are four
// full rows of eight and five more, so the layout has to start over from the bottom, 20 to the
// right, where the sorted list reaches place 42.
TEST_F(WeaponModelManager, SortedLayoutFillsRowsFromTheEdgesOfTheBoard) {
    GlobalDefines::_mergeArea = engine::Rect::MinMax(0, 0, 300, 400);
    for (int i = 0; i < 10; ++i) Ego(kKnightBlade1, 0, 0, -1, i + 1);
    for (int i = 0; i < 9 * 4 + 1; ++i) Normal(0);
    WeaponManager::SortWeaponPositions();
    // Equal weapons may trade places; the places follow the sorted list.
    const auto& list = Weapons().pWeapons();
    auto at = [&](size_t i) { return list[i]->pPos(); };
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(at(i), (engine::Vec2{40.0f * static_cast<float>(i), 400}));
    EXPECT_EQ(at(8), (engine::Vec2{0, 360})) << "the ninth opens the second row and ends it";
    EXPECT_EQ(at(9), (engine::Vec2{0, 320}));
    EXPECT_EQ(at(10), (engine::Vec2{0, 0}));
    EXPECT_EQ(at(10 + 8), (engine::Vec2{0, 40})) << "eight to a row";
    EXPECT_EQ(at(10 + 32), (engine::Vec2{20, 0})) << "after four rows a new layer, shifted";
    for (const auto& w : Weapons().pWeapons()) {
        EXPECT_GE(w->pPos().x, 0);
        EXPECT_LE(w->pPos().x, 300);
    }
}

// The four Knights show colours 0 to 3 at first, and each call uses up one forced draw. Once slots
// 0 and 1 show 4 and 5, a draw of 0 is free and stands. When slot 0 shows 0 again the same draw is
// taken, and the walk moves on to 1. The search has to be limited, because all the allowed colours
// can be in use.
TEST_F(WeaponModelManager, HeroColourAvoidsTheColoursOfTheSameJobWhereItCan) {
    for (int32_t slot = 0; slot < 4; ++slot) Ego(kKnightBlade1, 0, 0, slot, slot + 1)->pHeroColor(slot);
    engine::random::ForceInts({1});
    const int32_t shown = WeaponManager::GetRandomHeroColor(EJobType::Knight);
    EXPECT_TRUE(shown == 0 || shown == 1) << "both of {0, 1} taken: the walk gives up after 20 visits";
    Weapons().GetEquip(0)->pWeapon()->pHeroColor(4);
    Weapons().GetEquip(1)->pWeapon()->pHeroColor(5);
    engine::random::ForceInts({0});
    EXPECT_EQ(WeaponManager::GetRandomHeroColor(EJobType::Knight), 0)
        << "colours 4 and 5 leave the draw standing";
    Weapons().GetEquip(0)->pWeapon()->pHeroColor(0);
    engine::random::ForceInts({0});
    EXPECT_EQ(WeaponManager::GetRandomHeroColor(EJobType::Knight), 1) << "0 is shown, so the next one";
    engine::random::ForceInts({3});
    EXPECT_EQ(WeaponManager::GetRandomHeroColor(EJobType::Tank), 3) << "no tank stands: any of six";
}

// The item type with the number 3 gives the third rung, key 102003, so the number counts from 1.
// The ego weapon made first holds place 0 on the board, and the granted ones are read from place 1
// on.
TEST_F(WeaponModelManager, ARewardOfNormalWeaponsPutsRealOnesOnTheBoard) {
    TableEnumData::Init();
    Ego(kKnightBlade1);
    Weapons().SetNormalCreateCur(Weapons().GetNormalCreateMax());
    Game().TakeReward(Table_Enums::EItemType::Weapon_Nor_3, 2);
    ASSERT_EQ(Weapons().pWeapons().size(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        const auto& w = Weapons().pWeapons()[i];
        EXPECT_EQ(w->GetKey(), 102003);
        EXPECT_EQ(w->GetWeaponType(), EWeaponType::Normal);
        // A position exactly on the right or upper edge is accepted besides those the area itself
        // reports as contained.
        EXPECT_TRUE(GlobalDefines::_mergeArea.Contains(w->pPos()) ||
                    w->pPos().x == GlobalDefines::_mergeArea.xMax() ||
                    w->pPos().y == GlobalDefines::_mergeArea.yMax());
        EXPECT_GT(w->pStatus().pAtt_Cal(), 0);
    }
    EXPECT_DOUBLE_EQ(Weapons().GetNormalTimeCur(), 0) << "a grant into a full stock starts a new period";
    EXPECT_EQ(WeaponManager::CreateNormal(1, false, false, false), nullptr);
}

}  // namespace
