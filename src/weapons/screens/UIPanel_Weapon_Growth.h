#pragma once
// The growth screens the detail screen opens (reinforce and awaken, their super forms,
// transfer, evolution and its help, skill reinforce and its super form). Until they are
// built each is this empty panel: it keeps the weapon it was opened for and closes by back.
#include <memory>

#include "ui/UIPanel_Base.h"

class WeaponInfo;

class UIPanel_Weapon_Growth : public UIPanel_Base {
public:
    void Init(const std::shared_ptr<WeaponInfo>& weapon) { _weapon = weapon; }
    const std::shared_ptr<WeaponInfo>& pWeapon() const { return _weapon; }

    // Shows the panel of that type and hands it the weapon (none for the evolution help).
    static UIPanel_Weapon_Growth* Open(EUIPanelType type, const std::shared_ptr<WeaponInfo>& weapon);

    bool HideByBackButton() override;
    // Set by the layout: the one class serves every type above.
    void SetType(EUIPanelType type) { _uipanel_type = type; }

private:
    std::shared_ptr<WeaponInfo> _weapon;
};
