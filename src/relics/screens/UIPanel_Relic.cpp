/*
 * Builds the relic screen's object tree as a template and runs the panel on top of it. Awake finds
 * the template's children by name and ties the buttons to methods; Show opens the first tab and
 * starts listening for unlock events, and Hide ends the listening and brings the main panel back
 * into view. The counters are polled from Update. A bulk break-down runs from the ticked slots
 * through the question panel to one server request, and gains are credited and relics removed only
 * after a successful reply.
 */
#include "relics/screens/UIPanel_Relic.h"

#include <string>
#include <utility>

#include "core/BigIntegerUtils.h"
#include "core/ELockType.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/base/Num.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "quests/ContentsLockData.h"
#include "relics/RelicData.h"
#include "relics/RelicInfo.h"
#include "relics/RelicManager.h"
#include "relics/screens/UICom_Relic_Group.h"
#include "relics/screens/UICom_Relic_Slot.h"
#include "relics/screens/UIPanel_Relic_AskDisassemble.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_ItemTaken.h"

using engine::SceneObject;
using Table_Enums::EItemType;
using EGroupType = UICom_Relic_Group::EType;

namespace tp = template_parts;

namespace {

constexpr int32_t kTextInven = 99104501;
constexpr int32_t kTextStorage = 99104502;
constexpr int32_t kTextBroken = 99104503;
constexpr int32_t kTextBulk = 99104505;
constexpr int32_t kTextBreak = 99104506;
constexpr int32_t kTextCancel = 99104507;
constexpr int32_t kTextUnity = 99104510;
constexpr int32_t kTextEmpty = 99104511;

// What the amounts of a break-down are listed as, in their order.
constexpr EItemType kGainItems[7] = {
    EItemType::RelicPoint,   EItemType::Relic_shard1, EItemType::Relic_shard2, EItemType::Relic_shard3,
    EItemType::Relic_shard4, EItemType::Relic_shard5, EItemType::Relic_shard6};

// The kSlot constants of the class are keys for this lookup, not the prices or the limit
// themselves.
int64_t GV(int32_t key) {
    return _101_global_value::Value1(key);
}

// An empty reference is passed over, and the engine call is made only when the state really
// changes.
void SetActive(const engine::Ref<SceneObject>& o, bool on) {
    if (auto* p = o.Get(); p && p->activeSelf() != on) p->SetActive(on);
}

void PlayButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}

void Toast(int32_t text) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(TableManager::GetString(text), UIPanel_SimpleMsg::ShowPosition::Bottom);
}

// Builds one tab under the name Awake looks up, such as "Inven". The component given as Tab is
// added last, when its children exist.
template <class Tab>
void TabObject(SceneObject* root, const char* name) {
    auto* tab = tp::Rect(root, name, {680, 830}, {0, 25})->gameObject();
    auto* list = tp::Rect(tab, "List", {680, 830})->gameObject();
    auto* view = tp::Picture(list, "Scroll", {0.08f, 0.08f, 0.1f, 1}, {680, 830});
    auto* content = tp::Rect(view->gameObject(), "Content", {680, 20});
    // Anchor and pivot sit on the top edge, so a taller content extends downwards from the top of
    // the view. With a centred pivot, a height change would move the first rows as well.
    content->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    // Top and Bottom are empty markers at the view's edges, half of its height of 830 from the
    // centre, so they must change together with that height.
    tp::Rect(view->gameObject(), "Top", {0, 0}, {0, 415});
    tp::Rect(view->gameObject(), "Bottom", {0, 0}, {0, -415});
    view->gameObject()->AddComponent<engine::Mask>();
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    tp::Label(list, "Empty", {600, 60}, {0, 200}, 28)->SetText(TableManager::GetString(kTextEmpty));
    list->AddComponent<UICom_Relic_Groups>();
    tab->AddComponent<Tab>();
}

// Lays out the children first and adds UIPanel_Relic last, so everything its Awake looks up by
// name is in place. Names and nesting here must match those lookups.
void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Back", {0.05f, 0.05f, 0.07f, 1}, {0, 0})->rectTransform());
    tp::Label(&root, "SlotCount", {150, 50}, {-260, 590}, 28);
    tp::TextButton(&root, "BtnAddSlot", {-155, 590}, {56, 56});
    tp::Label(&root, "RelicPoint", {150, 50}, {0, 590}, 26);
    tp::Label(&root, "RelicStone", {150, 50}, {160, 590}, 26);
    tp::TextButton(&root, "BtnCancel", {310, 590}, {70, 70});
    // Left of the menu's close button, which sits over this screen's top right corner.
    tp::TextButton(&root, "BtnInven", {-280, 515}, {140, 60});
    tp::TextButton(&root, "BtnStorage", {-135, 515}, {140, 60});
    tp::TextButton(&root, "BtnBroken", {10, 515}, {140, 60});
    tp::TextButton(&root, "BtnUnity", {155, 515}, {140, 60});
    TabObject<UICom_Relic_Inven>(&root, "Inven");
    TabObject<UICom_Relic_Storage>(&root, "Storage");
    TabObject<UICom_Relic_Broken>(&root, "Broken");
    tp::TextButton(&root, "BtnDisassemble", {230, -440}, {200, 64});
    auto* menu = tp::Rect(&root, "DisassembleMenu", {440, 64}, {-150, -440})->gameObject();
    tp::TextButton(menu, "BtnConfirm", {-105, 0}, {200, 64});
    // Shares its name with the screen's own close button; the DisassembleMenu path in front tells
    // the two apart in Awake.
    tp::TextButton(menu, "BtnCancel", {105, 0}, {200, 64});
    root.AddComponent<UIPanel_Relic>();
}

// Initialising this constant is what registers the template; nothing here reads its value.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Relic), Template);

}  // namespace

// Null covers a missing UI manager, a panel that is absent or of another type, and one that exists
// but is hidden.
UIPanel_Relic* UIPanel_Relic::Shown() {
    UIManager* ui = UIManager::Instance();
    auto* panel = ui ? dynamic_cast<UIPanel_Relic*>(ui->FindPanel(EUIPanelType::Relic)) : nullptr;
    return panel && panel->IsShow() ? panel : nullptr;
}

void UIPanel_Relic::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Relic;
    _isFade = false;
    _gameData = &GameData::Instance();
    _relicData = &_gameData->pRelicData();
    _contentsLockData = &_gameData->pContentsLockData();
    SceneObject* root = gameObject();
    _inven = tp::FindComponent<UICom_Relic_Inven>(root, "Inven");
    _storage = tp::FindComponent<UICom_Relic_Storage>(root, "Storage");
    _broken = tp::FindComponent<UICom_Relic_Broken>(root, "Broken");
    _textSlotCount = tp::FindComponent<engine::Text>(root, "SlotCount");
    _textRelicPoint = tp::FindComponent<engine::Text>(root, "RelicPoint");
    _textRelicStone = tp::FindComponent<engine::Text>(root, "RelicStone");
    _gbjBtnAddSlot = root->Find("BtnAddSlot");
    _gbjBtnDisassemble = root->Find("BtnDisassemble");
    _gbjDisassembleMenu = root->Find("DisassembleMenu");
    _gbjBtnDisassembleConfirm = root->Find("DisassembleMenu/BtnConfirm");
    _gbjBtnDisassembleCancel = root->Find("DisassembleMenu/BtnCancel");
    _gbjBtnInven = root->Find("BtnInven");
    _gbjBtnStorage = root->Find("BtnStorage");
    _gbjBtnBroken = root->Find("BtnBroken");
    _gbjBtnUnity = root->Find("BtnUnity");
    _gbjBtnCancel = root->Find("BtnCancel");
    tp::SetButtonText(_gbjBtnAddSlot.Get(), "+");
    tp::SetButtonText(_gbjBtnCancel.Get(), "X");
    tp::SetButtonText(_gbjBtnInven.Get(), TableManager::GetString(kTextInven));
    tp::SetButtonText(_gbjBtnStorage.Get(), TableManager::GetString(kTextStorage));
    tp::SetButtonText(_gbjBtnBroken.Get(), TableManager::GetString(kTextBroken));
    tp::SetButtonText(_gbjBtnUnity.Get(), TableManager::GetString(kTextUnity));
    tp::SetButtonText(_gbjBtnDisassemble.Get(), TableManager::GetString(kTextBulk));
    tp::SetButtonText(_gbjBtnDisassembleConfirm.Get(), TableManager::GetString(kTextBreak));
    tp::SetButtonText(_gbjBtnDisassembleCancel.Get(), TableManager::GetString(kTextCancel));
    tp::BindClick(_gbjBtnAddSlot.Get(), [this] { OnBtnAddSlot(); });
    tp::BindClick(_gbjBtnCancel.Get(), [this] { OnBtnCancel(true); });
    tp::BindClick(_gbjBtnInven.Get(), [this] { OnBtnInven(); });
    tp::BindClick(_gbjBtnStorage.Get(), [this] { OnBtnStorage(true); });
    tp::BindClick(_gbjBtnBroken.Get(), [this] { OnBtnBroken(true); });
    tp::BindClick(_gbjBtnUnity.Get(), [this] { OnBtnUnityView(); });
    tp::BindClick(_gbjBtnDisassemble.Get(), [this] { OnBtnDisassemble(); });
    tp::BindClick(_gbjBtnDisassembleConfirm.Get(), [this] { OnBtnDisassembleConfirm(); });
    tp::BindClick(_gbjBtnDisassembleCancel.Get(), [this] { OnBtnDisassembleCancel(); });
    // Each tab makes its groups now, for the kind of list it shows.
    const std::pair<UICom_Relic_Tab*, EGroupType> tabs[] = {{_inven.Get(), EGroupType::Inven},
                                                            {_storage.Get(), EGroupType::Storage},
                                                            {_broken.Get(), EGroupType::Broken}};
    for (const auto& [tab, type] : tabs) {
        if (!tab) continue;
        tab->gameObject()->SetActive(true);
        if (auto* groups = tab->pGroups()) groups->Setup(type);
    }
}

// Covers a panel destroyed while still shown, when Hide has not taken it off the event handler,
// which would otherwise keep a pointer to a dead object.
void UIPanel_Relic::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
    UIPanel_Base::OnDestroy();
}

// A refusal by the base class leaves the listener, the tabs and the main panel as they were. Each
// opening resets the break-down state: menu closed, the tabs' break-down buttons off, first tab
// on.
bool UIPanel_Relic::Show() {
    if (!UIPanel_Base::Show()) return false;
    ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnUnlockContents);
    SetActive(_gbjBtnDisassemble,
              !_contentsLockData->IsLock(contents_lock::ELockType::_relic_allDisassemble));
    SetActive(_gbjDisassembleMenu, false);
    // The casts give the braced list one element type; from three different pointer types the
    // compiler could not deduce it.
    for (UICom_Relic_Tab* tab :
         {static_cast<UICom_Relic_Tab*>(_inven.Get()), static_cast<UICom_Relic_Tab*>(_storage.Get()),
          static_cast<UICom_Relic_Tab*>(_broken.Get())})
        if (tab) tab->ShowDisassembleBtns(false, false);
    ShowTab(0);
    RefreshCounters();
    // The main panel is only made transparent here, and Hide sets its alpha back to 1. The two
    // calls must stay paired, or the main panel stays invisible.
    if (UIManager* ui = UIManager::Instance()) ui->SetCanvasGroupAlpha(EUIPanelType::Main, 0);
    return true;
}

// Cleans up only once the base class has accepted the hide, so a refused one keeps its listener.
bool UIPanel_Relic::Hide(bool immediately) {
    if (!UIPanel_Base::Hide(immediately)) return false;
    ObserverSystem::Handler::RemoveListner(this);
    if (UIManager* ui = UIManager::Instance()) ui->SetCanvasGroupAlpha(EUIPanelType::Main, 1);
    return true;
}

bool UIPanel_Relic::HideByBackButton() {
    Hide(false);
    return true;
}

void UIPanel_Relic::OnBtnCancel(bool isSound) {
    if (isSound) PlayButtonSound();
    Hide(false);
}

void UIPanel_Relic::Update() {
    if (IsShow()) RefreshCounters();
}

// Compares each value with the one last drawn and rebuilds text only on a difference, since Update
// calls this every frame while the screen is shown. The stored values start at -1, which no slot
// count equals, so the first pass fills the label.
void UIPanel_Relic::RefreshCounters() {
    const auto cur = static_cast<int32_t>(_relicData->pEquips().size());
    const int32_t max = _relicData->pRelicSlotMax();
    if (cur != _relicSlotCur || max != _relicSlotMax) {
        _relicSlotCur = cur;
        _relicSlotMax = max;
        if (auto* t = _textSlotCount.Get()) t->SetText(std::to_string(cur) + " / " + std::to_string(max));
        // With a limit of 100, the button shows at 99 slots and is gone at 100.
        SetActive(_gbjBtnAddSlot, static_cast<int64_t>(max) < GV(kSlotMost));
    }
    if (const int64_t points = _gameData->GetRelicPoint(); points != _relicPoint) {
        _relicPoint = points;
        if (auto* t = _textRelicPoint.Get()) t->SetText(BigIntegerUtils::ConvertToUserAssetString(points));
    }
    if (const int64_t stones = _gameData->GetRelicStone(); stones != _relicStone) {
        _relicStone = stones;
        if (auto* t = _textRelicStone.Get()) t->SetText(BigIntegerUtils::ConvertToUserAssetString(stones));
    }
}

// Only ever reveals the button, so an unlock that arrives while the screen is open takes effect at
// once. The locked state is read in Show.
void UIPanel_Relic::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (auto* unlock = msg.As<ObserverSystem::Msg::OnUnlockContents>())
        if (unlock->_lockType == contents_lock::ELockType::_relic_allDisassemble)
            SetActive(_gbjBtnDisassemble, true);
}

// --- tabs

void UIPanel_Relic::ShowTab(int32_t tab) {
    // The menu acts on whichever tab is active at the tap, so changing tabs closes it. An index
    // outside 0 to 2 would hide all three tabs and show none.
    SetActive(_gbjDisassembleMenu, false);
    UICom_Relic_Tab* tabs[3] = {_inven.Get(), _storage.Get(), _broken.Get()};
    // The others go first, so only the shown list hears the relic events of the redraw.
    for (int32_t i = 0; i < 3; ++i)
        if (tabs[i] && i != tab) tabs[i]->Hide();
    if (tab >= 0 && tab < 3 && tabs[tab]) tabs[tab]->Show();
}

// Asks the tabs themselves instead of keeping an index that could fall out of step with them.
UICom_Relic_Tab* UIPanel_Relic::ActiveTab() const {
    for (UICom_Relic_Tab* tab :
         {static_cast<UICom_Relic_Tab*>(_inven.Get()), static_cast<UICom_Relic_Tab*>(_storage.Get()),
          static_cast<UICom_Relic_Tab*>(_broken.Get())})
        if (tab && tab->IsShow()) return tab;
    return nullptr;
}

void UIPanel_Relic::OnBtnInven() {
    PlayButtonSound();
    ShowTab(0);
}

void UIPanel_Relic::OnBtnStorage(bool isSound) {
    if (isSound) PlayButtonSound();
    ShowTab(1);
}

void UIPanel_Relic::OnBtnBroken(bool isSound) {
    if (isSound) PlayButtonSound();
    ShowTab(2);
}

void UIPanel_Relic::OnBtnUnityView() {
    PlayButtonSound();
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Relic_Unity);
}

// --- relic slots

int32_t UIPanel_Relic::GetSlotPrice() const {
    // In 32 bits from the low 32 bits of the values, as the shop prices it; the wrap is explicit.
    const auto first = static_cast<uint32_t>(GV(kSlotPriceFirst));
    const auto step = static_cast<uint32_t>(GV(kSlotPriceStep));
    // Slots beyond the starting number count as bought, and each adds one step. With a first price
    // of 100, a step of 50 and 3 bought, the next costs 100 + 50 * 3 = 250.
    const auto bought = static_cast<uint32_t>(_relicData->pRelicSlotMax() - _relicData->pRelicSlotMin());
    return static_cast<int32_t>(first + step * bought);
}

void UIPanel_Relic::OnBtnAddSlot() {
    PlayButtonSound();
    if (static_cast<int64_t>(_relicData->pRelicSlotMax()) >= GV(kSlotMost)) return;
    AskForSlot(TableManager::GetString(kTextSlotOffer, GetSlotPrice()));
}

// At the limit this shows a toast where OnBtnAddSlot returns silently; below it, the slots-full
// text is put above the same offer.
void UIPanel_Relic::OnBtnAddSlot2() {
    PlayButtonSound();
    if (static_cast<int64_t>(_relicData->pRelicSlotMax()) >= GV(kSlotMost)) {
        Toast(kTextSlotsFull);
        return;
    }
    AskForSlot(TableManager::GetString(kTextSlotsFull) + "\n\n" +
               TableManager::GetString(kTextSlotOffer, GetSlotPrice()));
}

// Runs in three stages: the question, the gem check after a yes, then the server request. The
// price is fixed when the question is asked, so the amount checked and the amount paid are the
// same.
void UIPanel_Relic::AskForSlot(const std::string& text) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    const int64_t price = GetSlotPrice();
    engine::Ref<UIPanel_Relic> self(this);
    ui->ShowMessageBox(
        text, EMessageBoxType::ConfirmCancel,
        [self, price](bool ok) {
            if (!ok) return;
            // Tested at the answer and not when the box opens, because the balance may have
            // changed in between. A balance equal to the price is enough.
            if (GameData::Instance().GetGem() < price) {
                Toast(kTextNoGem);
                return;
            }
            WebClient* web = WebClient::Instance();
            if (!web) return;
            // Gems and the slot maximum change only after the server agrees. The panel reference
            // serves just the redraw: if the screen is gone by then, payment and new slot are
            // still booked.
            web->AddRelicMax([self, price](bool done) {
                if (!done) return;
                RelicManager::PayGems(price, "AddSlot");
                RelicData& data = GameData::Instance().pRelicData();
                data.pRelicSlotMax(data.pRelicSlotMax() + 1);
                if (auto* panel = self.Get()) panel->RefreshCounters();
            });
        },
        std::nullopt, std::nullopt, engine::TextAnchor::MiddleCenter, 1.0f,
        UIPanel_MessageBox::MessageBoxPosition::Middle);
}

// --- bulk break-down

int32_t UIPanel_Relic::GetDisassembleRelicPoint(const RelicInfo* relic) {
    return RelicManager::GetDisassembleRelicPoint(relic);
}

// Sums per kind: index 0 holds the points, 1 to 6 the pieces. Two relics that both yield
// Relic_shard2, at 10 pieces a relic, give 20 at index 2. A relic without a piece type adds points
// only, and an empty list gives all zeros.
UIPanel_Relic::Amounts UIPanel_Relic::AddUp(const std::vector<std::shared_ptr<RelicInfo>>& relics) {
    Amounts amounts{};
    const int64_t pieces = RelicManager::GetDisassembleRelicPiece();
    for (const auto& relic : relics) {
        amounts[0] = engine::num::SaturatingAdd(amounts[0],
                                                static_cast<int64_t>(GetDisassembleRelicPoint(relic.get())));
        if (const auto item = RelicManager::GetDisassemblePieceType(relic.get())) {
            // Relies on the six shard values being consecutive in the enum: Relic_shard1 gives 1
            // and Relic_shard4 gives 4, the places they have in kGainItems.
            const auto k = static_cast<size_t>(static_cast<int32_t>(*item) -
                                               static_cast<int32_t>(EItemType::Relic_shard1) + 1);
            amounts[k] = engine::num::SaturatingAdd(amounts[k], pieces);
        }
    }
    return amounts;
}

void UIPanel_Relic::OnBtnDisassemble() {
    PlayButtonSound();
    SetActive(_gbjDisassembleMenu, true);
    if (UICom_Relic_Tab* tab = ActiveTab()) tab->ShowDisassembleBtns(true, true);
}

void UIPanel_Relic::OnBtnDisassembleCancel() {
    PlayButtonSound();
    SetActive(_gbjDisassembleMenu, false);
    if (UICom_Relic_Tab* tab = ActiveTab()) tab->ShowDisassembleBtns(false, true);
}

// Collects ticks from the shown tab only, skipping switched-off groups and slots without a relic.
// With nothing ticked it leaves the held list alone.
void UIPanel_Relic::OnBtnDisassembleConfirm() {
    PlayButtonSound();
    UICom_Relic_Tab* tab = ActiveTab();
    UICom_Relic_Groups* groups = tab ? tab->pGroups() : nullptr;
    if (!groups) return;
    std::vector<std::shared_ptr<RelicInfo>> ticked;
    for (const auto& group : groups->pGroups()) {
        if (!group || !group->gameObject()->activeSelf()) continue;
        for (const auto& slot : group->pSlots())
            if (slot && slot->pRelic() && slot->GetIsDisassembleChecked()) ticked.push_back(slot->pRelic());
    }
    if (ticked.empty()) {
        Toast(kTextNothingTicked);
        return;
    }
    // Held in members because the answer comes later through a callback; the shared pointers keep
    // the relics alive even if the lists drop them meanwhile.
    _disassembleRelics = std::move(ticked);
    _disassembleAmounts = AddUp(_disassembleRelics);
    UIManager* ui = UIManager::Instance();
    auto* ask =
        ui ? dynamic_cast<UIPanel_Relic_AskDisassemble*>(ui->ShowPanel(EUIPanelType::Relic_AskDisassemble))
           : nullptr;
    _askDisassemble = ask;
    if (!ask) return;
    const Amounts& a = _disassembleAmounts;
    engine::Ref<UIPanel_Relic> self(this);
    // The arguments follow the order of Amounts. The callback looks the panel up again through its
    // reference, so an answer after the screen is destroyed does nothing.
    ask->Init(a[0], a[1], a[2], a[3], a[4], a[5], a[6], [self](bool confirm) {
        if (auto* panel = self.Get()) panel->OnAnswerDisassemble(confirm);
    });
}

// A no sends nothing and keeps the held list, which the next confirm with ticks replaces. A failed
// reply only clears the flag, so the question, still open, can be confirmed again.
void UIPanel_Relic::OnAnswerDisassemble(bool confirm) {
    // One request at a time: a second confirm while the first waits would credit twice.
    if (!confirm || _isRequesting || _disassembleRelics.empty()) return;
    WebClient* web = WebClient::Instance();
    if (!web) return;
    // Set before the call: should the reply come back inside DisassembleRelics itself, its reset
    // must be the later write, or the flag would stay on.
    _isRequesting = true;
    engine::Ref<UIPanel_Relic> self(this);
    web->DisassembleRelics(_disassembleRelics, [self](bool ok) {
        auto* panel = self.Get();
        if (!panel) return;
        panel->_isRequesting = false;
        if (ok) panel->OnDisassembled();
    });
}

// Credits first, removes second, redraws last. The popup is optional: without it the gains are
// still added.
void UIPanel_Relic::OnDisassembled() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::Relic_Break);
    UIManager* ui = UIManager::Instance();
    auto* popup = ui ? dynamic_cast<UIPanel_ItemTaken*>(ui->ShowPanel(EUIPanelType::ItemTaken)) : nullptr;
    if (popup) popup->Init(TableManager::GetString(kTextTaken), "");
    const Amounts amounts = _disassembleAmounts;
    for (size_t i = 0; i < amounts.size(); ++i) {
        // kGainItems and the amounts share their index, so both must be reordered together. Zero
        // amounts pass through the credit but are kept out of the popup.
        RelicManager::AddDisassembleGain(kGainItems[i], amounts[i]);
        if (popup && amounts[i] > 0) popup->AddItem(kGainItems[i], amounts[i]);
    }
    // A copy: the lists redraw while relics are unequipped here, and a new question may
    // replace the held list.
    const std::vector<std::shared_ptr<RelicInfo>> relics = std::move(_disassembleRelics);
    // Leaves the member surely empty, which is what OnAnswerDisassemble tests to turn down another
    // confirm until relics are ticked anew.
    _disassembleRelics.clear();
    for (const auto& relic : relics) RelicManager::RemoveRelic(relic);
    SetActive(_gbjDisassembleMenu, false);
    if (UICom_Relic_Tab* tab = ActiveTab()) {
        tab->ShowDisassembleBtns(false, false);
        tab->Show();
    }
    if (auto* ask = _askDisassemble.Get()) ask->Hide(false);
}
