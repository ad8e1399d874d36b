#include "tutorial/TutorialManager.h"

namespace {
TutorialManager* gInstance = nullptr;
}  // namespace

TutorialManager* TutorialManager::Instance() {
    return gInstance;
}

void TutorialManager::Awake() {
    gInstance = this;
}

void TutorialManager::OnDestroy() {
    if (gInstance == this) gInstance = nullptr;
}
