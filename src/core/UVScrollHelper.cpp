#include "core/UVScrollHelper.h"

#include <cmath>

#include "engine/frame/Time.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

void UVScrollHelper::Update() {
    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    if (renderer == nullptr) return;
    const auto t = static_cast<float>(engine::Time::time());
    // fmod keeps the sign of the product, so each part lies in (−1, 1).
    renderer->material().SetMainTextureOffset(
        engine::Vec2{std::fmod(scrollSpeed.x * t, 1.0f), std::fmod(scrollSpeed.y * t, 1.0f)});
}
