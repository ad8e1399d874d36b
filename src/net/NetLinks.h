#pragma once
// What the server road asks of features an endpoint reply touches (skin table
// patches, the mailbox, the ad order, the boosts' quit report, the chat). Being
// retired: each goes to its feature directly.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/data/Json.h"

namespace net_links {

struct Links {
    // WebClient.SetupTables_Skins and SetupTables_Skins_Ratio over the "tables" object.
    std::function<void(const engine::json::Json& tables)> setupTables;
    // WebClient.GetMail: reload the mailbox.
    std::function<void()> reloadMail;
    // ADManagerWrapper.SetUpChannelConfig.
    std::function<void(const std::map<std::string, std::string, std::less<>>& config)> channelConfig;
    // AbilityData.SyncAutoMergeAndMakeTime, reported at quit.
    std::function<void()> quitReports;
};

// The hooks; a world reset empties them.
Links& Set();

void SetupTables(const engine::json::Json& tables);
void ReloadMail();
void ChannelConfig(const std::map<std::string, std::string, std::less<>>& config);
void QuitReports();

}  // namespace net_links
