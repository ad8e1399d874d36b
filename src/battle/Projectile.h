#pragma once
// A projectile on the lane. Until the projectiles are built this is a stand-in entity.
#include "battle/Entity.h"

class Projectile : public Entity {};
