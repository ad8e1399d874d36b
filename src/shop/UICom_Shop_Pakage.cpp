/*
 * Fills the package page with the offers of the chosen tab and runs each card's display, countdown
 * and purchase. Choosing a tab leads to Refresh, which puts each table row through Offered, takes
 * a card from a pool with ActivateItem and hands it the row and product through Init. The cards
 * are one template over the stores' tables. Each card keeps two times: _remainTime_1 counts down
 * with its fraction, and _remainTime_2 is the whole second last taken from it or from a pension,
 * which the purchase check also reads. A completed purchase arrives as an event and redraws the
 * list.
 */
#include "shop/UICom_Shop_Pakage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/BigIntegerUtils.h"
#include "core/Msg.h"
#include "core/ResourceManageHelper.h"
#include "core/ResourceManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Format.h"
#include "engine/base/Text.h"
#include "engine/frame/Time.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "shop/InAppManager.h"
#include "shop/UICom_Shop_Pages.h"
#include "shop/UIPanel_Shop_PakageDetail.h"
#include "state/GameData.h"
#include "tables/DBGlobalValues.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MessageBox.h"

using engine::SceneObject;
using engine::Vec2;
using ETab = UICom_Shop_Pakage::ETabBtnType;

namespace tp = template_parts;
namespace svc = engine::services;
using shop_pages::Badge;
using shop_pages::Fill;
using shop_pages::SetShown;
using shop_pages::Text;

namespace {

constexpr engine::Color kWhite{0.95f, 0.95f, 0.97f, 1};
constexpr engine::Color kCardColour{0.16f, 0.17f, 0.22f, 1};
// Refresh stacks cards by this height plus the gap, 150 + 10 = 160 per row.
constexpr Vec2 kCard{680, 150};
constexpr float kCardGap = 10;
constexpr Vec2 kList{700, 760};
constexpr float kListY = 10;
constexpr Vec2 kTabBtn{128, 60};
constexpr const char* kFreePackage = "package_free_1";
constexpr const char* kNoAdsPackage = "bm_noads";
constexpr const char* kTabNames[5] = {"Convenience", "Fixed", "Coast", "Limited", "Promotion"};
constexpr int32_t kTextSoldOut = 99283215;

// Without a UI manager no box appears and the result function is never called, so a step that
// waits for a confirmation does not go on.
void Box(const std::string& text, EMessageBoxType type = EMessageBoxType::OK,
         std::function<void(bool)> result = {}) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowMessageBox(text, type, std::move(result), std::nullopt, std::nullopt,
                           engine::TextAnchor::MiddleCenter, 1.0f,
                           UIPanel_MessageBox::MessageBoxPosition::Middle);
}

// The shop-icon sprite of a package key; none outside 1 - 113.
std::string PictureOf(int32_t key) {
    // One run of keys that share a name prefix; the number grows by one with each key, starting at
    // firstNumber.
    struct Range {
        int32_t first, last;
        const char* prefix;
        int32_t firstNumber;
    };
    // The runs join without gaps or overlaps from 1 to 112, so at most one fits a key. Key 60 lies
    // in 59 - 63 and gives 13 + 60 - 59 = 14, hence "bm_ev_14"; key 110 gives 18 + 110 - 109 = 19,
    // hence "bm_ev_19".
    static constexpr Range kRanges[] = {
        {1, 46, "Package_", 1},  {47, 58, "Bm_Ev_", 1},    {59, 63, "bm_ev_", 13},
        {64, 67, "bm_cs_", 1},   {68, 68, "Package_", 68}, {69, 70, "pension_ob_", 1},
        {71, 72, "ts_", 19},     {73, 73, "ds_", 4},       {74, 74, "bm_sr_", 1},
        {75, 86, "bm_ss_", 1},   {87, 87, "bm_skinr_", 1}, {88, 102, "bm_skin_", 1},
        {103, 106, "bm_nv_", 1}, {107, 108, "ts_", 21},    {109, 112, "bm_ev_", 18}};
    // This name carries no number, so it cannot be an entry of the table.
    if (key == 113) return "bm_noads";
    for (const Range& r : kRanges)
        if (key >= r.first && key <= r.last) return r.prefix + std::to_string(r.firstNumber + key - r.first);
    return {};
}

// Cuts the fraction off toward zero, so 59.9 becomes 59 and 0.9 becomes 0. The clamp keeps huge
// values inside the range of int32_t, where the cast would otherwise be undefined.
int32_t WholeSeconds(double seconds) {
    return static_cast<int32_t>(std::clamp(std::trunc(seconds), -2e9, 2e9));
}

std::string RemainTimeText(int32_t seconds) {
    return Fill(Text(99102374), TimeUtils::GetRemainTimeString_11(seconds));
}

std::string ClosedText() {
    return "<color=red>" + Text(99102375) + "</color>";
}

// Copies the position only; when either side is missing the holder stays where it is.
void MoveTo(engine::RectTransform* rt, const engine::RectTransform* to) {
    if (rt && to) rt->SetAnchoredPosition(to->anchoredPosition());
}

// Whether a row is offered on the sub-tab, and the store product its card gets (none for
// the free package, which has no store product).
template <class Row>
bool Offered(const Row& row, ETab tab, std::optional<svc::Product>& product) {
    // Needed on every call: Refresh moves the product out for a card, and a moved-from optional
    // still counts as filled. Without the reset the free package could receive the leavings of the
    // row before it.
    product.reset();
    if (!row._use || row._tab != static_cast<int32_t>(tab)) return false;
    // Key 1 skips the store lookup. Any other row is left out when the store does not know its
    // product or when its price is 0.
    if (row._key != 1) {
        product = svc::Store::GetProduct(row._product_id);
        if (!product || row._price == 0) return false;
    }
    if (row._limited == 1) {
        // A limited row needs a window record. A begin time above 0 or a negative remaining time
        // rules it out, while a remaining time of exactly 0 still passes.
        const ShopLimited* window = GameData::Instance().GetShopLimited(row._product_id);
        if (!window || window->_beginTime > 0 || window->_remainTime < 0) return false;
    }
    return true;
}

template <class Table>
int32_t CountOffered(ETab tab) {
    // Uses the same test as the list itself, so the tabs are judged by the rule that later fills
    // them. The product is only there because Offered needs a place to put it.
    int32_t n = 0;
    std::optional<svc::Product> product;
    for (const auto* row : Table::_list())
        if (row && Offered(*row, tab, product)) ++n;
    return n;
}

// ---- templates

// A spot that only marks where a holder may move to.
void Spot(SceneObject* root, const char* name, Vec2 at) {
    tp::Rect(root, name, {1, 1}, at);
}

template <class Item>
void CardTemplate(SceneObject& root) {
    // One layout serves the cards of all three stores. The child names below are the ones the
    // card's Awake searches for and must match them.
    engine::RectTransform::Ensure(&root)->SetSizeDelta(kCard);
    tp::Picture(&root, "Back", kCardColour, kCard)->SetRaycastTarget(false);
    tp::Picture(&root, "Icon", engine::Color{1, 1, 1, 1}, {100, 100}, {-280, 0})->SetRaycastTarget(false);
    // Over the picture: a sold-out card's picture is dimmed.
    tp::Picture(&root, "SoldOutIcon", engine::Color{0, 0, 0, 0.55f}, {100, 100}, {-280, 0})
        ->SetRaycastTarget(false);
    tp::Label(&root, "Desc", {250, 50}, {-105, 45}, 24, engine::TextAnchor::MiddleLeft)->SetColor(kWhite);
    // The text sits inside a holder, and the card shows or hides the holder as a whole.
    auto* remainTime = tp::Rect(&root, "RemainTime", {250, 30}, {-105, 5});
    tp::Label(remainTime->gameObject(), "Text", {250, 30}, {}, 20, engine::TextAnchor::MiddleLeft)
        ->SetColor(kWhite);
    // The three badges lie on top of each other, since Refresh shows one of them at most.
    // RemainCount starts at this same place and has to move when a badge is shown.
    auto* repeat = tp::Rect(&root, "Repeat", {120, 30}, {-170, -45});
    Badge(repeat->gameObject(), "Day", {0.25f, 0.3f, 0.6f, 1}, {120, 30}, {});
    Badge(repeat->gameObject(), "Week", {0.25f, 0.3f, 0.6f, 1}, {120, 30}, {});
    Badge(repeat->gameObject(), "Month", {0.25f, 0.3f, 0.6f, 1}, {120, 30}, {});
    Badge(&root, "RemainCount", {0.3f, 0.32f, 0.4f, 1}, {120, 30}, {-170, -45});
    // Without a repeat badge the count sits at -170 and the discount at -40. With one, the badge
    // takes -170, the count moves to -40 and the discount to 80, so the three stand side by side.
    Spot(&root, "RemainCount_Pos_1", {-170, -45});
    Spot(&root, "RemainCount_Pos_2", {-40, -45});
    Badge(&root, "Discount", {0.1f, 0.45f, 0.2f, 1}, {90, 30}, {-40, -45});
    Spot(&root, "Discount_1", {-40, -45});
    Spot(&root, "Discount_2", {80, -45});
    tp::AddButton(tp::Picture(&root, "BtnHelp", {"Atlas/UI", "Btn_Help"}, {56, 56}, {110, 20}));
    SceneObject* buy = tp::TextButton(&root, "BtnPurchase", {250, -20}, {160, 70});
    if (auto* label = tp::FindComponent<engine::Text>(buy, "Text")) label->SetFontSize(24);
    auto* soldOut = tp::Label(&root, "SoldOutText", {160, 30}, {250, 45}, 22);
    soldOut->SetColor({1.0f, 0.45f, 0.4f, 1});
    // Same place and size as the purchase button; the card shows the one or the other.
    auto* needLevel = tp::Picture(&root, "NeedLevel", {0.3f, 0.3f, 0.34f, 1}, {160, 70}, {250, -20});
    needLevel->SetRaycastTarget(false);
    tp::Label(needLevel->gameObject(), "Text", {160, 70}, {}, 22)->SetColor({1, 1, 1, 1});
    root.AddComponent<Item>();
}

void PageTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({720, 1100});
    engine::RectTransform::Ensure(&root)->SetAnchoredPosition({0, -40});
    shop_pages::PageTitle(root);
    for (size_t i = 0; i < UICom_Shop_Pakage::kAssets; ++i)
        shop_pages::AssetHeader(root, "Asset" + std::to_string(i), -10.0f + 140.0f * static_cast<float>(i));
    auto* tabs = tp::Rect(&root, "TabBtns", {720, 64}, {0, 440});
    // Backgrounds for 1 to 5 buttons, each as wide as the buttons it holds.
    for (int n = 1; n <= 5; ++n) {
        // The centre shifts by half a slot for each added button, which keeps the left edge at
        // -340. For three buttons the width is 408 and the centre -136, so the back runs from -340
        // to 68, just where the third slot ends.
        const float width = 136.0f * static_cast<float>(n);
        auto* back = tp::Picture(tabs->gameObject(), "Back_" + std::to_string(n), {0.12f, 0.13f, 0.17f, 1},
                                 {width, 68}, {-272.0f + 68.0f * static_cast<float>(n - 1), 0});
        back->SetRaycastTarget(false);
    }
    for (size_t i = 0; i < 5; ++i) {
        // Slots are 136 wide and buttons 128, which leaves 4 free on each side.
        const Vec2 at{-272.0f + 136.0f * static_cast<float>(i), 0};
        SceneObject* btn =
            tp::TextButton(tabs->gameObject(), std::string("Tab_") + kTabNames[i], at, kTabBtn);
        if (auto* label = tp::FindComponent<engine::Text>(btn, "Text")) label->SetFontSize(20);
        // The button's own looks: choosable, and selected.
        auto* activated = tp::Picture(btn, "Activated", engine::Color{1, 1, 1, 1}, kTabBtn);
        activated->SetRaycastTarget(false);
        // Put first among the children so that the button's label is drawn over it.
        activated->rectTransform()->SetAsFirstSibling();
        auto* selected = tp::Picture(btn, "Deactivated", engine::Color{0.95f, 0.75f, 0.2f, 1}, kTabBtn);
        selected->SetRaycastTarget(false);
        selected->rectTransform()->SetAsFirstSibling();
    }
    auto* section = tp::Rect(&root, "Items", kList, {0, kListY});
    tp::ScrollList(section->gameObject(), "List", "Content", {0.08f, 0.08f, 0.1f, 1}, kList);
    // Built hidden: the shop shows it, which runs its show step.
    root.SetActive(false);
    root.AddComponent<UICom_Shop_Pakage>();
}

// The registration runs when this constant is initialised at program load. The calls are chained,
// so a false result keeps the later templates from being registered.
const bool kRegistered = engine::resources::RegisterTemplate(UICom_Shop_Package_Item_AOS::kTemplatePath,
                                                             CardTemplate<UICom_Shop_Package_Item_AOS>) &&
                         engine::resources::RegisterTemplate(UICom_Shop_Package_Item_iOS::kTemplatePath,
                                                             CardTemplate<UICom_Shop_Package_Item_iOS>) &&
                         engine::resources::RegisterTemplate(UICom_Shop_Package_Item_ONE::kTemplatePath,
                                                             CardTemplate<UICom_Shop_Package_Item_ONE>) &&
                         engine::resources::RegisterTemplate(UICom_Shop_Pakage::kTemplatePath, PageTemplate);

// What differs between the stores' cards: the detail popup and the price label.
void ShowDetail(UIPanel_Shop_PakageDetail& d, const _129_market_shop_Package_AOS::Values& row) {
    // OnBtnHelp passes its row, and the row's type picks the overload at compile time. A further
    // store table needs an overload of its own here, or the card template will not compile for it.
    d.Init_AOS(row);
}
void ShowDetail(UIPanel_Shop_PakageDetail& d, const _129_market_shop_Package_iOS::Values& row) {
    d.Init_iOS(row);
}
void ShowDetail(UIPanel_Shop_PakageDetail& d, const _129_market_shop_Package_ONE::Values& row) {
    d.Init_One(row);
}
// Chosen at compile time by the card's table. For the ONE table a price text of 1000 becomes "₩
// 1000"; the other tables show the store's text unchanged.
template <class Table>
std::string PriceLabel(const svc::Product& product) {
    if constexpr (std::is_same_v<Table, _129_market_shop_Package_ONE>)
        return Fill(std::string("₩ {0}"), product.priceText);
    else
        return product.priceText;
}

}  // namespace

// ---- the card

template <class Table>
GameData* UICom_Shop_Package_Item<Table>::_gameData = nullptr;

// Collects the parts the template made. Refresh and the countdown test these references before
// use, so a part that is not found is left out and does not stop the card.
template <class Table>
void UICom_Shop_Package_Item<Table>::Awake() {
    // Taken again by every new card: a world reset replaces the instance.
    _gameData = &GameData::Instance();
    SceneObject* root = gameObject();
    _gbj = root;
    _rt = root->GetComponent<engine::RectTransform>();
    _imgIcon = tp::FindComponent<engine::Image>(root, "Icon");
    _textDesc = tp::FindComponent<engine::Text>(root, "Desc");
    _gbjBtnPurchase = root->Find("BtnPurchase");
    _textPrice = tp::FindComponent<engine::Text>(root, "BtnPurchase/Text");
    _gbjBtnHelp = root->Find("BtnHelp");
    _gbjRemainCount = root->Find("RemainCount");
    _textRemainCount = tp::FindComponent<engine::Text>(root, "RemainCount/Text");
    _rtRemainCount = tp::FindComponent<engine::RectTransform>(root, "RemainCount");
    _rtRemainCount_Pos_1 = tp::FindComponent<engine::RectTransform>(root, "RemainCount_Pos_1");
    _rtRemainCount_Pos_2 = tp::FindComponent<engine::RectTransform>(root, "RemainCount_Pos_2");
    _gbjSoldOutIcon = root->Find("SoldOutIcon");
    _gbjSoldOutText = root->Find("SoldOutText");
    if (auto* t = tp::FindComponent<engine::Text>(root, "SoldOutText")) t->SetText(Text(kTextSoldOut));
    _gbjNeedLevel = root->Find("NeedLevel");
    _textNeedLevel = tp::FindComponent<engine::Text>(root, "NeedLevel/Text");
    _gbjRemainTime = root->Find("RemainTime");
    _textRemainTime = tp::FindComponent<engine::Text>(root, "RemainTime/Text");
    _gbjDiscount = root->Find("Discount");
    _textDiscount = tp::FindComponent<engine::Text>(root, "Discount/Text");
    _rtDiscount = tp::FindComponent<engine::RectTransform>(root, "Discount");
    _rtDiscount_1 = tp::FindComponent<engine::RectTransform>(root, "Discount_1");
    _rtDiscount_2 = tp::FindComponent<engine::RectTransform>(root, "Discount_2");
    _gbjRepeat = root->Find("Repeat");
    _gbjRepeat_Day = root->Find("Repeat/Day");
    _gbjRepeat_Week = root->Find("Repeat/Week");
    _gbjRepeat_Month = root->Find("Repeat/Month");
    _textRepeat_Day = tp::FindComponent<engine::Text>(root, "Repeat/Day/Text");
    _textRepeat_Week = tp::FindComponent<engine::Text>(root, "Repeat/Week/Text");
    _textRepeat_Month = tp::FindComponent<engine::Text>(root, "Repeat/Month/Text");
    // Both buttons are children of this card's own object, and the handlers use the card through a
    // plain `this`.
    tp::BindClick(_gbjBtnPurchase.Get(), [this] { OnBtnPurchase(); });
    tp::BindClick(_gbjBtnHelp.Get(), [this] { OnBtnHelp(); });
}

// Serves new and reused cards alike, so whatever the former row left behind has to be reset here
// or in Refresh.
template <class Table>
void UICom_Shop_Package_Item<Table>::Init(const Row* table_info, std::optional<svc::Product> product_info) {
    _tableInfo = table_info;
    _product_info = std::move(product_info);
    // A reused card starts afresh: the former row's times would refuse or count for this one.
    _remainTime_1 = 0;
    _remainTime_2 = 0;
    // Refresh reads the window's time, and the countdown step then works from it. The step also
    // brings the whole seconds up to date for a limited row on which Refresh did not set them, and
    // the purchase check depends on that value.
    Refresh();
    CountdownStep();
}

template <class Table>
std::optional<double> UICom_Shop_Package_Item<Table>::PensionTime() const {
    // Empty means that the package has no pension at all; a value of 0 or less means it has one
    // that is not running. The callers keep these two cases apart.
    if (!_tableInfo || !_gameData) return std::nullopt;
    switch (_tableInfo->_key) {
        case 18:
            return _gameData->pPension_pakage18();
        case 19:
            return _gameData->pPension_pakage19();
        case 20:
            return _gameData->pPension_pakage20();
        case 39:
            return _gameData->pPension_pakage39();
        case 40:
            return _gameData->pPension_pakage40();
        case 69:
            return _gameData->pPension_pakage69();
        case 70:
            return _gameData->pPension_pakage70();
        default:
            return std::nullopt;
    }
}

template <class Table>
std::string UICom_Shop_Package_Item<Table>::StorePriceText() const {
    // Empty when the card has no store product, as with the free package.
    return _product_info ? PriceLabel<Table>(*_product_info) : std::string();
}

template <class Table>
void UICom_Shop_Package_Item<Table>::Refresh() {
    // Nothing is drawn before a row is set and a card's Awake has filled the shared pointer.
    if (!_tableInfo || !_gameData) return;
    const Row& row = *_tableInfo;
    // A key without a picture, or a sprite that is not found, leaves the card's present picture in
    // place.
    if (const std::string picture = PictureOf(row._key); !picture.empty() && _imgIcon)
        if (ResourceManager* resources = ResourceManager::Instance())
            if (auto sprite = resources->GetSprite_ShopIcon(picture)) _imgIcon->SetSprite(std::move(sprite));
    // A missing switch reads as 0: the no-ads package off.
    if (row._key == kNoAdsKey && DBGlobalValues::GetValue(kNoAdsSwitch) == 0) SetShown(_gbj.Get(), false);
    if (auto* t = _textDesc.Get()) t->SetText(Text(row._name));

    // The account level comes first: a locked card hides its count, button and sold-out marks,
    // whatever the purchase record says.
    if (_gameData->GetAccountLevel() < row._buy_condition_lv) {
        for (SceneObject* o :
             {_gbjRemainCount.Get(), _gbjBtnPurchase.Get(), _gbjSoldOutIcon.Get(), _gbjSoldOutText.Get()})
            SetShown(o, false);
        SetShown(_gbjNeedLevel.Get(), true);
        if (auto* t = _textNeedLevel.Get()) t->SetText(Fill(Text(kTextNeedLevel), row._buy_condition_lv));
    } else {
        // A limit below 1 means the package can be bought without end, so there is no count to
        // show and nothing can be sold out.
        if (row._max_buy_count < 1) {
            SetShown(_gbjBtnPurchase.Get(), true);
            for (SceneObject* o : {_gbjSoldOutIcon.Get(), _gbjSoldOutText.Get(), _gbjRemainCount.Get()})
                SetShown(o, false);
            if (auto* t = _textPrice.Get()) t->SetText(StorePriceText());
        } else {
            // The product ids are compared without the blanks around them, on both sides.
            const std::string id = engine::text::Trim(row._product_id);
            // No record for the product means it was never bought. The first matching record
            // counts and later ones are ignored.
            int32_t bought = 0;
            for (const PurchaseInfo& info : _gameData->pPurchaseInfos())
                if (engine::text::Trim(info._productID) == id) {
                    bought = info._buyCount;
                    break;
                }
            // Subtracted in 64 bits so that it cannot overflow. A limit of 3 with 1 bought leaves
            // 2; with 3 bought it leaves 0 and the package is sold out.
            const int64_t left = int64_t{row._max_buy_count} - bought;
            SetShown(_gbjRemainCount.Get(), true);
            if (auto* t = _textRemainCount.Get()) t->SetText(Fill(Text(kTextRemainCount), left));
            const bool soldOut = left < 1;
            SetShown(_gbjRemainCount.Get(), !soldOut);
            SetShown(_gbjBtnPurchase.Get(), !soldOut);
            SetShown(_gbjSoldOutIcon.Get(), soldOut);
            SetShown(_gbjSoldOutText.Get(), soldOut);
            // A price below 1 shows the word for free in place of the store's price. A sold-out
            // card has its button hidden and needs no label.
            if (!soldOut)
                if (auto* t = _textPrice.Get())
                    t->SetText(row._price < 1 ? Text(kTextFree) : StorePriceText());
        }
        SetShown(_gbjNeedLevel.Get(), false);
    }

    // Runs after the branches above because they may have hidden these marks: an owner of the
    // package sees it as sold out whatever the count says.
    if (row._key == kNoAdsKey && _gameData->GetIsNoads()) {
        SetShown(_gbjSoldOutIcon.Get(), true);
        SetShown(_gbjSoldOutText.Get(), true);
    }

    // Back to the first places before anything else, since this card may have been moved for an
    // earlier row. Only a repeat badge moves the two again below.
    MoveTo(_rtRemainCount.Get(), _rtRemainCount_Pos_1.Get());
    MoveTo(_rtDiscount.Get(), _rtDiscount_1.Get());
    // Hidden by default; the branches below show it only when there is a time worth showing.
    SetShown(_gbjRemainTime.Get(), false);

    if (row._limited == 1) {
        for (const ShopLimited& window : _gameData->pShopLimited())
            if (engine::text::Trim(window._productID) == row._product_id) {
                // A negative time is raised to 0. When no window matches, the former value stays,
                // which is 0 straight after Init.
                _remainTime_1 = std::max(0.0, window._remainTime);
                break;
            }
        if (row._show_remain_time) {
            SetShown(_gbjRemainTime.Get(), true);
            // At or above the longest shown time the display is hidden, and below one second the
            // text for a closed window replaces the time.
            _remainTime_2 = WholeSeconds(_remainTime_1);
            if (_remainTime_2 >= kMostShownSeconds)
                SetShown(_gbjRemainTime.Get(), false);
            else if (auto* t = _textRemainTime.Get())
                t->SetText(_remainTime_2 < 1 ? ClosedText() : RemainTimeText(_remainTime_2));
        } else {
            SetShown(_gbjRemainTime.Get(), false);
        }
        // All badges go off first, because a card drawn before may still show the one of another
        // period.
        for (SceneObject* o :
             {_gbjRepeat.Get(), _gbjRepeat_Day.Get(), _gbjRepeat_Week.Get(), _gbjRepeat_Month.Get()})
            SetShown(o, false);
        struct Period {
            int32_t on;
            SceneObject* badge;
            engine::Text* label;
            int32_t text;
        };
        // The order sets the rank: a row marked for both day and week gets the day badge, since
        // the loop stops at the first match.
        const Period periods[] = {
            {row._d_limited, _gbjRepeat_Day.Get(), _textRepeat_Day.Get(), kTextRepeatDay},
            {row._w_limited, _gbjRepeat_Week.Get(), _textRepeat_Week.Get(), kTextRepeatWeek},
            {row._m_limited, _gbjRepeat_Month.Get(), _textRepeat_Month.Get(), kTextRepeatMonth}};
        for (const Period& p : periods) {
            if (p.on != 1) continue;
            SetShown(_gbjRepeat.Get(), true);
            SetShown(p.badge, true);
            // The badge names how many may be bought per period, not how many are left; that
            // number stands in the count beside it.
            if (p.label) p.label->SetText(Fill(Text(p.text), row._max_buy_count));
            MoveTo(_rtRemainCount.Get(), _rtRemainCount_Pos_2.Get());
            MoveTo(_rtDiscount.Get(), _rtDiscount_2.Get());
            break;
        }
    } else {
        // For rows without a window the time is what is left of a running pension. It is shown
        // only from one second up to the longest shown time, and only when the row asks for it.
        if (const auto pension = PensionTime()) {
            _remainTime_2 = WholeSeconds(*pension);
            const bool shown =
                _remainTime_2 >= 1 && _remainTime_2 < kMostShownSeconds && row._show_remain_time;
            SetShown(_gbjRemainTime.Get(), shown);
            if (shown)
                if (auto* t = _textRemainTime.Get()) t->SetText(RemainTimeText(_remainTime_2));
        }
        SetShown(_gbjRepeat.Get(), false);
    }

    // Rates below 1 show no tag; a rate of 30 reads "-30%".
    SetShown(_gbjDiscount.Get(), row._discount_rate >= 1);
    if (row._discount_rate >= 1)
        if (auto* t = _textDiscount.Get()) t->SetText(Fill(std::string("-{0}%"), row._discount_rate));
    // Other languages keep the spacing they have.
    if (TableManager::pLanguageType() == ELanguage::English)
        if (auto* t = _textDesc.Get()) t->SetLineSpacing(0.7f);
}

template <class Table>
void UICom_Shop_Package_Item<Table>::Update() {
    CountdownStep();
}

template <class Table>
void UICom_Shop_Package_Item<Table>::CountdownStep() {
    // Runs every frame and once more at the end of Init. A limited row is counted down here, while
    // a pension is only read from the game data.
    if (!_tableInfo) return;
    SceneObject* display = _gbjRemainTime.Get();
    if (_tableInfo->_limited == 1) {
        // Once the window has closed there is nothing more to count, and the closed text stays.
        if (_remainTime_1 <= 0) return;
        _remainTime_1 -= engine::Time::unscaledDeltaTime();
        if (_remainTime_2 >= kMostShownSeconds) {
            SetShown(display, false);
            return;
        }
        SetShown(display, true);
        // Both times are set to 0, which stops the countdown and makes OnBtnPurchase refuse the
        // card from now on.
        if (_remainTime_1 < 0) {
            _remainTime_1 = 0;
            _remainTime_2 = 0;
            if (auto* t = _textRemainTime.Get()) t->SetText(ClosedText());
        } else if (const int32_t whole = WholeSeconds(_remainTime_1); whole != _remainTime_2) {
            // The text is rebuilt only when the whole second changes: from 10.02 to 10.004 both
            // give 10 and nothing happens, while 9.99 gives 9 and a new text.
            _remainTime_2 = whole;
            if (auto* t = _textRemainTime.Get())
                t->SetText("<color=#FFC000FF>" + RemainTimeText(_remainTime_2) + "</color>");
        }
        return;
    }
    const auto pension = PensionTime();
    // Packages without a pension leave here, so their display stays as Refresh set it.
    if (!pension) return;
    const int32_t v = WholeSeconds(*pension);
    // Saves setting the same text again in every frame of a second.
    if (v == _remainTime_2) return;
    _remainTime_2 = v;
    // This step changes the text or hides the display but never shows it; showing is left to
    // Refresh.
    if (v >= 1 && v < kMostShownSeconds) {
        if (auto* t = _textRemainTime.Get()) t->SetText(RemainTimeText(v));
    } else {
        SetShown(display, false);
    }
}

template <class Table>
void UICom_Shop_Package_Item<Table>::OnBtnPurchase() {
    shop_pages::PlayButtonSound();
    if (!_tableInfo || !_gameData) return;
    const Row& row = *_tableInfo;
    const auto pension = PensionTime();
    // Refused while a pension still runs or when the no-ads package is already owned. This comes
    // before the other paths, so none of them can start a second purchase of the same kind.
    if ((pension && *pension > 0) || (row._key == kNoAdsKey && _gameData->GetIsNoads())) {
        Box(Text(kTextRefusedRunning));
        return;
    }
    // The free package has no store product, so it is claimed from the server directly and never
    // reaches ContinuePurchase.
    if (row._product_id == kFreePackage) {
        WebClient* client = WebClient::Instance();
        if (!client) return;
        // The answer may arrive after the card is gone; the reference is tested before the card is
        // redrawn, and a failed claim changes nothing.
        engine::Ref<UICom_Shop_Package_Item> self(this);
        client->BuyShopFreePakage_1([self](bool ok) {
            if (auto* card = self.Get(); card && ok) card->Refresh();
        });
        return;
    }
    // Tests the whole seconds, so a window with 0.6 seconds left already counts as closed.
    if (row._limited == 1 && _remainTime_2 == 0) {
        Box(Text(kTextRefusedClosed));
        return;
    }
    if (row._product_id == kNoAdsPackage) {
        // The purchase goes on only from the box's answer, and only if the card still exists by
        // then; cancelling ends it here.
        engine::Ref<UICom_Shop_Package_Item> self(this);
        Box(Text(kTextAskNoAds), EMessageBoxType::ConfirmCancel, [self](bool confirmed) {
            if (auto* card = self.Get(); card && confirmed) card->ContinuePurchase();
        });
        return;
    }
    ContinuePurchase();
}

template <class Table>
void UICom_Shop_Package_Item<Table>::ContinuePurchase() {
    // The last step before the store: the server is asked first whether the product may be bought,
    // and the store request is made only after a yes.
    WebClient* client = WebClient::Instance();
    if (!client || !_tableInfo) return;
    // Copied, and captured by value below, because the card may be gone or may hold another row by
    // the time the server answers.
    const std::string productId = _tableInfo->_product_id;
    client->CanBuyCashItem(productId, [productId](bool mayBuy) {
        if (!mayBuy) return;
        if (InAppManager* manager = InAppManager::Instance()) manager->RequestPurchase(productId);
    });
}

template <class Table>
void UICom_Shop_Package_Item<Table>::OnBtnHelp() {
    shop_pages::PlayButtonSound();
    UIManager* ui = UIManager::Instance();
    if (!ui || !_tableInfo) return;
    // The cast gives null when no panel came back or it is of another type, and then nothing is
    // filled in.
    if (auto* detail =
            dynamic_cast<UIPanel_Shop_PakageDetail*>(ui->ShowPanel(EUIPanelType::Shop_PakageDetail)))
        ShowDetail(*detail, *_tableInfo);
}

// The member bodies live in this source file, so each table's card has to be instantiated here for
// other files to link against it. A further table needs its own line.
template class UICom_Shop_Package_Item<_129_market_shop_Package_AOS>;
template class UICom_Shop_Package_Item<_129_market_shop_Package_iOS>;
template class UICom_Shop_Package_Item<_129_market_shop_Package_ONE>;

// ---- the page

void UICom_Shop_Pakage::Awake() {
    SceneObject* root = gameObject();
    _textTitle = tp::FindComponent<engine::Text>(root, "Title");
    for (size_t i = 0; i < kAssets; ++i) _gbjAssets[i] = root->Find("Asset" + std::to_string(i));
    // Only the first display gets a picture, that of gems; OnEnable hides the others.
    if (auto* icon = tp::FindComponent<engine::Image>(_gbjAssets[0].Get(), "Icon"))
        if (auto sprite =
                InGameUtil::ResourceManageHelper::GetResourceHelperStr(Table_Enums::EItemType::Gem, 0)._icon)
            icon->SetSprite(std::move(sprite));
    _rtItems = tp::FindComponent<engine::RectTransform>(root, "Items/List/Content");
    SceneObject* tabs = root->Find("TabBtns");
    for (size_t i = 0; i < _gbjTabBtnBacks.size(); ++i)
        _gbjTabBtnBacks[i] = tabs->Find("Back_" + std::to_string(i + 1));
    for (size_t i = 0; i < 5; ++i) {
        // Slot 0 is passed over so that a tab's number is also its index in tabBtns; the names and
        // texts count from 0, hence the shift by one.
        UICom_Shop_Pakage_TabBtn& btn = tabBtns[i + 1];
        btn._gbj = tabs->Find(std::string("Tab_") + kTabNames[i]);
        btn._gbjActivated = btn._gbj->Find("Activated");
        btn._gbjDeactivated = btn._gbj->Find("Deactivated");
        tp::SetButtonText(btn._gbj.Get(), Text(kTextTabs[i]));
    }
    // Bound one by one, in the order of the tab names: each index must go with the handler of the
    // same tab.
    tp::BindClick(tabBtns[1]._gbj.Get(), [this] { OnTabBtnConvenience(); });
    tp::BindClick(tabBtns[2]._gbj.Get(), [this] { OnTabBtnFixed(); });
    tp::BindClick(tabBtns[3]._gbj.Get(), [this] { OnTabBtnCoast(); });
    tp::BindClick(tabBtns[4]._gbj.Get(), [this] { OnTabBtnLimited(); });
    tp::BindClick(tabBtns[5]._gbj.Get(), [this] { OnTabBtnPromotion(); });
}

void UICom_Shop_Pakage::OnEnable() {
    // Listens only while the page is shown; OnDisable takes the registration back.
    ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnCompletePurchase);
    if (auto* t = _textTitle.Get()) t->SetText(Text(kTextTitle));
    for (auto& asset : _gbjAssets) SetShown(asset.Get(), false);
    SetShown(_gbjAssets[0].Get(), true);
    Refresh_Asset();
    // All tabs come back first, since an earlier show may have hidden some that have offers again.
    for (size_t i = 1; i < tabBtns.size(); ++i) SetShown(tabBtns[i]._gbj.Get(), true);

    // The page opens on Promotion if it has offers, else on Limited, else on Coast, which is not
    // checked for offers.
    ETab shown = ETab::Promotion;
    if (GetItemCount_AOS(ETab::Promotion) == 0) {
        if (tabBtns.size() >= 6) SetShown(tabBtns[5]._gbj.Get(), false);
        shown = ETab::Limited;
    }
    // The number of the background to show. With both Promotion and Limited empty it goes from 4
    // to 3 and the tab shown becomes Coast; with only Promotion empty it stays 4.
    int32_t visible = static_cast<int32_t>(shown);
    if (GetItemCount_AOS(ETab::Limited) == 0) {
        if (tabBtns.size() >= 5) SetShown(tabBtns[4]._gbj.Get(), false);
        visible = static_cast<int32_t>(shown) - 1;
        if (shown == ETab::Limited) shown = ETab::Coast;
    }
    for (auto& back : _gbjTabBtnBacks) SetShown(back.Get(), false);
    // Backgrounds are stored from 0, so number 3 is at index 2. The range test guards the array.
    if (visible >= 1 && static_cast<size_t>(visible) <= _gbjTabBtnBacks.size())
        SetShown(_gbjTabBtnBacks[static_cast<size_t>(visible - 1)].Get(), true);
    // Comes last because it also fills the list for the tab just decided.
    OnSelectTabBtn(shown);
}

void UICom_Shop_Pakage::OnDisable() {
    // Pairs with the registration in OnEnable, so a hidden page is not redrawn by purchases; the
    // next show refreshes it anyway.
    ObserverSystem::Handler::RemoveListner(this);
}

void UICom_Shop_Pakage::Update() {
    // Read every frame, so a change of the gem count needs no event.
    Refresh_Asset();
}

void UICom_Shop_Pakage::Refresh_Asset() {
    if (auto* t = tp::FindComponent<engine::Text>(_gbjAssets[0].Get(), "Text"))
        t->SetText(BigIntegerUtils::ConvertToUserAssetString(GameData::Instance().GetGem()));
}

void UICom_Shop_Pakage::OnTabBtn(ETabBtnType shopType, bool isSound) {
    // The sound is a choice of the caller; OnSelectTabBtn itself is silent, which is why OnEnable
    // calls it directly.
    if (isSound) shop_pages::PlayButtonSound();
    OnSelectTabBtn(shopType);
}

void UICom_Shop_Pakage::OnSelectTabBtn(ETabBtnType tabBtnType) {
    _tabBtnType = tabBtnType;
    // All buttons return to the choosable look first, so that only one can be left in the selected
    // look.
    for (size_t i = 1; i < tabBtns.size(); ++i) {
        SetShown(tabBtns[i]._gbjActivated.Get(), true);
        SetShown(tabBtns[i]._gbjDeactivated.Get(), false);
    }
    const auto index = static_cast<size_t>(tabBtnType);
    // A tab without a button, such as number 0, changes no look.
    if (index >= 1 && index < tabBtns.size()) {
        SetShown(tabBtns[index]._gbjActivated.Get(), false);
        SetShown(tabBtns[index]._gbjDeactivated.Get(), true);
    }
    // Must follow the change of _tabBtnType, which decides the rows that are offered.
    Refresh_AOS();
}

void UICom_Shop_Pakage::OnEvent(const ObserverSystem::Msg::Base& msg) {
    // Bought counts and pensions may have changed, so the whole list of the current tab is built
    // again.
    if (msg._type == ObserverSystem::EType::OnCompletePurchase) Refresh_AOS();
}

template <class Item>
Item* UICom_Shop_Pakage::ActivateItem(std::vector<engine::Ref<Item>>& items) {
    // An inactive card counts as free, and the first one is taken. Waking it here keeps the next
    // call from handing out the same card.
    for (auto& ref : items)
        if (Item* item = ref.Get(); item && !item->gameObject()->activeSelf()) {
            item->gameObject()->SetActive(true);
            return item;
        }
    // The pool has no free card, so a new one is made. Null comes back when the content or the
    // card cannot be had, and the row is then left out.
    engine::RectTransform* content = _rtItems.Get();
    if (!content) return nullptr;
    SceneObject* o = engine::resources::Instantiate(Item::kTemplatePath, content->gameObject());
    Item* item = o ? o->GetComponent<Item>() : nullptr;
    if (!item) return nullptr;
    // Active before the next call, which would otherwise take this card as free.
    o->SetActive(true);
    items.emplace_back(item);
    o->SetAsLastSibling();
    return item;
}

template <class Item>
void UICom_Shop_Pakage::Refresh(std::vector<engine::Ref<Item>>& items) {
    // Puts the whole pool back as free. Cards are never destroyed here, so the pool grows to the
    // largest number shown at once.
    for (auto& ref : items)
        if (Item* item = ref.Get()) item->gameObject()->SetActive(false);
    // Shared by all turns of the loop: Offered clears it for every row, and Init receives its
    // content by move.
    std::optional<svc::Product> product;
    for (const auto* row : Item::TableType::_list())
        if (row && Offered(*row, _tabBtnType, product))
            if (Item* item = ActivateItem(items)) item->Init(row, std::move(product));
    // Hidden cards keep a former row that a reload may have replaced: only shown ones are read.
    auto shownEnd = std::stable_partition(items.begin(), items.end(), [](const auto& ref) {
        return ref && ref->gameObject()->activeSelf() && ref->pTableInfo();
    });
    // Only the front part is sorted, as its cards are known to have a row. Cards were handed out
    // in list order, so a stable sort keeps rows of equal order in table order.
    std::stable_sort(items.begin(), shownEnd, [](const auto& a, const auto& b) {
        return a->pTableInfo()->_order < b->pTableInfo()->_order;
    });
    float y = 0;
    for (auto it = items.begin(); it != shownEnd; ++it) {
        SceneObject* card = (*it)->gameObject();
        // Brings the child order in line with the sorted list; the hidden cards end up before the
        // shown ones.
        card->SetAsLastSibling();
        tp::PlaceRow(card, {0, -y});
        y += kCard.y + kCardGap;
    }
    // The height follows the cards shown: three sit at 0, -160 and -320 and make the content 480
    // high, and an empty tab gives 0.
    if (auto* content = _rtItems.Get()) content->SetSizeDelta({content->sizeDelta().x, y});
}

void UICom_Shop_Pakage::Refresh_AOS() {
    // Each variant hides and reuses only the cards of its own vector, but all place theirs in the
    // same content from the top. Two of them drawn together would lie on each other.
    Refresh(_items_aos);
}
void UICom_Shop_Pakage::Refresh_iOS() {
    Refresh(_items_ios);
}
void UICom_Shop_Pakage::Refresh_ONE() {
    Refresh(_items_one);
}
int32_t UICom_Shop_Pakage::GetItemCount_AOS(ETabBtnType tabType) const {
    // OnEnable uses this count to decide which tabs to show, so it has to look at the same table
    // that Refresh_AOS draws.
    return CountOffered<_129_market_shop_Package_AOS>(tabType);
}
int32_t UICom_Shop_Pakage::GetItemCount_iOS(ETabBtnType tabType) const {
    return CountOffered<_129_market_shop_Package_iOS>(tabType);
}
int32_t UICom_Shop_Pakage::GetItemCount_ONE(ETabBtnType tabType) const {
    return CountOffered<_129_market_shop_Package_ONE>(tabType);
}
UICom_Shop_Package_Item_AOS* UICom_Shop_Pakage::ActivateItem_AOS() {
    return ActivateItem(_items_aos);
}
UICom_Shop_Package_Item_iOS* UICom_Shop_Pakage::ActivateItem_iOS() {
    return ActivateItem(_items_ios);
}
UICom_Shop_Package_Item_ONE* UICom_Shop_Pakage::ActivateItem_ONE() {
    return ActivateItem(_items_one);
}
