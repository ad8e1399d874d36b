#pragma once
// A light sweeping once across a UI element. Headless nothing is drawn; the sweep's
// progress (0 to 1) runs on real time.
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

class UIShineEffect : public engine::Component {
public:
    float _duration = 0.5f;

    void Play();
    // Ends a running sweep where it is, with no light left on the element.
    void Stop();
    bool IsPlaying() const { return _sweep.IsActive(); }
    float Progress() const { return _progress; }
    int32_t PlayCount() const { return _plays; }

protected:
    void OnDisable() override;

private:
    engine::tween::Tween _sweep;
    float _progress = 0;
    int32_t _plays = 0;
};
