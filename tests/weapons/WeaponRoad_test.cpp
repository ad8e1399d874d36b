// The weapon login over real HTTP: an account seeded on the devserver, logged in and
// downloaded as the title does it, then the board, the slot and the stats refresh.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "battle/Status.h"
#include "core/BuildSettings.h"
#include "engine/platform/Device.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/DevServerRoad.h"
#include "fixtures/WeaponRoad.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/_101_global_value.h"
#include "weapons/model/WeaponBuffs.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

namespace {

constexpr int32_t kKnightBlade1 = 103101;  // ego, passives 111007 (FrdAll) and 111008 (Me) at 10 and 20
constexpr int32_t kKnightHonor = 103150;   // super-ego
constexpr float kFrdAllDamRes = 0.06f;     // 111007
constexpr float kMeAttRange = 0.08f;       // 111008

WeaponData& Weapons() {
    return GameData::Instance().pWeaponData();
}

class WeaponRoad : public testing_support::WeaponRoadTest {
protected:
    // The seeded account: two normal weapons of index 3 and one of 11 on the board, the
    // ego weapon at gold and soul 30 in slot 0, a super-ego weapon on the board.
    void SeedAccount() {
        ASSERT_TRUE(Seed({{"action", "clear_weapons"}}));
        // The level cap follows the best stage: 20 lets levels reach 30.
        ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "20"}, {"best", "20"}, {"accum", "20"}}));
        ASSERT_TRUE(Seed({{"action", "grant_normal_weapon"}, {"index", "3"}, {"count", "2"}}));
        ASSERT_TRUE(Seed({{"action", "grant_normal_weapon"}, {"index", "11"}}));
        ASSERT_TRUE(Seed({{"action", "grant_ego_weapon"},
                          {"key", std::to_string(kKnightBlade1)},
                          {"gold_level", "30"},
                          {"soul_level", "30"},
                          {"slot", "0"}}));
        ASSERT_TRUE(Seed({{"action", "grant_ego_weapon"}, {"key", std::to_string(kKnightHonor)}}));
    }

    // The server restarted on a stored account of this device whose weapon record is
    // `weapon` (no control action writes a contradictory one).
    void RestartOnStoredAccount(const nlohmann::json& weapon) {
        ASSERT_NO_FATAL_FAILURE(
            RestartOnStateFile(TempDir() / "accounts.json", nlohmann::json{{"weapon", weapon}}));
    }

    // The title's order: the player download (slot locks, collection, table overrides),
    // then the weapon download.
    void Download(bool expected = true) {
        std::optional<bool> player;
        client->GetPlayer([&](bool ok, bool) { player = ok; });
        ASSERT_TRUE(RunUntil([&] { return player.has_value(); }));
        ASSERT_TRUE(*player);
        ASSERT_NO_FATAL_FAILURE(DownloadWeapons(expected));
    }
    void DownloadWeapons(bool expected) {
        std::optional<bool> weapons;
        client->GetWeapons([&](bool ok) { weapons = ok; });
        ASSERT_TRUE(RunUntil([&] { return weapons.has_value(); }));
        ASSERT_EQ(*weapons, expected);
    }

    // The party's power as the weapon Part defines it, from slot blocks and table factors.
    static int64_t ExpectedPower() {
        const auto factor = [](int32_t key) {
            return static_cast<double>(_101_global_value::GetItem(key)->_value2);
        };
        int64_t sum = 0;
        for (const auto& slot : Weapons().pEquips()) {
            if (!slot.pWeapon()) continue;
            const Status& s = slot.pStatus();
            sum += static_cast<int64_t>(static_cast<double>(s.pAtt_Cal()) * factor(101030) +
                                        static_cast<double>(s.pDef_Cal()) * factor(101031) +
                                        static_cast<double>(s.pHpMax_Cal()) * factor(101032));
        }
        return sum;
    }
};

TEST_F(WeaponRoad, ASeededAccountArrivesInItsSlotAndTheSortedBoardAndItsStatsRefresh) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    ASSERT_NO_FATAL_FAILURE(SeedAccount());
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_TRUE(roadUI.boxes.empty()) << (roadUI.boxes.empty() ? "" : roadUI.boxes.back().text);

    // The slot.
    auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(Weapons().GetEquip(0)->pWeapon());
    ASSERT_TRUE(ego);
    EXPECT_EQ(ego->GetKey(), kKnightBlade1);
    EXPECT_EQ(ego->pEquipIndex(), 0);
    EXPECT_EQ(ego->GetLevelGold(), 30);
    EXPECT_EQ(ego->GetLevelSoul(), 30);
    EXPECT_GT(ego->GetServerID(), 1) << "the new account's first weapon was cleared away";
    EXPECT_EQ(ego->pHeroColor(), Weapons().pEquipHeroColor()[0]);
    for (int32_t i = 1; i < WeaponData::kEquipCount; ++i) EXPECT_FALSE(Weapons().GetEquip(i)->pWeapon()) << i;

    // Without a weapon file the board is sorted and laid out: ego weapons from the top
    // edge down, normal weapons from the bottom edge up, 40 apart.
    ASSERT_FALSE(Weapons().pWeaponPositions());
    const auto& board = Weapons().pWeapons();
    ASSERT_EQ(board.size(), 4u);
    const struct {
        int32_t key;
        engine::Vec2 pos;
    } laid[] = {
        {kKnightHonor, {-250, 220}}, {102004, {-250, -180}}, {102004, {-210, -180}}, {102012, {-170, -180}}};
    for (size_t i = 0; i < board.size(); ++i) {
        EXPECT_EQ(board[i]->GetKey(), laid[i].key) << i;
        EXPECT_EQ(board[i]->pPos(), laid[i].pos) << i;
        EXPECT_FALSE(board[i]->pIsEquip()) << i;
    }
    auto honor = std::dynamic_pointer_cast<WeaponInfo_Ego>(board[0]);
    ASSERT_TRUE(honor);
    EXPECT_NE(honor->GetServerID(), ego->GetServerID());

    // Passives 0 and 1 are reached by both levels: twice with gold levels, once without,
    // and each copy acts on the weapon and on its slot.
    const Status& slot = Weapons().GetEquip(0)->pStatus();
    WeaponManager::RefreshAll(true);
    EXPECT_EQ(ego->pBuffs().pBuffs().size(), 4u);
    EXPECT_TRUE(honor->pBuffs().pBuffs().empty()) << "level 0 unlocks nothing";
    const float rangeWithGold = slot.pAttRangeRate();
    const float resWithGold = slot.pDmgResistant();
    const float ownRangeWithGold = ego->pStatus().pAttRangeRate();
    const int64_t powerWithGold = WeaponManager::GetTeamAttPower();
    EXPECT_EQ(powerWithGold, ExpectedPower());
    EXPECT_GT(powerWithGold, 0);

    WeaponManager::RefreshAll(false);
    EXPECT_EQ(ego->pBuffs().pBuffs().size(), 2u);
    EXPECT_NEAR(rangeWithGold - slot.pAttRangeRate(), kMeAttRange, 1e-5);
    EXPECT_NEAR(resWithGold - slot.pDmgResistant(), kFrdAllDamRes, 1e-5);
    EXPECT_NEAR(ownRangeWithGold - ego->pStatus().pAttRangeRate(), kMeAttRange, 1e-5);
    const int64_t powerWithoutGold = WeaponManager::GetTeamAttPower();
    EXPECT_EQ(powerWithoutGold, ExpectedPower());
    EXPECT_LT(powerWithoutGold, powerWithGold) << "gold levels give no stats here";

    // A second refresh with gold levels lands exactly where the first did.
    WeaponManager::RefreshAll(true);
    EXPECT_EQ(ego->pBuffs().pBuffs().size(), 4u);
    EXPECT_FLOAT_EQ(slot.pAttRangeRate(), rangeWithGold);
    EXPECT_EQ(WeaponManager::GetTeamAttPower(), powerWithGold);
}

// A stored account with two ego weapons in slot 0: the first keeps the slot, the second
// comes onto the board, and the download succeeds at once.
TEST_F(WeaponRoad, AnAccountWithTwoWeaponsInOneSlotKeepsTheFirstThereAndTheSecondOnTheBoard) {
    const auto ego = [](int64_t id, int32_t key) {
        return nlohmann::json{{"weapon_key", key}, {"id", id}, {"equip_index", 0}, {"skill_level", 1}};
    };
    nlohmann::json normal = nlohmann::json::array();
    for (int i = 0; i < 12; ++i) normal.push_back(i == 3 ? 2 : 0);
    ASSERT_NO_FATAL_FAILURE(RestartOnStoredAccount(
        {{"normal", normal}, {"ego", nlohmann::json::array({ego(5, kKnightBlade1), ego(6, kKnightHonor)})}}));
    ASSERT_NO_FATAL_FAILURE(LogIn());
    ASSERT_NO_FATAL_FAILURE(Download(true));
    ASSERT_TRUE(Weapons().GetEquip(0)->pWeapon());
    EXPECT_EQ(Weapons().GetEquip(0)->pWeapon()->GetKey(), kKnightBlade1);
    EXPECT_EQ(Weapons().pWeapons().size(), 3u) << "two normal weapons and the second ego weapon";
    size_t honors = 0;
    for (const auto& w : Weapons().pWeapons()) honors += w->GetKey() == kKnightHonor;
    EXPECT_EQ(honors, 1u);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "slot 0 already holds a weapon"));
}

}  // namespace
