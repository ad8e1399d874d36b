#pragma once
// One ability for one ego weapon's slot: its detail, and equip or unequip, level-up (or
// its disabled look while the exp falls short) with the obsidian price; a not-owned one
// offers only close.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Handler.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine
class UICom_WeaponAbility_Detail;
class WeaponAbilityInfo;
class WeaponInfo_Ego;

class UIPanel_WeaponAbility_Popup : public UIPanel_Base, public ObserverSystem::Listener {
public:
    engine::Ref<UICom_WeaponAbility_Detail> _detail;
    engine::Ref<engine::SceneObject> _gbjBtnEquip, _gbjBtnUnequip, _gbjBtnLevelUp, _gbjBtnLevelUp_Disabled,
        _gbjBtnClose;
    std::vector<engine::Ref<engine::Text>> _textObsidians;

    // Shows the popup for the weapon's slot and the ability; none without a UI.
    static UIPanel_WeaponAbility_Popup* Open(const std::shared_ptr<WeaponInfo_Ego>& ego, int32_t abilitySlot,
                                             const std::shared_ptr<WeaponAbilityInfo>& ability);
    void Init(const std::shared_ptr<WeaponInfo_Ego>& ego, int32_t abilitySlot,
              const std::shared_ptr<WeaponAbilityInfo>& ability);
    void Refresh();
    void OnBtnEquip();
    void OnBtnUnequip();
    void OnBtnLevelUp();
    void OnBtnClose();
    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    const std::shared_ptr<WeaponAbilityInfo>& pAbility() const { return _ability; }

protected:
    void Awake() override;

private:
    std::shared_ptr<WeaponInfo_Ego> _ego;
    int32_t _abilitySlot = 0;
    std::shared_ptr<WeaponAbilityInfo> _ability;
};
