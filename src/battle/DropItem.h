#pragma once
// A dropped reward on the lane. Until the drop items are built this is a stand-in entity.
#include "battle/Entity.h"

class DropItem : public Entity {};
