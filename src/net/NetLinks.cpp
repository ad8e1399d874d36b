#include "net/NetLinks.h"

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_SimpleNotice.h"

namespace net_links {

namespace {
Links& Storage() {
    static Links links;
    return links;
}
}  // namespace

Links& Set() {
    engine::world::RegisterReset("net_links", [] { Storage() = Links{}; });
    return Storage();
}

std::string GetString(int32_t key) {
    return Storage().getString ? Storage().getString(key) : TableManager::GetString(key);
}

void ShowWait(bool show, bool showIcon, float autoHide) {
    if (Storage().showWait) return Storage().showWait(show, showIcon, autoHide);
    if (UIManager* ui = UIManager::Instance()) ui->ShowWait(show, showIcon, autoHide);
}

void ShowMessageBox(const std::string& text, std::function<void()> onOk, std::optional<std::string> okLabel) {
    if (Storage().showMessageBox) return Storage().showMessageBox(text, std::move(onOk), std::move(okLabel));
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowMessageBox(text, EMessageBoxType::OK, [onOk = std::move(onOk)](bool) {
            if (onOk) onOk();
        }, std::move(okLabel));
        return;
    }
    engine::log::Warning("message box without a UI: " + text);
}

void ShowNotice(const std::string& text) {
    if (Storage().showNotice) return Storage().showNotice(text);
    if (UIManager* ui = UIManager::Instance())
        if (auto* notice = dynamic_cast<UIPanel_SimpleNotice*>(ui->GetPanel(EUIPanelType::SimpleNotice))) notice->Show(text);
}

void SetupTables(const engine::json::Json& tables) {
    if (Storage().setupTables) Storage().setupTables(tables);
}

void ReloadMail() {
    if (Storage().reloadMail) Storage().reloadMail();
}

void ChannelConfig(const std::map<std::string, std::string, std::less<>>& config) {
    if (Storage().channelConfig) Storage().channelConfig(config);
}

void QuitReports() {
    if (Storage().quitReports) Storage().quitReports();
}

void ChatLeave() {
    if (Storage().chatLeave) Storage().chatLeave();
}

}  // namespace net_links
