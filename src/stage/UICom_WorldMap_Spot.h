#pragma once
// One stage spot along the world map's route: its icon shows once the best stage has
// reached the spot's stage.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
class SceneObject;
}  // namespace engine

class UICom_WorldMap_Spot : public engine::Component {
public:
    void Refresh();
    int32_t pStage() const { return _stage; }
    engine::RectTransform* pRT() const { return _rt.Get(); }

    engine::Ref<engine::SceneObject> _gbjIcon;
    int32_t _stage = 0;
    engine::Ref<engine::RectTransform> _rt;

protected:
    void Awake() override;
};
