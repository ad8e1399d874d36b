#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <new>
#include <numbers>
#include <random>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/frame/Frame.h"
#include "engine/frame/Time.h"
#include "engine/tween/Tween.h"

namespace engine::tween {
namespace detail {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

struct Item {
    double at = 0.0;
    uint32_t child = kNone;  // a tween, or kNone for a callback
    std::function<void()> callback;
    bool reached = false;  // the timeline has been at or past `at`
    double local = 0.0;    // the child's time within its own span (its delay included)
};

// A tween's record: one cache line with what a step reads and writes (`Core`), a line with
// what creation, handles, kills by target and the target lists use (`Meta`), and the closures,
// a delay's clock, a sequence's timeline and a punch's path apart in `Cold`, touched only by
// tweens that have them. Records live in chunks, so a burst of new tweens fills neighbouring
// lines instead of scattered blocks, and a record never moves.
struct Closures {
    Action onComplete;  // first: the one closure most tweens that have any have
    Check alive;        // a target check given by SetTarget
    Getter get;
    Setter set;
    Action onStart, onUpdate;
    std::vector<Item> items;
};

struct ColdFields {
    double lastStart = 0.0;
    double minDuration = 0.0;
    double seqDuration = 0.0;
    double progress = 0.0;  // time into the current loop
    double pos = 0.0;       // timeline position reached so far
    int loop = 0;
    bool fresh = false;  // a loop begins: items at the start position fire too
};

struct alignas(64) Cold : Closures, ColdFields {
    std::vector<float> path;           // waypoint offsets of a punch or shake, `count` floats each
    std::array<float, 4> params = {};  // a punch's, shake's or jump's numbers, set by its creation
};

namespace {
constexpr size_t kMaxBindOps = 4096;
const BindOps* bindOpsTable[kMaxBindOps] = {};
uint16_t bindOpsCount = 1;  // 0 stands for none
}  // namespace

const BindOps* BindOpsOf(uint16_t id) {
    return bindOpsTable[id];
}

struct alignas(64) Meta {
    uint64_t serial = 0;  // creation order: the order of the active list
    const void* targetKey = nullptr;
    uint32_t self = 0;
    uint32_t generation = 1;
    // Neighbours among the live tweens of the same target key, oldest first.
    uint32_t prevOfTarget = kNone;
    uint32_t nextOfTarget = kNone;
    float delay = 0.0f;
    float from3 = 0.0f;  // the fourth value of a colour, beyond the three a step line holds
    float to3 = 0.0f;
    double delayElapsed = 0.0;  // only once a delay was set
    bool listed = false;        // in its target's list
    bool hasComplete = false;   // read when it ends
    bool hasGet = false;        // a getter or setter of its own (not bound)
    bool childCompleted = false;
    bool completing = false;  // a kill with completion is running its callbacks
};
static_assert(sizeof(Meta) == 64, "a record's second part is one cache line");

struct alignas(64) Core {
    double elapsed = 0.0;
    alignas(8) unsigned char bindRoom[Binding::kRoom];  // the bound target, if `bindOps`
    int loops = 1;
    // A value tween's first three values (the fourth lies in Meta). A hop: x from from[0] to
    // to[0]; y to the peak from[1] from where the rise starts, then to the ground to[1] from
    // where the fall starts (to[2] holds either start); the fall's clock takes from[1..2]
    // once the rise is done.
    float from[3] = {};
    float to[3] = {};
    float duration = 0.0f;
    Kind kind = Kind::Value;  // whole bytes where every step compares them
    uint8_t ease = static_cast<uint8_t>(Ease::OutQuad);
    uint16_t bindOps = 0;  // the bound target's operations (0: none)
    uint8_t count : 3 = 0;
    bool live : 1 = false;
    bool nested : 1 = false;
    bool unscaled : 1 = false;
    bool started : 1 = false;
    bool targetGone : 1 = false;  // nested: keeps time but no longer writes
    bool yoyo : 1 = false;
    // Which closures are set, so that neither a step nor a sweep reads a line of one that is
    // not there. A sequence's timeline and a punch's or shake's path go by `kind`.
    bool hasAlive : 1 = false;
    bool hasUpdate : 1 = false;
    bool hasStart : 1 = false;
    bool shortWay : 1 = false;    // angles: read at the start
    bool boundAlive : 1 = false;  // the target check is the binding's
    bool hasDelay : 1 = false;    // a delay was set once: its clock runs in `Meta`
    // A hop's legs: x runs on `elapsed`; y rises on it too, then falls on a clock of its own.
    bool hopRising : 1 = false;
    bool hopRiseDone : 1 = false;
    bool hopFalling : 1 = false;
    bool hopFallDone : 1 = false;
    bool hopXDone : 1 = false;
    uint32_t riseEase : 5 = 0;  // a hop's eases of its rise and its fall
    uint32_t fallEase : 5 = 0;

    const BindOps* Bound() const { return bindOpsTable[bindOps]; }
    void* BoundRoom() { return bindRoom; }
};
static_assert(sizeof(Core) == 64, "what a step touches is one cache line");
static_assert(static_cast<int32_t>(Ease::InOutElastic) < 32, "a hop's eases fit in five bits");

// A chunk's records lie in one aligned block whose first line says where their other parts
// are, so a record finds them from its own address.
struct ChunkRest;
constexpr uint32_t kChunkShift = 6;
constexpr uint32_t kPerChunk = (1u << kChunkShift) - 1;  // slot 0 of each chunk's indices is its head
struct alignas(64) ChunkHead {
    std::unique_ptr<ChunkRest> rest;
};
struct alignas(4096) Chunk {
    ChunkHead head;
    Core cores[kPerChunk];
};
static_assert(sizeof(Chunk) == 4096, "a chunk is its head and its records");
struct ChunkRest {
    Meta metas[kPerChunk];
    Cold colds[kPerChunk];
};

inline Chunk* ChunkOf(const Core* c) {
    return reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(c) & ~uintptr_t{alignof(Chunk) - 1});
}
inline Meta* MetaOf(const Core* c) {
    Chunk* chunk = ChunkOf(c);
    return &chunk->head.rest->metas[c - chunk->cores];
}
inline Cold* ColdOf(const Core* c) {
    Chunk* chunk = ChunkOf(c);
    return &chunk->head.rest->colds[c - chunk->cores];
}

// An ease as a record keeps it: a value past the known curves evaluates as linear, so it is kept as linear.
inline uint8_t StoredEase(Ease ease) {
    const auto v = static_cast<int32_t>(ease);
    return v >= 0 && v <= static_cast<int32_t>(Ease::InOutElastic) ? static_cast<uint8_t>(v) : 0;
}

inline bool HasParams(Kind kind) {
    return kind == Kind::Punch || kind == Kind::Shake || kind == Kind::Jump;
}
}  // namespace detail

namespace detail {

uint16_t NumberBindOps(const BindOps* ops) {
    if (bindOpsCount >= kMaxBindOps) {
        log::Exception("tween: more kinds of bound targets than " + std::to_string(kMaxBindOps));
        std::terminate();
    }
    bindOpsTable[bindOpsCount] = ops;
    return bindOpsCount++;
}
}  // namespace detail

using detail::Core;
using detail::Item;
using detail::kNone;
using detail::Meta;

namespace {

// Target key -> the first and last live tween of that key. Open addressing with linear
// probing and backward-shift removal: no allocation once grown to the scene.
class TargetTable {
public:
    struct Ends {
        uint32_t first = kNone;
        uint32_t last = kNone;
    };

    Ends* Find(const void* key) {
        if (_slots.empty() || !key) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & _mask) {
            if (!_slots[i].key) return nullptr;
            if (_slots[i].key == key) return &_slots[i].ends;
        }
    }
    Ends& Insert(const void* key) {
        if (Ends* e = Find(key)) return *e;
        if ((_count + 1) * 4 > _slots.size() * 3) Grow();
        size_t i = Home(key);
        while (_slots[i].key) i = (i + 1) & _mask;
        _slots[i].key = key;
        _slots[i].ends = {};
        ++_count;
        return _slots[i].ends;
    }
    void Erase(const void* key) {
        if (_slots.empty() || !key) return;
        size_t i = Home(key);
        while (_slots[i].key != key) {
            if (!_slots[i].key) return;
            i = (i + 1) & _mask;
        }
        // Moves later entries of the same run back into the hole.
        for (size_t j = (i + 1) & _mask; _slots[j].key; j = (j + 1) & _mask) {
            const size_t home = Home(_slots[j].key);
            if (((j - home) & _mask) >= ((j - i) & _mask)) {
                _slots[i] = _slots[j];
                i = j;
            }
        }
        _slots[i] = {};
        --_count;
    }
    void Clear() {
        std::fill(_slots.begin(), _slots.end(), Slot{});
        _count = 0;
    }

private:
    struct Slot {
        const void* key = nullptr;
        Ends ends;
    };
    size_t Home(const void* key) const {
        auto h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        return static_cast<size_t>(h) & _mask;
    }
    void Grow() {
        std::vector<Slot> old;
        old.swap(_slots);
        _slots.assign(std::max<size_t>(64, old.size() * 2), Slot{});
        _mask = _slots.size() - 1;
        _count = 0;
        for (const Slot& slot : old)
            if (slot.key) Insert(slot.key) = slot.ends;
    }

    std::vector<Slot> _slots;
    size_t _mask = 0;
    size_t _count = 0;
};

}  // namespace

struct Engine::State {
    std::string name;
    std::vector<std::unique_ptr<detail::Chunk>> chunks;
    uint32_t size = 0;  // records made so far
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> active;  // top-level tweens and sequences, oldest first
    std::vector<uint32_t> dead;
    std::vector<detail::Closures> released;  // Sweep's holding list, kept so a sweep allocates nothing
    // Released slots still listed in `active`; they are reused once the list is compacted.
    std::vector<uint32_t> unlisted;
    bool activeStale = false;  // `active` lists dead or nested entries
    TargetTable byTarget;
    std::vector<uint32_t> killScratch;  // a kill by target's snapshot, a stack for nested kills
    uint64_t nextSerial = 1;
    int live = 0;
    int limit = 0;
    Ease defaultEase = Ease::OutQuad;
    bool updating = false;
    bool sweeping = false;
    int callDepth = 0;
    bool compact = false;
    std::mt19937 random{0x5eed};

    Core* At(uint32_t index) {
        return &chunks[index >> detail::kChunkShift]->cores[(index & detail::kPerChunk) - 1];
    }
    static Meta* M(const Core* c) { return detail::MetaOf(c); }
    Meta* MetaAt(uint32_t index) {
        return &chunks[index >> detail::kChunkShift]->head.rest->metas[(index & detail::kPerChunk) - 1];
    }

    uint32_t Allocate() {
        uint32_t index;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
        } else {
            index = size++;
            if ((index & detail::kPerChunk) == 0) {  // a new chunk; its first index is its head's
                auto& chunk = chunks.emplace_back(std::make_unique<detail::Chunk>());
                chunk->head.rest = std::make_unique<detail::ChunkRest>();
                for (uint32_t k = 0; k < detail::kPerChunk; ++k)
                    chunk->head.rest->metas[k].self = index + 1 + k;
                index = size++;
            }
        }
        Core* c = At(index);
        c->live = true;
        MetaAt(index)->serial = nextSerial++;
        ++live;
        // Tweens come in bursts (a shower of drops starts hundreds): the record the next
        // one gets is fetched now, while this one is filled in, not when it is written.
        if (!freeSlots.empty()) {
            __builtin_prefetch(At(freeSlots.back()), 1);
            __builtin_prefetch(MetaAt(freeSlots.back()), 1);
        }
        return index;
    }

    // Lists `c` under `key` in creation order: at the end, unless it is older than the last.
    void LinkTarget(Core* c, const void* key) {
        UnlinkTarget(c);
        Meta* m = M(c);
        m->targetKey = key;
        if (!key) return;
        m->listed = true;
        TargetTable::Ends& ends = byTarget.Insert(key);
        uint32_t after = ends.last;
        while (after != kNone && MetaAt(after)->serial > m->serial) after = MetaAt(after)->prevOfTarget;
        m->prevOfTarget = after;
        m->nextOfTarget = after == kNone ? ends.first : MetaAt(after)->nextOfTarget;
        if (after == kNone)
            ends.first = m->self;
        else
            MetaAt(after)->nextOfTarget = m->self;
        if (m->nextOfTarget == kNone)
            ends.last = m->self;
        else
            MetaAt(m->nextOfTarget)->prevOfTarget = m->self;
    }

    void UnlinkTarget(Core* c) {
        Meta* m = M(c);
        if (!m->listed) return;
        m->listed = false;
        TargetTable::Ends* ends = byTarget.Find(m->targetKey);
        if (ends) {
            if (m->prevOfTarget == kNone)
                ends->first = m->nextOfTarget;
            else
                MetaAt(m->prevOfTarget)->nextOfTarget = m->nextOfTarget;
            if (m->nextOfTarget == kNone)
                ends->last = m->prevOfTarget;
            else
                MetaAt(m->nextOfTarget)->prevOfTarget = m->prevOfTarget;
            if (ends->first == kNone) byTarget.Erase(m->targetKey);
        }
        m->prevOfTarget = m->nextOfTarget = kNone;
    }

    void MarkDead(Core* c) {
        if (!c->live) return;
        c->live = false;
        --live;
        UnlinkTarget(c);
        dead.push_back(M(c)->self);
        compact = true;
        activeStale = true;
        if (c->kind == detail::Kind::Sequence)
            for (auto& item : ColdOf(c)->items)
                if (item.child != kNone) MarkDead(At(item.child));
    }

    // The binding's operations on the record's room.
    static bool BoundAlive(Core* c) { return c->Bound()->alive(c->BoundRoom()); }
    static void BoundRead(Core* c, float* out) { c->Bound()->read(c->BoundRoom(), out); }
    static void BoundWrite(Core* c, const float* in) { c->Bound()->write(c->BoundRoom(), in); }

    // A value tween's values, the fourth from Meta.
    static void LoadValues(Core* c, float* from, float* to) {
        for (int k = 0; k < 3; ++k) from[k] = c->from[k], to[k] = c->to[k];
        if (c->count > 3) {
            from[3] = M(c)->from3;
            to[3] = M(c)->to3;
        } else {
            from[3] = to[3] = 0.0f;
        }
    }
    static void StoreFrom(Core* c, const float* from) {
        for (int k = 0; k < 3; ++k) c->from[k] = from[k];
        if (c->count > 3) M(c)->from3 = from[3];
    }
    static void StoreTo(Core* c, const float* to) {
        for (int k = 0; k < 3; ++k) c->to[k] = to[k];
        if (c->count > 3) M(c)->to3 = to[3];
    }

    // Frees what was killed. Waits while any callback runs, as a callback's own
    // closure must outlive its call. The active list is walked only by a frame's sweep
    // (`full`), or once the released slots reach half of it, so that a kill costs no walk.
    void Sweep(bool full = false) {
        if (updating || sweeping || callDepth > 0) return;
        if (!compact && !(full && activeStale)) return;
        sweeping = true;
        released.reserve(dead.size());
        for (uint32_t index : dead) {
            Core* c = At(index);
            Meta* m = M(c);
            detail::Cold* cold = detail::ColdOf(c);
            const bool ownAlive = c->hasAlive && !c->boundAlive;
            const bool sequence = c->kind == detail::Kind::Sequence;
            if (ownAlive || m->hasGet || c->hasStart || c->hasUpdate || m->hasComplete || sequence) {
                // Moved from, the closures are empty and the items too.
                detail::Closures& r = released.emplace_back();
                if (ownAlive) r.alive = std::move(cold->alive);
                if (m->hasGet) {
                    r.get = std::move(cold->get);
                    r.set = std::move(cold->set);
                }
                if (c->hasStart) r.onStart = std::move(cold->onStart);
                if (c->hasUpdate) r.onUpdate = std::move(cold->onUpdate);
                if (m->hasComplete) r.onComplete = std::move(cold->onComplete);
                if (sequence) {
                    r.items = std::move(cold->items);
                    cold->items.clear();
                    static_cast<detail::ColdFields&>(*cold) = detail::ColdFields{};
                }
            }
            if (c->kind == detail::Kind::Punch || c->kind == detail::Kind::Shake)
                cold->path.clear();  // keeps its room
            if (c->bindOps) c->Bound()->life.destroy(c->BoundRoom());
            *c = Core{};
            const uint32_t generation = m->generation + 1;
            *m = Meta{};
            m->self = index;
            m->generation = generation;
            unlisted.push_back(index);
        }
        dead.clear();
        compact = false;
        if (activeStale && (full || unlisted.size() * 2 >= active.size())) {
            std::erase_if(active, [this](uint32_t i) { return !At(i)->live || At(i)->nested; });
            freeSlots.insert(freeSlots.end(), unlisted.begin(), unlisted.end());
            unlisted.clear();
            activeStale = false;
        }
        released.clear();  // closures die here; they may not start tweens of their own
        sweeping = false;
    }

    // Runs user code for `c`; an escaped exception is logged and ends that tween only.
    template <class Fn>
    bool Guarded(Core* c, const char* what, Fn&& fn) {
        ++callDepth;
        try {
            fn();
        } catch (const std::exception& e) {
            log::Exception(std::string("tween: ") + what + " threw: " + e.what());
            MarkDead(c);
        } catch (...) {
            log::Exception(std::string("tween: ") + what + " threw");
            MarkDead(c);
        }
        --callDepth;
        return c->live;
    }

    template <class Fn>
    bool Invoke(Core* c, const Fn& fn) {
        if (!fn) return c->live;
        return Guarded(c, "a callback", fn);
    }

    bool InvokeUpdate(Core* c) {
        return c->hasUpdate ? Guarded(c, "a callback", ColdOf(c)->onUpdate) : c->live;
    }
    bool InvokeComplete(Core* c) {
        return M(c)->hasComplete ? Guarded(c, "a callback", ColdOf(c)->onComplete) : c->live;
    }

    bool TargetAlive(Core* c) {
        if (!c->hasAlive) return true;
        bool ok = false;
        ++callDepth;
        try {
            ok = c->boundAlive ? BoundAlive(c) : ColdOf(c)->alive();
        } catch (...) {
            ok = false;
        }
        --callDepth;
        return ok;
    }

    // A target that is gone stops a top-level tween and silences a nested one.
    bool CheckTarget(Core* c) {
        if (c->targetGone) return false;
        if (TargetAlive(c)) return true;
        c->targetGone = true;
        if (!c->nested) MarkDead(c);
        return false;
    }

    bool IsValueKind(const Core* c) const {
        return c->kind != detail::Kind::Call && c->kind != detail::Kind::Sequence;
    }

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }

    void BuildPath(Core* c) {
        int n = c->count;
        const std::array<float, 4>& params = ColdOf(c)->params;
        float from[4], to[4];
        LoadValues(c, from, to);
        int segments = std::max(2, static_cast<int>(params[0] * c->duration));
        ColdOf(c)->path.assign(static_cast<size_t>((segments + 1) * n), 0.0f);
        float angle = Uniform(0.0f, 360.0f);
        for (int i = 1; i < segments; ++i) {
            float decay = static_cast<float>(segments - i) / static_cast<float>(segments);
            float* w = &ColdOf(c)->path[static_cast<size_t>(i * n)];
            if (c->kind == detail::Kind::Punch) {
                float side = (i % 2 == 1) ? 1.0f : -params[1];
                for (int k = 0; k < n; ++k) w[k] = to[k] * side * decay;
                continue;
            }
            float randomness = std::clamp(params[1], 0.0f, 180.0f);
            if (i > 1) angle += 180.0f + Uniform(-randomness, randomness);
            float fade = params[2] != 0.0f ? decay : 1.0f;
            float radians = angle * std::numbers::pi_v<float> / 180.0f;
            float dir[4] = {std::cos(radians), std::sin(radians), Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f)};
            if (n == 1) dir[0] = ((i % 2 == 1) ? 1.0f : -1.0f) * (1.0f - Uniform(0.0f, randomness / 180.0f));
            for (int k = 0; k < n; ++k) w[k] = to[k] * dir[k] * fade;
        }
    }

    bool Start(Core* c) {
        c->started = true;
        if (c->kind == detail::Kind::Sequence) {
            ColdOf(c)->seqDuration = SequenceDuration(c);
            ColdOf(c)->loop = 0;
            ColdOf(c)->progress = 0.0;
            ColdOf(c)->pos = 0.0;
            ColdOf(c)->fresh = true;
        } else if (IsValueKind(c) && (c->bindOps || ColdOf(c)->get) && CheckTarget(c)) {
            ++callDepth;
            try {
                // Up to three values are read in place. A colour's fourth goes to Meta; a hop
                // keeps only x, as y is read where each of its legs starts.
                const bool inPlace = c->count <= 3 && c->kind != detail::Kind::Hop;
                float from[4];
                float* out = inPlace ? c->from : from;
                if (c->bindOps)
                    BoundRead(c, out);
                else
                    ColdOf(c)->get(out);
                if (c->kind == detail::Kind::Hop)
                    c->from[0] = from[0];
                else if (!inPlace)
                    StoreFrom(c, from);
            } catch (const std::exception& e) {
                log::Exception("tween: reading the start value threw: " + std::string(e.what()));
                MarkDead(c);
            } catch (...) {
                log::Exception("tween: reading the start value threw");
                MarkDead(c);
            }
            --callDepth;
            if (!c->live) return false;
            if (c->kind == detail::Kind::Punch || c->kind == detail::Kind::Shake) BuildPath(c);
            if (c->shortWay) {
                float from[4], to[4];
                LoadValues(c, from, to);
                for (int k = 0; k < c->count; ++k) {
                    float turn = std::fmod(to[k] - from[k], 360.0f);
                    if (turn > 180.0f) turn -= 360.0f;
                    if (turn < -180.0f) turn += 360.0f;
                    to[k] = from[k] + turn;
                }
                StoreTo(c, to);
            }
        }
        if (!c->live) return false;
        return c->hasStart ? Guarded(c, "a callback", ColdOf(c)->onStart) : true;
    }

    static double ChildSpan(const Core* c) {
        return static_cast<double>(M(c)->delay) + static_cast<double>(c->duration) * std::max(1, c->loops);
    }

    double SequenceDuration(Core* seq) {
        double end = ColdOf(seq)->minDuration;
        for (const auto& item : ColdOf(seq)->items)
            end = std::max(end, item.at + (item.child != kNone ? ChildSpan(At(item.child)) : 0.0));
        return end;
    }

    // The linear progress within its loop of a tween of `d` seconds a loop, `t` seconds
    // after its start. With `loopEnd` the end of the loop that holds t.
    static float Progress(double d, int loops, bool yoyo, double t, bool loopEnd) {
        int loopIndex = 0;
        double frac = 1.0;
        if (d > 0.0) {
            if (loops >= 0 && t >= d * loops) {
                loopIndex = std::max(0, loops - 1);
            } else {
                loopIndex = static_cast<int>(std::floor(t / d));
                frac = (t - loopIndex * d) / d;
                // Exactly on a loop boundary the loop just finished shows its end.
                if (loopEnd || (frac == 0.0 && loopIndex > 0)) {
                    if (frac == 0.0 && loopIndex > 0 && !loopEnd) --loopIndex;
                    frac = 1.0;
                }
            }
        } else if (loops > 0) {
            loopIndex = loops - 1;
        }
        bool backward = yoyo && (loopIndex % 2 == 1);
        return static_cast<float>(backward ? 1.0 - frac : frac);
    }

    // One leg of a hop: a single loop from `a` to `b`.
    static float Leg(float a, float b, Ease ease, double d, double t) {
        return a + (b - a) * Evaluate(ease, Progress(d, 1, false, t, false));
    }

    // Writes the value of a tween `t` seconds after its start (delay excluded). With
    // `loopEnd` the value at the end of the loop that holds t.
    bool Apply(Core* c, double t, bool loopEnd = false) {
        if (!IsValueKind(c)) return c->live;
        float e = Evaluate(static_cast<Ease>(c->ease), Progress(c->duration, c->loops, c->yoyo, t, loopEnd));
        float v[4] = {};
        const int n = c->count;
        // Up to three values are read in place; a colour's are gathered with its fourth.
        const float* from = c->from;
        const float* to = c->to;
        float from4[4], to4[4];
        if (n > 3) {
            LoadValues(c, from4, to4);
            from = from4;
            to = to4;
        }
        switch (c->kind) {
            case detail::Kind::Value:
            case detail::Kind::Jump:
                for (int k = 0; k < n; ++k) v[k] = from[k] + (to[k] - from[k]) * e;
                if (c->kind == detail::Kind::Jump) {
                    const std::array<float, 4>& params = ColdOf(c)->params;
                    float hops = e * params[1];
                    float f = hops - std::floor(hops);
                    if (e >= 1.0f || e <= 0.0f) f = 0.0f;
                    v[1] += params[0] * 4.0f * f * (1.0f - f);
                }
                break;
            case detail::Kind::Punch:
            case detail::Kind::Shake: {
                int segments = static_cast<int>(ColdOf(c)->path.size()) / std::max(1, n) - 1;
                float x = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(segments);
                int i = std::min(segments - 1, static_cast<int>(x));
                float local = x - static_cast<float>(i);
                for (int k = 0; k < n; ++k) {
                    float a = ColdOf(c)->path[static_cast<size_t>(i * n + k)];
                    float b = ColdOf(c)->path[static_cast<size_t>((i + 1) * n + k)];
                    v[k] = from[k] + a + (b - a) * local;
                }
                break;
            }
            default:
                break;
        }
        if (c->bindOps) {
            if (!CheckTarget(c)) return c->live;
            return Guarded(c, "writing the value", [&] { BoundWrite(c, v); });
        }
        if (!ColdOf(c)->set || !CheckTarget(c)) return c->live;
        return Guarded(c, "writing the value", [&] { ColdOf(c)->set(v); });
    }

    void Complete(Core* c) {
        MarkDead(c);
        InvokeComplete(c);
    }

    bool AdvanceTween(Core* c, double dt, bool toEnd) {
        double d = c->duration;
        bool finished = toEnd || d <= 0.0 || (c->loops >= 0 && c->elapsed + dt >= d * c->loops);
        bool loopEnd = false;
        if (toEnd) {
            if (c->loops >= 0 || d <= 0.0) {
                c->elapsed = std::max(0.0, d) * std::max(1, c->loops);
            } else {
                loopEnd = true;  // endless: the end of the loop it is in
            }
        } else {
            c->elapsed += dt;
        }
        if (!Apply(c, c->elapsed, loopEnd)) return false;
        if (!InvokeUpdate(c)) return false;
        if (finished) Complete(c);
        return true;
    }

    static double FallClock(const Core* c) {
        double t;
        std::memcpy(&t, &c->from[1], sizeof t);
        return t;
    }
    static void SetFallClock(Core* c, double t) { std::memcpy(&c->from[1], &t, sizeof t); }

    // Writes a hop's x (`which` 0) or y (1), each on its own, so that each write sees the last.
    bool WriteHop(Core* c, int which, float value) {
        if (!CheckTarget(c)) return c->live;
        const float v[4] = {value, static_cast<float>(which), 0.0f, 0.0f};
        return Guarded(c, "writing the value", [&] { BoundWrite(c, v); });
    }
    // Reads a hop's y where its rise or its fall starts.
    bool ReadHopY(Core* c, float& y) {
        if (!CheckTarget(c)) return c->live;
        float v[4] = {};
        if (!Guarded(c, "reading the start value", [&] { BoundRead(c, v); })) return false;
        y = v[1];
        return true;
    }

    // x on the record's clock over the whole duration; y rises on the same clock over the
    // first half, then falls over the second half on a clock of its own, which starts on the
    // step after the rise ended, from where the rise left it. With `toEnd` all legs end now.
    bool AdvanceHop(Core* c, double dt, bool toEnd) {
        const double d = c->duration;
        const double half = static_cast<double>(c->duration * 0.5f);
        bool xEnds = false;
        bool riseEnds = false;
        if (!c->hopXDone) xEnds = toEnd || d <= 0.0 || c->elapsed + dt >= d;
        if (!c->hopRiseDone) riseEnds = toEnd || half <= 0.0 || c->elapsed + dt >= half;
        if (!toEnd && (!c->hopXDone || !c->hopRiseDone)) c->elapsed += dt;
        if (!c->hopXDone) {
            if (!WriteHop(c, 0,
                          Leg(c->from[0], c->to[0], static_cast<Ease>(c->ease), d,
                              toEnd ? std::max(0.0, d) : c->elapsed)))
                return false;
            c->hopXDone = xEnds;
        }
        const bool fallWaits = !c->hopRiseDone && !toEnd;  // a rise ending now falls from the next step
        if (!c->hopRiseDone) {
            if (!c->hopRising) {
                c->hopRising = true;
                if (!ReadHopY(c, c->to[2])) return false;
            }
            const double t = toEnd ? std::max(0.0, half) : c->elapsed;
            if (!WriteHop(c, 1, Leg(c->to[2], c->from[1], static_cast<Ease>(c->riseEase), half, t)))
                return false;
            c->hopRiseDone = riseEnds;
        }
        if (c->hopRiseDone && !c->hopFallDone && !fallWaits) {
            if (!c->hopFalling) {
                c->hopFalling = true;
                SetFallClock(c, 0.0);
                if (!ReadHopY(c, c->to[2])) return false;
            }
            const double clock = FallClock(c);
            const bool fallEnds = toEnd || half <= 0.0 || clock + dt >= half;
            const double t = toEnd ? std::max(0.0, half) : clock + dt;
            SetFallClock(c, t);
            if (!WriteHop(c, 1, Leg(c->to[2], c->to[1], static_cast<Ease>(c->fallEase), half, t)))
                return false;
            c->hopFallDone = fallEnds;
        }
        if (!InvokeUpdate(c)) return false;
        if (c->hopXDone && c->hopFallDone) Complete(c);
        return true;
    }

    void ChildGoto(Item& item, double pos, bool forward) {
        Core* ch = At(item.child);
        if (!ch->live) return;
        double span = ChildSpan(ch);
        double lt = pos >= item.at + span ? span : std::clamp(pos - item.at, 0.0, span);
        if (forward) {
            if (pos < item.at) return;
            if (item.reached && lt == item.local) return;
            item.reached = true;
        } else {
            if (!item.reached) return;
            if (pos < item.at) {
                item.reached = false;
                lt = 0.0;
            } else if (lt == item.local) {
                return;
            }
        }
        item.local = lt;
        double inner = lt - M(ch)->delay;
        if (inner < 0.0 || (!forward && !item.reached)) {
            if (ch->started) Apply(ch, 0.0);
            M(ch)->childCompleted = false;
            return;
        }
        if (!ch->started && !Start(ch)) return;
        double innerSpan = span - M(ch)->delay;
        if (lt == span) inner = innerSpan;
        if (!Apply(ch, inner)) return;
        if (!InvokeUpdate(ch)) return;
        if (inner >= innerSpan) {
            if (!M(ch)->childCompleted) {
                M(ch)->childCompleted = true;
                InvokeComplete(ch);
            }
        } else {
            M(ch)->childCompleted = false;
        }
    }

    // Where items begin or end strictly between a and b, in the direction of travel, then b.
    std::vector<double> Breakpoints(Core* seq, double a, double b) {
        std::vector<double> points;
        double lo = std::min(a, b), hi = std::max(a, b);
        auto add = [&](double x) {
            if (x > lo && x < hi) points.push_back(x);
        };
        for (const Item& item : ColdOf(seq)->items) {
            add(item.at);
            if (item.child != kNone) add(item.at + ChildSpan(At(item.child)));
        }
        if (b >= a)
            std::sort(points.begin(), points.end());
        else
            std::sort(points.begin(), points.end(), std::greater<>());
        points.erase(std::unique(points.begin(), points.end()), points.end());
        points.push_back(b);
        return points;
    }

    // Items that begin at `q`: callbacks fire and tweens start, in the order they were added.
    bool Arrive(Core* seq, double q) {
        for (size_t i = 0; i < ColdOf(seq)->items.size() && seq->live; ++i) {
            Item& item = ColdOf(seq)->items[i];
            if (item.at != q) continue;
            if (item.child == kNone)
                Invoke(seq, item.callback);
            else
                ChildGoto(item, q, true);
        }
        return seq->live;
    }

    // Moves the timeline of `seq` from position a to b. The step is cut where items
    // begin or end, so everything fires in time order however long the frame; at
    // one moment tweens that end come before callbacks and tweens that begin.
    bool RunTimeline(Core* seq, double a, double b, bool inclusive) {
        auto& items = ColdOf(seq)->items;
        if (b >= a) {
            if (inclusive && !Arrive(seq, a)) return false;
            if (b == a) return seq->live;
            for (double q : Breakpoints(seq, a, b)) {
                for (size_t i = 0; i < items.size() && seq->live; ++i)
                    if (items[i].child != kNone && items[i].at < q) ChildGoto(items[i], q, true);
                if (!seq->live || !Arrive(seq, q)) return false;
            }
            return seq->live;
        }
        double p = a;
        for (double q : Breakpoints(seq, a, b)) {
            for (size_t i = items.size(); i-- > 0 && seq->live;) {
                Item& item = items[i];
                if (item.child == kNone) {
                    if (q <= item.at && item.at < p) Invoke(seq, item.callback);
                } else {
                    ChildGoto(item, q, false);
                }
            }
            if (!seq->live) return false;
            p = q;
        }
        return seq->live;
    }

    void Rewind(Core* seq) {
        for (size_t i = ColdOf(seq)->items.size(); i-- > 0;) {
            Item& item = ColdOf(seq)->items[i];
            if (item.child != kNone && item.reached) {
                Core* ch = At(item.child);
                if (ch->live && ch->started) Apply(ch, 0.0);
                M(ch)->childCompleted = false;
            }
            item.reached = false;
            item.local = 0.0;
        }
    }

    bool AdvanceSequence(Core* seq, double dt, bool toEnd) {
        double d = ColdOf(seq)->seqDuration;
        double remaining = dt;
        bool finished = false;
        seq->elapsed += dt;
        if (toEnd) {
            remaining = seq->loops >= 0 ? d * (seq->loops - ColdOf(seq)->loop) - ColdOf(seq)->progress
                                        : d - ColdOf(seq)->progress;
            remaining = std::max(0.0, remaining);
        }
        while (true) {
            if (d <= 0.0) {
                if (!RunTimeline(seq, 0.0, 0.0, true)) return false;
                finished = true;
                break;
            }
            double room = d - ColdOf(seq)->progress;
            bool reachesEnd = remaining >= room;
            if (reachesEnd) {
                ColdOf(seq)->progress = d;
                remaining -= room;
            } else {
                ColdOf(seq)->progress += remaining;
                remaining = 0.0;
            }
            bool backward = seq->yoyo && (ColdOf(seq)->loop % 2 == 1);
            double e = ColdOf(seq)->progress / d;
            if (seq->ease != static_cast<uint8_t>(Ease::Linear))
                e = Evaluate(static_cast<Ease>(seq->ease), static_cast<float>(e));
            if (reachesEnd) e = 1.0;
            double next = backward ? d * (1.0 - e) : d * e;
            if (!RunTimeline(seq, ColdOf(seq)->pos, next, ColdOf(seq)->fresh)) return false;
            ColdOf(seq)->pos = next;
            ColdOf(seq)->fresh = false;
            if (!reachesEnd) break;
            bool lastLoop = seq->loops >= 0 && ColdOf(seq)->loop + 1 >= seq->loops;
            if (lastLoop || (toEnd && seq->loops < 0)) {
                finished = true;
                break;
            }
            ++ColdOf(seq)->loop;
            ColdOf(seq)->progress = 0.0;
            if (!seq->yoyo) {
                Rewind(seq);
                ColdOf(seq)->pos = 0.0;
                ColdOf(seq)->fresh = true;
            }
            if (remaining <= 0.0) break;
        }
        if (!InvokeUpdate(seq)) return false;
        if (finished) Complete(seq);
        return true;
    }

    void Step(Core* c, double dt) {
        if (!c->live) return;
        if (!TargetAlive(c)) {
            MarkDead(c);
            return;
        }
        if (!c->started) {
            // Without a delay the wait ends at once and the step keeps its whole delta.
            if (c->hasDelay) {
                Meta* m = M(c);
                double& waited = m->delayElapsed;
                waited += dt;
                if (waited < m->delay) return;
                dt = waited - m->delay;
            }
            if (!Start(c)) return;
        }
        if (c->kind == detail::Kind::Sequence)
            AdvanceSequence(c, dt, false);
        else if (c->kind == detail::Kind::Hop)
            AdvanceHop(c, dt, false);
        else
            AdvanceTween(c, dt, false);
    }

    // Kill with completion: jump to the end, fire the update and complete callbacks.
    void CompleteNow(Core* c) {
        if (!c->live || M(c)->completing) return;
        M(c)->completing = true;
        if (!TargetAlive(c)) {
            MarkDead(c);
            return;
        }
        if (!c->started && !Start(c)) return;
        if (c->kind == detail::Kind::Sequence)
            AdvanceSequence(c, 0.0, true);
        else if (c->kind == detail::Kind::Hop)
            AdvanceHop(c, 0.0, true);
        else
            AdvanceTween(c, 0.0, true);
    }

    // Kills, oldest first, the top-level tweens that `match` picks of those running now;
    // tweens that completion callbacks start meanwhile are left alone.
    template <class Match>
    int KillWhere(Match match, bool complete) {
        int killed = 0;
        size_t n = active.size();
        for (size_t i = 0; i < n; ++i) {
            Core* c = At(active[i]);
            if (!c->live || c->nested || !match(c)) continue;
            ++killed;
            if (complete)
                CompleteNow(c);
            else
                MarkDead(c);
        }
        Sweep();
        return killed;
    }

    void Drop() {
        std::vector<std::unique_ptr<detail::Chunk>> old;
        old.swap(chunks);
        size = 0;
        freeSlots.clear();
        active.clear();
        dead.clear();
        unlisted.clear();
        byTarget.Clear();
        killScratch.clear();
        live = 0;
        compact = false;
        activeStale = false;
        // A record's bound target lives in its room: what a record that was never swept still
        // holds goes with it. The closures go with their chunks.
        for (auto& chunk : old)
            for (Core& c : chunk->cores)
                if (c.bindOps) {
                    const detail::BindOps* ops = c.Bound();
                    c.bindOps = 0;
                    ops->life.destroy(c.BoundRoom());
                }
        old.clear();
    }
};

namespace {

void RegisterResets() {
    static bool done = false;
    if (done) return;
    done = true;
    world::RegisterReset("tween", [] {
        Main().Reset();
        Light().Reset();
    });
    // After the components' updates and routines, as the game's tweens are started there.
    frame::RegisterSystem("tween", frame::Phase::AfterUpdate, [] {
        float scaled = Time::deltaTime();
        float unscaled = Time::unscaledDeltaTime();
        Main().Update(scaled, unscaled);
        Light().Update(scaled, unscaled);
    });
}

}  // namespace

Engine::Engine(std::string name) : _s(std::make_unique<State>()) {
    _s->name = std::move(name);
}
Engine::~Engine() = default;

Engine& Main() {
    static Engine engine("main");
    RegisterResets();
    return engine;
}

Engine& Light() {
    static Engine engine("light");
    RegisterResets();
    return engine;
}

// A new record with its plain fields set, or none past the limit.
Core* Engine::NewRecord(Kind kind, int count, const float* values, float duration,
                        std::array<float, 4> params) {
    State& s = *_s;
    if (s.limit > 0 && s.live >= s.limit) {
        log::Error("tween engine " + s.name + ": the limit of " + std::to_string(s.limit) +
                   " simultaneous tweens is reached; the new tween is refused");
        return nullptr;
    }
    uint32_t index = s.Allocate();
    Core* c = s.At(index);
    c->kind = kind;
    c->count = static_cast<uint8_t>(count);
    if (values) {
        for (int k = 0; k < count && k < 3; ++k) c->to[k] = values[k];
        if (count > 3) detail::MetaOf(c)->to3 = values[3];
    }
    c->duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    if (detail::HasParams(kind)) detail::ColdOf(c)->params = params;
    c->ease = detail::StoredEase(kind == Kind::Sequence ? Ease::Linear : s.defaultEase);
    s.active.push_back(index);
    return c;
}

Tween Engine::AddTween(Kind kind, int count, detail::Getter getter, detail::Setter setter,
                       const float* values, float duration, std::array<float, 4> params) {
    Core* c = NewRecord(kind, count, values, duration, params);
    if (!c) return {};
    if (getter || setter) {
        detail::MetaOf(c)->hasGet = true;
        ColdOf(c)->get = std::move(getter);
        ColdOf(c)->set = std::move(setter);
    }
    return Tween(this, detail::MetaOf(c)->self, detail::MetaOf(c)->generation);
}

Tween Engine::AddBound(Kind kind, int count, detail::Binding binding, const void* key, const float* values,
                       float duration, std::array<float, 4> params) {
    Core* c = NewRecord(kind, count, values, duration, params);
    if (!c) return {};
    c->bindOps = binding.MoveInto(c->BoundRoom());
    _s->LinkTarget(c, key);
    c->hasAlive = c->boundAlive = c->bindOps != 0;
    return Tween(this, detail::MetaOf(c)->self, detail::MetaOf(c)->generation);
}

Tween Engine::AddHop(detail::Binding binding, const void* key, const float* values, float duration, Ease rise,
                     Ease fall) {
    Tween t = AddBound(Kind::Hop, 3, std::move(binding), key, values, duration);
    if (Core* c = t.Find()) {
        c->riseEase = detail::StoredEase(rise);
        c->fallEase = detail::StoredEase(fall);
        c->from[1] = c->to[1];  // the peak; the ground moves up to make room for the legs' start
        c->to[1] = c->to[2];
        c->to[2] = 0.0f;
    }
    return t;
}

Tween Engine::DelayedCall(float delay, std::function<void()> fn, bool unscaled) {
    Tween t = AddTween(Kind::Call, 0, {}, {}, nullptr, 0.0f, {});
    t.SetDelay(delay).SetUpdate(unscaled).OnComplete(std::move(fn));
    return t;
}

Sequence Engine::NewSequence() {
    Tween t = AddTween(Kind::Sequence, 0, {}, {}, nullptr, 0.0f, {});
    return Sequence(t._engine, t._index, t._generation);
}

int Engine::Kill(const void* target, bool complete) {
    State& s = *_s;
    if (!target) return s.KillWhere([](const Core* c) { return !detail::MetaOf(c)->targetKey; }, complete);
    int killed = 0;
    TargetTable::Ends* ends = s.byTarget.Find(target);
    if (!ends) return 0;
    // The target's tweens as they are now, oldest first: tweens that completion callbacks
    // start now are left alone. Nested kills stack their own snapshots above this one.
    const size_t base = s.killScratch.size();
    for (uint32_t i = ends->first; i != kNone; i = s.MetaAt(i)->nextOfTarget) s.killScratch.push_back(i);
    const size_t end = s.killScratch.size();
    const uint64_t before = s.nextSerial;
    for (size_t k = base; k < end; ++k) {
        Core* c = s.At(s.killScratch[k]);
        if (!c->live || c->nested || s.M(c)->targetKey != target || s.M(c)->serial >= before) continue;
        ++killed;
        if (complete)
            s.CompleteNow(c);
        else
            s.MarkDead(c);
    }
    s.killScratch.resize(base);
    s.Sweep();
    return killed;
}

int Engine::KillAll(bool complete) {
    return _s->KillWhere([](const Core*) { return true; }, complete);
}

bool Engine::IsTweening(const void* target) const {
    if (!target) {  // the untargeted ones, which have no list
        for (uint32_t index : _s->active) {
            const Core* c = _s->At(index);
            if (c->live && !c->nested && !detail::MetaOf(c)->targetKey) return true;
        }
        return false;
    }
    TargetTable::Ends* ends = _s->byTarget.Find(target);
    if (!ends) return false;
    for (uint32_t i = ends->first; i != kNone; i = _s->MetaAt(i)->nextOfTarget)
        if (!_s->At(i)->nested) return true;
    return false;
}

int Engine::ActiveCount() const {
    int n = 0;
    for (uint32_t index : _s->active) {
        const Core* c = _s->At(index);
        if (c->live && !c->nested) ++n;
    }
    return n;
}

void Engine::Update(float scaledDelta, float unscaledDelta) {
    State& s = *_s;
    if (s.updating) return;
    s.Sweep();
    s.updating = true;
    double scaled = std::isfinite(scaledDelta) ? std::max(0.0f, scaledDelta) : 0.0;
    double unscaled = std::isfinite(unscaledDelta) ? std::max(0.0f, unscaledDelta) : 0.0;
    size_t n = s.active.size();
    constexpr size_t kAhead = 4;
    for (size_t i = 0; i < n; ++i) {
        // Many tweens' states lie far apart: ask for one a few steps ahead while this one runs.
        if (i + kAhead < n) {
            const auto* next = reinterpret_cast<const char*>(s.At(s.active[i + kAhead]));
            __builtin_prefetch(next);
        }
        Core* c = s.At(s.active[i]);
        if (!c->live || c->nested) continue;
        s.Step(c, c->unscaled ? unscaled : scaled);
    }
    s.updating = false;
    s.Sweep(true);
}

void Engine::SetCapacity(int tweens, int sequences) {
    const size_t records = static_cast<size_t>(std::max(0, tweens) + std::max(0, sequences));
    _s->chunks.reserve((records + detail::kPerChunk - 1) / detail::kPerChunk);
    _s->active.reserve(static_cast<size_t>(std::max(0, tweens) + std::max(0, sequences)));
}

void Engine::SetLimit(int maxTweens) {
    _s->limit = std::max(0, maxTweens);
}
void Engine::SetDefaultEase(Ease ease) {
    _s->defaultEase = ease;
}
Ease Engine::DefaultEase() const {
    return _s->defaultEase;
}
const std::string& Engine::Name() const {
    return _s->name;
}

void Engine::Reset() {
    State& s = *_s;
    s.Drop();
    s.limit = 0;
    s.defaultEase = Ease::OutQuad;
    s.random.seed(0x5eed);
}

// Handles.

Core* Handle::Find() const {
    if (!_engine) return nullptr;
    auto& s = *_engine->_s;
    if (_index >= s.size || (_index & detail::kPerChunk) == 0) return nullptr;
    Core* c = s.At(_index);
    if (!c->live || s.MetaAt(_index)->generation != _generation) return nullptr;
    return c;
}

bool Handle::IsActive() const {
    return Find() != nullptr;
}

void Handle::Kill(bool complete) {
    Core* c = Find();
    if (!c) return;
    auto& s = *_engine->_s;
    if (c->nested) {
        log::Warning("tween: a tween inside a sequence is killed with its sequence only");
        return;
    }
    if (complete)
        s.CompleteNow(c);
    else
        s.MarkDead(c);
    s.Sweep();
}

float Handle::Duration(bool includeLoops) const {
    Core* c = Find();
    if (!c) return 0.0f;
    double one = c->kind == detail::Kind::Sequence ? _engine->_s->SequenceDuration(c) : c->duration;
    if (!includeLoops) return static_cast<float>(one);
    if (c->loops < 0) return -1.0f;
    return static_cast<float>(one * c->loops);
}

void Handle::DoSetEase(Ease ease) {
    if (Core* c = Find()) c->ease = detail::StoredEase(ease);
}
void Handle::DoSetDelay(float seconds) {
    Core* c = Find();
    if (!c) return;
    float& delay = detail::MetaOf(c)->delay;
    delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    if (delay > 0.0f) c->hasDelay = true;
}
void Handle::DoSetLoops(int loops, LoopType type) {
    Core* c = Find();
    if (!c) return;
    if (c->kind == detail::Kind::Hop) {
        log::Warning("tween: a hop plays once");
        return;
    }
    if (c->nested && loops < 0) {
        log::Warning("tween: a tween inside a sequence cannot loop forever; it plays once");
        loops = 1;
    }
    c->loops = loops < 0 ? -1 : std::max(1, loops);
    c->yoyo = type == LoopType::Yoyo;
}
void Handle::DoSetUpdate(bool unscaled) {
    if (Core* c = Find()) c->unscaled = unscaled;
}
void Handle::DoSetTarget(const void* key, detail::Check alive) {
    Core* c = Find();
    if (!c) return;
    _engine->_s->LinkTarget(c, key);
    const bool given = static_cast<bool>(alive);
    if (given || (c->hasAlive && !c->boundAlive)) ColdOf(c)->alive = std::move(alive);
    c->hasAlive = given;
    c->boundAlive = false;
}
void Handle::DoOnStart(detail::Action fn) {
    if (Core* c = Find()) {
        ColdOf(c)->onStart = std::move(fn);
        c->hasStart = static_cast<bool>(ColdOf(c)->onStart);
    }
}
void Handle::DoOnUpdate(detail::Action fn) {
    if (Core* c = Find()) {
        ColdOf(c)->onUpdate = std::move(fn);
        c->hasUpdate = static_cast<bool>(ColdOf(c)->onUpdate);
    }
}
void Handle::DoOnComplete(detail::Action fn) {
    if (Core* c = Find()) {
        ColdOf(c)->onComplete = std::move(fn);
        detail::MetaOf(c)->hasComplete = static_cast<bool>(ColdOf(c)->onComplete);
    }
}

namespace detail {
void TurnShortWay(const Tween& tween) {
    if (Core* c = tween.Find()) c->shortWay = true;
}
}  // namespace detail

// Sequences.

bool Sequence::Add(float at, const Tween& tween) {
    Core* seq = Find();
    if (!seq) return false;
    auto& s = *_engine->_s;
    Core* ch = tween.Find();
    const char* refusal = nullptr;
    if (seq->started)
        refusal = "a sequence takes no items once it has started";
    else if (!ch || tween._engine != _engine)
        refusal = "the tween is finished or belongs to another engine";
    else if (ch == seq || ch->kind == detail::Kind::Sequence)
        refusal = "sequences do not nest";
    else if (ch->kind == detail::Kind::Hop)
        refusal = "a hop plays on its own";
    else if (ch->nested)
        refusal = "the tween is already in a sequence";
    else if (ch->started)
        refusal = "the tween has already started";
    if (refusal) {
        log::Warning(std::string("tween: ") + refusal + "; the item is left out");
        return false;
    }
    if (ch->loops < 0) {
        log::Warning("tween: a tween inside a sequence cannot loop forever; it plays once");
        ch->loops = 1;
    }
    ch->nested = true;
    s.compact = true;
    s.activeStale = true;
    double where = std::isfinite(at) ? std::max(0.0, static_cast<double>(at)) : 0.0;
    Item item;
    item.at = where;
    item.child = tween._index;
    auto pos = std::upper_bound(ColdOf(seq)->items.begin(), ColdOf(seq)->items.end(), where,
                                [](double value, const Item& it) { return value < it.at; });
    ColdOf(seq)->items.insert(pos, std::move(item));
    ColdOf(seq)->lastStart = where;
    return true;
}

Sequence& Sequence::Append(const Tween& tween) {
    if (Core* seq = Find()) Add(static_cast<float>(_engine->_s->SequenceDuration(seq)), tween);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (Core* seq = Find()) Add(static_cast<float>(ColdOf(seq)->lastStart), tween);
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
    Add(at, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    Core* seq = Find();
    if (!seq || seq->started) return *this;
    double end = _engine->_s->SequenceDuration(seq);
    ColdOf(seq)->lastStart = end;
    ColdOf(seq)->minDuration = end + (std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (Core* seq = Find())
        InsertCallback(static_cast<float>(_engine->_s->SequenceDuration(seq)), std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    Core* seq = Find();
    if (!seq) return *this;
    if (seq->started) {
        log::Warning("tween: a sequence takes no items once it has started; the item is left out");
        return *this;
    }
    double where = std::isfinite(at) ? std::max(0.0, static_cast<double>(at)) : 0.0;
    Item item;
    item.at = where;
    item.callback = std::move(fn);
    auto pos = std::upper_bound(ColdOf(seq)->items.begin(), ColdOf(seq)->items.end(), where,
                                [](double value, const Item& it) { return value < it.at; });
    ColdOf(seq)->items.insert(pos, std::move(item));
    ColdOf(seq)->minDuration = std::max(ColdOf(seq)->minDuration, where);
    ColdOf(seq)->lastStart = where;
    return *this;
}

}  // namespace engine::tween
