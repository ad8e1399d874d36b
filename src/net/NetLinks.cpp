/*
 * Passes requests from the server road to hooks kept in one resettable set. A hook that isn't set
 * makes its call do nothing, so features can be absent.
 */
#include "net/NetLinks.h"

#include "engine/base/World.h"

namespace net_links {

Links& Set() {
    static engine::world::Resettable<Links> links("net_links");
    return links.Get();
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

}  // namespace net_links
