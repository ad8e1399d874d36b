/*
 * Shows the maze shop's slots and carries out purchases and restocks. Refresh hands each slot of
 * MazeData to a pooled slot view, and Update follows the restock countdown, the maze points and
 * the video cooldown, redrawing just what has changed. A purchase runs in the slot view itself: it
 * checks the points, sends the request and, on success, books price and goods in GameData and
 * redraws itself as sold out. A restock goes through the panel, free once the countdown has run
 * out and otherwise for gems after a confirmation, and ends in a new Refresh.
 */
#include "modes/maze/UIPanel_Maze_Shop.h"

#include <string>

#include "ads/RewardVideoFlow.h"
#include "core/EAssetType.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/platform/Analytics.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/maze/UIPanel_Maze_List.h"
#include "net/WebClient.h"
#include "quests/MissionData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_126_maze_shop.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;
using Table_Enums::EItemType;
namespace tp = template_parts;

namespace {

constexpr int32_t kTextTooFewPoints = 99101494;
constexpr int32_t kTextTooFewGems = 99101463;
constexpr int32_t kTextReInit = 99101470;
constexpr int32_t kTextReInitTitle = 99101477;
constexpr int32_t kTextNoCoolDown = 99102398;
constexpr int32_t kTextFree = 99101608;
constexpr engine::Color kBack{0.1f, 0.1f, 0.14f, 0.92f};
// SlotPosition has four rows of two, so seven slots fit without two sharing a place. Refresh
// ignores slots beyond this number.
constexpr size_t kMostSlots = 7;

void Sound(SoundManager::ESFX sfx) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(sfx);
}
void Click() {
    Sound(SoundManager::ESFX::BtnCommon);
}
// Does nothing for an empty Ref or an object already in that state, which lets Init and Update
// call it without checks.
void SetActive(const engine::Ref<SceneObject>& o, bool active) {
    if (SceneObject* g = o.Get(); g && g->activeSelf() != active) g->SetActive(active);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (auto* text = t.Get()) text->SetText(s);
}
void Toast(int32_t key) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowSimpleErrorMsg(TableManager::GetString(key));
}

// Slot views two to a row below the refresh line; the buy buttons keep clear of the
// maker's anvil, which the main screen keeps over every panel's right edge.
engine::Vec2 SlotPosition(size_t i) {
    // Even indices go left and odd ones right, and i / 2 picks the row. Slot 3 gets x = 160 and
    // row 1, y = -80; slot 6 gets x = -160 and row 3, y = -430. The modulo keeps the index inside
    // the table for any i.
    static constexpr float kRows[4] = {200, -80, -255, -430};
    return {i % 2 == 0 ? -160.0f : 160.0f, kRows[(i / 2) % 4]};
}

// UICom_Maze_Shop_Item::Awake finds its parts by these names. BtnBuy and SoldOut lie on the same
// spot, and Init leaves one of them visible.
void SlotTemplate(SceneObject& root) {
    tp::Picture(&root, "Back", {0.24f, 0.24f, 0.3f, 1}, {300, 165});
    tp::Label(&root, "Name", {280, 32}, {0, 62}, 24);
    tp::Label(&root, "Desc", {280, 28}, {0, 34}, 16);
    auto* icon = tp::Picture(&root, "Icon", {1, 1, 1, 1}, {56, 56}, {-100, -5});
    // The icon is decoration and shouldn't take part in hit testing.
    icon->SetRaycastTarget(false);
    tp::Label(&root, "Count", {100, 36}, {30, -5}, 24);
    tp::TextButton(&root, "BtnBuy", {0, -55}, {190, 44});
    tp::Label(&root, "SoldOut", {190, 44}, {0, -55}, 24)->SetText(captions::Text(captions::kSoldOutCaps));
    root.AddComponent<UICom_Maze_Shop_Item>();
}

void ShopTemplate(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", kBack, {0, 0})->rectTransform());
    tp::SetButtonText(tp::TextButton(&root, "BtnClose", {280, 580}, {100, 70}), "X");
    tp::SetButtonText(tp::TextButton(&root, "BtnList", {-240, 580}, {200, 70}), captions::kMazeCaps);
    // Right pivots on label and icon are what DrawMazePoint needs to set the icon just left of the
    // text.
    auto* point = tp::Label(&root, "MazePoint", {320, 44}, {320, 500}, 26, engine::TextAnchor::MiddleRight);
    point->rectTransform()->SetPivot({1, 0.5f});
    auto* icon = tp::Picture(&root, "MazePointIcon", {0.95f, 0.8f, 0.3f, 1}, {40, 40}, {0, 500});
    icon->rectTransform()->SetPivot({1, 0.5f});
    BuildMazeTicketView(&root, {0, 410});
    auto* title = tp::Picture(&root, "RemainTimeTitle", {0.6f, 0.8f, 1, 1}, {36, 36}, {-270, 320});
    title->SetRaycastTarget(false);
    tp::Label(&root, "RemainTime", {260, 44}, {-110, 320}, 26);
    // The paid and the free button occupy the same place; Update shows one or the other depending
    // on the countdown.
    SceneObject* reInit = tp::TextButton(&root, "BtnReInit", {200, 320}, {220, 64});
    (void)reInit;
    tp::TextButton(&root, "BtnReInitFree", {200, 320}, {220, 64});
    tp::Rect(&root, "Items", {660, 840}, {0, 0});
    tp::TextButton(&root, "BtnADReward_RelicStone", {0, -585}, {300, 70});
    root.AddComponent<UIPanel_Maze_Shop>();
}

// Runs during static initialisation, so both templates are known before a panel or slot is
// instantiated by path.
const bool kRegistered =
    (engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Maze_Shop), ShopTemplate),
     engine::resources::RegisterTemplate(UICom_Maze_Shop_Item::kTemplatePath, SlotTemplate), true);

}  // namespace

// --- slot

void UICom_Maze_Shop_Item::Awake() {
    SceneObject* root = gameObject();
    _textName = tp::FindComponent<engine::Text>(root, "Name");
    _textDesc = tp::FindComponent<engine::Text>(root, "Desc");
    _rewardIcon = tp::FindComponent<engine::Image>(root, "Icon");
    _rewardCount = tp::FindComponent<engine::Text>(root, "Count");
    _btnBuys = root->Find("BtnBuy");
    _textNeedPrices = tp::FindComponent<engine::Text>(root, "BtnBuy/Text");
    _textSoldOuts = root->Find("SoldOut");
    tp::BindClick(_btnBuys.Get(), [this] { OnBtn(); });
}

void UICom_Maze_Shop_Item::Init(const MazeData::ShopItem& slot) {
    // The view keeps its own copy of the slot, which OnBtn later reads for key and index.
    _shopItem = slot;
    const auto* row = _126_maze_shop::GetItem(slot._key);
    // An unknown key hides the view. As hidden views count as free, Refresh may take this same one
    // for the next slot and move it there, so the place of the unknown slot stays empty.
    if (!row) {
        engine::log::Error("_126_maze_shop not found, key = " + std::to_string(slot._key));
        gameObject()->SetActive(false);
        return;
    }
    SetText(_textName, TableManager::GetString(row->_name));
    SetText(_textDesc, TableManager::GetString(row->_ex));
    if (auto* icon = _rewardIcon.Get()) {
        const ResourceManager* resources = ResourceManager::Instance();
        auto sprite = resources ? resources->GetSprite_ItemType_Large(row->_goods_type) : nullptr;
        icon->SetSprite(sprite);
        const int32_t type = static_cast<int32_t>(row->_goods_type);
        // Tests an inclusive range of enum values, so it relies on the item types from
        // Weapon_Nor_1 to Weapon_Nor_10 being numbered without foreign types in between.
        const bool weapon = type >= static_cast<int32_t>(EItemType::Weapon_Nor_1) &&
                            type <= static_cast<int32_t>(EItemType::Weapon_Nor_10);
        // Weapon pictures are forced to 120 by 120, and so is an icon without a sprite, which has
        // no native size to take. The rest keep the size of their sprite.
        if (weapon || !sprite)
            icon->rectTransform()->SetSizeDelta({120, 120});
        else
            icon->SetNativeSize();
    }
    SetText(_rewardCount, std::to_string(row->_goods_count));
    SetActive(_btnBuys, !slot._isSoldOut);
    SetActive(_textSoldOuts, slot._isSoldOut);
    // A sold-out slot hides the button that carries the price, so its text can stay as it is.
    if (!slot._isSoldOut) SetText(_textNeedPrices, std::to_string(row->_price));
}

// Each early exit plays the plain click. The purchase sound is kept for a tap that passes the
// checks.
void UICom_Maze_Shop_Item::OnBtn() {
    if (!_shopItem) {
        Click();
        return;
    }
    const auto* row = _126_maze_shop::GetItem(_shopItem->_key);
    if (!row) {
        Click();
        engine::log::Error("_126_maze_shop not found, key = " + std::to_string(_shopItem->_key));
        gameObject()->SetActive(false);
        return;
    }
    // A local check that spares a request the player can't pay for; the points themselves are
    // deducted only in the success callback.
    if (GameData::Instance().GetMazePoint() < row->_price) {
        Click();
        Toast(kTextTooFewPoints);
        return;
    }
    Sound(SoundManager::ESFX::Buy_Button);
    WebClient* client = WebClient::Instance();
    if (!client) return;
    // Copied out of _shopItem because the view may hold another slot by the time the answer
    // arrives.
    const int32_t key = _shopItem->_key, slot = _shopItem->_index;
    client->BuyMazeShopItem(slot, [self = engine::Ref<UICom_Maze_Shop_Item>(this), key, slot](bool ok) {
        if (!ok) return;
        // The row is looked up again by the captured key instead of carrying the pointer through
        // the request.
        const auto* row = _126_maze_shop::GetItem(key);
        if (!row) return;
        GameData& game = GameData::Instance();
        // From here to the event, only GameData is touched, so the purchase is booked even if the
        // shop has been closed or destroyed meanwhile. MarkSoldOut makes the state last: a later
        // Refresh reads it from MazeData.
        game.SetMazePoint(game.GetMazePoint() - row->_price);
        game.pMazeData().MarkSoldOut(slot);
        const int64_t count = row->_goods_count;
        // Doubles as a flag: it stays null for goods outside the cases below, and then no currency
        // event is logged.
        const char* currency = nullptr;
        switch (row->_goods_type) {
            case EItemType::RelicStone:
                // The saturating sum stops at the limit of the number type, where a plain addition
                // could overflow.
                game.SetRelicStone(engine::num::SaturatingAdd(game.GetRelicStone(), count));
                currency = "RelicStone";
                break;
            case EItemType::WeaponStone_1:
                game.SetWeaponStone_1(engine::num::SaturatingAdd(game.GetWeaponStone_1(), count));
                currency = "WeaponStone_1";
                break;
            case EItemType::WeaponStone_2:
                game.SetWeaponStone_2(engine::num::SaturatingAdd(game.GetWeaponStone_2(), count));
                currency = "WeaponStone_2";
                break;
            case EItemType::RelicPoint:
                game.SetRelicPoint(engine::num::SaturatingAdd(game.GetRelicPoint(), count));
                currency = "RelicPoint";
                break;
            case EItemType::Obsidian:
                game.SetObsidian(engine::num::SaturatingAdd(game.GetObsidian(), count));
                currency = "Obsidian";
                break;
            default:
                break;
        }
        if (currency)
            engine::services::Analytics::LogEvent("earn_virtual_currency",
                                                  {{"virtual_currency_name", std::string(currency)},
                                                   {"value", count},
                                                   {"source", std::string("maze_shop")}});
        // Feeds Init the same slot with the sold-out flag set, which swaps the buy button for the
        // label without rebuilding the whole panel.
        if (auto* view = self.Get())
            if (view->_shopItem) view->Init(MazeData::ShopItem(slot, key, true));
    });
}

// --- panel

void UIPanel_Maze_Shop::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Maze_Shop;
    _isFade = false;
    SceneObject* root = gameObject();
    _itemsParent = root->Find("Items");
    _textMazePoint = tp::FindComponent<engine::Text>(root, "MazePoint");
    _rtMazePoint = engine::Ref<engine::RectTransform>(engine::RectTransform::Of(root->Find("MazePoint")));
    _rtMazePointIcon =
        engine::Ref<engine::RectTransform>(engine::RectTransform::Of(root->Find("MazePointIcon")));
    _ticket = tp::FindComponent<UICom_Maze_Ticket>(root, "Ticket");
    _gbjRemainTimeTitle = root->Find("RemainTimeTitle");
    _textRemainTime = tp::FindComponent<engine::Text>(root, "RemainTime");
    _gbjReInit = root->Find("BtnReInit");
    _gbjReInit_Free = root->Find("BtnReInitFree");
    _textNeedGem = tp::FindComponent<engine::Text>(root, "BtnReInit/Text");
    _textADReward_RelicStone = tp::FindComponent<engine::Text>(root, "BtnADReward_RelicStone/Text");
    // The refresh price is written once, here. OnBtnReInit reads the same table value when it
    // charges, so label and price box agree.
    SetText(_textNeedGem, std::to_string(_101_global_value::Value1(kRefreshPriceKey)));
    tp::SetButtonText(_gbjReInit_Free.Get(), TableManager::GetString(kTextFree));
    // Both buttons share one handler, which tells free from paid by the countdown and not by the
    // button pressed.
    tp::BindClick(_gbjReInit.Get(), [this] { OnBtnReInit(); });
    tp::BindClick(_gbjReInit_Free.Get(), [this] { OnBtnReInit(); });
    tp::BindClick(root->Find("BtnADReward_RelicStone"), [this] { OnBtnADReward_RelicStone(); });
    tp::BindClick(root->Find("BtnClose"), [this] { OnBtnCancel(); });
    tp::BindClick(root->Find("BtnList"), [this] { OnBtnList(); });
}

bool UIPanel_Maze_Shop::Show() {
    if (!UIPanel_Base::Show()) return false;
    Refresh();
    return true;
}

// Hands out the first hidden view and makes it visible, creating a new one only when none is free.
// It works as a pool only if the caller has hidden the old views beforehand, as Refresh does.
// Returns null when the template can't be instantiated.
UICom_Maze_Shop_Item* UIPanel_Maze_Shop::ActivedItem() {
    for (auto& item : _items)
        if (auto* view = item.Get(); view && !view->gameObject()->activeSelf()) {
            view->gameObject()->SetActive(true);
            return view;
        }
    SceneObject* o = engine::resources::Instantiate(UICom_Maze_Shop_Item::kTemplatePath, _itemsParent.Get());
    if (!o) return nullptr;
    o->SetName("Slot_" + std::to_string(_items.size()));
    o->SetActive(true);
    auto* view = o->GetComponent<UICom_Maze_Shop_Item>();
    _items.emplace_back(view);
    return view;
}

void UIPanel_Maze_Shop::Refresh() {
    // Returns every view to the pool. With seven views and five slots, the last two simply stay
    // hidden.
    for (auto& item : _items)
        if (auto* view = item.Get()) view->gameObject()->SetActive(false);
    const auto& slots = GameData::Instance().pMazeData().pShopItems();
    for (size_t i = 0; i < slots.size() && i < kMostSlots; ++i)
        if (UICom_Maze_Shop_Item* view = ActivedItem()) {
            auto* rt = engine::RectTransform::Ensure(view->gameObject());
            rt->SetSizeDelta({300, 165});
            // The position is set on each pass, since a pooled view isn't tied to one slot index.
            rt->SetAnchoredPosition(SlotPosition(i));
            view->Init(slots[i]);
        }
    if (auto* ticket = _ticket.Get()) ticket->Refresh();
    // No countdown or balance of zero or more equals -1, so the Update call below redraws all
    // three texts immediately.
    _remainTime = -1;
    _mazePoint = -1;
    _adRewardRemainTime_RelicStone = -1;
    Update();
}

void UIPanel_Maze_Shop::Update() {
    GameData& game = GameData::Instance();
    // The countdown is cut to a whole number, so the block runs once per step and not once per
    // frame. At 0.7 the value is 0, which already counts as free: title and time vanish and the
    // free button replaces the paid one.
    const int32_t t = engine::num::TruncToInt32(game.pMazeData().pShop_RemainTime());
    if (t != _remainTime) {
        _remainTime = t;
        const bool free = t < 1;
        SetActive(_gbjRemainTimeTitle, !free);
        SetText(_textRemainTime, free ? "" : TimeUtils::GetRemainTimeString_7(t));
        SetActive(_gbjReInit, !free);
        SetActive(_gbjReInit_Free, free);
    }
    if (const int64_t points = game.GetMazePoint(); points != _mazePoint) {
        _mazePoint = points;
        DrawMazePoint(_textMazePoint.Get(), _rtMazePointIcon.Get(), points);
    }
    // Same scheme for the video button: below 1 the fixed text appears, otherwise the remaining
    // time.
    const int32_t c = engine::num::TruncToInt32(game.GetADRewardRemainTime_RelicStone());
    if (c != _adRewardRemainTime_RelicStone) {
        _adRewardRemainTime_RelicStone = c;
        SetText(_textADReward_RelicStone,
                c < 1 ? TableManager::GetString(kTextNoCoolDown) : TimeUtils::GetRemainTimeString_9(c));
    }
}

void UIPanel_Maze_Shop::OnBtnReInit() {
    Click();
    // Uses the value Update last drew, so the choice matches the button the player saw.
    if (_remainTime < 1) {
        DoReInit(true);
        return;
    }
    const int64_t price = _101_global_value::Value1(kRefreshPriceKey);
    // Refuses before the box opens, so a player short of gems never gets to confirm.
    if (GameData::Instance().GetGem() < price) {
        Toast(kTextTooFewGems);
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->ShowPriceBox(TableManager::GetString(kTextReInit), TableManager::GetString(kTextReInitTitle),
                     EAssetType::Gem, price, UIPanel_PriceBox::PriceBoxPosition::Middle,
                     [self = engine::Ref<UIPanel_Maze_Shop>(this)](bool confirmed) {
                         // The panel may be gone when the box is answered; then, or on cancel,
                         // nothing is requested.
                         if (auto* shop = self.Get(); shop && confirmed) shop->DoReInit(false);
                     });
}

void UIPanel_Maze_Shop::DoReInit(bool isFree) {
    WebClient* client = WebClient::Instance();
    if (!client) return;
    client->RefreshMazeShopItems(isFree, true, [self = engine::Ref<UIPanel_Maze_Shop>(this)](int32_t result) {
        // Anything but 1 is a failure and leaves shop and mission untouched. Free and paid
        // restocks both count one step for the mission, whether or not the panel still exists; the
        // redraw needs the panel.
        if (result != 1) return;
        GameData::Instance().pMissionData().AddHardMissionProgress(Table_Enums::EQuestType::MazeShop_Reset,
                                                                   1);
        if (auto* shop = self.Get()) shop->Refresh();
    });
}

void UIPanel_Maze_Shop::OnBtnADReward_RelicStone() {
    // Needs no callback for the button's text, because Update polls the cooldown each frame and
    // picks up the change.
    RunRewardVideoFlow(RelicStoneVideo());
}

void UIPanel_Maze_Shop::OnBtnCancel(bool isSound) {
    if (isSound) Click();
    Hide();
}

void UIPanel_Maze_Shop::OnBtnList() {
    Click();
    // This panel is hidden before the lobby opens, so the two are not up together; the lobby's
    // shop button does the same in reverse.
    Hide();
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Maze_List);
}

bool UIPanel_Maze_Shop::HideByBackButton() {
    // Closes without the click sound, unlike a tap on the close button.
    Hide();
    return true;
}
