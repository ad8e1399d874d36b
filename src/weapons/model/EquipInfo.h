#pragma once
// One of the six equip slots; one hero of the party stands in each. The slot's block is
// the hero's: built from the slot's weapon like the weapon's own, plus what passives
// give to slots.
#include <cstdint>
#include <memory>

class Status;
class WeaponInfo;

class EquipInfo {
public:
    explicit EquipInfo(int32_t index = 0);
    int32_t pIndex() const { return _index; }
    const std::shared_ptr<WeaponInfo>& pWeapon() const { return _weapon; }
    void pWeapon(std::shared_ptr<WeaponInfo> weapon) { _weapon = std::move(weapon); }
    Status& pStatus() const { return *_status; }
    const std::shared_ptr<Status>& pStatusShared() const { return _status; }
    void pStatus(std::shared_ptr<Status> status);

private:
    int32_t _index;
    std::shared_ptr<WeaponInfo> _weapon;
    std::shared_ptr<Status> _status;
};
