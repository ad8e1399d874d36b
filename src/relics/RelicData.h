#pragma once
// The player's relics: every owned relic, the equipped ones, the set options in force,
// the equip-slot limits and the collection of relics ever owned.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "relics/RelicInfo.h"

class ReplyReader;

class RelicData {
public:
    static constexpr int32_t kSlotGlobalValue = 101136;
    // Slot keys 0..6 (the relic rows' `_slot`), each with a stack for every set type.
    static constexpr int32_t kSetSlotKeys = 7;
    using SetOptions = std::map<int32_t, std::map<Table_Enums::ERelicSetType, std::vector<RelicOption>>>;

    // Empty lists, stacks and collection; both slot limits from the global value.
    void Init();
    void Tick_Slow(double) {}
    void OnPassedTime(int32_t) {}

    std::vector<std::shared_ptr<RelicInfo>>& pRelics() { return _relics; }
    // Highest sort order first.
    std::vector<std::shared_ptr<RelicInfo>>& pEquips() { return _equips; }
    SetOptions& pSetOptions() { return _setOptions; }
    std::map<int32_t, bool>& pDicCollection() { return _dicCollection; }
    int32_t pRelicSlotMin() const { return _relicSlotMin; }
    void pRelicSlotMin(int32_t value) { _relicSlotMin = value; }
    int32_t pRelicSlotMax() const { return _relicSlotMax; }
    void pRelicSlotMax(int32_t value) { _relicSlotMax = value; }

    // The player download's "collection_relic": the "data_key" of every relic ever owned.
    using Record = std::vector<int32_t>;
    static Record Read(const ReplyReader& reply);
    // Rebuilds the collection; a repeated key counts once.
    void Apply(const Record& keys) {
        _dicCollection.clear();
        for (int32_t key : keys) _dicCollection.emplace(key, true);
    }

    // One relic record of the server (null or missing values read as 0 or false).
    static RelicInfo::Record ReadRelic(const ReplyReader& relic);

private:
    std::vector<std::shared_ptr<RelicInfo>> _relics;
    std::vector<std::shared_ptr<RelicInfo>> _equips;
    SetOptions _setOptions;
    int32_t _relicSlotMin = 0;
    int32_t _relicSlotMax = 0;
    std::map<int32_t, bool> _dicCollection;
};
