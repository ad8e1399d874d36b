#pragma once
// An ability's level-up: the texts before and after (the next level's values in green),
// the crit-damage bonus of the next level, the obsidian balance against the price (red when
// short), and the level-up button while both the exp and the obsidian suffice.
#include <memory>

#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class ParticleSystem;
class SceneObject;
class Text;
}  // namespace engine
class UICom_WeaponAbility_Slot;
class WeaponAbilityInfo;

class UIPanel_WeaponAbility_LevelUp : public UIPanel_Base {
public:
    static constexpr const char* kShortColor = "#E02d0AFF";
    static constexpr const char* kAfterColor = "<color=#37ff6a>";

    engine::Ref<UICom_WeaponAbility_Slot> _slot;
    engine::Ref<engine::Text> _textNameBefore, _textDescBefore, _textNameAfter, _textDescAfter;
    engine::Ref<engine::Text> _textCriDmg, _textObsidian;
    engine::Ref<engine::SceneObject> _gbjBtnLevelUp, _gbjBtnLevelUp_Disabled;
    engine::Ref<engine::ParticleSystem> _particleArrow;

    void Init(const std::shared_ptr<WeaponAbilityInfo>& ability);
    void Refresh();
    void OnBtnLevelUp();
    void OnBtnClose();
    bool HideByBackButton() override;
    const std::shared_ptr<WeaponAbilityInfo>& pAbility() const { return _ability; }

protected:
    void Awake() override;

private:
    std::shared_ptr<WeaponAbilityInfo> _ability;
};
