#pragma once
// A hero of a party: a fighter driven by one weapon. The weapon gives the job, body,
// colour, default attack and (ego weapons) the active skill; the stat block is the equip
// slot's for the player's own heroes and the weapon's own for the other camps. Each hero
// runs its own machine over EHeroState and carries a small HP/MP bar.
#include <cstdint>
#include <memory>

#include "battle/Character.h"
#include "battle/EHeroState.h"
#include "core/FSMSystem.h"
#include "core/Handler.h"
#include "tables/_106_skill.h"
#include "tables/_107_skill_level.h"
#include "tables/_137_Skins.h"

class HeroInfo;
class Status;
class WeaponData;
class WeaponInfo;

namespace engine {
class SpriteRenderer;
}

class Hero : public Character, public ObserverSystem::Listener {
public:
    static constexpr const char* kHeroInfoPath = "Objects/EntityInfo/HeroInfo";
    static constexpr const char* kSkillRangePath = "Common/Skill_Range";  // under "Effects/"

    // The player's weapon state, taken on first use.
    static WeaponData* WeaponDataOf();

    using Entity::Init;
    // Binds a freshly spawned hero and starts its machine at Enter.
    void Init(std::shared_ptr<WeaponInfo> weapon, ECampType campType, bool isRun,
              const _137_Skins::Values* skin);
    // Re-arms a player hero with another weapon of its slot.
    void ChangeWeapon(std::shared_ptr<WeaponInfo> weapon, bool isEffect);
    void RefreshResource();
    void SetPlayerSkinData();

    bool DoSkill(bool isShowMsg);
    void ChangeCoolTimeToMax();
    void InitCoolTime();
    void InitCoolTime_Active();
    void RefreshActiveSkillLevel();
    void ShowActiveRangeEffect();
    void HideActiveRangeEffect();

    void Damage(int64_t damage) override;
    void DoDie(bool isDieSound, bool isCheckRevive);
    void DoEscape();
    void DoRetreat();
    void ControlCC() override;
    void ChangeStateToNothing();
    void ChangeStateToIdle();
    void ChangeStateToRun();
    void ChangeStateToForward();

    bool IsIdle() const;
    bool IsDied() const override;
    bool IsDown() const override;
    ECampType GetCampType() const { return _campType; }
    // The weapon's job; none without a weapon.
    Table_Enums::EJobType pJobType() const;

    FSMSystem<EHeroState>& pFsm() { return _fsm; }
    EHeroState GetCurrentStateID() const { return _fsm.GetCurrentStateID(); }
    int32_t pEquipIndex() const { return _equipIndex; }
    void pEquipIndex(int32_t index) { _equipIndex = index; }
    Status* pStatus() const override { return _status.get(); }
    const std::shared_ptr<Status>& pStatusShared() const { return _status; }
    const std::shared_ptr<WeaponInfo>& pWeapon() const { return _weapon; }
    HeroInfo* pHeroInfo() const { return _heroInfo.Get(); }
    void pHeroInfo(HeroInfo* info);
    _106_skill::Values* pActiveSkillInfo() const { return _activeSkillInfo; }
    void pActiveSkillInfo(_106_skill::Values* row) { _activeSkillInfo = row; }
    _107_skill_level::Values* pActiveLevelInfo() const { return _activeLevelInfo; }
    void pActiveLevelInfo(_107_skill_level::Values* row) { _activeLevelInfo = row; }
    engine::SceneObject* pEffectSkillRange() const { return _gbjEffectSkillRange.Get(); }
    void pEffectSkillRange(engine::SceneObject* marker);
    bool pIsShowEffectSkillRange() const { return _isShowEffectSkillRange; }
    double pActiveRemainTime() const { return _activeRemainTime; }
    double pBonusTargetRemainTime() const { return _bonusTargetRemainTime; }
    double pBonusHitRemainTime() const { return _bonusHitRemainTime; }
    double pHardAttRemainTime() const { return _hardAttRemainTime; }
    // The damage step restarts a bonus ability's wait when the ability fires.
    void pBonusTargetRemainTime(double t) { _bonusTargetRemainTime = t; }
    void pBonusHitRemainTime(double t) { _bonusHitRemainTime = t; }
    void pHardAttRemainTime(double t) { _hardAttRemainTime = t; }
    const _137_Skins::Values* pSkin() const { return _skin; }

    void Tick() override;
    void LateTick() override;
    void OnSpawn() override;
    void Despawn() override;
    void SetSortingOrder(int32_t order) override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    virtual void InitStates();

protected:
    void Awake() override;
    void OnDestroy() override;

public:
    // The active skill rows of an ego weapon's active key; logs what is missing.
    void LoadActiveSkill();

private:
    FSMSystem<EHeroState> _fsm;
    ECampType _campType = ECampType::None;
    int32_t _equipIndex = 0;
    std::shared_ptr<Status> _status;
    std::shared_ptr<WeaponInfo> _weapon;
    engine::Ref<HeroInfo> _heroInfo;
    _106_skill::Values* _activeSkillInfo = nullptr;
    _107_skill_level::Values* _activeLevelInfo = nullptr;
    bool _isShowEffectSkillRange = false;
    engine::Ref<engine::SceneObject> _gbjEffectSkillRange;
    engine::Ref<engine::SceneObject> _transEffectSkillRange;
    engine::Ref<engine::SpriteRenderer> _sprEffectSkillRange;
    double _activeRemainTime = 0;
    double _bonusTargetRemainTime = 0;
    double _bonusHitRemainTime = 0;
    double _hardAttRemainTime = 0;
    const _137_Skins::Values* _skin = nullptr;
};
