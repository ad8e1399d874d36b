#pragma once
// Which objects were switched off, for a pool that hands out switched-off objects and
// would otherwise walk its whole list to find one.
#include <cstdint>
#include <vector>

namespace engine {
class SceneObject;

namespace scene {

// Listens while it lives: every SetActive(false) that switches an object off lands here.
class SwitchOffLog {
public:
    SwitchOffLog();
    ~SwitchOffLog();
    SwitchOffLog(const SwitchOffLog&) = delete;
    SwitchOffLog& operator=(const SwitchOffLog&) = delete;

    // In the order they went off since the last Clear; an object may come more than once.
    const std::vector<const SceneObject*>& entries() const { return _entries; }
    // More came than are kept: the entries are dropped and the reader must look for itself.
    bool overflowed() const { return _overflowed; }
    void Clear() {
        _entries.clear();
        _overflowed = false;
    }
    void Note(const SceneObject* object) {
        if (_entries.size() < kKept)
            _entries.push_back(object);
        else
            _overflowed = true;
    }

    // Grows whenever an object is marked for destruction or freed, so a reader can tell
    // that nothing it holds went meanwhile.
    static uint64_t Destroys();

private:
    static constexpr size_t kKept = 4096;
    std::vector<const SceneObject*> _entries;
    bool _overflowed = false;
};

}  // namespace scene
}  // namespace engine
