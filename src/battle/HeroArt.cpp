#include "battle/HeroArt.h"

#include <memory>
#include <stdexcept>
#include <string_view>

#include "battle/EffectTimers.h"
#include "core/ResourceManager.h"
#include "engine/media/Clips.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Skeleton.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"

namespace res = engine::resources;
using Table_Enums::EJobType;

namespace {

const char* JobName(EJobType job) {
    switch (job) {
        case EJobType::Squire:
            return "Squire";
        case EJobType::Knight:
            return "Knight";
        case EJobType::Wizard:
            return "Wizard";
        case EJobType::Cleric:
            return "Cleric";
        case EJobType::Tank:
            return "Tank";
        case EJobType::None:
            break;
    }
    return nullptr;
}

// A root whose skeletal animation plays the skeleton at `skeleton`. A skeleton
// that does not load makes the instantiation fail, so the caller sees no body
// rather than one that never animates.
void RegisterSkeleton(const std::string& path, const std::string& skeleton) {
    if (res::HasTemplate(path)) return;
    res::RegisterTemplate(path, [skeleton](engine::SceneObject& root) {
        auto data = res::Load<engine::SkeletonData>(skeleton);
        if (!data) throw std::runtime_error("no skeleton " + skeleton);
        root.AddComponent<engine::Renderer>();  // draws the skeleton; carries its sorting layer
        root.AddComponent<engine::SkeletonAnimation>(data);
    });
}

// A short burst that returns itself to the resource pool once its particles die.
void RegisterBurst(const char* path, engine::Color color, bool unscaled) {
    if (res::HasTemplate(path)) return;
    res::RegisterTemplate(path, [color, unscaled](engine::SceneObject& root) {
        engine::ParticleSystem::Settings settings;
        settings.duration = 0.3f;
        settings.loop = false;
        settings.startLifetime = 0.5f;
        settings.startColor = color;
        settings.useUnscaledTime = unscaled;
        root.AddComponent<engine::ParticleSystem>(settings);
        root.AddComponent<AutoDespawn>();  // reads the particle system when added
    });
}

}  // namespace

void HeroArt::EnsureBurstEffect(const std::string& path, engine::Color color) {
    RegisterBurst(path.c_str(), color, false);
}

void HeroArt::EnsureBuffEffect(const std::string& path) {
    if (res::HasTemplate(path)) return;
    res::RegisterTemplate(path, [](engine::SceneObject& root) {
        engine::ParticleSystem::Settings settings;
        settings.duration = 1.0f;
        settings.loop = true;
        settings.startLifetime = 0.6f;
        settings.startColor = {0.8f, 0.9f, 1.0f, 0.6f};
        root.AddComponent<engine::ParticleSystem>(settings);
    });
}

std::string HeroArt::BodyPath(EJobType job, int colour) {
    const char* name = JobName(job);
    if (!name || colour < 1 || colour > kColours) return {};
    const std::string n = std::to_string(colour);
    return std::string("Objects/Heros/") + name + "/" + name + "_" + n;
}

void HeroArt::Register() {
    constexpr std::string_view kObjects = "Objects/";
    for (int job = static_cast<int>(EJobType::Squire); job <= static_cast<int>(EJobType::Tank); ++job)
        for (int colour = 1; colour <= kColours; ++colour) {
            const std::string path = BodyPath(static_cast<EJobType>(job), colour);
            RegisterSkeleton(path, "Spines/" + path.substr(kObjects.size()));
        }
    RegisterSkeleton(kWeaponPath, kWeaponSkeleton);

    if (!res::HasTemplate(kRunningDust))
        res::RegisterTemplate(kRunningDust, [](engine::SceneObject& root) {
            // Loops until the run stops it; the run returns it to the pool itself.
            engine::ParticleSystem::Settings settings;
            settings.duration = 0.5f;
            settings.loop = true;
            settings.startLifetime = 0.4f;
            settings.startColor = {0.8f, 0.7f, 0.55f, 0.8f};
            root.AddComponent<engine::ParticleSystem>(settings);
        });
    // The escape plays while the rebirth holds the game's time still.
    RegisterBurst(kHeroEscape, {1.0f, 1.0f, 1.0f, 1.0f}, true);
    RegisterBurst(kHeroChange, {1.0f, 0.9f, 0.4f, 1.0f}, false);
    RegisterBurst(kHeroSpawn, {0.6f, 0.85f, 1.0f, 1.0f}, false);
    // The hit and skill effects the bundled skill rows name, and the mine's hit.
    RegisterBurst("Effects/Hit/Normal", {1.0f, 1.0f, 0.8f, 1.0f}, false);
    RegisterBurst("Effects/Hit/Killed", {1.0f, 0.4f, 0.3f, 1.0f}, false);
    RegisterBurst("Effects/Skill/Active", {0.7f, 0.5f, 1.0f, 1.0f}, false);
    RegisterBurst("Effects/Common/MineHit", {0.9f, 0.8f, 0.6f, 1.0f}, false);

    if (!res::HasTemplate(kSkillRange))
        res::RegisterTemplate(kSkillRange, [](engine::SceneObject& root) {
            // A thin upright bar at the skill's reach; the hero sets its colour and place.
            auto* bar = engine::SceneObject::Create("Range", &root);
            auto* sprite = bar->AddComponent<engine::SpriteRenderer>();
            if (auto* resources = ResourceManager::Instance())
                sprite->SetSprite(resources->GetSprite_InGame("White"));
            bar->SetLocalPosition({0, 0.25f, 0});
            bar->SetLocalScale({0.75f, 12.5f, 1});
        });
}
