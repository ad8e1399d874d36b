/*
 * Drives the battle view through a rig of two levels: the rig object follows the party, while the
 * container below it carries three cameras and takes the shake, so the two movements add up. Awake
 * must have found or made the cameras before Init sizes them and builds the fade sprite. The rig's
 * x is the left edge of the reference view, and FollowHero's clamping rests on that. The fades and
 * the shake run on after the call returns, and a new call replaces the one still running.
 */
#include "battle/CameraManager.h"

#include <algorithm>

#include "battle/BattleRandom.h"
#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "battle/Map.h"
#include "battle/SortingLayers.h"
#include "core/ResourceManager.h"
#include "core/Utils.h"
#include "engine/frame/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "ui/UIManager.h"

namespace {
constexpr float kHalfWidth = CameraManager::_defaultCameraWidth / 2;    // 1.8
constexpr float kHalfHeight = CameraManager::_defaultCameraHeight / 2;  // 3.2
// World y of the view's top edge. With the reference half height the camera stands at 2.65 - 3.2 =
// -0.55, and the view reaches down to -3.75.
constexpr float kTopEdge = 2.65f;

engine::Camera* MakeCamera(engine::SceneObject* parent, const char* name) {
    auto* object = engine::SceneObject::Create(name, parent);
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    return camera;
}
}  // namespace

void CameraManager::Awake() {
    Singleton::Awake();
    _trans = gameObject();
    auto* container = _trans->Find("Container");
    if (!container) container = engine::SceneObject::Create("Container", _trans);
    _container = container;
    // A child that exists but has no Camera counts as not found, and a new object of the same name
    // is made beside it.
    auto find = [&](const char* name) {
        auto* object = container->Find(name);
        auto* camera = object ? object->GetComponent<engine::Camera>() : nullptr;
        return camera ? camera : MakeCamera(container, name);
    };
    _camera_main = find("Camera_Main");
    _camera_black = find("Camera_Black");
    _camera_lowPower = find("Camera_LowPower");
    _camera_main->SetMain(true);
}

CameraManager::Fit CameraManager::FitScreen(float screenWidth, float screenHeight, float referenceWidth,
                                            float referenceHeight, float canvasHeight, float panelHeight) {
    // A screen of no width or height has no aspect: keep the reference view.
    if (screenWidth <= 0 || screenHeight <= 0 || referenceHeight <= 0) return {kHalfHeight, kTopEdge};
    const float referenceAspect = referenceWidth / referenceHeight;
    const float screenAspect = screenWidth / screenHeight;
    // Only a screen narrower than the reference needs a larger view. The negated test also sends a
    // NaN aspect to the reference view.
    if (!(referenceAspect > screenAspect)) return {kHalfHeight, kTopEdge};
    // Keeps the full 3.6 width in sight and lets the height grow: 720 x 1600 gives 1600 / 720 *
    // 1.8 = 4.0.
    const float size = screenHeight / screenWidth * kHalfWidth;
    // Raises the top edge by the canvas share the panel leaves free. With size 4.0, canvas 1600
    // and panel 1280 that is 4.0 * 0.2 * 2 + 2.65 = 4.25, so the bottom edge stays at 4.25 - 8 =
    // -3.75.
    const float top = canvasHeight > panelHeight && canvasHeight > 0
                          ? size * ((canvasHeight - panelHeight) / canvasHeight) * 2 + kTopEdge
                          : kTopEdge;
    return {size, top};
}

void CameraManager::Init() {
    _trans = gameObject();
    _trans->SetPosition({0, 0, 0});
    _camera_black->gameObject()->SetActive(false);
    _camera_main->gameObject()->SetActive(true);
    _camera_lowPower->gameObject()->SetActive(false);

    // Used when there is no UIManager or scaler; a canvas height of 0 makes FitScreen keep the
    // plain top edge.
    float refW = 720, refH = 1280, canvasH = 0, panelH = 0;
    if (UIManager* ui = UIManager::Instance()) {
        if (auto* scaler = ui->pCanvasScaler()) {
            refW = scaler->referenceResolution().x;
            refH = scaler->referenceResolution().y;
        }
        canvasH = ui->pCanvasSize().y;
        panelH = ui->pPanelSize().y;
    }
    const Fit fit = FitScreen(static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height()), refW, refH, canvasH, panelH);
    for (auto* camera : {_camera_main.Get(), _camera_black.Get(), _camera_lowPower.Get()}) {
        camera->SetOrthographicSize(fit.size);
        // The position is the view's centre, so half the width puts the left edge on the rig, and
        // top minus size puts the upper edge at fit.top.
        camera->gameObject()->SetLocalPosition({kHalfWidth, fit.top - fit.size, 0});
    }
    InitFade();
}

void CameraManager::InitFade() {
    // The parent is the rig, not the container, so a shake does not move the black cover.
    auto* fade = Utils::CreateGameObj("Fade", _trans, true);
    fade->SetPosition({2, 2, 0});
    auto* sprite = fade->AddComponent<engine::SpriteRenderer>();
    if (auto* resources = ResourceManager::Instance())
        sprite->SetSprite(resources->GetSprite_InGame("White"));
    sprite->SetDrawMode(engine::SpriteDrawMode::Tiled);
    sprite->SetSize({5, 5});
    sprite->SetColor({0, 0, 0, 0});
    sprite->SetSortingLayerID(SortingLayers::_fadeInOut);
    sprite->SetSortingOrder(0);
    _gbjFade = fade;
    _spriteFade = sprite;
}

void CameraManager::InitPosition() {
    _trans->SetPosition({0, 0, 0});
}

void CameraManager::FollowHero() {
    HeroManager* heroes = HeroManager::Instance();
    if (!heroes) return;
    bool any = false;
    // Starting at 0 means heroes left of the lane's start do not count; the foremost hero sets the
    // view.
    float m = 0;
    for (auto* slots : {&heroes->pPlayers(), &heroes->pInfinityPartners()})
        for (auto& hero : *slots)
            if (hero) {
                any = true;
                m = std::max(m, hero->pPos().x);
            }
    if (!any) return;
    // Centres that hero, then holds the view inside the lane. With right = 10, a hero at 5 gives x
    // = 3.2, and one at 9.5 gives 7.7, cut to 6.4.
    float x = m - kHalfWidth;
    if (x < 0) x = 0;
    const float right = Map::Instance() ? Map::Instance()->pRight() : 0.0f;
    if (x > right - _defaultCameraWidth) x = right - _defaultCameraWidth;
    _trans->SetPosition({x, 0, 0});
}

void CameraManager::DoFadeOut(float duration) {
    auto* sprite = _spriteFade.Get();
    if (!sprite) return;
    sprite->SetColor({0, 0, 0, 0});
    sprite->gameObject()->SetActive(true);
    // Ends a fade still running, so that two tweens do not drive the same colour.
    engine::tween::Kill(sprite);
    if (duration > 0)
        engine::tween::Fade(sprite, 1.0f, duration).SetUpdate(true);
    else
        sprite->SetColor({0, 0, 0, 1});
}

void CameraManager::DoFadeIn(float duration) {
    auto* sprite = _spriteFade.Get();
    if (!sprite) return;
    // Zero means at once: the cover is switched off whatever its alpha, and DoFadeOut switches it
    // on again.
    if (duration == 0) {
        engine::tween::Kill(sprite);
        sprite->gameObject()->SetActive(false);
        return;
    }
    sprite->SetColor({0, 0, 0, 1});
    sprite->gameObject()->SetActive(true);
    engine::tween::Kill(sprite);
    // The callback holds a Ref, not this, and checks it because the sprite may be gone when the
    // fade ends.
    engine::tween::Fade(sprite, 0.0f, duration).SetUpdate(true).OnComplete([fade = _gbjFade] {
        if (fade) fade->SetActive(false);
    });
}

// Main and black are switched by component, so their objects keep the active state Init gave them;
// the low-power camera is switched by its whole object.
void CameraManager::SetLowPower(bool isEnable) {
    _camera_main->SetEnabled(!isEnable);
    _camera_black->SetEnabled(!isEnable);
    _camera_lowPower->gameObject()->SetActive(isEnable);
}

void CameraManager::Shake(float time, float range_x, float range_y) {
    _shakeTime = time;
    _shakeRangeX = range_x;
    _shakeRangeY = range_y;
    // Two shake routines would both write the container's position, so the old one has to stop
    // first.
    StopRoutine(_shake);
    _shake = StartRoutine(CoShake(), {.name = "shake"});
}

engine::Routine CameraManager::CoShake() {
    float elapsed = 0;
    // A time of 0 skips the loop, so the division below never sees it.
    while (elapsed < _shakeTime) {
        // The strength falls in a straight line: with time 0.5 and range 0.2, at 0.25 seconds t is
        // 0.5 and the offset lies within 0.1. Each offset is set outright, not added, so a
        // restarted shake does not drift.
        const float t = 1.0f - elapsed / _shakeTime;
        _container->SetLocalPosition({BattleRandom::Range(-_shakeRangeX, _shakeRangeX) * t,
                                      BattleRandom::Range(-_shakeRangeY, _shakeRangeY) * t, 0});
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    _container->SetLocalPosition({0, 0, 0});
}
