/*
 * Builds the exchange shop's screen and runs it: four sub-tabs over one pooled list of random-box
 * lines, with a help overlay. The template lays out named objects and the component finds them by
 * those names when it wakes. Choosing a tab stores it and rebuilds the list from the table,
 * filtered by the box type's number, and swaps the currency headers. Lines report back through two
 * callbacks, one after a purchase and one for help. Each frame ticks the visible lines and updates
 * the tabs' badges.
 */
#include "shop/exchange/UICom_Shop_Exchange.h"

#include <algorithm>
#include <string>

#include "core/EAssetType.h"
#include "core/ScriptExtensions.h"
#include "engine/base/Log.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shop/ShopRecords.h"
#include "shop/UICom_Shop_Pages.h"
#include "shop/exchange/ExchangeMotion.h"
#include "shop/exchange/UICom_Shop_Exchange_Help.h"
#include "shop/exchange/UICom_Shop_Exchange_Item.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_UserAsset.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MessageBox.h"
#include "weapons/screens/UIPanel_Weapon_GachaPercent.h"

using engine::SceneObject;
using Table_Enums::EItemType;
using Table_Enums::ERandomBoxType;
using ETab = UICom_Shop_Exchange::ETabBtnType;
namespace tp = template_parts;

namespace {

constexpr int32_t kTextTabs[4] = {99296701, 99296702, 99296703, 99296704};
constexpr int32_t kTextHelpTitle = 99296705;
// The plain help pages' texts; pages 3 to 5 hold the chance tables.
constexpr int32_t kTextHelpPages[7] = {99296706, 99296707, 99296708, 99296709, 99296710, 99296711, 99296712};
constexpr int32_t kTextRelicRises[3] = {99296713, 99296714, 99296715};
constexpr int32_t kTextSwords[2] = {99296716, 99296717};
constexpr int32_t kTextPieceGrades[5] = {99296718, 99296719, 99296720, 99296721, 99296722};
// The order is fixed by use: Refresh picks headers by position, and the x table below follows the
// same order. Positions 2 and 8 form one pair, 6 and 7 the other, so each pair stands at -130 and
// 130. Inserting an entry means changing all three places.
constexpr EAssetType kHeaders[UICom_Shop_Exchange::kHeaderCount] = {EAssetType::Gem,
                                                                    EAssetType::HonorPoint,
                                                                    EAssetType::EgoPiece,
                                                                    EAssetType::Obsidian,
                                                                    EAssetType::RelicStone,
                                                                    EAssetType::RelicPoint,
                                                                    EAssetType::SoulStone_5Grade,
                                                                    EAssetType::SoulStone_6Grade,
                                                                    EAssetType::GodStone};
// Where each header stands: a sub-tab shows one in the middle or two side by side.
constexpr float kHeaderX[UICom_Shop_Exchange::kHeaderCount] = {0, 0, -130, 0, 0, 0, -130, 130, 130};
// The distance between lines, used both to place a line and to size the list; the two must agree
// or the last line can't be scrolled into view.
constexpr float kLineStep = 150;
constexpr float kTabY = 395, kTabWidth = 166, kTabHeight = 64;
constexpr engine::Color kInk{0.96f, 0.95f, 0.92f, 1};
constexpr engine::Color kPageBack{0.12f, 0.12f, 0.16f, 1};

float SubTabX(size_t i) {
    // Centres the four tabs on zero: -255, -85, 85 and 255. With tabs 166 wide, a step of 170
    // leaves a gap of 4.
    return -255.0f + 170.0f * static_cast<float>(i);
}

engine::Text* Line(SceneObject* parent, const std::string& name, int32_t textKey, engine::Vec2 size,
                   engine::Vec2 pos, int32_t fontSize = 24) {
    auto* text = tp::Label(parent, name, size, pos, fontSize, engine::TextAnchor::MiddleLeft);
    text->SetColor(kInk);
    // Key 0 means no text yet: the label is made empty for other code to fill.
    if (textKey) text->SetText(TableManager::GetString(textKey));
    return text;
}

// A chance row of a help page: its label, and the "Percent" text the page's component fills.
void ChanceRow(SceneObject* page, const char* name, int32_t label, float y) {
    auto* row = tp::Rect(page, name, {520, 44}, {0, y})->gameObject();
    Line(row, "Label", label, {300, 44}, {-110, 0});
    Line(row, "Percent", 0, {200, 44}, {150, 0});
}

SceneObject* HelpPage(SceneObject* box, size_t index) {
    // The number in the name is the page index that HelpPageOf returns and Awake looks up.
    auto* page = tp::Rect(box, "Page_" + std::to_string(index), {560, 520}, {0, 10})->gameObject();
    Line(page, "Text", kTextHelpPages[index], {520, 120}, {0, 190});
    return page;
}

void HelpOverlay(SceneObject& root) {
    auto* overlay = tp::Rect(&root, "Help", {720, 1280})->gameObject();
    tp::Cover(tp::Picture(overlay, "Dim", {0, 0, 0, 0.7f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(overlay, "Container", kPageBack, {600, 720})->gameObject();
    tp::Label(box, "Title", {520, 56}, {0, 320}, 30)->SetColor(kInk);
    for (size_t i = 0; i < UICom_Shop_Exchange::kHelpPageCount; ++i) {
        SceneObject* page = HelpPage(box, i);
        if (i == 3) {
            // The pouch page writes its own description over the page text.
            const char* names[5] = {"Rare", "Unique", "Legend", "Set", "Set_Honor"};
            tp::FindComponent<engine::Text>(page, "Text")->SetText("");
            Line(page, "Desc", 0, {520, 140}, {0, 160}, 22);
            // Rows go down in steps of 56 from 40, so the fifth stands at -184.
            for (size_t r = 0; r < 5; ++r)
                ChanceRow(page, names[r], kTextPieceGrades[r], 40 - 56.0f * static_cast<float>(r));
            // The component comes after its rows, so the texts it fills already exist.
            page->AddComponent<UICom_Shop_Exchange_Help_Relic_Piece>();
        } else if (i == 4) {
            const char* names[3] = {"Magic_Rare", "Rare_Unique", "Unique_Legend"};
            for (size_t r = 0; r < 3; ++r)
                ChanceRow(page, names[r], kTextRelicRises[r], 60 - 56.0f * static_cast<float>(r));
            page->AddComponent<UICom_Shop_Exchange_Help_Relic>();
        } else if (i == 5) {
            ChanceRow(page, "Normal", kTextSwords[0], 60);
            ChanceRow(page, "Shine", kTextSwords[1], 4);
            page->AddComponent<UICom_Shop_Exchange_Help_CrystalSword>();
        }
    }
    tp::TextButton(box, "BtnClose", {0, -300}, {220, 72});
}

// The names given here are a contract with Awake, which finds the parts by the same strings;
// renaming one means changing both places.
void Template(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({720, 1280});
    tp::Label(&root, "Title", {400, 50}, {0, 530}, 30)->SetColor(kInk);
    for (size_t i = 0; i < UICom_Shop_Exchange::kHeaderCount; ++i)
        UICom_UserAsset::Build(&root, "Asset_" + std::to_string(i), kHeaders[i], {kHeaderX[i], 468},
                               UICom_UserAsset::Parts{true, false});
    auto* tabs = tp::Rect(&root, "Tabs", {720, 80}, {0, kTabY})->gameObject();
    for (size_t i = 0; i < 4; ++i) {
        const engine::Vec2 at{SubTabX(i), 0};
        const std::string label = TableManager::GetString(kTextTabs[i]);
        SceneObject* btn = tp::TextButton(tabs, "Tab_" + std::to_string(i), at, {kTabWidth, kTabHeight});
        tp::SetButtonText(btn, label);
        // The selected look covers the same spot as the plain button. OnSelectTabBtn keeps one of
        // the two visible for each tab.
        auto* selected = tp::Picture(tabs, "TabSelected_" + std::to_string(i),
                                     engine::Color{0.95f, 0.75f, 0.2f, 1}, {kTabWidth, kTabHeight}, at);
        tp::Label(selected->gameObject(), "Text", {kTabWidth, kTabHeight}, {}, 26)
            ->SetColor({0.12f, 0.1f, 0.05f, 1});
        tp::FindComponent<engine::Text>(selected->gameObject(), "Text")->SetText(label);
        // The badge sits inside the tab's upper right corner: 83 - 14 puts it 69 right of the
        // centre and 32 - 12 puts it 20 above.
        auto* badge = tp::Picture(tabs, "New_" + std::to_string(i), engine::Color{0.9f, 0.15f, 0.15f, 1},
                                  {22, 22}, {at.x + kTabWidth / 2 - 14, kTabHeight / 2 - 12});
        // Clicks must pass through the badge to the tab beneath it.
        badge->SetRaycastTarget(false);
        badge->gameObject()->SetActive(false);
    }
    // Down to the menu bar, which stays over the shop.
    tp::ScrollList(&root, "List", "Items", kPageBack, {700, 840}, {0, -80});
    HelpOverlay(root);
    // Made hidden: the shop shows it with its tab, and showing it sets it up.
    root.SetActive(false);
    // Added after all the children, since Awake searches for them and uses the tabs and the help
    // container without a null test.
    root.AddComponent<UICom_Shop_Exchange>();
}

// The flag exists for its side effect: initialising it registers the template before anything can
// ask for the path.
const bool kRegistered = engine::resources::RegisterTemplate(UICom_Shop_Exchange::kTemplatePath, Template);

// True for the boxes that get no help callback from Refresh.
bool Without(ERandomBoxType type) {
    switch (type) {
        case ERandomBoxType::Soulstone_6star_1:
        case ERandomBoxType::Select_5ego:
        case ERandomBoxType::Select_6ego:
        case ERandomBoxType::Select_6ego_god:
            return true;
        default:
            return false;
    }
}

}  // namespace

ETab UICom_Shop_Exchange::TabOf(ERandomBoxType type) {
    // The tab follows from the enum's number, so renumbering the types would move boxes between
    // tabs. Type 18 joins 1 to 5 under Honor, and 24 and 25 join 14 and 15 under Weapon. Numbers
    // in no range, such as 16, give None and never appear in a list.
    const auto k = static_cast<int32_t>(type);
    if ((k >= 1 && k <= 5) || k == 18) return ETab::Honor;
    if (k >= 6 && k <= 13) return ETab::Relic;
    if (k == 14 || k == 15 || k == 24 || k == 25) return ETab::Weapon;
    if (k >= 19 && k <= 23) return ETab::Soul;
    return ETab::None;
}

int32_t UICom_Shop_Exchange::HelpPageOf(ERandomBoxType type) {
    // The result is a position among the help pages, so its order must match the one HelpOverlay
    // builds: type 12 gives 3, the pouch page. With -1 there is no page to show, and OnHelp tests
    // for that before indexing.
    const auto k = static_cast<int32_t>(type);
    if (k == 2) return 1;
    if (k >= 3 && k <= 5) return 2;
    if (k == 12 || k == 13) return 3;
    if (k >= 6 && k <= 11) return 4;
    if (k == 14 || k == 15) return 5;
    if (k == 18) return 6;
    return -1;
}

void UICom_Shop_Exchange::Awake() {
    _gameData = &GameData::Instance();
    SceneObject* root = gameObject();
    _textTitle = tp::FindComponent<engine::Text>(root, "Title");
    // The parts are kept as Refs, so later code tests each one and copes when an object is gone.
    for (size_t i = 0; i < kHeaderCount; ++i) _gbjAssets[i] = root->Find("Asset_" + std::to_string(i));
    _rtItems = engine::RectTransform::Of(root->Find("List/Items"));
    SceneObject* tabs = root->Find("Tabs");
    for (size_t i = 0; i < 4; ++i) {
        _gbjTabBtns[i] = tabs->Find("Tab_" + std::to_string(i));
        _gbjTabBtns_Disabled[i] = tabs->Find("TabSelected_" + std::to_string(i));
        _gbjTabBtnNewIcons[i] = tabs->Find("New_" + std::to_string(i));
        _rtTabBtnNewIcons[i] = engine::RectTransform::Of(_gbjTabBtnNewIcons[i].Get());
    }
    tp::BindClick(_gbjTabBtns[0].Get(), [this] { OnTabBtnHonor(); });
    tp::BindClick(_gbjTabBtns[1].Get(), [this] { OnTabBtnRelic(); });
    tp::BindClick(_gbjTabBtns[2].Get(), [this] { OnTabBtnWeapon(); });
    tp::BindClick(_gbjTabBtns[3].Get(), [this] { OnTabBtnSoul(); });
    _gbjHelpContainer = root->Find("Help");
    SceneObject* box = root->Find("Help/Container");
    for (size_t i = 0; i < kHelpPageCount; ++i) _gbjHelps[i] = box->Find("Page_" + std::to_string(i));
    if (auto* title = tp::FindComponent<engine::Text>(box, "Title"))
        title->SetText(TableManager::GetString(kTextHelpTitle));
    SceneObject* close = box->Find("BtnClose");
    tp::SetButtonText(close, TableManager::GetString(UIPanel_MessageBox::kStringOk));
    tp::BindClick(close, [this] { OnBtnCloseHelp(); });
}

void UICom_Shop_Exchange::OnEnable() {
    if (auto* title = _textTitle.Get()) title->SetText(TableManager::GetString(kTextTitle));
    // Each showing starts again at Honor, without a click sound. The selection fills the list
    // before Update runs, so the fresh lines get their first tick and the badges are right without
    // waiting for the next frame.
    OnSelectTabBtn(ETab::Honor);
    if (auto* help = _gbjHelpContainer.Get()) help->SetActive(false);
    Update();
}

void UICom_Shop_Exchange::Update() {
    // Hidden lines are spares kept for reuse and still hold an old row, so they are not ticked.
    for (const auto& line : _items)
        if (line && line->gameObject()->activeSelf()) line->Tick();
    Update_NewIcon();
}

void UICom_Shop_Exchange::OnTabBtn(ETabBtnType shopType, bool isSound) {
    if (isSound) shop_pages::PlayButtonSound();
    OnSelectTabBtn(shopType);
}

void UICom_Shop_Exchange::OnSelectTabBtn(ETabBtnType tabBtnType) {
    _tabBtnType = tabBtnType;
    // All tabs go back to the plain look first, so the previous choice needs no remembering.
    for (size_t i = 0; i < 4; ++i) {
        if (auto* o = _gbjTabBtns[i].Get()) o->SetActive(true);
        if (auto* o = _gbjTabBtns_Disabled[i].Get()) o->SetActive(false);
    }
    const auto t = static_cast<int32_t>(tabBtnType);
    // Tab values start at 1 and slots at 0, so value 3 picks slot 2. None marks no tab, and
    // Refresh then logs it.
    if (t >= 1 && t <= 4) {
        const auto i = static_cast<size_t>(t - 1);
        if (auto* o = _gbjTabBtns[i].Get()) o->SetActive(false);
        if (auto* o = _gbjTabBtns_Disabled[i].Get()) o->SetActive(true);
    }
    Refresh();
}

void UICom_Shop_Exchange::Refresh() {
    // Hiding every line first returns them all to the pool, so ActivateItem hands them out again
    // from the top and the order on screen follows the table.
    for (const auto& line : _items)
        if (line) line->gameObject()->SetActive(false);
    // This leaves after the lines are hidden but before the headers change, so the list is empty
    // under the old headers.
    if (_tabBtnType == ETab::None) {
        engine::log::Error("UICom_Shop_Exchange, tab type error");
        return;
    }
    for (const auto& header : _gbjAssets)
        if (header) header->SetActive(false);
    auto show = [this](size_t i) {
        if (auto* o = _gbjAssets[i].Get()) o->SetActive(true);
    };
    switch (_tabBtnType) {
        case ETab::Honor:
            show(1);
            break;
        case ETab::Relic:
            show(0);
            break;
        case ETab::Weapon:
            show(2);
            show(8);
            break;
        // Only Soul arrives here, with its two soul stone headers side by side.
        default:
            show(6);
            show(7);
            break;
    }
    size_t shown = 0;
    for (const auto* row : _130_Randombox::_list()) {
        // The table is walked in full each time; empty entries and rows of other tabs are passed
        // over.
        if (!row || TabOf(row->_type) != _tabBtnType) continue;
        UICom_Shop_Exchange_Item* line = ActivateItem();
        // A line that can't be made is skipped without being counted, so the list's height covers
        // only lines that exist.
        if (!line) continue;
        ++shown;
        std::function<void(const _130_Randombox::Values*)> help;
        // An empty function tells the line that its box has no help.
        if (!Without(row->_type)) help = [this](const _130_Randombox::Values* r) { OnHelp(r); };
        line->Init(
            row, [this] { OnPurchase(); }, std::move(help));
    }
    if (auto* list = _rtItems.Get()) {
        // Four lines give a height of 600. The list also returns to its top, which is right for a
        // new tab but is why a purchase doesn't come through here.
        list->SetSizeDelta({list->sizeDelta().x, kLineStep * static_cast<float>(shown)});
        list->SetAnchoredPosition({0, 0});
    }
}

UICom_Shop_Exchange_Item* UICom_Shop_Exchange::ActivateItem() {
    size_t index = 0;
    UICom_Shop_Exchange_Item* line = nullptr;
    // Takes the first hidden line; slots whose object is gone are stepped over. If none is free,
    // the index ends at the pool's size, where a new line will go.
    for (; index < _items.size(); ++index)
        if (_items[index] && !_items[index]->gameObject()->activeSelf()) {
            line = _items[index].Get();
            break;
        }
    if (!line) {
        SceneObject* parent = _rtItems ? _rtItems->gameObject() : gameObject();
        SceneObject* made = engine::resources::Instantiate(UICom_Shop_Exchange_Item::kTemplatePath, parent);
        line = made ? made->GetComponent<UICom_Shop_Exchange_Item>() : nullptr;
        // A missing template or component leaves the pool as it was, and Refresh copes with the
        // null.
        if (!line) return nullptr;
        ScriptExtensions::ResetTransformUnder(made, parent);
        engine::RectTransform::Of(made)->SetAsLastSibling();
        index = _items.size();
        _items.emplace_back(line);
    }
    line->gameObject()->SetActive(true);
    // The place follows from the slot, not from how many lines are shown: slot 0 stands at -5 and
    // slot 2 at -305. This holds for reused and new lines alike.
    tp::PlaceRow(line->gameObject(), {0, -5 - kLineStep * static_cast<float>(index)});
    return line;
}

void UICom_Shop_Exchange::Update_NewIcon() {
    if (!_gameData) return;
    const size_t count = std::min(_gbjTabBtnNewIcons.size(), _rtTabBtnNewIcons.size());
    for (size_t i = 0; i < count; ++i) {
        bool shown = false;
        // Only the Honor and Weapon tabs have a free box to announce. The others pass false each
        // time, which keeps their badges hidden.
        if (i == 0) {
            const ERandomBoxType kinds[] = {ERandomBoxType::Honor_Total};
            shown = _gameData->IsAbleToTakeShopExchangeFreeItem(kinds);
        } else if (i == 2) {
            const ERandomBoxType kinds[] = {ERandomBoxType::CrystalSword_1};
            shown = _gameData->IsAbleToTakeShopExchangeFreeItem(kinds);
        }
        // Called every frame; the pulse plays only on the change from hidden to shown.
        exchange_motion::SwitchBadge(_gbjTabBtnNewIcons[i].Get(), shown);
    }
}

void UICom_Shop_Exchange::OnPurchase() {
    // All visible lines are refreshed, not just the one that bought, as they may draw on the same
    // balance. They are updated in place, so the scroll position stays.
    for (const auto& line : _items)
        if (line && line->gameObject()->activeSelf()) line->Refresh();
}

void UICom_Shop_Exchange::OnHelp(const _130_Randombox::Values* row) {
    if (!row) return;
    // Weapon boxes use the separate chance panel and return before the overlay is touched. The
    // ticket type passed selects whose chances appear, and both six-ego boxes share one.
    switch (row->_type) {
        case ERandomBoxType::Honor_Weapon:
            UIPanel_Weapon_GachaPercent::ShowOn(EItemType::Weapon_Nor_10_Shine);
            if (UIManager* ui = UIManager::Instance())
                ui->ShowSimpleErrorMsg(TableManager::GetString(kTextHonorWeaponHelp));
            return;
        case ERandomBoxType::Random_5ego:
            UIPanel_Weapon_GachaPercent::ShowOn(EItemType::Random_honor_ticket);
            return;
        case ERandomBoxType::Random_6ego:
        case ERandomBoxType::Random_6ego_god:
            UIPanel_Weapon_GachaPercent::ShowOn(EItemType::Random_6ego_weapon_ticket);
            return;
        default:
            break;
    }
    if (auto* help = _gbjHelpContainer.Get()) help->SetActive(true);
    // Hides the page left from the last help, as closing the overlay doesn't reset it.
    for (const auto& page : _gbjHelps)
        if (page) page->SetActive(false);
    const int32_t page = HelpPageOf(row->_type);
    // The sign is tested before the cast, because -1 as a size would become a huge index.
    if (page >= 0 && static_cast<size_t>(page) < _gbjHelps.size())
        if (auto* o = _gbjHelps[static_cast<size_t>(page)].Get()) o->SetActive(true);
}

void UICom_Shop_Exchange::OnBtnCloseHelp() {
    shop_pages::PlayButtonSound();
    // Only the overlay is hidden; its pages keep their state until the next help.
    if (auto* help = _gbjHelpContainer.Get()) help->SetActive(false);
}

std::vector<UICom_Shop_Exchange_Item*> UICom_Shop_Exchange::ShownItems() const {
    std::vector<UICom_Shop_Exchange_Item*> out;
    // Pool order is also the order on screen, since each line's place comes from its slot. The
    // pointers are borrowed: the next Refresh may hide these lines or give them other rows.
    for (const auto& line : _items)
        if (line && line->gameObject()->activeSelf()) out.push_back(line.Get());
    return out;
}
