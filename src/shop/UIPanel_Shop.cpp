/*
 * Builds the shop window's object tree as a registered template, then drives the tabs on it.
 * Template and Awake meet through object names: every name given while building is looked up again
 * when the panel wakes, so the two must change together. A tap records the tab and ends in
 * OnSelectTabBtn, which switches tab faces and pages together; the exchange tab first waits for a
 * server reply. Show and Hide also fade other panels out and back, so they must stay paired. The
 * shop_pages helpers at namespace level are small building blocks for page code.
 */
#include "shop/UIPanel_Shop.h"

#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "shop/exchange/ExchangeMotion.h"
#include "skins/screens/UICom_Shop_Skin.h"
#include "state/GameData.h"
#include "tables/DBGlobalValues.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;

namespace tp = template_parts;

namespace {

// The order is that of ETabBtnType less one: Exchange is 4, so its name stands at index 3. The
// same index reaches the tab buttons, their selected faces, the pages and kTextTabs, so a new page
// needs its place in all of them.
constexpr std::array<const char*, 5> kPageNames = {"Functional", "Pakage", "Asset", "Exchange", "Skin"};
constexpr EUIPanelType kHiddenWhileShown[] = {EUIPanelType::Main, EUIPanelType::HUD, EUIPanelType::Formation,
                                              EUIPanelType::DropItemCollector};
// Tabs are 116 wide on a step of 120, which leaves a gap of 4 between them.
constexpr float kTabY = 600, kTabWidth = 116, kTabHeight = 60;

// Centres run from -290 for tab 0 to 190 for tab 4. The last tab ends at 190 + 58 = 248, short of
// the close button, whose left edge is at 310 - 32 = 278.
float TabX(size_t i) {
    return -290.0f + 120.0f * static_cast<float>(i);
}

// The anvil stays drawn over every screen; the shop covers the whole screen and hides it
// with the main screen, so it takes no taps meant for the shop.
void ShowAnvil(bool show) {
    UIManager* ui = UIManager::Instance();
    UIPanel_Base* anvil = ui ? ui->FindPanel(EUIPanelType::WeaponGenerator) : nullptr;
    // Alpha alone would leave the hidden anvil catching taps, so raycast blocking is switched with
    // it.
    if (auto* group = anvil ? anvil->pCanvasGroup() : nullptr) {
        group->SetAlpha(show ? 1.0f : 0.0f);
        group->SetBlocksRaycasts(show);
    }
}

// Fades the panels through their canvas groups instead of hiding them, so their own shown state is
// left alone. The anvil is handled apart because it also needs its raycasts switched; an alpha
// above 0 brings it back whole.
void SetPanelsAlpha(float alpha) {
    if (UIManager* ui = UIManager::Instance())
        for (EUIPanelType type : kHiddenWhileShown) ui->SetCanvasGroupAlpha(type, alpha);
    ShowAnvil(alpha > 0);
}

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Back", {0.05f, 0.05f, 0.07f, 1}, {0, 0})->rectTransform());
    engine::resources::Instantiate(UICom_Shop_Functional::kTemplatePath, &root)->SetName(kPageNames[0]);
    engine::resources::Instantiate(UICom_Shop_Pakage::kTemplatePath, &root)->SetName(kPageNames[1]);
    engine::resources::Instantiate(UICom_Shop_Asset::kTemplatePath, &root)->SetName(kPageNames[2]);
    engine::resources::Instantiate(UICom_Shop_Exchange::kTemplatePath, &root)->SetName(kPageNames[3]);
    engine::resources::Instantiate(UICom_Shop_Skin::kTemplatePath, &root)->SetName(kPageNames[4]);
    auto* tabs = tp::Rect(&root, "Tabs", {720, 80}, {});
    // Each tab is a pair in one place: the plain button and a highlighted face. OnSelectTabBtn
    // keeps one of the two active.
    for (size_t i = 0; i < kPageNames.size(); ++i) {
        const engine::Vec2 at{TabX(i), kTabY};
        SceneObject* btn = tp::TextButton(tabs->gameObject(), std::string("Tab_") + kPageNames[i], at,
                                          {kTabWidth, kTabHeight});
        if (auto* label = tp::FindComponent<engine::Text>(btn, "Text")) label->SetFontSize(20);
        auto* selected = tp::Picture(tabs->gameObject(), std::string("TabSelected_") + kPageNames[i],
                                     engine::Color{0.95f, 0.75f, 0.2f, 1}, {kTabWidth, kTabHeight}, at);
        tp::Label(selected->gameObject(), "Text", {kTabWidth, kTabHeight}, {}, 20)
            ->SetColor({0.12f, 0.1f, 0.05f, 1});
    }
    // The offsets work out to 50 and 22 from the tab's centre, its upper right corner. The badge
    // is a child of the tab, and Awake finds it there by the name "New".
    auto* badge =
        tp::Picture(tabs->gameObject()->Find("Tab_Exchange"), "New", engine::Color{0.9f, 0.15f, 0.15f, 1},
                    {20, 20}, {kTabWidth / 2 - 8, kTabHeight / 2 - 8});
    // Without this the badge would take the taps that land on it instead of the tab beneath.
    badge->SetRaycastTarget(false);
    tp::Rect(&root, "ExchangeHelp", {720, 1280});
    tp::AddButton(tp::Picture(&root, "BtnClose", {"Atlas/UI", "Btn_Close"}, {64, 64}, {310, kTabY}));
    // Added last, once the objects that Awake looks up by name are in place.
    root.AddComponent<UIPanel_Shop>();
}

// Initialised at program start for its side effect: this is what registers the template under the
// panel's path.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Shop), Template);

void Sound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}

}  // namespace

namespace shop_pages {
void PlayButtonSound() {
    Sound();
}

std::string Text(int32_t key) {
    return TableManager::GetString(key);
}

void SetShown(SceneObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void Badge(SceneObject* root, const char* name, engine::Color colour, engine::Vec2 size, engine::Vec2 at) {
    auto* badge = tp::Picture(root, name, colour, size, at);
    badge->SetRaycastTarget(false);
    tp::Label(badge->gameObject(), "Text", size, {}, 18)->SetColor({1, 1, 1, 1});
}

constexpr engine::Color kPageWhite{0.95f, 0.95f, 0.97f, 1};

void PageTitle(SceneObject& root) {
    tp::Label(&root, "Title", {260, 50}, {-200, 505}, 30, engine::TextAnchor::MiddleLeft)
        ->SetColor(kPageWhite);
}

// The parts are placed to fit the 130 width: the icon covers -62 to -26 and the text -22 to 62,
// inside the edges at -65 and 65.
void AssetHeader(SceneObject& root, const std::string& name, float x) {
    auto* header = tp::Picture(&root, name, {0.1f, 0.1f, 0.14f, 1}, {130, 44}, {x, 505});
    header->SetRaycastTarget(false);
    tp::Picture(header->gameObject(), "Icon", engine::Color{1, 1, 1, 1}, {36, 36}, {-44, 0})
        ->SetRaycastTarget(false);
    tp::Label(header->gameObject(), "Text", {84, 40}, {20, 0}, 22)->SetColor(kPageWhite);
}
}  // namespace shop_pages

UIPanel_Shop* UIPanel_Shop::Shown() {
    UIManager* ui = UIManager::Instance();
    auto* panel = ui ? dynamic_cast<UIPanel_Shop*>(ui->FindPanel(EUIPanelType::Shop)) : nullptr;
    // A panel that exists but is hidden counts as none, so callers need a single null check.
    return panel && panel->IsShow() ? panel : nullptr;
}

// Binds the fields to the template's objects. The tabs, the exchange badge and its holder are used
// without null checks, so a template lacking them can't be woken.
void UIPanel_Shop::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Shop;
    _isFade = false;
    _gameData = &GameData::Instance();
    SceneObject* root = gameObject();
    SceneObject* tabs = root->Find("Tabs");
    for (size_t i = 0; i < kPageNames.size(); ++i) {
        _gbjTabBtns[i] = tabs->Find(std::string("Tab_") + kPageNames[i]);
        _gbjTabBtns_Disabled[i] = tabs->Find(std::string("TabSelected_") + kPageNames[i]);
        _gbjShops[i] = root->Find(kPageNames[i]);
        const std::string label = TableManager::GetString(kTextTabs[i]);
        tp::SetButtonText(_gbjTabBtns[i].Get(), label);
        tp::SetButtonText(_gbjTabBtns_Disabled[i].Get(), label);
        // Hidden until a tab shows it, so showing it runs its shown handling.
        if (auto* page = _gbjShops[i].Get()) page->SetActive(false);
    }
    tp::BindClick(_gbjTabBtns[0].Get(), [this] { OnTabBtnFunctional(); });
    tp::BindClick(_gbjTabBtns[1].Get(), [this] { OnTabBtnPakage(); });
    tp::BindClick(_gbjTabBtns[2].Get(), [this] { OnTabBtnAsset(); });
    tp::BindClick(_gbjTabBtns[3].Get(), [this] { OnTabBtnExchange(); });
    tp::BindClick(_gbjTabBtns[4].Get(), [this] { OnTabBtnSkin(); });
    _gbjExchangeNew = _gbjTabBtns[3]->Find("New");
    _rtExchangeNew = _gbjExchangeNew->GetComponent<engine::RectTransform>();
    // Starts hidden; Update_ExchangeNew decides from then on.
    _gbjExchangeNew->SetActive(false);
    _gbjExchangeHelp = root->Find("ExchangeHelp");
    _gbjBtnClose = root->Find("BtnClose");
    tp::BindClick(_gbjBtnClose.Get(), [this] { OnBtnCancel(); });
}

UICom_Shop_Skin* UIPanel_Shop::pSkinTab() const {
    return GetShopItem<UICom_Shop_Skin>();
}

// The base goes first, and a refusal leaves everything untouched, including the panels behind.
// After that the remembered tab is opened directly through OnSelectTabBtn, without a sound and,
// for the exchange tab, without the request its button makes.
bool UIPanel_Shop::Show() {
    if (!UIPanel_Base::Show()) return false;
    if (auto* help = _gbjExchangeHelp.Get()) help->SetActive(false);
    OnSelectTabBtn(_show_show_type);
    Update_ExchangeNew();
    // A negative remaining time triggers a fresh request for the limited offers; zero or more
    // keeps what is held.
    if (_gameData && _gameData->GetShopPakageOrderRemainTime() < 0)
        if (WebClient* client = WebClient::Instance()) client->GetShopLimited(nullptr);
    SetPanelsAlpha(0);
    return true;
}

bool UIPanel_Shop::Hide(bool immediately) {
    // Undoes the fade made in Show, before and regardless of the base's answer.
    SetPanelsAlpha(1);
    return UIPanel_Base::Hide(immediately);
}

bool UIPanel_Shop::HideByBackButton() {
    Hide(false);
    return true;
}

void UIPanel_Shop::Update() {
    Update_ExchangeNew();
}

// Stores the tab before selecting it, so the next Show opens the same one.
void UIPanel_Shop::OnTabBtn(ETabBtnType shopType, bool isPlaySfx) {
    if (isPlaySfx) Sound();
    _show_show_type = shopType;
    OnSelectTabBtn(shopType);
}

void UIPanel_Shop::OnTabBtnFunctional() {
    OnTabBtn(ETabBtnType::Functional, true);
}
void UIPanel_Shop::OnTabBtnPakage() {
    OnTabBtn(ETabBtnType::Pakage, true);
}
void UIPanel_Shop::OnTabBtnAsset() {
    OnTabBtn(ETabBtnType::Asset, true);
}
void UIPanel_Shop::OnTabBtnSkin() {
    OnTabBtn(ETabBtnType::Skin, true);
}

void UIPanel_Shop::OnTabBtnExchange() {
    OnTabBtnExchange(true, UICom_Shop_Exchange::ETabBtnType::Honor);
}

void UIPanel_Shop::OnTabBtnExchange(bool isSound, UICom_Shop_Exchange::ETabBtnType subTabType) {
    if (isSound) Sound();
    // Remembered at once, although the page changes only after a successful reply. With no client
    // or a failed request the page shown before stays up.
    _show_show_type = ETabBtnType::Exchange;
    WebClient* client = WebClient::Instance();
    if (!client) return;
    // The reply may come after the window is gone. The Ref then yields null and the callback
    // returns, where a captured raw pointer would dangle.
    engine::Ref<UIPanel_Shop> self(this);
    client->GetShopExchange(
        [self, subTabType](bool ok) {
            UIPanel_Shop* shop = self.Get();
            if (!ok || !shop) return;
            // The exchange page is made active before its sub-tab is chosen.
            shop->OnSelectTabBtn(ETabBtnType::Exchange);
            if (auto* page = shop->GetShopItem<UICom_Shop_Exchange>()) page->OnTabBtn(subTabType, true);
        },
        true);
}

void UIPanel_Shop::OnBtnCancel(bool isSound) {
    if (isSound) Sound();
    Hide(false);
}

void UIPanel_Shop::OnBtnCancel() {
    OnBtnCancel(true);
}

// Resets all five tabs to unselected, then marks one. Because each page is switched off first,
// choosing the tab already open switches its page off and on again.
void UIPanel_Shop::OnSelectTabBtn(ETabBtnType shopType) {
    for (size_t i = 0; i < _gbjShops.size(); ++i) {
        if (auto* o = _gbjTabBtns[i].Get()) o->SetActive(true);
        if (auto* o = _gbjTabBtns_Disabled[i].Get()) o->SetActive(false);
        if (auto* o = _gbjShops[i].Get()) o->SetActive(false);
    }
    const auto t = static_cast<int32_t>(shopType);
    // None and values outside 1 to 5 leave every page hidden and no tab highlighted.
    if (t >= 1 && t <= 5) {
        const auto i = static_cast<size_t>(t - 1);
        if (auto* o = _gbjTabBtns[i].Get()) o->SetActive(false);
        if (auto* o = _gbjTabBtns_Disabled[i].Get()) o->SetActive(true);
        if (auto* o = _gbjShops[i].Get()) o->SetActive(true);
    }
    for (size_t i : {size_t{1}, size_t{2}})
        if (auto* b = _gbjTabBtns[i].Get() ? _gbjTabBtns[i]->GetComponent<engine::Button>() : nullptr)
            b->SetInteractable(true);
    // A missing switch reads as 0: the skin tab off.
    if (DBGlobalValues::GetValue(kSkinSwitch) == 0) {
        // Runs after the selection above so that it has the last word: the plain skin button is
        // shown but can't be pressed, and its highlighted face is hidden.
        if (auto* o = _gbjTabBtns[4].Get()) {
            o->SetActive(true);
            if (auto* b = o->GetComponent<engine::Button>()) b->SetInteractable(false);
        }
        if (auto* o = _gbjTabBtns_Disabled[4].Get()) o->SetActive(false);
    }
}

// Called from Show, so the badge is right at once, and from Update, so it follows changes while
// the window is open.
void UIPanel_Shop::Update_ExchangeNew() {
    if (!_gameData) return;
    static constexpr ERandomBoxType kFree[] = {ERandomBoxType::Honor_Total, ERandomBoxType::CrystalSword_1};
    exchange_motion::SwitchBadge(_gbjExchangeNew.Get(), _gameData->IsAbleToTakeShopExchangeFreeItem(kFree));
}
