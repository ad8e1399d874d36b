/*
 * Plays the timed entrances of the main tutorial's pages and the finger that demonstrates a drag
 * on the weapon board. A page's Show activates it, reads its parameters and starts a routine that
 * brings in dim, NPC and talk; pages that lock input release it when that routine ends. The finger
 * alternates between two routines: one plays the gesture until the player drags, the other hides
 * the finger until the drag is over. Finger positions are read from the board data and shifted
 * into the finger area, which FollowBoard must line up first.
 */
#include "tutorial/UICom_Tutorial_Main.h"

#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "weapons/board/UICom_Formation_Slot.h"
#include "weapons/board/UICom_Main_Merge.h"
#include "weapons/board/UIPanel_Formation.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"

namespace tween = engine::tween;
using engine::Vec2;

namespace {

constexpr int32_t kTextGreeting = 99102091;
constexpr int32_t kTextMerge_1 = 99102761;
constexpr int32_t kTextMerge_2 = 99102763;

template <class T>
engine::Ref<T> Part(engine::SceneObject* root, const char* path) {
    engine::SceneObject* o = root->Find(path);
    // A missing object or component yields an empty reference instead of failing, which is why the
    // users of these parts test Get() before touching them.
    return engine::Ref<T>(o ? o->GetComponent<T>() : nullptr);
}

void Alpha(engine::CanvasGroup* group, float a) {
    if (group != nullptr) group->SetAlpha(a);
}

void FadeIn(engine::CanvasGroup* group, float duration, float delay = 0) {
    // The fade runs from the group's present alpha to 1, so a caller that wants a visible entrance
    // must set the alpha to 0 beforehand.
    if (group != nullptr) tween::Fade(group, 1.0f, duration).SetDelay(delay).SetUpdate(true);
}

float MergeBottom() {
    return GlobalDefines::_mergeArea.yMin();
}

bool Dragging() {
    UIManager* ui = UIManager::Instance();
    auto* main = ui ? dynamic_cast<UIPanel_Main*>(ui->FindPanel(EUIPanelType::Main)) : nullptr;
    // Without a UI manager or a main panel this reads as no drag, so the finger keeps playing its
    // gesture.
    return main != nullptr && main->IsDragingInMerge();
}

}  // namespace

// --- shared elements

void UICom_Tutorial_Main_View::Awake() {
    engine::SceneObject* root = gameObject();
    _csDim = Part<engine::CanvasGroup>(root, "Dim");
    _imgNpc = Part<engine::Image>(root, "Npc");
    _csTalk = Part<engine::CanvasGroup>(root, "Talk");
    _rtTalk = Part<engine::RectTransform>(root, "Talk");
    _textTalk = Part<engine::Text>(root, "Talk/Text");
    _gbjTalkDone = engine::Ref<engine::SceneObject>(root->Find("Talk/Done"));
    _gbjControlLock = engine::Ref<engine::SceneObject>(root->Find("ControlLock"));
    _cs = engine::Ref<engine::CanvasGroup>(root->GetComponent<engine::CanvasGroup>());
    // The click goes through OnBtnClick to OnTap, the step that UICom_Tutorial_Main_Step_03
    // replaces to turn its own text page first.
    template_parts::BindClick(root->Find("Talk"), [this] { OnBtnClick(); });
}

void UICom_Tutorial_Main_View::OnBtnClick() {
    OnTap();
}

void UICom_Tutorial_Main_View::OnTap() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    // Calling an empty std::function throws, and a page shown without a callback has one, so it is
    // tested here; the click sound plays either way.
    if (_onClick) _onClick();
}

std::function<void()> UICom_Tutorial_Main_View::CallbackAt(const TutorialParams& p, size_t i) {
    if (i >= p.size()) return {};
    // The cast matches the stored type exactly: a bare lambda put into the std::any is not a
    // std::function<void()> and comes back as an empty callback. Callers have to wrap it before
    // storing it.
    if (const auto* fn = std::any_cast<std::function<void()>>(&p[i])) return *fn;
    return {};
}

int32_t UICom_Tutorial_Main_View::KindAt(const TutorialParams& p, size_t i) {
    if (i >= p.size()) return 0;
    // Here too the type must be exactly int32_t. A missing entry or another type gives 0, and the
    // pages that test for kinds 1 and 2 then start no entrance.
    if (const auto* k = std::any_cast<int32_t>(&p[i])) return *k;
    return 0;
}

// The lock and the done mark are opposites: while the lock is on, the mark that the talk may be
// tapped away stays hidden.
void UICom_Tutorial_Main_View::SetLock(bool locked) {
    if (engine::SceneObject* lock = _gbjControlLock.Get()) lock->SetActive(locked);
    if (engine::SceneObject* done = _gbjTalkDone.Get()) done->SetActive(!locked);
}

void UICom_Tutorial_Main_View::PrepareType1(bool withLock) {
    if (withLock) SetLock(true);
    if (engine::CanvasGroup* cs = _cs.Get()) {
        // A fade of the whole group may still be running from an earlier entrance; it is ended
        // before the alpha is set, or it would go on writing its own values over the 1.
        tween::Kill(cs);
        cs->SetAlpha(1);
    }
    if (engine::Image* npc = _imgNpc.Get()) npc->SetColor({1, 1, 1, 0});
    Alpha(_csTalk.Get(), 0);
    Alpha(_csDim.Get(), 0);
}

void UICom_Tutorial_Main_View::SlideTalk(float delay) {
    if (engine::RectTransform* rt = _rtTalk.Get()) {
        // The talk jumps to 30 above its resting place at once, even with a delay, and waits there
        // until the slide to y 0 begins. The resting place is taken to be (0, 0).
        rt->SetAnchoredPosition({0, 30});
        tween::AnchorPosY(rt, 0, 0.5f).SetEase(tween::Ease::OutBack).SetDelay(delay).SetUpdate(true);
    }
}

// Brings in NPC and talk from whatever alpha they have, so the caller must have hidden them. The
// NPC takes 1 s, the talk 0.5 s.
void UICom_Tutorial_Main_View::TalkEntrance(float delay) {
    if (engine::Image* npc = _imgNpc.Get()) tween::Fade(npc, 1.0f, 1.0f).SetDelay(delay).SetUpdate(true);
    FadeIn(_csTalk.Get(), 0.5f, delay);
    SlideTalk(delay);
}

void UICom_Tutorial_Main_View::Appear(std::optional<float> slideDelay) {
    Alpha(_csDim.Get(), 1);
    if (engine::Image* npc = _imgNpc.Get()) npc->SetColor({1, 1, 1, 1});
    Alpha(_csTalk.Get(), 1);
    // No value and a delay of 0 differ: nullopt puts the talk straight at rest, while 0 lets it
    // slide in without waiting.
    if (slideDelay) {
        SlideTalk(*slideDelay);
    } else if (engine::RectTransform* rt = _rtTalk.Get()) {
        rt->SetAnchoredPosition({0, 0});
    }
}

void UICom_Tutorial_Main_View::ShortEntry() {
    if (engine::CanvasGroup* cs = _cs.Get()) {
        cs->SetAlpha(0);
        FadeIn(cs, 0.5f);
    }
    SlideTalk(0);
}

// --- holder

UICom_Tutorial_Main_Step_04* UICom_Tutorial_Main::pStep_04() const {
    // Gives nullptr when the holder has fewer than five steps, the reference is empty or the view
    // is of another type.
    return _steps.size() > 4 ? dynamic_cast<UICom_Tutorial_Main_Step_04*>(_steps[4].Get()) : nullptr;
}

// --- step 0: timeline A

void UICom_Tutorial_Main_Step_00::Show(const TutorialParams& parameters) {
    UICom_Tutorial_StepView::Show(parameters);
    _onClick = CallbackAt(parameters, 0);
    if (engine::Text* text = _textTalk.Get())
        text->SetText(TableManager::GetString(kTextGreeting, GameData::Instance().GetPlayerName()));
    // The kind picks the entrance: 1 builds the page up piece by piece, 2 fades it in as a whole.
    // With another value the page is active but no routine touches its lock or alphas.
    const int32_t kind = KindAt(parameters, 1);
    if (kind == 1) StartRoutine(CoUpdate_Type1(), {.name = "CoUpdate_Type1"});
    if (kind == 2) StartRoutine(CoUpdate_Type2(), {.name = "CoUpdate_Type2"});
}

// The dim fades during the first second, the NPC during the next, and the talk fades from 1.5 s to
// 2 s. The lock lifts at 2 s plus _controlDelay, so at 2.5 s with the default of 0.5.
engine::Routine UICom_Tutorial_Main_Step_00::CoUpdate_Type1() {
    PrepareType1(true);
    FadeIn(_csDim.Get(), 1.0f);
    co_await engine::WaitForSecondsRealtime(1.0);
    if (engine::Image* npc = _imgNpc.Get()) tween::Fade(npc, 1.0f, 1.0f).SetUpdate(true);
    FadeIn(_csTalk.Get(), 0.5f, 0.5f);
    SlideTalk(0);
    co_await engine::WaitForSecondsRealtime(1.0 + _controlDelay);
    SetLock(false);
}

engine::Routine UICom_Tutorial_Main_Step_00::CoUpdate_Type2() {
    SetLock(true);
    if (engine::CanvasGroup* cs = _cs.Get()) {
        cs->SetAlpha(0);
        FadeIn(cs, 0.5f);
    }
    // The parts are set fully visible at once because the group's alpha hides them; the slide
    // waits for the 0.5 s group fade to finish. With the default delay it ends at 1 s, just as the
    // lock lifts.
    Appear(0.5f);
    co_await engine::WaitForSecondsRealtime(0.5 + _controlDelay);
    SetLock(false);
}

// --- steps 1 and 4: short entry

void UICom_Tutorial_Main_Step_01::Show(const TutorialParams& parameters) {
    UICom_Tutorial_StepView::Show(parameters);
    ShortEntry();
}

void UICom_Tutorial_Main_Step_04::Awake() {
    UICom_Tutorial_Main_View::Awake();
    _gbjOneMore = engine::Ref<engine::SceneObject>(gameObject()->Find("Talk/OneMore"));
}

void UICom_Tutorial_Main_Step_04::Show(const TutorialParams& parameters) {
    UICom_Tutorial_StepView::Show(parameters);
    // The mark may still be on from an earlier showing, so it is cleared here and stays off until
    // Show_OneMore is called.
    if (engine::SceneObject* mark = _gbjOneMore.Get()) mark->SetActive(false);
    ShortEntry();
}

void UICom_Tutorial_Main_Step_04::Show_OneMore() {
    if (engine::SceneObject* mark = _gbjOneMore.Get()) mark->SetActive(true);
}

// --- timeline B: steps 3 and 7

void UICom_Tutorial_Main_TalkB::Show(const TutorialParams& parameters) {
    UICom_Tutorial_StepView::Show(parameters);
    _onClick = CallbackAt(parameters, 0);
    const int32_t kind = KindAt(parameters, 1);
    if (kind == 1) StartRoutine(CoUpdate_Type1(), {.name = "CoUpdate_Type1"});
    if (kind == 2) StartRoutine(CoUpdate_Type2(), {.name = "CoUpdate_Type2"});
}

// Starts with an empty half second: the dim fades from 0.5 s to 1.5 s, then NPC and talk come in.
// With the default _controlDelay the lock lifts at 1.5 + 1.0 + 0.5 = 3 s.
engine::Routine UICom_Tutorial_Main_TalkB::CoUpdate_Type1() {
    PrepareType1(true);
    co_await engine::WaitForSecondsRealtime(0.5);
    FadeIn(_csDim.Get(), 1.0f);
    co_await engine::WaitForSecondsRealtime(1.0);
    TalkEntrance();
    co_await engine::WaitForSecondsRealtime(1.0 + _controlDelay);
    SetLock(false);
}

engine::Routine UICom_Tutorial_Main_TalkB::CoUpdate_Type2() {
    SetLock(true);
    // Keeps the whole page invisible during the half second before the fade, though it is already
    // active and locked.
    Alpha(_cs.Get(), 0);
    co_await engine::WaitForSecondsRealtime(0.5);
    FadeIn(_cs.Get(), 0.5f);
    Appear(0.0f);
    co_await engine::WaitForSecondsRealtime(0.5 + _controlDelay);
    SetLock(false);
}

void UICom_Tutorial_Main_Step_03::Show(const TutorialParams& parameters) {
    // Showing the page again begins with the first text, even if it was left on the second.
    _step = 0;
    if (engine::Text* text = _textTalk.Get()) text->SetText(TableManager::GetString(kTextMerge_1));
    UICom_Tutorial_Main_TalkB::Show(parameters);
}

void UICom_Tutorial_Main_Step_03::OnTap() {
    // The first tap turns to the second text and returns without running the callback. A later tap
    // goes to the base method, which plays the sound and calls _onClick.
    if (_step == 0) {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
        if (engine::Text* text = _textTalk.Get()) text->SetText(TableManager::GetString(kTextMerge_2));
        _step = 1;
        return;
    }
    UICom_Tutorial_Main_View::OnTap();
}

// --- step 8: timeline C

void UICom_Tutorial_Main_Step_08::Show(const TutorialParams& parameters) {
    UICom_Tutorial_StepView::Show(parameters);
    // This page takes no callback, so its kind is the first parameter, not the second as in steps
    // 0, 3 and 7.
    const int32_t kind = KindAt(parameters, 0);
    if (kind == 1) StartRoutine(CoUpdate_Type1(), {.name = "CoUpdate_Type1"});
    if (kind == 2) StartRoutine(CoUpdate_Type2(), {.name = "CoUpdate_Type2"});
}

engine::Routine UICom_Tutorial_Main_Step_08::CoUpdate_Type1() {
    // Input stays open during this entrance, hence the lock goes off first and PrepareType1 is
    // told not to set it.
    if (engine::SceneObject* lock = _gbjControlLock.Get()) lock->SetActive(false);
    PrepareType1(false);
    co_await engine::WaitForSecondsRealtime(1.0);
    FadeIn(_csDim.Get(), 1.0f);
    co_await engine::WaitForSecondsRealtime(1.0);
    TalkEntrance();
}

engine::Routine UICom_Tutorial_Main_Step_08::CoUpdate_Type2() {
    Alpha(_cs.Get(), 0);
    co_await engine::WaitForSecondsRealtime(1.0);
    FadeIn(_cs.Get(), 0.5f);
    Appear(0.0f);
    // The page is hidden for 1 s and fades in over 0.5 s; with the default delay the lock object
    // is switched off at 1.0 + 0.5 + 0.5 = 2 s.
    co_await engine::WaitForSecondsRealtime(0.5 + _controlDelay);
    if (engine::SceneObject* lock = _gbjControlLock.Get()) lock->SetActive(false);
}

// --- the finger views: steps 2 and 6

void UICom_Tutorial_Main_FingerView::Awake() {
    UICom_Tutorial_Main_View::Awake();
    engine::SceneObject* root = gameObject();
    _imgFinger = Part<engine::Image>(root, "FingerArea/Finger");
    _rtFinger = Part<engine::RectTransform>(root, "FingerArea/Finger");
    _rtFinger_Target = Part<engine::RectTransform>(root, "FingerArea/Target");
    _weaponData = &GameData::Instance().pWeaponData();
    // The finger lies on the target when it stands at the marker's place in their area.
    if (engine::RectTransform* target = _rtFinger_Target.Get()) _fingerTargetPos = target->anchoredPosition();
}

Vec2 UICom_Tutorial_Main_FingerView::GetFingerPos(const WeaponInfo* weapon) {
    if (weapon == nullptr) return {};
    const Vec2 p = weapon->pPos();
    // Moves the origin to 150 below the merge area's lower edge, where FollowBoard puts the finger
    // area, and the finger 20 to the right. With the edge at m, a weapon at (100, m + 50) gives
    // (120, 200). The two offsets of 150 must stay equal.
    return {p.x + 20, p.y - (MergeBottom() - 150)};
}

void UICom_Tutorial_Main_FingerView::SetPose(bool pressed) {
    _pressed = pressed;
    if (engine::Image* finger = _imgFinger.Get()) {
        const auto& sprite = pressed ? _sprFinger_2 : _sprFinger_1;
        // A pose without a sprite keeps the current picture, though _pressed still changes. The
        // native size is set anew because the two sprites need not be equally large.
        if (sprite) {
            finger->SetSprite(sprite);
            finger->SetNativeSize();
        }
    }
}

void UICom_Tutorial_Main_FingerView::FingerAlpha(float a) {
    if (engine::Image* finger = _imgFinger.Get()) {
        // Ends a fade in progress first, or the finger would reappear just after being hidden.
        tween::Kill(finger);
        finger->SetColor({1, 1, 1, a});
    }
}

void UICom_Tutorial_Main_FingerView::FollowBoard() {
    UIManager* ui = UIManager::Instance();
    auto* main = ui ? dynamic_cast<UIPanel_Main*>(ui->FindPanel(EUIPanelType::Main)) : nullptr;
    UICom_Main_Merge* board = main ? main->_merge.Get() : nullptr;
    engine::SceneObject* container = board ? board->_slotContainer.Get() : nullptr;
    engine::SceneObject* area = gameObject()->Find("FingerArea");
    // Without the board the area keeps its place, and _fingerTargetPos keeps the value it had.
    if (container == nullptr || area == nullptr) return;
    // The area moves before the target is placed, because the target is its child and would be
    // carried off the slot by a later move.
    area->SetPosition(container->TransformPoint({0, MergeBottom() - 150, 0}));
    // The target lies over the first equip slot of the formation bar.
    auto* bar = dynamic_cast<UIPanel_Formation*>(ui->FindPanel(EUIPanelType::Formation));
    UICom_Formation_Slot* slot = bar ? bar->GetSlot(0) : nullptr;
    engine::RectTransform* target = _rtFinger_Target.Get();
    if (slot == nullptr || target == nullptr) return;
    target->gameObject()->SetPosition(slot->gameObject()->position());
    // The slot's position is set in scene space and read back as an anchored position, which is
    // the space the finger's tween works in.
    _fingerTargetPos = target->anchoredPosition();
}

void UICom_Tutorial_Main_FingerView::Show(const TutorialParams& parameters) {
    UICom_Tutorial_StepView::Show(parameters);
    // Positions have to be settled before CheckWeapon below, since the finger routines it starts
    // read them.
    FollowBoard();
    if (engine::Image* npc = _imgNpc.Get()) npc->SetColor({1, 1, 1, 0});
    Alpha(_csTalk.Get(), 0);
    FingerAlpha(0);
    StartRoutine(CoUpdate_Dim(KindAt(parameters, 0)), {.name = "CoUpdate_Dim"});
    // Forgetting the weapon makes CheckWeapon see the same front weapon as a new one and start the
    // finger again for this showing.
    _weapon.reset();
    CheckWeapon();
}

engine::Routine UICom_Tutorial_Main_FingerView::CoUpdate_Dim(int32_t kind) {
    // Kind 1 fades the dim and brings the talk in a second later. Any other kind, 0 included,
    // fades the whole page in with the talk already at rest.
    if (kind == 1) {
        Alpha(_cs.Get(), 1);
        Alpha(_csDim.Get(), 0);
        FadeIn(_csDim.Get(), 1.0f);
        co_await engine::WaitForSecondsRealtime(1.0);
        TalkEntrance();
        co_return;
    }
    if (engine::CanvasGroup* cs = _cs.Get()) {
        cs->SetAlpha(0);
        tween::Kill(cs);
        FadeIn(cs, 0.5f);
    }
    Appear(std::nullopt);
}

void UICom_Tutorial_Main_FingerView::Update() {
    CheckWeapon();
}

// Runs once from Show and again on each Update, so it must do nothing while the front weapon stays
// the same. The comparison is by object, so a different weapon in front restarts the finger even
// if it looks alike.
void UICom_Tutorial_Main_FingerView::CheckWeapon() {
    const auto& board = _weaponData->pWeapons();
    const std::shared_ptr<WeaponInfo> first = board.empty() ? nullptr : board.front();
    if (first && first == _weapon) return;
    if (first) {
        _weapon = first;
        StopRoutine("CoUpdate_Finger_Enter");
        StartRoutine(CoUpdate_Finger_Enter(), {.name = "CoUpdate_Finger_Enter"});
        return;
    }
    // With no weapon to point at, the entry and both drag routines are stopped by name. The
    // gesture loop isn't stopped here; it ends by itself when it finds _weapon empty at the start
    // of a pass.
    _weapon.reset();
    StopRoutine("CoUpdate_Finger_Enter");
    StopRoutine("CoUpdate_Finger_1");
    StopRoutine("CoUpdate_Finger_2");
}

engine::Routine UICom_Tutorial_Main_FingerView::CoUpdate_Finger_Enter() {
    if (!_weapon) co_return;
    if (engine::RectTransform* rt = _rtFinger.Get()) rt->SetAnchoredPosition(GetFingerPos(_weapon.get()));
    SetPose(false);
    if (engine::Image* finger = _imgFinger.Get()) {
        if (_fadeFingerOnEnter) finger->SetColor({1, 1, 1, 0});
        // The fade covers 0.5 s to 1 s, while CoUpdate_Finger_1 begins at 0.5 s. The gesture rests
        // and presses for 0.9 s before moving, so the finger is fully visible when it sets off at
        // 1.4 s.
        tween::Fade(finger, 1.0f, 0.5f).SetDelay(0.5f).SetUpdate(true);
    }
    co_await engine::WaitForSecondsRealtime(0.5);
    StartRoutine(CoUpdate_Finger_1(), {.name = "CoUpdate_Finger_1"});
}

engine::Routine UICom_Tutorial_Main_FingerView::CoUpdate_Finger_1() {
    // The gesture runs beside this routine, which merely watches for a drag and then hands over to
    // CoUpdate_Finger_2.
    StartRoutine(CoUpdate_FingerAnim(), {.name = "CoUpdate_FingerAnim"});
    while (!Dragging()) co_await engine::NextFrame();
    StartRoutine(CoUpdate_Finger_2(), {.name = "CoUpdate_Finger_2"});
}

engine::Routine UICom_Tutorial_Main_FingerView::CoUpdate_Finger_2() {
    // The gesture must be stopped by its name before the finger is hidden, as it would otherwise
    // keep moving it during the player's own drag.
    StopRoutine("CoUpdate_FingerAnim");
    FingerAlpha(0);
    while (Dragging()) co_await engine::NextFrame();
    // Leaves half a second after the drop before the finger returns and the cycle goes back to
    // CoUpdate_Finger_1.
    co_await engine::WaitForSecondsRealtime(0.5);
    FingerAlpha(1);
    StartRoutine(CoUpdate_Finger_1(), {.name = "CoUpdate_Finger_1"});
}

engine::Routine UICom_Tutorial_Main_FingerView::CoUpdate_FingerAnim() {
    if (!_weapon) co_return;
    if (engine::RectTransform* rt = _rtFinger.Get()) {
        tween::Kill(rt->gameObject());
        rt->SetAnchoredPosition(GetFingerPos(_weapon.get()));
    }
    SetPose(false);
    co_await engine::WaitForSecondsRealtime(0.3);
    // One pass lasts 0.3 + 0.3 + 1.0 + 0.3 = 1.9 s: rest on the weapon, press, drag, release. The
    // drag takes 0.7 s of its second, so the pressed finger stays on the target for 0.3 s. The
    // start is read again on each pass, so it follows a weapon that has moved.
    while (true) {
        if (!_weapon) co_return;
        if (engine::RectTransform* rt = _rtFinger.Get()) rt->SetAnchoredPosition(GetFingerPos(_weapon.get()));
        SetPose(false);
        co_await engine::WaitForSecondsRealtime(0.3);
        SetPose(true);
        co_await engine::WaitForSecondsRealtime(0.3);
        if (engine::RectTransform* rt = _rtFinger.Get()) {
            tween::Kill(rt->gameObject());
            tween::AnchorPos(rt, _fingerTargetPos, 0.7f).SetEase(tween::Ease::OutCubic).SetUpdate(true);
        }
        co_await engine::WaitForSecondsRealtime(1.0);
        SetPose(false);
        co_await engine::WaitForSecondsRealtime(0.3);
    }
}

// --- step 5: the merge lesson

void UICom_Tutorial_Main_Step_05::Show(const TutorialParams& parameters) {
    UICom_Tutorial_StepView::Show(parameters);
    FollowBoard();
    if (engine::Image* npc = _imgNpc.Get()) npc->SetColor({1, 1, 1, 0});
    Alpha(_csTalk.Get(), 0);
    FingerAlpha(0);
    // The finger of this lesson is started from the two dim routines, so a kind other than 1 or 2
    // gives neither talk nor finger.
    const int32_t kind = KindAt(parameters, 0);
    if (kind == 1) StartRoutine(CoUpdate_Dim_Type1(), {.name = "CoUpdate_Dim_Type1"});
    if (kind == 2) StartRoutine(CoUpdate_Dim_Type2(), {.name = "CoUpdate_Dim_Type2"});
}

engine::Routine UICom_Tutorial_Main_Step_05::CoUpdate_Dim_Type1() {
    Alpha(_csDim.Get(), 0);
    FadeIn(_csDim.Get(), 1.0f);
    co_await engine::WaitForSecondsRealtime(1.0);
    TalkEntrance();
    StartRoutine(CoUpdate_Finger_Enter5());
}

engine::Routine UICom_Tutorial_Main_Step_05::CoUpdate_Dim_Type2() {
    Alpha(_csDim.Get(), 1);
    engine::RectTransform* dim = _rtDim.Get();
    engine::RectTransform* start = _rtDim_Start.Get();
    if (dim != nullptr && start != nullptr) {
        // The dim's own place and size are the goal of the tween and must be read before the start
        // values overwrite them.
        const Vec2 pos = dim->anchoredPosition();
        const Vec2 size = dim->sizeDelta();
        dim->SetAnchoredPosition(start->anchoredPosition());
        dim->SetSizeDelta(start->sizeDelta());
        tween::AnchorPos(dim, pos, 0.5f).SetEase(tween::Ease::OutCubic).SetUpdate(true);
        tween::SizeDelta(dim, size, 0.5f).SetEase(tween::Ease::OutCubic).SetUpdate(true);
    }
    co_await engine::WaitForSecondsRealtime(0.5);
    TalkEntrance();
    StartRoutine(CoUpdate_Finger_Enter5());
}

engine::Routine UICom_Tutorial_Main_Step_05::CoUpdate_Finger_Enter5() {
    const auto& board = _weaponData->pWeapons();
    if (!board.empty())
        if (engine::RectTransform* rt = _rtFinger.Get())
            rt->SetAnchoredPosition(GetFingerPos(board.front().get()));
    SetPose(false);
    // Relies on Show having set the finger's alpha to 0; the finger starts at the front weapon, or
    // stays where it was on an empty board.
    if (engine::Image* finger = _imgFinger.Get())
        tween::Fade(finger, 1.0f, 0.5f).SetDelay(0.5f).SetUpdate(true);
    co_await engine::WaitForSecondsRealtime(0.5);
    StartRoutine(CoUpdate_Finger_1_5());
}

// Pulls the weapons into the range x -275 to 24 and y m + 35 to m + 240, where m is the merge
// area's lower edge. A weapon at (-300, m + 300) is announced twice, first at (-275, m + 300),
// then at (-275, m + 240); one already inside is not announced.
void UICom_Tutorial_Main_Step_05::PullWeapons() {
    const float m = MergeBottom();
    const auto announce = [](const std::shared_ptr<WeaponInfo>& w, Vec2 at) {
        w->pPos(at);
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangeWeaponPositionForTutorial(w));
    };
    // This is a copy of the list, so the loop stays valid even if a receiver of the broadcast
    // changes the board.
    const auto board = _weaponData->pWeapons();
    for (const auto& w : board) {
        if (!w) continue;
        Vec2 p = w->pPos();
        const float x = p.x < -275 ? -275.0f : p.x > 24 ? 24.0f : p.x;
        // The assignment inside the call also updates the local p, so the y step below keeps the
        // corrected x.
        if (x != p.x) announce(w, p = {x, p.y});
        const float y = p.y > m + 240 ? m + 240 : p.y < m + 35 ? m + 35 : p.y;
        if (y != p.y) announce(w, p = {p.x, y});
    }
}

engine::Routine UICom_Tutorial_Main_Step_05::CoUpdate_Finger_1_5() {
    // Done at the start of each round, before the gesture reads positions, so weapons the player
    // dropped outside the range are brought back first.
    PullWeapons();
    // Started under the name that CoUpdate_Finger_2_5 stops; the two names must stay the same.
    StartRoutine(CoUpdate_FingerAnim5(), {.name = "CoUpdate_FingerAnim"});
    while (!Dragging()) co_await engine::NextFrame();
    StartRoutine(CoUpdate_Finger_2_5());
}

engine::Routine UICom_Tutorial_Main_Step_05::CoUpdate_Finger_2_5() {
    StopRoutine("CoUpdate_FingerAnim");
    FingerAlpha(0);
    while (Dragging()) co_await engine::NextFrame();
    // Unlike CoUpdate_Finger_2, the finger returns without a pause after the drop.
    FingerAlpha(1);
    StartRoutine(CoUpdate_Finger_1_5());
}

engine::Routine UICom_Tutorial_Main_Step_05::CoUpdate_FingerAnim5() {
    // Looks the weapon up anew at each use, because the board can change during the waits and a
    // kept pointer could outlive its weapon. An empty board gives nullptr and leaves the finger
    // where it is.
    const auto first = [this]() -> const WeaponInfo* {
        const auto& b = _weaponData->pWeapons();
        return b.empty() ? nullptr : b[0].get();
    };
    if (engine::RectTransform* rt = _rtFinger.Get()) {
        tween::Kill(rt);
        if (const WeaponInfo* w = first()) rt->SetAnchoredPosition(GetFingerPos(w));
    }
    SetPose(false);
    co_await engine::WaitForSecondsRealtime(0.3);
    while (true) {
        if (engine::RectTransform* rt = _rtFinger.Get())
            if (const WeaponInfo* w = first()) rt->SetAnchoredPosition(GetFingerPos(w));
        SetPose(false);
        co_await engine::WaitForSecondsRealtime(0.3);
        SetPose(true);
        co_await engine::WaitForSecondsRealtime(0.3);
        const auto& b = _weaponData->pWeapons();
        // The gesture leads from the first weapon to the second. With fewer than two the finger
        // presses in place, and the pass keeps its length of 1.9 s.
        if (b.size() >= 2)
            if (engine::RectTransform* rt = _rtFinger.Get())
                tween::AnchorPos(rt, GetFingerPos(b[1].get()), 0.7f)
                    .SetEase(tween::Ease::OutCubic)
                    .SetUpdate(true);
        co_await engine::WaitForSecondsRealtime(1.0);
        SetPose(false);
        co_await engine::WaitForSecondsRealtime(0.3);
    }
}
