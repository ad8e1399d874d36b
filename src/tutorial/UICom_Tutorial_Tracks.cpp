/*
 * Drives the pages of the feature tracks. Show resets the page, puts up its first text and dim,
 * and starts the entrance; from then on each tap turns to the next entry of _turns, and a tap
 * after the last one goes to the main view's handler. Talk pages run a single routine from hidden
 * to unlocked, while the other entrances fade the page's own canvas group. The waits run in real
 * time and the tweens are set to match, so both stay in step.
 */
#include "tutorial/UICom_Tutorial_Tracks.h"

#include "core/SoundManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "weapons/screens/UIPanel_Weapon_NewItem.h"

namespace tween = engine::tween;

void UICom_Tutorial_TrackPage::Show(const TutorialParams& parameters) {
    UICom_Tutorial_StepView::Show(parameters);
    // A FadeOnly page drops the callback even if the state passed one.
    _onClick = _entrance == Entrance::FadeOnly ? std::function<void()>{} : CallbackAt(parameters, 0);
    _step = 0;
    // ShowTurn leaves the dims alone when a turn names none, so a page shown again would otherwise
    // keep the dim of its last turn.
    for (const auto& dim : _dims)
        if (engine::SceneObject* d = dim.Get()) d->SetActive(false);
    ShowTurn(_first);
    switch (_entrance) {
        case Entrance::Talk:
            StartRoutine(CoUpdate(), {.name = "CoUpdate"});
            break;
        case Entrance::Slide:
        case Entrance::Fade:
        case Entrance::FadeOnly:
            if (engine::CanvasGroup* cs = _cs.Get()) {
                cs->SetAlpha(0);
                tween::Fade(cs, 1.0f, 0.5f).SetUpdate(true);
            }
            if (_entrance == Entrance::Slide) SlideTalk(0.5f);
            // The lock outlasts the half-second fade by the control delay.
            if (_entrance != Entrance::FadeOnly) RunControlLock(_controlDelay + 0.5f);
            break;
    }
}

void UICom_Tutorial_TrackPage::ShowTurn(const Turn& turn) {
    if (turn.text != 0)
        if (engine::Text* text = _textTalk.Get()) text->SetText(TableManager::GetString(turn.text));
    // An index outside _dims, -1 included, keeps the layout that is already on.
    if (turn.dim < 0 || turn.dim >= static_cast<int32_t>(_dims.size())) return;
    for (size_t i = 0; i < _dims.size(); ++i)
        if (engine::SceneObject* d = _dims[i].Get()) d->SetActive(static_cast<int32_t>(i) == turn.dim);
}

void UICom_Tutorial_TrackPage::OnTap() {
    // _step is also the index of the next turn: with two turns, taps one and two show entries 0
    // and 1, and the third goes to the base.
    if (_step < 0 || _step >= static_cast<int32_t>(_turns.size())) {
        UICom_Tutorial_Main_View::OnTap();
        return;
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    ShowTurn(_turns[static_cast<size_t>(_step)]);
    RunControlLock(_controlDelay);
    ++_step;
}

void UICom_Tutorial_TrackPage::RunControlLock(float seconds) {
    // A wait still running from an earlier call would lift the lock too soon for this one.
    StopRoutine("CoUpdateControlLock");
    StartRoutine(CoUpdateControlLock(seconds), {.name = "CoUpdateControlLock"});
}

engine::Routine UICom_Tutorial_TrackPage::CoUpdateControlLock(float seconds) {
    SetLock(true);
    co_await engine::WaitForSecondsRealtime(seconds);
    SetLock(false);
}

engine::Routine UICom_Tutorial_TrackPage::CoUpdate() {
    PrepareType1(true);
    while (!Ready()) co_await engine::NextFrame();
    if (engine::CanvasGroup* dim = _csDim.Get()) tween::Fade(dim, 1.0f, 1.0f).SetUpdate(true);
    co_await engine::WaitForSecondsRealtime(1.0);
    if (engine::Image* npc = _imgNpc.Get()) tween::Fade(npc, 1.0f, 1.0f).SetUpdate(true);
    if (engine::CanvasGroup* talk = _csTalk.Get())
        tween::Fade(talk, 1.0f, 0.5f).SetDelay(0.5f).SetUpdate(true);
    SlideTalk(0);
    // The portrait and talk box finish within the first second, and the control delay is added to
    // that.
    co_await engine::WaitForSecondsRealtime(1.0 + _controlDelay);
    SetLock(false);
}

bool UICom_Tutorial_Ego_Step_00::Ready() const {
    UIManager* ui = UIManager::Instance();
    auto* reveal =
        ui ? dynamic_cast<UIPanel_Weapon_NewItem*>(ui->FindPanel(EUIPanelType::WeaponNewItem)) : nullptr;
    // A missing UI manager or reveal panel counts as ready, so the page can't wait forever.
    return reveal == nullptr || reveal->pIsFinished();
}

void UICom_Tutorial_Maze_Step_01::Show(const TutorialParams& parameters) {
    UICom_Tutorial_TrackPage::Show(parameters);
    // Undoes what OnTap switched, so the page can be shown again.
    if (engine::SceneObject* cursor = _gbjCursor.Get()) cursor->SetActive(false);
    if (engine::SceneObject* button = _gbjBtn.Get()) button->SetActive(true);
    if (engine::SceneObject* lock = _gbjControlLock_2.Get()) lock->SetActive(false);
}

void UICom_Tutorial_Maze_Step_01::OnTap() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    // The turn is a fixed one and _step stays as it is; an empty list gives a default Turn, which
    // changes nothing.
    ShowTurn(_turns.empty() ? Turn{} : _turns.front());
    if (engine::SceneObject* cursor = _gbjCursor.Get()) cursor->SetActive(true);
    if (engine::SceneObject* done = _gbjTalkDone.Get()) done->SetActive(false);
    if (engine::SceneObject* lock = _gbjControlLock_2.Get()) lock->SetActive(true);
    if (engine::SceneObject* button = _gbjBtn.Get()) button->SetActive(false);
}
