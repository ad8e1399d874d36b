#pragma once
// The window backend: the scene and the UI drawn with SDL2 in the engine's order
// (engine/render/window/SceneDraw.h), texts with the Noto fonts, pictures from the
// resource roots ("Sprites/<atlas>/<name>.png", "Spines/<skeleton>/<attachment>.png";
// the placeholder art root comes last, so real art replaces it file by file). The
// mouse is finger 0, Escape the back key, the keyboard (and the desktop's input method)
// types into the focused input field, closing the window quits as the game does.
//
// It draws at the screen's size (Screen::width x height, the phone's 720 x 1280) and
// fits that, letterboxed, into the window. Offscreen it needs no display: the same
// drawing goes to memory, for screenshots and tests.
//
//   auto backend = engine::render::WindowBackend::Create({.window = true});
//   if (backend) engine::render::SetBackend(std::move(*backend));
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Result.h"
#include "engine/render/Backend.h"

namespace engine::render {

struct DrawList;

struct WindowOptions {
    bool window = true;  // false: offscreen
    std::string title = "Idle RPG";
    // The window's size in pixels (offscreen: the size input is mapped from); 0 fits the
    // screen's shape to the desktop.
    int32_t width = 0;
    int32_t height = 0;
    // Empty: $CLIENT_ART_DIR, else $CLIENT_BINARY_DIR/art, else an art/ folder above the executable.
    std::filesystem::path artRoot;
    // Offscreen only: each frame builds its draw list, but its pixels are drawn only when
    // they are read (ReadPixels, SaveScreenshot), from the last frame's list. That list
    // points into the scene, so read them before the scene changes.
    bool drawWhenRead = false;
};

// The last frame's pixels, rows top first.
struct Pixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
    Color At(int32_t x, int32_t y) const;
};

class WindowBackend final : public Backend {
public:
    static Result<std::unique_ptr<WindowBackend>> Create(const WindowOptions& options);
    ~WindowBackend() override;

    std::string_view name() const override;
    void PollInput() override;
    void Present() override;
    Status SaveScreenshot(const std::filesystem::path& file) override;

    Pixels ReadPixels();
    const DrawList& lastFrame() const;
    // Between window pixels (y down) and screen points (y up), through the letterbox.
    Vec2 WindowToScreen(Vec2 window) const;
    Vec2 ScreenToWindow(Vec2 screen) const;
    Vec2 windowSize() const;
    const std::filesystem::path& artRoot() const;
    // Whether texts are drawn with the fonts (false when none is installed).
    bool hasFonts() const;

    struct Impl;

private:
    explicit WindowBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

// The placeholder art's folder by the rule above; empty when there is none.
std::filesystem::path DefaultArtRoot();

}  // namespace engine::render
