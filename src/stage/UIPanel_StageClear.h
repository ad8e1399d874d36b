#pragma once
// Announces a cleared stage: its number, the time the run took and, while the player holds
// the stage-jump boost, the boost's gauge. It hides itself 2 s of real time after Init.
#include <cstdint>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "stage/UICom_StageClear_Jumping.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

class GameData;

class UIPanel_StageClear : public UIPanel_Base {
public:
    static constexpr int32_t kTextClearTime = 99101634;
    static constexpr double kShowSeconds = 2.0;

    // Call after UIManager::ShowPanel; a new Init starts the 2 s over.
    void Init(int32_t clearTime, bool iSShowJump, int32_t jumpStep,
              UICom_StageClear_Jumping::EEffectType jumpEffectType);

    engine::Ref<engine::Animator> _anim;
    engine::Ref<engine::Text> _textTitle;
    engine::Ref<engine::Text> _textClearTime;
    engine::Ref<UICom_StageClear_Jumping> _jumping;
    GameData* _gameData = nullptr;

protected:
    void Awake() override;

private:
    engine::Routine CoUpdate();
};
