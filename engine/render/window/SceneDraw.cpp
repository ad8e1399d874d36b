/*
 * Flattens the live scene into triangles and glyphs in target pixels, with y pointing down, in the
 * order they are to be painted. Builder goes camera by camera, renderers first and canvases after
 * them, and ends with the canvases no camera has claimed. An object's local point passes through
 * Affine to the world and through Projector to pixels, and Mapper joins the two steps. Each
 * command is opened by Begin and closed by End, and what is appended in between belongs to it, so
 * two commands must never be open at once. Begin also stamps the current _clip, which the canvas
 * walk narrows at masks and restores on the way back.
 */
#include "engine/render/window/SceneDraw.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/Text.h"
#include "engine/media/Clips.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Skeleton.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGlow.h"

namespace engine::render {
namespace {

// world = c0 * x + c1 * y + c2 * z + t
struct Affine {
    Vec3 c0{1, 0, 0}, c1{0, 1, 0}, c2{0, 0, 1}, t;
    Vec3 Apply(Vec3 p) const { return c0 * p.x + c1 * p.y + c2 * p.z + t; }
    // Leaves out t: a direction or an axis does not move with the object's position.
    Vec3 ApplyDir(Vec3 d) const { return c0 * d.x + c1 * d.y + c2 * d.z; }
    // This transform followed by an object's local one (its parent is this).
    Affine Then(const SceneObject& o) const {
        // Scale first, then rotation, then the parent. A scale of 2 on x with a quarter turn about
        // z makes c0 (0, 2, 0) under an identity parent. Storing columns also keeps the shear that
        // a rotated child gets from an unevenly scaled parent, which a separate position, rotation
        // and scale could not hold.
        const Quaternion q = o.localRotation();
        const Vec3 s = o.localScale();
        Affine out;
        out.c0 = ApplyDir(q * Vec3{s.x, 0, 0});
        out.c1 = ApplyDir(q * Vec3{0, s.y, 0});
        out.c2 = ApplyDir(q * Vec3{0, 0, s.z});
        out.t = Apply(o.localPosition());
        return out;
    }
    static Affine Of(const SceneObject* o) {
        // Walks up to the root and multiplies on the way back, so the cost grows with the depth.
        // Above the root stands the identity.
        if (!o) return {};
        return Of(o->parent()).Then(*o);
    }
};

// World to target pixels through a camera (none: the world is the screen).
class Projector {
public:
    Projector(const Camera* camera, float height) : _camera(camera), _height(height) {
        // Without perspective the projection is affine, so the images of the origin and of the
        // three unit axes describe it fully. Points then cost a few multiplications instead of a
        // camera call each; a perspective camera has to be asked for every point.
        if (!camera || camera->orthographic()) {
            _affine = true;
            _o = Raw({0, 0, 0});
            _x = Raw({1, 0, 0}) - _o;
            _y = Raw({0, 1, 0}) - _o;
            _z = Raw({0, 0, 1}) - _o;
        }
    }
    Vec2 operator()(Vec3 world) const {
        if (_affine) return _o + _x * world.x + _y * world.y + _z * world.z;
        return Raw(world);
    }
    // Target pixels per world unit, for widths.
    float PixelsPerUnit(Vec3 at) const {
        const Vec2 a = (*this)(at);
        // Measured along the camera's own up, which is parallel to the image. Along the world's
        // up, a tilted camera would shorten the unit and make lines too thin.
        const Vec3 up = _camera ? _camera->gameObject()->rotation() * Vec3::up() : Vec3::up();
        return ((*this)(at + up) - a).magnitude();
    }

private:
    Vec2 Raw(Vec3 world) const {
        const Vec3 s = _camera ? _camera->WorldToScreenPoint(world) : world;
        // Flips y, since camera screen points count from the bottom: at height 720, a y of 700
        // becomes 20.
        return {s.x, _height - s.y};
    }
    const Camera* _camera;
    float _height;
    bool _affine = false;
    Vec2 _o, _x, _y, _z;
};

// An object's local plane (z = 0) to target pixels.
struct Mapper {
    const Projector* projector;
    Affine m;
    Vec2 operator()(Vec2 local) const { return (*projector)(m.Apply({local.x, local.y, 0})); }
};

// Rectangles that do not meet give a clip of zero size, not an empty optional, because an empty
// optional means no clipping at all. Spans 0 to 10 and 20 to 30 give x 20 and width 0.
std::optional<ClipRect> Intersect(const std::optional<ClipRect>& a, const ClipRect& b) {
    if (!a) return b;
    const int32_t x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const int32_t x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
    return ClipRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The upright box around four points in any order. For a rotated rectangle it is larger than the
// rectangle itself.
ClipRect Bounds(const std::array<Vec2, 4>& p) {
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& v : p) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    // The low edges are bounded from below and the high ones from above, so a hugely stretched
    // rectangle still fits into int32_t. Edges are rounded before they are subtracted: 10.4 to
    // 20.6 gives x 10 and width 11.
    const auto lo = [](float v) { return static_cast<int32_t>(std::lround(std::max(-1e6f, v))); };
    const auto hi = [](float v) { return static_cast<int32_t>(std::lround(std::min(1e6f, v))); };
    return {lo(x0), lo(y0), std::max(0, hi(x1) - lo(x0)), std::max(0, hi(y1) - lo(y0))};
}

// A thousandth of a pixel absorbs the rounding of the matrix steps.
bool Near(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}

class Builder {
public:
    Builder(DrawList& out, TextureSizes* sizes) : _out(out), _sizes(sizes) {}

    void Build() {
        // Also sets the clear colour to black, which stays when there is no camera.
        _out.Clear();
        _out.width = Screen::width();
        _out.height = Screen::height();
        const float h = static_cast<float>(_out.height);

        const std::vector<Camera*> cameras = Camera::allCameras();
        if (!cameras.empty()) _out.clearColor = cameras.front()->backgroundColor();
        const std::vector<Renderer*> renderers = Renderer::DrawList();
        std::vector<Canvas*> canvases = Canvas::SortedCanvases();
        std::reverse(canvases.begin(), canvases.end());  // bottom first
        std::vector<bool> drawn(canvases.size(), false);

        Camera* worldCamera = Camera::main();
        // Without a main camera the first one shows the world, so renderers still have somewhere
        // to go.
        if (!worldCamera && !cameras.empty()) worldCamera = cameras.front();
        for (Camera* camera : cameras) {
            const Projector projector(camera, h);
            // A camera that draws to part of the screen keeps its world there.
            _clip.reset();
            const Rect vr = camera->rect();
            // The rectangle is in shares of the screen with y up. With y 0 and height 0.5 on a
            // target of 720, the clip covers rows 360 to 720.
            if (vr.x != 0 || vr.y != 0 || vr.width != 1 || vr.height != 1) {
                const float w = static_cast<float>(_out.width);
                _clip =
                    Bounds({Vec2{vr.xMin() * w, h - vr.yMin() * h}, Vec2{vr.xMin() * w, h - vr.yMax() * h},
                            Vec2{vr.xMax() * w, h - vr.yMax() * h}, Vec2{vr.xMax() * w, h - vr.yMin() * h}});
            }
            // CameraOf names one camera per renderer, so nothing is drawn twice when several
            // cameras are on.
            for (Renderer* r : renderers)
                if (CameraOf(*r, cameras, worldCamera) == camera) DrawRenderer(*r, projector);
            _clip.reset();
            for (size_t i = 0; i < canvases.size(); ++i)
                if (!drawn[i] && canvases[i]->eventCamera() == camera) {
                    DrawCanvas(*canvases[i], projector);
                    // Keeps the last loop from drawing this canvas a second time.
                    drawn[i] = true;
                }
        }
        // Overlays, and canvases whose camera is off (a raycast still reaches them).
        for (size_t i = 0; i < canvases.size(); ++i) {
            if (drawn[i]) continue;
            const Projector projector(canvases[i]->eventCamera(), h);
            DrawCanvas(*canvases[i], projector);
        }
    }

private:
    static Camera* CameraOf(const Renderer& r, const std::vector<Camera*>& cameras, Camera* world) {
        const int32_t layer = r.gameObject()->layer();
        // The first other camera whose object sits on the renderer's layer takes it; everything
        // else falls to the world camera.
        for (Camera* c : cameras)
            if (c->gameObject()->layer() == layer && c != world) return c;
        return world;
    }

    // ---- emitting

    DrawCommand& Begin(DrawCommand::Kind kind, const TextureKey& texture, const SceneObject* source) {
        // The reference points into the vector, so the next Begin may invalidate it. Finish with a
        // command and call End before opening another.
        DrawCommand& c = _out.commands.emplace_back();
        c.kind = kind;
        c.texture = texture;
        c.clip = _clip;
        c.source = source;
        // Glyphs and vertices live in separate arrays, and the kind decides which one first and
        // count refer to.
        c.first = static_cast<uint32_t>(kind == DrawCommand::Kind::Glyphs ? _out.glyphs.size()
                                                                          : _out.vertices.size());
        return c;
    }
    void End(DrawCommand& c) {
        const size_t now = c.kind == DrawCommand::Kind::Glyphs ? _out.glyphs.size() : _out.vertices.size();
        c.count = static_cast<uint32_t>(now - c.first);
        // A command that emitted nothing is dropped. pop_back is right only while c is the last
        // command, and c must not be touched afterwards.
        if (c.count == 0) _out.commands.pop_back();
    }
    void Triangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
        _out.vertices.push_back(a);
        _out.vertices.push_back(b);
        _out.vertices.push_back(c);
    }
    // A quad from four mapped corners (bl, tl, tr, br) with uv (u0, v0) top-left to (u1, v1).
    void Quad(const std::array<Vec2, 4>& p, float u0, float v0, float u1, float v1, Color color) {
        // Texture v runs downwards, so the bottom corners take v1 and the top ones v0.
        const DrawVertex bl{p[0], {u0, v1}, color}, tl{p[1], {u0, v0}, color}, tr{p[2], {u1, v0}, color},
            br{p[3], {u1, v1}, color};
        Triangle(bl, tl, tr);
        Triangle(bl, tr, br);
    }
    // A single quad as a command of its own, marked upright when it is one.
    void QuadCommand(const TextureKey& key, const SceneObject* source, const std::array<Vec2, 4>& p, float u0,
                     float v0, float u1, float v1, Color color) {
        DrawCommand& c = Begin(DrawCommand::Kind::Triangles, key, source);
        Quad(p, u0, v0, u1, v1, color);
        // Upright means sides parallel to the axes, left before right, top above bottom and a
        // texture that is not mirrored. It is set before End, which may remove the command.
        c.uprightQuad = Near(p[0].x, p[1].x) && Near(p[2].x, p[3].x) && Near(p[0].y, p[3].y) &&
                        Near(p[1].y, p[2].y) && p[1].x < p[2].x && p[1].y < p[0].y && u0 <= u1 && v0 <= v1;
        End(c);
    }
    // The order bottom left, top left, top right, bottom right is the one Quad and the upright
    // test expect.
    static std::array<Vec2, 4> Corners(const Mapper& map, const Rect& r) {
        return {map({r.xMin(), r.yMin()}), map({r.xMin(), r.yMax()}), map({r.xMax(), r.yMax()}),
                map({r.xMax(), r.yMin()})};
    }

    // ---- UI

    void DrawCanvas(Canvas& canvas, const Projector& projector) {
        SceneObject* root = canvas.gameObject();
        const RectTransform* rootRect = RectTransform::Of(root);
        // The walk starts at the canvas's own object, so the transform and the group alpha of
        // everything above it are worked out here once. A nested canvas that sorts by itself still
        // gets its place and fading this way, but the cleared clip frees it from the masks above
        // it.
        const Affine parent = Affine::Of(root->parent());
        const float alpha = root->parent() ? CanvasGroup::EffectiveAlpha(root->parent()) : 1.0f;
        _clip.reset();
        Visit(*root, root, projector, parent, rootRect ? rootRect->ParentRect() : Rect{}, alpha);
        _clip.reset();
    }

    void Visit(SceneObject& o, const SceneObject* root, const Projector& projector, const Affine& parent,
               const Rect& parentRect, float parentAlpha) {
        // Returning here leaves out the whole branch, so the children need no check of their
        // ancestors.
        if (!o.activeSelf()) return;
        // The root itself is exempt, or a canvas that overrides sorting would never be drawn.
        if (&o != root) {
            if (auto* c = static_cast<Canvas*>(o.slot(ComponentSlot::Canvas));
                c && c->isActiveAndEnabled() && c->overrideSorting())
                return;  // drawn as a root of its own
        }
        const Vec3 s = o.localScale();
        // A zero scale flattens the object and everything below it to no area.
        if (s.x == 0 || s.y == 0) return;
        const Affine m = parent.Then(o);
        float alpha = parentAlpha;
        // Groups multiply downwards: 0.5 inside 0.5 gives 0.25. A group that ignores its parents
        // starts again from its own alpha.
        if (CanvasGroup* g = CanvasGroup::Of(&o); g && g->enabled())
            alpha = g->ignoreParentGroups() ? g->alpha() : alpha * g->alpha();
        RectTransform* rt = RectTransform::Of(&o);
        const Rect rect = rt ? rt->RectIn(parentRect) : Rect{};
        const Mapper map{&projector, m};
        // Saved before the mask narrows it and put back at the end, so the mask affects this
        // object and its children but not its siblings.
        const std::optional<ClipRect> saved = _clip;
        Mask* mask = Mask::Of(&o);
        const bool masking = mask && mask->isActiveAndEnabled() && rt;
        // A mask cuts to the upright box of its rectangle, not to the shape of its picture, and
        // inside another mask it cuts to what both share.
        if (masking) _clip = Intersect(_clip, Bounds(Corners(map, rect)));
        // At alpha 0 just the object's own drawing is skipped. The children are still visited,
        // since a group below may ignore its parents and be visible.
        if (alpha > 0 && rt) {
            // The trail and the glow come before the graphic so that they lie behind it.
            if (TrailRenderer* trail = TrailRenderer::Of(&o))
                DrawTrail(*trail, projector, Faded(Color::white(), alpha));
            if (UIGlow* glow = UIGlow::Of(&o)) DrawGlow(*glow, map, rect, alpha);
            Graphic* g = Graphic::Of(&o);
            // A mask with a hidden graphic still clips its children; only its own picture is left
            // out.
            if (g && g->isActiveAndEnabled() && !(masking && !mask->showMaskGraphic())) {
                if (auto* image = dynamic_cast<Image*>(g))
                    DrawImage(*image, map, rect, alpha);
                else if (auto* text = dynamic_cast<Text*>(g))
                    DrawText(*text, map, rect, alpha);
                else
                    QuadCommand({}, &o, Corners(map, rect), 0, 0, 1, 1, Faded(g->color(), alpha));
            }
        }
        // Children come after their parent and in sibling order, so later ones paint on top. This
        // object's rectangle is the parent rectangle they lay out against.
        for (size_t i = 0; i < o.childCount(); ++i) Visit(*o.GetChild(i), root, projector, m, rect, alpha);
        _clip = saved;
    }

    // Behind the object's own graphic: its rectangle grown with the factor, fading with it.
    void DrawGlow(const UIGlow& glow, const Mapper& map, const Rect& r, float alpha) {
        const float f = glow.visibleFactor();
        if (f <= 0) return;
        const Color color = Faded(glow.color(), alpha * f);
        if (color.a <= 0) return;
        const float grow = glow.spread() * f;
        const Rect grown = Rect::MinMax(r.xMin() - grow, r.yMin() - grow, r.xMax() + grow, r.yMax() + grow);
        QuadCommand({}, glow.gameObject(), Corners(map, grown), 0, 0, 1, 1, color);
    }

    static Color Faded(Color c, float alpha) {
        c.a *= alpha;
        return c;
    }

    // r is a copy, as keeping the aspect shrinks it.
    void DrawImage(Image& image, const Mapper& map, Rect r, float alpha) {
        const Color color = Faded(image.color(), alpha);
        if (color.a <= 0) return;
        const Sprite* sprite = image.sprite().get();
        const TextureKey key{sprite};
        SceneObject* source = image.gameObject();
        if (sprite && image.preserveAspect() &&
            (image.type() == ImageType::Simple || image.type() == ImageType::Filled) && sprite->size.x > 0 &&
            sprite->size.y > 0 && r.width != 0 && r.height != 0) {
            const float spriteRatio = sprite->size.x / sprite->size.y;
            const float rectRatio = r.width / r.height;
            const Vec2 pivot = image.rectTransform()->pivot();
            // The longer direction fills the rectangle and the pivot shares out what is left. A
            // 200x100 sprite in a 100x100 rectangle gets height 50, and a pivot of 0.5 moves it up
            // by 25.
            if (spriteRatio > rectRatio) {
                const float h = r.width / spriteRatio;
                r.y += (r.height - h) * pivot.y;
                r.height = h;
            } else {
                const float w = r.height * spriteRatio;
                r.x += (r.width - w) * pivot.x;
                r.width = w;
            }
        }
        // Cases that break end in the single stretched quad below: simple and sliced images, and a
        // tiled one without a sprite of usable size.
        switch (image.type()) {
            case ImageType::Tiled:
                if (sprite && sprite->size.x > 0 && sprite->size.y > 0)
                    return DrawTiled(key, source, map, r, *sprite, color);
                break;
            case ImageType::Filled:
                return DrawFilled(image, key, map, r, color);
            case ImageType::Simple:
            case ImageType::Sliced:
                break;
        }
        QuadCommand(key, source, Corners(map, r), 0, 0, 1, 1, color);
    }

    void DrawTiled(const TextureKey& key, const SceneObject* source, const Mapper& map, const Rect& r,
                   const Sprite& sprite, Color color) {
        const float tw = sprite.size.x, th = sprite.size.y;
        const float w = std::fabs(r.width), h = std::fabs(r.height);
        // Past this many tiles it is a stretched picture: nobody counts them.
        constexpr float kMaxTiles = 1024;
        // Tiles of 10x10 over 1000x1000 would be 10000 quads, so that area gets one stretched quad
        // instead.
        if ((w / tw) * (h / th) > kMaxTiles)
            return QuadCommand(key, source, Corners(map, r), 0, 0, 1, 1, color);
        DrawCommand& c = Begin(DrawCommand::Kind::Triangles, key, source);
        for (float y = 0; y < h; y += th)
            for (float x = 0; x < w; x += tw) {
                // The last tile of a row or column is cut at the edge and its texture with it.
                // With 30 of 100 units left, u runs from 0 to 0.3 and v from 0.7 to 1.
                const float cw = std::min(tw, w - x), ch = std::min(th, h - y);
                const Rect tile{r.xMin() + x, r.yMin() + y, cw, ch};
                // Tiles start at the bottom left; a cut tile keeps its lower left part.
                Quad(Corners(map, tile), 0, 1 - ch / th, cw / tw, 1, color);
            }
        End(c);
    }

    void DrawFilled(const Image& image, const TextureKey& key, const Mapper& map, const Rect& r,
                    Color color) {
        const float amount = image.fillAmount();
        if (amount <= 0) return;
        const SceneObject* source = image.gameObject();
        const int32_t origin = image.fillOrigin();
        switch (image.fillMethod()) {
            case FillMethod::Horizontal: {
                Rect part = r;
                part.width = r.width * amount;
                float u0 = 0, u1 = amount;
                // Origin 1 fills from the right. The texture is cut together with the rectangle,
                // so the picture is uncovered and not squeezed: an amount of 0.25 shows u from
                // 0.75 to 1.
                if (origin == 1) {
                    part.x = r.xMax() - part.width;
                    u0 = 1 - amount;
                    u1 = 1;
                }
                return QuadCommand(key, source, Corners(map, part), u0, 0, u1, 1, color);
            }
            case FillMethod::Vertical: {
                Rect part = r;
                part.height = r.height * amount;
                // Since v runs down, a fill from the bottom shows the end of the range: an amount
                // of 0.25 takes v from 0.75 to 1. Origin 1 fills from the top.
                float v0 = 1 - amount, v1 = 1;
                if (origin == 1) {
                    part.y = r.yMax() - part.height;
                    v0 = 0;
                    v1 = amount;
                }
                return QuadCommand(key, source, Corners(map, part), 0, v0, 1, v1, color);
            }
            case FillMethod::Radial90:
            case FillMethod::Radial180:
            case FillMethod::Radial360:
                return DrawRadial(image, key, map, r, color, amount);
        }
    }

    // Draws the filled share as a fan of triangles around the pivot, with an outline that follows
    // the rectangle and not a circle.
    void DrawRadial(const Image& image, const TextureKey& key, const Mapper& map, const Rect& r, Color color,
                    float amount) {
        const float x0 = r.xMin(), x1 = r.xMax(), y0 = r.yMin(), y1 = r.yMax();
        // Keeps the index within the four entries of the tables below.
        const int32_t origin = image.fillOrigin() & 3;
        Vec2 pivot = r.center();
        float start = 0, sweep = 0;  // degrees; clockwise is negative
        switch (image.fillMethod()) {
            case FillMethod::Radial90: {
                // Corners run bottom left, top left, top right, bottom right. Each start angle is
                // chosen so that a clockwise quarter turn crosses the rectangle: from the bottom
                // left it goes from 90 down to 0.
                const Vec2 corners[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
                const float starts[4] = {90, 0, 270, 180};
                pivot = corners[origin];
                start = starts[origin];
                sweep = -90;
                break;
            }
            case FillMethod::Radial180: {
                // The pivots are the middles of the bottom, left, top and right sides. From the
                // bottom one the half turn goes from 180 down to 0.
                const Vec2 edges[4] = {
                    {r.center().x, y0}, {x0, r.center().y}, {r.center().x, y1}, {x1, r.center().y}};
                const float starts[4] = {180, 90, 0, 270};
                pivot = edges[origin];
                start = starts[origin];
                sweep = -180;
                break;
            }
            default: {
                // A full turn keeps the centre as pivot and starts at the bottom, right, top or
                // left.
                const float starts[4] = {270, 0, 90, 180};
                start = starts[origin];
                sweep = -360;
                break;
            }
        }
        // Counterclockwise covers the same area from its other end: a quarter from 90 to 0 becomes
        // one from 0 to 90.
        if (!image.fillClockwise()) {
            start += sweep;
            sweep = -sweep;
        }
        const float end = start + sweep * amount;
        // The boundary is straight between corners: the sweep's ends and the corners'
        // angles inside it give the exact outline.
        std::vector<float> angles{start};
        const Vec2 corners[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
        const float lo = std::min(start, end), hi = std::max(start, end);
        for (const Vec2& c : corners) {
            const Vec2 d = c - pivot;
            // The pivot may itself be a corner, and then there is no direction to take an angle
            // from.
            if (d.sqrMagnitude() < 1e-8f) continue;
            float a = std::atan2(d.y, d.x) * math::kRad2Deg;
            // atan2 answers within half a turn of zero, while the sweep may lie a turn away, so
            // the angle is tried with whole turns added. A corner at -135 is found at 225 when the
            // sweep goes from 270 to 180. The strict comparison keeps out corners that coincide
            // with an end of the sweep.
            for (float k = -720; k <= 720; k += 360)
                if (a + k > lo && a + k < hi) angles.push_back(a + k);
        }
        angles.push_back(end);
        std::sort(angles.begin(), angles.end());
        // Puts the start of the sweep first again, so the fan runs in fill order. A quarter of a
        // full turn on a square, clockwise from the top, has the angles 90, 45 and 0 and makes two
        // triangles.
        if (sweep < 0) std::reverse(angles.begin(), angles.end());
        auto edgePoint = [&](float degrees) {
            const float rad = degrees * math::kDeg2Rad;
            const float c = std::cos(rad), s = std::sin(rad);
            float t = 1e30f;
            // The ray leaves the rectangle at the nearest of the sides it faces. The margins skip
            // sides it runs along: at 90 degrees the cosine is tiny but need not be exactly zero,
            // and with the pivot on the left side that side would give distance 0 and collapse the
            // point.
            if (c > 1e-6f) t = std::min(t, (x1 - pivot.x) / c);
            if (c < -1e-6f) t = std::min(t, (x0 - pivot.x) / c);
            if (s > 1e-6f) t = std::min(t, (y1 - pivot.y) / s);
            if (s < -1e-6f) t = std::min(t, (y0 - pivot.y) / s);
            // With no side found, or one behind the pivot, the point falls back to the pivot and
            // its triangles have no area.
            if (t > 1e29f || t < 0) t = 0;
            return Vec2{pivot.x + c * t, pivot.y + s * t};
        };
        auto vertex = [&](Vec2 local) {
            // The texture is fixed to the full rectangle, so a changing amount uncovers the
            // picture without moving it. A rectangle without width or height uses 0 instead of
            // dividing by zero.
            const float u = r.width != 0 ? (local.x - x0) / r.width : 0;
            const float v = r.height != 0 ? 1 - (local.y - y0) / r.height : 0;
            return DrawVertex{map(local), {u, v}, color};
        };
        DrawCommand& c = Begin(DrawCommand::Kind::Triangles, key, image.gameObject());
        const DrawVertex centre = vertex(pivot);
        for (size_t i = 0; i + 1 < angles.size(); ++i)
            Triangle(centre, vertex(edgePoint(angles[i])), vertex(edgePoint(angles[i + 1])));
        End(c);
    }

    void DrawText(const Text& text, const Mapper& map, const Rect& r, float alpha) {
        const Color color = Faded(text.color(), alpha);
        if (color.a <= 0 || text.text().empty()) return;
        // The layout and the drawing below both work on the parsed units, so line.begin and
        // line.end index rich.units directly, and rich.colors takes the same index.
        const ui::RichText rich =
            ui::ParseRichText(engine::text::ToUtf16(text.text()), text.supportRichText());
        const float size = static_cast<float>(text.fontSize());
        ui::TextMeasureInput in;
        in.fontSize = size;
        in.lineSpacing = text.lineSpacing();
        in.richText = text.supportRichText();
        in.wrap = text.horizontalOverflow() == HorizontalWrapMode::Wrap;
        in.width = r.width;
        std::vector<ui::TextLine> lines = ui::LayoutLines(rich.units, in);
        const ui::FontMetrics& metrics = ui::CurrentFontMetrics();
        const float lineHeight = metrics.LineHeight(size, text.lineSpacing());
        // The small addition saves a line that fits but for rounding: a height of 59.99 with lines
        // of 20 gives 2.9995, which would otherwise floor to 2.
        if (text.verticalOverflow() == VerticalWrapMode::Truncate && lineHeight > 0) {
            // Lines below the rectangle are cut; the first always shows, as a label a
            // little too low for its font still says what it says.
            const size_t fit =
                std::max<size_t>(1, static_cast<size_t>(std::floor(r.height / lineHeight + 1e-3f)));
            if (lines.size() > fit) lines.resize(fit);
        }
        const float total = static_cast<float>(lines.size()) * lineHeight;
        const int32_t anchor = static_cast<int32_t>(text.alignment());
        // Alignment counts row by row from the top left: 4 gives row 1 and column 1, the middle of
        // both. Values 0 to 8 cover the grid.
        const int32_t row = anchor / 3, column = anchor % 3;
        // The top edge of the first line, in local units with y up. The middle and bottom rows
        // place the whole block of lines, so cutting lines above changes where it starts.
        float top = r.yMax();
        if (row == 1) top = r.center().y + total / 2;
        if (row == 2) top = r.yMin() + total;

        DrawCommand& c = Begin(DrawCommand::Kind::Glyphs, {}, text.gameObject());
        // Glyphs stay in local units, and the command carries the origin and the pixel vectors of
        // one unit along x and y. Under a perspective camera this takes the scale at the local
        // origin for the whole text.
        c.origin = map({0, 0});
        c.xAxis = map({1, 0}) - c.origin;
        c.yAxis = map({0, 1}) - c.origin;
        c.lineHeight = lineHeight;
        c.fontSize = size;
        c.rect = Bounds(Corners(map, r));
        c.bold = text.fontStyle() == FontStyle::Bold || text.fontStyle() == FontStyle::BoldAndItalic;
        for (size_t li = 0; li < lines.size(); ++li) {
            const ui::TextLine& line = lines[li];
            float x = r.xMin();
            if (column == 1) x = r.center().x - line.width / 2;
            if (column == 2) x = r.xMax() - line.width;
            const float y = top - static_cast<float>(li) * lineHeight;
            for (size_t i = line.begin; i < line.end; ++i) {
                char32_t cp = rich.units[i];
                float advance = metrics.Advance(rich.units[i], size);
                if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < line.end && rich.units[i + 1] >= 0xDC00 &&
                    rich.units[i + 1] < 0xE000) {
                    // Joins a surrogate pair into one character: 0xD83D and 0xDE00 give 0x10000 +
                    // 0xF400 + 0x200 = 0x1F600. Half a pair on its own is passed on as it is.
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (rich.units[i + 1] - 0xDC00);
                    advance += metrics.Advance(rich.units[i + 1], size);
                    // Steps over the second half, so for a pair the colour below is looked up at
                    // that second unit.
                    ++i;
                }
                // Blanks move x on but emit no glyph. A text of nothing but blanks leaves the
                // command empty, and End removes it.
                if (cp != U' ' && cp != U'\t' && cp != 0x3000) {
                    Color g = color;
                    if (const auto& tag = rich.colors[i]) {
                        // A tag is packed with red in the highest byte and alpha in the lowest:
                        // 0xFF000080 is red at about half alpha. It replaces the text's colour,
                        // but the alpha is multiplied in, so tagged words fade along with the
                        // rest.
                        g = Color::FromBytes(static_cast<uint8_t>(*tag >> 24),
                                             static_cast<uint8_t>(*tag >> 16),
                                             static_cast<uint8_t>(*tag >> 8), static_cast<uint8_t>(*tag));
                        g.a *= color.a;
                    }
                    _out.glyphs.push_back({cp, x, y, g});
                }
                x += advance;
            }
        }
        End(c);
    }

    // ---- world

    void DrawRenderer(Renderer& r, const Projector& projector) {
        SceneObject* o = r.gameObject();
        const Mapper map{&projector, Affine::Of(o)};
        Color tint = Color::white();
        // White stands for no material and leaves the renderer's own colour unchanged.
        if (const auto& material = r.sharedMaterial()) tint = material->color();
        if (auto* sprite = dynamic_cast<SpriteRenderer*>(&r)) return DrawSprite(*sprite, map, tint);
        if (auto* line = dynamic_cast<LineRenderer*>(&r)) return DrawLine(*line, projector, map, tint);
        if (auto* trail = dynamic_cast<TrailRenderer*>(&r)) {
            if (RectTransform::Of(o)) return;  // a UI trail is drawn in its canvas
            return DrawTrail(*trail, projector, tint);
        }
        // Reached when the renderer is not a sprite, line or trail, and what its object carries
        // decides. A valid skeleton wins over particles, and an object with neither draws nothing.
        if (auto* skeleton = o->GetComponent<SkeletonAnimation>(); skeleton && skeleton->valid())
            return DrawSkeleton(*skeleton, projector, map, tint);
        if (auto* particles = o->GetComponent<ParticleSystem>()) return DrawParticles(*particles, map, tint);
    }

    void DrawSprite(const SpriteRenderer& r, const Mapper& map, Color tint) {
        const Sprite* sprite = r.sprite().get();
        if (!sprite) return;
        const Color color = r.color() * tint;
        if (color.a <= 0) return;
        // A simple sprite takes its size from its pixels, converted to world units; the other
        // modes use the size set on the renderer.
        const Vec2 size = r.drawMode() == SpriteDrawMode::Simple ? sprite->size / kPixelsPerUnit : r.size();
        // Centred on the object's origin.
        Rect rect{-size.x / 2, -size.y / 2, size.x, size.y};
        float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
        if (r.flipX()) std::swap(u0, u1);
        if (r.flipY()) std::swap(v0, v1);
        const Vec2 tile = sprite->size / kPixelsPerUnit;
        // A flipped sprite, or one that needs more than 1024 tiles, goes on to the single quad
        // below.
        if (r.drawMode() == SpriteDrawMode::Tiled && tile.x > 0 && tile.y > 0 && !r.flipX() && !r.flipY() &&
            (size.x / tile.x) * (size.y / tile.y) <= 1024) {
            // DrawTiled measures tiles in the units of the rectangle, which are world units here,
            // so it gets a copy with a converted size. The key keeps the pointer to the real
            // sprite, because the copy is gone once this returns while the command remains.
            Sprite scaled = *sprite;
            scaled.size = tile;
            return DrawTiled({sprite}, r.gameObject(), map, rect, scaled, color);
        }
        // Cuts from the right and takes the texture along: a clip of 0.25 keeps three quarters of
        // the width and u from 0 to 0.75. For a flipped sprite u runs from 1 to 0.25, so the
        // picture still is not squeezed.
        if (r.clip() > 0) {
            const float shown = 1 - r.clip();
            if (shown <= 0) return;
            rect.width *= shown;
            u1 = u0 + (u1 - u0) * shown;
        }
        QuadCommand({sprite}, r.gameObject(), Corners(map, rect), u0, v0, u1, v1, color);
    }

    void DrawLine(const LineRenderer& line, const Projector& projector, const Mapper& map, Color tint) {
        const auto& points = line.positions();
        if (points.size() < 2) return;
        std::vector<Vec3> world(points.size());
        for (size_t i = 0; i < points.size(); ++i)
            world[i] = line.useWorldSpace() ? points[i] : map.m.Apply(points[i]);
        // Repeating the first point closes the ring with one more ordinary segment.
        if (line.loop()) world.push_back(world.front());
        // Distance covered up to each point. Width and colour follow it, so they change evenly
        // along the line however unevenly the points are spaced.
        std::vector<float> along(world.size(), 0);
        for (size_t i = 1; i < world.size(); ++i)
            along[i] = along[i - 1] + (world[i] - world[i - 1]).magnitude();
        // When all points coincide the length is 0, and 1 takes its place to avoid dividing by
        // zero.
        const float length = along.back() > 0 ? along.back() : 1;
        // Taken at the first point and used for the whole line, so width does not shrink with
        // distance along it.
        const float ppu = projector.PixelsPerUnit(world.front());
        DrawCommand& c = Begin(DrawCommand::Kind::Triangles, {}, line.gameObject());
        for (size_t i = 0; i + 1 < world.size(); ++i) {
            const float ta = along[i] / length, tb = along[i + 1] / length;
            const Vec2 a = projector(world[i]), b = projector(world[i + 1]);
            const Vec2 d = (b - a).normalized();
            // Perpendicular on the target, so the strip faces the viewer whatever way the line
            // runs in the world. A width of 0.1 at 100 pixels per unit reaches 5 pixels to each
            // side.
            const Vec2 n{-d.y, d.x};
            const float wa = line.WidthAt(ta) * ppu / 2, wb = line.WidthAt(tb) * ppu / 2;
            const Color ca = Lerp(line.startColor(), line.endColor(), ta) * tint;
            const Color cb = Lerp(line.startColor(), line.endColor(), tb) * tint;
            const DrawVertex a0{a + n * wa, {0, 0}, ca}, a1{a - n * wa, {0, 1}, ca},
                b0{b + n * wb, {1, 0}, cb}, b1{b - n * wb, {1, 1}, cb};
            Triangle(a0, a1, b1);
            Triangle(a0, b1, b0);
        }
        End(c);
    }

    // A strip through the trail's points, from its tail (end width and colour) to its head.
    void DrawTrail(const TrailRenderer& trail, const Projector& projector, Color tint) {
        const std::vector<Vec3> world = trail.StripPositions();
        if (world.size() < 2) return;
        const float last = static_cast<float>(world.size() - 1);
        // The scale is taken at the head, the last point.
        const float ppu = projector.PixelsPerUnit(world.back());
        DrawCommand& c = Begin(DrawCommand::Kind::Triangles, {}, trail.gameObject());
        for (size_t i = 0; i + 1 < world.size(); ++i) {
            // Counts points, not distance as DrawLine does: 0 is the tail and 1 the head.
            const float ta = static_cast<float>(i) / last, tb = static_cast<float>(i + 1) / last;
            const Vec2 a = projector(world[i]), b = projector(world[i + 1]);
            // Points less than a ten-thousandth of a pixel apart give no usable direction, so the
            // segment is left out.
            if ((b - a).sqrMagnitude() < 1e-8f) continue;
            const Vec2 d = (b - a).normalized();
            const Vec2 n{-d.y, d.x};
            const float wa = trail.WidthAt(ta) * ppu / 2, wb = trail.WidthAt(tb) * ppu / 2;
            const Color ca = trail.ColorAt(ta) * tint, cb = trail.ColorAt(tb) * tint;
            const DrawVertex a0{a + n * wa, {0, 0}, ca}, a1{a - n * wa, {0, 1}, ca},
                b0{b + n * wb, {1, 0}, cb}, b1{b - n * wb, {1, 1}, cb};
            Triangle(a0, a1, b1);
            Triangle(a0, b1, b0);
        }
        End(c);
    }

    void DrawParticles(const ParticleSystem& ps, const Mapper& map, Color tint) {
        if (!ps.IsAlive(false)) return;
        // No particle is simulated: a ring of quads that widens over each loop shows where
        // the effect plays and for how long.
        const float life = ps.duration() > 0 ? math::Clamp01(ps.time() / ps.duration()) : 0;
        const Color base = ps.startColor() * tint;
        // Fades to 30 percent of its alpha while the radius grows from 0.1 to 0.5. Halfway
        // through, the radius is 0.3 and the alpha 65 percent.
        const Color color{base.r, base.g, base.b, base.a * (1 - 0.7f * life)};
        const float radius = 0.1f + 0.4f * life, half = 0.06f;
        DrawCommand& c = Begin(DrawCommand::Kind::Triangles, {}, ps.gameObject());
        for (int k = 0; k < 8; ++k) {
            // Eight quads at steps of 45 degrees.
            const float a = static_cast<float>(k) * math::kPi / 4;
            const Vec2 at{std::cos(a) * radius, std::sin(a) * radius};
            Quad(Corners(map, Rect{at.x - half, at.y - half, 2 * half, 2 * half}), 0, 0, 1, 1, color);
        }
        End(c);
    }

    void DrawSkeleton(SkeletonAnimation& anim, const Projector& projector, const Mapper& map, Color tint) {
        Skeleton& skeleton = anim.skeleton();
        const Color color = skeleton.color() * tint;
        if (color.a <= 0) return;
        // Has to come before any worldX or worldY is read, as the bones and pictures below are
        // placed by them.
        skeleton.UpdateWorldTransform();
        const SkeletonData& data = skeleton.data();
        // The bones as a stick figure, so a figure shows even without pictures.
        const float ppu = projector.PixelsPerUnit(map.m.t);
        // The bones are 0.05 units thick but never less than two pixels, so a small or distant
        // figure stays visible.
        const float half = std::max(1.0f, 0.025f * ppu);
        const Color bone{0.12f, 0.12f, 0.14f, color.a};
        DrawCommand& lines = Begin(DrawCommand::Kind::Triangles, {}, anim.gameObject());
        for (const BoneData& b : data.bones()) {
            // A root bone has no parent to draw a line from.
            if (b.parent < 0) continue;
            Bone* child = skeleton.FindBone(b.name);
            Bone* parent = child ? child->parent() : nullptr;
            if (!child || !parent) continue;
            const Vec2 a = map({parent->worldX(), parent->worldY()}),
                       e = map({child->worldX(), child->worldY()});
            const Vec2 d = (e - a).normalized(), n = Vec2{-d.y, d.x} * half;
            const DrawVertex a0{a + n, {}, bone}, a1{a - n, {}, bone}, e0{e + n, {}, bone},
                e1{e - n, {}, bone};
            Triangle(a0, a1, e1);
            Triangle(a0, e1, e0);
        }
        // Closed before the pictures open commands of their own, which could invalidate lines. It
        // also puts the bones beneath the pictures.
        End(lines);
        // Mirroring is done by swapping u, which is why the sizes below use the absolute scale.
        const bool mirrored = skeleton.scaleX() < 0;
        for (const SlotData& slotData : data.slots()) {
            Slot* slot = skeleton.FindSlot(slotData.name);
            if (!slot || !slot->attachment() || slot->attachment()->name == "empty") continue;
            const TextureKey key{nullptr, &data, slot->attachment().get()};
            Vec2 size{0.3f, 0.3f};
            if (_sizes)
                if (auto px = _sizes->SizeOf(key)) size = *px / kPixelsPerUnit;
            size.x *= std::fabs(skeleton.scaleX());
            size.y *= std::fabs(skeleton.scaleY());
            // The picture is centred on its bone and stays parallel to the skeleton's axes; the
            // bone's own rotation is not applied.
            const Vec2 at{slot->bone().worldX(), slot->bone().worldY()};
            const Rect rect{at.x - size.x / 2, at.y - size.y / 2, size.x, size.y};
            QuadCommand(key, anim.gameObject(), Corners(map, rect), mirrored ? 1.0f : 0.0f, 0,
                        mirrored ? 0.0f : 1.0f, 1, color);
        }
    }

    DrawList& _out;
    TextureSizes* _sizes;
    // The clip stamped on each new command; empty means the whole target.
    std::optional<ClipRect> _clip;
};

}  // namespace

// Width and height are left alone, as Build sets them right after. The vectors keep their
// capacity, so filling the same list frame after frame needs few allocations.
void DrawList::Clear() {
    clearColor = Color::black();
    vertices.clear();
    glyphs.clear();
    commands.clear();
}

// Replaces whatever out held before. sizes may be null, and skeleton pictures then take the fixed
// size set in DrawSkeleton.
void BuildDrawList(DrawList& out, TextureSizes* sizes) {
    Builder(out, sizes).Build();
}

}  // namespace engine::render
