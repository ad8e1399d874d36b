#pragma once
// What one frame draws, as a list of commands in drawing order, built from the scene
// without touching any device: cameras in depth order (the first clears), each with the
// world renderers it shows (sorting layer, then order) and the canvases it maps, then
// the overlay canvases. Inside a canvas the walk is the raycast's own, in reverse:
// parents before children, earlier siblings before later ones, masks clipping their
// subtree to their rectangle, canvas groups fading it, nested canvases with their own
// sorting drawn as roots of their own. So the topmost drawn graphic at a point is the
// one a raycast there hits.
//
// Coordinates are target pixels: the screen (Screen::width x height) with y down.
// A world renderer is drawn by the camera whose object is on the renderer's layer, or
// else the main camera, or else the first camera.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/Math.h"

namespace engine {
class SceneObject;
class SkeletonData;
struct Attachment;
struct Sprite;
}  // namespace engine

namespace engine::render {

// The picture a command draws with: a sprite's ("Sprites/<atlas>/<name>"), a skeleton
// attachment's ("Spines/<skeleton>/<attachment>"), or none (flat colour).
struct TextureKey {
    const Sprite* sprite = nullptr;
    const SkeletonData* skeleton = nullptr;
    const Attachment* attachment = nullptr;
    bool empty() const { return !sprite && !attachment; }
};

struct DrawVertex {
    Vec2 position;  // target pixels
    Vec2 uv;        // 0..1, v down
    Color color;
};

// One character of a text: `x`, `y` in the text's own units (y up), the top of its line.
struct Glyph {
    char32_t codepoint = 0;
    float x = 0;
    float y = 0;
    Color color;
};

struct ClipRect {
    int32_t x = 0, y = 0, w = 0, h = 0;
};

struct DrawCommand {
    enum class Kind : uint8_t { Triangles, Glyphs };
    Kind kind = Kind::Triangles;
    // Triangles: vertices [first, first + count), three per triangle. Glyphs: glyphs.
    uint32_t first = 0;
    uint32_t count = 0;
    TextureKey texture;
    // Two triangles making an upright rectangle of one colour (vertices bl, tl, tr, bl,
    // tr, br): a backend may copy it as a rectangle.
    bool uprightQuad = false;
    std::optional<ClipRect> clip;
    // Glyphs: where the text's units land (origin, then target pixels per unit along
    // its x and y), its line height and size in units, bold.
    Vec2 origin, xAxis, yAxis;
    float lineHeight = 0;
    float fontSize = 0;
    bool bold = false;
    // Glyphs: the text's own rectangle on the target.
    ClipRect rect;
    const SceneObject* source = nullptr;
};

struct DrawList {
    int32_t width = 0, height = 0;  // the target
    Color clearColor = Color::black();
    std::vector<DrawVertex> vertices;
    std::vector<Glyph> glyphs;
    std::vector<DrawCommand> commands;
    void Clear();
};

// The native size in pixels of a picture the backend has, for attachments (sprites
// carry theirs); none when it has none.
class TextureSizes {
public:
    virtual ~TextureSizes() = default;
    virtual std::optional<Vec2> SizeOf(const TextureKey& key) = 0;
};

// World units per sprite pixel (a 720 x 1280 background fills an orthographic camera of size 6.4).
inline constexpr float kPixelsPerUnit = 100.0f;

// Fills `out` with what the scene holds now, for a target of the screen's size.
void BuildDrawList(DrawList& out, TextureSizes* sizes = nullptr);

}  // namespace engine::render
