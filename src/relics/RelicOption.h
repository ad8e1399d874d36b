#pragma once
// One option line of a relic or a set: the option and the equip slot it acts on
// (0..5 that slot, 6 all six, anything else none), with its description text whose
// parameter placeholders are still in it.
#include <cstdint>
#include <span>
#include <string>

#include "engine/data/Json.h"
#include "relics/Option.h"
#include "tables/_122_relic_option.h"
#include "tables/_123_relic_set_option.h"

class RelicOption {
public:
    static constexpr int32_t kAllSlots = 6;

    RelicOption() = default;
    // A random option; without a row it stays empty.
    RelicOption(int32_t slot, const _122_relic_option::Values* row);
    // A set option (five parameters); without a row it stays empty.
    RelicOption(int32_t slot, const _123_relic_set_option::Values* row);
    // A main option: three parameters, the first one given.
    RelicOption(int32_t slot, Table_Enums::EOptionType optionType, float parameter, std::string desc);
    RelicOption(int32_t slot, Table_Enums::EOptionType optionType, std::span<const float> parameters,
                std::string desc);
    // From the record GetData makes.
    explicit RelicOption(const engine::json::Json& data);

    // On the relic's slot, or on every slot for slot 6.
    void Apply(bool isCancel);
    void Apply() { Apply(false); }
    void CancelApply() { Apply(true); }
    // Only when the option acts on that slot.
    void OnEquip(int32_t equipIndex);
    void OnUnequip(int32_t equipIndex);

    // "SlotType", "OptionType", "Desc", "OverlapType" and "Params" (JSON text of the list).
    engine::json::Json GetData() const;

    int32_t pSlot() const { return _slot; }
    Option& pOption() { return _option; }
    const Option& pOption() const { return _option; }
    const std::string& pDesc() const { return _desc; }
    void pDesc(std::string desc) { _desc = std::move(desc); }
    int32_t pOverlapType() const { return _overlapType; }
    void pOverlapType(int32_t type) { _overlapType = type; }

private:
    bool ActsOn(int32_t equipIndex) const { return _slot == kAllSlots || _slot == equipIndex; }

    int32_t _slot = 0;
    Option _option;
    std::string _desc;
    int32_t _overlapType = -1;
};
