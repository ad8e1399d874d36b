#pragma once
// What the guild and chat windows share to show their parts: a sound, a part shown or
// hidden, a text set, a toast. Each leaves a part that was never bound alone.
#include <cstdint>
#include <string>

#include "core/SoundManager.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace guild_ui {

void Play(SoundManager::ESFX sfx);
void PlayBtnCommon();
void SetActive(const engine::Ref<engine::SceneObject>& part, bool on);
void SetText(const engine::Ref<engine::Text>& part, const std::string& text);
// The string table's text `key` in the middle of the screen.
void Toast(int32_t key);

}  // namespace guild_ui
