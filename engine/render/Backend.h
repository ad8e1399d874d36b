#pragma once
// Where the frame goes once it has run: the backend that draws the scene and feeds
// device input in. Headless (the default, and what tests use) draws nothing; the
// window backend (engine/render/window) draws the scene and the UI with SDL2.
//
//   engine::render::SetBackend(std::move(window));  // from start-up code
//   engine::render::CurrentBackend().SaveScreenshot("shot.png");
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/base/Result.h"

namespace engine::render {

class Backend {
public:
    virtual ~Backend() = default;
    virtual std::string_view name() const = 0;
    // Once per frame before the input step: device input into the event system.
    virtual void PollInput() {}
    // Once per frame at its end: draws what the scene holds.
    virtual void Present() {}
    // Writes the last frame drawn as a PNG.
    virtual Status SaveScreenshot(const std::filesystem::path& file) = 0;
};

// The backend in use; the headless one (HeadlessBackend.h) unless replaced. A world reset restores it.
Backend& CurrentBackend();
// Replaces the backend; none restores the headless one. The frame calls the backend in
// use from then on (input in BeforeUpdate, drawing in EndOfFrame).
void SetBackend(std::unique_ptr<Backend> backend);

}  // namespace engine::render
