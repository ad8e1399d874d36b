#pragma once
// The synchronous event bus. Broadcast calls every subscriber of the message's type before it
// returns. Listeners are held by address, never owned; a Listener leaves the bus when it is
// destroyed, so no delivery reaches a dead one.
//
// Re-entrance: a listener may subscribe, unsubscribe and broadcast from inside OnEvent. Each
// running broadcast works on its own snapshot in a slot, and subscription changes are applied
// to the list and to every running snapshot of the same type.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/EType.h"

namespace ObserverSystem {

namespace Msg {
class Base;
}

class Listener {
public:
    virtual ~Listener();
    virtual void OnEvent(const Msg::Base& msg) = 0;

protected:
    Listener() = default;
    // A copy is a different listener: it starts with no subscriptions.
    Listener(const Listener&) {}
    Listener& operator=(const Listener&) { return *this; }
};

class Handler {
public:
    Handler() = delete;

    // One broadcast slot. `_type` is None while the slot is free.
    class BroadcastingInfo {
    public:
        BroadcastingInfo();

        EType _type = EType::None;
        std::vector<Listener*> _listeners;  // the snapshot; entries below _iistenerMax are valid
        int32_t _listenerIndex = 0;
        int32_t _iistenerMax = 0;

        bool operator==(const BroadcastingInfo& other) const { return _type == other._type; }
        int32_t GetHashCode() const;

    private:
        friend class Handler;
        // Kept apart from _type: ClearListener frees a slot by its type while its delivery may
        // still be running, and that slot must neither be reused nor miss removals until it ends.
        bool _inUse = false;
        EType _deliveringType = EType::None;
    };

    // Subscribes `listener` to `type`; a repeated subscription is ignored. Running broadcasts
    // of `type` reach the new subscriber after everyone already in them.
    static void RegListner(Listener* listener, EType type);
    // Unsubscribes from every event type 1 to 103.
    static void RemoveListner(Listener* listener);
    static void RemoveListner(Listener* listener, EType type);
    static void Broadcast(const Msg::Base& msg);
    // Drops every subscription and frees every slot; a running delivery finishes its snapshot.
    static void ClearListener();
    static void Init();

    // Read-only views for diagnostics and tests.
    static bool IsInit();
    static int32_t SlotCount();
    static const BroadcastingInfo& Slot(int32_t index);
    static bool HasList(EType type);
    static const std::vector<Listener*>* Listeners(EType type);

private:
    friend class Listener;
    static void RemoveListner(std::vector<Listener*>* listeners, Listener* listener, EType type);
    static void Forget(Listener* listener);
};

}  // namespace ObserverSystem
