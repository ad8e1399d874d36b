#pragma once
// The general item icon: a currency amount, a ticket, an ego weapon, a relic, an ability
// or a skin, with its frame and count. Tapping it opens the item's information.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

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
class SkinData;
class UIShineEffect;
class WeaponInfo_Ego;

class UICom_Item_Slot : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Common/Slot_Item";
    // Fitted height of the skin icon.
    static constexpr float kSkinIconHeight = 32.0f;

    // The icon's scale for an item type; none keeps the scale the icon already has.
    static std::optional<float> IconScale(Table_Enums::EItemType itemType);
    // Boost tickets count seconds; otherwise nothing below 2, else the short amount.
    static std::string CountText(Table_Enums::EItemType itemType, int64_t count);

    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }
    engine::Image* pIcon() const { return _imgIcon.Get(); }
    UIShineEffect* pEffectShiny() const { return _effect_shiny.Get(); }

    void Empty();
    // For Ability_Item the count is the ability's key.
    void Init(Table_Enums::EItemType itemType, int64_t count);
    // None is ignored.
    void Init_Ego(const std::shared_ptr<WeaponInfo_Ego>& ego);
    void Init_Relic(const std::shared_ptr<RelicInfo>& relic);
    void Init_Ability(int32_t key);
    // Keys below 1 are ignored.
    void Init_Skin(int32_t key);
    void Init_Skin(const SkinData* skin_data);
    void OnBtnShowTip();

    std::shared_ptr<const engine::Sprite> _spriteBackDefault;
    engine::Ref<engine::Image> _imgBack;
    engine::Ref<engine::SceneObject> _gbjAbilityBack;
    engine::Ref<engine::Image> _imgAbilityBack;
    engine::Ref<engine::SceneObject> _gbjIcon;
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _textCount;
    engine::Ref<UIShineEffect> _effect_shiny;
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    InGameUtil::ItemInformStr _itemInform;

protected:
    void Awake() override;

private:
    // The shared start of the single-thing forms: no ability background, icon shown, no count.
    void BeginSingle();
    void SetIcon(std::shared_ptr<const engine::Sprite> sprite, std::optional<float> scale);
    void PlayShine();
};
