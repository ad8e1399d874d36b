#pragma once
// The black full-screen fade between modes. A fade-out leaves the screen black until
// a fade-in; a new fade cuts the running one short without completing it.
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
}

class UIPanel_FadeInOut : public UIPanel_Base {
public:
    // Only refreshes the size and resets the position; false.
    bool Show() override;
    // Does nothing; false.
    bool Hide(bool immediately = false) override;

    // The image catches touches exactly when `isLockClick`.
    void DoFadeOut(float duration, bool isLockClick);
    void DoFadeIn(float duration, bool isLockClick);

    engine::Ref<engine::Image> _img;

protected:
    void Awake() override;

private:
    void Begin(float startAlpha, bool isLockClick);
};
