#include "engine/ui/FontMetrics.h"

#include <algorithm>

#include "engine/base/Math.h"
#include "engine/base/Text.h"
#include "engine/base/World.h"

namespace engine::ui {
namespace {

std::shared_ptr<const FontMetrics>& Provider() {
    static std::shared_ptr<const FontMetrics> provider;
    static bool registered = false;
    if (!registered) {
        registered = true;
        world::RegisterReset("ui.FontMetrics", [] { provider.reset(); });
    }
    return provider;
}

bool IsTagName(std::u16string_view name) {
    static constexpr std::u16string_view kTags[] = {u"b", u"i", u"color", u"size", u"material", u"quad"};
    for (auto t : kTags)
        if (name == t) return true;
    return false;
}

// Length of a markup tag starting at text[i] ('<'), or 0 when it is plain text.
size_t TagLength(std::u16string_view text, size_t i) {
    size_t close = text.find(u'>', i + 1);
    if (close == std::u16string_view::npos) return 0;
    std::u16string_view body = text.substr(i + 1, close - i - 1);
    if (!body.empty() && body[0] == u'/') body.remove_prefix(1);
    size_t end = body.find_first_of(u"= ");
    std::u16string_view name = body.substr(0, end);
    return IsTagName(name) ? close - i + 1 : 0;
}

}  // namespace

float HeadlessFontMetrics::Advance(char16_t, float fontSize) const {
    return 0.5f * fontSize;
}
float HeadlessFontMetrics::LineHeight(float fontSize, float lineSpacing) const {
    return fontSize * lineSpacing;
}

const FontMetrics& CurrentFontMetrics() {
    static const HeadlessFontMetrics headless;
    const auto& p = Provider();
    return p ? *p : headless;
}

void SetFontMetrics(std::shared_ptr<const FontMetrics> metrics) {
    Provider() = std::move(metrics);
}

std::u16string StripRichText(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == u'<') {
            if (size_t n = TagLength(text, i)) {
                i += n;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

std::vector<TextLine> LayoutLines(std::u16string_view units, const TextMeasureInput& in) {
    const FontMetrics& m = CurrentFontMetrics();
    std::vector<TextLine> lines;
    float lineWidth = 0;
    // Wrapping breaks after the last space that fits; a word longer than the line is cut.
    size_t lineStart = 0;
    size_t lastSpace = std::u16string::npos;
    float widthAtSpace = 0;
    auto endLine = [&](size_t end, float w) { lines.push_back({lineStart, end, w}); };
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t c = units[i];
        if (c == u'\n') {
            endLine(i, lineWidth);
            lineWidth = 0;
            lineStart = i + 1;
            lastSpace = std::u16string::npos;
            continue;
        }
        float adv = m.Advance(c, in.fontSize);
        if (in.wrap && lineWidth + adv > in.width && i > lineStart) {
            if (c == u' ') {
                // A space at the break is swallowed.
                endLine(i, lineWidth);
                lineWidth = 0;
                lineStart = i + 1;
                lastSpace = std::u16string::npos;
                continue;
            }
            if (lastSpace != std::u16string::npos) {
                endLine(lastSpace, widthAtSpace);
                lineWidth -= widthAtSpace + m.Advance(u' ', in.fontSize);
                lineStart = lastSpace + 1;
            } else {
                endLine(i, lineWidth);
                lineWidth = 0;
                lineStart = i;
            }
            lastSpace = std::u16string::npos;
        }
        if (c == u' ') {
            lastSpace = i;
            widthAtSpace = lineWidth;
        }
        lineWidth += adv;
    }
    if (!units.empty()) endLine(units.size(), lineWidth);
    return lines;
}

TextMeasure MeasureText(const TextMeasureInput& in) {
    const FontMetrics& m = CurrentFontMetrics();
    std::u16string units = text::ToUtf16(in.text);
    if (in.richText) units = StripRichText(units);

    TextMeasure out;
    for (const TextLine& line : LayoutLines(units, in)) {
        out.width = std::max(out.width, line.width);
        ++out.lines;
    }
    out.height = static_cast<float>(out.lines) * m.LineHeight(in.fontSize, in.lineSpacing);
    return out;
}

RichText ParseRichText(std::u16string_view text, bool rich) {
    RichText out;
    out.units.reserve(text.size());
    // An unreadable colour still opens a span (keeping the colour around it), so its
    // closing tag pairs up.
    std::vector<std::optional<uint32_t>> stack;
    auto current = [&] { return stack.empty() ? std::nullopt : stack.back(); };
    for (size_t i = 0; i < text.size();) {
        if (rich && text[i] == u'<') {
            if (size_t n = TagLength(text, i)) {
                std::u16string_view body = text.substr(i + 1, n - 2);
                if (body.starts_with(u"color=")) {
                    std::string value;
                    for (char16_t c : body.substr(6))
                        if (c != u'"' && c != u'\'' && c < 0x80) value.push_back(static_cast<char>(c));
                    if (const auto color = Color::FromHex(value)) {
                        auto byte = [](float v) {
                            return static_cast<uint32_t>(math::Clamp01(v) * 255.0f + 0.5f);
                        };
                        stack.emplace_back(byte(color->r) << 24 | byte(color->g) << 16 | byte(color->b) << 8 |
                                           byte(color->a));
                    } else {
                        stack.push_back(current());
                    }
                } else if (body == u"/color") {
                    if (!stack.empty()) stack.pop_back();
                }
                i += n;
                continue;
            }
        }
        out.units.push_back(text[i++]);
        out.colors.push_back(current());
    }
    return out;
}

}  // namespace engine::ui
