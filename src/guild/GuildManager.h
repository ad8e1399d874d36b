#pragma once
// The guild screens' data from the server. Until the guild feature exists there is
// nothing to refresh.
#include <cstdint>

class GuildManager {
public:
    GuildManager() = delete;
    // Once at game initialization: caches the guild data and the guild rule constants.
    static void Initialize();
    static bool pIsInitialized();

    // Restarts the guild refresh timer and asks the server for the player's guild at once.
    static void ForceGuildRefresh();

    // The guild id the guild chat room was last set for; a new value tells the chat
    // client that the player's guild changed.
    static int32_t pDirtyPlayerGuildID();
    static void pDirtyPlayerGuildID(int32_t id);
};
