#pragma once
// Flies copies of an item's icon from the middle of the screen to a counter. The caller
// shows the panel first; it stays up until a caller hides it.
#include <cstdint>

#include "tables/Table_Enums.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class UIPanel_EffectGettingAsset : public UIPanel_Base {
public:
    static constexpr const char* kIconTemplatePath = "UIs/Game/Common/EffectGettingAsset_Icon";
    static constexpr int32_t kMaxCopies = 30;

    // One copy per unit, at most kMaxCopies; none for an amount below 1.
    void ShowEffectGettingAsset(Table_Enums::EItemType type, engine::RectTransform* target, int32_t amount);

    engine::Ref<engine::SceneObject> _parent;
    engine::Ref<engine::SceneObject> _go_item_source;
    engine::Ref<engine::Image> _img_icon;

protected:
    void Awake() override;

private:
    engine::SceneObject* CopyIcon();
};
