#pragma once
// What the weapon ability screens share: showing and hiding pieces, the click sound, the
// name line "{name} Lv.{level}", the big-number text and a child view made from a template.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/SoundManager.h"
#include "engine/base/Format.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

class WeaponAbilityInfo;

namespace ability_screens {

inline void SetActive(engine::SceneObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
inline void SetActive(const engine::Ref<engine::SceneObject>& o, bool on) {
    SetActive(o.Get(), on);
}

inline void Sound(SoundManager::ESFX sfx) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(sfx);
}
inline void Click() {
    Sound(SoundManager::ESFX::BtnCommon);
}

template <class... T>
std::string Fmt(std::string_view format, const T&... args) {
    auto text = engine::text::Format(format, args...);
    return text ? std::move(*text) : std::string();
}

// The ability's name from the string table; empty without a row.
std::string Name(const WeaponAbilityInfo& ability);
// "{0} Lv.{1}": the name and the level.
std::string NameAndLevel(const WeaponAbilityInfo& ability);

// The button's caption (its child "Text") kept in the language's string of `key`.
void Caption(engine::SceneObject* button, int32_t key);

// A view made from its template under `parent` at (0, 0), shown, as the last child (or at
// `sibling` when it is not negative); none when the template or the parent is missing.
engine::SceneObject* MakeView(const char* templatePath, engine::SceneObject* parent, int32_t sibling = -1);

}  // namespace ability_screens
