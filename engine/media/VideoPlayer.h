#pragma once
// Plays a video clip. Headless it shows nothing: it runs for the clip's length on
// real time, then stops and calls its end handler. A skip jumps to the end.
//
// A video given by its address (SetUrl, see media/VideoAddress.h) is prepared first:
// Play asks for it, and the picture runs, and isPlaying reports true, from the next
// frame on. One that cannot be prepared never plays: one warning line and the error
// handler. Once prepared, the clip is kept for later plays.
#include <functional>
#include <memory>
#include <string>

#include "engine/media/Clips.h"
#include "engine/scene/Component.h"

namespace engine {

class VideoPlayer : public Component {
public:
    const std::shared_ptr<const VideoClip>& clip() const { return _clip; }
    // A new clip stops the old one (without its end handler).
    void SetClip(std::shared_ptr<const VideoClip> clip);
    // A new address drops the clip and stops what plays, as a new clip does.
    void SetUrl(std::string address);
    const std::string& url() const { return _url; }
    void SetErrorHandler(std::function<void(VideoPlayer&, const std::string& message)> handler) {
        _onError = std::move(handler);
    }
    // Called once each time playing reaches the end, also by Skip.
    void SetEndHandler(std::function<void(VideoPlayer&)> handler) { _onEnd = std::move(handler); }

    // From the start, or on from a pause; nothing while playing or preparing, or
    // without a clip or an address.
    void Play();
    void Pause();
    void Stop();
    // Ends a playing, paused or preparing video now.
    void Skip();

    // Only while the picture runs: not while preparing.
    bool isPlaying() const { return _state == State::Playing; }
    bool isPreparing() const { return _state == State::Preparing; }
    bool isPaused() const { return _state == State::Paused; }
    double time() const { return _time; }
    double length() const { return _clip ? _clip->length() : 0.0; }

protected:
    void Update() override;
    void OnDisable() override { Stop(); }

private:
    enum class State { Stopped, Preparing, Playing, Paused };
    void End();
    void Prepare();

    std::shared_ptr<const VideoClip> _clip;
    std::string _url;
    std::function<void(VideoPlayer&)> _onEnd;
    std::function<void(VideoPlayer&, const std::string&)> _onError;
    State _state = State::Stopped;
    double _time = 0.0;
};

}  // namespace engine
