#pragma once
#include "battle/Character.h"

class Hero : public Character {};
