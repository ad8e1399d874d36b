#pragma once
// The tournament shop: the server's offers of the day, each bought once for tournament
// points, with the time left in the server day. The list is fetched again only when it
// is empty or flagged (a new day, or a purchase refused because the list changed).
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "pvp/KnockoutRecords.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

class UICom_PVP_KnockoutStage_Shop_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/PVP/KnockoutStage_Shop_Item";
    static constexpr float kWeaponIconSize = 120.0f;

    void Init(const KnockoutStageShopItem& shopItem,
              std::function<void(UICom_PVP_KnockoutStage_Shop_Item*)> onBtnBuy);
    void Refresh();
    void OnBtnBuy();
    // The offer shown, a copy of the list's record (the list may be replaced meanwhile).
    const std::optional<KnockoutStageShopItem>& pShopItem() const { return _shopItem; }
    void MarkSoldOut();

    engine::Ref<engine::Text> _text_name, _text_desc, _text_count, _text_price;
    engine::Ref<engine::Image> _img_icon;
    engine::Ref<engine::SceneObject> _go_btn_buy, _go_sold_out;

protected:
    void Awake() override;

private:
    std::optional<KnockoutStageShopItem> _shopItem;
    std::function<void(UICom_PVP_KnockoutStage_Shop_Item*)> _onBtnBuy;
};

class UIPanel_PVP_KnockoutStage_Shop : public UIPanel_Base {
public:
    static constexpr int32_t kTextPoints = 99103604;
    static constexpr int32_t kTextTooFewPoints = 99103148;
    static constexpr int32_t kTextListChanged = 99103676;
    static constexpr int32_t kListChanged = -112012001;
    static constexpr int32_t kRemainAfterRefresh = 2147483647;

    bool Show() override;
    bool HideByBackButton() override;
    void Refresh();
    UICom_PVP_KnockoutStage_Shop_Item* ActivedItem();
    void OnBtnBuyItem(UICom_PVP_KnockoutStage_Shop_Item* item);
    void OnBtnClose();

    const std::vector<engine::Ref<UICom_PVP_KnockoutStage_Shop_Item>>& pItems() const { return _items; }

    engine::Ref<engine::SceneObject> _itemTemplate, _itemsParent;
    engine::Ref<engine::RectTransform> _rt_point_icon, _rt_point_text;
    engine::Ref<engine::Text> _text_point, _text_remain_time;
    // Run once by the close button (not by the back key), then cleared.
    std::function<void()> _eventHide;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<engine::Ref<UICom_PVP_KnockoutStage_Shop_Item>> _items;
    int32_t _remainTime = kRemainAfterRefresh;
    int64_t _point = -1;
};
