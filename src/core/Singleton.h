#pragma once
// A scene component found through T::Instance(): the component of class T on the object of
// the one created last. The slot is shared by every class derived over the same T.
#include <string>
#include <typeinfo>

#include "engine/base/World.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

template <class T>
class Singleton : public engine::Component {
public:
    // None before the first one is created and after the registered one is destroyed.
    static T* Instance() { return slot().Get(); }

protected:
    // Derived classes that override these call the base.
    void Awake() override {
        engine::world::RegisterReset(std::string("Singleton:") + typeid(T).name(), [] { slot().Reset(); });
        slot() = GetComponent<T>();
    }
    void OnDestroy() override {
        // Only the registered one clears the slot: destroying a stale duplicate must not
        // unregister the live instance.
        if (slot().Get() != nullptr && slot().Get() == dynamic_cast<T*>(this)) slot().Reset();
    }

private:
    static engine::Ref<T>& slot() {
        static engine::Ref<T> instance;
        return instance;
    }
};
