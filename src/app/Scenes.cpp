#include "app/Scenes.h"

#include "app/SceneController.h"
#include "app/Scene_Game.h"
#include "app/Scene_Logo.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "ui/UIManager.h"

namespace Scenes {

void Register() {
    engine::scene::RegisterScene("1_Logo", [] {
        UIManager::Create();
        engine::SceneObject::Create("Scene_Logo")->AddComponent<Scene_Logo>();
    });
    engine::scene::RegisterScene("2_Game", [] {
        UIManager::Create();
        engine::SceneObject::Create("Scene_Game")->AddComponent<Scene_Game>();
    });
    SceneController::SetResetStep(SceneController::EResetStep::Pools, [] {
        if (ResourceManager* resources = ResourceManager::Instance()) resources->DespawnAllGbj();
    });
    SceneController::SetResetStep(SceneController::EResetStep::Music, [] {
        if (SoundManager* sound = SoundManager::Instance()) sound->StopMusic(1.0f);
    });
}

}  // namespace Scenes
