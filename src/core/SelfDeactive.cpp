#include "core/SelfDeactive.h"

#include "engine/frame/Time.h"
#include "engine/scene/SceneObject.h"

void SelfDeactive::OnEnable() {
    _remainTime = _delay;
}

void SelfDeactive::Update() {
    _remainTime -= engine::Time::unscaledDeltaTime();
    if (_remainTime < 0.0f) gameObject()->SetActive(false);
}
