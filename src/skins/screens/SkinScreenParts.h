#pragma once
// What the skin views share: switching a piece, the sounds and the toast, the skin's model
// under a position, the star marks, and the sprites of the skin atlas.
#include <array>
#include <cstdint>
#include <string>

#include "core/SoundManager.h"
#include "engine/base/Format.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "tables/_137_Skins.h"

namespace skin_screens {

inline constexpr const char* kAtlas = "Atlas/Skins";
inline constexpr engine::Color kWhite{1, 1, 1, 1};

void SetActive(engine::SceneObject* o, bool on);
inline void SetActive(const engine::Ref<engine::SceneObject>& o, bool on) {
    SetActive(o.Get(), on);
}
void PlaySound(SoundManager::ESFX sound);
inline void PlayButtonSound() {
    PlaySound(SoundManager::ESFX::BtnCommon);
}
// The short toast in the middle of the screen.
void Toast(int32_t text);

// Destroys every model under `pos` at once, then loads the row's screen model there.
engine::SceneObject* ReplaceModel(engine::SceneObject* pos, const _137_Skins::Values& row);

// A composite format filled in; "" should the format be broken.
template <class... T>
std::string Fmt(std::string_view format, const T&... args) {
    auto text = engine::text::Format(format, args...);
    return text ? std::move(*text) : std::string();
}

// The skin's name as the string table has it.
std::string Name(const _137_Skins::Values& row);

// The text of the main option at a level.
std::string MainOptionText(const _137_Skins::Values& row, int32_t level);

// One star mark per grade from the first, the rest hidden.
void ShowStars(const std::array<engine::Ref<engine::SceneObject>, 3>& stars, int32_t grade);

// Three star marks "<parent>/Stars/Star1..3" in a row at `pos`.
void BuildStars(engine::SceneObject* parent, engine::Vec2 pos, float size = 26);
void BindStars(engine::SceneObject* root, const std::string& parentPath,
               std::array<engine::Ref<engine::SceneObject>, 3>& stars);

}  // namespace skin_screens
