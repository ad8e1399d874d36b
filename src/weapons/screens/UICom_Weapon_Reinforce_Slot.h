#pragma once
// The weapon card of the growth screens: name with the previewed reinforce mark, the icon,
// and with a stat block the HP, attack, defence and power lines at the previewed level.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "weapons/screens/UICom_Weapon_Reinforce_Material.h"

class Status;

class UICom_Weapon_Reinforce_Slot : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Weapon/Reinforce_Slot";
    static constexpr int32_t kTextAtt = 99101653;
    static constexpr int32_t kTextDef = 99101654;
    static constexpr int32_t kTextPower = 99101655;
    // The power's weights of attack, defence and HP.
    static constexpr int32_t kPowerAtt = 101030;
    static constexpr int32_t kPowerDef = 101031;
    static constexpr int32_t kPowerHp = 101032;

    // Shows the weapon as if at `reinforce`; no status hides the stat lines. The card does
    // not show or hide itself.
    void Init(const std::shared_ptr<WeaponInfo_Ego>& weapon, const Status* status, int32_t reinforce);
    void Empty();
    static std::string GetStatString(const std::string& title, int64_t value, bool isHighlight);
    // attack × F(101030) + defence × F(101031) + HP × F(101032) in double, truncated.
    static int64_t Power(const Status& status);

    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }
    const std::shared_ptr<WeaponInfo_Ego>& pWeapon() const { return _weapon; }

    engine::Ref<engine::Text> _textName;
    ReinforceWeaponView _view;
    engine::Ref<engine::SceneObject> _gbjStat;
    engine::Ref<engine::Text> _textHp;
    engine::Ref<engine::Text> _textAtt;
    engine::Ref<engine::Text> _textDef;
    engine::Ref<engine::Text> _textStatPower;
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;

protected:
    void Awake() override;

private:
    std::shared_ptr<WeaponInfo_Ego> _weapon;
};
