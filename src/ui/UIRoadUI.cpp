#include "ui/UIRoadUI.h"

#include "engine/base/Log.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_SimpleNotice.h"

void UIRoadUI::ShowWait(bool show, bool showIcon, float autoHide) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowWait(show, showIcon, autoHide);
}

void UIRoadUI::ShowMessageBox(const std::string& text, std::function<void()> onOk,
                              std::optional<std::string> okLabel) {
    UIManager* ui = UIManager::Instance();
    if (!ui) {
        // The panel manager went with its scene: the headless form answers instead.
        engine::log::Warning("message box without the panel manager");
        RoadUI::Install(nullptr);
        RoadUI::ShowMessageBox(text, std::move(onOk), std::move(okLabel));
        return;
    }
    // Logged as it opens: a run that waits on it says why while it waits.
    engine::log::Info("message box: " + text);
    ui->ShowMessageBox(
        text, EMessageBoxType::OK,
        [onOk = std::move(onOk)](bool) {
            if (onOk) onOk();
        },
        std::move(okLabel));
}

void UIRoadUI::ShowNotice(const std::string& text) {
    if (UIManager* ui = UIManager::Instance())
        if (auto* notice = dynamic_cast<UIPanel_SimpleNotice*>(ui->GetPanel(EUIPanelType::SimpleNotice)))
            notice->Show(text);
}

void UIRoadUI::InstallForm() {
    static UIRoadUI form;
    RoadUI::Install(&form);
}
