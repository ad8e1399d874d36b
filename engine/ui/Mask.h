#pragma once
// Masks clip their subtree to their rectangle: nothing outside it is drawn or hit.
#include "engine/scene/SceneObject.h"

namespace engine {

class Mask : public Component {
public:
    Mask();
    ~Mask() override;
    static Mask* Of(const SceneObject* o);

    // Whether the mask's own graphic is drawn.
    bool showMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool v) { _showMaskGraphic = v; }

protected:
    void Awake() override;

private:
    bool _showMaskGraphic = true;
};

// A rectangular mask that needs no graphic.
class RectMask2D : public Mask {};

}  // namespace engine
