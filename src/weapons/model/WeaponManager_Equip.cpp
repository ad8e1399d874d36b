// The equip-slot operations. A stand-in until the slots are built: every request is
// refused, so nothing moves between the board and the slots.
#include "weapons/model/WeaponManager.h"

void WeaponManager::Equip(int32_t, const std::shared_ptr<WeaponInfo>&, std::function<void(bool)> onResult) {
    if (onResult) onResult(false);
}

void WeaponManager::Unequip(int32_t, engine::Vec2, std::function<void(bool)> onResult) {
    if (onResult) onResult(false);
}

void WeaponManager::EquipSwap(int32_t, int32_t, std::function<void(bool)> onResult) {
    if (onResult) onResult(false);
}

bool WeaponManager::ActivateSlot(int32_t) { return false; }
