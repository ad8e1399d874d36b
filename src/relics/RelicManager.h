#pragma once
// The relic rules over the player's relics. Until the relic feature is built this is a
// stand-in: the game initialization calls Initialize and nothing more exists.
class RelicManager {
public:
    RelicManager() = delete;
    // Once at game initialization: caches the player's data objects and indexes the tables.
    static void Initialize();
    static bool pIsInitialized();
};
