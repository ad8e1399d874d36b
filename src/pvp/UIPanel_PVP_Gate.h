#pragma once
// The doors that close over the screen before a player-versus-player fight and open
// after it. The manager activates the panel before either call.
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
}
class UIShineEffect;

class UIPanel_PVP_Gate : public UIPanel_Base {
public:
    void CloseGate(float duration = 1.0f);
    void OpenGate(float duration = 1.0f);

    engine::Ref<engine::RectTransform> _rtLeft;
    engine::Ref<engine::RectTransform> _rtRight;
    engine::Ref<engine::Image> _imgMark;
    engine::Ref<UIShineEffect> _shine;

protected:
    void Awake() override;

private:
    float ScreenWidth() const;
    void StopTweens();
};
