#pragma once
// The one owner of the engine's time scale: a default (the game speed), one pause switch per
// owner, and at most one timed change back to the default counted in real time.
#include <cstdint>
#include <map>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class TimeScaler : public engine::Component {
public:
    enum class EPauseOwnerType : int32_t {
        Tutorial = 0,
        AskRebirth = 1,
        Rebirth = 2,
        MazeExit = 3,
        MineExit = 4,
        BossKill = 5,
        AskInfinityExit = 6,
        InfinityResult = 7,
        End = 8,
    };

    // The one created last; none once it is destroyed.
    static TimeScaler* Instance();

    float pDefaultTimeScale() const { return _defaultTimeScale; }
    // Changes nothing at once.
    void pDefaultTimeScale(float value) { _defaultTimeScale = value; }

    // Engine scale := default now, even while an owner pauses; a running timed change goes on.
    void Set_AtDefalut();
    void Pause(EPauseOwnerType owner);
    // Switches the owner off; the default comes back only when no switch is left on.
    void Resume(EPauseOwnerType owner);
    bool GetIsPause(EPauseOwnerType owner) const;
    // Scale := timeScale now and back to the default after `duration` real seconds.
    void Set_ForDuration(float timeScale, float duration);
    // Scale := timeScale now, held `duration` real seconds, then back to the default in a
    // straight line over `returnDuraion` real seconds.
    void Set_ForDuration_Slowly(float timeScale, float duration, float returnDuraion);

    bool HasEntry(EPauseOwnerType owner) const { return _pauseSwitches.contains(owner); }

protected:
    void Awake() override;

private:
    bool IsPoase() const;
    engine::Routine Set_AtDefault_AfterDuration(float duration);
    engine::Routine Set_AtDefault_AfterDuration_Slowly(float timeScale, float duration, float returnDuraion);

    float _defaultTimeScale = 1.0f;
    std::map<EPauseOwnerType, bool> _pauseSwitches;
};

const char* EnumName(TimeScaler::EPauseOwnerType owner);
