#pragma once
// The stage-jump boost's gauge on the stage clear panel: a magic square and eight marbles,
// one lit per clear while the boost runs; the eighth decides the jump. Its timings run on
// real time, so the game speed never stretches them.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class Image;
class UIGlow;
struct Sprite;
}  // namespace engine

class UICom_StageClear_Jumping : public engine::Component {
public:
    static constexpr int32_t kMarbleCount = 8;

    enum class EEffectType : int32_t {
        Normal = 0,
        Success = 1,
        Failed = 2,
    };

    // Resets the gauge and plays it for this clear. A step outside the marbles is clamped
    // to them: it may come from saved or server data.
    void Show(int32_t step, EEffectType effectType);

    engine::Ref<engine::Animator> _anim;
    std::shared_ptr<const engine::Sprite> _sprSquare_NormalState;
    std::shared_ptr<const engine::Sprite> _sprSquare_FailState;
    std::shared_ptr<const engine::Sprite> _sprMarble_NormalState;
    std::shared_ptr<const engine::Sprite> _sprMarble_FailState;
    engine::Ref<engine::Image> _imgMagicSquare;
    std::array<engine::Ref<engine::Image>, kMarbleCount> _imgMarbles;
    std::array<engine::Ref<engine::UIGlow>, kMarbleCount> _shinyMarbles;
    engine::Ref<engine::Image> _imgActive;
    int32_t _step = 0;
    EEffectType _effectType = EEffectType::Normal;

    // Whether marble i's shine is playing.
    bool IsShinePlaying(int32_t index) const;

private:
    engine::Routine CoAnim();
    void PlayShine(int32_t index);
    void StopShine(int32_t index);

    std::array<engine::tween::Tween, kMarbleCount> _shineTweens;
};
