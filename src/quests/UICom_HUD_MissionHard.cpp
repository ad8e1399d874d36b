#include "quests/UICom_HUD_MissionHard.h"

#include "engine/scene/SceneObject.h"

void UICom_HUD_MissionHard::OnShow() {
    gameObject()->SetActive(true);
    _isListening = true;
}

void UICom_HUD_MissionHard::OnHide() {
    _isListening = false;
}

void UICom_HUD_MissionHard::Tick() {
    ++_tickCount;
}
