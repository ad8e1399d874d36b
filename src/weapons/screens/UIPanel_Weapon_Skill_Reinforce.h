#pragma once
// The two skill reinforce screens: board Ego weapons of the weapon's group, paid with
// obsidian, raise its active skill's level; one material a level below 10, two from 10 on
// (held in two places). Also the two views of the skill they show.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"
#include "weapons/screens/WeaponGrowthScreen.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

// The skill as it stands: icon, name and level, description, MP, cool time and range.
class UICom_Weapon_SkillReinforce_Base : public engine::Component {
public:
    static constexpr int32_t kTextMp = 99101635;
    static constexpr int32_t kTextCoolTime = 99101636;
    static constexpr int32_t kTextRange = 99101637;

    // False for a weapon that is not an ego weapon or whose skill rows are missing.
    bool Init(const std::shared_ptr<WeaponInfo>& weapon);

    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _textName, _textDesc, _textMp, _textCoolTime, _textSkillRange;
    engine::Ref<engine::SceneObject> _gbj;
    std::shared_ptr<WeaponInfo_Ego> _weapon;

protected:
    void Awake() override;
};

// The figures of one skill level, each highlighted where it differs from another level.
class UICom_Weapon_SkillReinforce_Slot : public engine::Component {
public:
    static constexpr int32_t kTextMpChanged = 99101656;
    static constexpr int32_t kTextCoolTimeChanged = 99101657;
    static constexpr int32_t kTextPower = 99101658;
    static constexpr int32_t kTextPowerChanged = 99101659;
    static constexpr int32_t kTextPower2 = 99103107;
    static constexpr int32_t kTextPower2Changed = 99103110;

    void Show(int32_t skillKey, int32_t skillLevel_Before, int32_t skillLevel_After,
              const std::string& highlightColorHex);
    void Hide();
    // The skills with a second power line.
    static bool HasPower2(int32_t skillKey);

    engine::Ref<engine::SceneObject> _gbjContainer, _gbjPower_2;
    engine::Ref<engine::Text> _textName, _textMp, _textCoolTime, _textPower, _textPower_2;

protected:
    void Awake() override;
};

class UIPanel_Weapon_Skill_Reinforce : public UIPanel_Base {
public:
    static constexpr int32_t kTextDescNone = 99101672;
    static constexpr int32_t kTextDescGain = 99101678;
    static constexpr int32_t kTextObsidianShort = 99101403;
    static constexpr int32_t kTextAsk = 99101682;
    static constexpr const char* kShortColour = "#E02d0AFF";

    struct Member {
        EUIPanelType type;
        int32_t g;    // materials per level; 2 holds the picks in two places
        int32_t cap;  // also the level at which the screen closes after a success
        int32_t textPicks;
        int32_t textCap;
    };
    static const Member kNormal, kSuper;

    UIPanel_Weapon_Skill_Reinforce() : UIPanel_Weapon_Skill_Reinforce(kNormal) {}

    void Init(const std::shared_ptr<WeaponInfo_Ego>& weapon);
    void Refresh();
    const std::shared_ptr<WeaponInfo_Ego>& pWeapon() const { return _weapon; }
    int32_t GetSelectedWeaponCount() const;
    std::vector<std::shared_ptr<WeaponInfo_Ego>> GetSelectedWeapons() const;
    void OnBtnReinforce();
    void OnBtnCancel(bool isSound);
    void OnSelectMaterial(UICom_Weapon_Reinforce_Material* row);
    bool pIsRequest() const { return _isRequest; }

    bool Show() override { return UIPanel_Base::Show(); }
    bool Hide(bool immediately = false) override { return UIPanel_Base::Hide(immediately); }
    bool HideByBackButton() override;

    engine::Ref<UICom_Weapon_SkillReinforce_Base> _base;
    engine::Ref<UICom_Weapon_SkillReinforce_Slot> _slotBefore, _slotAfter;
    engine::Ref<engine::SceneObject> _gbjArrow_1, _gbjArrow_2;
    engine::Ref<engine::Text> _textDesc;
    engine::Ref<engine::RectTransform> _rtMaterialWeapons;
    engine::Ref<engine::Text> _textNeedObsidian;
    engine::Ref<engine::SceneObject> _weaponMaterialEmptyMsg;
    growth_screen::Rows _materials;
    // The super screen's two places and its picks in the order of picking.
    growth_screen::Places _conRegisteds;
    std::vector<std::shared_ptr<WeaponInfo_Ego>> _registeds;
    engine::Ref<engine::SceneObject> _gbjBtnReinforce, _gbjBtnCancel;

protected:
    explicit UIPanel_Weapon_Skill_Reinforce(const Member& member) : _member(member) {}
    void Awake() override;
    void Update() override;

private:
    bool IsGrouped() const { return _member.g > 1; }
    int32_t SkillKey() const;
    int32_t Levels() const;
    int64_t Need(int32_t levels) const;
    void Refresh_MaterialWeapons();
    void Refresh_MaterialAsset();
    void ShowAfter(int32_t to, const std::string& colour);
    void ShowDesc(int32_t levels);
    void OnReply(bool ok);

    Member _member;
    std::shared_ptr<WeaponInfo_Ego> _weapon;
    int64_t _obsidian = -1;
    bool _isRequest = false;
};

class UIPanel_Weapon_Skill_Reinforce_Super : public UIPanel_Weapon_Skill_Reinforce {
public:
    UIPanel_Weapon_Skill_Reinforce_Super() : UIPanel_Weapon_Skill_Reinforce(kSuper) {}
};
