#include "engine/render/Backend.h"

#include "engine/render/HeadlessBackend.h"

#include "engine/base/World.h"
#include "engine/frame/Frame.h"

namespace engine::render {
namespace {

std::unique_ptr<Backend>& Installed() {
    static std::unique_ptr<Backend> backend;
    static bool registered = false;
    if (!registered) {
        registered = true;
        world::RegisterReset("render.Backend", [] { backend.reset(); });
    }
    return backend;
}

}  // namespace

Backend& CurrentBackend() {
    static HeadlessBackend headless;
    auto& b = Installed();
    return b ? *b : headless;
}

void SetBackend(std::unique_ptr<Backend> backend) {
    Installed() = std::move(backend);
    // Registered once; input runs before the UI's own input step when the backend is
    // installed before the first canvas, as start-up code does.
    frame::RegisterSystem("render.input", frame::Phase::BeforeUpdate, [] { CurrentBackend().PollInput(); });
    frame::RegisterSystem("render.present", frame::Phase::EndOfFrame, [] { CurrentBackend().Present(); });
}

}  // namespace engine::render
