// The hero manager: the party from the equip slots, re-arming instead of respawning, the
// other players' heroes, the lookups, the depth-ordered list and the automatic-skill
// countdowns.
#include <gtest/gtest.h>

#include <vector>

#include "HeroFixture.h"
#include "battle/HeroManager.h"

namespace {

using hero_test::HeroWorld;
using Table_Enums::EJobType;

// Arms the equip slots or hands over a list of weapons, lets the hero manager spawn from them,
// then reads back its per-camp arrays, its combined list and its countdowns. Players take their
// weapon from an equip slot, so Equip has to come before SpawnPlayers; partners and opponents get
// theirs as a list through SpawnCamp. Many checks compare pointers, because what matters is
// whether a hero, weapon or status block is the very same object.
class HeroManagerTest : public HeroWorld {
protected:
    // Counts whatever reaches it, so the event type given at registration decides what the number
    // means. The handler is given its address, so it is removed before the local goes out of
    // scope.
    struct Counter : ObserverSystem::Listener {
        int count = 0;
        void OnEvent(const ObserverSystem::Msg::Base&) override { ++count; }
    };
};

TEST_F(HeroManagerTest, ThePartyFillsOnlySlotsWithAWeaponAndIsAnnouncedOnce) {
    Equip(Normal(), 0);
    Equip(Ego(EJobType::Knight), 2);
    Equip(Ego(EJobType::Tank), 5);
    Counter spawned;
    ObserverSystem::Handler::RegListner(&spawned, ObserverSystem::EType::OnAlliancesSpawn);
    Heroes()->SpawnPlayers(false);
    ObserverSystem::Handler::RemoveListner(&spawned);
    EXPECT_EQ(spawned.count, 1);
    auto& players = Heroes()->pPlayers();
    for (int32_t i : {1, 3, 4}) EXPECT_FALSE(players[static_cast<size_t>(i)]) << i;
    for (int32_t i : {0, 2, 5}) {
        Hero* hero = players[static_cast<size_t>(i)].Get();
        ASSERT_NE(hero, nullptr) << i;
        EXPECT_EQ(hero->pEquipIndex(), i);
        // The place follows the slot, not the order of spawning: slot 2 stands at -0.7 and slot 5
        // at -1.3, with gaps left for the empty slots.
        EXPECT_FLOAT_EQ(hero->pPos().x, -0.3f - 0.2f * static_cast<float>(i));
        EXPECT_EQ(hero->pDirection(), 1);
        EXPECT_EQ(hero->pTeam(), ETeamType::Alliance);
        EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Idle);
        // Hero and slot share one status block, so a change made through either is seen by the
        // other.
        EXPECT_EQ(hero->pStatus(), GameData::Instance().pWeaponData().GetEquip(i)->pStatusShared().get());
    }
    // Deepest first, for ticking.
    const auto& list = Heroes()->pHeros();
    ASSERT_EQ(list.size(), 3u);
    for (size_t i = 1; i < list.size(); ++i) EXPECT_GE(list[i - 1]->pPos().z, list[i]->pPos().z);
    // An empty party still says so.
    Heroes()->DespawnAll();
    for (auto& slot : GameData::Instance().pWeaponData().pEquips()) slot.pWeapon(nullptr);
    ObserverSystem::Handler::RegListner(&spawned, ObserverSystem::EType::OnAlliancesSpawn);
    Heroes()->SpawnPlayers(true);
    ObserverSystem::Handler::RemoveListner(&spawned);
    // The counter runs on from the first spawn: one event for the full party and one for the empty
    // one.
    EXPECT_EQ(spawned.count, 2);
    EXPECT_TRUE(Heroes()->pHeros().empty());
}

TEST_F(HeroManagerTest, SpawningAgainReArmsTheStandingHeroesThroughChanging) {
    Equip(Normal(), 0);
    Equip(Ego(EJobType::Wizard), 1);
    Heroes()->SpawnPlayers(true);
    Hero* first = Heroes()->GetPlayer_WithEquipIndex(0);
    Hero* second = Heroes()->GetPlayer_WithEquipIndex(1);
    RunFor(0.5f);
    Place(first, 1.25f);
    second->DoDie(false, false);
    auto replacement = Ego(EJobType::Cleric);
    Equip(replacement, 0);
    Heroes()->SpawnPlayers(true);
    // The same pointers as before: a standing hero keeps its object and takes over the slot's new
    // weapon, and a dead one keeps its entry.
    EXPECT_EQ(Heroes()->GetPlayer_WithEquipIndex(0), first);
    EXPECT_EQ(Heroes()->GetPlayer_WithEquipIndex(1), second);
    EXPECT_EQ(Heroes()->pHeros().size(), 2u);
    EXPECT_EQ(first->pWeapon(), replacement);
    EXPECT_FLOAT_EQ(first->pPos().x, 1.25f);  // re-arming keeps the place
    EXPECT_EQ(first->GetCurrentStateID(), EHeroState::Changing);
    EXPECT_EQ(second->GetCurrentStateID(), EHeroState::Die);  // a dead one stays down
}

TEST_F(HeroManagerTest, LookupsRefuseIndexesOutsideTheSlotsAndFindByCampAndKey) {
    Hero* player = SpawnHero(Normal(), ECampType::Player, 0.0f, false, 3);
    const auto partners = SpawnCamp(ECampType::InfinityPartner, {Ego(EJobType::Knight), Ego(EJobType::Tank)});
    ASSERT_EQ(partners.size(), 2u);
    for (int32_t index : {-1, 6}) {
        EXPECT_EQ(Heroes()->GetPlayer_WithEquipIndex(index), nullptr) << index;
        EXPECT_EQ(Heroes()->GetPvpEnemy_WithEquipIndex(index), nullptr) << index;
    }
    EXPECT_EQ(Heroes()->GetHero_WithEquipIndex(ECampType::Player, 3), player);
    EXPECT_EQ(Heroes()->GetHero_WithEquipIndex(ECampType::None, 3), nullptr);
    EXPECT_EQ(Heroes()->GetHeros(ECampType::None), nullptr);
    // Partners are found by their weapon's slot, not by their place in the array.
    partners[1]->pEquipIndex(4);
    EXPECT_EQ(Heroes()->GetHero_WithEquipIndex(ECampType::InfinityPartner, 4), partners[1]);
    EXPECT_EQ(Heroes()->GetPlayer_WithUniqueKey(player->pUniqueKey()), player);
    // Keys are searched within one camp, so a partner's key finds no player.
    EXPECT_EQ(Heroes()->GetPlayer_WithUniqueKey(partners[0]->pUniqueKey()), nullptr);
    EXPECT_EQ(Heroes()->GetInfinityPartner_WithUniqueKey(partners[0]->pUniqueKey()), partners[0]);
}

TEST_F(HeroManagerTest, SwappingPlayersSwapsTheEntriesButNotTheirPlaces) {
    Hero* a = SpawnHero(Normal(), ECampType::Player, 0.5f, false, 0);
    Hero* b = SpawnHero(Normal(), ECampType::Player, -0.5f, false, 1);
    Heroes()->SwapPlayers(0, 1);
    EXPECT_EQ(Heroes()->GetPlayer_WithEquipIndex(0), b);
    EXPECT_EQ(Heroes()->GetPlayer_WithEquipIndex(1), a);
    EXPECT_FLOAT_EQ(b->pPos().x, -0.5f);
    Heroes()->SwapPlayers(0, 6);  // ignored
    EXPECT_EQ(Heroes()->GetPlayer_WithEquipIndex(0), b);
}

TEST_F(HeroManagerTest, OtherPlayersBringAtMostSixHeroesAndAMissingSkinIsNone) {
    std::vector<std::shared_ptr<WeaponInfo_Ego>> weapons;
    // Two weapons more than a camp has slots for; the last two are dropped, the first six keep
    // their order.
    for (int i = 0; i < 8; ++i) weapons.push_back(Ego(i % 2 ? EJobType::Knight : EJobType::Cleric));
    _137_Skins::Values skin{};
    skin._key = 1;
    skin._skin_template_path2 = "Objects/Heros/Tank/Tank_3";
    // One skin for eight weapons: the list may be shorter, and the heroes past its end get a null
    // skin.
    const auto enemies = SpawnCamp(ECampType::PVPEnemy, weapons, {&skin});
    ASSERT_EQ(enemies.size(), 6u);
    EXPECT_EQ(Heroes()->pHeros().size(), 6u);
    EXPECT_EQ(enemies[0]->pSkin(), &skin);
    for (size_t i = 0; i < enemies.size(); ++i) {
        EXPECT_EQ(enemies[i]->pWeapon(), weapons[i]);
        EXPECT_EQ(enemies[i]->pTeam(), ETeamType::Enemy);
        EXPECT_EQ(enemies[i]->pDirection(), -1);
        if (i > 0) {
            EXPECT_EQ(enemies[i]->pSkin(), nullptr);
        }
    }
    // The partner runs in from the party's places.
    const auto partners = SpawnCamp(ECampType::InfinityPartner, weapons);
    ASSERT_EQ(partners.size(), 6u);
    EXPECT_EQ(partners[2]->GetCurrentStateID(), EHeroState::Run);
    EXPECT_FLOAT_EQ(partners[2]->pPos().x, -0.7f);
    EXPECT_EQ(partners[2]->pTeam(), ETeamType::Alliance);
    Heroes()->DespawnPvpEnemies();
    for (auto& hero : Heroes()->pPVPEnemies()) EXPECT_FALSE(hero);
    EXPECT_EQ(Heroes()->pHeros().size(), 6u);
}

TEST_F(HeroManagerTest, DespawnsLeaveTheListAndTheArraysAndHpSumsSkipEmptySlots) {
    Hero* a = SpawnHero(Normal(), ECampType::Player, 0.0f, false, 0);
    Hero* b = SpawnHero(Ego(EJobType::Tank), ECampType::Player, 0.0f, false, 4);
    a->Damage(40);
    int64_t hp = -1, hpMax = -1;
    Heroes()->GetAllHP_Players(hp, hpMax);
    // 60 left of the first hero's 100 plus the untouched 100 of the second; slots 1, 2, 3 and 5
    // add nothing.
    EXPECT_EQ(hp, 160);
    EXPECT_EQ(hpMax, 200);
    Heroes()->GetAllHP_AllPvpEnemies(hp, hpMax);
    // Both outputs are written even for a camp with nobody in it, replacing the 160 and 200 of the
    // call before.
    EXPECT_EQ(hp, 0);
    EXPECT_EQ(hpMax, 0);
    b->Despawn();
    EXPECT_EQ(Heroes()->GetPlayer_WithEquipIndex(4), nullptr);
    // Manager and lane keep separate lists, and a despawn has to leave both, or one would still
    // hold a hero that is gone.
    EXPECT_EQ(Heroes()->pHeros(), std::vector<Hero*>{a});
    EXPECT_EQ(MakeLane()->pHeros(), std::vector<Hero*>{a});
}

TEST_F(HeroManagerTest, TheAutoSkillCountdownsKeepFallingBelowZero) {
    EXPECT_FLOAT_EQ(Heroes()->pAutoSkillMaxTime(), kAutoSkillSpacing);
    Heroes()->pAutoSkillRemainTime_Ally(0.5f);
    Heroes()->pAutoSkillRemainTime_Enemy(0.0f);
    // Ten frames of 0.1 s with no hero spawned, so nothing restarts the countdowns: 0.5 falls to
    // -0.5 and 0 to -1, without a stop at 0.
    RunFor(1.0f, 0.1f);
    EXPECT_NEAR(Heroes()->pAutoSkillRemainTime_Ally(), -0.5f, 1e-4);
    EXPECT_NEAR(Heroes()->pAutoSkillRemainTime_Enemy(), -1.0f, 1e-4);
}

}  // namespace
