/*
 * Strikes spawned characters through the battle manager and checks who was hit, for how much, and
 * what became of the queue of pending hits. A test spawns both sides, builds a skill row and a
 * level row and hands them to AddSkillInfo; a hit without delay resolves inside that call, while
 * delayed or repeated hits wait in the queue until the driver runs frames. Damage lands in the
 * shared journal, which also calls onDamage, so a test can act in the middle of a hit. The journal
 * gathers events until it is cleared, so a test with several strikes empties it wherever it counts
 * afresh.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "DamageFixture.h"
#include "battle/Buff_AB.h"
#include "battle/SkillBuffs.h"
#include "core/ArrayPool.h"
#include "engine/frame/Time.h"
#include "engine/tween/Tween.h"
#include "state/GameData.h"

namespace {

using namespace damage_test;
using Table_Enums::Range_Type;

class DamagePath : public DamageWorld {
protected:
    // One normal attack of `caster` with the level row, resolved now (no delay).
    void Strike(Character* caster, const _106_skill::Values& skill, const _107_skill_level::Values& level,
                bool isDefault = true) {
        // The rows go in by address, and a queued use still needs them on later frames, so pass
        // rows that outlive the call, such as the references Skill() and Level() return.
        Battle()->AddSkillInfo(caster, &skill, &level, isDefault);
    }
    // Lists targets in the order their damage was recorded and keeps duplicates, so a test can
    // compare the order, the number of strikes or, through a set, just who was hit.
    std::vector<Character*> Struck() const {
        std::vector<Character*> out;
        for (const auto& e : journal.events) out.push_back(e.target);
        return out;
    }
};

// Each case strikes once with a fresh pair of characters. The boss and normal rates are set on
// every striker, so the MazeBox and Portal rows also prove that neither rate leaks into other
// enemy kinds.
TEST_F(DamagePath, TheFormulaScalesByRatesDefenceAndContent) {
    struct Case {
        const char* name;
        Stats striker;
        Stats target;
        float value;
        EEnemyType kind;
        EContentType content;
        bool immortal;
        int64_t expected;
    };
    Stats s1350{.att = 1000, .pieRate = 0.25f, .dmgRate = 0.5f};
    const Stats big{.hp = 100000, .hpMax = 100000};
    Stats t1350{.hp = 100000, .hpMax = 100000, .def = 400, .dmgResistant = 0.25f};
    // The worked example: 1000 attack times 1.5 skill value is 1500, the 0.5 damage rate makes it
    // 2250, 400 defence leaves 0.6 of that, 1350, and the 0.25 pierce cancels the 0.25 resistance.
    // Both league contents halve it to 675. Defence 1000 would leave nothing, yet the hit still
    // deals 1; only immortality brings it to 0.
    const Case cases[] = {
        {"the worked example", s1350, t1350, 1.5f, EEnemyType::MazeBox, EContentType::Stage, false, 1350},
        {"the league halves it", s1350, t1350, 1.5f, EEnemyType::MazeBox, EContentType::PVP_NormalLeague,
         false, 675},
        {"the knockout too", s1350, t1350, 1.5f, EEnemyType::MazeBox, EContentType::PVP_KnockoutStage, false,
         675},
        {"defence above the base",
         {.att = 100},
         {.def = 1000},
         1.0f,
         EEnemyType::MazeBox,
         EContentType::Stage,
         false,
         1},
        {"an immortal target", s1350, t1350, 1.5f, EEnemyType::MazeBox, EContentType::Stage, true, 0},
        {"a boss", {.att = 1000}, big, 1.0f, EEnemyType::Boss, EContentType::Stage, false, 1500},
        {"a normal monster", {.att = 1000}, big, 1.0f, EEnemyType::Normal, EContentType::Stage, false, 1250},
        {"a portal", {.att = 1000}, big, 1.0f, EEnemyType::Portal, EContentType::Stage, false, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::Instance().SetContentType(c.content);
        Character* striker = Ally(0, c.striker);
        // These two rates decide the last rows: 1000 becomes 1500 against a boss (1 + 0.5) and
        // 1250 against a normal monster (1 + 0.25), while a portal takes the plain 1000.
        striker->pStatus()->pBossDmgRate(0.5f);
        striker->pStatus()->pNorDmgRate(0.25f);
        Character* target = Foe(1, c.target, c.kind);
        if (c.immortal) {
            const float p[] = {0};
            ASSERT_TRUE(target->pBuffs()->Add(0, EBuffType::Buff_Immortal, p, 0));
        }
        // Cleared right before the strike, so that the single event and the single text counted
        // below belong to this case.
        journal.events.clear();
        texts->Clear();
        const int64_t hp = target->pStatus()->_hp;
        Strike(striker, Skill(), Level(c.value));
        ASSERT_EQ(journal.events.size(), 1u);
        EXPECT_EQ(journal.events[0].caster, striker->pUniqueKey());
        EXPECT_EQ(journal.events[0].target, target);
        EXPECT_EQ(journal.events[0].damage1, c.expected);
        EXPECT_EQ(journal.events[0].damage2, c.expected);
        EXPECT_EQ(target->pStatus()->_hp, hp - c.expected);
        EXPECT_EQ(Showing(IngameText::EType::Enemy), 1) << "a text even for 0";
        EXPECT_TRUE(engine::tween::IsTweening(target->pGbjResource())) << "shaken";
        // Both leave before the next case, otherwise the old foe would still stand at the same
        // spot and could be picked as the target.
        striker->Despawn();
        target->Despawn();
    }
}

// damage1 is the full computed hit and damage2 is capped by the HP left: 1000 against 300 HP
// records 1000 and 300. Code that adds up real HP loss needs the second figure.
TEST_F(DamagePath, TheSecondDamageFigureIsWhatTheHpCouldTake) {
    Character* striker = Ally(0, {.att = 1000});
    Character* target = Foe(1, {.hp = 300});
    Strike(striker, Skill(), Level(1));
    ASSERT_EQ(journal.events.size(), 1u);
    EXPECT_EQ(journal.events[0].damage1, 1000);
    EXPECT_EQ(journal.events[0].damage2, 300);
    EXPECT_TRUE(target->IsDied());
}

TEST_F(DamagePath, CriticalHitsFollowChanceLessResistanceAndOnlyOnCriticalSkills) {
    struct Case {
        float chance;
        float resistance;
        bool isCriSkill;
        int32_t expectedCrits;
    };
    // The chances are chosen so that no luck is involved: 1.2 - 0.1 = 1.1 makes all 40 strikes
    // critical, 0.05 - 0.1 falls below zero and makes none, and a skill not marked critical
    // ignores even the 1.1.
    const Case cases[] = {{1.2f, 0.1f, true, 40}, {0.05f, 0.1f, true, 0}, {1.2f, 0.1f, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.chance << " against " << c.resistance << " cri " << c.isCriSkill);
        Character* striker = Ally(0, {.att = 100, .criChance = c.chance, .criDmgRate = 2});
        Character* target = Foe(1, {.hp = 1000000, .hpMax = 1000000, .criResistant = c.resistance});
        journal.events.clear();
        const auto& skill = Skill(ETarget_Type::Enys, c.isCriSkill);
        const auto& level = Level(1);
        for (int i = 0; i < 40; ++i) Strike(striker, skill, level);
        // With 100 attack and a critical rate of 2 a critical hit deals exactly 200, so the damage
        // figure alone tells the two kinds apart.
        const auto crits = std::count_if(journal.events.begin(), journal.events.end(),
                                         [](const DamageEvent& e) { return e.damage1 == 200; });
        EXPECT_EQ(crits, c.expectedCrits);
        EXPECT_EQ(journal.events.size(), 40u);
        striker->Despawn();
        target->Despawn();
    }
}

TEST_F(DamagePath, QueuedHitsComeAtTheirIntervalOnScaledTime) {
    struct Case {
        float delay;
        float timeScale;
        std::vector<double> at;  // game seconds
    };
    // Without delay the first hit comes at once and the others follow every 0.5 s. With a delay of
    // 0.3 the use is queued and its first hit comes after one full interval, at 0.5 and not at
    // 0.3. At double speed the game times stay the same.
    const Case cases[] = {{0, 1, {0, 0.5, 1.0}}, {0.3f, 1, {0.5, 1.0, 1.5}}, {0, 2, {0, 0.5, 1.0}}};
    StartTicking();
    Character* striker = Ally(0, {.att = 10});
    Character* target = Foe(1, {.hp = 1000000, .hpMax = 1000000});
    (void)target;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " scale " << c.timeScale);
        engine::Time::SetTimeScale(c.timeScale);
        std::vector<double> at;
        const double start = engine::Time::time();
        // Measured in game time from just before the strike, since a hit without delay calls this
        // while Strike is still running.
        journal.onDamage = [&](const auto&) { at.push_back(engine::Time::time() - start); };
        Strike(striker, Skill(), Level(1, 3, c.delay, 0.5f));
        // Dividing by the scale gives each case two game seconds, enough for the last hit at 1.5.
        // A 0.02 s frame is 0.04 game seconds at scale 2, which the 0.041 tolerance below just
        // covers.
        driver.RunFor(2.0 / c.timeScale, 0.02f);
        ASSERT_EQ(at.size(), c.at.size());
        for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], c.at[i], 0.041) << i;
        EXPECT_TRUE(Battle()->pSkillInfos().empty());
        EXPECT_EQ(Battle()->pPoolCount(), BattleManager::kPoolSize) << "every entry back in the pool";
    }
    engine::Time::SetTimeScale(0);
    // The last callback refers to variables of the loop body that no longer exist, so it has to go
    // before another strike can call it.
    journal.onDamage = nullptr;
    journal.events.clear();
    Strike(striker, Skill(), Level(1, 2, 0.3f, 0.5f));
    driver.RunFor(2.0, 0.02f);
    EXPECT_TRUE(journal.events.empty()) << "nothing runs while the game stands still";
}

TEST_F(DamagePath, EachTargetKindStrikesItsOwnSet) {
    Character* caster = Spawn({.x = 0, .stats = {.att = 10}, .job = EJobType::Cleric});
    Character* knight = Spawn({.x = -0.3f, .stats = {.hp = 200}, .job = EJobType::Knight});
    Character* wizard = Spawn({.x = -0.6f, .stats = {.hp = 900}, .job = EJobType::Wizard});
    Character* tank = Spawn({.x = -0.9f, .stats = {.hp = 500}, .job = EJobType::Tank});
    Character* near = Foe(1);
    Character* mid = Foe(2);
    Character* far = Foe(3);
    // It stands between near and mid, so if the dead were counted it would take the second place
    // of the Enys case with a count of 2.
    Foe(1.5f, {.hp = -1});  // dead: never struck
    struct Case {
        ETarget_Type target;
        int32_t count;
        std::set<Character*> struck;
    };
    // The count limits Enys, EnyAll and FrdHpLow, while FrdAll strikes all four friends with a
    // count of 1. A count above the number of living enemies strikes those there are. FrdHpLow
    // goes up from the lowest HP: knight 200, then tank 500. None and the two slot kinds strike
    // nobody.
    const Case cases[] = {
        {ETarget_Type::None, 1, {}},
        {ETarget_Type::Me, 1, {caster}},
        {ETarget_Type::Enys, 2, {near, mid}},
        {ETarget_Type::Knight, 1, {knight}},
        {ETarget_Type::Wizard, 1, {wizard}},
        {ETarget_Type::Cleric, 1, {caster}},
        {ETarget_Type::Tank, 1, {tank}},
        {ETarget_Type::FrdAll, 1, {caster, knight, wizard, tank}},
        {ETarget_Type::EnyAll, 5, {near, mid, far}},
        {ETarget_Type::FrdHpLow, 1, {knight}},
        {ETarget_Type::FrdHpLow, 2, {knight, tank}},
        {ETarget_Type::Slot1, 1, {}},
        {ETarget_Type::Slot6, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << Table_Enums::EnumName(c.target) << " x" << c.count);
        journal.events.clear();
        Strike(caster, Skill(c.target), Level(1, 1, 0, 0.5f, c.count));
        const auto struck = Struck();
        EXPECT_EQ(std::set<Character*>(struck.begin(), struck.end()), c.struck);
        // The set above hides repeats, so the plain number of strikes is compared as well.
        EXPECT_EQ(struck.size(), c.struck.size()) << "each once";
    }
    journal.events.clear();
    Strike(caster, Skill(ETarget_Type::EnyAll), Level(1, 1, 0, 0.5f, 2));
    EXPECT_EQ(journal.events.size(), 2u) << "the first two of the other side";

    // The cast is unchecked and valid only because this character was spawned as a hero.
    static_cast<Hero*>(caster)->DoDie(false, false);  // down
    journal.events.clear();
    Strike(caster, Skill(ETarget_Type::Me), Level(1));
    EXPECT_TRUE(journal.events.empty()) << "Me skips a caster that is down";
}

TEST_F(DamagePath, DoubleAndMultiAttackAddStrikesToNormalAttacksOnly) {
    Character* striker = Ally(0, {.att = 100});
    Character* a = Foe(1);
    Character* b = Foe(2);
    Character* c = Foe(3);
    Character* d = Foe(4);
    auto* buffs = striker->pBuffs();

    const float twice[] = {1};
    // The single parameter is the chance, so 1 makes the second strike certain and the result
    // exact: two hits of 100 take the target from 1000 to 800 HP.
    Buff* doubleAtt = buffs->Add(0, EBuffType::Weapon_Ability_Double_Att, twice, 0);
    ASSERT_TRUE(doubleAtt);
    Strike(striker, Skill(), Level(1));
    EXPECT_EQ(Struck(), (std::vector<Character*>{a, a})) << "the same target twice, two events";
    EXPECT_EQ(a->pStatus()->_hp, 800);
    journal.events.clear();
    Strike(striker, Skill(), Level(1), false);
    EXPECT_EQ(Struck(), (std::vector<Character*>{a})) << "a skill is struck once";
    buffs->Remove(doubleAtt);

    const float never[] = {0};
    // A double attack with chance 0 stays on the striker during the multi attack checks; if it
    // fired, a target would show up twice and the count of three would fail.
    buffs->Add(0, EBuffType::Weapon_Ability_Double_Att, never, 0);
    // A chance of 1 and a count of 2. The candidates are the three nearest, and the one already
    // being struck is left out of them, so a near target gains two companions and a far one gains
    // three.
    const float multi[] = {1, 2};
    ASSERT_TRUE(buffs->Add(0, EBuffType::Weapon_Ability_Multi_Att, multi, 0));
    journal.events.clear();
    Strike(striker, Skill(), Level(1));
    auto struck = Struck();
    EXPECT_EQ(std::set<Character*>(struck.begin(), struck.end()), (std::set<Character*>{a, b, c}))
        << "the target is among the three nearest: the other two join it";
    EXPECT_EQ(struck.size(), 3u);

    // A strike on a far target, as a projectile hands one over.
    journal.events.clear();
    BattleManager::HitInfo hit;
    hit._isDefaultAtt = true;
    // The hit names its caster by unique key but its target by pointer, so the caster is looked up
    // when the hit resolves.
    hit._casterUniqueKey = striker->pUniqueKey();
    hit._target = d;
    hit._skillInfo = &Skill();
    hit._levelInfo = &Level(1);
    hit._att = 100;
    Battle()->Hit(hit);
    struck = Struck();
    EXPECT_EQ(struck.front(), d);
    EXPECT_EQ(std::set<Character*>(struck.begin(), struck.end()), (std::set<Character*>{a, b, c, d}))
        << "not among the nearest: all three join";
}

TEST_F(DamagePath, ThornsStrikeTheAttackerBackFromTheOwnersDefence) {
    struct Case {
        EContentType content;
        bool attackerImmortal;
        int64_t hit;
        int64_t thorn;
    };
    // The thorn is half of the owner's 200 defence, 100, and has nothing to do with the 800 that
    // got through (1000 attack less a fifth for defence). The championship halves both figures. An
    // immortal attacker still gets its thorn event, with 0 damage.
    const Case cases[] = {
        {EContentType::Stage, false, 800, 100},
        {EContentType::PVP_Championship, false, 400, 50},
        {EContentType::Stage, true, 800, 0},
    };
    for (const auto& c : cases) {
        GameData::Instance().SetContentType(c.content);
        Character* attacker = Ally(0, {.att = 1000});
        Character* owner = Foe(1, {.hp = 100000, .hpMax = 100000, .def = 200});
        const float thorns[] = {0, 0.5f};
        ASSERT_TRUE(owner->pBuffs()->Add(0, EBuffType::Thorns, thorns, 0));
        if (c.attackerImmortal) {
            const float p[] = {0};
            attacker->pBuffs()->Add(0, EBuffType::Buff_Immortal, p, 0);
        }
        journal.events.clear();
        Strike(attacker, Skill(), Level(1));
        // Exactly two events, the hit and then its thorn: the thorn does not set off a further
        // answer.
        ASSERT_EQ(journal.events.size(), 2u);
        EXPECT_EQ(journal.events[0].target, owner);
        EXPECT_EQ(journal.events[0].damage1, c.hit);
        EXPECT_EQ(journal.events[1].caster, owner->pUniqueKey());
        EXPECT_EQ(journal.events[1].target, attacker);
        EXPECT_EQ(journal.events[1].damage1, c.thorn);
        EXPECT_EQ(attacker->pStatus()->_hp, 1000 - c.thorn);
        attacker->Despawn();
        owner->Despawn();
    }
}

TEST_F(DamagePath, AFuryMarksItsAttackerOnceAndTheMarkAlwaysLands) {
    // The pool's five-entry array last held a 0 landing chance.
    {
        // The inner block gives the array back to the pool before the strike, so a mark that rents
        // five entries can receive these zeros and must write its own chance over them.
        PooledArray<float> stale(5);
        for (size_t i = 0; i < 5; ++i) stale[i] = 0;
    }
    Character* attacker = Ally(0, {.att = 100});
    Character* owner = Foe(1, {.hp = 100000, .hpMax = 100000});
    const float fury[] = {0, 0.5f};
    ASSERT_TRUE(owner->pBuffs()->Add(0, EBuffType::Buff_Fury, fury, 0));
    Strike(attacker, Skill(), Level(1));
    auto marks = attacker->pBuffs()->GetBuffs<Buff_Mark>();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->pCasterUniqueKey(), owner->pUniqueKey());
    // The 0.5 is the second fury parameter, carried over by the mark. It is added to the damage
    // its bearer takes, so the later hit of 100 becomes 150.
    EXPECT_FLOAT_EQ(attacker->pStatus()->pDamagedRate(), 0.5f);
    Strike(attacker, Skill(), Level(1));
    EXPECT_EQ(attacker->pBuffs()->GetBuffs<Buff_Mark>().size(), 1u) << "one mark only";

    // The mark raises what the marked attacker takes.
    journal.events.clear();
    Strike(Foe(0.5f, {.att = 100}), Skill(), Level(1));
    ASSERT_FALSE(journal.events.empty());
    EXPECT_EQ(journal.events[0].target, attacker);
    EXPECT_EQ(journal.events[0].damage1, 150);
}

TEST_F(DamagePath, AHitWhoseCasterLeftTheLaneDealsNothingButStillBuffsAndEnds) {
    StartTicking();
    Character* caster = Ally(0, {.att = 100});
    Character* target = Foe(1);
    // The delay keeps the whole use in the queue, which leaves time to remove the caster before
    // the first hit falls due at 0.5 s.
    auto& level = Level(1, 3, 0.3f, 0.5f);
    level._buff = EBuffType::Buff_Mark;
    level._buff_params = {1, 0.2f, 0, 0, 0};
    Strike(caster, Skill(), level);
    ASSERT_EQ(Battle()->pSkillInfos().size(), 1u);
    caster->Despawn();
    driver.RunFor(0.6, 0.02f);
    EXPECT_TRUE(journal.events.empty()) << "no damage without the caster";
    EXPECT_TRUE(target->pBuffs()->HasBuff(EBuffType::Buff_Mark)) << "the row's buff still lands";
    // With the 0.6 s before, this makes 1.8 s, past the third and last hit at 1.5 s. The entry
    // must count down without its caster, or it would hold its pool slot forever.
    driver.RunFor(1.2, 0.02f);
    EXPECT_TRUE(Battle()->pSkillInfos().empty()) << "the entry counted down and ended";
    EXPECT_EQ(target->pStatus()->_hp, 1000);
}

TEST_F(DamagePath, AListenerThatStartsANewFightMidWalkLeavesAnEmptyQueue) {
    StartTicking();
    Character* striker = Ally(0, {.att = 10});
    Foe(1);
    for (int i = 0; i < 3; ++i) Strike(striker, Skill(), Level(1, 4, 0.1f, 0.1f));
    ASSERT_EQ(Battle()->pSkillInfos().size(), 3u);
    // Empties the queue while the manager is walking it, so the walk must not touch the entries
    // that were still to come. The full pool afterwards shows that all three went back, the one
    // being struck included.
    journal.onDamage = [this](const auto&) { Battle()->ClearSkillInfo(); };
    driver.RunFor(0.2, 0.05f);
    EXPECT_EQ(journal.events.size(), 1u) << "the walk stops with the cleared queue";
    EXPECT_TRUE(Battle()->pSkillInfos().empty());
    EXPECT_EQ(Battle()->pPoolCount(), BattleManager::kPoolSize);

    // The same during a first hit that comes at once: the use is not queued afterwards.
    journal.events.clear();
    // Without delay the first hit lands inside AddSkillInfo, before the use joins the queue. The
    // callback's clear has to cancel the two remaining hits as well, though they are not queued
    // yet.
    Strike(striker, Skill(), Level(1, 3, 0, 0.1f));
    EXPECT_EQ(journal.events.size(), 1u);
    EXPECT_TRUE(Battle()->pSkillInfos().empty());
    EXPECT_EQ(Battle()->pPoolCount(), BattleManager::kPoolSize);
}

TEST_F(DamagePath, AHitStruckInsideAnotherKeepsTheOuterTargetsApart) {
    // The outer hit strikes three enemies from its target list; the first damage starts a
    // hit of the struck side's own, whose list must not overwrite the outer one.
    Character* striker = Ally(0, {.att = 10});
    Character* foes[] = {Foe(1), Foe(1.2f), Foe(1.4f)};
    Character* guard = Ally(-0.5f, {.hp = 1000, .hpMax = 1000});
    // Both rows are made before the outer hit, so the callback has only to strike.
    const auto& counter = Level(1, 1, 0, 0.5f, 2);
    const auto& counterSkill = Skill(ETarget_Type::EnyAll);
    const auto& volley = Level(1, 1, 0, 0.5f, 3);
    bool answered = false;
    journal.onDamage = [&](const auto& d) {
        // Answers the first foe's damage once. The flag is set before the inner strike because
        // that strike calls this same callback again.
        if (answered || d._target != foes[0]) return;
        answered = true;
        Strike(foes[0], counterSkill, counter, false);
    };
    Strike(striker, Skill(), volley);
    // The inner hit runs to its end between the first and second outer targets. If both shared one
    // target list, foes[1] and foes[2] would be replaced by the inner hit's targets.
    const std::vector<Character*> expected = {foes[0], striker, guard, foes[1], foes[2]};
    EXPECT_EQ(Struck(), expected);
}

TEST_F(DamagePath, AListenerThatDropsAnotherEntryLeavesTheRestCountingRight) {
    StartTicking();
    Character* striker = Ally(0, {.att = 10});
    Foe(1, {.hp = 100000, .hpMax = 100000});
    const auto& level = Level(1, 2, 0.1f, 0.1f);
    for (int i = 0; i < 3; ++i) Strike(striker, Skill(), level);
    bool dropped = false;
    journal.onDamage = [&](const auto&) {
        // Removing index 0 moves the other entries down by one in the middle of the walk, and a
        // walk that kept its old index would strike one entry twice or skip one. Three uses of two
        // hits less the dropped one give four events.
        if (!dropped) Battle()->RemoveSkillInfo(0);  // the oldest, below the one being struck
        dropped = true;
    };
    driver.RunFor(0.5, 0.05f);
    EXPECT_EQ(journal.events.size(), 4u) << "the two left strike twice each; the dropped one never";
    EXPECT_TRUE(Battle()->pSkillInfos().empty());
    EXPECT_EQ(Battle()->pPoolCount(), BattleManager::kPoolSize);
    Battle()->RemoveSkillInfo(5);  // outside the queue: nothing
}

TEST_F(DamagePath, BonusAbilitiesWaitOutTheHerosCoolTimeWhileMonstersRollFreely) {
    Character* hero = Ally(0, {.att = 100});
    Character* monster = Foe(5, {.att = 100});
    // High HP keeps the bystanders alive, so the number of targets in reach does not change from
    // strike to strike.
    for (float x : {1.0f, 2.0f}) Foe(x, {.hp = 1000000, .hpMax = 1000000});
    for (float x : {-1.0f, -2.0f}) Ally(x, {.hp = 1000000, .hpMax = 1000000});
    auto* heroStatus = hero->pStatus();
    auto* h = static_cast<Hero*>(hero);

    // Bonus target: one extra target when it fires.
    heroStatus->pBonusTargetCount(1);
    heroStatus->pBonusTargetChance(1);
    heroStatus->pBonusTargetCoolTime(2);
    const auto& skill = Skill();
    const auto& level = Level(1);
    Strike(hero, skill, level);
    EXPECT_EQ(journal.events.size(), 2u) << "fires: two targets";
    // Firing starts the wait. No frames run in this test, so the remaining time stays at 2 until
    // it is set to 0 by hand.
    EXPECT_FLOAT_EQ(h->pBonusTargetRemainTime(), 2) << "restarted from the cool time";
    journal.events.clear();
    Strike(hero, skill, level);
    EXPECT_EQ(journal.events.size(), 1u) << "waits out the cool time";
    h->pBonusTargetRemainTime(0);
    journal.events.clear();
    Strike(hero, skill, level);
    EXPECT_EQ(journal.events.size(), 2u);

    // Bonus hit: one more hit queued.
    heroStatus->pBonusHitCount(1);
    heroStatus->pBonusHitChance(1);
    heroStatus->pBonusHitCoolTime(3);
    // Bonus targets are switched off so that only the extra hit is measured. The 0.2 delay keeps
    // the use queued with all its hits: 2 + 1 = 3 when the bonus fires, and 2 while it waits.
    heroStatus->pBonusTargetCount(0);
    const auto& twoHits = Level(1, 2, 0.2f, 0.5f);
    Strike(hero, skill, twoHits);
    ASSERT_EQ(Battle()->pSkillInfos().size(), 1u);
    EXPECT_EQ(Battle()->pSkillInfos().back()->_remainHitCount, 3);
    EXPECT_FLOAT_EQ(h->pBonusHitRemainTime(), 3);
    Strike(hero, skill, twoHits);
    EXPECT_EQ(Battle()->pSkillInfos().back()->_remainHitCount, 2);

    // Hard attack: normal attacks only.
    heroStatus->pBonusHitCount(0);
    heroStatus->pHardAttRate(1);
    heroStatus->pHardAttChance(1);
    heroStatus->pHardAttCoolTime(1);
    const auto& later = Level(1, 1, 0.5f, 0.5f);
    // Strike still passes isDefault as true, so it is the row's Range_Type that rules the hard
    // attack out. The refused roll must not start the cool time, or the normal attack after it
    // would show 0 too.
    Strike(hero, Skill(ETarget_Type::Enys, false, Range_Type::Skill), later);
    EXPECT_FLOAT_EQ(Battle()->pSkillInfos().back()->_dmgRate, 0) << "a skill never hard-attacks";
    Strike(hero, skill, later);
    EXPECT_FLOAT_EQ(Battle()->pSkillInfos().back()->_dmgRate, 1);
    Strike(hero, skill, later);
    EXPECT_FLOAT_EQ(Battle()->pSkillInfos().back()->_dmgRate, 0);

    // A monster has no remaining times: its abilities fire every time.
    auto* ms = monster->pStatus();
    ms->pBonusTargetCount(1);
    ms->pBonusTargetChance(1);
    ms->pBonusTargetCoolTime(5);
    for (int i = 0; i < 2; ++i) {
        journal.events.clear();
        Strike(monster, skill, level);
        EXPECT_EQ(journal.events.size(), 2u) << i;
    }
}

TEST_F(DamagePath, VirusAndHellDescentGetTheRowsParametersAndTheCastersSnapshot) {
    std::vector<std::vector<float>> got;
    for (auto kind : {EBuffType::Virus, EBuffType::HellDescent})
        Buff_Creator::SetMaker(kind, [&got](std::span<const float> p, CharacterBuffs*, int32_t, int64_t) {
            got.emplace_back(p.begin(), p.end());
            return nullptr;
        });
    Character* caster =
        Ally(0, {.att = 100, .criChance = 0.4f, .criDmgRate = 1.5f, .pieRate = 0.1f, .dmgRate = 0.2f});
    caster->pStatus()->pNorDmgRate(0.3f);
    caster->pStatus()->pBossDmgRate(0.6f);
    Foe(1);
    auto& virus = Level(1);
    virus._buff = EBuffType::Virus;
    virus._buff_params = {3, 1, 0.5f, 9, 9};
    auto& hell = Level(1);
    hell._buff = EBuffType::HellDescent;
    hell._buff_params = {1, 0.5f, 7, 7, 7};
    Strike(caster, Skill(), virus);
    Strike(caster, Skill(), hell);
    ASSERT_EQ(got.size(), 2u);
    // Virus keeps the first three row values and HellDescent the first two; the trailing 9s and 7s
    // are dropped. After them come values of the caster: the rates 0.2, 0.3 and 0.6 for damage,
    // normal and boss, then critical chance 0.4 and critical damage 1.5. HellDescent ends with the
    // pierce rate 0.1.
    EXPECT_EQ(got[0], (std::vector<float>{3, 1, 0.5f, 10, 0.2f, 0.3f, 0.6f, 0.4f, 1.5f}));
    EXPECT_EQ(got[1], (std::vector<float>{1, 0.5f, 0.2f, 0.3f, 0.6f, 0.4f, 1.5f, 0.1f}));

    caster->Despawn();
    Strike(Ally(0, {.att = 100}), Skill(), virus);
    EXPECT_EQ(got.size(), 3u) << "a standing caster passes it on";
}

// Each argument is missing once while the other two are valid, so each warning has its own cause.
// A refused use must not take an entry from the pool, which is why the pool count is checked too.
TEST_F(DamagePath, AMissingCasterOrRowIsRefusedWithItsWarning) {
    Character* caster = Ally(0);
    const auto& skill = Skill();
    const auto& level = Level(1);
    Battle()->AddSkillInfo(nullptr, &skill, &level, true);
    Battle()->AddSkillInfo(caster, nullptr, &level, true);
    Battle()->AddSkillInfo(caster, &skill, nullptr, true);
    EXPECT_TRUE(
        Log().Contains(engine::log::Level::Warning, "caster is null in BattleManager.AddSkillInfo()"));
    EXPECT_TRUE(
        Log().Contains(engine::log::Level::Warning, "skillInfo is null in BattleManager.AddSkillInfo()"));
    EXPECT_TRUE(
        Log().Contains(engine::log::Level::Warning, "levelInfo is null in BattleManager.AddSkillInfo()"));
    EXPECT_TRUE(Battle()->pSkillInfos().empty());
    EXPECT_EQ(Battle()->pPoolCount(), BattleManager::kPoolSize);
}

}  // namespace
