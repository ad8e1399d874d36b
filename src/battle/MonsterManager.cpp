/*
 * Keeps the ordered list of monsters on the lane and runs everything that walks it. The spawns
 * here take a pooled monster through Take, which binds it to its data, then place it and insert it
 * into the list. While a stage row is held, Tick counts down and adds timed waves; the events for
 * ending the stage or entering another mode clear the row and so stop them. The ticks and DoDieAll
 * walk a copy of the list, so a monster may leave during the walk; Despawn takes it off and
 * advances a counter that the running walk compares.
 */
#include "battle/MonsterManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "battle/BattleRandom.h"
#include "battle/Map.h"
#include "battle/Status.h"
#include "core/Msg.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/frame/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"

using Table_Enums::EItemType;

namespace {
constexpr size_t kListCapacity = 50;
constexpr size_t kListGrowth = 10;
constexpr size_t kRow = 5;  // monsters stand in rows of five

// Both read a global value by its key: results of G are used as 64-bit whole numbers, results of F
// as floats.
constexpr auto* G = &_101_global_value::Value1;
constexpr auto* F = &_101_global_value::Value2;
}  // namespace

void MonsterManager::Awake() {
    pEntityType(EEntityType::Monster);
    EntityManager::Awake();
    InitPool<Monster>(kPoolSize);
    _monsters.reserve(kListCapacity);
    // Each walk copies the whole list into _walk, so it gets the same room up front.
    _walk.reserve(kListCapacity);
    // The same five events that OnEvent tests for; keep the two lists in step.
    for (auto type : {ObserverSystem::EType::OnStartStage, ObserverSystem::EType::OnEndStage,
                      ObserverSystem::EType::OnMazeEnter, ObserverSystem::EType::OnPVPEnter,
                      ObserverSystem::EType::OnInfinityEnter})
        ObserverSystem::Handler::RegListner(this, type);
}

void MonsterManager::OnEvent(const ObserverSystem::Msg::Base& msg) {
    EntityManager::OnEvent(msg);
    if (msg.As<ObserverSystem::Msg::OnStartStage>()) {
        OnStartStage();
    } else if (msg.As<ObserverSystem::Msg::OnEndStage>() || msg.As<ObserverSystem::Msg::OnMazeEnter>() ||
               msg.As<ObserverSystem::Msg::OnPVPEnter>() || msg.As<ObserverSystem::Msg::OnInfinityEnter>()) {
        // Without a row Tick stops counting and Spawn_Stage_Group returns at once. Clearing it
        // takes no monster off the lane.
        _stageInfo = nullptr;
    }
}

// ---- the list

void MonsterManager::Grow() {
    // Room for the next entry, growing in steps rather than doubling.
    if (_monsters.size() + 1 > _monsters.capacity()) _monsters.reserve(_monsters.size() + kListGrowth);
}

// The newest front kind ends up first, ahead of earlier ones.
void MonsterManager::InsertFront(Monster* monster) {
    Grow();
    _monsters.insert(_monsters.begin(), monster);
}

// Keeps ordinary monsters in falling z at the time of insertion. With depths 3, 2, 1 on the list,
// a new 2 goes before the 1 and so after the equal 2; when nothing is smaller it goes to the end.
// The z is read once, here, so the position must be set before the call.
void MonsterManager::InsertByDepth(Monster* monster) {
    Grow();
    const float z = monster->pPos().z;
    // Behind the front kinds; before the first ordinary monster of smaller depth.
    auto it = std::find_if(_monsters.begin(), _monsters.end(), [z](const Monster* m) {
        const bool front = m->IsPortal() || m->IsMazeBox() || m->pIsMine();
        return !front && m->pPos().z < z;
    });
    _monsters.insert(it, monster);
}

void MonsterManager::RefreshLane() {
    if (Map* map = Map::Instance()) map->RefreshSortingLayerAndOrder();
}

// Leaves placing and list insertion to the caller, so a monster whose init fails has not yet
// entered _monsters. Callers must handle the null result.
template <class F>
Monster* MonsterManager::Take(F&& init) {
    Monster* monster = EntityManager::Spawn<Monster>("");
    if (!init(monster)) {
        // Without its row a monster would stand uninitialised, count toward the cap and
        // keep IsAllDie from ever holding: it leaves at once.
        monster->Despawn();
        return nullptr;
    }
    Status* status = monster->pStatus();
    // Read after init, which sets up the monster the maximum is computed for. Spawn_Mine
    // overwrites this with the HP it was given.
    status->_hp = status->pHpMax_Cal();
    return monster;
}

// ---- spawning

Monster* MonsterManager::Spawn(int32_t key, int32_t level, bool isBoss, float addX) {
    Monster* monster = Take([&](Monster* m) { return m->Init(key, level, isBoss); });
    if (!monster) return nullptr;
    Map* map = Map::Instance();
    engine::Vec3 pos = map ? map->GetPos_Enemy() : engine::Vec3{0, 0, 0};
    // The offset spreads a group along the lane from the map's enemy point.
    pos.x += addX;
    monster->pPos(pos);
    monster->ApplyPos();
    // The move state adds direction times speed to x, so -1 walks towards smaller x.
    monster->SetDirection(-1);
    InsertByDepth(monster);
    RefreshLane();
    return monster;
}

void MonsterManager::OnStartStage() {
    const int32_t stage = GameData::Instance().GetStageCur();
    _stageInfo = _105_stage::GetItem(stage);
    if (!_stageInfo) {
        engine::log::Error("_105_stage not found(key = " + std::to_string(stage) + ")");
        return;
    }
    // A regen time of 0.4 becomes 1.0, while 5 stays 5.
    _maxSpawnTime = std::max(static_cast<double>(_stageInfo->_regen_time), kMinSpawnTime);
    _remainSpawnTime = _maxSpawnTime;
    // The first wave comes at once rather than after a full period.
    Spawn_Stage_Group();
}

void MonsterManager::Spawn_Stage_Group() {
    if (!_stageInfo) return;
    // The first group always spawns whole, however crowded the lane: the cap is only
    // looked at after each group.
    const float step = F(101045);
    const int64_t gold = GameData::Instance().GetMonsterGold();
    size_t k = 0;
    float offset = 0;
    for (size_t i = 0; i < _stageInfo->_mon.size(); ++i) {
        // Equal ends need no draw: 3 and 3 give 3 monsters.
        const int32_t lo = _stageInfo->_mon_count_min[i];
        const int32_t hi = _stageInfo->_mon_count_max[i];
        // A range written backwards spawns its lower end rather than reading past it.
        const int32_t n = hi > lo ? BattleRandom::Range(lo, hi + 1) : lo;
        for (int32_t j = 0; j < n; ++j) {
            // The level passed on is the stage key less one, so key 1 spawns at level 0. Gold is
            // added when a monster really came.
            if (Monster* m = Spawn(_stageInfo->_mon[i], _stageInfo->_key - 1, false, offset))
                m->AddReward(EItemType::Gold, gold, true);
            // Counts attempts, not successes, so a failed spawn leaves its place in the row empty.
            ++k;
            // With a step of 0.5 the offsets run 0, 0.5, 1, 1.5, 2 and then start again at 0.
            // Since k is not reset between groups, a row may hold monsters of two groups.
            offset = k % kRow == 0 ? 0 : offset + step;
        }
        // With 28 on the list a group of 5 still spawns whole and makes 33, after which the
        // remaining groups are dropped. Exactly 30 lets the next group come.
        if (_monsters.size() > kMaxMonsters) break;
    }
    Grow();
    RefreshLane();
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnMonstersInStage());
}

// Computes (stage^e / d + a) / r, dropping the fraction at the end. Stage 10 with e 2, d 4, a 6
// and r 3 gives 100 / 4 = 25, then 31, then 10.
int64_t MonsterManager::PortalSoul(int32_t stage, int64_t e, int64_t d, int64_t a, int64_t r) {
    // A 0 divisor drops its quotient (the base alone stays), as in the stage's gold; a 0
    // scale pays nothing.
    if (r == 0) return 0;
    // TruncToInt64 saturates, so a huge stage power holds at the largest value.
    const int64_t p = engine::num::TruncToInt64(std::pow(static_cast<double>(stage), static_cast<double>(e)));
    const int64_t sum = engine::num::SaturatingAdd(engine::num::DivOr(p, d, int64_t{0}), a);
    return engine::num::TruncToInt64(static_cast<double>(sum) / static_cast<double>(r));
}

void MonsterManager::Spawn_Portal(ETeamType team, int64_t hp, int64_t def, int32_t direction) {
    Monster* portal = Take([&](Monster* m) { return m->InitForPortal(team, hp, def); });
    if (!portal) return;
    Map* map = Map::Instance();
    portal->pPos(map ? map->GetPos_Portal() : engine::Vec3{0, 0, 0});
    portal->ApplyPos();
    portal->SetDirection(direction);
    InsertFront(portal);
    const auto& data = GameData::Instance();
    const int64_t gold = engine::num::TruncToInt64(static_cast<double>(data.GetMonsterGold()) *
                                                   static_cast<double>(F(101029)));
    portal->AddReward(EItemType::Gold, gold, true);
    const int64_t d = G(101079), r = G(101653);
    // The portal still spawns: with d at 0 the soul is the base over the scale, with r at 0 it is
    // 0.
    if (d == 0 || r == 0) engine::log::Warning("portal soul: global value 101079 or 101653 is 0");
    portal->AddReward(EItemType::Soul, PortalSoul(data.GetStageCur(), G(101078), d, G(101077), r), true);
    RefreshLane();
}

Monster* MonsterManager::Spawn_MazeBox(const MazeData::RewardInfo& reward) {
    Monster* box = Take([](Monster* m) { return m->InitForMazeBox(); });
    if (!box) return nullptr;
    const auto type = static_cast<EItemType>(reward._itemType);
    // A relic counts as one, whatever _parameter holds; for other types _parameter is the amount.
    box->AddReward(type, type == EItemType::Relic ? 1 : reward._parameter, false);
    Map* map = Map::Instance();
    box->pPos(map ? map->GetPos_MazeBox() : engine::Vec3{0, 0, 0});
    box->ApplyPos();
    box->SetDirection(-1);
    InsertFront(box);
    RefreshLane();
    return box;
}

// Each new row returns to start, not to 0, and k runs on across the groups. The result is the next
// free place: after 7 monsters it is start plus two steps, after 5 or 10 it is start itself. A
// count of 0 adds nothing.
template <size_t N>
float MonsterManager::SpawnRows(const std::array<int32_t, N>& keys, const std::array<int32_t, N>& counts,
                                int32_t level, float start) {
    const float step = F(101045);
    float offset = start;
    size_t k = 0;
    for (size_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < counts[i]; ++j) {
            Spawn(keys[i], level, false, offset);
            ++k;
            offset = k % kRow == 0 ? start : offset + step;
        }
    return offset;
}

void MonsterManager::Spawn_MazeMonsters(const _118_contents_maze_stage::Values* mazeStageInfo,
                                        const std::vector<MazeData::RewardInfo>& rewards) {
    if (!mazeStageInfo) return;
    Map* map = Map::Instance();
    // Spawn adds its offset to the enemy point, so this is a distance and not a place: a box at x
    // 12 and a portal at x 8 give a start of 4.
    const float start = map ? map->pMazeBoxX() - map->pPortalX() : 0.0f;
    const int32_t level = mazeStageInfo->_monlv - 1;
    const float offset = SpawnRows(mazeStageInfo->_mon, mazeStageInfo->_mon_count, level, start);
    // The boss takes the place after the last monster and carries all the stage's rewards. With no
    // boss key, or when its spawn fails, the rewards are attached to nobody.
    if (mazeStageInfo->_boss != 0)
        if (Monster* boss = Spawn(mazeStageInfo->_boss, level, true, offset))
            for (const auto& reward : rewards) {
                const auto type = static_cast<EItemType>(reward._itemType);
                if (type == EItemType::None) continue;
                boss->AddReward(type, type == EItemType::Relic ? 1 : reward._parameter, false);
            }
    Grow();
    RefreshLane();
}

void MonsterManager::Spawn_InfinityMonsters(const _138_room_infinite::Values* infinityStageInfo) {
    if (!infinityStageInfo) return;
    Map* map = Map::Instance();
    const float start = map ? map->pInfinityX() - map->pPortalX() : 0.0f;
    const int32_t level = infinityStageInfo->_monlv - 1;
    SpawnRows(infinityStageInfo->_mon, infinityStageInfo->_mon_count, level, start);
    // Unlike in the maze, the boss stands at a fixed 0.5 past the start, however many monsters
    // came before.
    if (infinityStageInfo->_boss != 0) Spawn(infinityStageInfo->_boss, level, true, start + 0.5f);
    Grow();
    RefreshLane();
}

void MonsterManager::Spawn_Mine(int32_t tableKey, int32_t level, int64_t hp, int64_t hpMax, engine::Vec3 pos,
                                bool isFirst) {
    Monster* mine = Take([&](Monster* m) { return m->InitForMine(tableKey, level); });
    if (!mine) return;
    Status* status = mine->pStatus();
    // Must replace the full HP set by Take before pHpPercent is read below for the pivot's height.
    status->_hp = hp;
    status->_hpMax = hpMax;
    mine->pPos(pos);
    mine->ApplyPos();
    mine->SetDirection(1);
    InsertFront(mine);
    if (auto* shake = mine->pTransMineShake()) shake->SetLocalScale({1, 1, 1});
    auto* pivot = mine->pTransMinePivot();
    // Art without a pivot leaves the block listed and placed, just without the entrance.
    if (!pivot) return;
    // A first block appears at full size, its pivot already at the height for its HP share. Later
    // ones pop in from half size: up to 1.05 in 0.2 seconds, then back to 1.0 in 0.1.
    if (isFirst) {
        pivot->SetLocalScale({1, 1, 1});
        pivot->SetLocalPosition({0, Monster::MinePivotHeight(status->pHpPercent()), 0});
        return;
    }
    pivot->SetLocalScale({0.5f, 0.5f, 1});
    // Ends tweens still running on the pivot, which would otherwise write its scale alongside the
    // new sequence.
    engine::tween::Kill(pivot);
    engine::tween::NewSequence()
        .Append(engine::tween::Scale(pivot, 1.05f, 0.2f).SetEase(engine::tween::Ease::OutCubic))
        .Append(engine::tween::Scale(pivot, 1.0f, 0.1f).SetEase(engine::tween::Ease::InCubic));
}

// ---- queries

Monster* MonsterManager::GetBoss() const {
    // The first boss in list order; one that has died still counts while it is listed.
    for (Monster* m : _monsters)
        if (m->pIsBoss()) return m;
    return nullptr;
}

bool MonsterManager::IsAllDie() const {
    // True for an empty list. Portals, boxes and mine blocks count as well, so a living one keeps
    // this false.
    return std::all_of(_monsters.begin(), _monsters.end(), [](const Monster* m) { return m->IsDied(); });
}

void MonsterManager::DoDieAll() {
    // A burst of deaths: each monster's lines are asked for a few deaths ahead, one link
    // of their chain a step, so that they arrive while the deaths before them run.
    constexpr int kStages = Monster::kDeathPrefetchStages;
    ForEachMonster(
        [](Monster* m) {
            if (!m->IsDied()) m->DoDie();
        },
        [](const std::vector<Monster*>& walk, size_t i) {
            // With three stages, step 0 asks stage 0 of monster 3, stage 1 of monster 2 and stage
            // 2 of monster 1. Monster 3 thus gets its stages in order over steps 0, 1 and 2, and
            // dies at step 3.
            for (int stage = 0; stage < kStages; ++stage)
                if (const size_t at = i + static_cast<size_t>(kStages - stage); at < walk.size())
                    walk[at]->PrefetchDeath(stage);
        });
}

void MonsterManager::Despawn(Entity* entity) {
    EntityManager::Despawn(entity);
    if (!entity || entity->pEntityType() != EEntityType::Monster) return;
    // A monster that is not listed changes nothing and leaves the counter as it was, so a running
    // walk keeps its quick path.
    auto it = std::find(_monsters.begin(), _monsters.end(), entity);
    if (it != _monsters.end()) {
        _monsters.erase(it);
        ++_removals;
    }
}

// ---- ticks

template <class F>
void MonsterManager::ForEachMonster(F&& f) {
    ForEachMonster(std::forward<F>(f), [](const std::vector<Monster*>&, size_t) {});
}

// Monsters spawned during the walk are not in the copy and wait for the next one. If A's step
// removes B from A, B, C, the counter differs from then on: B is not found and is skipped, C is
// found and runs.
template <class F, class Ahead>
void MonsterManager::ForEachMonster(F&& f, Ahead&& ahead) {
    // A tick can despawn monsters (a mine block's death): walk a copy kept between
    // frames, skipping whoever has left meanwhile.
    _walk.assign(_monsters.begin(), _monsters.end());
    // Until someone leaves, everyone in the copy is still on the list.
    const uint64_t removals = _removals;
    for (size_t i = 0; i < _walk.size(); ++i) {
        Monster* m = _walk[i];
        if (_removals == removals) {
            // Runs just on the quick path, because after a removal a later entry of the copy may
            // already be gone.
            ahead(_walk, i);
            f(m);
        } else if (std::find(_monsters.begin(), _monsters.end(), m) != _monsters.end()) {
            f(m);
        }
    }
}

void MonsterManager::Tick() {
    if (_stageInfo) {
        _remainSpawnTime -= engine::Time::deltaTime();
        if (_remainSpawnTime < 0) {
            // Waves come before the walk, so new monsters get their first tick in the same frame.
            // The timer then restarts from the full period, without carrying over the overshoot.
            Spawn_Stage_Group();
            _remainSpawnTime = _maxSpawnTime;
        }
    }
    ForEachMonster([](Monster* m) { m->Tick(); });
}

// This and the slower ticks leave the wave timer alone; Tick is what advances it.
void MonsterManager::Tick_Slow() {
    ForEachMonster([](Monster* m) { m->Tick_Slow(); });
}

void MonsterManager::Tick_Sec1() {
    ForEachMonster([](Monster* m) { m->Tick_Sec1(); });
}

void MonsterManager::Tick_Min1() {
    ForEachMonster([](Monster* m) { m->Tick_Min1(); });
}

void MonsterManager::LateTick() {
    ForEachMonster([](Monster* m) { m->LateTick(); });
}
