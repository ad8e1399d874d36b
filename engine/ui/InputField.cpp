#include "engine/ui/InputField.h"

#include <algorithm>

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

// A caret of -1 goes to the end.
void InputField::Apply(std::u16string units, bool notify, int32_t caret) {
    _caret =
        caret < 0 ? static_cast<int32_t>(units.size()) : std::min(caret, static_cast<int32_t>(units.size()));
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
    if (Text* t = _textComponent.Get()) {
        if (_composition.empty()) {
            t->SetText(_text);
        } else {
            std::u16string shown = text::ToUtf16(_text);
            shown.insert(std::min(static_cast<size_t>(_caret), shown.size()), text::ToUtf16(_composition));
            t->SetText(text::ToUtf8(shown));
        }
    }
    if (SceneObject* p = _placeholder.Get()) p->SetActive(_text.empty() && _composition.empty());
}

void InputField::SetCaretPosition(int32_t units) {
    const std::u16string current = text::ToUtf16(_text);
    int32_t at = std::clamp(units, 0, static_cast<int32_t>(current.size()));
    if (at > 0 && at < static_cast<int32_t>(current.size()) &&
        IsLowSurrogate(current[static_cast<size_t>(at)]))
        at += units < _caret ? -1 : 1;
    _caret = at;
    if (!_composition.empty()) Show();
}

void InputField::Compose(std::string_view utf8) {
    if (!_focused || _readOnly) return;
    _composition = std::string(utf8);
    Show();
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
    if (!_focused) _caret = static_cast<int32_t>(text::ToUtf16(_text).size());
    _focused = true;
    ui::EventSystem::SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    _focused = false;
    if (!_composition.empty()) {
        _composition.clear();
        Show();
    }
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
    // Committed text ends the composition it came from.
    _composition.clear();
    std::u16string units = text::ToUtf16(_text);
    const std::u16string typed = text::ToUtf16(utf8);
    size_t at = std::min(static_cast<size_t>(_caret), units.size());
    for (size_t i = 0; i < typed.size(); ++i) {
        const char16_t c = typed[i];
        const bool pair = IsHighSurrogate(c) && i + 1 < typed.size() && IsLowSurrogate(typed[i + 1]);
        const size_t need = pair ? 2 : 1;
        if (_characterLimit > 0 && units.size() + need > static_cast<size_t>(_characterLimit)) break;
        if (pair) {
            units.insert(at, typed.substr(i, 2));
            at += 2;
            ++i;
        } else if (Accepts(c, units)) {
            units.insert(units.begin() + static_cast<std::ptrdiff_t>(at), c);
            ++at;
        }
    }
    Apply(std::move(units), true, static_cast<int32_t>(at));
}

void InputField::Backspace() {
    if (!_focused || _readOnly || _caret <= 0) return;
    std::u16string units = text::ToUtf16(_text);
    size_t at = std::min(static_cast<size_t>(_caret), units.size());
    size_t from = at - 1;
    if (from > 0 && IsLowSurrogate(units[from]) && IsHighSurrogate(units[from - 1])) --from;
    units.erase(from, at - from);
    Apply(std::move(units), true, static_cast<int32_t>(from));
}

void InputField::DeleteForward() {
    if (!_focused || _readOnly) return;
    std::u16string units = text::ToUtf16(_text);
    const size_t at = std::min(static_cast<size_t>(_caret), units.size());
    if (at >= units.size()) return;
    const size_t n =
        IsHighSurrogate(units[at]) && at + 1 < units.size() && IsLowSurrogate(units[at + 1]) ? 2 : 1;
    units.erase(at, n);
    Apply(std::move(units), true, static_cast<int32_t>(at));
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
