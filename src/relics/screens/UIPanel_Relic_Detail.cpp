/*
 * Runs two relic screens: one for a single relic with its actions, one that shows two relics
 * together and swaps them. Both take their layout from shared helpers, keep the relic point and
 * stone counters current from Update, and listen for relic events only while shown. Actions go to
 * RelicManager, and the screens redraw from its replies or from events, while a disassemble event
 * closes either screen. Show does not draw a relic; that is the work of Init.
 */
#include "relics/screens/UIPanel_Relic_Detail.h"

#include <string>

#include "core/BigIntegerUtils.h"
#include "core/EAssetType.h"
#include "core/ELockType.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "quests/ContentsLockData.h"
#include "relics/RelicData.h"
#include "relics/RelicInfo.h"
#include "relics/RelicManager.h"
#include "relics/screens/UICom_Relic_Slot.h"
#include "relics/screens/UIPanel_Relic_Reinforce.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using contents_lock::ELockType;
using engine::SceneObject;
using relic_detail::PlayButtonSound;
using relic_detail::SetActive;
using relic_detail::SetText;
using relic_detail::Toast;
using Table_Enums::ERelicSetType;

namespace tp = template_parts;

namespace {

constexpr int32_t kTextEquip = 99104504;
constexpr int32_t kTextUnequip = 99104516;
constexpr int32_t kTextReinforce = 99104517;
constexpr int32_t kTextDisassemble = 99104518;
constexpr int32_t kTextEnchantButton = 99104522;

// Used by both templates; FindCounters and each Awake look these children up by the names given
// here.
void Counters(SceneObject* root) {
    tp::Label(root, "RelicPoint", {150, 50}, {-80, 590}, 26);
    tp::Label(root, "RelicStone", {150, 50}, {80, 590}, 26);
    tp::TextButton(root, "BtnClose", {310, 590}, {70, 70});
}

void DetailTemplate(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Back", {0, 0, 0, 0.85f}, {0, 0})->rectTransform());
    Counters(&root);
    auto* box = tp::Picture(&root, "Container", {0.12f, 0.12f, 0.16f, 1}, {680, 760}, {0, 60})->gameObject();
    relic_detail::BuildSide(box);
    auto* menu = tp::Rect(box, "Menu", {660, 200}, {0, -290})->gameObject();
    // Equip and Unequip share one place, and Reinforce overlaps the space of the two repair
    // buttons. Refresh keeps each such pair from showing together.
    tp::TextButton(menu, "BtnEquip", {-220, 40}, {200, 64});
    tp::TextButton(menu, "BtnUnequip", {-220, 40}, {200, 64});
    tp::TextButton(menu, "BtnReinforce", {0, 40}, {200, 64});
    tp::TextButton(menu, "BtnRepairGem", {-110, 40}, {200, 64});
    tp::TextButton(menu, "BtnRepairRelicPoint", {110, 40}, {200, 64});
    tp::TextButton(menu, "BtnDisassemble", {220, 40}, {200, 64});
    tp::TextButton(menu, "BtnEnchant", {220, -40}, {200, 64});
    tp::Label(menu, "ReinforcePercent", {240, 40}, {0, -20}, 20);
    tp::Label(menu, "RepairGem", {200, 36}, {-110, -10}, 20);
    tp::Label(menu, "RepairRelicPoint", {200, 36}, {110, -10}, 20);
    root.AddComponent<UIPanel_Relic_Detail>();
}

void CompareTemplate(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Back", {0, 0, 0, 0.85f}, {0, 0})->rectTransform());
    Counters(&root);
    // Each side is 460 high, centred at 290 and -190, so they span 520 to 60 and 40 to -420, with
    // a gap of 20 between them.
    relic_detail::BuildSide(
        tp::Picture(&root, "Side1", {0.12f, 0.12f, 0.16f, 1}, {680, 460}, {0, 290})->gameObject());
    relic_detail::BuildSide(
        tp::Picture(&root, "Side2", {0.14f, 0.14f, 0.2f, 1}, {680, 460}, {0, -190})->gameObject());
    // Below the bottom toast, which takes taps while it shows: the swap's own refusal
    // toast would otherwise cover the button.
    tp::TextButton(&root, "BtnEquip", {0, -560}, {240, 70});
    root.AddComponent<UIPanel_Relic_DetailCompare>();
}

// Both templates register while this constant is initialised. The && stops at the first false, so
// CompareTemplate is registered only if DetailTemplate was accepted.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Relic_Detail),
                                        DetailTemplate) &&
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Relic_Detail_Compare),
                                        CompareTemplate);

void FindCounters(SceneObject* root, RelicCounters& counters) {
    counters.textRelicPoint = tp::FindComponent<engine::Text>(root, "RelicPoint");
    counters.textRelicStone = tp::FindComponent<engine::Text>(root, "RelicStone");
}

// Called from each Show once the base class has accepted it. Hide and OnDestroy undo it with one
// RemoveListner call, which names no event type.
void ListenWhileShown(ObserverSystem::Listener* listener) {
    for (auto type : {ObserverSystem::EType::OnUnlockContents, ObserverSystem::EType::OnRelicReinforce,
                      ObserverSystem::EType::OnRelicOptionChange, ObserverSystem::EType::OnRelicDisassemble,
                      ObserverSystem::EType::OnRelicRepair})
        ObserverSystem::Handler::RegListner(listener, type);
}

}  // namespace

// Runs every frame while a screen is shown, so it compares numbers first and formats text only
// after a change.
void RelicCounters::Refresh(const GameData& game) {
    if (const int64_t points = game.GetRelicPoint(); points != relicPoint) {
        relicPoint = points;
        SetText(textRelicPoint, BigIntegerUtils::ConvertToUserAssetString(points));
    }
    if (const int64_t stones = game.GetRelicStone(); stones != relicStone) {
        relicStone = stones;
        SetText(textRelicStone, BigIntegerUtils::ConvertToUserAssetString(stones));
    }
}

// --- detail

UIPanel_Relic_Detail* UIPanel_Relic_Detail::Shown() {
    return dynamic_cast<UIPanel_Relic_Detail*>(relic_detail::ShownPanel(EUIPanelType::Relic_Detail));
}

// The template must hold Container, as the side, the slot and the menu are all looked up beneath
// it. Buttons are wired once here; which of the menu's buttons show is decided later by Refresh.
void UIPanel_Relic_Detail::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Relic_Detail;
    _isFade = false;
    _gameData = &GameData::Instance();
    _relicData = &_gameData->pRelicData();
    _contentsLockData = &_gameData->pContentsLockData();
    SceneObject* root = gameObject();
    FindCounters(root, _counters);
    SceneObject* box = root->Find("Container");
    _side = relic_detail::FindSide(box);
    _slot = relic_detail::MakeSlot(box);
    _gbjMenu = box->Find("Menu");
    _gbjBtnEquip = box->Find("Menu/BtnEquip");
    _gbjBtnUnequip = box->Find("Menu/BtnUnequip");
    _gbjBtnReinforce = box->Find("Menu/BtnReinforce");
    _gbjBtnRepair_Gem = box->Find("Menu/BtnRepairGem");
    _gbjBtnRepair_RelicPoint = box->Find("Menu/BtnRepairRelicPoint");
    _gbjBtnDisassemble = box->Find("Menu/BtnDisassemble");
    _gbjBtnEnchant = box->Find("Menu/BtnEnchant");
    _gbjBtnClose = root->Find("BtnClose");
    _textReinforcePercent = tp::FindComponent<engine::Text>(box, "Menu/ReinforcePercent");
    _textRepairGem = tp::FindComponent<engine::Text>(box, "Menu/RepairGem");
    _textRepairRelicPoint = tp::FindComponent<engine::Text>(box, "Menu/RepairRelicPoint");
    tp::SetButtonText(_gbjBtnEquip.Get(), TableManager::GetString(kTextEquip));
    tp::SetButtonText(_gbjBtnUnequip.Get(), TableManager::GetString(kTextUnequip));
    tp::SetButtonText(_gbjBtnReinforce.Get(), TableManager::GetString(kTextReinforce));
    tp::SetButtonText(_gbjBtnRepair_Gem.Get(), TableManager::GetString(kTextRepairTitle));
    tp::SetButtonText(_gbjBtnRepair_RelicPoint.Get(), TableManager::GetString(kTextRepairTitle));
    tp::SetButtonText(_gbjBtnDisassemble.Get(), TableManager::GetString(kTextDisassemble));
    tp::SetButtonText(_gbjBtnEnchant.Get(), TableManager::GetString(kTextEnchantButton));
    tp::SetButtonText(_gbjBtnClose.Get(), "X");
    tp::BindClick(_gbjBtnEquip.Get(), [this] { OnBtnEquip(); });
    tp::BindClick(_gbjBtnUnequip.Get(), [this] { OnBtnUnequip(); });
    tp::BindClick(_gbjBtnReinforce.Get(), [this] { OnBtnReinforce(); });
    tp::BindClick(_gbjBtnRepair_Gem.Get(), [this] { OnBtnRepair_Gem(); });
    tp::BindClick(_gbjBtnRepair_RelicPoint.Get(), [this] { OnBtnRepair_RelicPoint(); });
    tp::BindClick(_gbjBtnDisassemble.Get(), [this] { OnBtnDisassemble(); });
    tp::BindClick(_gbjBtnEnchant.Get(), [this] { OnBtnEnchant(); });
    tp::BindClick(_gbjBtnClose.Get(), [this] { OnBtnClose(true); });
}

// Hide normally ends the listening; this covers destruction while shown, so that no event reaches
// a dead panel.
void UIPanel_Relic_Detail::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
    UIPanel_Base::OnDestroy();
}

// Leaves the relic area alone. An event that arrives while no relic is set is harmless, because
// Refresh returns early.
bool UIPanel_Relic_Detail::Show() {
    if (!UIPanel_Base::Show()) return false;
    ListenWhileShown(this);
    _counters.Refresh(*_gameData);
    return true;
}

// Lets go of the relic, so a closed panel does not keep it alive. Code that needs it after closing
// has to hold its own copy, as the gem repair box does.
bool UIPanel_Relic_Detail::Hide(bool immediately) {
    if (!UIPanel_Base::Hide(immediately)) return false;
    ObserverSystem::Handler::RemoveListner(this);
    _relic.reset();
    return true;
}

bool UIPanel_Relic_Detail::HideByBackButton() {
    Hide(false);
    return true;
}

void UIPanel_Relic_Detail::Update() {
    if (IsShow()) _counters.Refresh(*_gameData);
}

// Shows an actual relic with its actions. The menu is switched on again because the overload for
// table rows switches it off.
void UIPanel_Relic_Detail::Init(const std::shared_ptr<RelicInfo>& relic) {
    _relic = relic;
    SetActive(_gbjMenu, true);
    Refresh();
}

// Shows a relic known only from its table row, without actions. A null row leaves the panel
// unchanged. Dropping _relic matters: later events call Refresh, which then returns and does not
// draw an old relic over this view.
void UIPanel_Relic_Detail::Init(const _120_relic::Values* tableInfo, EOwnerType ownerType) {
    if (!tableInfo) return;
    _relic.reset();
    SetActive(_gbjMenu, false);
    auto* options = _side.options.Get() ? _side.options->gameObject() : nullptr;
    auto* set = _side.set.Get() ? _side.set->gameObject() : nullptr;
    SetActive(_side.placeholder, false);
    if (options) options->SetActive(false);
    const bool isSet = tableInfo->_type != ERelicSetType::None;
    if (ownerType == EOwnerType::Collection) {
        // Ownership is decided by table key, and the slot is passed the opposite. A type of None
        // shows the collection note and no set part; any other type shows the set part and no
        // note.
        const bool owned = _relicData->pDicCollection().count(tableInfo->_key) > 0;
        if (auto* slot = _slot.Get()) slot->Init(tableInfo, !owned);
        SetActive(_side.collectionNote, !isSet);
        if (set) set->SetActive(isSet);
        if (isSet)
            if (auto* s = _side.set.Get()) s->Init(tableInfo, UICom_Relic_Detail_Set::EOwnerType::Collection);
        return;
    }
    // For the other owner type the slot is passed true whatever the collection holds, and the set
    // part is shown even for a type of None.
    if (auto* slot = _slot.Get()) slot->Init(tableInfo, true);
    SetActive(_side.collectionNote, false);
    if (set) set->SetActive(true);
    if (auto* s = _side.set.Get()) s->Init(tableInfo, UICom_Relic_Detail_Set::EOwnerType::RelicList);
}

// Redraws from the current relic and the content locks and keeps no state of its own, so it can be
// called after any change. It does nothing without a relic or its table row.
void UIPanel_Relic_Detail::Refresh() {
    const RelicInfo* relic = _relic.get();
    if (!relic || !relic->pTableInfo()) return;
    relic_detail::DrawRelic(_slot.Get(), _side, _relic);
    const bool reinforceLocked = _contentsLockData->IsLock(ELockType::_relicDetail_reinforce);
    const bool atMax = relic->pReinforce() >= GlobalDefines::_relicReinforceMax;
    const bool equipped = relic->pIsEquiped();
    // Equipped wins over broken: an equipped relic marked broken still gets Unequip and no repair
    // buttons. That leaves exactly one of three cases: Unequip, Equip, or the two repairs.
    const bool broken = !equipped && relic->pIsBroken();
    SetActive(_gbjBtnEquip, !equipped && !broken);
    SetActive(_gbjBtnUnequip, equipped);
    // Needs all three: not broken, content unlocked, below the maximum. If the maximum were 15, a
    // relic at 14 could show the button and one at 15 could not.
    SetActive(_gbjBtnReinforce, !broken && !reinforceLocked && !atMax);
    SetActive(_gbjBtnRepair_Gem, broken);
    SetActive(_gbjBtnRepair_RelicPoint, broken);
    if (auto* t = _textReinforcePercent.Get()) t->gameObject()->SetActive(!broken && !atMax);
    if (auto* t = _textRepairGem.Get()) t->gameObject()->SetActive(broken);
    if (auto* t = _textRepairRelicPoint.Get()) t->gameObject()->SetActive(broken);
    if (broken) {
        SetText(_textRepairGem,
                BigIntegerUtils::ConvertToUserAssetString(RelicManager::GetRepairNeedGem(relic)));
        SetText(_textRepairRelicPoint,
                BigIntegerUtils::ConvertToUserAssetString(RelicManager::GetRepairNeedRelicPoint(relic)));
    } else {
        SetText(_textReinforcePercent,
                TableManager::GetString(kTextChance, RelicManager::GetReinforcePercent(relic->pReinforce())));
    }
    SetActive(_gbjBtnDisassemble, !_contentsLockData->IsLock(ELockType::_relicDetail_disassemble));
}

// A disassemble event closes the panel without comparing its relic with the one shown, and the
// return skips a redraw that would have no relic left. The other registered events, unlocks
// included, end in a redraw.
void UIPanel_Relic_Detail::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg.As<ObserverSystem::Msg::OnRelicDisassemble>()) {
        Hide(false);
        return;
    }
    Refresh();
}

// The reply may come after the panel is destroyed, so the callback holds a reference it can test
// instead of this. A refusal changes nothing here.
void UIPanel_Relic_Detail::OnBtnEquip() {
    PlayButtonSound();
    auto self = engine::Ref<UIPanel_Relic_Detail>(this);
    RelicManager::Equip(_relic, [self](bool ok) {
        UIPanel_Relic_Detail* panel = self.Get();
        if (!ok || !panel) return;
        // Refresh has the last word on the buttons: if the panel has moved on to another relic by
        // now, they are set for that one. If it was hidden meanwhile, there is no relic and
        // Refresh returns.
        SetActive(panel->_gbjBtnEquip, false);
        SetActive(panel->_gbjBtnUnequip, true);
        panel->Refresh();
    });
}

// Unlike equipping, a successful unequip closes the screen. Hide also drops the relic, so nothing
// may use it after that call.
void UIPanel_Relic_Detail::OnBtnUnequip() {
    PlayButtonSound();
    auto self = engine::Ref<UIPanel_Relic_Detail>(this);
    RelicManager::Unequip(_relic, [self](bool ok) {
        UIPanel_Relic_Detail* panel = self.Get();
        if (!ok || !panel) return;
        SetActive(panel->_gbjBtnEquip, true);
        SetActive(panel->_gbjBtnUnequip, false);
        panel->Hide(false);
    });
}

void UIPanel_Relic_Detail::OnBtnReinforce() {
    PlayButtonSound();
    if (_relic) UIPanel_Relic_Reinforce::Open(_relic);
}

void UIPanel_Relic_Detail::OnBtnRepair_Gem() {
    PlayButtonSound();
    if (!_relic) return;
    // Read once and used for both the check and the box. With a price of 30, a balance of 29 is
    // refused and 30 goes on to the question.
    const int64_t price = RelicManager::GetRepairNeedGem(_relic.get());
    if (_gameData->GetGem() < price) {
        Toast(kTextNoGem);
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // Hide empties _relic, possibly while the box is still open, so the callback captures the
    // shared pointer itself. No reply handler is passed; the panel listens for OnRelicRepair
    // instead.
    ui->ShowPriceBox(TableManager::GetString(kTextRepairAsk), TableManager::GetString(kTextRepairTitle),
                     EAssetType::Gem, price, UIPanel_PriceBox::PriceBoxPosition::Middle,
                     [relic = _relic](bool ok) {
                         if (ok) RelicManager::Repair(relic, EAssetType::Gem, nullptr);
                     });
}

// Pays with relic points without asking first, unlike the gem path. Refresh redraws at once with
// whatever has changed so far, and a later OnRelicRepair event redraws again.
void UIPanel_Relic_Detail::OnBtnRepair_RelicPoint() {
    PlayButtonSound();
    if (!_relic) return;
    if (_gameData->GetRelicPoint() < RelicManager::GetRepairNeedRelicPoint(_relic.get())) {
        Toast(kTextNoRelicPoint);
        return;
    }
    RelicManager::Repair(_relic, EAssetType::RelicPoint, nullptr);
    Refresh();
}

// Does not close the panel itself; that happens in OnEvent when the disassemble event arrives.
void UIPanel_Relic_Detail::OnBtnDisassemble() {
    PlayButtonSound();
    if (_relic) RelicManager::Disassemble(_relic);
}

void UIPanel_Relic_Detail::OnBtnEnchant() {
    PlayButtonSound();
    if (UIManager* ui = UIManager::Instance())
        ui->ShowMessageBox(TableManager::GetString(kTextEnchant), EMessageBoxType::OK);
}

void UIPanel_Relic_Detail::OnBtnClose(bool isSound) {
    if (isSound) PlayButtonSound();
    Hide(false);
}

// --- compare

UIPanel_Relic_DetailCompare* UIPanel_Relic_DetailCompare::Shown() {
    return dynamic_cast<UIPanel_Relic_DetailCompare*>(
        relic_detail::ShownPanel(EUIPanelType::Relic_Detail_Compare));
}

void UIPanel_Relic_DetailCompare::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Relic_Detail_Compare;
    _isFade = false;
    _gameData = &GameData::Instance();
    _relicData = &_gameData->pRelicData();
    SceneObject* root = gameObject();
    FindCounters(root, _counters);
    // Both sides come from the same BuildSide layout, so one pair of helpers serves them; the
    // numbered members must each keep to their own side.
    _side1 = relic_detail::FindSide(root->Find("Side1"));
    _side2 = relic_detail::FindSide(root->Find("Side2"));
    _slot = relic_detail::MakeSlot(root->Find("Side1"));
    _slot2 = relic_detail::MakeSlot(root->Find("Side2"));
    _gbjBtnEquip = root->Find("BtnEquip");
    _gbjBtnClose = root->Find("BtnClose");
    tp::SetButtonText(_gbjBtnEquip.Get(), TableManager::GetString(kTextEquip));
    tp::SetButtonText(_gbjBtnClose.Get(), "X");
    tp::BindClick(_gbjBtnEquip.Get(), [this] { OnBtnEquip(); });
    tp::BindClick(_gbjBtnClose.Get(), [this] { OnBtnClose(true); });
}

void UIPanel_Relic_DetailCompare::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
    UIPanel_Base::OnDestroy();
}

bool UIPanel_Relic_DetailCompare::Show() {
    if (!UIPanel_Base::Show()) return false;
    ListenWhileShown(this);
    _counters.Refresh(*_gameData);
    return true;
}

bool UIPanel_Relic_DetailCompare::Hide(bool immediately) {
    if (!UIPanel_Base::Hide(immediately)) return false;
    ObserverSystem::Handler::RemoveListner(this);
    _relic.reset();
    return true;
}

bool UIPanel_Relic_DetailCompare::HideByBackButton() {
    Hide(false);
    return true;
}

void UIPanel_Relic_DetailCompare::Update() {
    if (IsShow()) _counters.Refresh(*_gameData);
}

// The order of the arguments matters: the first is the relic OnBtnEquip takes off, the second the
// one it puts on.
void UIPanel_Relic_DetailCompare::Init(const std::shared_ptr<RelicInfo>& relic,
                                       const std::shared_ptr<RelicInfo>& relic2) {
    _relic = relic;
    _relic2 = relic2;
    Refresh();
}

void UIPanel_Relic_DetailCompare::Refresh() {
    RefreshSlot1();
    RefreshSlot2();
}

void UIPanel_Relic_DetailCompare::RefreshSlot1() {
    relic_detail::DrawRelic(_slot.Get(), _side1, _relic);
}

void UIPanel_Relic_DetailCompare::RefreshSlot2() {
    relic_detail::DrawRelic(_slot2.Get(), _side2, _relic2);
}

// Like the detail screen, this closes on a disassemble event without comparing it with either
// side; the other events redraw both.
void UIPanel_Relic_DetailCompare::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg.As<ObserverSystem::Msg::OnRelicDisassemble>()) {
        Hide(false);
        return;
    }
    Refresh();
}

// The equip is sent from the reply to the unequip, so the two cannot overtake each other. The
// candidate is captured at the tap: the relic equipped is the one on side 2 at that moment,
// whatever the panel holds when the reply comes.
void UIPanel_Relic_DetailCompare::OnBtnEquip() {
    PlayButtonSound();
    auto self = engine::Ref<UIPanel_Relic_DetailCompare>(this);
    // Two requests, as there is no swap: a refused equip leaves side 1 unequipped on the
    // server and here alike, and the screen open.
    RelicManager::Unequip(_relic, [self, candidate = _relic2](bool ok) {
        if (!ok || !self.Get()) return;
        RelicManager::Equip(candidate, [self](bool equipped) {
            UIPanel_Relic_DetailCompare* panel = self.Get();
            if (!equipped || !panel) return;
            Toast(kTextSwapped);
            panel->Close();
        });
    });
}

void UIPanel_Relic_DetailCompare::OnBtnClose(bool isSound) {
    if (isSound) PlayButtonSound();
    Hide(false);
}
