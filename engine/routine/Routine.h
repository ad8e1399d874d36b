#pragma once
// Routines: C++20 coroutines resumed by the frame loop in one of its segments.
//
//   engine::Routine Blink(engine::SceneObject* lamp) {
//       for (;;) {
//           lamp->SetActive(!lamp->activeSelf());
//           co_await engine::WaitForSeconds(0.5);
//       }
//   }
//   auto h = engine::StartRoutine(component, Blink(lamp), {.name = "blink"});
//
// The first step runs inside the start call. Every wait lasts at least until the
// next frame, except EndOfFrame, which resumes at the end of the current frame.
// A routine whose owner is disabled or destroyed is stopped; an exception that
// escapes a routine is logged and ends that routine only.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Object;

// Where in the frame a routine is resumed.
enum class Segment : uint8_t { Update, SlowUpdate, LateUpdate };
const char* SegmentName(Segment segment);

class Routine;

// Names a started routine; stays cheap and safe after the routine ends.
// `co_await handle` inside another routine waits until it has ended; when it
// runs to its end, the first routine awaiting it goes on at once.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle&) const = default;

    uint32_t index() const { return _index; }
    uint32_t generation() const { return _generation; }

private:
    friend struct RoutineAccess;
    RoutineHandle(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}
    uint32_t _index = UINT32_MAX;
    uint32_t _generation = 0;
};

// Every member has a default, so `{.name = "blink"}` is enough.
// The name and tag are copied when the routine starts; a routine's record keeps its room
// for the next one, so starting a routine allocates nothing once warm.
struct RoutineOptions {
    std::string_view name = {};
    std::string_view tag = {};
    Segment segment = Segment::Update;
};

// The return type of a routine function.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        uint32_t slot = UINT32_MAX;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        // Frames come from per-size pools: a fight starts many short routines a frame.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _h(other._h) { other._h = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over (to the scheduler); the Routine is then empty.
    Handle Release() {
        Handle h = _h;
        _h = nullptr;
        return h;
    }

    // `co_await Child()` starts the child with the same owner and segment; the
    // parent goes on the moment the child ends, as after a call.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
        ~ChildAwaiter();
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    explicit Routine(Handle h) : _h(h) {}
    Handle _h;
};

// What a routine waits for. Made by the functions below; `co_await` it once.
// Every awaited value keeps a place in its routine's frame: the wait holds one parameter
// for its kind (a count or seconds, its condition, or the routine awaited) in 16 bytes.
struct Wait {
    enum class Kind : uint8_t {
        NextFrame,
        Frames,
        Seconds,
        SecondsRealtime,
        Until,
        While,
        Routine,
        EndOfFrame
    };
    Kind kind = Kind::NextFrame;

    Wait() : amount(0) {}
    Wait(Kind k, double a) : kind(k), amount(a) {}
    // The condition of an Until or While wait, held out of line.
    Wait(Kind k, std::function<bool()> condition)
        : kind(k), predicate(new std::function<bool()>(std::move(condition))) {}
    explicit Wait(RoutineHandle routine)
        : kind(Kind::Routine), target{routine.index(), routine.generation()} {}
    Wait(Wait&& other) noexcept : kind(other.kind), amount(0) { TakeFrom(other); }
    Wait& operator=(Wait&& other) noexcept {
        if (this != &other) {
            Free();
            kind = other.kind;
            TakeFrom(other);
        }
        return *this;
    }
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;
    ~Wait() { Free(); }

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}

private:
    bool HoldsCondition() const { return kind == Kind::Until || kind == Kind::While; }
    void Free() {
        if (HoldsCondition()) delete predicate;
        predicate = nullptr;
    }
    void TakeFrom(Wait& other) {
        if (other.HoldsCondition()) {
            predicate = std::exchange(other.predicate, nullptr);
        } else if (other.kind == Kind::Routine) {
            target = other.target;
        } else {
            amount = other.amount;
        }
    }
    struct Target {
        uint32_t index, generation;
    };
    union {
        double amount;
        std::function<bool()>* predicate;  // owned; null once handed to the scheduler
        Target target;
    };
};

inline Wait NextFrame() {
    return Wait(Wait::Kind::NextFrame, 0);
}
// Resumes after `frames` frames (at least one).
inline Wait WaitFrames(int32_t frames) {
    return Wait(Wait::Kind::Frames, static_cast<double>(frames));
}
// Scaled seconds: a time scale of 0 holds the routine.
inline Wait WaitForSeconds(double seconds) {
    return Wait(Wait::Kind::Seconds, seconds);
}
inline Wait WaitForSecondsRealtime(double seconds) {
    return Wait(Wait::Kind::SecondsRealtime, seconds);
}
// The predicate is asked once per pass of the routine's segment, from the next frame on.
inline Wait WaitUntil(std::function<bool()> predicate) {
    return Wait(Wait::Kind::Until, std::move(predicate));
}
inline Wait WaitWhile(std::function<bool()> predicate) {
    return Wait(Wait::Kind::While, std::move(predicate));
}
inline Wait WaitFor(RoutineHandle routine) {
    return Wait(routine);
}
inline Wait EndOfFrame() {
    return Wait(Wait::Kind::EndOfFrame, 0);
}
inline Wait operator co_await(RoutineHandle routine) {
    return WaitFor(routine);
}

// Starts `routine` for `owner` (a component or scene object, or nullptr for none).
// An owner that is not active and enabled cannot start routines: an error line,
// and the returned handle is not running.
RoutineHandle StartRoutine(Object* owner, Routine routine, RoutineOptions options = {});

namespace routine {

bool Stop(RoutineHandle handle);
// Each returns how many routines it stopped.
size_t StopByName(std::string_view name);
size_t StopByName(const Object* owner, std::string_view name);
size_t StopByTag(std::string_view tag);
size_t StopByOwner(const Object* owner);
void StopAll();

size_t RunningCount();
size_t CountOwnedBy(const Object* owner);

// Resumes what is due; called by the frame loop.
void RunSegment(Segment segment);
void RunEndOfFrame();

}  // namespace routine
}  // namespace engine
