#pragma once
// The weapon exhibitions, a mirror of what the server keeps: which were discovered and what
// stands in their slots. Nothing of it is saved locally; every login brings it back.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "tables/_116_contents_weapon.h"

class ReplyReader;

class ExhibitionData {
public:
    struct ExhibitionInfo {
        struct Slot {
            int32_t _index = 0;
            bool _isLock = false;
            int32_t _weaponKey = 0;
            int32_t _remainCount = 0;
            bool _isTake = false;
        };
        // The row is looked up by its key on each use: a table read again (the full load
        // after an early one) replaces its rows, and a kept pointer would dangle.
        int32_t _key = 0;
        const _116_contents_weapon::Values* Row() const { return _116_contents_weapon::GetItem(_key); }
        bool _isDiscover = false;
        // Held by pointer: screens keep slots while bought slots are appended.
        std::vector<std::unique_ptr<Slot>> _slots;
    };
    using Slot = ExhibitionInfo::Slot;

    // A reply's exhibitions and slots, read in full before anything changes.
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
    // "exhibition" and "exhibition_slot" of a reply; a missing array reads as empty unless
    // `required` (the player download names both).
    static Record Read(const ReplyReader& reply, bool required = false);
    // One slot object ("weapon_data_key", "is_taken", "is_lock", "remain").
    static Slot ReadSlot(const ReplyReader& slot);

    static constexpr int32_t kTryCount = 2;
    static constexpr int32_t kSlotPriceKey = 102091, kSlotPriceStepKey = 102092, kSlotMaxKey = 102093;
    static constexpr int32_t kTakePercentFirstKey = 102094, kTakePercentEgoKey = 102104;
    static constexpr int32_t kTakeGemBeforeFirstKey = 102105, kTakeGemOtherKey = 102116;

    ExhibitionData();
    // One exhibition per exhibition row in file order, none discovered, no slots; the take
    // percents from the global values.
    void Init();
    void Save() {}
    void Load() {}
    void OnPassedTime(double) {}
    void Tick_Slow(double) {}

    static int32_t pTryCount() { return _tryCount; }
    const std::vector<std::unique_ptr<ExhibitionInfo>>& pExhibitions() const { return _exhibitions; }
    const std::vector<int32_t>& pTakePercents() const { return _takePercents; }
    float pTakePercentEgo() const { return _takePercentEgo; }
    void pTakePercentEgo(float v) { _takePercentEgo = v; }

    // Discovers every exhibition whose opening stage lies in (before, after].
    void OnChangeStage(int32_t stageBefore, int32_t stageAfter);
    // Known exhibitions take their flags and slots; unknown keys and out-of-range indexes
    // are skipped.
    void Refresh(const Record& r);
    // A bought slot appended with the next index; an unknown key adds nothing.
    void AddSlot(int32_t exhibitionKey, const Slot& slot);
    // The exhibitions open by the best stage that hold no slots yet; none when there is none.
    std::optional<std::vector<int32_t>> GetEmptyExhibitionKeys() const;
    ExhibitionInfo* GetExhibition(int32_t tableKey) const;
    Slot* GetSlot(int32_t exhibitionKey, int32_t slotIndex) const;
    static bool IsOpen(const ExhibitionInfo& exhibition);
    // Open, and either without slots yet or with an untaken slot that has a free try left.
    static bool IsAbleToTake(const ExhibitionInfo& exhibition);
    bool IsAbleToTake() const;
    // Open and discovered.
    static bool IsAbleToRefresh(const ExhibitionInfo& exhibition);
    bool IsAbleToRefresh() const;

    // The rules the screens show and pay by.
    static int32_t SlotMax();
    // The gem price of the slot after `slotCount` slots of an exhibition of `volume`.
    static int64_t AddSlotPrice(int32_t slotCount, int32_t volume);
    // The gem price of taking the weapon at once: by normal index 1..10, 0 for another normal
    // index, one price for every other weapon.
    static int64_t TakeNeedGem(int32_t weaponKey);
    // The shown take percent of a normal index with the take bonus, capped at 100; 0 outside 1..10.
    int32_t ShownTakePercent(int32_t normalIndex, float bonus) const;

private:
    static constexpr int32_t _tryCount = kTryCount;
    std::vector<std::unique_ptr<ExhibitionInfo>> _exhibitions;
    std::map<int32_t, ExhibitionInfo*> _dicExhibition;
    std::vector<int32_t> _takePercents;
    float _takePercentEgo = 0;
};
