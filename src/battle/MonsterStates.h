#pragma once
// The eight states of a monster's machine. Each is a component on the monster's object,
// enabled only while current; the routines a state starts stop when it is left and
// when the despawn deactivates the object.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/EMonsterState.h"
#include "core/FSMState.h"
#include "engine/routine/Routine.h"
#include "tables/_106_skill.h"
#include "tables/_107_skill_level.h"

class CharacterBuffs;
class Map;
class Monster;
class Status;

namespace engine {
class TrackEntry;
}

using MonsterStateBase = FSMState<EMonsterState>;

class MonsterState_Enter : public MonsterStateBase {
public:
    static constexpr float kArriveTime = 1.3f;
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;

private:
    engine::Routine CoArrive();
    Monster* _monster = nullptr;
    std::string _sb;
};

class MonsterState_Nothing : public MonsterStateBase {};

// Idle and Move share the choice of the skill once an opponent is in range.
class MonsterState_Fight : public MonsterStateBase {
public:
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;

protected:
    // With an opponent in range: the skill that is ready, and the switch to it; false
    // (nothing changed) when neither the active skill nor the attack is ready.
    bool TrySkill();
    Monster* _monster = nullptr;
    Status* _status = nullptr;
    Map* _map = nullptr;
};

class MonsterState_Idle : public MonsterState_Fight {
public:
    void Tick_Slow() override;
};

class MonsterState_Move : public MonsterState_Fight {
public:
    static constexpr float kStopGap = 0.05f;
    void Tick() override;

private:
    // Set once, when the state object is made: only a monster object's first walk is blind.
    float _enemy_find_delay = 0.2f;
};

class MonsterState_Skill : public MonsterStateBase {
public:
    // The slowest a skill animation plays, so a reduction of 1 or more never stalls it.
    static constexpr float kMinSpeed = 0.1f;
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    void Exit() override;

private:
    engine::Routine CoSkill(uint32_t run);
    Monster* _monster = nullptr;
    const _106_skill::Values* _skillInfo = nullptr;
    const _107_skill_level::Values* _levelInfo = nullptr;
    bool _isDefaultAtt = false;
    std::shared_ptr<engine::TrackEntry> _trackEntry;
    uint32_t _run = 0;
};

class MonsterState_ControlCC : public MonsterStateBase {
public:
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;

private:
    engine::Routine CoUpdate();
    Monster* _monster = nullptr;
    CharacterBuffs* _buffs = nullptr;
};

class MonsterState_Die : public MonsterStateBase {
public:
    static constexpr float kBossPause = 0.5f;  // real seconds
    static constexpr float kSlowScale = 0.1f;
    static constexpr float kSlowReturn = 3.0f;
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    void Exit() override;
    // Lifts the boss ending's pause if it holds one; every way out of the ending calls it.
    void ReleasePause();

protected:
    void OnDisable() override;

private:
    engine::Routine CoPortal();
    engine::Routine CoMazeBox();
    engine::Routine CoBoss();
    engine::Routine CoNormal();
    // The body fades out over 0.5 s of game time, then the monster leaves the lane.
    engine::Routine CoFadeOutAndDespawn();
    void FadeShadow(float duration);
    Monster* _monster = nullptr;
    bool _isPausing = false;
};

class MonsterState_Portal_Spawn : public MonsterStateBase {
public:
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;

private:
    engine::Routine CoSpawn(float duration);
    Monster* _monster = nullptr;
};
