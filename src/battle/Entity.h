#pragma once
#include "engine/scene/Component.h"

// The base of every battle object.
class Entity : public engine::Component {};
