/*
 * Checks the buffs that weapon abilities put on heroes in battle. The first group of tests hands a
 * buff straight to a spawned hero; the second builds weapons whose ability rows create the buffs,
 * at equip time or when a fight starts. Events, frames, strikes and deaths then drive the buffs,
 * and the results are read back from the hero's status, its buff list and the damage journal. The
 * once-per-fight effects hang on static flags per camp, so a test re-arms them before the death
 * that should spend them. Tests that depend on time passing call StartTicking before they run the
 * driver.
 */
#include <memory>
#include <string>
#include <vector>

#include "DamageFixture.h"
#include "battle/Buff_AB.h"
#include "battle/SkillBuffs.h"
#include "relics/ABuff.h"
#include "relics/WeaponAbilityInfo.h"
#include "relics/WeaponAbilityManager.h"
#include "state/GameData.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_139_ability.h"
#include "weapons/model/WeaponBuffs.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"

namespace {

using namespace damage_test;
using ObserverSystem::Handler;
namespace Msg = ObserverSystem::Msg;

// Fixture for buffs given by hand. It spawns heroes by camp and slot and offers the three outside
// events that the buffs must cope with: a normal attack, a final death and a rebuilt stat block.
class AbilityBuffs : public DamageWorld {
protected:
    // Goes through the hero's own buff list, as a weapon ability's buff would sit there. What the
    // parameters mean depends on the kind: for AttOn {0.05, 3} is the rate per stack and the most
    // stacks, for ViolentForce {0.2, 5} the rate and the seconds.
    Buff* Give(Character* c, EBuffType kind, std::vector<float> parameters) {
        return c->pBuffs()->Add(0, kind, parameters, 0);
    }
    // The slot sets both the party position and the place on the field, so slot 2 stands at x =
    // -0.4. The camp decides the team: PVPEnemy fights on the Enemy side and any other camp on the
    // Alliance side. Two heroes may share a slot number if their camps differ.
    Character* PartyHero(int32_t slot, Stats stats = {}, EJobType job = EJobType::Squire,
                         ECampType camp = ECampType::Player) {
        const auto team = camp == ECampType::PVPEnemy ? ETeamType::Enemy : ETeamType::Alliance;
        return Spawn({.team = team,
                      .x = -0.2f * static_cast<float>(slot),
                      .stats = stats,
                      .job = job,
                      .camp = camp,
                      .slot = slot});
    }
    // A final death through the hero's death state: the message, then the list cleared.
    static void DiesForGood(Character* hero) {
        // HP is written directly, so no strike is involved and the death also works on a hero that
        // is immortal. The character must really be a Hero, because the static_cast below does not
        // check it.
        hero->pStatus()->_hp = 0;
        static_cast<Hero*>(hero)->DoDie(false, false);
    }
    // Sends the message without a strike, so a buff that listens for attacks can be tested with no
    // foe and no damage. With isDefault false it stands for a skill.
    static void NormalAttackEvent(Character* hero, bool isDefault = true) {
        Handler::Broadcast(Msg::OnHeroSkill(hero->pUniqueKey(), isDefault, nullptr, nullptr));
    }
    // The hero's stat block rebuilt for a new weapon, then the buffs re-applied.
    static void ChangeWeapon(Character* hero) {
        // Assigning a whole new Status wipes the bonuses that buffs had added to the old one, and
        // Apply has to put them back. HP and MP are carried over so that buffs with a low-HP or
        // low-MP condition still see the same values. Attack is not carried over, so damage checks
        // do not follow this call.
        Status rebuilt;
        rebuilt.pAttSpeed(1);
        rebuilt._hpMax = hero->pStatus()->_hpMax;
        rebuilt._hp = hero->pStatus()->_hp;
        rebuilt._mpMax = hero->pStatus()->_mpMax;
        rebuilt._mp = hero->pStatus()->_mp;
        *hero->pStatus() = rebuilt;
        hero->pBuffs()->Apply();
    }
};

TEST_F(AbilityBuffs, AttackOnStacksPerNormalAttackUpToItsMostAndSurvivesAWeaponChange) {
    Character* hero = PartyHero(0);
    Character* other = PartyHero(1);
    // Leaves a wait in progress, so that the first stack has something to shorten.
    hero->pAttRemainTime(0.5f);
    Buff* attOn = Give(hero, EBuffType::Weapon_Ability_AttOn, {0.05f, 3});
    ASSERT_TRUE(attOn);
    // The rate before any stack is kept because the later sums are relative to it. After
    // ChangeWeapon the new block starts without it, and the expected value there is the plain
    // 0.15.
    const float base = hero->pStatus()->pAttSpeedRate();
    NormalAttackEvent(hero, false);
    NormalAttackEvent(other);
    EXPECT_FLOAT_EQ(hero->pStatus()->pAttSpeedRate(), base) << "skills and other heroes stack nothing";
    NormalAttackEvent(hero);
    EXPECT_LT(hero->pAttRemainTime(), 0.5f) << "the next attack comes sooner";
    // With the attack above this makes three stacks: 3 x 0.05 = 0.15, the most that the second
    // parameter allows.
    NormalAttackEvent(hero);
    NormalAttackEvent(hero);
    EXPECT_NEAR(hero->pStatus()->pAttSpeedRate(), base + 0.15f, 1e-6);
    NormalAttackEvent(hero);
    EXPECT_NEAR(hero->pStatus()->pAttSpeedRate(), base + 0.15f, 1e-6) << "a fourth adds nothing";

    ChangeWeapon(hero);
    EXPECT_NEAR(hero->pStatus()->pAttSpeedRate(), 0.15f, 1e-6) << "the new block carries the three stacks";
    // The stack count must live in the buff and not in the status. If a rebuild reset it, this
    // attack would raise the rate above 0.15.
    NormalAttackEvent(hero);
    EXPECT_NEAR(hero->pStatus()->pAttSpeedRate(), 0.15f, 1e-6) << "and no new one";
    hero->pBuffs()->Remove(attOn);
    EXPECT_NEAR(hero->pStatus()->pAttSpeedRate(), 0, 1e-6) << "removal takes exactly the stacks off";
    NormalAttackEvent(hero);
    EXPECT_NEAR(hero->pStatus()->pAttSpeedRate(), 0, 1e-6) << "a removed buff hears nothing";
}

// The times are chosen so that a restart can be told from a burst that just runs on. Five seconds
// from the kill at t = 0 would end at t = 5, while the kill at t = 4 moves the end to t = 9. The
// checks at about 8.8 and 9.2 leave room for the 0.05 s steps.
TEST_F(AbilityBuffs, ViolentForceRestartsWithEveryKillAndIsAppliedOnce) {
    StartTicking();
    Character* hero = PartyHero(0);
    auto* force =
        static_cast<Buff_AB_ViolentForce*>(Give(hero, EBuffType::Weapon_Ability_ViolentForce, {0.2f, 5}));
    ASSERT_TRUE(force);
    // Already below zero HP, so a damage message about it counts as a kill, and the same victim
    // can serve for both kills. The survivor keeps its default HP.
    Character* victim = Foe(1, {.hp = -1});
    Character* survivor = Foe(2);
    auto kill = [&](Character* target) {
        Handler::Broadcast(Msg::OnDamage(hero->pUniqueKey(), target, 10, 10));
    };
    kill(survivor);
    EXPECT_FALSE(force->pIsApplied()) << "a strike that kills nothing";
    kill(victim);  // t = 0
    EXPECT_FLOAT_EQ(hero->pStatus()->pAttSpeedRate(), 0.2f);
    driver.RunFor(4.0, 0.05f);
    kill(victim);  // t = 4
    EXPECT_FLOAT_EQ(hero->pStatus()->pAttSpeedRate(), 0.2f) << "not doubled";
    driver.RunFor(2.0, 0.05f);
    // At t = 6 the first burst would be over, so a rate of 0.2 here already proves the restart.
    // The rebuild must neither lose the bonus nor start the five seconds again.
    ChangeWeapon(hero);  // t = 6: the running burst carries over, its time unchanged
    EXPECT_FLOAT_EQ(hero->pStatus()->pAttSpeedRate(), 0.2f);
    driver.RunFor(2.8, 0.05f);
    EXPECT_FLOAT_EQ(hero->pStatus()->pAttSpeedRate(), 0.2f) << "still on at about t = 8.8";
    driver.RunFor(0.4, 0.05f);
    EXPECT_FLOAT_EQ(hero->pStatus()->pAttSpeedRate(), 0) << "off at about t = 9";
    EXPECT_FALSE(force->pIsApplied());
    ChangeWeapon(hero);
    EXPECT_FLOAT_EQ(hero->pStatus()->pAttSpeedRate(), 0) << "a rebuild starts no burst";
}

// The parameter is the share added to the strike: 1000 x (1 + 0.5) = 1500. The foe has HP enough
// to outlive all three strikes.
TEST_F(AbilityBuffs, SmashDoublesOnlyTheFirstNormalAttackStrike) {
    Character* hero = PartyHero(0, {.att = 1000});
    Foe(1, {.hp = 100000, .hpMax = 100000});
    Give(hero, EBuffType::Weapon_Ability_Smash, {0.5f});
    const auto& skill = Skill();
    const auto& level = Level(1);
    // The last argument marks a normal attack. The skill goes first to show that it neither gets
    // the bonus nor uses it up; the next strike takes it and the third is back to 1000.
    Battle()->AddSkillInfo(hero, &skill, &level, false);
    Battle()->AddSkillInfo(hero, &skill, &level, true);
    Battle()->AddSkillInfo(hero, &skill, &level, true);
    ASSERT_EQ(journal.events.size(), 3u);
    EXPECT_EQ(journal.events[0].damage1, 1000) << "a skill leaves the smash alone";
    EXPECT_EQ(journal.events[1].damage1, 1500);
    EXPECT_EQ(journal.events[2].damage1, 1000);
}

TEST_F(AbilityBuffs, RefillsFireOnceBelowTheirConditionAndNotOnARebuild) {
    // The first parameter is the share of the maximum below which the refill fires. The second is
    // a share of maximum HP for the HP kind but a plain amount for the MP kind. So 250 + 0.5 x
    // 1000 = 750, while 250 + 900 is cut to 1000 and 20 + 50 is cut to 60. The 2.5 and 3.5 rows
    // pin down that halves round to the even number.
    struct Case {
        const char* name;
        EBuffType kind;
        std::vector<float> parameters;
        Stats stats;
        int64_t hpAfter;
        int64_t mpAfter;
    };
    const Case cases[] = {
        {"half the HP back", EBuffType::Weapon_Ability_Hp_Refill, {0.3f, 0.5f}, {.hp = 250}, 750, 0},
        {"capped at the most", EBuffType::Weapon_Ability_Hp_Refill, {0.3f, 0.9f}, {.hp = 250}, 1000, 0},
        {"2.5 MP rounds to 2", EBuffType::Weapon_Ability_Mp_Refill, {0.5f, 2.5f}, {.mpMax = 100}, 1000, 2},
        {"3.5 MP rounds to 4", EBuffType::Weapon_Ability_Mp_Refill, {0.5f, 3.5f}, {.mpMax = 100}, 1000, 4},
        {"MP capped", EBuffType::Weapon_Ability_Mp_Refill, {0.5f, 50}, {.mp = 20, .mpMax = 60}, 1000, 60},
    };
    StartTicking();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Character* hero = PartyHero(0, c.stats);
        ASSERT_TRUE(Give(hero, c.kind, c.parameters));
        // The condition is already met here, so a refill triggered by Apply would show at once. It
        // has to wait for the next frame.
        ChangeWeapon(hero);
        EXPECT_EQ(hero->pStatus()->_hp, c.stats.hp) << "a rebuild fires nothing";
        EXPECT_EQ(hero->pStatus()->_mp, c.stats.mp);
        driver.RunFrame();
        EXPECT_EQ(hero->pStatus()->_hp, c.hpAfter);
        EXPECT_EQ(hero->pStatus()->_mp, c.mpAfter);
        // Puts both values back under their conditions, so that a refill which could fire twice
        // would do so in the next three frames.
        hero->pStatus()->_hp = 100;
        hero->pStatus()->_mp = 0;
        driver.RunFrames(3);
        EXPECT_EQ(hero->pStatus()->_hp, 100) << "never again in the fight";
        EXPECT_EQ(hero->pStatus()->_mp, 0);
        // Frees slot 0 for the next case, which spawns its own hero there.
        hero->Despawn();
    }
}

// Two ways lead to the same bonus: a frame that finds the struggler under 30% HP, or its death
// before such a frame. Either way the living heroes of its camp get 0.2 attack, and the dead hero
// and the other camp get nothing.
TEST_F(AbilityBuffs, StruggleGivesTheLivingHeroesOfItsCampAttackOnce) {
    StartTicking();
    for (bool diesFirst : {false, true}) {
        SCOPED_TRACE(diesFirst ? "dies before falling low" : "falls low");
        Character* struggler = PartyHero(0, {.hp = 1000});
        Character* mate = PartyHero(1);
        Character* dead = PartyHero(2);
        DiesForGood(dead);
        Character* enemy = PartyHero(0, {}, EJobType::Squire, ECampType::PVPEnemy);
        ASSERT_TRUE(Give(struggler, EBuffType::Weapon_Ability_Struggle, {0.2f, 0.3f}));
        // 290 of 1000 is 0.29, just under the 0.3 condition. No frame has run yet when the hero
        // dies in the second round, so there the death itself must hand out the bonus.
        struggler->pStatus()->_hp = 290;
        ChangeWeapon(struggler);
        EXPECT_FLOAT_EQ(mate->pStatus()->pAttRate(), 0) << "a rebuild fires nothing";
        if (diesFirst)
            DiesForGood(struggler);
        else
            driver.RunFrame();
        EXPECT_FLOAT_EQ(mate->pStatus()->pAttRate(), 0.2f);
        // A struggler that dies has its list cleared and keeps no bonus for itself.
        EXPECT_FLOAT_EQ(struggler->pStatus()->pAttRate(), diesFirst ? 0 : 0.2f);
        EXPECT_FALSE(dead->pBuffs()->HasBuff(EBuffType::Buff_AttRateFromStruggle));
        EXPECT_FALSE(enemy->pBuffs()->HasBuff(EBuffType::Buff_AttRateFromStruggle)) << "its own camp only";
        driver.RunFrames(3);
        EXPECT_FLOAT_EQ(mate->pStatus()->pAttRate(), 0.2f) << "once";
        for (auto* c : {struggler, mate, dead, enemy}) c->Despawn();
    }
}

// Tries both orders, since a rule of "the last one wins" would pass with 0.2 then 0.3 and fail the
// other way round. Adding them up would give 0.5. The loser must leave nothing behind, which the
// zero after Clear confirms.
TEST_F(AbilityBuffs, TwoStrugglesLeaveTheLargerBonusOnce) {
    for (auto order : {std::vector<float>{0.2f, 0.3f}, std::vector<float>{0.3f, 0.2f}}) {
        Character* hero = PartyHero(0);
        for (float rate : order)
            hero->pBuffs()->Add(7, EBuffType::Buff_AttRateFromStruggle, {{rate, 0, 0, 0, 0}}, 0);
        EXPECT_EQ(hero->pBuffs()->GetBuffs<Buff_AttRateFromStruggle>().size(), 1u);
        EXPECT_FLOAT_EQ(hero->pStatus()->pAttRate(), 0.3f);
        hero->pBuffs()->Clear();
        EXPECT_FLOAT_EQ(hero->pStatus()->pAttRate(), 0);
        hero->Despawn();
    }
}

// The parameter is the immortality in seconds. The flag, not the buff, limits the effect: the
// second hero still carries its own Sacrifice when it dies, but the camp has spent its turn.
TEST_F(AbilityBuffs, SacrificeMakesTheOthersImmortalOncePerCampAndFight) {
    StartTicking();
    Character* first = PartyHero(0);
    Character* second = PartyHero(1);
    Character* plain = PartyHero(2);
    Give(first, EBuffType::Weapon_Ability_Sacrifice, {2});
    Give(second, EBuffType::Weapon_Ability_Sacrifice, {2});

    DiesForGood(first);
    EXPECT_FALSE(plain->pBuffs()->HasBuff(EBuffType::Buff_Immortal)) << "nothing before the fight re-arms it";

    Buff_AB_Sacrifice::InitIsAbleToSacrifice();
    // The first death cleared that hero's list, so a new hero with a new buff is needed to try
    // again after the flag is set.
    first = PartyHero(0);
    Give(first, EBuffType::Weapon_Ability_Sacrifice, {2});
    DiesForGood(first);
    EXPECT_TRUE(second->pBuffs()->HasBuff(EBuffType::Buff_Immortal));
    EXPECT_TRUE(plain->pBuffs()->HasBuff(EBuffType::Buff_Immortal));
    EXPECT_FALSE(first->pBuffs()->HasBuff(EBuffType::Buff_Immortal));

    // An immortal hero takes 0 from a strike.
    journal.events.clear();
    Battle()->AddSkillInfo(Foe(0.5f, {.att = 500}), &Skill(), &Level(1), true);
    ASSERT_FALSE(journal.events.empty());
    EXPECT_EQ(journal.events[0].damage1, 0);

    driver.RunFor(1.0, 0.05f);
    DiesForGood(second);
    EXPECT_EQ(plain->pBuffs()->GetBuffs<Buff_Immortal>().size(), 1u) << "the second death does nothing";
    // This is t = 2.2, past the two seconds from the first death at t = 0. Had the second death at
    // t = 1 renewed the immortality, it would still last until t = 3.
    driver.RunFor(1.2, 0.05f);
    EXPECT_FALSE(plain->pBuffs()->HasBuff(EBuffType::Buff_Immortal)) << "over after its time";
}

// The share is taken from current HP, not the maximum: 0.2 x 1000 = 200, where the maximum of 2000
// would give 400. An enemy with 1 HP still takes 1 although a fifth of that is less than one, so
// the bomb can kill.
TEST_F(AbilityBuffs, BombTakesAShareOfWhatEachEnemyHasLeftOncePerCamp) {
    struct Case {
        const char* name;
        ECampType camp;
    };
    for (const Case& c :
         {Case{"the player's bomb", ECampType::Player}, Case{"the opponent's bomb", ECampType::PVPEnemy}}) {
        SCOPED_TRACE(c.name);
        // Each round spends the flag of the bomber's camp, so it is armed again before the heroes
        // are built.
        Buff_AB_Bomb::InitIsAbleToBomb();
        Character* bomber = PartyHero(0, {}, EJobType::Squire, c.camp);
        Character* second = PartyHero(1, {}, EJobType::Squire, c.camp);
        const bool player = c.camp == ECampType::Player;
        // The other side: monsters for the player, the player's heroes for the opponent.
        auto enemyOf = [&](int64_t hp, int64_t max, int32_t slot) {
            const Stats s{.hp = hp, .hpMax = max};
            return player ? Foe(1 + static_cast<float>(slot), s) : PartyHero(slot + 2, s);
        };
        Character* big = enemyOf(1000, 2000, 0);
        Character* small = enemyOf(1, 500, 1);
        Give(bomber, EBuffType::Weapon_Ability_Bomb, {0.2f});
        Give(second, EBuffType::Weapon_Ability_Bomb, {0.2f});
        journal.events.clear();
        DiesForGood(bomber);
        ASSERT_EQ(journal.events.size(), 2u);
        // The damage is credited to the bomber although it is already dead.
        EXPECT_EQ(journal.events[0].caster, bomber->pUniqueKey());
        EXPECT_EQ(big->pStatus()->_hp, 800);
        EXPECT_EQ(journal.events[0].damage1, 200);
        EXPECT_EQ(small->pStatus()->_hp, 0);
        EXPECT_EQ(journal.events[1].damage1, 1);
        EXPECT_EQ(second->pStatus()->_hp, 1000) << "its own side is spared";
        DiesForGood(second);
        EXPECT_EQ(journal.events.size(), 2u) << "once per camp and fight";
        for (auto* ch : {bomber, second, big, small}) ch->Despawn();
    }
}

TEST_F(AbilityBuffs, OnlyTheFirstKnightToDieRevivesWhenTwoCarryTheRevival) {
    Character* a = PartyHero(0, {}, EJobType::Knight);
    Character* b = PartyHero(1, {}, EJobType::Knight);
    for (auto* k : {a, b}) Give(k, EBuffType::Weapon_Ability_Revival_Knight, {0.4f});
    // Arms the knights' flag alone. The tank flag stays off, which the last check relies on.
    Buff_AB_Revival_Knight::InitIsAbleToRevive();
    // What the death state asks of the buffs, in order of the deaths.
    auto revives = [](Character* knight) {
        auto* buff = static_cast<Buff_AB_Revival_Knight*>(
            knight->pBuffs()->GetBuff(EBuffType::Weapon_Ability_Revival_Knight));
        auto* hero = static_cast<Hero*>(knight);
        // The buff is looked for first, so a knight without one does not spend the camp's flag.
        // Clearing the flag here is what refuses the second knight, which still carries its buff.
        if (!buff || !Buff_AB_Revival_Knight::GetIsAbleToRevive(hero->GetCampType())) return false;
        Buff_AB_Revival_Knight::SetIsAbleToRevive(hero->GetCampType(), false);
        EXPECT_FLOAT_EQ(buff->GetHpPercent(), 0.4f);
        return true;
    };
    EXPECT_TRUE(revives(a));
    EXPECT_FALSE(revives(b));
    EXPECT_FALSE(Buff_AB_Revival_Tank::GetIsAbleToRevive(ECampType::Player)) << "each job has its own flag";
}

// Fixture for abilities that come from weapons. Weapon builds one with made-up table rows, and
// FightStarts runs the steps that turn equipped abilities into buffs.
class AbilityFightStart : public AbilityBuffs {
protected:
    void SetUp() override {
        AbilityBuffs::SetUp();
        Heroes();
    }
    // An equipped ego weapon of the camp's slot with abilities of these buff kinds.
    std::shared_ptr<WeaponInfo_Ego> Weapon(int32_t slot,
                                           std::vector<std::pair<EBuffType, std::vector<float>>> abilities,
                                           int32_t level = 0, ECampType camp = ECampType::Player) {
        auto weapon = std::make_shared<WeaponInfo_Ego>(nullptr, 1, camp, WeaponInfo_Ego::Bonus{});
        // Comes before the abilities, because some kinds give their buff as soon as the weapon is
        // built, to the hero of its slot. The hero should therefore be spawned before this helper
        // is called.
        weapon->pEquipIndex(slot);
        for (size_t i = 0; i < abilities.size(); ++i) {
            auto& row = _rows.emplace_back();
            // The row is counted after it was added, so the keys start at 139001 and do not repeat
            // within a test.
            row._key = 139000 + static_cast<int32_t>(_rows.size());
            row._buff = abilities[i].first;
            for (size_t p = 0; p < abilities[i].second.size(); ++p)
                row._buff_params[p] = abilities[i].second[p];
            row._params_ratio = {0.01f, 0.01f, 0, 0};
            weapon->SetAbility(static_cast<int32_t>(i), std::make_shared<WeaponAbilityInfo>(&row, level));
        }
        if (camp == ECampType::Player)
            GameData::Instance().pWeaponData().pEquips()[static_cast<size_t>(slot)].pWeapon(weapon);
        return weapon;
    }
    // Arms the once-per-fight flags first, then gives out the buffs, so that both are fresh.
    // Calling it again stands for the next fight.
    static void FightStarts() {
        Buff_AB_Revival_Knight::InitIsAbleToRevive();
        Buff_AB_Sacrifice::InitIsAbleToSacrifice();
        Buff_AB_Bomb::InitIsAbleToBomb();
        WeaponAbilityManager::Apply_Abuff_OnStageStart();
    }
    // A deque because the abilities are built from pointers to these rows. Adding at the end of a
    // deque leaves earlier elements in place, while a growing vector could move them.
    std::deque<_139_ability::Values> _rows;
};

TEST_F(AbilityFightStart, EachEquippedWeaponsAbilitiesGoToItsHeroFreshAtEveryFight) {
    Character* hero = PartyHero(0, {.att = 1000});
    Character* knight = PartyHero(1, {}, EJobType::Knight);
    Character* knight2 = PartyHero(2, {}, EJobType::Knight);
    Foe(1, {.hp = 100000, .hpMax = 100000});
    // One weapon, two targets: Smash goes to the hero of slot 0, whereas the revival goes by job
    // and reaches both knights in slots 1 and 2. At level 10 the revival grows from 0.3 to 0.4.
    Weapon(0, {{EBuffType::Weapon_Ability_Smash, {0.5f}}, {EBuffType::Weapon_Ability_Revival_Knight, {0.3f}}},
           10);
    Weapon(1, {{EBuffType::Weapon_Ability_AttOn, {0.05f, 2.5f}}, {EBuffType::Weapon_Ability_Dash, {0.1f}}});
    Weapon(4, {{EBuffType::Weapon_Ability_Double_Att, {1}}});  // its slot has no hero

    FightStarts();
    auto* smash = hero->pBuffs()->GetBuff<Buff_AB_Smash>();
    ASSERT_TRUE(smash);
    EXPECT_FLOAT_EQ(smash->GetAttRate(), 0.6f) << "grown by ten levels";
    EXPECT_FALSE(hero->pBuffs()->HasBuff(EBuffType::Weapon_Ability_Revival_Knight)) << "not a knight";
    for (auto* k : {knight, knight2}) {
        auto* revival = k->pBuffs()->GetBuff<Buff_AB_Revival_Knight>();
        ASSERT_TRUE(revival);
        EXPECT_FLOAT_EQ(revival->GetHpPercent(), 0.4f);
    }
    ASSERT_TRUE(knight->pBuffs()->GetBuff<Buff_AB_AttOn>());
    // The two are the revival from the weapon in slot 0 and AttOn from the knight's own weapon.
    EXPECT_EQ(knight->pBuffs()->pBuffs().size(), 2u) << "the dash is no battle buff";

    // The first strike of the fight is smashed.
    const auto& skill = Skill();
    const auto& level = Level(1);
    Battle()->AddSkillInfo(hero, &skill, &level, true);
    Battle()->AddSkillInfo(hero, &skill, &level, true);
    ASSERT_EQ(journal.events.size(), 2u);
    // 1000 x (1 + 0.6), with the rate grown by level.
    EXPECT_EQ(journal.events[0].damage1, 1600);
    EXPECT_EQ(journal.events[1].damage1, 1000);

    // The next fight: the old buffs are withdrawn and fresh ones given.
    FightStarts();
    EXPECT_EQ(hero->pBuffs()->GetBuffs<Buff_AB_Smash>().size(), 1u);
    EXPECT_EQ(knight->pBuffs()->GetBuffs<Buff_AB_Revival_Knight>().size(), 1u);
    EXPECT_EQ(knight->pBuffs()->GetBuffs<Buff_AB_AttOn>().size(), 1u);
    journal.events.clear();
    Battle()->AddSkillInfo(hero, &skill, &level, true);
    EXPECT_EQ(journal.events[0].damage1, 1600) << "smashes again";

    // A hero whose list was cleared on re-entry gets a fresh buff; nothing else is touched.
    Give(hero, EBuffType::Weapon_Ability_Double_Att, {0});
    // Clear drops the buffs that the last fight start gave, so the next one has none of its own
    // left here to withdraw. It must not take the hand-given Double_Att instead, and must still
    // give a new Smash.
    hero->pBuffs()->Clear();
    Give(hero, EBuffType::Weapon_Ability_Double_Att, {0});
    FightStarts();
    EXPECT_EQ(hero->pBuffs()->GetBuffs<Buff_AB_Double_Att>().size(), 1u) << "the hero's own buff stays";
    EXPECT_EQ(hero->pBuffs()->GetBuffs<Buff_AB_Smash>().size(), 1u);
}

// Both heroes and both weapons use slot 0, so only the camp can keep them apart. The content type
// is set before the fight starts, and the opponent's weapon comes from the competitor's list
// instead of the player's equipped slots.
TEST_F(AbilityFightStart, TheKnockoutCompetitorsWeaponsArmTheirOwnHeroes) {
    GameData::Instance().SetContentType(EContentType::PVP_KnockoutStage);
    Character* mine = PartyHero(0);
    Character* theirs = PartyHero(0, {}, EJobType::Squire, ECampType::PVPEnemy);
    Weapon(0, {{EBuffType::Weapon_Ability_Smash, {0.5f}}});
    GameData::Instance()._knockout_stage_competitor._weapons.push_back(
        Weapon(0, {{EBuffType::Weapon_Ability_Bomb, {0.2f}}}, 0, ECampType::PVPEnemy));
    FightStarts();
    EXPECT_TRUE(mine->pBuffs()->GetBuff<Buff_AB_Smash>());
    EXPECT_FALSE(mine->pBuffs()->GetBuff<Buff_AB_Bomb>());
    EXPECT_TRUE(theirs->pBuffs()->GetBuff<Buff_AB_Bomb>());
    EXPECT_FALSE(theirs->pBuffs()->GetBuff<Buff_AB_Smash>());
}

TEST_F(AbilityFightStart, EquippingAKnightWeaponHandsTheRevivalToThatSlotsHero) {
    Character* knight = PartyHero(3, {}, EJobType::Knight);
    // The weapon sits in slot 0, which has no hero, and the knight stands in slot 3. The buff
    // arrives all the same, since this kind looks for the job and not for its own slot.
    auto owner = Weapon(0, {{EBuffType::Weapon_Ability_Revival_Knight, {0.3f}}});
    auto* ability = owner->pBuffs().pAbuffs()[0].get();
    ASSERT_TRUE(ability);
    EXPECT_TRUE(knight->pBuffs()->HasBuff(EBuffType::Weapon_Ability_Revival_Knight)) << "given when built";
    // Takes the buff away again, so that the next check shows what OnEquip does and not what was
    // left from building.
    ability->CancelApply();
    auto plain = std::make_shared<WeaponInfo_Ego>(nullptr, 2, ECampType::Player, WeaponInfo_Ego::Bonus{});
    // This weapon has no table row yet and so no job to match. With the knight row set below, the
    // same call gives the buff, although the ability belongs to another weapon.
    ability->OnEquip(plain.get(), 3);
    EXPECT_FALSE(knight->pBuffs()->HasBuff(EBuffType::Weapon_Ability_Revival_Knight)) << "a weapon of no job";
    _103_ego_weapon::Values knightRow{};
    knightRow._job = EJobType::Knight;
    plain->pTableInfo(&knightRow);
    ability->OnEquip(plain.get(), 3);
    EXPECT_TRUE(knight->pBuffs()->HasBuff(EBuffType::Weapon_Ability_Revival_Knight))
        << "a knight weapon equipped";
    ability->CancelApply();
    EXPECT_FALSE(knight->pBuffs()->HasBuff(EBuffType::Weapon_Ability_Revival_Knight));
    ability->OnEquip(owner.get(), 0);
    EXPECT_EQ(knight->pBuffs()->GetBuffs<Buff_AB_Revival_Knight>().size(), 1u) << "its own weapon re-applies";
}

// Kinds marked as following act at once when the weapon is built and again when it re-enters its
// slot; the others wait for the fight to start. Unequipping the owner removes the buff in both
// groups, and another weapon leaving the slot changes nothing.
TEST_F(AbilityFightStart, TheKindsThatFollowTheirOwnerActWhenBuiltAndOnTheOwnersEquipChanges) {
    const struct {
        EBuffType kind;
        std::vector<float> parameters;
        bool follows;
    } cases[] = {
        {EBuffType::Weapon_Ability_ViolentForce, {1, 0.1f}, true},
        {EBuffType::Weapon_Ability_AttOn, {0.05f, 2}, true},
        {EBuffType::Weapon_Ability_Double_Att, {0.5f}, true},
        {EBuffType::Weapon_Ability_Multi_Att, {0.5f, 2}, true},
        {EBuffType::Weapon_Ability_Sacrifice, {1}, true},
        {EBuffType::Weapon_Ability_Struggle, {0.3f, 0.5f}, false},
        {EBuffType::Weapon_Ability_Smash, {0.5f}, false},
        {EBuffType::Weapon_Ability_Bomb, {0.2f}, false},
        {EBuffType::Weapon_Ability_Mp_Refill, {0.3f, 5}, false},
        {EBuffType::Weapon_Ability_Hp_Refill, {0.3f, 0.2f}, false},
    };
    Character* hero = PartyHero(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        auto owner = Weapon(2, {{c.kind, c.parameters}});
        auto held = [&] { return hero->pBuffs()->HasBuff(c.kind); };
        EXPECT_EQ(held(), c.follows) << "when built";
        ABuff* ability = owner->pBuffs().pAbuffs()[0].get();
        ASSERT_TRUE(ability);
        // Calls the ability's handler alone. The weapon stays in the equipped slot of GameData,
        // which is why the fight start further down still finds it.
        ability->OnUnequip(owner.get(), 2);
        EXPECT_FALSE(held()) << "the owner leaves its slot";
        ability->OnEquip(owner.get(), 2);
        EXPECT_EQ(held(), c.follows) << "the owner enters its slot";
        auto other = std::make_shared<WeaponInfo_Ego>(nullptr, 2, ECampType::Player, WeaponInfo_Ego::Bonus{});
        ability->OnUnequip(other.get(), 2);
        EXPECT_EQ(held(), c.follows) << "another weapon's change";
        FightStarts();
        EXPECT_TRUE(held()) << "every kind acts when the fight starts";
        // Removing the ability must also withdraw its buff. This leaves the hero without it before
        // the next case puts a new weapon into the same slot.
        owner->SetAbility(0, nullptr);
        EXPECT_FALSE(held());
    }
}

}  // namespace
