/*
 * A panel that also listens to the observer system, holding the source weapon and the widgets that
 * show it, its materials and four costs. The source is kept in a field while the target is worked
 * out by Target() when asked for, so there is no second weapon to keep in step. Needs and balances
 * sit in separate 64-bit fields, one pair for each of the four assets.
 */
#pragma once
// Moves the reinforce level of one ego weapon onto a lower one of the same type, for gems,
// obsidian and both weapon stones; on success the detail screen opens on the target.
#include <cstdint>
#include <memory>

#include "core/Handler.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"
#include "weapons/screens/WeaponGrowthScreen.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class UIPanel_Weapon_Reinforce_Transition : public UIPanel_Base, public ObserverSystem::Listener {
public:
    static constexpr int32_t kTextGemShort = 99101463;
    static constexpr int32_t kTextObsidianShort = 99101403;
    static constexpr int32_t kTextStoneShort = 99101674;
    static constexpr int32_t kTextAsk = 99103094;
    static constexpr int32_t kTextDone = 99103095;
    static constexpr int32_t kTextAddWeaponStone = 99101663;
    static constexpr const char* kShortColour = "#E02d0AFF";

    void Init(const std::shared_ptr<WeaponInfo_Ego>& weapon);
    void Refresh();
    // The reference is to the member itself, so code that must hold the weapon past a change of
    // _weapon needs its own shared_ptr copy.
    const std::shared_ptr<WeaponInfo_Ego>& pWeapon() const { return _weapon; }
    void OnBtnTransition();
    void OnBtnAddWeaponStone();
    void OnBtnCancel(bool isSound);
    void OnSelectMaterial(UICom_Weapon_Reinforce_Material* row);

    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    engine::Ref<engine::RectTransform> _rtSlot_Weapon, _rtSlot_Target;
    engine::Ref<engine::SceneObject> _gbjArrow_1, _gbjArrow_2;
    engine::Ref<engine::RectTransform> _rtMaterialWeapons;
    engine::Ref<engine::SceneObject> _gbjNeedGem, _gbjNeedObsidian, _gbjNeedWeaponStone_1,
        _gbjNeedWeaponStone_2;
    engine::Ref<engine::Text> _textNeedGem, _textNeedObsidian, _textNeedWeaponStone_1, _textNeedWeaponStone_2;
    engine::Ref<engine::SceneObject> _gbjBtnTransition, _gbjBtnTransition_Deactived;
    engine::Ref<engine::SceneObject> _gbjBtnCancel, _gbjBtnAddWeaponStone;
    engine::Ref<UICom_Weapon_Reinforce_Slot> _slot_Weapon, _slot_Target;
    growth_screen::Rows _materials;

protected:
    void Awake() override;
    void Update() override;

private:
    bool Lists(const WeaponInfo_Ego& weapon) const;
    void Refresh_MaterialWeapons();
    void RefreshNeeds();
    void RefreshCosts();
    std::shared_ptr<WeaponInfo_Ego> Target() const;

    // Shared ownership: the weapon object stays alive for as long as the panel refers to it.
    std::shared_ptr<WeaponInfo_Ego> _weapon;
    int64_t _needGem = 0, _needObsidian = 0, _needWeaponStone_1 = 0, _needWeaponStone_2 = 0;
    // These start at -1 and not 0, so a value not yet read can be told from an empty balance.
    int64_t _gem = -1, _obsidian = -1, _weaponStone_1 = -1, _weaponStone_2 = -1;
};
