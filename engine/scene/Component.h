#pragma once
// A behaviour attached to a scene object. Hooks, in the order they run:
//   Awake       at once inside AddComponent (gameObject() is already set in the constructor)
//   OnEnable    whenever it becomes active and enabled (right after Awake if it is)
//   Start       once, at the start of the first frame in which it is active and enabled
//   Update      each frame, then LateUpdate each frame after every Update
//   OnDisable   whenever it stops being active and enabled (also before OnDestroy)
//   OnDestroy   once, when it or its object is destroyed
// Components added during a frame get their Start and Update from the next frame.
// An exception thrown by a hook is logged and the frame goes on.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

namespace engine {

class SceneObject;
struct SceneAccess;

// On a line of its own: the flags and list places that a frame's passes and a switch of
// the object read lie in one line, not two, whatever the derived type's size.
class alignas(64) Component : public Object {
public:
    Component();
    ~Component() override;

    SceneObject* gameObject() const { return _object; }
    // The object's name.
    const std::string& name() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const { return _live; }
    // Also inside Awake, before the component counts as enabled.
    bool CanRunRoutines() const override;

    // Routines owned by this component: stopped when it is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine, RoutineOptions options = {});
    bool StopRoutine(RoutineHandle handle);
    size_t StopRoutine(std::string_view name);
    void StopAllRoutines();

    // Shorthands for the same calls on gameObject().
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Bits a few engine types set in their constructors, so paths run on every change
    // (layout marking) can ask "is there a layout group here" without a cast per component.
    enum Tag : uint8_t { kTagLayoutGroup = 1, kTagSizeFitter = 2 };
    uint8_t tags() const { return _tags; }

protected:
    void AddTag(Tag tag) { _tags = static_cast<uint8_t>(_tags | tag); }
    // While idle, the frame's Update pass does not call this component, nor read it: it keeps
    // its place in the pass's list with a mark the pass steps over. Woken, it is called there
    // again, so the order of the calls never changes. For components whose Update does
    // nothing in a state they know of (a silent sound).
    void SetUpdateIdle(bool idle) {
        if (idle != _updateIdle) ChangeUpdateIdle(idle);
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base Update and LateUpdate take the component out of that pass for good (a type
    // without the hook costs the frame nothing); an override never calls them.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // This object or one of its ancestors got a new parent.
    virtual void OnTransformParentChanged() {}
    // A child was added to, removed from or reordered under this object.
    virtual void OnTransformChildrenChanged() {}

private:
    friend class SceneObject;
    friend struct SceneAccess;

    void ChangeUpdateIdle(bool idle);

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _live = false;  // hooks see it as active and enabled
    bool _awoken = false;
    bool _inAwake = false;
    bool _started = false;
    bool _destroyMarked = false;
    bool _destroyed = false;     // OnDestroy has run
    bool _noUpdate = false;      // the type has no Update of its own
    bool _noLateUpdate = false;  // nor LateUpdate
    bool _updateIdle = false;    // its Update would do nothing now
    uint8_t _tags = 0;
    int32_t _updateIndex = -1;  // place in the frame's update list
    int32_t _lateIndex = -1;    // place in the late update list
    int32_t _startIndex = -1;   // place in the queue of pending Starts
};

}  // namespace engine
