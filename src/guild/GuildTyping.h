#pragma once
// What the guild windows share: the cleaning of a typed guild name or keyword, the name
// rules, the error line's pop and fade, and the emblem a guild's level earns.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Math.h"

namespace engine {
class InputField;
class SceneObject;
class RectTransform;
class Text;
}  // namespace engine

namespace guild_typing {

constexpr int32_t kMaxNameUnits = 8;

// Cleaned as every typed text is (commas not kept), then cut to its first 8 units.
std::string Filter(std::string_view typed);
// Filters the field's text and writes it back when it changed; the filtered text.
std::string FilterInput(engine::InputField& input);
// The text key of the first rule a guild name breaks, 0 when it passes.
int32_t NameError(const std::string& name);

// A white field with dark ink, as the name popups have, named "InputField".
engine::InputField* Field(engine::SceneObject* parent, engine::Vec2 pos);

// Stops the line's pop and fade.
void StopErrorLine(engine::RectTransform* line, engine::Text* text);
// The message pops from half size and fades after a second, on real time.
void ShowErrorLine(engine::RectTransform* line, engine::Text* text, engine::Color color,
                   const std::string& msg);

// 0..3 by the level against the global values 1011114..1011116.
int32_t EmblemIndex(int32_t level);
// The emblem sprite's name in the UI atlas.
std::string EmblemSprite(int32_t index);

}  // namespace guild_typing
