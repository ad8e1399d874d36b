/*
 * Plays the gauge animation for a stage clear. Show puts the marbles, the square and the burst
 * back to their starting look, stores the step and the effect, and starts CoAnim, which reads both
 * after its waits. CoAnim shows the marbles below the step at once, brings in the one at the step,
 * and then ends, plays the burst or changes to the fail sprites, depending on the effect. The
 * shine tweens are kept by marble index and outlast the routine, so a later run has to stop them.
 */
#include "stage/UICom_StageClear_Jumping.h"

#include <algorithm>

#include "engine/media/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIGlow.h"

namespace tween = engine::tween;

namespace {

void Replay(engine::Animator* anim) {
    if (anim && !anim->currentState().empty()) anim->Play(anim->currentState(), 0.0f);
}

}  // namespace

void UICom_StageClear_Jumping::Show(int32_t step, EEffectType effectType) {
    gameObject()->SetActive(true);
    // CoAnim uses _step as an array index without a check of its own; a step of 9 becomes 7, the
    // last marble.
    _step = std::clamp(step, 0, kMarbleCount - 1);
    _effectType = effectType;
    if (auto* burst = _imgActive.Get()) burst->gameObject()->SetActive(false);
    if (auto* square = _imgMagicSquare.Get()) square->SetSprite(_sprSquare_NormalState);
    for (auto& ref : _imgMarbles) {
        engine::Image* marble = ref.Get();
        if (!marble) continue;
        marble->gameObject()->SetActive(false);
        marble->SetSprite(_sprMarble_NormalState);
        marble->SetColor({1, 1, 1, 1});
        tween::Kill(marble->gameObject());
    }
    // A run still waiting from an earlier Show would otherwise wake up and act on the new step and
    // effect.
    StopAllRoutines();
    StartRoutine(CoAnim(), {.name = "UICom_StageClear_Jumping.CoAnim"});
}

bool UICom_StageClear_Jumping::IsShinePlaying(int32_t index) const {
    return index >= 0 && index < kMarbleCount && _shineTweens[static_cast<size_t>(index)].IsActive();
}

// Swings the glow factor between its present value and 1, half a second each way, until StopShine
// kills the tween. The index must be within the marbles. The lambdas hold a Ref, so a glow that
// has gone is neither read nor written.
void UICom_StageClear_Jumping::PlayShine(int32_t index) {
    engine::UIGlow* glow = _shinyMarbles[static_cast<size_t>(index)].Get();
    if (!glow) return;
    const engine::Ref<engine::UIGlow> ref(glow);
    _shineTweens[static_cast<size_t>(index)] = tween::To<float>([ref] { return ref ? ref->factor() : 0.0f; },
                                                                [ref](float v) {
                                                                    if (ref) ref->SetFactor(v);
                                                                },
                                                                1.0f, 0.5f)
                                                   .SetLoops(-1, tween::LoopType::Yoyo)
                                                   .SetUpdate(true);
}

void UICom_StageClear_Jumping::StopShine(int32_t index) {
    _shineTweens[static_cast<size_t>(index)].Kill();
    // PlayShine starts from the current factor, so it is put back to 0 here.
    if (engine::UIGlow* glow = _shinyMarbles[static_cast<size_t>(index)].Get()) glow->SetFactor(0);
}

engine::Routine UICom_StageClear_Jumping::CoAnim() {
    Replay(_anim.Get());
    co_await engine::WaitForSecondsRealtime(0.3);
    // With a step of 3, marbles 0, 1 and 2 appear here at full size; marble 3 is handled after the
    // loop.
    for (int32_t i = 0; i < _step; ++i) {
        engine::Image* marble = _imgMarbles[static_cast<size_t>(i)].Get();
        if (!marble) continue;
        marble->gameObject()->SetActive(true);
        marble->gameObject()->SetLocalScale({1, 1, 1});
        tween::Kill(marble->gameObject());
        if (IsShinePlaying(i)) StopShine(i);
    }
    if (IsShinePlaying(_step)) StopShine(_step);
    if (engine::Image* marble = _imgMarbles[static_cast<size_t>(_step)].Get()) {
        engine::SceneObject* o = marble->gameObject();
        o->SetActive(true);
        if (_effectType == EEffectType::Normal) {
            o->SetLocalScale({0, 0, 1});
            tween::Scale(o, 1.0f, 0.1f).SetEase(tween::Ease::InBounce).SetUpdate(true);
            PlayShine(_step);
        } else {
            o->SetLocalScale({1, 1, 1});
            tween::Kill(o);
        }
    }
    if (_effectType == EEffectType::Normal) co_return;
    co_await engine::WaitForSecondsRealtime(0.2);
    if (_effectType == EEffectType::Success) {
        if (engine::Image* burst = _imgActive.Get()) {
            engine::SceneObject* o = burst->gameObject();
            o->SetActive(true);
            o->SetLocalScale({0, 0, 1});
            tween::Scale(o, 3.0f, 0.2f).SetUpdate(true);
        }
        co_return;
    }
    // What is left here is the failed jump.
    if (auto* square = _imgMagicSquare.Get()) square->SetSprite(_sprSquare_FailState);
    for (auto& ref : _imgMarbles)
        if (engine::Image* marble = ref.Get()) marble->SetSprite(_sprMarble_FailState);
}
