// An ability in a slot-0 ego weapon's first ability slot, played through the title into the
// fight against the devserver over HTTP on the frame driver: the fight start hands the
// slot's hero its battle buff, which then stacks with the hero's attacks; taking the ability
// out withdraws the buff at once, and putting it back gives it again without a new fight.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/Scene_Game.h"
#include "battle/Buff_AB.h"
#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "fixtures/TitleRoad.h"
#include "relics/WeaponAbilityData.h"
#include "relics/WeaponAbilityManager.h"
#include "state/GameData.h"
#include "tables/_139_ability.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"

namespace {

using namespace testing_support;
using M = WeaponAbilityManager;
constexpr int32_t kSuper20 = 103150;
constexpr int32_t kAttOn = 139006;

class AbilityStageRoad : public TitleRoad {
protected:
    void EnterGame() {
        ASSERT_NO_FATAL_FAILURE(StartTitle());
        ASSERT_TRUE(Play(InGameEnter, 30)) << testing::PrintToString(boxes);
        ASSERT_TRUE(
            Run([] { return Scene_Game::Find() && Scene_Game::Find()->IsStagePlaying(); }, false, 10));
    }
    static Buff_AB_AttOn* AttOnOf(int32_t slot) {
        HeroManager* heroes = HeroManager::Instance();
        Hero* hero = heroes ? heroes->GetPlayer_WithEquipIndex(slot) : nullptr;
        return hero ? hero->pBuffs()->GetBuff<Buff_AB_AttOn>() : nullptr;
    }
    template <class Start>
    std::optional<bool> Ask(Start&& start) {
        std::optional<bool> result;
        start([&result](bool ok) { result = ok; });
        Run([&] { return result.has_value(); });
        return result;
    }
};

TEST_F(AbilityStageRoad, AttackOnInSlotZeroArmsTheSlotZeroHeroOnceTheFightStarts) {
    ASSERT_NO_FATAL_FAILURE(Control("clear_weapons", ThisDevice()));
    ASSERT_NO_FATAL_FAILURE(
        Control("grant_ability", ThisDevice({{"key", std::to_string(kAttOn)}, {"level", "2"}})));
    ASSERT_NO_FATAL_FAILURE(Control("grant_ego_weapon", ThisDevice({{"key", std::to_string(kSuper20)},
                                                                    {"reinforce", "20"},
                                                                    {"slot", "0"},
                                                                    {"ability_1", std::to_string(kAttOn)}})));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    auto ego =
        std::dynamic_pointer_cast<WeaponInfo_Ego>(GameData::Instance().pWeaponData().GetEquip(0)->pWeapon());
    ASSERT_TRUE(ego && ego->GetKey() == kSuper20);
    const auto ability = GameData::Instance().pWeaponAbilityData().GetAbility(kAttOn);
    ASSERT_EQ(ego->GetAbility(0), ability);

    Buff_AB_AttOn* buff = AttOnOf(0);
    ASSERT_NE(buff, nullptr) << "the fight start hands it out";
    for (int32_t slot = 1; slot < HeroManager::kSlotCount; ++slot) EXPECT_EQ(AttOnOf(slot), nullptr) << slot;
    // It works in the fight: the hero's attacks stack attack speed on it.
    ASSERT_TRUE(Run([] { return AttOnOf(0) && AttOnOf(0)->pOverlabCount() > 0; }, true, 20));
    const auto* row = _139_ability::GetItem(kAttOn);
    const float perStack = row->_buff_params[0] + 2 * row->_params_ratio[0];
    EXPECT_NEAR(AttOnOf(0)->pAppliedAttSpeedRate(),
                perStack * static_cast<float>(AttOnOf(0)->pOverlabCount()), 1e-5);

    ASSERT_EQ(Ask([&](auto done) { M::Unequip(ego, 0, true, done); }), std::optional<bool>(true));
    EXPECT_EQ(AttOnOf(0), nullptr) << "taken out with the ability";
    ASSERT_EQ(Ask([&](auto done) { M::Equip(ego, 0, ability, done); }), std::optional<bool>(true));
    ASSERT_NE(AttOnOf(0), nullptr) << "given again when built, in the same fight";
    EXPECT_EQ(AttOnOf(0)->pOverlabCount(), 0) << "a fresh buff";
    int32_t serverSlot = -1;
    const auto account = ServerAccount();
    for (const auto& e : account["features"]["weapon"]["ego"])
        if (e.value("weapon_key", 0) == kSuper20) serverSlot = e.value("ability_data_key_1", -1);
    EXPECT_EQ(serverSlot, kAttOn);
}

}  // namespace
