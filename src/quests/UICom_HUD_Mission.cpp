#include "quests/UICom_HUD_Mission.h"

#include "engine/scene/SceneObject.h"

void UICom_HUD_Mission::OnShow() {
    gameObject()->SetActive(true);
    _isListening = true;
}

void UICom_HUD_Mission::OnHide() {
    _isListening = false;
}

void UICom_HUD_Mission::Tick() {
    ++_tickCount;
}
