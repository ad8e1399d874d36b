/*
 * Declares the asset page and the three kinds of card it lists. Each card is handed one table row
 * through Init and exposes it as a borrowed pointer; a gem card is given a store product as well.
 * The page holds one vector of cards per kind and one current tab value, and the handlers of the
 * single tab buttons all pass through OnTabBtn with their own tab. Messages from the observer
 * system reach the page through OnEvent.
 */
#pragma once
// The shop's asset page: real-money gem products (Gem), goods paid with gems, three of them
// once per wait (Item), and obsidian packs whose bonus grows with the account level
// (Obsidian). The lines are made once, the first time the page shows, and kept.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "core/Handler.h"
#include "engine/platform/Store.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "tables/_129_market_shop_Cash_AOS.h"
#include "tables/_129_market_shop_Item.h"
#include "tables/_129_market_shop_Obsidian.h"

namespace engine {
// Declarations are enough for the pointers and references held in this header; a source file that
// works with the objects includes their own headers.
class Image;
class RectTransform;
class Text;
}  // namespace engine
class GameData;

// Ties a table row to a store product. Init takes the product itself and not an optional, so a
// caller must already have found it before it can fill a card.
class UICom_Shop_Asset_Item_Gem_AOS : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Shop/Com_Shop_Asset_Item_Gem";

    void Init(const _129_market_shop_Cash_AOS::Values* row, engine::services::Product product);
    void Refresh();
    void OnBtnPurchase();
    void OnBtnHelp();

    // Null until a row has been set. The card only borrows the row and never frees it.
    const _129_market_shop_Cash_AOS::Values* pTableInfo() const { return _tableInfo; }
    // Empty until a product has been set, so test it before reading. The reference points into the
    // card and must not outlive it.
    const std::optional<engine::services::Product>& pProductInfo() const { return _product_info; }
    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }

    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _textDesc, _textPrice;
    engine::Ref<engine::SceneObject> _gbjFirst;
    engine::Ref<engine::Text> _textFirst;
    engine::Ref<engine::SceneObject> _gbjDiscount;
    engine::Ref<engine::Text> _textDiscount;
    engine::Ref<engine::SceneObject> _gbjHelpBtn, _gbjBtnPurchase;

protected:
    void Awake() override;

private:
    const _129_market_shop_Cash_AOS::Values* _tableInfo = nullptr;
    std::optional<engine::services::Product> _product_info;
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
};

// There are two purchase button objects, one for gems and one for free, but one OnBtnPurchase,
// which gets no argument telling which of them was pressed.
class UICom_Shop_Asset_Item_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Shop/Com_Shop_Asset_Item_Item";
    static constexpr int32_t kTextRepeat = 99102883;

    void Init(const _129_market_shop_Item::Values* row);
    void Refresh();
    void Refresh_RemainTime();
    void OnBtnPurchase();

    const _129_market_shop_Item::Values* pTableInfo() const { return _tableInfo; }
    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }
    // Reads 0 on a fresh card, before any wait has been set.
    double pRemainTime() const { return _remainTime; }

    engine::Ref<engine::SceneObject> _gbjBtnPurchase_Gem, _gbjBtnPurchase_Free;
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _textDesc, _textPrice;
    engine::Ref<engine::SceneObject> _gbjRepeat_Week;
    engine::Ref<engine::Text> _textRepeat_Week, _textFree;

protected:
    void Awake() override;
    void Update() override;

private:
    // One pointer for all cards of this class, so setting it changes it for every card at once. It
    // does not follow by itself when the game data instance is replaced.
    static GameData* _gameData;
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    const _129_market_shop_Item::Values* _tableInfo = nullptr;
    double _remainTime = 0;
};

// Holds no store product, unlike the gem card. It keeps an account level of its own because the
// pack's bonus depends on that level.
class UICom_Shop_Asset_Item_Obsidian : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Shop/Com_Shop_Asset_Item_Obsidian";

    void Init(const _129_market_shop_Obsidian::Values* row);
    void Refresh();
    void OnBtnPurchase();

    const _129_market_shop_Obsidian::Values* pTableInfo() const { return _tableInfo; }
    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }

    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _textDesc, _textPrice;
    engine::Ref<engine::SceneObject> _gbjBtnPurchase;

protected:
    void Awake() override;
    void Update() override;

private:
    const _129_market_shop_Obsidian::Values* _tableInfo = nullptr;
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    int32_t _accountLevel = 0;
};

class UICom_Shop_Asset : public engine::Component, public ObserverSystem::Listener {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Shop/Com_Shop_Asset";
    static constexpr int32_t kTextTitle = 99101601;
    static constexpr int32_t kTextObsidianDesc = 99103195;
    // When the bonus per level is 0 the explanation names the cap alone.
    static constexpr int32_t kTextObsidianCap = 99283110;
    static constexpr int32_t kTextNotEnoughGems = 99101463;
    // Sizes _gbjAssets, so the header numbers given to Select must lie in 0 to 5.
    static constexpr size_t kHeaders = 6;
    // The tab types that have a button run from 1 to 4, but the button arrays run from 0 to 3. A
    // type value therefore cannot be used as an index directly: Gacha, 4, would be past the end.
    static constexpr size_t kTabs = 4;

    enum class ETabBtnType : int32_t { None = 0, Gem = 1, Item = 2, Obsidian = 3, Gacha = 4 };

    void OnTabBtn(ETabBtnType shopType);
    // These four take no argument, so each can serve as a click handler; the tab is fixed in the
    // body.
    void OnTabBtnGem() { OnTabBtn(ETabBtnType::Gem); }
    void OnTabBtnItem() { OnTabBtn(ETabBtnType::Item); }
    void OnTabBtnObsidian() { OnTabBtn(ETabBtnType::Obsidian); }
    void OnTabBtnGacha() { OnTabBtn(ETabBtnType::Gacha); }
    void OnSelectTabBtn(ETabBtnType tabBtnType);
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void Refresh_Items_AOS();

    ETabBtnType pTabBtnType() const { return _tabBtnType; }

    engine::Ref<engine::Text> _textTitle;
    std::array<engine::Ref<engine::SceneObject>, kHeaders> _gbjAssets;
    engine::Ref<engine::SceneObject> _gbjItems_Gem, _gbjItems_Item, _gbjItems_Obsidian;
    engine::Ref<engine::RectTransform> _rtItems_Gem, _rtItems_Item, _rtItems_Obsidian;
    engine::Ref<engine::Text> _textObsidianDesc;
    engine::Ref<engine::SceneObject> _gbjTabBtnParent;
    // Parallel arrays: the same index means the same tab button in both.
    std::array<engine::Ref<engine::SceneObject>, kTabs> _gbjTabBtns, _gbjTabBtns_Disabled;
    std::vector<engine::Ref<UICom_Shop_Asset_Item_Gem_AOS>> _items_Gem_aos;
    std::vector<engine::Ref<UICom_Shop_Asset_Item_Item>> _items_Item;
    std::vector<engine::Ref<UICom_Shop_Asset_Item_Obsidian>> _items_Obsidian;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Create();
    void CreateItemLines();
    void ShowSection(engine::SceneObject* shown);
    // One sub-tab button in its selected look and the headers it shows.
    void Select(size_t button, std::initializer_list<size_t> headers);
    void ShowItemTab();
    void Refresh_Headers();

    // None until a tab is chosen, which lets a page that was never shown be told from one on a
    // real tab.
    ETabBtnType _tabBtnType = ETabBtnType::None;
    // Held per page, unlike the static pointer that the item cards share.
    GameData* _gameData = nullptr;
    bool _created = false;
};
