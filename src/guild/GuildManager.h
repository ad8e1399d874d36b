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

    // Opens the guild screen: the guild list without a guild, the guild's own screen with
    // one; DeActivePanels first hides the guild screens that are open. A stand-in until the
    // guild screens are built: reloading the player's guild before opening comes with them.
    static void Guild_Open(bool forcerefresh, bool DeActivePanels);

    // Restarts the guild refresh timer and asks the server for the player's guild at once.
    static void ForceGuildRefresh();

    // The guild id the guild chat room was last set for; a new value tells the chat
    // client that the player's guild changed.
    static int32_t pDirtyPlayerGuildID();
    // Guild points per ego merge of normal index 9, 10, 11. Stand-in: set by the caller
    // until the guild service reads them from its global values.
    static inline int32_t Guild_CrystalSwordExp = 0;
    static inline int32_t Guild_LuckyCrystalSwordExp = 0;
    static inline int32_t Guild_GodCrystalSwordExp = 0;
    static void pDirtyPlayerGuildID(int32_t id);
};
