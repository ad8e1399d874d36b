#pragma once
// The laser drawn between two weapons of the merge board while they come together. Beam,
// start and end flares are pooled copies of one of six kinds, picked at random per beam.
#include <array>
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class LineRenderer;
class SceneObject;
}  // namespace engine

class MergeBeam : public engine::Component {
public:
    // One live beam; an empty record stands for none.
    struct Beam {
        engine::Ref<engine::SceneObject> _line;
        engine::Ref<engine::SceneObject> _start;
        engine::Ref<engine::SceneObject> _end;
        engine::Ref<engine::LineRenderer> _lineRenderer;
        bool IsEmpty() const { return !_line && !_start && !_end && !_lineRenderer; }
    };

    static constexpr int32_t kKindCount = 6;
    // Beam, start and end of each kind.
    static const std::array<std::array<const char*, 3>, kKindCount>& BeamPaths();
    // The placeholder effects behind the paths, registered once.
    static void RegisterEffects();

    float textureScrollSpeed = 15.0f;
    float textureLengthScale = 1.0f;

    void Show(bool isShow) { _isShow = isShow; }
    bool pIsShow() const { return _isShow; }
    Beam SpawnBeam();
    void UpdateBeam(const Beam& beam, engine::Vec3 start, engine::Vec3 end);
    void Despawn(const Beam& beam);

protected:
    void Awake() override;

private:
    std::array<std::array<std::string, 3>, kKindCount> _beamPaths;
    bool _isShow = false;
};
