#pragma once
// Placeholder art of a skin until its own arrives: the battle model plays the first
// squire's skeleton, so every hero animation and its hit times exist; the screens' model
// has the two reveal states. Paths that already have a template are left alone.
#include "tables/_137_Skins.h"

namespace SkinArt {

inline constexpr const char* kState3Star = "Skin_get_3star_Active";
inline constexpr const char* kStateNormal = "Skin_get_normal_Active";
inline constexpr float kRevealSeconds = 1.0f;

void EnsureFor(const _137_Skins::Values& row);

}  // namespace SkinArt
