#pragma once
// The promotion popup: one card per promotion that ran when the popup was made, each with
// the package's goods laid out by how many there are, the store price, the time left and
// the purchases left, and a purchase button. Sold-out cards move last when it shows.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "tables/_129_market_shop_Package_AOS.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace engine
class ShopPromotion;
class UICom_Package_Product_Item;

class UICom_Package_Collection_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Shop/Com_Package_Collection_Item";
    static constexpr int32_t kTextRemainCount = 99102356;
    static constexpr int32_t kTextRemainTime = 99102374;
    static constexpr int32_t kTextClosed = 99102375;
    static constexpr int32_t kTextRefusedRunning = 99103492;
    static constexpr int32_t kTextRefusedClosed = 99702376;
    static constexpr size_t kGoodsLayouts = 8;
    // From 100 days on a remaining time is not shown.
    static constexpr int32_t kMostShownSeconds = 8640000;

    void SetTable(const std::string& productId);
    void Refresh();
    void OnBtnPurchase();
    void SetRemainTex();
    UICom_Package_Product_Item* CreateProductItem(engine::RectTransform* parent);

    engine::RectTransform* pRT() const { return _rt.Get(); }
    bool pSoldOut() const { return SoldOut; }
    const _129_market_shop_Package_AOS::Values* pTableInfo() const { return _tableInfo; }
    const std::string& pRemainTimeString() const { return _remainTimeString; }
    const std::string& pRemainCountString() const { return _remainCountString; }
    double pRemainTime_1() const { return _remainTime_1; }
    int32_t pRemainTime_2() const { return _remainTime_2; }
    // The lines made, in the order they were made.
    const std::vector<engine::Ref<UICom_Package_Product_Item>>& pProductItems() const {
        return _productItems;
    }

    engine::Ref<engine::Image> _imgBack;
    engine::Ref<engine::Text> _textName;
    // The engine draws no outlines: the colour chosen is kept for one.
    engine::Color _nameOutline{0, 0, 0, 1};
    std::vector<std::shared_ptr<const engine::Sprite>> _sprBackar;
    std::vector<engine::Color> _colorNameTex, _colorNameOutline;
    std::vector<std::shared_ptr<const engine::Sprite>> _sprProductItemBack;
    engine::Ref<engine::SceneObject> _gbjPoint;
    engine::Ref<engine::Text> _textPoint;
    engine::Ref<engine::SceneObject> _gbjRemain;
    engine::Ref<engine::Text> _textRemain;
    engine::Ref<engine::Text> _textPrice;
    engine::Ref<engine::SceneObject> _gbjBtnPurchase;
    engine::Ref<engine::SceneObject> _gbjPurchased, _gbjPurchasedDim;
    std::array<engine::Ref<engine::RectTransform>, kGoodsLayouts> _rtLocation_Goods;
    engine::Ref<engine::RectTransform> _rtLocation_DailyIsone;
    engine::Ref<engine::RectTransform> _rtLocation_ContainDaily_Goods, _rtLocation_ContainDaily_Daily;

protected:
    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<const engine::Sprite> LineBack() const;
    void Place(engine::RectTransform* parent, int32_t type, int32_t count, int32_t days);
    // The pension timer of the row's key; none for other keys.
    std::optional<double> PensionTime() const;

    const _129_market_shop_Package_AOS::Values* _tableInfo = nullptr;
    engine::Ref<engine::RectTransform> _rt;
    std::vector<engine::Ref<UICom_Package_Product_Item>> _productItems;
    size_t _colorIndex = 0;
    std::string _remainTimeString;
    std::string _remainCountString;
    double _remainTime_1 = 0;
    int32_t _remainTime_2 = 0;
    bool SoldOut = false;
};

class UIPanel_Package_Collection : public UIPanel_Base, public ObserverSystem::Listener {
public:
    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnBtnCancel();
    void OnBtnCancel(bool isSound);
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    // Every card refreshed; with `setsibling`, each sold-out one moved to the end, in card order.
    void Refresh(bool setsibling);
    void CreateItem();

    // The cards in the order made.
    const std::vector<engine::Ref<UICom_Package_Collection_Item>>& pItems() const { return _items; }
    // The cards in the order shown.
    std::vector<UICom_Package_Collection_Item*> ShownOrder() const;

    engine::Ref<engine::RectTransform> _rtContainer, _rtItemParent;
    engine::Ref<engine::SceneObject> _gbjBtnClose;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Arrange();

    std::vector<engine::Ref<UICom_Package_Collection_Item>> _items;
    std::vector<ShopPromotion>* _shopPromotion = nullptr;
    bool _isListening = false;
};
