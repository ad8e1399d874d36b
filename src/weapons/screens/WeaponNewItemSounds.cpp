/*
 * Plays the three sounds of a new weapon's reveal when its animation asks for them. Bind puts one
 * handler on the animator, which matches each event by function name, looks up that component on
 * the animator's object and calls its method. An event with another name, or an object without the
 * component, makes no sound.
 */
#include "weapons/screens/WeaponNewItemSounds.h"

#include "core/SoundManager.h"
#include "engine/media/Animator.h"
#include "engine/scene/SceneObject.h"

using ESFX = SoundManager::ESFX;

namespace {

void Play(ESFX sfx) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(sfx);
}

template <class Sound>
void Call(engine::SceneObject* object, void (Sound::*play)()) {
    if (Sound* sound = object ? object->GetComponent<Sound>() : nullptr) (sound->*play)();
}

}  // namespace

void WeaponNewItemStarSound::PlaySound_Star() {
    Play(ESFX::Weapon_NewItem_Star);
}

void WeaponNewItemGradeSound::PlaySound_Grade() {
    Play(ESFX::Weapon_NewItem_Grade);
}

void WeaponNewItemSSRSound::PlaySound_SSR() {
    Play(ESFX::Weapon_NewItem_SSR);
}

namespace weapon_new_item_sounds {

void Bind(engine::Animator* animator) {
    if (!animator) return;
    // Held as a Ref and resolved at each event, so the handler keeps no raw pointer.
    engine::Ref<engine::SceneObject> owner(animator->gameObject());
    animator->SetEventHandler([owner](const engine::AnimationEvent& e) {
        engine::SceneObject* object = owner.Get();
        if (e.functionName == "PlaySound_Star")
            Call(object, &WeaponNewItemStarSound::PlaySound_Star);
        else if (e.functionName == "PlaySound_Grade")
            Call(object, &WeaponNewItemGradeSound::PlaySound_Grade);
        else if (e.functionName == "PlaySound_SSR")
            Call(object, &WeaponNewItemSSRSound::PlaySound_SSR);
    });
}

}  // namespace weapon_new_item_sounds
