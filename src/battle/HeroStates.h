#pragma once
// The thirteen states of a hero's machine. Each is a component on the hero's object,
// enabled only while current; the routines a state starts stop when it is left.
#include <cstdint>
#include <memory>
#include <string>

#include "battle/EHeroState.h"
#include "core/ArrayPool.h"
#include "core/FSMState.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "tables/_106_skill.h"
#include "tables/_107_skill_level.h"

class AbilityData;
class GameData;
class Hero;
class HeroManager;
class InfinityData;
class Map;
class PVPData;
class WeaponData;
class WeaponInfo;
class CharacterBuffs;

namespace engine {
class TrackEntry;
}

using HeroStateBase = FSMState<EHeroState>;

class HeroState_Enter : public HeroStateBase {
public:
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    void InitActiveSkill();

private:
    Hero* _hero = nullptr;
};

class HeroState_Nothing : public HeroStateBase {};

class HeroState_Changing : public HeroStateBase {
public:
    static constexpr float kFreezeTime = 0.2f;
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;

private:
    engine::Routine CoUpdate();
    Hero* _hero = nullptr;
};

// The fighting stance and the approach share the automatic choice of the active skill.
class HeroState_Fight : public HeroStateBase {
public:
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;

protected:
    // Steps of the automatic choice; true when the hero went on to its skill.
    bool IsAutoSkillAllowed() const;
    float SideCountdown() const;
    bool TryAutoSkill();
    bool TryHpOnOrCoolTime();
    bool TryRangeOn();
    bool IsOwnSideHurt() const;
    float AttRange() const;

    Hero* _hero = nullptr;
    AbilityData* _abilityData = nullptr;
    HeroManager* _heroManager = nullptr;
    Map* _map = nullptr;
    _106_skill::Values* _skillInfo = nullptr;
    _106_skill::Values* _activeInfo = nullptr;
};

class HeroState_Idle : public HeroState_Fight {
public:
    void Tick() override;
};

class HeroState_Move : public HeroState_Fight {
public:
    static constexpr float kStopGap = 0.05f;
    void Tick() override;
};

class HeroState_Skill : public HeroStateBase {
public:
    // A swing always ends this long before the next one may start.
    static constexpr float kSwingMargin = 0.1f;
    // The shortest swing a sped-up default attack is squeezed to, so a cool time at or
    // below the margin never divides by zero or turns the track's speed negative.
    static constexpr float kMinSwing = 0.05f;

    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    void Exit() override;
    void OnAnimEvent();

    // The seconds of the swing once sped up, and the speed that gives them.
    struct Timing {
        float duration = 0;
        float timeScale = 1;
    };
    // `scale` is the track's speed; 0 or less plays as 1 so nothing divides by it.
    static Timing TimingOf(float animationEnd, float scale, bool isDefaultAtt, float attCoolTime);

private:
    engine::Routine CoTick(uint32_t run);
    void ReleaseEventTimes();

    Hero* _hero = nullptr;
    Map* _map = nullptr;
    _106_skill::Values* _skillInfo = nullptr;
    _107_skill_level::Values* _levelInfo = nullptr;
    bool _isDefaultAtt = false;
    float _attRange = 0;
    // What the running swing keeps; the times are lent by the shared pool.
    std::shared_ptr<engine::TrackEntry> _entry;
    ArrayPool<float>::Array _eventTimes;
    size_t _eventCount = 0;
    uint32_t _run = 0;
};

class HeroState_ControlCC : public HeroStateBase {
public:
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    void Exit() override;

private:
    engine::Routine CoUpdate();
    Hero* _hero = nullptr;
    CharacterBuffs* _buffs = nullptr;
};

class HeroState_Escape : public HeroStateBase {
public:
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;

private:
    Hero* _hero = nullptr;
};

class HeroState_Die : public HeroStateBase {
public:
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;

private:
    // True when the job's revival was spent and the hero went on to Revive.
    bool TryRevive();
    Hero* _hero = nullptr;
};

class HeroState_Revive : public HeroStateBase {
public:
    static constexpr float kDelay = 1.0f;
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    void Exit() override;

private:
    engine::Routine CoUpdate();
    Hero* _hero = nullptr;
    int64_t _hp = 0;
    std::string _effect;
};

// A dust trail for the runs; spawned on enter, stopped and returned on exit.
class HeroRunningDust {
public:
    static constexpr const char* kPath = "Effects/Common/RunningDust";
    void Show(Hero* hero);
    void Hide();

private:
    engine::Ref<engine::SceneObject> _effect_running_dust;
};

class HeroState_Run : public HeroStateBase {
public:
    static constexpr float kSpeed = 2.2f;
    static constexpr float kStopDistance = 1.0f;
    static constexpr float kBaseTime = 0.8f;
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    void Exit() override;
    float GetDashRate() const;
    float pMaxTime() const { return _maxTime; }

private:
    engine::Routine CoTick();
    GameData* _gameData = nullptr;
    WeaponData* _weaponData = nullptr;
    InfinityData* _infinityData = nullptr;
    PVPData* _pvpData = nullptr;
    Hero* _hero = nullptr;
    Map* _map = nullptr;
    _106_skill::Values* _skillInfo = nullptr;
    HeroRunningDust _dust;
    float _maxTime = 0;
};

class HeroState_Forward : public HeroStateBase {
public:
    void OnInited() override;
    void Tick() override;

private:
    Hero* _hero = nullptr;
};

class HeroState_Retreat : public HeroStateBase {
public:
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    void Exit() override;
    void Tick() override;

private:
    Hero* _hero = nullptr;
    HeroRunningDust _dust;
};
