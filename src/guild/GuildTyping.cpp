/*
 * Cleans and judges typed guild names, builds the field they are typed in, animates an error line
 * and maps a guild's level to its emblem. FilterInput corrects the text while it is typed,
 * NameError then names the broken rule by text key, and ShowErrorLine shows the looked-up text. No
 * state is kept here: the tweens belong to the objects passed in.
 */
#include "guild/GuildTyping.h"

#include "core/StringUtils.h"
#include "engine/base/Text.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tables/_101_global_value.h"
#include "ui/TemplateParts.h"

namespace tween = engine::tween;
namespace tp = template_parts;

namespace guild_typing {

namespace {
constexpr int32_t kErrorEmpty = 99101548;
constexpr int32_t kErrorSpecial = 99101816;
constexpr int32_t kErrorShort = 99101549;
constexpr int32_t kErrorLong = 99101550;
constexpr int32_t kErrorCursed = 99101551;
}  // namespace

std::string Filter(std::string_view typed) {
    std::string out = StringUtils::ReplaceWrongCharacter(typed, false);
    // Never half a character: a pair cut in two would leave a broken one.
    if (engine::text::Length(out) > kMaxNameUnits) out = engine::text::LeftWhole(out, kMaxNameUnits);
    return out;
}

std::string FilterInput(engine::InputField& input) {
    std::string out = Filter(input.text());
    // Written back without notifying, so a change listener that calls this is not called again by
    // its own correction.
    if (out != input.text()) input.SetTextWithoutNotify(out);
    return out;
}

// The rules run in order and the first broken one wins. Length counts the untrimmed name, where 2
// to 8 units pass, in step with the cut in Filter. A name of spaces alone is reported as empty.
int32_t NameError(const std::string& name) {
    const std::string trimmed = engine::text::Trim(name);
    const int32_t length = engine::text::Length(name);
    if (trimmed.empty()) return kErrorEmpty;
    if (StringUtils::CheckingSpecialText(name)) return kErrorSpecial;
    if (length <= 1) return kErrorShort;
    if (length >= 9) return kErrorLong;
    // Both forms are checked, since surrounding spaces could change what the word checks find;
    // false from either check means a hit.
    for (const std::string* n : {&name, &trimmed})
        if (!StringUtils::CheckCursedName(*n) || !StringUtils::CheckCursedText(*n)) return kErrorCursed;
    return 0;
}

engine::InputField* Field(engine::SceneObject* parent, engine::Vec2 pos) {
    auto* field = tp::Picture(parent, "InputField", {1, 1, 1, 1}, {480, 80}, pos);
    auto* input = field->gameObject()->AddComponent<engine::InputField>();
    input->SetTargetGraphic(field);
    auto* typed = tp::Label(field->gameObject(), "Text", {460, 70}, {}, 30);
    typed->SetColor({0.12f, 0.12f, 0.15f, 1});
    input->SetTextComponent(typed);
    auto* placeholder = tp::Label(field->gameObject(), "Placeholder", {460, 70}, {}, 30);
    placeholder->SetColor({0.4f, 0.4f, 0.45f, 1});
    input->SetPlaceholder(placeholder->gameObject());
    return input;
}

void StopErrorLine(engine::RectTransform* line, engine::Text* text) {
    if (line) tween::Kill(line->gameObject());
    if (text) tween::Kill(static_cast<engine::Graphic*>(text));
}

void ShowErrorLine(engine::RectTransform* line, engine::Text* text, engine::Color color,
                   const std::string& msg) {
    // The last message's tweens end first, or its fade would go on dimming the new text.
    StopErrorLine(line, text);
    if (line) {
        line->gameObject()->SetLocalScale({0.5f, 0.5f, 1});
        tween::Scale(line->gameObject(), 1.0f, 0.3f).SetEase(tween::Ease::OutBack).SetUpdate(true);
    }
    if (text) {
        // Restores the alpha that an earlier fade took away.
        text->SetColor(color);
        tween::Fade(text, 0.0f, 0.3f).SetDelay(1.0f).SetUpdate(true);
        text->SetText(msg);
    }
}

// With thresholds of 10, 20 and 30, say, level 9 gives 0, level 10 gives 1 and level 30 gives 3.
int32_t EmblemIndex(int32_t level) {
    const int64_t l = level;
    if (l < _101_global_value::Value1(1011114)) return 0;
    if (l < _101_global_value::Value1(1011115)) return 1;
    if (l < _101_global_value::Value1(1011116)) return 2;
    return 3;
}

std::string EmblemSprite(int32_t index) {
    return "Guild_Amblum_" + std::to_string(index);
}

}  // namespace guild_typing
