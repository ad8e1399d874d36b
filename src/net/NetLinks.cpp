#include "net/NetLinks.h"

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_SimpleNotice.h"

namespace net_links {

Links& Set() {
    static engine::world::Resettable<Links> links("net_links");
    return links.Get();
}

std::string GetString(int32_t key) {
    return Set().getString ? Set().getString(key) : TableManager::GetString(key);
}

void ShowWait(bool show, bool showIcon, float autoHide) {
    if (Set().showWait) return Set().showWait(show, showIcon, autoHide);
    if (UIManager* ui = UIManager::Instance()) ui->ShowWait(show, showIcon, autoHide);
}

void ShowMessageBox(const std::string& text, std::function<void()> onOk, std::optional<std::string> okLabel) {
    if (Set().showMessageBox) return Set().showMessageBox(text, std::move(onOk), std::move(okLabel));
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowMessageBox(
            text, EMessageBoxType::OK,
            [onOk = std::move(onOk)](bool) {
                if (onOk) onOk();
            },
            std::move(okLabel));
        return;
    }
    engine::log::Warning("message box without a UI: " + text);
}

void ShowNotice(const std::string& text) {
    if (Set().showNotice) return Set().showNotice(text);
    if (UIManager* ui = UIManager::Instance())
        if (auto* notice = dynamic_cast<UIPanel_SimpleNotice*>(ui->GetPanel(EUIPanelType::SimpleNotice)))
            notice->Show(text);
}

void SetupTables(const engine::json::Json& tables) {
    if (Set().setupTables) Set().setupTables(tables);
}

void ReloadMail() {
    if (Set().reloadMail) Set().reloadMail();
}

void ChannelConfig(const std::map<std::string, std::string, std::less<>>& config) {
    if (Set().channelConfig) Set().channelConfig(config);
}

void QuitReports() {
    if (Set().quitReports) Set().quitReports();
}

void ChatLeave() {
    if (Set().chatLeave) Set().chatLeave();
}

}  // namespace net_links
