#include "engine/ui/FontMetrics.h"

#include <algorithm>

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

TextMeasure MeasureText(const TextMeasureInput& in) {
    const FontMetrics& m = CurrentFontMetrics();
    std::u16string units = text::ToUtf16(in.text);
    if (in.richText) units = StripRichText(units);

    TextMeasure out;
    float lineWidth = 0;
    // Wrapping breaks after the last space that fits; a word longer than the line is cut.
    size_t lineStart = 0;
    size_t lastSpace = std::u16string::npos;
    float widthAtSpace = 0;
    auto endLine = [&](float w) {
        out.width = std::max(out.width, w);
        ++out.lines;
    };
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t c = units[i];
        if (c == u'\n') {
            endLine(lineWidth);
            lineWidth = 0;
            lineStart = i + 1;
            lastSpace = std::u16string::npos;
            continue;
        }
        float adv = m.Advance(c, in.fontSize);
        if (in.wrap && lineWidth + adv > in.width && i > lineStart) {
            if (c == u' ') {
                // A space at the break is swallowed.
                endLine(lineWidth);
                lineWidth = 0;
                lineStart = i + 1;
                lastSpace = std::u16string::npos;
                continue;
            }
            if (lastSpace != std::u16string::npos) {
                endLine(widthAtSpace);
                lineWidth -= widthAtSpace + m.Advance(u' ', in.fontSize);
                lineStart = lastSpace + 1;
            } else {
                endLine(lineWidth);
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
    if (!units.empty() || out.lines == 0) endLine(lineWidth);
    if (units.empty()) out.lines = 0;
    out.height = static_cast<float>(out.lines) * m.LineHeight(in.fontSize, in.lineSpacing);
    return out;
}

}  // namespace engine::ui
