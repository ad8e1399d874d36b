/*
 * Runs a clip as a timer on unscaled time, without decoding a picture. Play starts the clock when
 * a clip is held; with only an address it enters Preparing, and a later Update loads the clip
 * through Prepare. Running out of time and Skip both finish through End, whereas Stop resets the
 * player without calling a handler.
 */
#include "engine/media/VideoPlayer.h"

#include "engine/base/Log.h"
#include "engine/frame/Time.h"
#include "engine/media/VideoAddress.h"
#include "engine/resources/Resources.h"

namespace engine {

void VideoPlayer::SetClip(std::shared_ptr<const VideoClip> clip) {
    if (clip == _clip) return;
    Stop();
    _clip = std::move(clip);
}

void VideoPlayer::SetUrl(std::string address) {
    if (address == _url) return;
    Stop();
    _clip = nullptr;
    _url = std::move(address);
}

void VideoPlayer::Play() {
    if (!isActiveAndEnabled() || _state == State::Playing || _state == State::Preparing) return;
    if (!_clip) {
        if (_url.empty()) return;
        _time = 0.0;
        _state = State::Preparing;
        return;
    }
    // Only a pause keeps its time. After End the time stands at length(), so a replay that kept it
    // would end on its first Update.
    if (_state != State::Paused) _time = 0.0;
    _state = State::Playing;
}

void VideoPlayer::Prepare() {
    auto path = media::VideoPathOf(_url);
    std::shared_ptr<const VideoClip> clip;
    std::string error;
    if (!path) {
        error = "unsupported video address: " + _url;
        log::Warning("VideoPlayer: " + error);
    } else if (!(clip = resources::Load<VideoClip>(*path))) {
        error = "cannot prepare " + _url;
    }
    if (!clip) {
        _state = State::Stopped;
        if (_onError) {
            // The copy keeps the callable alive if the handler replaces itself or destroys the
            // player; the state is already Stopped, so it may also call Play.
            auto handler = _onError;
            handler(*this, error);
        }
        return;
    }
    _clip = std::move(clip);
    _time = 0.0;
    _state = State::Playing;
}

void VideoPlayer::Pause() {
    if (_state == State::Playing) _state = State::Paused;
}

void VideoPlayer::Stop() {
    _state = State::Stopped;
    _time = 0.0;
}

void VideoPlayer::Skip() {
    if (_state != State::Stopped) End();
}

void VideoPlayer::End() {
    // When Skip ends a video still preparing without a clip, length() is 0 and the end handler
    // runs all the same.
    _time = length();
    _state = State::Stopped;
    // The handler may play again or destroy the player; nothing runs after it.
    if (_onEnd) {
        auto handler = _onEnd;
        handler(*this);
    }
}

void VideoPlayer::Update() {
    if (_state == State::Preparing) {
        Prepare();
        return;
    }
    if (_state != State::Playing) return;
    _time += Time::unscaledDeltaTime();
    if (_time >= length()) End();
}

}  // namespace engine
