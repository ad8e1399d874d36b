#pragma once
// Object: the common base of scene objects and components, which can be watched
// by Ref<T>. A Ref reads as empty once its target is destroyed, so fields that
// outlive a frame never dangle.
//
// Whether a watched object lives is one generation in a dense process-wide table:
// the object takes a slot the first time it is watched and frees it, with the
// generation bumped, when it is destroyed. A Ref keeps the slot and the generation
// it saw, so reading one touches the table's packed line, not a block per object.
// Generations are 16 bits, 32 to a line: at many objects the table is read all over a
// frame, and half the lines stay cached twice as well. A slot that has served 65,534
// objects is retired, which costs a process a few slots an hour at the churn a game makes.
// Main thread only, like the scenes themselves.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

class Object;
namespace routine {
size_t StopByOwner(const Object* owner);
}
struct RoutineAccess;

namespace detail {
using WatchGeneration = uint16_t;
// Generation of every watch slot. Slot 0 is never handed out: empty Refs point there.
// The table moves when it grows, so keep slots, never addresses.
extern WatchGeneration* watchGenerations;
// A slot whose generation reached this is retired, so no old Ref can ever match again.
inline constexpr WatchGeneration kRetiredGeneration = UINT16_MAX;
uint32_t AcquireWatchSlot();
void ReleaseWatchSlot(uint32_t slot);
// For tests: how many slots were retired, and a way to age a live slot towards retirement.
size_t RetiredWatchSlots();
void SetWatchGenerationForTest(uint32_t slot, WatchGeneration generation);
}  // namespace detail

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        if (_watchSlot) detail::ReleaseWatchSlot(_watchSlot);
        if (_routineHead != UINT32_MAX) routine::StopByOwner(this);
    }

    // Whether routines owned by this object may start and keep running.
    virtual bool CanRunRoutines() const { return true; }

    // Taken on first use, so objects nobody watches cost nothing.
    uint32_t watchSlot() {
        if (!_watchSlot) _watchSlot = detail::AcquireWatchSlot();
        return _watchSlot;
    }

private:
    friend struct RoutineAccess;
    uint32_t _routineHead = UINT32_MAX;  // first routine this object owns
    uint32_t _watchSlot = 0;             // 0 until somebody watches it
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
        : _target(target) {
        if (!target) return;
        _slot = target->watchSlot();
        _generation = detail::watchGenerations[_slot];
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)  // NOLINT: implicit on purpose
        : _target(other.Get()), _slot(other._slot), _generation(other._generation) {}

    // An empty Ref has no target, so whatever slot 0 holds it reads null.
    T* Get() const { return detail::watchGenerations[_slot] == _generation ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }
    // Asks for the target's first line and its watch entry without reading either, so it
    // is safe on a Ref whose target is gone.
    void Prefetch() const {
        __builtin_prefetch(_target);
        __builtin_prefetch(detail::watchGenerations + _slot);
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
    uint32_t _slot = 0;
    detail::WatchGeneration _generation = 0;
};

static_assert(sizeof(Object) == 16);
static_assert(sizeof(Ref<Object>) == 16 && std::is_trivially_copyable_v<Ref<Object>>);

}  // namespace engine
