/*
 * Gives the layers their draw order, fits the sprites to the lane and moves the decorative parts
 * each frame. Awake() turns list positions into sorting orders, while ChangeWidth() can run again
 * whenever the lane's width changes. The scroller and the swinging decoration store their start
 * position in Start() and measure from it afterwards. The texture scroller moves only the
 * material's offset, never the object.
 */
#include "battle/Background.h"

#include <cmath>

#include "battle/CameraManager.h"
#include "battle/SortingLayers.h"
#include "core/Utils.h"
#include "engine/frame/Time.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

Background::Background(std::vector<engine::SceneObject*> backs, std::vector<engine::SceneObject*> fronts,
                       int32_t index)
    : _index(index) {
    for (auto* b : backs) _backs.emplace_back(b);
    for (auto* f : fronts) _fronts.emplace_back(f);
}

void Background::Awake() {
    for (size_t i = 0; i < _backs.size(); ++i)
        Utils::SetSortingLayer(_backs[i].Get(), SortingLayers::_background, static_cast<int32_t>(i));
    for (size_t i = 0; i < _fronts.size(); ++i)
        Utils::SetSortingLayer(_fronts[i].Get(), SortingLayers::_background_front, static_cast<int32_t>(i));
}

void Background::Init(int32_t index, float mapWidth) {
    (void)index;  // the template keeps its own theme index
    ChangeWidth(mapWidth);
}

void Background::ChangeWidth(float mapWidth) {
    // A screen's width past each end of the lane, so the view never sees past the picture
    // while the camera follows the party from the lane's start to its portal.
    constexpr float kPastEnds = 7.2f;
    for (auto* sprite : GetComponentsInChildren<engine::SpriteRenderer>(false)) {
        auto* object = sprite->gameObject();
        // For a mapWidth of 20 the sprite is centred at x 10 and made 34.4 wide, so it spans -7.2
        // to 27.2.
        object->SetLocalPosition({mapWidth * 0.5f, object->localPosition().y, 0});
        sprite->SetSize({mapWidth + 2 * kPastEnds, sprite->size().y});
    }
}

void Background_Scroller::Start() {
    _trans = gameObject();
    _cameraManager = CameraManager::Instance();
    _posOrigin = _trans->position();
}

void Background_Scroller::LateUpdate() {
    if (!_trans) return;
    const float rigX =
        _cameraManager && _cameraManager->pTrans() ? _cameraManager->pTrans()->position().x : 0.0f;
    // With a ratio of 0.25 and the camera at x 8 the layer stands 6 right of its origin. Working
    // from the origin keeps rounding errors from adding up.
    _trans->SetPosition({_posOrigin.x + rigX * (1.0f - _scrollRatio), _posOrigin.y, _posOrigin.z});
}

void Background_UV::Awake() {
    if (auto* renderer = GetComponent<engine::Renderer>()) _material = &renderer->material();
}

void Background_UV::Update() {
    if (!_material) return;
    float x = _material->mainTextureOffset().x + _scrollSpeed * engine::Time::deltaTime();
    // Wraps the offset back by one width, so 1.03 becomes 0.03 and the value does not grow until
    // it loses precision.
    if (x > 1) x -= 1;
    if (x < 0) x += 1;
    _material->SetMainTextureOffset({x, 0});
}

void Balls_Moving_SC::Start() {
    stPos = gameObject()->position();
}

void Balls_Moving_SC::Update() {
    auto* t = gameObject();
    const engine::Vec3 d = t->position() - stPos;
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > minMaxDistance) mult = mult > 0 ? -1.0f : 1.0f;
    const engine::Vec3 forward = t->TransformDirection({0, 0, 1});
    const float step = mult * engine::Time::deltaTime() * distPerSec;
    t->SetPosition(t->position() + engine::Vec3{forward.x * step, forward.y * step, forward.z * step});
}
