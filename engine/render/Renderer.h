#pragma once
// Renderers: components drawn in sorting-layer order, then by sorting order.
// Headless nothing is drawn; the draw list is observable for tests.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Material.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    int32_t sortingLayerID() const { return _sortingLayerID; }
    void SetSortingLayerID(int32_t id) { _sortingLayerID = id; }
    std::string sortingLayerName() const;
    // An unknown name gives the Default layer (with a warning).
    void SetSortingLayerName(std::string_view name);
    int32_t sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int32_t order) { _sortingOrder = order; }

    // Drawn: enabled on an active object.
    bool isVisible() const { return isActiveAndEnabled(); }

    // This renderer's own material: made on first use as a copy of the shared
    // one, so changing it never touches other renderers.
    Material& material();
    // The material in use (the own copy once made).
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // Whether `a` is drawn before (below) `b`: by layer position, then sorting
    // order, then creation (later on top).
    static bool DrawsBefore(const Renderer& a, const Renderer& b);
    // Every visible renderer, back to front.
    static std::vector<Renderer*> DrawList();

protected:
    void Awake() override;

private:
    int32_t _sortingLayerID = 0;
    int32_t _sortingOrder = 0;
    uint64_t _sequence = 0;
    std::shared_ptr<Material> _shared;
    bool _ownMaterial = false;
    size_t _registryIndex = SIZE_MAX;
};

enum class SpriteDrawMode : int32_t { Simple, Sliced, Tiled };

class SpriteRenderer : public Renderer {
public:
    const std::shared_ptr<const Sprite>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }

    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }

    bool flipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool flipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }

    SpriteDrawMode drawMode() const { return _drawMode; }
    void SetDrawMode(SpriteDrawMode mode) { _drawMode = mode; }
    // Drawn size: the sprite's own size when Simple, the set size when Sliced or Tiled.
    Vec2 size() const;
    void SetSize(Vec2 size) { _size = size; }

    // The share of the sprite hidden from its right edge, 0 (drawn whole) to 1 (nothing),
    // clamped: a bar that fills from the left. Tiled sprites ignore it.
    float clip() const { return _clip; }
    void SetClip(float share) { _clip = math::Clamp01(share); }

private:
    std::shared_ptr<const Sprite> _sprite;
    Color _color = Color::white();
    float _clip = 0;
    bool _flipX = false;
    bool _flipY = false;
    SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
    Vec2 _size = Vec2::one();
};

enum class LineTextureMode : int32_t { Stretch, Tile };

class LineRenderer : public Renderer {
public:
    size_t positionCount() const { return _points.size(); }
    // Grows with zero points or drops the tail.
    void SetPositionCount(size_t count) { _points.resize(count); }
    // Out-of-range indexes are refused with an error line (get gives zero).
    Vec3 GetPosition(size_t index) const;
    void SetPosition(size_t index, Vec3 point);
    const std::vector<Vec3>& positions() const { return _points; }
    void SetPositions(std::vector<Vec3> points) { _points = std::move(points); }

    float startWidth() const { return _startWidth; }
    float endWidth() const { return _endWidth; }
    void SetStartWidth(float w) { _startWidth = w; }
    void SetEndWidth(float w) { _endWidth = w; }
    float widthMultiplier() const { return _widthMultiplier; }
    void SetWidthMultiplier(float m) { _widthMultiplier = m; }
    // Width at `t` in [0, 1] along the line.
    float WidthAt(float t) const;

    Color startColor() const { return _startColor; }
    Color endColor() const { return _endColor; }
    void SetStartColor(Color c) { _startColor = c; }
    void SetEndColor(Color c) { _endColor = c; }

    bool useWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    LineTextureMode textureMode() const { return _textureMode; }
    void SetTextureMode(LineTextureMode mode) { _textureMode = mode; }

private:
    std::vector<Vec3> _points;
    float _startWidth = 1;
    float _endWidth = 1;
    float _widthMultiplier = 1;
    Color _startColor = Color::white();
    Color _endColor = Color::white();
    bool _useWorldSpace = true;
    bool _loop = false;
    LineTextureMode _textureMode = LineTextureMode::Stretch;
};

}  // namespace engine
