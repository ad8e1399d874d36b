/*
 * Builds and runs the shop page that sells gems, items and obsidian in tabbed lists. Templates
 * registered at program start lay out the page and its three kinds of line by child name, and each
 * component's Awake finds the parts again by those names. The page makes its lines on first
 * enable, with Init binding a line to its table row and Refresh writing its texts when its tab is
 * selected. Gem lines depend on the store's products and the purchase counts, while item lines
 * wait for a server answer that carries the waiting times. Balances and waits are polled in
 * Update, and purchases come back as an event.
 */
#include "shop/UICom_Shop_Asset.h"

#include <algorithm>
#include <string>

#include "core/BigIntegerUtils.h"
#include "core/Msg.h"
#include "core/ResourceManageHelper.h"
#include "core/ResourceManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Format.h"
#include "engine/base/Text.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "shop/InAppManager.h"
#include "shop/ShopAssetGoods.h"
#include "shop/UICom_Shop_Pages.h"
#include "shop/UIPanel_Shop_PakageDetail.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;
using engine::Vec2;
using Table_Enums::EItemType;

namespace tp = template_parts;
namespace svc = engine::services;
using shop_pages::Badge;
using shop_pages::Fill;
using shop_pages::SetShown;
using shop_pages::Text;

namespace {

constexpr engine::Color kWhite{0.95f, 0.95f, 0.97f, 1};
constexpr engine::Color kLineColour{0.16f, 0.17f, 0.22f, 1};
constexpr Vec2 kLine{680, 130};
constexpr float kLineGap = 10;
constexpr Vec2 kList{700, 760};
constexpr float kListY = 10;
constexpr Vec2 kPriceButton{160, 80};
constexpr Vec2 kPriceAt{250, 0};
// Tab names, tab texts, buttons and their selected pictures share one index, from 0 for Gem to 3
// for Gacha. Select and the click bindings in Awake use these numbers directly, so a reordering
// has to be made in all of them.
constexpr const char* kTabNames[UICom_Shop_Asset::kTabs] = {"Gem", "Item", "Obsidian", "Gacha"};
constexpr int32_t kTextTabs[UICom_Shop_Asset::kTabs] = {99283200, 99283201, 99283202, 99283203};
// What each header counts.
constexpr EItemType kHeaderTypes[UICom_Shop_Asset::kHeaders] = {
    EItemType::Gem,           EItemType::Obsidian,     EItemType::RelicStone, EItemType::Soulstone_6star,
    EItemType::WeaponStone_1, EItemType::WeaponStone_2};
// Headers never shown together share a place.
constexpr float kHeaderX[UICom_Shop_Asset::kHeaders] = {-10, 130, 130, 270, 130, 270};

void Sound() {
    shop_pages::PlayButtonSound();
}

std::string Asset(int64_t amount) {
    return BigIntegerUtils::ConvertToUserAssetString(amount);
}

// When the image, the name, the resource manager or the sprite is missing, the picture keeps what
// it showed before.
void SetIcon(engine::Image* image, const char* name) {
    if (!image || !name) return;
    if (ResourceManager* resources = ResourceManager::Instance())
        if (auto sprite = resources->GetSprite_ShopIcon(name)) image->SetSprite(std::move(sprite));
}

int64_t Owned(const GameData& game, EItemType type) {
    switch (type) {
        case EItemType::Gem:
            return game.GetGem();
        case EItemType::Obsidian:
            return game.GetObsidian();
        case EItemType::RelicStone:
            return game.GetRelicStone();
        case EItemType::Soulstone_6star:
            return game.GetSoulStone_6Grade();
        case EItemType::WeaponStone_1:
            return game.GetWeaponStone_1();
        case EItemType::WeaponStone_2:
            return game.GetWeaponStone_2();
        // A type without a balance here reads as 0, so a new entry in kHeaderTypes also needs a
        // case above.
        default:
            return 0;
    }
}

// The gem check every gem-paid line makes before its request.
bool HasGems(int64_t price) {
    // A balance equal to the price is enough: 100 gems pay for a line of 100, while 99 bring up
    // the message and stop the request.
    if (GameData::Instance().GetGem() >= price) return true;
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(Text(UICom_Shop_Asset::kTextNotEnoughGems));
    return false;
}

// ---- templates

SceneObject* LineBase(SceneObject& root) {
    // Lines take exactly this size because SortAndPlace steps down the list by the height of
    // kLine, not by the measured height of a line.
    engine::RectTransform::Ensure(&root)->SetSizeDelta(kLine);
    auto* back = tp::Picture(&root, "Back", kLineColour, kLine);
    back->SetRaycastTarget(false);
    tp::Picture(&root, "Icon", engine::Color{1, 1, 1, 1}, {100, 100}, {-280, 0})->SetRaycastTarget(false);
    tp::Label(&root, "Desc", {270, 90}, {-50, 10}, 24, engine::TextAnchor::MiddleLeft)->SetColor(kWhite);
    return &root;
}

void PriceButton(SceneObject* root, const char* name) {
    SceneObject* btn = tp::TextButton(root, name, kPriceAt, kPriceButton);
    if (auto* label = tp::FindComponent<engine::Text>(btn, "Text")) label->SetFontSize(24);
}

void GemLineTemplate(SceneObject& root) {
    LineBase(root);
    Badge(&root, "First", {0.7f, 0.15f, 0.12f, 1}, {120, 30}, {-280, 48});
    Badge(&root, "Discount", {0.1f, 0.45f, 0.2f, 1}, {100, 30}, {-90, -42});
    tp::AddButton(tp::Picture(&root, "BtnHelp", {"Atlas/UI", "Btn_Help"}, {56, 56}, {120, 0}));
    PriceButton(&root, "BtnPurchase");
    // The component goes on after the parts, as its Awake looks them up by name. The other line
    // templates keep the same order.
    root.AddComponent<UICom_Shop_Asset_Item_Gem_AOS>();
}

void ItemLineTemplate(SceneObject& root) {
    LineBase(root);
    Badge(&root, "Repeat", {0.25f, 0.3f, 0.6f, 1}, {150, 30}, {-90, -42});
    PriceButton(&root, "BtnPurchase_Gem");
    // Shown during a wait: it only carries the time, so it takes no taps.
    auto* wait = tp::Picture(&root, "BtnPurchase_Free", {0.3f, 0.3f, 0.34f, 1}, kPriceButton, kPriceAt);
    tp::Label(wait->gameObject(), "Text", kPriceButton, {}, 24)->SetColor({1, 1, 1, 1});
    root.AddComponent<UICom_Shop_Asset_Item_Item>();
}

void ObsidianLineTemplate(SceneObject& root) {
    LineBase(root);
    PriceButton(&root, "BtnPurchase");
    root.AddComponent<UICom_Shop_Asset_Item_Obsidian>();
}

// The names "List" and "Content" form the path by which the page's Awake finds the scrolled area,
// such as "Items_Gem/List/Content".
SceneObject* Section(SceneObject* root, const char* name) {
    auto* section = tp::Rect(root, name, kList, {0, kListY});
    tp::ScrollList(section->gameObject(), "List", "Content", {0.08f, 0.08f, 0.1f, 1}, kList);
    return section->gameObject();
}

void PageTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({720, 1100});
    engine::RectTransform::Ensure(&root)->SetAnchoredPosition({0, -40});
    shop_pages::PageTitle(root);
    for (size_t i = 0; i < UICom_Shop_Asset::kHeaders; ++i)
        shop_pages::AssetHeader(root, "Asset" + std::to_string(i), kHeaderX[i]);
    auto* tabs = tp::Rect(&root, "TabBtns", {720, 64}, {0, 440});
    for (size_t i = 0; i < UICom_Shop_Asset::kTabs; ++i) {
        // Four tabs of width 160 stand 170 apart around the centre, at -255, -85, 85 and 255.
        const Vec2 at{-255.0f + 170.0f * static_cast<float>(i), 0};
        tp::TextButton(tabs->gameObject(), std::string("Tab_") + kTabNames[i], at, {160, 60});
        // Lies on the same spot as its tab button. Selecting a tab hides the button and shows this
        // picture, which has no click bound, so the selected tab cannot be pressed again.
        auto* selected = tp::Picture(tabs->gameObject(), std::string("TabSelected_") + kTabNames[i],
                                     engine::Color{0.95f, 0.75f, 0.2f, 1}, {160, 60}, at);
        tp::Label(selected->gameObject(), "Text", {160, 60}, {}, 24)->SetColor({0.12f, 0.1f, 0.05f, 1});
    }
    Section(&root, "Items_Gem");
    Section(&root, "Items_Item");
    SceneObject* obsidian = Section(&root, "Items_Obsidian");
    // Below the list and clear of the menu bar, with room for two lines.
    tp::Label(obsidian, "Desc", {680, 70}, {0, -420}, 22)->SetColor(kWhite);
    // Built hidden: the page makes its lines and loads the waits when the shop first shows it.
    root.SetActive(false);
    root.AddComponent<UICom_Shop_Asset>();
}

// Initialising this constant is what registers the templates, before anything can instantiate them
// by path. The chain stops at the first registration that returns false.
const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Shop_Asset_Item_Gem_AOS::kTemplatePath, GemLineTemplate) &&
    engine::resources::RegisterTemplate(UICom_Shop_Asset_Item_Item::kTemplatePath, ItemLineTemplate) &&
    engine::resources::RegisterTemplate(UICom_Shop_Asset_Item_Obsidian::kTemplatePath,
                                        ObsidianLineTemplate) &&
    engine::resources::RegisterTemplate(UICom_Shop_Asset::kTemplatePath, PageTemplate);

// A line of a list from its template, its component found.
template <class Line>
Line* MakeLine(engine::RectTransform* content) {
    // Gives null when the content, the instance or its component is missing, and the callers then
    // leave that row out of the list.
    if (!content) return nullptr;
    SceneObject* o = engine::resources::Instantiate(Line::kTemplatePath, content->gameObject());
    return o ? o->GetComponent<Line>() : nullptr;
}

// The list's lines by `_order`, then placed top-down; hidden lines take no place.
template <class Line>
void SortAndPlace(std::vector<engine::Ref<Line>>& lines, engine::RectTransform* content, bool sort) {
    // Sorting is asked for only right after lines were made and given their rows, since the
    // comparison reads `_order` without checking either. The stable sort keeps rows of equal order
    // as the table lists them.
    if (sort)
        std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
            return a->pTableInfo()->_order < b->pTableInfo()->_order;
        });
    float y = 0;
    for (const auto& ref : lines) {
        Line* line = ref.Get();
        // Rows step by 130 + 10 = 140. Three visible lines stand at 0, -140 and -280 in a content
        // 420 high. With the middle one hidden, the third moves up to -140 and the height becomes
        // 280, so no gap is left to scroll over.
        if (!line || !line->pGbj()->activeSelf()) continue;
        tp::PlaceRow(line->pGbj(), {0, -y});
        y += kLine.y + kLineGap;
    }
    if (content) content->SetSizeDelta({content->sizeDelta().x, y});
}

}  // namespace

// ---- gem line

void UICom_Shop_Asset_Item_Gem_AOS::Awake() {
    SceneObject* root = gameObject();
    _gbj = root;
    _rt = root->GetComponent<engine::RectTransform>();
    _imgIcon = tp::FindComponent<engine::Image>(root, "Icon");
    _textDesc = tp::FindComponent<engine::Text>(root, "Desc");
    _gbjBtnPurchase = root->Find("BtnPurchase");
    _textPrice = tp::FindComponent<engine::Text>(root, "BtnPurchase/Text");
    _gbjFirst = root->Find("First");
    _textFirst = tp::FindComponent<engine::Text>(root, "First/Text");
    _gbjDiscount = root->Find("Discount");
    _textDiscount = tp::FindComponent<engine::Text>(root, "Discount/Text");
    _gbjHelpBtn = root->Find("BtnHelp");
    tp::BindClick(_gbjBtnPurchase.Get(), [this] { OnBtnPurchase(); });
    tp::BindClick(_gbjHelpBtn.Get(), [this] { OnBtnHelp(); });
}

// Sets what stays fixed for the life of the line. The description and price are left to Refresh,
// which needs both the row and the product kept here.
void UICom_Shop_Asset_Item_Gem_AOS::Init(const _129_market_shop_Cash_AOS::Values* row, svc::Product product) {
    _tableInfo = row;
    _product_info = std::move(product);
    if (!row) return;
    static constexpr const char* kIcons[7] = {"Store_Gem_Icon_1", "Store_Gem_Icon_2", "Store_Gem_Icon_3",
                                              "Store_Gem_Icon_4", "Store_Gem_Icon_5", "Store_Gem_Icon_6",
                                              "Store_Gem_Icon_7"};
    const int32_t key = row->_key;
    // Keys 1 to 6 and 7 to 12 run through the same six pictures: key 1 and key 7 both give index
    // 0, and key 12 gives (12 - 1) % 6 = 5. Keys 13 and 14 share the seventh picture, and other
    // keys leave the icon as it is.
    if (key >= 1 && key <= 12) SetIcon(_imgIcon.Get(), kIcons[(key - 1) % 6]);
    if (key == 13 || key == 14) SetIcon(_imgIcon.Get(), kIcons[6]);
    SetShown(_gbjFirst.Get(), row->_is_double);
    if (auto* t = _textFirst.Get()) t->SetText(Text(row->_name));
    // A rate below 1 hides the badge, so the text set on the next line is not seen in that case.
    SetShown(_gbjDiscount.Get(), row->_discount_rate >= 1);
    if (auto* t = _textDiscount.Get()) t->SetText("-" + std::to_string(row->_discount_rate) + "%");
    SetShown(_gbjHelpBtn.Get(), GameData::Instance().GetEvent(EEventType::Payment) != nullptr);
}

void UICom_Shop_Asset_Item_Gem_AOS::Refresh() {
    if (!_tableInfo || !_product_info) return;
    if (auto* t = _textDesc.Get()) t->SetText(Text(_tableInfo->_desc));
    // The price is the store's own text for the product, not a number from the table.
    if (auto* t = _textPrice.Get()) t->SetText(_product_info->priceText);
}

void UICom_Shop_Asset_Item_Gem_AOS::OnBtnPurchase() {
    Sound();
    // The store can turn the request down before it reaches the manager. Nothing here waits for
    // the outcome: the page decides anew which gem lines show when OnCompletePurchase arrives.
    if (!_tableInfo || !svc::Store::MayPurchase(_tableInfo->_product_id)) return;
    if (InAppManager* manager = InAppManager::Instance()) manager->RequestPurchase(_tableInfo->_product_id);
}

void UICom_Shop_Asset_Item_Gem_AOS::OnBtnHelp() {
    Sound();
    UIManager* ui = UIManager::Instance();
    if (!ui || !_tableInfo) return;
    // The panel is opened first and then filled. The cast gives null both for no panel and for one
    // of another type, and the fill is skipped.
    if (auto* detail =
            dynamic_cast<UIPanel_Shop_PakageDetail*>(ui->ShowPanel(EUIPanelType::Shop_PakageDetail)))
        detail->Init_AOS(*_tableInfo);
}

// ---- item line

GameData* UICom_Shop_Asset_Item_Item::_gameData = nullptr;

void UICom_Shop_Asset_Item_Item::Awake() {
    // Taken again by every new line: a world reset replaces the instance.
    _gameData = &GameData::Instance();
    SceneObject* root = gameObject();
    _gbj = root;
    _rt = root->GetComponent<engine::RectTransform>();
    _imgIcon = tp::FindComponent<engine::Image>(root, "Icon");
    _textDesc = tp::FindComponent<engine::Text>(root, "Desc");
    _gbjBtnPurchase_Gem = root->Find("BtnPurchase_Gem");
    _textPrice = tp::FindComponent<engine::Text>(root, "BtnPurchase_Gem/Text");
    _gbjBtnPurchase_Free = root->Find("BtnPurchase_Free");
    _textFree = tp::FindComponent<engine::Text>(root, "BtnPurchase_Free/Text");
    _gbjRepeat_Week = root->Find("Repeat");
    _textRepeat_Week = tp::FindComponent<engine::Text>(root, "Repeat/Text");
    tp::BindClick(_gbjBtnPurchase_Gem.Get(), [this] { OnBtnPurchase(); });
}

void UICom_Shop_Asset_Item_Item::Init(const _129_market_shop_Item::Values* row) {
    _tableInfo = row;
    if (!row) return;
    const shop_asset::Good* good = shop_asset::GoodOf(row->_key);
    if (good) SetIcon(_imgIcon.Get(), good->icon);
    // Read here so that the first Refresh already picks the right button. It relies on Awake
    // having set `_gameData`, and without that the wait counts as 0.
    _remainTime = _gameData ? shop_asset::WaitOf(*_gameData, row->_key) : 0;
    const bool waited = good && good->wait;
    SetShown(_gbjRepeat_Week.Get(), waited);
    if (auto* t = _textRepeat_Week.Get()) t->SetText(Fill(Text(kTextRepeat), 1));
}

void UICom_Shop_Asset_Item_Item::Refresh() {
    if (!_tableInfo) return;
    if (auto* t = _textDesc.Get()) t->SetText(Text(_tableInfo->_name));
    if (auto* t = _textPrice.Get()) t->SetText(Asset(_tableInfo->_price));
    const shop_asset::Good* good = shop_asset::GoodOf(_tableInfo->_key);
    // Only goods marked with a wait switch between the two buttons. The others, and keys with no
    // good, always offer the gem button.
    if (good && good->wait) {
        Refresh_RemainTime();
        return;
    }
    SetShown(_gbjBtnPurchase_Free.Get(), false);
    SetShown(_gbjBtnPurchase_Gem.Get(), true);
}

void UICom_Shop_Asset_Item_Item::Refresh_RemainTime() {
    // The two conditions exclude each other, so exactly one button is asked to show. At a wait of
    // exactly 0 the good can be bought again.
    SetShown(_gbjBtnPurchase_Gem.Get(), _remainTime <= 0);
    SetShown(_gbjBtnPurchase_Free.Get(), _remainTime > 0);
    // The wait is a double and is limited before the cast, because a value outside the int32 range
    // would make the conversion undefined. A wait of -3 becomes 0, and one of 3e9 becomes 2e9,
    // which still fits below 2147483647.
    if (auto* t = _textFree.Get())
        t->SetText(TimeUtils::GetRemainTimeString_6(static_cast<int32_t>(std::clamp(_remainTime, 0.0, 2e9))));
}

void UICom_Shop_Asset_Item_Item::Update() {
    if (!_tableInfo || !_gameData) return;
    const shop_asset::Good* good = shop_asset::GoodOf(_tableInfo->_key);
    if (!good || !good->wait) return;
    const double wait = shop_asset::WaitOf(*_gameData, _tableInfo->_key);
    // Runs every frame, so an unchanged wait ends here and the text is not built again. The new
    // value has to be stored before Refresh_RemainTime, which reads the field.
    if (wait == _remainTime) return;
    _remainTime = wait;
    Refresh_RemainTime();
}

void UICom_Shop_Asset_Item_Item::OnBtnPurchase() {
    Sound();
    if (!_tableInfo || !HasGems(_tableInfo->_price)) return;
    WebClient* client = WebClient::Instance();
    if (!client) return;
    // Key and count are copied out for the callback, which captures neither the line nor its row.
    // The answer can therefore arrive after the page and its lines are gone.
    const int32_t key = _tableInfo->_key;
    const int64_t count = _tableInfo->_count;
    shop_asset::BuyShopAssetItem(*client, _tableInfo, [key, count](bool ok) {
        if (ok) shop_asset::ShowTaken(shop_asset::SlotsOf(key, count));
    });
}

// ---- obsidian line

void UICom_Shop_Asset_Item_Obsidian::Awake() {
    SceneObject* root = gameObject();
    _gbj = root;
    _rt = root->GetComponent<engine::RectTransform>();
    _imgIcon = tp::FindComponent<engine::Image>(root, "Icon");
    _textDesc = tp::FindComponent<engine::Text>(root, "Desc");
    _gbjBtnPurchase = root->Find("BtnPurchase");
    _textPrice = tp::FindComponent<engine::Text>(root, "BtnPurchase/Text");
    tp::BindClick(_gbjBtnPurchase.Get(), [this] { OnBtnPurchase(); });
}

void UICom_Shop_Asset_Item_Obsidian::Init(const _129_market_shop_Obsidian::Values* row) {
    _tableInfo = row;
    if (!row) return;
    // The number in the picture's name is the row's key, so key 3 asks for
    // "Store_Obsidian_Icon_3". Keys outside 1 to 6 keep the template's picture.
    if (row->_key >= 1 && row->_key <= 6)
        SetIcon(_imgIcon.Get(), ("Store_Obsidian_Icon_" + std::to_string(row->_key)).c_str());
    // Remembered so that Update can tell when the level has moved on.
    _accountLevel = GameData::Instance().GetAccountLevel();
}

void UICom_Shop_Asset_Item_Obsidian::Refresh() {
    if (!_tableInfo) return;
    // Both amounts in the description already include the bonus for the present account level, so
    // the text is out of date as soon as the level changes.
    const ObsidianBonus bonus = shop_asset::BonusFromTables();
    const int64_t level = GameData::Instance().GetAccountLevel();
    const std::string format = Text(_tableInfo->_desc);
    if (auto* t = _textDesc.Get())
        t->SetText(Fill(format, Asset(bonus.With(_tableInfo->_count, level)),
                        Asset(bonus.With(_tableInfo->_bonus, level))));
    if (auto* t = _textPrice.Get()) t->SetText(Asset(_tableInfo->_price));
}

void UICom_Shop_Asset_Item_Obsidian::Update() {
    const int32_t level = GameData::Instance().GetAccountLevel();
    // The level is compared each frame and the text is rebuilt only on a change, as the bonus
    // above depends on it.
    if (level == _accountLevel) return;
    _accountLevel = level;
    Refresh();
}

void UICom_Shop_Asset_Item_Obsidian::OnBtnPurchase() {
    Sound();
    if (!_tableInfo || !HasGems(_tableInfo->_price)) return;
    if (WebClient* client = WebClient::Instance()) shop_asset::BuyShopObsidian(*client, _tableInfo, nullptr);
}

// ---- the page

void UICom_Shop_Asset::Awake() {
    SceneObject* root = gameObject();
    _textTitle = tp::FindComponent<engine::Text>(root, "Title");
    for (size_t i = 0; i < kHeaders; ++i) {
        // The numbers match kHeaderTypes and kHeaderX, so "Asset3" gets the icon, place and
        // balance of entry 3. A header without a sprite keeps the template's picture.
        _gbjAssets[i] = root->Find("Asset" + std::to_string(i));
        if (auto* icon = tp::FindComponent<engine::Image>(_gbjAssets[i].Get(), "Icon"))
            if (auto sprite =
                    InGameUtil::ResourceManageHelper::GetResourceHelperStr(kHeaderTypes[i], 0)._icon)
                icon->SetSprite(std::move(sprite));
    }
    _gbjItems_Gem = root->Find("Items_Gem");
    _gbjItems_Item = root->Find("Items_Item");
    _gbjItems_Obsidian = root->Find("Items_Obsidian");
    _rtItems_Gem = tp::FindComponent<engine::RectTransform>(root, "Items_Gem/List/Content");
    _rtItems_Item = tp::FindComponent<engine::RectTransform>(root, "Items_Item/List/Content");
    _rtItems_Obsidian = tp::FindComponent<engine::RectTransform>(root, "Items_Obsidian/List/Content");
    _textObsidianDesc = tp::FindComponent<engine::Text>(root, "Items_Obsidian/Desc");
    _gbjTabBtnParent = root->Find("TabBtns");
    for (size_t i = 0; i < kTabs; ++i) {
        _gbjTabBtns[i] = _gbjTabBtnParent->Find(std::string("Tab_") + kTabNames[i]);
        _gbjTabBtns_Disabled[i] = _gbjTabBtnParent->Find(std::string("TabSelected_") + kTabNames[i]);
        // Both forms of a tab carry the same label, so the text does not change when one replaces
        // the other.
        const std::string label = Text(kTextTabs[i]);
        tp::SetButtonText(_gbjTabBtns[i].Get(), label);
        if (auto* t = tp::FindComponent<engine::Text>(_gbjTabBtns_Disabled[i].Get(), "Text"))
            t->SetText(label);
    }
    tp::BindClick(_gbjTabBtns[0].Get(), [this] { OnTabBtnGem(); });
    tp::BindClick(_gbjTabBtns[1].Get(), [this] { OnTabBtnItem(); });
    tp::BindClick(_gbjTabBtns[2].Get(), [this] { OnTabBtnObsidian(); });
    tp::BindClick(_gbjTabBtns[3].Get(), [this] { OnTabBtnGacha(); });
}

void UICom_Shop_Asset::OnEnable() {
    // The lines have to exist before the tab is selected below, because selecting refreshes them.
    // Later enables skip this and reuse the same lines.
    if (!_created) Create();
    ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnCompletePurchase);
    // The page opens on the gem tab whatever was selected before. Calling this instead of OnTabBtn
    // leaves out the button sound.
    OnSelectTabBtn(ETabBtnType::Gem);
    if (auto* t = _textTitle.Get()) t->SetText(Text(kTextTitle));
}

void UICom_Shop_Asset::OnDisable() {
    ObserverSystem::Handler::RemoveListner(this, ObserverSystem::EType::OnCompletePurchase);
}

void UICom_Shop_Asset::Create() {
    _created = true;
    SetShown(_gbjTabBtnParent.Get(), true);
    _gameData = &GameData::Instance();

    // The text names the level at which the bonus stops growing as well as the cap. With 2 per
    // level and a cap of 50, it is filled with 50 / 2 = 25 and 50.
    const ObsidianBonus bonus = shop_asset::BonusFromTables();
    if (auto* t = _textObsidianDesc.Get()) {
        // No bonus per level would divide by zero: the cap alone is told.
        t->SetText(bonus.perLevel == 0
                       ? Fill(Text(kTextObsidianCap), bonus.most)
                       : Fill(Text(kTextObsidianDesc), bonus.most / bonus.perLevel, bonus.most));
    }

    for (const auto* row : _129_market_shop_Cash_AOS::_list()) {
        std::optional<svc::Product> product = svc::Store::GetProduct(row->_product_id);
        // A row the store has no product for gets no line at all, since there would be no price to
        // show.
        if (!product) continue;
        if (auto* line = MakeLine<UICom_Shop_Asset_Item_Gem_AOS>(_rtItems_Gem.Get())) {
            line->Init(row, std::move(*product));
            _items_Gem_aos.emplace_back(line);
        }
    }
    // The order is fixed once here. Refresh_Items_AOS then hides lines before it places them, and
    // it can run again after a purchase without another sort.
    std::stable_sort(_items_Gem_aos.begin(), _items_Gem_aos.end(), [](const auto& a, const auto& b) {
        return a->pTableInfo()->_order < b->pTableInfo()->_order;
    });
    Refresh_Items_AOS();

    if (WebClient* client = WebClient::Instance()) {
        // The answer may come after the page was destroyed. The reference then gives null, where a
        // captured `this` would dangle.
        engine::Ref<UICom_Shop_Asset> self(this);
        shop_asset::GetShopAssetItem(*client, [self](bool ok) {
            if (UICom_Shop_Asset* page = self.Get(); page && ok) page->CreateItemLines();
        });
    }

    for (const auto* row : _129_market_shop_Obsidian::_list())
        if (auto* line = MakeLine<UICom_Shop_Asset_Item_Obsidian>(_rtItems_Obsidian.Get())) {
            line->Init(row);
            _items_Obsidian.emplace_back(line);
        }
    SortAndPlace(_items_Obsidian, _rtItems_Obsidian.Get(), true);
}

void UICom_Shop_Asset::CreateItemLines() {
    // Two requests can lead here, the one made at creation and the one made by the item tab.
    // Whichever answers second finds the lines present and adds no duplicates.
    if (!_items_Item.empty()) return;
    for (const auto* row : _129_market_shop_Item::_list())
        if (auto* line = MakeLine<UICom_Shop_Asset_Item_Item>(_rtItems_Item.Get())) {
            line->Init(row);
            _items_Item.emplace_back(line);
        }
    SortAndPlace(_items_Item, _rtItems_Item.Get(), true);
}

void UICom_Shop_Asset::OnTabBtn(ETabBtnType shopType) {
    Sound();
    OnSelectTabBtn(shopType);
}

// Walks all three sections, so showing one also hides the other two, whichever was open before.
void UICom_Shop_Asset::ShowSection(SceneObject* shown) {
    for (SceneObject* section : {_gbjItems_Gem.Get(), _gbjItems_Item.Get(), _gbjItems_Obsidian.Get()})
        SetShown(section, section == shown);
}

// Only switches things on, apart from the pressed button. OnSelectTabBtn has to reset the tabs and
// headers first, or those of the last tab would stay.
void UICom_Shop_Asset::Select(size_t button, std::initializer_list<size_t> headers) {
    SetShown(_gbjTabBtns[button].Get(), false);
    SetShown(_gbjTabBtns_Disabled[button].Get(), true);
    for (size_t h : headers) SetShown(_gbjAssets[h].Get(), true);
    // Hidden headers are passed over by the refresh, so the ones just shown would carry an old
    // amount until the next Update.
    Refresh_Headers();
}

void UICom_Shop_Asset::ShowItemTab() {
    // Gems and the two weapon stones, entries 0, 4 and 5, stand at -10, 130 and 270. A set of
    // headers has to avoid entries that share a place, such as 1 and 4, both at 130.
    Select(1, {0, 4, 5});
    ShowSection(_gbjItems_Item.Get());
    for (auto& line : _items_Item)
        if (line) line->Refresh();
}

// Resets all tabs and headers, then lets the case for the chosen tab switch its own back on.
void UICom_Shop_Asset::OnSelectTabBtn(ETabBtnType tab) {
    _tabBtnType = tab;
    for (size_t i = 0; i < kTabs; ++i) {
        SetShown(_gbjTabBtns[i].Get(), true);
        SetShown(_gbjTabBtns_Disabled[i].Get(), false);
    }
    for (auto& header : _gbjAssets) SetShown(header.Get(), false);
    switch (tab) {
        case ETabBtnType::Obsidian:
            Select(2, {0, 1});
            ShowSection(_gbjItems_Obsidian.Get());
            for (auto& line : _items_Obsidian)
                if (line) line->Refresh();
            break;
        case ETabBtnType::Item: {
            // With the item data loaded the tab opens at once. Otherwise it is requested, and the
            // section opens only when the answer succeeds.
            if (_gameData && _gameData->_shopAssetItemInfo) {
                ShowItemTab();
                break;
            }
            WebClient* client = WebClient::Instance();
            if (!client) break;
            engine::Ref<UICom_Shop_Asset> self(this);
            shop_asset::GetShopAssetItem(*client, [self](bool ok) {
                UICom_Shop_Asset* page = self.Get();
                if (!ok || !page) return;
                // The first load at creation may have failed: the lines come with this one.
                page->CreateItemLines();
                page->ShowItemTab();
            });
            break;
        }
        case ETabBtnType::Gem:
            Select(0, {0});
            ShowSection(_gbjItems_Gem.Get());
            for (auto& line : _items_Gem_aos)
                if (line) line->Refresh();
            break;
        case ETabBtnType::Gacha:
        case ETabBtnType::None:
            break;
    }
}

void UICom_Shop_Asset::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg._type == ObserverSystem::EType::OnCompletePurchase) Refresh_Items_AOS();
}

void UICom_Shop_Asset::Refresh_Items_AOS() {
    GameData& game = GameData::Instance();
    // A product without a purchase record counts as bought 0 times.
    auto bought = [&game](const std::string& productId) {
        const PurchaseInfo* info = game.GetPurchaseInfo(productId);
        return info ? info->_buyCount : 0;
    };
    for (auto& ref : _items_Gem_aos) {
        UICom_Shop_Asset_Item_Gem_AOS* line = ref.Get();
        if (!line || !line->pTableInfo()) continue;
        const auto& row = *line->pTableInfo();
        // A maximum of 0 means no limit. With a maximum of 1 the line shows at 0 purchases and
        // goes at 1.
        const bool underMax = row._max_buy_count == 0 || bought(row._product_id) < row._max_buy_count;
        // Trimmed so that a cell holding only blanks counts as empty and sets no condition.
        const std::string override = engine::text::Trim(row._override);
        // The field holds the id of another product, and the line stays hidden until that one has
        // been bought at least once. Together with the maximum, one offer can follow another in
        // the list.
        const bool unlocked = override.empty() || bought(override) != 0;
        SetShown(line->pGbj(), underMax && unlocked);
    }
    // Placed again after the loop because lines that appeared or went shift the ones below them
    // and change the scroll height.
    SortAndPlace(_items_Gem_aos, _rtItems_Gem.Get(), false);
}

void UICom_Shop_Asset::Refresh_Headers() {
    // Set by Create, so this does nothing before the page was first enabled.
    if (!_gameData) return;
    for (size_t i = 0; i < kHeaders; ++i)
        if (SceneObject* header = _gbjAssets[i].Get(); header && header->activeSelf())
            if (auto* t = tp::FindComponent<engine::Text>(header, "Text"))
                t->SetText(Asset(Owned(*_gameData, kHeaderTypes[i])));
}

void UICom_Shop_Asset::Update() {
    // Reading the balances each frame lets a header follow any change of its amount, whatever
    // caused it, with no event needed.
    Refresh_Headers();
}
