#pragma once
// A clean world drawn by the window backend offscreen (no display needed), and
// helpers to read its pixels.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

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

    static bool Close(engine::Color a, engine::Color b, float tolerance = 3.0f / 255) {
        return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
               std::fabs(a.b - b.b) <= tolerance;
    }

    engine::frame::TestDriver driver;
    engine::render::WindowBackend* backend = nullptr;
};

}  // namespace testing_support
