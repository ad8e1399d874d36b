#pragma once
// Layout tool of screens built from layered images: lays an image or text element
// over its placeholder, or rounds its placement. Run by hand, never by the game.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Graphic;
class SceneObject;
}  // namespace engine

class PSD_Prefab_Helper : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _Object;

    // Each of these but DebugPosition removes the helper at once when done.
    void ActiveFunction();
    void ActiveFunction_Img(engine::Graphic* image);
    void ActiveFunction_Text(engine::Graphic* text);
    void DebugPosition();
    void MathfRound();

private:
    void Align(engine::Graphic* element);
};
