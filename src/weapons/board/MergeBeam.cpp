/*
 * Spawns, stretches and returns the pooled objects that make up a beam. The templates are
 * registered at static initialisation and checked again in Awake, which also copies the paths into
 * the component and preloads them. A caller takes a Beam from SpawnBeam, passes it to UpdateBeam
 * with both end points for as long as it is shown, and then hands it to Despawn. While _isShow is
 * off, SpawnBeam returns an empty record and UpdateBeam changes nothing, but Despawn still works.
 */
#include "weapons/board/MergeBeam.h"

#include <cmath>

#include "core/ResourceManager.h"
#include "engine/base/Random.h"
#include "engine/frame/Time.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"

namespace {

constexpr int32_t kPreload = 10;

// A beam lives as long as its merge move; the flares with it.
void BeamTemplate(engine::SceneObject& root) {
    auto* line = root.AddComponent<engine::LineRenderer>();
    line->SetPositionCount(2);
    line->SetStartWidth(8);
    line->SetEndWidth(8);
}

void FlareTemplate(engine::SceneObject&) {}

}  // namespace

// The table is a local static, built on the first call, so RegisterEffects can already use it
// during static initialisation.
const std::array<std::array<const char*, 3>, MergeBeam::kKindCount>& MergeBeam::BeamPaths() {
    // The red beam ends in the blue end flare.
    static const std::array<std::array<const char*, 3>, kKindCount> paths{{
        {"Effects/MergeBeam/BlueLaserBeam", "Effects/MergeBeam/BlueLaserStart",
         "Effects/MergeBeam/BlueLaserEnd"},
        {"Effects/MergeBeam/GreenLaserBeam", "Effects/MergeBeam/GreenLaserStart",
         "Effects/MergeBeam/GreenLaserEnd"},
        {"Effects/MergeBeam/ModularLaserBeam", "Effects/MergeBeam/ModularLaserStart",
         "Effects/MergeBeam/ModularLaserEnd"},
        {"Effects/MergeBeam/PurpleLaserBeam", "Effects/MergeBeam/PurpleLaserStart",
         "Effects/MergeBeam/PurpleLaserEnd"},
        {"Effects/MergeBeam/RedLaserBeam", "Effects/MergeBeam/RedLaserStart",
         "Effects/MergeBeam/BlueLaserEnd"},
        {"Effects/MergeBeam/YellowLaserBeam", "Effects/MergeBeam/YellowLaserStart",
         "Effects/MergeBeam/YellowLaserEnd"},
    }};
    return paths;
}

// Repeated calls are harmless because a known path is skipped. That also covers the blue end
// flare, which the table lists twice. Part 0 gets the line, the other two are bare flares.
void MergeBeam::RegisterEffects() {
    for (const auto& kind : BeamPaths())
        for (size_t part = 0; part < kind.size(); ++part)
            if (!engine::resources::HasTemplate(kind[part]))
                engine::resources::RegisterTemplate(kind[part], part == 0 ? BeamTemplate : FlareTemplate);
}

namespace {
const bool kRegistered = (MergeBeam::RegisterEffects(), true);
}  // namespace

void MergeBeam::Awake() {
    RegisterEffects();
    ResourceManager* resources = ResourceManager::Instance();
    for (size_t k = 0; k < _beamPaths.size(); ++k)
        for (size_t part = 0; part < 3; ++part) {
            _beamPaths[k][part] = BeamPaths()[k][part];
            if (resources) resources->PreloadGbj(_beamPaths[k][part], kPreload);
        }
}

MergeBeam::Beam MergeBeam::SpawnBeam() {
    Beam beam;
    ResourceManager* resources = ResourceManager::Instance();
    if (!_isShow || !resources) return beam;
    // One pick serves all three parts, so a beam and its flares stay one kind.
    const auto& kind = _beamPaths[static_cast<size_t>(engine::random::Range(0, kKindCount))];
    beam._line = resources->SpawnGbj(kind[0], nullptr, false, kPreload);
    beam._start = resources->SpawnGbj(kind[1], nullptr, false, kPreload);
    beam._end = resources->SpawnGbj(kind[2], nullptr, false, kPreload);
    if (auto* line = beam._line.Get()) beam._lineRenderer = line->GetComponent<engine::LineRenderer>();
    return beam;
}

void MergeBeam::UpdateBeam(const Beam& beam, engine::Vec3 start, engine::Vec3 end) {
    engine::LineRenderer* line = beam._lineRenderer.Get();
    engine::SceneObject* from = beam._start.Get();
    engine::SceneObject* to = beam._end.Get();
    // A beam with a part missing is left alone as a whole, not moved in pieces.
    if (!_isShow || !beam._line || !line || !from || !to) return;
    line->SetPositionCount(2);
    line->SetPosition(0, start);
    line->SetPosition(1, end);
    from->SetPosition(start);
    to->SetPosition(end);
    // Each flare faces the other, in the plane of the board.
    const engine::Vec3 d = end - start;
    // The factor turns radians into degrees. For d = (0, 5) the angle is 90, so the start flare
    // turns to 90 and the end flare to 270.
    const float degrees = std::atan2(d.y, d.x) * 57.29578f;
    from->SetEulerAngles({0, 0, degrees});
    to->SetEulerAngles({0, 0, degrees + 180.0f});
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    auto& material = line->material();
    // The texture repeats with length instead of stretching: 300 units at a scale of 100 give 3
    // repeats. A scale of zero gives 0 and avoids the division.
    material.SetMainTextureScale({textureLengthScale != 0 ? length / textureLengthScale : 0, 1});
    const engine::Vec2 offset = material.mainTextureOffset();
    // Scaled by frame time, so the scroll speed does not depend on the frame rate.
    material.SetMainTextureOffset({offset.x - engine::Time::deltaTime() * textureScrollSpeed, offset.y});
}

void MergeBeam::Despawn(const Beam& beam) {
    ResourceManager* resources = ResourceManager::Instance();
    if (!resources) return;
    for (const auto* part : {&beam._line, &beam._start, &beam._end})
        if (engine::SceneObject* o = part->Get()) resources->DespawnGbj(o);
}
