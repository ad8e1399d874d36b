/*
 * Runs the screen that re-rolls a relic's random options for obsidian or gems while chosen lines
 * are locked. A line's lock has no field of its own: it is locked when its unlock button is the
 * active one, and the prices, the lock limit and the request all read that back. Init stores the
 * relic and clears the locks, each accepted lock or unlock rewrites the prices, and a change
 * button checks the balance before Send passes the locks to RelicManager. A successful answer
 * redraws the lines with their locks kept.
 */
#include "relics/screens/UIPanel_Relic_Option.h"

#include <string>

#include "core/BigIntegerUtils.h"
#include "core/EAssetType.h"
#include "core/GlobalColors.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "relics/RelicInfo.h"
#include "relics/RelicManager.h"
#include "relics/screens/UICom_Relic_Detail.h"
#include "relics/screens/UICom_Relic_Slot.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;
using relic_detail::PlayButtonSound;
using relic_detail::SetActive;
using relic_detail::SetText;

namespace tp = template_parts;

namespace {

constexpr int32_t kTextChange = 99104519;
constexpr int32_t kTextLock = 99104523;
constexpr int32_t kTextLocked = 99101491;
constexpr int32_t kTextObsidian = 99250001;
constexpr int32_t kTextGem = 99250003;

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Back", {0, 0, 0, 0.85f}, {0, 0})->rectTransform());
    tp::Label(&root, "RelicPoint", {150, 50}, {-80, 590}, 26);
    tp::Label(&root, "RelicStone", {150, 50}, {80, 590}, 26);
    tp::TextButton(&root, "BtnClose", {310, 590}, {70, 70});
    auto* box = tp::Picture(&root, "Container", {0.12f, 0.12f, 0.16f, 1}, {680, 640}, {0, 40})->gameObject();
    tp::Rect(box, "SlotAnchor", {640, 102}, {0, 240});
    for (size_t i = 0; i < UIPanel_Relic_Option::kLines; ++i) {
        auto* line =
            tp::Rect(box, "Line" + std::to_string(i), {640, 56}, {0, 130 - 64.0f * static_cast<float>(i)})
                ->gameObject();
        auto* plate = tp::Picture(line, "Plate", {0.06f, 0.06f, 0.08f, 1}, {490, 52}, {-70, 0});
        // The plate is a background and takes no clicks.
        plate->SetRaycastTarget(false);
        tp::Label(plate->gameObject(), "Text", {470, 52}, {}, 22, engine::TextAnchor::MiddleLeft);
        // The two buttons share one place, so exactly one of them should be active on a line in
        // use; which one it is stores the lock.
        tp::TextButton(line, "BtnLock", {250, 0}, {130, 52});
        tp::TextButton(line, "BtnUnlock", {250, 0}, {130, 52});
    }
    tp::Label(box, "Title", {600, 40}, {0, -120}, 24)->SetText(TableManager::GetString(kTextChange));
    tp::Label(box, "PriceObsidian", {300, 40}, {-160, -160}, 22);
    tp::Label(box, "PriceGem", {300, 40}, {160, -160}, 22);
    tp::TextButton(box, "BtnChangeObsidian", {-160, -230}, {280, 70});
    tp::TextButton(box, "BtnChangeGem", {160, -230}, {280, 70});
    // Comes last so that the parts Awake searches for are already there.
    root.AddComponent<UIPanel_Relic_Option>();
}

// Registers the template during static initialisation, under the path that belongs to the panel
// type.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Relic_Option), Template);

// Reads the object's own active flag, not that of its parents, so hiding a line or the whole panel
// does not change the lock read from its buttons. An empty Ref counts as not shown.
bool Shows(const engine::Ref<SceneObject>& o) {
    return o.Get() && o->activeSelf();
}

// Free lines light green, locked ones dark.
void Colour(const UICom_Relic_Option_Item& item, bool free) {
    relic_detail::ColourLine(item._text.Get(), item._imgPlate.Get(), free);
}

}  // namespace

UIPanel_Relic_Option* UIPanel_Relic_Option::Shown() {
    // The cast gives null both when no panel is returned and when the panel is of another class.
    return dynamic_cast<UIPanel_Relic_Option*>(relic_detail::ShownPanel(EUIPanelType::Relic_Option));
}

void UIPanel_Relic_Option::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Relic_Option;
    _isFade = false;
    // Update and the change buttons use this pointer without a test, so it has to be set here.
    _gameData = &GameData::Instance();
    SceneObject* root = gameObject();
    SceneObject* box = root->Find("Container");
    _counters.textRelicPoint = tp::FindComponent<engine::Text>(root, "RelicPoint");
    _counters.textRelicStone = tp::FindComponent<engine::Text>(root, "RelicStone");
    _slot = relic_detail::MakeSlot(box);
    for (size_t i = 0; i < kLines; ++i) {
        // The names must match those Template builds from the same index.
        SceneObject* line = box->Find("Line" + std::to_string(i));
        UICom_Relic_Option_Item& item = _items[i];
        item._gbj = line;
        item._btnLock = line->Find("BtnLock");
        item._btnUnlock = line->Find("BtnUnlock");
        item._text = tp::FindComponent<engine::Text>(line, "Plate/Text");
        item._imgPlate = tp::FindComponent<engine::Image>(line, "Plate");
        tp::SetButtonText(item._btnLock.Get(), TableManager::GetString(kTextLock));
        tp::SetButtonText(item._btnUnlock.Get(), TableManager::GetString(kTextLocked));
    }
    // The four pairs of handlers serve the four lines.
    tp::BindClick(_items[0]._btnLock.Get(), [this] { OnBtnLock_1(); });
    tp::BindClick(_items[1]._btnLock.Get(), [this] { OnBtnLock_2(); });
    tp::BindClick(_items[2]._btnLock.Get(), [this] { OnBtnLock_3(); });
    tp::BindClick(_items[3]._btnLock.Get(), [this] { OnBtnLock_4(); });
    tp::BindClick(_items[0]._btnUnlock.Get(), [this] { OnBtnUnlock_1(); });
    tp::BindClick(_items[1]._btnUnlock.Get(), [this] { OnBtnUnlock_2(); });
    tp::BindClick(_items[2]._btnUnlock.Get(), [this] { OnBtnUnlock_3(); });
    tp::BindClick(_items[3]._btnUnlock.Get(), [this] { OnBtnUnlock_4(); });
    _textObsidian = tp::FindComponent<engine::Text>(box, "PriceObsidian");
    _textGem = tp::FindComponent<engine::Text>(box, "PriceGem");
    _gbjBtnChange_Obsidian = box->Find("BtnChangeObsidian");
    _gbjBtnChange_Gem = box->Find("BtnChangeGem");
    _gbjBtnClose = root->Find("BtnClose");
    tp::SetButtonText(_gbjBtnChange_Obsidian.Get(), TableManager::GetString(kTextObsidian));
    tp::SetButtonText(_gbjBtnChange_Gem.Get(), TableManager::GetString(kTextGem));
    tp::SetButtonText(_gbjBtnClose.Get(), "X");
    tp::BindClick(_gbjBtnChange_Obsidian.Get(), [this] { OnBtnChange_Obsidian(); });
    tp::BindClick(_gbjBtnChange_Gem.Get(), [this] { OnBtnChange_Gem(); });
    tp::BindClick(_gbjBtnClose.Get(), [this] { OnBtnClose(true); });
}

bool UIPanel_Relic_Option::HideByBackButton() {
    Hide(false);
    return true;
}

void UIPanel_Relic_Option::Update() {
    // Polls the balances while the panel is shown, so a change made elsewhere reaches the counters
    // without an event.
    if (IsShow()) _counters.Refresh(*_gameData);
}

// Starts with every line free, even for the relic shown before. With a null relic UsedLines is 0
// and the lock and change buttons do nothing beyond their sound.
void UIPanel_Relic_Option::Init(const std::shared_ptr<RelicInfo>& relic) {
    _relic = relic;
    Refresh(true);
}

size_t UIPanel_Relic_Option::UsedLines() const {
    if (!_relic) return 0;
    // The main option is not counted: five options give four lines, one gives none. The test for
    // empty is needed because 0 - 1 in size_t would wrap to a huge number.
    const size_t random = _relic->pOptions().empty() ? 0 : _relic->pOptions().size() - 1;
    // Capped at kLines, so an index below UsedLines is valid both in _items and, one higher, in
    // the relic's options.
    return random < kLines ? random : kLines;
}

// With isUnlockAll the lines in use go back to free. Without it only the texts, prices and
// counters are renewed, and the buttons and colours stay as the player left them.
void UIPanel_Relic_Option::Refresh(bool isUnlockAll) {
    if (!_relic || !_relic->pTableInfo()) return;
    if (auto* s = _slot.Get()) s->Init_WithOption(_relic);
    // Hides whole lines and leaves the flags of their buttons alone, so locks survive this step.
    // Lines a relic with fewer options does not use stay hidden.
    for (auto& item : _items) SetActive(item._gbj, false);
    const auto& options = _relic->pOptions();
    for (size_t i = 0; i < UsedLines(); ++i) {
        UICom_Relic_Option_Item& item = _items[i];
        SetActive(item._gbj, true);
        // Option 0 is the main option; line i shows random option i + 1.
        SetText(item._text, RelicManager::GetOptionDesc(options[i + 1]));
        if (isUnlockAll) {
            Colour(item, true);
            SetActive(item._btnLock, true);
            SetActive(item._btnUnlock, false);
        }
    }
    // Has to follow the loop, since the prices depend on the locks it may have just cleared.
    WritePrices();
    // Makes the Refresh below write both counters even if the amounts are the same.
    _counters.relicPoint = -1;
    _counters.relicStone = -1;
    _counters.Refresh(*_gameData);
}

// Counts lines in use only, so a button left active on an unused line does not raise the price.
int32_t UIPanel_Relic_Option::LockCount() const {
    int32_t count = 0;
    for (size_t i = 0; i < UsedLines(); ++i)
        if (Shows(_items[i]._btnUnlock)) ++count;
    return count;
}

// Needs a relic; the price follows from the relic and the current number of locks, so call it
// after each lock change.
void UIPanel_Relic_Option::WritePrices() {
    const int32_t locks = LockCount();
    SetText(_textObsidian, BigIntegerUtils::ConvertToUserAssetString(
                               RelicManager::GetOptionChangeNeedObsidian(_relic.get(), locks)));
    SetText(_textGem, BigIntegerUtils::ConvertToUserAssetString(
                          RelicManager::GetOptionChangeNeedGem(_relic.get(), locks)));
}

void UIPanel_Relic_Option::OnBtnLock(size_t line) {
    PlayButtonSound();
    // Handlers exist for all lines, but the relic may have fewer.
    if (line >= UsedLines()) return;
    UICom_Relic_Option_Item& item = _items[line];
    // The lock is set first and judged afterwards, so LockCount already includes this line. With
    // three lines and one locked, a second gives 2 < 3 and is kept; a third gives 3 < 3 and is
    // taken back. A relic with a single random option can therefore not lock it.
    SetActive(item._btnLock, false);
    SetActive(item._btnUnlock, true);
    if (static_cast<size_t>(LockCount()) < UsedLines()) {
        Colour(item, false);
        WritePrices();
        return;
    }
    // The last free line stays free: a re-roll must change something.
    relic_detail::Toast(kTextLastFree);
    // Only the buttons need to be put back, because colour and prices are not touched until a lock
    // is accepted.
    SetActive(item._btnLock, true);
    SetActive(item._btnUnlock, false);
}

// Needs no limit, as freeing a line can only leave more to re-roll.
void UIPanel_Relic_Option::OnBtnUnlock(size_t line) {
    PlayButtonSound();
    if (line >= UsedLines()) return;
    UICom_Relic_Option_Item& item = _items[line];
    Colour(item, true);
    SetActive(item._btnLock, true);
    SetActive(item._btnUnlock, false);
    WritePrices();
}

void UIPanel_Relic_Option::OnBtnChange_Obsidian() {
    OnBtnChange(EAssetType::Obsidian);
}

void UIPanel_Relic_Option::OnBtnChange_Gem() {
    OnBtnChange(EAssetType::Gem);
}

// Gems are spent only after the player agrees in the price box, while obsidian goes straight to
// Send. The price is worked out from the locks at the time of the press, and a balance equal to it
// is enough.
void UIPanel_Relic_Option::OnBtnChange(EAssetType priceType) {
    PlayButtonSound();
    if (!_relic) return;
    const int32_t locks = LockCount();
    if (priceType == EAssetType::Gem) {
        const int64_t price = RelicManager::GetOptionChangeNeedGem(_relic.get(), locks);
        if (_gameData->GetGem() < price) {
            relic_detail::Toast(kTextNoGem);
            return;
        }
        UIManager* ui = UIManager::Instance();
        // Without a UIManager nobody can be asked, so no gems are spent.
        if (!ui) return;
        // The answer comes through a callback, and the panel may be gone by then. The Ref gives
        // null in that case, where a captured this would dangle.
        auto self = engine::Ref<UIPanel_Relic_Option>(this);
        ui->ShowPriceBox(TableManager::GetString(kTextGemAsk), TableManager::GetString(kTextGemTitle),
                         EAssetType::Gem, price, UIPanel_PriceBox::PriceBoxPosition::Middle, [self](bool ok) {
                             if (auto* panel = self.Get(); ok && panel) panel->Send(EAssetType::Gem);
                         });
        return;
    }
    // Any price type other than the two handled here does nothing.
    if (priceType != EAssetType::Obsidian) return;
    if (_gameData->GetObsidian() < RelicManager::GetOptionChangeNeedObsidian(_relic.get(), locks)) {
        relic_detail::Toast(kTextNoObsidian);
        return;
    }
    Send(EAssetType::Obsidian);
}

void UIPanel_Relic_Option::Send(EAssetType priceType) {
    if (!_relic) return;
    std::vector<bool> locks;
    // Entry i stands for random option i + 1, and the main option has no entry. Three lines with
    // the second locked give false, true, false.
    for (size_t i = 0; i < UsedLines(); ++i) locks.push_back(Shows(_items[i]._btnUnlock));
    // Held as a Ref for the same reason as in the price box: the result may arrive after the panel
    // is destroyed. A failed change leaves the screen as it is.
    auto self = engine::Ref<UIPanel_Relic_Option>(this);
    RelicManager::ChangeOption(_relic, locks, priceType, [self](bool ok) {
        // The locked lines keep their option, lock and colour.
        if (auto* panel = self.Get(); ok && panel) panel->Refresh(false);
    });
}

void UIPanel_Relic_Option::OnBtnClose(bool isSound) {
    if (isSound) PlayButtonSound();
    Hide(false);
}
