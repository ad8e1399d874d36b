#pragma once
// Owned skins, the skin counters and the six-slot formation, as the server sends them.
#include <array>
#include <cstddef>
#include <cstdint>

class SkinData {
public:
    SkinData() = default;
    // A mailed skin: no server id, no owner.
    SkinData(int32_t item_id_, int32_t skin_level_, int32_t skin_exp_, int32_t earned_, bool is_new_)
        : item_id(item_id_), skin_level(skin_level_), skin_exp(skin_exp_), earned(earned_), is_new(is_new_) {}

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
    // The first slot (1..6) holding an owned skin of that key; 0 (with a debug line) for none.
    int32_t GetSlotNo(int32_t key) const;
    // Whether some slot holds an owned skin of that key.
    bool IsUsed(int32_t skin_item_id) const { return SlotOf(skin_item_id) != 0; }
    // A skin stands in one slot only: a later repeat of an id is emptied.
    void Deduplication() {
        std::array<int32_t*, 6> slots{&slot1_skin_id, &slot2_skin_id, &slot3_skin_id,
                                      &slot4_skin_id, &slot5_skin_id, &slot6_skin_id};
        for (std::size_t i = 1; i < slots.size(); ++i) {
            if (*slots[i] == 0) continue;
            for (std::size_t j = 0; j < i; ++j)
                if (*slots[j] == *slots[i]) {
                    *slots[i] = 0;
                    break;
                }
        }
    }

private:
    int32_t SlotOf(int32_t key) const;
};

#include "skins/SkinOption.h"
