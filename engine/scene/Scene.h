#pragma once
// Scenes are builders registered by name. Loading one, in this order:
//   1. load listeners get BeforeUnload (the old scene's name)
//   2. every root of the old scene is destroyed at once (OnDisable, OnDestroy),
//      except the trees marked DontDestroyOnLoad; their routines stop with them
//   3. load listeners get AfterUnload (the old scene's name)
//   4. the new scene becomes active and its builder runs; what it creates is in it
//   5. load listeners get AfterLoad (the new scene's name)
// New components get Start in the next frame. A load asked for during a frame
// happens at the end of that frame, after the deferred destroys (the last
// request of a frame wins), so no hook ever runs on an object freed under it.
//
// Registrations (builders, listeners) live for the process; the world reset
// destroys every object, survivors included, and makes the scene "" active.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

namespace engine {
class SceneObject;
}

namespace engine::scene {

using SceneBuilder = std::function<void()>;

// A second builder under the same name replaces the first.
void RegisterScene(std::string name, SceneBuilder builder);
bool UnregisterScene(std::string_view name);
bool HasScene(std::string_view name);

// Fails (and changes nothing) for a name never registered.
Status LoadScene(std::string_view name);
const std::string& ActiveSceneName();
// A load asked for during a frame and not done yet.
bool LoadPending();

enum class LoadStage : uint8_t { BeforeUnload, AfterUnload, AfterLoad };
using LoadListener = std::function<void(LoadStage stage, std::string_view sceneName)>;
// Listeners are called in the order they were added.
int32_t AddLoadListener(LoadListener listener);
void RemoveLoadListener(int32_t id);

class ScopedLoadListener {
public:
    explicit ScopedLoadListener(LoadListener listener) : _id(AddLoadListener(std::move(listener))) {}
    ~ScopedLoadListener() { RemoveLoadListener(_id); }
    ScopedLoadListener(const ScopedLoadListener&) = delete;
    ScopedLoadListener& operator=(const ScopedLoadListener&) = delete;

private:
    int32_t _id;
};

// Roots of every live tree (survivors included), in sibling order.
std::vector<SceneObject*> RootObjects();
// An active object by name, or by path from a root ("Canvas/Panel/Button").
SceneObject* FindObject(std::string_view nameOrPath);
// Every live object, counting those waiting for their deferred destroy.
size_t ObjectCount();
// Goes up on any change of parent, sibling order, activity or creation/destroy.
uint64_t HierarchyVersion();
// How many frame Update passes have begun: what a system stepping components' work in one
// place needs to give a newcomer its first step on the pass after it came, as the pass does.
uint64_t UpdatePassCount();

}  // namespace engine::scene
