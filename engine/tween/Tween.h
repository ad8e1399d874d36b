#pragma once
// Tweens: values driven from their current state to a target over time, once per
// frame on scaled or unscaled time. A tween reads its start value when it starts
// (after its delay) and writes through a setter; a handle chains the options.
//
//   tween::To([&] { return volume; }, [&](float v) { volume = v; }, 1.0f, 0.5f)
//       .SetEase(Ease::OutQuad).SetDelay(0.2f).SetUpdate(true).OnComplete([] { ... });
//
// Handles are small values; a handle whose tween finished or was killed does nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/tween/Callable.h"
#include "engine/tween/Ease.h"

namespace engine::tween {

enum class LoopType : int32_t { Restart, Yoyo };

// How a value type maps onto up to four floats. Specialise for further types.
template <class T>
struct ValueTraits;

template <>
struct ValueTraits<float> {
    static constexpr int kCount = 1;
    static void Write(float v, float* out) { out[0] = v; }
    static float Read(const float* in) { return in[0]; }
};

template <>
struct ValueTraits<Vec2> {
    static constexpr int kCount = 2;
    static void Write(Vec2 v, float* out) { out[0] = v.x, out[1] = v.y; }
    static Vec2 Read(const float* in) { return {in[0], in[1]}; }
};

template <>
struct ValueTraits<Vec3> {
    static constexpr int kCount = 3;
    static void Write(Vec3 v, float* out) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }
    static Vec3 Read(const float* in) { return {in[0], in[1], in[2]}; }
};

template <>
struct ValueTraits<Color> {
    static constexpr int kCount = 4;
    static void Write(Color v, float* out) { out[0] = v.r, out[1] = v.g, out[2] = v.b, out[3] = v.a; }
    static Color Read(const float* in) { return {in[0], in[1], in[2], in[3]}; }
};

class Engine;
class Tween;

namespace detail {
struct Core;
enum class Kind : uint8_t { Value, Punch, Shake, Jump, Call, Sequence, Hop };
// The extra numbers of a punch, a shake and a jump, as a tween keeps them.
inline std::array<float, 4> PunchParams(int vibrato, float elasticity) {
    return {static_cast<float>(vibrato), elasticity, 0.0f, 0.0f};
}
inline std::array<float, 4> ShakeParams(int vibrato, float randomness, bool fadeOut) {
    return {static_cast<float>(vibrato), randomness, fadeOut ? 1.0f : 0.0f, 0.0f};
}
inline std::array<float, 4> JumpParams(float power, int count) {
    return {power, static_cast<float>(count), 0.0f, 0.0f};
}
using Getter = Callable<void(float*)>;
using Setter = Callable<void(const float*)>;
using Action = Callable<void()>;
using Check = Callable<bool()>;
// Angles: each component turns the short way (at most 180 degrees) from its start.
void TurnShortWay(const Tween& tween);
}  // namespace detail

// The options shared by tweens and sequences. Every call on an empty or finished
// handle is ignored.
class Handle {
public:
    Handle() = default;

    // Still running or waiting (not completed, not killed).
    bool IsActive() const;
    // Stops the tween; with `complete` it first jumps to its end and fires its complete callback.
    // A tween inside a sequence is controlled by its sequence and is not killed alone.
    void Kill(bool complete = false);
    // Duration of one loop, or of all loops (infinite loops give -1).
    float Duration(bool includeLoops = true) const;

    explicit operator bool() const { return IsActive(); }
    friend bool operator==(const Handle& a, const Handle& b) {
        return a._engine == b._engine && a._index == b._index && a._generation == b._generation;
    }

protected:
    friend class Engine;
    friend class Sequence;
    friend void detail::TurnShortWay(const Tween& tween);
    Handle(Engine* engine, uint32_t index, uint32_t generation)
        : _engine(engine), _index(index), _generation(generation) {}
    detail::Core* Find() const;

    void DoSetEase(Ease ease);
    void DoSetDelay(float seconds);
    void DoSetLoops(int loops, LoopType type);
    void DoSetUpdate(bool unscaled);
    void DoSetTarget(const void* key, detail::Check alive);
    void DoOnStart(detail::Action fn);
    void DoOnUpdate(detail::Action fn);
    void DoOnComplete(detail::Action fn);

    Engine* _engine = nullptr;
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

template <class Self>
class Chain : public Handle {
public:
    Chain() = default;
    // Default: the engine's default ease for tweens, linear for sequences.
    Self& SetEase(Ease ease) {
        DoSetEase(ease);
        return Me();
    }
    // Wait before the first loop starts; the start value is read after it.
    Self& SetDelay(float seconds) {
        DoSetDelay(seconds);
        return Me();
    }
    // loops: 1 plays once, -1 repeats forever. Yoyo plays every second loop backwards.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        DoSetLoops(loops, type);
        return Me();
    }
    // true: runs on unscaled (real) time, also while the time scale is 0.
    Self& SetUpdate(bool unscaled) {
        DoSetUpdate(unscaled);
        return Me();
    }
    // The key that kill and is-tweening by target find; `alive` (optional) tells whether the
    // target still exists; once it answers false the tween stops without touching anything.
    Self& SetTarget(const void* key, detail::Check alive = {}) {
        DoSetTarget(key, std::move(alive));
        return Me();
    }
    Self& OnStart(detail::Action fn) {
        DoOnStart(std::move(fn));
        return Me();
    }
    Self& OnUpdate(detail::Action fn) {
        DoOnUpdate(std::move(fn));
        return Me();
    }
    Self& OnComplete(detail::Action fn) {
        DoOnComplete(std::move(fn));
        return Me();
    }

protected:
    Chain(Engine* engine, uint32_t index, uint32_t generation) : Handle(engine, index, generation) {}

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

class Tween : public Chain<Tween> {
public:
    Tween() = default;

private:
    friend class Engine;
    friend class Sequence;
    Tween(Engine* engine, uint32_t index, uint32_t generation) : Chain(engine, index, generation) {}
};

// A timeline of tweens and callbacks. Items are added before the sequence starts
// (it starts on the first frame after its delay); a tween given to a sequence is
// driven only by it from then on. Sequences do not nest.
class Sequence : public Chain<Sequence> {
public:
    Sequence() = default;
    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start time of the item added last.
    Sequence& Join(const Tween& tween);
    // At a given time of the timeline.
    Sequence& Insert(float at, const Tween& tween);
    // Extends the timeline by an empty stretch.
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

private:
    friend class Engine;
    Sequence(Engine* engine, uint32_t index, uint32_t generation) : Chain(engine, index, generation) {}
    bool Add(float at, const Tween& tween);
};

// One tween engine with its own set of tweens. The game has the main engine and a
// second, lightweight one with a hard limit on simultaneous tweens.
class Engine {
public:
    explicit Engine(std::string name);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Any value through a getter and a setter.
    template <class T, class Get, class Set>
    Tween To(Get getter, Set setter, const T& to, float duration) {
        float target[4] = {};
        ValueTraits<T>::Write(to, target);
        return AddTween(Kind::Value, ValueTraits<T>::kCount, WrapGet<T>(std::move(getter)),
                        WrapSet<T>(std::move(setter)), target, duration, {});
    }
    // Kicks the value by `punch` and swings back to the start, `vibrato` swings per
    // second, each backward swing scaled by `elasticity` (0..1).
    template <class T, class Get, class Set>
    Tween Punch(Get getter, Set setter, const T& punch, float duration, int vibrato = 10,
                float elasticity = 1.0f) {
        float amount[4] = {};
        ValueTraits<T>::Write(punch, amount);
        return AddTween(Kind::Punch, ValueTraits<T>::kCount, WrapGet<T>(std::move(getter)),
                        WrapSet<T>(std::move(setter)), amount, duration,
                        detail::PunchParams(vibrato, elasticity));
    }
    // Shakes the value around its start: `vibrato` shakes per second, each up to `strength`
    // per component; `randomness` (0..180 degrees) turns each shake away from straight back;
    // with `fadeOut` the shakes shrink towards the end. Ends on the start value.
    template <class T, class Get, class Set>
    Tween Shake(Get getter, Set setter, float duration, const T& strength, int vibrato = 10,
                float randomness = 90.0f, bool fadeOut = true) {
        float amount[4] = {};
        ValueTraits<T>::Write(strength, amount);
        return AddTween(Kind::Shake, ValueTraits<T>::kCount, WrapGet<T>(std::move(getter)),
                        WrapSet<T>(std::move(setter)), amount, duration,
                        detail::ShakeParams(vibrato, randomness, fadeOut));
    }
    // Moves to `to` in `count` hops of height `power` along the second component (y).
    template <class T, class Get, class Set>
    Tween Jump(Get getter, Set setter, const T& to, float power, int count, float duration) {
        static_assert(ValueTraits<T>::kCount >= 2, "a jump needs a y component");
        float target[4] = {};
        ValueTraits<T>::Write(to, target);
        return AddTween(Kind::Jump, ValueTraits<T>::kCount, WrapGet<T>(std::move(getter)),
                        WrapSet<T>(std::move(setter)), target, duration, detail::JumpParams(power, count));
    }
    // Calls `fn` after `delay` seconds; killing the handle first cancels the call.
    Tween DelayedCall(float delay, std::function<void()> fn, bool unscaled = false);
    Sequence NewSequence();
    // A tween of `kind` whose reads, writes and target check all go through one bound
    // object, listed under `key` (what the shortcuts build on); the numbers are as for
    // the tween of that kind.
    Tween AddBound(detail::Kind kind, int count, detail::Binding binding, const void* key,
                   const float* values, float duration, std::array<float, 4> params = {});

    // A hop through one bound object under `key`: x to values[0] over `duration` (the tween's
    // ease), y up to values[1] over the first half (`rise`), then down to values[2] over the
    // second half (`fall`) from where the rise left it, starting on the step after the rise
    // ends. The binding reads {x, y} and writes one value at a time: in[0] to x when in[1] is 0,
    // to y when it is 1. A hop plays once and never in a sequence.
    Tween AddHop(detail::Binding binding, const void* key, const float* values, float duration, Ease rise,
                 Ease fall);

    // Kills every tween and sequence whose target key is `target`; returns how many.
    int Kill(const void* target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const void* target) const;
    // Running and waiting tweens and sequences (items inside sequences not counted).
    int ActiveCount() const;

    // Advances every tween by the frame's scaled or unscaled delta. Tweens created
    // during this call start on the next one.
    void Update(float scaledDelta, float unscaledDelta);

    // Room kept ready for that many tweens and sequences; more still fit.
    void SetCapacity(int tweens, int sequences);
    // At most that many live tweens and sequences (0: no limit); past it a new tween is
    // refused with an error line and an empty handle.
    void SetLimit(int maxTweens);
    void SetDefaultEase(Ease ease);
    Ease DefaultEase() const;
    const std::string& Name() const;
    // Drops every tween without callbacks and restores the defaults.
    void Reset();

private:
    friend class Handle;
    friend class Sequence;
    using Kind = detail::Kind;

    template <class T, class Get>
    static detail::Getter WrapGet(Get getter) {
        return [g = std::move(getter)](float* out) { ValueTraits<T>::Write(static_cast<T>(g()), out); };
    }
    template <class T, class Set>
    static detail::Setter WrapSet(Set setter) {
        return [s = std::move(setter)](const float* in) { s(ValueTraits<T>::Read(in)); };
    }
    Tween AddTween(Kind kind, int count, detail::Getter getter, detail::Setter setter, const float* values,
                   float duration, std::array<float, 4> params);
    detail::Core* NewRecord(Kind kind, int count, const float* values, float duration,
                            std::array<float, 4> params);

    struct State;
    std::unique_ptr<State> _s;
};

// The main engine, driven once per frame by the frame loop.
Engine& Main();
// The lightweight engine, driven the same way; the application sets its limit.
Engine& Light();

// Shorthands on the main engine.
template <class T, class Get, class Set>
Tween To(Get getter, Set setter, const T& to, float duration) {
    return Main().To<T>(std::move(getter), std::move(setter), to, duration);
}
inline Tween DelayedCall(float delay, std::function<void()> fn, bool unscaled = false) {
    return Main().DelayedCall(delay, std::move(fn), unscaled);
}
inline Sequence NewSequence() {
    return Main().NewSequence();
}
inline int Kill(const void* target, bool complete = false) {
    return Main().Kill(target, complete);
}
inline int KillAll(bool complete = false) {
    return Main().KillAll(complete);
}
inline bool IsTweening(const void* target) {
    return Main().IsTweening(target);
}

}  // namespace engine::tween
