/*
 * Fills a popup with purchase cards for the promotions active when the panel awakes, and keeps
 * their stock, countdowns and order current. Two templates built in code supply the objects whose
 * names the Awake methods look up. SetTable ties a card to its table row and must come first:
 * without a row, Refresh, Update and the purchase path return early. Refresh then derives stock
 * and remaining time from GameData, and Update carries the countdown on between refreshes. The
 * panel refreshes its cards when shown and when a purchase completes, then lays them out by
 * sibling order.
 */
#include "shop/UIPanel_Package_Collection.h"

#include <algorithm>
#include <cmath>

#include "core/Msg.h"
#include "core/ScriptExtensions.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/frame/Time.h"
#include "engine/platform/Store.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "shop/InAppManager.h"
#include "shop/Package_Rewards.h"
#include "shop/ShopRecords.h"
#include "shop/UIPanel_Shop_PakageDetail.h"
#include "shop/exchange/ExchangeMotion.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MessageBox.h"

using engine::SceneObject;
using engine::Vec2;
using Row = _129_market_shop_Package_AOS::Values;

namespace tp = template_parts;

namespace {

constexpr Vec2 kCard{640, 470};
constexpr float kCardGap = 12;
constexpr Vec2 kLine{110, 140};
constexpr Vec2 kGoods{620, 300};
constexpr float kGoodsY = 20;
constexpr Vec2 kList{660, 1000};
constexpr engine::Color kCardColour{0.14f, 0.15f, 0.21f, 1};
constexpr engine::Color kWhite{0.95f, 0.95f, 0.97f, 1};
constexpr const char* kFreePackage = "package_free_1";
constexpr int32_t kTextSoldOut = 99283215;

void Sound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}

// Touches the object only when its state differs, because SetRemainTex comes through here every
// frame. A null object is skipped, so callers can pass parts that were not found.
void SetShown(SceneObject* o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

void Box(const std::string& text) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowMessageBox(text, EMessageBoxType::OK, {}, std::nullopt, std::nullopt,
                           engine::TextAnchor::MiddleCenter, 1.0f,
                           UIPanel_MessageBox::MessageBoxPosition::Middle);
}

// Drops the fraction towards zero, so 59.9 gives 59 and 0.9 gives 0. The clamp to two billion
// either way keeps the cast inside the int32_t range, where a larger double would be undefined
// behaviour.
int32_t WholeSeconds(double seconds) {
    return static_cast<int32_t>(std::clamp(std::trunc(seconds), -2e9, 2e9));
}

std::string RemainTimeText(int32_t seconds) {
    return TableManager::GetString(UICom_Package_Collection_Item::kTextRemainTime,
                                   TimeUtils::GetRemainTimeString_11(seconds));
}

std::string ClosedText() {
    return "<color=red>" + TableManager::GetString(UICom_Package_Collection_Item::kTextClosed) + "</color>";
}

// Type 0 passes as valid here, yet SetTable places no daily line for it; only types from 1 up to
// kLastItemType are shown as daily goods.
bool ValidType(int32_t type) {
    return type >= 0 && type <= Package_Rewards::kLastItemType;
}

// ---- templates

// The spots of a layout of n goods: one row up to four, else two rows, the upper one fuller.
std::vector<Vec2> GoodsSpots(size_t n) {
    std::vector<Vec2> spots;
    // The odd item goes to the upper row: 5 goods give 3 above and 2 below, 6 give 3 and 3.
    const size_t top = n <= 4 ? n : (n + 1) / 2;
    const auto row = [&spots](size_t count, float y) {
        const float step = kLine.x + 20;
        // Centres the row on x = 0. With a step of 130, three spots stand at -130, 0 and 130, and
        // two at -65 and 65.
        const float first = -step * static_cast<float>(count - 1) / 2;
        for (size_t i = 0; i < count; ++i) spots.push_back({first + step * static_cast<float>(i), y});
    };
    if (n <= 4) {
        row(n, 0);
    } else {
        row(top, kLine.y / 2 + 5);
        row(n - top, -kLine.y / 2 - 5);
    }
    return spots;
}

// A row for a number of lines not known in advance. The layout group only positions its children
// and leaves their sizes alone, so lines keep their own size and stay centred whether there is one
// or several.
engine::RectTransform* LineRow(SceneObject* parent, const char* name, Vec2 size, Vec2 at) {
    auto* rt = tp::Rect(parent, name, size, at);
    auto* layout = rt->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    layout->SetSpacing(10);
    return rt;
}

// The object names and nesting here are the paths that the card's Awake searches, so a rename has
// to be made in both places. Later children draw over earlier ones, which is why the dim and the
// sold-out mark are added after the button.
void CardTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta(kCard);
    tp::Picture(&root, "Back", kCardColour, kCard)->SetRaycastTarget(false);
    tp::Label(&root, "Name", {480, 48}, {0, 200}, 30)->SetColor(kWhite);
    auto* point = tp::Picture(&root, "Point", engine::Color{0.95f, 0.75f, 0.2f, 1}, {100, 36}, {-255, 200});
    point->SetRaycastTarget(false);
    tp::Label(point->gameObject(), "Text", {100, 36}, {}, 20)->SetColor({0.12f, 0.1f, 0.05f, 1});

    SceneObject* goods = tp::Rect(&root, "Goods", kGoods, {0, kGoodsY})->gameObject();
    // One ready-made layout per goods count, named from Goods_1 upwards with spots counted from
    // ItemRt_0. Awake hides them all and SetTable shows the one that matches the package.
    for (size_t n = 1; n <= UICom_Package_Collection_Item::kGoodsLayouts; ++n) {
        SceneObject* layout = tp::Rect(goods, "Goods_" + std::to_string(n), kGoods)->gameObject();
        const auto spots = GoodsSpots(n);
        for (size_t i = 0; i < spots.size(); ++i)
            tp::Rect(layout, "ItemRt_" + std::to_string(i), kLine, spots[i]);
    }
    LineRow(goods, "DailyIsone", kGoods, {});
    SceneObject* mixed = tp::Rect(goods, "ContainDaily", kGoods)->gameObject();
    LineRow(mixed, "Daily", {kGoods.x, kLine.y}, {0, kLine.y / 2 + 5});
    LineRow(mixed, "Goods", {kGoods.x, kLine.y}, {0, -kLine.y / 2 - 5});

    auto* remain =
        tp::Picture(&root, "Remain", engine::Color{0.08f, 0.08f, 0.12f, 1}, {380, 34}, {-110, -165});
    remain->SetRaycastTarget(false);
    tp::Label(remain->gameObject(), "Text", {370, 34}, {}, 20)->SetColor(kWhite);
    SceneObject* buy = tp::TextButton(&root, "BtnPurchase", {200, -195}, {200, 64});
    if (auto* label = tp::FindComponent<engine::Text>(buy, "Text")) label->SetFontSize(24);
    // Over everything but the name: a sold-out card is dimmed and says so.
    auto* dim =
        tp::Picture(&root, "PurchasedDim", engine::Color{0, 0, 0, 0.6f}, {kCard.x, kCard.y - 60}, {0, -30});
    dim->SetRaycastTarget(false);
    // Same place and width as the purchase button, because Refresh shows one or the other, never
    // both.
    auto* mark = tp::Picture(&root, "Purchased", engine::Color{0.55f, 0.1f, 0.1f, 1}, {220, 56}, {200, -195});
    mark->SetRaycastTarget(false);
    tp::Label(mark->gameObject(), "Text", {220, 56}, {}, 24)->SetColor({1, 1, 1, 1});
    root.AddComponent<UICom_Package_Collection_Item>();
}

void PopupTemplate(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    SceneObject* box =
        tp::Picture(&root, "Container", {0.1f, 0.1f, 0.13f, 1}, {680, 1120}, {0, -20})->gameObject();
    SceneObject* close = tp::AtTop(tp::TextButton(box, "BtnClose", {}, {60, 60}), {295, -40});
    tp::SetButtonText(close, "X");
    tp::ScrollList(box, "List", "Content", {0.06f, 0.06f, 0.08f, 1}, kList, {0, -40});
    root.AddComponent<UIPanel_Package_Collection>();
}

// Runs during static initialisation. The && means the popup's template is registered only if
// registering the card's template returned true.
const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Package_Collection_Item::kTemplatePath, CardTemplate) &&
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Package_Collection),
                                        PopupTemplate);

}  // namespace

// ---- the card

void UICom_Package_Collection_Item::Awake() {
    SceneObject* root = gameObject();
    _rt = root->GetComponent<engine::RectTransform>();
    _imgBack = tp::FindComponent<engine::Image>(root, "Back");
    _textName = tp::FindComponent<engine::Text>(root, "Name");
    // Three schemes; the layout's colours, no art of its own.
    _sprBackar.assign(3, nullptr);
    // The null entries keep these lists as long as the colour lists, so one scheme index serves
    // them all; a null sprite leaves the card's back as the template made it.
    _sprProductItemBack.assign(3, nullptr);
    _colorNameTex = {kWhite, {1, 0.85f, 0.35f, 1}, {0.6f, 0.85f, 1, 1}};
    _colorNameOutline = {{0, 0, 0, 1}, {0.35f, 0.2f, 0, 1}, {0, 0.15f, 0.35f, 1}};
    _gbjPoint = root->Find("Point");
    _textPoint = tp::FindComponent<engine::Text>(root, "Point/Text");
    _gbjRemain = root->Find("Remain");
    _textRemain = tp::FindComponent<engine::Text>(root, "Remain/Text");
    _gbjBtnPurchase = root->Find("BtnPurchase");
    _textPrice = tp::FindComponent<engine::Text>(root, "BtnPurchase/Text");
    _gbjPurchased = root->Find("Purchased");
    _gbjPurchasedDim = root->Find("PurchasedDim");
    if (auto* t = tp::FindComponent<engine::Text>(root, "Purchased/Text"))
        t->SetText(TableManager::GetString(kTextSoldOut));
    // Index n holds the layout for n + 1 goods, which is why SetTable reads entry p - 1 for p
    // goods.
    for (size_t n = 0; n < kGoodsLayouts; ++n)
        _rtLocation_Goods[n] =
            tp::FindComponent<engine::RectTransform>(root, "Goods/Goods_" + std::to_string(n + 1));
    _rtLocation_DailyIsone = tp::FindComponent<engine::RectTransform>(root, "Goods/DailyIsone");
    _rtLocation_ContainDaily_Daily =
        tp::FindComponent<engine::RectTransform>(root, "Goods/ContainDaily/Daily");
    _rtLocation_ContainDaily_Goods =
        tp::FindComponent<engine::RectTransform>(root, "Goods/ContainDaily/Goods");
    // Badges and layouts start hidden, so a card whose product id matches no row shows none of
    // them.
    for (SceneObject* o : {_gbjPoint.Get(), _gbjRemain.Get(), _gbjPurchased.Get(), _gbjPurchasedDim.Get()})
        SetShown(o, false);
    for (auto& layout : _rtLocation_Goods)
        if (layout) SetShown(layout->gameObject(), false);
    tp::BindClick(_gbjBtnPurchase.Get(), [this] { OnBtnPurchase(); });
}

// Maps the packages that have a countdown of their own to its value in GameData, by table key. An
// empty result means the package has no such countdown, which callers keep apart from a countdown
// that stands at zero. A new package of this kind needs a case here, or it gets neither the time
// text nor the refusal while running.
std::optional<double> UICom_Package_Collection_Item::PensionTime() const {
    if (!_tableInfo) return std::nullopt;
    const GameData& game = GameData::Instance();
    switch (_tableInfo->_key) {
        case 18:
            return game.pPension_pakage18();
        case 19:
            return game.pPension_pakage19();
        case 20:
            return game.pPension_pakage20();
        case 39:
            return game.pPension_pakage39();
        case 40:
            return game.pPension_pakage40();
        case 69:
            return game.pPension_pakage69();
        case 70:
            return game.pPension_pakage70();
        default:
            return std::nullopt;
    }
}

std::shared_ptr<const engine::Sprite> UICom_Package_Collection_Item::LineBack() const {
    // The bounds check gives a null sprite for a scheme without an entry instead of reading past
    // the end.
    return _colorIndex < _sprProductItemBack.size() ? _sprProductItemBack[_colorIndex] : nullptr;
}

// Makes one goods line under the given parent and records it in _productItems. Returns null when
// the parent, the template or its component is missing, and Place then leaves that line out.
UICom_Package_Product_Item* UICom_Package_Collection_Item::CreateProductItem(engine::RectTransform* parent) {
    if (!parent) return nullptr;
    SceneObject* o =
        engine::resources::Instantiate(UICom_Package_Product_Item::kTemplatePath, parent->gameObject());
    auto* line = o ? o->GetComponent<UICom_Package_Product_Item>() : nullptr;
    if (!line) return nullptr;
    ScriptExtensions::ResetTransformUnder(o, parent->gameObject());
    // Keeps sibling order equal to creation order, which the horizontal rows use to place their
    // lines from left to right.
    o->SetAsLastSibling();
    _productItems.emplace_back(line);
    return line;
}

void UICom_Package_Collection_Item::Place(engine::RectTransform* parent, int32_t type, int32_t count,
                                          int32_t days) {
    if (auto* line = CreateProductItem(parent)) line->InIt(type, count, LineBack(), false, days, false, true);
}

// Binds the card to the first row with this product id and builds its fixed content: price, name,
// colours, points and goods lines. Lines are added and none removed, so call it once per card; a
// second call would stack new lines on the old ones. Stock and time are left to Refresh.
void UICom_Package_Collection_Item::SetTable(const std::string& productId) {
    _tableInfo = nullptr;
    for (const Row* row : _129_market_shop_Package_AOS::_list())
        if (row && row->_product_id == productId) {
            _tableInfo = row;
            break;
        }
    // The price text comes from the store, not the table. When the store has no such product, the
    // label keeps the text it had.
    if (auto product = engine::services::Store::GetProduct(productId))
        if (auto* t = _textPrice.Get()) t->SetText(product->priceText);
    if (!_tableInfo) {
        engine::log::Error("DATA ERROR : InCorrect Product Id!!! " + productId);
        // An empty card: nothing to buy, nothing counted.
        SetShown(_gbjBtnPurchase.Get(), false);
        return;
    }
    const Package_Rewards rewards(*_tableInfo);

    const size_t schemes = _colorNameTex.size();
    // Forces the table's colour into the range of schemes: with three schemes, -1 becomes 0 and 7
    // becomes 2. The test for zero schemes comes first because schemes - 1 would wrap round on an
    // unsigned zero.
    _colorIndex =
        schemes == 0 ? 0 : std::min(static_cast<size_t>(std::max(rewards._promotion_color, 0)), schemes - 1);
    if (_colorIndex < _sprBackar.size() && _sprBackar[_colorIndex])
        if (auto* img = _imgBack.Get()) img->SetSprite(_sprBackar[_colorIndex]);
    if (auto* t = _textName.Get()) {
        t->SetText(TableManager::GetString(rewards._name));
        if (_colorIndex < _colorNameTex.size()) t->SetColor(_colorNameTex[_colorIndex]);
    }
    if (_colorIndex < _colorNameOutline.size()) _nameOutline = _colorNameOutline[_colorIndex];

    const EventInfo* payment = GameData::Instance().GetEvent(EEventType::Payment);
    const bool paying = payment && payment->IsActive();
    SetShown(_gbjPoint.Get(), paying);
    if (paying)
        if (auto* t = _textPoint.Get()) t->SetText("+ " + std::to_string(rewards._point));

    const auto pairs = rewards.GoodsPairs();
    // Counts the daily goods, which decides the layout below. A type out of range is logged and
    // not counted; type 0 is passed over without a message.
    size_t daily = 0;
    for (int32_t type : rewards._daily_type) {
        if (!ValidType(type))
            engine::log::Error("Data Error : Package Reward Type is Wrong!");
        else if (type >= 1)
            ++daily;
    }
    for (auto& layout : _rtLocation_Goods)
        if (layout) SetShown(layout->gameObject(), false);

    const size_t p = pairs.size();
    // Three arrangements follow from the counts. Without daily goods, the fixed layout for p goods
    // is used, so 3 goods fill Goods_3. One daily item with at most one other shares a single row.
    // Anything more, such as 2 daily and 3 others, gets a daily row above a goods row.
    if (daily == 0) {
        // With p at 0, the index p - 1 would wrap round, and past kGoodsLayouts there is no layout
        // to show. The card keeps its name and price but gets no goods lines.
        if (p < 1 || p > kGoodsLayouts) {
            engine::log::Error("Data Error : You need more Rect!");
            return;
        }
        engine::RectTransform* layout = _rtLocation_Goods[p - 1].Get();
        if (!layout) return;
        SetShown(layout->gameObject(), true);
        for (size_t i = 0; i < p; ++i) {
            SceneObject* spot = Utils::FindChildByName(layout->gameObject(), "ItemRt_" + std::to_string(i));
            auto* rt = spot ? spot->GetComponent<engine::RectTransform>() : nullptr;
            if (!rt) {
                engine::log::Error("Data Error : You need more Rect!");
                continue;
            }
            // Goods that are not daily pass -1 as their number of days.
            Place(rt, static_cast<int32_t>(pairs[i].first), pairs[i].second, -1);
        }
    } else if (daily == 1 && p <= 1) {
        Place(_rtLocation_DailyIsone.Get(), rewards._daily_type[0], rewards.DailyCount(0),
              rewards.DailyDays(0));
        if (p == 1)
            Place(_rtLocation_DailyIsone.Get(), static_cast<int32_t>(pairs[0].first), pairs[0].second, -1);
    } else {
        for (size_t j = 0; j < rewards._daily_type.size(); ++j) {
            const int32_t type = rewards._daily_type[j];
            if (type >= 1 && type <= Package_Rewards::kLastItemType)
                Place(_rtLocation_ContainDaily_Daily.Get(), type, rewards.DailyCount(j),
                      rewards.DailyDays(j));
        }
        for (const auto& [type, count] : pairs)
            Place(_rtLocation_ContainDaily_Goods.Get(), static_cast<int32_t>(type), count, -1);
    }
}

// Recomputes stock and remaining time from GameData and updates the button, the sold-out mark and
// the time text. It can be called as often as needed, since it creates no objects.
void UICom_Package_Collection_Item::Refresh() {
    if (!_tableInfo) return;
    const Row& row = *_tableInfo;
    GameData& game = GameData::Instance();

    // A maximum below 1 means no purchase limit, so such a package never counts as sold out.
    if (row._max_buy_count < 1) {
        SoldOut = false;
    } else {
        const std::string id = engine::text::Trim(row._product_id);
        int32_t bought = 0;
        // Ids are compared with surrounding blanks trimmed, and the first match wins; with no
        // record the count stays 0. For a maximum of 3, one purchase leaves 2, and three leave 0
        // and mark the card sold out.
        for (const PurchaseInfo& info : game.pPurchaseInfos())
            if (engine::text::Trim(info._productID) == id) {
                bought = info._buyCount;
                break;
            }
        // Widened to 64 bits so that the subtraction cannot overflow, whatever the two counts are.
        const int64_t left = int64_t{row._max_buy_count} - bought;
        _remainCountString = TableManager::GetString(kTextRemainCount, left);
        SoldOut = left < 1;
    }

    if (row._limited != 1) {
        if (const auto pension = PensionTime()) {
            const int32_t t = WholeSeconds(*pension);
            _remainTime_2 = t;
            if (t > kMostShownSeconds)
                _remainTimeString.clear();
            else if (t >= 1)
                _remainTimeString = row._show_remain_time ? RemainTimeText(t) : std::string();
        }
    } else {
        for (const ShopLimited& window : game.pShopLimited())
            if (engine::text::Trim(window._productID) == row._product_id) {
                // _remainTime_1 holds the exact seconds that Update counts down, while
                // _remainTime_2 holds the whole seconds last taken from it. A negative remainder
                // is raised to 0 so that it reads as closed.
                _remainTime_1 = std::max(0.0, window._remainTime);
                break;
            }
        if (!row._show_remain_time) {
            _remainTimeString.clear();
        } else {
            const int32_t a = WholeSeconds(_remainTime_1);
            _remainTime_2 = a;
            if (a > kMostShownSeconds)
                _remainTimeString.clear();
            else if (a < 1)
                _remainTimeString = ClosedText();
            else
                _remainTimeString = RemainTimeText(a);
        }
    }

    SetShown(_gbjBtnPurchase.Get(), !SoldOut);
    if (auto* b = _gbjBtnPurchase.Get() ? _gbjBtnPurchase->GetComponent<engine::Selectable>() : nullptr)
        b->SetInteractable(!SoldOut);
    SetShown(_gbjPurchased.Get(), SoldOut);
    SetShown(_gbjPurchasedDim.Get(), SoldOut);
    SetRemainTex();
}

// Advances the countdown every frame but formats a new string only when the whole second changes.
// A limited package counts down its own copy of the time; one with a countdown in GameData reads
// the current value from there.
void UICom_Package_Collection_Item::Update() {
    if (!_tableInfo) return;
    if (_tableInfo->_limited == 1) {
        if (_remainTime_2 > kMostShownSeconds) {
            _remainTimeString.clear();
        } else if (_remainTime_1 > 0) {
            _remainTime_1 -= engine::Time::unscaledDeltaTime();
            if (_remainTime_1 < 0) {
                _remainTime_1 = 0;
                _remainTime_2 = 0;
                // Passing zero sets both times to 0 together with the closed text, and that 0 in
                // _remainTime_2 is what makes OnBtnPurchase refuse.
                _remainTimeString = ClosedText();
            } else if (const int32_t whole = WholeSeconds(_remainTime_1); whole != _remainTime_2) {
                // Going from 61.2 to 60.9 changes the whole second from 61 to 60 and rebuilds the
                // text; going from 60.9 to 60.8 does not.
                _remainTime_2 = whole;
                _remainTimeString = "<color=#FFC000FF>" + RemainTimeText(whole) + "</color>";
            }
        }
    } else if (const auto pension = PensionTime()) {
        const int32_t b = WholeSeconds(*pension);
        if (b != _remainTime_2) {
            _remainTime_2 = b;
            _remainTimeString = b > kMostShownSeconds || b < 1 ? std::string() : RemainTimeText(b);
        }
    }
    SetRemainTex();
}

// Joins the time and count texts with a slash only when both exist. Otherwise at least one is
// empty, so plain joining yields the other, and with both empty the strip is hidden.
void UICom_Package_Collection_Item::SetRemainTex() {
    const bool time = !_remainTimeString.empty(), count = !_remainCountString.empty();
    SetShown(_gbjRemain.Get(), time || count);
    if (auto* t = _textRemain.Get())
        t->SetText(time && count ? _remainTimeString + "/" + _remainCountString
                                 : _remainTimeString + _remainCountString);
}

// Decides in a fixed order: a running countdown refuses, the free package goes straight to the web
// client, and the rest go to the store if their window is open. The free package is handled before
// the window test, so it is never refused as closed here.
void UICom_Package_Collection_Item::OnBtnPurchase() {
    Sound();
    if (!_tableInfo) return;
    const Row& row = *_tableInfo;
    if (const auto pension = PensionTime(); pension && *pension > 0) {
        Box(TableManager::GetString(kTextRefusedRunning));
        return;
    }
    WebClient* client = WebClient::Instance();
    if (row._product_id == kFreePackage) {
        if (!client) return;
        // The reply may arrive after the card is gone, so the callback holds a Ref and checks it
        // instead of capturing this.
        engine::Ref<UICom_Package_Collection_Item> self(this);
        client->BuyShopFreePakage_1([self](bool ok) {
            if (auto* card = self.Get(); card && ok) card->Refresh();
        });
        return;
    }
    // Only limited packages can be closed. Since _remainTime_2 is truncated, a window with 0.9
    // seconds left already reads 0 once Update has run, and is refused.
    if (row._limited != 1 || _remainTime_2 != 0) {
        if (!client) return;
        const std::string productId = row._product_id;
        // The store request is made only after the web client answers that the item may be bought.
        // The callback owns a copy of the id and does not touch the card; the panel's
        // OnCompletePurchase event brings the refresh.
        client->CanBuyCashItem(productId, [productId](bool mayBuy) {
            if (!mayBuy) return;
            if (InAppManager* manager = InAppManager::Instance()) manager->RequestPurchase(productId);
        });
        return;
    }
    Box(TableManager::GetString(kTextRefusedClosed));
}

// ---- the popup

void UIPanel_Package_Collection::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Package_Collection;
    _isFade = false;
    SceneObject* box = gameObject()->Find("Container");
    _rtContainer = box->GetComponent<engine::RectTransform>();
    _rtItemParent = tp::FindComponent<engine::RectTransform>(box, "List/Content");
    _gbjBtnClose = box->Find("BtnClose");
    tp::BindClick(_gbjBtnClose.Get(), [this] { OnBtnCancel(); });
    // Cards are made once, here, after the list parent has been found. Refresh only updates these,
    // so a promotion that becomes active later gets no card in this panel.
    CreateItem();
}

void UIPanel_Package_Collection::OnDestroy() {
    // Covers a panel destroyed while still shown; without it the observer system would keep a
    // listener that no longer exists.
    if (_isListening) ObserverSystem::Handler::RemoveListner(this);
    _isListening = false;
    UIPanel_Base::OnDestroy();
}

// Adds a card per active promotion in the order GameData lists them. A card that cannot be created
// is skipped, and the others still appear.
void UIPanel_Package_Collection::CreateItem() {
    _shopPromotion = &GameData::Instance()._shopPromotions;
    engine::RectTransform* parent = _rtItemParent.Get();
    if (!parent) return;
    for (const ShopPromotion& promotion : *_shopPromotion) {
        if (!promotion.IsActive()) continue;
        SceneObject* o = engine::resources::Instantiate(UICom_Package_Collection_Item::kTemplatePath,
                                                        parent->gameObject());
        auto* card = o ? o->GetComponent<UICom_Package_Collection_Item>() : nullptr;
        if (!card) continue;
        o->SetAsLastSibling();
        _items.emplace_back(card);
        card->SetTable(promotion._product_id);
    }
    Arrange();
}

bool UIPanel_Package_Collection::Show() {
    if (!UIPanel_Base::Show()) return false;
    // The flag keeps repeated Show calls from registering the panel twice. Hide and OnDestroy
    // clear it when they remove the listener.
    if (!_isListening) ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnCompletePurchase);
    _isListening = true;
    exchange_motion::PopIn(_rtContainer ? _rtContainer->gameObject() : nullptr);
    Refresh(true);
    return true;
}

bool UIPanel_Package_Collection::Hide(bool immediately) {
    // If the base class declines to hide, the panel stays registered and goes on reacting to
    // purchases.
    if (!UIPanel_Base::Hide(immediately)) return false;
    if (_isListening) ObserverSystem::Handler::RemoveListner(this);
    _isListening = false;
    return true;
}

bool UIPanel_Package_Collection::HideByBackButton() {
    Hide(false);
    return true;
}

void UIPanel_Package_Collection::OnBtnCancel() {
    OnBtnCancel(true);
}

void UIPanel_Package_Collection::OnBtnCancel(bool isSound) {
    if (isSound) Sound();
    Hide(false);
}

void UIPanel_Package_Collection::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg._type == ObserverSystem::EType::OnCompletePurchase) Refresh(false);
}

// Show passes true to sink sold-out cards to the end; a completed purchase passes false, so cards
// don't move under the player's finger. The loop runs over _items, not the children, so moving
// siblings does not disturb it. With A and C sold out, A, B, C becomes B, A, C.
void UIPanel_Package_Collection::Refresh(bool setsibling) {
    for (auto& ref : _items) {
        UICom_Package_Collection_Item* card = ref.Get();
        if (!card) continue;
        card->Refresh();
        if (setsibling && card->pSoldOut()) card->gameObject()->SetAsLastSibling();
    }
    Arrange();
}

// Reads the order from the content's children, since sibling order is where Refresh records its
// sorting; _items keeps the order of creation. Children without a card component are passed over.
std::vector<UICom_Package_Collection_Item*> UIPanel_Package_Collection::ShownOrder() const {
    std::vector<UICom_Package_Collection_Item*> order;
    engine::RectTransform* parent = _rtItemParent.Get();
    if (!parent) return order;
    SceneObject* content = parent->gameObject();
    for (size_t i = 0; i < content->childCount(); ++i)
        if (auto* card = content->GetChild(i)->GetComponent<UICom_Package_Collection_Item>())
            order.push_back(card);
    return order;
}

// The cards stand in their sibling order, top down.
void UIPanel_Package_Collection::Arrange() {
    float y = 0;
    for (UICom_Package_Collection_Item* card : ShownOrder()) {
        tp::PlaceRow(card->gameObject(), {0, -y});
        // Each card takes 470 plus a gap of 12, so cards stand at 0, -482 and -964. For three
        // cards the content becomes 1446 high, with the last gap included, which sets how far the
        // list can scroll.
        y += kCard.y + kCardGap;
    }
    if (auto* content = _rtItemParent.Get()) content->SetSizeDelta({content->sizeDelta().x, y});
}
