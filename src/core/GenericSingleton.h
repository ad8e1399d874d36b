#pragma once
// A plain object made on first use of Instance() and kept for the run. The world reset
// drops it, so each test starts without one.
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/base/World.h"

template <class T>
class GenericSingleton {
public:
    static T& Instance() {
        auto& slot = instance();
        if (!slot) {
            engine::world::RegisterReset(std::string("GenericSingleton:") + typeid(T).name(),
                                         [] { instance().reset(); });
            slot = std::make_unique<T>();
        }
        return *slot;
    }
    // Whether Instance() has made the object (reading it never creates one).
    static bool HasInstance() { return instance() != nullptr; }

protected:
    GenericSingleton() = default;
    ~GenericSingleton() = default;

private:
    static std::unique_ptr<T>& instance() {
        static std::unique_ptr<T> slot;
        return slot;
    }
};
