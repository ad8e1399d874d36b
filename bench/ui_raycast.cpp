// Raycasts over a canvas holding about 2,000 UI elements: 40 panels of 10 rows
// of 4 images, and a full-screen backdrop under them.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/platform/Device.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

SceneObject* Element(SceneObject* parent, Vec2 pos, Vec2 size) {
    auto* o = SceneObject::Create("e", parent);
    o->AddComponent<Image>();
    auto* rt = RectTransform::Of(o);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return o;
}

struct Tree {
    SceneObject* canvas = nullptr;
    size_t elements = 0;
};

Tree Build() {
    world::Reset();
    Device::SetScreenSize(720, 1280);
    Tree t;
    t.canvas = SceneObject::Create("canvas");
    t.canvas->AddComponent<Canvas>();
    t.canvas->AddComponent<CanvasScaler>();
    Element(t.canvas, {}, {720, 1280});
    ++t.elements;
    for (int p = 0; p < 40; ++p) {
        // Panels spread over the screen, none covering the bottom-left corner.
        auto* panel = Element(t.canvas, {-200.0f + (p % 5) * 100, -300.0f + (p / 5) * 100}, {300, 500});
        ++t.elements;
        for (int r = 0; r < 10; ++r) {
            auto* row = Element(panel, {0, -200.0f + r * 45}, {280, 40});
            ++t.elements;
            for (int c = 0; c < 4; ++c) {
                Element(row, {-105.0f + c * 70, 0}, {60, 36});
                ++t.elements;
            }
        }
    }
    return t;
}

// The backdrop alone is under the point: every element is visited.
void BM_RaycastAll_Miss(benchmark::State& state) {
    Tree t = Build();
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        hits.clear();
        Canvas::RaycastAll({5, 5}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["elements"] = static_cast<double>(t.elements);
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_RaycastAll_Miss)->Unit(benchmark::kMicrosecond);

// A point under many panels: every hit collected, topmost first.
void BM_RaycastAll_Stacked(benchmark::State& state) {
    Tree t = Build();
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        hits.clear();
        Canvas::RaycastAll({360, 640}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["elements"] = static_cast<double>(t.elements);
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_RaycastAll_Stacked)->Unit(benchmark::kMicrosecond);

// A whole frame in which a finger moves over the tree (raycast, enter/exit, drag).
void BM_FrameWithPointerMove(benchmark::State& state) {
    Tree t = Build();
    frame::TestDriver driver;
    ui::EventSystem::PointerDown(0, {5, 5});
    driver.RunFrame();
    float x = 5;
    for (auto _ : state) {
        x = x > 700 ? 5 : x + 7;
        ui::EventSystem::PointerMove(0, {x, 640});
        driver.RunFrame();
    }
    state.counters["elements"] = static_cast<double>(t.elements);
}
BENCHMARK(BM_FrameWithPointerMove)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
