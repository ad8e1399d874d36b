#pragma once
// One row icon of the received-items popup: an item with its count, a mine or infinity
// key, an ego weapon or a relic. Tapping it opens the item's information.
#include <cstdint>
#include <memory>
#include <optional>

#include "core/ResourceManageHelper.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "tables/Table_Enums.h"

namespace engine {
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

class RelicInfo;
class WeaponInfo_Ego;

class UICom_ItemTaken_Slot : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Common/Slot_ItemTaken";
    static constexpr const char* kSpriteMineKey = "Mine_Key";
    static constexpr const char* kSpriteInfinityKey = "Infinity_key";

    // The icon's scale for an item type here; none keeps the scale the icon already has.
    static std::optional<float> IconScale(Table_Enums::EItemType itemType);

    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }

    void Init(Table_Enums::EItemType itemType, int64_t count);
    void Init_MineKey(int64_t count);
    void Init_InfinityKey(int64_t count);
    // None is ignored.
    void Init_Ego(const std::shared_ptr<WeaponInfo_Ego>& ego);
    void Init_Relic(const std::shared_ptr<RelicInfo>& relic);
    void OnBtnShowTip();

    std::shared_ptr<const engine::Sprite> _sprBackDefault;
    engine::Ref<engine::Image> _imgBack;
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _textCount;
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    InGameUtil::ItemInformStr _itemInform;

protected:
    void Awake() override;

private:
    void SetIcon(std::shared_ptr<const engine::Sprite> sprite, std::optional<float> scale);
    void SetCount(const std::string& text);
    void InitKey(const char* spriteName, int64_t count);
};
