#pragma once
// One weapon in full: the base section, four tabs (stats and skill, the two passive lists,
// the ability slots) and, for an owned ego weapon, the menus with the soul controls and the
// growth buttons. Three panel types share it; they differ only in their type. It follows the
// weapon's events while shown.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Handler.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
}
class ContentsLockData;
class UICom_Weapon_Detail_Ability;
class UICom_Weapon_Detail_ActiveSkill;
class UICom_Weapon_Detail_Base;
class UICom_Weapon_Detail_Detail;
class UICom_Weapon_Detail_Passive;
class UICom_Weapon_Detail_SoulLevelUp;
class UICom_Weapon_Detail_SoulRecall;
class UIShineEffect;
class WeaponInfo;

class UIPanel_Weapon_Detail : public UIPanel_Base, public ObserverSystem::Listener {
public:
    enum class ETabType : int32_t { Detail = 0, PassiveGold = 1, PassiveSoul = 2, Ability = 3 };
    static constexpr int32_t kTabCount = 4;
    static constexpr int32_t kTextMaxLevel = 99101660;
    static constexpr int32_t kTextSoulLevelMax = 99101661;
    static constexpr int32_t kTextNoSoulLevel = 99101662;
    static constexpr int32_t kTextTooFewGems = 99101463;

    engine::Ref<UICom_Weapon_Detail_Base> _base;
    engine::Ref<engine::Text> _textMaxLevel;
    engine::Ref<UIShineEffect> _shinyMaxLevel;
    engine::Ref<UICom_Weapon_Detail_Detail> _detail;
    engine::Ref<engine::SceneObject> _gbjBtnReinforceTransition;
    engine::Ref<UICom_Weapon_Detail_ActiveSkill> _activeSkill;
    engine::Ref<UICom_Weapon_Detail_Passive> _passiveGold, _passiveSoul;
    engine::Ref<UICom_Weapon_Detail_Ability> _ability_1, _ability_2;
    engine::Ref<engine::SceneObject> _menus;
    engine::Ref<UICom_Weapon_Detail_SoulLevelUp> _soulLevelUp;
    engine::Ref<engine::SceneObject> _gbjBtnRecall_Active, _gbjBtnRecall_Deactive;
    std::vector<engine::Ref<engine::Text>> _textSoulRecall_NeedGem;
    engine::Ref<UICom_Weapon_Detail_SoulRecall> _soulRecallPopup;
    std::array<engine::Ref<engine::SceneObject>, kTabCount> _tabBtns, _tabBtns_disabled;
    engine::Ref<engine::SceneObject> _gbjBtnReinforce, _gbjBtnEvolution, _gbjBtnReinforce_Super;
    engine::Ref<engine::SceneObject> _gbjBtnAbility, _gbjBtnAbility_Deactived;
    const ContentsLockData* _contentsLockData = nullptr;

    // None hides the panel.
    void Init(const std::shared_ptr<WeaponInfo>& weapon, bool isHideMenu, bool isIconDim);
    const std::shared_ptr<WeaponInfo>& pWeapon() const { return _weapon; }
    bool pIsHideMenu() const { return _isHideMenu; }
    bool IsShowPassiveGold() const;
    bool IsShowPassiveSoul() const;

    void OnBtnClose() { OnBtnClose(true); }
    void OnBtnClose(bool isSound);
    void OnBtnDetail() { OnTabBtn(ETabType::Detail, true); }
    void OnBtnPassiveGold() { OnTabBtn(ETabType::PassiveGold, true); }
    void OnBtnPassiveSoul() { OnTabBtn(ETabType::PassiveSoul, true); }
    void OnBtnAbility() { OnTabBtn(ETabType::Ability, true); }
    void OnBtnSoulRecall();
    void OnBtnReinforce();
    void OnBtnReinforce_Super();
    void OnBtnEvolution();
    void OnBtnReinforceTransition();
    void OnTabBtn(ETabType tabType, bool isSfx);
    void RefreshReinforceBtns();
    void RefreshRecallBtn();

    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    // Set by the layout: one class for the three types.
    void SetType(EUIPanelType type) { _uipanel_type = type; }

protected:
    void Awake() override;

private:
    void RefreshMaxLevel();
    void RefreshRecallPrice();
    void RefreshTransferBtn();
    void ShowGrowth(EUIPanelType ego, EUIPanelType superEgo);

    std::shared_ptr<WeaponInfo> _weapon;
    bool _isHideMenu = false;
    bool _isIconDim = false;
};

// The three types of the screen share one layout.
namespace weapon_detail {
UIPanel_Weapon_Detail* OpenDetail(EUIPanelType type, const std::shared_ptr<WeaponInfo>& weapon,
                                  bool isHideMenu, bool isIconDim);
}
