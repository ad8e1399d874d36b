#pragma once
// One skin in the skin tab's list (also shown inside the detail view, the placing popup and
// the level-up celebration): its model, stars, level and experience gauge, greyed and
// blocked while the skin is not owned.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "tables/_137_Skins.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UICom_Shop_Skin_MyItem : public engine::Component {
public:
    using Select = std::function<void(_137_Skins::Values*)>;
    static constexpr engine::Vec2 kSize{150, 200};

    // Builds the item's pieces under `root` (sized kSize) and adds the component.
    static UICom_Shop_Skin_MyItem* Build(engine::SceneObject* root, bool tappable = true);

    void Init(_137_Skins::Values* data, Select eventSelect);
    void Refresh();
    void GrayEffect(bool enabled);
    void OnClick_Item();
    int32_t SkinItemId() const { return _data ? _data->_key : 0; }
    _137_Skins::Values* pData() const { return _data; }

    engine::Ref<engine::SceneObject> _skinPos, _gbjBlocked, _gbjEquiped, _gbjArrowBlue, _gbjArrowYellow;
    std::array<engine::Ref<engine::SceneObject>, 3> _stars;
    engine::Ref<engine::Text> _textLevel, _textGauge;
    engine::Ref<engine::Image> _fillNormal, _fillFull;
    engine::Ref<engine::SceneObject> _gbj_skin;
    bool _use_equiped_effect = true;

protected:
    void Awake() override;

private:
    _137_Skins::Values* _data = nullptr;
    Select _eventSelect;
    std::vector<engine::Ref<engine::SceneObject>> _grayEffects;
    bool _grayFound = false;
};
