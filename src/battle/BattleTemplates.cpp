/*
 * Registers the templates a fight builds its objects from, each as a builder that fills the root
 * object it is handed. Register first lets the hero and projectile art add theirs, then walks the
 * text kinds and ends with the shadow. Each template added here is checked for first, so repeated
 * calls add no duplicates.
 */
#include "battle/BattleTemplates.h"

#include <string>

#include "battle/HeroArt.h"
#include "battle/InGameTextManager.h"
#include "battle/IngameText.h"
#include "battle/ProjectileArt.h"
#include "core/ResourceManager.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"

namespace res = engine::resources;
using EType = IngameText::EType;

namespace {

// Order matters: the sprite list is filled in this order, so digit n sits at index n, "a" to "f"
// at 10 to 15 and "point" at 16.
const char* const kGlyphNames[] = {"0", "1", "2", "3", "4", "5", "6", "7",    "8",
                                   "9", "a", "b", "c", "d", "e", "f", "point"};

void RegisterText(EType type) {
    const std::string path = InGameTextManager::PathOf(type);
    if (res::HasTemplate(path)) return;
    // The part after the last slash names the kind and prefixes its glyph sprites: a path ending
    // in "/Heal" would ask the atlas for "Heal_0". A path without a slash is used whole, since
    // npos + 1 wraps to 0.
    const std::string kind = path.substr(path.rfind('/') + 1);
    res::RegisterTemplate(path, [type, kind](engine::SceneObject& root) {
        IngameText::Setup setup;
        auto atlas = res::Load<engine::SpriteAtlas>(BattleTemplates::kTextAtlas);
        // Without the atlas a null still goes in for each glyph, which keeps the indexes aligned
        // and the first entry present for the Num sprite below.
        for (const char* glyph : kGlyphNames)
            setup.sprNums.push_back(atlas ? atlas->GetSprite(kind + "_" + glyph) : nullptr);
        auto* container = engine::SceneObject::Create("Container", &root);
        auto* num = engine::SceneObject::Create("Num", container);
        num->AddComponent<engine::SpriteRenderer>()->SetSprite(setup.sprNums[0]);
        setup.transContainer = container;
        setup.imgNumSorce = num;
        setup.effectType = type;
        setup.spacing = type == EType::Ally_Cri || type == EType::Enemy_Cri ? -0.04f : -0.03f;
        root.AddComponent<IngameText>(std::move(setup));
    });
}

}  // namespace

void BattleTemplates::Register() {
    // Every part adds only what is missing, and every fighter's spawn asks: once done, a
    // second pass has nothing to add until a template is taken away.
    static uint64_t doneAt = UINT64_MAX;
    // UINT64_MAX stands for "not done yet", so the first call gets past this test.
    if (doneAt == res::TemplateRemovals()) return;
    HeroArt::Register();
    ProjectileArt::Register();
    // Relies on the text kinds from Ally to Heal having consecutive enum values.
    for (int32_t k = static_cast<int32_t>(EType::Ally); k <= static_cast<int32_t>(EType::Heal); ++k)
        RegisterText(static_cast<EType>(k));
    if (!res::HasTemplate(kShadowPath))
        res::RegisterTemplate(kShadowPath, [](engine::SceneObject& root) {
            auto* sprite = root.AddComponent<engine::SpriteRenderer>();
            if (auto* resources = ResourceManager::Instance())
                sprite->SetSprite(resources->GetSprite_InGame("Shadow"));
        });
    doneAt = res::TemplateRemovals();
}
