#pragma once
// The top-layer picture of a dragged weapon, so that it shows above every screen while the
// merge board or the formation bar drags it. It takes no touches.
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class UIPanel_DragIcon : public UIPanel_Base {
public:
    engine::SceneObject* pGbjIcon() const { return _gbjIcon.Get(); }
    engine::RectTransform* pRTIcon() const { return _rtIcon.Get(); }
    engine::Image* pImgIcon() const { return _imgIcon.Get(); }

    engine::Ref<engine::SceneObject> _gbjIcon;
    engine::Ref<engine::RectTransform> _rtIcon;
    engine::Ref<engine::Image> _imgIcon;

protected:
    void Awake() override;
};
