#pragma once
// Swaps the weapon attachments on the heroes' skeletons; one lives under the application
// object for the run. Until the heroes are built this is a stand-in component.
#include "engine/scene/Component.h"

class HeroPartsChanger : public engine::Component {};
