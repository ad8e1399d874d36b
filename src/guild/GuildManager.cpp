#include "guild/GuildManager.h"

void GuildManager::ForceGuildRefresh() {}
