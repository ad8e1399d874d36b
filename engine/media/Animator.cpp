/*
 * Keeps a list of named states and moves the position of the current one on each Update, firing
 * the clip events that lie between the old and the new position. Play picks the state and the
 * position and leaves _fresh set for the next Update to use up.
 */
#include "engine/media/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/frame/Time.h"
#include "engine/media/Timeline.h"

namespace engine {

// States are never removed, so an index found here, such as _current, stays valid.
int Animator::Find(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
    if (name.empty() || !clip) {
        log::Warning("Animator: a state needs a name and a clip ('" + name + "')");
        return false;
    }
    float s = std::isfinite(speed) ? std::max(0.0f, speed) : 1.0f;
    if (int i = Find(name); i >= 0) {
        // Replacing keeps the index and leaves _time alone, so a state that is playing goes on
        // from the same second in the new clip.
        _states[static_cast<size_t>(i)].clip = std::move(clip);
        _states[static_cast<size_t>(i)].speed = s;
        return true;
    }
    _states.push_back({std::move(name), std::move(clip), s});
    return true;
}

bool Animator::HasState(std::string_view name) const {
    return Find(name) >= 0;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    int i = Find(state);
    if (i < 0) {
        log::Warning("Animator: no state '" + std::string(state) + "' on " + name());
        return false;
    }
    _current = i;
    float n = std::isfinite(normalizedTime) ? std::clamp(normalizedTime, 0.0f, 1.0f) : 0.0f;
    // A fraction of 0.25 in a clip of 4 seconds starts at second 1.
    _time = static_cast<double>(n) * _states[static_cast<size_t>(i)].clip->length();
    _fresh = true;
    ++_playCount;
    return true;
}

void Animator::SetSpeed(float speed) {
    _speed = std::isfinite(speed) ? std::max(0.0f, speed) : 1.0f;
}

const std::string& Animator::currentState() const {
    static const std::string kNone;
    return _current >= 0 ? _states[static_cast<size_t>(_current)].name : kNone;
}

float Animator::currentClipLength() const {
    return _current >= 0 ? _states[static_cast<size_t>(_current)].clip->length() : 0.0f;
}

// A looping clip of 2 seconds at track time 5 gives 2.5: two loops and a half.
float Animator::normalizedTime() const {
    float length = currentClipLength();
    return length > 0.0f ? static_cast<float>(_time / length) : 0.0f;
}

void Animator::Update() {
    if (_current < 0) return;
    const StateInfo& state = _states[static_cast<size_t>(_current)];
    auto clip = state.clip;  // kept alive while handlers run
    double length = clip->length();
    double from = _time;
    const float delta = _useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    double to = from + static_cast<double>(delta) * _speed * state.speed;
    if (!clip->isLooping()) to = std::min(to, length);
    bool inclusive = _fresh;
    _fresh = false;
    // Stored before any handler runs; storing it afterwards would overwrite the position set by a
    // handler that calls Play.
    _time = to;
    // Without a handler time has still moved and _fresh is used up, so a handler set later does
    // not get the events already passed.
    if (!_onEvent) return;
    const auto& events = clip->events();
    const uint64_t play = _playCount;
    const Ref<Animator> self = this;
    media::detail::ForEachCrossed(
        events.size(), [&](size_t i) { return static_cast<double>(events[i].time); }, from, to, length,
        clip->isLooping(), inclusive,
        [&](size_t i) {
            // Called through a copy, since the handler may replace _onEvent or destroy the
            // animator while it runs.
            auto handler = _onEvent;
            handler(events[i]);
            // A handler that plays another state or destroys the animator ends this step.
            return self && play == _playCount;
        });
}

}  // namespace engine
