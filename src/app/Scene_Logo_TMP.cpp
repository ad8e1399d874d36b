// TEMPORARY until the title panel and logo pieces land.
#include "app/Scene_Logo.h"
ETitleStep Scene_Logo::pStep() { return ETitleStep::None; }
const char* ETitleStepName(ETitleStep) { return "?"; }
void Scene_Logo::Awake() { Scene_Base::Awake(); }
void Scene_Logo::Start() {}
void Scene_Logo::Update() { Scene_Base::Update(); }
