#pragma once
// The HUD's fan-buff button: one look while the player holds the paying-player flag,
// another without it; pressing either pops up a short note that fades out by itself 3 s
// after the last press.
#include <string>

#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class SceneObject;
}  // namespace engine

class UICom_HUD_FanBuff : public engine::Component {
public:
    static constexpr float kPopupSeconds = 3.0f;
    static constexpr float kFadeSeconds = 0.5f;

    static engine::SceneObject* AddTo(engine::SceneObject* parent, const std::string& name, engine::Vec2 pos);

    void OnBtn();
    void OnBtnClosePopup();
    engine::Routine CoClosePopup();

    engine::Ref<engine::SceneObject> _gbjBtnFanBuff, _gbjBtnFanBuff_Disabled;
    engine::Ref<engine::SceneObject> _gbjPopup;
    engine::Ref<engine::RectTransform> _rtPopup;
    engine::Ref<engine::CanvasGroup> _csPopup;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowLooks();
    // Stops the close routine and whatever it left moving on the popup.
    void StopClosing();

    bool _isFan = false;
    engine::RoutineHandle _close;
};
