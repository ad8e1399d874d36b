// Frame time with the window backend drawing (in a window when $DISPLAY is set, else
// offscreen), against the same frame headless: the title's sign-in screen, the main
// screen with the bottom menu, and a busy screen of 200 pictures and 100 texts whose numbers change every
// frame. The goal is 60 frames a second with room to spare: under 4 ms of CPU per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/platform/Device.h"
#include "engine/render/Backend.h"
#include "engine/render/Camera.h"
#include "engine/render/window/SceneDraw.h"
#include "engine/render/window/WindowBackend.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Logo.h"

using namespace engine;

namespace {

// The title's sign-in screen.
void Title() {
    UIManager::Create(nullptr);
    UIManager::Instance()->ShowPanel(EUIPanelType::Logo);
    if (auto* logo = dynamic_cast<UIPanel_Logo*>(UIManager::Instance()->FindPanel(EUIPanelType::Logo))) {
        logo->ShowGoogleLogin();
        logo->ShowGuestLogin();
    }
}

// The main screen and the bottom menu, as entering the game opens them.
void Main() {
    UIManager::Create(nullptr);
    UIManager::Instance()->ShowPanel(EUIPanelType::Main);
    UIManager::Instance()->ShowPanel(EUIPanelType::MenuController);
}

void Busy() {
    auto* camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->SetMain(true);
    auto* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    auto atlas = resources::Load<SpriteAtlas>("Atlas/UI");
    const auto& sprites = atlas->GetSprites();
    for (int i = 0; i < 200; ++i) {
        auto* o = SceneObject::Create("Image", canvas);
        auto* image = o->AddComponent<Image>();
        image->SetSprite(sprites[static_cast<size_t>(i) % sprites.size()]);
        auto* rt = RectTransform::Of(o);
        rt->SetSizeDelta({96, 96});
        rt->SetAnchoredPosition({-300.0f + (i % 10) * 66, -560.0f + (i / 10) * 56});
    }
    for (int i = 0; i < 100; ++i) {
        auto* o = SceneObject::Create("Text", canvas);
        auto* text = o->AddComponent<Text>();
        text->SetFontSize(24 + i % 3 * 4);
        text->SetAlignment(TextAnchor::MiddleCenter);
        auto* rt = RectTransform::Of(o);
        rt->SetSizeDelta({140, 40});
        rt->SetAnchoredPosition({-280.0f + (i % 5) * 140, -600.0f + (i / 5) * 60});
        // A counter per label, as gold and timers tick on the main screen.
        struct Ticker : Component {
            Text* text = nullptr;
            int value = 0;
            bool korean = false;
            void Update() override { text->SetText((korean ? "골드 " : "Gold ") + std::to_string(value++)); }
        };
        auto* ticker = o->AddComponent<Ticker>();
        ticker->text = text;
        ticker->value = i * 1000;
        ticker->korean = i % 2 == 1;
    }
}

double HeadlessFrameSeconds(void (*build)()) {
    world::Reset();
    Device::SetScreenSize(720, 1280);
    build();
    frame::TestDriver driver;
    driver.RunFrames(10);
    const auto start = std::chrono::steady_clock::now();
    constexpr int kFrames = 200;
    driver.RunFrames(kFrames);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFrames;
}

void Drawn(benchmark::State& state, void (*build)()) {
    const double headless = HeadlessFrameSeconds(build);
    world::Reset();
    Device::SetScreenSize(720, 1280);
    render::WindowOptions options;
    options.window = std::getenv("DISPLAY") != nullptr;
    auto backend = render::WindowBackend::Create(options);
    if (!backend) {
        state.SkipWithError(backend.error().c_str());
        return;
    }
    state.SetLabel(std::string((*backend)->name()));
    render::WindowBackend* drawing = backend->get();
    render::SetBackend(std::move(*backend));
    build();
    frame::TestDriver driver;
    driver.RunFrames(10);  // pictures and glyphs loaded
    for (auto _ : state) driver.RunFrame();
    state.counters["draws"] = static_cast<double>(drawing->lastFrame().commands.size());
    state.counters["headless_us"] = headless * 1e6;
    state.counters["x_headless"] = benchmark::Counter(
        headless, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    render::SetBackend(nullptr);
    world::Reset();
}

void BM_WindowFrame_Title(benchmark::State& state) {
    Drawn(state, Title);
}
BENCHMARK(BM_WindowFrame_Title)->Unit(benchmark::kMillisecond);

void BM_WindowFrame_Main(benchmark::State& state) {
    Drawn(state, Main);
}
BENCHMARK(BM_WindowFrame_Main)->Unit(benchmark::kMillisecond);

void BM_WindowFrame_Busy(benchmark::State& state) {
    Drawn(state, Busy);
}
BENCHMARK(BM_WindowFrame_Busy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
