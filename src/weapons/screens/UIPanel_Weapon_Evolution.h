#pragma once
// Evolves an Ego weapon at reinforce 20 with a second one of its key at 20 into the
// SuperEgo weapon of its row; the reveal presents the new weapon and closing it closes the
// screen. The help popup explains evolution; the help button opens it from any layout.
#include <cstdint>
#include <memory>
#include <set>

#include "core/Handler.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"
#include "weapons/screens/WeaponGrowthScreen.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class UIPanel_Weapon_Evolution : public UIPanel_Base, public ObserverSystem::Listener {
public:
    static constexpr int32_t kTextAddWeaponStone = 99101663;
    static constexpr int32_t kTextNoSecond = 99101664;
    static constexpr int32_t kTextAsk = 99101665;
    static constexpr int32_t kTextOneOnly = 99101666;
    static constexpr int32_t kNeedObsidian = 101374;
    static constexpr int32_t kNeedWeaponStone = 101375;
    static constexpr int32_t kMaterialReinforce = 20;

    void Init(const std::shared_ptr<WeaponInfo_Ego>& weapon);
    void Refresh();
    const std::shared_ptr<WeaponInfo_Ego>& pWeapon() const { return _weapon; }
    void OnBtnEvolution();
    void OnBtnAddWeaponStone();
    void OnBtnCancel(bool isSound);
    void OnSelectMaterial(UICom_Weapon_Reinforce_Material* row);

    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    engine::Ref<engine::RectTransform> _rtSlot_Material_1, _rtSlot_Material_2, _rtSlot_Result;
    engine::Ref<engine::SceneObject> _gbjPlus_1, _gbjPlus_2, _gbjArrow_1, _gbjArrow_2;
    engine::Ref<engine::RectTransform> _rtMaterialWeapons;
    engine::Ref<engine::SceneObject> _gbjMaterialHelp;
    engine::Ref<engine::Text> _textNeedWeaponStone, _textNeedObsidian;
    engine::Ref<UICom_Weapon_Reinforce_Slot> _slot_Material_1, _slot_Material_2, _slot_Result;
    engine::Ref<engine::SceneObject> _gbjBtnEvolution, _gbjBtnCancel, _gbjBtnAddWeaponStone;
    growth_screen::Rows _materials;

protected:
    void Awake() override;
    void Update() override;

private:
    bool Offers(const WeaponInfo_Ego& weapon) const;
    bool HasSecond() const;
    void ShowPlain();
    void Refresh_MaterialWeapons();
    void Refresh_MaterialAsset();

    std::shared_ptr<WeaponInfo_Ego> _weapon;
    int64_t _weaponStone_1 = -1;
    int64_t _obsidian = -1;
    // Keys whose evolved row is missing, already logged.
    std::set<int32_t> _loggedMissing;
};

class UIPanel_Weapon_Evolution_Help : public UIPanel_Base {
public:
    void OnBtnClose(bool isSound);
    bool Show() override { return UIPanel_Base::Show(); }
    bool Hide(bool immediately = false) override { return UIPanel_Base::Hide(immediately); }
    bool HideByBackButton() override;

protected:
    void Awake() override;
};

class UICom_Weapon_Evolution_HelpMaterial : public engine::Component {
public:
    void OnBtn();

protected:
    void Awake() override;
};
