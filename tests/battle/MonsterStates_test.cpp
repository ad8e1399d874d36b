// Monsters against real heroes: arrival, the walk up and the strike, the choice between
// the active skill and the attack, the hit events of a skill animation, control
// effects, the portal's burst, and every kind's death with its ending.
#include <cmath>
#include <vector>

#include "HeroFixture.h"
#include "battle/DropItemManager.h"
#include "battle/Monster.h"
#include "battle/MonsterArt.h"
#include "battle/MonsterInfo.h"
#include "battle/MonsterManager.h"
#include "battle/MonsterStates.h"
#include "core/TimeScaler.h"
#include "tables/_104_enemy.h"

namespace monster_states_test {
namespace {

using hero_test::HeroWorld;
using Table_Enums::EBuffType;
using Table_Enums::EEnemyType;
using Table_Enums::EItemType;
using Table_Enums::EJobType;

// The body the fixture's monsters carry. Its hits:
//   "Attack" 0.8 s, a hit at 0.4      "Skill" 1.0 s, hits at 0 and 0.5
//   "Close" 0.15 s, hits at 0.01, 0.02 and 0.03
const char* kMonsterSkeleton = R"({
  "skeleton": "TestMonster",
  "bones": [{"name": "root"}, {"name": "bottom", "parent": "root"},
            {"name": "body_center", "parent": "root", "y": 0.3}, {"name": "top", "parent": "root", "y": 0.7}],
  "slots": [],
  "animations": [
    {"name": "idle", "duration": 1.0}, {"name": "walk", "duration": 0.8}, {"name": "down", "duration": 0.6},
    {"name": "freeze", "duration": 0.3},
    {"name": "Attack", "duration": 0.8, "events": [{"name": "hit", "time": 0.4}]},
    {"name": "Skill", "duration": 1.0, "events": [{"name": "hit", "time": 0.0}, {"name": "hit", "time": 0.5}]},
    {"name": "Close", "duration": 0.15,
     "events": [{"name": "hit", "time": 0.01}, {"name": "hit", "time": 0.02}, {"name": "hit", "time": 0.03}]}
  ]})";

// Damage messages against heroes, with the frame they came in.
struct Strikes : ObserverSystem::Listener {
    std::vector<int64_t> frames;
    std::vector<double> times;
    // The target is read as a Character and then tested for Hero, so damage dealt to monsters is
    // passed over. Both vectors grow together, one entry for each damage message that counts.
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        const auto* d = msg.As<ObserverSystem::Msg::OnDamage>();
        if (!d || !dynamic_cast<const Hero*>(static_cast<const Character*>(d->_target))) return;
        frames.push_back(engine::Time::frameCount());
        times.push_back(engine::Time::time());
    }
};

// Adds hand-made enemy rows, a monster manager and a drop manager to the hero world, and takes
// over the ticking of the monsters. The tests then only run frames and read states, positions and
// the strikes recorded on heroes.
class MonsterFight : public HeroWorld {
protected:
    static constexpr int32_t kFoe = 9104001;
    static constexpr int32_t kTripleFoe = 9104002;
    static constexpr int32_t kBoss = 9104101;
    static constexpr int32_t kMine = 9104901;
    static constexpr int32_t kNoReach = 9104003;  // reaches nobody: walks up and waits
    // The fixture's "Close" skill; this body plays it as three hits in a flash.
    static constexpr int32_t kTriple = kClose;

    void SetUp() override {
        // The base set-up comes first, because the loop below changes skill rows that must already
        // exist.
        HeroWorld::SetUp();
        MakeLane()->Init(nullptr, false);
        // Hits that take the attacker's attack off the nearest opponent.
        for (int32_t key : {kAttack, kRangeOn, kTriple}) {
            auto* skill = _106_skill::GetItem(key);
            ASSERT_NE(skill, nullptr);
            skill->_target = Table_Enums::ETarget_Type::Enys;
            skill->_range_type = Table_Enums::Range_Type::Att;
            for (int32_t level = 0; level < 2; ++level) {
                auto* row = _107_skill_level::GetItem(key * 10 + level);
                ASSERT_NE(row, nullptr);
                row->_value = 1;
                row->_hit_count = 1;
                row->_target_count = 1;
            }
        }
        Enemy(kFoe, EEnemyType::Normal, kAttack);
        Enemy(kTripleFoe, EEnemyType::Normal, kTriple);
        // The only row with an active skill: kRangeOn, with a cool-down of 12, which the cool-down
        // test measures against.
        Enemy(kBoss, EEnemyType::Boss, kAttack, kRangeOn, 12);
        Enemy(kMine, EEnemyType::Normal, kAttack);
        // With a range of -1 no distance counts as within reach, so this one walks up but finds
        // nobody to strike.
        Enemy(kNoReach, EEnemyType::Normal, kAttack, 0, 0, -1.0f);
        Enemy(Monster::kMazeBoxKey, EEnemyType::MazeBox, kAttack);
        Enemy(Monster::kPortalKey, EEnemyType::Portal, kAttack);
        // SetUp runs before every test, so a body path that already has its template is left as it
        // is.
        for (int32_t key : {kFoe, kTripleFoe, kBoss, kNoReach})
            if (!engine::resources::HasTemplate(MonsterArt::BodyPath(key)))
                engine::resources::RegisterTemplate(MonsterArt::BodyPath(key), [](engine::SceneObject& root) {
                    root.AddComponent<engine::SkeletonAnimation>(hero_test::Skeleton(kMonsterSkeleton));
                });
        scaler = engine::SceneObject::Create("TimeScaler")->AddComponent<TimeScaler>();
        monsters = Monsters();
        drops = engine::SceneObject::Create("DropItemManager")->AddComponent<DropItemManager>();
        // The monsters tick before the update phase of each frame. The slow tick comes about four
        // times a second and keeps the remainder: frames of 0.1 s reach 0.3 on the third, tick
        // once and carry 0.05 over. One frame gives at most one slow tick.
        _tick = std::make_unique<engine::frame::ScopedSystem>("test.monsters.tick",
                                                              engine::frame::Phase::BeforeUpdate, [this] {
                                                                  monsters->Tick();
                                                                  _slow += engine::Time::deltaTime();
                                                                  if (_slow >= 0.25f) {
                                                                      _slow -= 0.25f;
                                                                      monsters->Tick_Slow();
                                                                  }
                                                              });
        // The late ticks run after the late update, the monsters' before the battle's, and the
        // battle's only while there is a BattleManager.
        _late = std::make_unique<engine::frame::ScopedSystem>("test.monsters.late",
                                                              engine::frame::Phase::AfterLateUpdate, [this] {
                                                                  monsters->LateTick();
                                                                  if (auto* b = BattleManager::Instance())
                                                                      b->LateTick();
                                                              });
        // The handler is given a pointer to a member of this fixture, so TearDown must take it out
        // again before the fixture goes.
        ObserverSystem::Handler::RegListner(&strikes, ObserverSystem::EType::OnDamage);
    }
    void TearDown() override {
        ObserverSystem::Handler::RemoveListner(&strikes);
        // Both systems capture this and use the monsters pointer, so they have to stop before the
        // base class takes the world down.
        _tick.reset();
        _late.reset();
        HeroWorld::TearDown();
    }

    static void Enemy(int32_t key, EEnemyType type, int32_t attack, int32_t active = 0, int32_t coolTime = 0,
                      float range = 0.5f) {
        // The row starts value-initialised, so every column not set here is zero. An active skill
        // of 0 means the enemy has none.
        _104_enemy::Values row{};
        row._key = key;
        row._table = 104;
        row._type = type;
        row._shadow = "Shadow";
        row._body = 0.1f;
        row._att_skill = attack;
        row._move_speed = 1.0f;
        row._atk_range = range;
        row._attack = 5;
        row._hp = 30;
        row._attack_speed = 1.0f;
        row._active = active;
        row._cooltime = coolTime;
        ASSERT_TRUE(_104_enemy::Add(row).ok()) << key;
    }
    Monster* Foe(float x, int32_t key = kFoe, bool isBoss = false) {
        Monster* m = monsters->Spawn(key, 0, isBoss, 0);
        EXPECT_NE(m, nullptr);
        // Only x is replaced; y and z stay as the spawn chose them. ApplyPos follows the change,
        // so the new place holds before the first frame runs.
        engine::Vec3 pos = m->pPos();
        pos.x = x;
        m->pPos(pos);
        m->ApplyPos();
        return m;
    }
    // A hero that stands still and takes the hits.
    Hero* Target(float x) {
        Hero* hero = SpawnHero(Ego(EJobType::Knight, 0), ECampType::Player, x);
        // Out of its normal states the hero neither walks nor strikes back, so distances to it
        // stay fixed and the monster lives long enough to be watched.
        hero->ChangeStateToNothing();
        return hero;
    }
    static bool Listed(const Monster* m) {
        // Only pointers are compared and the monster itself is not read, so this may be asked
        // about one that has already left the lane.
        const auto& list = MonsterManager::Instance()->pMonsters();
        return std::find(list.begin(), list.end(), m) != list.end();
    }
    // Frames of dt until `done` holds, at most `limit` seconds; the seconds it took.
    template <class F>
    float Until(F done, float limit, float dt = 1.0f / 60.0f) {
        // The condition is tested before the first frame, so the result is 0 when it already
        // holds. A result of at least the limit means that time ran out, which is why callers
        // compare it with the limit they passed.
        float t = 0;
        while (!done() && t < limit) {
            driver.RunFrame(dt);
            t += dt;
        }
        return t;
    }

    TimeScaler* scaler = nullptr;
    MonsterManager* monsters = nullptr;
    DropItemManager* drops = nullptr;
    Strikes strikes;

private:
    std::unique_ptr<engine::frame::ScopedSystem> _tick, _late;
    float _slow = 0;
};

// Follows the arrival against the clock: after 0.5 + 0.7 = 1.2 s the monster is still in Enter,
// after 1.35 s it is in Idle. The other tests run 1.35 s first for this reason.
TEST_F(MonsterFight, MonstersArriveThenFightWhileTheOtherKindsRest) {
    Monster* foe = Foe(6.0f);
    Monster* doomed = Foe(6.5f);
    monsters->Spawn_Portal(ETeamType::Enemy, 100, 0, -1);
    // The portal is at the front of the list although two monsters were spawned before it, so
    // front() finds it.
    Monster* portal = monsters->pMonsters().front();
    Monster* box = monsters->Spawn_MazeBox({static_cast<int32_t>(EItemType::Gold), 0, 5});
    EXPECT_NE(foe->pGbjSpawnEffect(), nullptr) << "the summoning burst";
    EXPECT_EQ(portal->pGbjSpawnEffect(), nullptr);
    RunFor(0.5f);
    // The row gives 30 HP, so 100 kills in a single blow.
    doomed->Damage(100);  // killed during its arrival
    EXPECT_EQ(doomed->GetCurrentStateID(), EMonsterState::Die);
    RunFor(0.7f);
    EXPECT_EQ(foe->GetCurrentStateID(), EMonsterState::Enter);
    RunFor(0.15f);
    EXPECT_EQ(foe->GetCurrentStateID(), EMonsterState::Idle);
    EXPECT_EQ(portal->GetCurrentStateID(), EMonsterState::Nothing);
    EXPECT_EQ(box->GetCurrentStateID(), EMonsterState::Nothing);
    EXPECT_EQ(portal->pCurAnimType(), ECharacterAnimType::Idle);
    // The end of the arrival must not bring a dead monster back to Idle. By now its body may have
    // left the list or may still be in Die, and both are right.
    EXPECT_TRUE(!Listed(doomed) || doomed->GetCurrentStateID() == EMonsterState::Die)
        << "the switch does nothing";
}

TEST_F(MonsterFight, AMonsterWalksUpToAHeroAndStrikesIt) {
    Hero* hero = Target(1.0f);
    Monster* foe = Foe(4.0f);
    RunFor(1.35f);
    // Half a second of walking at speed 1 covers about 0.5 of the way from 4.0 to 1.0, so the
    // monster is still far from its reach and must be in Move.
    RunFor(0.5f);
    EXPECT_EQ(foe->GetCurrentStateID(), EMonsterState::Move);
    EXPECT_LT(foe->pPos().x, 4.0f);
    EXPECT_EQ(foe->pCurAnimType(), ECharacterAnimType::Walk);
    RunFor(4.0f);
    EXPECT_GT(foe->pPos().x, hero->pPos().x);
    // The bound is 1.0 + 0.5 + 0.2 + 0.05 = 1.75, where 0.5 is the range in the enemy's row. From
    // 4.0 that is a walk of some 2.3 s, which leaves time for at least one swing with its hit at
    // 0.4 s.
    EXPECT_LT(foe->pPos().x, hero->pPos().x + 0.5f + 0.2f + 0.05f) << "stopped within its reach";
    EXPECT_FALSE(strikes.frames.empty());
    EXPECT_LT(hero->pStatus()->_hp, hero->pStatus()->pHpMax_Cal());
}

TEST_F(MonsterFight, AMonsterOutOfReachStopsJustShortOfTheHero) {
    Hero* hero = Target(1.0f);
    Monster* foe = Foe(2.0f, kNoReach);
    RunFor(4.0f);
    EXPECT_EQ(foe->GetCurrentStateID(), EMonsterState::Move) << "it keeps looking every frame";
    // The walk ends at 1.0 + 0.05 = 1.05. It takes about a second after the arrival, so the
    // monster has long been standing there when the 4 s are over. The state stays Move while the
    // animation is Idle.
    EXPECT_NEAR(foe->pPos().x, hero->pPos().x + 0.05f, 1e-5);
    EXPECT_EQ(foe->pCurAnimType(), ECharacterAnimType::Idle);
    EXPECT_TRUE(strikes.frames.empty());
}

TEST_F(MonsterFight, TheActiveSkillGoesFirstAndTheAttackOneIntervalLater) {
    Target(1.0f);
    // At 0.3 from the hero the boss stands within its range of 0.5, so it can use a skill as soon
    // as it has arrived.
    Monster* boss = Foe(1.3f, kBoss, true);
    EXPECT_LT(Until([&] { return boss->GetCurrentStateID() == EMonsterState::Skill; }, 3.0f), 3.0f);
    // More than 11.5 of the 12 s left means that the cool-down has just restarted, so the skill
    // now playing is the active one.
    EXPECT_GT(boss->pActiveSkillRemainTime(), 11.5);
    const float interval = boss->pStatus()->pAttSpeed_CoolTime();
    EXPECT_NEAR(boss->pAttRemainTime(), interval, 0.05f) << "the attack's cool-down restarts too";
    const double activeLeft = boss->pActiveSkillRemainTime();
    // The first skill has to end before the next is awaited; otherwise the second wait would
    // return at once, still inside the first.
    Until([&] { return boss->GetCurrentStateID() == EMonsterState::Idle; }, 3.0f);
    const float waited = Until([&] { return boss->GetCurrentStateID() == EMonsterState::Skill; }, 5.0f);
    // Using the active skill again would have put its cool-down back to 12. A smaller value than
    // before shows that this time the basic attack was chosen, and more than 8 left shows that it
    // came within 4 s.
    EXPECT_LT(boss->pActiveSkillRemainTime(), activeLeft) << "the basic attack this time";
    EXPECT_GT(boss->pActiveSkillRemainTime(), 8.0);
    EXPECT_LE(boss->pAttRemainTime(), interval + 1e-4f);
    (void)waited;
    // The bar shows the skill's cool-down: about (12 - elapsed) / 12 hidden.
    ASSERT_NE(boss->pMonsterInfo(), nullptr);
    EXPECT_NEAR(boss->pMonsterInfo()->pCoolTimeClip(), boss->pActiveSkillRemainTime() / 12.0, 0.01);
}

TEST_F(MonsterFight, HitEventsFireOnePerFrameAndTheRestAtTheEnd) {
    Target(1.0f);
    Monster* foe = Foe(1.3f, kTripleFoe);
    RunFor(1.35f);
    // The foe stands in reach and may have struck since its arrival, so the record is emptied
    // before the measured skill starts.
    strikes.frames.clear();
    foe->pFsm().ChangeState(EMonsterState::Skill, true, {kTriple, 0});
    const int64_t start = engine::Time::frameCount();
    // The first frame of 0.1 s passes all three hit times, 0.01, 0.02 and 0.03, yet fires only
    // one. The second passes the end of the 0.15 s animation, fires the next and then the one left
    // over. The third must add nothing, hence exactly three strikes.
    driver.RunFrame(0.1f);
    driver.RunFrame(0.1f);
    driver.RunFrame(0.1f);
    ASSERT_EQ(strikes.frames.size(), 3u);
    EXPECT_EQ(strikes.frames[0], start + 1) << "the first frame after the start";
    EXPECT_EQ(strikes.frames[1], start + 2);
    EXPECT_EQ(strikes.frames[2], start + 2) << "what is left fires at the end";
}

TEST_F(MonsterFight, AnAttackSpeedReductionSlowsTheSwingAndItsHit) {
    Target(1.0f);
    Monster* foe = Foe(1.3f);
    RunFor(1.35f);
    // A reduction of 0.3 leaves 0.7 of the speed, so the hit at 0.4 s comes at about 0.571 s and
    // the 0.8 s swing lasts about 1.143 s. The tolerance of 0.035 is roughly two frames.
    foe->pStatus()->pAttSpeedReduceRate(0.3f);
    strikes.times.clear();
    const double start = engine::Time::time();
    foe->pFsm().ChangeState(EMonsterState::Skill, true, {kAttack, 0});
    const float took = Until([&] { return foe->GetCurrentStateID() != EMonsterState::Skill; }, 3.0f);
    ASSERT_FALSE(strikes.times.empty());
    EXPECT_NEAR(strikes.times[0] - start, 0.4 / 0.7, 0.035);
    EXPECT_NEAR(took, 0.8f / 0.7f, 0.035f);
    // The animator's time scale belongs to the skill only while it plays. Left at 0.7, it would
    // slow the animations that follow.
    EXPECT_FLOAT_EQ(foe->pAnimator()->state().GetCurrent(0)->timeScale(), 1.0f) << "speed given back";
}

TEST_F(MonsterFight, AStunnedMonsterFreezesAndComesBackWithinAFrame) {
    Monster* foe = Foe(6.0f);
    RunFor(1.35f);
    const float parameters[] = {1, 0};  // lands for sure
    Buff* stun = foe->pBuffs()->Add(0, EBuffType::Stun, parameters, 0);
    ASSERT_NE(stun, nullptr);
    // ControlCC goes by the control buffs on the monster, so the stun must be added first; without
    // one it would lead to Idle.
    foe->ControlCC();
    RunFor(0.1f);
    EXPECT_EQ(foe->GetCurrentStateID(), EMonsterState::ControlCC);
    EXPECT_EQ(foe->pCurAnimType(), ECharacterAnimType::Freeze);
    // ControlCC is not called again after the removal: the state has to notice by itself that the
    // buff is gone, and has one frame to do so.
    foe->pBuffs()->Remove(stun);
    driver.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(foe->GetCurrentStateID(), EMonsterState::Idle);
}

TEST_F(MonsterFight, ThePortalBurstsWhenAWaveComesOut) {
    monsters->Spawn_Portal(ETeamType::Enemy, 100, 0, -1);
    Monster* portal = monsters->pMonsters().front();
    RunFor(1.35f);
    portal->PlayPortalSpawnAnim();
    EXPECT_EQ(portal->GetCurrentStateID(), EMonsterState::Portal_Spawn);
    // The burst is still playing at 0.9 s and over at 1.1 s. It then returns to Nothing, the state
    // a portal rests in after its arrival, and not to Idle.
    RunFor(0.9f);
    EXPECT_EQ(portal->GetCurrentStateID(), EMonsterState::Portal_Spawn);
    RunFor(0.2f);
    EXPECT_EQ(portal->GetCurrentStateID(), EMonsterState::Nothing);
    EXPECT_EQ(portal->pCurAnimType(), ECharacterAnimType::Idle);
}

TEST_F(MonsterFight, ADeathDropsTheRewardsAndTheBodyFadesAway) {
    Monster* foe = Foe(6.0f);
    foe->AddReward(EItemType::Gold, 40, true);
    foe->AddReward(EItemType::Soul, 3, true);
    RunFor(1.35f);
    foe->DoDie();
    size_t live = 0;
    // The manager's list may hold items that are not on the lane, so only the spawned ones count.
    for (auto* item : drops->pDropItems()) live += item->pIsSpawned() ? 1 : 0;
    EXPECT_GE(live, 2u) << "gold and soul on the lane";
    EXPECT_FALSE(foe->pMonsterInfo()->gameObject()->activeSelf()) << "the bar hides at once";
    EXPECT_EQ(foe->pCurAnimType(), ECharacterAnimType::Die);
    // The numbers fit the 0.6 s "down" animation followed by a fade of 0.5 s: at 0.85 s the fade
    // is at 0.25 / 0.5, and at 1.1 s it is over. The next check at 1.2 s therefore finds the body
    // gone.
    RunFor(0.85f);
    ASSERT_TRUE(Listed(foe));
    EXPECT_NEAR(foe->pAnimator()->skeleton().alpha(), 0.5f, 0.1f) << "halfway through the fade";
    RunFor(0.35f);
    EXPECT_FALSE(Listed(foe));
    EXPECT_TRUE(foe->IsDied()) << "a despawned monster counts as dead";
    // One death gives one message, even though the monster passes through both DoDie and the
    // despawn.
    ASSERT_EQ(_hits.deaths.size(), 1u);
    EXPECT_EQ(_hits.deaths[0], foe);
}

TEST_F(MonsterFight, EachKindLeavesTheLaneItsOwnWay) {
    monsters->Spawn_Portal(ETeamType::Enemy, 100, 0, -1);
    Monster* portal = monsters->pMonsters().front();
    Monster* box = monsters->Spawn_MazeBox({static_cast<int32_t>(EItemType::Gold), 0, 5});
    RunFor(1.35f);
    portal->DoDie();
    box->DoDie();
    // The portal fades from the start, without a death animation before it: 1 - 0.3 / 0.5 = 0.4.
    // At 0.55 s it has left while the box is still there, and at 0.85 s the box has left too.
    RunFor(0.3f);
    EXPECT_NEAR(portal->pAnimator()->skeleton().alpha(), 0.4f, 0.1f);
    RunFor(0.25f);
    EXPECT_FALSE(Listed(portal)) << "half a second of fading";
    EXPECT_TRUE(Listed(box));
    RunFor(0.3f);
    EXPECT_FALSE(Listed(box)) << "after its opening";

    // The mine block leaves at once; the mine mode hears of it after it left the list.
    monsters->Spawn_Mine(kMine, 0, 10, 10, {5, 0, 0.2f}, true);
    Monster* mine = monsters->pMonsters().front();
    struct Seen : ObserverSystem::Listener {
        // Starts as true, so the check below also fails if the death message does not come at all.
        bool listed = true;
        void OnEvent(const ObserverSystem::Msg::Base& msg) override {
            if (msg.As<ObserverSystem::Msg::OnCharacterDie>()) listed = MonsterFight::Listed(mine);
        }
        const Monster* mine = nullptr;
    } seen;
    seen.mine = mine;
    ObserverSystem::Handler::RegListner(&seen, ObserverSystem::EType::OnCharacterDie);
    // The block has 10 HP and exactly 0 would leave it standing, so the blow is one point more.
    // The listener is removed right after this call, so the message must be sent within it.
    mine->Damage(11);
    ObserverSystem::Handler::RemoveListner(&seen);
    EXPECT_FALSE(seen.listed);
    EXPECT_FALSE(Listed(mine));
}

TEST_F(MonsterFight, ABossDeathFreezesTheGameThenPlaysInSlowMotion) {
    Monster* boss = Foe(6.0f, kBoss, true);
    RunFor(1.35f);
    boss->DoDie();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    // The freeze is measured in real time, as game time stands still at scale 0. At 0.45 s it
    // still holds, and at 0.55 s the slow motion has begun at about 0.1.
    RunFor(0.45f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "frozen for half a second of real time";
    EXPECT_TRUE(Listed(boss));
    RunFor(0.1f);
    EXPECT_NEAR(engine::Time::timeScale(), 0.1f, 0.05f);
    // This is 2.05 s after the death, in the middle of the return to full speed. At 3.65 s the
    // scale is 1 again, and at 5.65 s the body has left the lane.
    RunFor(1.5f);
    EXPECT_GT(engine::Time::timeScale(), 0.3f);
    EXPECT_LT(engine::Time::timeScale(), 0.8f) << "easing back";
    RunFor(1.6f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    RunFor(2.0f);
    EXPECT_FALSE(Listed(boss));
}

TEST_F(MonsterFight, CuttingABossEndingShortNeverLeavesTheGameFrozen) {
    enum class Cut { LaneReset, Reinitialised, Despawned };
    for (Cut cut : {Cut::LaneReset, Cut::Reinitialised, Cut::Despawned}) {
        SCOPED_TRACE(static_cast<int>(cut));
        Monster* boss = Foe(6.0f, kBoss, true);
        RunFor(1.35f);
        boss->DoDie();
        RunFor(0.2f);
        // At 0.2 s the freeze of half a second is still on, so each cut falls in the phase where a
        // pause left behind would stop the game for good.
        ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
        switch (cut) {
            case Cut::LaneReset:
                monsters->DespawnAll();
                break;
            case Cut::Reinitialised:
                // Turns the dying boss into an ordinary monster without a despawn in between, so
                // Init itself has to give the pause back.
                boss->Init(kFoe, 0, false);
                break;
            case Cut::Despawned:
                boss->Despawn();
                break;
        }
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        // The time scale alone is not enough: the pause held in the name of the boss kill has to
        // be released as well.
        EXPECT_FALSE(scaler->GetIsPause(TimeScaler::EPauseOwnerType::BossKill));
        // Runs past the moment when the freeze would have ended, so a leftover of the cut ending
        // cannot bring back the slow motion unseen.
        RunFor(1.0f);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        // The re-initialised monster is still alive here, so the lane is cleared before the next
        // way of cutting is tried.
        monsters->DespawnAll();
    }
}

TEST_F(MonsterFight, AFewHeroesClearAWave) {
    std::vector<Hero*> heroes;
    // These heroes keep their own states, unlike those from Target, so they look for the monsters
    // and fight them.
    for (int i = 0; i < 3; ++i)
        heroes.push_back(SpawnHero(Ego(EJobType::Knight, 0), ECampType::Player, 0.2f * i));
    for (int i = 0; i < 5; ++i) ASSERT_NE(monsters->Spawn(kFoe, 0, false, 0.3f * i), nullptr);
    RunFor(30.0f);
    EXPECT_TRUE(monsters->IsAllDie());
    EXPECT_TRUE(monsters->pMonsters().empty());
    // The record takes every death of the battle, so five entries for five monsters leave no room
    // for a hero's.
    EXPECT_EQ(_hits.deaths.size(), 5u) << "no hero fell";
    for (Hero* hero : heroes) EXPECT_FALSE(hero->IsDied());
}

}  // namespace
}  // namespace monster_states_test
