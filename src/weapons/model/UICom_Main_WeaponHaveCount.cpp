/*
 * Writes the size of the weapon list as text, so a later change appears only at the next Show.
 */
#include "weapons/model/UICom_Main_WeaponHaveCount.h"

#include <string>

#include "engine/ui/Text.h"
#include "state/GameData.h"
#include "weapons/model/WeaponData.h"

void UICom_Main_WeaponHaveCount::Show() {
    _isShown = true;
    if (auto* text = _textCount.Get())
        text->SetText(std::to_string(GameData::Instance().pWeaponData().pWeapons().size()));
}
