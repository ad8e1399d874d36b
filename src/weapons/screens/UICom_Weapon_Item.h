#pragma once
#include "engine/scene/Component.h"

// One item view of the weapon list.
class UICom_Weapon_Item : public engine::Component {};
