/*
 * Keeps one subscriber list per event type and delivers a message by walking a copy of its list.
 * Broadcast copies the list into a free slot, then calls the listeners by an index and a count
 * stored in that slot, which RegListner and RemoveListner adjust while it runs. The lists, slots
 * and depth counter live in one state object, made on first use and emptied by the world reset.
 * Nothing here locks, so calls must not overlap from several threads.
 */
#include "core/Handler.h"

#include <algorithm>
#include <exception>
#include <string>
#include <unordered_map>

#include "core/ETypeManager.h"
#include "core/Msg.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"

namespace ObserverSystem {
namespace {

constexpr size_t kInitialTypes = 256;
constexpr size_t kInitialListeners = 10;
constexpr size_t kSnapshotEntries = 100;
constexpr size_t kSlotStep = 5;

using ListenerMap =
    std::unordered_map<EType, std::vector<Listener*>, ETypeEqualityComparer, ETypeEqualityComparer>;

struct State {
    ListenerMap _listeners{kInitialTypes};
    // Held by pointer because a nested Broadcast may grow this vector while outer ones still use
    // their slots.
    std::vector<std::unique_ptr<Handler::BroadcastingInfo>> _broadcastingInfos;
    bool _isInit = false;
    int32_t _depth = 0;  // broadcasts running now
};

void ResetState();

// Never freed: listeners with static storage may leave the bus after everything else is gone.
State* g_state = nullptr;

State& S() {
    if (g_state == nullptr) {
        g_state = new State();
        engine::world::RegisterReset("ObserverSystem::Handler", ResetState);
    }
    return *g_state;
}

void ResetState() {
    State& s = S();
    s._listeners.clear();
    // With a broadcast running, its slot must outlive the reset, so slots are only marked free by
    // type; `_inUse` still keeps the running one from being taken.
    if (s._depth == 0) {
        s._broadcastingInfos.clear();
        s._isInit = false;
    } else {
        for (auto& slot : s._broadcastingInfos) slot->_type = EType::None;
    }
}

bool Refuse(EType type, const char* operation) {
    // A true result means the error is logged and the caller must return without touching the
    // lists.
    if (IsKnownEType(type)) return false;
    engine::log::Error(std::string("event bus: ") + operation + " refused an unknown event type " +
                       ETypeName(type));
    return true;
}

}  // namespace

// The derived part is already destroyed here, so the bus may use the address but must not call the
// listener.
Listener::~Listener() {
    Handler::Forget(this);
}

Handler::BroadcastingInfo::BroadcastingInfo() : _listeners(kSnapshotEntries, nullptr) {}

int32_t Handler::BroadcastingInfo::GetHashCode() const {
    return ETypeManager::Instance().AsInt(_type);
}

void Handler::Init() {
    State& s = S();
    // Calling this again adds no slots.
    if (s._broadcastingInfos.empty()) {
        for (size_t i = 0; i < kSlotStep; ++i)
            s._broadcastingInfos.push_back(std::make_unique<BroadcastingInfo>());
    }
    s._isInit = true;
}

static State& Ready() {
    State& s = S();
    if (!s._isInit) Handler::Init();
    return s;
}

void Handler::RegListner(Listener* listener, EType type) {
    State& s = Ready();
    if (Refuse(type, "RegListner")) return;
    auto it = s._listeners.find(type);
    if (it == s._listeners.end()) {
        it = s._listeners.emplace(type, std::vector<Listener*>()).first;
        it->second.reserve(kInitialListeners);
    }
    auto& list = it->second;
    if (std::find(list.begin(), list.end(), listener) != list.end()) return;
    list.push_back(listener);
    for (auto& slot : s._broadcastingInfos) {
        // A running slot whose type was cleared by ClearListener or a reset no longer matches, so
        // later subscribers do not join that delivery.
        if (slot->_type != type) continue;
        // Keeps room for the new entry: with 99 entries in a snapshot of 100, it grows to 104
        // before index 99 is written.
        if (static_cast<size_t>(slot->_iistenerMax) + 1 >= slot->_listeners.size())
            slot->_listeners.resize(static_cast<size_t>(slot->_iistenerMax) + kSlotStep, nullptr);
        slot->_listeners[static_cast<size_t>(slot->_iistenerMax)] = listener;
        ++slot->_iistenerMax;
    }
}

void Handler::RemoveListner(std::vector<Listener*>* listeners, Listener* listener, EType type) {
    State& s = Ready();
    // The list is null when the type has none or when the caller has already erased the listener
    // from it.
    if (listeners) {
        auto it = std::find(listeners->begin(), listeners->end(), listener);
        if (it != listeners->end()) listeners->erase(it);
    }
    for (auto& slot : s._broadcastingInfos) {
        if (!slot->_inUse || slot->_deliveringType != type) continue;
        auto& snap = slot->_listeners;
        for (int32_t j = 0; j < slot->_iistenerMax; ++j) {
            if (snap[static_cast<size_t>(j)] != listener) continue;
            --slot->_iistenerMax;
            std::copy(snap.begin() + j + 1, snap.begin() + slot->_iistenerMax + 1, snap.begin() + j);
            snap[static_cast<size_t>(slot->_iistenerMax)] = nullptr;
            // Keeps the walk from skipping anyone. In A, B, C, D with B running (index 1),
            // removing B moves C to 1 and sets the index to 0, and the loop's increment then
            // reaches C. Removing D leaves the index alone. If the first entry removes itself, the
            // index is -1 until that increment.
            if (slot->_listenerIndex >= j) --slot->_listenerIndex;
            break;
        }
    }
}

void Handler::RemoveListner(Listener* listener, EType type) {
    State& s = Ready();
    if (Refuse(type, "RemoveListner")) return;
    auto it = s._listeners.find(type);
    RemoveListner(it == s._listeners.end() ? nullptr : &it->second, listener, type);
}

void Handler::RemoveListner(Listener* listener) {
    State& s = Ready();
    // One walk over the lists that exist and one over the running deliveries: a state
    // machine leaves the bus on every state change, so this runs often.
    const auto inRange = [](EType type) {
        const auto t = static_cast<int32_t>(type);
        return t >= 1 && t <= kETypeCount;
    };
    for (auto& [type, list] : s._listeners) {
        if (!inRange(type)) continue;
        auto it = std::find(list.begin(), list.end(), listener);
        // An emptied list stays in the map, so HasList remains true and the walk over the map is
        // not disturbed.
        if (it != list.end()) list.erase(it);
    }
    for (auto& slot : s._broadcastingInfos)
        if (slot->_inUse && inRange(slot->_deliveringType))
            RemoveListner(nullptr, listener, slot->_deliveringType);
}

void Handler::Forget(Listener* listener) {
    // Reads g_state directly so that destroying a listener never creates the bus.
    if (listener == nullptr || g_state == nullptr) return;
    State& s = *g_state;
    // Every list and running snapshot, None included, so nothing keeps the address.
    for (auto& [type, list] : s._listeners) {
        auto it = std::find(list.begin(), list.end(), listener);
        if (it != list.end()) list.erase(it);
    }
    for (auto& slot : s._broadcastingInfos) {
        if (!slot->_inUse) continue;
        RemoveListner(nullptr, listener, slot->_deliveringType);
    }
}

void Handler::Broadcast(const Msg::Base& msg) {
    State& s = Ready();
    const EType type = msg._type;
    if (Refuse(type, "Broadcast")) return;
    auto it = s._listeners.find(type);
    if (it == s._listeners.end()) return;

    BroadcastingInfo* slot = nullptr;
    for (auto& candidate : s._broadcastingInfos) {
        // Both tests are needed: ClearListener sets the type to None while a delivery may still be
        // running in the slot. A sixth nested broadcast finds the first five taken, adds five more
        // and uses index 5.
        if (!candidate->_inUse && candidate->_type == EType::None) {
            slot = candidate.get();
            break;
        }
    }
    if (slot == nullptr) {
        const size_t first = s._broadcastingInfos.size();
        for (size_t i = 0; i < kSlotStep; ++i)
            s._broadcastingInfos.push_back(std::make_unique<BroadcastingInfo>());
        slot = s._broadcastingInfos[first].get();
    }

    const auto& list = it->second;
    slot->_type = type;
    slot->_inUse = true;
    slot->_deliveringType = type;
    slot->_iistenerMax = static_cast<int32_t>(list.size());
    // 150 subscribers enlarge a snapshot of 100 to 300, and the slot keeps that size afterwards.
    // From the copy on, the delivery no longer reads `list`, which a listener may change or clear.
    if (slot->_listeners.size() < list.size()) slot->_listeners.assign(list.size() * 2, nullptr);
    std::copy(list.begin(), list.end(), slot->_listeners.begin());
    slot->_listenerIndex = 0;

    ++s._depth;
    // Index and count are read afresh each step: the listeners may change both.
    while (slot->_listenerIndex < slot->_iistenerMax) {
        Listener* listener = slot->_listeners[static_cast<size_t>(slot->_listenerIndex)];
        try {
            // The pointer is not used after this call, so a listener may be destroyed during its
            // own OnEvent. A throw is logged and the walk goes on, which also makes sure the slot
            // is released below.
            if (listener) listener->OnEvent(msg);
        } catch (const std::exception& e) {
            engine::log::Exception("event bus: a listener of " + ETypeName(type) + " threw: " + e.what());
        } catch (...) {
            engine::log::Exception("event bus: a listener of " + ETypeName(type) +
                                   " threw an unknown exception");
        }
        ++slot->_listenerIndex;
    }
    --s._depth;

    slot->_type = EType::None;
    slot->_inUse = false;
    slot->_deliveringType = EType::None;
}

void Handler::ClearListener() {
    State& s = Ready();
    s._listeners.clear();
    // `_inUse`, the index and the count stay as they are, so a running delivery continues and
    // removals still reach it through `_deliveringType`.
    for (auto& slot : s._broadcastingInfos) slot->_type = EType::None;
}

bool Handler::IsInit() {
    return S()._isInit;
}
int32_t Handler::SlotCount() {
    return static_cast<int32_t>(S()._broadcastingInfos.size());
}
const Handler::BroadcastingInfo& Handler::Slot(int32_t index) {
    // An index out of range, negative ones included, throws std::out_of_range.
    return *S()._broadcastingInfos.at(static_cast<size_t>(index));
}
bool Handler::HasList(EType type) {
    if (!IsKnownEType(type)) return false;
    return S()._listeners.contains(type);
}
const std::vector<Listener*>* Handler::Listeners(EType type) {
    if (!IsKnownEType(type)) return nullptr;
    auto& map = S()._listeners;
    auto it = map.find(type);
    // The pointer survives new types being added to the map, but not ClearListener or a reset.
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace ObserverSystem
