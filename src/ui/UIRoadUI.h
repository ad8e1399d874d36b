#pragma once
// The screen form of the server road's port: the wait panel, the message box and the
// in-game notice of the panel manager. The start-up code installs it once the panel
// manager exists.
#include "net/RoadUI.h"

class UIRoadUI final : public IRoadUI {
public:
    void ShowWait(bool show, bool showIcon, float autoHide) override;
    void ShowMessageBox(const std::string& text, std::function<void()> onOk,
                        std::optional<std::string> okLabel) override;
    void ShowNotice(const std::string& text) override;

    // The one screen form; installs it as the road's port.
    static void InstallForm();
};
