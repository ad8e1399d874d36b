#include "relics/WeaponAbilityManager.h"

#include "engine/base/World.h"

namespace {
bool& Initialized() {
    static engine::world::Resettable<bool> initialized("WeaponAbilityManager");
    return initialized.Get();
}
}  // namespace

void WeaponAbilityManager::Initialize() {
    Initialized() = true;
}

bool WeaponAbilityManager::pIsInitialized() {
    return Initialized();
}
