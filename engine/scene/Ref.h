#pragma once
// Object: the common base of scene objects and components, which can be watched
// by Ref<T>. A Ref reads as empty once its target is destroyed, so fields that
// outlive a frame never dangle.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class Object;
namespace routine {
size_t StopByOwner(const Object* owner);
}
struct RoutineAccess;

namespace detail {
struct Lifeline {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        if (_lifeline) _lifeline->alive = false;
        if (_routineHead != UINT32_MAX) routine::StopByOwner(this);
    }

    // Whether routines owned by this object may start and keep running.
    virtual bool CanRunRoutines() const { return true; }

    // Made on first use, so objects nobody watches cost nothing.
    const std::shared_ptr<detail::Lifeline>& lifeline() {
        if (!_lifeline) _lifeline = std::make_shared<detail::Lifeline>();
        return _lifeline;
    }

private:
    friend struct RoutineAccess;
    std::shared_ptr<detail::Lifeline> _lifeline;
    uint32_t _routineHead = UINT32_MAX;  // first routine this object owns
};

// T is SceneObject, any Component type, or any base of one; a Ref to an interface
// is made from a pointer to the object or component itself.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit on purpose
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(U* target)  // NOLINT: implicit on purpose
        : _target(target), _life(target ? target->lifeline() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)  // NOLINT: implicit on purpose
        : _target(other.Get()), _life(_target ? other._life : nullptr) {}

    T* Get() const { return _life && _life->alive ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        _target = nullptr;
        _life.reset();
    }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return a.Get() == b.Get();
    }
    template <class U>
    requires std::is_convertible_v<U*, const T*> || std::is_convertible_v<T*, const U*>
    friend bool operator==(const Ref& a, U* b) { return a.Get() == b; }

private:
    template <class U>
    friend class Ref;
    T* _target = nullptr;
    std::shared_ptr<detail::Lifeline> _life;
};

}  // namespace engine
