/*
 * Holds the switch to a named scene and the table of reset steps it runs; SetResetStep fills the
 * table beforehand and LoadScene only reads it.
 */
#include "app/SceneController.h"

#include <array>
#include <string>
#include <utility>

#include "core/Handler.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/frame/Time.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"

namespace {
std::array<std::function<void()>, 2>& Steps() {
    static std::array<std::function<void()>, 2> steps;
    return steps;
}
}  // namespace

void SceneController::SetResetStep(EResetStep step, std::function<void()> action) {
    engine::world::RegisterReset("SceneController", [] { Steps() = {}; });
    Steps()[static_cast<size_t>(step)] = std::move(action);
}

void SceneController::LoadScene(std::string_view scene_name) {
    if (!engine::scene::HasScene(scene_name)) {
        engine::log::Error("SceneController: no scene named '" + std::string(scene_name) + "'");
        return;
    }
    engine::Time::SetTimeScale(1.0f);
    engine::tween::Main().KillAll(false);
    engine::tween::Main().SetCapacity(1280, 128);
    engine::tween::Light().KillAll(false);
    // The array index is the enum value, so step 0 runs before step 1 whatever order they were set
    // in; an unset step is skipped.
    for (auto& step : Steps())
        if (step) step();
    // Done before the load, so that subscriptions made while the new scene starts are not dropped.
    ObserverSystem::Handler::ClearListener();
    if (auto loaded = engine::scene::LoadScene(scene_name); !loaded)
        engine::log::Error("SceneController: " + loaded.error());
}
