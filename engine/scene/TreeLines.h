#pragma once
// Where a tree's objects and components lay when they were noted, breadth first, after the
// root's watch entry: what switching the tree on or off reads. A burst that switches many
// trees asks for the next one's lines while it works on this one, instead of waiting on one
// miss after another down the tree. Only ever prefetched, never read, so an address that
// went stale (the tree changed or went away) costs a wasted fetch and nothing else.
#include <array>
#include <cstddef>

namespace engine {

class SceneObject;

namespace detail {
// Fills `out` with up to `capacity` addresses, the rest null.
void NoteTreeLines(SceneObject* root, const void** out, size_t capacity);
void PrefetchTreeLines(const void* const* at, size_t capacity, size_t linesEach);
}  // namespace detail

template <size_t N>
class TreeLines {
public:
    void Note(SceneObject* root) { detail::NoteTreeLines(root, _at.data(), N); }
    // `linesEach`: how many lines of each object and component are asked for.
    void Prefetch(size_t linesEach) const { detail::PrefetchTreeLines(_at.data(), N, linesEach); }

private:
    std::array<const void*, N> _at{};
};

}  // namespace engine
