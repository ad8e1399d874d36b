#pragma once
// Which event times a clip crosses in one step; shared by the animator and the
// skeletal animation state. Internal to the media area.
#include <cmath>
#include <cstddef>

namespace engine::media::detail {

// Moving a clip of `length` seconds from track time `from` to `to` (to >= from),
// calls fire(i) once for every crossing of event i (times sorted, each in
// [0, length]), in time order; a looping clip crosses its events once per loop.
// With `inclusive` an event exactly at `from` counts (the first step of a clip).
// fire returns false to stop at once.
template <class TimeOf, class Fire>
void ForEachCrossed(size_t count, TimeOf timeOf, double from, double to, double length, bool loop,
                    bool inclusive, Fire fire) {
    if (count == 0 || to < from) return;
    auto crossed = [&](double t) { return (t > from || (inclusive && t == from)) && t <= to; };
    if (!loop || length <= 0.0) {
        for (size_t i = 0; i < count; ++i)
            if (crossed(timeOf(i)) && !fire(i)) return;
        return;
    }
    // An event at the very end of one loop lies before the start of the next.
    double first = std::floor(from / length) - 1.0;
    if (first < 0.0) first = 0.0;
    double last = std::floor(to / length);
    for (double k = first; k <= last; k += 1.0) {
        double base = k * length;
        for (size_t i = 0; i < count; ++i)
            if (crossed(base + timeOf(i)) && !fire(i)) return;
    }
}

}  // namespace engine::media::detail
