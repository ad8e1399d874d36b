#pragma once
#include <cstdint>

class WeaponInfo {
public:
    virtual ~WeaponInfo() = default;
    // The weapon's table key.
    virtual int32_t GetKey() const { return 0; }
};
