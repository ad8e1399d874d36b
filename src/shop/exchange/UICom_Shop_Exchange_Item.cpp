/*
 * Builds the template of one exchange line, draws the line for the box row it is given and runs
 * the purchase of that box. Init stores the row and callbacks, then Refresh picks the picture,
 * text and price button by the row's kind, and Tick keeps the two timed boxes current. A press
 * goes through OnBtnPurchase to a Buy method, which tests the balance, asks for confirmation and
 * sends a web request. A successful reply shows the taken panel or a message and then calls
 * Purchased, so the page hears of it. Replies can arrive late, so they hold a Ref to the line and
 * test it first.
 */
#include "shop/exchange/UICom_Shop_Exchange_Item.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/BigIntegerUtils.h"
#include "core/EAssetType.h"
#include "core/ResourceManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "relics/RelicInfo.h"
#include "shop/UICom_Shop_Pages.h"
#include "shop/exchange/ExchangeMotion.h"
#include "shop/exchange/UIPanel_Shop_Exchange_AskBuyRelic.h"
#include "shop/exchange/UIPanel_Shop_Exchange_Taken.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponInfo_Ego.h"

using engine::SceneObject;
using Table_Enums::EItemType;
using Table_Enums::ERandomBoxType;
namespace tp = template_parts;

// Shared by all lines and null until the first Awake, which is why the methods that read it test
// it.
GameData* UICom_Shop_Exchange_Item::_gameData = nullptr;

namespace {

constexpr engine::Color kLineBack{0.17f, 0.17f, 0.23f, 1};
constexpr engine::Color kButtonBack{0.08f, 0.08f, 0.11f, 1};
constexpr engine::Color kInk{0.96f, 0.95f, 0.92f, 1};
// The price buttons and the free button all take this one place, so only one of them should be
// active on a line at a time.
constexpr engine::Vec2 kPriceAt{210, -22}, kPriceSize{200, 72};

// A price button: the currency's icon and the price beside it.
void PriceButton(SceneObject* line, const char* name, EItemType currency) {
    auto* button = tp::AddButton(tp::Picture(line, name, kButtonBack, kPriceSize, kPriceAt))->gameObject();
    auto* icon = tp::Picture(button, "Icon", {1, 1, 1, 1}, {44, 44}, {-68, 0});
    icon->SetRaycastTarget(false);
    // None leaves the icon without a sprite. The relic-piece button is made so, because its icon
    // depends on the box kind and is set in Refresh_Relic.
    if (currency != EItemType::None)
        if (ResourceManager* res = ResourceManager::Instance())
            icon->SetSprite(res->GetSprite_ItemType(currency));
    tp::Label(button, "Price", {140, 60}, {22, 0}, 26)->SetColor(kInk);
    // Starts hidden; the Show call of the matching Refresh method turns on the one button the box
    // needs.
    button->SetActive(false);
}

// Builds the line's object tree. The child names are the contract with Awake, which looks the
// parts up by these same strings, so a child renamed here must be renamed there too.
void Template(SceneObject& root) {
    auto* back = root.AddComponent<engine::Image>();
    back->SetColor(kLineBack);
    back->SetRaycastTarget(false);
    engine::RectTransform::Ensure(&root)->SetSizeDelta({680, 140});
    tp::Picture(&root, "Icon", {1, 1, 1, 1}, {110, 110}, {-270, 0})->SetRaycastTarget(false);
    auto* desc = tp::Label(&root, "Desc", {290, 120}, {-55, 0}, 24, engine::TextAnchor::MiddleLeft);
    desc->SetColor(kInk);
    SceneObject* help = tp::TextButton(&root, "BtnHelp", {-190, 40}, {44, 44});
    tp::SetButtonText(help, "?");
    PriceButton(&root, "BtnPurchase_Gem", EItemType::Gem);
    PriceButton(&root, "BtnPurchase_Honor", EItemType::HonorPoint);
    PriceButton(&root, "BtnPurchase_EgoPiece", EItemType::Ego_Piece);
    PriceButton(&root, "BtnPurchase_RelicPiece", EItemType::None);
    auto* free = tp::AddButton(tp::Picture(&root, "BtnPurchase_Free", kButtonBack, kPriceSize, kPriceAt))
                     ->gameObject();
    // Both labels fill the same button: Free_1 is shown when the box can be taken and Free_2
    // carries the countdown, and Refresh_HonorFree_RemainTime switches between them.
    tp::Label(free, "Free_1", {190, 60}, {}, 26)->SetColor(kInk);
    tp::Label(free, "Free_2", {190, 60}, {}, 20)->SetColor(kInk);
    free->SetActive(false);
    PriceButton(&root, "BtnPurchase_SoulStone_5Grade", EItemType::Soulstone_5star);
    PriceButton(&root, "BtnPurchase_SoulStone_6Grade", EItemType::Soulstone_6star);
    PriceButton(&root, "BtnPurchase_GodStone", EItemType::God_shard);
    auto* badge = tp::Picture(&root, "New", engine::Color{0.9f, 0.15f, 0.15f, 1}, {22, 22}, {302, 8});
    badge->SetRaycastTarget(false);
    badge->gameObject()->SetActive(false);
    auto* lock = tp::Picture(&root, "NeedLevel", {0.45f, 0.12f, 0.12f, 1}, {200, 40}, {210, 40});
    lock->SetRaycastTarget(false);
    tp::Label(lock->gameObject(), "Text", {190, 36}, {}, 22)->SetColor(kInk);
    lock->gameObject()->SetActive(false);
    // Added last, when the children that Awake looks up by name are in place.
    root.AddComponent<UICom_Shop_Exchange_Item>();
}

// The constant exists for its initialiser, which registers the template under its path during
// static initialisation.
const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Shop_Exchange_Item::kTemplatePath, Template);

// The box type as a plain number, so that the Refresh methods can test ranges of kinds. A missing
// row gives 0, which matches none of those ranges.
int32_t Kind(const _130_Randombox::Values* row) {
    return row ? static_cast<int32_t>(row->_type) : 0;
}

// Takes null, so callers can pass a part that was not found or has gone without testing it first.
void SetActive(engine::SceneObject* o, bool active) {
    if (o) o->SetActive(active);
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// Whole seconds for the countdown text, held inside the text's range.
int32_t WholeSeconds(double seconds) {
    // Written as a negated test so that a NaN, for which every comparison is false, also ends up
    // as 0.
    if (!(seconds > 0)) return 0;
    // The limit is applied before the cast, because converting a double beyond the range of
    // int32_t is undefined. The fraction is cut off: 90.7 gives 90, and 0.4 gives 0 although the
    // wait is not quite over.
    return static_cast<int32_t>(std::min(seconds, static_cast<double>(std::numeric_limits<int32_t>::max())));
}

}  // namespace

// Looks up the parts built by Template, writes the fixed free text and binds the clicks. It knows
// nothing of the box yet; that comes with Init, which may run many times on the same line.
void UICom_Shop_Exchange_Item::Awake() {
    // Taken anew by every line: the account object is made again with each new world.
    _gameData = &GameData::Instance();
    SceneObject* root = gameObject();
    _gbj = root;
    _rt = engine::RectTransform::Ensure(root);
    _imgIcon = tp::FindComponent<engine::Image>(root, "Icon");
    _textDesc = tp::FindComponent<engine::Text>(root, "Desc");
    _gbjBtnPurchase_Gem = root->Find("BtnPurchase_Gem");
    _gbjBtnPurchase_Honor = root->Find("BtnPurchase_Honor");
    _gbjBtnPurchase_EgoPiece = root->Find("BtnPurchase_EgoPiece");
    _gbjBtnPurchase_RelicPiece = root->Find("BtnPurchase_RelicPiece");
    _gbjBtnPurchase_Free = root->Find("BtnPurchase_Free");
    _gbjBtnPurchase_SoulStone_5Grade = root->Find("BtnPurchase_SoulStone_5Grade");
    // The spelling of this field and of the god stone's differs from the child names. The path
    // strings are what must agree with Template.
    _gbjBtnPurchase_SourStone_6Grade = root->Find("BtnPurchase_SoulStone_6Grade");
    _gbjBtnPurcahse_GodStone = root->Find("BtnPurchase_GodStone");
    _textPrice_Gem = tp::FindComponent<engine::Text>(root, "BtnPurchase_Gem/Price");
    _textPrice_Honor = tp::FindComponent<engine::Text>(root, "BtnPurchase_Honor/Price");
    _textPrice_EgoPiece = tp::FindComponent<engine::Text>(root, "BtnPurchase_EgoPiece/Price");
    _textPrice_RelicPiece = tp::FindComponent<engine::Text>(root, "BtnPurchase_RelicPiece/Price");
    _imgPrice_RelicPieceIcon = tp::FindComponent<engine::Image>(root, "BtnPurchase_RelicPiece/Icon");
    _textFree_1 = tp::FindComponent<engine::Text>(root, "BtnPurchase_Free/Free_1");
    _textFree_2 = tp::FindComponent<engine::Text>(root, "BtnPurchase_Free/Free_2");
    _textPrice_SoulStone_5Grade = tp::FindComponent<engine::Text>(root, "BtnPurchase_SoulStone_5Grade/Price");
    _textPrice_SoulStone_6Grade = tp::FindComponent<engine::Text>(root, "BtnPurchase_SoulStone_6Grade/Price");
    _textPrice_GodStone = tp::FindComponent<engine::Text>(root, "BtnPurchase_GodStone/Price");
    _gbjBtnPurchase_New = root->Find("New");
    _rtBtnPurchase_New = engine::RectTransform::Of(_gbjBtnPurchase_New.Get());
    _gbjNeedLevel = root->Find("NeedLevel");
    _textNeedLevel = tp::FindComponent<engine::Text>(root, "NeedLevel/Text");
    _gbjHelpBtn = root->Find("BtnHelp");
    SetText(_textFree_1.Get(), TableManager::GetString(kTextFree));
    // All eight buttons share one handler. It reads the row at the moment of the press, so a line
    // reused for another box needs no new binding.
    for (SceneObject* button : PriceButtons()) tp::BindClick(button, [this] { OnBtnPurchase(); });
    tp::BindClick(_gbjHelpBtn.Get(), [this] { OnBtnHelp(); });
}

// The full set of price buttons, used to bind the clicks and to hide them all. A new price button
// has to be added here, or it will get no handler and stay visible when the line is reused.
std::array<SceneObject*, 8> UICom_Shop_Exchange_Item::PriceButtons() const {
    return {_gbjBtnPurchase_Gem.Get(),
            _gbjBtnPurchase_Honor.Get(),
            _gbjBtnPurchase_EgoPiece.Get(),
            _gbjBtnPurchase_RelicPiece.Get(),
            _gbjBtnPurchase_Free.Get(),
            _gbjBtnPurchase_SoulStone_5Grade.Get(),
            _gbjBtnPurchase_SourStone_6Grade.Get(),
            _gbjBtnPurcahse_GodStone.Get()};
}

// Seconds left until the box is free again, read from the account. Only the single crystal sword
// and the free honor box have such a wait; other kinds, and a line without an account, give 0.
double UICom_Shop_Exchange_Item::Cooldown() const {
    if (!_gameData) return 0;
    switch (Kind(_tableInfo)) {
        case static_cast<int32_t>(ERandomBoxType::CrystalSword_1):
            return _gameData->pShopExchangeRemainTime_CrystalSword_1();
        case static_cast<int32_t>(ERandomBoxType::Honor_Total):
            return _gameData->pShopExchangeRemainTime_HonorFreeBox();
        default:
            return 0;
    }
}

// Gives the line a box, whether the line is new or reused. The row has to be stored first, because
// Cooldown and Refresh both work from it.
void UICom_Shop_Exchange_Item::Init(const Row* tableInfo, std::function<void()> onPurchase,
                                    std::function<void(const Row*)> onHelp) {
    _tableInfo = tableInfo;
    _onPurchase = std::move(onPurchase);
    _onHelp = std::move(onHelp);
    // Set before Refresh, whose countdown texts are drawn from this stored value and not from the
    // account.
    _remainTime = Cooldown();
    // A reused line may still show a button of its former box that a refresh leaves.
    for (SceneObject* button : PriceButtons()) SetActive(button, false);
    // The badge starts hidden and only Tick turns it on, so a box without a cooldown or below its
    // level never shows one left from a former box.
    SetActive(_gbjBtnPurchase_New.Get(), false);
    // A page that passes an empty help callback gets a line without a help button.
    SetActive(_gbjHelpBtn.Get(), static_cast<bool>(_onHelp));
    Refresh();
    // Sets the badge of a timed box at once instead of waiting for the next tick.
    Tick();
}

// Redraws the line from its row: hides buttons, lets the method for the kind show its own, then
// applies the level lock on top. The lock has to come last, since the kind's method has just
// switched its button on.
void UICom_Shop_Exchange_Item::Refresh() {
    if (!_tableInfo) return;
    // The three stone buttons are not in this list; Init hides them when the line gets its box.
    for (SceneObject* button :
         {_gbjBtnPurchase_Gem.Get(), _gbjBtnPurchase_Honor.Get(), _gbjBtnPurchase_EgoPiece.Get(),
          _gbjBtnPurchase_RelicPiece.Get(), _gbjBtnPurchase_Free.Get()})
        SetActive(button, false);
    // The ranges follow the numeric values of the box types, so renumbering that enum changes
    // which method draws a box. Kinds 16 and 17 match no branch and keep the picture and text the
    // line already has.
    const int32_t kind = Kind(_tableInfo);
    if (kind >= 1 && kind <= 5)
        Refresh_Honor();
    else if (kind >= 6 && kind <= 11)
        Refresh_Relic();
    else if (kind == 12)
        Refresh_Relic_Piece_5();
    else if (kind == 13)
        Refresh_Relic_Piece_55();
    else if (kind == 14)
        Refresh_CrystalSword_1();
    else if (kind == 15)
        Refresh_CrystalSword_11();
    else if (kind == 18)
        Refresh_HonorFree();
    else if (kind >= 19 && kind <= 23)
        Refresh_SoulStone();
    else if (kind == 24 || kind == 25)
        Refresh_GodStone();
    // Without an account the level counts as 0, so a box with any positive level condition is
    // shown as locked. The condition itself is enough: with a condition of 30, level 30 opens the
    // box and 29 does not.
    const int32_t level = _gameData ? _gameData->GetAccountLevel() : 0;
    if (level >= _tableInfo->_condition_lv) {
        SetActive(_gbjNeedLevel.Get(), false);
        return;
    }
    // The free button and the stone buttons stay as they are here. OnBtnPurchase tests the level
    // again, so pressing one of them on a locked line buys nothing.
    for (SceneObject* button : {_gbjBtnPurchase_Gem.Get(), _gbjBtnPurchase_Honor.Get(),
                                _gbjBtnPurchase_EgoPiece.Get(), _gbjBtnPurchase_RelicPiece.Get()})
        SetActive(button, false);
    SetActive(_gbjNeedLevel.Get(), true);
    SetText(_textNeedLevel.Get(), TableManager::GetString(kTextNeedLevel, _tableInfo->_condition_lv));
}

// The part shared by all kinds: picture, box name, the button to turn on and its price. Without a
// spacing the text keeps its present one. A null price label means the caller writes the price
// text itself, as the relic, free and single-sword boxes do.
void UICom_Shop_Exchange_Item::Show(const char* picture, std::optional<float> spacing, SceneObject* button,
                                    engine::Text* price) {
    if (auto* icon = _imgIcon.Get())
        if (ResourceManager* res = ResourceManager::Instance())
            icon->SetSprite(res->GetSprite_ShopIcon(picture));
    if (auto* desc = _textDesc.Get()) {
        desc->SetText(TableManager::GetString(_tableInfo->_box_name));
        if (spacing) desc->SetLineSpacing(*spacing);
    }
    SetActive(button, true);
    SetText(price, std::to_string(_tableInfo->_price));
}

void UICom_Shop_Exchange_Item::Refresh_Honor() {
    const int32_t kind = Kind(_tableInfo);
    // Kinds 1 and 2 have pictures of their own; kinds 3 to 5 share the third.
    const char* picture = kind == 1 ? "Store_Icon_17" : kind == 2 ? "Store_Icon_18" : "Store_Icon_19";
    Show(picture, 1.1f, _gbjBtnPurchase_Honor.Get(), _textPrice_Honor.Get());
}

void UICom_Shop_Exchange_Item::Refresh_HonorFree() {
    // There is no price to write; the next call decides between the free text and the countdown.
    Show("Store_Icon_23", 1.1f, _gbjBtnPurchase_Free.Get(), nullptr);
    Refresh_HonorFree_RemainTime();
}

// Shows the pieces owned against the price, in a colour that tells whether they suffice. The price
// label is passed to Show as null because the plain price would be overwritten here anyway.
void UICom_Shop_Exchange_Item::Refresh_Relic() {
    const int32_t kind = Kind(_tableInfo);
    Show("Store_Icon_21", kind <= 7 ? 0.8f : 1.1f, _gbjBtnPurchase_RelicPiece.Get(), nullptr);
    int64_t owned = 0;
    if (_gameData) switch (kind) {
            case 6:
                owned = _gameData->GetRelicPiece_Magic();
                break;
            case 7:
                owned = _gameData->GetRelicPiece_Rare();
                break;
            case 8:
                owned = _gameData->GetRelicPiece_Unique();
                break;
            case 9:
                owned = _gameData->GetRelicPiece_Legend();
                break;
            case 10:
                owned = _gameData->GetRelicPiece_Set();
                break;
            // Kind 11, the only one left, as Refresh calls this for kinds 6 to 11 alone.
            default:
                owned = _gameData->GetRelicPiece_Set_Honor();
                break;
        }
    // The pieces' pictures are numbered from 1, so kind 6 takes number 1 and kind 11 number 6.
    if (auto* icon = _imgPrice_RelicPieceIcon.Get())
        if (ResourceManager* res = ResourceManager::Instance())
            icon->SetSprite(res->GetSprite_UI("Goods_Revelry_Piece_" + std::to_string(kind - 5)));
    const int64_t price = _tableInfo->_price;
    // The colour is the third argument but stands first in the text. With 3 pieces owned and a
    // price of 10 the label reads "3 / 10" in the short colour; owning exactly 10 counts as
    // enough, the same test as in BuyRelic.
    auto text =
        engine::text::Format("<color={2}>{0} / {1}</color>", BigIntegerUtils::ConvertToUserAssetString(owned),
                             price, owned < price ? kColorShort : kColorEnough);
    SetText(_textPrice_RelicPiece.Get(), text ? *text : std::string());
}

void UICom_Shop_Exchange_Item::Refresh_Relic_Piece_5() {
    Show("Store_Icon_20", 1.1f, _gbjBtnPurchase_Gem.Get(), _textPrice_Gem.Get());
}

void UICom_Shop_Exchange_Item::Refresh_Relic_Piece_55() {
    Show("Store_Icon_20", 1.1f, _gbjBtnPurchase_Gem.Get(), _textPrice_Gem.Get());
}

void UICom_Shop_Exchange_Item::Refresh_CrystalSword_1() {
    // The price label is left to the next call, which writes either the price or the free text,
    // and also replaces the box name that Show has just set.
    Show("Store_Icon_22", 0.8f, _gbjBtnPurchase_EgoPiece.Get(), nullptr);
    Refresh_CrystalSword_1_RemainTime();
}

void UICom_Shop_Exchange_Item::Refresh_CrystalSword_11() {
    Show("Store_Icon_22", 1.1f, _gbjBtnPurchase_EgoPiece.Get(), _textPrice_EgoPiece.Get());
}

// Draws the boxes of kinds 19 to 23, which are paid in soul stones of one of two grades.
void UICom_Shop_Exchange_Item::Refresh_SoulStone() {
    const int32_t kind = Kind(_tableInfo);
    const char* picture = kind == 19   ? "Store_Icon_SoulStone6"
                          : kind == 20 ? "Store_Icon_Random_honor"
                          : kind == 21 ? "Store_Icon_Random_6ego"
                          : kind == 22 ? "Store_Icon_Select_5ego"
                                       : "Store_Icon_Select_6ego";
    // Kinds 21 and 23 cost six-star stones; 19, 20 and 22 cost five-star ones. This only picks the
    // button shown. The currency tested and asked for is chosen in the Buy methods, so the two
    // choices must be changed together.
    const bool sixStar = kind == 21 || kind == 23;
    Show(picture, std::nullopt,
         sixStar ? _gbjBtnPurchase_SourStone_6Grade.Get() : _gbjBtnPurchase_SoulStone_5Grade.Get(),
         sixStar ? _textPrice_SoulStone_6Grade.Get() : _textPrice_SoulStone_5Grade.Get());
}

void UICom_Shop_Exchange_Item::Refresh_GodStone() {
    // Kinds 24 and 25 use the pictures of the soul-stone boxes 23 and 21 and differ from them in
    // the button.
    const char* picture = Kind(_tableInfo) == 24 ? "Store_Icon_Select_6ego" : "Store_Icon_Random_6ego";
    Show(picture, std::nullopt, _gbjBtnPurcahse_GodStone.Get(), _textPrice_GodStone.Get());
}

// Switches the free button between its two states from _remainTime: ready, with the free text and
// a button that can be pressed, or waiting, with the countdown and a button that cannot.
void UICom_Shop_Exchange_Item::Refresh_HonorFree_RemainTime() {
    const bool waiting = _remainTime > 0;
    if (SceneObject* free = _gbjBtnPurchase_Free.Get())
        if (auto* button = free->GetComponent<engine::Selectable>()) button->SetInteractable(!waiting);
    SetActive(_textFree_1.Get() ? _textFree_1->gameObject() : nullptr, !waiting);
    SetActive(_textFree_2.Get() ? _textFree_2->gameObject() : nullptr, waiting);
    if (waiting)
        SetText(_textFree_2.Get(),
                TableManager::GetString(kTextHonorFreeWait,
                                        TimeUtils::GetRemainTimeString_8(WholeSeconds(_remainTime))));
}

// Unlike the free honor box, this button stays usable during the wait, because the sword can then
// be bought with ego pieces. Only the texts change: the description carries the countdown and the
// label the price, or both say that the box is free.
void UICom_Shop_Exchange_Item::Refresh_CrystalSword_1_RemainTime() {
    if (!_tableInfo) return;
    const std::string name = TableManager::GetString(_tableInfo->_box_name);
    if (_remainTime > 0) {
        SetText(_textDesc.Get(),
                TableManager::GetString(kTextCrystalSwordWait, name,
                                        TimeUtils::GetRemainTimeString_8(WholeSeconds(_remainTime))));
        SetText(_textPrice_EgoPiece.Get(), std::to_string(_tableInfo->_price));
    } else {
        SetText(_textDesc.Get(), TableManager::GetString(kTextCrystalSwordFree, name));
        SetText(_textPrice_EgoPiece.Get(), TableManager::GetString(kTextFree));
    }
}

// Keeps the countdown and badge of the two timed boxes current; other kinds return at once. A
// missing row has kind 0 and leaves here too, so the row can be used below without a test.
void UICom_Shop_Exchange_Item::Tick() {
    const int32_t kind = Kind(_tableInfo);
    if (kind != static_cast<int32_t>(ERandomBoxType::CrystalSword_1) &&
        kind != static_cast<int32_t>(ERandomBoxType::Honor_Total))
        return;
    const double cooldown = Cooldown();
    // The texts are rebuilt only when the remaining time has changed, so a box that stays free at
    // 0 costs no redraw.
    if (cooldown != _remainTime) {
        _remainTime = cooldown;
        if (kind == static_cast<int32_t>(ERandomBoxType::CrystalSword_1))
            Refresh_CrystalSword_1_RemainTime();
        else
            Refresh_HonorFree_RemainTime();
    }
    // Below the level the badge is not touched and stays hidden as Init left it.
    if (!_gameData || _gameData->GetAccountLevel() < _tableInfo->_condition_lv) return;
    exchange_motion::SwitchBadge(_gbjBtnPurchase_New.Get(), _remainTime <= 0);
}

// Passes the line's row along, so the page can choose the help that fits this box.
void UICom_Shop_Exchange_Item::OnBtnHelp() {
    shop_pages::PlayButtonSound();
    if (_onHelp) _onHelp(_tableInfo);
}

// What a paid box's tests and price box show.
struct UICom_Shop_Exchange_Item::Paid {
    // Reads the balance the box is paid from. It has no usable default: BuyPaid calls through it,
    // so whoever fills a Paid must set it. The helpers fill the struct by position, which makes
    // the order of these fields matter.
    int64_t (GameData::*owned)() const = nullptr;
    EAssetType asset = EAssetType::None;
    // The key of the text shown when the balance is below the price.
    int32_t tooLittle = 0;
    bool toast = false;  // else a message box
    std::string ask;
    // Used where a helper leaves out the last value, as the honor, gem and ego-piece ones do;
    // StonePaid sets another title.
    int32_t priceTitle = kTextPriceTitle;
};

namespace {

using Self = engine::Ref<UICom_Shop_Exchange_Item>;

// May be null, as Web may be too, so callers test the result before use.
UIManager* UI() {
    return UIManager::Instance();
}

WebClient* Web() {
    return WebClient::Instance();
}

std::string Text(int32_t key) {
    return TableManager::GetString(key);
}

// Each crystal sword on a slot of its own.
void AddSwordsOneEach(UIPanel_Shop_Exchange_Taken* panel, int32_t normals, int32_t shines) {
    for (int32_t i = 0; i < normals; ++i) panel->AddItem(EItemType::Weapon_Nor_10, 1);
    for (int32_t i = 0; i < shines; ++i) panel->AddItem(EItemType::Weapon_Nor_10_Shine, 1);
}

}  // namespace

// Opens the result panel and sets its two texts; the callers add the items afterwards. It gives
// null when there is no UI manager or the panel is of another type. Callers then skip the items
// but still report the purchase.
UIPanel_Shop_Exchange_Taken* UICom_Shop_Exchange_Item::ShowTaken(const std::string& title,
                                                                 const std::string& desc) {
    UIManager* ui = UI();
    auto* panel =
        ui ? dynamic_cast<UIPanel_Shop_Exchange_Taken*>(ui->ShowPanel(EUIPanelType::Shop_Exchange_Taken))
           : nullptr;
    if (panel) panel->Init(title, desc);
    return panel;
}

// Tells the page that a box was taken. The replies call it after filling their panel or showing
// their message, and only on success.
void UICom_Shop_Exchange_Item::Purchased() {
    if (_onPurchase) _onPurchase();
}

// The single entry for every price button. The level is tested here as well as in Refresh, because
// a locked line can still show a free or stone button.
void UICom_Shop_Exchange_Item::OnBtnPurchase() {
    shop_pages::PlayButtonSound();
    if (!_tableInfo || !_gameData || _gameData->GetAccountLevel() < _tableInfo->_condition_lv) return;
    // Each type leads to the method that knows its currency and request. Types without a case do
    // nothing beyond the sound.
    switch (_tableInfo->_type) {
        case ERandomBoxType::Honor_Weapon:
            return BuyHonorWeapon();
        case ERandomBoxType::Honor_Relic:
            return BuyHonorRelic();
        case ERandomBoxType::Honor_Asset_1:
            return BuyHonorAsset_1();
        case ERandomBoxType::Honor_Asset_5:
        case ERandomBoxType::Honor_Asset_10:
            return BuyHonorAsset_2();
        case ERandomBoxType::Relic_Magic:
        case ERandomBoxType::Relic_Rare:
        case ERandomBoxType::Relic_Unique:
        case ERandomBoxType::Relic_Legend:
        case ERandomBoxType::Relic_Set:
        case ERandomBoxType::Relic_Set_Honor:
            return BuyRelic();
        case ERandomBoxType::Relic_Piece_5:
            return BuyRelicPiece_1();
        case ERandomBoxType::Relic_Piece_55:
            return BuyRelicPiece_2();
        case ERandomBoxType::CrystalSword_1:
            return BuyCrystalSword_1();
        case ERandomBoxType::CrystalSword_11:
            return BuyCrystalSword_2();
        case ERandomBoxType::Honor_Total:
            return BuyHonorFree();
        case ERandomBoxType::Soulstone_6star_1:
            return Buy6SoulStone_1();
        case ERandomBoxType::Random_5ego:
            return BuyHonorRandom();
        case ERandomBoxType::Random_6ego:
            return Buy6EgoRandom();
        case ERandomBoxType::Select_5ego:
            return Buy5EgoSelect();
        case ERandomBoxType::Select_6ego:
            return Buy6EgoSelect();
        case ERandomBoxType::Select_6ego_god:
            return BuySelect6EgoWeaponGodStone();
        case ERandomBoxType::Random_6ego_god:
            return BuyRandom6EgoWeaponGodStone();
        default:
            return;
    }
}

// The common course of a paid box: test the balance, then ask with a price box and run send only
// if the player confirms. Nothing is sent or deducted here; send holds the whole request.
void UICom_Shop_Exchange_Item::BuyPaid(const Paid& paid, std::function<void()> send) {
    UIManager* ui = UI();
    if (!_tableInfo || !_gameData || !ui) return;
    const int64_t price = _tableInfo->_price;
    // A balance equal to the price is enough. The refusal is a short toast or a message box, as
    // the Paid asks.
    if ((_gameData->*paid.owned)() < price) {
        if (paid.toast)
            ui->ShowSimpleErrorMsg(Text(paid.tooLittle));
        else
            ui->ShowMessageBox(Text(paid.tooLittle));
        return;
    }
    // The callback owns send and does not touch the line, so it can run even if the line has
    // changed by the time the player answers.
    ui->ShowPriceBox(paid.ask, Text(paid.priceTitle), paid.asset, price,
                     UIPanel_PriceBox::PriceBoxPosition::Middle, [send = std::move(send)](bool confirmed) {
                         if (confirmed && send) send();
                     });
}

namespace {

// Honor boxes refuse with a message box, hence the false; the gem, ego-piece and stone helpers
// pass true for a toast.
UICom_Shop_Exchange_Item::Paid HonorPaid(int32_t tooLittle, std::string ask) {
    return {&GameData::GetHonorPoint, EAssetType::HonorPoint, tooLittle, false, std::move(ask)};
}

}  // namespace

void UICom_Shop_Exchange_Item::BuyHonorWeapon() {
    if (!_tableInfo || !_gameData || _gameData->GetAccountLevel() < _tableInfo->_condition_lv) return;
    const int32_t price = _tableInfo->_price;
    // The price is copied when the button is pressed. The line may be given another box before the
    // player confirms, and reading _tableInfo then could send that box's price.
    BuyPaid(HonorPaid(kTextHonorShort, Text(kTextHonorWeaponAsk)), [self = Self(this), price] {
        if (WebClient* web = Web())
            web->TakeRandomBox_HonorWeapon(price, [self](bool ok, std::shared_ptr<WeaponInfo_Ego> ego) {
                // On failure, or when the line has gone before the reply came, nothing is shown
                // and the page is not called.
                if (!ok || !self) return;
                if (auto* panel = ShowTaken(Text(kTextEgoTitle), Text(kTextEgoDesc))) panel->AddItem_Ego(ego);
                self->Purchased();
            });
    });
}

void UICom_Shop_Exchange_Item::BuyHonorRelic() {
    if (!_tableInfo) return;
    const int32_t price = _tableInfo->_price;
    BuyPaid(HonorPaid(kTextHonorShort, Text(kTextHonorRelicAsk)), [self = Self(this), price] {
        if (WebClient* web = Web())
            web->TakeRandomBox_HonorRelic(price, [self](bool ok, std::shared_ptr<RelicInfo> relic) {
                if (!ok || !self) return;
                if (auto* panel = ShowTaken(Text(kTextRelicTitle), "")) panel->AddItem_Relic(relic);
                self->Purchased();
            });
    });
}

namespace {

// The currencies of an honor box, one slot each in reply order.
std::function<void(bool, WebClient::RandomBoxItems)> ShowItems(Self self, int32_t title) {
    // One reply handler for both asset purchases, which differ only in the panel title. It keeps
    // its own Ref to the line, as it outlives the call that made it.
    return [self, title](bool ok, const WebClient::RandomBoxItems& items) {
        if (!ok || !self) return;
        if (auto* panel = UICom_Shop_Exchange_Item::ShowTaken(Text(title), ""))
            for (const RandomBoxItem& item : items) panel->AddItem(item.itemType, item.count);
        self->Purchased();
    };
}

// Puts the box's own name into the general question, so boxes sharing a Buy method still ask by
// name.
std::string AskNamed(const _130_Randombox::Values& row) {
    return TableManager::GetString(UICom_Shop_Exchange_Item::kTextBuyNamedAsk,
                                   TableManager::GetString(row._box_name));
}

}  // namespace

void UICom_Shop_Exchange_Item::BuyHonorAsset_1() {
    if (!_tableInfo) return;
    const int32_t price = _tableInfo->_price;
    BuyPaid(HonorPaid(kTextHonorAssetShort, AskNamed(*_tableInfo)), [self = Self(this), price] {
        if (WebClient* web = Web()) web->TakeRandomboxHonorAsset_1(price, ShowItems(self, kTextEgoTitle));
    });
}

void UICom_Shop_Exchange_Item::BuyHonorAsset_2() {
    if (!_tableInfo) return;
    // This method serves both the 5 and the 10 box, so the request carries the row's key to tell
    // them apart. BuyHonorAsset_1 has a single box and sends only the price.
    const int32_t price = _tableInfo->_price, key = _tableInfo->_key;
    BuyPaid(HonorPaid(kTextHonorAssetShort, AskNamed(*_tableInfo)), [self = Self(this), price, key] {
        if (WebClient* web = Web())
            web->TakeRandomboxHonorAsset_2(key, price, ShowItems(self, kTextBoxTitle));
    });
}

// Relic boxes do not go through BuyPaid: the player also chooses a count, and for some boxes a
// slot, so one of two popups takes the place of the price box.
void UICom_Shop_Exchange_Item::BuyRelic() {
    UIManager* ui = UI();
    if (!_tableInfo || !_gameData || !ui) return;
    const Row* row = _tableInfo;
    const int32_t kind = Kind(row);
    // In the order of kinds 6 to 11, so that kind minus 6 is the index. The range test below must
    // come before the lookup, as any other kind would read outside the array.
    static constexpr std::array<int64_t (GameData::*)() const, 6> kOwned = {
        &GameData::GetRelicPiece_Magic,  &GameData::GetRelicPiece_Rare, &GameData::GetRelicPiece_Unique,
        &GameData::GetRelicPiece_Legend, &GameData::GetRelicPiece_Set,  &GameData::GetRelicPiece_Set_Honor};
    if (kind < 6 || kind > 11) return;
    const int64_t owned = (_gameData->*kOwned[static_cast<size_t>(kind - 6)])();
    const bool isHonor = kind == 11;
    // Kinds 6 to 10 become grades 2 to 6. Kind 11 would give 7 and is held at 6, the same as kind
    // 10, so isHonor is needed to tell those two apart.
    const auto grade = static_cast<Table_Enums::EOption_Grade>(std::min(kind - 4, 6));
    // Tests the price of a single box, since the count is not chosen until the popup is open.
    if (owned < row->_price) {
        ui->ShowMessageBox(Text(kTextRelicPieceShort));
        return;
    }
    const int32_t price = row->_price;
    // Shared by both popups, which copy it into their callbacks. It holds the row and price as
    // they were at the press, whatever box the line shows later.
    auto send = [self = Self(this), row, price](int32_t slot, int32_t count) {
        if (WebClient* web = Web())
            web->TakeRandomboxRelic_2(row, slot, count, price,
                                      [self](bool ok, const std::vector<std::shared_ptr<RelicInfo>>& relics) {
                                          if (!ok || !self) return;
                                          if (auto* panel = ShowTaken(Text(kTextBoxTitle), ""))
                                              for (const auto& relic : relics) panel->AddItem_Relic(relic);
                                          self->Purchased();
                                      });
    };
    // This popup returns both a count and a slot. Only a Set box that is not the honor one goes on
    // to the popup below, which asks for a count alone.
    if (grade != Table_Enums::EOption_Grade::Set || isHonor) {
        if (auto* popup = dynamic_cast<UIPanel_Shop_Exchange_AskBuyRelic_2*>(
                ui->ShowPanel(EUIPanelType::Shop_Exchange_AskBuyRelic_2)))
            popup->Init(isHonor, grade, price, [send](bool confirmed, int32_t count, int32_t slot) {
                // The popup reports the count first, while send takes the slot first. Both are
                // int32_t, so the compiler would not notice a swap.
                if (confirmed) send(slot, count);
            });
        return;
    }
    if (auto* popup = dynamic_cast<UIPanel_Shop_Exchange_AskBuyRelic_3*>(
            ui->ShowPanel(EUIPanelType::Shop_Exchange_AskBuyRelic_3)))
        popup->Init(false, price, [send](bool confirmed, int32_t count) {
            // With no slot chosen by the player, the request says that any slot will do.
            if (confirmed) send(relic_choice::kAnySlot, count);
        });
}

namespace {

// Turns the five piece counts of a reply into panel items, shared by both piece boxes.
WebClient::OnTakeRandomboxRelic_Piece ShowPieces(Self self) {
    return [self](bool ok, int64_t rare, int64_t unique, int64_t legend, int64_t set, int64_t setHonor) {
        if (!ok || !self) return;
        if (auto* panel =
                UICom_Shop_Exchange_Item::ShowTaken(Text(UICom_Shop_Exchange_Item::kTextBoxTitle), "")) {
            const std::pair<EItemType, int64_t> pieces[] = {{EItemType::Relic_shard2, rare},
                                                            {EItemType::Relic_shard3, unique},
                                                            {EItemType::Relic_shard4, legend},
                                                            {EItemType::Relic_shard5, set},
                                                            {EItemType::Relic_shard6, setHonor}};
            // Kinds of piece that were not won get no slot: counts of 3, 0, 1, 0, 0 add three of
            // Relic_shard2 and one of Relic_shard4.
            for (const auto& [type, count] : pieces)
                if (count > 0) panel->AddItem(type, count);
        }
        self->Purchased();
    };
}

UICom_Shop_Exchange_Item::Paid GemPaid(std::string ask) {
    return {&GameData::GetGem, EAssetType::Gem, UICom_Shop_Exchange_Item::kTextGemShort, true,
            std::move(ask)};
}

UICom_Shop_Exchange_Item::Paid EgoPiecePaid(std::string ask) {
    return {&GameData::GetEgoPiece, EAssetType::EgoPiece, UICom_Shop_Exchange_Item::kTextEgoPieceShort, true,
            std::move(ask)};
}

}  // namespace

void UICom_Shop_Exchange_Item::BuyRelicPiece_1() {
    if (!_tableInfo) return;
    const int32_t price = _tableInfo->_price;
    // Differs from BuyRelicPiece_2 only in the request it sends; the gem test, the question and
    // the reply are shared.
    BuyPaid(GemPaid(AskNamed(*_tableInfo)), [self = Self(this), price] {
        if (WebClient* web = Web()) web->TakeRandomboxRelic_Piece_1(price, ShowPieces(self));
    });
}

void UICom_Shop_Exchange_Item::BuyRelicPiece_2() {
    if (!_tableInfo) return;
    const int32_t price = _tableInfo->_price;
    BuyPaid(GemPaid(AskNamed(*_tableInfo)), [self = Self(this), price] {
        if (WebClient* web = Web()) web->TakeRandomboxRelic_Piece_2(price, ShowPieces(self));
    });
}

// One box with two ways to get it: free once the wait is over, or for ego pieces before that. The
// first argument of the request tells which way is meant.
void UICom_Shop_Exchange_Item::BuyCrystalSword_1() {
    if (!_tableInfo) return;
    const int32_t price = _tableInfo->_price;
    WebClient* web = Web();
    // The same value and test that Refresh_CrystalSword_1_RemainTime draws from, so the press does
    // what the button says. The free way skips both the balance test and the price box.
    if (_remainTime <= 0) {
        if (web)
            web->TakeRandomboxCrystalSword_1(
                true, price, [self = Self(this)](bool ok, int32_t normals, int32_t shines) {
                    if (!ok || !self) return;
                    if (auto* panel = ShowTaken(Text(kTextRelicTitle), Text(kTextEgoDesc)))
                        AddSwordsOneEach(panel, normals, shines);
                    self->Purchased();
                    // The line's tick then shows the countdown the reply has just started.
                    if (self && self->_gameData)
                        self->_remainTime = self->_gameData->pShopExchangeRemainTime_CrystalSword_1();
                });
        return;
    }
    BuyPaid(EgoPiecePaid(Text(kTextCrystalSwordAsk)), [self = Self(this), price] {
        if (WebClient* w = Web())
            w->TakeRandomboxCrystalSword_1(false, price, [self](bool ok, int32_t normals, int32_t shines) {
                if (!ok || !self) return;
                if (auto* panel = ShowTaken(Text(kTextRelicTitle), Text(kTextEgoDesc))) {
                    // The paid way puts equal swords together on one slot with their count, where
                    // the free way gives each its own.
                    if (normals > 0) panel->AddItem(EItemType::Weapon_Nor_10, normals);
                    if (shines > 0) panel->AddItem(EItemType::Weapon_Nor_10_Shine, shines);
                }
                self->Purchased();
            });
    });
}

void UICom_Shop_Exchange_Item::BuyCrystalSword_2() {
    if (!_tableInfo) return;
    const int32_t price = _tableInfo->_price;
    BuyPaid(EgoPiecePaid(Text(kTextCrystalSword11Ask)), [self = Self(this), price] {
        if (WebClient* web = Web())
            web->TakeRandomboxCrystalSword_2(price, [self](bool ok, int32_t normals, int32_t shines) {
                if (!ok || !self) return;
                if (auto* panel = ShowTaken(Text(kTextBoxTitle), Text(kTextEgoDesc)))
                    AddSwordsOneEach(panel, normals, shines);
                self->Purchased();
            });
    });
}

// Needs no price, so no balance test and no question come before the request. The wait is tested
// here too, besides the button being disabled while it runs.
void UICom_Shop_Exchange_Item::BuyHonorFree() {
    if (!_tableInfo || _remainTime > 0) return;
    if (WebClient* web = Web())
        web->TakeRandomBox_HonorFree([self = Self(this)](bool ok, std::shared_ptr<WeaponInfo_Ego> ego,
                                                         std::shared_ptr<RelicInfo> relic,
                                                         const WebClient::RandomBoxItems& items) {
            if (!ok || !self) return;
            if (auto* panel = ShowTaken(Text(kTextBoxTitle), "")) {
                // A reply may carry a weapon, a relic, currencies or a mix of them; a null weapon
                // or relic is left out.
                if (ego) panel->AddItem_Ego(ego);
                if (relic) panel->AddItem_Relic(relic);
                for (const RandomBoxItem& item : items) panel->AddItem(item.itemType, item.count);
            }
            self->Purchased();
            // Redraws this line after the page's callback has run, hence the second test of the
            // Ref. The new wait reaches _remainTime through Tick.
            if (self) self->Refresh();
        });
}

namespace {

// The stone-paid boxes ask with the box's own name under the stones' price title.
UICom_Shop_Exchange_Item::Paid StonePaid(const _130_Randombox::Values& row,
                                         int64_t (GameData::*owned)() const, EAssetType asset,
                                         int32_t tooLittle) {
    // By position in Paid: balance, asset, refusal text, toast, question and price title.
    return {owned,
            asset,
            tooLittle,
            true,
            TableManager::GetString(row._box_name),
            UICom_Shop_Exchange_Item::kTextStonePriceTitle};
}

UICom_Shop_Exchange_Item::Paid SoulStone5Paid(const _130_Randombox::Values& row) {
    return StonePaid(row, &GameData::GetSoulStone_5Grade, EAssetType::SoulStone_5Grade,
                     UICom_Shop_Exchange_Item::kTextSoulStone5Short);
}

UICom_Shop_Exchange_Item::Paid SoulStone6Paid(const _130_Randombox::Values& row) {
    return StonePaid(row, &GameData::GetSoulStone_6Grade, EAssetType::SoulStone_6Grade,
                     UICom_Shop_Exchange_Item::kTextSoulStone6Short);
}

UICom_Shop_Exchange_Item::Paid GodStonePaid(const _130_Randombox::Values& row) {
    return StonePaid(row, &GameData::GetGodStone, EAssetType::GodStone,
                     UICom_Shop_Exchange_Item::kTextGodStoneShort);
}

// The weapon comes by mail: the box only says so.
std::function<void(bool)> ShowMailed(Self self) {
    // The reply of these requests is only a success flag, so there is no item to put on a taken
    // panel and a message box stands in its place.
    return [self](bool ok) {
        if (!ok || !self) return;
        if (UIManager* ui = UI()) ui->ShowMessageBox(Text(UICom_Shop_Exchange_Item::kTextWeaponMailed));
        self->Purchased();
    };
}

}  // namespace

// Trades five-star stones for six-star ones. The request carries no price; the row's price serves
// the balance test and the price box. The amount shown is the one the reply reports as added.
void UICom_Shop_Exchange_Item::Buy6SoulStone_1() {
    if (!_tableInfo) return;
    BuyPaid(SoulStone5Paid(*_tableInfo), [self = Self(this)] {
        if (WebClient* web = Web())
            web->TakeRandomBox_SoulStone_6star([self](bool ok, int64_t added) {
                if (!ok || !self) return;
                // These two texts are written in the code and do not come from the string table,
                // unlike those of the other boxes.
                if (auto* panel = ShowTaken("구매 결과", "구매가 완료되었습니다"))
                    panel->AddItem(EItemType::Soulstone_6star, added);
                self->Purchased();
            });
    });
}

// The common course of the weapon boxes paid in stones. They differ only in the currency, given by
// paid, and in the WebClient method to call, given as a member pointer, so a new box of this sort
// needs just those two.
void UICom_Shop_Exchange_Item::BuyStoneWeapon(const Paid& paid, StoneWeaponRequest request) {
    BuyPaid(paid, [self = Self(this), request] {
        // The web client is fetched when the player confirms, not at the press, and the stored
        // member pointer is then called on it.
        if (WebClient* web = Web()) (web->*request)(ShowMailed(self));
    });
}

// Like the four methods after it, pairs a stone currency with a request. The currency must match
// the button that Refresh_SoulStone or Refresh_GodStone shows for the same box.
void UICom_Shop_Exchange_Item::BuyHonorRandom() {
    if (_tableInfo)
        BuyStoneWeapon(SoulStone5Paid(*_tableInfo), &WebClient::Take_RandomBox_SoulStone_HonorWeapon);
}

// Paid with six-star stones, where the random box above takes five-star ones.
void UICom_Shop_Exchange_Item::Buy6EgoRandom() {
    if (_tableInfo)
        BuyStoneWeapon(SoulStone6Paid(*_tableInfo), &WebClient::Take_RandomBox_SoulStone_6gradeRandomWeapon);
}

void UICom_Shop_Exchange_Item::Buy5EgoSelect() {
    if (_tableInfo)
        BuyStoneWeapon(SoulStone5Paid(*_tableInfo), &WebClient::Take_RandomBox_SoulStone_5gradeSelectWeapon);
}

void UICom_Shop_Exchange_Item::Buy6EgoSelect() {
    if (_tableInfo)
        BuyStoneWeapon(SoulStone6Paid(*_tableInfo), &WebClient::Take_RandomBox_SoulStone_6gradeSelectWeapon);
}

// The god-stone boxes differ from the soul-stone ones in balance, asset and refusal text; the
// reply is handled the same way, by ShowMailed.
void UICom_Shop_Exchange_Item::BuySelect6EgoWeaponGodStone() {
    if (_tableInfo)
        BuyStoneWeapon(GodStonePaid(*_tableInfo), &WebClient::Take_RandomBox_godShard_6gradeSelectWeapon);
}

void UICom_Shop_Exchange_Item::BuyRandom6EgoWeaponGodStone() {
    if (_tableInfo)
        BuyStoneWeapon(GodStonePaid(*_tableInfo), &WebClient::Take_RandomBox_godShard_6gradeRandomWeapon);
}
