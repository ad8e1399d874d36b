#pragma once
// The guild screens' data from the server. Until the guild feature exists there is
// nothing to refresh.
class GuildManager {
public:
    GuildManager() = delete;

    // Restarts the guild refresh timer and asks the server for the player's guild at once.
    static void ForceGuildRefresh();
};
