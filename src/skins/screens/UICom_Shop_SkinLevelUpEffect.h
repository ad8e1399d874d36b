#pragma once
// The celebration after a skin's level-up: the skin, a "level up" picture that opens out and
// a white flash that fades, until the player closes it.
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "skins/SkinRecords.h"
#include "tables/_137_Skins.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UICom_Shop_Skin_MyItem;
class UIShineEffect;

class UICom_Shop_SkinLevelUpEffect : public engine::Component {
public:
    static UICom_Shop_SkinLevelUpEffect* Build(engine::SceneObject* root);

    void Init_LevelUp(_137_Skins::Values* data, const SkinData& skin_data);
    void OnClick_Close();

    engine::Ref<UICom_Shop_Skin_MyItem> _item;
    engine::Ref<engine::SceneObject> _gbjLevelUp;
    engine::Ref<engine::Text> _textCardCount;
    engine::Ref<engine::Image> _imgWhite;
    engine::Ref<UIShineEffect> _shine;

protected:
    void Awake() override;
};
