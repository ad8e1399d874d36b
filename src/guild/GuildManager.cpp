#include "guild/GuildManager.h"

#include "engine/base/World.h"

namespace {
bool& Initialized() {
    static engine::world::Resettable<bool> initialized("GuildManager");
    return initialized.Get();
}
}  // namespace

void GuildManager::Initialize() {
    Initialized() = true;
}

bool GuildManager::pIsInitialized() {
    return Initialized();
}

void GuildManager::ForceGuildRefresh() {}
