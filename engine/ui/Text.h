#pragma once
// A text label. Its preferred size comes from the current font-metrics provider.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor : int32_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class HorizontalWrapMode : int32_t { Wrap, Overflow };
enum class VerticalWrapMode : int32_t { Truncate, Overflow };
enum class FontStyle : int32_t { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
public:
    // UTF-8. Markup such as <color=#ff0000>...</color> is kept in the text as given.
    const std::string& text() const { return _text; }
    void SetText(std::string text);

    int32_t fontSize() const { return _fontSize; }
    void SetFontSize(int32_t size);
    const std::string& font() const { return _font; }
    void SetFont(std::string font) { _font = std::move(font); }
    FontStyle fontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle s) { _fontStyle = s; }
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    float lineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float s);
    // Markup tags take no room when measuring.
    bool supportRichText() const { return _richText; }
    void SetSupportRichText(bool v);
    HorizontalWrapMode horizontalOverflow() const { return _horizontal; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return _vertical; }
    void SetVerticalOverflow(VerticalWrapMode m) { _vertical = m; }

    // Width of the widest line, breaking only at line feeds.
    float preferredWidth() const override;
    // Height of all lines, wrapped to the current width when wrapping.
    float preferredHeight() const override;
    // Lines as laid out in the current rectangle.
    int32_t lineCount() const;

private:
    std::string _text;
    std::string _font = "Default";
    int32_t _fontSize = 14;
    FontStyle _fontStyle = FontStyle::Normal;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    float _lineSpacing = 1;
    bool _richText = true;
    HorizontalWrapMode _horizontal = HorizontalWrapMode::Wrap;
    VerticalWrapMode _vertical = VerticalWrapMode::Truncate;
};

}  // namespace engine
