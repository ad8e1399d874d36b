#pragma once
// What the server road shows the player: the wait indicator, one-button message boxes
// and the in-game notice. The road sits below the screens, so it reaches them through
// this port; the start-up code installs the screen form (ui/RoadUI_Panels.h) once.
//
// Without an installed form the road runs headless: the wait indicator and notices are
// logged, and a message box is logged and answered as its only button would be, one
// frame later, so a run with no screens never waits for ever behind a retry box.
#include <functional>
#include <optional>
#include <string>

class IRoadUI {
public:
    virtual ~IRoadUI() = default;
    // UIManager.ShowWait(show, showIcon, autoHideSeconds).
    virtual void ShowWait(bool show, bool showIcon, float autoHide) = 0;
    // A message box with one button (OK, or `okLabel`); `onOk` runs when it is pressed.
    virtual void ShowMessageBox(const std::string& text, std::function<void()> onOk,
                                std::optional<std::string> okLabel) = 0;
    // The in-game notice strip.
    virtual void ShowNotice(const std::string& text) = 0;
};

namespace RoadUI {

// The installed form, or the headless one. Never null.
IRoadUI& Get();
// Installs a form (not owned; it must outlive its use or be uninstalled with nullptr).
// A world reset goes back to the headless form.
void Install(IRoadUI* form);

inline void ShowWait(bool show, bool showIcon, float autoHide) {
    Get().ShowWait(show, showIcon, autoHide);
}
inline void ShowMessageBox(const std::string& text, std::function<void()> onOk = {},
                           std::optional<std::string> okLabel = std::nullopt) {
    Get().ShowMessageBox(text, std::move(onOk), std::move(okLabel));
}
inline void ShowNotice(const std::string& text) {
    Get().ShowNotice(text);
}

}  // namespace RoadUI
