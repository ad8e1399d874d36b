// The stat option on a block, the relic read from a record, the option texts and the
// set-option stacks, on the bundled tables with a few rows of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/Status.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "relics/Option.h"
#include "relics/RelicData.h"
#include "relics/RelicManager.h"
#include "tables/TableManager.h"
#include "weapons/WeaponFixture.h"

namespace {

using Table_Enums::EOptionType;
using Table_Enums::ERelicSetType;
using weapon_test::Game;
using weapon_test::kKnightBlade1;

// Every stat an option may touch, compared as a whole (rates up to float rounding).
void ExpectSameBlock(const Status& a, const Status& b, const std::string& what) {
// One check is expanded for each field in STATUS_FLOAT_FIELDS, so a stat added to that list is
// compared here without further work. The 1e-6 tolerance absorbs what adding and then subtracting
// a float can leave behind.
#define EXPECT_SAME_FIELD(field, prop) EXPECT_NEAR(a.field, b.field, 1e-6) << what << ": " #field;
    STATUS_FLOAT_FIELDS(EXPECT_SAME_FIELD)
#undef EXPECT_SAME_FIELD
    EXPECT_EQ(a._bonusTargetCount, b._bonusTargetCount) << what;
    // The counts, the flat MP and the current HP and MP get no tolerance: a difference of one
    // fails.
    EXPECT_EQ(a._bonusHitCount, b._bonusHitCount) << what;
    EXPECT_EQ(a.pAddMp(), b.pAddMp()) << what;
    EXPECT_EQ(a._hp, b._hp) << what;
    EXPECT_EQ(a.pMp(), b.pMp()) << what;
}

Option Made(EOptionType type, std::vector<float> params) {
    Option o;
    o.Init(type, params);
    return o;
}

// Relic kinds and set rows of the test's own, beside the bundled ones.
_120_relic::Values* TestRelic(int32_t key, int32_t slot, int32_t sortOrder, EOptionType option, float base,
                              float add, float rate, ERelicSetType set = ERelicSetType::None) {
    // Starts from a copy of the bundled row 120001, so columns not set below keep that row's
    // values. The row has to exist, because the lookup is dereferenced unchecked.
    _120_relic::Values row = *_120_relic::GetItem(120001);
    row._key = key;
    row._slot = slot;
    row._sort_order = sortOrder;
    row._type = set;
    row._option = option;
    row._option_base = base;
    row._option_add = add;
    row._option_rate = rate;
    return *_120_relic::Add(row);
}

// A zero in options stands for an empty option place, so the default makes a relic that has its
// main option alone.
RelicInfo::Record Record(int64_t id, int32_t key, int32_t reinforce = 0,
                         std::array<int32_t, 6> options = {}) {
    RelicInfo::Record r;
    r.id = id;
    r.data_key = key;
    r.option_grade = 1;
    r.reinforce = reinforce;
    r.option = options;
    return r;
}

class RelicModel : public weapon_test::WeaponWorld {
protected:
    // The order matters: the base world comes up first, the set rows go into the tables next, and
    // RelicManager::Initialize runs once they are there. Relics that a test adds later are still
    // found by CreateRelic and AddRelic under their keys.
    void SetUp() override {
        WeaponWorld::SetUp();
        // Three pieces of one set on slot 0 with two set rows (Att 0.01, then Hp 0.02).
        for (int32_t i = 0; i < 3; ++i)
            TestRelic(129101 + i, 0, 10, EOptionType::Hp, 0.01f, 0, 0, ERelicSetType::BlueKnight_Set);
        for (int32_t i = 0; i < 2; ++i) {
            _123_relic_set_option::Values row{};
            row._key = 129901 + i;
            row._type = ERelicSetType::BlueKnight_Set;
            row._ex = 99263006;
            row._option = i == 0 ? EOptionType::Att : EOptionType::Hp;
            row._option_params = {0.01f * static_cast<float>(i + 1), 0, 0, 0, 0};
            // A fatal failure in SetUp keeps the test body from running, so no test goes on with
            // half a set.
            ASSERT_TRUE(_123_relic_set_option::Add(row).ok());
        }
        RelicManager::Initialize();
        Ego(kKnightBlade1, 0, 0, 0);
    }
    // Returns the live block, not a copy. A test that wants a before-and-after comparison must
    // copy it into a Status first. GetEquip is dereferenced unchecked, for slot 3 as well, where
    // there is no weapon.
    static Status& Slot(int32_t i) { return weapon_test::Weapons().GetEquip(i)->pStatus(); }
    static RelicData& Relics() { return Game().pRelicData(); }
};

// ---------------------------------------------------------------- the stat option

TEST_F(RelicModel, EachAddingTypeMovesItsStatsByTheRoundedValueAndWithdrawingPutsThemBack) {
    // The option's first parameter acts on the stat in first and its second parameter on the stat
    // in second. A null second marks a type for which one stat is checked.
    struct Case {
        EOptionType type;
        StatFloat Status::*first;
        StatFloat Status::*second;
    } cases[] = {
        {EOptionType::Hp, &Status::_hpRate, nullptr},
        {EOptionType::Ac, &Status::_defRate, nullptr},
        {EOptionType::AttSpeed, &Status::_attSpeedRate, nullptr},
        {EOptionType::MoveSpeed, &Status::_moveSpeedRate, nullptr},
        {EOptionType::CriDam, &Status::_criDmgRate, nullptr},
        {EOptionType::Att, &Status::_attRate, nullptr},
        {EOptionType::Damage, &Status::_dmgRate, nullptr},
        {EOptionType::MonDamage, &Status::_norDmgRate, nullptr},
        {EOptionType::BossAtt, &Status::_bossDmgRate, nullptr},
        {EOptionType::GoldGet, &Status::_goldGetRate, nullptr},
        {EOptionType::SoulGet, &Status::_soulGetRate, nullptr},
        {EOptionType::SoulBonus, &Status::_soulBonusRate, nullptr},
        {EOptionType::GoldUpCut, &Status::_goldLvUpReduceRate, nullptr},
        {EOptionType::CriRes, &Status::_criResistant, nullptr},
        {EOptionType::DamRes, &Status::_dmgResistant, nullptr},
        {EOptionType::DefCut, &Status::_pieRate, nullptr},
        {EOptionType::Cri, &Status::_criChance, nullptr},
        {EOptionType::CoolTimeCut, &Status::_coolTimeReduceRate, nullptr},
        {EOptionType::SkillDamage, &Status::_skillDmgRate, nullptr},
        {EOptionType::LvDamage, &Status::_dmgRate, &Status::_accountLvDmgRate},
        {EOptionType::LvAtt, &Status::_attRate, &Status::_attAccountRate},
        {EOptionType::LvHp, &Status::_hpRate, &Status::_hpAccountRate},
        {EOptionType::LvAc, &Status::_defRate, &Status::_defAccountRate},
        {EOptionType::TeamDamage, &Status::_dmgRate, &Status::_teamAttPowerDmgRate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Status block;
        // A start of 0.5 tells adding from overwriting: 0.5 + 0.05 gives 0.55, where an overwrite
        // would leave 0.05. The second stat starts from zero and so shows its bare 0.12.
        block.*c.first = 0.5f;
        const Status before = block;
        // 0.0537 acts as 0.05 and 0.125 as 0.12 (ties to even).
        Option option = Made(c.type, {0.0537f, 0.125f, 0});
        option.ApplyToStatus(block, false);
        EXPECT_FLOAT_EQ(block.*c.first, 0.55f);
        if (c.second) {
            EXPECT_FLOAT_EQ(block.*c.second, 0.12f);
        }
        // Withdrawal has to take off the same rounded amount that was put on. Subtracting the raw
        // 0.0537 from 0.55 would leave 0.4963, well outside the tolerance. Comparing the whole
        // block also catches a stat outside the case that was left changed.
        option.ApplyToStatus(block, true);
        ExpectSameBlock(block, before, "withdrawn");
    }
    Status block;
    // 13.5 percent goes up to 14, the even neighbour, while 12.5 above went down to 12. Plain
    // truncation would give 0.13 here.
    Made(EOptionType::Att, {0.135f, 0, 0}).ApplyToStatus(block, false);
    EXPECT_FLOAT_EQ(block._attRate, 0.14f);
}

TEST_F(RelicModel, EmptyReleasedAndInertOptionsChangeNothingNorDoesASlotWithoutWeapon) {
    Status block;
    // With a non-zero start, a withdrawal that wrote zero instead of doing nothing would show.
    block._hpRate = 0.25f;
    const Status before = block;
    Option released = Made(EOptionType::Hp, {0.5f, 0, 0});
    // The option was filled before its release, so this covers one that once had a value, while
    // none below never had one.
    released.Release();
    Option none;
    std::vector<Option> options;
    options.push_back(std::move(released));
    options.push_back(std::move(none));
    for (EOptionType t : {EOptionType::HpRegen, EOptionType::MpRegen, EOptionType::AttGrow,
                          EOptionType::AcGrow, EOptionType::HpGrow})
        options.push_back(Made(t, {0.5f, 0.5f, 0.5f}));
    for (Option& o : options)
        for (bool cancel : {false, true}) o.ApplyToStatus(block, cancel);
    ExpectSameBlock(block, before, "inert");

    // A copy, since Slot returns a reference and comparing the live block with itself would prove
    // nothing.
    const Status slot3 = Slot(3);
    Option hp = Made(EOptionType::Hp, {0.5f, 0, 0});
    // This overload takes a slot number and finds the block itself. Both directions are checked
    // separately: if applying were skipped but withdrawing were not, the slot would end 0.5 too
    // low.
    hp.ApplyToStatus(3, false);
    ExpectSameBlock(Slot(3), slot3, "no weapon in slot 3");
    hp.ApplyToStatus(3, true);
    ExpectSameBlock(Slot(3), slot3, "nor on withdrawal");
}

TEST_F(RelicModel, HpAndMpAreCutToTheirNewMaximumButNeverRaised) {
    Status block;
    block._hpMax = 1000;
    block._hp = 1000;
    block._mpMax = 100;
    block.pMp(100);
    Option hp = Made(EOptionType::Hp, {0.1f, 0, 0});
    hp.ApplyToStatus(block, false);
    EXPECT_EQ(block._hp, 1000) << "applying never heals";
    // Fills HP up to the raised maximum, 1000 * 1.1 = 1100, so that the withdrawal below has
    // something to cut. At 1000 the cut would not show.
    block._hp = block.pHpMax_Cal();
    ASSERT_EQ(block._hp, 1100);
    hp.ApplyToStatus(block, true);
    EXPECT_EQ(block._hp, 1000);

    // Flat MP is truncated to a whole number, unlike the rates, which are rounded to whole
    // percents: 150.7 acts as 150, not 151.
    Option mp = Made(EOptionType::Mp, {150.7f, 0, 0});
    mp.ApplyToStatus(block, false);
    EXPECT_EQ(block.pAddMp(), 150);
    EXPECT_EQ(block.pMp(), 100);
    // Raises current MP to the maximum that includes the flat bonus; taking the option off must
    // then bring it back to the base 100.
    block.pMp(block.pMpMax_Cal());
    mp.ApplyToStatus(block, true);
    EXPECT_EQ(block.pAddMp(), 0) << "the same whole amount comes off";
    EXPECT_EQ(block.pMp(), 100);
}

TEST_F(RelicModel, WithdrawingOneSettingOptionLeavesTheOthersOfItsKindInForce) {
    Status block;
    // The parameters are chance, rate and cool time in that order. For RangeAtt the first two are
    // chance and target count.
    Option a = Made(EOptionType::HardAtt, {0.1f, 2.7f, 3.0f});
    Option b = Made(EOptionType::HardAtt, {0.2f, 5.0f, 1.0f});
    Option range = Made(EOptionType::RangeAtt, {0.3f, 2.9f, 4.0f});
    a.ApplyToStatus(block, false);
    range.ApplyToStatus(block, false);
    b.ApplyToStatus(block, false);
    // These kinds replace the value instead of adding to it, so the chance is b's 0.2 and not the
    // sum 0.3.
    EXPECT_FLOAT_EQ(block._hardAttChance, 0.2f) << "the last applied wins";
    EXPECT_FLOAT_EQ(block._hardAttRate, 5.0f);
    EXPECT_EQ(block._bonusTargetCount, 2) << "a count is truncated";

    // Writing zeros on withdrawal would be wrong while a is still applied. The values have to be
    // restored from the remaining option of the same kind, so applied options must be tracked for
    // the block by kind.
    b.ApplyToStatus(block, true);
    EXPECT_FLOAT_EQ(block._hardAttChance, 0.1f) << "a's bonus comes back";
    EXPECT_FLOAT_EQ(block._hardAttRate, 2.0f) << "rate 2.7 acts as a whole 2";
    EXPECT_FLOAT_EQ(block._hardAttCoolTime, 3.0f);
    EXPECT_FLOAT_EQ(block._bonusTargetChance, 0.3f) << "another kind is left alone";

    // A moved option is still the holder; a destroyed one no longer is.
    Option moved = std::move(a);
    // Applying and withdrawing b once more forces a fallback to the remaining holder. Getting 0.1
    // back shows that the tracking followed the move from a to the new object.
    b.ApplyToStatus(block, false);
    b.ApplyToStatus(block, true);
    EXPECT_FLOAT_EQ(block._hardAttChance, 0.1f);
    // The last HardAtt option goes, so there is nothing to fall back to and the fields return to
    // zero.
    moved.ApplyToStatus(block, true);
    EXPECT_FLOAT_EQ(block._hardAttChance, 0.0f);
    EXPECT_FLOAT_EQ(block._hardAttRate, 0.0f);
    {
        // This option is destroyed at the end of the block while still applied. If its tracking
        // entry outlived it, withdrawing range below would fall back to its 0.9 instead of
        // reaching zero.
        Option gone = Made(EOptionType::RangeAtt, {0.9f, 9, 9});
        gone.ApplyToStatus(block, false);
    }
    range.ApplyToStatus(block, true);
    EXPECT_FLOAT_EQ(block._bonusTargetChance, 0.0f);
}

TEST_F(RelicModel, ReInitTakesItsArrayFromThePoolOfThatLength) {
    Option o;
    // This overload takes a length and lends a zeroed array: only the first element is written,
    // yet the other two read as 0.
    o.Init(EOptionType::Hp, 3);
    o.pParams()[0] = 0.5f;
    EXPECT_EQ(o.GetParams_2(), (std::vector<float>{0.5f, 0, 0}));
    // Counted while the option holds an array. The checks are relative to this number because the
    // pool is shared and may already hold free arrays of length 3.
    const size_t free3 = ArrayPool<float>::FreeCount(3);
    // Giving the old array back adds one to the free count and borrowing again takes one off, so
    // the net change is zero. Borrowing without returning would lower the count or lose the old
    // array.
    o.Init(EOptionType::Att, std::vector<float>{1, 2, 3});
    EXPECT_EQ(ArrayPool<float>::FreeCount(3), free3) << "the old array came back and was lent again";
    o.ReleaseParams();
    // The second call must do nothing. Returning the same array twice would raise the count by two
    // and let two options be lent the same storage.
    o.ReleaseParams();
    EXPECT_EQ(ArrayPool<float>::FreeCount(3), free3 + 1);
    EXPECT_TRUE(o.pParams().empty());
    // ReleaseParams gives up the array only; the option type stays.
    EXPECT_EQ(o.GetOptionType(), EOptionType::Att);
}

// ---------------------------------------------------------------- the relic read from a record

TEST_F(RelicModel, TheMainOptionGrowsOncePerReinforceLevelWithinZeroToTen) {
    TestRelic(129001, 0, 1, EOptionType::Att, 0.1f, 0.0f, 0.1f);
    struct Case {
        // claimed is the level in the record and level the one the relic ends up with after
        // limiting it to 0 to 10. The growth compounds: 0.1 * 1.1 * 1.2 * 1.3 = 0.1716 at level 3.
        // The zero value in the last case is not used, since atTen takes its place.
        int32_t claimed, level;
        float value;
    } cases[] = {{0, 0, 0.1f}, {3, 3, 0.1716f}, {-4, 0, 0.1f}, {99999, 10, 0}};
    // Runs the level steps from 1 to 10, each on the result of the one before. Starting at 0 or
    // passing 10 every time would give another number.
    const float atTen = [] {
        float v = 0.1f;
        for (int32_t i = 1; i <= 10; ++i) v = RelicManager::GetReinforceValue(v, 0.0f, 0.1f, i);
        return v;
    }();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.claimed);
        auto relic = RelicManager::CreateRelic(Record(1, 129001, c.claimed));
        ASSERT_TRUE(relic);
        EXPECT_EQ(relic->pReinforce(), c.level);
        ASSERT_FALSE(relic->pOptions().empty());
        // The main option sits at index 0, ahead of the random ones. Its overlap type is -1,
        // whereas a random option carries the _type of its table row.
        EXPECT_FLOAT_EQ(relic->pOptions()[0].pOption().pParams()[0], c.level == 10 ? atTen : c.value);
        EXPECT_EQ(relic->pOptions()[0].pOverlapType(), -1);
    }
    // Both growth terms at once: (1.0 + 0.5) * (1 + 0.1 * 2) = 1.8. The flat part is added before
    // the rate multiplies.
    EXPECT_FLOAT_EQ(RelicManager::GetReinforceValue(1.0f, 0.5f, 0.1f, 2), 1.8f);
}

TEST_F(RelicModel, RandomOptionsCloseTheirGapsAndAnUnknownKeyDropsOnlyItself) {
    // Of the six places, the zeros are empty and 999 has no row. The two valid keys move up behind
    // the main option, which gives three options at indexes 0 to 2.
    auto relic = RelicManager::CreateRelic(Record(7, 120011, 0, {122001, 0, 999, 122002, 0, 0}));
    ASSERT_TRUE(relic);
    ASSERT_EQ(relic->pOptions().size(), 3u);
    EXPECT_EQ(relic->pOptions()[1].pOption().GetOptionType(), _122_relic_option::GetItem(122001)->_option);
    EXPECT_EQ(relic->pOptions()[2].pOverlapType(), _122_relic_option::GetItem(122002)->_type);
    EXPECT_EQ(relic->pOptions()[2].pSlot(), 0) << "the relic's slot";
    EXPECT_FALSE(relic->pIsEquiped());
    // The record form of an option line reads back the same; a value of another kind
    // reads as its default.
    const RelicOption& line = relic->pOptions()[1];
    const RelicOption back(line.GetData());
    EXPECT_EQ(back.pSlot(), line.pSlot());
    EXPECT_EQ(back.pOption().GetOptionType(), line.pOption().GetOptionType());
    EXPECT_EQ(back.pOption().GetParams_2(), line.pOption().GetParams_2());
    EXPECT_EQ(back.pDesc(), line.pDesc());
    EXPECT_EQ(back.pOverlapType(), line.pOverlapType());
    // Both values have the wrong JSON type, a string for a number and a number for an array.
    // Reading them must fall back to slot 0 and no parameters without throwing.
    const RelicOption odd(engine::json::Json{{"SlotType", "two"}, {"Params", 5}});
    EXPECT_EQ(odd.pSlot(), 0);
    EXPECT_TRUE(odd.pOption().pParams().empty());
    // An unknown relic key gives no relic at all, in contrast to an unknown option key, which
    // costs just that option.
    EXPECT_EQ(RelicManager::CreateRelic(Record(8, 1)), nullptr);
    EXPECT_TRUE(Relics().pRelics().empty()) << "creating adds nothing";
}

TEST_F(RelicModel, AddingKeepsSortOrderAndTheCollectionAndSortingOrdersBySlotFirst) {
    int32_t key = 129010;
    for (int32_t order : {5, 9, 5, 7}) TestRelic(key++, 0, order, EOptionType::Att, 0.1f, 0, 0);
    // AddRelic inserts by descending sort order, 9, 7, 5, 5. The two relics that share 5 keep the
    // order in which they were added, so 1 stays ahead of 3.
    for (int32_t i = 0; i < 4; ++i) RelicManager::AddRelic(Record(i + 1, 129010 + i));
    std::vector<int64_t> ids;
    for (const auto& r : Relics().pRelics()) ids.push_back(r->pServerID());
    EXPECT_EQ(ids, (std::vector<int64_t>{2, 4, 1, 3}));
    RelicManager::AddRelic(Record(5, 129010));
    EXPECT_EQ(Relics().pDicCollection().size(), 4u) << "a collected key stays one entry";

    // Slot ascending, sort order ascending, grade and reinforce descending, key ascending.
    Relics().pRelics().clear();
    TestRelic(129020, 1, 1, EOptionType::Att, 0.1f, 0, 0);
    TestRelic(129021, 0, 2, EOptionType::Att, 0.1f, 0, 0);
    TestRelic(129022, 0, 1, EOptionType::Att, 0.1f, 0, 0);
    TestRelic(129023, 0, 1, EOptionType::Att, 0.1f, 0, 0);
    auto add = [](int64_t id, int32_t relicKey, int32_t grade, int32_t reinforce) {
        auto r = Record(id, relicKey, reinforce);
        r.option_grade = grade;
        RelicManager::AddRelic(r);
    };
    // Each neighbouring pair of the expected order is decided by a different rule: 5 before 6 by
    // key, 6 before 4 by reinforce, 4 before 3 by grade, 3 before 2 by sort order and 2 before 1
    // by slot. Relic 1 has grade 5 and still comes last, because slot counts first.
    add(1, 129020, 5, 0);
    add(2, 129021, 5, 0);
    add(3, 129022, 1, 0);
    add(4, 129022, 2, 0);
    add(5, 129022, 2, 3);
    add(6, 129023, 2, 3);
    RelicManager::SortRelics();
    ids.clear();
    for (const auto& r : Relics().pRelics()) ids.push_back(r->pServerID());
    EXPECT_EQ(ids, (std::vector<int64_t>{5, 6, 4, 3, 2, 1}));
}

TEST_F(RelicModel, ClientRollsKeepToTheirPoolsAndSkipHeldOverlapTypes) {
    // The pick is random, so it is repeated to give a wrong pool a chance to show. The first
    // argument chooses between set relics and plain ones, the second the drop type.
    for (int i = 0; i < 20; ++i) {
        const auto* plain = RelicManager::GetRandom(false, 1);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->_type, ERelicSetType::None);
        EXPECT_EQ(plain->_drop_type, 1);
        const auto* set = RelicManager::GetRandom(true, 2);
        ASSERT_NE(set, nullptr);
        EXPECT_NE(set->_type, ERelicSetType::None);
    }
    // An empty pool yields null, so callers have to check before using the row.
    EXPECT_EQ(RelicManager::GetRandom(false, 99), nullptr);

    // A grade-1 hat holding every grade-1 overlap type but one can only gain that one.
    std::vector<int32_t> candidates;
    for (const auto* row : _122_relic_option::_list()) {
        const auto& g = row->_option_grade;
        const auto& p = row->_parts;
        // This repeats the conditions for a grade-1 hat: the row's grade, the option grades it
        // allows and the parts it may sit on. It has to stay in step with the filter in
        // GetRandomOption.
        if (row->_grade == 1 &&
            std::find(g.begin(), g.end(), Table_Enums::EOption_Grade::Normal) != g.end() &&
            std::find(p.begin(), p.end(), Table_Enums::EPart::Hat) != p.end())
            candidates.push_back(row->_key);
    }
    ASSERT_GE(candidates.size(), 2u);
    auto relic = RelicManager::CreateRelic(Record(1, 120001));
    // Starts at 1 so that candidates[0] is the one left out. That makes the random pick below
    // predictable: its pool has a single row.
    for (size_t i = 1; i < candidates.size(); ++i)
        relic->pOptions().emplace_back(0, _122_relic_option::GetItem(candidates[i]));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(RelicManager::GetRandomOption(*relic)->_key, candidates[0]);
    relic->pOptions().emplace_back(0, _122_relic_option::GetItem(candidates[0]));
    EXPECT_EQ(RelicManager::GetRandomOption(*relic), nullptr) << "every overlap type held";
    EXPECT_EQ(RelicManager::GetRandomOption(*RelicManager::CreateRelic(Record(2, 120101))), nullptr)
        << "a set relic gains none";
}

// ---------------------------------------------------------------- texts

TEST_F(RelicModel, OptionTextsPutEachParameterAtItsFirstPlaceholder) {
    // A following percent sign scales the value by 100, and (Fn) gives n decimals. Without (Fn)
    // the number is truncated, so 0.125 before a percent sign becomes 12 and 7.9 becomes 7. A
    // second placeholder for the same parameter is blanked, an index beyond the parameters stays
    // as text, and an unclosed (F is left behind. Highlighting wraps the number but not the
    // percent sign.
    struct Case {
        std::string desc;
        std::vector<float> params;
        bool highlight;
        std::string text;
    } cases[] = {
        {"#option_params[0](F1)%", {0.125f}, false, "12.5%"},
        {"HP +#option_params[0](F1)%", {0.1f}, false, "HP +10.0%"},
        {"체력 +#option_params[0](F1)% 증가", {0.1f}, false, "체력 +10.0% 증가"},
        {"no number here", {0.5f}, false, "no number here"},
        {"#option_params[3] stays", {1, 2, 3}, false, "#option_params[3] stays"},
        {"#option_params[0] then #option_params[0]", {7.9f}, false, "7 then "},
        {"#option_params[1](F2) s, #option_params[0]%", {0.125f, 1.5f}, false, "1.50 s, 12%"},
        {"#option_params[0](F", {2.9f}, false, "2(F"},
        {"#option_params[0](F1)%", {0.125f}, true, "<color=#3DE51CFF>12.5</color>%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(RelicManager::GetOptionDesc(c.desc, c.params, c.highlight), c.text);
    }
    // The expected text below is English, so the language is chosen before the relic is made and
    // described.
    TableManager::SetLanguage(ELanguage::English);
    auto relic = RelicManager::CreateRelic(Record(1, 120001));
    ASSERT_TRUE(relic);
    EXPECT_EQ(RelicManager::GetOptionDesc(relic->pOptions()[0]), "HP +2.0%");
    EXPECT_EQ(RelicManager::GetOptionDesc(RelicOption()), "");
}

// ---------------------------------------------------------------- equipping and sets

TEST_F(RelicModel, ASetStackFollowsItsEquippedPiecesEvenBeyondItsRows) {
    std::vector<std::shared_ptr<RelicInfo>> pieces;
    for (int32_t i = 0; i < 3; ++i) pieces.push_back(RelicManager::AddRelic(Record(i + 1, 129101 + i)));
    // Taken after the pieces are added but before one is equipped, so later differences come from
    // equipping alone.
    const Status bare = Slot(0);
    // A reference held across all the Equip and Unequip calls below. The stack may become empty,
    // but its entry must not be removed from its container, or this reference would dangle.
    auto& stack = Relics().pSetOptions()[0][ERelicSetType::BlueKnight_Set];
    // Lists the option types from the bottom of the stack up; the Att row goes on first and the Hp
    // row second.
    const auto rowsInForce = [&] {
        std::vector<int32_t> types;
        for (const auto& o : stack) types.push_back(static_cast<int32_t>(o.pOption().GetOptionType()));
        return types;
    };
    for (const auto& p : pieces) RelicManager::Equip(p);
    EXPECT_EQ(rowsInForce(), (std::vector<int32_t>{6, 1})) << "a third piece adds no third row";
    // The pieces' own main options are Hp, so the 0.01 on Att can come only from the first set
    // row, applied once.
    EXPECT_FLOAT_EQ(Slot(0)._attRate - bare._attRate, 0.01f);

    // Going from three pieces to two must not pop a row: the stack holds the smaller of the piece
    // count and the row count. The pieces come off out of order to show that the number still worn
    // decides, not which piece leaves.
    RelicManager::Unequip(pieces[2]);
    EXPECT_EQ(rowsInForce(), (std::vector<int32_t>{6, 1})) << "two pieces still hold two rows";
    RelicManager::Unequip(pieces[0]);
    EXPECT_EQ(rowsInForce(), (std::vector<int32_t>{6}));
    RelicManager::Unequip(pieces[1]);
    EXPECT_TRUE(stack.empty());
    ExpectSameBlock(Slot(0), bare, "all pieces off");
    EXPECT_EQ(RelicManager::GetSetList(ERelicSetType::BlueKnight_Set)->size(), 3u);
    EXPECT_EQ(RelicManager::pSetOptions().at(ERelicSetType::BlueKnight_Set).size(), 2u);
    // A set type without relics gives null, not an empty list.
    EXPECT_EQ(RelicManager::GetSetList(ERelicSetType::BlueKnight_Set2), nullptr);
}

TEST_F(RelicModel, TwentyEquipCyclesOfAnMpRelicLeaveTheFlatMpWhereItStarted) {
    TestRelic(129050, 0, 1, EOptionType::Mp, 150.7f, 0, 0);
    auto relic = RelicManager::AddRelic(Record(1, 129050));
    // An amount from elsewhere that the cycles must not disturb. While the relic is worn the total
    // is 40 + 150 = 190. Adding 150 but taking off 151 would lose one per cycle and end at 20.
    Slot(0).pAddMp(40);
    for (int i = 0; i < 20; ++i) {
        RelicManager::Equip(relic);
        ASSERT_EQ(Slot(0).pAddMp(), 190);
        RelicManager::Unequip(relic);
    }
    EXPECT_EQ(Slot(0).pAddMp(), 40);
}

TEST_F(RelicModel, LocalEquipSkipsBrokenAndRepeatedRelicsAndAnnouncesEachChangeOnce) {
    struct Heard : ObserverSystem::Listener {
        // Registers for both events on construction and unregisters in the destructor, so the
        // handler is not left with a pointer to this local object, even when the test returns
        // early.
        Heard() {
            ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnRelicEquip);
            ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnRelicUnequip);
        }
        ~Heard() override { ObserverSystem::Handler::RemoveListner(this); }
        void OnEvent(const ObserverSystem::Msg::Base& m) override {
            // As gives null for a message of another type, so each event lands in its own list.
            if (auto* e = m.As<ObserverSystem::Msg::OnRelicEquip>())
                equipped.push_back(e->_relic->pServerID());
            if (auto* u = m.As<ObserverSystem::Msg::OnRelicUnequip>())
                unequipped.push_back(u->_relic->pServerID());
        }
        std::vector<int64_t> equipped, unequipped;
    } heard;
    auto broken = Record(1, 120001);
    broken.is_broken = true;
    // The record even claims to be equipped. The broken relic must still not count as worn, which
    // the equip count of 1 below confirms.
    broken.is_equiped = true;
    auto b = RelicManager::AddRelic(broken);
    auto a = RelicManager::AddRelic(Record(2, 120011));
    RelicManager::Equip(b);
    RelicManager::Equip(a);
    // A repeated Equip must neither announce again nor count again; the list below holds the id 2
    // once.
    RelicManager::Equip(a);
    EXPECT_EQ(heard.equipped, (std::vector<int64_t>{2}));
    EXPECT_EQ(RelicManager::GetEquipCount(), 1);
    EXPECT_TRUE(RelicManager::IsEquiped(120011));
    // The lookup goes by table key, not by server id, and returns the same shared object that
    // AddRelic gave out.
    EXPECT_EQ(RelicManager::GetEquip(120011), a);
    EXPECT_FALSE(RelicManager::IsEquiped(120001));
    // The relic is still worn here. The listener reads its id from the message, so the relic has
    // to be alive when the unequip event is sent.
    RelicManager::RemoveRelic(a);
    EXPECT_EQ(heard.unequipped, (std::vector<int64_t>{2})) << "removing unequips first";
    EXPECT_EQ(Relics().pRelics().size(), 1u);
    EXPECT_EQ(Relics().pDicCollection().count(120011), 1u) << "the book keeps the kind";
}

}  // namespace
