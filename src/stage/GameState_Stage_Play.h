#pragma once
// The battle of one stage: ticks the player state and the battle in a fixed order, gives
// the stage's treasure box its one automatic pickup roll, and ends the run as a clear once
// no portal stands or as a failure once the whole party is down, never while the game is
// paused; both go back to the entry state.
#include "app/EGameState.h"
#include "core/FSMState.h"
#include "engine/scene/Ref.h"

class GameData;
class AbilityData;
class UIPanel_Main;
class UIPanel_WeaponGenerator;
class MapObject_TresureBox;

class GameState_Stage_Play : public FSMState<EGameState> {
public:
    // How near the camera rig must come to a box for its automatic pickup roll.
    static constexpr float kBoxAutoGetDistance = 3.1f;

    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void Tick() override;
    void Tick_Slow() override;
    void Tick_Sec1() override;
    void Tick_Min1() override;
    void LateTick() override;
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    void Exit() override;

    void ChangeStateToStageEnter(bool isFadeOut, bool isFadeIn, bool isNext, bool isChangeMapResource);

    float pPlayTime() const { return _playTime; }
    bool pIsAbleToBoxAutoGet() const { return _isAbleToBoxAutoGet; }

private:
    // The pickup rule of a box: a running auto-pickup boost, or a successful roll of its chance.
    void TryAutoGet(MapObject_TresureBox* box);

    GameData* _gameData = nullptr;
    AbilityData* _abilityData = nullptr;
    engine::Ref<UIPanel_Main> _uiMain;
    engine::Ref<UIPanel_WeaponGenerator> _uiWeaponGenerator;
    float _playTime = 0;
    bool _isAbleToBoxAutoGet = false;
};
