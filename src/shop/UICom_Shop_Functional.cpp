/*
 * Builds the functional page and its cards and carries out their purchases. The page's Awake makes
 * one card per usable row, sorts and stacks them; OnEnable redraws them each time the page shows.
 * A card's effect text comes through a chain: ValueOf reads the boost's total from the ability
 * data, EffectOf turns it into a present and a next value, and Refresh fills the row's text with
 * them. A purchase goes to the web client first, and gems and level change only once it reports
 * success. All cards share static pointers to the game and ability data, set in Awake.
 */
#include "shop/UICom_Shop_Functional.h"

#include <algorithm>

#include "core/BigIntegerUtils.h"
#include "core/ResourceManageHelper.h"
#include "core/ResourceManager.h"
#include "core/ScriptExtensions.h"
#include "engine/base/Num.h"
#include "engine/platform/Analytics.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "progression/AbilityData.h"
#include "shop/UICom_Shop_Pages.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;
using engine::Vec2;
using EShopType = Table_Enums::EShopType;
using Item = UICom_Shop_Functional_Item;

namespace tp = template_parts;
using shop_pages::SetShown;

namespace {

// The page's Awake stacks cards by this height plus the gap, 130 + 8 = 138 per row, so a change
// here moves the rows as well.
constexpr Vec2 kCard{680, 130};
constexpr float kCardGap = 8;
constexpr Vec2 kList{700, 880};
constexpr engine::Color kWhite{0.95f, 0.95f, 0.97f, 1};
constexpr engine::Color kCardColour{0.16f, 0.17f, 0.22f, 1};

int32_t R(float x) {
    return engine::num::RoundToInt32(x);
}

// ---- templates

void CardTemplate(SceneObject& root) {
    // The child names given below are the ones Item::Awake searches for, so a rename has to be
    // made in both places.
    engine::RectTransform::Ensure(&root)->SetSizeDelta(kCard);
    // The pictures take no touches, so they cannot catch a press meant for the button or a drag
    // meant for the list.
    tp::Picture(&root, "Back", kCardColour, kCard)->SetRaycastTarget(false);
    tp::Picture(&root, "Icon", engine::Color{1, 1, 1, 1}, {96, 96}, {-280, 0})->SetRaycastTarget(false);
    tp::Label(&root, "Desc", {330, 62}, {-50, 26}, 20, engine::TextAnchor::MiddleLeft)->SetColor(kWhite);
    tp::Label(&root, "Level", {330, 26}, {-50, -22}, 20, engine::TextAnchor::MiddleLeft)->SetColor(kWhite);
    auto* bar = tp::Picture(&root, "LevelBar", {0.06f, 0.06f, 0.08f, 1}, {330, 14}, {-50, -46});
    bar->SetRaycastTarget(false);
    tp::FillBar(bar->gameObject(), Item::kColorBelowMax);
    SceneObject* buy = tp::TextButton(&root, "BtnPurchase", {225, 0}, {180, 70});
    if (auto* label = tp::FindComponent<engine::Text>(buy, "Text")) label->SetFontSize(24);
    // Max and NeedLevel have the same size and place as the purchase button. Refresh shows exactly
    // one of the three, otherwise they would cover each other.
    auto* max = tp::Picture(&root, "Max", Item::kColorMax, {180, 70}, {225, 0});
    max->SetRaycastTarget(false);
    tp::Label(max->gameObject(), "Text", {180, 70}, {}, 26)->SetColor({0.12f, 0.1f, 0.05f, 1});
    auto* needLevel = tp::Picture(&root, "NeedLevel", {0.3f, 0.3f, 0.34f, 1}, {180, 70}, {225, 0});
    needLevel->SetRaycastTarget(false);
    tp::Label(needLevel->gameObject(), "Text", {180, 70}, {}, 22)->SetColor({1, 1, 1, 1});
    root.AddComponent<Item>();
}

void PageTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({720, 1100});
    engine::RectTransform::Ensure(&root)->SetAnchoredPosition({0, -40});
    shop_pages::PageTitle(root);
    // With two displays the headers sit at x = -10 and x = 130.
    for (size_t i = 0; i < UICom_Shop_Functional::kAssets; ++i)
        shop_pages::AssetHeader(root, "Asset" + std::to_string(i), -10.0f + 140.0f * static_cast<float>(i));
    auto* section = tp::Rect(&root, "Items", kList, {0, 0});
    tp::ScrollList(section->gameObject(), "List", "Content", {0.08f, 0.08f, 0.1f, 1}, kList);
    // Built hidden: the shop shows it, which runs its show step.
    root.SetActive(false);
    root.AddComponent<UICom_Shop_Functional>();
}

// Initialised when the program loads, which is what runs the registration. The second call is made
// only if the first returns true.
const bool kRegistered =
    engine::resources::RegisterTemplate(Item::kTemplatePath, CardTemplate) &&
    engine::resources::RegisterTemplate(UICom_Shop_Functional::kTemplatePath, PageTemplate);

// Without a UI manager the message is dropped silently.
void Toast(int32_t key) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(TableManager::GetString(key), UIPanel_SimpleMsg::ShowPosition::Middle,
                               {1, 1, 1, 1});
}

}  // namespace

// ---- the card's rules

const char* Item::IconOf(EShopType type) {
    // The null result has a second use: EffectOf takes a type without an icon as unknown.
    switch (type) {
        case EShopType::FastRatio:
            return "Store_Icon_1";
        case EShopType::StagePassChance_1:
            return "Store_Icon_16_1";
        case EShopType::StagePassChance_5:
            return "Store_Icon_16_2";
        case EShopType::StagePassChance_10:
            return "Store_Icon_16_3";
        case EShopType::GoldDrop:
            return "Store_Icon_3";
        case EShopType::SoulDrop:
            return "Store_Icon_4";
        case EShopType::SoulBonus:
            return "Store_Icon_5";
        case EShopType::WeaponGetChance:
            return "Store_Icon_6";
        case EShopType::BoxAppearChance:
            return "Store_Icon_7";
        case EShopType::BoxGoldAdd:
            return "Store_Icon_8";
        case EShopType::BoxGoldHitChance:
            return "Store_Icon_9";
        case EShopType::AutoBoxChance:
            return "Store_Icon_10";
        case EShopType::MineGetAdd:
            return "Store_Icon_11";
        case EShopType::MazeGetAdd:
            return "Store_Icon_12";
        case EShopType::MineTimeMinus:
            return "Store_Icon_13";
        case EShopType::MazeTimeMinus:
            return "Store_Icon_14";
        case EShopType::OffStageSpeed:
            return "Store_Icon_15";
        default:
            return nullptr;
    }
}

std::optional<float> Item::ValueOf(EShopType type, const AbilityData& a) {
    // An empty result means an unknown type, which is different from a known boost whose total is
    // still 0. The two ticket getters are cast so that every type gives a float.
    switch (type) {
        case EShopType::FastRatio:
            return a.GetGameSpeedUp();
        case EShopType::StagePassChance_1:
            return a.GetStageJumpChance_1();
        case EShopType::StagePassChance_5:
            return a.GetStageJumpChance_5();
        case EShopType::StagePassChance_10:
            return a.GetStageJumpChance_10();
        case EShopType::GoldDrop:
            return a.GetGoldGetRate();
        case EShopType::SoulDrop:
            return a.GetSoulGetRate();
        case EShopType::SoulBonus:
            return a.GetSoulBonusRate();
        case EShopType::WeaponGetChance:
            return a.GetExhibitionGetRate();
        case EShopType::BoxAppearChance:
            return a.GetTresureBoxChance();
        case EShopType::BoxGoldAdd:
            return a.GetGoldBoxRate();
        case EShopType::BoxGoldHitChance:
            return a.GetGoldBoxJackpotChance();
        case EShopType::AutoBoxChance:
            return a.GetBoxAutoGetChance();
        case EShopType::MineGetAdd:
            return a.GetMineObsidianRate();
        case EShopType::MazeGetAdd:
            return a.GetMazePointRate();
        case EShopType::MineTimeMinus:
            return static_cast<float>(a.GetMineTicketReduceRate());
        case EShopType::MazeTimeMinus:
            return static_cast<float>(a.GetMazeTicketReduceRate());
        case EShopType::OffStageSpeed:
            return a.GetOfflineStageRate();
        default:
            return std::nullopt;
    }
}

std::optional<Item::Effect> Item::EffectOf(EShopType type, float v, float p) {
    Effect e;
    // Here `v` is the present total and `p` what one more level adds. The case decides both the
    // rounding and whether the float or the whole-number fields are filled.
    switch (type) {
        case EShopType::FastRatio:
        case EShopType::BoxGoldAdd:
            // Kept unrounded: a total of 1.5 with a step of 0.25 gives 1.5 and 1.75.
            e.isFloat = true;
            e.current = v;
            e.next = v + p;
            return e;
        case EShopType::MineTimeMinus:
            e.currentInt = R(v);
            // The sum is rounded, not its parts: 1.4 and a step of 1.4 show as 1 and then 3, since
            // 2.8 rounds to 3.
            e.nextInt = R(v + p);
            return e;
        case EShopType::MazeTimeMinus:
            e.currentInt = R(v);
            // Here each part is rounded before adding, so 1.4 and a step of 1.4 show as 1 and then
            // 2. The saturating add stops at the integer limit and does not wrap.
            e.nextInt = engine::num::SaturatingAdd(e.currentInt, R(p));
            return e;
        default:
            if (!IconOf(type)) return std::nullopt;
            // A percent: the float is scaled before it is rounded.
            e.currentInt = R(v * 100.0f);
            // A total of 0.25 with a step of 0.05 gives 25 and 30. Rounded without the scaling,
            // both would become 0.
            e.nextInt = engine::num::SaturatingAdd(e.currentInt, R(p * 100.0f));
            return e;
    }
}

float Item::LineSpacingOf(EShopType type, bool english) {
    // The choice works on the enum's numbers, so renumbering the types changes it. Type 7 gets 0.8
    // in English and 1.1 elsewhere, type 11 gets 0.8 in both, and type 12 gets 1.1 in both.
    const auto t = static_cast<int32_t>(type);
    const bool tight =
        english ? (t >= 7 && t <= 11) || t == 13 || (t >= 15 && t <= 17) : t == 11 || (t >= 15 && t <= 17);
    return tight ? 0.8f : 1.1f;
}

// ---- the card

GameData* Item::_gameData = nullptr;
// Shared by all cards, and null until the first card's Awake.
AbilityData* Item::_abilityData = nullptr;

void Item::Awake() {
    // Taken again by every new card: a world reset replaces the instance.
    _gameData = &GameData::Instance();
    // Belongs to the game data just taken, so the two pointers must be renewed together.
    _abilityData = &_gameData->pAbilityData();
    SceneObject* root = gameObject();
    _gbj = root;
    _rt = root->GetComponent<engine::RectTransform>();
    _imgIcon = tp::FindComponent<engine::Image>(root, "Icon");
    _sliderLevel = tp::FindComponent<engine::Slider>(root, "LevelBar");
    _imgLevelFill = tp::FindComponent<engine::Image>(root, "LevelBar/Fill");
    _textLevel = tp::FindComponent<engine::Text>(root, "Level");
    _textDesc = tp::FindComponent<engine::Text>(root, "Desc");
    _gbjBtnPurchase = root->Find("BtnPurchase");
    _textPrice = tp::FindComponent<engine::Text>(root, "BtnPurchase/Text");
    _gbjMax = root->Find("Max");
    if (auto* t = tp::FindComponent<engine::Text>(root, "Max/Text"))
        t->SetText(TableManager::GetString(kTextMax));
    _gbjNeedLevel = root->Find("NeedLevel");
    _textNeedLevel = tp::FindComponent<engine::Text>(root, "NeedLevel/Text");
    // The button is a child of this card's own object, and the handler uses the card through a
    // plain `this`.
    tp::BindClick(_gbjBtnPurchase.Get(), [this] { OnBtnPurchase(); });
}

void Item::Refresh() {
    // Does nothing until Init has given a row and Awake has set the shared pointers.
    if (!_tableInfo || !_gameData || !_abilityData) return;
    const Row& row = *_tableInfo;
    // The picture is replaced only when a sprite is found; otherwise the card keeps the one it
    // has.
    if (const char* icon = IconOf(row._type))
        if (ResourceManager* resources = ResourceManager::Instance())
            if (auto sprite = resources->GetSprite_ShopIcon(icon); sprite && _imgIcon)
                _imgIcon->SetSprite(std::move(sprite));

    const int32_t level = _abilityData->GetShopItemLevel(row._key);
    // A row without levels is full from the start.
    const bool atMax = level >= row._max_lv;
    // The test avoids dividing by a maximum of 0. Level 5 of 20 fills 0.25 of the bar; a level
    // above the maximum, such as 25 of 20, gives 1.25 and is cut to 1 by the clamp.
    const float fill = row._max_lv > 0 ? static_cast<float>(level) / static_cast<float>(row._max_lv) : 1.0f;
    if (auto* s = _sliderLevel.Get()) s->SetValueWithoutNotify(std::clamp(fill, 0.0f, 1.0f));
    if (auto* img = _imgLevelFill.Get()) img->SetColor(atMax ? kColorMax : kColorBelowMax);
    if (auto* t = _textLevel.Get())
        t->SetText(shop_pages::Fill(std::string("LV.{0} / {1}"), level, row._max_lv));

    // The account level is tested first, so a locked row shows the level it needs even when its
    // boost is already full.
    if (_gameData->GetAccountLevel() < row._buy_condition_lv) {
        SetShown(_gbjBtnPurchase.Get(), false);
        SetShown(_gbjMax.Get(), false);
        SetShown(_gbjNeedLevel.Get(), true);
        if (auto* t = _textNeedLevel.Get())
            t->SetText(TableManager::GetString(kTextNeedLevel, row._buy_condition_lv));
    } else if (!atMax) {
        // The price is worked out from the present level, so it is that of the next step and
        // changes after each purchase.
        SetShown(_gbjBtnPurchase.Get(), true);
        SetShown(_gbjMax.Get(), false);
        SetShown(_gbjNeedLevel.Get(), false);
        if (auto* t = _textPrice.Get())
            t->SetText(
                BigIntegerUtils::ConvertToUserAssetString(tables::FunctionalityPrice(row, level), false));
    } else {
        SetShown(_gbjBtnPurchase.Get(), false);
        SetShown(_gbjMax.Get(), true);
        SetShown(_gbjNeedLevel.Get(), false);
    }

    if (auto* t = _textDesc.Get()) {
        // Cleared first, so that a type without a value or an effect leaves the text blank and
        // does not keep an earlier one.
        t->SetText("");
        const auto v = ValueOf(row._type, *_abilityData);
        // The second shop parameter is what one level adds to the boost.
        const auto e = v ? EffectOf(row._type, *v, row._shop_params[1]) : std::nullopt;
        // A full card uses the text with one value, since there is no next level to name. Float
        // and whole-number effects are passed apart so that the format gets the type meant for it.
        if (e && e->isFloat)
            t->SetText(atMax ? TableManager::GetString(row._ex_max, e->current)
                             : TableManager::GetString(row._ex, e->current, e->next));
        else if (e)
            t->SetText(atMax ? TableManager::GetString(row._ex_max, e->currentInt)
                             : TableManager::GetString(row._ex, e->currentInt, e->nextInt));
        t->SetLineSpacing(LineSpacingOf(row._type, TableManager::pLanguageType() == ELanguage::English));
    }
}

void Item::OnBtnPurchase() {
    shop_pages::PlayButtonSound();
    if (!_tableInfo || !_gameData || !_abilityData) return;
    const Row& row = *_tableInfo;
    GameData& game = *_gameData;
    // No message here: the card already shows the needed level in place of the button.
    if (game.GetAccountLevel() < row._buy_condition_lv) return;
    const int32_t level = _abilityData->GetShopItemLevel(row._key);
    // A boost may not rise above the account level: going from 5 to 6 needs account level 6. The
    // sum is made in 64 bits, so adding 1 cannot overflow.
    if (game.GetAccountLevel() < int64_t{level} + 1) {
        Toast(kTextLevelTooLow);
        return;
    }
    // Fixed at the press and carried into the answer, so the amount checked here is the amount
    // taken later, even if the level has changed meanwhile.
    const int64_t cost = tables::FunctionalityPrice(row, level);
    if (game.GetGem() < cost) {
        Toast(kTextNoGems);
        return;
    }
    WebClient* client = WebClient::Instance();
    if (!client) return;
    // The answer may come after the card is gone, so the callback holds a reference it can test
    // and not a plain `this`.
    engine::Ref<Item> self(this);
    const int32_t key = row._key;
    client->AddLevelFunctionality(key, [self, key, cost](bool ok) {
        // A refused or failed request leaves gems, level and card untouched.
        if (!ok) return;
        // Fetched anew rather than through the card's pointer, because the instance may have been
        // replaced while the request was running.
        GameData& g = GameData::Instance();
        // Taken from the balance at the time of the answer, not from the one seen at the press.
        g.SetGem(engine::num::SaturatingSub(g.GetGem(), cost));
        // The level sent with the event is the player's current stage, not the level of the boost.
        engine::services::Analytics::LogEvent("spend_virtual_currency",
                                              {{"virtual_currency_name", std::string("Gem")},
                                               {"value", cost},
                                               {"source", std::string("AddLevelFunctionality")},
                                               {"level", static_cast<int64_t>(g.GetStageCur())}});
        // The row again by key: a table reload may have replaced the card's.
        g.pAbilityData().AddShopItemLevel(_128_shop_Functionality::GetItem(key));
        // Comes last so that the card shows the new level and price. Gems and level are booked
        // even when the card no longer exists.
        if (Item* card = self.Get()) card->Refresh();
    });
}

// ---- the page

void UICom_Shop_Functional::Awake() {
    SceneObject* root = gameObject();
    _textTitle = tp::FindComponent<engine::Text>(root, "Title");
    for (size_t i = 0; i < kAssets; ++i) _gbjAssets[i] = root->Find("Asset" + std::to_string(i));
    // Only the first display gets a picture, that of gems; OnEnable hides the others.
    if (auto* icon = tp::FindComponent<engine::Image>(_gbjAssets[0].Get(), "Icon"))
        if (auto sprite =
                InGameUtil::ResourceManageHelper::GetResourceHelperStr(Table_Enums::EItemType::Gem, 0)._icon)
            icon->SetSprite(std::move(sprite));
    _rtItems = tp::FindComponent<engine::RectTransform>(root, "Items/List/Content");
    SceneObject* content = _rtItems ? _rtItems->gameObject() : nullptr;
    // Without the list's content there is nowhere to put cards, and the page stays empty.
    if (!content) return;
    for (const auto* row : _128_shop_Functionality::_list()) {
        // Rows not in use get no card at all, so a change of that flag shows only on a page built
        // afterwards.
        if (!row || !row->_use) continue;
        SceneObject* o = engine::resources::Instantiate(Item::kTemplatePath, content);
        auto* card = o ? o->GetComponent<Item>() : nullptr;
        if (!card) continue;
        o->SetActive(true);
        ScriptExtensions::ResetTransformUnder(o, content);
        // Has to happen before the sort below, which reads each card's row without testing it.
        card->Init(row);
        _items.emplace_back(card);
    }
    // Stable, so rows with the same order number stay in table order.
    std::stable_sort(_items.begin(), _items.end(), [](const auto& a, const auto& b) {
        return a->pTableInfo()->_order < b->pTableInfo()->_order;
    });
    float y = 0;
    for (auto& card : _items) {
        // Brings the child order under the content in line with the sorted list.
        card->gameObject()->SetAsLastSibling();
        tp::PlaceRow(card->gameObject(), {0, -y});
        y += kCard.y + kCardGap;
    }
    // The height covers all rows and the gap after the last: three cards sit at 0, -138 and -276,
    // and the content is 414 high.
    _rtItems->SetSizeDelta({_rtItems->sizeDelta().x, y});
}

void UICom_Shop_Functional::OnEnable() {
    // Texts are read at each show and not once in Awake, so the page picks up whatever the string
    // table holds then.
    if (auto* t = _textTitle.Get()) t->SetText(TableManager::GetString(kTextTitle));
    for (auto& asset : _gbjAssets) SetShown(asset.Get(), false);
    SetShown(_gbjAssets[0].Get(), true);
    Refresh_Asset();
    Refresh();
}

void UICom_Shop_Functional::Update() {
    // Read every frame, so gems gained or spent elsewhere appear without an event.
    Refresh_Asset();
}

void UICom_Shop_Functional::Refresh_Asset() {
    if (auto* t = tp::FindComponent<engine::Text>(_gbjAssets[0].Get(), "Text"))
        t->SetText(BigIntegerUtils::ConvertToUserAssetString(GameData::Instance().GetGem()));
}

void UICom_Shop_Functional::Refresh() {
    // A reference whose card is gone gives null and is passed over.
    for (auto& card : _items)
        if (Item* c = card.Get()) c->Refresh();
}
