/*
 * Gives the three box kinds, and every jackpot grade's coin burst and banner, a template built in
 * code from tinted white sprites. Register drives it all: each helper asks MapObject_TresureBox
 * for the path and leaves a path that already has a template alone, so calling it again adds
 * nothing. The builders capture just a colour or a grade by value, because they may run long after
 * the helper has returned. Both effects carry a SelfDespawn of kEffectSeconds.
 */
#include "battle/TreasureBoxArt.h"

#include <memory>

#include "battle/EffectTimers.h"
#include "battle/MapObject_TresureBox.h"
#include "core/ResourceManager.h"
#include "engine/media/Animator.h"
#include "engine/media/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"

namespace res = engine::resources;
using EItemType = Table_Enums::EItemType;

namespace {

engine::SpriteRenderer* Shape(engine::SceneObject* parent, const char* name, engine::Vec3 pos,
                              engine::Vec3 scale, engine::Color color) {
    auto* body = engine::SceneObject::Create(name, parent);
    auto* sprite = body->AddComponent<engine::SpriteRenderer>();
    // Without a resource manager the shape is still built, coloured and placed; it just gets no
    // sprite here.
    if (auto* resources = ResourceManager::Instance())
        sprite->SetSprite(resources->GetSprite_InGame("White"));
    sprite->SetColor(color);
    body->SetLocalPosition(pos);
    body->SetLocalScale(scale);
    return sprite;
}

// A chest: a body and a lid of the kind's colour, over the tap area's rectangle.
void RegisterBox(EItemType kind, engine::Color color) {
    const char* path = MapObject_TresureBox::VisualPath(kind);
    // A kind without a visual path is skipped, and a template registered earlier under the path
    // wins over this one.
    if (!path || res::HasTemplate(path)) return;
    res::RegisterTemplate(path, [color](engine::SceneObject& root) {
        Shape(&root, "Body", {0, 0.2f, 0}, {0.6f, 0.35f, 1}, color);
        // The lid is slightly wider than the body and 70% as bright, so the two stay
        // distinguishable: gold {1.0, 0.8, 0.2} gives a lid of {0.7, 0.56, 0.14}.
        Shape(&root, "Lid", {0, 0.42f, 0}, {0.66f, 0.12f, 1},
              {color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, 1});
    });
}

void RegisterCoins(int32_t grade) {
    const char* path = MapObject_TresureBox::CoinEffectPath(grade);
    if (res::HasTemplate(path)) return;
    res::RegisterTemplate(path, [grade](engine::SceneObject& root) {
        engine::ParticleSystem::Settings coins;
        coins.duration = 0.6f + 0.1f * static_cast<float>(grade);  // more coins for a larger win
        coins.loop = false;
        coins.startLifetime = 0.8f;
        coins.startColor = {1.0f, 0.85f, 0.2f, 1};
        root.AddComponent<engine::ParticleSystem>(coins);
        // This must outlast the coins: at grade 0 emission ends at 0.6 s and the last coin lives
        // 0.8 s more, 1.4 s in all. Each grade adds 0.1 s.
        root.AddComponent<SelfDespawn>(TreasureBoxArt::kEffectSeconds);
    });
}

// The banner's first child carries the animation a jackpot restarts.
void RegisterBanner(int32_t grade) {
    const char* path = MapObject_TresureBox::BannerEffectPath(grade);
    if (res::HasTemplate(path)) return;
    res::RegisterTemplate(path, [grade](engine::SceneObject& root) {
        auto* banner = engine::SceneObject::Create("Banner", &root);
        // Grade 0 is 1.2 wide, grade 3 is 1.8.
        const float width = 1.2f + 0.2f * static_cast<float>(grade);
        Shape(banner, "Ribbon", {0, 1.2f, 0}, {width, 0.3f, 1}, {0.9f, 0.15f, 0.2f, 1});
        auto* animator = banner->AddComponent<engine::Animator>();
        // The clip has no events and does not loop; it lasts exactly as long as the effect, so
        // change both through kEffectSeconds.
        animator->AddState(TreasureBoxArt::kBannerState,
                           std::make_shared<engine::AnimationClip>(TreasureBoxArt::kEffectSeconds, false,
                                                                   std::vector<engine::AnimationEvent>{}));
        root.AddComponent<SelfDespawn>(TreasureBoxArt::kEffectSeconds);
    });
}

}  // namespace

void TreasureBoxArt::Register() {
    RegisterBox(EItemType::Gold, {1.0f, 0.8f, 0.2f, 1});
    RegisterBox(EItemType::Obsidian, {0.45f, 0.25f, 0.65f, 1});
    RegisterBox(EItemType::Gem, {0.25f, 0.75f, 0.95f, 1});
    for (int32_t grade = 0; grade < MapObject_TresureBox::kJackpotGrades; ++grade) {
        RegisterCoins(grade);
        RegisterBanner(grade);
    }
}
