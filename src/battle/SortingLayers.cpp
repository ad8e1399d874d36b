/*
 * Ties a fixed list of layer names to static id fields and passes such ids on to renderers. Names
 * and kFields are parallel lists, joined by index: Initialize fills the fields from the engine,
 * and ID searches the names to read them back. Initialize has to run first, since until then the
 * fields hold 0. The controller works apart from that, on the renderers it gathered in Awake.
 */
#include "battle/SortingLayers.h"

#include "core/ParticleSystemRenderer.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"

namespace {
// Entry i belongs to entry i of Names, so a new layer needs both, at the same place. A name
// without a field here would make Initialize write past the end.
int32_t* const kFields[] = {
    &SortingLayers::_default,          &SortingLayers::_background, &SortingLayers::_shadow,
    &SortingLayers::_mapObject,        &SortingLayers::_mine,       &SortingLayers::_character,
    &SortingLayers::_debuffMark,       &SortingLayers::_dropItem,   &SortingLayers::_monsterInfo,
    &SortingLayers::_heroInfo,         &SortingLayers::_projectile, &SortingLayers::_skillRange,
    &SortingLayers::_effect,           &SortingLayers::_inGameText, &SortingLayers::_goldBoxJackpot,
    &SortingLayers::_background_front, &SortingLayers::_fadeInOut,
};
}  // namespace

const std::vector<std::string>& SortingLayers::Names() {
    static const std::vector<std::string> names = {
        "Default",    "Background", "Shadow",         "MapObject",        "Mine",       "Character",
        "DebuffMark", "DropItem",   "MonsterInfo",    "HeroInfo",         "Projectile", "SkillRange",
        "Effect",     "InGameText", "GoldBoxJackpot", "Background_Front", "FadeInOut",
    };
    return names;
}

void SortingLayers::Initialize() {
    const auto& names = Names();
    // A failure is only logged; the ids are still looked up below.
    if (auto status = engine::SortingLayer::Configure(names); !status.ok())
        engine::log::Error("SortingLayers: " + status.error());
    for (size_t i = 0; i < names.size(); ++i) *kFields[i] = engine::SortingLayer::NameToID(names[i]);
}

int32_t SortingLayers::ID(const std::string& name) {
    const auto& names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return *kFields[i];
    return 0;
}

void SortingLayerController::Awake() {
    for (auto* renderer : GetComponentsInChildren<engine::Renderer>(true)) {
        _renderers.emplace_back(renderer);
        // Particle renderers go into both lists, so _renderers alone already covers every renderer
        // found.
        if (dynamic_cast<ParticleSystemRenderer*>(renderer)) _particleRenderers.emplace_back(renderer);
    }
}

void SortingLayerController::Set(int32_t layer, int32_t order) {
    for (auto* list : {&_renderers, &_particleRenderers})
        for (auto& renderer : *list)
            if (renderer) {
                renderer->SetSortingLayerID(layer);
                renderer->SetSortingOrder(order);
            }
}

void SortingLayerController::SetLayer(int32_t layer) {
    // Leaves the sorting order from the last Set as it was.
    for (auto& renderer : _renderers)
        if (renderer) renderer->SetSortingLayerID(layer);
}
