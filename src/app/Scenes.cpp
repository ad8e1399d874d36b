/*
 * Registers one builder for each scene and two clean-up steps with the scene switch; the builders
 * and steps run later, when they are called. Each builder creates the UIManager before the scene's
 * root object, so the root component can rely on it from its first call.
 */
#include "app/Scenes.h"

#include "app/LogoManager.h"
#include "app/SceneController.h"
#include "app/Scene_Game.h"
#include "app/Scene_Logo.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_AskEscape.h"
#include "ui/UIPanel_AskReview.h"

namespace Scenes {

void Register() {
    // Templates whose files the scenes reach only through their panel type.
    LogoManager::RegisterTemplate();
    UIPanel_AskEscape::RegisterTemplate();
    UIPanel_AskReview::RegisterTemplate();
    engine::scene::RegisterScene("1_Logo", [] {
        UIManager::Create();
        engine::SceneObject::Create("Scene_Logo")->AddComponent<Scene_Logo>();
    });
    engine::scene::RegisterScene("2_Game", [] {
        UIManager::Create();
        engine::SceneObject::Create("Scene_Game")->AddComponent<Scene_Game>();
    });
    SceneController::SetResetStep(SceneController::EResetStep::Pools, [] {
        // The steps look up their manager when they run, not at registration, and do nothing if it
        // does not exist then.
        if (ResourceManager* resources = ResourceManager::Instance()) resources->DespawnAllGbj();
    });
    SceneController::SetResetStep(SceneController::EResetStep::Music, [] {
        if (SoundManager* sound = SoundManager::Instance()) sound->StopMusic(1.0f);
    });
}

}  // namespace Scenes
