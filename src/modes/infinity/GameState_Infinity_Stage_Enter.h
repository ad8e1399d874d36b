#pragma once
// A stage of the co-op run begins: after a clear the heroes walk on for two half seconds
// of real time while the camera darkens, come back to their places and the next stage's
// monsters are spawned; the first stage of a run starts at once.
#include "app/EGameState.h"
#include "core/FSMState.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

class GameData;
class InfinityData;
class UIPanel_Main;
class UIPanel_WeaponGenerator;

class GameState_Infinity_Stage_Enter : public FSMState<EGameState> {
public:
    static constexpr float kWalkSeconds = 0.5f;
    static constexpr float kCameraFadeOut = 0.5f;
    static constexpr float kCameraFadeIn = 1.0f;

    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    void Tick() override;
    void Tick_Slow() override;
    void LateTick() override;

private:
    engine::Routine CoProcess();
    engine::Routine CoWalk();

    GameData* _gameData = nullptr;
    InfinityData* _infinityData = nullptr;
    engine::Ref<UIPanel_Main> _uiMain;
    engine::Ref<UIPanel_WeaponGenerator> _uiWeaponGenerator;
    bool _isNext = false;
};
