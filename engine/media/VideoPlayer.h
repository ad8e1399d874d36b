#pragma once
// Plays a video clip. Headless it shows nothing: it runs for the clip's length on
// real time, then stops and calls its end handler. A skip jumps to the end.
#include <functional>
#include <memory>

#include "engine/media/Clips.h"
#include "engine/scene/Component.h"

namespace engine {

class VideoPlayer : public Component {
public:
    const std::shared_ptr<const VideoClip>& clip() const { return _clip; }
    // A new clip stops the old one (without its end handler).
    void SetClip(std::shared_ptr<const VideoClip> clip);
    // Called once each time playing reaches the end, also by Skip.
    void SetEndHandler(std::function<void(VideoPlayer&)> handler) { _onEnd = std::move(handler); }

    // From the start, or on from a pause; nothing while playing or without a clip.
    void Play();
    void Pause();
    void Stop();
    // Ends a playing or paused video now.
    void Skip();

    bool isPlaying() const { return _state == State::Playing; }
    bool isPaused() const { return _state == State::Paused; }
    double time() const { return _time; }
    double length() const { return _clip ? _clip->length() : 0.0; }

protected:
    void Update() override;
    void OnDisable() override { Stop(); }

private:
    enum class State { Stopped, Playing, Paused };
    void End();

    std::shared_ptr<const VideoClip> _clip;
    std::function<void(VideoPlayer&)> _onEnd;
    State _state = State::Stopped;
    double _time = 0.0;
};

}  // namespace engine
