#pragma once
// A text entry. Keys reach it only while it has focus; a backend (or a test)
// types through TypeText, Backspace and Submit (ui::EventSystem::TypeText and
// EditKey deliver the keyboard to the focused field). Typing goes in at the caret;
// an input method's text still being composed shows at the caret without being
// part of text() until it is committed.
#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class LineType : int32_t { SingleLine, MultiLineSubmit, MultiLineNewline };
    enum class ContentType : int32_t { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

    // UTF-8. Longer texts are cut to the character limit.
    const std::string& text() const { return _text; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    // In characters (UTF-16 units); 0 for none. A smaller limit cuts the current text.
    int32_t characterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int32_t limit);
    LineType lineType() const { return _lineType; }
    void SetLineType(LineType t) { _lineType = t; }
    ContentType contentType() const { return _contentType; }
    void SetContentType(ContentType t) { _contentType = t; }
    bool readOnly() const { return _readOnly; }
    void SetReadOnly(bool v) { _readOnly = v; }

    // The label that shows the text, and what is shown while the text is empty.
    Text* textComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* text);
    SceneObject* placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(SceneObject* placeholder);

    bool isFocused() const { return _focused; }
    void ActivateInputField();
    // Ends editing: onEndEdit with the text.
    void DeactivateInputField();

    // Typed characters, kept only while focused and within the limit.
    void TypeText(std::string_view utf8);
    void Backspace();
    void DeleteForward();
    // In UTF-16 units from the start, never inside a surrogate pair; clamped.
    int32_t caretPosition() const { return _caret; }
    void SetCaretPosition(int32_t units);
    // The input method's text in composition (empty: none); shown, not kept.
    void Compose(std::string_view utf8);
    const std::string& composition() const { return _composition; }
    // The submit key: onSubmit, then editing ends. A multi-line field that takes
    // new lines gets a line feed instead.
    void Submit();

    UIEvent<const std::string&>& onValueChanged() { return _onValueChanged; }
    UIEvent<const std::string&>& onEndEdit() { return _onEndEdit; }
    UIEvent<const std::string&>& onSubmit() { return _onSubmit; }

    void OnPointerClick(PointerEventData& e) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool Accepts(char16_t c, const std::u16string& current) const;
    void Apply(std::u16string units, bool notify, int32_t caret = -1);
    void Show();

    std::string _text;
    int32_t _characterLimit = 0;
    LineType _lineType = LineType::SingleLine;
    ContentType _contentType = ContentType::Standard;
    bool _readOnly = false;
    bool _focused = false;
    int32_t _caret = 0;
    std::string _composition;
    Ref<Text> _textComponent;
    Ref<SceneObject> _placeholder;
    UIEvent<const std::string&> _onValueChanged;
    UIEvent<const std::string&> _onEndEdit;
    UIEvent<const std::string&> _onSubmit;
};

}  // namespace engine
