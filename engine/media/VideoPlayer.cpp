#include "engine/media/VideoPlayer.h"

#include "engine/frame/Time.h"

namespace engine {

void VideoPlayer::SetClip(std::shared_ptr<const VideoClip> clip) {
    if (clip == _clip) return;
    Stop();
    _clip = std::move(clip);
}

void VideoPlayer::Play() {
    if (!_clip || !isActiveAndEnabled() || _state == State::Playing) return;
    if (_state != State::Paused) _time = 0.0;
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
    _time = length();
    _state = State::Stopped;
    // The handler may play again or destroy the player; nothing runs after it.
    if (_onEnd) {
        auto handler = _onEnd;
        handler(*this);
    }
}

void VideoPlayer::Update() {
    if (_state != State::Playing) return;
    _time += Time::unscaledDeltaTime();
    if (_time >= length()) End();
}

}  // namespace engine
