#pragma once
// A pointer relay on a view: forwards the view's click, enter, down, up, exit and drag
// events to callbacks that get the view and the pointer data (pointer id 0 is the first
// touch). Formation slots, the merge board and weapon buttons attach their handlers to it.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

class UICom_Event : public engine::Component,
                    public engine::IPointerClickHandler,
                    public engine::IPointerEnterHandler,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerExitHandler,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
public:
    using Callback = std::function<void(engine::SceneObject*, engine::PointerEventData&)>;

    Callback onPointerClick;
    Callback onPointerEnter;
    Callback onPointerDown;
    Callback onPointerUp;
    Callback onPointerExit;
    Callback onBeginDrag;
    Callback onDrag;
    Callback onEndDrag;

    void OnPointerClick(engine::PointerEventData& e) override { Forward(onPointerClick, e); }
    void OnPointerEnter(engine::PointerEventData& e) override { Forward(onPointerEnter, e); }
    void OnPointerDown(engine::PointerEventData& e) override { Forward(onPointerDown, e); }
    void OnPointerUp(engine::PointerEventData& e) override { Forward(onPointerUp, e); }
    void OnPointerExit(engine::PointerEventData& e) override { Forward(onPointerExit, e); }
    void OnBeginDrag(engine::PointerEventData& e) override { Forward(onBeginDrag, e); }
    void OnDrag(engine::PointerEventData& e) override { Forward(onDrag, e); }
    void OnEndDrag(engine::PointerEventData& e) override { Forward(onEndDrag, e); }

private:
    void Forward(const Callback& fn, engine::PointerEventData& e) {
        if (fn) fn(gameObject(), e);
    }
};
