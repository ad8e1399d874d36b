#pragma once
// The weapon exhibitions: which were discovered and what stands in their slots.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/data/Json.h"

class ExhibitionData {
public:
    struct Slot {
        int32_t weapon_data_key = 0;
        bool is_taken = false;
        bool is_lock = false;
        double remain = 0;
    };
    struct Exhibition {
        bool is_discover = false;
        std::vector<Slot> slots;
    };

    // One exhibition per exhibition row, none discovered, no slots.
    void Init();
    void Refresh(const engine::json::Json& jsonExhibitions, const engine::json::Json& jsonExhibitionSlots);
    bool IsAbleToTake() const;
    const std::map<int32_t, Exhibition>& pExhibitions() const { return _exhibitions; }

private:
    std::map<int32_t, Exhibition> _exhibitions;
};
