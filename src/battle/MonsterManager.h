#pragma once
// The pool and registry of monsters: every monster on the lane in one list (portals,
// boxes and mine blocks in front, the others by depth), the timed waves of the normal
// stages, and one spawn for each other kind of enemy: the portal, the maze's box and
// monsters, the mine block and the infinity mode's monsters.
#include <cstdint>
#include <vector>

#include "battle/EntityManager.h"
#include "battle/Monster.h"
#include "engine/base/Math.h"
#include "modes/maze/MazeData.h"
#include "tables/_105_stage.h"
#include "tables/_118_contents_maze_stage.h"
#include "tables/_138_room_infinite.h"

class MonsterManager : public EntityManager<MonsterManager> {
public:
    static constexpr int32_t kPoolSize = 50;
    // A wave stops adding groups once the list holds more than this.
    static constexpr size_t kMaxMonsters = 30;
    // The shortest wave period: a stage row with a regen time of 0 would otherwise spawn
    // a wave every frame. One second keeps the lane busy without flooding it.
    static constexpr double kMinSpawnTime = 1.0;

    // The pool's own spawn (an uninitialised monster) stays reachable for the lane's users.
    using EntityManager<MonsterManager>::Spawn;
    Monster* Spawn(int32_t key, int32_t level, bool isBoss, float addX);
    void Spawn_Stage_Group();
    void Spawn_Portal(ETeamType team, int64_t hp, int64_t def, int32_t direction);
    Monster* Spawn_MazeBox(const MazeData::RewardInfo& reward);
    void Spawn_MazeMonsters(const _118_contents_maze_stage::Values* mazeStageInfo,
                            const std::vector<MazeData::RewardInfo>& rewards);
    void Spawn_Mine(int32_t tableKey, int32_t level, int64_t hp, int64_t hpMax, engine::Vec3 pos,
                    bool isFirst);
    void Spawn_InfinityMonsters(const _138_room_infinite::Values* infinityStageInfo);

    void OnStartStage();
    void OnStopStage() { _stageInfo = nullptr; }
    Monster* GetBoss() const;
    bool IsAllDie() const;
    void DoDieAll();
    void Despawn(Entity* entity) override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    void Tick();
    void Tick_Slow();
    void Tick_Sec1();
    void Tick_Min1();
    void LateTick();

    const std::vector<Monster*>& pMonsters() const { return _monsters; }
    const _105_stage::Values* pStageInfo() const { return _stageInfo; }
    double pMaxSpawnTime() const { return _maxSpawnTime; }
    double pRemainSpawnTime() const { return _remainSpawnTime; }

    // The portal's soul for a stage from the four terms; 0 when a divisor is 0, and
    // every step saturates instead of overflowing.
    static int64_t PortalSoul(int32_t stage, int64_t e, int64_t d, int64_t a, int64_t r);

protected:
    void Awake() override;

private:
    // A pooled monster bound by `init`; despawned at once (none returned) when its row is missing.
    template <class F>
    Monster* Take(F&& init);
    void InsertByDepth(Monster* monster);
    void InsertFront(Monster* monster);
    void Grow();
    void RefreshLane();
    // Spawns the groups of a maze or infinity stage in rows of five from `start`;
    // returns the offset after the last one.
    template <size_t N>
    float SpawnRows(const std::array<int32_t, N>& keys, const std::array<int32_t, N>& counts, int32_t level,
                    float start);
    template <class F>
    void ForEachMonster(F&& f);
    // The same walk; `ahead(walk, i)` runs before the i-th step while nobody has left the
    // list, so it may read any monster of the walk.
    template <class F, class Ahead>
    void ForEachMonster(F&& f, Ahead&& ahead);

    std::vector<Monster*> _monsters;
    std::vector<Monster*> _walk;
    uint64_t _removals = 0;  // monsters taken off the list so far
    const _105_stage::Values* _stageInfo = nullptr;
    double _maxSpawnTime = 0;
    double _remainSpawnTime = 0;
};
