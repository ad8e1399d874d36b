#pragma once
// The one way to switch scene. In this order: the engine's time scale goes to 1 directly
// (the time scaler's switches and default are left as they are), the running tweens are
// cleared, spawned objects go back to their pools, the music stops, every bus subscription is
// dropped, and then the named scene replaces the current one.
//
// The pool and music steps belong to the resource and sound managers, which plug in here; the
// world reset clears them.
#include <functional>
#include <string>
#include <string_view>

class SceneController {
public:
    enum class EResetStep : int32_t { Pools = 0, Music = 1 };

    // A name that no scene is registered under is refused with an error line, before
    // anything is reset.
    static void LoadScene(std::string_view scene_name);

    // Sets (or with an empty function clears) the action of one reset step.
    static void SetResetStep(EResetStep step, std::function<void()> action);
};
