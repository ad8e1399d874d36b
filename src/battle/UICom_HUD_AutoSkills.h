#pragma once
// The HUD's game-speed and auto-skill switches: each shows its on or off look as the
// account boosts say, the speed switch with the speed factor and the speed-up time left.
// Polled every frame; only what changed is rewritten.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class UICom_HUD_AutoSkills : public engine::Component {
public:
    // Builds "BtnGameSpeed" and "BtnAutoSkill" under a holder of that name with this
    // component on it.
    static engine::SceneObject* AddTo(engine::SceneObject* parent, const std::string& name, engine::Vec2 pos);

    void OnBtnSpeed_On();
    void OnBtnSpeed_Off();
    void OnBtnGameAutoSkill_On();
    void OnBtnGameAutoSkill_Off();

    engine::Ref<engine::SceneObject> _gbjSpeedUp_On, _gbjSpeedUp_Off;
    std::vector<engine::Ref<engine::Text>> _textGameSpeedUp;
    engine::Ref<engine::Text> _textGameSpeedUpRemainTime;
    engine::Ref<engine::SceneObject> _gbjGameAutoSkill_On, _gbjGameAutoSkill_Off;

protected:
    void Awake() override;
    void Update() override { Refresh(); }

private:
    void Refresh();

    bool _isGameSpeedUp = false;
    float _gameSpeedUp = -1;
    int32_t _gameSpeedUpRemainTime = -1;
    bool _isAutoSkill = false;
};
