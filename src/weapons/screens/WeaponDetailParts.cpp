/*
 * Helpers for the sections of the weapon detail screen: a checked ego view of a weapon, its stat
 * block, the click sound, toasts and the level-up tap rule. They keep no state, so the tap count
 * and last tap time belong to the caller. Locked-content and passive messages take their strings
 * from the tables and go out through Toast.
 */
#include "weapons/screens/WeaponDetailParts.h"

#include "core/SoundManager.h"
#include "engine/base/Format.h"
#include "engine/tween/Tween.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_135_contents_lock.h"
#include "ui/UIManager.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

namespace weapon_detail {

using Table_Enums::EWeaponType;

const WeaponInfo_Ego* AsEgo(const WeaponInfo* weapon) {
    if (!weapon) return nullptr;
    const EWeaponType type = weapon->GetWeaponType();
    if (type != EWeaponType::Ego && type != EWeaponType::SuperEgo) return nullptr;
    return dynamic_cast<const WeaponInfo_Ego*>(weapon);
}

WeaponInfo_Ego* AsEgo(WeaponInfo* weapon) {
    return const_cast<WeaponInfo_Ego*>(AsEgo(static_cast<const WeaponInfo*>(weapon)));
}

const Status& ShownStatus(const WeaponInfo& weapon) {
    // An equipped weapon whose slot lookup finds nothing falls through to its own block. The
    // reference returned must not outlive the slot or the weapon.
    if (weapon.pIsEquip())
        if (const EquipInfo* slot = GameData::Instance().pWeaponData().GetEquip(weapon.pEquipIndex()))
            return slot->pStatus();
    return weapon.pStatus();
}

void Click() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}

void Toast(const std::string& text) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(text, UIPanel_SimpleMsg::ShowPosition::Bottom);
}

void ToastLocked(int32_t lockType) {
    if (const auto* row = _135_contents_lock::GetItem(lockType))
        Toast(TableManager::GetString(row->_message));
}

bool CountLevelUp(bool isShowLevelBtns, int32_t& clickCount, float& lastClickTime, float now) {
    const float previous = lastClickTime;
    // After a pause, taps at 10.0, 10.3 and 10.6 count 0, 1 and 2, so the third returns true; a
    // gap of 0.5 or more sets the count back to 0.
    lastClickTime = now;
    if (isShowLevelBtns) return false;
    if (now < previous + kQuickTapGap) return ++clickCount >= kQuickTapsToOpen;
    clickCount = 0;
    return false;
}

void AnnouncePassives(std::string_view colour, int32_t titleText,
                      const std::vector<const _111_passive_skill::Values*>& passives) {
    constexpr int32_t kTextActivated = 99101727;
    const std::string format = "<color=" + std::string(colour) + ">{0}</color> {1} {2}";
    for (size_t i = 0; i < passives.size(); ++i) {
        auto text = engine::text::Format(format, TableManager::GetString(titleText),
                                         WeaponManager::GetPassiveDesc(passives[i]),
                                         TableManager::GetString(kTextActivated));
        // The text is built now and copied into the delayed call; three passives show at 0, 2 and
        // 4 seconds.
        engine::tween::DelayedCall(
            kPassiveToastGap * static_cast<float>(i),
            [shown = text ? *text : std::string()] { Toast(shown); }, true);
    }
}

}  // namespace weapon_detail
