#pragma once
// The Detail tab of the weapon detail screen: the nine secondary stats, and the active skill
// at its level with the button to the skill-reinforce screens. Both read the block the base
// section reads.
#include <cstdint>
#include <memory>
#include <string>

#include "core/Handler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class ContentsLockData;
class Status;
class WeaponInfo;
class WeaponInfo_Ego;

class UICom_Weapon_Detail_Detail : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Weapon/Detail_Detail";
    static constexpr int32_t kStatCount = 9;

    engine::Ref<engine::Text> _textAttSpeed, _textPieRate, _textMoveSpeed, _textAttRange, _textCriChance,
        _textCriDmgRate, _textCriResistant, _textDmgResistant, _textBossAtt;
    engine::Ref<engine::SceneObject> _gbjBtns;

    // A null weapon changes nothing.
    void Init(const std::shared_ptr<WeaponInfo>& weapon);

    // A rate as the texts show it: x 100 in single precision, rounded half to even.
    static int32_t Percent(float rate);
    // Attack range x 100, rounded down.
    static int32_t RangePercent(float range);

protected:
    void Awake() override;
};

class UICom_Weapon_Detail_ActiveSkill : public engine::Component, public ObserverSystem::Listener {
public:
    static constexpr const char* kTemplatePath = "UIs/Weapon/Detail_ActiveSkill";
    static constexpr int32_t kSuperFrom = 10;
    static constexpr int32_t kSkillLevelMax = 20;

    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _textName, _textDesc, _textMp, _textCoolTime, _textSkillRange;
    engine::Ref<engine::SceneObject> _gbjBtnSkillLevelUp;
    const ContentsLockData* _contentsLockData = nullptr;

    // False for a weapon that is not an ego weapon, or whose skill rows are missing.
    bool Init(const std::shared_ptr<WeaponInfo>& weapon, bool isHideBtnSkilLevel);
    void OnBtnReinforce();
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    const std::shared_ptr<WeaponInfo_Ego>& pWeapon() const { return _weapon; }
    engine::SceneObject* pGbj() { return gameObject(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<WeaponInfo_Ego> _weapon;
};
