#pragma once
// The weapon-ability screen of one weapon's slot. A stand-in until the ability screens are
// built: it keeps the weapon and the slot it was opened for and closes by back.
#include <cstdint>
#include <memory>

#include "ui/UIPanel_Base.h"

class WeaponInfo_Ego;

class UIPanel_WeaponAbility : public UIPanel_Base {
public:
    void Init(const std::shared_ptr<WeaponInfo_Ego>& ego, int32_t slot) {
        _ego = ego;
        _slot = slot;
    }
    const std::shared_ptr<WeaponInfo_Ego>& pEgo() const { return _ego; }
    int32_t pSlot() const { return _slot; }
    bool HideByBackButton() override;

protected:
    void Awake() override;

private:
    std::shared_ptr<WeaponInfo_Ego> _ego;
    int32_t _slot = 0;
};
