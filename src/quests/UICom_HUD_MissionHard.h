#pragma once
// The hard-mission button of the battle HUD. A stand-in until the missions' own screen
// work is built: it shows its button while the HUD is up and counts its refreshes; the
// progress, the attention effects and the button's own conditions come later.
#include <cstdint>

#include "engine/scene/Component.h"

class UICom_HUD_MissionHard : public engine::Component {
public:
    void OnShow();
    void OnHide();
    void Tick();

    bool pIsListening() const { return _isListening; }
    int32_t pTickCount() const { return _tickCount; }

private:
    bool _isListening = false;
    int32_t _tickCount = 0;
};
