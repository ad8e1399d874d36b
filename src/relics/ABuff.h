#pragma once
// The ability buffs that an ego weapon's two ability slots carry, one per kind of ability
// row (buff types 45 to 66): battle kinds that put a battle buff on heroes when a fight
// starts, stat kinds on the weapon's and its slot's stat blocks, the team kinds on the
// slots of the side's weapons of one job, the stage-jump kind on the account's jump values
// and the dash kind read by the run state.
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/ECampType.h"
#include "tables/Table_Enums.h"
#include "tables/_109_Buff.h"

class Buff;
class Hero;
class Status;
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
    // The stat block of the owner's equip slot while it is a player weapon in one; none otherwise.
    Status* GetEquipStatus() const;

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
    // A kind that follows its owner gives its buff as soon as it is built and again whenever
    // the owner enters a slot, and withdraws it when the owner leaves; the others act only
    // when a fight starts.
    ABuff_HeroBuff(WeaponInfo& owner, const WeaponAbilityInfo& ability, Table_Enums::EBuffType kind,
                   bool followsOwner);
    // Withdraws the buff it gave before and gives a fresh one, when its hero is on the lane.
    void Apply() override;
    void CancelApply() override;
    void OnEquip(const WeaponInfo* weapon, int32_t slotIndex) override;
    void OnUnequip(const WeaponInfo* weapon, int32_t slotIndex) override;
    const std::vector<float>& pParameters() const { return _parameters; }

protected:
    // Called by each kind's constructor once its parameters are set.
    void Built();

    // Filled by each kind once the base knows the ability.
    std::vector<float> _parameters;

private:
    Hero* FindHero() const;

    Table_Enums::EBuffType _kind;
    bool _followsOwner;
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
    void OnUnequip(const WeaponInfo* weapon, int32_t slotIndex) override;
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

// A stat kind: its value on the owner's own stat block for its life, and on its equip
// slot's block while it sits in one.
class ABuff_Stat : public ABuff {
public:
    void Apply() override;
    void CancelApply() override;
    void OnEquip(const WeaponInfo* weapon, int32_t slotIndex) override;
    void OnUnequip(const WeaponInfo* weapon, int32_t slotIndex) override;

protected:
    using ABuff::ABuff;
    // Adds the value to the block (sign 1) or takes it off (sign -1).
    virtual void AddTo(Status& status, int32_t sign) const = 0;
};

class ABuff_Mp_Regen : public ABuff_Stat {
public:
    ABuff_Mp_Regen(WeaponInfo& owner, const WeaponAbilityInfo& ability);
    float _mpReginRate = 0;

private:
    void AddTo(Status& status, int32_t sign) const override;
};
class ABuff_Ac_Up : public ABuff_Stat {
public:
    ABuff_Ac_Up(WeaponInfo& owner, const WeaponAbilityInfo& ability);
    float _defRate = 0;

private:
    void AddTo(Status& status, int32_t sign) const override;
};
class ABuff_DC_Up : public ABuff_Stat {
public:
    ABuff_DC_Up(WeaponInfo& owner, const WeaponAbilityInfo& ability);
    float _dmgResistant = 0;

private:
    void AddTo(Status& status, int32_t sign) const override;
};
class ABuff_MP : public ABuff_Stat {
public:
    ABuff_MP(WeaponInfo& owner, const WeaponAbilityInfo& ability);
    // Also lowers the slot's current MP, never below 0.
    void CancelApply() override;
    int32_t _addMP = 0;

private:
    void AddTo(Status& status, int32_t sign) const override;
};

// A team kind: count × v(0) attack rate on the slots of the side's weapons of its job. It
// reads the ability's level at every Apply.
class ABuff_Team : public ABuff {
public:
    void Apply() override;
    // With the count given, skipping one weapon (the one leaving its slot).
    void Apply(int32_t count, const WeaponInfo* ignoreWeapon);
    void CancelApply() override;
    void OnEquip(const WeaponInfo* weapon, int32_t slotIndex) override;
    void OnUnequip(const WeaponInfo* weapon, int32_t slotIndex) override;
    int32_t GetCount() const;
    float pAttRate() const { return _attRate; }

protected:
    ABuff_Team(WeaponInfo& owner, const WeaponAbilityInfo& ability, Table_Enums::EJobType job);

private:
    Table_Enums::EJobType _job;
    float _attRate = 0;
    // The equip-slot weapons reached, for identity only.
    std::vector<const WeaponInfo*> _appliedMyWeapons;
    // The snapshot weapons reached and what each was given, withdrawn again by CancelApply
    // so that a repeated Apply does not pile up on them.
    std::vector<std::pair<std::weak_ptr<WeaponInfo_Ego>, float>> _appliedOtherWeapons;
};

class ABuff_Team_Knight : public ABuff_Team {
public:
    ABuff_Team_Knight(WeaponInfo& owner, const WeaponAbilityInfo& ability);
    int32_t GetKnightCount() const { return GetCount(); }
};
class ABuff_Team_Magic : public ABuff_Team {
public:
    ABuff_Team_Magic(WeaponInfo& owner, const WeaponAbilityInfo& ability);
    int32_t GetWizardCount() const { return GetCount(); }
};

// The stage-jump kind: one more jump buff and its chance on the account while the owner is
// an equipped player weapon.
class ABuff_Jumping : public ABuff {
public:
    ABuff_Jumping(WeaponInfo& owner, const WeaponAbilityInfo& ability);
    void Apply() override;
    void CancelApply() override;
    void OnEquip(const WeaponInfo* weapon, int32_t slotIndex) override;
    void OnUnequip(const WeaponInfo* weapon, int32_t slotIndex) override;
    float _chance = 0;
    bool _isApplied = false;
};

class ABuff_Creator {
public:
    // The ability buff of the ability's buff type; none for a type without one.
    static std::unique_ptr<ABuff> Create(WeaponInfo& owner, const WeaponAbilityInfo& ability);
};
