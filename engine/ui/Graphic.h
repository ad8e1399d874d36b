#pragma once
// Graphics: the visible, hittable elements of a canvas (images, texts).
#include <cstdint>
#include <memory>

#include "engine/base/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class Canvas;
class RectTransform;

// What a component tells layouts about the size it wants. A value below 0 is
// "no opinion"; among components that have one, the highest priority wins.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int32_t layoutPriority() const { return 0; }
    // Layout groups compute their sizes before they are asked.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
};

class Graphic : public Component, public ILayoutElement {
public:
    Graphic();
    ~Graphic() override;

    // The graphic of an object, or none (a slot lookup).
    static Graphic* Of(const SceneObject* o);

    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }

    // Whether raycasts hit it (transparent graphics are hit too).
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool v) { _raycastTarget = v; }

    // The material it is drawn with; none for the default UI material.
    const std::shared_ptr<Material>& material() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Whether a point in local space hits it, given its current rectangle; the
    // rectangle by default.
    virtual bool HitsLocalPoint(Vec2 local, const Rect& rect) const;
    bool HitsLocalPoint(Vec2 local) const;

    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void SetLayoutDirty();

private:
    Color _color = Color::white();
    bool _raycastTarget = true;
    std::shared_ptr<Material> _material;
};

}  // namespace engine
