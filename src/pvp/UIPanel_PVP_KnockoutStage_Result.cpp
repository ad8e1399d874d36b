/*
 * Builds the window shown after a tournament match and runs it from the result to the way out.
 * Init reads GameData's _knockout_stage_info, which must already hold the state after the match,
 * and sets up either the win or the loss view. Both leave through OnBtnCancel, which announces the
 * close and fades out in CoHide, or first shows the round panel when current_stage is 0. Finishing
 * after a loss asks the server first and goes on only once it agrees.
 */
#include "pvp/UIPanel_PVP_KnockoutStage_Result.h"

#include <string>

#include "core/BigIntegerUtils.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/ScriptExtensions.h"
#include "engine/base/Format.h"
#include "engine/base/Num.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "pvp/KnockoutRecords.h"
#include "pvp/LeagueScreenParts.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Round.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Shared.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/screens/UICom_WeaponSlot.h"

namespace tp = template_parts;
namespace tween = engine::tween;
namespace ko = knockout_ui;
using engine::SceneObject;
using league_ui::SetActive;
using league_ui::SetText;

namespace {

void Screen(SceneObject& root) {
    auto* dim = tp::Picture(&root, "Dim", {0, 0, 0, 0.75f}, {720, 1280});
    tp::Cover(dim->rectTransform());
    auto* container = tp::Rect(&root, "Container", {620, 760});
    SceneObject* c = container->gameObject();
    c->AddComponent<engine::CanvasGroup>();
    tp::Picture(c, "Back", {0.1f, 0.11f, 0.17f, 1}, {620, 760})->SetRaycastTarget(false);
    // The win and lose pictures share the same places, and Init shows one pair or the other.
    tp::Picture(c, "WinDim", {0.22f, 0.18f, 0.05f, 1}, {600, 150}, {0, 290})->SetRaycastTarget(false);
    tp::Picture(c, "Win", {0.7f, 0.55f, 0.1f, 1}, {260, 40}, {0, 330})->SetRaycastTarget(false);
    tp::Picture(c, "LoseDim", {0.2f, 0.08f, 0.08f, 1}, {600, 150}, {0, 290})->SetRaycastTarget(false);
    tp::Picture(c, "Lose", {0.55f, 0.15f, 0.15f, 1}, {260, 40}, {0, 330})->SetRaycastTarget(false);
    tp::Label(c, "StageTitle", {560, 60}, {0, 260}, 34);
    tp::Label(c, "TotalScore", {500, 40}, {0, 170}, 24);
    tp::Label(c, "CurrentScore", {500, 50}, {0, 110}, 30);
    tp::Label(c, "EarnScore", {300, 50}, {0, 50}, 30)->SetColor({0.5f, 0.95f, 0.5f, 1});
    auto* anchor = tp::Rect(c, "Weapon", {110, 110}, {0, -60});
    // The weapon widget is part of the template, so Awake only has to search the children of
    // "Weapon" for it, and Init refills the same widget each time.
    SceneObject* slot = engine::resources::Instantiate(UICom_WeaponSlot::kTemplatePath, anchor->gameObject());
    if (slot) {
        ScriptExtensions::ResetTransformUnder(slot, anchor->gameObject());
        if (auto* rt = engine::RectTransform::Of(slot)) rt->SetSizeDelta({110, 110});
    }
    tp::Label(c, "BestDamage", {500, 40}, {0, -140}, 24);
    // This button covers x from -120 to 120, overlapping BtnRetry (-260 to -20) and BtnFinish (20
    // to 260) in the same row. Init therefore never shows it together with either of them.
    tp::SetButtonText(tp::TextButton(c, "BtnClose", {0, -290}, {240, 90}), captions::kOk);
    SceneObject* retry = tp::TextButton(c, "BtnRetry", {-140, -290}, {240, 90});
    tp::SetButtonText(retry, captions::kRetry);
    tp::Label(c, "RetryGem", {240, 30}, {-140, -225}, 20);
    tp::SetButtonText(tp::TextButton(c, "BtnFinish", {140, -290}, {240, 90}), captions::kFinish);
    root.AddComponent<UIPanel_PVP_KnockoutStage_Result>();
}

const bool kRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::PVP_KnockoutStage_Result), Screen);

// For 1234 this gives "1234", while Earned gives "+1,234" and Grouped "1,234".
std::string Plain(int64_t v) {
    return ko::Fmt("{0}", v);
}
std::string Earned(int64_t v) {
    return ko::Fmt("+{0:N0}", v);
}
std::string Grouped(int64_t v) {
    return ko::Fmt("{0:N0}", v);
}

}  // namespace

void UIPanel_PVP_KnockoutStage_Result::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::PVP_KnockoutStage_Result;
    // The fades of this window are its own, run on _canvas_group by Init and CoHide.
    _isFade = false;
    SceneObject* c = gameObject()->Find("Container");
    auto text = [c](const char* path) { return tp::FindComponent<engine::Text>(c, path); };
    _rt_container = engine::RectTransform::Of(c);
    _canvas_group = c->GetComponent<engine::CanvasGroup>();
    _go_win = c->Find("Win");
    _go_win_dim = c->Find("WinDim");
    _go_lose = c->Find("Lose");
    _go_lose_dim = c->Find("LoseDim");
    _text_stage_title = text("StageTitle");
    _text_total_score = text("TotalScore");
    _text_current_score = text("CurrentScore");
    _text_earn_score = text("EarnScore");
    _text_best_damage = text("BestDamage");
    _text_retry_gem = text("RetryGem");
    if (SceneObject* weapon = c->Find("Weapon"))
        for (size_t i = 0; i < weapon->childCount(); ++i)
            if (auto* slot = weapon->GetChild(i)->GetComponent<UICom_WeaponSlot>()) _weapon_slot = slot;
    _go_btn_close = c->Find("BtnClose");
    _go_btn_retry = c->Find("BtnRetry");
    _go_btn_finish = c->Find("BtnFinish");
    if (auto* t = _text_retry_gem.Get()) t->gameObject()->SetActive(false);
    tp::BindClick(_go_btn_close.Get(), [this] { OnBtnCancel(true); });
    tp::BindClick(_go_btn_retry.Get(), [this] { OnClick_Retry(); });
    tp::BindClick(_go_btn_finish.Get(), [this] { OnClick_FinishGame(); });
}

// Takes the stage the winner has moved on to, not the one just played: after a win in the round of
// 64 the argument is 32. The default covers 0, the value OnBtnCancel treats as the whole
// tournament won.
int64_t UIPanel_PVP_KnockoutStage_Result::WinRoundValue(int32_t newStage) {
    switch (newStage) {
        case 32:
            return ko::G(1011059);
        case 16:
            return ko::G(1011060);
        case 8:
            return ko::G(1011061);
        case 4:
            return ko::G(1011062);
        case 2:
            return ko::G(1011063);
        default:
            return ko::G(1011064);
    }
}

// Uses the new stage, as WinRoundValue does. The keys skip a number between 8 and 4, so they can't
// be worked out from the stage by counting.
int32_t UIPanel_PVP_KnockoutStage_Result::WinTitleKey(int32_t newStage) {
    switch (newStage) {
        case 32:
            return 99103581;
        case 16:
            return 99103582;
        case 8:
            return 99103583;
        case 4:
            return 99103585;
        case 2:
            return 99103586;
        default:
            return 99103587;
    }
}

// Takes the stage the match was lost in, since a loss doesn't move the player on; that is why 64
// appears here and not among the wins. A result of 0 means there is no title, and Init then leaves
// the label alone.
int32_t UIPanel_PVP_KnockoutStage_Result::LoseTitleKey(int32_t stage) {
    switch (stage) {
        case 64:
            return 99103572;
        case 32:
            return 99103573;
        case 16:
            return 99103574;
        case 8:
            return 99103575;
        case 4:
            return 99103577;
        case 2:
            return 99103578;
        default:
            return 0;
    }
}

// Call it after the stage information has been updated, since the scores and the stage are read as
// final. The weapon and bestDamage are used only for a win.
void UIPanel_PVP_KnockoutStage_Result::Init(bool isWin, const std::shared_ptr<WeaponInfo>& weapon,
                                            int64_t bestDamage) {
    GameData& game = GameData::Instance();
    const KnockoutStageInformation& info = game._knockout_stage_info;
    // A window opened again must accept the finish button, whatever became of an earlier request.
    _isFinishing = false;
    SetText(_text_total_score, Plain(info.total_score));
    auto* group = _canvas_group.Get();
    auto* container = _rt_container.Get();
    // Tweens left from an earlier showing are stopped before new values are set, or they would go
    // on overwriting them.
    if (group) tween::Kill(group);
    if (container) tween::Kill(container->gameObject());
    if (auto* t = _text_current_score.Get()) tween::Kill(t);
    if (auto* t = _text_earn_score.Get()) {
        tween::Kill(t);
        tween::Kill(t->gameObject());
        // A pop stopped halfway leaves the label small, and the loss view doesn't set its scale
        // itself.
        t->gameObject()->SetLocalScale({1, 1, 1});
    }
    if (isWin) {
        if (group) {
            group->SetAlpha(0);
            tween::Fade(group, 1.0f, 0.25f).SetUpdate(true);
        }
        if (container) {
            container->gameObject()->SetLocalScale({0, 0, 0});
            tween::Scale(container->gameObject(), 1.0f, 0.5f).SetEase(tween::Ease::OutBack).SetUpdate(true);
        }
        const int64_t earned =
            engine::num::WrapAdd(ko::LevelBonus(game.GetAccountLevel()), WinRoundValue(info.current_stage));
        SetText(_text_stage_title, TableManager::GetString(WinTitleKey(info.current_stage)));
        // The stored score already contains the gain, so the count starts below it. With a score
        // of 500 and 120 earned, the label starts at 380 and climbs to 500 while the other runs
        // from +120 down to +0 and is then blanked.
        const int64_t from = int64_t{info.current_score} - earned;
        SetText(_text_current_score, Plain(from));
        SetText(_text_earn_score, Earned(earned));
        // Both counts are given the same two timings, so one number falls as the other rises;
        // change them together.
        ko::Count(_text_current_score.Get(), from, info.current_score, 2.0f, 2.0f, Grouped);
        if (auto* t = _text_earn_score.Get()) {
            engine::SceneObject* o = t->gameObject();
            o->SetLocalScale({0, 0, 0});
            // The gain stays at scale zero for 1.4 seconds and is at full size after 1.8.
            tween::Scale(o, 1.0f, 0.4f).SetDelay(1.4f).SetEase(tween::Ease::OutBack).SetUpdate(true);
            // The end of the count may come after the label is gone, so the callback tests a
            // reference.
            engine::Ref<engine::Text> ref(t);
            ko::Count(t, earned, 0, 2.0f, 2.0f, Earned, [ref] {
                if (auto* label = ref.Get()) label->SetText("");
            });
        }
        SetActive(_go_btn_retry, false);
        SetActive(_go_btn_finish, false);
        SetActive(_go_btn_close, true);
    } else {
        if (group) {
            group->SetAlpha(0);
            tween::Fade(group, 1.0f, 1.0f).SetUpdate(true);
        }
        // A win shown earlier may have been cut off while the container was still growing from
        // zero, so the loss view sets the full scale itself.
        if (container) container->gameObject()->SetLocalScale({1, 1, 1});
        if (const int32_t key = LoseTitleKey(info.current_stage))
            SetText(_text_stage_title, TableManager::GetString(key));
        SetText(_text_current_score, "0");
        SetText(_text_earn_score, "0");
        // Only a lose_count of exactly 1 offers retry and finish; with 0, 2 or more there is just
        // the close button.
        const bool choice = info.lose_count == 1;
        SetActive(_go_btn_retry, choice);
        SetActive(_go_btn_finish, choice);
        SetActive(_go_btn_close, !choice);
    }
    // Must come after the branches above, which set the same button. With a lose_count of 1 and
    // the retry used, only the finish button remains.
    if (info.use_retry_gem == 1) SetActive(_go_btn_retry, false);
    SetActive(_go_win, isWin);
    SetActive(_go_win_dim, isWin);
    SetActive(_go_lose, !isWin);
    SetActive(_go_lose_dim, !isWin);
    if (isWin && weapon) {
        if (auto* slot = _weapon_slot.Get()) slot->Init(weapon, false);
        SetText(_text_best_damage,
                TableManager::GetString(kTextDamage) + BigIntegerUtils::ConvertToUserAssetString(bestDamage));
    }
}

// Takes the same way out as the close button but without the click sound. It returns false when
// the window isn't shown and so had nothing to close.
bool UIPanel_PVP_KnockoutStage_Result::HideByBackButton() {
    if (!IsShow()) return false;
    OnBtnCancel(false);
    return true;
}

void UIPanel_PVP_KnockoutStage_Result::OnBtnCancel(bool isSound) {
    if (isSound) league_ui::Sound();
    GameData& game = GameData::Instance();
    // Any stage but 0 means the tournament isn't won yet: listeners hear of the close at once,
    // before the fade has run. At 0 both the message and the fade wait until the round panel is
    // confirmed.
    if (game._knockout_stage_info.current_stage != 0) {
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnClosePVPResult());
        engine::StartRoutine(this, CoHide(), {.name = "UIPanel_PVP_KnockoutStage_Result.CoHide"});
        return;
    }
    UIManager* ui = UIManager::Instance();
    auto* round = ui ? dynamic_cast<UIPanel_PVP_KnockoutStage_Round*>(
                           ui->ShowPanel(EUIPanelType::PVP_KnockoutStage_Round))
                     : nullptr;
    // If the round panel can't be shown or has another type, this window stays open and no message
    // is sent.
    if (!round) return;
    round->ShowVictoryResult();
    engine::Ref<UIPanel_PVP_KnockoutStage_Result> self(this);
    // Starts CoHide directly, because OnBtnCancel would find the stage still at 0 and open the
    // round panel again. The message goes out even if this window is gone by then; only the fade
    // needs it.
    round->eventConfirm = [self] {
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnClosePVPResult());
        if (auto* panel = self.Get())
            engine::StartRoutine(panel, panel->CoHide(), {.name = "UIPanel_PVP_KnockoutStage_Result.CoHide"});
    };
}

void UIPanel_PVP_KnockoutStage_Result::OnClick_Retry() {
    league_ui::Sound();
    // A balance equal to the price is enough. With less, a toast appears and the window stays
    // open.
    if (GameData::Instance().GetGem() < ko::G(kRetryPriceKey)) {
        ko::Toast(kTextNoGem);
        return;
    }
    OnBtnCancel(true);
}

void UIPanel_PVP_KnockoutStage_Result::OnClick_FinishGame() {
    league_ui::Sound();
    WebClient* client = WebClient::Instance();
    // The flag lets one request run at a time, so a second tap before the answer does nothing. It
    // is set only once a client exists, because only the answer or a new Init clears it.
    if (!client || _isFinishing) return;
    _isFinishing = true;
    engine::Ref<UIPanel_PVP_KnockoutStage_Result> self(this);
    client->KnockoutStage_Finish([self](bool ok) {
        UIPanel_PVP_KnockoutStage_Result* panel = self.Get();
        if (panel) panel->_isFinishing = false;
        UIManager* ui = UIManager::Instance();
        // Comes before the test of ok, so the touch lock is lifted after a refusal too, and even
        // if this window has gone.
        if (ui) ui->HidePanel(EUIPanelType::TouchLock);
        // A refused finish ended nothing: the player stays here with the request's box.
        if (!ok || !panel || !ui) return;
        auto* round = dynamic_cast<UIPanel_PVP_KnockoutStage_Round*>(
            ui->ShowPanel(EUIPanelType::PVP_KnockoutStage_Round));
        if (!round) return;
        round->ShowFinishResult();
        // The window begins its way out before the exit message is sent; that message goes out
        // even if the window no longer exists.
        round->eventConfirm = [self] {
            if (auto* result = self.Get()) result->OnBtnCancel(true);
            ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnPVPExit());
        };
    });
}

engine::Routine UIPanel_PVP_KnockoutStage_Result::CoHide() {
    if (auto* group = _canvas_group.Get()) {
        // Init's fade-in may still be running and would pull against the fade-out. Alpha is then
        // set to 1, so the fade starts from full even if the window was half visible.
        tween::Kill(group);
        group->SetAlpha(1);
        tween::Fade(group, 0.0f, 0.5f).SetUpdate(true);
    }
    // The wait is as long as the fade above, so Hide comes when the window is already invisible;
    // change both together. Without a canvas group the window just stays for this half second and
    // then hides.
    co_await engine::WaitForSecondsRealtime(0.5);
    Hide(false);
}
