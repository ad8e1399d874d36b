/*
 * Turns a call such as Move or Fade into a tween on the main engine by pairing a target with a
 * getter and a setter for one of its values. The shortcut picks the accessors and the key, a Drive
 * helper picks the kind and packs its parameters, and Bind wraps the target in a Bound and hands
 * it to Main(). The value then travels as plain floats through that binding. Hop skips Bind and
 * registers a HopBound, since one tween drives two axes there. A null target gives a warning and
 * an empty Tween.
 */
#include "engine/tween/Shortcuts.h"

#include "engine/base/Log.h"
#include "engine/media/AudioSource.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::tween {
namespace {

// The target bound once: reads, writes and the target check go through one Ref, so a
// destroyed target is never touched.
template <class V, class T, class Get, class Set>
struct Bound {
    Ref<T> ref;
    // The accessors are lambdas without captures, so these two members need no room of their own
    // and a Bound stays small enough for the in-place check in Bind. A capturing lambda would add
    // its captures to the size.
    [[no_unique_address]] Get get;
    [[no_unique_address]] Set set;

    bool Alive() const { return ref.Get() != nullptr; }
    void Read(float* out) {
        T* t = ref.Get();
        // A destroyed target reads as V{}, so out is filled either way. The cast lets a getter
        // return a type that merely converts to V.
        ValueTraits<V>::Write(t ? static_cast<V>(get(*t)) : V{}, out);
    }
    void Write(const float* in) {
        if (T* t = ref.Get()) set(*t, ValueTraits<V>::Read(in));
    }
};

// The meaning of values depends on kind: the end value for Value and Jump, the kick for Punch, the
// strength for Shake. The key is what the tween is found by later, and it may differ from target,
// as it does for a RectTransform.
template <class V, class T, class Get, class Set>
Tween Bind(detail::Kind kind, T* target, const void* key, Get get, Set set, const V& values, float duration,
           std::array<float, 4> params = {}) {
    if (!target) {
        log::Warning("tween: no target to tween");
        return {};
    }
    using B = Bound<V, T, Get, Set>;
    static_assert(detail::Binding::kInPlace<B>, "a bound target fits in place");
    // Room for the largest value, so V may have at most four parts. A float fills v[0] and a Vec3
    // the first three; the rest stay zero, and kCount tells the engine how many to use.
    float v[4] = {};
    ValueTraits<V>::Write(values, v);
    return Main().AddBound(kind, ValueTraits<V>::kCount, detail::Binding(B{Ref<T>(target), get, set}), key, v,
                           duration, params);
}

// Only the end value is passed on; the start has to come from the target itself, through get.
template <class V, class T, class Get, class Set>
Tween Drive(T* target, const void* key, Get get, Set set, V to, float duration) {
    return Bind<V>(detail::Kind::Value, target, key, get, set, to, duration);
}

template <class V, class T, class Get, class Set>
Tween DrivePunch(T* target, const void* key, Get get, Set set, V punch, float duration, int vibrato,
                 float elasticity) {
    return Bind<V>(detail::Kind::Punch, target, key, get, set, punch, duration,
                   detail::PunchParams(vibrato, elasticity));
}

// Duration comes before strength here, as in the public shake calls, while Bind takes the value
// first, so the two change places below.
template <class V, class T, class Get, class Set>
Tween DriveShake(T* target, const void* key, Get get, Set set, float duration, V strength, int vibrato,
                 float randomness, bool fadeOut) {
    return Bind<V>(detail::Kind::Shake, target, key, get, set, strength, duration,
                   detail::ShakeParams(vibrato, randomness, fadeOut));
}

template <class T, class Get, class Set>
Tween DriveJump(T* target, const void* key, Get get, Set set, Vec3 to, float power, int count,
                float duration) {
    return Bind<Vec3>(detail::Kind::Jump, target, key, get, set, to, duration,
                      detail::JumpParams(power, count));
}

// A hop's target: reads x and y of the world position and writes one of them at a time, as a
// move of x and a move of y would.
struct HopBound {
    Ref<SceneObject> ref;

    bool Alive() const { return ref.Get() != nullptr; }
    void Read(float* out) {
        const Vec3 p = ref ? ref->position() : Vec3{};
        out[0] = p.x;
        out[1] = p.y;
    }
    // in[0] is the new coordinate and in[1] selects the axis: {5, 0} sets x to 5, any other in[1]
    // sets y. The position is read afresh, so the other axis and z keep what they hold at that
    // moment.
    void Write(const float* in) {
        SceneObject* o = ref.Get();
        if (!o) return;
        Vec3 p = o->position();
        (in[1] == 0.0f ? p.x : p.y) = in[0];
        o->SetPosition(p);
    }
};
static_assert(detail::Binding::kInPlace<HopBound>, "a hop's target fits in place");

// Gives rectangle tweens the same key as tweens of the scene object that owns them. Callers
// evaluate this before Bind checks the target, so a null rect has to be handled here too.
const void* KeyOf(RectTransform* rect) {
    return rect ? static_cast<const void*>(rect->gameObject()) : nullptr;
}

// Accessors used by several shortcuts. Sharing one lambda also shares its type, so Move and Jump,
// for example, use the same Bound instantiation.
constexpr auto kPosition = [](SceneObject& o) { return o.position(); };
constexpr auto kSetPosition = [](SceneObject& o, Vec3 v) { o.SetPosition(v); };
constexpr auto kLocal = [](SceneObject& o) { return o.localPosition(); };
constexpr auto kSetLocal = [](SceneObject& o, Vec3 v) { o.SetLocalPosition(v); };
constexpr auto kScale = [](SceneObject& o) { return o.localScale(); };
constexpr auto kSetScale = [](SceneObject& o, Vec3 v) { o.SetLocalScale(v); };
constexpr auto kAngles = [](SceneObject& o) { return o.localEulerAngles(); };
constexpr auto kSetAngles = [](SceneObject& o, Vec3 v) { o.SetLocalEulerAngles(v); };
constexpr auto kAnchored = [](RectTransform& r) { return r.anchoredPosition(); };
constexpr auto kSetAnchored = [](RectTransform& r, Vec2 v) { r.SetAnchoredPosition(v); };

}  // namespace

Tween Move(SceneObject* o, Vec3 to, float d) {
    return Drive<Vec3>(o, o, kPosition, kSetPosition, to, d);
}

Tween MoveX(SceneObject* o, float to, float d) {
    return Drive<float>(
        o, o, [](SceneObject& s) { return s.position().x; },
        [](SceneObject& s, float x) {
            // The position is read again on each write, so a MoveY running at the same time keeps
            // its effect: at (1, 2, 3), writing x = 5 gives (5, 2, 3).
            Vec3 p = s.position();
            s.SetPosition({x, p.y, p.z});
        },
        to, d);
}

Tween MoveY(SceneObject* o, float to, float d) {
    return Drive<float>(
        o, o, [](SceneObject& s) { return s.position().y; },
        [](SceneObject& s, float y) {
            Vec3 p = s.position();
            s.SetPosition({p.x, y, p.z});
        },
        to, d);
}

Tween LocalMove(SceneObject* o, Vec3 to, float d) {
    return Drive<Vec3>(o, o, kLocal, kSetLocal, to, d);
}

Tween LocalMoveX(SceneObject* o, float to, float d) {
    return Drive<float>(
        o, o, [](SceneObject& s) { return s.localPosition().x; },
        [](SceneObject& s, float x) {
            Vec3 p = s.localPosition();
            s.SetLocalPosition({x, p.y, p.z});
        },
        to, d);
}

Tween LocalMoveY(SceneObject* o, float to, float d) {
    return Drive<float>(
        o, o, [](SceneObject& s) { return s.localPosition().y; },
        [](SceneObject& s, float y) {
            Vec3 p = s.localPosition();
            s.SetLocalPosition({p.x, y, p.z});
        },
        to, d);
}

Tween Scale(SceneObject* o, Vec3 to, float d) {
    return Drive<Vec3>(o, o, kScale, kSetScale, to, d);
}
Tween Scale(SceneObject* o, float to, float d) {
    return Scale(o, Vec3{to, to, to}, d);
}

Tween Rotate(SceneObject* o, Vec3 to, float d) {
    Tween t = Drive<Vec3>(
        o, o, [](SceneObject& s) { return s.eulerAngles(); },
        [](SceneObject& s, Vec3 v) { s.SetEulerAngles(v); }, to, d);
    // Needs the finished tween, so it comes after Drive. Going from 350 to 10 degrees then turns
    // 20 forward instead of 340 back. For a null object it is handed the empty Tween.
    detail::TurnShortWay(t);
    return t;
}

// No short-way step here, so going from 0 to 360 makes a full turn.
Tween LocalRotate(SceneObject* o, Vec3 to, float d) {
    return Drive<Vec3>(o, o, kAngles, kSetAngles, to, d);
}

// Punches and shakes work on the local values, so a parent that moves meanwhile still carries the
// object along.
Tween PunchPosition(SceneObject* o, Vec3 punch, float d, int vibrato, float elasticity) {
    return DrivePunch<Vec3>(o, o, kLocal, kSetLocal, punch, d, vibrato, elasticity);
}
Tween PunchScale(SceneObject* o, Vec3 punch, float d, int vibrato, float elasticity) {
    return DrivePunch<Vec3>(o, o, kScale, kSetScale, punch, d, vibrato, elasticity);
}
Tween PunchRotation(SceneObject* o, Vec3 punch, float d, int vibrato, float elasticity) {
    return DrivePunch<Vec3>(o, o, kAngles, kSetAngles, punch, d, vibrato, elasticity);
}

Tween ShakePosition(SceneObject* o, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return DriveShake<Vec3>(o, o, kLocal, kSetLocal, d, strength, vibrato, randomness, fadeOut);
}
Tween ShakeScale(SceneObject* o, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return DriveShake<Vec3>(o, o, kScale, kSetScale, d, strength, vibrato, randomness, fadeOut);
}
Tween ShakeRotation(SceneObject* o, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return DriveShake<Vec3>(o, o, kAngles, kSetAngles, d, strength, vibrato, randomness, fadeOut);
}

Tween Hop(SceneObject* o, float toX, float peak, float ground, float d, Ease rise, Ease fall) {
    // Hop does not pass through Bind, so it repeats the null check and the warning.
    if (!o) {
        log::Warning("tween: no target to tween");
        return {};
    }
    // The order matters, as AddHop receives a bare array: end x, top y, landing y.
    const float values[3] = {toX, peak, ground};
    return Main().AddHop(detail::Binding(HopBound{Ref<SceneObject>(o)}), o, values, d, rise, fall);
}

Tween Jump(SceneObject* o, Vec3 to, float power, int count, float d) {
    return DriveJump(o, o, kPosition, kSetPosition, to, power, count, d);
}
Tween LocalJump(SceneObject* o, Vec3 to, float power, int count, float d) {
    return DriveJump(o, o, kLocal, kSetLocal, to, power, count, d);
}

Tween AnchorPos(RectTransform* r, Vec2 to, float d) {
    return Drive<Vec2>(r, KeyOf(r), kAnchored, kSetAnchored, to, d);
}

Tween AnchorPosX(RectTransform* r, float to, float d) {
    return Drive<float>(
        r, KeyOf(r), [](RectTransform& t) { return t.anchoredPosition().x; },
        [](RectTransform& t, float x) {
            // Only x is replaced; y is taken from the rectangle at the time of the write, so
            // AnchorPosX and AnchorPosY can run together.
            t.SetAnchoredPosition({x, t.anchoredPosition().y});
        },
        to, d);
}

Tween AnchorPosY(RectTransform* r, float to, float d) {
    return Drive<float>(
        r, KeyOf(r), [](RectTransform& t) { return t.anchoredPosition().y; },
        [](RectTransform& t, float y) {
            t.SetAnchoredPosition({t.anchoredPosition().x, y});
        },
        to, d);
}

Tween SizeDelta(RectTransform* r, Vec2 to, float d) {
    return Drive<Vec2>(
        r, KeyOf(r), [](RectTransform& t) { return t.sizeDelta(); },
        [](RectTransform& t, Vec2 v) { t.SetSizeDelta(v); }, to, d);
}

Tween PunchAnchorPos(RectTransform* r, Vec2 punch, float d, int vibrato, float elasticity) {
    return DrivePunch<Vec2>(r, KeyOf(r), kAnchored, kSetAnchored, punch, d, vibrato, elasticity);
}

Tween ShakeAnchorPos(RectTransform* r, float d, Vec2 strength, int vibrato, float randomness, bool fadeOut) {
    return DriveShake<Vec2>(r, KeyOf(r), kAnchored, kSetAnchored, d, strength, vibrato, randomness, fadeOut);
}

// The key is the graphic itself, not its scene object, so it is shared with ColorTo but not with
// the transform tweens. The Fade overloads differ only in pointer type, so a bare nullptr would be
// ambiguous.
Tween Fade(Graphic* g, float to, float d) {
    return Drive<float>(
        g, g, [](Graphic& x) { return x.alpha(); }, [](Graphic& x, float a) { x.SetAlpha(a); }, to, d);
}

Tween ColorTo(Graphic* g, Color to, float d) {
    return Drive<Color>(
        g, g, [](Graphic& x) { return x.color(); }, [](Graphic& x, Color c) { x.SetColor(c); }, to, d);
}

Tween Fade(SpriteRenderer* s, float to, float d) {
    return Drive<float>(
        s, s, [](SpriteRenderer& x) { return x.alpha(); }, [](SpriteRenderer& x, float a) { x.SetAlpha(a); },
        to, d);
}

Tween ColorTo(SpriteRenderer* s, Color to, float d) {
    return Drive<Color>(
        s, s, [](SpriteRenderer& x) { return x.color(); }, [](SpriteRenderer& x, Color c) { x.SetColor(c); },
        to, d);
}

Tween Fade(CanvasGroup* g, float to, float d) {
    return Drive<float>(
        g, g, [](CanvasGroup& x) { return x.alpha(); }, [](CanvasGroup& x, float a) { x.SetAlpha(a); }, to,
        d);
}

Tween Value(Slider* s, float to, float d) {
    return Drive<float>(
        s, s, [](Slider& x) { return x.value(); }, [](Slider& x, float v) { x.SetValue(v); }, to, d);
}

Tween Fade(AudioSource* s, float to, float d) {
    return Drive<float>(
        s, s, [](AudioSource& x) { return x.volume(); }, [](AudioSource& x, float v) { x.SetVolume(v); }, to,
        d);
}

}  // namespace engine::tween
