#pragma once
// The notice of newly added ego weapons. A stand-in until the weapon screens are built:
// asked to show itself after a delay, it comes up with a scale-in only when some new
// weapon has not been shown to the player yet; its content and its closing come later.
#include <string>

#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "ui/UIPanel_Base.h"

class UIPanel_NoticeNewWeapon : public UIPanel_Base {
public:
    static constexpr int32_t kShownKeyCount = 5;
    // The preference of the i-th new weapon key already shown.
    static std::string ShownKey(int32_t index);
    // Some ego weapon marked new is not among the shown ones.
    static bool HasUnseenWeapon();

    using UIPanel_Base::Show;
    // Shows the notice `delay` real seconds from now, when there is something to notice.
    void Show(float delay);

    engine::Ref<engine::SceneObject> _gbjContainer;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::tween::Tween _delayed;
};
