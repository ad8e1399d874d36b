#pragma once
// What the weapon detail screen's sections share: the ego view of a weapon, the stat block
// they read (the slot's for an equipped weapon, which holds the slot's bonuses), the click
// sound and the bottom toast.
#include <cstdint>
#include <string>

class Status;
class WeaponInfo;
class WeaponInfo_Ego;

namespace weapon_detail {

// The weapon as an Ego or SuperEgo weapon; none for any other kind.
const WeaponInfo_Ego* AsEgo(const WeaponInfo* weapon);
WeaponInfo_Ego* AsEgo(WeaponInfo* weapon);
// The equip slot's block when the weapon is equipped, else its own.
const Status& ShownStatus(const WeaponInfo& weapon);
void Click();
void Toast(const std::string& text);
// The string of a content lock's row, shown when the content is still locked.
void ToastLocked(int32_t lockType);

}  // namespace weapon_detail
