#pragma once
// A stage background: back and front layers drawn through their own sorting layers,
// stretched to the lane's width; and the small components that scroll its layers.
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneObject;
class Material;
}  // namespace engine

class CameraManager;

class Background : public engine::Component {
public:
    Background(std::vector<engine::SceneObject*> backs, std::vector<engine::SceneObject*> fronts,
               int32_t index);

    int32_t pIndex() const { return _index; }
    void Init(int32_t index, float mapWidth);
    // Every active sprite under the background covers x from 0 to mapWidth.
    void ChangeWidth(float mapWidth);

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<engine::SceneObject>> _backs;
    std::vector<engine::Ref<engine::SceneObject>> _fronts;
    int32_t _index = 0;
};

// Parallax: a ratio of 1 keeps the layer fixed in the world, 0 carries it with the camera.
class Background_Scroller : public engine::Component {
public:
    explicit Background_Scroller(float scrollRatio) : _scrollRatio(scrollRatio) {}

protected:
    void Start() override;
    void LateUpdate() override;

private:
    float _scrollRatio;
    engine::SceneObject* _trans = nullptr;
    engine::Ref<CameraManager> _cameraManager;
    engine::Vec3 _posOrigin;
};

// Scrolls its renderer's texture sideways by texture widths per second.
class Background_UV : public engine::Component {
public:
    explicit Background_UV(float scrollSpeed) : _scrollSpeed(scrollSpeed) {}

protected:
    void Awake() override;
    void Update() override;

private:
    float _scrollSpeed;
    engine::Material* _material = nullptr;
};

// A decoration that swings back and forth along its own z axis.
class Balls_Moving_SC : public engine::Component {
public:
    float minMaxDistance = 3.5f;
    float distPerSec = 2.5f;
    float mult = 1.0f;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vec3 stPos;
};
