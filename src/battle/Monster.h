#pragma once
// A fighter of the enemy side that the game puts on the lane: a wave monster, a boss, the
// stage's portal, the maze's reward box or the mine's block. Its row of the enemy table
// says which; the boss and mine flags come with its initialization. It carries the
// rewards it drops at death, an optional active skill with its own cool-down and (all
// but the mine block) a small HP bar. Its machine over EMonsterState does the rest.
#include <cstdint>
#include <vector>

#include "battle/Character.h"
#include "battle/EMonsterState.h"
#include "battle/Status.h"
#include "core/FSMSystem.h"
#include "tables/Table_Enums.h"
#include "tables/_104_enemy.h"
#include "tables/_106_skill.h"

class MonsterInfo;

class Monster : public Character {
public:
    static constexpr int32_t kMazeBoxKey = 104998;
    static constexpr int32_t kPortalKey = 104999;
    static constexpr const char* kMinePath = "Objects/Monsters/Mine";
    static constexpr float kMinePivotTop = 0.77f;
    static constexpr float kMinePivotBottom = -0.3f;

    struct Reward {
        int32_t _itemType = 0;
        int64_t _count = 0;
        bool _isAddAsset = false;
    };

    using Entity::Init;
    // Each binds the row and flags and starts the machine at Enter. False (and the
    // monster left as it was) when the enemy table has no row for the key.
    bool Init(int32_t tableKey, int32_t level, bool isBoss);
    bool InitForPortal(ETeamType team, int64_t hp, int64_t def);
    bool InitForMazeBox();
    bool InitForMine(int32_t tableKey, int32_t level);

    void AddReward(Table_Enums::EItemType itemType, int64_t count, bool isAddAsset);
    bool IsDied() const override;
    bool IsDown() const override;
    bool IsPortal() const { return _tableInfo && _tableInfo->_type == Table_Enums::EEnemyType::Portal; }
    bool IsMazeBox() const { return _tableInfo && _tableInfo->_type == Table_Enums::EEnemyType::MazeBox; }
    engine::Vec3 GetBonePos(Table_Enums::ECharBoneType boneType) const override;
    void Damage(int64_t damage) override;
    void DoDie();
    void ControlCC() override;
    void Shake() override;
    void PlayPortalSpawnAnim();
    void ChangeStateToNothing();
    virtual void InitStates();

    // The mine block's height for a share of its HP.
    static float MinePivotHeight(float hpFraction);

    Status* pStatus() const override { return &_status; }
    const _104_enemy::Values* pTableInfo() const { return _tableInfo; }
    // Binds a row without the rest of an initialization (lane tests stand monsters up so).
    void pTableInfo(const _104_enemy::Values* row) { _tableInfo = row; }
    engine::SceneObject* pTransMineShake() const { return _transMineShake.Get(); }
    void pTransMineShake(engine::SceneObject* t) { _transMineShake = t; }
    engine::SceneObject* pTransMinePivot() const { return _transMinePivot.Get(); }
    void pTransMinePivot(engine::SceneObject* t) { _transMinePivot = t; }
    MonsterInfo* pMonsterInfo() const { return _mosterInfo.Get(); }
    void pMonsterInfo(MonsterInfo* info);
    FSMSystem<EMonsterState>& pFsm() { return _fsm; }
    bool HasState() const { return _fsm.GetCurrentState() != nullptr; }
    EMonsterState GetCurrentStateID() const { return _fsm.GetCurrentStateID(); }
    bool pIsBoss() const { return _isBoss; }
    bool pIsMine() const { return _isMine; }
    void pIsMine(bool isMine) { _isMine = isMine; }
    const std::vector<Reward>& pRewards() const { return _rewards; }
    // What a death reads, asked for ahead of it in stages: stage 0 touches nothing, stage n
    // reads only what stage n-1 asked for.
    static constexpr int kDeathPrefetchStages = 3;
    void PrefetchDeath(int stage) const;
    const _106_skill::Values* pActiveSkill() const { return _activeSkill; }
    void pActiveSkill(const _106_skill::Values* row) { _activeSkill = row; }
    double pActiveSkillRemainTime() const { return _activeSkillRemainTime; }
    void pActiveSkillRemainTime(double t) { _activeSkillRemainTime = t; }
    engine::SceneObject* pGbjSpawnEffect() const { return _gbjSpawnEffect.Get(); }
    void pGbjSpawnEffect(engine::SceneObject* effect) { _gbjSpawnEffect = effect; }

    void Tick() override;
    void Tick_Slow() override;
    void Tick_Sec1() override;
    void Tick_Min1() override;
    void LateTick() override;
    void Despawn() override;

protected:
    void Awake() override;

private:
    bool Bind(int32_t tableKey);
    void StartMachine(const FSMParams& parameters);

    // What a frame reads of every monster comes first, together: the flags, the bar, the
    // skill's countdown and the current state; then the HP at the head of the status.
    bool _isBoss = false;
    bool _isMine = false;
    const _104_enemy::Values* _tableInfo = nullptr;
    engine::Ref<MonsterInfo> _mosterInfo;
    const _106_skill::Values* _activeSkill = nullptr;
    double _activeSkillRemainTime = 0;
    // Read once, at the death, beside the countdown and the machine the death changes anyway.
    std::vector<Reward> _rewards;
    FSMSystem<EMonsterState> _fsm;
    mutable Status _status;
    engine::Ref<engine::SceneObject> _transMineShake;
    engine::Ref<engine::SceneObject> _transMinePivot;
    engine::Ref<engine::SceneObject> _gbjSpawnEffect;
};
