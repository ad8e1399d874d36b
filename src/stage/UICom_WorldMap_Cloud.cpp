/*
 * Each enable draws a new drift speed, so a cloud reused from the pool does not keep its old one,
 * and Update carries it left until it passes kLeaveX and is despawned.
 */
#include "stage/UICom_WorldMap_Cloud.h"

#include "core/ResourceManager.h"
#include "engine/base/Random.h"
#include "engine/frame/Time.h"
#include "engine/ui/RectTransform.h"

void UICom_WorldMap_Cloud::Awake() {
    _gbj = gameObject();
    _rt = engine::RectTransform::Of(gameObject());
}

void UICom_WorldMap_Cloud::OnEnable() {
    _speed = engine::random::Range(kSpeedMin, kSpeedMax);
}

void UICom_WorldMap_Cloud::Update() {
    engine::RectTransform* rt = _rt.Get();
    if (!rt) return;
    engine::Vec2 pos = rt->anchoredPosition();
    // At speed 30 a 0.02 s frame moves it 0.6 units.
    pos.x -= _speed * engine::Time::unscaledDeltaTime();
    rt->SetAnchoredPosition(pos);
    if (pos.x < kLeaveX)
        if (ResourceManager* pool = ResourceManager::Instance()) pool->DespawnGbj(gameObject());
}
