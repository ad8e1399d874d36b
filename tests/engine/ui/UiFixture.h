#pragma once
// A clean world with a 720 x 1280 screen and helpers to build canvases and images.
#include <string>

#include "engine/frame/TestDriver.h"
#include "engine/platform/Device.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "fixtures/CleanWorld.h"

namespace ui_test {

class UiTest : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        engine::Device::SetScreenSize(720, 1280);
    }

    // An overlay canvas scaled to the 720 x 1280 reference.
    engine::SceneObject* MakeCanvas(const std::string& name, int order = 0) {
        auto* o = engine::SceneObject::Create(name);
        auto* c = o->AddComponent<engine::Canvas>();
        o->AddComponent<engine::CanvasScaler>();
        c->SetSortingOrder(order);
        c->UpdateLayout();
        return o;
    }

    // An image of `size` centred on its parent, moved by `pos`.
    engine::SceneObject* MakeImage(engine::SceneObject* parent, const std::string& name,
                                   engine::Vec2 pos = {}, engine::Vec2 size = {100, 100}) {
        auto* o = engine::SceneObject::Create(name, parent);
        o->AddComponent<engine::Image>();
        auto* rt = engine::RectTransform::Of(o);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return o;
    }

    // Stretched over its parent.
    engine::SceneObject* MakeFull(engine::SceneObject* parent, const std::string& name) {
        auto* o = MakeImage(parent, name);
        auto* rt = engine::RectTransform::Of(o);
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        rt->SetAnchoredPosition({0, 0});
        return o;
    }

    engine::frame::TestDriver driver;
};

}  // namespace ui_test
