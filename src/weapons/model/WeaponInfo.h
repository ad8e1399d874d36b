#pragma once

class WeaponInfo {
public:
    virtual ~WeaponInfo() = default;
};
