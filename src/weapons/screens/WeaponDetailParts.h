#pragma once
// What the weapon detail screen's sections share: the ego view of a weapon, the stat block
// they read (the slot's for an equipped weapon, which holds the slot's bonuses), the click
// sound and the bottom toast.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/_111_passive_skill.h"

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

// The x1/x10/x100 level rows (the list's gold rows, the detail's soul row).
// Level-ups closer together than this count toward opening x10 and x100.
constexpr float kQuickTapGap = 0.5f;
constexpr int32_t kQuickTapsToOpen = 2;
// The toasts of one level-up's passives, this far apart.
constexpr float kPassiveToastGap = 2.0f;
// A level-up at `now`: with x10 and x100 out it only restarts their wait; otherwise it counts
// as a quick one or starts the count again. True when it is the one that brings them out.
bool CountLevelUp(bool isShowLevelBtns, int32_t& clickCount, float& lastClickTime, float now);
// "<color=`colour`>title</color> passive activated" for each passive, kPassiveToastGap apart on
// real time, the first at once.
void AnnouncePassives(std::string_view colour, int32_t titleText,
                      const std::vector<const _111_passive_skill::Values*>& passives);

}  // namespace weapon_detail
