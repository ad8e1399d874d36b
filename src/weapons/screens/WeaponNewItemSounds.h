#pragma once
// The sounds of the new-weapon reveal's star-grade flourish. They sit on each grade
// effect and its animation calls them by name, so the beats of the sound follow the
// art: a chime per star, one when the grade lands, and a fanfare on the top grades.
#include "engine/scene/Component.h"

namespace engine {
class Animator;
}

class WeaponNewItemStarSound : public engine::Component {
public:
    void PlaySound_Star();
};

class WeaponNewItemGradeSound : public engine::Component {
public:
    void PlaySound_Grade();
};

class WeaponNewItemSSRSound : public engine::Component {
public:
    void PlaySound_SSR();
};

namespace weapon_new_item_sounds {
// Routes the animator's events to the sound components on its object, by function name.
void Bind(engine::Animator* animator);
}  // namespace weapon_new_item_sounds
