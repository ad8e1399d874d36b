#pragma once
// The four reinforce screens: the player gives up board weapons as materials and pays weapon
// stones and obsidian to raise an ego weapon's reinforce level. One family; each member
// differs by the table of its `Member` (weapon, materials, how many make a level, the cap,
// the stone it charges, its colours, toasts and closing level).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/Status.h"
#include "core/Handler.h"
#include "engine/scene/Ref.h"
#include "tables/Table_Enums.h"
#include "ui/UIPanel_Base.h"
#include "weapons/screens/WeaponGrowthScreen.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine
class UICom_Weapon_Reinforce_Slot;

class UIPanel_Weapon_Reinforce : public UIPanel_Base, public ObserverSystem::Listener {
public:
    static constexpr int32_t kTextDescNone = 99101672;
    static constexpr int32_t kTextDescGain = 99101678;
    static constexpr int32_t kTextCap = 99101677;
    static constexpr int32_t kTextObsidianShort = 99101403;
    static constexpr int32_t kTextAsk = 99101676;
    static constexpr int32_t kTextAddWeaponStone = 99101663;
    static constexpr const char* kShortColour = "#E02d0AFF";

    struct Member {
        EUIPanelType type;
        Table_Enums::EWeaponType material;
        int32_t g;  // materials per level; above 1 the picks are held in places
        int32_t cap;
        int32_t stone;  // weapon stone 1 or 2
        std::string shortColour;
        int32_t textPicks;
        int32_t textStoneShort;
        int32_t closeAt;
        bool hearsMerge;
    };
    static const Member kReinforce, kSuper, kAwaken, kAwakenSuper;

    UIPanel_Weapon_Reinforce() : UIPanel_Weapon_Reinforce(kReinforce) {}

    void Init(const std::shared_ptr<WeaponInfo_Ego>& weapon);
    void Refresh();
    // Read by the tutorial while it guides a reinforce.
    const std::shared_ptr<WeaponInfo_Ego>& pWeapon() const { return _weapon; }
    int32_t GetSelectedWeaponCount() const;
    std::vector<std::shared_ptr<WeaponInfo_Ego>> GetSelectedWeapons() const;
    void OnBtnReinforce();
    void OnBtnAddWeaponStone();
    void OnBtnCancel(bool isSound);
    void OnSelectMaterial(UICom_Weapon_Reinforce_Material* row);
    const Member& pMember() const { return _member; }
    bool pIsRequest() const { return _isRequest; }

    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    engine::Ref<engine::RectTransform> _rtSlot_before, _rtSlot_after;
    engine::Ref<engine::SceneObject> _gbjArrow_1, _gbjArrow_2;
    engine::Ref<engine::Text> _textDesc;
    engine::Ref<engine::RectTransform> _rtMaterialWeapons;
    engine::Ref<engine::Text> _textNeedWeaponStone, _textNeedObsidian;
    engine::Ref<engine::SceneObject> _weaponMaterialEmptyMsg;
    engine::Ref<UICom_Weapon_Reinforce_Slot> _slot_Before, _slot_After;
    growth_screen::Rows _materials;
    // The grouped members' places, place 0 first, and their picks in the order of picking.
    growth_screen::Places _conRegisteds;
    std::vector<std::shared_ptr<WeaponInfo_Ego>> _registeds;
    engine::Ref<engine::SceneObject> _gbjBtnReinforce, _gbjBtnCancel, _gbjBtnAddWeaponStone;

protected:
    explicit UIPanel_Weapon_Reinforce(const Member& member) : _member(member) {}
    void Awake() override;
    void Update() override;

private:
    bool IsGrouped() const { return _member.g > 1; }
    bool Offers(const WeaponInfo_Ego& weapon) const;
    int32_t Levels() const;
    void Needs(int32_t levels, int64_t& stone, int64_t& obsidian) const;
    int64_t HeldStone() const;
    void Refresh_MaterialWeapons();
    void Refresh_MaterialAsset();
    void ShowPreview(int32_t levels);
    void ShowDesc(int32_t levels);
    void OnReply(bool ok);

    Member _member;
    std::shared_ptr<WeaponInfo_Ego> _weapon;
    Status _status_Before;
    int64_t _weaponStone = -1;
    int64_t _obsidian = -1;
    bool _isRequest = false;
};

class UIPanel_Weapon_Reinforce_Super : public UIPanel_Weapon_Reinforce {
public:
    UIPanel_Weapon_Reinforce_Super() : UIPanel_Weapon_Reinforce(kSuper) {}
};

class UIPanel_Weapon_Reinforce_Awaken : public UIPanel_Weapon_Reinforce {
public:
    UIPanel_Weapon_Reinforce_Awaken() : UIPanel_Weapon_Reinforce(kAwaken) {}
};

class UIPanel_Weapon_Reinforce_Awaken_Super : public UIPanel_Weapon_Reinforce {
public:
    UIPanel_Weapon_Reinforce_Awaken_Super() : UIPanel_Weapon_Reinforce(kAwakenSuper) {}
};
