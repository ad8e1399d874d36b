#pragma once
// A trail behind a moving object: the recent world positions of its object, each kept for
// `time` seconds, drawn by the window backend as a strip from the object back to the
// oldest point that narrows and fades along its length. A point is taken after every
// frame's late update while the trail emits and its object has moved at least
// `minVertexDistance` since the last one. On a UI object the strip is drawn in its
// canvas, behind the object's own graphic; elsewhere with the world renderers.
// Headless nothing is drawn, but every frame's end records what was shown, so a test
// sees the trail as a player would.
//
//   auto* trail = icon->AddComponent<engine::TrailRenderer>();
//   trail->SetTime(0.4f);
//   trail->SetUseUnscaledTime(true);  // keeps fading while the game is paused
//   trail->Clear();                   // no strip back to where the object was before
//   trail->drawnPointCount();         // what the last finished frame showed
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    TrailRenderer();
    ~TrailRenderer() override;

    // The trail of the object, when it has one (its renderer slot).
    static TrailRenderer* Of(const SceneObject* o);

    // Seconds a point lives; never below a small positive value.
    float time() const { return _time; }
    void SetTime(float seconds);
    float minVertexDistance() const { return _minVertexDistance; }
    void SetMinVertexDistance(float distance);
    // Whether new points are taken; the old ones still age out when off.
    bool emitting() const { return _emitting; }
    void SetEmitting(bool emitting) { _emitting = emitting; }
    // Points age on real time (also while the game is paused) instead of game time.
    bool useUnscaledTime() const { return _unscaled; }
    void SetUseUnscaledTime(bool unscaled) { _unscaled = unscaled; }

    // Width and colour at the head (the object) and at the tail (the oldest point).
    float startWidth() const { return _startWidth; }
    float endWidth() const { return _endWidth; }
    void SetStartWidth(float w) { _startWidth = w; }
    void SetEndWidth(float w) { _endWidth = w; }
    Color startColor() const { return _startColor; }
    Color endColor() const { return _endColor; }
    void SetStartColor(Color c) { _startColor = c; }
    void SetEndColor(Color c) { _endColor = c; }

    // Forgets every point.
    void Clear() { _points.clear(); }

    struct Point {
        Vec3 position;
        float age = 0;
    };
    // Oldest first.
    const std::vector<Point>& points() const { return _points; }
    // The strip as drawn now: the points oldest first, then the object's own position
    // when it lies apart from the newest point. Empty while the trail is not visible.
    std::vector<Vec3> StripPositions() const;
    // StripPositions().size(), without building the strip.
    size_t StripPointCount() const;
    // Width and colour at `t` along the strip: 0 at the tail, 1 at the head.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    // What the last finished frame showed: its strip's point count (0: nothing), and how
    // many frames ended with a strip of two points or more.
    size_t drawnPointCount() const { return _drawnPointCount; }
    int64_t drawnFrames() const { return _drawnFrames; }

protected:
    void OnEnable() override;

private:
    friend struct TrailRecorder;
    void Step();
    void Record();

    // What a frame's step and record read and write comes first, in the two lines after the
    // renderer's own; the look, read only when the strip is drawn, after it.
    float _time = 0.5f;
    float _minVertexDistance = 0.01f;
    bool _emitting = true;
    bool _unscaled = false;
    // In the frame's list: from its enabling to the first frame end that finds it off.
    bool _listed = false;
    size_t _drawnPointCount = 0;
    std::vector<Point> _points;
    int64_t _drawnFrames = 0;
    float _startWidth = 0.1f;
    float _endWidth = 0.0f;
    Color _startColor = Color::white();
    Color _endColor = {1, 1, 1, 0};
};

}  // namespace engine
