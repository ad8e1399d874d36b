#pragma once
#include "battle/Entity.h"

// An entity that fights: a hero or a monster.
class Character : public Entity {};
