#pragma once
// Plays animation clips as named states on scaled game time, or on real time when
// asked (screens whose presentation ignores game speed and pause). Headless a clip only
// moves time: its events fire at their times through the event handler, once per
// crossing (every loop of a looping clip), also when one frame crosses several.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/Clips.h"
#include "engine/scene/Component.h"

namespace engine {

class Animator : public Component {
public:
    // Adds (or replaces) a state; refused (warning, false) without a clip or a name.
    bool AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
    bool HasState(std::string_view name) const;
    // Starts a state at a fraction of its clip (0..1); an unknown name is refused with a warning.
    bool Play(std::string_view state, float normalizedTime = 0.0f);

    // The whole animator's speed (1 normal, 0 holds); negative speeds count as 0.
    float speed() const { return _speed; }
    void SetSpeed(float speed);
    bool useUnscaledTime() const { return _useUnscaledTime; }
    void SetUseUnscaledTime(bool unscaled) { _useUnscaledTime = unscaled; }
    void SetEventHandler(std::function<void(const AnimationEvent&)> handler) {
        _onEvent = std::move(handler);
    }

    // The state playing, empty before the first Play.
    const std::string& currentState() const;
    bool IsInState(std::string_view name) const { return _current >= 0 && currentState() == name; }
    // Seconds into the clip of the current state and the clip's length.
    float currentTime() const { return static_cast<float>(_time); }
    float currentClipLength() const;
    // Loops played so far plus the fraction of the current one.
    float normalizedTime() const;

protected:
    void Update() override;

private:
    struct StateInfo {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1.0f;
    };
    int Find(std::string_view name) const;

    std::vector<StateInfo> _states;
    int _current = -1;
    double _time = 0.0;   // track time: grows past the length of a looping clip
    bool _fresh = false;  // events at the start position still to fire
    float _speed = 1.0f;
    bool _useUnscaledTime = false;
    uint64_t _playCount = 0;  // tells the update that a handler switched states
    std::function<void(const AnimationEvent&)> _onEvent;
};

}  // namespace engine
