#pragma once
// The dash ability: makes the stage-start run last longer. It has no Apply: the hero's run
// state adds up the dash rates of its side's weapons.
#include "relics/ABuff.h"

class ABuff_Dash : public ABuff {
public:
    ABuff_Dash(WeaponInfo& owner, const WeaponAbilityInfo& ability)
        : ABuff(owner, ability), _dashRate(Value(0)) {}
    float GetDashRate() const { return _dashRate; }

private:
    float _dashRate;
};
