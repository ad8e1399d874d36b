/*
 * Sets up an empty relic store and reads the server's relic records into plain structs, applying
 * nothing to stat blocks. RelicManager later fills the lists and stacks made here.
 */
#include "relics/RelicData.h"

#include <string>

#include "net/ReplyReader.h"
#include "tables/_101_global_value.h"

// Clearing takes no option off a stat block, so options in force must be withdrawn first.
void RelicData::Init() {
    _relics.clear();
    _equips.clear();
    _dicCollection.clear();
    _setOptions.clear();
    for (int32_t slot = 0; slot < kSetSlotKeys; ++slot) {
        auto& sets = _setOptions[slot];
        // Naming the key creates an empty stack. SyncSetStack in RelicManager.cpp only looks
        // stacks up, and skips a set that has none.
        for (int32_t type = 0; type <= static_cast<int32_t>(Table_Enums::ERelicSetType::Maze_Set); ++type)
            sets[static_cast<Table_Enums::ERelicSetType>(type)];
    }
    // Without the row both limits are 0.
    const auto* slots = _101_global_value::GetItem(kSlotGlobalValue);
    _relicSlotMin = _relicSlotMax = slots ? static_cast<int32_t>(slots->_value1) : 0;
}

RelicData::Record RelicData::Read(const ReplyReader& reply) {
    return reply.Items("collection_relic",
                       [](const ReplyReader& i) { return i.Get<int32_t>("data_key", 0); });
}

RelicInfo::Record RelicData::ReadRelic(const ReplyReader& relic) {
    RelicInfo::Record r;
    r.id = relic.Get<int64_t>("id", 0);
    r.data_key = relic.Get<int32_t>("data_key", 0);
    r.option_grade = relic.Get<int32_t>("option_grade", 0);
    r.reinforce = relic.Get<int32_t>("reinforce", 0);
    r.is_broken = relic.Flag("is_broken", false);
    static constexpr const char* kOptionKeys[RelicInfo::kRandomOptionCount] = {
        "option_0", "option_1", "option_2", "option_3", "option_4", "option_5"};
    for (int32_t i = 0; i < RelicInfo::kRandomOptionCount; ++i)
        r.option[static_cast<size_t>(i)] = relic.Get<int32_t>(kOptionKeys[i], 0);
    r.is_equiped = relic.Flag("is_equiped", false);
    return r;
}
