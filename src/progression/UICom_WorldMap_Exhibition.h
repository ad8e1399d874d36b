#pragma once
// An exhibition's marker on the world map: locked until the best stage reaches the
// exhibition's opening stage, with a "new" mark while it offers a try or a refresh.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "progression/ExhibitionData.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class UICom_WorldMap_Exhibition : public engine::Component {
public:
    // The key is given here: Awake, inside AddComponent, looks the exhibition up.
    explicit UICom_WorldMap_Exhibition(int32_t tableKey = 0) : _tableKey(tableKey) {}
    void Refresh();
    void PlayNewIconAnim();
    // The marker's exhibition; none when no exhibition has the key.
    ExhibitionData::ExhibitionInfo* pExhibition() const { return _exhibition; }

    int32_t _tableKey = 0;
    engine::Ref<engine::SceneObject> _gbjCondition;
    engine::Ref<engine::Text> _textCondition;
    engine::Ref<engine::SceneObject> _gbjLock;
    engine::Ref<engine::Text> _textLock;
    engine::Ref<engine::SceneObject> _gbjNew;

protected:
    void Awake() override;

private:
    void Bind();
    bool _bound = false;
    ExhibitionData* _exhibitionData = nullptr;
    ExhibitionData::ExhibitionInfo* _exhibition = nullptr;
};
