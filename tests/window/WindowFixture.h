#pragma once
// A clean world drawn by the window backend offscreen (no display needed), and
// helpers to read its pixels.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/frame/TestDriver.h"
#include "engine/render/Backend.h"
#include "engine/render/window/WindowBackend.h"
#include "fixtures/CleanWorld.h"

namespace testing_support {

class WindowWorld : public CleanWorld {
protected:
    // The size input is mapped from; the screen keeps the phone's 720 x 1280.
    virtual engine::render::WindowOptions Options() {
        engine::render::WindowOptions o;
        o.window = false;
        return o;
    }

    void SetUp() override {
        CleanWorld::SetUp();
        auto made = engine::render::WindowBackend::Create(Options());
        ASSERT_TRUE(made) << made.error();
        backend = made->get();
        engine::render::SetBackend(std::move(*made));
    }
    void TearDown() override {
        engine::render::SetBackend(nullptr);
        backend = nullptr;
        CleanWorld::TearDown();
    }

    // Draws one frame and reads it back.
    engine::render::Pixels Frame() {
        driver.RunFrame();
        return backend->ReadPixels();
    }

    // The pixel under a screen point (y up).
    static engine::Color At(const engine::render::Pixels& p, engine::Vec2 screen) {
        return p.At(static_cast<int32_t>(screen.x), p.height - 1 - static_cast<int32_t>(screen.y));
    }

    // A mouse click at a screen point, as the window reports one: through SDL's queue.
    void ClickScreen(engine::Vec2 screen) {
        const engine::Vec2 w = backend->ScreenToWindow(screen);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(std::lround(w.x));
            e.button.y = static_cast<Sint32>(std::lround(w.y));
            SDL_PushEvent(&e);
        }
    }
    // A key pressed and released, and text typed, as a keyboard reports them.
    static void PressKey(SDL_Keycode key) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = key;
            e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
            SDL_PushEvent(&e);
        }
    }
    static void TypeText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
        SDL_PushEvent(&e);
    }

    static bool Close(engine::Color a, engine::Color b, float tolerance = 3.0f / 255) {
        return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
               std::fabs(a.b - b.b) <= tolerance;
    }

    engine::frame::TestDriver driver;
    engine::render::WindowBackend* backend = nullptr;
};

}  // namespace testing_support
