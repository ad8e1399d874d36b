/*
 * Builds the laboratory panel and its rows from templates and runs its three pages: obsidian
 * research, gem research and the shop. The panel shows one page at a time; a page being shown
 * takes rows from its pool, fills each through Init and stacks the active ones. A tap on a row
 * checks the funds and asks the server, and the local game data changes only when the reply is
 * good. Callbacks hold a Ref to their row or page, so the data is still updated when the view is
 * gone and just the redraw is skipped.
 */
#include "progression/UIPanel_Laboratory.h"

#include <algorithm>
#include <cmath>

#include "core/BigIntegerUtils.h"
#include "core/EAssetType.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/platform/Analytics.h"
#include "engine/resources/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "quests/ContentsLockData.h"
#include "quests/MissionData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_114_lab_Gem.h"
#include "tables/_114_lab_Obsidian.h"
#include "tables/_114_lab_Shop.h"
#include "tables/_135_contents_lock.h"
#include "ui/Captions.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponData.h"

using engine::SceneObject;
using Table_Enums::EBuffType;
using Table_Enums::EItemType;
namespace tp = template_parts;

namespace {

constexpr int32_t kTextAccountLevel = 99101474;
constexpr int32_t kTextTooFewGems = 99101463;
constexpr int32_t kTextTooFewObsidian = 99101475;
constexpr int32_t kTextTooFewQuartz = 99101478;
constexpr int32_t kTextReInit = 99101470;
constexpr int32_t kTextReInitTitle = 99101477;
constexpr int32_t kRenewalPriceKey = 102090;
constexpr int32_t kTextObsidian = 99250001;
constexpr int32_t kTextGem = 99250003;
constexpr int32_t kTextFree = 99101608;
constexpr float kRowHeight = 150;
// The price buttons stand left of the maker's anvil, which the main screen keeps over the
// laboratory's right edge.
constexpr engine::Vec2 kPricePos{60, -40};
constexpr engine::Color kBack{0.14f, 0.14f, 0.18f, 1};
constexpr engine::Color kRow{0.22f, 0.22f, 0.28f, 1};
// The order is shared with the shop item's Init, which picks a button by position: 0 obsidian, 1
// gem, 2 quartz.
const char* const kPriceButtons[3] = {"BtnObsidian", "BtnGem", "BtnQuartz"};

void Sound(SoundManager::ESFX sfx) {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(sfx);
}
void Click() {
    Sound(SoundManager::ESFX::BtnCommon);
}
void Toast(int32_t textKey) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(TableManager::GetString(textKey), UIPanel_SimpleMsg::ShowPosition::Bottom);
}
void SetActive(const engine::Ref<SceneObject>& o, bool active) {
    if (SceneObject* g = o.Get(); g && g->activeSelf() != active) g->SetActive(active);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (auto* text = t.Get()) text->SetText(s);
}
template <class... A>
std::string Formatted(int32_t key, const A&... args) {
    const std::string format = TableManager::GetString(key);
    auto text = engine::text::Format(format, args...);
    // When formatting fails, the unfilled text is shown rather than an empty label.
    return text ? *text : format;
}
int32_t Nearest(float x) {
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int32_t>(std::nearbyint(x));
}
double Round1(double x) {
    // For example 1.26 becomes 12.6, then 13, then 1.3. Rounding here leaves the formatter no
    // further digit to decide on.
    return std::nearbyint(x * 10) / 10;
}
std::string OneDecimal(double x) {
    auto t = engine::text::Format("{0:F1}", Round1(x));
    return t ? *t : std::string();
}
int32_t GlobalInt(int32_t key) {
    const auto* row = _101_global_value::GetItem(key);
    return row ? static_cast<int32_t>(row->_value1) : 0;
}

// The fields both research tables share.
struct Research {
    int32_t key, name, ex, exMax, maxLevel, buyLevel;
    EBuffType buff;
    std::array<float, 5> p;
    int64_t price;
};
template <class Row>
Research ResearchOf(const Row& row, int32_t level) {
    // The values are matched to the fields of Research by position alone. The first six are all
    // int32_t, so two of them swapped would still compile.
    return {row._key,       row._name,        row._ex,
            row._ex_max,    row._max_lv,      row._buy_condition_lv,
            row._buff_type, row._buff_params, tables::LabPrice(row, level)};
}

// The chance entry a chance research raises, 0 past the list's end.
float Chance(const std::vector<float>& list, const std::array<float, 5>& p) {
    // p[1] counts from 1: a 3 reads entry 2, and a 0 becomes -1 and falls to the 0 result.
    const int32_t i = Nearest(p[1]) - 1;
    return i >= 0 && i < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(i)] : 0.0f;
}

void ResearchTemplate(SceneObject& root) {
    tp::Picture(&root, "Back", kRow, {640, kRowHeight - 10});
    tp::Label(&root, "Name", {600, 36}, {0, 45}, 26);
    tp::Label(&root, "Desc", {600, 36}, {0, 5}, 22);
    tp::Label(&root, "AccountLevel", {400, 30}, {-100, -45}, 20);
    // The buy button and the MAX label share one place; Init shows one of them at most.
    tp::TextButton(&root, "BtnBuy", kPricePos, {200, 56});
    tp::Label(&root, "Max", {200, 40}, kPricePos, 24)->SetText("MAX");
    // Added last, because Awake runs inside AddComponent and looks up the children made above by
    // name.
    root.AddComponent<UICom_Laboratory_Research_Item>();
}

void ShopItemTemplate(SceneObject& root) {
    tp::Picture(&root, "Back", kRow, {640, kRowHeight - 10});
    tp::Label(&root, "Name", {600, 36}, {0, 45}, 26);
    tp::Label(&root, "Desc", {600, 36}, {0, 5}, 22);
    tp::Label(&root, "AccountLevel", {400, 30}, {-100, -45}, 20);
    // All three price buttons and the sold-out label stand in the same spot, so Init has to hide
    // whatever does not apply.
    for (const char* name : kPriceButtons) tp::TextButton(&root, name, kPricePos, {200, 56});
    tp::Label(&root, "SoldOut", {200, 40}, kPricePos, 24)->SetText(captions::Text(captions::kSoldOutCaps));
    root.AddComponent<UICom_Laboratory_Shop_Item>();
}

template <class Page>
void PageTemplate(SceneObject* root, const char* name) {
    auto* page = tp::Rect(root, name, {680, 1000}, {0, -60})->gameObject();
    // The page's Awake looks for this list under the path "List/Items", so both names have to stay
    // in step with it.
    tp::ScrollList(page, "List", "Items", kBack, {660, 700}, {0, 20});
    page->AddComponent<Page>();
}

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    const struct {
        const char* name;
        float x, width;
        std::string caption;
    } tabs[] = {{"BtnObsidian", -240, 180, captions::Text(captions::kObsidian)},
                {"BtnGem", -50, 180, captions::Text(captions::kGem)},
                {"BtnShop", 140, 180, captions::Text(captions::kShop)},
                {"BtnCancel", 290, 90, "X"}};
    for (const auto& t : tabs)
        tp::SetButtonText(tp::TextButton(&root, t.name, {t.x, 520}, {t.width, 64}), t.caption);
    PageTemplate<UICom_Laboratory_Obsidian>(&root, "Obsidian");
    PageTemplate<UICom_Laboratory_Gem>(&root, "Gem");
    auto* shop = tp::Rect(&root, "Shop", {680, 1000}, {0, -60})->gameObject();
    tp::Label(shop, "RemainTitle", {200, 40}, {-200, 440}, 22);
    tp::Label(shop, "RemainTime", {240, 40}, {0, 440}, 24);
    // The paid and the free button overlap; UpdateCountdown shows one and hides the other.
    tp::TextButton(shop, "BtnReInit", {220, 440}, {200, 56});
    tp::SetButtonText(tp::TextButton(shop, "BtnReInitFree", {220, 440}, {200, 56}), captions::kFreeCaps);
    tp::ScrollList(shop, "List", "Items", kBack, {660, 700}, {0, 0});
    shop->AddComponent<UICom_Laboratory_Shop>();
    // The panel's Awake looks for the page components, so the pages must be complete before the
    // panel component is added.
    root.AddComponent<UIPanel_Laboratory>();
}

// Runs during static initialization, so the templates are registered without a call from
// elsewhere. The terms are chained, so a registration that returns false keeps the later ones from
// running.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Laboratory), Template) &&
    engine::resources::RegisterTemplate(UICom_Laboratory_Research_Item::kTemplatePath, ResearchTemplate) &&
    engine::resources::RegisterTemplate(UICom_Laboratory_Shop_Item::kTemplatePath, ShopItemTemplate);

}  // namespace

// --- research item

void UICom_Laboratory_Research_Item::Awake() {
    SceneObject* root = gameObject();
    _textName = tp::FindComponent<engine::Text>(root, "Name");
    _textDesc = tp::FindComponent<engine::Text>(root, "Desc");
    _textAccountLevel = tp::FindComponent<engine::Text>(root, "AccountLevel");
    _textPrice = tp::FindComponent<engine::Text>(root, "BtnBuy/Text");
    _btnBuy = root->Find("BtnBuy");
    _gbjMax = root->Find("Max");
    tp::BindClick(_btnBuy.Get(), [this] { OnBtn(); });
}

// Fills the row for one research. It runs on every page refresh and again after a purchase, and a
// pooled row may have shown something else before, so both the normal and the MAX branch set the
// button, the label and the level text anew.
void UICom_Laboratory_Research_Item::Init(EAssetType assetType, int32_t key) {
    _assetType = assetType;
    _key = key;
    AbilityData& ability = GameData::Instance().pAbilityData();
    const int32_t level = ability.GetLabItemLevel(assetType, key);
    std::optional<Research> r;
    if (assetType == EAssetType::Gem) {
        if (const auto* row = _114_lab_Gem::GetItem(key)) r = ResearchOf(*row, level);
    } else if (const auto* row = _114_lab_Obsidian::GetItem(key)) {
        r = ResearchOf(*row, level);
    }
    if (!r) {
        // Going inactive also returns the row to the pool, so the page's next item takes its place
        // and no gap is left.
        gameObject()->SetActive(false);
        return;
    }
    GameData& game = GameData::Instance();
    WeaponData& weapons = game.pWeaponData();
    const bool gemPage = assetType == EAssetType::Gem;
    SetText(_textName, Formatted(r->name, level, r->maxLevel));
    // The step of a chance research: p[0] for the first level, p[2] for every later one. The other
    // researches below use p[0] at any level.
    const float a = level == 0 ? r->p[0] : r->p[2];
    if (level < r->maxLevel) {
        // Stays empty for a buff without a text on this page; the label then keeps what it had.
        std::optional<std::string> desc;
        switch (r->buff) {
            case EBuffType::Lab_HaveMax:
                // Shows the value now and after the purchase: a maximum of 20 with a p[0] of 2
                // reads 20 and 22.
                desc = Formatted(r->ex, weapons.GetHaveMax(), weapons.GetHaveMax() + Nearest(r->p[0]));
                break;
            case EBuffType::Lab_MakeSpeed:
                // A shorter period is the gain here, so p[0] is subtracted, and the preview stops
                // at the shortest period allowed.
                desc = Formatted(
                    r->ex, OneDecimal(weapons.GetNormalTimeMax()),
                    OneDecimal(std::max(AbilityData::kMinMakePeriod, weapons.GetNormalTimeMax() - r->p[0])));
                break;
            case EBuffType::Lab_MakeMax:
                desc = Formatted(r->ex, weapons.GetNormalCreateMax(),
                                 weapons.GetNormalCreateMax() + Nearest(r->p[0]));
                break;
            case EBuffType::Lab_MakeHighWeapon:
            case EBuffType::Lab_TwoCompose: {
                if (!gemPage) break;
                const float c =
                    Chance(r->buff == EBuffType::Lab_MakeHighWeapon ? weapons.pNormalChances()
                                                                    : weapons.pDoubleMergeChances(),
                           r->p);
                // A chance of 0.05 with a step of 0.01 shows 5 and 6. The sum is rounded only
                // after scaling, which absorbs small float errors.
                desc = Formatted(r->ex, Nearest(c * 100), Nearest((c + a) * 100));
                break;
            }
            case EBuffType::Lab_SellSlotAdd:
                if (gemPage)
                    desc = Formatted(r->ex, ability.GetLabShopSlotCount(),
                                     ability.GetLabShopSlotCount() + Nearest(r->p[0]));
                break;
            default:
                break;
        }
        if (desc) SetText(_textDesc, *desc);
        SetActive(_gbjMax, false);
        // Below the required account level the price button is hidden and the level needed is
        // shown in its stead; _need is not updated, as no tap can reach it.
        if (game.GetAccountLevel() < r->buyLevel) {
            SetActive(_btnBuy, false);
            SetText(_textAccountLevel, Formatted(kTextAccountLevel, r->buyLevel));
        } else {
            SetActive(_btnBuy, true);
            // _need is 32 bits wide, so a larger price is held at INT32_MAX and a negative one at
            // 0. OnBtn later checks and charges this same number, which keeps the shown and the
            // paid price equal.
            _need = static_cast<int32_t>(std::clamp<int64_t>(r->price, 0, INT32_MAX));
            SetText(_textPrice, BigIntegerUtils::ConvertToUserAssetString(_need));
            SetText(_textAccountLevel, "");
        }
        return;
    }
    // At the top level there is no next value, so the texts come from exMax and name just the
    // current one.
    std::optional<std::string> desc;
    switch (r->buff) {
        case EBuffType::Lab_HaveMax:
            desc = Formatted(r->exMax, weapons.GetHaveMax());
            break;
        case EBuffType::Lab_MakeSpeed:
            desc = Formatted(r->exMax, OneDecimal(weapons.GetNormalTimeMax()));
            break;
        case EBuffType::Lab_MakeMax:
            desc = Formatted(r->exMax, weapons.GetNormalCreateMax());
            break;
        case EBuffType::Lab_MakeHighWeapon:
        case EBuffType::Lab_TwoCompose:
            if (gemPage)
                desc = Formatted(r->exMax, Nearest(Chance(r->buff == EBuffType::Lab_MakeHighWeapon
                                                              ? weapons.pNormalChances()
                                                              : weapons.pDoubleMergeChances(),
                                                          r->p) *
                                                   100));
            break;
        case EBuffType::Lab_SellSlotAdd:
            if (gemPage) desc = Formatted(r->exMax, level);
            break;
        default:
            break;
    }
    if (desc) SetText(_textDesc, *desc);
    SetText(_textAccountLevel, "");
    SetActive(_btnBuy, false);
    SetActive(_gbjMax, true);
}

void UICom_Laboratory_Research_Item::OnBtn() {
    GameData& game = GameData::Instance();
    const bool gem = _assetType == EAssetType::Gem;
    // Exactly the price is enough. On too little the player hears the plain click and no request
    // is sent.
    if ((gem ? game.GetGem() : game.GetObsidian()) < _need) {
        Click();
        Toast(gem ? kTextTooFewGems : kTextTooFewObsidian);
        return;
    }
    Sound(SoundManager::ESFX::Buy_Button);
    WebClient* client = WebClient::Instance();
    if (!client) return;
    // Key, type and price are copied, so the callback needs no member of a row that may be gone.
    // The price must be the one from the tap, as the level rises before the payment is booked.
    auto done = [self = engine::Ref<UICom_Laboratory_Research_Item>(this), key = _key, assetType = _assetType,
                 price = static_cast<int64_t>(_need)](bool ok) {
        if (!ok) return;
        GameData& game = GameData::Instance();
        AbilityData& ability = game.pAbilityData();
        const bool gem = assetType == EAssetType::Gem;
        // Just the follow-up effects hang on this result; the payment below depends on `ok` alone.
        if (ability.AddLabItemLevel(assetType, key)) {
            std::optional<std::array<float, 5>> p;
            EBuffType buff = EBuffType::None;
            if (gem) {
                if (const auto* row = _114_lab_Gem::GetItem(key))
                    buff = row->_buff_type, p = row->_buff_params;
            } else if (const auto* row = _114_lab_Obsidian::GetItem(key)) {
                buff = row->_buff_type, p = row->_buff_params;
            }
            // A higher production maximum also raises the current count by the same amount: with 5
            // ready and a p[0] of 1, 6 are ready afterwards, so the added room arrives filled.
            if (buff == EBuffType::Lab_MakeMax && p)
                game.pWeaponData().SetNormalCreateCur(game.pWeaponData().GetNormalCreateCur() +
                                                      Nearest((*p)[0]));
            // The mission is given the level reached, not a step to add, so it has to be read
            // after the level went up.
            if (!gem && buff == EBuffType::Lab_MakeSpeed)
                game.pMissionData().SetHardMissionProgress(MissionData::EQuestType::Lab_ProduceMax_lv,
                                                           ability.GetLabItemLevel(assetType, key));
        }
        if (gem)
            game.SetGem(game.GetGem() - price);
        else
            game.SetObsidian(game.GetObsidian() - price);
        engine::services::Analytics::LogEvent(
            "spend_virtual_currency",
            {{"virtual_currency_name", std::string(gem ? "Gem" : "Obsidian")},
             {"value", price},
             {"source", std::string(gem ? "AddLevelLab_Gem" : "AddLevelLab_Obsidian")},
             {"level", static_cast<int64_t>(game.GetCurStage())}});
        // Draws the new level, value and price, or the MAX state, and therefore comes after all
        // changes to the data.
        if (auto* view = self.Get()) view->Init(assetType, key);
    };
    if (gem)
        client->AddLevelLab_Gem(_key, std::move(done));
    else
        client->AddLevelLab_Obsidian(_key, std::move(done));
}

// --- shop item

void UICom_Laboratory_Shop_Item::Awake() {
    SceneObject* root = gameObject();
    _textName = tp::FindComponent<engine::Text>(root, "Name");
    _textDesc = tp::FindComponent<engine::Text>(root, "Desc");
    _textAccountLevel = tp::FindComponent<engine::Text>(root, "AccountLevel");
    for (int i = 0; i < 3; ++i) {
        _btnPrice[i] = root->Find(kPriceButtons[i]);
        // The three buttons share one handler, which takes the currency from the table row and not
        // from the button tapped.
        tp::BindClick(_btnPrice[i].Get(), [this] { OnBtn(); });
    }
    _gbjSoldOut = root->Find("SoldOut");
}

// Shows one product in one of four states: missing from the table, account level too low, sold
// out, or for sale with a price.
void UICom_Laboratory_Shop_Item::Init(const AbilityData::LabShopProduct& product) {
    _index = product._index;
    _key = product._key;
    const auto* row = _114_lab_Shop::GetItem(product._key);
    if (!row) {
        engine::log::Error("_114_lab_Shop not found(key = " + std::to_string(product._key) + ")");
        gameObject()->SetActive(false);
        return;
    }
    // Hidden before the early returns below, so a reused row cannot keep the price button of its
    // former product.
    for (auto& b : _btnPrice) SetActive(b, false);
    SetText(_textName, Formatted(row->_name, product._remainCount));
    SetText(_textDesc, TableManager::GetString(row->_ex));
    SetActive(_gbjSoldOut, false);
    // Tested before the stock, so a product that is both locked and sold out shows the level
    // needed.
    if (GameData::Instance().GetAccountLevel() < row->_buy_condition_lv) {
        SetText(_textAccountLevel, Formatted(kTextAccountLevel, row->_buy_condition_lv));
        return;
    }
    SetText(_textAccountLevel, "");
    if (product._remainCount < 1) {
        SetActive(_gbjSoldOut, true);
        return;
    }
    const int i = row->_asset_type == EItemType::Obsidian ? 0
                  : row->_asset_type == EItemType::Gem    ? 1
                  : row->_asset_type == EItemType::Quartz ? 2
                                                          : -1;
    // A product priced in another asset shows no button and so cannot be bought here.
    if (i < 0) return;
    SetActive(_btnPrice[i], true);
    if (SceneObject* b = _btnPrice[i].Get())
        if (auto* t = tp::FindComponent<engine::Text>(b, "Text"))
            t->SetText(BigIntegerUtils::ConvertToUserAssetString(row->_price));
}

void UICom_Laboratory_Shop_Item::OnBtn() {
    // The view keeps its own product: two products of one key are bought apart.
    AbilityData& ability = GameData::Instance().pAbilityData();
    const auto& products = ability.pLabShop_Products();
    // Looked up again on each tap, because the product list can have changed since Init; a product
    // no longer in it ends in a plain click.
    const auto it = std::find_if(products.begin(), products.end(),
                                 [this](const AbilityData::LabShopProduct& p) { return p._index == _index; });
    const auto* row = _114_lab_Shop::GetItem(_key);
    if (it == products.end() || it->_remainCount <= 0 || !row) {
        Click();
        return;
    }
    GameData& game = GameData::Instance();
    // The switch sets the amount held and the matching message together, so one comparison below
    // serves all three currencies.
    int64_t held = 0;
    int32_t tooFew = 0;
    switch (row->_asset_type) {
        case EItemType::Obsidian:
            held = game.GetObsidian(), tooFew = kTextTooFewObsidian;
            break;
        case EItemType::Gem:
            held = game.GetGem(), tooFew = kTextTooFewGems;
            break;
        case EItemType::Quartz:
            held = game.GetQuartz(), tooFew = kTextTooFewQuartz;
            break;
        default:
            Click();
            return;
    }
    if (held < row->_price) {
        Click();
        Toast(tooFew);
        return;
    }
    Sound(SoundManager::ESFX::Buy_Button);
    WebClient* client = WebClient::Instance();
    if (!client) return;
    client->BuyLabShopItem(_index,
                           [self = engine::Ref<UICom_Laboratory_Shop_Item>(this), index = _index](bool ok) {
                               if (!ok) return;
                               AbilityData& ability = GameData::Instance().pAbilityData();
                               if (!ability.GrantLabShopProduct(index)) return;
                               // Searched after the grant, so the row is drawn from the product as
                               // it stands now.
                               for (const auto& p : ability.pLabShop_Products())
                                   if (p._index == index)
                                       if (auto* view = self.Get()) view->Init(p);
                           });
}

// --- pages

void UICom_Laboratory_Page::Awake() {
    _content = gameObject()->Find("List/Items");
}

// Showing a page always refills it and scrolls it back to the top; hiding it frees its rows.
void UICom_Laboratory_Page::SetVisible(bool visible) {
    gameObject()->SetActive(visible);
    if (visible) {
        Refresh();
        if (auto* rt = engine::RectTransform::Of(_content.Get())) rt->SetAnchoredPosition({0, 0});
    } else {
        HideItems();
    }
}

void UICom_Laboratory_Page::HideItems() {
    // An inactive row is a free row. The pool keeps its objects and never shrinks, so later
    // refreshes reuse them.
    for (auto& v : _pool) SetActive(v, false);
}

// Takes the first free row in pool order. After HideItems the calls thus hand out rows from the
// front, and LayOut, walking the same order, places them in the order they were filled.
SceneObject* UICom_Laboratory_Page::ActivedItem() {
    for (auto& v : _pool)
        if (SceneObject* o = v.Get(); o && !o->activeSelf()) {
            o->SetActive(true);
            return o;
        }
    // Reached when every pooled row is in use. A failed creation gives null, which the callers
    // skip, and nothing enters the pool.
    SceneObject* o = engine::resources::Instantiate(ItemTemplate(), _content.Get());
    if (o) _pool.emplace_back(o);
    return o;
}

// Stacks the active rows downwards from the top. With a height of 150 the first two centres lie at
// -75 and -225, and the content becomes 300 high.
void UICom_Laboratory_Page::LayOut() {
    float y = 0;
    for (auto& v : _pool)
        if (SceneObject* o = v.Get(); o && o->activeSelf()) {
            tp::PlaceRow(o, {0, -y - kRowHeight / 2});
            y += kRowHeight;
        }
    if (auto* rt = engine::RectTransform::Of(_content.Get())) rt->SetSizeDelta({640, y});
}

void UICom_Laboratory_Obsidian::Refresh() {
    HideItems();
    // A copy of the pointers is sorted, which leaves the table in its own order. The stable sort
    // keeps rows of equal _order as the table lists them.
    std::vector<const _114_lab_Obsidian::Values*> rows(_114_lab_Obsidian::_list().begin(),
                                                       _114_lab_Obsidian::_list().end());
    std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->_order < b->_order; });
    const MissionData& missions = GameData::Instance().pMissionData();
    size_t count = rows.size();
    // Before graduation, while the reward of the Lab_HaveMax_lv mission is not yet taken, only the
    // first research is offered. The min keeps an empty table at 0.
    if (!missions.pIsGraduation()) {
        const auto mission = missions.GetItem(MissionData::EQuestType::Lab_HaveMax_lv);
        if (mission && !mission->_isTakeReward) count = std::min<size_t>(count, 1);
    }
    for (size_t i = 0; i < count; ++i)
        if (SceneObject* o = ActivedItem())
            o->GetComponent<UICom_Laboratory_Research_Item>()->Init(EAssetType::Obsidian, rows[i]->_key);
    LayOut();
}

void UICom_Laboratory_Gem::Refresh() {
    HideItems();
    std::vector<const _114_lab_Gem::Values*> rows(_114_lab_Gem::_list().begin(), _114_lab_Gem::_list().end());
    std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->_order < b->_order; });
    // Unused rows are skipped before a pooled row is taken, so they leave no gap.
    for (const auto* row : rows)
        if (row->_use)
            if (SceneObject* o = ActivedItem())
                o->GetComponent<UICom_Laboratory_Research_Item>()->Init(EAssetType::Gem, row->_key);
    LayOut();
}

void UICom_Laboratory_Shop::Awake() {
    // The base finds the content object, without which no row could be placed in the list.
    UICom_Laboratory_Page::Awake();
    SceneObject* root = gameObject();
    _gbjRemainTitle = root->Find("RemainTitle");
    _textRemainTime = tp::FindComponent<engine::Text>(root, "RemainTime");
    _btnReInit = root->Find("BtnReInit");
    _btnReInitFree = root->Find("BtnReInitFree");
    _textReInitPrice = tp::FindComponent<engine::Text>(root, "BtnReInit/Text");
    SetText(_textReInitPrice, std::to_string(GlobalInt(kRenewalPriceKey)));
    tp::BindClick(_btnReInit.Get(), [this] { OnBtnReInit(); });
    tp::BindClick(_btnReInitFree.Get(), [this] { OnBtnReInit(); });
    tp::SetButtonText(_btnReInitFree.Get(), TableManager::GetString(kTextFree));
}

void UICom_Laboratory_Shop::Refresh() {
    HideItems();
    for (const auto& p : GameData::Instance().pAbilityData().pLabShop_Products())
        if (SceneObject* o = ActivedItem()) o->GetComponent<UICom_Laboratory_Shop_Item>()->Init(p);
    LayOut();
    // No count of seconds from 0 up equals -1, so the countdown below is redrawn in full even if
    // the time did not change.
    _remainTime = -1;
    UpdateCountdown();
}

void UICom_Laboratory_Shop::UpdateCountdown() {
    const int32_t s = engine::num::TruncToInt32(GameData::Instance().pAbilityData().GetLabShop_RemainTime());
    // Comparing whole seconds makes frequent calls cheap: the texts and buttons are touched once
    // per second at most.
    if (s == _remainTime) return;
    _remainTime = s;
    // The last partial second already counts as free: 0.9 is cut to 0.
    const bool free = s < 1;
    SetActive(_gbjRemainTitle, !free);
    SetText(_textRemainTime, free ? "" : TimeUtils::GetRemainTimeString_7(s));
    SetActive(_btnReInit, !free);
    SetActive(_btnReInitFree, free);
}

void UICom_Laboratory_Shop::OnBtnReInit() {
    Click();
    // Uses the time last drawn rather than a new reading, so a tap does what the visible button
    // promised.
    if (_remainTime < 1) {
        DoReInit(true);
        return;
    }
    const int32_t price = GlobalInt(kRenewalPriceKey);
    // Tested before the price box opens, so a player without enough gems gets the message at once.
    if (GameData::Instance().GetGem() < price) {
        Toast(kTextTooFewGems);
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->ShowPriceBox(TableManager::GetString(kTextReInit), TableManager::GetString(kTextReInitTitle),
                     EAssetType::Gem, price, UIPanel_PriceBox::PriceBoxPosition::Middle,
                     [self = engine::Ref<UICom_Laboratory_Shop>(this)](bool confirmed) {
                         if (auto* page = self.Get(); page && confirmed) page->DoReInit(false);
                     });
}

// Asks the server for a new set of products, free or paid. On failure the old products and the
// page stay as they are.
void UICom_Laboratory_Shop::DoReInit(bool isFree) {
    WebClient* client = WebClient::Instance();
    if (!client) return;
    client->RefreshLabShopItems(isFree, [self = engine::Ref<UICom_Laboratory_Shop>(this)](bool ok) {
        if (!ok) return;
        // Free and paid renewals both count for the mission, even if the page is gone when the
        // reply comes.
        GameData::Instance().pMissionData().AddHardMissionProgress(
            MissionData::EQuestType::Researchable_Reset, 1);
        if (auto* page = self.Get()) page->Refresh();
    });
}

// --- panel

void UIPanel_Laboratory::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Laboratory;
    _isFade = false;
    SceneObject* root = gameObject();
    _obsidian = tp::FindComponent<UICom_Laboratory_Obsidian>(root, "Obsidian");
    _gem = tp::FindComponent<UICom_Laboratory_Gem>(root, "Gem");
    _shop = tp::FindComponent<UICom_Laboratory_Shop>(root, "Shop");
    tp::BindClick(root->Find("BtnObsidian"), [this] { OnBtnObsidian(); });
    tp::BindClick(root->Find("BtnGem"), [this] { OnBtnGem(); });
    tp::BindClick(root->Find("BtnShop"), [this] { OnBtnShop(); });
    tp::BindClick(root->Find("BtnCancel"), [this] { OnBtnCancel(); });
    tp::SetButtonText(root->Find("BtnObsidian"), TableManager::GetString(kTextObsidian));
    tp::SetButtonText(root->Find("BtnGem"), TableManager::GetString(kTextGem));
}

namespace {
// Makes the main and formation panels invisible through their alpha without hiding them, so they
// remain shown as far as the manager is concerned. A panel that is not found or has no canvas
// group is passed over.
void MainAlpha(float alpha) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    for (EUIPanelType type : {EUIPanelType::Main, EUIPanelType::Formation})
        if (UIPanel_Base* p = ui->FindPanel(type))
            if (auto* group = p->pCanvasGroup()) group->SetAlpha(alpha);
}
}  // namespace

bool UIPanel_Laboratory::Show() {
    // When the base refuses, the main screen must stay visible, so the alpha is changed only after
    // this.
    if (!UIPanel_Base::Show()) return false;
    // The laboratory opens on the obsidian page, whichever page was left last.
    ShowOnly(_obsidian.Get());
    MainAlpha(0);
    return true;
}

bool UIPanel_Laboratory::Hide(bool immediately) {
    // Undoes the alpha set by Show. Every way of closing here, the cancel and the back button
    // included, goes through Hide, so the main screen comes back each time.
    MainAlpha(1);
    return UIPanel_Base::Hide(immediately);
}

bool UIPanel_Laboratory::HideByBackButton() {
    Hide(false);
    return true;
}

void UIPanel_Laboratory::OnBtnCancel(bool isSound) {
    if (isSound) Click();
    Hide(false);
}

// Hides the other pages first, then shows the given one; null hides all three. Choosing the page
// already shown refills it and scrolls it to the top.
void UIPanel_Laboratory::ShowOnly(UICom_Laboratory_Page* page) {
    for (UICom_Laboratory_Page* p :
         {static_cast<UICom_Laboratory_Page*>(_obsidian.Get()),
          static_cast<UICom_Laboratory_Page*>(_gem.Get()), static_cast<UICom_Laboratory_Page*>(_shop.Get())})
        if (p && p != page) p->SetVisible(false);
    if (page) page->SetVisible(true);
}

void UIPanel_Laboratory::OnBtnObsidian() {
    Click();
    ShowOnly(_obsidian.Get());
}

namespace {
// Tells the player why a tab is closed, so callers just return and the current page stays. A lock
// without a table row still blocks, but shows no message.
bool Locked(contents_lock::ELockType lock) {
    if (!GameData::Instance().pContentsLockData().IsLock(lock)) return false;
    if (const auto* row = _135_contents_lock::GetItem(static_cast<int32_t>(lock))) Toast(row->_message);
    return true;
}
}  // namespace

void UIPanel_Laboratory::OnBtnGem() {
    Click();
    if (Locked(contents_lock::ELockType::_lab_tabGem)) return;
    ShowOnly(_gem.Get());
}

// Callers that have already played a sound, like the main screen's way to the shop, pass false to
// avoid a second click.
void UIPanel_Laboratory::OnBtnShop(bool isSound) {
    if (isSound) Click();
    if (Locked(contents_lock::ELockType::_lab_tabShop)) return;
    ShowOnly(_shop.Get());
}

// Reads the page's own flag, which hiding the whole panel does not clear, so it tells the chosen
// tab and not whether the laboratory is on screen.
bool UIPanel_Laboratory::IsShowGem() const {
    return _gem && _gem->gameObject()->activeSelf();
}

bool UIPanel_Laboratory::IsShowShop() const {
    return _shop && _shop->gameObject()->activeSelf();
}
