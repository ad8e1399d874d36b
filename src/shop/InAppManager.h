#pragma once
// The purchase entry, attached to the application object for the whole run. Until the
// shop is built this is a stand-in component with nothing to sell.
#include "engine/scene/Component.h"

class InAppManager : public engine::Component {};
