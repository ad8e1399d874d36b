// The weapon ability collection and its rules on the bundled tables: slot locks, records
// kept across a new download, adding and duplicates, the crit-damage bonus and where it is
// written, where an ability sits, and the description text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/Status.h"
#include "relics/WeaponAbilityData.h"
#include "relics/WeaponAbilityInfo.h"
#include "relics/WeaponAbilityManager.h"
#include "tables/TableManager.h"
#include "tables/_139_ability.h"
#include "tables/_139_ability_exp.h"
#include "weapons/WeaponFixture.h"
#include "weapons/model/WeaponBuffs.h"

namespace {

using weapon_test::Game;
using weapon_test::kKnightBlade1;
using weapon_test::kKnightHonor;
using weapon_test::Weapons;
using M = WeaponAbilityManager;

WeaponAbilityData& Data() {
    return Game().pWeaponAbilityData();
}

class WeaponAbilityRules : public weapon_test::WeaponWorld {
protected:
    // Init() without records resets every ability to not owned at level 0, so nothing owned in one
    // test reaches the next.
    void SetUp() override {
        WeaponWorld::SetUp();
        Data().Init();
        Data().Init(WeaponAbilityData::Record{});
    }
    // An ability row of the test's own, with a description template.
    static const _139_ability::Values* Row(int32_t key, int32_t grade, const std::string& ex, float base0,
                                           float ratio0, float base1 = 0, float ratio1 = 0) {
        // Starts from a bundled row so that the fields not set here keep usable values.
        _139_ability::Values row = *_139_ability::GetItem(139001);
        row._key = key;
        row._grade = grade;
        // The text key is derived from the row key, for example 900139900 for row 139900, so rows
        // with different keys never share a description.
        row._ex = Text(key + 900000000, ex);
        row._buff_params = {base0, base1, 0, 0};
        row._params_ratio = {ratio0, ratio1, 0, 0};
        // The pointer comes from Add and not from the local row, which ends with this function.
        return *_139_ability::Add(row);
    }
};

TEST_F(WeaponAbilityRules, SlotsOpenBySuperEgoAndReinforce) {
    // The first weapon stays locked even at reinforce 20, so reinforcing alone opens nothing. The
    // second has slot 0 open at 19 already, and slot 1 opens at exactly 20.
    struct Case {
        int32_t key, reinforce;
        bool slot0Locked, slot1Locked;
    } cases[] = {
        {kKnightBlade1, 20, true, true},
        {kKnightHonor, 19, false, true},
        {kKnightHonor, 20, false, false},
    };
    for (const Case& c : cases) {
        auto ego = Ego(c.key, 0, 0, -1, 1, c.reinforce);
        EXPECT_EQ(M::IsLock(ego.get(), 0), c.slot0Locked) << c.key << " at " << c.reinforce;
        EXPECT_EQ(M::IsLock(ego.get(), 1), c.slot1Locked) << c.key << " at " << c.reinforce;
        // Only slots 0 and 1 exist, so index 2 reads as locked for any weapon, as does a null
        // weapon.
        EXPECT_TRUE(M::IsLock(ego.get(), 2));
    }
    EXPECT_TRUE(M::IsLock(nullptr, 0));
}

TEST_F(WeaponAbilityRules, ANewDownloadKeepsTheRecordsThatSlotsHold) {
    // Each record is key, level, exp.
    Data().Init({{139005, 3, 7}});
    auto held = Data().GetAbility(139005);
    ASSERT_NE(held, nullptr);
    auto ego = Ego(kKnightHonor, 0, 0, 0, 1, 20);
    ego->SetAbility(0, held);

    Data().Init();
    // Weapon slots hold shared pointers to these records. If Init replaced the objects, a slot
    // would keep showing the old level.
    EXPECT_EQ(Data().GetAbility(139005), held) << "the same record, reset in place";
    EXPECT_FALSE(held->GetIsHave());
    EXPECT_EQ(held->GetLevel(), 0);
    Data().Init({{139005, 4, 1}, {999999, 1, 1}});
    EXPECT_EQ(ego->GetAbility(0)->GetLevel(), 4) << "the slot sees the new level";
    // The list and the map must stay the same size, so key 999999, which has no row, may enter
    // neither.
    EXPECT_EQ(Data().GetAbilities().size(), Data().pDicAbility().size()) << "an unknown key is skipped";
    // List in row order, the same objects as the map.
    for (size_t i = 0; i < Data().GetAbilities().size(); ++i) {
        const auto& a = Data().GetAbilities()[i];
        EXPECT_EQ(Data().pDicAbility().at(a->pTableInfo()->_key), a);
        if (i > 0) {
            EXPECT_LT(Data().GetAbilities()[i - 1]->pTableInfo()->_key, a->pTableInfo()->_key);
        }
    }
}

TEST_F(WeaponAbilityRules, AddingOwnsANewOneAtItsLevelAndADuplicateOnlyGainsExp) {
    bool isNew = false;
    auto a = M::AddAbility(139002, 5, 3, isNew);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(isNew);
    EXPECT_TRUE(a->GetIsHave());
    EXPECT_EQ(a->GetLevel(), 5);
    EXPECT_EQ(a->GetExp(), 3);

    // The level 9 passed here is ignored and the exp is added: 3 + 4 = 7. The flag goes from true
    // back to false.
    auto again = M::AddAbility(139002, 9, 4, isNew);
    EXPECT_EQ(again, a);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(a->GetLevel(), 5) << "a duplicate never changes the level";
    EXPECT_EQ(a->GetExp(), 7);

    // A row not in use joins the collection and is marked used.
    _139_ability::GetItem(139003)->_use = false;
    // The flag on the row takes effect only when the collection is rebuilt, so Init has to follow
    // it for 139003 to drop out.
    Data().Init();
    ASSERT_EQ(Data().GetAbility(139003), nullptr);
    auto unused = M::AddAbility(139003, 1, 1, isNew);
    ASSERT_NE(unused, nullptr);
    EXPECT_TRUE(isNew);
    EXPECT_TRUE(_139_ability::GetItem(139003)->_use);
    // A late joiner goes to the end of the list, not to its place by key, so the list is no longer
    // in key order after this.
    EXPECT_EQ(Data().GetAbilities().back(), unused);

    EXPECT_EQ(M::AddAbility(999999, 1, 1, isNew), nullptr);
    // The flag was left true by the add above, so this shows that it is written on failure too.
    EXPECT_FALSE(isNew);
}

TEST_F(WeaponAbilityRules, TheCritBonusSumsTheOwnedLevelsAndReachesEveryWeapon) {
    float grade2AtThree = 0;
    // The bonus is cumulative: a level 3 ability counts the rows of every level up to 3, not just
    // row 3.
    for (const auto* row : _139_ability_exp::_list())
        if (row->_key <= 3) grade2AtThree += row->_cridmg_bonus_2;
    // With a sum of 0 the comparisons below would pass even if no bonus were applied.
    ASSERT_GT(grade2AtThree, 0);
    auto slotted = Ego(kKnightHonor, 0, 0, 0, 1, 20);
    auto board = Ego(kKnightBlade1, 0, 0, -1, 2);

    bool isNew = false;
    ASSERT_EQ(_139_ability::GetItem(139002)->_grade, 2);
    M::AddAbility(139002, 3, 0, isNew);
    EXPECT_FLOAT_EQ(M::GetCriDmgRate(), grade2AtThree) << "unowned records add nothing";
    EXPECT_FLOAT_EQ(Data().GetCriDmgRate(), grade2AtThree);
    // The bonus belongs to the collection, so it must reach a weapon in a slot, the slot's own
    // block and a weapon on the board, though none of them holds the ability.
    EXPECT_FLOAT_EQ(slotted->pStatus().pAbilityCriDmgRate(), grade2AtThree);
    EXPECT_FLOAT_EQ(Weapons().GetEquip(0)->pStatus().pAbilityCriDmgRate(), grade2AtThree);
    EXPECT_FLOAT_EQ(board->pStatus().pAbilityCriDmgRate(), grade2AtThree);

    // Any list, as a snapshot's: another grade adds nothing.
    _139_ability::Values odd = *_139_ability::GetItem(139002);
    odd._grade = 4;
    // Only the first entry counts: the second has a grade without a bonus and the third was given
    // no level.
    std::vector<M::Ability> snapshot = {std::make_shared<WeaponAbilityInfo>(_139_ability::GetItem(139002), 3),
                                        std::make_shared<WeaponAbilityInfo>(&odd, 3),
                                        std::make_shared<WeaponAbilityInfo>(_139_ability::GetItem(139003))};
    EXPECT_FLOAT_EQ(M::GetCriDmgRate(snapshot), grade2AtThree);
}

TEST_F(WeaponAbilityRules, LookupsGiveMinusOneWithoutARowOrGrade) {
    const auto* level2 = _139_ability_exp::GetItem(2);
    ASSERT_NE(level2, nullptr);
    // The level picks the row and the grade picks the column, so grade 3 at level 2 reads
    // _exp_grade_3 of row 2.
    EXPECT_EQ(M::GetExpMax(3, 2), level2->_exp_grade_3);
    EXPECT_EQ(M::GetNeedObsidianForLevelUp(1, 2), level2->_price_grade_1);
    // Grades run from 1 to 3. Grades 4 and 0 and the missing level 999 all give -1, so callers
    // must check for it before using the result as an amount.
    EXPECT_EQ(M::GetExpMax(4, 2), -1);
    EXPECT_EQ(M::GetNeedObsidianForLevelUp(0, 2), -1);
    EXPECT_EQ(M::GetExpMax(1, 999), -1);
    EXPECT_EQ(M::GetNeedObsidianForLevelUp(1, 999), -1);
}

TEST_F(WeaponAbilityRules, EquipSearchTakesSlotsInOrderThenTheBoard) {
    // Slot 3 is filled before slot 1, so a search in order of creation would find the wrong
    // holder. A slot of -1 puts the weapon on the board.
    auto inSlot3 = Ego(kKnightHonor, 0, 0, 3, 1, 20);
    auto inSlot1 = Ego(kKnightHonor, 0, 0, 1, 2, 20);
    auto onBoard = Ego(kKnightHonor, 0, 0, -1, 3, 20);
    auto a = Data().GetAbility(139004);
    auto b = Data().GetAbility(139005);
    auto loose = Data().GetAbility(139006);
    inSlot3->SetAbility(0, a);
    inSlot1->SetAbility(1, a);  // the same ability twice: the first in search order wins
    onBoard->SetAbility(1, b);

    struct Case {
        M::Ability ability;
        std::shared_ptr<WeaponInfo_Ego> holder;
        int32_t slot;
    } cases[] = {{a, inSlot1, 1}, {b, onBoard, 1}, {loose, nullptr, 0}, {nullptr, nullptr, 0}};
    for (const Case& c : cases) {
        // Both outputs start with wrong values, so a search that finds nothing must clear them
        // itself. Slot 0 is also a real slot, so only a null holder tells that nothing was found.
        std::shared_ptr<WeaponInfo_Ego> holder = inSlot3;
        int32_t slot = 5;
        M::GetEquipInfo(c.ability.get(), holder, slot);
        EXPECT_EQ(holder, c.holder);
        EXPECT_EQ(slot, c.slot);
    }
    // 1 means on the given weapon, 0 on another weapon, -1 on none. Ability a gives 1 for inSlot3
    // although the search above reports inSlot1, so the given weapon is looked at first.
    EXPECT_EQ(M::GetEquipState(a.get(), inSlot3.get()), 1);
    EXPECT_EQ(M::GetEquipState(b.get(), inSlot3.get()), 0);
    EXPECT_EQ(M::GetEquipState(loose.get(), inSlot3.get()), -1);
    EXPECT_EQ(M::GetEquipState(nullptr, inSlot3.get()), -1);
    // Matched by key: a copy of the record is found too.
    WeaponAbilityInfo copy(*b);
    EXPECT_EQ(M::GetEquipState(&copy, onBoard.get()), 1);
}

TEST_F(WeaponAbilityRules, DescriptionsFillEachPlaceholderWithTheLevelsValue) {
    // A value is base + level x ratio, and it is multiplied by 100 when a percent sign follows the
    // mark: 0.05 + 2 x 0.01 = 0.07 gives 7.0 with F1. Without a format the fraction is cut, not
    // rounded: 12.5 gives 12 and 2.6 gives 2. The unknown format F9 is left in the text after its
    // value.
    struct Case {
        std::string ex;
        float base0, ratio0, base1, ratio1;
        int32_t level;
        std::string want;
    } cases[] = {
        {"up #p0(F1)% for #p1 s", 0.05f, 0.01f, 3, 0.5f, 2, "up 7.0% for 4 s"},
        {"#p0% and #p0%", 0.125f, 0, 0, 0, 0, "12% and 12%"},
        {"#p0(F2) <color=orange>#p1(F9)</color>", 1.234f, 0, 2.6f, 0, 0, "1.23 <color=orange>2(F9)</color>"},
        {"no marks", 1, 1, 1, 1, 5, "no marks"},
    };
    // Above the bundled keys 139001 to 139022, and raised for each case so that every row and its
    // text are new.
    int32_t key = 139900;
    for (const Case& c : cases) {
        const auto* row = Row(key++, 1, c.ex, c.base0, c.ratio0, c.base1, c.ratio1);
        WeaponAbilityInfo a(row, c.level);
        EXPECT_EQ(M::GetDesc(&a), c.want) << c.ex;
    }
    EXPECT_EQ(M::GetDesc(nullptr), "");
    WeaponAbilityInfo rowless(nullptr, 1);
    EXPECT_EQ(M::GetDesc(&rowless), "");
}

// The bundled descriptions are read by players: each must come out filled in both languages.
TEST_F(WeaponAbilityRules, EveryBundledDescriptionReadsFilled) {
    for (const ELanguage language : {ELanguage::English, ELanguage::Korean}) {
        // The language is shared state that GetDesc depends on, so it is set before any text is
        // read.
        TableManager::SetLanguage(language);
        for (int32_t key = 139001; key <= 139022; ++key) {
            const auto* row = _139_ability::GetItem(key);
            ASSERT_NE(row, nullptr) << key;
            WeaponAbilityInfo a(row, 3);
            const std::string desc = M::GetDesc(&a);
            EXPECT_FALSE(desc.empty()) << key;
            // Leftovers of an unfilled mark, an open brace or a format that was not consumed.
            for (const char* raw : {"#p", "{", "(F"})
                EXPECT_EQ(desc.find(raw), std::string::npos) << key << ": " << desc;
        }
    }
    TableManager::SetLanguage(ELanguage::English);
    // Violent force at level 2: a duration of 3 + 2 x 0.1 s and 20 + 2 x 1 percent.
    WeaponAbilityInfo violent(_139_ability::GetItem(139005), 2);
    EXPECT_EQ(M::GetDesc(&violent), "After a kill, attack speed +22% for 3.2 s");
}

}  // namespace
