#pragma once
// The camera rig of the battle: sizes the view to the screen, follows the party along the
// lane, fades the battle to black and back, shakes, and swaps to the low-power camera.
#include "core/Singleton.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
class SceneObject;
class SpriteRenderer;
}  // namespace engine

class CameraManager : public Singleton<CameraManager> {
public:
    static constexpr float _defaultCameraWidth = 3.6f;
    static constexpr float _defaultCameraHeight = 6.4f;

    // The orthographic size and the view's top edge for a screen and the interface's
    // reference, canvas and panel sizes.
    struct Fit {
        float size;
        float top;
    };
    static Fit FitScreen(float screenWidth, float screenHeight, float referenceWidth, float referenceHeight,
                         float canvasHeight, float panelHeight);

    void Init();
    void InitPosition();
    void FollowHero();
    void DoFadeOut(float duration);
    void DoFadeIn(float duration);
    void SetLowPower(bool isEnable);
    void Shake(float time, float range_x, float range_y);

    engine::Camera* pMainCamera() const { return _camera_main.Get(); }
    engine::Camera* pBlackCamera() const { return _camera_black.Get(); }
    engine::Camera* pLowPowerCamera() const { return _camera_lowPower.Get(); }
    engine::SceneObject* pTrans() const { return _trans; }
    engine::SceneObject* pContainer() const { return _container.Get(); }
    engine::SpriteRenderer* pFade() const { return _spriteFade.Get(); }

protected:
    void Awake() override;

private:
    void InitFade();
    engine::Routine CoShake();

    engine::Ref<engine::SceneObject> _container;
    engine::Ref<engine::Camera> _camera_main;
    engine::Ref<engine::Camera> _camera_black;
    engine::Ref<engine::Camera> _camera_lowPower;
    engine::SceneObject* _trans = nullptr;
    engine::Ref<engine::SceneObject> _gbjFade;
    engine::Ref<engine::SpriteRenderer> _spriteFade;
    float _shakeTime = 0;
    float _shakeRangeX = 0;
    float _shakeRangeY = 0;
    engine::RoutineHandle _shake;
};
