#pragma once
// The package detail popup: a package's or gem product's name, its goods and daily goods as
// product lines in two rows, up to two description lines, the point badge during the payment
// event and shortcuts to the draw odds and the event window.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "shop/Package_Rewards.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace engine

// One goods entry: icon, name, amount and an optional daily badge.
class UICom_Package_Product_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Shop/Com_Package_Product_Item";
    static constexpr int32_t kTextDays = 99103496;

    void InIt(int32_t rewardKey, int32_t rewardCount, std::shared_ptr<const engine::Sprite> back,
              bool nativeSize, int32_t days, bool buttonEnabled, bool nameText);
    void OnBtn();
    engine::RectTransform* pRT() const;
    engine::SceneObject* pGbj() const { return gameObject(); }

    engine::Ref<engine::Image> _imgBack, _imgIcon, _imgAbilityBack;
    engine::Ref<engine::RectTransform> _rtBack, _rtIcon, _rtSkinParent;
    engine::Ref<engine::SceneObject> _gbjAbilityBack, _gbjName, _gbjBtn, _gbjDaily, _gbjNormalIcon, _gbjSkin;
    engine::Ref<engine::Text> _textCount, _textName, _textDaily;
    engine::Ref<engine::SceneObject> _skinModel;
    Table_Enums::EItemType _item_key = Table_Enums::EItemType::None;
    int32_t _item_count = 0;

protected:
    void Awake() override;
};

class UIPanel_Shop_PakageDetail : public UIPanel_Base {
public:
    void Init_AOS(const _129_market_shop_Package_AOS::Values& row) { InIt(Package_Rewards(row)); }
    void Init_AOS(const _129_market_shop_Cash_AOS::Values& row) { InIt(Package_Rewards(row)); }
    void Init_iOS(const _129_market_shop_Package_iOS::Values& row) { InIt(Package_Rewards(row)); }
    void Init_iOS(const _129_market_shop_Cash_iOS::Values& row) { InIt(Package_Rewards(row)); }
    void Init_One(const _129_market_shop_Package_ONE::Values& row) { InIt(Package_Rewards(row)); }
    void Init_One(const _129_market_shop_Cash_ONE::Values& row) { InIt(Package_Rewards(row)); }
    void InIt(const Package_Rewards& rewards);
    UICom_Package_Product_Item* GetProductItem(engine::RectTransform* row);

    void OnBtnGaghaPercent();
    void OnBtnEvent();
    void OnBtnCancel();
    void OnBtnCancel(bool isSound);
    bool HideByBackButton() override;

    // The lines shown, in the order they were filled.
    std::vector<UICom_Package_Product_Item*> ShownItems() const;

    engine::Ref<engine::RectTransform> _rtContianer;
    engine::Ref<engine::SceneObject> _gbjGaghaPercent, _gbjBtnEvent, _gbjPoint, _gbjTextDesc_0,
        _gbjTextDesc_1, _gbjBtnClose;
    engine::Ref<engine::Text> _textName, _textPoint, _textDesc_0, _textDesc_1;
    std::array<engine::Ref<engine::RectTransform>, 2> _rtItemParent;
    std::shared_ptr<const engine::Sprite> _sprPItemBack;
    std::vector<engine::Ref<UICom_Package_Product_Item>> _ProductItems;
    Table_Enums::EItemType _gaghaType = Table_Enums::EItemType::None;

protected:
    void Awake() override;
};
