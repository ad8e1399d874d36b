#include "guild/GuildManager.h"

#include "engine/base/World.h"

namespace {
bool& Initialized() {
    static engine::world::Resettable<bool> initialized("GuildManager");
    return initialized.Get();
}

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

void GuildManager::Initialize() {
    Initialized() = true;
}

bool GuildManager::pIsInitialized() {
    return Initialized();
}

void GuildManager::ForceGuildRefresh() {}

int32_t GuildManager::pDirtyPlayerGuildID() {
    return DirtyPlayerGuildId();
}

void GuildManager::pDirtyPlayerGuildID(int32_t id) {
    DirtyPlayerGuildId() = id;
}
