#pragma once
// The treasure box on the lane. Until the map objects are built this is a stand-in entity.
#include "battle/Entity.h"

class MapObject_TresureBox : public Entity {
public:
    // Opens the box and pays it; the stand-in has nothing to pay.
    void Take() {}
};
