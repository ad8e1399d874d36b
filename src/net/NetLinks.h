#pragma once
// What the server road asks of layers that sit above it or are not there yet:
// the screen UI (wait panel, message boxes, the in-game notice), string-table
// texts, and the features an endpoint reply touches (skin table patches, the
// mailbox, the ad order, the boosts' quit report, the chat). Each layer sets its
// hook when it starts; until then the defaults below apply: the UI calls go to
// UIManager when one exists, the feature calls do nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/data/Json.h"

namespace net_links {

struct Links {
    // The string-table text of a key. Default: TableManager::GetString.
    std::function<std::string(int32_t key)> getString;
    // UIManager.ShowWait(show, showIcon, autoHideSeconds).
    std::function<void(bool show, bool showIcon, float autoHide)> showWait;
    // A message box with one button (OK, or `okLabel`); `onOk` runs when it is pressed.
    std::function<void(const std::string& text, std::function<void()> onOk,
                       std::optional<std::string> okLabel)>
        showMessageBox;
    // UIPanel_SimpleNotice.Show.
    std::function<void(const std::string& text)> showNotice;

    // WebClient.SetupTables_Skins and SetupTables_Skins_Ratio over the "tables" object.
    std::function<void(const engine::json::Json& tables)> setupTables;
    // WebClient.GetMail: reload the mailbox.
    std::function<void()> reloadMail;
    // ADManagerWrapper.SetUpChannelConfig.
    std::function<void(const std::map<std::string, std::string, std::less<>>& config)> channelConfig;
    // AbilityData.SyncAutoMergeAndMakeTime, reported at quit.
    std::function<void()> quitReports;
    // ChatClient.PlayerEvent_Leave.
    std::function<void()> chatLeave;
};

// The hooks; a world reset empties them.
Links& Set();

std::string GetString(int32_t key);
void ShowWait(bool show, bool showIcon, float autoHide);
// Without a UI the box is logged and its button is never pressed.
void ShowMessageBox(const std::string& text, std::function<void()> onOk = {},
                    std::optional<std::string> okLabel = std::nullopt);
void ShowNotice(const std::string& text);
void SetupTables(const engine::json::Json& tables);
void ReloadMail();
void ChannelConfig(const std::map<std::string, std::string, std::less<>>& config);
void QuitReports();
void ChatLeave();

}  // namespace net_links
