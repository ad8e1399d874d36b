#pragma once
// A pointer relay on a view: forwards the view's pointer down, pointer up and drag events
// to callbacks that get the view and the pointer data (pointer id 0 is the first touch).
// Only what the merge board listens to; other pointer kinds come with the screens that use them.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

class UICom_Event : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IDragHandler {
public:
    using Callback = std::function<void(engine::SceneObject*, engine::PointerEventData&)>;

    Callback _onPointerDown;
    Callback _onPointerUp;
    Callback _onDrag;

    void OnPointerDown(engine::PointerEventData& e) override { Forward(_onPointerDown, e); }
    void OnPointerUp(engine::PointerEventData& e) override { Forward(_onPointerUp, e); }
    void OnDrag(engine::PointerEventData& e) override { Forward(_onDrag, e); }

private:
    void Forward(const Callback& fn, engine::PointerEventData& e) {
        if (fn) fn(gameObject(), e);
    }
};
