// Stage 1 of the bundled content against the player's six heroes, ticked as the stage play
// state ticks it at 60 frames a second: the waves and where they stand, the gold of a kill
// on its way to the balance and the sync batch, the party fighting wave after wave, the lane
// cap, and a maze boss's freeze and slow motion.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/frame/TestDriver.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/CleanWorld.h"
#include "fixtures/StageOneFight.h"
#include "state/SyncData.h"
#include "tables/_101_global_value.h"
#include "tables/_118_contents_maze_stage.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// What the lane showed: each wave as it came out (the monsters of the wave with where
// they stood, and how many were listed), each stage monster's death and the damage each
// hero dealt.
struct StageLog : ObserverSystem::Listener {
    struct Spawned {
        int32_t tableKey;
        float x, z;
    };
    struct WaveSeen {
        double time;
        size_t listed;  // the portal included
        std::vector<Spawned> spawned;
    };
    std::vector<WaveSeen> waves;
    std::vector<double> kills;
    std::map<int32_t, double> lastHitBy;  // hero key -> game time of its last damage dealt
    std::multiset<int32_t> heroDeaths;    // keys of heroes whose death was final
    int32_t lastKey = 0;

    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        using namespace ObserverSystem::Msg;
        if (msg.As<OnMonstersInStage>()) {
            WaveSeen wave{engine::Time::time(), MonsterManager::Instance()->pMonsters().size(), {}};
            int32_t top = lastKey;
            for (Monster* m : MonsterManager::Instance()->pMonsters()) {
                if (m->IsPortal() || m->pUniqueKey() <= lastKey) continue;
                wave.spawned.push_back({m->pTableInfo()->_key, m->pPos().x, m->pPos().z});
                top = std::max(top, m->pUniqueKey());
            }
            lastKey = top;
            waves.push_back(std::move(wave));
        } else if (const auto* die = msg.As<OnCharacterDie>()) {
            const auto* m = dynamic_cast<const Monster*>(die->_character);
            if (m && !m->IsPortal()) kills.push_back(engine::Time::time());
            if (const auto* h = dynamic_cast<const Hero*>(die->_character))
                heroDeaths.insert(h->pUniqueKey());
        } else if (const auto* hit = msg.As<OnDamage>()) {
            lastHitBy[hit->_casterUniqueKey] = engine::Time::time();
        }
    }
    size_t KillsBetween(double from, double to) const {
        return static_cast<size_t>(
            std::count_if(kills.begin(), kills.end(), [&](double t) { return t >= from && t <= to; }));
    }
};

class StageOneLane : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        ASSERT_TRUE(TableManager::LoadBoot().ok()) << TableManager::LoadFailure();
        ASSERT_NO_FATAL_FAILURE(fight.Build(3));
        for (auto type : {ObserverSystem::EType::OnMonstersInStage, ObserverSystem::EType::OnCharacterDie,
                          ObserverSystem::EType::OnDamage})
            ObserverSystem::Handler::RegListner(&log, type);
        for (Monster* m : fight.monsters->pMonsters()) log.lastKey = std::max(log.lastKey, m->pUniqueKey());
    }
    void TearDown() override {
        ObserverSystem::Handler::RemoveListner(&log);
        fight.Stop();
        CleanWorld::TearDown();
    }

    void RunFor(double seconds) { driver.RunFor(seconds, kFrame); }
    static float Step() { return _101_global_value::GetItem(101045)->_value2; }
    static int64_t Gold() { return GameData::Instance().GetGold(); }
    static int64_t BatchGold() { return GameData::Instance().pSyncData().GetLastSyncInfo()->_addGold; }

    // Every hero of the party is either fighting (alive, in a fighting state, within the
    // lane, dealing damage within the last `recent` seconds) or down for good (the squire's
    // small block can fall on stage 1); returns how many fight.
    int ExpectPartySound(double recent) {
        const double now = engine::Time::time();
        int fighting = 0;
        for (int32_t slot = 0; slot < HeroManager::kSlotCount; ++slot) {
            SCOPED_TRACE(slot);
            Hero* hero = fight.heroes->GetPlayer_WithEquipIndex(slot);
            EXPECT_NE(hero, nullptr);
            if (!hero) continue;
            EXPECT_TRUE(hero->pIsSpawned());
            const EHeroState state = hero->GetCurrentStateID();
            const Status* status = hero->pStatus();
            if (hero->IsDied()) {
                EXPECT_EQ(state, EHeroState::Die);
                EXPECT_EQ(log.heroDeaths.count(hero->pUniqueKey()), 1u) << "its death was announced once";
                continue;
            }
            ++fighting;
            EXPECT_TRUE(state == EHeroState::Idle || state == EHeroState::Move ||
                        state == EHeroState::Skill || state == EHeroState::ControlCC ||
                        state == EHeroState::Revive)
                << EnumName(state);
            EXPECT_GE(status->_hp, 0);
            EXPECT_LE(status->_hp, status->pHpMax_Cal());
            EXPECT_TRUE(std::isfinite(hero->pPos().x));
            EXPECT_GE(hero->pPos().z, fight.lane->pBottom() - 1e-4f);
            EXPECT_LE(hero->pPos().z, fight.lane->pTop() + 1e-4f);
            EXPECT_LE(hero->pPos().x, fight.lane->pRight());
            const auto last = log.lastHitBy.find(hero->pUniqueKey());
            EXPECT_NE(last, log.lastHitBy.end()) << "never struck anything";
            if (last != log.lastHitBy.end()) {
                EXPECT_GE(last->second, now - recent);
            }
        }
        return fighting;
    }

    testing_support::StageOneFight fight;
    StageLog log;
    engine::frame::TestDriver driver;
};

// The x steps from the portal of a wave's monsters: rows of five, 0 to 4 steps out.
void ExpectRowsOfFive(const StageLog::WaveSeen& wave, float portalX, float step) {
    std::map<int, int> perStep;
    for (const auto& m : wave.spawned) {
        const float steps = (m.x - portalX) / step;
        const int k = static_cast<int>(std::lround(steps));
        EXPECT_NEAR(steps, k, 1e-3f) << m.x;
        ++perStep[k];
    }
    const int n = static_cast<int>(wave.spawned.size());
    for (int k = 0; k < 5; ++k) {
        const int expected = (n + 4 - k) / 5;  // the k-th place of every row
        EXPECT_EQ(perStep.count(k) ? perStep[k] : 0, expected) << "step " << k << " of " << n;
    }
    EXPECT_EQ(perStep.size(), static_cast<size_t>(std::min(n, 5)));
}

TEST_F(StageOneLane, TheFirstWaveComesAtOnceAndTheNextAfterTenSecondsInRowsOfFive) {
    fight.Start();
    ASSERT_EQ(log.waves.size(), 1u);
    EXPECT_DOUBLE_EQ(fight.monsters->pMaxSpawnTime(), 10.0);
    const auto first = log.waves[0];      // a copy: later waves grow the list
    EXPECT_GE(first.spawned.size(), 5u);  // 3..5 of the first group, 2..4 of the second
    EXPECT_LE(first.spawned.size(), 9u);
    EXPECT_EQ(fight.Wave().size(), first.spawned.size());
    for (const auto& m : first.spawned) {
        EXPECT_TRUE(m.tableKey == 104001 || m.tableKey == 104002) << m.tableKey;
        EXPECT_GE(m.z, fight.lane->pBottom());
        EXPECT_LE(m.z, fight.lane->pTop());
    }
    ExpectRowsOfFive(first, fight.lane->pPortalX(), Step());

    RunFor(9.9);
    EXPECT_EQ(log.waves.size(), 1u);
    RunFor(0.2);
    ASSERT_EQ(log.waves.size(), 2u);
    EXPECT_NEAR(log.waves[1].time - first.time, 10.0, 2 * kFrame);
    ASSERT_GE(log.waves[1].spawned.size(), 5u);
    ExpectRowsOfFive(log.waves[1], fight.lane->pPortalX(), Step());
    RunFor(10.0);
    ASSERT_EQ(log.waves.size(), 3u);
    EXPECT_NEAR(log.waves[2].time - log.waves[1].time, 10.0, 2 * kFrame);
}

TEST_F(StageOneLane, AKillsGoldReachesTheBalanceAndTheBatchAboutASecondLater) {
    fight.Start();
    const int64_t perKill = testing_support::StageOneFight::GoldPerKill();
    ASSERT_GE(perKill, testing_support::StageOneFight::kMonsterGold);
    const int64_t gold0 = Gold();
    const int64_t batch0 = BatchGold();
    for (int i = 0; i < 60 * 30 && log.kills.empty(); ++i) driver.RunFrame(kFrame);
    ASSERT_FALSE(log.kills.empty()) << "no kill in 30 s";
    const double killed = log.kills.front();
    EXPECT_EQ(Gold(), gold0);

    RunFor(0.9);
    EXPECT_EQ(Gold(), gold0) << "the piece is still bouncing or flying";
    EXPECT_EQ(BatchGold(), batch0);
    RunFor(0.15);
    // Kills of the same moment land together; later ones are still on their way.
    const auto landed = static_cast<int64_t>(log.KillsBetween(killed, killed + 0.05));
    ASSERT_GE(landed, 1);
    EXPECT_EQ(Gold() - gold0, perKill * landed);
    EXPECT_EQ(BatchGold() - batch0, perKill * landed);

    // Over a longer stretch every kill is credited once: all kills older than the
    // flight, none twice.
    RunFor(25.0);
    const double now = engine::Time::time();
    const int64_t credited = Gold() - gold0;
    EXPECT_EQ(credited % perKill, 0);
    EXPECT_GE(credited, perKill * static_cast<int64_t>(log.KillsBetween(0, now - 1.1)));
    EXPECT_LE(credited, perKill * static_cast<int64_t>(log.kills.size()));
    EXPECT_EQ(BatchGold() - batch0, credited);
}

TEST_F(StageOneLane, ThePartyKeepsKillingWaveAfterWave) {
    fight.Start();
    RunFor(65.0);
    ASSERT_GE(log.waves.size(), 7u);
    // Kills in most of the waves' windows, not one burst.
    int windowsWithKills = 0;
    for (size_t w = 0; w + 1 < log.waves.size(); ++w)
        windowsWithKills += log.KillsBetween(log.waves[w].time, log.waves[w + 1].time) > 0 ? 1 : 0;
    EXPECT_GE(windowsWithKills, 4);
    size_t spawned = 0;
    for (const auto& wave : log.waves) spawned += wave.spawned.size();
    EXPECT_GE(log.kills.size(), spawned / 2);
    EXPECT_GE(ExpectPartySound(10.0), 5);
    EXPECT_LE(fight.Wave().size(), MonsterManager::kMaxMonsters);
}

TEST_F(StageOneLane, ALanePastTheCapGetsOnlyEachWavesFirstGroupThenThePartyClearsIt) {
    // The party stands still and takes no damage while the waves pile up, then fights again.
    for (const auto& ref : fight.heroes->pPlayers()) ref->pIsNoDamage(true);
    auto holdParty = std::make_unique<engine::frame::ScopedSystem>(
        "stage1.test.hold", engine::frame::Phase::AfterLateUpdate, [this] {
            for (const auto& ref : fight.heroes->pPlayers())
                if (ref->GetCurrentStateID() != EHeroState::Nothing) ref->ChangeStateToNothing();
        });
    fight.Start();
    RunFor(80.5);
    EXPECT_TRUE(log.kills.empty());
    ASSERT_GE(log.waves.size(), 3u);
    const auto& last = log.waves.back();
    EXPECT_GT(last.listed, MonsterManager::kMaxMonsters);
    size_t pastTheCap = 0;
    for (const auto& wave : log.waves) {
        const size_t before = wave.listed - wave.spawned.size();
        if (before <= MonsterManager::kMaxMonsters) continue;
        // Stage 1's first group is 3 to 5 of its first monster; the second is never reached.
        ++pastTheCap;
        EXPECT_GE(wave.spawned.size(), 3u) << "the first group comes whole";
        EXPECT_LE(wave.spawned.size(), 5u);
        for (const auto& m : wave.spawned) EXPECT_EQ(m.tableKey, 104001);
    }
    EXPECT_GE(pastTheCap, 1u);
    EXPECT_EQ(fight.monsters->pMonsters().size(), last.listed) << "nothing was added since";

    holdParty.reset();
    for (const auto& ref : fight.heroes->pPlayers()) {
        ref->pIsNoDamage(false);
        ref->ChangeStateToIdle();
    }
    const size_t wavesHeld = log.waves.size();
    const size_t piled = fight.Wave().size();
    RunFor(30.0);
    EXPECT_GE(log.kills.size(), piled) << "the party fights its way through the pile";
    EXPECT_GT(log.waves.size(), wavesHeld) << "and the waves come again";
    EXPECT_GE(ExpectPartySound(10.0), 5);
}

TEST_F(StageOneLane, AMazeBossFreezesTheGameHalfASecondThenEasesFromATenthToFullInThreeSeconds) {
    fight.Start();
    RunFor(1.0);
    const auto* maze = _118_contents_maze_stage::GetItem(118110);
    ASSERT_NE(maze, nullptr);
    ASSERT_NE(maze->_boss, 0);
    fight.monsters->Spawn_MazeMonsters(maze, {});
    Monster* boss = fight.monsters->GetBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->pTableInfo()->_key, maze->_boss);
    driver.RunFrame(kFrame);
    boss->Damage(boss->pStatus()->_hp + 1);
    ASSERT_TRUE(boss->IsDied());

    // Frozen: no game time passes, so the wave timer and the fight stand still.
    const double timer = fight.monsters->pRemainSpawnTime();
    int frozen = 0;
    while (engine::Time::timeScale() == 0.0f && frozen < 120) {
        driver.RunFrame(kFrame);
        ++frozen;
        EXPECT_DOUBLE_EQ(fight.monsters->pRemainSpawnTime(), timer);
    }
    EXPECT_NEAR(frozen * kFrame, 0.5f, 1.5f * kFrame);

    // Then a straight line from 0.1 back to 1 over three seconds of real time.
    double scaled = 0;
    for (int i = 0; i <= 185; ++i) {
        const float t = std::min(1.0f, i * kFrame / 3.0f);
        const float expected = i * kFrame > 3.0f + kFrame ? 1.0f : 0.1f + 0.9f * t;
        EXPECT_NEAR(engine::Time::timeScale(), expected, 0.011f) << "frame " << i;
        scaled += engine::Time::timeScale() * kFrame;
        driver.RunFrame(kFrame);
    }
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_NEAR(timer - fight.monsters->pRemainSpawnTime(), scaled, 0.02) << "the timer ran on game time";
    EXPECT_FALSE(fight.scaler->GetIsPause(TimeScaler::EPauseOwnerType::BossKill));
    RunFor(2.0);
    EXPECT_EQ(fight.monsters->GetBoss(), nullptr) << "the boss left the lane";
}

}  // namespace
