#pragma once
// An exhibition's marker on the world map: locked until the best stage reaches the
// exhibition's opening stage, with a "new" mark while one of its weapons can be taken.
// The exhibition screen it leads to comes with the exhibitions.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneObject;
}  // namespace engine

class UICom_WorldMap_Exhibition : public engine::Component {
public:
    void Refresh();
    void PlayNewIconAnim();
    // The exhibition's key (a `_116_contents_weapon` row).
    int32_t pExhibition() const { return _exhibitionKey; }

    int32_t _exhibitionKey = 0;
    engine::Ref<engine::SceneObject> _gbjLock;
    engine::Ref<engine::SceneObject> _gbjNew;

protected:
    void Awake() override;
};
