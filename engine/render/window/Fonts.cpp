/*
 * Opens the Noto fonts found on the machine and measures text with them through SDL_ttf. Open
 * builds the library as an ordered list of faces; FaceFor picks the first face that has a
 * character, and Font hands out that face at a pixel size. Advance and the line skip are measured
 * at the reference size and stored as multiples of the font size, which TtfFontMetrics scales to
 * the size asked for. Glyph choices and advances are cached per code point.
 */
#include "engine/render/window/Fonts.h"

#include <SDL2/SDL_ttf.h>

#include <cstdlib>

#include "engine/base/Log.h"

namespace engine::render {
namespace {

namespace fs = std::filesystem;

// Metrics are read at this size and scaled.
constexpr int kReferenceSize = 64;

std::vector<fs::path> FontFolders() {
    std::vector<fs::path> dirs;
    // The environment's folder comes first, so a file there wins over the system's copy; an unset
    // or empty variable adds nothing.
    if (const char* dir = std::getenv("CLIENT_FONT_DIR"); dir && *dir) dirs.emplace_back(dir);
    dirs.emplace_back("/usr/share/fonts/truetype/noto");
    dirs.emplace_back("/usr/share/fonts/opentype/noto");
    return dirs;
}

std::optional<fs::path> FindFont(const std::string& file) {
    for (const fs::path& dir : FontFolders()) {
        // The error code keeps a folder that cannot be read from throwing; the search just moves
        // on.
        std::error_code ec;
        if (fs::is_regular_file(dir / file, ec)) return dir / file;
    }
    return std::nullopt;
}

// The face of the collection named for the language ("Noto Sans CJK KR").
long CjkFaceIndex(const fs::path& file, SystemLanguage language) {
    const char* want = " KR";
    switch (language) {
        case SystemLanguage::Japanese:
            want = " JP";
            break;
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
            want = " SC";
            break;
        case SystemLanguage::ChineseTraditional:
            want = " TC";
            break;
        default:
            break;
    }
    // Each face must be opened to read its family name. The first index that does not open ends
    // the search, and without a match face 0 is used.
    for (long i = 0; i < 5; ++i) {
        TTF_Font* f = TTF_OpenFontIndex(file.c_str(), kReferenceSize, i);
        if (!f) break;
        const char* family = TTF_FontFaceFamilyName(f);
        const bool match = family && std::string(family).ends_with(want);
        TTF_CloseFont(f);
        if (match) return i;
    }
    return 0;
}

}  // namespace

Result<std::shared_ptr<FontLibrary>> FontLibrary::Open(SystemLanguage language) {
    using R = Result<std::shared_ptr<FontLibrary>>;
    // Held by the pointer from the start, so each early return below runs the destructor and
    // releases what was opened so far.
    std::shared_ptr<FontLibrary> lib(new FontLibrary());
    if (TTF_Init() != 0) return R::Fail(std::string("fonts: ") + TTF_GetError());
    // Set only after TTF_Init succeeded, so the destructor calls TTF_Quit only for a start that
    // worked.
    lib->_ttfStarted = true;
    struct Wanted {
        const char* regular;
        const char* bold;
        bool collection;
    };
    const Wanted wanted[] = {{"NotoSans-Regular.ttf", "NotoSans-Bold.ttf", false},
                             {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", true},
                             {"NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf", false}};
    // The order here is the order of preference in FaceFor. A missing font is skipped with a
    // warning, so a face's index depends on which fonts were found.
    for (const Wanted& w : wanted) {
        const auto regular = FindFont(w.regular);
        if (!regular) {
            log::Warning(std::string("fonts: no ") + w.regular + " (fonts-noto-core, fonts-noto-cjk)");
            continue;
        }
        const long index = w.collection ? CjkFaceIndex(*regular, language) : 0;
        Face face;
        face.regular = TTF_OpenFontIndex(regular->c_str(), kReferenceSize, index);
        if (!face.regular) {
            log::Warning("fonts: cannot open " + regular->string() + ": " + TTF_GetError());
            continue;
        }
        face.regularSize = kReferenceSize;
        if (const auto bold = FindFont(w.bold)) {
            // The bold file is opened at the index found in the regular one, so both collections
            // must list their languages in the same order. Without a bold face, Font falls back to
            // the regular one.
            face.bold = TTF_OpenFontIndex(bold->c_str(), kReferenceSize, index);
            face.boldSize = kReferenceSize;
        }
        const char* family = TTF_FontFaceFamilyName(face.regular);
        lib->_names.push_back(family ? family : w.regular);
        lib->_faces.push_back(face);
    }
    if (lib->_faces.empty()) return R::Fail("fonts: none of the Noto fonts is installed (scripts/setup)");
    // Taken from the first face that loaded, whichever that is, and divided by the reference size
    // so that LineHeight can scale it.
    lib->_lineSkip = static_cast<float>(TTF_FontLineSkip(lib->_faces.front().regular)) / kReferenceSize;
    return lib;
}

// The fonts must be closed before TTF_Quit shuts the library down. Handles given out by Font end
// here too, so callers must not keep them longer than the library.
FontLibrary::~FontLibrary() {
    for (Face& f : _faces) {
        if (f.regular) TTF_CloseFont(f.regular);
        if (f.bold) TTF_CloseFont(f.bold);
    }
    if (_ttfStarted) TTF_Quit();
}

int FontLibrary::FaceFor(char32_t cp) const {
    if (auto it = _faceOf.find(cp); it != _faceOf.end()) return it->second;
    // A character that no face provides gets face 0, and that answer is cached as well.
    int found = 0;
    for (size_t i = 0; i < _faces.size(); ++i)
        if (TTF_GlyphIsProvided32(_faces[i].regular, static_cast<Uint32>(cp))) {
            found = static_cast<int>(i);
            break;
        }
    _faceOf.emplace(cp, found);
    return found;
}

// The handle is shared and resized in place: its size holds only until the next call for the same
// face and weight, and Advance sets the regular one to the reference size. An index out of range
// means face 0.
TTF_Font* FontLibrary::Font(int face, bool bold, int pixelSize) const {
    if (face < 0 || static_cast<size_t>(face) >= _faces.size()) face = 0;
    const Face& f = _faces[static_cast<size_t>(face)];
    const bool useBold = bold && f.bold;
    TTF_Font* font = useBold ? f.bold : f.regular;
    int& size = useBold ? f.boldSize : f.regularSize;
    // The size is recorded only when the change worked, so a failed one is tried again on the next
    // call.
    if (size != pixelSize && TTF_SetFontSize(font, pixelSize) == 0) size = pixelSize;
    return font;
}

float FontLibrary::Advance(char32_t cp) const {
    if (auto it = _advance.find(cp); it != _advance.end()) return it->second;
    int advance = 0;
    TTF_Font* font = Font(FaceFor(cp), false, kReferenceSize);
    // A glyph without metrics counts as half the font size wide: 32 / 64 = 0.5, or 10 pixels at
    // size 20.
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), nullptr, nullptr, nullptr, nullptr, &advance) != 0)
        advance = kReferenceSize / 2;
    const float value = static_cast<float>(advance) / kReferenceSize;
    _advance.emplace(cp, value);
    return value;
}

float TtfFontMetrics::Advance(char16_t unit, float fontSize) const {
    // A pair's high half carries the advance of a stand-in glyph, the low half none.
    if (unit >= 0xDC00 && unit < 0xE000) return 0;
    const char32_t cp = unit >= 0xD800 && unit < 0xDC00 ? U'\uFFFD' : static_cast<char32_t>(unit);
    return _fonts->Advance(cp) * fontSize;
}

// At size 20 with spacing 1 and a line skip of 1.5, a line is 30 high.
float TtfFontMetrics::LineHeight(float fontSize, float lineSpacing) const {
    return fontSize * lineSpacing * _fonts->lineSkip();
}

}  // namespace engine::render
