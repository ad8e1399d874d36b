#include "engine/ui/InputField.h"

#include "engine/base/Text.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Cuts to `limit` units without leaving half of a surrogate pair behind.
void Cut(std::u16string& units, int32_t limit) {
    if (limit <= 0 || units.size() <= static_cast<size_t>(limit)) return;
    units.resize(static_cast<size_t>(limit));
    if (!units.empty() && IsHighSurrogate(units.back())) units.pop_back();
}

}  // namespace

void InputField::SetText(std::string text) {
    std::u16string units = text::ToUtf16(text);
    Cut(units, _characterLimit);
    Apply(std::move(units), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    std::u16string units = text::ToUtf16(text);
    Cut(units, _characterLimit);
    Apply(std::move(units), false);
}

void InputField::SetCharacterLimit(int32_t limit) {
    _characterLimit = limit < 0 ? 0 : limit;
    std::u16string units = text::ToUtf16(_text);
    if (_characterLimit > 0 && units.size() > static_cast<size_t>(_characterLimit)) {
        Cut(units, _characterLimit);
        Apply(std::move(units), true);
    }
}

void InputField::Apply(std::u16string units, bool notify) {
    std::string next = text::ToUtf8(units);
    if (next == _text) {
        Show();
        return;
    }
    _text = std::move(next);
    Show();
    if (notify) _onValueChanged.Invoke(_text);
}

void InputField::Show() {
    if (Text* t = _textComponent.Get()) t->SetText(_text);
    if (SceneObject* p = _placeholder.Get()) p->SetActive(_text.empty());
}

void InputField::SetTextComponent(Text* text) {
    _textComponent = text;
    Show();
}

void InputField::SetPlaceholder(SceneObject* placeholder) {
    _placeholder = placeholder;
    Show();
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || _readOnly) return;
    _focused = true;
    ui::EventSystem::SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    _focused = false;
    if (ui::EventSystem::currentSelectedGameObject() == gameObject())
        ui::EventSystem::SetSelectedGameObject(nullptr);
    _onEndEdit.Invoke(_text);
}

bool InputField::Accepts(char16_t c, const std::u16string& current) const {
    if (c == u'\n' || c == u'\r') return _lineType == LineType::MultiLineNewline && c == u'\n';
    if (c < 0x20) return false;
    switch (_contentType) {
        case ContentType::Standard:
            return true;
        case ContentType::IntegerNumber:
            return (c >= u'0' && c <= u'9') || (c == u'-' && current.empty());
        case ContentType::DecimalNumber:
            return (c >= u'0' && c <= u'9') || (c == u'-' && current.empty()) ||
                   (c == u'.' && current.find(u'.') == std::u16string::npos);
        case ContentType::Alphanumeric:
            return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    }
    return false;
}

void InputField::TypeText(std::string_view utf8) {
    if (!_focused || _readOnly) return;
    std::u16string units = text::ToUtf16(_text);
    const std::u16string typed = text::ToUtf16(utf8);
    for (size_t i = 0; i < typed.size(); ++i) {
        const char16_t c = typed[i];
        const bool pair = IsHighSurrogate(c) && i + 1 < typed.size() && IsLowSurrogate(typed[i + 1]);
        const size_t need = pair ? 2 : 1;
        if (_characterLimit > 0 && units.size() + need > static_cast<size_t>(_characterLimit)) break;
        if (pair) {
            units.push_back(c);
            units.push_back(typed[++i]);
        } else if (Accepts(c, units)) {
            units.push_back(c);
        }
    }
    Apply(std::move(units), true);
}

void InputField::Backspace() {
    if (!_focused || _readOnly || _text.empty()) return;
    std::u16string units = text::ToUtf16(_text);
    units.pop_back();
    if (!units.empty() && IsHighSurrogate(units.back())) units.pop_back();
    Apply(std::move(units), true);
}

void InputField::Submit() {
    if (!_focused) return;
    if (_lineType == LineType::MultiLineNewline) {
        TypeText("\n");
        return;
    }
    Ref<InputField> self(this);
    _onSubmit.Invoke(_text);
    if (self) DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::Update() {
    // Pressing anything else takes the focus away.
    if (_focused && ui::EventSystem::currentSelectedGameObject() != gameObject()) DeactivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

}  // namespace engine
