#pragma once
// Tweens of the usual component values, on the main engine. Each one's target is
// the object or component it moves, so Kill(target) and IsTweening(target) find
// it, and it stops without touching anything once that target is destroyed.
// Transform tweens (positions, scale, rotation, anchored position, size) share the
// scene object as their target, as they all move its transform.
//
//   tween::Scale(icon, 1.3f, 0.25f).SetEase(Ease::OutCubic).SetLoops(2, LoopType::Yoyo).SetUpdate(true);
//   tween::Fade(group, 0.0f, 1.0f).OnComplete([&] { panel->SetActive(false); });
#include "engine/base/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class SceneObject;
class RectTransform;
class Graphic;
class CanvasGroup;
class SpriteRenderer;
class Slider;
class AudioSource;
}  // namespace engine

namespace engine::tween {

// Positions of a scene object: world, then local.
Tween Move(SceneObject* object, Vec3 to, float duration);
Tween MoveX(SceneObject* object, float to, float duration);
Tween MoveY(SceneObject* object, float to, float duration);
Tween LocalMove(SceneObject* object, Vec3 to, float duration);
Tween LocalMoveX(SceneObject* object, float to, float duration);
Tween LocalMoveY(SceneObject* object, float to, float duration);
// Local scale; a single number scales all three axes.
Tween Scale(SceneObject* object, Vec3 to, float duration);
Tween Scale(SceneObject* object, float to, float duration);
// Euler angles in degrees. World rotation turns each axis the short way; local
// angles go exactly from the angles last set to the ones given.
Tween Rotate(SceneObject* object, Vec3 to, float duration);
Tween LocalRotate(SceneObject* object, Vec3 to, float duration);
// Kicks and shakes of the local position, scale or angles; they end where they began.
Tween PunchPosition(SceneObject* object, Vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
Tween PunchScale(SceneObject* object, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween PunchRotation(SceneObject* object, Vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
Tween ShakePosition(SceneObject* object, float duration, Vec3 strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween ShakeScale(SceneObject* object, float duration, Vec3 strength, int vibrato = 10,
                 float randomness = 90.0f, bool fadeOut = true);
Tween ShakeRotation(SceneObject* object, float duration, Vec3 strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
// A bounce of the world position: x to `toX` over `duration`; y up to `peak` over the first
// half with `rise`, then down to `ground` over the second half with `fall`, from the step
// after the rise ends.
Tween Hop(SceneObject* object, float toX, float peak, float ground, float duration, Ease rise, Ease fall);
// Hops to a world or local position; `power` is the height of each hop.
Tween Jump(SceneObject* object, Vec3 to, float power, int count, float duration);
Tween LocalJump(SceneObject* object, Vec3 to, float power, int count, float duration);

// UI rectangles.
Tween AnchorPos(RectTransform* rect, Vec2 to, float duration);
Tween AnchorPosX(RectTransform* rect, float to, float duration);
Tween AnchorPosY(RectTransform* rect, float to, float duration);
Tween SizeDelta(RectTransform* rect, Vec2 to, float duration);
Tween PunchAnchorPos(RectTransform* rect, Vec2 punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
Tween ShakeAnchorPos(RectTransform* rect, float duration, Vec2 strength, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true);

// Alpha and colour of images and texts, sprites and canvas groups.
Tween Fade(Graphic* graphic, float to, float duration);
Tween ColorTo(Graphic* graphic, Color to, float duration);
Tween Fade(SpriteRenderer* sprite, float to, float duration);
Tween ColorTo(SpriteRenderer* sprite, Color to, float duration);
Tween Fade(CanvasGroup* group, float to, float duration);

// A slider's value (its change event fires as it moves).
Tween Value(Slider* slider, float to, float duration);
// An audio source's volume.
Tween Fade(AudioSource* source, float to, float duration);

}  // namespace engine::tween
