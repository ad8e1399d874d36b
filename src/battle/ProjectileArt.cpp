/*
 * Builds the projectile effects in code and registers each as a template under its path. Register
 * passes the two plain shots through RegisterShot and assembles the orb by itself; the builders
 * fill in the root object they are given. Each root carries a ProjectileResource or its subclass,
 * through which a shot drives its effect.
 */
#include "battle/ProjectileArt.h"

#include "battle/ProjectileResource.h"
#include "core/ResourceManager.h"
#include "engine/media/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"

namespace res = engine::resources;

namespace {

engine::SpriteRenderer* Body(engine::SceneObject* parent, const char* name, engine::Vec3 scale,
                             engine::Color color) {
    auto* body = engine::SceneObject::Create(name, parent);
    auto* sprite = body->AddComponent<engine::SpriteRenderer>();
    if (auto* resources = ResourceManager::Instance())
        sprite->SetSprite(resources->GetSprite_InGame("White"));
    sprite->SetColor(color);
    // The size sits on this child because ProjectileResource::Init may overwrite the scale of the
    // root with the direction.
    body->SetLocalScale(scale);
    return sprite;
}

void Trail(engine::SceneObject* object, float seconds, float width, engine::Color color) {
    auto* trail = object->AddComponent<engine::TrailRenderer>();
    trail->SetTime(seconds);
    trail->SetStartWidth(width);
    trail->SetEndWidth(0);
    trail->SetStartColor(color);
    // Same colour at alpha 0, so the tail fades without changing hue.
    trail->SetEndColor({color.r, color.g, color.b, 0});
}

// A shot drawn as a coloured bar with a trail behind it.
void RegisterShot(const char* path, engine::Vec3 scale, engine::Color color, float trailSeconds) {
    if (res::HasTemplate(path)) return;
    // Captured by copy, as the builder can run after this call has returned.
    res::RegisterTemplate(path, [scale, color, trailSeconds](engine::SceneObject& root) {
        Body(&root, "Body", scale, color);
        // A tenth of the bar's height: 0.05 gives a trail 0.005 wide.
        Trail(&root, trailSeconds, scale.y * 0.1f, color);
        root.AddComponent<ProjectileResource>();
    });
}

}  // namespace

void ProjectileArt::Register() {
    RegisterShot(kArrow, {0.3f, 0.05f, 1}, {0.85f, 0.8f, 0.65f, 1}, 0.1f);
    RegisterShot(kFireBolt, {0.25f, 0.15f, 1}, {1.0f, 0.45f, 0.1f, 1}, 0.25f);

    if (!res::HasTemplate(kOrb_110003))
        res::RegisterTemplate(kOrb_110003, [](engine::SceneObject& root) {
            auto* container = engine::SceneObject::Create("Container", &root);
            auto* effect = engine::SceneObject::Create("Effect_1", container);
            // The 0.2 belongs to a child of Effect_1, whose own scale Init resets to 1 and Despawn
            // shrinks to 0.
            Body(effect, "Orb", {0.2f, 0.2f, 1}, {0.55f, 0.3f, 0.9f, 1});
            engine::ParticleSystem::Settings sparks;
            sparks.duration = 0.5f;
            sparks.loop = true;
            sparks.startLifetime = 0.4f;
            sparks.startColor = {0.75f, 0.55f, 1.0f, 1};
            // Placed on the container, the sparks lie outside Effect_1 and are not shrunk along
            // with it.
            container->AddComponent<engine::ParticleSystem>(sparks);
            auto* resource = root.AddComponent<ProjectileResource_110003>();
            resource->_container = container;
            resource->_effect_1 = effect;
        });
}
