#include "engine/routine/Routine.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/frame/Frame.h"
#include "engine/frame/Runtime.h"
#include "engine/frame/Time.h"
#include "engine/scene/Ref.h"

namespace engine {

namespace {

// Freed routine frames by size (in steps of 64 bytes up to 4 KB), each list held to a bound:
// 1,024 frames, or more while they come to at most 1 MiB (a burst of deaths frees well over
// a thousand small frames of one size at once); per thread, as routines may run on any. The
// sanitizer builds take every frame from the heap, so a frame used after its end is still caught.
class FramePool {
public:
    static constexpr size_t kStep = 64;
    static constexpr size_t kClasses = 64;
    static constexpr size_t kKeep = 1024;
    static constexpr size_t kKeepBytes = size_t{1} << 20;

    void* Take(size_t size) {
        const size_t c = ClassOf(size);
        if (c < kClasses && !_free[c].empty()) {
            void* p = _free[c].back();
            _free[c].pop_back();
            return p;
        }
        return ::operator new(c < kClasses ? (c + 1) * kStep : size, kAlign);
    }
    void Give(void* p, size_t size) {
        const size_t c = ClassOf(size);
        if (c < kClasses &&
            (_free[c].size() < kKeep || (_free[c].size() + 1) * (c + 1) * kStep <= kKeepBytes)) {
            _free[c].push_back(p);
            return;
        }
        ::operator delete(p, kAlign);
    }

private:
    // On line boundaries: a frame of two lines' size then spans two lines, not three.
    static constexpr std::align_val_t kAlign{kStep};
    static size_t ClassOf(size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }
    std::vector<void*> _free[kClasses];
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
#else
constexpr bool kPoolFrames = true;
#endif

// Never destroyed: routines may still end while the program's statics are torn down.
FramePool& Frames() {
    thread_local FramePool* pool = new FramePool;
    return *pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    if constexpr (!kPoolFrames) return ::operator new(size);
    return Frames().Take(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if constexpr (!kPoolFrames) {
        ::operator delete(frame);
        return;
    }
    Frames().Give(frame, size);
}

// The scheduler's access to the private parts of handles and owners.
struct RoutineAccess {
    static RoutineHandle Make(uint32_t index, uint32_t generation) { return {index, generation}; }
    static uint32_t& Head(Object* o) { return o->_routineHead; }
    static uint32_t Head(const Object* o) { return o->_routineHead; }
};

namespace {
constexpr uint32_t kNone = UINT32_MAX;
// Float deltas summed into the clock may land a hair short of a wait's end.
constexpr double kTimeSlack = 1e-6;

// What a frame pass reads of every routine, in a table of its own: two to a cache line (aligned so none
// straddles two), so the thousands of a busy frame stay cached from one frame to the next.
struct alignas(32) Slot {
    uint32_t generation = 1;
    bool used = false;
    bool running = false;  // inside resume(): its frame must not be destroyed now
    bool stopRequested = false;
    Wait::Kind kind = Wait::Kind::NextFrame;  // the current wait
    int64_t frame = 0;                        // frame count when it suspended (or the frame to resume at)
    double until = 0;                         // seconds waits
    Routine::Handle h;
};

static_assert(sizeof(Slot) == 32);

// The rest of a routine's record, read when it starts, ends, waits on more than time, or is
// looked for: one line a routine, so an end or a stop by owner reads and writes only that one.
struct alignas(64) Extra {
    uint32_t name = 0, tag = 0;  // words kept by Words()
    Object* owner = nullptr;
    uint32_t ownerPrev = kNone, ownerNext = kNone;
    // The first routine that awaits this one; resumed the moment this one ends.
    uint32_t waiter = kNone, waiterGeneration = 0;
    RoutineHandle target;
    // Out of line, as the wait that made it held it.
    std::unique_ptr<std::function<bool()>> predicate;
    Segment segment = Segment::Update;
};

static_assert(sizeof(Extra) == 64);
static_assert(sizeof(Wait) == 16);

// Routine names and tags are the code's own words, few and fixed: each is kept once, for
// good, and a routine holds its number, so a start copies no text and an end frees none.
class WordTable {
public:
    static constexpr uint32_t kEmpty = 0;
    static constexpr uint32_t kNever = UINT32_MAX;  // a word no routine was given

    uint32_t Keep(std::string_view word) {
        if (word.empty()) return kEmpty;
        if (const auto it = _ids.find(word); it != _ids.end()) return it->second;
        const auto id = static_cast<uint32_t>(_texts.size());
        _texts.emplace_back(word);
        _ids.emplace(_texts.back(), id);
        return id;
    }
    uint32_t Find(std::string_view word) const {
        if (word.empty()) return kEmpty;
        const auto it = _ids.find(word);
        return it == _ids.end() ? kNever : it->second;
    }
    const std::string& Text(uint32_t id) const { return _texts[id]; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view w) const { return std::hash<std::string_view>{}(w); }
    };
    std::deque<std::string> _texts{std::string()};
    std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> _ids;
};
WordTable& Words() {
    static WordTable& words = *new WordTable;  // never freed, as the scheduler
    return words;
}

struct Entry {
    uint32_t index;
    uint32_t generation;
};

// A routine's place in its segment's pass, with what the pass last learnt of its wait: the
// scaled time before which it cannot be due (a seconds wait), so that a pass tells a waiting
// routine from the entry alone and reads no line of its slot. Only a pass of the list sets it,
// right after reading the slot, and a seconds wait ends only in such a pass, so it is never
// stale while the routine lives; minus infinity when nothing is known.
struct ListEntry {
    uint32_t index;
    uint32_t generation;
    float notBefore = -std::numeric_limits<float>::infinity();
    Entry entry() const { return {index, generation}; }
};

static_assert(sizeof(ListEntry) == 12);

// Slots in fixed pages: they stay in place while routines start routines, and
// reading one costs an index, not a walk.
class SlotTable {
public:
    static constexpr uint32_t kPageBits = 10;
    static constexpr uint32_t kPageSize = 1u << kPageBits;

    Slot& operator[](uint32_t i) { return _pages[i >> kPageBits][i & (kPageSize - 1)]; }
    const Slot& operator[](uint32_t i) const { return _pages[i >> kPageBits][i & (kPageSize - 1)]; }
    Extra& extra(uint32_t i) { return _extras[i >> kPageBits][i & (kPageSize - 1)]; }
    const Extra& extra(uint32_t i) const { return _extras[i >> kPageBits][i & (kPageSize - 1)]; }
    uint32_t size() const { return _size; }
    uint32_t Add() {
        if (_size == _pages.size() * kPageSize) {
            _pages.push_back(std::make_unique<Slot[]>(kPageSize));
            _extras.push_back(std::make_unique<Extra[]>(kPageSize));
        }
        return _size++;
    }

private:
    std::vector<std::unique_ptr<Slot[]>> _pages;
    std::vector<std::unique_ptr<Extra[]>> _extras;
    uint32_t _size = 0;
};

struct Scheduler {
    SlotTable slots;
    std::vector<uint32_t> freeSlots;
    std::vector<ListEntry> lists[3];
    // Routines that ended while waiting on time, by segment: their entries stay in the list
    // (a pass passes them by) until their time comes or a pass closes the list in full.
    size_t endedWaiting[3] = {};
    std::vector<Entry> endOfFrame;
    int64_t endOfFrameBegunFor = -1;
    size_t running = 0;
};
Scheduler& S() {
    // Never freed: objects still alive at exit stop their routines in their destructors.
    static Scheduler& s = *new Scheduler;
    return s;
}

bool Live(const Entry& e) {
    const Slot& s = S().slots[e.index];
    return s.used && s.generation == e.generation;
}
bool Live(const ListEntry& e) {
    return Live(e.entry());
}

void Unlink(uint32_t index) {
    Scheduler& sc = S();
    Extra& s = sc.slots.extra(index);
    if (!s.owner) return;
    if (s.ownerPrev != kNone)
        sc.slots.extra(s.ownerPrev).ownerNext = s.ownerNext;
    else
        RoutineAccess::Head(s.owner) = s.ownerNext;
    if (s.ownerNext != kNone) sc.slots.extra(s.ownerNext).ownerPrev = s.ownerPrev;
    s.owner = nullptr;
    s.ownerPrev = s.ownerNext = kNone;
}

void LogError(const Extra& s, std::exception_ptr error) {
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    log::Exception("routine '" +
                   (s.name == WordTable::kEmpty ? std::string("(unnamed)") : Words().Text(s.name)) +
                   "': " + what);
}

// Ends a routine whose coroutine is not executing: frees its slot first, so
// anything the frame's destructors do sees it as ended.
void Finish(uint32_t index) {
    Scheduler& sc = S();
    Slot& s = sc.slots[index];
    if (!s.used) return;
    Unlink(index);
    Routine::Handle h = s.h;
    s.h = nullptr;
    s.used = false;
    s.stopRequested = false;
    ++s.generation;
    Extra& x = sc.slots.extra(index);
    if (s.kind == Wait::Kind::Seconds) ++sc.endedWaiting[static_cast<size_t>(x.segment)];
    x.predicate = nullptr;
    x.waiter = kNone;
    x.name = x.tag = WordTable::kEmpty;
    --sc.running;
    sc.freeSlots.push_back(index);
    if (h) h.destroy();
}

void Resume(uint32_t index) {
    Scheduler& sc = S();
    {
        Slot& s = sc.slots[index];
        s.running = true;
        if (s.kind == Wait::Kind::Until || s.kind == Wait::Kind::While)
            sc.slots.extra(index).predicate = nullptr;
        s.h.resume();
    }
    Slot& s = sc.slots[index];
    s.running = false;
    const bool failed = s.h.promise().error != nullptr;
    if (failed) {
        LogError(sc.slots.extra(index), s.h.promise().error);
        s.h.promise().error = nullptr;
    }
    if (!failed && !s.h.done()) {
        if (s.stopRequested) Finish(index);
        return;
    }
    // It ran to its end: the routine awaiting it goes on at once, as after a call.
    const RoutineHandle ended = RoutineAccess::Make(index, s.generation);
    const Extra& x = sc.slots.extra(index);
    const Entry waiter{x.waiter, x.waiterGeneration};
    Finish(index);
    if (waiter.index == kNone || !Live(waiter)) return;
    const Slot& w = sc.slots[waiter.index];
    if (w.running || w.stopRequested || w.kind != Wait::Kind::Routine ||
        !(sc.slots.extra(waiter.index).target == ended))
        return;
    Resume(waiter.index);
}

void RequestStop(uint32_t index) {
    Slot& s = S().slots[index];
    if (!s.used) return;
    if (s.running)
        s.stopRequested = true;
    else
        Finish(index);
}

// Whether a routine waiting on a condition may go on: `until` waits for true, else for false.
bool Holds(uint32_t index, bool until) {
    const auto& predicate = S().slots.extra(index).predicate;
    return !predicate || !*predicate || (*predicate)() == until;
}

struct Now {
    int64_t frame = Time::frameCount();
    double time = Time::time() + kTimeSlack;
    double realtime = Time::realtimeSinceStartup() + kTimeSlack;
};

bool Due(uint32_t index, const Slot& s, const Now& n) {
    const int64_t now = n.frame;
    switch (s.kind) {
        case Wait::Kind::NextFrame:
            return now > s.frame;
        case Wait::Kind::Frames:
            return now >= s.frame;
        case Wait::Kind::Seconds:
            return now > s.frame && n.time >= s.until;
        case Wait::Kind::SecondsRealtime:
            return now > s.frame && n.realtime >= s.until;
        case Wait::Kind::Until:
            return now > s.frame && Holds(index, true);
        case Wait::Kind::While:
            return now > s.frame && Holds(index, false);
        case Wait::Kind::Routine:
            return now > s.frame && !S().slots.extra(index).target.IsRunning();
        case Wait::Kind::EndOfFrame:
            return false;
    }
    return false;
}

// The time before which a routine cannot be due, from its slot: the end of a seconds wait,
// rounded down to a float, or minus infinity for any other state.
float NotBefore(const Slot& s) {
    constexpr float kUnknown = -std::numeric_limits<float>::infinity();
    if (!s.used || s.running || s.stopRequested || s.kind != Wait::Kind::Seconds || !(s.until > kUnknown))
        return kUnknown;
    if (s.until >= static_cast<double>(std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::max();
    const auto f = static_cast<float>(s.until);
    return static_cast<double>(f) > s.until ? std::nextafter(f, kUnknown) : f;
}

// Whether a routine may be resumed this pass, from its slot alone: only the scaled-time wait
// (the one most of a fight's routines are in) is told apart, the rest are taken as due.
bool MayBeDue(const Slot& s, const Now& n) {
    return s.kind != Wait::Kind::Seconds || n.time >= s.until;
}

template <class Match>
size_t StopWhere(Match match) {
    Scheduler& sc = S();
    size_t stopped = 0;
    for (uint32_t i = 0; i < sc.slots.size(); ++i)
        if (sc.slots[i].used && !sc.slots[i].stopRequested && match(sc.slots.extra(i))) {
            RequestStop(i);
            ++stopped;
        }
    return stopped;
}

template <class E>
void Compact(std::vector<E>& list) {
    std::erase_if(list, [](const E& e) { return !Live(e); });
}
}  // namespace

const char* SegmentName(Segment segment) {
    switch (segment) {
        case Segment::Update:
            return "Update";
        case Segment::SlowUpdate:
            return "SlowUpdate";
        case Segment::LateUpdate:
            return "LateUpdate";
    }
    return "?";
}

bool RoutineHandle::IsRunning() const {
    const Scheduler& sc = S();
    if (_index >= sc.slots.size()) return false;
    const Slot& s = sc.slots[_index];
    return s.used && s.generation == _generation && !s.stopRequested;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_h) _h.destroy();
        _h = other._h;
        other._h = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (_h) _h.destroy();
}

void Wait::await_suspend(Routine::Handle h) {
    const uint32_t index = h.promise().slot;
    if (index == kNone) return;
    Scheduler& sc = S();
    Slot& s = sc.slots[index];
    const int64_t now = Time::frameCount();
    s.kind = kind;
    s.frame = now;
    switch (kind) {
        case Kind::NextFrame:
            break;
        case Kind::Frames:
            s.frame = now + std::max<int64_t>(1, static_cast<int64_t>(amount));
            break;
        case Kind::Seconds:
            s.until = Time::time() + amount;
            break;
        case Kind::SecondsRealtime:
            s.until = Time::realtimeSinceStartup() + amount;
            break;
        case Kind::Until:
        case Kind::While:
            sc.slots.extra(index).predicate.reset(std::exchange(predicate, nullptr));
            break;
        case Kind::Routine: {
            const RoutineHandle awaited = RoutineAccess::Make(target.index, target.generation);
            sc.slots.extra(index).target = awaited;
            if (awaited.IsRunning()) {
                Extra& t = sc.slots.extra(awaited.index());
                if (t.waiter == kNone || !Live(Entry{t.waiter, t.waiterGeneration})) {
                    t.waiter = index;
                    t.waiterGeneration = s.generation;
                }
            }
            break;
        }
        case Kind::EndOfFrame:
            // Asked for during the end-of-frame pass itself: the next frame's.
            s.frame = (sc.endOfFrameBegunFor == now || !frame::InFrame()) ? now + 1 : now;
            sc.endOfFrame.push_back({index, s.generation});
            break;
    }
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    const uint32_t index = parent.promise().slot;
    Routine child(std::exchange(this->child, nullptr));
    if (index == kNone) return false;
    if (S().slots[index].stopRequested) return true;  // the parent was stopped during this step
    const Extra& s = S().slots.extra(index);
    RoutineOptions options;
    options.segment = s.segment;
    Object* owner = s.owner;
    const RoutineHandle started = StartRoutine(owner, std::move(child), std::move(options));
    if (!started.IsRunning()) return false;  // done in its first step: go straight on
    Wait wait = WaitFor(started);
    wait.await_suspend(parent);
    return true;
}

Routine::ChildAwaiter::~ChildAwaiter() {
    if (child) child.destroy();
}

RoutineHandle StartRoutine(Object* owner, Routine routine, RoutineOptions options) {
    runtime::EnsureRegistered();
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner && !owner->CanRunRoutines()) {
        log::Error("routine '" + std::string(options.name) +
                   "' cannot start: its owner is inactive or destroyed");
        h.destroy();
        return {};
    }
    Scheduler& sc = S();
    uint32_t index;
    if (!sc.freeSlots.empty()) {
        index = sc.freeSlots.back();
        sc.freeSlots.pop_back();
    } else {
        index = sc.slots.Add();
    }
    Slot& s = sc.slots[index];
    s.h = h;
    s.used = true;
    s.kind = Wait::Kind::NextFrame;
    s.frame = Time::frameCount();
    Extra& x = sc.slots.extra(index);
    x.segment = options.segment;
    x.name = Words().Keep(options.name);
    x.tag = Words().Keep(options.tag);
    x.owner = owner;
    if (owner) {
        uint32_t& head = RoutineAccess::Head(owner);
        x.ownerNext = head;
        if (head != kNone) sc.slots.extra(head).ownerPrev = index;
        head = index;
    }
    ++sc.running;
    h.promise().slot = index;
    const RoutineHandle handle = RoutineAccess::Make(index, s.generation);
    auto& list = sc.lists[static_cast<size_t>(options.segment)];
    const size_t at = list.size();
    list.push_back({index, s.generation});
    Resume(index);
    // Its slot is at hand: a first wait on time is known to the next pass without reading it.
    if (at < list.size() && list[at].index == index && list[at].generation == handle.generation())
        list[at].notBefore = NotBefore(s);
    return handle;
}

namespace routine {

bool Stop(RoutineHandle handle) {
    if (!handle.IsRunning()) return false;
    RequestStop(handle.index());
    return true;
}

size_t StopByName(std::string_view name) {
    const uint32_t id = Words().Find(name);
    return StopWhere([&](const Extra& s) { return s.name == id; });
}
size_t StopByName(const Object* owner, std::string_view name) {
    const uint32_t id = Words().Find(name);
    return StopWhere([&](const Extra& s) { return s.owner == owner && s.name == id; });
}
size_t StopByTag(std::string_view tag) {
    const uint32_t id = Words().Find(tag);
    return StopWhere([&](const Extra& s) { return s.tag == id; });
}

size_t StopByOwner(const Object* owner) {
    if (!owner) return 0;
    Scheduler& sc = S();
    size_t stopped = 0;
    uint32_t i = RoutineAccess::Head(owner);
    while (i != kNone) {
        const uint32_t next = sc.slots.extra(i).ownerNext;
        if (!sc.slots[i].stopRequested) ++stopped;
        if (sc.slots[i].running) {
            // Its coroutine is executing: it ends when it next suspends; unlink now
            // so the owner can go away.
            sc.slots[i].stopRequested = true;
            Unlink(i);
        } else {
            Finish(i);
        }
        i = next;
    }
    return stopped;
}

void StopAll() {
    StopWhere([](const Extra&) { return true; });
}

size_t RunningCount() {
    const Scheduler& sc = S();
    size_t n = 0;
    for (uint32_t i = 0; i < sc.slots.size(); ++i) n += sc.slots[i].used && !sc.slots[i].stopRequested;
    return n;
}

size_t CountOwnedBy(const Object* owner) {
    const Scheduler& sc = S();
    size_t n = 0;
    for (uint32_t i = RoutineAccess::Head(owner); i != kNone; i = sc.slots.extra(i).ownerNext)
        n += !sc.slots[i].stopRequested;
    return n;
}

void RunSegment(Segment segment) {
    Scheduler& sc = S();
    auto& list = sc.lists[static_cast<size_t>(segment)];
    // Routines started during the pass already ran their first step.
    const size_t count = list.size();
    const Now now;
    // When many of those passed by have ended, this pass reads every routine and drops them.
    size_t& ended = sc.endedWaiting[static_cast<size_t>(segment)];
    const bool closeAll = ended * 4 > count;
    if (closeAll) ended = 0;
    // The list closes behind the pass: what ended is dropped as it is passed, instead of
    // a second read of every routine afterwards.
    size_t kept = 0;
    constexpr size_t kAhead = 4;
    for (size_t i = 0; i < count; ++i) {
        // Routines' frames lie far apart: ask for one a few steps ahead while this one runs,
        // unless its time shows it will not be resumed (most of a fight's routines wait).
        if (i + kAhead < count && (closeAll || now.time >= list[i + kAhead].notBefore)) {
            const Slot& ahead = sc.slots[list[i + kAhead].index];
            if (ahead.used && ahead.h && MayBeDue(ahead, now)) {
                const auto* frame = static_cast<const char*>(ahead.h.address());
                __builtin_prefetch(frame);
                __builtin_prefetch(frame + 64);
            }
        }
        ListEntry e = list[i];
        // Still waiting on time: kept as it is (an ended one is dropped once its time has come).
        if (!closeAll && now.time < e.notBefore) {
            list[kept++] = e;
            continue;
        }
        if (!Live(e)) continue;
        const Slot& s = sc.slots[e.index];
        if (!s.running && !s.stopRequested && Due(e.index, s, now)) Resume(e.index);
        if (list.size() < count) {  // a world reset in that step closed the list itself
            Compact(list);
            return;
        }
        if (Live(e)) {
            e.notBefore = NotBefore(s);
            list[kept++] = e;
        }
    }
    // Routines started during the pass follow those that stay.
    list.erase(list.begin() + static_cast<ptrdiff_t>(kept), list.begin() + static_cast<ptrdiff_t>(count));
}

void RunEndOfFrame() {
    Scheduler& sc = S();
    const int64_t now = Time::frameCount();
    sc.endOfFrameBegunFor = now;
    std::vector<Entry> due;
    std::erase_if(sc.endOfFrame, [&](const Entry& e) {
        if (!Live(e)) return true;
        const Slot& s = sc.slots[e.index];
        if (s.kind != Wait::Kind::EndOfFrame) return true;
        if (s.frame > now) return false;
        due.push_back(e);
        return true;
    });
    for (const Entry& e : due) {
        if (!Live(e)) continue;
        Slot& s = sc.slots[e.index];
        if (s.running || s.stopRequested || s.kind != Wait::Kind::EndOfFrame) continue;
        Resume(e.index);
    }
}

namespace detail {
void ResetRoutines() {
    Scheduler& sc = S();
    for (uint32_t i = 0; i < sc.slots.size(); ++i)
        if (sc.slots[i].used) RequestStop(i);
    for (auto& list : sc.lists) Compact(list);
    for (size_t& ended : sc.endedWaiting) ended = 0;
    Compact(sc.endOfFrame);
    sc.endOfFrameBegunFor = -1;
}
}  // namespace detail

}  // namespace routine
}  // namespace engine
