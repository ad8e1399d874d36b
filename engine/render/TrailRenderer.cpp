#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/Frame.h"
#include "engine/frame/Time.h"

namespace engine {
namespace {

constexpr float kMinTime = 1e-3f;

// The trails that are on, or were on since the last frame end. Pools keep many trails off;
// a trail that is off takes no points and shows nothing, so each one is visited once after
// it goes off (to record the empty frame) and then no more until it comes back on.
std::vector<TrailRenderer*>& Listed() {
    static std::vector<TrailRenderer*> trails;
    return trails;
}

}  // namespace

// Takes the points after everything has moved, and records what the frame showed.
struct TrailRecorder {
    static void Step() {
        for (TrailRenderer* t : Listed()) t->Step();
    }
    static void Record() {
        // Each trail records on its own: the order of the list does not matter.
        auto& listed = Listed();
        for (size_t i = 0; i < listed.size();) {
            TrailRenderer* t = listed[i];
            t->Record();
            if (t->isActiveAndEnabled()) {
                ++i;
                continue;
            }
            t->_listed = false;
            listed[i] = listed.back();
            listed.pop_back();
        }
    }
};

TrailRenderer::TrailRenderer() {
    frame::RegisterSystem("render.trail.step", frame::Phase::AfterLateUpdate, [] { TrailRecorder::Step(); });
    frame::RegisterSystem("render.trail.record", frame::Phase::EndOfFrame, [] { TrailRecorder::Record(); });
}

TrailRenderer::~TrailRenderer() {
    if (_listed) std::erase(Listed(), this);
}

void TrailRenderer::OnEnable() {
    if (_listed) return;
    _listed = true;
    Listed().push_back(this);
}

TrailRenderer* TrailRenderer::Of(const SceneObject* o) {
    return o ? dynamic_cast<TrailRenderer*>(o->slot(ComponentSlot::Renderer)) : nullptr;
}

void TrailRenderer::SetTime(float seconds) {
    _time = std::isfinite(seconds) ? std::max(kMinTime, seconds) : kMinTime;
}

void TrailRenderer::SetMinVertexDistance(float distance) {
    _minVertexDistance = std::isfinite(distance) ? std::max(0.0f, distance) : 0.0f;
}

void TrailRenderer::Step() {
    if (!isActiveAndEnabled()) return;
    const float dt = _unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    for (Point& p : _points) p.age += dt;
    // Every point aged by the same steps since it was taken, so the older are never younger:
    // the ones that ran out are the oldest, at the front.
    const auto kept =
        std::find_if(_points.begin(), _points.end(), [this](const Point& p) { return p.age < _time; });
    _points.erase(_points.begin(), kept);
    if (!_emitting) return;
    const Vec3 at = gameObject()->position();
    if (_points.empty() || Distance(_points.back().position, at) >= _minVertexDistance)
        _points.push_back({at, 0});
}

void TrailRenderer::Record() {
    // Only the count is kept: every live trail records each frame.
    _drawnPointCount = StripPointCount();
    if (_drawnPointCount >= 2) ++_drawnFrames;
}

size_t TrailRenderer::StripPointCount() const {
    if (!isVisible() || _points.empty()) return 0;
    const bool head = _emitting && Distance(_points.back().position, gameObject()->position()) > 1e-6f;
    return _points.size() + (head ? 1 : 0);
}

std::vector<Vec3> TrailRenderer::StripPositions() const {
    std::vector<Vec3> strip;
    if (!isVisible() || _points.empty()) return strip;
    strip.reserve(_points.size() + 1);
    for (const Point& p : _points) strip.push_back(p.position);
    const Vec3 head = gameObject()->position();
    if (_emitting && Distance(strip.back(), head) > 1e-6f) strip.push_back(head);
    return strip;
}

float TrailRenderer::WidthAt(float t) const {
    return math::Lerp(_endWidth, _startWidth, math::Clamp01(t));
}

Color TrailRenderer::ColorAt(float t) const {
    return Lerp(_endColor, _startColor, math::Clamp01(t));
}

}  // namespace engine
