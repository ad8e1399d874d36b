#pragma once
// The daily reward wheel: the day's spin count, the waits to the next spin and to the
// daily reset, six cells of rewards, a start button that pops in when a spin is ready,
// a ring of lights, the 7 s turn onto the cell the server drew and the reward popup.
#include <cstdint>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class UIShineEffect;

class Panel_Roulette : public UIPanel_Base {
public:
    static constexpr const char* kAnglePreference = "ROULETTESTARTANGLE";
    static constexpr float kSpinSeconds = 7;

    // Asks for the state; the panel shows when it has come, whatever the answer.
    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void InitRoulette(bool result);
    void UpdateButtons();
    void OnClick_Start_Free();
    void WheelRoulette(bool use_reward_ad);
    void OnClick_GetReward();
    void OnClick_GetReward_WithAD() {}

    float pWheelAngle() const;  // the wheel's local z angle, as set
    float pFinishAngle() const { return _finish_angle; }
    float pStartAngle() const { return _start_angle; }
    double pRemainNextTime() const { return _remain_nexttime; }
    int32_t pRouletteId() const { return _roulette_id; }
    bool pLightOn(size_t index) const;
    size_t pLightCount() const { return _spin_lights.size(); }
    bool pIsSpinning() const { return _spin.IsActive(); }

    engine::Ref<engine::SceneObject> _trans_roulette, _btn_start, _btn_start_disabled, _btn_get_reward,
        _btn_get_reward_view_ad, _btn_close, _popup_reward;
    engine::Ref<engine::Text> _text_time_remain_next_view, _text_time_reset_remains_view_count,
        _text_view_count, _reward_item_count;
    engine::Ref<engine::Image> _reward_item_icon;
    std::vector<engine::Ref<engine::Image>> _item_icons, _spin_lights;
    std::vector<engine::Ref<engine::Text>> _item_names;
    engine::Ref<UIShineEffect> _startShine;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine CoUpdate();
    engine::Routine CoIdleLights();
    engine::Routine CoSpinLights(float duration);
    engine::Routine CoLanded();
    void SetLight(size_t index, bool on);
    void SetAllLights(bool on);
    void SetWheelAngle(float z);
    void ShowStart(bool ready);
    void PopIn();
    void RefreshResetText();
    std::string RemainText(double seconds) const;

    float _start_angle = 0;
    float _finish_angle = 0;
    float _wheelAngle = 0;
    double _remain_nexttime = 0;
    int32_t _claim_count = 0;
    int32_t _roulette_id = 0;
    engine::tween::Tween _spin;
};
