#pragma once
// Whether a screen can be read and played, judged on what a frame draws (the draw list,
// built without a device) and on the UI that takes taps:
//
// - every visible text has a contrast of at least 4.5:1 against the colours drawn under
//   it (3:1 for text of 24 pixels and more), a picture counting as its manifest colour,
//   the placeholder art's body colour;
// - its glyphs lie inside its own rectangle and inside the screen;
// - no two controls that take taps overlap unless one holds the other, and none lies over
//   a fighter drawn on the lane (a skeleton in the world) that nothing else hides;
// - every button shows a label or an icon.
//
// Each problem is one line naming the screen, the text or control and, for contrast, the
// two colours.
//
//   BuildDrawList(list);
//   for (const std::string& p : CheckReadability(list, "options")) ADD_FAILURE() << p;
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace engine::render {

struct DrawList;

// The WCAG ratio of two opaque colours' relative luminances, from 1 to 21.
float ContrastRatio(Color a, Color b);

std::vector<std::string> CheckReadability(const DrawList& list, std::string_view screen);

}  // namespace engine::render
