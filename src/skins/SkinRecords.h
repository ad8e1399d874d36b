#pragma once
// Owned skins, the skin counters and the six-slot formation, as the server sends them.
#include <array>
#include <cstdint>

#include "battle/ECampType.h"

class SkinData {
public:
    int32_t skin_id = 0;
    int32_t player_id = 0;
    int32_t item_id = 0;
    int32_t skin_level = 0;
    int32_t skin_exp = 0;
    int32_t earned = 0;
    bool is_new = false;
};

class PlayerSkinInfo {
public:
    int32_t id = 0;
    int32_t free_skin_ticket = 0;
    int32_t count_free_gotcha = 0;
    int32_t count_gem_gotcha = 0;
};

class SkinFormation {
public:
    int32_t id = 0;
    int32_t slot1_skin_id = 0, slot2_skin_id = 0, slot3_skin_id = 0, slot4_skin_id = 0, slot5_skin_id = 0,
            slot6_skin_id = 0;

    std::array<int32_t, 6> GetIds() const {
        return {slot1_skin_id, slot2_skin_id, slot3_skin_id, slot4_skin_id, slot5_skin_id, slot6_skin_id};
    }
    // A skin stands in one slot only: a later repeat of an id is emptied.
    void Deduplication() {
        std::array<int32_t*, 6> slots{&slot1_skin_id, &slot2_skin_id, &slot3_skin_id,
                                      &slot4_skin_id, &slot5_skin_id, &slot6_skin_id};
        for (size_t i = 1; i < slots.size(); ++i) {
            if (*slots[i] == 0) continue;
            for (size_t j = 0; j < i; ++j)
                if (*slots[j] == *slots[i]) {
                    *slots[i] = 0;
                    break;
                }
        }
    }
};

// The stat options of the skin in one formation slot; the skin feature fills in
// what the options do, the account only records which skin and level stand there.
class SkinOption {
public:
    SkinOption() = default;
    SkinOption(ECampType camp, int32_t equipIndex) : _campType(camp), _equipIndex(equipIndex) {}
    // Applies the skin's options to its equip slot's block; the options come with the
    // skin feature, so nothing is applied yet.
    void OnWeaponEquip() {}
    // Withdraws them when the slot's weapon leaves; nothing applied, nothing to withdraw.
    void OnWeaponUnequip() {}
    void OnSkinEquip(int32_t tableKey, int32_t level) {
        _tableKey = tableKey;
        _level = level;
    }

    ECampType _campType = ECampType::None;
    int32_t _equipIndex = -1;
    int32_t _tableKey = 0;
    int32_t _level = 0;
};
