// The ability buff kinds that act outside a fight: the stat kinds on the weapon's and its
// slot's blocks, the team kinds on the slots of one job, the stage-jump counters and the
// dash rate, through the slots' real equip and release paths.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/Status.h"
#include "modes/infinity/InfinityData.h"
#include "progression/AbilityData.h"
#include "pvp/OtherPlayerInfo.h"
#include "relics/ABuff.h"
#include "relics/ABuff_Dash.h"
#include "relics/WeaponAbilityInfo.h"
#include "tables/_139_ability.h"
#include "weapons/WeaponFixture.h"
#include "weapons/model/WeaponBuffs.h"

namespace {

using Table_Enums::EBuffType;
using weapon_test::Game;
using weapon_test::kKnightBlade1;
using weapon_test::kWizardStaff1;
using weapon_test::Weapons;

// Supplies ability rows whose kind and numbers each test chooses, so the expected gains follow
// from the test's own figures and not from the table's.
class AbilityKinds : public weapon_test::WeaponWorld {
protected:
    // A record of a row of the test's own: the kind with its base and ratio per parameter.
    std::shared_ptr<WeaponAbilityInfo> Ability(EBuffType kind, std::array<float, 4> base,
                                               std::array<float, 4> ratio, int32_t level) {
        _139_ability::Values row = *_139_ability::GetItem(139001);
        // The key counts up with the rows already made: the first is 139800, the second 139801. No
        // two records of one test share a key.
        row._key = 139800 + static_cast<int32_t>(_rows.size());
        row._buff = kind;
        row._buff_params = base;
        row._params_ratio = ratio;
        // The record is handed the address of the stored row, so that row must not move. A deque's
        // emplace_back leaves references to its existing elements valid, while a growing vector
        // could move them.
        return std::make_shared<WeaponAbilityInfo>(&_rows.emplace_back(row), level);
    }
    // What the slot's equip notice does for every weapon in a slot.
    static void NoticeEquip(const std::shared_ptr<WeaponInfo_Ego>& weapon) {
        // The noticed weapon is among the receivers when it sits in a slot itself. Empty slots are
        // skipped.
        for (auto& e : Weapons().pEquips())
            if (e.pWeapon()) e.pWeapon()->pBuffs().OnEquip(weapon.get(), weapon->pEquipIndex());
    }
    static EquipInfo& Slot(int32_t i) { return *Weapons().GetEquip(i); }
    std::deque<_139_ability::Values> _rows;
};

// Gains are measured as differences from values read beforehand, so the weapon's own stats don't
// matter.
TEST_F(AbilityKinds, StatKindsFollowTheOwnerIntoAndOutOfItsSlot) {
    struct Case {
        EBuffType kind;
        std::function<float(const Status&)> read;
    } cases[] = {
        {EBuffType::Weapon_Ability_Ac_Up, [](const Status& s) { return s.pDefRate(); }},
        {EBuffType::Weapon_Ability_DC_Up, [](const Status& s) { return s.pDmgResistant(); }},
        {EBuffType::Weapon_Ability_Mp_Regen, [](const Status& s) { return s.pMpRegenRate(); }},
        {EBuffType::Weapon_Ability_Mp, [](const Status& s) { return static_cast<float>(s.pAddMp()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        auto ego = Ego(kKnightBlade1, 0, 0, 0, 1);
        // Both baselines have to be read before SetAbility, because the ability takes effect on
        // the weapon and its slot at once.
        const float ownBefore = c.read(ego->pStatus());
        const float slotBefore = c.read(Slot(0).pStatus());
        // base 2.5 + level 2 x ratio 1.5: 5.5, and for whole MP 2 + 2 x 2 = 6
        ego->SetAbility(0, Ability(c.kind, {2.5f, 0, 0, 0}, {1.5f, 0, 0, 0}, 2));
        // In the whole MP sum 2.5 and 1.5 both become 2, a half going to the even neighbour.
        // Cutting the fractions off would give 2 + 2 x 1 = 4 and rounding halves up 3 + 2 x 2 = 7,
        // so the 6 tells these apart.
        const float gain = c.kind == EBuffType::Weapon_Ability_Mp ? 6.0f : 5.5f;
        EXPECT_FLOAT_EQ(c.read(ego->pStatus()) - ownBefore, gain);
        EXPECT_FLOAT_EQ(c.read(Slot(0).pStatus()) - slotBefore, gain);
        WeaponManager::ReleaseSlot(0);
        EXPECT_FLOAT_EQ(c.read(Slot(0).pStatus()), slotBefore) << "the slot loses it with the weapon";
        EXPECT_FLOAT_EQ(c.read(ego->pStatus()) - ownBefore, gain) << "the weapon keeps it";
        // The weapon is out of its slot here, yet removing the ability must still take its own
        // gain back.
        ego->SetAbility(0, nullptr);
        EXPECT_FLOAT_EQ(c.read(ego->pStatus()), ownBefore);
        // Empties the weapon list so that no weapon of this case is carried into the next, which
        // fills slot 0 again.
        Weapons().pWeapons().clear();
    }
}

TEST_F(AbilityKinds, CancellingTheMpKindNeverLeavesTheSlotBelowZeroMp) {
    auto ego = Ego(kKnightBlade1, 0, 0, 0, 1);
    ego->SetAbility(0, Ability(EBuffType::Weapon_Ability_Mp, {5, 0, 0, 0}, {0, 0, 0, 0}, 0));
    // The current MP is set below the 5 about to be withdrawn: 3 - 5 would be -2, and the slot has
    // to stop at 0.
    Slot(0).pStatus().pMp(3);
    ego->SetAbility(0, nullptr);
    EXPECT_EQ(Slot(0).pStatus().pMp(), 0);
}

// The gain per knight slot is the number of knights times v(0), so it changes whenever a knight
// leaves as well as with the level.
TEST_F(AbilityKinds, TeamKnightGivesEachKnightSlotItsCountAndWithdrawsWhatItGave) {
    auto owner = Ego(kKnightBlade1, 0, 0, 0, 1);
    auto knight2 = Ego(kKnightBlade1, 0, 0, 1, 2);
    auto knight3 = Ego(kKnightBlade1, 0, 0, 2, 3);
    auto wizard = Ego(kWizardStaff1, 0, 0, 3, 4);
    std::array<float, 6> before{};
    // Read before the ability is set; every later check in this test compares with these values.
    for (int32_t i = 0; i < 6; ++i) before[static_cast<size_t>(i)] = Slot(i).pStatus().pAttRate();
    auto gained = [&](int32_t i) { return Slot(i).pStatus().pAttRate() - before[static_cast<size_t>(i)]; };
    // v(0) = 0.02 + 3 x 0.01 = 0.05
    auto ability = Ability(EBuffType::Weapon_Ability_Team_Knight, {0.02f, 0, 0, 0}, {0.01f, 0, 0, 0}, 3);
    owner->SetAbility(0, ability);
    for (int32_t i : {0, 1, 2}) EXPECT_NEAR(gained(i), 3 * 0.05f, 1e-6) << "knight slot " << i;
    EXPECT_FLOAT_EQ(gained(3), 0) << "a wizard's slot";

    // The level is read again at every Apply.
    ability->SetLevel(8);  // v(0) = 0.1
    // The wizard's notice is enough to make the owner's buff apply again. The earlier 3 x 0.05 =
    // 0.15 must go before 3 x 0.1 = 0.3 comes in, otherwise the slots would show 0.45.
    NoticeEquip(wizard);
    for (int32_t i : {0, 1, 2}) EXPECT_NEAR(gained(i), 3 * 0.1f, 1e-6);

    WeaponManager::ReleaseSlot(2);
    for (int32_t i : {0, 1}) EXPECT_NEAR(gained(i), 2 * 0.1f, 1e-6) << "one knight fewer";
    EXPECT_NEAR(Slot(2).pStatus().pAttRate(), before[2], 1e-6) << "the leaving knight is skipped";
    // Slot 1 still holds its knight, so a gain of zero there can only come from the owner's buff
    // being withdrawn, not from an emptied slot.
    WeaponManager::ReleaseSlot(0);
    EXPECT_NEAR(gained(1), 0, 1e-6) << "the owner leaving withdraws it everywhere";
}

TEST_F(AbilityKinds, TeamKnightInInfinityGivesThePartnerOnceHoweverOftenItApplies) {
    auto partner = std::make_shared<InfinityPartnerInfo>();
    WeaponInfo_Ego::Record r;
    r.weapon_key = kKnightBlade1;
    r.id = 9;
    // The partner's knight is built directly and never enters one of the player's slots; the buff
    // can reach it only through the infinity data.
    auto partnerKnight =
        std::make_shared<WeaponInfo_Ego>(r, ECampType::Player, WeaponInfo_Ego::PlayerBonus());
    partner->_weapons.push_back(partnerKnight);
    Game().pInfinityData()._partner = partner;
    // The content type and the partner are in place before the ability is set, since setting it
    // already applies the buff.
    Game().SetContentType(EContentType::Infinity);
    const float partnerBefore = partnerKnight->pStatus().pAttRate();

    auto owner = Ego(kKnightBlade1, 0, 0, 0, 1);
    owner->SetAbility(0, Ability(EBuffType::Weapon_Ability_Team_Knight, {0.05f, 0, 0, 0}, {0, 0, 0, 0}, 0));
    auto* buff = owner->pBuffs().pAbuffs()[0].get();
    ASSERT_NE(buff, nullptr);
    // With the apply from SetAbility this makes four. If they stacked, the partner would gain 4 x
    // 0.1 = 0.4 instead of 0.1.
    for (int n = 0; n < 3; ++n) buff->Apply();
    // Two knights: the partner's and the owner.
    EXPECT_NEAR(partnerKnight->pStatus().pAttRate() - partnerBefore, 2 * 0.05f, 1e-6);
    owner->SetAbility(0, nullptr);
    EXPECT_NEAR(partnerKnight->pStatus().pAttRate(), partnerBefore, 1e-6);
}

TEST_F(AbilityKinds, JumpingCountsEachEquippedOwnerAndTheLastOneResetsTheStep) {
    AbilityData& jump = Game().pAbilityData();
    auto first = Ego(kKnightBlade1, 0, 0, 0, 1);
    auto second = Ego(kKnightBlade1, 0, 0, 1, 2);
    // Slot -1 leaves the weapon on the board.
    auto onBoard = Ego(kKnightBlade1, 0, 0, -1, 3);
    first->SetAbility(0, Ability(EBuffType::Weapon_Ability_Jumping, {0.1f, 0, 0, 0}, {0, 0, 0, 0}, 0));
    second->SetAbility(0, Ability(EBuffType::Weapon_Ability_Jumping, {0.2f, 0, 0, 0}, {0, 0, 0, 0}, 0));
    onBoard->SetAbility(0, Ability(EBuffType::Weapon_Ability_Jumping, {0.4f, 0, 0, 0}, {0, 0, 0, 0}, 0));
    EXPECT_EQ(jump.GetJump_buffCount(), 2) << "a board weapon adds nothing";
    EXPECT_FLOAT_EQ(jump.GetJump_chance(), 0.3f);
    // A step other than zero is needed to see the difference between the two releases: the first
    // must leave it at 4, the last must set it to 0.
    jump.SetJump_Setp(4);

    first->pBuffs().pAbuffs()[0]->Apply();  // applied already: no second count
    EXPECT_EQ(jump.GetJump_buffCount(), 2);
    WeaponManager::ReleaseSlot(0);
    EXPECT_EQ(jump.GetJump_buffCount(), 1);
    EXPECT_FLOAT_EQ(jump.GetJump_chance(), 0.2f);
    EXPECT_EQ(jump.GetJump_step(), 4);
    WeaponManager::ReleaseSlot(1);
    EXPECT_EQ(jump.GetJump_buffCount(), 0);
    EXPECT_FLOAT_EQ(jump.GetJump_chance(), 0);
    EXPECT_EQ(jump.GetJump_step(), 0);
}

TEST_F(AbilityKinds, TheCreatorMakesEveryKindAndTheDashKeepsItsLevelsRate) {
    auto ego = Ego(kKnightBlade1, 0, 0, -1, 1);
    // The kinds 45 to 66 are 22 values in a row; a kind the creator doesn't handle shows up by its
    // number in the failure text.
    for (int32_t type = 45; type <= 66; ++type) {
        auto a = Ability(static_cast<EBuffType>(type), {0.1f, 1, 0, 0}, {0.01f, 0, 0, 0}, 1);
        auto buff = ABuff_Creator::Create(*ego, *a);
        ASSERT_NE(buff, nullptr) << type;
        buff->Destroy();
    }
    auto none = Ability(EBuffType::None, {0, 0, 0, 0}, {0, 0, 0, 0}, 0);
    // No kind means no buff: callers get null and have to check for it.
    EXPECT_EQ(ABuff_Creator::Create(*ego, *none), nullptr);
    auto dash = Ability(EBuffType::Weapon_Ability_Dash, {0.1f, 0, 0, 0}, {0.01f, 0, 0, 0}, 5);
    auto made = ABuff_Creator::Create(*ego, *dash);
    // The cast checks the type the creator chose, as GetDashRate is read from ABuff_Dash. The rate
    // is 0.1 + 5 x 0.01 = 0.15.
    auto* asDash = dynamic_cast<ABuff_Dash*>(made.get());
    ASSERT_NE(asDash, nullptr);
    EXPECT_FLOAT_EQ(asDash->GetDashRate(), 0.15f);
}

}  // namespace
