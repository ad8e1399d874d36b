// The stat, control and healing buffs and the two damage debuffs, put on real heroes and
// on monsters that take their hits, with the game's frames and the seeded battle roll.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "DamageFixture.h"
#include "battle/BattleRandom.h"
#include "battle/Hero.h"
#include "battle/SkillBuffs.h"
#include "battle/StatBuffs.h"
#include "battle/VirusBuffs.h"
#include "engine/frame/Time.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "state/GameData.h"

namespace {

using namespace damage_test;

// Step handed to the driver for each simulated frame. A timed effect can only act on a frame
// boundary, so the time checks below allow 2 * kDt, about 0.033 s, and the waits stop well to one
// side of the moment they test.
constexpr float kDt = 1.0f / 60.0f;

// Fixture that puts buffs on a character through its own buff list and then counts what is left
// there. The tests follow one pattern: give the buff, read the status, run frames, and read the
// status and the count again.
class StatBuffWorld : public DamageWorld {
protected:
    void SetUp() override {
        // The base set-up runs first, then the virus rows are changed, and only then does ticking
        // start, so no frame runs with the rows half prepared. The rows hold the path without the
        // "Effects/" prefix under which the template is registered.
        DamageWorld::SetUp();
        // The virus shows a cloud that follows its host, so its jump can be watched.
        engine::resources::RegisterTemplate("Effects/Test/VirusCloud", [](engine::SceneObject&) {});
        for (auto* row : _109_Buff::_list())
            if (row->_type == EBuffType::Virus) row->_eff_local = "Test/VirusCloud";
        StartTicking();
    }
    // Taking the array by reference keeps its length N, so a one-entry array reaches Add as one
    // entry and not as a bare pointer. The result is whatever Add returns, which is null when the
    // buff does not land, as with a stun of chance 0.
    template <size_t N>
    static Buff* Give(Character* c, EBuffType kind, const float (&p)[N], int64_t att = 0,
                      int32_t caster = 0) {
        return c->pBuffs()->Add(caster, kind, p, att);
    }
    // Counts instances, not mere presence: 2 means that buffs of the kind stack, 1 after two gifts
    // means that one replaced or refused the other.
    static size_t CountOf(Character* c, EBuffType kind) {
        size_t n = 0;
        for (const auto& b : c->pBuffs()->pBuffs()) n += b->pType() == kind ? 1 : 0;
        return n;
    }
    // Virus parameters as a skill hands them over: ticks, interval, attack share, range.
    static std::vector<float> Virus(float ticks, float interval, float attRate, float range,
                                    float dmgRate = 0, float nor = 0, float boss = 0, float cri = 0,
                                    float criDmg = 2) {
        // The order of this list is the contract with the virus buff. With the defaults the rates
        // and the critical chance are 0, so a tick is plainly attack times share: 100 at 0.5 gives
        // 50.
        return {ticks, interval, attRate, range, dmgRate, nor, boss, cri, criDmg};
    }
    // The caster key 77 belongs to no character made here. It is only a mark that tests look for
    // in the journal and on a virus that has jumped.
    static Buff* GiveVirus(Character* c, const std::vector<float>& p, int64_t att, int32_t caster = 77) {
        return c->pBuffs()->Add(caster, EBuffType::Virus, p, att);
    }
};

// Runs each kind through the same steps, using a pointer to the status field it should change. The
// amount must appear at once and vanish at the end, whether the end comes by time or by Clear.
TEST_F(StatBuffWorld, EachStatBuffAddsItsAmountAndTakesBackExactlyThat) {
    struct Case {
        EBuffType kind;
        StatFloat Status::*field;
        // True when p[0] is a duration and the buff ends by itself. False for the debuffs, where
        // p[0] is a chance and 1 makes them land.
        bool timed;
    };
    const Case cases[] = {
        {EBuffType::Buff_Ac, &Status::_defRate, true},
        {EBuffType::Buff_Cri, &Status::_criChance, true},
        {EBuffType::Buff_CriResistant, &Status::_criResistant, true},
        {EBuffType::Buff_DamageRes, &Status::_dmgResistant, true},
        {EBuffType::Buff_DefenceCut, &Status::_pieRate, true},
        {EBuffType::Buff_MoveSpeed, &Status::_moveSpeedRate, true},
        {EBuffType::Buff_HpMaxUp, &Status::_hpRate, true},
        {EBuffType::Debuff_AttDown, &Status::_attReduceRate, false},
        {EBuffType::Debuff_SlowAttSpd, &Status::_attSpeedReduceRate, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Table_Enums::EnumName(c.kind));
        Character* hero = Ally(0);
        Status* s = hero->pStatus();
        // A starting value other than 0 tells taking back the amount from resetting the field: the
        // end must give 0.07 again, not 0.
        s->*c.field = 0.07f;
        // [0] is the duration of the timed kinds and the landing chance of the debuffs.
        const float p[] = {1, 0.3f};
        ASSERT_NE(Give(hero, c.kind, p), nullptr);
        EXPECT_FLOAT_EQ(s->*c.field, 0.07f + 0.3f);
        driver.RunFor(0.9, kDt);
        EXPECT_EQ(CountOf(hero, c.kind), 1u);
        // 0.9 + 0.3 = 1.2 s, past the one-second duration of the timed kinds.
        driver.RunFor(0.3, kDt);
        if (c.timed) {
            EXPECT_EQ(CountOf(hero, c.kind), 0u);
        } else {
            driver.RunFor(5.0, kDt);  // never by time
            EXPECT_EQ(CountOf(hero, c.kind), 1u);
            // A debuff that never times out has to be removed by hand, so the check below also
            // proves that Clear gives the amount back.
            hero->pBuffs()->Clear();
        }
        EXPECT_FLOAT_EQ(s->*c.field, 0.07f);
        hero->Despawn();
    }
}

// Covers three rules for a second buff of the same kind: both are kept, the newer wins, or the
// larger wins.
TEST_F(StatBuffWorld, OfTwoBuffsOfAKindBothActOrTheNewerReplacesOrTheLargerStays) {
    Character* hero = Ally(0);
    Status* s = hero->pStatus();

    // Both act; each ends on its own.
    const float shortAc[] = {1, 0.1f};
    const float longAc[] = {3, 0.1f};
    Give(hero, EBuffType::Buff_Ac, shortAc);
    Give(hero, EBuffType::Buff_Ac, longAc);
    EXPECT_FLOAT_EQ(s->_defRate, 0.2f);
    // After 2 s the one-second buff has taken back its 0.1 and the three-second one still holds
    // its own. At 3.5 s both are gone.
    driver.RunFor(2.0, kDt);
    EXPECT_FLOAT_EQ(s->_defRate, 0.1f);
    driver.RunFor(1.5, kDt);
    EXPECT_FLOAT_EQ(s->_defRate, 0.0f);

    // The newer debuff replaces the older, whichever is larger.
    for (auto [kind, field] : {std::pair{EBuffType::Debuff_AttDown, &Status::_attReduceRate},
                               std::pair{EBuffType::Debuff_SlowAttSpd, &Status::_attSpeedReduceRate}}) {
        // The larger value goes first on purpose. Keeping the larger would leave 0.5 and adding
        // would give 0.8, so only replacement gives 0.3.
        const float first[] = {1, 0.5f};
        const float second[] = {1, 0.3f};
        Give(hero, kind, first);
        Give(hero, kind, second);
        EXPECT_FLOAT_EQ(s->*field, 0.3f);
        EXPECT_EQ(CountOf(hero, kind), 1u);
    }

    // The struggle keeps the larger rate, in either order, once.
    for (auto [a, b] : {std::pair{0.2f, 0.3f}, std::pair{0.3f, 0.2f}}) {
        // Each order starts from an empty list and a zero rate, so nothing from the debuffs above
        // or the previous order counts. Adding both would show 0.5.
        hero->pBuffs()->Clear();
        s->_attRate = 0;
        const float pa[] = {a};
        const float pb[] = {b};
        Give(hero, EBuffType::Buff_AttRateFromStruggle, pa);
        Give(hero, EBuffType::Buff_AttRateFromStruggle, pb);
        EXPECT_FLOAT_EQ(s->_attRate, 0.3f);
        EXPECT_EQ(CountOf(hero, EBuffType::Buff_AttRateFromStruggle), 1u);
    }
}

// The buff lifts HP together with the maximum, so the gap between them stays. 800 of 1000 lacks
// 200, and at a maximum of 1500 that makes 1300. At the end 1300 is cut to 1000, not returned to
// 800.
TEST_F(StatBuffWorld, MoreMaximumHpKeepsTheMissingHpAndItsEndCutsHpBackToTheMaximum) {
    Character* hero = Ally(0, {.hp = 800, .hpMax = 1000});
    Status* s = hero->pStatus();
    const float p[] = {2, 0.5f};
    Give(hero, EBuffType::Buff_HpMaxUp, p);
    EXPECT_EQ(s->pHpMax_Cal(), 1500);
    EXPECT_EQ(s->_hp, 1300);
    driver.RunFor(2.1, kDt);
    EXPECT_EQ(s->pHpMax_Cal(), 1000);
    EXPECT_EQ(s->_hp, 1000);

    // Hurt below the old maximum while it lasted: nothing is taken on its end.
    Give(hero, EBuffType::Buff_HpMaxUp, p);
    // Set after the buff has raised HP, to stand for damage taken meanwhile. 400 is already under
    // the old maximum of 1000, so the cut has nothing to do.
    s->_hp = 400;
    driver.RunFor(2.1, kDt);
    EXPECT_EQ(s->_hp, 400);
}

// The heal is worked out from the caster's attack, passed as 1001: half is 500.5, truncated to
// 500, so 100 becomes 600 and 900 stops at 1000.
TEST_F(StatBuffWorld, HealsAddAShareOfTheCastersAttackNeverPastTheMaximum) {
    struct Case {
        EBuffType kind;
        int64_t hp;
        int64_t expected;
    };
    const Case cases[] = {
        {EBuffType::Heal, 100, 600},  // 0.5 of 1001, truncated
        {EBuffType::Heal, 900, 1000},
        {EBuffType::Heal_Power, 100, 600},
        {EBuffType::Heal_Power, 999, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Table_Enums::EnumName(c.kind));
        Character* hero = Ally(0, {.hp = c.hp, .hpMax = 1000});
        const float p[] = {0.5f};
        Give(hero, c.kind, p, 1001);
        EXPECT_EQ(hero->pStatus()->_hp, c.expected);
        // Two frames let the spent buff leave the list. HP is checked again afterwards because a
        // heal that acted both on landing and on its tick would show up here.
        driver.RunFrames(2, kDt);
        EXPECT_EQ(CountOf(hero, c.kind), 0u);  // gone on the next tick
        EXPECT_EQ(hero->pStatus()->_hp, c.expected);
        hero->Despawn();
    }
}

TEST_F(StatBuffWorld, HealOverTimeHealsAtEachIntervalThenEnds) {
    Character* hero = Ally(0, {.hp = 100, .hpMax = 1000});
    // Attack share, number of heals, seconds between them: 0.1 of 1000 is 100 HP, at 2, 4 and 6 s.
    const float p[] = {0.1f, 3, 2};
    Give(hero, EBuffType::Heal_Dot, p, 1000);
    EXPECT_EQ(hero->pStatus()->_hp, 100);  // nothing at once
    std::vector<std::pair<float, int64_t>> heals;
    int64_t last = hero->pStatus()->_hp;
    // Watches HP frame by frame for 8 s, longer than the 6 s needed, so a fourth heal would be
    // caught too. The times are read straight from the game clock, which works because the buff is
    // given before any frame runs.
    for (int frame = 0; frame < 8 * 60; ++frame) {
        driver.RunFrame(kDt);
        if (hero->pStatus()->_hp != last) {
            heals.emplace_back(static_cast<float>(engine::Time::time()), hero->pStatus()->_hp - last);
            last = hero->pStatus()->_hp;
        }
    }
    ASSERT_EQ(heals.size(), 3u);
    for (size_t i = 0; i < heals.size(); ++i) {
        EXPECT_NEAR(heals[i].first, 2.0f * static_cast<float>(i + 1), 2 * kDt);
        EXPECT_EQ(heals[i].second, 100);
    }
    EXPECT_EQ(CountOf(hero, EBuffType::Heal_Dot), 0u);

    // Near the top it heals up to the maximum only.
    hero->pStatus()->_hp = 950;
    Give(hero, EBuffType::Heal_Dot, p, 1000);
    driver.RunFor(2.1, kDt);
    EXPECT_EQ(hero->pStatus()->_hp, 1000);
}

// A stun's parameters are landing chance and duration. The hero must leave the control state only
// when its last control buff is gone, not when the first one ends.
TEST_F(StatBuffWorld, AStunHoldsAHeroInItsControlStateUntilNoControlIsLeft) {
    auto* hero = static_cast<Hero*>(Ally(0));
    const EHeroState before = hero->GetCurrentStateID();
    ASSERT_NE(before, EHeroState::ControlCC);
    const float two[] = {1, 2};
    ASSERT_NE(Give(hero, EBuffType::Stun, two), nullptr);
    EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::ControlCC);
    driver.RunFor(1.9, kDt);
    EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::ControlCC);
    driver.RunFor(0.3, kDt);
    EXPECT_NE(hero->GetCurrentStateID(), EHeroState::ControlCC);
    EXPECT_FALSE(hero->pBuffs()->HasControlCC());

    // A second, longer stun keeps it held after the first ends.
    const float one[] = {1, 1};
    const float three[] = {1, 3};
    Give(hero, EBuffType::Stun, one);
    Give(hero, EBuffType::Stun, three);
    // At 2 s the one-second stun is over and the three-second one still holds; at 3.2 s neither is
    // left.
    driver.RunFor(2.0, kDt);
    EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::ControlCC);
    driver.RunFor(1.2, kDt);
    EXPECT_NE(hero->GetCurrentStateID(), EHeroState::ControlCC);

    // A resisted stun changes nothing.
    const float never[] = {0, 3};
    EXPECT_EQ(Give(hero, EBuffType::Stun, never), nullptr);
    EXPECT_NE(hero->GetCurrentStateID(), EHeroState::ControlCC);
}

// The mate stands 1 away, inside the virus's range of 2, so its staying clean shows that distance
// alone does not spread it. Ticks fall at 0.1, 1.1 and 2.1 s, each 0.5 × 100 = 50, which takes
// 1000 HP to 850.
TEST_F(StatBuffWorld, AVirusTicksFirstAfterATenthThenEveryIntervalAndSpreadsNowhereWhileItsHostLives) {
    Character* host = Ally(0);
    Character* mate = Ally(1);
    ASSERT_NE(GiveVirus(host, Virus(3, 1, 0.5f, 2), 100), nullptr);
    std::vector<float> at;
    // Stores one time per journal event, so at[i] and journal.events[i] describe the same tick.
    journal.onDamage = [&](const auto&) { at.push_back(static_cast<float>(engine::Time::time())); };
    driver.RunFor(0.2, kDt);
    EXPECT_EQ(Showing(IngameText::EType::Ally_Dot), 1);
    driver.RunFor(2.8, kDt);
    ASSERT_EQ(journal.events.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(at[i], 0.1f + static_cast<float>(i), 2 * kDt);
        EXPECT_EQ(journal.events[i].caster, 77);
        EXPECT_EQ(journal.events[i].target, host);
        EXPECT_EQ(journal.events[i].damage1, 50);
    }
    EXPECT_EQ(host->pStatus()->_hp, 850);
    EXPECT_EQ(CountOf(host, EBuffType::Virus), 0u);
    EXPECT_EQ(CountOf(mate, EBuffType::Virus), 0u);
}

// The rates add up before they multiply: a boss takes 100 × (1 + 0.1 + 0.5) = 160, a marked hero
// 100 × (1 + 0.1 + 0.4) = 150. A portal gets neither the normal nor the boss rate. A critical
// multiplies the result, 110 × 3 = 330, and the league halves it, 110 to 55.
TEST_F(StatBuffWorld, AVirusTickIsRaisedByRatesAndMarksCutInTheLeagueAndZeroOnTheImmortal) {
    struct Case {
        const char* name;
        bool isHero;
        EEnemyType kind;
        EContentType content;
        float damagedRate;
        float criChance;
        bool immortal;
        int64_t expected;
        IngameText::EType text;
    };
    using T = IngameText::EType;
    // Stored damage 100; damage rate 0.1, normal 0.2, boss 0.5, critical ×3.
    const Case cases[] = {
        {"a hero", true, EEnemyType::Normal, EContentType::Stage, 0, 0, false, 110, T::Ally_Dot},
        {"a normal monster", false, EEnemyType::Normal, EContentType::Stage, 0, 0, false, 130, T::Enemy_Dot},
        {"a boss", false, EEnemyType::Boss, EContentType::Stage, 0, 0, false, 160, T::Enemy_Dot},
        {"a portal", false, EEnemyType::Portal, EContentType::Stage, 0, 0, false, 110, T::Enemy_Dot},
        {"a marked host", true, EEnemyType::Normal, EContentType::Stage, 0.4f, 0, false, 150, T::Ally_Dot},
        {"a critical tick", false, EEnemyType::Portal, EContentType::Stage, 0, 1, false, 330, T::Enemy_Cri},
        {"the league", true, EEnemyType::Normal, EContentType::PVP_NormalLeague, 0, 0, false, 55,
         T::Ally_Dot},
        {"an immortal host", true, EEnemyType::Normal, EContentType::Stage, 0, 0, true, 0, T::Ally_Dot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The content type lives in the GameData singleton, so it is set for each case and put
        // back to Stage after the loop.
        GameData::Instance().SetContentType(c.content);
        // The journal and the texts are emptied for each case, since the checks below expect
        // exactly one event and one shown text.
        journal.events.clear();
        texts->Clear();
        Character* host = c.isHero ? Ally(0) : Foe(0, {}, c.kind);
        host->pStatus()->_damagedRate = c.damagedRate;
        if (c.immortal) {
            const float p[] = {0};
            Give(host, EBuffType::Buff_Immortal, p);
        }
        GiveVirus(host, Virus(1, 1, 1, 0, 0.1f, 0.2f, 0.5f, c.criChance, 3), 100);
        driver.RunFor(0.2, kDt);
        ASSERT_EQ(journal.events.size(), 1u);
        EXPECT_EQ(journal.events[0].damage1, c.expected);
        EXPECT_EQ(host->pStatus()->_hp, 1000 - c.expected);
        EXPECT_EQ(Showing(c.text), 1);
        host->Despawn();
    }
    GameData::Instance().SetContentType(EContentType::Stage);
}

// Only the mate at 1.5 qualifies: the other teammate at 5 is out of the range of 2, and the foe at
// 0.5 is nearer but on the other side.
TEST_F(StatBuffWorld, AVirusWhoseHostDiesJumpsToTheNearestLivingTeammateInRange) {
    Character* host = Ally(0, {.hp = 60, .hpMax = 1000});
    Character* mate = Ally(1.5f);
    Character* farMate = Ally(5);
    Character* foe = Foe(0.5f);
    GiveVirus(host, Virus(3, 1, 0.5f, 2), 100);
    // The second tick (50 on 10 HP) kills the host.
    Buff* caught = nullptr;
    // Stops on the very frame the virus shows up on the mate. Running on would let the cloud
    // arrive, and the check that it is still short of 1.4 would fail.
    for (int frame = 0; frame < 3 * 60 && !caught; ++frame) {
        driver.RunFrame(kDt);
        for (const auto& b : mate->pBuffs()->pBuffs())
            if (b->pType() == EBuffType::Virus) caught = b.get();
    }
    ASSERT_NE(caught, nullptr);
    EXPECT_TRUE(host->IsDown());
    EXPECT_NEAR(engine::Time::time(), 1.1, 2 * kDt);
    EXPECT_EQ(CountOf(farMate, EBuffType::Virus), 0u);
    EXPECT_EQ(CountOf(foe, EBuffType::Virus), 0u);
    EXPECT_EQ(caught->pCasterUniqueKey(), 77);

    // Its cloud set off from where the host stood and settles on the new host.
    ASSERT_FALSE(caught->pEffects().empty());
    engine::SceneObject* cloud = caught->pEffects().front().Get();
    ASSERT_NE(cloud, nullptr);
    EXPECT_LT(cloud->position().x, 1.4f);
    driver.RunFor(0.15, kDt);
    EXPECT_NEAR(cloud->position().x, 1.5f, 1e-3f);

    // A fresh count of three ticks on the new host.
    driver.RunFor(3.0, kDt);
    // Counts hits on the mate only, because the journal also holds the two ticks on the first
    // host. Three ticks of 50 leave 850, so the count starts anew and does not go on from the one
    // tick left.
    size_t onMate = 0;
    for (const auto& e : journal.events) onMate += e.target == mate ? 1 : 0;
    EXPECT_EQ(onMate, 3u);
    EXPECT_EQ(mate->pStatus()->_hp, 850);
}

// A tick count below 1 acts as the chance of a single tick. The seed makes the rolls repeatable,
// and the bounds lie wide around the expected 30 of 60.
TEST_F(StatBuffWorld, AVirusOfHalfATickLandsAboutHalfTheTimeAndTicksOnce) {
    BattleRandom::Seed(7);
    // HP far above the total damage, at most 60 × 10 = 600, so the host outlives all the ticks.
    // The event count then equals the number landed, which also shows that viruses stack.
    Character* host = Foe(0, {.hp = 100000, .hpMax = 100000});
    int landed = 0;
    for (int i = 0; i < 60; ++i) landed += GiveVirus(host, Virus(0.5f, 1, 0.01f, 0), 1000) ? 1 : 0;
    EXPECT_GT(landed, 15);
    EXPECT_LT(landed, 45);
    driver.RunFor(2.0, kDt);
    EXPECT_EQ(journal.events.size(), static_cast<size_t>(landed));
    EXPECT_EQ(CountOf(host, EBuffType::Virus), 0u);
}

// Missing entries must count as 0. The descent has no attack share, so its stored damage is 0, yet
// its hit still deals 1. The virus deals 0.5 × 100 = 50.
TEST_F(StatBuffWorld, AShortParameterArrayReadsItsMissingEntriesAsZero) {
    Character* host = Foe(0);
    const float virus[] = {1, 1, 0.5f};  // no range, rates or critical entries
    ASSERT_NE(Give(host, EBuffType::Virus, virus, 100), nullptr);
    const float hell[] = {1};
    auto* descent = dynamic_cast<Buff_HellDescent*>(Give(host, EBuffType::HellDescent, hell, 100));
    ASSERT_NE(descent, nullptr);
    EXPECT_EQ(descent->pDamage(), 0);
    driver.RunFor(0.2, kDt);
    // The virus's tick, and the descent's own hit that every hit on the monster brings.
    ASSERT_EQ(journal.events.size(), 2u);
    // Compared as a multiset so that the test does not depend on which of the two hits is
    // journaled first.
    std::multiset<int64_t> amounts{journal.events[0].damage1, journal.events[1].damage1};
    EXPECT_EQ(amounts, (std::multiset<int64_t>{1, 50}));  // the descent's at least 1
}

// The descent keeps a damage figure fixed when it is given, 1000 × 1.0 here, and applies defence
// and rates at each hit.
TEST_F(StatBuffWorld, HellDescentAddsItsOwnHitAndANewerOneReplacesTheOlder) {
    Character* boss = Foe(0, {.hp = 100000, .hpMax = 100000, .def = 100}, EEnemyType::Boss);
    // [1] attack share, then damage, normal and boss rates, critical chance and damage, pierce.
    const float older[] = {1, 0.5f, 0, 0, 0, 0, 2, 0};
    const float newer[] = {1, 1.0f, 0.1f, 0.3f, 0.5f, 0, 2, 0.2f};
    Give(boss, EBuffType::HellDescent, older, 1000);
    Give(boss, EBuffType::HellDescent, newer, 1000, 55);
    ASSERT_EQ(CountOf(boss, EBuffType::HellDescent), 1u);
    auto* descent = dynamic_cast<Buff_HellDescent*>(boss->pBuffs()->GetBuff(EBuffType::HellDescent));
    ASSERT_NE(descent, nullptr);
    EXPECT_EQ(descent->pDamage(), 1000);
    driver.RunFor(10.0, kDt);  // never by time
    EXPECT_EQ(CountOf(boss, EBuffType::HellDescent), 1u);

    // Called directly, to see the descent's hit without one that sets it off. A single event in
    // the journal shows that its own hit does not bring another.
    descent->OnDamaged();
    ASSERT_EQ(journal.events.size(), 1u);
    EXPECT_EQ(journal.events[0].caster, 55);
    // Pierce 0.2 lowers the defence of 100 to 80, and the boss rate joins the damage rate: 1 + 0.1
    // + 0.5. The normal rate of 0.3 is left out for a boss.
    EXPECT_EQ(journal.events[0].damage1, 1472);  // (1000 − 80) × 1.6
    EXPECT_EQ(boss->pStatus()->_hp, 100000 - 1472);
    EXPECT_EQ(Showing(IngameText::EType::Enemy_Dot), 1);

    // Every hit the monster takes brings the descent's own hit with it.
    boss->Damage(10);
    // The plain hit of 10 lowers HP but adds no journal event, so the second entry is again the
    // descent's.
    ASSERT_EQ(journal.events.size(), 2u);
    EXPECT_EQ(journal.events[1].damage1, 1472);
    EXPECT_EQ(boss->pStatus()->_hp, 100000 - 1472 - 10 - 1472);

    // The second figure is what the HP could still take; immortality makes it 0.
    boss->pStatus()->_hp = 100;
    // The full hit is far above the 100 HP left, so damage2 is capped at 100.
    descent->OnDamaged();
    EXPECT_EQ(journal.events.back().damage2, 100);
    const float p[] = {0};
    Give(boss, EBuffType::Buff_Immortal, p);
    // Read anew after the last hit, so the check only asks that the immortal boss loses nothing
    // more.
    const int64_t hp = boss->pStatus()->_hp;
    descent->OnDamaged();
    EXPECT_EQ(journal.events.back().damage1, 0);
    EXPECT_EQ(boss->pStatus()->_hp, hp);
}

}  // namespace
