#pragma once
// The tutorial's state machine on the game scene. A stand-in until the tutorial is built:
// the entry state creates it under its object, and it does nothing yet.
#include "engine/scene/Component.h"

class TutorialManager : public engine::Component {};
