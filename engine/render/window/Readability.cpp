/*
 * Judges one frame by replaying its draw list on the CPU: a glyph is read against what earlier
 * commands paint beneath its centre, and is skipped when a later command hides it. The order of
 * the commands is therefore the paint order that all of these tests rest on. The checker first
 * boxes each triangle command, then tests the texts, then the controls, and gathers one line per
 * problem. The controls come from the live canvases and raycasts rather than from the list, so the
 * scene has to be in the state the list was built from.
 */
#include "engine/render/window/Readability.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Text.h"
#include "engine/render/window/SceneDraw.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::render {
namespace {

// Undoes the sRGB curve, with its straight piece near black. A channel of 0.5 comes out as about
// 0.214, so mid grey is far darker in linear light than its number suggests.
float Linear(float channel) {
    return channel <= 0.03928f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

// The weights add up to 1, so black gives 0 and white gives 1. Alpha is ignored, which is why
// CheckText blends a colour with Over before measuring it.
float Luminance(Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

// Blends on the stored channel values, not on linear light, and returns an opaque colour. Black at
// alpha 0.25 over white gives 0.75 in each channel.
Color Over(Color under, Color top) {
    const float a = math::Clamp01(top.a);
    return {under.r + (top.r - under.r) * a, under.g + (top.g - under.g) * a, under.b + (top.b - under.b) * a,
            1};
}

std::string Hex(Color c) {
    // Eight bytes hold the hash, six digits and the terminator. The clamp in b keeps each channel
    // to two digits, so nothing is cut off.
    char buffer[8];
    auto b = [](float v) { return static_cast<unsigned>(std::lround(math::Clamp01(v) * 255)); };
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", b(c.r), b(c.g), b(c.b));
    return buffer;
}

// Line breaks become spaces because each problem has to stay on one line. Longer texts are cut to
// 40 before the dots and quotes are added.
std::string Quoted(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (engine::text::Length(text) > 40) text = engine::text::LeftWhole(text, 40) + "...";
    return "\"" + text + "\"";
}

std::string PathOf(const SceneObject* o) {
    return o ? o->path() : std::string("?");
}

// Starts inside out, so the first Add sets all four sides at once. A box of a single point is not
// empty, and Contains counts points on the edges.
struct Box {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    void Add(Vec2 p) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    bool Contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    bool empty() const { return x1 < x0; }
};

// Half open, as pixels are: a clip with x 10 and w 5 takes 10 up to just below 15. No clip lets
// every point through, while a clip of zero size lets none through.
bool InClip(const std::optional<ClipRect>& clip, Vec2 p) {
    return !clip || (p.x >= static_cast<float>(clip->x) && p.x < static_cast<float>(clip->x + clip->w) &&
                     p.y >= static_cast<float>(clip->y) && p.y < static_cast<float>(clip->y + clip->h));
}

// Twice the signed area of a, b, p. The sign tells on which side of the line from a to b the point
// lies, and zero means it is on the line.
float Cross(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

bool InTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
    const float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    // Only mixed signs put the point outside. Either winding therefore works, which mirrored
    // objects need, and a point on an edge counts as inside.
    const bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

class Checker {
public:
    Checker(const DrawList& list, std::string_view screen) : _list(list), _screen(screen) {
        // Parallel to the commands: _boxes[i] belongs to commands[i]. Glyph commands keep an empty
        // box, which contains no point.
        _boxes.resize(list.commands.size());
        for (size_t i = 0; i < list.commands.size(); ++i) {
            const DrawCommand& c = list.commands[i];
            if (c.kind != DrawCommand::Kind::Triangles) continue;
            for (uint32_t v = 0; v < c.count; ++v) _boxes[i].Add(list.vertices[c.first + v].position);
        }
    }

    std::vector<std::string> Run() {
        for (size_t i = 0; i < _list.commands.size(); ++i)
            if (_list.commands[i].kind == DrawCommand::Kind::Glyphs) CheckText(i);
        CheckControls();
        // Moves the list out, so a Checker is good for one Run.
        return std::move(_problems);
    }

private:
    // What the commands before `before` leave at a target point.
    Color Under(size_t before, Vec2 p) const {
        // The base is forced opaque, so the result of each Over below is a solid colour that can
        // be measured.
        Color out = _list.clearColor;
        out.a = 1;
        for (size_t i = 0; i < before; ++i) {
            const DrawCommand& c = _list.commands[i];
            if (c.kind != DrawCommand::Kind::Triangles || !_boxes[i].Contains(p) || !InClip(c.clip, p))
                continue;
            // A skeleton's attachment has no manifest colour: only its bones count.
            if (c.texture.attachment) continue;
            // White leaves the vertex colour as it is for commands without a sprite.
            const Color tint = c.texture.sprite ? c.texture.sprite->color : Color::white();
            for (uint32_t t = 0; t + 2 < c.count; t += 3) {
                const DrawVertex* v = &_list.vertices[c.first + t];
                if (!InTriangle(v[0].position, v[1].position, v[2].position, p)) continue;
                out = Over(out, v[0].color * tint);
                // One hit per command is enough. A point on the diagonal of a quad lies in both of
                // its triangles, and a half transparent panel would otherwise be blended in twice.
                break;
            }
        }
        return out;
    }

    // Whether something drawn after `after`, other than `except` and its children, hides
    // the point: a panel or the dim behind a popup. What it hides is not the screen's to read.
    bool CoveredBesides(size_t after, Vec2 p, const SceneObject* except) const {
        for (size_t i = after + 1; i < _list.commands.size(); ++i) {
            const DrawCommand& c = _list.commands[i];
            if (except && c.source && (c.source == except || c.source->IsChildOf(except))) continue;
            if (c.kind != DrawCommand::Kind::Triangles || !_boxes[i].Contains(p) || !InClip(c.clip, p))
                continue;
            // Attachments are not skipped here as they are in Under: a skeleton's picture drawn
            // later can hide a point, judged by its vertex colour alone. Alpha is tested triangle
            // by triangle and not added up, so two layers of 0.2 hide nothing while one of 0.3
            // does.
            const Color tint = c.texture.sprite ? c.texture.sprite->color : Color::white();
            for (uint32_t t = 0; t + 2 < c.count; t += 3) {
                const DrawVertex* v = &_list.vertices[c.first + t];
                if (InTriangle(v[0].position, v[1].position, v[2].position, p) &&
                    (v[0].color * tint).a >= 0.3f)
                    return true;
            }
        }
        return false;
    }

    // With no exception, what the text's own object or its children draw after the text counts as
    // cover too.
    bool Covered(size_t after, Vec2 p) const { return CoveredBesides(after, p, nullptr); }

    void CheckText(size_t index) {
        const DrawCommand& c = _list.commands[index];
        const ui::FontMetrics& metrics = ui::CurrentFontMetrics();
        // The length of yAxis is the number of target pixels per local unit. A font size of 20 on
        // an axis of length 1.5 is 30 pixels high and needs only 3:1.
        const float pixels = c.fontSize * c.yAxis.magnitude();
        const float needed = pixels >= 24 ? 3.0f : 4.5f;
        const std::string what = TextOf(c);
        auto at = [&](float x, float y) { return c.origin + c.xAxis * x + c.yAxis * y; };
        // Above the 21 that a ratio can reach at most, so a text whose glyphs are all clipped or
        // covered reports no contrast.
        float worst = 100;
        Color worstText, worstUnder;
        Box ink;
        for (uint32_t i = 0; i < c.count; ++i) {
            const Glyph& g = _list.glyphs[c.first + i];
            float advance = 0;
            // The metrics take UTF-16 units, so a character beyond them is split into its
            // surrogates and the two advances are added, as DrawText does. U+1F600 gives 0xD83D
            // and 0xDE00.
            if (g.codepoint > 0xFFFF) {
                const char32_t v = g.codepoint - 0x10000;
                advance = metrics.Advance(static_cast<char16_t>(0xD800 + (v >> 10)), c.fontSize) +
                          metrics.Advance(static_cast<char16_t>(0xDC00 + (v & 0x3FF)), c.fontSize);
            } else {
                advance = metrics.Advance(static_cast<char16_t>(g.codepoint), c.fontSize);
            }
            // g.y is the top of the line and local y points up, so half a line height down is the
            // middle of the line.
            const float middle = g.y - c.lineHeight / 2;
            const Vec2 centre = at(g.x + advance / 2, middle);
            // What a mask clips away is not shown: a list's rows scrolled out of view.
            if (!InClip(c.clip, centre)) continue;
            // The ink is taken as one font size high around that middle, without the extra line
            // spacing. All four corners are added because the text may be rotated or mirrored on
            // the target.
            for (Vec2 corner : {at(g.x, middle - c.fontSize / 2), at(g.x + advance, middle + c.fontSize / 2),
                                at(g.x, middle + c.fontSize / 2), at(g.x + advance, middle - c.fontSize / 2)})
                ink.Add(corner);
            // Comes after the ink is added: a covered glyph still counts for the rectangle and
            // screen tests, but not for contrast.
            if (Covered(index, centre)) continue;
            const Color under = Under(index, centre);
            // The glyph's own alpha is blended in first, so faded text loses contrast. Black at
            // alpha 0.5 on white reads as mid grey, about 3.98:1, which fails the 4.5 limit.
            const Color text = Over(under, g.color);
            const float ratio = ContrastRatio(text, under);
            if (ratio < worst) {
                worst = ratio;
                worstText = text;
                worstUnder = under;
            }
        }
        if (worst < needed) {
            char ratio[32];
            std::snprintf(ratio, sizeof ratio, "%.2f:1 (needs %.1f:1)", worst, needed);
            Problem(what + " is " + Hex(worstText) + " on " + Hex(worstUnder) + ", contrast " + ratio);
        }
        if (ink.empty()) return;
        constexpr float kSlack = 2;
        const ClipRect& r = c.rect;
        if (ink.x0 < static_cast<float>(r.x) - kSlack || ink.y0 < static_cast<float>(r.y) - kSlack ||
            ink.x1 > static_cast<float>(r.x + r.w) + kSlack ||
            ink.y1 > static_cast<float>(r.y + r.h) + kSlack)
            Problem(what + " runs out of its rect " + Rect(r) + ": its glyphs cover " + Rect(ink));
        if (ink.x0 < -kSlack || ink.y0 < -kSlack || ink.x1 > static_cast<float>(_list.width) + kSlack ||
            ink.y1 > static_cast<float>(_list.height) + kSlack)
            Problem(what + " runs off the screen: its glyphs cover " + Rect(ink));
    }

    std::string TextOf(const DrawCommand& c) const {
        // The component's own string is preferred because it still has its spaces. The fallback is
        // rebuilt from the glyphs, and DrawText emits none for blanks.
        if (const Text* t = c.source ? c.source->GetComponent<Text>() : nullptr)
            return "text " + Quoted(t->text()) + " (" + PathOf(c.source) + ")";
        std::u16string shown;
        for (uint32_t i = 0; i < c.count; ++i) {
            const char32_t cp = _list.glyphs[c.first + i].codepoint;
            if (cp > 0xFFFF) {
                shown.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
                shown.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
            } else {
                shown.push_back(static_cast<char16_t>(cp));
            }
        }
        return "text " + Quoted(engine::text::ToUtf8(shown)) + " (" + PathOf(c.source) + ")";
    }

    static std::string Rect(const ClipRect& r) {
        return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.w) + "x" +
               std::to_string(r.h);
    }
    static std::string Rect(const Box& b) {
        // The origin is rounded down and the size up, so a fraction of a pixel still shows in the
        // message.
        return Rect(ClipRect{static_cast<int32_t>(std::floor(b.x0)), static_cast<int32_t>(std::floor(b.y0)),
                             static_cast<int32_t>(std::ceil(b.x1 - b.x0)),
                             static_cast<int32_t>(std::ceil(b.y1 - b.y0))});
    }

    // ---- controls

    struct Control {
        Selectable* selectable;
        Box box;  // target pixels
    };

    Box OnTarget(SceneObject* o) const {
        Box b;
        const RectTransform* rt = RectTransform::Of(o);
        // An object without a rectangle gives an empty box, which CheckControls skips.
        if (!rt) return b;
        Camera* camera = ui::CameraFor(o);
        for (const Vec3& corner : rt->GetWorldCorners()) {
            const Vec2 s = ui::WorldToScreenPoint(camera, corner);
            // Screen points count y from the bottom, the draw list from the top.
            b.Add({s.x, static_cast<float>(_list.height) - s.y});
        }
        return b;
    }

    // The object a tap at a screen point reaches, topmost canvas first.
    static SceneObject* Hit(Vec2 screen) {
        for (Canvas* canvas : Canvas::SortedCanvases())
            if (SceneObject* o = canvas->RaycastFirst(screen).gameObject) return o;
        return nullptr;
    }

    // Whether the draw list shows, from the control's own objects, a text or a picture
    // other than its own backdrop.
    bool ShowsSomething(const SceneObject* control) const {
        for (const DrawCommand& c : _list.commands) {
            if (!c.source || (c.source != control && !c.source->IsChildOf(control))) continue;
            if (c.kind == DrawCommand::Kind::Glyphs && c.count > 0) return true;
            // A sprite on the control's own object counts only when it is marked as an icon, while
            // on a child any sprite counts. Plain quads without a sprite do not count.
            if (c.kind == DrawCommand::Kind::Triangles && c.texture.sprite &&
                (c.source != control || c.texture.sprite->icon))
                return true;
        }
        return false;
    }

    void CheckControls() {
        std::vector<Control> reachable;
        for (Canvas* canvas : Canvas::SortedCanvases()) {
            for (Selectable* s : canvas->gameObject()->GetComponentsInChildren<Selectable>()) {
                if (!s->isActiveAndEnabled() || !s->IsInteractable()) continue;
                const Box b = OnTarget(s->gameObject());
                if (b.empty() || b.x1 - b.x0 < 1 || b.y1 - b.y0 < 1) continue;
                // Turned back to y up, since the raycast takes screen points.
                const Vec2 centre{(b.x0 + b.x1) / 2, static_cast<float>(_list.height) - (b.y0 + b.y1) / 2};
                SceneObject* hit = Hit(centre);
                // A control enters the list only if a tap on its centre lands on it or on a child.
                // One hidden behind a popup that takes the tap is left out of all the tests below.
                if (!hit || (hit != s->gameObject() && !hit->IsChildOf(s->gameObject()))) continue;
                // One entry per object, so a control found again through another canvas is neither
                // reported twice nor paired with itself.
                if (std::any_of(reachable.begin(), reachable.end(), [&](const Control& c) {
                        return c.selectable->gameObject() == s->gameObject();
                    }))
                    continue;
                reachable.push_back({s, b});
            }
        }
        constexpr float kTouch = 2;
        constexpr float kHiddenShare = 0.1f;
        // The fighters on the lane, as the frame shows them: the pictures of the skeletons
        // drawn in the world.
        std::vector<size_t> fighters;
        for (size_t i = 0; i < _list.commands.size(); ++i) {
            const DrawCommand& c = _list.commands[i];
            if (c.kind == DrawCommand::Kind::Triangles && c.texture.attachment && c.source &&
                !c.source->GetComponentInParent<Canvas>())
                fighters.push_back(i);
        }
        for (size_t i = 0; i < reachable.size(); ++i) {
            SceneObject* a = reachable[i].selectable->gameObject();
            // A control over a fighter hides the fight and takes the taps meant for the lane;
            // one that grazes a picture's edge hides nothing. A cover of the whole screen (the
            // sleep screen, a touch lock) puts the game away on purpose.
            const Box& whole = reachable[i].box;
            const bool cover = whole.x0 <= 0 && whole.y0 <= 0 &&
                               whole.x1 >= static_cast<float>(_list.width) &&
                               whole.y1 >= static_cast<float>(_list.height);
            for (size_t f : fighters) {
                if (cover) break;
                const Box& p = reachable[i].box;
                const Box& q = _boxes[f];
                const float x0 = std::max(p.x0, q.x0), x1 = std::min(p.x1, q.x1);
                const float y0 = std::max(p.y0, q.y0), y1 = std::min(p.y1, q.y1);
                if (x1 - x0 <= kTouch || y1 - y0 <= kTouch) continue;
                // The overlap has to reach a tenth of the picture's box. For a picture of 100x200
                // that is 2000 square pixels, so an overlap of 50x30 passes.
                if ((x1 - x0) * (y1 - y0) < kHiddenShare * (q.x1 - q.x0) * (q.y1 - q.y0)) continue;
                // Sampled at the middle of the overlap. The control and its children are excepted,
                // or its own picture would count as the cover that hides the fighter.
                if (CoveredBesides(f, {(x0 + x1) / 2, (y0 + y1) / 2}, a)) continue;
                Problem("control " + a->path() + " lies over the fighter " +
                        PathOf(_list.commands[f].source) + " by " +
                        std::to_string(static_cast<int>(x1 - x0)) + "x" +
                        std::to_string(static_cast<int>(y1 - y0)));
                // One report per control is enough, as a skeleton draws a separate command for
                // each slot's picture.
                break;
            }
            if ((dynamic_cast<Button*>(reachable[i].selectable) ||
                 dynamic_cast<Toggle*>(reachable[i].selectable)) &&
                !ShowsSomething(a))
                Problem("button " + a->path() + " shows neither a label nor an icon");
            // Starting at i + 1 visits each pair once. Boxes that lie apart give a negative w or h
            // and so never pass kTouch.
            for (size_t j = i + 1; j < reachable.size(); ++j) {
                SceneObject* b = reachable[j].selectable->gameObject();
                if (a->IsChildOf(b) || b->IsChildOf(a)) continue;
                const Box& p = reachable[i].box;
                const Box& q = reachable[j].box;
                const float w = std::min(p.x1, q.x1) - std::max(p.x0, q.x0);
                const float h = std::min(p.y1, q.y1) - std::max(p.y0, q.y0);
                if (w > kTouch && h > kTouch)
                    Problem("controls " + a->path() + " and " + b->path() + " overlap by " +
                            std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h)));
            }
        }
    }

    void Problem(std::string what) {
        _problems.push_back("screen \"" + std::string(_screen) + "\": " + what);
    }

    // A reference and a view: the list and the screen name must outlive the checker, which
    // CheckReadability ensures by using it within one expression.
    const DrawList& _list;
    std::string_view _screen;
    std::vector<Box> _boxes;
    std::vector<std::string> _problems;
};

}  // namespace

// The order of the arguments does not matter. The 0.05 keeps black from dividing by zero and sets
// the upper end: white on black is 1.05 / 0.05 = 21.
float ContrastRatio(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::vector<std::string> CheckReadability(const DrawList& list, std::string_view screen) {
    return Checker(list, screen).Run();
}

}  // namespace engine::render
