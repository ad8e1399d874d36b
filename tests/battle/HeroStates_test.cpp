// The hero's machine in a fight: the hits of a swing timed to its animation, the default
// attack's cancel and speed-up, the attack timer of Idle and Move, the automatic active
// skills of both sides, death with the job's revival, and the stage-start dash.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "HeroFixture.h"
#include "battle/Buff_AB.h"
#include "battle/HeroManager.h"
#include "battle/Monster.h"
#include "engine/resources/Template.h"
#include "progression/AbilityData.h"

namespace {

using hero_test::HeroWorld;
using Table_Enums::EBuffType;
using Table_Enums::EJobType;

// Drives real heroes frame by frame and checks which state they end in, which hits they report and
// how their timers move. A typical test spawns a hero, puts an enemy on the lane, runs the driver
// and reads the fixture's journal, where a hit is stored with its frame number; hit timing is
// therefore checked as an offset from the starting frame, at 60 frames per second. Cases of one
// table share a world, so loops that spawn also despawn, or the next case would meet old heroes
// and targets.
class HeroStatesTest : public HeroWorld {
protected:
    void SetAutoSkill(bool on) { GameData::Instance().pAbilityData().SetActiveGameAutoSkill(on); }
    std::vector<int32_t> HitFrames(int32_t skill) const {
        std::vector<int32_t> frames;
        for (const auto& h : _hits.hits)
            if (h.skill == skill) frames.push_back(h.frame);
        return frames;
    }
};

TEST_F(HeroStatesTest, HitsFollowTheAnimationEventsOnePerFrame) {
    struct Case {
        const char* name;
        int32_t skill;
        // Frames after the one the skill starts in (60 per second).
        std::vector<int32_t> hitOffsets;
    };
    // At 60 frames per second 0.5 s is frame 30, while 0.51 s is 30.6 frames and so is first
    // reached in frame 31.
    const Case cases[] = {
        {"an event at 0 fires in the starting frame", kCoolTime, {0, 30}},
        {"events closer than a frame fire on consecutive frames", kClose, {30, 31}},
        {"no events, no hits", kQuiet, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _hits.hits.clear();
        Hero* hero = SpawnHero(Ego(EJobType::Wizard, c.skill), ECampType::Player, 0.0f);
        driver.RunFrames(1);
        const auto start = static_cast<int32_t>(engine::Time::frameCount());
        ASSERT_TRUE(hero->DoSkill(true));
        RunFor(1.2f);
        std::vector<int32_t> offsets;
        for (int32_t frame : HitFrames(c.skill)) offsets.push_back(frame - start);
        EXPECT_EQ(offsets, c.hitOffsets);
        EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Idle);
        for (const auto& hit : _hits.hits) EXPECT_EQ(hit.caster, hero->pUniqueKey());
        hero->Despawn();
    }
}

TEST_F(HeroStatesTest, ADefaultAttackSwingsAtATargetInRangeAndFiresEachHitOnce) {
    Hero* hero = SpawnHero(Normal(), ECampType::Player, 0.0f);
    MonsterAt(0.5f);
    RunFor(0.05f);
    EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Skill);
    RunFor(0.7f);
    ASSERT_EQ(_hits.CountOf(kAttack), 2u);
    EXPECT_TRUE(_hits.hits[0].isDefaultAtt);
    EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Idle);
    // The next swing waits for the attack interval (1 s).
    RunFor(0.2f);
    // 0.95 s after the start the interval is not over yet; the 0.3 s that follow take it to 1.25
    // s, into the second swing.
    EXPECT_EQ(_hits.CountOf(kAttack), 2u);
    RunFor(0.3f);
    EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Skill);
    for (const auto& line : Log().Entries())
        EXPECT_LT(line.level, engine::log::Level::Warning) << line.message;
}

TEST_F(HeroStatesTest, ADefaultAttackWhoseTargetLeavesBeforeTheFirstHitFiresAllAtOnce) {
    Hero* hero = SpawnHero(Normal(), ECampType::Player, 0.0f);
    Monster* target = MonsterAt(0.5f);
    RunFor(0.05f);
    ASSERT_EQ(hero->GetCurrentStateID(), EHeroState::Skill);
    // A marked value: one frame of countdown would leave about 0.68, so the 0 found below can come
    // only from the cancel.
    hero->pAttRemainTime(0.7f);
    // The swing has run for about 0.05 s, so both hits, due at 0.3 and 0.45, are still owed when
    // the target goes.
    target->Despawn();
    driver.RunFrames(1);
    const auto frames = HitFrames(kAttack);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], frames[1]);
    EXPECT_EQ(hero->pAttRemainTime(), 0.0f);
    EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Idle);
}

TEST_F(HeroStatesTest, ALongDefaultAttackIsSpedUpToEndBeforeTheNextOne) {
    // Attack speed 2: one swing every 0.5 s, so the 0.6 s swing is squeezed into 0.4 s.
    Hero* hero = SpawnHero(Normal(2.0f), ECampType::Player, 0.0f);
    MonsterAt(0.5f);
    driver.RunFrames(1);
    ASSERT_EQ(hero->GetCurrentStateID(), EHeroState::Skill);
    const auto start = static_cast<int32_t>(engine::Time::frameCount());
    // 0.6 / 0.4: the swing must end 0.1 s before the 0.5 s interval does. The factor is set on the
    // track that plays the swing.
    EXPECT_FLOAT_EQ(hero->pAnimator()->state().GetCurrent(0)->timeScale(), 1.5f);
    RunFor(0.45f);
    std::vector<int32_t> offsets;
    for (int32_t frame : HitFrames(kAttack)) offsets.push_back(frame - start);
    EXPECT_EQ(offsets, (std::vector<int32_t>{12, 18}));  // 0.3 / 1.5 and 0.45 / 1.5
    EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Idle);
}

TEST_F(HeroStatesTest, SwingTimingNeverDividesByZero) {
    using Skill = HeroState_Skill;
    struct Case {
        const char* name;
        float end, scale;
        bool isDefault;
        float coolTime;
        float duration, timeScale;
    };
    // An interval of 0.5 leaves 0.4, so 0.6 / 0.4 = 1.5. Intervals of 0.1 and 0 leave 0 and -0.1;
    // both are raised to 0.05, which gives 0.6 / 0.05 = 12. With 1.0 there is 0.9 to fill and
    // nothing changes.
    const Case cases[] = {
        {"plain", 0.6f, 1.0f, true, 1.0f, 0.6f, 1.0f},
        {"sped up", 0.6f, 1.0f, true, 0.5f, 0.4f, 1.5f},
        {"active skills are never sped up", 0.6f, 1.0f, false, 0.1f, 0.6f, 1.0f},
        {"interval at the margin: the shortest swing", 0.6f, 1.0f, true, 0.1f, 0.05f, 12.0f},
        {"interval below the margin", 0.6f, 1.0f, true, 0.0f, 0.05f, 12.0f},
        {"a track at speed 0 plays as 1", 0.6f, 0.0f, false, 1.0f, 0.6f, 1.0f},
        {"a track at speed 0, sped up", 0.6f, 0.0f, true, 0.5f, 0.4f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = Skill::TimingOf(c.end, c.scale, c.isDefault, c.coolTime);
        EXPECT_NEAR(t.duration, c.duration, 1e-5);
        EXPECT_NEAR(t.timeScale, c.timeScale, 1e-4);
        EXPECT_TRUE(std::isfinite(t.duration) && std::isfinite(t.timeScale));
    }
}

// The timer can be below 0 when a swing starts. Idle carries that lateness into the next wait, so
// a late swing is followed by a shorter pause; Move drops it and starts a full interval.
TEST_F(HeroStatesTest, IdleAddsTheIntervalToTheTimerWhileMoveSetsIt) {
    struct Case {
        const char* name;
        EHeroState from;
        float timer;
        float expected;  // after the frame's countdown (1/60 s) and the swing's start
    };
    const float dt = 1.0f / 60.0f;
    // -0.3 - 1/60 + 1 gives 0.683. From -2.0 the sum is about -1.017, and the floor at 0 keeps a
    // long idle time from buying several swings in a row.
    const Case cases[] = {
        {"idle, a little late", EHeroState::Idle, -0.3f, -0.3f - dt + 1.0f},
        {"idle, very late: raised to 0", EHeroState::Idle, -2.0f, 0.0f},
        {"move", EHeroState::Move, -0.3f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hero* hero = SpawnHero(Normal(), ECampType::Player, 0.0f);
        Monster* target = MonsterAt(0.5f);
        hero->pFsm().ChangeState(c.from, true);
        hero->pAttRemainTime(c.timer);
        driver.RunFrame(dt);
        EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Skill);
        EXPECT_NEAR(hero->pAttRemainTime(), c.expected, 1e-5);
        hero->Despawn();
        target->Despawn();
    }
}

TEST_F(HeroStatesTest, AHeroWalksUpToTheNearestEnemyAndStopsJustShortOfIt) {
    Hero* hero = SpawnHero(Normal(), ECampType::Player, 0.0f);
    hero->pStatus()->pAttRange(0.1f);
    Monster* far = MonsterAt(0.9f);
    driver.RunFrames(1);
    EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Move);
    RunFor(0.3f);
    EXPECT_NEAR(hero->pPos().x, 0.3f, 0.03f);  // move speed 1
    EXPECT_EQ(hero->pCurAnimType(), ECharacterAnimType::Walk);
    far->Despawn();
    driver.RunFrames(2);
    EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Idle);
}

TEST_F(HeroStatesTest, WithTheOptionOffAlliesNeverFireTheirActiveSkillButOpponentsDo) {
    struct Case {
        const char* name;
        ECampType camp;
        bool option;
        bool fires;
    };
    const Case cases[] = {
        {"ally, option off", ECampType::Player, false, false},
        {"ally, option on", ECampType::Player, true, true},
        {"partner, option off", ECampType::InfinityPartner, false, false},
        {"opponent, option off", ECampType::PVPEnemy, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetAutoSkill(c.option);
        _hits.hits.clear();
        Hero* hero = SpawnHero(Ego(EJobType::Cleric, kCoolTime), c.camp, 0.0f);
        // A partner is spawned running in; from Idle it is the option that decides, not the dash.
        if (c.camp == ECampType::InfinityPartner) hero->ChangeStateToIdle();
        RunFor(0.5f);
        EXPECT_EQ(_hits.CountOf(kCoolTime) > 0, c.fires);
        if (c.fires) {
            // The side's countdown restarts, so the next automatic skill waits for it.
            const float left = c.camp == ECampType::PVPEnemy ? Heroes()->pAutoSkillRemainTime_Enemy()
                                                             : Heroes()->pAutoSkillRemainTime_Ally();
            EXPECT_NEAR(left, kAutoSkillSpacing - 0.5f, 0.05f);
        }
        hero->Despawn();
        // The countdowns belong to the manager and outlive the hero. The 1.5 s left over would
        // hold back the next case's skill, and a case that expects no skill would then pass for
        // the wrong reason.
        Heroes()->pAutoSkillRemainTime_Ally(0);
        Heroes()->pAutoSkillRemainTime_Enemy(0);
    }
}

TEST_F(HeroStatesTest, AnHpOnSkillWaitsUntilSomeStandingHeroOfTheSideIsHurt) {
    SetAutoSkill(true);
    Hero* healer = SpawnHero(Ego(EJobType::Cleric, kHpOn), ECampType::Player, 0.0f, false, 0);
    Hero* friendHero = SpawnHero(Normal(), ECampType::Player, -0.2f, false, 1);
    Hero* down = SpawnHero(Normal(), ECampType::Player, -0.4f, false, 2);
    // An opponent's wound is not the side's.
    Hero* opponent = SpawnHero(Ego(EJobType::Knight, kRangeOn), ECampType::PVPEnemy, 20.0f);
    opponent->ChangeStateToNothing();
    opponent->Damage(50);
    down->Damage(50);
    // Hurt and then down: a hero that no longer stands does not call for the skill.
    down->DoDie(false, false);
    RunFor(0.3f);
    EXPECT_EQ(_hits.CountOf(kHpOn), 0u);
    friendHero->Damage(1);
    RunFor(0.6f);
    EXPECT_EQ(_hits.CountOf(kHpOn), 2u);  // both hits of the one skill
    EXPECT_GT(healer->pActiveRemainTime(), 0);
}

TEST_F(HeroStatesTest, ARangeOnSkillFiresWhenAnEnemyIsInRange) {
    SetAutoSkill(true);
    Hero* hero = SpawnHero(Ego(EJobType::Tank, kRangeOn), ECampType::Player, 0.0f);
    RunFor(0.3f);
    EXPECT_EQ(_hits.CountOf(kRangeOn), 0u);
    MonsterAt(0.5f);
    driver.RunFrames(1);
    EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Skill);
    EXPECT_EQ(_hits.CountOf(kRangeOn), 1u);  // the event at 0
}

TEST_F(HeroStatesTest, EachJobButTheSquireRevivesOncePerCampWithItsAbility) {
    struct Case {
        EJobType job;
        EBuffType kind;
        bool revives;
    };
    // The Squire is handed the Knight's buff, which does revive a Knight, and must still die: the
    // job decides as well as the buff.
    const Case cases[] = {
        {EJobType::Knight, EBuffType::Weapon_Ability_Revival_Knight, true},
        {EJobType::Wizard, EBuffType::Weapon_Ability_Revival_Magic, true},
        {EJobType::Cleric, EBuffType::Weapon_Ability_Revival_Priest, true},
        {EJobType::Tank, EBuffType::Weapon_Ability_Revival_Tank, true},
        {EJobType::Squire, EBuffType::Weapon_Ability_Revival_Knight, false},
    };
    // Whether a revival is still available is kept in statics, not in the hero, so one spent
    // earlier in the same process would make these cases fail.
    Buff_AB_Revival_Tank::InitIsAbleToRevive();
    Buff_AB_Revival_Knight::InitIsAbleToRevive();
    Buff_AB_Revival_Magic::InitIsAbleToRevive();
    Buff_AB_Revival_Priest::InitIsAbleToRevive();
    for (const Case& c : cases) {
        SCOPED_TRACE(Table_Enums::EnumName(c.job));
        _hits.deaths.clear();
        auto weapon = c.job == EJobType::Squire ? std::shared_ptr<WeaponInfo>(Normal())
                                                : std::shared_ptr<WeaponInfo>(Ego(c.job, kRangeOn));
        Hero* hero = SpawnHero(weapon, ECampType::Player, 0.0f);
        // The parameter is the share of the maximum HP given back: 0.25 of 100 is the 25 checked
        // below.
        ASSERT_NE(GiveBuff(hero, c.kind, 0.25f), nullptr);
        // More than the 100 HP there are; HP stops at 0 instead of going to -50.
        hero->Damage(150);
        if (!c.revives) {
            EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Die);
            EXPECT_EQ(_hits.deaths.size(), 1u);
            EXPECT_TRUE(hero->pBuffs()->pBuffs().empty());
            hero->Despawn();
            continue;
        }
        EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Revive);
        EXPECT_TRUE(hero->IsDown());
        EXPECT_FALSE(hero->IsDied());
        // A revival is no death to the listeners: the hero counts as down but not as died, and
        // OnCharacterDie waits for the final one.
        EXPECT_TRUE(_hits.deaths.empty());
        RunFor(0.9f);
        // Still 0 at 0.9 s and paid out by 1.1 s: the HP comes at the end of the revival, not bit
        // by bit.
        EXPECT_EQ(hero->pStatus()->_hp, 0);
        RunFor(0.2f);
        EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Idle);
        EXPECT_EQ(hero->pStatus()->_hp, 25);
        // The camp's revival of this job is spent: the next death is final.
        hero->Damage(100);
        EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Die);
        EXPECT_EQ(_hits.deaths, std::vector<const Character*>{hero});
        // Another camp still has its own.
        Hero* opponent = SpawnHero(Ego(c.job, kRangeOn), ECampType::PVPEnemy, 5.0f);
        ASSERT_NE(GiveBuff(opponent, c.kind, 0.5f), nullptr);
        opponent->Damage(150);
        EXPECT_EQ(opponent->GetCurrentStateID(), EHeroState::Revive);
        hero->Despawn();
        opponent->Despawn();
    }
}

// The HP is paid on leaving the Revive state, also when another state cuts it short; otherwise an
// order given during the revival would leave a hero standing without it.
TEST_F(HeroStatesTest, AnInterruptedRevivalStillGivesItsHpBack) {
    Hero* hero = SpawnHero(Normal(), ECampType::Player, 0.0f);
    hero->pStatus()->_hp = 10;
    hero->pFsm().ChangeState(EHeroState::Revive, true, {0.5f, std::string("Test/Revive")});
    RunFor(0.5f);
    hero->ChangeStateToNothing();
    // 10 + 0.5 * 100. The share is added to the HP the hero still had.
    EXPECT_EQ(hero->pStatus()->_hp, 60);
    RunFor(1.0f);
    EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Nothing);
    // Never above the maximum.
    hero->pFsm().ChangeState(EHeroState::Revive, true, {0.75f, std::string()});
    hero->ChangeStateToIdle();
    // 60 + 75 would be 135; the maximum is 100.
    EXPECT_EQ(hero->pStatus()->_hp, 100);
}

TEST_F(HeroStatesTest, TheDashEndsWhenTheFirstEnemyIsNearOrNoneIsLeft) {
    struct Case {
        const char* name;
        float enemyX;  // NaN: no enemy
        float stopX;
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    // The hero starts at 0. With an enemy at 1.5 it stops when 1.0 remains, at 0.5; with one at 10
    // it covers 0.8 s at dash speed; with none it does not leave its place.
    const Case cases[] = {
        {"an enemy comes within 1.0", 1.5f, 0.5f},
        {"the dash time runs out first", 10.0f, 0.8f * HeroState_Run::kSpeed},
        {"no enemy at all", none, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Monster* enemy = std::isnan(c.enemyX) ? nullptr : MonsterAt(c.enemyX);
        Hero* hero = SpawnHero(Normal(), ECampType::Player, 0.0f, true);
        hero->pStatus()->pAttRange(0.1f);  // no swing when the dash ends
        ASSERT_EQ(hero->GetCurrentStateID(), EHeroState::Run);
        float x = hero->pPos().x;
        // x is read before the frame runs, so it keeps the place where the dash ended and not the
        // first step of the state after it. The limit of 120 frames, 2 s, stops the loop if the
        // dash does not end.
        for (int i = 0; i < 120 && hero->GetCurrentStateID() == EHeroState::Run; ++i) {
            x = hero->pPos().x;
            driver.RunFrame();
        }
        EXPECT_NE(hero->GetCurrentStateID(), EHeroState::Run);
        EXPECT_NEAR(x, c.stopX, 0.05f);
        hero->Despawn();
        if (enemy) enemy->Despawn();
    }
}

TEST_F(HeroStatesTest, ControlEffectsHoldTheHeroUntilTheyEnd) {
    Hero* hero = SpawnHero(Normal(), ECampType::Player, 0.0f);
    // The 1.0 is no duration: the fixture's stun ignores its parameters and lasts until it is
    // removed.
    Buff* stun = GiveBuff(hero, EBuffType::Stun, 1.0f);
    ASSERT_NE(stun, nullptr);
    hero->ControlCC();
    RunFor(0.3f);
    EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::ControlCC);
    EXPECT_EQ(hero->pCurAnimType(), ECharacterAnimType::Freeze);
    // Stands for a speed left over from the hold; going back to Idle has to restore 1, or the hero
    // would go on in slow motion.
    hero->pAnimator()->SetTimeScale(0.5f);
    hero->pBuffs()->Remove(stun);
    driver.RunFrames(2);
    EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Idle);
    EXPECT_FLOAT_EQ(hero->pAnimator()->timeScale(), 1.0f);
    // A down hero is never held.
    hero->DoDie(false, false);
    GiveBuff(hero, EBuffType::Stun, 1.0f);
    hero->ControlCC();
    EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Die);
}

}  // namespace

namespace {

// Four heroes start from the same place, so what separates them is the order each was given.
// Forward uses the weapon's move speed, while a retreat uses the dash speed in the other
// direction.
TEST_F(HeroStatesTest, ModeOrdersMoveTheHeroAndEscapeRunsOnUnscaledTime) {
    Hero* forward = SpawnHero(Normal(), ECampType::Player, 0.0f, false, 0);
    Hero* retreat = SpawnHero(Normal(), ECampType::Player, 0.0f, false, 1);
    Hero* still = SpawnHero(Normal(), ECampType::Player, 0.0f, false, 2);
    Hero* escape = SpawnHero(Normal(), ECampType::Player, 0.0f, false, 3);
    forward->ChangeStateToForward();
    retreat->DoRetreat();
    still->ChangeStateToNothing();
    escape->DoEscape();
    RunFor(0.5f);
    EXPECT_NEAR(forward->pPos().x, 0.5f, 0.03f);  // move speed 1
    EXPECT_NEAR(retreat->pPos().x, -0.5f * HeroState_Run::kSpeed, 0.05f);
    EXPECT_EQ(retreat->pDirection(), -1);
    EXPECT_FLOAT_EQ(still->pPos().x, 0.0f);
    // The escape goes on while the game is paused, and the hero is not down.
    engine::Time::SetTimeScale(0);
    RunFor(0.1f);
    EXPECT_NEAR(escape->gameObject()->localScale().x, 0.0f, 1e-4);
    EXPECT_FALSE(escape->IsDown());
    EXPECT_EQ(escape->GetCurrentStateID(), EHeroState::Escape);
    engine::Time::SetTimeScale(1);
    EXPECT_FALSE(Log().Contains(engine::log::Level::Error, ""));
}

TEST_F(HeroStatesTest, TheSkillRangeMarkerShowsAtTheCappedRangeAndFades) {
    Hero* hero = SpawnHero(Ego(EJobType::Wizard, kRangeOn), ECampType::Player, 0.0f);
    engine::SceneObject* marker = hero->pEffectSkillRange();
    ASSERT_NE(marker, nullptr);
    auto* sprite = marker->GetComponentInChildren<engine::SpriteRenderer>(true);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->color().a, 0.0f);
    struct Case {
        float rate;
        float x;
    };
    // Range 1 grown by the rate, never past the skill's maximum of 8.
    for (const Case& c : {Case{0.5f, 1.5f}, Case{20.0f, 8.0f}}) {
        hero->pStatus()->pSkillRangeRate(c.rate);
        hero->ShowActiveRangeEffect();
        engine::Time::SetTimeScale(0);  // fades run on unscaled time
        RunFor(0.25f);
        engine::Time::SetTimeScale(1);
        // 1 * (1 + 0.5) = 1.5; with a rate of 20 it would be 21 and is held at 8.
        EXPECT_FLOAT_EQ(marker->localPosition().x, c.x);
        EXPECT_FLOAT_EQ(sprite->color().a, 1.0f);
        hero->ShowActiveRangeEffect();  // already shown: nothing moves
        EXPECT_FLOAT_EQ(marker->localPosition().x, c.x);
        hero->HideActiveRangeEffect();
        RunFor(0.25f);
        EXPECT_FLOAT_EQ(sprite->color().a, 0.0f);
    }
}

TEST_F(HeroStatesTest, AnySkinChangeRebuildsTheBodyOfEverySpawnedHero) {
    Hero* a = SpawnHero(Normal(), ECampType::Player, 0.0f, false, 0);
    Hero* b = SpawnHero(Ego(EJobType::Tank), ECampType::PVPEnemy, 3.0f);
    engine::SceneObject* bodyA = a->pGbjResource();
    engine::SceneObject* bodyB = b->pGbjResource();
    ASSERT_NE(bodyA, nullptr);
    // No skin is named and the camps differ, yet both bodies are replaced: a spawned hero rebuilds
    // on this message without asking whom it concerns.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangeHeroSkin(nullptr, 4));
    EXPECT_NE(a->pGbjResource(), nullptr);
    EXPECT_NE(a->pGbjResource(), bodyA);
    EXPECT_NE(b->pGbjResource(), bodyB);
    b->Despawn();
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangeHeroSkin(nullptr, 4));
    EXPECT_EQ(b->pGbjResource(), nullptr);  // a pooled hero no longer listens
}

}  // namespace

namespace {

TEST_F(HeroStatesTest, APlacedSkinGivesItsHeroTheSkinsBodyAndAnEmptiedSlotTheJobsOwn) {
    Hero* hero = SpawnHero(Normal(), ECampType::Player, 0.0f, false, 0);
    ASSERT_NE(hero->pGbjResource(), nullptr);
    // The address is kept only for comparison and the name is copied, because the object itself is
    // replaced by the change.
    const void* own = hero->pGbjResource();
    const std::string ownName = hero->pGbjResource()->name();
    auto& game = GameData::Instance();
    if (!_137_Skins::GetItem(137001, false)) {
        _137_Skins::Values row{};
        row._key = 137001;
        row._star_grade = 1;
        row._skin_template_path2 = "Objects/Skins/137001";
        ASSERT_TRUE(_137_Skins::Add(row).ok());
    }
    ASSERT_NE(_137_Skins::GetItem(137001), nullptr);
    SkinData skin;
    // Two ids are linked here: skin_id is what the formation slot refers to, item_id is the key of
    // the table row with the body's path.
    skin.skin_id = 4;
    skin.item_id = 137001;
    game._skins.push_back(skin);
    game._skin_formation.slot1_skin_id = 4;
    // The formation's slot 1 is the hero of equip slot 0; it is filled in before the message goes
    // out.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangeHeroSkin(_137_Skins::GetItem(137001), 1));
    ASSERT_EQ(hero->pSkin(), _137_Skins::GetItem(137001));
    const void* worn = hero->pGbjResource();
    ASSERT_NE(worn, nullptr) << "the skin's body has a template";
    EXPECT_NE(worn, own);
    EXPECT_TRUE(engine::resources::HasTemplate("Objects/Skins/137001"));

    // 0 in the formation means an empty slot, so the hero falls back to its job's body.
    game._skin_formation.slot1_skin_id = 0;
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangeHeroSkin(nullptr, 1));
    EXPECT_EQ(hero->pSkin(), nullptr);
    ASSERT_NE(hero->pGbjResource(), nullptr);
    EXPECT_NE(hero->pGbjResource(), worn);
    // The rebuilt body is a new object, so the look is recognized by name, not by address.
    EXPECT_EQ(hero->pGbjResource()->name(), ownName) << "the job's own look";
}

}  // namespace
