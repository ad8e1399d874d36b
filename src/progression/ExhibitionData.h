#pragma once
// The weapon exhibitions: which were discovered and what stands in their slots.
#include <cstdint>
#include <map>
#include <vector>

class ReplyReader;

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
    struct Record {
        struct Found {
            int32_t data_key = 0;
            bool is_discover = false;
        };
        struct PlacedSlot {
            int32_t data_key = 0, slot_index = -1;
            Slot slot;
        };
        std::vector<Found> exhibitions;
        std::vector<PlacedSlot> slots;
    };
    // The player download's "exhibition" and "exhibition_slot".
    static Record Read(const ReplyReader& reply);
    // Known exhibitions take their flags and slots; unknown keys and bad indexes are skipped.
    void Refresh(const Record& r);
    // Discovers every exhibition whose opening stage lies in (before, after].
    void OnChangeStage(int32_t before, int32_t after);
    bool IsAbleToTake() const;
    // The exhibitions open by the best stage that hold no slots yet.
    std::vector<int32_t> GetEmptyExhibitionKeys() const;
    // An exhibition that is discovered and open by the best stage can be refreshed.
    bool IsAbleToRefresh() const;
    const std::map<int32_t, Exhibition>& pExhibitions() const { return _exhibitions; }

private:
    std::map<int32_t, Exhibition> _exhibitions;
};
