#pragma once
// An owned weapon: on the merge board (equip index -1) or in equip slot 0..5.
#include <cstdint>

class WeaponInfo {
public:
    virtual ~WeaponInfo() = default;
    // The weapon's table key.
    virtual int32_t GetKey() const { return 0; }
    // The place on the twelve-step normal ladder (row index - 1).
    virtual int32_t GetIndex() const { return 0; }

    int32_t pEquipIndex() const { return _equipIndex; }
    void pEquipIndex(int32_t index) { _equipIndex = index; }
    bool pIsEquip() const { return _equipIndex != -1; }

protected:
    int32_t _equipIndex = -1;
};
