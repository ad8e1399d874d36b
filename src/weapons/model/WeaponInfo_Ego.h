#pragma once
#include "weapons/model/WeaponInfo.h"

class WeaponInfo_Ego : public WeaponInfo {};
