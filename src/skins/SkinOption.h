#pragma once
// The stat options of the skin in one formation slot: the main option, and the two extra
// ones from levels 5 and 10. The holder owns its three options for its whole life and
// re-initialises them in place, so the blocks that hold them keep valid holders.
#include <array>
#include <cstdint>

#include "battle/ECampType.h"
#include "relics/Option.h"
#include "tables/_137_Skins.h"

class Status;

class SkinOption {
public:
    static constexpr int32_t _optionMax = 3;

    SkinOption() = default;
    SkinOption(ECampType camp, int32_t equipIndex) : _campType(camp), _equipIndex(equipIndex) {}

    void OnSkinEquip(int32_t tableKey, int32_t level);
    // Without a row the options in force stay as they were.
    void OnSkinEquip(const _137_Skins::Values* tableInfo, int32_t level);
    void OnSkinUnequip();

    void OnWeaponEquip() { Apply(false); }
    void OnWeaponUnequip() { Apply(true); }
    void Apply() { Apply(false); }
    void CancelApply() { Apply(true); }
    // On the player's equip slot only, and only while it holds a weapon.
    void Apply(bool isCancel);
    // Onto another block (a snapshot's weapon); never withdraws.
    void Apply(Status* status);

    const std::array<Option, _optionMax>& pOptions() const { return _options; }

    ECampType _campType = ECampType::None;
    int32_t _equipIndex = -1;

private:
    void Release();

    std::array<Option, _optionMax> _options{};
};
