/*
 * Declares a card template parameterised by the table it reads, three final cards that bind it to
 * one store's table each, and the page that holds a separate card list per store. A card gets its
 * data through Init, which takes a table row and an optional store product; Refresh, the countdown
 * and the purchase methods take no data of their own and work from the card's state. On the page,
 * button handlers meet in OnTabBtn, and the per-store Refresh and ActivateItem methods have
 * private templates of the same names beside them that take the list to work on.
 */
#pragma once
// The shop's package page: the packages of one store as cards over five sub-tabs. The two
// offer sub-tabs (Limited, Promotion) hide while they offer nothing; the cards are made
// once, reused by every rebuild, and the list is rebuilt on show, on a sub-tab and on each
// completed purchase while shown. Each card shows its package's price, limit, level lock,
// sold-out state, discount, remaining time and period badge, and runs the purchase flow.
// Only the Android variant is reached; the other stores' cards are the same template.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/Handler.h"
#include "engine/platform/Store.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "tables/_129_market_shop_Package_AOS.h"
#include "tables/_129_market_shop_Package_ONE.h"
#include "tables/_129_market_shop_Package_iOS.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine
class GameData;

// Table must have a nested Values type, or the class fails to instantiate. The larger methods are
// only declared here, so their definitions or explicit instantiations must exist for each table
// used; otherwise the link fails.
template <class Table>
class UICom_Shop_Package_Item : public engine::Component {
public:
    using TableType = Table;
    using Row = typename Table::Values;
    static constexpr int32_t kTextNeedLevel = 99101605;
    static constexpr int32_t kTextFree = 99101608;
    static constexpr int32_t kTextRemainCount = 99102356;
    static constexpr int32_t kTextRemainTime = 99102374;
    static constexpr int32_t kTextClosed = 99102375;
    // The ids do not follow day, week, month order: week is 99102883, one below day. An offset
    // added to the day id would pick the wrong text.
    static constexpr int32_t kTextRepeatDay = 99102884, kTextRepeatWeek = 99102883,
                             kTextRepeatMonth = 99102885;
    static constexpr int32_t kTextRefusedRunning = 99103492;
    static constexpr int32_t kTextAskNoAds = 99103761;
    static constexpr int32_t kTextRefusedClosed = 99702376;
    static constexpr int32_t kNoAdsKey = 113;
    static constexpr int32_t kNoAdsSwitch = 19;  // DBGlobalValues id
    // From 100 days on a remaining time is not shown.
    static constexpr int32_t kMostShownSeconds = 8640000;

    // The row is taken by pointer and the product by value. An empty optional is a legal argument,
    // so code that reads the product has to test for it first.
    void Init(const Row* table_info, std::optional<engine::services::Product> product_info);
    void Refresh();
    void OnBtnPurchase();
    void OnBtnHelp();

    // Null until a row has been set, so check it before reading row fields on a fresh card.
    const Row* pTableInfo() const { return _tableInfo; }
    const std::optional<engine::services::Product>& pProductInfo() const { return _product_info; }
    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }
    double pRemainTime_1() const { return _remainTime_1; }
    int32_t pRemainTime_2() const { return _remainTime_2; }

    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _textDesc, _textPrice;
    engine::Ref<engine::SceneObject> _gbjRemainCount;
    engine::Ref<engine::Text> _textRemainCount;
    engine::Ref<engine::RectTransform> _rtRemainCount, _rtRemainCount_Pos_1, _rtRemainCount_Pos_2;
    engine::Ref<engine::SceneObject> _gbjBtnPurchase, _gbjBtnHelp;
    engine::Ref<engine::SceneObject> _gbjSoldOutIcon, _gbjSoldOutText;
    engine::Ref<engine::SceneObject> _gbjNeedLevel;
    engine::Ref<engine::Text> _textNeedLevel;
    engine::Ref<engine::SceneObject> _gbjRemainTime;
    engine::Ref<engine::Text> _textRemainTime;
    engine::Ref<engine::SceneObject> _gbjDiscount;
    engine::Ref<engine::Text> _textDiscount;
    engine::Ref<engine::RectTransform> _rtDiscount, _rtDiscount_1, _rtDiscount_2;
    engine::Ref<engine::SceneObject> _gbjRepeat, _gbjRepeat_Day, _gbjRepeat_Week, _gbjRepeat_Month;
    engine::Ref<engine::Text> _textRepeat_Day, _textRepeat_Week, _textRepeat_Month;

protected:
    void Awake() override;
    void Update() override;

private:
    void CountdownStep();
    void ContinuePurchase();
    std::string StorePriceText() const;
    // The pension timer of the row's key; none for other keys.
    std::optional<double> PensionTime() const;

    // Static inside a template, so each Table has its own pointer. Setting the Android card's copy
    // leaves the iOS and ONE copies untouched.
    static GameData* _gameData;
    // Borrowed, not owned: the table row must outlive its use by the card.
    const Row* _tableInfo = nullptr;
    std::optional<engine::services::Product> _product_info;
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    double _remainTime_1 = 0;
    int32_t _remainTime_2 = 0;
};

// Adds only the template path, so templated code can read it as Item::kTemplatePath while the
// behaviour stays in the base.
class UICom_Shop_Package_Item_AOS final : public UICom_Shop_Package_Item<_129_market_shop_Package_AOS> {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Shop/Com_Shop_Package_Item_AOS";
};
class UICom_Shop_Package_Item_iOS final : public UICom_Shop_Package_Item<_129_market_shop_Package_iOS> {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Shop/Com_Shop_Package_Item_iOS";
};
class UICom_Shop_Package_Item_ONE final : public UICom_Shop_Package_Item<_129_market_shop_Package_ONE> {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Shop/Com_Shop_Package_Item_ONE";
};

// One sub-tab button of the package page.
class UICom_Shop_Pakage_TabBtn {
public:
    engine::Ref<engine::SceneObject> _gbj, _gbjActivated, _gbjDeactivated;
};

class UICom_Shop_Pakage : public engine::Component, public ObserverSystem::Listener {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Shop/Com_Shop_Pakage";
    static constexpr int32_t kTextTitle = 99101625;
    static constexpr size_t kAssets = 2;

    // Real tabs run from 1 to 5. None is the page's starting value, and Max serves as an array
    // size, not as a tab.
    enum class ETabBtnType : int32_t {
        None = 0,
        Convenience = 1,
        Fixed = 2,
        Coast = 3,
        Limited = 4,
        Promotion = 5,
        Max = 6
    };
    // Five entries for tabs 1 to 5, so a lookup by tab subtracts one: Limited is 4, entry 3, text
    // 99283213. Using the enum value directly would send Promotion to index 5, past the end.
    static constexpr std::array<int32_t, 5> kTextTabs = {99283210, 99283211, 99283212, 99283213, 99283214};

    void OnTabBtn(ETabBtnType shopType, bool isSound);
    // The five wrappers fix both arguments, which gives each button a handler without parameters;
    // isSound is true for them all.
    void OnTabBtnConvenience() { OnTabBtn(ETabBtnType::Convenience, true); }
    void OnTabBtnFixed() { OnTabBtn(ETabBtnType::Fixed, true); }
    void OnTabBtnCoast() { OnTabBtn(ETabBtnType::Coast, true); }
    void OnTabBtnLimited() { OnTabBtn(ETabBtnType::Limited, true); }
    void OnTabBtnPromotion() { OnTabBtn(ETabBtnType::Promotion, true); }
    void OnSelectTabBtn(ETabBtnType tabBtnType);
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    void Refresh_AOS();
    void Refresh_iOS();
    void Refresh_ONE();
    int32_t GetItemCount_AOS(ETabBtnType tabType) const;
    int32_t GetItemCount_iOS(ETabBtnType tabType) const;
    int32_t GetItemCount_ONE(ETabBtnType tabType) const;
    // The one place that picks the store for a plain count. It forwards to the Android version, so
    // the iOS and ONE counts must be asked for by name.
    int32_t GetItemCount(ETabBtnType tabType) const { return GetItemCount_AOS(tabType); }
    UICom_Shop_Package_Item_AOS* ActivateItem_AOS();
    UICom_Shop_Package_Item_iOS* ActivateItem_iOS();
    UICom_Shop_Package_Item_ONE* ActivateItem_ONE();

    ETabBtnType pTabBtnType() const { return _tabBtnType; }

    engine::Ref<engine::Text> _textTitle;
    std::array<engine::Ref<engine::SceneObject>, kAssets> _gbjAssets;
    engine::Ref<engine::RectTransform> _rtItems;
    // Also five long, with valid indexes 0 to 4, unlike tabBtns below.
    std::array<engine::Ref<engine::SceneObject>, 5> _gbjTabBtnBacks;
    // Six slots, so a tab's enum value is a valid index as it stands: Promotion uses slot 5, and
    // slot 0 belongs to None.
    std::array<UICom_Shop_Pakage_TabBtn, static_cast<size_t>(ETabBtnType::Max)> tabBtns;
    // Since cards are kept for reuse, the length of a list does not tell how many cards are
    // showing.
    std::vector<engine::Ref<UICom_Shop_Package_Item_AOS>> _items_aos;
    std::vector<engine::Ref<UICom_Shop_Package_Item_iOS>> _items_ios;
    std::vector<engine::Ref<UICom_Shop_Package_Item_ONE>> _items_one;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Takes the list by non-const reference so that a card added to it stays in the page's member;
    // with a copy, the next rebuild would not find it.
    template <class Item>
    Item* ActivateItem(std::vector<engine::Ref<Item>>& items);
    template <class Item>
    void Refresh(std::vector<engine::Ref<Item>>& items);
    void Refresh_Asset();

    // Stays None until a tab is selected, so code that turns it into a zero-based index must rule
    // out None first: 0 minus 1 is no valid entry.
    ETabBtnType _tabBtnType = ETabBtnType::None;
};
