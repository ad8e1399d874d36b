#include "engine/scene/TreeLines.h"

#include <algorithm>

#include "engine/base/Memory.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine::detail {

void NoteTreeLines(SceneObject* root, const void** out, size_t capacity) {
    size_t n = 0;
    if (root && capacity > 0) {
        out[n++] = watchGenerations + root->watchSlot();
        // Breadth first, so a tree larger than the list keeps its upper part, which a switch
        // reads first. The queue holds no more objects than the list can take.
        constexpr size_t kQueue = 32;
        std::array<SceneObject*, kQueue> queue{};
        size_t head = 0, tail = 0;
        queue[tail++] = root;
        while (head < tail && n < capacity) {
            SceneObject* object = queue[head++];
            out[n++] = object;
            for (size_t i = 0; i < object->componentCount() && n < capacity; ++i)
                out[n++] = object->GetComponentAt(i);
            for (size_t i = 0; i < object->childCount() && tail < std::min(capacity, kQueue); ++i)
                queue[tail++] = object->GetChild(i);
        }
    }
    for (; n < capacity; ++n) out[n] = nullptr;
}

void PrefetchTreeLines(const void* const* at, size_t capacity, size_t linesEach) {
    if (capacity == 0 || !at[0]) return;
    __builtin_prefetch(at[0]);  // a watch entry is two bytes
    for (size_t i = 1; i < capacity && at[i]; ++i) memory::Prefetch(at[i], 64 * linesEach);
}

}  // namespace engine::detail
