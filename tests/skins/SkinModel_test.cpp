// The skin options on an equip slot's block through the formation load and change and
// the weapon's moves, and the formation's lookups, on the bundled skins.
#include <gtest/gtest.h>

#include "battle/Status.h"
#include "skins/SkinOdds.h"
#include "skins/SkinState.h"
#include "weapons/WeaponFixture.h"

namespace {

using Table_Enums::EOptionType;
using weapon_test::Game;
using weapon_test::kKnightBlade1;
using weapon_test::Weapons;

class SkinModel : public weapon_test::WeaponWorld {
protected:
    // A skin row of the test's own: Att grown by level, Hp from 5, Cri from 10.
    static constexpr int32_t kSkin = 137901;
    void SetUp() override {
        WeaponWorld::SetUp();
        _137_Skins::Values row = *_137_Skins::GetItem(137001);
        row._key = kSkin;
        row._mainopt_type = EOptionType::Att;
        row._mainopt_base = 0.1f;
        row._mainopt_rate = 0.02f;
        row._EXopt1_type = EOptionType::Hp;
        row._EXopt1_base = 0.5f;
        row._EXopt2_type = EOptionType::Cri;
        row._EXopt2_base = 0.25f;
        ASSERT_TRUE(_137_Skins::Add(row).ok());
    }
    static void Own(int32_t skinId, int32_t key, int32_t level) {
        SkinData s;
        s.skin_id = skinId;
        s.item_id = key;
        s.skin_level = level;
        Game()._skins.push_back(s);
    }
    static SkinFormation Slots(std::array<int32_t, 6> ids) {
        SkinFormation f;
        f.slot1_skin_id = ids[0], f.slot2_skin_id = ids[1], f.slot3_skin_id = ids[2];
        f.slot4_skin_id = ids[3], f.slot5_skin_id = ids[4], f.slot6_skin_id = ids[5];
        return f;
    }
    static Status& Block(int32_t slot) { return Weapons().GetEquip(slot)->pStatus(); }
};

TEST_F(SkinModel, TheLevelDecidesWhichOptionsActAndALevelChangeReplacesThem) {
    Ego(kKnightBlade1, 0, 0, 0);
    const Status bare = Block(0);
    Own(7, kSkin, 4);
    SkinState::LoadFormation(Game(), Slots({7, 0, 0, 0, 0, 0}));
    // 0.1 + 4 x 0.02, no extra option below level 5.
    EXPECT_NEAR(Block(0)._attRate - bare._attRate, 0.18, 1e-6);
    EXPECT_NEAR(Block(0)._hpRate, bare._hpRate, 1e-6);

    struct Case {
        int32_t level;
        double att, hp, cri;
    };
    for (const Case c : {Case{3, 0.16, 0, 0}, Case{5, 0.2, 0.5, 0}, Case{10, 0.3, 0.5, 0.25}}) {
        Game()._skinOptions[0].OnSkinEquip(kSkin, c.level);
        EXPECT_NEAR(Block(0)._attRate - bare._attRate, c.att, 1e-6) << c.level;
        EXPECT_NEAR(Block(0)._hpRate - bare._hpRate, c.hp, 1e-6) << c.level;
        EXPECT_NEAR(Block(0)._criChance - bare._criChance, c.cri, 1e-6) << c.level;
    }
    // A key without a row leaves the options in force.
    Game()._skinOptions[0].OnSkinEquip(999, 1);
    EXPECT_NEAR(Block(0)._attRate - bare._attRate, 0.3, 1e-6);

    // The weapon leaving takes them off; a level-up meanwhile is put on once on return.
    Game()._skinOptions[0].OnWeaponUnequip();
    EXPECT_NEAR(Block(0)._attRate, bare._attRate, 1e-6);
    const auto weapon = Weapons().GetEquip(0)->pWeapon();
    Weapons().GetEquip(0)->pWeapon(nullptr);
    Game()._skinOptions[0].OnSkinEquip(kSkin, 5);
    EXPECT_NEAR(Block(0)._attRate, bare._attRate, 1e-6);
    Weapons().GetEquip(0)->pWeapon(weapon);
    Game()._skinOptions[0].OnWeaponEquip();
    EXPECT_NEAR(Block(0)._attRate - bare._attRate, 0.2, 1e-6);
    EXPECT_NEAR(Block(0)._hpRate - bare._hpRate, 0.5, 1e-6);
}

TEST_F(SkinModel, ALoadEmptiesTheHoldersOfEmptySlotsAndAChangeOnlyTouchesChangedSlots) {
    Ego(kKnightBlade1, 0, 0, 0);
    Ego(kKnightBlade1, 0, 0, 1, 2);
    const Status bare0 = Block(0), bare1 = Block(1);
    Own(5, kSkin, 0);
    Own(6, kSkin, 10);

    // The same id in every slot stands in the first one only.
    SkinState::LoadFormation(Game(), Slots({5, 5, 5, 5, 5, 5}));
    EXPECT_EQ(Game()._skin_formation.GetIds(), (std::array<int32_t, 6>{5, 0, 0, 0, 0, 0}));
    EXPECT_NEAR(Block(0)._attRate - bare0._attRate, 0.1, 1e-6);
    EXPECT_NEAR(Block(1)._attRate, bare1._attRate, 1e-6);

    // A re-download that empties slot 1 takes its options off.
    SkinState::LoadFormation(Game(), Slots({0, 6, 0, 0, 0, 0}));
    EXPECT_NEAR(Block(0)._attRate, bare0._attRate, 1e-6);
    EXPECT_NEAR(Block(1)._attRate - bare1._attRate, 0.3, 1e-6);

    // Moving skin 6 up: the server's formation has it in slot 1 only; an id the client does
    // not own empties its holder instead of keeping the old skin's options.
    SkinState::ChangeFormation(Game(), Slots({6, 77, 0, 0, 0, 0}));
    EXPECT_NEAR(Block(0)._attRate - bare0._attRate, 0.3, 1e-6);
    EXPECT_NEAR(Block(1)._attRate, bare1._attRate, 1e-6);
    EXPECT_NEAR(Block(1)._criChance, bare1._criChance, 1e-6);
}

TEST_F(SkinModel, LookupsTreatIdZeroAsEmpty) {
    Own(3, kSkin, 2);
    // A mailed record: no server id.
    Game()._skins.push_back(SkinData(137002, 0, 0, 1, true));
    Game()._skin_formation = Slots({0, 0, 3, 0, 0, 0});
    EXPECT_EQ(Game().GetSkinTableDataBySlotNo(0), nullptr);
    ASSERT_NE(Game().GetSkinTableDataBySlotNo(2), nullptr);
    EXPECT_EQ(Game().GetSkinTableDataBySlotNo(2)->_key, kSkin);
    EXPECT_EQ(Game()._skin_formation.GetSlotNo(kSkin), 3);
    EXPECT_EQ(Game()._skin_formation.GetSlotNo(137002), 0);
    EXPECT_TRUE(Game()._skin_formation.IsUsed(kSkin));
    EXPECT_FALSE(Game()._skin_formation.IsUsed(137002));
}

}  // namespace

namespace {

class SkinOddsTest : public weapon_test::WeaponWorld {};

TEST_F(SkinOddsTest, ALinesPercentIsItsWeightOverTheLargestPoolTotalAndAnEmptyPoolListsNothing) {
    const auto percent = [](bool excellent, int32_t key) {
        for (const auto& line : SkinOdds::Lines(excellent))
            if (line.row->_key == key) return line.percent;
        return -1.0f;
    };
    // 100 / 630 and 50 / 675 of the bundled pools; the base looks are never listed.
    EXPECT_FLOAT_EQ(percent(false, 137001), 15.87f);
    EXPECT_FLOAT_EQ(percent(true, 137001), 7.41f);
    EXPECT_EQ(percent(false, 1), -1.0f);
    EXPECT_EQ(SkinOdds::Lines(false).size(), 9u);

    struct Case {
        int32_t weight, total;
        float percent;
    };
    auto* row = _137_Skins::GetItem(137001);
    for (const Case c : {Case{150, 10000, 1.5f}, Case{1, 3000, 0.03f}, Case{1, 30000, 0.0f}}) {
        row->_weight_N = c.weight;
        for (auto* r : _137_Skins::_list()) r->_total_weight_N = c.total;
        EXPECT_FLOAT_EQ(percent(false, 137001), c.percent) << c.weight << "/" << c.total;
    }
    // A weight of 0 has no normal line; a sale not yet begun is out of both pools.
    row->_weight_N = 0;
    EXPECT_EQ(percent(false, 137001), -1.0f);
    EXPECT_GT(percent(true, 137001), 0.0f);
    row->_sell_begin_remains = 5;
    EXPECT_EQ(percent(true, 137001), -1.0f);
    // Totals of 0 would divide by zero: nothing is listed.
    for (auto* r : _137_Skins::_list()) r->_total_weight_L = 0;
    EXPECT_TRUE(SkinOdds::Lines(true).empty());
}

}  // namespace
