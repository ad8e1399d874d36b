/*
 * Draws the scene through SDL2, into a window or an offscreen surface, and feeds the window's
 * events to the UI. A frame first makes the target match the screen's size, then builds the draw
 * list, whose size queries may already load pictures, and then rasterizes the list with textures
 * and glyphs cached between frames. In a window the list is drawn to a texture of the screen's
 * size, which is then scaled and centred; pointer positions run through the inverse of that same
 * mapping. Offscreen, drawing may be postponed until the pixels are read. The caches belong to one
 * renderer, so they have to be emptied before it is destroyed.
 */
#include "engine/render/window/WindowBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/media/Clips.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/window/Fonts.h"
#include "engine/render/window/SceneDraw.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSpace.h"

namespace engine::render {
namespace {

namespace fs = std::filesystem;

// The pinch ratio of one mouse-wheel notch.
constexpr float kWheelPinch = 1.1f;

// A picture file below a resource root, kept as its bytes until decoded.
class PictureFile : public Asset {
public:
    explicit PictureFile(std::string bytes) : bytes(std::move(bytes)) {}
    std::string bytes;
};

// Wraps the file's bytes and leaves decoding to `Load` below, because making a texture needs the
// renderer. Has to run before the first picture is looked up, as `Load` asks the resources for a
// `PictureFile`.
void RegisterPictureLoader() {
    resources::RegisterLoader<PictureFile>("Picture", {".png"}, [](const resources::Source& s) {
        return Result<std::shared_ptr<PictureFile>>(std::make_shared<PictureFile>(s.bytes));
    });
}

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// A plain handle that frees nothing itself: `Lookup` and `DropTextures` destroy the texture.
// `opaque` means that the decoded picture had alpha 255 in all its pixels, which lets `CopyQuad`
// turn blending off.
struct Texture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    bool opaque = false;
};

// Glyphs drawn once in white, then tinted: shelves on pages of one texture each.
class GlyphAtlas {
public:
    // Side of a square page in pixels. A glyph larger than this in either direction is not placed,
    // and `DrawGlyphs` divides by it to get texture coordinates.
    static constexpr int kPage = 1024;
    // At 4 bytes a pixel a page is 4 MB, so the atlas holds at most 32 MB before it starts over.
    static constexpr size_t kMaxPages = 8;

    // Where a glyph lies. A null `page` records a glyph that could not be rendered or placed, so
    // that later requests fail at once instead of trying again. `fontHeight` is in pixels at the
    // rendered size and serves to centre the glyph on its line.
    struct Entry {
        SDL_Texture* page = nullptr;
        SDL_Rect src{};
        int fontHeight = 0;
    };

    GlyphAtlas() = default;
    // The pages are owned as raw pointers, so a copy would destroy them a second time.
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;
    ~GlyphAtlas() { Clear(); }

    // Must run while the renderer that made the pages still exists. It also invalidates the
    // `Entry` pointers handed out by `Get`.
    void Clear() {
        for (SDL_Texture* p : _pages) SDL_DestroyTexture(p);
        _pages.clear();
        _entries.clear();
        _x = _y = _shelf = 0;
    }

    // Returns the cached glyph, or renders it in white and places it on a page; null when there is
    // nothing to draw. The pointer holds until the next call, since that call may run out of pages
    // and clear the whole atlas.
    const Entry* Get(SDL_Renderer* renderer, const FontLibrary& fonts, char32_t cp, int px, bool bold) {
        const int face = fonts.FaceFor(cp);
        // Packs the request into 64 bits: the code point in bits 0 to 20, the pixel size in 21 to
        // 30, bold in 31, the face from 32 up. The size therefore has to stay below 1024;
        // `DrawGlyphs` clamps it to 300.
        const uint64_t key = static_cast<uint64_t>(cp) | static_cast<uint64_t>(px) << 21 |
                             static_cast<uint64_t>(bold) << 31 | static_cast<uint64_t>(face) << 32;
        if (auto it = _entries.find(key); it != _entries.end())
            return it->second.page ? &it->second : nullptr;
        TTF_Font* font = fonts.Font(face, bold, px);
        Entry entry;
        entry.fontHeight = TTF_FontHeight(font);
        SDL_Surface* glyph =
            TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
        if (glyph) {
            // The pages are ARGB8888 and `SDL_UpdateTexture` does not convert, so the pixels have
            // to be in that format first.
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(glyph);
            if (argb && Place(renderer, argb->w, argb->h, entry)) {
                SDL_UpdateTexture(entry.page, &entry.src, argb->pixels, argb->pitch);
            }
            if (argb) SDL_FreeSurface(argb);
        }
        // Stored after `Place`, which may have cleared the map; storing it earlier would lose the
        // entry. A failed glyph is stored as well, with its null page.
        auto [it, fresh] = _entries.emplace(key, entry);
        return it->second.page ? &it->second : nullptr;
    }

private:
    // Finds room for a w x h glyph, filling shelves from left to right and pages from top to
    // bottom. Space left on earlier shelves and pages is not revisited. When it returns false,
    // `entry` is unchanged.
    bool Place(SDL_Renderer* renderer, int w, int h, Entry& entry) {
        if (w <= 0 || h <= 0 || w > kPage || h > kPage) return false;
        // The row is full: the next shelf starts below the tallest glyph of this one. With shelf
        // height 41 at y 82, the new shelf begins at y 123.
        if (_pages.empty() || _x + w > kPage) {
            _x = 0;
            _y += _shelf;
            _shelf = 0;
        }
        if (_pages.empty() || _y + h > kPage) {
            // Evicts everything at once when the last page is full; glyphs still in use are
            // rendered again when next asked for.
            if (_pages.size() >= kMaxPages) Clear();
            SDL_Texture* page =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPage, kPage);
            if (!page) return false;
            SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
            _pages.push_back(page);
            _x = _y = _shelf = 0;
        }
        entry.page = _pages.back();
        entry.src = {_x, _y, w, h};
        // One pixel is left between neighbours to the right and below, so that smooth scaling does
        // not pick up the edge of the next glyph.
        _x += w + 1;
        _shelf = std::max(_shelf, h + 1);
        return true;
    }

    std::vector<SDL_Texture*> _pages;
    std::unordered_map<uint64_t, Entry> _entries;
    int _x = 0, _y = 0, _shelf = 0;
};

}  // namespace

// Takes the first that applies: CLIENT_ART_DIR as it stands, `art` under CLIENT_BINARY_DIR, then
// an `art` directory near the executable. The two variables are not checked for existence, and an
// empty one counts as unset. Returns an empty path when nothing is found.
fs::path DefaultArtRoot() {
    if (const char* dir = std::getenv("CLIENT_ART_DIR"); dir && *dir) return dir;
    if (const char* bin = std::getenv("CLIENT_BINARY_DIR"); bin && *bin) return fs::path(bin) / "art";
    std::error_code ec;
    fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    // Looks in the executable's own directory and up to three parents: for /a/b/c/d/app that is
    // /a/b/c/d, /a/b/c, /a/b and /a. If the link cannot be read, `ec` is set and the loop does not
    // start.
    for (int up = 0; up < 4 && !ec && !dir.empty(); ++up) {
        std::error_code missing;
        if (fs::is_directory(dir / "art", missing)) return dir / "art";
        // The root directory is its own parent, so climbing further would look at the same place
        // again.
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return {};
}

// Reads rows from the top, four bytes a pixel in the order r, g, b, a. In a picture 720 wide, (2,
// 1) starts at byte (720 + 2) * 4 = 2888. Outside the picture the answer is the clear colour
// rather than an error.
Color Pixels::At(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

// Holds the SDL objects and the state of the current frame. It is a `TextureSizes` itself, so
// `BuildDrawList` measures attachments with the same cached pictures that are drawn afterwards.
struct WindowBackend::Impl final : TextureSizes {
    WindowOptions options;
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Exactly one of `surface` and `target` is used: with a window the list is drawn into
    // `target`, without one the software renderer writes straight into `surface`.
    SDL_Surface* surface = nullptr;  // offscreen target
    SDL_Texture* target = nullptr;   // the screen, in a window
    // The size the target was last made for, at least 1 x 1. Drawing is cut to it and `ReadPixels`
    // reports it.
    int32_t targetW = 0, targetH = 0;
    std::shared_ptr<FontLibrary> fonts;
    fs::path artRoot;
    DrawList list;
    GlyphAtlas glyphs;
    // The left button went down inside the screen and its release has not been passed on yet.
    bool pressed = false;
    bool textInput = true;  // SDL opens it with the video
    // The software renderer scales smoothly only through a temporary copy of the
    // target per picture: it scales to the nearest pixel instead.
    bool software = false;
    // Offscreen, `Frame` builds the list and leaves the drawing to `ReadPixels`, so frames that
    // nobody reads cost no rasterizing. It has no effect with a window.
    bool drawWhenRead = false;
    bool undrawn = false;  // the last frame's list is not drawn yet
    std::string rendererName = "software";
    std::vector<SDL_Vertex> scratch;

    struct Picture {
        std::string a, b;  // atlas and sprite, or skeleton and attachment
        Texture tex;
        bool missing = false;
    };
    // Keyed by the address of the sprite or attachment. Pictures that failed to load are kept too,
    // so their files are not tried again on each frame.
    std::unordered_map<const void*, Picture> pictures;
    // The clip last given to the renderer, which spares repeated SDL calls. It means something
    // only while `clipSet` is true; `Rasterize` resets that flag because changing the render
    // target changes the clip in force.
    std::optional<ClipRect> clip;
    bool clipSet = false;

    ~Impl() override {
        // Order matters: textures go before the renderer that made them, and the renderer before
        // the surface or window it draws on. The atlas's own destructor runs after this body and
        // finds its lists already empty.
        DropTextures();
        if (target) SDL_DestroyTexture(target);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        fonts.reset();
        IMG_Quit();
        // Gives back the same subsystems that `Create` started; SDL counts the starts, so other
        // users of them are not cut off.
        SDL_QuitSubSystem(videoStarted ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : SDL_INIT_EVENTS);
    }

    void DropTextures() {
        glyphs.Clear();
        for (auto& [key, p] : pictures)
            if (p.tex.texture) SDL_DestroyTexture(p.tex.texture);
        pictures.clear();
    }

    // Makes the drawing target fit w x h and does nothing when it already does. In a window only
    // the target texture is replaced, so cached pictures survive a change of size; offscreen the
    // renderer goes too, and the caches with it.
    Status MakeTarget(int32_t w, int32_t h) {
        w = std::max(1, w);
        h = std::max(1, h);
        if (w == targetW && h == targetH && (target || surface)) return Ok{};
        targetW = w;
        targetH = h;
        if (window) {
            if (target) SDL_DestroyTexture(target);
            target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            if (!target) return Status::Fail(std::string("window: no drawing target: ") + SDL_GetError());
            if (software) SDL_SetTextureScaleMode(target, SDL_ScaleModeNearest);
            return Ok{};
        }
        // Offscreen the renderer draws into the surface; a new size is a new renderer.
        DropTextures();
        // The old renderer still points at the old surface, so it is destroyed first.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!renderer) return Status::Fail(std::string("offscreen: no renderer: ") + SDL_GetError());
        software = true;
        return Ok{};
    }

    // The window's (or the stand-in size's) pixels.
    Vec2 OutputSize() const {
        if (window) {
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(renderer, &w, &h);
            return {static_cast<float>(w), static_cast<float>(h)};
        }
        // An offscreen backend given no size acts as a window of exactly the screen's size, so the
        // mapping has scale 1 and no offset.
        if (options.width > 0 && options.height > 0)
            return {static_cast<float>(options.width), static_cast<float>(options.height)};
        return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    }

    // The screen's place in the window: offset and scale.
    void Viewport(Vec2& offset, float& scale) const {
        const Vec2 out = OutputSize();
        const float w = static_cast<float>(std::max(1, Screen::width()));
        const float h = static_cast<float>(std::max(1, Screen::height()));
        scale = std::min(out.x / w, out.y / h);
        // Written as a negation so that it catches NaN as well as zero; callers divide by the
        // scale.
        if (!(scale > 0)) scale = 1;
        offset = {(out.x - w * scale) / 2, (out.y - h * scale) / 2};
    }

    // ---- pictures

    const Texture* Lookup(const TextureKey& key) {
        const void* id = key.sprite ? static_cast<const void*>(key.sprite) : key.attachment;
        if (!id) return nullptr;
        const std::string& a = key.sprite ? key.sprite->atlas : key.skeleton->skeletonName();
        const std::string& b = key.sprite ? key.sprite->name : key.attachment->name;
        auto it = pictures.find(id);
        // A new object at a freed address is another picture.
        if (it != pictures.end() && (it->second.a != a || it->second.b != b)) {
            if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
            pictures.erase(it);
            it = pictures.end();
        }
        if (it == pictures.end())
            it = pictures.emplace(id, Load(key.sprite ? "Sprites/" : "Spines/", a, b)).first;
        return it->second.missing ? nullptr : &it->second.tex;
    }

    // Decodes one PNG into a texture. The result starts out as missing and turns valid at the very
    // end, so the early returns all yield an entry that `Lookup` reports as null.
    Picture Load(const char* folder, const std::string& a, const std::string& b) {
        Picture p{a, b, {}, true};
        const std::string path = folder + a + "/" + b;
        if (!resources::IsValidPath(path)) return p;
        auto file = resources::Load<PictureFile>(path, resources::Missing::Quiet, ".png");
        if (!file) return p;
        // The texture is what stays cached from here on, so the resources need not keep the file;
        // its bytes are still read through `file` below.
        resources::Unload(path);
        SDL_RWops* rw = SDL_RWFromConstMem(file->bytes.data(), static_cast<int>(file->bytes.size()));
        SDL_Surface* loaded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
        // `IMG_LoadPNG_RW` does not close its stream. The bytes belong to `file`, which has to
        // outlive the decoding.
        if (rw) SDL_RWclose(rw);
        if (!loaded) {
            log::Warning("window: " + path + ".png is not a readable PNG");
            return p;
        }
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (!argb) return p;
        // Looks for one pixel that is not fully opaque and stops there. In ARGB8888 the alpha is
        // the top byte of the 32-bit value, and rows are stepped by the pitch because they may be
        // padded.
        bool opaque = true;
        for (int y = 0; y < argb->h && opaque; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                static_cast<size_t>(y) * argb->pitch);
            for (int x = 0; x < argb->w; ++x)
                if ((row[x] >> 24) != 0xFF) {
                    opaque = false;
                    break;
                }
        }
        p.tex.texture = SDL_CreateTextureFromSurface(renderer, argb);
        if (p.tex.texture && software) SDL_SetTextureScaleMode(p.tex.texture, SDL_ScaleModeNearest);
        p.tex.w = argb->w;
        p.tex.h = argb->h;
        p.tex.opaque = opaque;
        SDL_FreeSurface(argb);
        p.missing = p.tex.texture == nullptr;
        return p;
    }

    // Called while the list is being built, so it may load a picture then; the renderer must exist
    // by that time.
    std::optional<Vec2> SizeOf(const TextureKey& key) override {
        const Texture* t = Lookup(key);
        if (!t) return std::nullopt;
        return Vec2{static_cast<float>(t->w), static_cast<float>(t->h)};
    }

    // ---- drawing

    void SetClip(const std::optional<ClipRect>& c) {
        if (clipSet && c.has_value() == clip.has_value() &&
            (!c || (c->x == clip->x && c->y == clip->y && c->w == clip->w && c->h == clip->h)))
            return;
        clip = c;
        clipSet = true;
        if (c) {
            const SDL_Rect r{c->x, c->y, c->w, c->h};
            SDL_RenderSetClipRect(renderer, &r);
        } else {
            SDL_RenderSetClipRect(renderer, nullptr);
        }
    }

    // Vertices bl, tl, tr, bl, tr, br of one colour, the rectangle upright on the target.
    static bool Upright(const DrawVertex* q) {
        auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
        auto eq = [](const Color& a, const Color& b) {
            return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
        };
        return same(q[0].position.x, q[1].position.x) && same(q[2].position.x, q[5].position.x) &&
               same(q[0].position.y, q[5].position.y) && same(q[1].position.y, q[2].position.y) &&
               q[1].position.x < q[2].position.x && q[1].position.y < q[0].position.y &&
               q[1].uv.x <= q[2].uv.x && q[1].uv.y <= q[0].uv.y && eq(q[0].color, q[1].color) &&
               eq(q[0].color, q[2].color) && eq(q[0].color, q[5].color);
    }

    // Draws one quad that passed `Upright`, textured or, when `tex` is null, as a flat fill.
    // Vertices 1 and 5 are its top left and bottom right corners.
    void CopyQuad(const DrawVertex* q, const Texture* tex, Color tint) {
        const Color color = q[0].color * tint;
        const SDL_Color k = ToSdl(color);
        if (k.a == 0) return;
        float x0 = q[1].position.x, y0 = q[1].position.y, x1 = q[5].position.x, y1 = q[5].position.y;
        float u0 = q[1].uv.x, v0 = q[1].uv.y, u1 = q[5].uv.x, v1 = q[5].uv.y;
        // Cut to what can show: the software renderer scales a picture that reaches past
        // the target through a temporary copy of its whole size (a dim covering far past
        // the screen would be hundreds of megabytes).
        float cx0 = 0, cy0 = 0, cx1 = static_cast<float>(targetW), cy1 = static_cast<float>(targetH);
        if (clip) {
            cx0 = std::max(cx0, static_cast<float>(clip->x));
            cy0 = std::max(cy0, static_cast<float>(clip->y));
            cx1 = std::min(cx1, static_cast<float>(clip->x + clip->w));
            cy1 = std::min(cy1, static_cast<float>(clip->y + clip->h));
        }
        const float w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0) return;
        const float nx0 = std::max(x0, cx0), ny0 = std::max(y0, cy0), nx1 = std::min(x1, cx1),
                    ny1 = std::min(y1, cy1);
        if (nx1 <= nx0 || ny1 <= ny0) return;
        const float du = u1 - u0, dv = v1 - v0;
        // Moves the texture coordinates by the share cut off. A quad from x -100 to 300 on a
        // target 200 wide, with u 0..1, loses 100 of 400 on both sides, so u becomes 0.25..0.75.
        // `du` and `dv` were taken beforehand, so the second cut still uses the full span.
        u0 += du * (nx0 - x0) / w;
        u1 -= du * (x1 - nx1) / w;
        v0 += dv * (ny0 - y0) / h;
        v1 -= dv * (y1 - ny1) / h;
        const SDL_FRect dst{nx0, ny0, nx1 - nx0, ny1 - ny0};
        if (!tex) {
            SDL_SetRenderDrawColor(renderer, k.r, k.g, k.b, k.a);
            SDL_RenderFillRectF(renderer, &dst);
            return;
        }
        // The tint is stored in the texture and would carry over from the previous draw, so it is
        // set each time.
        SDL_SetTextureColorMod(tex->texture, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(tex->texture, k.a);
        // With an opaque picture and full alpha, blending gives the same pixels as a plain copy,
        // which costs less.
        SDL_SetTextureBlendMode(tex->texture,
                                tex->opaque && k.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // SDL takes whole source pixels, so the span is widened outwards and kept at least one
        // pixel large. With 64 pixels and u 0.3..0.7, 19.2 and 44.8 become 19 and 45, a source 26
        // wide.
        const int sx = std::clamp(static_cast<int>(std::floor(u0 * tex->w)), 0, tex->w - 1);
        const int sy = std::clamp(static_cast<int>(std::floor(v0 * tex->h)), 0, tex->h - 1);
        const int ex = std::clamp(static_cast<int>(std::ceil(u1 * tex->w)), sx + 1, tex->w);
        const int ey = std::clamp(static_cast<int>(std::ceil(v1 * tex->h)), sy + 1, tex->h);
        const SDL_Rect src{sx, sy, ex - sx, ey - sy};
        SDL_RenderCopyF(renderer, tex->texture, &src, &dst);
    }

    // Draws one command by its kind. An empty clip hides everything, so such a command is dropped
    // before it changes the renderer's clip.
    void Draw(const DrawCommand& c) {
        if (c.clip && (c.clip->w <= 0 || c.clip->h <= 0)) return;
        SetClip(c.clip);
        if (c.kind == DrawCommand::Kind::Glyphs) return DrawGlyphs(c);
        const Texture* tex = Lookup(c.texture);
        // A sprite without a picture is its manifest colour.
        const Color tint = !tex && c.texture.sprite ? c.texture.sprite->color : Color::white();
        const DrawVertex* v = list.vertices.data() + c.first;
        // Quads that stand upright are copied as rectangles (the software renderer blends
        // triangles through a temporary picture); the rest go as triangles.
        if (c.count % 6 == 0) {
            // One quad that is not upright sends the whole command down the triangle path. A
            // command with count 0 passes the test and draws nothing.
            bool all = true;
            for (uint32_t q = 0; q < c.count && all; q += 6) all = Upright(v + q);
            if (all) {
                for (uint32_t q = 0; q < c.count; q += 6) CopyQuad(v + q, tex, tint);
                return;
            }
        }
        scratch.resize(c.count);
        for (uint32_t i = 0; i < c.count; ++i)
            scratch[i] = {
                {v[i].position.x, v[i].position.y}, ToSdl(v[i].color * tint), {v[i].uv.x, v[i].uv.y}};
        if (tex) {
            // The colour is already in the vertices, and `CopyQuad` may have left its own tint on
            // this texture, which would be multiplied in as well.
            SDL_SetTextureColorMod(tex->texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex->texture, 255);
            SDL_SetTextureBlendMode(tex->texture, SDL_BLENDMODE_BLEND);
        }
        SDL_RenderGeometry(renderer, tex ? tex->texture : nullptr, scratch.data(), static_cast<int>(c.count),
                           nullptr, 0);
    }

    // Draws a text glyph by glyph from the atlas. Positions are in the text's units, so sizes in
    // atlas pixels are divided by `ppy` first; the early return on zero axes keeps that division
    // valid.
    void DrawGlyphs(const DrawCommand& c) {
        if (!fonts) return;
        const float ppx = c.xAxis.magnitude(), ppy = c.yAxis.magnitude();
        if (ppx <= 0 || ppy <= 0) return;
        // Renders the font at the size it has on the target, so it is not scaled vertically: size
        // 24 at 1.5 pixels per unit asks for 36. The upper limit bounds atlas use and keeps the
        // size within its bits of the glyph key.
        const int px = std::clamp(static_cast<int>(std::lround(c.fontSize * ppy)), 1, 300);
        // Upright means that x runs to the right and y runs up, which is a negative y on a target
        // whose y points down.
        const bool upright =
            std::fabs(c.xAxis.y) < 1e-4f && std::fabs(c.yAxis.x) < 1e-4f && c.xAxis.x > 0 && c.yAxis.y < 0;
        for (uint32_t i = 0; i < c.count; ++i) {
            const Glyph& g = list.glyphs[c.first + i];
            const GlyphAtlas::Entry* e = glyphs.Get(renderer, *fonts, g.codepoint, px, c.bold);
            if (!e) continue;
            // The glyph's box is the font's height, centred on its line.
            // The glyph was drawn for the vertical scale.
            const float w = static_cast<float>(e->src.w) / ppy, h = static_cast<float>(e->src.h) / ppy;
            // Moves the top down by half of what the line has beyond the font. With line height
            // 30, font height 42 pixels and `ppy` 1.5, the font takes 28 units and the glyph
            // starts 1 unit below `g.y`. A font taller than the line moves up instead.
            const float top = g.y - (c.lineHeight - static_cast<float>(e->fontHeight) / ppy) / 2;
            const SDL_Color k = ToSdl(g.color);
            if (upright) {
                const Vec2 tl = c.origin + c.xAxis * g.x + c.yAxis * top;
                // The height is the atlas height pixel for pixel. The width follows the horizontal
                // scale: 18 pixels at `ppy` 1.5 are 12 units, which at `ppx` 3 cover 36 pixels.
                const SDL_FRect dst{tl.x, tl.y, w * ppx, static_cast<float>(e->src.h)};
                SDL_SetTextureColorMod(e->page, k.r, k.g, k.b);
                SDL_SetTextureAlphaMod(e->page, k.a);
                SDL_RenderCopyF(renderer, e->page, &e->src, &dst);
                continue;
            }
            auto at = [&](float x, float y) {
                const Vec2 p = c.origin + c.xAxis * x + c.yAxis * y;
                return SDL_FPoint{p.x, p.y};
            };
            const float u0 = static_cast<float>(e->src.x) / GlyphAtlas::kPage;
            const float v0 = static_cast<float>(e->src.y) / GlyphAtlas::kPage;
            const float u1 = static_cast<float>(e->src.x + e->src.w) / GlyphAtlas::kPage;
            const float v1 = static_cast<float>(e->src.y + e->src.h) / GlyphAtlas::kPage;
            // Turned or mirrored text goes as two triangles in the order bl, tl, tr, bl, tr, br.
            // `top - h` is the lower edge because the text's y points up, and it pairs with `v1`
            // because v points down.
            const SDL_Vertex q[6] = {{at(g.x, top - h), k, {u0, v1}}, {at(g.x, top), k, {u0, v0}},
                                     {at(g.x + w, top), k, {u1, v0}}, {at(g.x, top - h), k, {u0, v1}},
                                     {at(g.x + w, top), k, {u1, v0}}, {at(g.x + w, top - h), k, {u1, v1}}};
            SDL_SetTextureColorMod(e->page, 255, 255, 255);
            SDL_SetTextureAlphaMod(e->page, 255);
            SDL_RenderGeometry(renderer, e->page, q, 6, nullptr, 0);
        }
    }

    // The target comes first, because building the list may load pictures, which needs the
    // renderer, and because a new offscreen size empties the caches. If no target can be made, the
    // previous list is kept.
    void Frame() {
        if (auto made = MakeTarget(Screen::width(), Screen::height()); !made) {
            log::Error(made.error());
            return;
        }
        BuildDrawList(list, this);
        // A postponed list refers to its sprites, skeletons and attachments by pointer, and
        // `Lookup` reads their names when drawing. They must still be alive when `ReadPixels`
        // catches up.
        undrawn = !window && drawWhenRead;
        if (!undrawn) Rasterize();
    }

    // Draws the current list, and in a window also shows it. It can be run again on the same list.
    void Rasterize() {
        undrawn = false;
        if (window) SDL_SetRenderTarget(renderer, target);
        clipSet = false;
        SetClip(std::nullopt);
        const SDL_Color bg = ToSdl(list.clearColor);
        // The background replaces what was there, with full alpha. Blending is switched back on
        // afterwards for the flat fills, which use the renderer's draw blend mode instead of a
        // texture's.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        for (const DrawCommand& c : list.commands) Draw(c);
        SetClip(std::nullopt);
        if (!window) {
            // SDL queues drawing commands; without the flush the surface might not hold the
            // picture yet.
            SDL_RenderFlush(renderer);
            return;
        }
        // Must come before `Viewport`: while a target texture is set, SDL reports that texture's
        // size as the output size, not the window's.
        SDL_SetRenderTarget(renderer, nullptr);
        // Black shows in the bars beside the screen when the proportions differ.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        Vec2 offset;
        float scale = 1;
        Viewport(offset, scale);
        const SDL_FRect dst{offset.x, offset.y, static_cast<float>(targetW) * scale,
                            static_cast<float>(targetH) * scale};
        SDL_RenderCopyF(renderer, target, nullptr, &dst);
        SDL_RenderPresent(renderer);
    }

    // ---- input

    Vec2 ToScreen(Vec2 p) const {
        Vec2 offset;
        float scale = 1;
        Viewport(offset, scale);
        return {(p.x - offset.x) / scale, static_cast<float>(Screen::height()) - (p.y - offset.y) / scale};
    }
    bool InsideScreen(Vec2 s) const {
        return s.x >= 0 && s.y >= 0 && s.x <= static_cast<float>(Screen::width()) &&
               s.y <= static_cast<float>(Screen::height());
    }
    // Lets a drag that leaves the screen go on along its edge instead of reporting positions
    // outside.
    Vec2 Clamped(Vec2 s) const {
        return {math::Clamp(s.x, 0.0f, static_cast<float>(Screen::width())),
                math::Clamp(s.y, 0.0f, static_cast<float>(Screen::height()))};
    }

    // Mouse positions are window pixels; with a high-density window the renderer's
    // pixels differ from them.
    Vec2 MousePixels(int x, int y) const {
        if (!window) return {static_cast<float>(x), static_cast<float>(y)};
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        const Vec2 out = OutputSize();
        const float sx = ww > 0 ? out.x / static_cast<float>(ww) : 1,
                    sy = wh > 0 ? out.y / static_cast<float>(wh) : 1;
        return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
    }

    // Maps the keys that edit or submit; the rest give none, as characters arrive separately
    // through `SDL_TEXTINPUT`.
    static std::optional<ui::EditKey> EditKeyOf(SDL_Keycode key) {
        switch (key) {
            case SDLK_BACKSPACE:
                return ui::EditKey::Backspace;
            case SDLK_DELETE:
                return ui::EditKey::Delete;
            case SDLK_LEFT:
                return ui::EditKey::Left;
            case SDLK_RIGHT:
                return ui::EditKey::Right;
            case SDLK_HOME:
                return ui::EditKey::Home;
            case SDLK_END:
                return ui::EditKey::End;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                return ui::EditKey::Submit;
            default:
                return std::nullopt;
        }
    }

    // The platform's text input (and its input method) is open only while an input
    // field has the focus, its candidates placed under the field.
    void FollowTextFocus() {
        const bool wants = ui::EventSystem::WantsText();
        if (wants == textInput) return;
        textInput = wants;
        if (!wants) {
            SDL_StopTextInput();
            return;
        }
        if (SceneObject* field = ui::EventSystem::currentSelectedGameObject())
            if (const RectTransform* rt = RectTransform::Of(field)) {
                Camera* camera = ui::CameraFor(field);
                // Takes the bounds of the four corners, since flipping y swaps top and bottom and
                // a field may be turned.
                float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
                for (const Vec3& c : rt->GetWorldCorners()) {
                    const Vec2 w = WindowPoint(ui::WorldToScreenPoint(camera, c));
                    x0 = std::min(x0, w.x), x1 = std::max(x1, w.x);
                    y0 = std::min(y0, w.y), y1 = std::max(y1, w.y);
                }
                SDL_Rect r{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                           static_cast<int>(y1 - y0)};
                SDL_SetTextInputRect(&r);
            }
        SDL_StartTextInput();
    }

    // Takes a screen position with y up to the window's pixels with y down, undoing `ToScreen`.
    Vec2 WindowPoint(Vec2 screen) const {
        Vec2 offset;
        float scale = 1;
        Viewport(offset, scale);
        return {offset.x + screen.x * scale,
                offset.y + (static_cast<float>(Screen::height()) - screen.y) * scale};
    }

    // Empties SDL's event queue and passes the events on to the UI and the application. A press,
    // its moves and its release form one gesture with pointer 0.
    void Poll() {
        if (window) FollowTextFocus();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    // Closing the window quits as the game's own quit does: the quit
                    // checks first; a second close while they hold it quits at once.
                    if (Application::IsQuitting()) break;
                    if (Application::QuitPending())
                        Application::RaiseQuit();
                    else
                        Application::RequestQuit();
                    break;
                case SDL_KEYDOWN:
                    // Back ignores key repeats, so holding the key goes back once. Editing keys
                    // accept them, so a held Backspace goes on deleting.
                    if (!e.key.repeat &&
                        (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
                        ui::EventSystem::BackKey();
                    else if (auto key = EditKeyOf(e.key.keysym.sym))
                        ui::EventSystem::EditKey(*key);
                    break;
                case SDL_TEXTINPUT:
                    ui::EventSystem::TypeText(e.text.text);
                    break;
                case SDL_TEXTEDITING:
                    // The input method's syllable in the making (Hangul, kana); empty when it ends.
                    ui::EventSystem::Compose(e.edit.text);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && !pressed) {
                        const Vec2 s = ToScreen(MousePixels(e.button.x, e.button.y));
                        if (!InsideScreen(s)) break;  // on a letterbox bar
                        pressed = true;
                        ui::EventSystem::PointerDown(0, s);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    // Moves without a button held are dropped, so the UI gets no hover.
                    if (pressed)
                        ui::EventSystem::PointerMove(0,
                                                     Clamped(ToScreen(MousePixels(e.motion.x, e.motion.y))));
                    break;
                case SDL_MOUSEWHEEL:
                    // The desktop's zoom: each notch up spreads two fingers by a tenth.
                    if (e.wheel.y != 0) {
                        const int notches =
                            e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                        // Three notches up give 1.1^3 = 1.331, one notch down gives 1 / 1.1, about
                        // 0.91. A flipped wheel reports the opposite sign, which is undone above.
                        ui::EventSystem::Pinch(std::pow(kWheelPinch, static_cast<float>(notches)));
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    // Goes by `pressed` and not by the position, so a press that was passed on
                    // gets its release even outside the screen, while one begun on a bar gets
                    // none.
                    if (e.button.button == SDL_BUTTON_LEFT && pressed) {
                        pressed = false;
                        ui::EventSystem::PointerUp(0, Clamped(ToScreen(MousePixels(e.button.x, e.button.y))));
                    }
                    break;
                default:
                    break;
            }
        }
    }
};

Result<std::unique_ptr<WindowBackend>> WindowBackend::Create(const WindowOptions& options) {
    using R = Result<std::unique_ptr<WindowBackend>>;
    // Held by a smart pointer from the start, so the early returns below release what has been
    // made so far.
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    // Asks for smooth scaling. SDL reads this hint when a texture is created, so it is set before
    // any exist; with the software renderer the textures are switched to nearest one by one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // A window backend in a test or a screenshot run must not grab the desktop's screensaver.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The input method draws its own candidates; the field shows the syllable in the making.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    const Uint32 systems = options.window ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : SDL_INIT_EVENTS;
    if (SDL_InitSubSystem(systems) != 0) return R::Fail(std::string("window: SDL: ") + SDL_GetError());
    impl->videoStarted = options.window;
    impl->drawWhenRead = options.drawWhenRead;
    IMG_Init(IMG_INIT_PNG);

    if (options.window) {
        int w = options.width, h = options.height;
        if (w <= 0 || h <= 0) {
            // The phone's shape, as large as the desktop allows.
            const float sw = static_cast<float>(std::max(1, Screen::width()));
            const float sh = static_cast<float>(std::max(1, Screen::height()));
            float scale = 1;
            SDL_Rect usable;
            // A 720 x 1280 screen on a usable area of 1920 x 1040 gets scale min(1, 2.53, 0.7475),
            // so the window is 538 x 956. It is not enlarged beyond the screen's size, and the
            // factors leave room for the window's frame.
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
                scale = std::min({1.0f, 0.95f * static_cast<float>(usable.w) / sw,
                                  0.92f * static_cast<float>(usable.h) / sh});
            w = std::max(1, static_cast<int>(sw * scale));
            h = std::max(1, static_cast<int>(sh * scale));
        }
        impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        w, h, SDL_WINDOW_RESIZABLE);
        if (!impl->window) return R::Fail(std::string("window: cannot open a window: ") + SDL_GetError());
        // Tries an accelerated renderer first and falls back to software. Both must support target
        // textures, since the frame is drawn into one.
        impl->renderer =
            SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!impl->renderer)
            impl->renderer =
                SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (!impl->renderer) return R::Fail(std::string("window: no renderer: ") + SDL_GetError());
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(impl->renderer, &info) == 0) {
            impl->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
            impl->rendererName = info.name ? info.name : "";
        }
        SDL_SetWindowMinimumSize(impl->window, 90, 160);
    }
    // In a window this needs the renderer made above; offscreen it is what creates the renderer
    // and marks it as software.
    if (auto made = impl->MakeTarget(Screen::width(), Screen::height()); !made) return R::Fail(made.error());

    // Missing fonts are not fatal: the backend goes on, and `DrawGlyphs` skips texts. Otherwise
    // the layout measures with the same library that draws, so that widths and glyphs agree.
    if (auto fonts = FontLibrary::Open(Device::Language())) {
        impl->fonts = std::move(*fonts);
        ui::SetFontMetrics(std::make_shared<TtfFontMetrics>(impl->fonts));
    } else {
        log::Warning("window: " + fonts.error() + "; texts are not drawn");
    }

    RegisterPictureLoader();
    impl->artRoot = options.artRoot.empty() ? DefaultArtRoot() : options.artRoot;
    if (!impl->artRoot.empty()) {
        auto roots = resources::Roots();
        // The roots are shared by the whole program, so a second backend with the same art
        // directory must not add it again.
        if (std::find(roots.begin(), roots.end(), impl->artRoot) == roots.end())
            roots.push_back(impl->artRoot);
        resources::SetRoots(std::move(roots));
    } else {
        log::Warning("window: no placeholder art found (the build makes it in <build>/art)");
    }
    log::Info(
        std::string("window: ") + (options.window ? "window" : "offscreen") + " (" + impl->rendererName +
        ") " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()) +
        (impl->fonts ? ", fonts: " + std::to_string(impl->fonts->faceCount()) + " faces" : std::string()));
    return std::unique_ptr<WindowBackend>(new WindowBackend(std::move(impl)));
}

WindowBackend::WindowBackend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

// Defined here, where `Impl` is complete, as the unique pointer needs that to delete it.
WindowBackend::~WindowBackend() = default;

std::string_view WindowBackend::name() const {
    return _impl->window ? "window" : "offscreen";
}

void WindowBackend::PollInput() {
    _impl->Poll();
}

void WindowBackend::Present() {
    _impl->Frame();
}

// Returns the frame at the target's size, not the window's, after drawing it if that was
// postponed. If reading fails, the result keeps its size with all bytes zero and the error is
// logged.
Pixels WindowBackend::ReadPixels() {
    Impl& s = *_impl;
    if (s.undrawn) s.Rasterize();
    Pixels out;
    out.width = s.targetW;
    out.height = s.targetH;
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    // Reads the target texture, because the window's own buffer holds the scaled picture with its
    // bars and is undefined after presenting.
    if (s.window) SDL_SetRenderTarget(s.renderer, s.target);
    // On a little-endian machine ABGR8888 lies in memory as r, g, b, a, the order `Pixels::At`
    // expects.
    const int read =
        SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, out.rgba.data(), out.width * 4);
    // Back to the window, so that `OutputSize` measures it again.
    if (s.window) SDL_SetRenderTarget(s.renderer, nullptr);
    if (read != 0) {
        log::Error(std::string("window: cannot read the frame: ") + SDL_GetError());
        out.rgba.assign(out.rgba.size(), 0);
    }
    return out;
}

Status WindowBackend::SaveScreenshot(const fs::path& file) {
    Pixels p = ReadPixels();
    // The surface borrows the pixels instead of copying them, so `p` has to live until the surface
    // is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(p.rgba.data(), p.width, p.height, 32,
                                                              p.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return Status::Fail(std::string("screenshot: ") + SDL_GetError());
    std::error_code ec;
    // An error here is not reported by itself; if the directory is missing, the save below fails
    // and returns the message.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    const int saved = IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
    if (saved != 0) return Status::Fail("screenshot: cannot write " + file.string() + ": " + IMG_GetError());
    return Ok{};
}

// Refers to the list that the next `Present` refills, so a caller that wants to compare frames
// must copy it. With postponed drawing it is filled even though nothing has been drawn.
const DrawList& WindowBackend::lastFrame() const {
    return _impl->list;
}

Vec2 WindowBackend::WindowToScreen(Vec2 window) const {
    return _impl->ToScreen(window);
}

Vec2 WindowBackend::ScreenToWindow(Vec2 screen) const {
    return _impl->WindowPoint(screen);
}

// In renderer pixels, the units that `WindowToScreen` takes and `ScreenToWindow` returns.
// Offscreen it is the size from the options, or the screen's.
Vec2 WindowBackend::windowSize() const {
    return _impl->OutputSize();
}

const fs::path& WindowBackend::artRoot() const {
    return _impl->artRoot;
}

bool WindowBackend::hasFonts() const {
    return _impl->fonts != nullptr;
}

}  // namespace engine::render
