#pragma once
// Checks the guide missions while the player has not finished them. A stand-in until the
// missions are built: the entry state creates it only for such a player, and it checks
// nothing yet.
#include "engine/scene/Component.h"

class MissionManager : public engine::Component {};
