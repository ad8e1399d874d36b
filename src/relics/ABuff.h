#pragma once
// The ability buffs that an ego weapon's two ability slots carry. Until the ability feature
// is built this holds only the battle kinds, the ones that put a battle buff on a hero when
// a fight starts: the creator answers none for every other kind. The battle kinds act only
// through Apply at fight start and, for the revivals, through a player's equip change.
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/ECampType.h"
#include "tables/Table_Enums.h"
#include "tables/_109_Buff.h"

class Buff;
class Hero;
class WeaponInfo;
class WeaponInfo_Ego;
class WeaponAbilityInfo;

class ABuff {
public:
    ABuff() = default;
    ABuff(WeaponInfo& owner, const WeaponAbilityInfo& ability);
    virtual ~ABuff() = default;
    ABuff(const ABuff&) = delete;
    ABuff& operator=(const ABuff&) = delete;

    // Cancels the buff; the owner's buff set drops it afterwards.
    virtual void Destroy() { CancelApply(); }
    virtual void Apply() {}
    virtual void CancelApply() {}
    virtual void OnEquip(const WeaponInfo* weapon, int32_t slotIndex) {
        (void)weapon;
        (void)slotIndex;
    }
    virtual void OnUnequip(const WeaponInfo* weapon, int32_t slotIndex) {
        (void)weapon;
        (void)slotIndex;
    }
    virtual const _109_Buff::Values* pTableInfo() const { return _tableInfo; }
    const WeaponAbilityInfo* pAbility() const { return _ability; }
    // Ability buffs that act when a stage starts rather than as standing stats.
    bool GetIsApplyOnStageStart() const { return _isApplyOnStageStart; }

protected:
    // The ability's parameter i at its level: the row's value grown by the level's ratio.
    float Value(size_t index) const;
    // The row's own parameter i, rounded half to even, with no level term.
    float Nearest(size_t index) const;
    ECampType CampType() const;

    WeaponInfo_Ego* _owner = nullptr;
    const WeaponAbilityInfo* _ability = nullptr;
    const _109_Buff::Values* _tableInfo = nullptr;
    bool _isApplyOnStageStart = false;
};

// A battle kind that gives one buff to the hero of its weapon's slot and camp.
class ABuff_HeroBuff : public ABuff {
public:
    ABuff_HeroBuff(WeaponInfo& owner, const WeaponAbilityInfo& ability, Table_Enums::EBuffType kind);
    // Withdraws the buff it gave before and gives a fresh one, when its hero is on the lane.
    void Apply() override;
    void CancelApply() override;
    const std::vector<float>& pParameters() const { return _parameters; }

protected:
    // Filled by each kind once the base knows the ability.
    std::vector<float> _parameters;

private:
    Hero* FindHero() const;

    Table_Enums::EBuffType _kind;
    // Weak, so a buff already gone with a cleared list is never mistaken for a newer one.
    std::weak_ptr<Buff> _appliedBuff;
};

#define ABUFF_HERO_KIND(name)                                      \
    class name : public ABuff_HeroBuff {                           \
    public:                                                        \
        name(WeaponInfo& owner, const WeaponAbilityInfo& ability); \
    };
ABUFF_HERO_KIND(ABuff_ViolentForce)
ABUFF_HERO_KIND(ABuff_AttOn)
ABUFF_HERO_KIND(ABuff_Double_Att)
ABUFF_HERO_KIND(ABuff_Multi_Att)
ABUFF_HERO_KIND(ABuff_Sacrifice)
ABUFF_HERO_KIND(ABuff_Struggle)
ABUFF_HERO_KIND(ABuff_Smash)
ABUFF_HERO_KIND(ABuff_Bomb)
ABUFF_HERO_KIND(ABuff_Mp_Refill)
ABUFF_HERO_KIND(ABuff_Hp_Refill)
#undef ABUFF_HERO_KIND

// A revival kind: its buff goes to every hero of the camp whose weapon is of its job.
class ABuff_Revival : public ABuff {
public:
    ABuff_Revival(WeaponInfo& owner, const WeaponAbilityInfo& ability, Table_Enums::EBuffType kind,
                  Table_Enums::EJobType job);
    void Apply() override;
    void CancelApply() override;
    void OnEquip(const WeaponInfo* weapon, int32_t slotIndex) override;
    float GetHpPercent() const { return _hpPercent; }

private:
    void AddTo(Hero* hero) const;

    Table_Enums::EBuffType _kind;
    Table_Enums::EJobType _job;
    float _hpPercent = 0;
};

#define ABUFF_REVIVAL_KIND(name)                                   \
    class name : public ABuff_Revival {                            \
    public:                                                        \
        name(WeaponInfo& owner, const WeaponAbilityInfo& ability); \
    };
ABUFF_REVIVAL_KIND(ABuff_Revival_Tank)
ABUFF_REVIVAL_KIND(ABuff_Revival_Knight)
ABUFF_REVIVAL_KIND(ABuff_Revival_Magic)
ABUFF_REVIVAL_KIND(ABuff_Revival_Priest)
#undef ABUFF_REVIVAL_KIND

class ABuff_Creator {
public:
    // The ability buff of the ability's buff type; none for a type without one.
    static std::unique_ptr<ABuff> Create(WeaponInfo& owner, const WeaponAbilityInfo& ability);
};
