/*
 * Builds the tournament shop panel and its offer cards, shows the offers held in PVPData and sends
 * purchases to the server. Both templates are registered during static initialization; the Awake
 * of the panel and of the card then look up their parts by child name, so a name must change in
 * the template and in Awake together. The panel's Refresh hands the offers to cards, and a card
 * passes its buy click back to OnBtnBuyItem. Points and offers live in GameData: the purchase
 * reply changes them there, and Update notices new points by comparing them with the last value
 * shown.
 */
#include "pvp/UIPanel_PVP_KnockoutStage_Shop.h"

#include <cmath>
#include <string>

#include "core/BigIntegerUtils.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/ScriptExtensions.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Num.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "pvp/LeagueScreenParts.h"
#include "pvp/PVPData.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Shared.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_142_PVP_KnockoutStage_Shop.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

namespace tp = template_parts;
using engine::SceneObject;
using league_ui::SetActive;
using league_ui::SetText;
using league_ui::Short;
using league_ui::Sound;
using Table_Enums::EItemType;

namespace {

constexpr engine::Vec2 kItemSize{310, 200};
constexpr float kItemGapY = 12.0f;

void PlaySFX(SoundManager::ESFX sfx) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(sfx);
}

// Two offers a row, from the top of the list.
engine::Vec2 ItemPosition(size_t i) {
    // The columns lie 16 apart and i / 2 is a whole row number. Offer 3 gets x = 155 + 8 = 163 and
    // y = -1 * 212 - 100 = -312; offer 2 gets the same y with x = -163.
    const float x = i % 2 == 0 ? -kItemSize.x / 2 - 8 : kItemSize.x / 2 + 8;
    return {x, -static_cast<float>(i / 2) * (kItemSize.y + kItemGapY) - kItemSize.y / 2};
}

void ItemTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta(kItemSize);
    root.AddComponent<engine::Image>()->SetColor({0.22f, 0.23f, 0.3f, 1});
    tp::Label(&root, "Name", {290, 32}, {0, 75}, 22);
    tp::Picture(&root, "Icon", {1, 1, 1, 1}, {80, 80}, {-90, -10})->SetRaycastTarget(false);
    tp::Label(&root, "Desc", {170, 64}, {60, 24}, 15)
        ->SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
    tp::Label(&root, "Count", {170, 28}, {60, -22}, 20);
    // The button and the SoldOut label below occupy the same place, so the card's Refresh must
    // show exactly one of them.
    tp::TextButton(&root, "BtnBuy", {60, -68}, {160, 44});
    tp::Label(&root, "SoldOut", {160, 44}, {60, -68}, 22)->SetText(captions::Text(captions::kSoldOutCaps));
    // Added after the children, because its Awake looks them up by name.
    root.AddComponent<UICom_PVP_KnockoutStage_Shop_Item>();
}

void ShopTemplate(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0.06f, 0.07f, 0.11f, 0.96f}, {720, 1280})->rectTransform());
    tp::Label(&root, "Title", {400, 50}, {0, 580}, 32)->SetText(captions::Text(captions::kTournamentShop));
    auto* point = tp::Label(&root, "TextPoint", {320, 44}, {320, 500}, 26, engine::TextAnchor::MiddleRight);
    // With the pivot on the right edge the text's position marks its right end, which lets Update
    // place the icon by subtracting the text's width.
    point->rectTransform()->SetPivot({1, 0.5f});
    auto* icon = tp::Picture(&root, "PointIcon", {0.95f, 0.75f, 0.25f, 1}, {40, 40}, {0, 500});
    icon->SetRaycastTarget(false);
    icon->rectTransform()->SetPivot({1, 0.5f});
    tp::Picture(&root, "RemainTimeIcon", {0.6f, 0.8f, 1, 1}, {36, 36}, {-290, 500})->SetRaycastTarget(false);
    tp::Label(&root, "TextRemainTime", {240, 44}, {-140, 500}, 26);
    auto* items = tp::Rect(&root, "Items", {660, 860}, {0, 20});
    SceneObject* first =
        engine::resources::Instantiate(UICom_PVP_KnockoutStage_Shop_Item::kTemplatePath, items->gameObject());
    // The panel's Awake finds this first card by the path Items/ItemTemplate and uses it as an
    // ordinary card, not just as a pattern.
    if (first) first->SetName("ItemTemplate");
    tp::SetButtonText(tp::TextButton(&root, "BtnClose", {0, -560}, {220, 80}), captions::kClose);
    root.AddComponent<UIPanel_PVP_KnockoutStage_Shop>();
}

// The comma expression runs both registrations while the constant is initialized; its value is
// simply the final true.
const bool kRegistered =
    (engine::resources::RegisterTemplate(UICom_PVP_KnockoutStage_Shop_Item::kTemplatePath, ItemTemplate),
     engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::PVP_Knockout_Shop),
                                         ShopTemplate),
     true);

// The first display row of that goods type in file order, or none.
const _142_PVP_KnockoutStage_Shop::Values* DisplayRow(int32_t itemType) {
    // Null rows are skipped. A goods type without a row gives nullptr, and the card then shows an
    // empty description.
    for (const auto* row : _142_PVP_KnockoutStage_Shop::_list())
        if (row && row->_goods_type == itemType) return row;
    return nullptr;
}

// Both ends are included, so the test relies on the ten normal weapon types having consecutive
// values.
bool IsNormalWeapon(int32_t itemType) {
    return itemType >= static_cast<int32_t>(EItemType::Weapon_Nor_1) &&
           itemType <= static_cast<int32_t>(EItemType::Weapon_Nor_10);
}

}  // namespace

// --- offer view

void UICom_PVP_KnockoutStage_Shop_Item::Awake() {
    SceneObject* root = gameObject();
    _text_name = tp::FindComponent<engine::Text>(root, "Name");
    _text_desc = tp::FindComponent<engine::Text>(root, "Desc");
    _img_icon = tp::FindComponent<engine::Image>(root, "Icon");
    _text_count = tp::FindComponent<engine::Text>(root, "Count");
    _go_btn_buy = root->Find("BtnBuy");
    _text_price = tp::FindComponent<engine::Text>(root, "BtnBuy/Text");
    _go_sold_out = root->Find("SoldOut");
    tp::BindClick(_go_btn_buy.Get(), [this] { OnBtnBuy(); });
}

// Called again whenever the card is reused: it replaces both the copied offer and the callback
// before drawing.
void UICom_PVP_KnockoutStage_Shop_Item::Init(
    const KnockoutStageShopItem& shopItem, std::function<void(UICom_PVP_KnockoutStage_Shop_Item*)> onBtnBuy) {
    _shopItem = shopItem;
    _onBtnBuy = std::move(onBtnBuy);
    Refresh();
}

// Changes only this card's copy. The record in PVPData is marked separately, and the caller must
// call Refresh to redraw.
void UICom_PVP_KnockoutStage_Shop_Item::MarkSoldOut() {
    if (_shopItem) _shopItem->is_sold_out = 1;
}

void UICom_PVP_KnockoutStage_Shop_Item::Refresh() {
    if (!_shopItem) return;
    const KnockoutStageShopItem& item = *_shopItem;
    const auto type = static_cast<EItemType>(item.item_type);
    const auto* row = DisplayRow(item.item_type);
    SetText(_text_name, knockout_ui::Fmt("{0} x {1}", TableManager::GetItemTypeName(type), item.item_count));
    SetText(_text_desc, row ? TableManager::GetString(row->_ex) : std::string());
    if (auto* icon = _img_icon.Get()) {
        const ResourceManager* resources = ResourceManager::Instance();
        icon->SetSprite(resources ? resources->GetSprite_ItemType_Large(type) : nullptr);
        // Both branches set a size because a reused card may still have that of its previous
        // offer.
        if (IsNormalWeapon(item.item_type))
            icon->rectTransform()->SetSizeDelta({kWeaponIconSize, kWeaponIconSize});
        else
            icon->SetNativeSize();
    }
    SetText(_text_count, BigIntegerUtils::ConvertToUserAssetString(item.item_count));
    const bool soldOut = item.is_sold_out != 0;
    SetActive(_go_btn_buy, !soldOut);
    SetActive(_go_sold_out, soldOut);
    if (!soldOut) SetText(_text_price, BigIntegerUtils::ConvertToUserAssetString(item.need_score));
}

// Before the first Init there is no offer, so a click only makes a sound. Otherwise the card
// decides nothing itself: the panel checks the points.
void UICom_PVP_KnockoutStage_Shop_Item::OnBtnBuy() {
    if (!_shopItem) {
        Sound();
        return;
    }
    PlaySFX(SoundManager::ESFX::Buy_Button);
    if (_onBtnBuy) _onBtnBuy(this);
}

// --- shop

void UIPanel_PVP_KnockoutStage_Shop::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::PVP_Knockout_Shop;
    _isFade = false;
    SceneObject* root = gameObject();
    _itemsParent = root->Find("Items");
    _itemTemplate = root->Find("Items/ItemTemplate");
    if (SceneObject* t = _itemTemplate.Get()) {
        t->SetActive(false);
        // The template card becomes the first pooled entry. It is inactive, so ActivedItem hands
        // it out before creating another.
        if (auto* view = t->GetComponent<UICom_PVP_KnockoutStage_Shop_Item>()) _items.emplace_back(view);
    }
    _text_point = tp::FindComponent<engine::Text>(root, "TextPoint");
    _rt_point_text = engine::RectTransform::Of(root->Find("TextPoint"));
    _rt_point_icon = engine::RectTransform::Of(root->Find("PointIcon"));
    _text_remain_time = tp::FindComponent<engine::Text>(root, "TextRemainTime");
    tp::BindClick(root->Find("BtnClose"), [this] { OnBtnClose(); });
}

bool UIPanel_PVP_KnockoutStage_Shop::Show() {
    const bool shown = UIPanel_Base::Show();
    if (IsShow()) Refresh();
    return shown;
}

// Returns the first inactive card, or a new one when all are in use. Activating the card is what
// claims it, so repeated calls give different cards. The result is null when the container is gone
// or no card can be made.
UICom_PVP_KnockoutStage_Shop_Item* UIPanel_PVP_KnockoutStage_Shop::ActivedItem() {
    for (auto& ref : _items)
        if (auto* view = ref.Get(); view && !view->gameObject()->activeSelf()) {
            view->gameObject()->SetActive(true);
            return view;
        }
    SceneObject* parent = _itemsParent.Get();
    if (!parent) return nullptr;
    SceneObject* made =
        engine::resources::Instantiate(UICom_PVP_KnockoutStage_Shop_Item::kTemplatePath, parent);
    auto* view = made ? made->GetComponent<UICom_PVP_KnockoutStage_Shop_Item>() : nullptr;
    if (!view) {
        // An object without the card component is of no use to the pool, so it is removed rather
        // than left under the container.
        if (made) engine::DestroyImmediate(made);
        return nullptr;
    }
    // The number is the pool size before adding: with only the template card in the pool, the
    // first card made is Item_1.
    made->SetName("Item_" + std::to_string(_items.size()));
    made->SetActive(true);
    ScriptExtensions::ResetTransformUnder(made, parent);
    _items.emplace_back(view);
    return view;
}

void UIPanel_PVP_KnockoutStage_Shop::Refresh() {
    // All cards are released first because ActivedItem picks inactive ones. Three offers on the
    // first call use the template card and create Item_1 and Item_2; a later call with two offers
    // leaves Item_2 hidden.
    for (auto& ref : _items)
        if (auto* view = ref.Get()) view->gameObject()->SetActive(false);
    const auto& offers = GameData::Instance().pPVPData().pShopItems();
    for (size_t i = 0; i < offers.size(); ++i) {
        UICom_PVP_KnockoutStage_Shop_Item* view = ActivedItem();
        if (!view) break;
        tp::PlaceRow(view->gameObject(), ItemPosition(i));
        engine::RectTransform::Ensure(view->gameObject())->SetSizeDelta(kItemSize);
        view->Init(offers[i], [this](UICom_PVP_KnockoutStage_Shop_Item* item) { OnBtnBuyItem(item); });
    }
    // The largest int32 value makes the next real time count as smaller, so the direct Update call
    // writes the countdown at once and also ends the stop at zero after a day change.
    _remainTime = kRemainAfterRefresh;
    Update();
}

void UIPanel_PVP_KnockoutStage_Shop::Update() {
    GameData& game = GameData::Instance();
    const int32_t t = engine::num::TruncToInt32(game.pRemainTimeOfToday());
    // Whole seconds are compared, so the label is not rewritten on each call. A smaller value is
    // the normal countdown and any rise counts as a new day: going from 5 to 86399 shows zeros.
    // After that _remainTime is 0, neither branch accepts a positive time, and the zeros stay
    // until Refresh.
    if (t != _remainTime) {
        if (t < _remainTime) {
            _remainTime = t;
            SetText(_text_remain_time, TimeUtils::GetRemainTimeString_7(t));
        } else if (_remainTime > 0) {
            // The day turned: the list on show is yesterday's until it is fetched again.
            _remainTime = 0;
            SetText(_text_remain_time, "00 : 00 : 00");
        }
    }
    const int64_t points = game._knockout_stage_info.current_score;
    // _point starts at -1, so a score of 0 is also written the first time.
    if (points != _point) {
        _point = points;
        if (auto* text = _text_point.Get()) {
            // The text must be set before preferredWidth is read below, or the icon would be
            // placed by the old width. With the text at x = 320 and a width of 100, the icon goes
            // to 320 - 100 - 5 = 215.
            text->SetText(TableManager::GetString(kTextPoints, points));
            if (auto* icon = _rt_point_icon.Get(); icon && _rt_point_text)
                icon->SetAnchoredPosition({_rt_point_text->anchoredPosition().x - text->preferredWidth() - 5,
                                           icon->anchoredPosition().y});
        }
    }
}

void UIPanel_PVP_KnockoutStage_Shop::OnBtnBuyItem(UICom_PVP_KnockoutStage_Shop_Item* item) {
    if (!item || !item->pShopItem()) return;
    // Copied by value because the reply arrives later, when the card may already hold another
    // offer.
    const KnockoutStageShopItem offer = *item->pShopItem();
    // A score equal to the price is enough: 500 points can buy an offer that costs 500.
    if (GameData::Instance()._knockout_stage_info.current_score < offer.need_score) {
        Sound();
        knockout_ui::Toast(kTextTooFewPoints, UIPanel_SimpleMsg::ShowPosition::Middle);
        return;
    }
    WebClient* client = WebClient::Instance();
    if (!client) return;
    // The panel or the card may be gone when the reply comes, so the callback holds references and
    // tests them before use.
    engine::Ref<UIPanel_PVP_KnockoutStage_Shop> self(this);
    engine::Ref<UICom_PVP_KnockoutStage_Shop_Item> view(item);
    client->PvpKnockoutStage_Shop_Buy(offer.item_type, offer.item_count, [self, view, offer](int32_t status) {
        GameData& game = GameData::Instance();
        if (status == 1) {
            KnockoutStageInformation& info = game._knockout_stage_info;
            // With 500 points and a price of 120 this leaves 380; Update then sees the difference
            // and rewrites the label.
            info.current_score = engine::num::WrapSub(info.current_score, offer.need_score);
            game.TakeReward(static_cast<EItemType>(offer.item_type), offer.item_count);
            // The list's own record by its id: a re-fetch may have replaced the list meanwhile.
            for (auto& held : game.pPVPData().pShopItems())
                if (held.id == offer.id) held.is_sold_out = 1;
            // Sent after score, reward and list are updated, so that listeners read the finished
            // state.
            ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnPVPKnockoutStageUpdate());
            if (auto* v = view.Get()) {
                // A Refresh during the request may have given this card another offer, which must
                // not be marked as sold out.
                if (v->pShopItem() && v->pShopItem()->id == offer.id) v->MarkSoldOut();
                v->Refresh();
            }
            return;
        }
        // Any other status ends here with points, rewards and offers unchanged.
        if (status != kListChanged) return;
        // Set before the request, since a list that is neither empty nor flagged would not be
        // fetched again.
        game.pPVPData().pIsMustRequestShopItems(true);
        WebClient* web = WebClient::Instance();
        if (!web) return;
        web->PvpKnockoutStage_Shop_Get([self](bool ok) {
            if (!ok) return;
            if (UIManager* ui = UIManager::Instance())
                ui->ShowMessageBox(TableManager::GetString(kTextListChanged), EMessageBoxType::OK);
            // The message appears even if the panel is gone; only the redraw needs it.
            if (auto* shop = self.Get()) shop->Refresh();
        });
    });
}

void UIPanel_PVP_KnockoutStage_Shop::OnBtnClose() {
    // A moved-from std::function has no guaranteed content, hence the explicit clear. Clearing
    // before the call also keeps a new callback that the action itself may store in _eventHide.
    if (auto action = std::move(_eventHide)) {
        _eventHide = nullptr;
        action();
    }
    Sound();
    Hide(false);
}

// Leaves _eventHide set, so a later press of the close button can still run it.
bool UIPanel_PVP_KnockoutStage_Shop::HideByBackButton() {
    Hide(false);
    return true;
}
