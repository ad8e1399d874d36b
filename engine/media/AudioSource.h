#pragma once
// A sound player on a scene object. Headless there is no device: a playing source
// keeps its clip's time by the frame clock, on real time (audio goes on at time
// scale 0), and stops at the clip's end unless it loops.
#include <cstdint>
#include <memory>

#include "engine/media/Clips.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() { SetUpdateIdle(true); }
    const std::shared_ptr<const AudioClip>& clip() const { return _clip; }
    // A new clip stops the old one.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    float volume() const { return _volume; }
    void SetVolume(float volume);  // clamped to [0, 1]
    float pitch() const { return _pitch; }
    // Clamped to [-3, 3]; below 0 the clip plays backwards from its end.
    void SetPitch(float pitch);
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool mute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }

    // Starts the clip from its beginning; a paused source resumes instead. Nothing
    // without a clip; a warning on a disabled source.
    void Play();
    // Starts after `delay` real seconds; is-playing is true while it waits.
    void PlayDelayed(float delay);
    void Pause();
    void UnPause();
    // Stops and rewinds.
    void Stop();

    bool isPlaying() const { return _state == State::Playing || _state == State::Waiting; }
    // How many times any source has stopped playing (stopped, paused, ended or switched off)
    // since the process began: while it stands, every source that was playing still is.
    static uint64_t StopCount() { return sStops; }
    bool isPaused() const { return _state == State::Paused; }
    // Position in the clip, seconds.
    float time() const { return static_cast<float>(_time); }
    void SetTime(float seconds);

protected:
    void Update() override;
    // Like a device voice, a source stops when its object is switched off.
    void OnDisable() override { Stop(); }

private:
    enum class State { Stopped, Waiting, Playing, Paused };
    // Only a waiting or playing source has time to keep: the others stay out of the frame's pass.
    void SetState(State state) {
        const bool was = isPlaying();
        _state = state;
        if (was && !isPlaying()) ++sStops;
        SetUpdateIdle(!isPlaying());
    }
    bool CanPlay() const;
    void Advance(double seconds);
    void Begin();

    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _mute = false;
    State _state = State::Stopped;  // set through SetState
    State _pausedFrom = State::Playing;
    double _wait = 0.0;
    double _time = 0.0;
    inline static uint64_t sStops = 0;
};

}  // namespace engine
