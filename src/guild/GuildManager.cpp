#include "guild/GuildManager.h"

#include "engine/base/World.h"

namespace {

int32_t& DirtyPlayerGuildId() {
    static int32_t id = 0;
    static const bool registered = [] {
        engine::world::RegisterReset("guild.GuildManager", [] { id = 0; });
        return true;
    }();
    (void)registered;
    return id;
}

}  // namespace

void GuildManager::ForceGuildRefresh() {}

int32_t GuildManager::pDirtyPlayerGuildID() {
    return DirtyPlayerGuildId();
}

void GuildManager::pDirtyPlayerGuildID(int32_t id) {
    DirtyPlayerGuildId() = id;
}
