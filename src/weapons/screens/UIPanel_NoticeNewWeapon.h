#pragma once
// The notice of the ego weapons the tables mark as new: up to four cards, a tap on one
// opens the weapon's detail view, a do-not-show toggle remembers the weapons listed now,
// and while the weapon chance-up event runs a button leads to its popup. It stays until
// the player confirms it (or presses back), and comes again at the next occasion while one
// of its weapons is not remembered.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Ref.h"
#include "tables/_103_ego_weapon.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class RectTransform;
class Toggle;
}  // namespace engine
class UICom_NoticeNewWeaponSlot;

class UIPanel_NoticeNewWeapon : public UIPanel_Base {
public:
    static constexpr int32_t kShownKeyCount = 5;
    static constexpr int32_t kMaxWeapons = 4;
    static constexpr int32_t kTextTitle = 99104601;     // "New weapons have arrived!"
    static constexpr int32_t kTextDontShow = 99104602;  // the toggle's label
    static constexpr int32_t kTextEvent = 99104603;     // the event button
    static constexpr int32_t kTextConfirm = 99101407;   // "OK"
    static constexpr float kScaleTime = 0.5f;
    static constexpr float kRaise = 220;

    // The preference of the i-th remembered weapon key.
    static std::string ShownKey(int32_t index);

    using UIPanel_Base::Show;
    // Shows the notice, its body scaling in after `delay` real seconds, when one of its
    // weapons is not remembered; hides it otherwise.
    void Show(float delay);
    void OnBtnConfirm();
    void OnBtnEvent();
    void OnBtnSlot(UICom_NoticeNewWeaponSlot* slot);
    bool HideByBackButton() override;

    const std::vector<const _103_ego_weapon::Values*>& pTableInfos() const { return _tableInfos; }

    engine::Ref<engine::SceneObject> _gbjBtnEvent;
    engine::Ref<engine::RectTransform> _rtContainer;
    std::vector<engine::Ref<UICom_NoticeNewWeaponSlot>> _slots;
    engine::Ref<engine::Toggle> _toggleDontShow;
    std::vector<const _103_ego_weapon::Values*> _tableInfos;
    engine::Vec3 _posContainer;

protected:
    void Awake() override;
};
