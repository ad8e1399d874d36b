#pragma once
// Font metrics for text measurement. Headless the provider is deterministic so
// layouts are reproducible; a windowed backend installs one backed by real fonts.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Advance of one UTF-16 unit at the given size.
    virtual float Advance(char16_t unit, float fontSize) const = 0;
    // Distance between baselines of consecutive lines.
    virtual float LineHeight(float fontSize, float lineSpacing) const = 0;
};

// Width 0.5 x size per UTF-16 unit; line height size x spacing.
class HeadlessFontMetrics final : public FontMetrics {
public:
    float Advance(char16_t unit, float fontSize) const override;
    float LineHeight(float fontSize, float lineSpacing) const override;
};

// The provider in use (the headless one unless replaced). Replacing it with none
// restores the headless one.
const FontMetrics& CurrentFontMetrics();
void SetFontMetrics(std::shared_ptr<const FontMetrics> metrics);

struct TextMeasureInput {
    std::string_view text;  // UTF-8
    float fontSize = 14;
    float lineSpacing = 1;
    bool richText = true;  // markup tags take no room
    bool wrap = false;     // break lines to fit `width`
    float width = 0;       // available width when wrapping
};

struct TextMeasure {
    float width = 0;   // widest line
    float height = 0;  // lines x line height
    int lines = 0;
};

TextMeasure MeasureText(const TextMeasureInput& in);

// One laid-out line: units [begin, end) of the text as measured (markup removed when
// rich), and its width. Drawing uses the same breaks as measuring.
struct TextLine {
    size_t begin = 0;
    size_t end = 0;
    float width = 0;
};
// Breaks `units` (already without markup) as MeasureText does; `in.text` is not read.
std::vector<TextLine> LayoutLines(std::u16string_view units, const TextMeasureInput& in);

// The text as drawn: its units without markup, and for each unit the colour of the
// <color=...> span it lies in (none outside any).
struct RichText {
    std::u16string units;
    std::vector<std::optional<uint32_t>> colors;  // 0xRRGGBBAA
};
RichText ParseRichText(std::u16string_view text, bool rich);

// The text with markup tags (<color=...>, </color>, <b>, <i>, <size=...>, ...) removed.
std::u16string StripRichText(std::u16string_view text);

}  // namespace engine::ui
