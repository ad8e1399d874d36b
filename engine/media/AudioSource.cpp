/*
 * Tracks a sound as a small state machine whose position Update moves by unscaled frame time.
 * Every change of state goes through SetState, which keeps the stop count and the idle flag in
 * step with it.
 */
#include "engine/media/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/frame/Time.h"

namespace engine {

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == _clip) return;
    Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void AudioSource::SetPitch(float pitch) {
    _pitch = std::isfinite(pitch) ? std::clamp(pitch, -3.0f, 3.0f) : 1.0f;
}

// Needs a clip; the callers have checked for one.
void AudioSource::Begin() {
    SetState(State::Playing);
    _time = _pitch < 0.0f ? _clip->length() : 0.0;
}

bool AudioSource::CanPlay() const {
    if (!_clip) return false;
    if (!isActiveAndEnabled()) {
        log::Warning("AudioSource: a disabled source cannot play (" + name() + ")");
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (_state == State::Paused) {
        UnPause();
        return;
    }
    if (!CanPlay()) return;
    Begin();
}

// Unlike Play, this does not resume a paused source but starts it over.
void AudioSource::PlayDelayed(float delay) {
    if (!CanPlay()) return;
    if (!std::isfinite(delay) || delay <= 0.0f) {
        Begin();
        return;
    }
    SetState(State::Waiting);
    _wait = delay;
    _time = 0.0;
}

void AudioSource::Pause() {
    if (!isPlaying()) return;
    // Remembers whether the source was waiting or playing, so a pause during the delay later
    // resumes the rest of the delay.
    _pausedFrom = _state;
    SetState(State::Paused);
}

void AudioSource::UnPause() {
    if (_state == State::Paused) SetState(_pausedFrom);
}

void AudioSource::Stop() {
    SetState(State::Stopped);
    _wait = 0.0;
    _time = 0.0;
}

void AudioSource::SetTime(float seconds) {
    if (!_clip || !std::isfinite(seconds)) return;
    _time = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(_clip->length()));
}

void AudioSource::Update() {
    Advance(Time::unscaledDeltaTime());
}

void AudioSource::Advance(double seconds) {
    if (!_clip || seconds <= 0.0) return;
    if (_state == State::Waiting) {
        _wait -= seconds;
        if (_wait > 0.0) return;
        // The part of the frame beyond the delay is played: with 0.1 left and a frame of 0.25, the
        // clip starts and moves by 0.15.
        seconds = -_wait;
        _wait = 0.0;
        Begin();
    }
    if (_state != State::Playing) return;
    const double length = _clip->length();
    _time += seconds * _pitch;
    if (_time >= 0.0 && _time < length) return;
    if (_loop && length > 0.0) {
        // In a loop of 2 seconds, 2.2 wraps to 0.2. Playing backwards, fmod keeps the sign, so
        // -0.3 stays -0.3 and adding the length gives 1.7.
        _time = std::fmod(_time, length);
        if (_time < 0.0) _time += length;
        return;
    }
    Stop();
}

}  // namespace engine
