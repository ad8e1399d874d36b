/*
 * Checks the battle lane against fighters spawned at chosen spots, covering start positions, range
 * queries, the weakest-ally query, depth order, registration and backgrounds. Small cases use
 * hand-computed answers. Larger ones change the lane step by step and compare the answers after
 * each step with WholeLaneScan, which reads the lane's character list from front to back. That
 * list is shared by both sides: its order decides ties, and it is re-sorted by depth when
 * RefreshSortingLayerAndOrder runs. Random positions come from one seeded generator, so a test
 * seeds it before drawing if its run has to repeat.
 */
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/Background.h"
#include "battle/BattleRandom.h"
#include "core/ResourceManager.h"
#include "engine/base/Algo.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Template.h"

namespace {

namespace res = engine::resources;
using Table_Enums::EEnemyType;
using Table_Enums::EJobType;

// Each test gets a freshly made lane on top of the battle world, with the anchors set up before
// the lane is made. The pointer is null until SetUp has run, and the fixture never deletes what it
// points to.
class BattleLane : public battle_test::BattleWorld {
protected:
    void SetUp() override {
        BattleWorld::SetUp();
        LaneAnchors();
        lane = MakeLane();
    }
    Map* lane = nullptr;
};

TEST_F(BattleLane, AnchorsAndStartPositions) {
    EXPECT_FLOAT_EQ(lane->pPortalX(), 8.0f);
    EXPECT_FLOAT_EQ(lane->pMazeBoxX(), 6.0f);
    EXPECT_FLOAT_EQ(lane->pMineX(), 5.0f);
    EXPECT_FLOAT_EQ(lane->pInfinityX(), 9.0f);
    EXPECT_FLOAT_EQ(lane->pPVPX(), 7.2f);
    // A real depth is positive, so a negative z is free to mean that the depth is random and only
    // its band is checked.
    struct Case {
        const char* what;
        engine::Vec3 pos;
        float x;
        float z;  // negative: random within the band
    };
    // The five places from alliance 0 to alliance 5 span 1.0, or 0.2 a place, running left from
    // -0.3. The PVP pairs mirror each other about 3.6, half the PVP width of 7.2: 2.78 and 4.42
    // lie 0.82 to either side, and -0.3 and 7.5 lie 3.9 to either side.
    const Case cases[] = {
        {"alliance 0", lane->GetPos_Alliance(0), -0.3f, -1},
        {"alliance 5", lane->GetPos_Alliance(5), -1.3f, -1},
        {"maze entry 2", lane->GetPos_AllianceInMazeEntry(2), 1.1f, -1},
        {"mine entry 1", lane->GetPos_AllianceInMineEntry(1), 1.45f, -1},
        {"pvp enter ally 1", lane->GetPos_AllianceInPVPEntry_Enter(1), 2.78f, -1},
        {"pvp enter enemy 1", lane->GetPos_EnemyInPVPEntry_Enter(1), 4.42f, -1},
        {"pvp game ally 3", lane->GetPos_AllianceInPVPEntry_Game(3), -0.3f, -1},
        {"pvp game enemy 0", lane->GetPos_EnemyInPVPEntry_Game(0), 7.5f, -1},
        {"enemy", lane->GetPos_Enemy(), 8.0f, -1},
        {"portal", lane->GetPos_Portal(), 8.0f, 0.28f},
        {"maze box", lane->GetPos_MazeBox(), 6.0f, 0.28f},
        {"mine", lane->GetPos_Mine(), 5.0f, 0.195f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.pos.x, c.x, 1e-5) << c.what;
        EXPECT_EQ(c.pos.y, 0.0f) << c.what;
        // The mine's fixed depth of 0.195 is the middle of this band, (0.11 + 0.28) / 2, while the
        // portal and the maze box stand on its back edge.
        if (c.z < 0) {
            EXPECT_GE(c.pos.z, 0.11f) << c.what;
            EXPECT_LE(c.pos.z, 0.28f) << c.what;
        } else {
            EXPECT_NEAR(c.pos.z, c.z, 1e-5) << c.what;
        }
    }
    // The box's x is random, so one draw would say little about its bounds; fifty draws sample the
    // range from 6.0 to 7.4.
    for (int i = 0; i < 50; ++i) {
        const auto box = lane->GetPos_TreasureBox();
        EXPECT_GE(box.x, 6.0f);
        EXPECT_LE(box.x, 7.4f);
    }
}

TEST_F(BattleLane, TheSameSeedReplaysTheSameDraws) {
    // Seven values per run: six depths and one treasure box x. Drawing moves the shared generator
    // on, so the seed has to be set again right before each run that is to match.
    auto draw = [&] {
        std::vector<float> values;
        for (int i = 0; i < 6; ++i) values.push_back(lane->GetPos_Alliance(i).z);
        values.push_back(lane->GetPos_TreasureBox().x);
        return values;
    };
    BattleRandom::Seed(77);
    const auto first = draw();
    BattleRandom::Seed(77);
    EXPECT_EQ(draw(), first);
    BattleRandom::Seed(78);
    // Vectors differ as soon as one of the seven values does, so this does not demand that each
    // draw change with the seed.
    EXPECT_NE(draw(), first);
}

// Distances run between facing edges, not centres. The hero's and the monster's half-widths take
// 0.2 together, so an enemy at 2.45 seen from 2.0 has a gap of 0.45 - 0.2 = 0.25. The range is
// exclusive: 2.7 gives exactly 0.5 and is missed, 2.69 gives 0.49 and is found. Being behind is
// judged by the centres, so 1.9 is refused although the bodies overlap.
TEST_F(BattleLane, NearestEnemyFacesAndMeasuresEdgeToEdge) {
    Hero* hero = HeroAt(2.0f);
    struct Case {
        const char* what;
        float enemyX;
        bool found;
    };
    const Case cases[] = {
        {"gap 0.25 within range 0.5", 2.45f, true},     {"behind, even touching", 1.9f, false},
        {"at exactly its x: negative gap", 2.0f, true}, {"gap equal to the range", 2.7f, false},
        {"just inside the range", 2.69f, true},
    };
    for (const auto& c : cases) {
        Monster* enemy = MonsterAt(c.enemyX);
        // Comparing the pointer first and then the flag lets one line serve both outcomes: a null
        // answer gives false, which matches the cases that expect nothing.
        EXPECT_EQ(lane->GetNearestEnemy(hero, 0.5f) == enemy, c.found) << c.what;
        EXPECT_EQ(lane->GetEnemies(hero, 0.5f, false).size(), c.found ? 1u : 0u) << c.what;
        // Without this the enemy would stay for the next case, and the expected list sizes of 0
        // and 1 would no longer hold.
        enemy->Despawn();
    }
    // Facing left, the same rules mirror.
    hero->SetDirection(-1);
    // Mirrored sum: the hero's left edge is 2.0 - 0.1 = 1.9 and the monster's right edge is 1.55 +
    // 0.1 = 1.65, so the gap is again 0.25.
    Monster* left = MonsterAt(1.55f);
    EXPECT_EQ(lane->GetNearestEnemy(hero, 0.5f), left);
    left->Despawn();
    // Direction 0 filters nothing by side.
    Monster* behind = MonsterAt(1.0f);
    EXPECT_EQ(lane->GetNearestEnemy(hero->pUniqueKey(), ETeamType::Alliance, 0.1f, hero->pPos(), 0, 5.0f),
              behind);
    // Its own team and itself never count.
    Hero* ally = HeroAt(2.2f);
    // Looking right from 2.0, the monster at 1.0 is behind and the ally at 2.2 is on the same
    // team, so nobody is left.
    EXPECT_EQ(lane->GetNearestEnemy(hero->pUniqueKey(), ETeamType::Alliance, 0.1f, hero->pPos(), 1, 5.0f),
              nullptr);
    // Asked on behalf of the other team, the hero itself would be the closest target with a gap of
    // -0.2, against 0 for the ally at 2.2. Only the key passed in rules it out.
    EXPECT_EQ(lane->GetNearestEnemy(hero->pUniqueKey(), ETeamType::Enemy, 0.1f, hero->pPos(), 1, 5.0f), ally);
}

TEST_F(BattleLane, TiesKeepScanOrderAndTheSortedListRunsNearestFirst) {
    Hero* hero = HeroAt(0.0f);
    Monster* far = MonsterAt(1.5f);
    Monster* tieA = MonsterAt(1.0f);
    Monster* near = MonsterAt(0.5f);
    Monster* tieB = MonsterAt(1.0f);
    EXPECT_EQ(lane->GetNearestEnemy(hero, 5.0f), near);
    // No depth sort has run yet, so the scan order is still the spawn order and the unsorted list
    // shows it directly.
    EXPECT_EQ(lane->GetEnemies(hero, 5.0f, false), (std::vector<Character*>{far, tieA, near, tieB}));
    // The two at 1.0 have equal gaps, and tieA comes first because it was spawned first. Sorting
    // by distance must not swap them.
    EXPECT_EQ(lane->GetEnemies(hero, 5.0f, true), (std::vector<Character*>{near, tieA, tieB, far}));
    near->Despawn();
    EXPECT_EQ(lane->GetNearestEnemy(hero, 5.0f), tieA);
}

TEST_F(BattleLane, DownAndDeadFightersAreSkippedByTheRightQueries) {
    Monster* enemy = MonsterAt(0.5f);
    Hero* reviving = HeroAt(0.3f);
    reviving->pFsm().ChangeState(EHeroState::Revive, true, {0.0f, std::string()});
    // A reviving hero is passed over by the nearest query but not by the second form.
    EXPECT_EQ(lane->GetNearestEnemy(enemy, 5.0f), nullptr);
    // Turned left, the monster at 0.5 has the hero at 0.3 in front of it, so from here on only the
    // hero's state can hide it from a query.
    enemy->SetDirection(-1);
    EXPECT_EQ(lane->GetNearestEnemy(enemy, 5.0f), nullptr);
    EXPECT_EQ(lane->GetNearestEnemy_2(enemy, 5.0f), reviving);
    // Death hides the hero from the second form as well. The difference between the two forms is
    // therefore a fighter that is down but not dead.
    reviving->DoDie(false, false);
    EXPECT_EQ(lane->GetNearestEnemy_2(enemy, 5.0f), nullptr);
    EXPECT_TRUE(lane->GetEnemies(enemy, 5.0f, true).empty());
    EXPECT_FALSE(lane->IsEnemy(enemy));
    // Any standing opponent anywhere makes IsEnemy true; HP of exactly 0 does not kill.
    Hero* far = HeroAt(-30.0f);
    far->pStatus()->_hp = 0;
    EXPECT_TRUE(lane->IsEnemy(enemy));
    EXPECT_TRUE(lane->IsEnemy(far));
    EXPECT_EQ(lane->GetCharacter(reviving->pUniqueKey()), reviving);  // found whether down or not
    EXPECT_EQ(lane->GetCharacter(-5), nullptr);
}

// The lane's queries answered by a plain reading of the whole lane in its scan order by
// the rules: facing, edge-to-edge gaps, ranges, and the first in scan order among equals.
struct WholeLaneScan {
    Map* lane;

    // Distance from the asker's leading edge to the other's near edge, negative when they overlap.
    // With body 0.1 at x 2.0 looking right, a left edge at 2.35 gives 2.35 - 2.1 = 0.25. Direction
    // 0 takes the leftward formula, so a target on the right comes out strongly negative: a right
    // edge at 2.55 gives 1.9 - 2.55 = -0.65, which is within any range from 0 up.
    static float Gap(const Character* c, float body, float x, int dir) {
        return dir >= 1 ? c->pLeft() - (x + body) : (x - body) - c->pRight();
    }
    static bool Faces(const Character* c, const Character* r, int dir) {
        if (c->pUniqueKey() == r->pUniqueKey() || c->pTeam() == r->pTeam()) return false;
        // Each half rejects one side and only for its own direction, so direction 0 rejects
        // neither and an equal x always passes. A position that is not a number passes too, as
        // both comparisons are false; the gap test in the callers then drops it.
        return !(dir > 0 && c->pPos().x < r->pPos().x) && !(dir < 0 && c->pPos().x > r->pPos().x);
    }
    // skipDown picks the rule for the fallen: true passes over fighters that are down, false only
    // those that have died. This is the one difference between the lane's two nearest-enemy
    // queries.
    Character* Nearest(const Character* r, float range, bool skipDown) const {
        Character* best = nullptr;
        float bestGap = FLT_MAX;
        for (Character* c : lane->pCharacters()) {
            if (!Faces(c, r, r->pDirection()) || (skipDown ? c->IsDown() : c->IsDied())) continue;
            const float g = Gap(c, r->pBody(), r->pPos().x, r->pDirection());
            // Strict comparison keeps the earliest of equals: gaps of 0.3, 0.1 and 0.1 return the
            // second fighter, not the third. A gap that is not a number fails the range test and
            // is never chosen.
            if (g < range && g < bestGap) best = c, bestGap = g;
        }
        return best;
    }
    std::vector<Character*> Enemies(const Character* r, float range, bool sorted) const {
        std::vector<Character*> out;
        for (Character* c : lane->pCharacters())
            if (Faces(c, r, r->pDirection()) && !c->IsDown() &&
                Gap(c, r->pBody(), r->pPos().x, r->pDirection()) < range)
                out.push_back(c);
        // The list is built in scan order and the sort is stable, so equal gaps stay in that
        // order. Gaps that are not numbers were filtered out above, which keeps the comparison a
        // valid ordering.
        if (sorted)
            std::stable_sort(out.begin(), out.end(), [&](const Character* a, const Character* b) {
                return Gap(a, r->pBody(), r->pPos().x, r->pDirection()) <
                       Gap(b, r->pBody(), r->pPos().x, r->pDirection());
            });
        return out;
    }
    // The allies within range of its x (not itself) and the nearest of them.
    std::pair<std::vector<Character*>, Character*> Near(const Character* r, float range) const {
        std::vector<Character*> out;
        Character* best = nullptr;
        float bestDistance = FLT_MAX;
        for (Character* c : lane->pCharacters()) {
            if (c->pTeam() != r->pTeam() || c->IsDown() || c == r) continue;
            const float d = std::fabs(r->pPos().x - c->pPos().x);
            // Exactly range away still counts, unlike the enemy queries, where the gap has to be
            // smaller. A distance that is not a number also gets past this line and is listed, but
            // it can never become the closest, because the comparison below is false for it.
            if (d > range) continue;
            out.push_back(c);
            if (d < bestDistance) best = c, bestDistance = d;
        }
        return {out, best};
    }
    // Every range query of the lane about `r` answers as this plain reading does.
    void ExpectQueriesAnswered(const Character* r, float range) const {
        SCOPED_TRACE(testing::Message() << "range " << range);
        // ASSERT leaves only this function. Callers wrap the call in ASSERT_NO_FATAL_FAILURE,
        // otherwise their loops would go on after a mismatch.
        ASSERT_EQ(lane->GetNearestEnemy(r, range), Nearest(r, range, true));
        ASSERT_EQ(lane->GetNearestEnemy_2(r, range), Nearest(r, range, false));
        ASSERT_EQ(lane->GetEnemies(r, range, false), Enemies(r, range, false));
        ASSERT_EQ(lane->GetEnemies(r, range, true), Enemies(r, range, true));
        const auto [inRange, closest] = Near(r, range);
        // The lane's ally queries take a key, team, job, x and range instead of a fighter. Near
        // has no job test, so the job passed is None, which admits all jobs.
        ASSERT_EQ(lane->GetCharacters(r->pUniqueKey(), r->pTeam(), EJobType::None, r->pPos().x, range),
                  inRange);
        ASSERT_EQ(lane->GetNearestCharacter(r->pUniqueKey(), r->pTeam(), EJobType::None, r->pPos().x, range),
                  closest);
    }
    // Neither facing nor distance matters here, just whether some opponent on the lane is not
    // down.
    bool AnyEnemy(const Character* r) const {
        for (Character* c : lane->pCharacters())
            if (c != r && c->pTeam() != r->pTeam() && !c->IsDown()) return true;
        return false;
    }
    Character* Weakest(ETeamType team) const {
        Character* best = nullptr;
        float bestShare = 0;
        for (Character* c : lane->pCharacters()) {
            if (c->pTeam() != team || c->IsDown()) continue;
            // A fighter without a status block counts as a share of 0 and so ranks among the
            // weakest.
            const float share = c->pStatus() ? c->pStatus()->pHpPercent() : 0.0f;
            // The test for an empty best is needed because bestShare starts at 0: without it no
            // share of 0 or more could ever be taken. Strict comparison then keeps the first of
            // equals, so shares 0.5, 0.2, 0.2 give the second fighter.
            if (!best || share < bestShare) best = c, bestShare = share;
        }
        return best;
    }
};

// The queries read sorted lists kept as fighters move; here each answer, after every round of
// moves, deaths, turns and arrivals, is checked against a plain reading of the whole lane in
// its scan order by the rules: facing, edge-to-edge gaps, ranges, and the first in scan order
// among equals (positions on a coarse grid, so equal gaps are common).
TEST_F(BattleLane, SortedQueriesAnswerAsAScanOfTheWholeLane) {
    BattleRandom::Seed(5);
    // Rounds to steps of 0.05: 1.234 times 20 is 24.68, which rounds to 25 and gives 1.25.
    auto grid = [](float lo, float hi) { return std::round(BattleRandom::Range(lo, hi) * 20.0f) / 20.0f; };
    std::vector<Character*> fighters;
    for (int i = 0; i < 40; ++i) {
        Character* c = i % 3 == 0
                           ? static_cast<Character*>(HeroAt(grid(-2, 3), BattleRandom::Range(0.11f, 0.28f)))
                           : MonsterAt(grid(-1, 4), BattleRandom::Range(0.11f, 0.28f));
        // Two body widths mean that fighters on the same x can have different edges. Ordering by
        // centre alone would therefore give wrong answers for some of them.
        c->pBody(i % 4 == 0 ? 0.15f : 0.1f);
        fighters.push_back(c);
    }
    lane->RefreshSortingLayerAndOrder();

    const WholeLaneScan scan{lane};
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        for (Character* r : fighters) {
            // Those that have left stay in the vector so that the indices used below keep their
            // meaning; they are passed over here.
            if (!r->pIsSpawned()) continue;
            // A range of 0 finds only enemies whose bodies overlap the asker's edge, while 100
            // spans more than the fighters can spread over in thirty rounds.
            for (float range : {0.0f, 0.3f, 1.25f, 100.0f}) {
                ASSERT_NO_FATAL_FAILURE(scan.ExpectQueriesAnswered(r, range));
            }
            ASSERT_EQ(lane->GetCharacter(r->pUniqueKey()), r);
            // It steps, so the next one asks about a lane that changed under the lists.
            r->pPos({grid(r->pPos().x - 0.3f, r->pPos().x + 0.3f), 0, r->pPos().z});
        }
        // Some turn, some fall, and now and then one more arrives and the order is redone.
        Character* some = fighters[static_cast<size_t>(round * 7) % fighters.size()];
        some->SetDirection(-some->pDirection());
        // One monster arrives on rounds 1, 5, 9 and so on, but the order is redone only on 1, 9,
        // 17 and 25. The newcomer of round 5 is thus queried for several rounds while it still
        // stands outside the depth order.
        if (round % 4 == 1) {
            Monster* m = MonsterAt(grid(-1, 4));
            fighters.push_back(m);
            if (round % 8 == 1) lane->RefreshSortingLayerAndOrder();
        }
        // On rounds 2, 7, 12 and so on, the first monster still alive dies but is not despawned,
        // so the dead have to be skipped by state and not by absence.
        if (round % 5 == 2)
            for (Character* c : fighters)
                if (c->pEntityType() == EEntityType::Monster && c->pIsSpawned() && !c->IsDied()) {
                    static_cast<Monster*>(c)->DoDie();
                    break;
                }
        // Rounds 3, 9, 15, 21 and 27 pick those same indices, all multiples of three and so all
        // heroes. No index comes twice, so nobody is despawned a second time.
        if (round % 6 == 3) fighters[static_cast<size_t>(round) % fighters.size()]->Despawn();
    }
}

// Each change a fighter can go through, made between two queries of one frame with no frame
// run between: the next answers are those of a plain reading of the lane as it now stands.
TEST_F(BattleLane, EveryChangeBetweenTwoQueriesIsSeenByTheNext) {
    BattleRandom::Seed(11);
    auto depth = [] { return BattleRandom::Range(0.11f, 0.28f); };
    std::vector<Hero*> heroes;
    std::vector<Monster*> monsters;
    for (int i = 0; i < 12; ++i) {
        Hero* hero = HeroAt(-1.0f + 0.1f * static_cast<float>(i % 6), depth());  // pairs on one x
        hero->pStatus()->_hpMax = 100;
        // Shares run from 0.3 to 0.7 and repeat after five heroes. Heroes 0, 5 and 10 all start at
        // 0.3, so the weakest is decided by scan order from the beginning.
        hero->pStatus()->_hp = 30 + 10 * (i % 5);
        heroes.push_back(hero);
    }
    for (int i = 0; i < 24; ++i) {
        // With sixteen places for 24 monsters, the first eight places hold two each, so equal
        // edges occur on this side too.
        Monster* monster = MonsterAt(-0.5f + 0.1f * static_cast<float>(i % 16), depth());
        monster->SetDirection(-1);
        monsters.push_back(monster);
    }
    lane->RefreshSortingLayerAndOrder();
    const WholeLaneScan scan{lane};
    // The askers are read from the lane itself, so the dead and the down ask as well. A failed
    // ASSERT leaves just this lambda: the test records it and goes on to the next change, under
    // that change's trace name.
    auto expectScan = [&] {
        for (Character* r : lane->pCharacters()) {
            for (float range : {0.35f, 2.0f}) {
                ASSERT_NO_FATAL_FAILURE(scan.ExpectQueriesAnswered(r, range));
            }
            ASSERT_EQ(lane->IsEnemy(r), scan.AnyEnemy(r));
            ASSERT_EQ(lane->GetCharacter(r->pUniqueKey()), r);
        }
        // The second question comes with nothing changed in between, so an answer given from
        // memory is checked as well as a newly found one.
        for (ETeamType team : {ETeamType::Alliance, ETeamType::Enemy})
            for (int ask = 0; ask < 2; ++ask) ASSERT_EQ(lane->GetAllianceHpLow(team), scan.Weakest(team));
    };
    auto at = [](Character* c, float x) { c->pPos({x, 0, c->pPos().z}); };
    // Those of `crowd` in scan order, the order in which equal edges are chosen.
    auto inScanOrder = [&](std::vector<Character*> crowd) {
        std::vector<Character*> ordered;
        for (Character* c : lane->pCharacters())
            if (std::find(crowd.begin(), crowd.end(), c) != crowd.end()) ordered.push_back(c);
        return ordered;
    };
    // Monsters 12 to 19 and heroes 8 to 11. The changes aimed at one fighter use lower indices, so
    // both crowds arrive at their own steps with nobody already fallen or turned.
    std::vector<Character*> monsterCrowd(monsters.begin() + 12, monsters.begin() + 20);
    std::vector<Character*> heroCrowd(heroes.begin() + 8, heroes.end());
    // The entries run in this order and build on each other: standing up needs the going down
    // before it, and the crowd steps need the crowds gathered. The lambdas capture by reference
    // and look fighters up when run, so they see the scan order of that moment and not that of the
    // list's creation.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a step along the lane", [&] { at(heroes[2], heroes[2]->pPos().x + 0.05f); }},
        {"a run past many", [&] { at(monsters[3], monsters[3]->pPos().x - 1.2f); }},
        {"a step onto an ally's place", [&] { at(heroes[4], heroes[0]->pPos().x); }},
        {"a step onto an enemy's place", [&] { at(monsters[10], heroes[1]->pPos().x); }},
        {"a turn", [&] { monsters[5]->SetDirection(1); }},
        {"a turn to face nobody", [&] { heroes[6]->SetDirection(0); }},
        {"a death", [&] { monsters[6]->DoDie(); }},
        {"going down",
         [&] {
             heroes[1]->pFsm().ChangeState(EHeroState::Revive, true, {0.0f, std::string()});
         }},
        {"standing up again", [&] { heroes[1]->ChangeStateToNothing(); }},
        {"a hero's death", [&] { heroes[7]->DoDie(false, false); }},
        {"an arrival", [&] { MonsterAt(-0.75f, depth()); }},
        {"an arrival on another's place", [&] { HeroAt(monsters[0]->pPos().x, depth()); }},
        {"a departure", [&] { monsters[7]->Despawn(); }},
        {"a change of side", [&] { heroes[3]->pTeam(ETeamType::Enemy); }},
        {"a wider body", [&] { monsters[8]->pBody(0.4f); }},
        {"a hit", [&] { heroes[5]->pStatus()->_hp -= 25; }},
        {"the depth order redone", [&] { lane->RefreshSortingLayerAndOrder(); }},
        {"new depths for all, the order redone",
         [&] {
             for (Character* c : lane->pCharacters()) c->pPos({c->pPos().x, 0, depth()});
             lane->RefreshSortingLayerAndOrder();
         }},
        {"every one a step",
         [&] {
             for (Character* c : lane->pCharacters()) at(c, c->pPos().x + BattleRandom::Range(-0.1f, 0.1f));
         }},
        {"crowds on one edge each, facing each other apart from the rest",
         [&] {
             // Heroes at 2.5 and monsters at 3.0 leave an edge gap of 0.5 - 0.2 = 0.3, just inside
             // the shorter range of 0.35. Eight equal gaps on one side make the choice depend on
             // scan order alone.
             for (Character* c : monsterCrowd) at(c, 3.0f);
             for (Character* c : heroCrowd) at(c, 2.5f);
         }},
        {"the first of a crowd falls", [&] { static_cast<Monster*>(inScanOrder(monsterCrowd)[0])->DoDie(); }},
        {"the next ones of the crowd fall",
         [&] {
             const auto ordered = inScanOrder(monsterCrowd);
             // With the one that fell before, places 0 to 4 are now down, so a nearest query has
             // to pass five equal edges before it reaches a standing monster.
             for (size_t i = 1; i < 5; ++i) static_cast<Monster*>(ordered[i])->DoDie();
         }},
        {"one of the fallen in front stands again",
         [&] {
             // Place 2 is one of the fallen. Once idle again it comes before those still standing
             // at places 5 to 7, so the answer has to move back towards the front.
             static_cast<Monster*>(inScanOrder(monsterCrowd)[2])
                 ->pFsm()
                 .ChangeState(EMonsterState::Idle, true);
         }},
        {"the first of the heroes' crowd go down",
         [&] {
             const auto ordered = inScanOrder(heroCrowd);
             // Three of the four heroes go down, which leaves the last in scan order as the one
             // the monsters can find there.
             for (size_t i = 0; i < 3; ++i)
                 static_cast<Hero*>(ordered[i])
                     ->pFsm()
                     .ChangeState(EHeroState::Revive, true, {0.0f, std::string()});
         }},
        {"the first of the fallen heroes stands again",
         [&] { static_cast<Hero*>(inScanOrder(heroCrowd)[0])->ChangeStateToNothing(); }},
        {"the crowd's fallen step together",
         [&] {
             // The whole crowd moves, standing and fallen alike. The fallen are hidden from
             // queries at that moment, but their new place matters if they stand again.
             for (Character* c : monsterCrowd) at(c, 2.95f);
         }},
        {"a fallen one's states taken away: it no longer reads as died",
         [&] { static_cast<Monster*>(inScanOrder(monsterCrowd)[0])->pFsm().RemoveAllState(); }},
    };
    // Checked once before any change, so that a mismatch in the starting lane is not put down to
    // the first entry.
    expectScan();
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        expectScan();
    }
}

// Changes piled up between two queries, so that one view follows many of them at once:
// those that stayed are not read again, so every change to them must reach the view the
// moment it happens, whichever order arrivals, departures, moves and redone orders come in.
TEST_F(BattleLane, ChangesPiledUpBetweenTwoQueriesAreAllSeen) {
    BattleRandom::Seed(23);
    auto depth = [] { return BattleRandom::Range(0.11f, 0.28f); };
    auto grid = [](float lo, float hi) { return std::round(BattleRandom::Range(lo, hi) * 10.0f) / 10.0f; };
    for (int i = 0; i < 8; ++i) {
        Hero* hero = HeroAt(grid(-1, 1), depth());
        hero->pStatus()->_hpMax = 100;
        // Shares run from 0.2 to 0.9 with no two alike, so at the start the weakest hero is clear
        // without a tie.
        hero->pStatus()->_hp = 20 + 10 * i;
    }
    for (int i = 0; i < 24; ++i) {
        Monster* monster = MonsterAt(grid(-0.5f, 2.5f), depth());
        monster->SetDirection(-1);
    }
    lane->RefreshSortingLayerAndOrder();
    const WholeLaneScan scan{lane};
    // Everyone who was despawned. A key looked up after that must find nobody, unless the same
    // object has since come back from the pool, which is why the check below first asks whether it
    // is spawned.
    std::vector<Character*> gone;
    auto expectScan = [&] {
        for (Character* r : lane->pCharacters()) {
            for (float range : {0.25f, 1.5f, 100.0f}) {
                ASSERT_NO_FATAL_FAILURE(scan.ExpectQueriesAnswered(r, range));
            }
            ASSERT_EQ(lane->IsEnemy(r), scan.AnyEnemy(r));
            ASSERT_EQ(lane->GetCharacter(r->pUniqueKey()), r);
        }
        for (Character* c : gone) {
            if (!c->pIsSpawned()) {
                ASSERT_EQ(lane->GetCharacter(c->pUniqueKey()), nullptr);
            }
        }
        for (ETeamType team : {ETeamType::Alliance, ETeamType::Enemy})
            ASSERT_EQ(lane->GetAllianceHpLow(team), scan.Weakest(team));
    };
    auto at = [](Character* c, float x) { c->pPos({x, 0, c->pPos().z}); };
    // Counts only the living, and counts afresh on each call, so an index can mean someone else
    // after a departure: once monster(3) has left, monster(4) is the one that was fifth before. At
    // least one monster has to be alive, as the index is taken modulo their number.
    auto monster = [&](size_t i) {
        std::vector<Monster*> standing;
        for (Monster* m : lane->pMonsters())
            if (!m->IsDied()) standing.push_back(m);
        return standing[i % standing.size()];
    };
    // Unlike the monster lookup, this does not pass over those that are down, so a hero that went
    // down can be reached by index again to stand up.
    auto hero = [&](size_t i) { return lane->pHeros()[i % lane->pHeros().size()]; };
    auto leave = [&](Character* c) {
        gone.push_back(c);
        c->Despawn();
    };
    auto arrive = [&](float x) {
        Monster* m = MonsterAt(x, depth());
        m->SetDirection(-1);
        return m;
    };
    // The piles run in order on one lane that is never reset, so each starts from what the earlier
    // ones left. No query runs inside a pile except the one look-up by key, and that is the point
    // of that entry.
    const std::vector<std::pair<const char*, std::function<void()>>> piles = {
        {"one leaves, then others move past where it stood",
         [&] {
             leave(monster(3));
             at(monster(4), monster(4)->pPos().x - 1.0f);
             at(hero(2), hero(2)->pPos().x + 0.6f);
             at(monster(5), monster(6)->pPos().x);
         }},
        {"one arrives, then moves twice before any query",
         [&] {
             Monster* m = arrive(1.0f);
             at(m, 0.2f);
             at(m, hero(0)->pPos().x);
         }},
        {"one leaves and comes back before a query, somewhere else",
         [&] {
             Monster* m = monster(7);
             // Taken off the lane without being despawned. It steps while off, so its place has to
             // be read again when it is added back.
             lane->RemoveFromMap(m);
             at(m, -0.8f);
             lane->AddToMap(m);
         }},
        {"one leaves and comes back, then the depth order is redone",
         [&] {
             Monster* m = monster(8);
             lane->RemoveFromMap(m);
             lane->AddToMap(m);
             lane->RefreshSortingLayerAndOrder();
         }},
        {"one arrives and leaves before any query",
         [&] {
             // The lane never answers a query while this one is on it, yet its arrival and
             // departure must still cancel out.
             Monster* m = arrive(0.5f);
             leave(m);
         }},
        {"arrivals, then the depth order redone, then one of them leaves",
         [&] {
             // Two of the three arrive on the same x, so the redone order has to settle which of
             // them comes first before one leaves.
             Monster* a = arrive(0.3f);
             arrive(0.3f);
             arrive(1.7f);
             lane->RefreshSortingLayerAndOrder();
             leave(a);
         }},
        {"new depths for all and the order redone, then steps",
         [&] {
             for (Character* c : lane->pCharacters()) c->pPos({c->pPos().x, 0, depth()});
             lane->RefreshSortingLayerAndOrder();
             for (Character* c : lane->pCharacters()) at(c, c->pPos().x + 0.1f);
         }},
        {"new depths for all and the order redone, no one moving: fighters on one edge change order",
         [&] {
             for (Character* c : lane->pCharacters()) c->pPos({c->pPos().x, 0, depth()});
             lane->RefreshSortingLayerAndOrder();
         }},
        {"one leaves, one arrives and one steps, then new depths for all, then one more arrives",
         [&] {
             // Departure, arrival and step all wait when the order is redone, and one more arrival
             // comes after it. Handling these as separate lists, out of sequence, would misplace
             // somebody.
             leave(monster(2));
             arrive(hero(1)->pPos().x);
             at(hero(5), hero(6)->pPos().x);
             for (Character* c : lane->pCharacters()) c->pPos({c->pPos().x, 0, depth()});
             lane->RefreshSortingLayerAndOrder();
             arrive(monster(0)->pPos().x);
         }},
        {"new depths for all, a look-up by key only, then an arrival",
         [&] {
             for (Character* c : lane->pCharacters()) c->pPos({c->pPos().x, 0, depth()});
             lane->RefreshSortingLayerAndOrder();
             // Finding a fighter by key needs no order. If this look-up were taken as having
             // caught up with the new depths, the range queries after it would answer from the old
             // order.
             ASSERT_EQ(lane->GetCharacter(hero(0)->pUniqueKey()), hero(0));
             arrive(monster(1)->pPos().x);
         }},
        {"new depths for all twice before a query, a step between",
         [&] {
             for (Character* c : lane->pCharacters()) c->pPos({c->pPos().x, 0, depth()});
             lane->RefreshSortingLayerAndOrder();
             at(monster(1), monster(3)->pPos().x);
             for (Character* c : lane->pCharacters()) c->pPos({c->pPos().x, 0, depth()});
             lane->RefreshSortingLayerAndOrder();
         }},
        {"one changes side after a departure",
         [&] {
             leave(monster(9));
             hero(3)->pTeam(ETeamType::Enemy);
         }},
        {"one grows wider after an arrival",
         [&] {
             arrive(2.0f);
             monster(10)->pBody(0.5f);
         }},
        {"one falls and one goes down while arrivals wait",
         [&] {
             arrive(0.0f);
             monster(11)->DoDie();
             hero(4)->pFsm().ChangeState(EHeroState::Revive, true, {0.0f, std::string()});
         }},
        {"one stands again after a departure",
         [&] {
             leave(monster(12));
             hero(4)->ChangeStateToNothing();
         }},
        {"one steps off the number line after a departure",
         [&] {
             leave(monster(13));
             // This one is also an asker in the check that follows: from its place no gap or
             // distance is a number, so it finds no enemy and no closest ally, yet all its
             // standing allies are listed.
             at(monster(14), std::nanf(""));
         }},
        {"it steps back on, another arrives on its place",
         [&] {
             Monster* m = nullptr;
             // The fighter is found by its odd position, since the index used in the previous pile
             // may no longer lead to it. The ASSERT stops this lambda before a null pointer is
             // used.
             for (Monster* c : lane->pMonsters())
                 if (std::isnan(c->pPos().x)) m = c;
             ASSERT_NE(m, nullptr);
             at(m, 1.2f);
             arrive(1.2f);
         }},
        {"many arrive and leave, with the order redone between",
         [&] {
             // Ten arrive, four leave at i = 0, 3, 6 and 9, and the order is redone at i = 1, 5
             // and 9. At i = 9 an arrival, a departure, a redone order and a step all fall
             // together.
             for (int i = 0; i < 10; ++i) {
                 arrive(grid(-0.5f, 2.5f));
                 if (i % 3 == 0) leave(monster(static_cast<size_t>(i) * 5));
                 if (i % 4 == 1) lane->RefreshSortingLayerAndOrder();
                 at(monster(static_cast<size_t>(i) * 3 + 1), grid(-0.5f, 2.5f));
             }
         }},
        {"newcomers one after another between the same two depths, the order redone after each",
         [&] {
             MonsterAt(0.4f, 0.2101f);
             MonsterAt(0.6f, 0.2001f);
             lane->RefreshSortingLayerAndOrder();
             for (int i = 0; i < 16; ++i) {
                 // Depths fall from 0.21 to 0.2025, all between the 0.2101 and 0.2001 placed
                 // first. Each newcomer goes between the previous one and the fighter at 0.2001,
                 // so the same stretch of the order is split sixteen times.
                 MonsterAt(grid(-0.5f, 2.5f), 0.21f - 0.0005f * static_cast<float>(i));
                 lane->RefreshSortingLayerAndOrder();
             }
         }},
        {"those that left come back from the pool",
         [&] {
             for (int i = 0; i < 6; ++i) arrive(grid(-0.5f, 2.5f));
         }},
    };
    expectScan();
    for (const auto& [name, pile] : piles) {
        SCOPED_TRACE(name);
        pile();
        expectScan();
    }
}

TEST_F(BattleLane, AlliesByHpShareJobAndDistance) {
    Hero* squire = HeroAt(1.0f, 0.2f, EJobType::Squire);
    Hero* knight = HeroAt(2.0f, 0.2f, EJobType::Knight);
    Hero* cleric = HeroAt(3.0f, 0.2f, EJobType::Cleric);
    for (Hero* h : {squire, knight, cleric}) h->pStatus()->_hpMax = 100;
    squire->pStatus()->_hp = 50;
    knight->pStatus()->_hp = 20;
    cleric->pStatus()->_hp = 50;
    // Stands within range of the allied queries below, so a query that forgot to check the team
    // would list it.
    MonsterAt(2.5f);
    EXPECT_EQ(lane->GetAllianceHpLow(ETeamType::Alliance), knight);
    knight->pStatus()->_hp = 50;
    EXPECT_EQ(lane->GetAllianceHpLow(ETeamType::Alliance), squire);  // the first of equals
    knight->pStatus()->_hp = 10;
    const auto byShare = lane->GetAlliancesHpLow(ETeamType::Alliance);
    ASSERT_EQ(byShare.size(), 3u);
    EXPECT_EQ(byShare[0], knight);
    EXPECT_EQ(lane->GetAllianceHpLow(ETeamType::Enemy)->pTeam(), ETeamType::Enemy);

    auto keys = [](const std::vector<Character*>& list) {
        std::vector<int32_t> out;
        for (auto* c : list) out.push_back(c->pUniqueKey());
        return out;
    };
    auto k = [](Character* c) { return c->pUniqueKey(); };
    // By job: a knight leaves out the squire; by position the two count as one job.
    EXPECT_EQ(keys(lane->GetCharacters(ETeamType::Alliance, EJobType::Knight)),
              std::vector<int32_t>{k(knight)});
    EXPECT_EQ(keys(lane->GetCharacters(ETeamType::Alliance, EJobType::None)),
              (std::vector<int32_t>{k(squire), k(knight), k(cleric)}));
    EXPECT_EQ(lane->GetCharacters(ETeamType::Enemy, EJobType::Knight).size(), 1u);  // monsters always
    // The key -1 belongs to nobody here, so the knight at distance 0 is listed. The cleric is
    // exactly 1.0 away and is left out by job, not by distance.
    EXPECT_EQ(keys(lane->GetCharacters(-1, ETeamType::Alliance, EJobType::Knight, 2.0f, 1.0f)),
              (std::vector<int32_t>{k(squire), k(knight)}));
    // Exactly range away counts; the requester never does.
    EXPECT_EQ(keys(lane->GetCharacters(k(knight), ETeamType::Alliance, EJobType::None, 2.0f, 1.0f)),
              (std::vector<int32_t>{k(squire), k(cleric)}));
    // Squire and cleric are both exactly 1.0 away; the squire comes first in scan order and wins.
    EXPECT_EQ(lane->GetNearestCharacter(k(knight), ETeamType::Alliance, EJobType::None, 2.0f, 1.0f), squire);
    EXPECT_EQ(lane->GetNearestCharacter(-1, ETeamType::Alliance, EJobType::Cleric, 2.0f, 0.99f), nullptr);
    // From 2.5 the cleric at 3.0 is 0.5 away. In the question before, it was 1.0 away from 2.0 and
    // a range of 0.99 just missed it.
    EXPECT_EQ(lane->GetNearestCharacter(-1, ETeamType::Alliance, EJobType::Cleric, 2.5f, 1.0f), cleric);
    // A kept list is emptied by every query that fills it, whatever it held before.
    std::vector<Character*> kept{knight, knight, knight, knight};
    lane->GetCharacters(ETeamType::Alliance, EJobType::Cleric, kept);
    EXPECT_EQ(kept, std::vector<Character*>{cleric});
    // Nobody has this job, so the query adds nothing, but the cleric left from the previous call
    // must still be cleared.
    lane->GetCharacters(-1, ETeamType::Alliance, EJobType::Tank, 2.0f, 1.0f, kept);
    EXPECT_TRUE(kept.empty());
    lane->GetAlliancesHpLow(ETeamType::Alliance, kept);
    EXPECT_EQ(kept.size(), 3u);
}

// The weakest ally is kept in order between writes of the stats; here it is asked twice
// after each kind of change (the second answer comes from the kept order) and checked
// against a reading of the whole side in scan order.
TEST_F(BattleLane, TheWeakestAllyFollowsEveryChangeOfHpStatsAndStates) {
    std::vector<Hero*> heroes;
    for (int i = 0; i < 24; ++i) {
        Hero* hero = HeroAt(0.1f * static_cast<float>(i), 0.11f + 0.005f * static_cast<float>(i));
        hero->pStatus()->_hpMax = 100;
        // Six heroes on each of the shares 0.4, 0.5, 0.6 and 0.7.
        hero->pStatus()->_hp = 40 + 10 * (i % 4);  // many equal shares
        heroes.push_back(hero);
    }
    MonsterAt(1.0f)->pStatus()->_hp = 1;
    const WholeLaneScan whole{lane};
    auto scan = [&](ETeamType team) { return whole.Weakest(team); };
    // Entries run in order and add up. The first takes hero 5 from 50 to 25, below the lowest
    // group at 40, and the second lifts it to 95. Several later ones write a maximum, a rate or
    // the whole block without touching _hp through the hero, so following _hp alone would not
    // cover them.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a hit", [&] { heroes[5]->pStatus()->_hp -= 25; }},
        {"a heal past the others", [&] { heroes[5]->pStatus()->_hp += 70; }},
        {"a larger max", [&] { heroes[8]->pStatus()->_hpMax = 400; }},
        {"a max rate", [&] { heroes[8]->pStatus()->pHpRate(-0.5f); }},
        {"an added max", [&] { heroes[9]->pStatus()->_hpAdd += 300; }},
        {"a reinforce rate", [&] { heroes[12]->pStatus()->_reinforceRate = 2.0; }},
        {"a penalty", [&] { heroes[13]->pStatus()->_hpPenaltyRate = 0.25f; }},
        {"a block copied over", [&] { *heroes[14]->pStatus() = *heroes[8]->pStatus(); }},
        {"the weakest goes down",
         [&] {
             Character* weakest = scan(ETeamType::Alliance);
             // The cast holds because the Alliance side in this test is made up of heroes; the one
             // monster is on the other team.
             static_cast<Hero*>(weakest)->pFsm().ChangeState(EHeroState::Revive, true, {0.0f, std::string()});
         }},
        {"the next dies", [&] { static_cast<Hero*>(scan(ETeamType::Alliance))->DoDie(false, false); }},
        {"one leaves the lane", [&] { scan(ETeamType::Alliance)->Despawn(); }},
        {"one changes side", [&] { scan(ETeamType::Alliance)->pTeam(ETeamType::Enemy); }},
        {"the depth order is redone", [&] { lane->RefreshSortingLayerAndOrder(); }},
        {"an equal one joins",
         [&] {
             // Its depth of 0.28 is behind all the others, whose depths end at 0.225, but the
             // order is not redone here. It therefore waits outside the depth order while it
             // competes for the weakest place.
             Hero* hero = HeroAt(5.0f, 0.28f);
             hero->pStatus()->_hpMax = 100;
             hero->pStatus()->_hp = scan(ETeamType::Alliance)->pStatus()->_hp;
         }},
        {"a hit by the fight's own damage", [&] { heroes[20]->Damage(30); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        for (ETeamType team : {ETeamType::Alliance, ETeamType::Enemy})
            for (int ask = 0; ask < 3; ++ask) ASSERT_EQ(lane->GetAllianceHpLow(team), scan(team)) << ask;
    }
    // A side with everyone down has no weakest.
    for (Character* c : lane->pCharacters())
        if (c->pTeam() == ETeamType::Alliance && !c->IsDown()) static_cast<Hero*>(c)->DoDie(false, false);
    EXPECT_EQ(lane->GetAllianceHpLow(ETeamType::Alliance), nullptr);
    // Asked again with nothing changed: having no answer must be as repeatable as having one.
    EXPECT_EQ(lane->GetAllianceHpLow(ETeamType::Alliance), nullptr);
}

TEST_F(BattleLane, SortingOrdersGoBackToFrontAndMineMonstersKeepTheirs) {
    struct Case {
        float z;
        int32_t order;
    };
    // The largest z is the farthest back and is drawn first, so 0.27 gets 0, 0.20 gets 1 and 0.12
    // gets 2.
    const Case cases[] = {{0.12f, 2}, {0.27f, 0}, {0.20f, 1}};
    std::vector<Character*> made;
    for (const auto& c : cases) made.push_back(HeroAt(0, c.z));
    lane->RefreshSortingLayerAndOrder();
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(made[i]->pSortingOrder(), cases[i].order) << cases[i].z;
    EXPECT_EQ(lane->pCharacters().front(), made[1]);

    Monster* mine = MonsterAt(0, 0.25f);
    mine->pIsMine(true);
    // With four fighters the sort can only give 0 to 3, so 99 still being there shows that the
    // value was not written.
    mine->SetSortingOrder(99);
    lane->RefreshSortingLayerAndOrder();
    EXPECT_EQ(mine->pSortingOrder(), 99);
    EXPECT_EQ(made[1]->pSortingOrder(), 0);
    EXPECT_EQ(made[2]->pSortingOrder(), 2);  // the mine monster still takes index 1
    EXPECT_EQ(made[0]->pSortingOrder(), 3);
}

TEST_F(BattleLane, EveryVisualDrawsAtItsFightersOrderThroughSpawnsAndSwaps) {
    // A re-sort leaves a monster whose visual already draws at its place alone: a visual
    // that changed hands or came back from the pool must still be written.
    res::RegisterTemplate("Objects/Test/LaneFighter", [](engine::SceneObject& root) {
        engine::SceneObject::Create("Body", &root)->AddComponent<engine::SpriteRenderer>();
    });
    auto* resources = ResourceManager::Instance();
    auto dress = [&](Monster* m) {
        // The visual is spawned under the monster's own object and then handed to it. What the
        // re-sort has to keep right is the order held by the renderer in the visual's Body child,
        // not just the number held by the fighter.
        m->pGbjResource(resources->SpawnGbj("Objects/Test/LaneFighter", m->gameObject(), true));
    };
    auto drawn = [](const Character* c) {
        return c->pGbjResource()->Find("Body")->GetComponent<engine::SpriteRenderer>()->sortingOrder();
    };
    std::vector<Monster*> made;
    for (int i = 0; i < 6; ++i) {
        // Spawned from front to back, 0.12 to 0.245, so the first sort reverses them: made[5] gets
        // order 0 and made[0] gets 5.
        made.push_back(
            MonsterAt(1.0f + 0.1f * static_cast<float>(i), 0.12f + 0.025f * static_cast<float>(i)));
        dress(made.back());
    }
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"first sort", [] {}},
        {"two keep their places and swap visuals",
         [&] {
             // Both fighters keep their orders, 5 and 0, but each now holds a visual that draws at
             // the other's. Comparing fighter orders alone would find nothing to do and leave both
             // drawn wrongly.
             engine::SceneObject* a = made[0]->pGbjResource();
             engine::SceneObject* b = made[5]->pGbjResource();
             made[0]->pGbjResource(b);
             made[5]->pGbjResource(a);
         }},
        {"a visual goes back to the pool and another comes",
         [&] {
             made[2]->DespawnResource(0);
             dress(made[2]);
         }},
        {"a newcomer in the middle moves those behind it",
         [&] {
             // Depth 0.19 falls between 0.195 and 0.17, so the newcomer takes order 3 and the
             // fighters at 0.17, 0.145 and 0.12 move up to 4, 5 and 6.
             made.push_back(MonsterAt(2.0f, 0.19f));
             dress(made.back());
         }},
        {"one leaves and its visual dresses another",
         [&] {
             // Fetched before the despawn, while the monster still holds it. The erase below keeps
             // the vector the same length as the lane's list, which the size check after each sort
             // relies on.
             engine::SceneObject* visual = made[4]->pGbjResource();
             made[4]->Despawn();
             made.erase(made.begin() + 4);
             made[1]->pGbjResource(visual);
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        lane->RefreshSortingLayerAndOrder();
        const auto& order = lane->pCharacters();
        ASSERT_EQ(order.size(), made.size());
        for (size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(order[i]->pSortingOrder(), static_cast<int32_t>(i));
            EXPECT_EQ(drawn(order[i]), static_cast<int32_t>(i));
        }
    }
    res::UnregisterTemplate("Objects/Test/LaneFighter");
}

TEST_F(BattleLane, TheDepthOrderIsTheEngineSortsForEveryArrangement) {
    // The order the engine's sort gives the scan order as it stands, equal depths included.
    auto expected = [&] {
        // A copy, so working out the expected order leaves the lane's own list as it was.
        std::vector<Character*> order = lane->pCharacters();
        engine::algo::Sort(order,
                           [](const Character* a, const Character* b) { return a->pPos().z > b->pPos().z; });
        return order;
    };
    const float nan = std::nanf("");
    std::vector<float> manyEqual;  // more than a short sort handles
    for (int i = 0; i < 40; ++i) manyEqual.push_back(i % 3 == 0 ? 0.2f : i % 3 == 1 ? 0.15f : 0.25f);
    // A whole lane drawn afresh, spread over the depths or bunched with one far off.
    BattleRandom::Seed(3);
    std::vector<float> drawn, bunched;
    for (int i = 0; i < 300; ++i) drawn.push_back(BattleRandom::Range(0.11f, 0.28f));
    // 37 and 300 share no factor, so i * 37 % 300 visits each of 0 to 299 once in scrambled order:
    // 0, 37, 74 and so on. That puts 300 distinct depths between 0.2 and 0.203, with one more far
    // off at 0.28.
    for (int i = 0; i < 300; ++i) bunched.push_back(0.2f + 1e-5f * static_cast<float>((i * 37) % 300));
    bunched.push_back(0.28f);
    struct Case {
        const char* what;
        std::vector<float> depths;  // spawned in this order, then sorted; then the newcomers
        std::vector<float> newcomers;
    };
    // Newcomers land at the ends, between two neighbours or on a depth already taken, as drawn[7]
    // does. A depth that is not a number compares false with all others, so it has no place of its
    // own; the engine sort's result decides what counts as right.
    const Case cases[] = {
        {"distinct, scrambled", {0.15f, 0.27f, 0.12f, 0.2f, 0.22f, 0.13f}, {}},
        {"a newcomer in front, behind and between", {0.2f, 0.15f, 0.25f}, {0.28f, 0.11f, 0.18f}},
        {"a newcomer at an equal depth", {0.2f, 0.15f, 0.25f, 0.12f}, {0.15f, 0.2f}},
        {"many equal depths", manyEqual, {0.2f}},
        {"a depth that is not a number", {0.2f, nan, 0.15f, 0.25f}, {0.18f}},
        {"more than a short sort handles, in reverse",
         {0.110f, 0.115f, 0.120f, 0.125f, 0.130f, 0.135f, 0.140f, 0.145f, 0.150f, 0.155f,
          0.160f, 0.165f, 0.170f, 0.175f, 0.180f, 0.185f, 0.190f, 0.195f, 0.200f, 0.205f},
         {0.1525f}},
        {"many drawn afresh", drawn, {0.11f, 0.28f, drawn[7]}},
        {"many bunched and one far off", bunched, {0.2f + 5e-6f}},
        {"the shallowest and the deepest without a number between", {0.2f, -INFINITY, 0.15f, INFINITY}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an empty lane, because the previous case's order would otherwise feed
        // into the sort.
        lane->DespawnAll();
        for (size_t i = 0; i < c.depths.size(); ++i)
            MonsterAt(1.0f + 0.1f * static_cast<float>(i), c.depths[i]);
        // Taken before the refresh: among equal depths the result can depend on the arrangement
        // the sort starts from, and the refresh replaces that arrangement.
        std::vector<Character*> want = expected();
        lane->RefreshSortingLayerAndOrder();
        ASSERT_EQ(lane->pCharacters(), want);
        for (float z : c.newcomers) {
            // Added one at a time with a sort after each, so the lane goes from an ordered list
            // with a single fighter out of place to a fully ordered one.
            MonsterAt(3.0f, z);
            want = expected();
            lane->RefreshSortingLayerAndOrder();
            ASSERT_EQ(lane->pCharacters(), want) << z;
        }
    }
}

TEST_F(BattleLane, ManyEqualDepthsAndSharesSortWithoutLosingAnyone) {
    // Comparators that never report equality, over more fighters than a short sort handles.
    std::vector<Character*> made;
    for (int i = 0; i < 40; ++i) {
        Hero* hero = HeroAt(0.1f * static_cast<float>(i), i % 3 == 0 ? 0.2f : 0.15f);
        hero->pStatus()->_hpMax = 100;
        hero->pStatus()->_hp = i % 2 ? 50 : 100;
        made.push_back(hero);
    }
    lane->RefreshSortingLayerAndOrder();
    std::vector<int32_t> orders;
    for (auto* c : made) orders.push_back(c->pSortingOrder());
    // Sorted, the orders must read exactly 0 to 39. A lost fighter or a number given twice would
    // leave a gap or a repeat.
    std::sort(orders.begin(), orders.end());
    for (int i = 0; i < 40; ++i) EXPECT_EQ(orders[static_cast<size_t>(i)], i);
    for (size_t i = 1; i < lane->pCharacters().size(); ++i)
        EXPECT_GE(lane->pCharacters()[i - 1]->pPos().z, lane->pCharacters()[i]->pPos().z);
    const auto byShare = lane->GetAlliancesHpLow(ETeamType::Alliance);
    ASSERT_EQ(byShare.size(), 40u);
    // Odd heroes have 50 of 100 and even ones 100 of 100, twenty of each, so the first half of the
    // list must read 0.5 and the second 1.0.
    for (size_t i = 0; i < 20; ++i) EXPECT_FLOAT_EQ(byShare[i]->pStatus()->pHpPercent(), 0.5f);
    for (size_t i = 20; i < 40; ++i) EXPECT_FLOAT_EQ(byShare[i]->pStatus()->pHpPercent(), 1.0f);
}

TEST_F(BattleLane, RegistrationFollowsTheKindAndDespawnUndoesIt) {
    Monster* portal = MonsterAt(8.0f, 0.28f, EEnemyType::Portal);
    Monster* box = MonsterAt(6.0f, 0.28f, EEnemyType::MazeBox);
    EXPECT_EQ(lane->pEntities().size(), 2u);
    EXPECT_EQ(lane->pCharacters().size(), 2u);
    EXPECT_EQ(lane->pMonsters().size(), 2u);
    // A portal or maze box is listed three ways: as a character, as a monster and in the list for
    // its kind. Leaving the lane has to undo all of them, which is checked below for the portal.
    EXPECT_EQ(lane->pPortals(), std::vector<Monster*>{portal});
    EXPECT_EQ(lane->pMazeBox(), std::vector<Monster*>{box});
    EXPECT_EQ(portal->gameObject()->parent(), lane->gameObject());
    lane->AddToMap(portal);  // a second time does nothing
    lane->AddToMap(nullptr);
    EXPECT_EQ(lane->pEntities().size(), 2u);
    portal->Despawn();
    EXPECT_TRUE(lane->pPortals().empty());
    EXPECT_EQ(lane->pMonsters(), std::vector<Monster*>{box});
    EXPECT_EQ(lane->pCharacters().size(), 1u);
    // Despawning also moves the object from under the lane to under the monsters' own object.
    EXPECT_EQ(portal->gameObject()->parent(), Monsters()->gameObject());
    lane->RemoveFromMap(portal);  // not registered: nothing
    Hero* hero = HeroAt(0);
    EXPECT_EQ(lane->pHeros(), std::vector<Hero*>{hero});
    lane->DespawnAll();
    EXPECT_TRUE(lane->pEntities().empty());
    EXPECT_TRUE(lane->pHeros().empty());
    // The pointer may still be read after the despawn, which lets the test ask the fighter for its
    // state.
    EXPECT_FALSE(hero->pIsSpawned());
}

class BattleLaneBackgrounds : public BattleLane {
protected:
    void SetUp() override {
        BattleLane::SetUp();
        ResourceManager::Instance();  // registers the bundled backgrounds
        // Two stage blocks share theme 1 and one has theme 2, so a new stage can be told apart
        // from a new theme.
        stage1._bg = 1;
        stage1b._bg = 1;
        stage2._bg = 2;
    }
    // Null both when the lane has no background object and when that object carries no Background
    // component.
    Background* Current() const {
        return lane->pBackground() ? lane->pBackground()->GetComponent<Background>() : nullptr;
    }
    _105_stage::Values stage1{}, stage1b{}, stage2{};
};

TEST_F(BattleLaneBackgrounds, StageThemesSwapOnlyWhenTheThemeChanges) {
    lane->Init(&stage1, true);
    EXPECT_FLOAT_EQ(lane->pRight(), 8.4f);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->pIndex(), 1);
    engine::SceneObject* first = lane->pBackground();
    lane->Init(&stage1b, true);
    EXPECT_EQ(lane->pBackground(), first);
    // Theme 2 differs from the current one, but with the flag false the old background stays.
    lane->Init(&stage2, false);
    EXPECT_EQ(lane->pBackground(), first);
    lane->Init(&stage2, true);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->pIndex(), 2);
    EXPECT_FALSE(first->activeSelf());

    // The sprites cover the lane from 0 to its right edge, and a screen's width past
    // each end, so the view never sees past them.
    auto* sprite = lane->pBackground()->GetComponentInChildren<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    // 8.4 + 14.4 = 22.8 wide, centred on 4.2, which spans -7.2 to 15.6.
    EXPECT_FLOAT_EQ(sprite->size().x, 8.4f + 2 * 7.2f);
    EXPECT_FLOAT_EQ(sprite->gameObject()->localPosition().x, 4.2f);
    EXPECT_EQ(sprite->sortingLayerID(), SortingLayers::_background);
    // The sprite fetched earlier is the one resized, so a change of width keeps the background
    // object. It now spans -7.2 to 14.4.
    lane->ChangeWidth(7.2f);
    EXPECT_FLOAT_EQ(lane->pRight(), 7.2f);
    EXPECT_FLOAT_EQ(sprite->size().x, 7.2f + 2 * 7.2f);
    EXPECT_FLOAT_EQ(sprite->gameObject()->localPosition().x, 3.6f);

    // The same stage block as in the last Init with just its theme changed, and the lane still has
    // to react: the old background goes, nothing replaces it and an error is logged.
    stage2._bg = 97;  // no such theme
    lane->Init(&stage2, true);
    EXPECT_EQ(lane->pBackground(), nullptr);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "background not found (index = 97)"));
}

TEST_F(BattleLaneBackgrounds, ModesSetTheirEdgeAndTheirNamedBackground) {
    struct Case {
        const char* name;
        std::function<void()> init;
        float right;
    };
    const Case cases[] = {{"Maze", [this] { lane->Init_Maze(); }, 6.25f},
                          {"Mine", [this] { lane->Init_Mine(); }, 6.0f},
                          {"PVP", [this] { lane->Init_PVP(); }, 7.2f},
                          {"Infinity", [this] { lane->Init_Infinity(); }, 10.0f}};
    // Starts from a stage theme, so the first mode has a background to replace, as the later modes
    // do with the one before them.
    lane->Init(&stage1, true);
    for (const auto& c : cases) {
        Monster* left = MonsterAt(1.0f);
        // A stray object under the lane that is not a fighter. Entering a mode despawns the
        // monster, but this one is only moved down to y -20, while the new background stays at 0.
        engine::SceneObject* effect = engine::SceneObject::Create("Spark", lane->gameObject());
        c.init();
        EXPECT_FLOAT_EQ(lane->pRight(), c.right) << c.name;
        ASSERT_NE(lane->pBackground(), nullptr) << c.name;
        EXPECT_EQ(lane->pBackground()->name(), c.name);
        // Backgrounds chosen by name carry the index -1, which is not a theme number used by the
        // stages here.
        EXPECT_EQ(Current()->pIndex(), -1);
        EXPECT_FALSE(left->pIsSpawned()) << c.name;
        EXPECT_FLOAT_EQ(effect->position().y, -20.0f) << c.name;
        EXPECT_FLOAT_EQ(lane->pBackground()->position().y, 0.0f);
    }
}

}  // namespace
