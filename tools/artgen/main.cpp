// artgen draws the placeholder art of the window: one small PNG for every sprite the
// atlas manifests and the background list name, every icon the tables name (weapons,
// relics, skills, abilities) and every skeleton attachment, so a screen can be read and
// a fight followed by eye. The output folder is a resource root of its own
// ("Sprites/<atlas>/<name>.png", "Spines/<skeleton>/<attachment>.png").
//
// Frames, buttons, boxes, bars and backgrounds are their manifest colour with a darker
// rim and no words: the screens' texts sit on them, and the readability check judges
// those texts against that same colour. Icons (currencies, items, weapons, relics,
// skills, heroes, monsters, and sprites the manifest marks "icon") are pictures told
// apart by kind (a shape), grade (a colour) and index (a number in a corner), and only
// they carry a short label.
//
//   artgen --out DIR --resources DIR --tables DIR
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Opaque white by default, so a colour read from six digits keeps alpha 255.
struct Rgba {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Takes six or eight hex digits with or without a leading #, two per channel in the order r, g, b,
// a: "#4080FF" gives 64, 128, 255 and leaves alpha at 255. Any other length, the empty text
// included, gives no colour, and callers then fall back to one of their own.
std::optional<Rgba> ParseHex(std::string hex) {
    if (!hex.empty() && hex[0] == '#') hex.erase(0, 1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    Rgba c;
    uint8_t* out[4] = {&c.r, &c.g, &c.b, &c.a};
    for (size_t i = 0; i < hex.size(); i += 2) {
        char* end = nullptr;
        const std::string part = hex.substr(i, 2);
        const long v = std::strtol(part.c_str(), &end, 16);
        if (*end != '\0') return std::nullopt;
        *out[i / 2] = static_cast<uint8_t>(v);
    }
    return c;
}

// Scales the three colour channels and keeps alpha, so a shaded see-through colour stays as
// see-through. Factors below 1 darken, and fractions are cut off: (200, 100, 50) at 0.55 becomes
// (110, 55, 27).
Rgba Shade(Rgba c, float k) {
    auto f = [k](uint8_t v) {
        return static_cast<uint8_t>(std::clamp(static_cast<float>(v) * k, 0.0f, 255.0f));
    };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

// Goes from a at t 0 to b at t 1, alpha included. t has to stay within 0..1, as the result is not
// clamped before it becomes a byte. Towards white at 0.4 a channel of 100 becomes 162.
Rgba Mix(Rgba a, Rgba b, float t) {
    auto f = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {f(a.r, b.r), f(a.g, b.g), f(a.b, b.b), f(a.a, b.a)};
}

// A stable colour for a text (FNV-1a), bright enough to read a label on.
Rgba Hashed(const std::string& text) {
    // The hash is spelled out here because std::hash need not give the same value with every
    // library or run, and a picture should keep its colour.
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    const float hue = static_cast<float>(h % 360);
    const float s = 0.55f, v = 0.80f;
    // HSV to RGB with fixed saturation and value: c is 0.44 and m 0.36, so channels stay between
    // 92 and 204. For hue 90, x is 0.22 and the colour is (148, 204, 92).
    const float c = v * s, x = c * (1 - std::fabs(std::fmod(hue / 60.0f, 2.0f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    if (hue < 60)
        r = c, g = x;
    else if (hue < 120)
        r = x, g = c;
    else if (hue < 180)
        g = c, b = x;
    else if (hue < 240)
        g = x, b = c;
    else if (hue < 300)
        r = x, b = c;
    else
        r = c, b = x;
    auto byte = [m](float v) { return static_cast<uint8_t>(std::lround((v + m) * 255)); };
    return {byte(r), byte(g), byte(b), 255};
}

// Finds a part anywhere in the name without regard to ASCII case. Short parts therefore match
// inside longer words too, which is why the order of the tests in Classify matters.
bool Has(const std::string& name, std::string_view part) {
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    return lower(name).find(lower(std::string(part))) != std::string::npos;
}

// What a picture shows, which decides its shape and where its colour comes from. Other also means
// "not decided yet": main runs Classify on entries that still carry it, so a different group set
// by ReadSkeletons is kept.
enum class Group {
    Clear,
    Bar,
    Background,
    Currency,
    Item,
    Weapon,
    Hero,
    Monster,
    Frame,
    Button,
    Glyph,
    Other
};

// The numbers are those of the tables' "_job" column: JobOf casts 1 to 5 straight to this type, so
// the order must not change.
enum class Job { Squire = 1, Knight, Wizard, Cleric, Tank };

// One picture to draw. The readers fill in what their source knows, main completes group, grade
// and job, and Draw reads the result.
struct Art {
    std::string folder;  // "Sprites/UI"
    std::string name;
    int width = 64, height = 64;
    // Empty when the source gives no colour or one that ParseHex cannot read; BaseColor then picks
    // a substitute.
    std::optional<Rgba> manifest;
    Group group = Group::Other;
    // 0 means that no grade is known, which BaseColor treats differently from grade 1 for items
    // and frames.
    int grade = 0;
    Job job = Job::Squire;
    bool figure = false;  // a skeleton's body
    bool icon = false;    // the manifest says the picture tells by itself what it is
};

// Grades count from 1. Anything lower is taken as 1, and the seven colours repeat, so grade 8
// looks like grade 1.
Rgba GradeColor(int grade) {
    static const Rgba kGrades[] = {{158, 158, 158}, {76, 175, 80}, {33, 150, 243}, {156, 39, 176},
                                   {255, 152, 0},   {244, 67, 54}, {255, 215, 0}};
    if (grade < 1) grade = 1;
    return kGrades[(grade - 1) % 7];
}

Rgba JobColor(Job job) {
    switch (job) {
        case Job::Squire:
            return {63, 127, 191};
        case Job::Knight:
            return {176, 176, 200};
        case Job::Wizard:
            return {126, 87, 194};
        case Job::Cleric:
            return {244, 227, 161};
        case Job::Tank:
            return {141, 110, 99};
    }
    return {63, 127, 191};
}

// Looks for a job's name or its weapon's word, and the first entry of the table that matches wins:
// "KnightSword" is a Squire because Sword stands before Knight. Callers choose what an empty
// result means.
std::optional<Job> JobIn(const std::string& text) {
    static const std::pair<const char*, Job> kJobs[] = {
        {"Squire", Job::Squire}, {"Sword", Job::Squire},    {"Knight", Job::Knight},
        {"Wizard", Job::Wizard}, {"Magician", Job::Wizard}, {"Staff", Job::Wizard},
        {"Cleric", Job::Cleric}, {"Wand", Job::Cleric},     {"Tank", Job::Tank}};
    for (const auto& [word, job] : kJobs)
        if (Has(text, word)) return job;
    return std::nullopt;
}

// Decides the group by the first rule that matches, so the order is part of the meaning. A name
// often fits several rules: "Hero_Frame" is a frame and "Btn_Hero" a button, since both rules
// stand before the one for heroes. Check names that match later rules before moving or widening
// one.
Group Classify(const Art& a) {
    const std::string& n = a.name;
    // The part behind the first slash: "Sprites/UI" gives "UI", and for a skeleton's folder it is
    // the skeleton's name.
    const std::string atlas = a.folder.substr(a.folder.find('/') + 1);
    // Comes before the rules on names, so a see-through manifest colour makes the picture Clear
    // whatever it is called.
    if (a.manifest && a.manifest->a < 255) return Group::Clear;
    if (atlas == "InGameTexts") return Group::Glyph;
    if (atlas == "Weapons" || atlas == "Weapon_XL") return Group::Weapon;
    if (atlas == "Backgrounds" || Has(n, "background")) return Group::Background;
    if (Has(n, "star_bg") || Has(n, "iconbox") || Has(n, "grade_") || Has(n, "frame") || Has(n, "_mark"))
        return Group::Frame;
    if (Has(n, "progress") || Has(n, "gauge") || Has(n, "_bar") || Has(n, "fill") || Has(n, "dim"))
        return Group::Bar;
    if (Has(n, "_back") || n.ends_with("Back")) return Group::Background;
    if (Has(n, "btn") || Has(n, "button") || n.ends_with("_Item") || Has(n, "agree") || Has(n, "confirm") ||
        Has(n, "close"))
        return Group::Button;
    if (Has(n, "monster") || Has(n, "enemy") || Has(n, "boss")) return Group::Monster;
    // Job words count as a hero unless the name also speaks of a ticket, so "Knight_Ticket" falls
    // through to the items below.
    if (Has(n, "hero") || Has(n, "runner") || (JobIn(n).has_value() && !Has(n, "ticket"))) return Group::Hero;
    // Stands before the items, so "Goods_Ticket" is a currency although it contains "ticket".
    if (n.starts_with("Goods_") || n.starts_with("Large_Goods_") || n.starts_with("L_Goods_") ||
        Has(n, "crystal") || Has(n, "coin"))
        return Group::Currency;
    if (Has(n, "ticket") || Has(n, "stone") || Has(n, "piece") || Has(n, "book") || Has(n, "key") ||
        Has(n, "marble") || Has(n, "item") || atlas == "Relics" || atlas == "WeaponAbility" ||
        atlas == "WeaponAbility_XL" || atlas == "ShopIcon")
        return Group::Item;
    // Container words come last because they are so common: "Item_Slot" has already been taken as
    // an item by the rule above.
    if (Has(n, "box") || Has(n, "slot") || Has(n, "panel") || Has(n, "viewport") || Has(n, "_bg") ||
        Has(n, "border") || Has(n, "channel"))
        return Group::Frame;
    return Group::Other;
}

// Surfaces take their manifest colour where there is one, while currencies, items, weapons, heroes
// and monsters ignore it and are coloured by kind, grade or job. The fallback is a hash of the
// name for some groups and a fixed colour for frames and buttons.
Rgba BaseColor(const Art& a) {
    switch (a.group) {
        case Group::Clear:
        case Group::Bar:
        case Group::Background:
        case Group::Glyph:
        case Group::Other:
            return a.manifest ? *a.manifest : Hashed(a.name);
        case Group::Currency:
            return {232, 185, 35};
        case Group::Item:
            return a.grade > 0 ? GradeColor(a.grade) : Rgba{76, 175, 80};
        case Group::Weapon:
            return GradeColor(a.grade);
        case Group::Hero:
            return JobColor(a.job);
        case Group::Monster:
            return Has(a.name, "boss") ? Rgba{91, 26, 110} : Rgba{142, 36, 48};
        case Group::Frame:
            if (a.manifest) return *a.manifest;
            return a.grade > 0 ? GradeColor(a.grade) : Rgba{92, 107, 138};
        case Group::Button:
            return a.manifest ? *a.manifest : Rgba{47, 143, 157};
    }
    return {255, 255, 255};
}

// A table key's place within its kind and grade: its last three digits without the
// leading zeros ("102014" is 14); other names stay as they are.
std::string IndexOf(const std::string& name) {
    // Only names of four or more digits are shortened: "105" stays "105", "102014" becomes "14",
    // and a key that ends in 000 becomes "0".
    if (name.size() < 4 || !std::all_of(name.begin(), name.end(), ::isdigit)) return name;
    return std::to_string(std::atoi(name.c_str() + name.size() - 3));
}

// A few letters that tell the pictures of one screen apart.
std::string Label(const Art& a) {
    // Weapons, and pictures in a folder ending in Relics or Skills, are told apart by number, so
    // their names are not split into words.
    if (a.group == Group::Weapon || a.folder.ends_with("Relics") || a.folder.ends_with("Skills"))
        return IndexOf(a.name);
    // "<screen>_Icon_<what>": the what.
    if (const auto at = a.name.find("_Icon_"); at != std::string::npos && at + 6 < a.name.size()) {
        // Works on a copy with the shorter name: "Shop_Icon_Gold_Key" is labelled as "Gold_Key",
        // giving "Gold Key". The name loses at least six characters each time, so the recursion
        // ends.
        Art what = a;
        what.name = a.name.substr(at + 6);
        return Label(what);
    }
    // Words that say nothing about the picture. They are compared as whole words in lower case, so
    // "Large" is dropped but "Larger" is kept.
    static const char* kDrop[] = {"logo", "btn",  "button", "goods", "large", "l",
                                  "ico",  "icon", "s",      "xl",    "img",   "ui"};
    std::vector<std::string> words;
    std::string word;
    // Ends the current word, keeps it unless it is in the drop list, and starts a new one. Two
    // separators in a row do nothing, because an empty word is ignored.
    auto flush = [&] {
        if (word.empty()) return;
        std::string lower = word;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (std::none_of(std::begin(kDrop), std::end(kDrop), [&](const char* d) { return lower == d; }))
            words.push_back(word);
        word.clear();
    };
    for (char c : a.name) {
        if (c == '_' || c == ' ')
            flush();
        else
            word.push_back(c);
    }
    // The last word has no separator behind it and would be lost without this call.
    flush();
    // When every word was dropped, as in "Btn_Icon", the whole name is used so that the label is
    // not empty.
    if (words.empty()) words.push_back(a.name);
    std::string joined;
    for (const auto& w : words) joined += (joined.empty() ? "" : " ") + w;
    // Up to 12 bytes are shown as they are. Longer labels take three letters of each word, ten at
    // most: "Skill Book Piece" becomes "SkiBooPie".
    if (joined.size() <= 12) return joined;
    std::string cut;
    for (const auto& w : words) cut += w.substr(0, std::min<size_t>(3, w.size()));
    return cut.substr(0, 10);
}

// ---- drawing on a surface through the software renderer

class Canvas {
public:
    // The renderer draws straight into the surface's memory, so no window is needed. The surface
    // starts fully transparent, and whatever a picture leaves undrawn stays so in the PNG. When
    // either step fails the object still exists, so main asks ok() before drawing.
    Canvas(int w, int h) : _w(w), _h(h) {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(_surface, nullptr, 0);
        _renderer = SDL_CreateSoftwareRenderer(_surface);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    }
    // The renderer goes first because it draws into the surface.
    ~Canvas() {
        if (_renderer) SDL_DestroyRenderer(_renderer);
        if (_surface) SDL_FreeSurface(_surface);
    }
    // The object owns two raw SDL pointers; a copy would free them a second time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    bool ok() const { return _renderer != nullptr; }
    float w() const { return static_cast<float>(_w); }
    float h() const { return static_cast<float>(_h); }

    // A convex outline, filled.
    void Polygon(const std::vector<SDL_FPoint>& p, Rgba c) {
        if (p.size() < 3) return;
        std::vector<SDL_Vertex> v;
        const SDL_Color k{c.r, c.g, c.b, c.a};
        // A fan of triangles that all start at the first point: n points give n - 2 triangles, so
        // the five-pointed shield needs three. An outline with a dent would be filled across it.
        for (size_t i = 1; i + 1 < p.size(); ++i) {
            v.push_back({p[0], k, {0, 0}});
            v.push_back({p[i], k, {0, 0}});
            v.push_back({p[i + 1], k, {0, 0}});
        }
        SDL_RenderGeometry(_renderer, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
    }
    void RoundRect(float x, float y, float w, float h, float r, Rgba c) {
        // A radius larger than half a side would make the corners overlap, so it is cut down: a
        // bar 3.2 wide drawn with radius 2 gets 1.6 and round ends.
        r = std::min({r, w / 2, h / 2});
        std::vector<SDL_FPoint> p;
        const float cx[4] = {x + w - r, x + r, x + r, x + w - r},
                    cy[4] = {y + r, y + r, y + h - r, y + h - r};
        // Seven points per corner in steps of 15 degrees, from the top right corner over the top
        // left and bottom left to the bottom right. The sine is subtracted because y points down
        // on the surface; each corner continues where the last one ended, so the outline stays
        // convex.
        for (int corner = 0; corner < 4; ++corner)
            for (int k = 0; k <= 6; ++k) {
                const float a =
                    (static_cast<float>(corner) * 90 + static_cast<float>(k) * 15) * 3.14159265f / 180;
                p.push_back({cx[corner] + std::cos(a) * r, cy[corner] - std::sin(a) * r});
            }
        Polygon(p, c);
    }
    void Circle(float cx, float cy, float r, Rgba c) {
        std::vector<SDL_FPoint> p;
        // A polygon of 32 sides stands in for the circle.
        for (int k = 0; k < 32; ++k) {
            const float a = static_cast<float>(k) * 2 * 3.14159265f / 32;
            p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
        }
        Polygon(p, c);
    }
    // Replaces the pixels, alpha included, so a see-through manifest colour ends up see-through in
    // the picture. Blending is switched back on for the shapes and texts that follow.
    void Fill(Rgba c) {
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_RenderClear(_renderer);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    }
    // Centred on (cx, cy), or from cx rightwards when `left`.
    void Text(TTF_Font* font, const std::string& text, float cx, float cy, float maxW, float maxH, Rgba c,
              bool left = false) {
        // A missing font ends up here too, so the callers draw their labels without asking whether
        // there is one.
        if (!font || text.empty() || maxW < 6 || maxH < 6) return;
        int size = std::max(6, static_cast<int>(maxH));
        SDL_Surface* s = nullptr;
        // Starts with the box's height as font size and takes an eighth off until the text fits:
        // 40, 35, 30, 26 and so on. The text's height may exceed the box by 40 percent, as it
        // counts the font's full line height. Below size 6 nothing is drawn.
        for (; size >= 6; size = size * 7 / 8) {
            TTF_SetFontSize(font, size);
            int tw = 0, th = 0;
            TTF_SizeUTF8(font, text.c_str(), &tw, &th);
            if (tw <= maxW && th <= maxH * 1.4f) break;
        }
        if (size < 6) return;
        // Text is always opaque: only the red, green and blue of the colour are passed on.
        s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{c.r, c.g, c.b, 255});
        if (!s) return;
        SDL_RenderFlush(_renderer);
        SDL_Texture* t = SDL_CreateTextureFromSurface(_renderer, s);
        // The texture is copied at its own size, so the glyphs are not scaled a second time.
        const SDL_FRect dst{left ? cx : cx - static_cast<float>(s->w) / 2, cy - static_cast<float>(s->h) / 2,
                            static_cast<float>(s->w), static_cast<float>(s->h)};
        SDL_FreeSurface(s);
        if (!t) return;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_RenderCopyF(_renderer, t, nullptr, &dst);
        // SDL may collect drawing commands, so the copy is carried out before its texture is
        // destroyed.
        SDL_RenderFlush(_renderer);
        SDL_DestroyTexture(t);
    }
    bool Save(const fs::path& file) {
        // Commands still waiting in the renderer would be missing from the file, since the PNG is
        // written from the surface.
        SDL_RenderFlush(_renderer);
        return IMG_SavePNG(_surface, file.c_str()) == 0;
    }

private:
    int _w, _h;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
};

// Picks dark or light text by the fill's weighted brightness, with the limit at 140: the currency
// gold (232, 185, 35) comes to about 182 and gets dark ink, the purple (156, 39, 176) to about 90
// and gets light ink.
Rgba Ink(Rgba fill) {
    const float luma = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
    return luma > 140 ? Rgba{20, 20, 24, 255} : Rgba{250, 250, 250, 255};
}

// A number on a dark disc in the top-right corner.
void Badge(Canvas& c, TTF_Font* font, const std::string& text, Rgba disc) {
    // The radius is 17 percent of the shorter side. The centre lies 1.15 radii from both edges,
    // which leaves a small gap around the disc.
    const float m = std::min(c.w(), c.h()), r = m * 0.17f;
    c.Circle(c.w() - r * 1.15f, r * 1.15f, r, disc);
    c.Text(font, text, c.w() - r * 1.15f, r * 1.15f, r * 1.8f, r * 1.3f, Ink(disc));
}

// All measures are shares of the canvas, so the figure stretches with its size. Later parts cover
// earlier ones: the body hides the tops of the legs and the head the roots of the horns, so the
// order of the calls matters.
void Figure(Canvas& c, Rgba color, bool monster) {
    const float w = c.w(), h = c.h();
    const Rgba dark = Shade(color, 0.55f);
    // Legs, body, arms, head: a figure that reads at 60 pixels.
    c.RoundRect(w * 0.30f, h * 0.70f, w * 0.14f, h * 0.28f, w * 0.05f, dark);
    c.RoundRect(w * 0.56f, h * 0.70f, w * 0.14f, h * 0.28f, w * 0.05f, dark);
    c.RoundRect(w * 0.24f, h * 0.36f, w * 0.52f, h * 0.40f, w * 0.10f, color);
    c.RoundRect(w * 0.10f, h * 0.40f, w * 0.14f, h * 0.26f, w * 0.05f, dark);
    c.RoundRect(w * 0.76f, h * 0.40f, w * 0.14f, h * 0.26f, w * 0.05f, dark);
    const float r = std::min(w, h) * 0.19f;
    if (monster) {
        c.Polygon({{w * 0.30f, h * 0.20f}, {w * 0.22f, h * 0.02f}, {w * 0.40f, h * 0.14f}}, dark);
        c.Polygon({{w * 0.70f, h * 0.20f}, {w * 0.60f, h * 0.14f}, {w * 0.78f, h * 0.02f}}, dark);
    }
    // A monster's head keeps the body's colour, as a mix of 0 changes nothing; a hero's is a third
    // of the way to white.
    c.Circle(w * 0.5f, h * 0.22f, r, Mix(color, {255, 255, 255, 255}, monster ? 0.0f : 0.35f));
    const Rgba eye = monster ? Rgba{255, 230, 60, 255} : Rgba{30, 30, 30, 255};
    c.Circle(w * 0.43f, h * 0.21f, r * 0.16f, eye);
    c.Circle(w * 0.57f, h * 0.21f, r * 0.16f, eye);
}

// The job chooses the shape and the colour passed in tints the blade, orb, cross or shield.
// Handles and shafts of wood keep one fixed brown for each grade.
void Weapon(Canvas& c, Rgba color, Job job) {
    const float w = c.w(), h = c.h();
    const Rgba dark = Shade(color, 0.5f), light = Mix(color, {255, 255, 255, 255}, 0.4f);
    const Rgba wood{121, 85, 61, 255};
    switch (job) {
        case Job::Squire:  // a sword
            c.Polygon({{w * 0.46f, h * 0.08f},
                       {w * 0.54f, h * 0.08f},
                       {w * 0.56f, h * 0.62f},
                       {w * 0.44f, h * 0.62f}},
                      light);
            c.RoundRect(w * 0.28f, h * 0.62f, w * 0.44f, h * 0.07f, 2, dark);
            c.RoundRect(w * 0.46f, h * 0.69f, w * 0.08f, h * 0.20f, 2, wood);
            break;
        case Job::Knight:  // a lance
            c.Polygon({{w * 0.50f, h * 0.04f}, {w * 0.62f, h * 0.34f}, {w * 0.38f, h * 0.34f}}, light);
            c.RoundRect(w * 0.46f, h * 0.34f, w * 0.08f, h * 0.58f, 2, dark);
            break;
        case Job::Wizard:  // a staff with an orb
            c.RoundRect(w * 0.46f, h * 0.30f, w * 0.08f, h * 0.64f, 2, wood);
            c.Circle(w * 0.5f, h * 0.20f, std::min(w, h) * 0.16f, color);
            break;
        case Job::Cleric:  // a wand with a cross
            c.RoundRect(w * 0.46f, h * 0.36f, w * 0.08f, h * 0.56f, 2, wood);
            c.RoundRect(w * 0.44f, h * 0.08f, w * 0.12f, h * 0.32f, 2, color);
            c.RoundRect(w * 0.34f, h * 0.16f, w * 0.32f, h * 0.10f, 2, color);
            break;
        case Job::Tank:  // a shield
            c.Polygon({{w * 0.18f, h * 0.12f},
                       {w * 0.82f, h * 0.12f},
                       {w * 0.82f, h * 0.50f},
                       {w * 0.50f, h * 0.90f},
                       {w * 0.18f, h * 0.50f}},
                      color);
            c.Polygon({{w * 0.30f, h * 0.22f},
                       {w * 0.70f, h * 0.22f},
                       {w * 0.70f, h * 0.48f},
                       {w * 0.50f, h * 0.74f},
                       {w * 0.30f, h * 0.48f}},
                      dark);
            break;
    }
}

void Draw(Canvas& c, const Art& a, TTF_Font* font) {
    const float w = c.w(), h = c.h(), m = std::min(w, h);
    const Rgba base = BaseColor(a);
    const std::string label = Label(a);
    // A shadow lies under a figure: an oval, not a box over the lane.
    if (Has(a.name, "shadow")) {
        std::vector<SDL_FPoint> oval;
        for (int k = 0; k < 32; ++k) {
            const float t = static_cast<float>(k) * 2 * 3.14159265f / 32;
            oval.push_back({w / 2 + std::cos(t) * w * 0.48f, h / 2 + std::sin(t) * h * 0.45f});
        }
        c.Polygon(oval, base);
        return;
    }
    switch (a.group) {
        case Group::Clear:
        case Group::Bar:
            c.Fill(base);
            return;
        case Group::Glyph: {
            // One character of the in-game font ("Damage_Ally_7", "Heal_point"): the
            // character in the sprite's colour inside a dark outline, on nothing.
            const std::string tail = a.name.substr(a.name.rfind('_') + 1);
            const char* ch = tail == "point" ? "." : tail.c_str();
            const Rgba outline = Shade(base, 0.25f);
            // The outline is the same character drawn four times, two pixels off to each side. The
            // coloured one has to come last to lie on top.
            for (const auto& [dx, dy] : {std::pair{-2.0f, 0.0f}, {2.0f, 0.0f}, {0.0f, -2.0f}, {0.0f, 2.0f}})
                c.Text(font, ch, w / 2 + dx, h / 2 + dy, w, h * 0.95f, outline);
            c.Text(font, ch, w / 2, h / 2, w, h * 0.95f, base);
            return;
        }
        case Group::Background:
            c.Fill(base);
            // The lower third is darker, which gives the backdrop a ground.
            c.Polygon({{0, h * 0.66f}, {w, h * 0.66f}, {w, h}, {0, h}}, Shade(base, 0.8f));
            return;
        case Group::Currency:
            c.Circle(w / 2, h / 2, m * 0.47f, Shade(base, 0.7f));
            c.Circle(w / 2, h / 2, m * 0.39f, base);
            c.Text(font, label, w / 2, h / 2, w * 0.72f, h * 0.26f, Ink(base));
            return;
        case Group::Item:
            c.Polygon({{w / 2, h * 0.04f}, {w * 0.96f, h / 2}, {w / 2, h * 0.96f}, {w * 0.04f, h / 2}},
                      Shade(base, 0.7f));
            c.Polygon({{w / 2, h * 0.14f}, {w * 0.86f, h / 2}, {w / 2, h * 0.86f}, {w * 0.14f, h / 2}}, base);
            if (a.folder.ends_with("Relics") || a.folder.ends_with("Skills")) {
                // A relic or a skill: its grade's diamond, a mark by its index, the index in a corner.
                const int index = std::max(0, std::atoi(label.c_str()));
                const float r = m * 0.12f;
                for (int k = 0; k < 1 + index % 4; ++k)
                    c.Circle(w / 2 + (static_cast<float>(k) - static_cast<float>(index % 4) / 2) * r * 1.6f,
                             h / 2, r * 0.6f, Shade(base, 0.45f));
                Badge(c, font, label, Shade(base, 0.45f));
            } else {
                c.Text(font, label, w / 2, h / 2, w * 0.6f, h * 0.22f, Ink(base));
            }
            return;
        case Group::Weapon:
            // The grade's colour behind the job's weapon, its index in a corner.
            if (!a.folder.starts_with("Spines")) {
                c.RoundRect(0, 0, w, h, m * 0.16f, Shade(base, 0.55f));
                c.RoundRect(m * 0.06f, m * 0.06f, w - m * 0.12f, h - m * 0.12f, m * 0.12f,
                            Shade(base, 0.85f));
            }
            // On the plate the weapon is lightened by 45 percent, because plate and weapon share
            // the grade's colour and would otherwise run together.
            Weapon(c, a.folder.starts_with("Spines") ? base : Mix(base, {255, 255, 255, 255}, 0.45f), a.job);
            if (!a.folder.starts_with("Spines")) Badge(c, font, label, Shade(base, 0.45f));
            return;
        case Group::Hero:
        case Group::Monster:
            Figure(c, base, a.group == Group::Monster);
            // A skeleton's body stays without words; other hero and monster pictures carry their
            // label on the chest.
            if (!a.figure) c.Text(font, label, w / 2, h * 0.55f, w * 0.5f, h * 0.16f, Ink(base));
            return;
        case Group::Frame: {
            // The manifest's colour inside a darker rim: texts on it are judged against it.
            const float border = std::clamp(m * 0.06f, 2.0f, 5.0f), round = std::min(m * 0.16f, 14.0f);
            c.RoundRect(0, 0, w, h, round, Shade(base, 0.7f));
            c.RoundRect(border, border, w - 2 * border, h - 2 * border, round * 0.7f, base);
            if (a.icon) c.Text(font, label, w / 2, h / 2, w * 0.8f, h * 0.4f, Ink(base));
            return;
        }
        case Group::Button:
            c.RoundRect(0, 0, w, h, m * 0.25f, Shade(base, 0.65f));
            // Covers the upper 90 percent of the darker shape, which leaves a dark lip along the
            // bottom edge.
            c.RoundRect(0, 0, w, h * 0.90f, m * 0.25f, base);
            // A pictured button carries its own words in its middle; the others get
            // their caption from the screen.
            if (a.icon) c.Text(font, label, w / 2, h * 0.45f, w * 0.8f, h * 0.42f, Ink(base));
            return;
        case Group::Other: {
            const float border = std::clamp(m * 0.06f, 2.0f, 5.0f), round = std::min(m * 0.12f, 14.0f);
            c.RoundRect(0, 0, w, h, round, Shade(base, 0.7f));
            c.RoundRect(border, border, w - 2 * border, h - 2 * border, round * 0.7f, base);
            if (a.icon) c.Text(font, label, w / 2, h / 2, w * 0.8f, h * 0.36f, Ink(base));
            return;
        }
    }
}

// ---- reading the names

std::optional<Json> ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    // Parsing without exceptions returns a discarded value for broken text. A missing file is
    // passed over silently above, a broken one is reported; callers treat both as no data.
    Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        std::fprintf(stderr, "artgen: %s is not JSON; skipped\n", file.c_str());
        return std::nullopt;
    }
    return doc;
}

// Keeps one entry for each folder and name, in the order they were first added. The map stores
// positions rather than pointers, because the vector moves its elements when it grows.
class Collection {
public:
    // Returns the existing entry if there is one and then ignores the size given, so the first
    // source to name a picture decides its size. The reference is good only until another Add:
    // callers set their fields at once and do not keep it.
    Art& Add(const std::string& folder, const std::string& name, int w, int h) {
        const std::string key = folder + "/" + name;
        auto [it, fresh] = _index.emplace(key, _arts.size());
        if (fresh) {
            Art a;
            a.folder = folder;
            a.name = name;
            a.width = w;
            a.height = h;
            _arts.push_back(a);
        }
        return _arts[it->second];
    }
    std::vector<Art>& arts() { return _arts; }

private:
    std::vector<Art> _arts;
    std::map<std::string, size_t> _index;
};

// Names from the data become parts of the output path, so empty ones, "." and "..", and names with
// a slash or backslash are refused before they are added.
bool Usable(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

void ReadAtlases(const fs::path& resources, Collection& out) {
    std::vector<fs::path> files;
    // With the error code a missing folder gives an empty list instead of an exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(resources / "Atlas", ec))
        if (e.path().string().ends_with(".atlas.json")) files.push_back(e.path());
    // Directory order is not defined. Sorting fixes which manifest comes first when two name the
    // same picture, and with it the picture's size.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const auto doc = ReadJson(file);
        // An incomplete manifest is skipped without a message, and in the same way a bad sprite
        // entry costs just itself, not the rest of the file.
        if (!doc || !doc->is_object() || !doc->contains("atlas") || !(*doc)["atlas"].is_string()) continue;
        const std::string atlas = (*doc)["atlas"];
        if (!Usable(atlas) || !doc->contains("sprites") || !(*doc)["sprites"].is_array()) continue;
        for (const auto& s : (*doc)["sprites"]) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) continue;
            const std::string name = s["name"];
            if (!Usable(name)) continue;
            Art& a = out.Add("Sprites/" + atlas, name, s.value("width", 64), s.value("height", 64));
            // If the same sprite is listed twice, the later colour replaces the earlier one,
            // unlike the size.
            if (s.contains("color") && s["color"].is_string()) a.manifest = ParseHex(s["color"]);
            a.icon = s.value("icon", false);
        }
    }
    if (const auto doc = ReadJson(resources / "Objects/Background/Backgrounds.json");
        doc && doc->contains("backgrounds") && (*doc)["backgrounds"].is_array())
        for (const auto& b : (*doc)["backgrounds"]) {
            if (!b.is_object() || !b.contains("name") || !b["name"].is_string() || !Usable(b["name"]))
                continue;
            // Backgrounds without a size of their own are taken as a full phone screen.
            Art& a =
                out.Add("Sprites/Backgrounds", b["name"], b.value("width", 720), b.value("height", 1280));
            if (b.contains("color") && b["color"].is_string()) a.manifest = ParseHex(b["color"]);
        }
}

// Lets through only objects with a whole number as "_key", which is why the callers can read the
// key without checking it. A missing or malformed table gives no rows.
std::vector<Json> Rows(const fs::path& tables, const char* table) {
    const auto doc = ReadJson(tables / (std::string(table) + ".json"));
    std::vector<Json> rows;
    if (doc && doc->is_array())
        for (const auto& r : *doc)
            if (r.is_object() && r.contains("_key") && r["_key"].is_number_integer()) rows.push_back(r);
    return rows;
}

// Accepts a number from 1 to 5 or a text that contains a job's word: 3 and "Wizard" mean the same.
// A missing, unknown or out-of-range job becomes Squire.
Job JobOf(const Json& row) {
    if (!row.contains("_job")) return Job::Squire;
    const Json& j = row["_job"];
    if (j.is_number_integer() && j.get<int>() >= 1 && j.get<int>() <= 5)
        return static_cast<Job>(j.get<int>());
    if (j.is_string())
        if (auto job = JobIn(j.get<std::string>())) return *job;
    return Job::Squire;
}

// Weapon keys with their grade and job, for weapon pictures wherever they appear.
struct WeaponInfo {
    int grade = 1;
    Job job = Job::Squire;
};

// Adds the pictures the tables ask for and fills the weapon map on the way. ReadSkeletons and main
// look weapons up in that map, so this has to run before them.
void ReadTables(const fs::path& tables, Collection& out, std::map<std::string, WeaponInfo>& weapons) {
    for (const char* table : {"_102_normal_weapon", "_103_ego_weapon"})
        for (const Json& row : Rows(tables, table)) {
            const std::string key = std::to_string(row["_key"].get<int64_t>());
            weapons[key] = {row.value("_star_grade", 1), JobOf(row)};
            // Each weapon gets a small and a large picture. Their grade and job are not set here;
            // main fills them in from the map.
            out.Add("Sprites/Weapons", key, 96, 96);
            out.Add("Sprites/Weapon_XL", key, 192, 192);
        }
    // The grade is written through the reference Add returns, so it also reaches an entry that an
    // atlas manifest has already made.
    for (const Json& row : Rows(tables, "_120_relic"))
        out.Add("Sprites/Relics", std::to_string(row["_key"].get<int64_t>()), 96, 96).grade =
            row.value("_grade", 1);
    for (const Json& row : Rows(tables, "_106_skill"))
        out.Add("Sprites/Skills", std::to_string(row["_key"].get<int64_t>()), 96, 96);
    for (const Json& row : Rows(tables, "_139_ability"))
        if (row.contains("_icon") && row["_icon"].is_string() && Usable(row["_icon"])) {
            out.Add("Sprites/WeaponAbility", row["_icon"], 64, 64).grade = row.value("_grade", 0);
            out.Add("Sprites/WeaponAbility_XL", row["_icon"], 128, 128).grade = row.value("_grade", 0);
        }
}

// Adds a picture for each usable attachment in a skeleton's slots and sets the group from its
// name. An attachment shared by several slots of one skeleton stays one entry.
void ReadSkeletons(const fs::path& resources, Collection& out,
                   const std::map<std::string, WeaponInfo>& weapons) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(resources / "Spines", ec))
        if (e.path().string().ends_with(".skel.json")) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const auto doc = ReadJson(file);
        if (!doc || !doc->is_object() || !doc->contains("skeleton") || !(*doc)["skeleton"].is_string())
            continue;
        const std::string skeleton = (*doc)["skeleton"];
        if (!Usable(skeleton) || !doc->contains("slots") || !(*doc)["slots"].is_array()) continue;
        // Decides for the whole skeleton whether its body is drawn as a monster; names that begin
        // with 104 count as monsters as well.
        const bool monster = Has(skeleton, "monster") || Has(skeleton, "enemy") || Has(skeleton, "boss") ||
                             skeleton.starts_with("104");
        const Job job = JobIn(skeleton).value_or(Job::Squire);
        for (const auto& slot : (*doc)["slots"]) {
            if (!slot.is_object() || !slot.contains("attachments") || !slot["attachments"].is_array())
                continue;
            for (const auto& att : slot["attachments"]) {
                // The name "empty" stands for a slot that shows nothing, so it gets no picture.
                if (!att.is_string() || !Usable(att) || att == "empty") continue;
                const std::string name = att;
                // A known weapon key takes grade and job from the tables, so the weapon in the
                // hand matches the one on its icon.
                if (auto w = weapons.find(name); w != weapons.end()) {
                    Art& a = out.Add("Spines/" + skeleton, name, 40, 40);
                    a.group = Group::Weapon;
                    a.grade = w->second.grade;
                    a.job = w->second.job;
                } else if (std::all_of(name.begin(), name.end(), ::isdigit)) {
                    Art& a = out.Add("Spines/" + skeleton, name, 40, 40);
                    a.group = Group::Weapon;
                    // A number the tables do not know still gets a steady grade from its last
                    // digit, between 1 and 6: 0 gives 1, 5 gives 6 and 7 gives 2. The job is that
                    // of the skeleton.
                    a.grade = 1 + static_cast<int>(name.back() - '0') % 6;
                    a.job = job;
                } else if (Has(name, "body")) {
                    Art& a = out.Add("Spines/" + skeleton, name, 60, 80);
                    a.group = monster ? Group::Monster : Group::Hero;
                    a.job = job;
                    a.figure = true;
                } else {
                    Art& a = out.Add("Spines/" + skeleton, name, 30, 30);
                    // Left undecided on purpose of the flow: main passes it to Classify, which may
                    // still find a better group by name.
                    a.group = Group::Other;
                }
            }
        }
    }
}

// Tries the folder from the environment first, then the usual Noto folder. Finding no font is not
// an error: the pictures are then drawn without text.
std::optional<fs::path> FontFile() {
    std::vector<fs::path> dirs;
    if (const char* dir = std::getenv("CLIENT_FONT_DIR"); dir && *dir) dirs.emplace_back(dir);
    dirs.emplace_back("/usr/share/fonts/truetype/noto");
    for (const auto& d : dirs) {
        std::error_code ec;
        if (fs::is_regular_file(d / "NotoSans-Bold.ttf", ec)) return d / "NotoSans-Bold.ttf";
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out, resources, tables;
    // Options come in pairs of name and value. Unknown names are passed over with their value, and
    // a last argument without a value is not read; a folder that is still empty afterwards ends in
    // the usage message.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--out")
            out = argv[i + 1];
        else if (arg == "--resources")
            resources = argv[i + 1];
        else if (arg == "--tables")
            tables = argv[i + 1];
    }
    if (out.empty() || resources.empty() || tables.empty()) {
        std::fprintf(stderr, "usage: artgen --out DIR --resources DIR --tables DIR\n");
        return 2;
    }
    // No SDL subsystem is started, so the tool runs without a display; drawing needs only surfaces
    // and the software renderer.
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "artgen: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    TTF_Font* font = nullptr;
    // The size given here is just a start, since Text sets its own for each label.
    if (const auto file = FontFile()) font = TTF_OpenFont(file->c_str(), 24);
    if (!font)
        std::fprintf(stderr, "artgen: no NotoSans-Bold.ttf (fonts-noto-core); pictures without labels\n");

    Collection arts;
    std::map<std::string, WeaponInfo> weapons;
    // The order matters: the manifests come first so that their sizes hold against the defaults of
    // the tables, and the tables fill the weapon map that the skeletons look up.
    ReadAtlases(resources, arts);
    ReadTables(tables, arts, weapons);
    ReadSkeletons(resources, arts, weapons);

    int written = 0, failed = 0;
    for (Art& a : arts.arts()) {
        // Entries whose group was set while reading the skeletons are not classified again.
        if (a.group == Group::Other) a.group = Classify(a);
        if (a.group == Group::Weapon || a.folder.starts_with("Sprites/Weapon")) {
            a.group = Group::Weapon;
            // A name that is not in the weapon map keeps the grade and job it already had.
            if (auto w = weapons.find(a.name); w != weapons.end()) {
                a.grade = w->second.grade;
                a.job = w->second.job;
            }
        }
        // Takes the job from the picture's own name; a skeleton's body keeps the one found from
        // the skeleton.
        if (a.group == Group::Hero && !a.figure) a.job = JobIn(a.name).value_or(Job::Squire);
        // Reads the number behind the prefix: "Grade_3" gives 3. It shows only if the manifest has
        // no colour, which BaseColor prefers for frames.
        if (a.group == Group::Frame && a.grade == 0 && a.name.starts_with("Grade_"))
            a.grade = std::atoi(a.name.c_str() + 6);
        // Small pictures: the window scales them to their sprite's size.
        const float scale = std::min(1.0f, 512.0f / static_cast<float>(std::max({a.width, a.height, 1})));
        const int w = std::max(4, static_cast<int>(std::lround(a.width * scale)));
        const int h = std::max(4, static_cast<int>(std::lround(a.height * scale)));
        Canvas canvas(w, h);
        std::error_code ec;
        // An error here is not looked at by itself: without the folder Save fails, and the picture
        // is counted as failed.
        fs::create_directories(out / a.folder, ec);
        if (!canvas.ok()) {
            ++failed;
            continue;
        }
        Draw(canvas, a, font);
        if (canvas.Save(out / a.folder / (a.name + ".png")))
            ++written;
        else
            ++failed;
    }
    // The font has to be closed while the font library is still running, so this comes before
    // TTF_Quit.
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    // Written at the end of each run that gets this far, with the number of pictures saved, even
    // if some failed; the exit code tells whether all were written.
    std::ofstream(out / ".stamp") << written << " pictures\n";
    std::printf("artgen: %d pictures in %s\n", written, out.c_str());
    if (failed) std::fprintf(stderr, "artgen: %d pictures not written\n", failed);
    return failed ? 1 : 0;
}
