#include "relics/RelicManager.h"

#include "engine/base/World.h"

namespace {
bool& Initialized() {
    static engine::world::Resettable<bool> initialized("RelicManager");
    return initialized.Get();
}
}  // namespace

void RelicManager::Initialize() {
    Initialized() = true;
}

bool RelicManager::pIsInitialized() {
    return Initialized();
}
