#include "net/RoadUI.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/routine/Routine.h"

namespace {

// Presses the box's button on the next frame, as a player who reads nothing would.
// clang 14 cannot emit the function-type check of a free coroutine (fuzz build).
#if defined(__clang__)
__attribute__((no_sanitize("function")))
#endif
engine::Routine
PressLater(std::function<void()> onOk) {
    co_await engine::NextFrame();
    if (onOk) onOk();
}

class HeadlessRoadUI final : public IRoadUI {
public:
    void ShowWait(bool, bool, float) override {}
    void ShowMessageBox(const std::string& text, std::function<void()> onOk,
                        std::optional<std::string> okLabel) override {
        engine::log::Warning("message box (no screen, answered " + okLabel.value_or("OK") + "): " + text);
        engine::StartRoutine(nullptr, PressLater(std::move(onOk)));
    }
    void ShowNotice(const std::string& text) override { engine::log::Info("notice (no screen): " + text); }
};

IRoadUI*& Installed() {
    static IRoadUI* form = nullptr;
    engine::world::RegisterReset("RoadUI", [] { Installed() = nullptr; });
    return form;
}

}  // namespace

namespace RoadUI {

IRoadUI& Get() {
    static HeadlessRoadUI headless;
    IRoadUI* form = Installed();
    return form ? *form : headless;
}

void Install(IRoadUI* form) {
    Installed() = form;
}

}  // namespace RoadUI
