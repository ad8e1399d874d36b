#pragma once
// A list of listeners invoked in the order they were added (on-click, value changed).
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int32_t AddListener(Listener listener) {
        _listeners.push_back({++_nextId, std::move(listener)});
        return _nextId;
    }
    void RemoveListener(int32_t id) {
        for (auto it = _listeners.begin(); it != _listeners.end(); ++it)
            if (it->id == id) {
                _listeners.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { _listeners.clear(); }
    size_t listenerCount() const { return _listeners.size(); }

    // Listeners added or removed during the call take effect from the next one.
    void Invoke(Args... args) const {
        auto copy = _listeners;
        for (auto& l : copy) l.fn(args...);
    }

private:
    struct Entry {
        int32_t id;
        Listener fn;
    };
    std::vector<Entry> _listeners;
    int32_t _nextId = 0;
};

}  // namespace engine
