/*
 * Finds the slot of a table key through the owned skins, because the slots hold server ids and
 * only the records in GameData link those to keys.
 */
#include "skins/SkinRecords.h"

#include "engine/base/Log.h"
#include "state/GameData.h"

int32_t SkinFormation::SlotOf(int32_t key) const {
    const auto ids = GetIds();
    const auto& skins = GameData::Instance()._skins;
    for (size_t i = 0; i < ids.size(); ++i) {
        // A skin without a server id also has skin_id 0 and would otherwise match an empty slot.
        if (ids[i] == 0) continue;
        for (const auto& s : skins)
            if (s.skin_id == ids[i] && s.item_id == key) return static_cast<int32_t>(i) + 1;
    }
    return 0;
}

int32_t SkinFormation::GetSlotNo(int32_t key) const {
    const int32_t slot = SlotOf(key);
    if (slot == 0) engine::log::Info("can not find slot no");
    return slot;
}
