#pragma once
// The relic rules: making relics from server records and the local equip. Option
// lines, set options and the equip requests come with the relic options.
#include <cstdint>
#include <memory>

#include "relics/RelicInfo.h"

class RelicManager {
public:
    // Once at game initialization: caches the player's data objects and indexes the tables.
    static void Initialize();
    static bool pIsInitialized();
    // None, with an error log, for a key the relic table lacks.
    static std::shared_ptr<RelicInfo> CreateRelic(const RelicInfo::Record& json);
    // Creates the relic, puts it into the list by sort order (highest first, arrival
    // order among equals), equips it when the record says so and records its key.
    static std::shared_ptr<RelicInfo> AddRelic(const RelicInfo::Record& json);
    // The local equip: nothing for a missing row, an equipped or a broken relic.
    static void Equip(const std::shared_ptr<RelicInfo>& relic);
    // Withdraw and re-apply the equipped relics' options and the set options on the
    // equip slots; nothing to move until the relic options are built.
    static void CancelApplyAllOptions() {}
    static void ApplyAllOptions() {}
    // The same for one slot whose weapon came or left; nothing to move yet either.
    static void OnEquiped(int32_t) {}
    static void OnUnequiped(int32_t) {}
};
