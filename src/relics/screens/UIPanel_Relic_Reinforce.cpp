/*
 * Runs two panels that hand control to each other: one previews a relic's next level and takes the
 * order to reinforce it, the other presents the outcome and offers the repair. Open shows the
 * first panel and gives it a relic; OnBtnReinforce checks what the player holds, asks, and lets
 * RelicManager do the work. Its callback brings up the result panel together with an onClose
 * function, which later refreshes or hides the first panel. The result panel's Init starts the
 * Present routine, which picks the view from the relic's broken state. Callbacks hold a Ref to
 * their panel and a shared pointer to the relic, because either panel may be gone or emptied by
 * the time they run.
 */
#include "relics/screens/UIPanel_Relic_Reinforce.h"

#include <string>
#include <utility>

#include "core/BigIntegerUtils.h"
#include "core/EAssetType.h"
#include "core/GlobalColors.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/frame/Time.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "relics/RelicInfo.h"
#include "relics/RelicManager.h"
#include "relics/screens/UICom_Relic_Detail.h"
#include "relics/screens/UICom_Relic_Slot.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;
using relic_detail::PlayButtonSound;
using relic_detail::SetActive;
using relic_detail::SetText;

namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

constexpr int32_t kTextReinforce = 99104517;
constexpr int32_t kTextRepairRelicPoint = 99104514;
constexpr int32_t kTextObsidian = 99250001;
constexpr int32_t kTextRelicStone = 99250009;

std::string Amount(int64_t value) {
    return BigIntegerUtils::ConvertToUserAssetString(value);
}

// "<cost> / <held>", the cost red while the player holds less.
std::string CostText(int64_t cost, int64_t held) {
    // Holding exactly the cost counts as enough: a cost of 100 is green against 100 held and red
    // against 99.
    const std::string& colour = held < cost ? GlobalColors::_hex_red : GlobalColors::_hex_greenLight;
    return "<color=" + colour + ">" + Amount(cost) + "</color> / " + Amount(held);
}

// The object names are the keys by which Awake finds its parts, so a rename has to be made in both
// places. The component goes on last, when the children it looks up are already there.
void ReinforceTemplate(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Back", {0, 0, 0, 0.85f}, {0, 0})->rectTransform());
    tp::Label(&root, "RelicPoint", {150, 50}, {-80, 590}, 26);
    tp::Label(&root, "RelicStone", {150, 50}, {80, 590}, 26);
    tp::TextButton(&root, "BtnClose", {310, 590}, {70, 70});
    auto* box = tp::Picture(&root, "Container", {0.12f, 0.12f, 0.16f, 1}, {680, 620}, {0, 40})->gameObject();
    tp::Rect(tp::Rect(box, "Before", {616, 102}, {0, 220})->gameObject(), "SlotAnchor", {616, 102});
    tp::Label(box, "Arrow", {60, 40}, {0, 150}, 28)->SetText("v");
    tp::Rect(tp::Rect(box, "After", {616, 102}, {0, 80})->gameObject(), "SlotAnchor", {616, 102});
    // The costs on black: the red of a shortfall reads on nothing lighter.
    auto* costs = tp::Picture(box, "Costs", {0, 0, 0, 1}, {640, 100}, {0, -65})->gameObject();
    tp::Label(costs, "ObsidianTitle", {200, 40}, {-200, 25}, 22)
        ->SetText(TableManager::GetString(kTextObsidian));
    tp::Label(costs, "ObsidianCost", {360, 40}, {120, 25}, 22);
    tp::Label(costs, "RelicStoneTitle", {200, 40}, {-200, -25}, 22)
        ->SetText(TableManager::GetString(kTextRelicStone));
    tp::Label(costs, "RelicStoneCost", {360, 40}, {120, -25}, 22);
    tp::Label(box, "Chance", {600, 40}, {0, -150}, 24);
    tp::TextButton(box, "BtnReinforce", {0, -240}, {240, 70});
    root.AddComponent<UIPanel_Relic_Reinforce>();
}

void ResultTemplate(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Back", {0, 0, 0, 0.9f}, {0, 0})->rectTransform());
    auto* progress = tp::Rect(&root, "Progress", {600, 200}, {0, 0})->gameObject();
    auto* bar = tp::Picture(progress, "Bar", {0.2f, 0.2f, 0.24f, 1}, {520, 36}, {0, 0})->gameObject();
    // Awake fetches an engine::Slider from this very object, and no other line here gives it one.
    tp::FillBar(bar, {0.24f, 0.9f, 0.11f, 1});

    auto* success =
        tp::Picture(&root, "Success", {0.12f, 0.12f, 0.16f, 1}, {600, 440}, {0, 40})->gameObject();
    tp::Label(success, "Title", {560, 60}, {0, 160}, 36)->SetText(TableManager::GetString(kTextReinforce));
    tp::Picture(success, "Icon", {1, 1, 1, 1}, {140, 140}, {0, 30})->SetRaycastTarget(false);
    tp::Label(success, "Level", {560, 50}, {0, -90}, 30);

    auto* fail = tp::Picture(&root, "Fail", {0.12f, 0.12f, 0.16f, 1}, {600, 520}, {0, 40})->gameObject();
    tp::Picture(fail, "Icon", {0.5f, 0.5f, 0.5f, 1}, {140, 140}, {0, 150})->SetRaycastTarget(false);
    tp::Label(fail, "Level", {560, 50}, {0, 40}, 30);
    tp::Label(fail, "RepairRelicPoint", {240, 40}, {-130, -60}, 22);
    tp::Label(fail, "RepairGem", {240, 40}, {130, -60}, 22);
    tp::TextButton(fail, "BtnRepairRelicPoint", {-130, -140}, {240, 70});
    tp::TextButton(fail, "BtnRepairGem", {130, -140}, {240, 70});
    // A child of the root and not of a view, so that one button serves both Success and Fail. Init
    // turns it off and Present turns it on again.
    tp::TextButton(&root, "BtnClose", {0, -330}, {240, 70});
    root.AddComponent<UIPanel_Relic_Reinforce_Result>();
}

// Initialising this constant is what registers the templates. The && chains them, so the second is
// registered only if the first call returns true.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Relic_Reinforce),
                                        ReinforceTemplate) &&
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Relic_Reinforce_Result),
                                        ResultTemplate);

// The card under the part's anchor, narrower than the template by the screen's margin.
UICom_Relic_Slot* NarrowSlot(SceneObject* part) {
    // A missing part gives a null slot, which the callers store as it is and check before each
    // use.
    UICom_Relic_Slot* slot = part ? relic_detail::MakeSlot(part) : nullptr;
    // The width is reduced relative to what the card has, so a card 640 wide ends at 616. It must
    // run once per card, or the margin would come off twice.
    if (auto* rt = slot ? slot->pRT() : nullptr)
        rt->SetSizeDelta({rt->sizeDelta().x - UIPanel_Relic_Reinforce::kSlotNarrower, rt->sizeDelta().y});
    return slot;
}

// If the image, the manager or the relic's table row is missing, the sprite stays as it was.
void SetIcon(const engine::Ref<engine::Image>& image, const RelicInfo& relic) {
    ResourceManager* res = ResourceManager::Instance();
    if (auto* img = image.Get(); img && res && relic.pTableInfo())
        img->SetSprite(res->GetSprite_Relic(relic.pTableInfo()->_key));
}

bool ResultShown() {
    UIManager* ui = UIManager::Instance();
    return ui && ui->IsShowPanel(EUIPanelType::Relic_Reinforce_Result);
}

}  // namespace

// --- reinforce screen

UIPanel_Relic_Reinforce* UIPanel_Relic_Reinforce::Shown() {
    // Null when the panel isn't shown or is of another type, since dynamic_cast passes a null
    // pointer through.
    return dynamic_cast<UIPanel_Relic_Reinforce*>(relic_detail::ShownPanel(EUIPanelType::Relic_Reinforce));
}

// Init follows ShowPanel even if the screen was up already, so a second call moves it to another
// relic or redraws the same one; Repaired relies on that. Returns null when there is no manager or
// no such panel.
UIPanel_Relic_Reinforce* UIPanel_Relic_Reinforce::Open(const std::shared_ptr<RelicInfo>& relic) {
    UIManager* ui = UIManager::Instance();
    auto* screen =
        ui ? dynamic_cast<UIPanel_Relic_Reinforce*>(ui->ShowPanel(EUIPanelType::Relic_Reinforce)) : nullptr;
    if (screen) screen->Init(relic);
    return screen;
}

// Both limits belong to the outer colours: 80 is green, 79 and 51 are yellow, 50 is red.
const std::string& UIPanel_Relic_Reinforce::ChanceColor(int32_t percent) {
    if (percent >= 80) return GlobalColors::_hex_greenLight;
    if (percent <= 50) return GlobalColors::_hex_red;
    return GlobalColors::_hex_yellow;
}

// Finds the parts that ReinforceTemplate made, by the same names and paths; Container has to
// exist, as the cards and costs are looked up through it. _gameData is set here, before Refresh or
// Update can read it.
void UIPanel_Relic_Reinforce::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Relic_Reinforce;
    _isFade = false;
    _gameData = &GameData::Instance();
    SceneObject* root = gameObject();
    SceneObject* box = root->Find("Container");
    _textRelicPoint = tp::FindComponent<engine::Text>(root, "RelicPoint");
    _textRelicStone = tp::FindComponent<engine::Text>(root, "RelicStone");
    _textObsidianCost = tp::FindComponent<engine::Text>(box, "Costs/ObsidianCost");
    _textRelicStoneCost = tp::FindComponent<engine::Text>(box, "Costs/RelicStoneCost");
    _textChance = tp::FindComponent<engine::Text>(box, "Chance");
    _slot_Before = NarrowSlot(box->Find("Before"));
    _slot_After = NarrowSlot(box->Find("After"));
    _gbjBtnReinforce = box->Find("BtnReinforce");
    _gbjBtnClose = root->Find("BtnClose");
    tp::SetButtonText(_gbjBtnReinforce.Get(), TableManager::GetString(kTextReinforce));
    tp::SetButtonText(_gbjBtnClose.Get(), "X");
    // The handlers capture this directly because the buttons sit under the panel's own object. The
    // callbacks in OnBtnReinforce may run after the panel has gone and therefore use a Ref.
    tp::BindClick(_gbjBtnReinforce.Get(), [this] { OnBtnReinforce(); });
    tp::BindClick(_gbjBtnClose.Get(), [this] { OnBtnClose(true); });
}

// The relic is let go only when the base class really hid the panel; a refused hide keeps the
// screen usable. Afterwards Refresh, RefreshMaterial and OnBtnReinforce return early until the
// next Init.
bool UIPanel_Relic_Reinforce::Hide(bool immediately) {
    if (!UIPanel_Base::Hide(immediately)) return false;
    _relic.reset();
    return true;
}

// Reports the key as used whatever Hide returned.
bool UIPanel_Relic_Reinforce::HideByBackButton() {
    Hide(false);
    return true;
}

void UIPanel_Relic_Reinforce::Init(const std::shared_ptr<RelicInfo>& relic) {
    _relic = relic;
    Refresh();
}

// The holdings are stored before RefreshMaterial, which draws from the fields. CheckAmounts then
// finds both unchanged and has only the relic points left to write. When called from onClose the
// result screen may still count as shown, in which case CheckAmounts returns at once and a later
// Update writes the points.
void UIPanel_Relic_Reinforce::Refresh() {
    if (!_relic || !_relic->pTableInfo()) return;
    if (auto* s = _slot_Before.Get()) s->Init_WithReinforce(_relic, false);
    if (auto* s = _slot_After.Get()) s->Init_WithReinforce(_relic, true);
    _obsidian = _gameData->GetObsidian();
    _relicStone = _gameData->GetRelicStone();
    SetText(_textRelicStone, Amount(_relicStone));
    RefreshMaterial();
    CheckAmounts();
}

// Compares the costs with the stored _obsidian and _relicStone, not with GameData, so a caller has
// to bring those fields up to date first.
void UIPanel_Relic_Reinforce::RefreshMaterial() {
    const RelicInfo* relic = _relic.get();
    if (!relic) return;
    SetText(_textObsidianCost, CostText(RelicManager::GetReinforceNeedObsidian(relic), _obsidian));
    SetText(_textRelicStoneCost, CostText(RelicManager::GetReinforceNeedRelicStone(relic), _relicStone));
    SetText(_textChance,
            TableManager::GetString(kTextChance, RelicManager::GetReinforcePercent(relic->pReinforce())));
}

// The holdings are polled on each update while the screen is shown, so a change made elsewhere
// appears without anyone having to notify this panel.
void UIPanel_Relic_Reinforce::Update() {
    if (IsShow()) CheckAmounts();
}

void UIPanel_Relic_Reinforce::CheckAmounts() {
    // The costs just paid show once the result has been seen.
    if (ResultShown()) return;
    const int64_t obsidian = _gameData->GetObsidian();
    const int64_t stones = _gameData->GetRelicStone();
    // A change in either holding redraws both cost lines, because the colour depends on it: with a
    // cost of 400, going from 500 to 300 obsidian turns the text from green to red. The stone
    // label at the top is rewritten only when the stones changed.
    if (obsidian != _obsidian || stones != _relicStone) {
        _obsidian = obsidian;
        if (stones != _relicStone) {
            _relicStone = stones;
            SetText(_textRelicStone, Amount(stones));
        }
        RefreshMaterial();
    }
    // _relicPoint starts at -1, so the first pass writes the label even for a balance of 0.
    if (const int64_t points = _gameData->GetRelicPoint(); points != _relicPoint) {
        _relicPoint = points;
        SetText(_textRelicPoint, Amount(points));
    }
}

// Refuses early if something is short, then asks, and only a confirmed answer reaches
// RelicManager. The balances are read fresh from GameData rather than from the fields shown.
// Obsidian is tested first, so a player short of both costs sees just the obsidian message.
void UIPanel_Relic_Reinforce::OnBtnReinforce() {
    PlayButtonSound();
    if (!_relic) return;
    const RelicInfo* relic = _relic.get();
    if (_gameData->GetObsidian() < RelicManager::GetReinforceNeedObsidian(relic)) {
        relic_detail::Toast(kTextNoObsidian);
        return;
    }
    if (_gameData->GetRelicStone() < RelicManager::GetReinforceNeedRelicStone(relic)) {
        relic_detail::Toast(kTextNoRelicStone);
        return;
    }
    const int32_t p = RelicManager::GetReinforcePercent(relic->pReinforce());
    const std::string percent = Amount(p);
    const std::string& colour = ChanceColor(p);
    // At exactly 100 the question leaves out the price of a repair. At 95 it gives the chance, the
    // relic points a repair would take, and light green as the colour from ChanceColor.
    const bool sure = p == 100;
    const std::string question =
        sure ? TableManager::GetString(kTextAskSure, percent, colour)
             : TableManager::GetString(kTextAsk, percent,
                                       Amount(RelicManager::GetRepairNeedRelicPoint(relic)), colour);
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The box answers later. The Ref turns null if the panel is gone by then, and the captured
    // relic stays alive even though Hide resets _relic.
    auto self = engine::Ref<UIPanel_Relic_Reinforce>(this);
    ui->ShowMessageBox(
        question, EMessageBoxType::ConfirmCancel,
        [self, relic = _relic](bool confirmed) {
            if (!confirmed) return;
            // The two flags differ: done false means there is no outcome to show and nothing
            // opens, while done true with isSuccess false is a failed attempt that still gets its
            // result screen.
            RelicManager::DoReinforce(relic, [self, relic](bool done, bool isSuccess) {
                UIManager* manager = UIManager::Instance();
                if (!done || !manager) return;
                auto* result = dynamic_cast<UIPanel_Relic_Reinforce_Result*>(
                    manager->ShowPanel(EUIPanelType::Relic_Reinforce_Result));
                if (!result) return;
                // Runs when the result screen closes, not when the attempt ends, so the old level
                // and costs stay on this screen until the player has seen the outcome.
                result->Init(relic, [self, relic, isSuccess] {
                    UIPanel_Relic_Reinforce* panel = self.Get();
                    if (!panel) return;
                    // After a success the screen closes only at the maximum level. After a failure
                    // it closes if the relic is still broken; if a repair has cleared that state,
                    // it stays and is redrawn for another try.
                    const bool finished = isSuccess ? relic->pReinforce() >= GlobalDefines::_relicReinforceMax
                                                    : relic->pIsBroken();
                    if (finished)
                        panel->Hide(false);
                    else
                        panel->Refresh();
                });
            });
        },
        std::nullopt, std::nullopt, engine::TextAnchor::MiddleCenter, sure ? 1.0f : 0.8f);
}

void UIPanel_Relic_Reinforce::OnBtnClose(bool isSound) {
    if (isSound) PlayButtonSound();
    Hide(false);
}

// --- result screen

UIPanel_Relic_Reinforce_Result* UIPanel_Relic_Reinforce_Result::Shown() {
    return dynamic_cast<UIPanel_Relic_Reinforce_Result*>(
        relic_detail::ShownPanel(EUIPanelType::Relic_Reinforce_Result));
}

// The paths match ResultTemplate. Both views are looked up here once and switched on and off
// later, so one panel object can present many results.
void UIPanel_Relic_Reinforce_Result::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Relic_Reinforce_Result;
    _isFade = false;
    SceneObject* root = gameObject();
    _gbjProgress = root->Find("Progress");
    _slider = tp::FindComponent<engine::Slider>(root, "Progress/Bar");
    _gbjSuccess = root->Find("Success");
    _gbjSuccessTitle = root->Find("Success/Title");
    _imgSuccessIcon = tp::FindComponent<engine::Image>(root, "Success/Icon");
    _textSuccessLevel = tp::FindComponent<engine::Text>(root, "Success/Level");
    _gbjFail = root->Find("Fail");
    _imgFailIcon = tp::FindComponent<engine::Image>(root, "Fail/Icon");
    _textFailLevel = tp::FindComponent<engine::Text>(root, "Fail/Level");
    _textRepairRelicPoint = tp::FindComponent<engine::Text>(root, "Fail/RepairRelicPoint");
    _textRepairGem = tp::FindComponent<engine::Text>(root, "Fail/RepairGem");
    _gbjBtnRepair_RelicPoint = root->Find("Fail/BtnRepairRelicPoint");
    _gbjBtnRepair_Gem = root->Find("Fail/BtnRepairGem");
    _gbjBtnClose = root->Find("BtnClose");
    tp::SetButtonText(_gbjBtnRepair_RelicPoint.Get(), TableManager::GetString(kTextRepairRelicPoint));
    tp::SetButtonText(_gbjBtnRepair_Gem.Get(), TableManager::GetString(kTextRepairTitle));
    tp::SetButtonText(_gbjBtnClose.Get(), "X");
    tp::BindClick(_gbjBtnRepair_RelicPoint.Get(), [this] { OnBtnRepair_RelicPoint(); });
    tp::BindClick(_gbjBtnRepair_Gem.Get(), [this] { OnBtnRepair_Gem(); });
    tp::BindClick(_gbjBtnClose.Get(), [this] { OnBtnClose(true); });
}

// Worked out from the two views instead of a flag of its own. It therefore holds from Init, which
// turns both off, through the pause before a failure, until Success_Update or Fail_Update turns
// one on.
bool UIPanel_Relic_Reinforce_Result::pInProgress() const {
    auto active = [](const engine::Ref<SceneObject>& o) { return o.Get() && o->activeSelf(); };
    return IsShow() && !active(_gbjSuccess) && !active(_gbjFail);
}

// A null relic closes the screen without storing the new onClose. Otherwise everything is reset
// and Present takes over; the outcome isn't passed in, as Present reads it from the relic.
void UIPanel_Relic_Reinforce_Result::Init(const std::shared_ptr<RelicInfo>& relic,
                                          std::function<void()> onClose) {
    if (!relic) {
        Hide(false);
        return;
    }
    _relic = relic;
    _onClose = std::move(onClose);
    // A reused panel may still show its last result. Both views must be off here, or pInProgress
    // would be false during the bar and the back key would close the screen.
    SetActive(_gbjProgress, false);
    SetActive(_gbjSuccess, false);
    SetActive(_gbjFail, false);
    SetActive(_gbjBtnClose, false);
    // An earlier Present still waiting would otherwise switch on a view in the middle of the new
    // bar.
    StopAllRoutines();
    StartRoutine(Present());
}

// The bar fills in kBarSeconds (3.0) and the loop waits kViewAfter (3.1), so the full bar is seen
// briefly. A success shows at about 3.1 seconds, a failure kFailPause later, at about 3.2.
engine::Routine UIPanel_Relic_Reinforce_Result::Present() {
    SetActive(_gbjProgress, true);
    engine::Slider* slider = _slider.Get();
    if (slider) {
        slider->SetValue(0);
        // A tween left from an earlier run would go on writing to the same slider.
        _barTween.Kill();
        _barTween = tween::Value(slider, 1.0f, kBarSeconds).SetUpdate(true);
    }
    // Real time, so a paused game (time scale 0) still sees its result.
    double clock = 0;
    while (clock < kViewAfter) {
        // Each turn waits a frame and adds its length, so the wait ends on the first frame at or
        // past the limit, not exactly on it.
        co_await engine::NextFrame();
        clock += engine::Time::unscaledDeltaTime();
    }
    // Killed before the value is set, or the tween could overwrite it. The slider is fetched again
    // from its Ref after each wait, as the pointer taken before may have gone stale.
    _barTween.Kill();
    if ((slider = _slider.Get())) slider->SetValue(0);
    // Read only after the wait. The choice of view rests on this state alone, not on the isSuccess
    // flag that OnBtnReinforce receives.
    const bool broken = _relic && _relic->pIsBroken();
    if (broken) {
        // A failure holds the full bar for a moment before its view; a success goes on with the
        // bar reset to 0.
        if ((slider = _slider.Get())) slider->SetValue(1);
        co_await engine::WaitForSecondsRealtime(kFailPause);
    }
    SetActive(_gbjProgress, false);
    // From here on the player can leave; until now the button was hidden and the back key did
    // nothing.
    SetActive(_gbjBtnClose, true);
    if (broken)
        Fail_Update();
    else
        Success_Update();
}

void UIPanel_Relic_Reinforce_Result::Success_Update() {
    SetActive(_gbjSuccess, true);
    if (SceneObject* title = _gbjSuccessTitle.Get()) {
        // Stops a title animation left from an earlier result before this one starts. The title is
        // squashed to height 0, stays so for the one second delay, then bounces to full height
        // over another second, finishing about two seconds after the view appears.
        tween::Kill(title);
        title->SetLocalScale({1, 0, 1});
        tween::Scale(title, engine::Vec3{1, 1, 1}, 1.0f).SetDelay(1.0f).SetEase(tween::Ease::OutBounce);
    }
    if (_relic) SetIcon(_imgSuccessIcon, *_relic);
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySFX(SoundManager::ESFX::Relic_Reinforce_Success);
    SetText(_textSuccessLevel, TableManager::GetString(kTextSuccess, _relic ? _relic->pReinforce() : 0));
}

// The view and the sound come before the relic check, so they need no relic. The two prices are
// for display; the repair buttons work them out again when pressed.
void UIPanel_Relic_Reinforce_Result::Fail_Update() {
    SetActive(_gbjFail, true);
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySFX(SoundManager::ESFX::Relic_Reinforce_Fail);
    if (!_relic) return;
    SetIcon(_imgFailIcon, *_relic);
    SetText(_textFailLevel, TableManager::GetString(kTextFail, _relic->pReinforce()));
    SetText(_textRepairRelicPoint, Amount(RelicManager::GetRepairNeedRelicPoint(_relic.get())));
    SetText(_textRepairGem, Amount(RelicManager::GetRepairNeedGem(_relic.get())));
}

// The reinforce screen is opened first, which gives it the relic again should it have been hidden
// meanwhile. Hide then runs onClose, which refreshes that screen rather than hiding it once the
// relic is no longer broken.
void UIPanel_Relic_Reinforce_Result::Repaired() {
    UIPanel_Relic_Reinforce::Open(_relic);
    Hide(false);
}

// Relic points are spent without a further question, unlike gems. The screen moves on only when
// Repair reports success; otherwise the failure view stays and the player can try again.
void UIPanel_Relic_Reinforce_Result::OnBtnRepair_RelicPoint() {
    PlayButtonSound();
    if (!_relic) return;
    if (GameData::Instance().GetRelicPoint() < RelicManager::GetRepairNeedRelicPoint(_relic.get())) {
        relic_detail::Toast(kTextNoRelicPoint, true);
        return;
    }
    auto self = engine::Ref<UIPanel_Relic_Reinforce_Result>(this);
    RelicManager::Repair(_relic, EAssetType::RelicPoint, [self](bool ok) {
        if (auto* panel = self.Get(); ok && panel) panel->Repaired();
    });
}

void UIPanel_Relic_Reinforce_Result::OnBtnRepair_Gem() {
    PlayButtonSound();
    if (!_relic) return;
    // Read once, so the balance check and the price box work with the same number.
    const int64_t price = RelicManager::GetRepairNeedGem(_relic.get());
    if (GameData::Instance().GetGem() < price) {
        relic_detail::Toast(kTextNoGem, true);
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    auto self = engine::Ref<UIPanel_Relic_Reinforce_Result>(this);
    // The lambda keeps the relic the price was quoted for, even if Init puts another one in _relic
    // while the box is open. Cancelling leaves the failure view as it was.
    ui->ShowPriceBox(TableManager::GetString(kTextRepairAsk), TableManager::GetString(kTextRepairTitle),
                     EAssetType::Gem, price, UIPanel_PriceBox::PriceBoxPosition::Middle,
                     [self, relic = _relic](bool ok) {
                         if (!ok) return;
                         RelicManager::Repair(relic, EAssetType::Gem, [self](bool repaired) {
                             if (auto* panel = self.Get(); repaired && panel) panel->Repaired();
                         });
                     });
}

bool UIPanel_Relic_Reinforce_Result::Hide(bool immediately) {
    // A panel already hidden returns before touching onClose.
    if (!IsShow()) return false;
    // Once per result, before the screen goes: the reinforce screen below decides its own fate.
    if (auto onClose = std::exchange(_onClose, nullptr)) onClose();
    // Stopped before the panel goes, or Present would run on and play the result sound for a
    // closed screen.
    _barTween.Kill();
    StopAllRoutines();
    return UIPanel_Base::Hide(immediately);
}

// The key is swallowed while the bar runs and closes the screen afterwards.
bool UIPanel_Relic_Reinforce_Result::HideByBackButton() {
    if (!pInProgress()) Hide(false);
    return true;
}

// Needs no progress check like the back key's, since Present shows the button only after the bar.
void UIPanel_Relic_Reinforce_Result::OnBtnClose(bool isSound) {
    if (isSound) PlayButtonSound();
    Hide(false);
}
