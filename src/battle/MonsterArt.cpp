/*
 * Registers the builders that assemble monster bodies, the mine block and the summoning burst when
 * they are instantiated. Both register methods skip a path that already has a template, so they
 * can be called repeatedly.
 */
#include "battle/MonsterArt.h"

#include <stdexcept>

#include "battle/EffectTimers.h"
#include "battle/Monster.h"
#include "engine/media/Clips.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Skeleton.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"

namespace res = engine::resources;

namespace {
// A skeleton that does not load makes the instantiation fail: no body rather than
// one that never animates or hits.
void AddSkeleton(engine::SceneObject& object, const std::string& skeleton) {
    // Loaded before any component is added, so a missing skeleton throws without leaving a
    // half-dressed object.
    auto data = res::Load<engine::SkeletonData>(skeleton);
    if (!data) throw std::runtime_error("no skeleton " + skeleton);
    object.AddComponent<engine::Renderer>();
    object.AddComponent<engine::SkeletonAnimation>(data);
}
}  // namespace

void MonsterArt::RegisterMonster(int32_t key) {
    const std::string path = BodyPath(key);
    if (res::HasTemplate(path)) return;
    // The skeleton path is captured by value because the builder runs later. Registering a key
    // without a skeleton therefore succeeds, and only instantiating it throws.
    res::RegisterTemplate(
        path, [skeleton = SkeletonPath(key)](engine::SceneObject& root) { AddSkeleton(root, skeleton); });
}

void MonsterArt::Register() {
    if (!res::HasTemplate(Monster::kMinePath))
        res::RegisterTemplate(Monster::kMinePath, [](engine::SceneObject& root) {
            // The shake moves the holder; the pivot's height shows the HP left.
            auto* shake = engine::SceneObject::Create("Shake", &root);
            // Two nested nodes let the shake and the sinking each move their own local position
            // without overwriting the other.
            auto* pivot = engine::SceneObject::Create("Pivot", shake);
            AddSkeleton(*pivot, kMineSkeleton);
        });
    if (!res::HasTemplate(kSummonPath))
        res::RegisterTemplate(kSummonPath, [](engine::SceneObject& root) {
            engine::ParticleSystem::Settings settings;
            settings.duration = 0.3f;
            // Emission ends after 0.3 seconds, so with a lifetime of 0.6 the last particle is gone
            // by about 0.9.
            settings.loop = false;
            settings.startLifetime = 0.6f;
            settings.startColor = {0.75f, 0.4f, 1.0f, 1.0f};
            root.AddComponent<engine::ParticleSystem>(settings);
            root.AddComponent<AutoDespawn>();
        });
}
