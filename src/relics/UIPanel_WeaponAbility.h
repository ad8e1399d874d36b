#pragma once
// The ability list of one ego weapon's ability slot: the weapon and what the slot holds in
// the header, the owned count, the level sum and the crit-damage bonus, every ability in
// use (held ones first, then the owned, each group in display order), the two draws and
// their odds.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/Handler.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine
class GameData;
class UICom_WeaponAbility_Equip;
class UICom_WeaponAbility_Slot;
class WeaponAbilityData;
class WeaponData;
class WeaponInfo_Ego;

class UIPanel_WeaponAbility : public UIPanel_Base, public ObserverSystem::Listener {
public:
    static constexpr int32_t kTextOwned = 99103185;
    static constexpr int32_t kTextLevelSum = 99103186;
    static constexpr int32_t kTextCriDmg = 99103187;
    static constexpr int32_t kColumns = 5;
    static constexpr float kCell = 130;

    engine::Ref<UICom_WeaponAbility_Equip> _equip;
    engine::Ref<engine::Text> _textOwned, _textLevelSum, _textCriDmg;
    engine::Ref<engine::RectTransform> _rtSlotParent;
    engine::Ref<engine::Text> _textPriceNormal, _textPriceMagic;
    std::vector<engine::Ref<UICom_WeaponAbility_Slot>> _slots;
    std::map<int32_t, engine::Ref<UICom_WeaponAbility_Slot>> _dicSlots;

    void Init(const std::shared_ptr<WeaponInfo_Ego>& ego, int32_t slot);
    void Refresh();
    void RefreshSlots();
    const std::shared_ptr<WeaponInfo_Ego>& pEgo() const { return _ego; }
    int32_t pSlot() const { return _slot; }

    void OnBtnClose();
    void OnBtnGachaNormal();
    void OnBtnGachaMagic();
    void OnBtnGachaPercent();
    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

protected:
    void Awake() override;

private:
    // A view for each record in use that has none yet: the collection may have grown.
    void MakeMissingSlots();
    void OnTapSlot(UICom_WeaponAbility_Slot& slot);

    GameData* _gameData = nullptr;
    WeaponData* _weaponData = nullptr;
    WeaponAbilityData* _abilityData = nullptr;
    std::shared_ptr<WeaponInfo_Ego> _ego;
    int32_t _slot = 0;
};
