#pragma once
// The Noto fonts the window draws and measures text with: Noto Sans for Latin, Greek,
// Cyrillic and Vietnamese, Noto Sans CJK (the face of the device's language) for
// Korean, Japanese and Chinese, Noto Sans Thai. A character takes the first face that
// has it. Metrics scale linearly with the size, so layouts do not depend on hinting.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Result.h"
#include "engine/platform/Device.h"
#include "engine/ui/FontMetrics.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::render {

class FontLibrary {
public:
    // Opens the fonts from $CLIENT_FONT_DIR or Debian's Noto folders; fails when even
    // the Latin face is missing.
    static Result<std::shared_ptr<FontLibrary>> Open(SystemLanguage language);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face that draws the character (0 when none has it: it shows as a box).
    int FaceFor(char32_t codepoint) const;
    size_t faceCount() const { return _faces.size(); }
    // The face's font at a pixel size, bold or not (the regular one when there is no bold).
    TTF_Font* Font(int face, bool bold, int pixelSize) const;
    // Advance of the character at size 1, from its face.
    float Advance(char32_t codepoint) const;
    // Baseline-to-baseline distance at size 1.
    float lineSkip() const { return _lineSkip; }
    const std::vector<std::string>& faceNames() const { return _names; }

private:
    FontLibrary() = default;
    struct Face {
        TTF_Font* regular = nullptr;
        TTF_Font* bold = nullptr;
        mutable int regularSize = 0;
        mutable int boldSize = 0;
    };
    std::vector<Face> _faces;
    std::vector<std::string> _names;
    float _lineSkip = 1.36f;
    mutable std::unordered_map<char32_t, int> _faceOf;
    mutable std::unordered_map<char32_t, float> _advance;
    bool _ttfStarted = false;
};

// The font-metrics provider of the window: real advances of the fonts above.
class TtfFontMetrics final : public ui::FontMetrics {
public:
    explicit TtfFontMetrics(std::shared_ptr<const FontLibrary> fonts) : _fonts(std::move(fonts)) {}
    float Advance(char16_t unit, float fontSize) const override;
    float LineHeight(float fontSize, float lineSpacing) const override;

private:
    std::shared_ptr<const FontLibrary> _fonts;
};

}  // namespace engine::render
