/*
 * Creates the stat block and buff set; the destructor is defined here because unique_ptr needs
 * WeaponBuffs complete.
 */
#include "weapons/model/WeaponInfo.h"

#include "battle/Status.h"
#include "weapons/model/WeaponBuffs.h"

WeaponInfo::WeaponInfo() : _status(std::make_shared<Status>()), _buffs(std::make_unique<WeaponBuffs>(this)) {}

WeaponInfo::~WeaponInfo() = default;
