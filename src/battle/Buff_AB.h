#pragma once
// The battle buffs that weapon abilities put on heroes at every fight start. They show
// nothing when made and never end by time; they go when the ability withdraws them or
// the hero's list is cleared.
//
// A weapon change rebuilds the hero's stat block and calls every buff's Apply again. Here
// Apply only restores a bonus the buff already holds (attack-on stacks, a running violent
// force) onto the new block, and CancelApply takes it off; firing is a separate step, so a
// rebuild never fires a refill, a struggle, a burst or a new stack.
#include <cstddef>
#include <cstdint>
#include <span>

#include "battle/Buff.h"
#include "battle/Buff_AB_Flags.h"
#include "core/Handler.h"
#include "core/Msg.h"

class Hero;

// Attack speed stacking with every normal-attack hit event of its hero.
class Buff_AB_AttOn : public Buff, public ObserverSystem::Listener {
public:
    Buff_AB_AttOn(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
    void Apply() override;
    void CancelApply() override;
    void OnRemoved() override;
    bool Tick() override { return false; }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void OnHeroSkill(const ObserverSystem::Msg::OnHeroSkill& msg);

    int32_t pOverlabCount() const { return _overlabCount; }
    float pAppliedAttSpeedRate() const { return _appliedAttSpeedRate; }

private:
    void AddStack();

    float _attSpeedRate = 0;
    int32_t _overlabMax = 0;
    float _appliedAttSpeedRate = 0;
    int32_t _overlabCount = 0;
};

// A timed attack-speed burst after every kill by its hero; a kill restarts the time.
class Buff_AB_ViolentForce : public Buff, public ObserverSystem::Listener {
public:
    Buff_AB_ViolentForce(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
    void Apply() override;
    void CancelApply() override;
    void OnRemoved() override;
    bool Tick() override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void OnDamage(const ObserverSystem::Msg::OnDamage& msg);

    bool pIsApplied() const { return _isApplied; }

private:
    float _attSpeedRate = 0;
    float _duration = 0;
    bool _isApplied = false;
    float _remainTime = 0;
};

// Passive: the damage step rolls it to strike the same target once more.
class Buff_AB_Double_Att : public Buff {
public:
    Buff_AB_Double_Att(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
    bool Tick() override { return false; }
    float GetChance() const { return _chance; }

private:
    float _chance = 0;
};

// Passive: the damage step rolls it to strike further enemies.
class Buff_AB_Multi_Att : public Buff {
public:
    Buff_AB_Multi_Att(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
    bool Tick() override { return false; }
    float GetChance() const { return _chance; }
    int32_t GetTargetCount() const { return _targetCount; }

private:
    float _chance = 0;
    int32_t _targetCount = 0;
};

// Passive: the first normal-attack strike of the fight deals (1 + rate) times the damage.
class Buff_AB_Smash : public Buff {
public:
    Buff_AB_Smash(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
    bool Tick() override { return false; }
    float GetAttRate() const { return _attRate; }
    bool GetIsApplied() const { return _isApplied; }
    void SetIsApplied(bool value) { _isApplied = value; }

private:
    float _attRate = 0;
    bool _isApplied = false;
};

// One heal when the hero's HP share falls below the condition.
class Buff_AB_Hp_Refill : public Buff {
public:
    Buff_AB_Hp_Refill(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
    // Holds no bonus: re-applying after a rebuild changes nothing.
    void Apply() override {}
    bool Tick() override;
    bool pIsApplied() const { return _isApplied; }

private:
    void Refill();

    float _hpCondition = 0;
    float _hpAddRate = 0;
    bool _isApplied = false;
};

// One MP top-up when the hero's MP share falls below the condition.
class Buff_AB_Mp_Refill : public Buff {
public:
    Buff_AB_Mp_Refill(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
    void Apply() override {}
    bool Tick() override;
    bool pIsApplied() const { return _isApplied; }

private:
    void Refill();

    float _mpCondition = 0;
    int32_t _addMp = 0;
    bool _isApplied = false;
};

// Once, when its hero falls low or dies, every living hero of its camp gains attack.
class Buff_AB_Struggle : public Buff, public ObserverSystem::Listener {
public:
    Buff_AB_Struggle(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
    // The bonuses it handed out are buffs of their own; nothing to restore here.
    void Apply() override {}
    void OnRemoved() override;
    bool Tick() override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    bool pIsApplied() const { return _isApplied; }

private:
    void Fire();

    float _attRate = 0;
    float _hpPercent = 0;
    bool _isApplied = false;
};

// When its hero dies for good, the other living heroes of its camp become immortal for a
// while; once per fight and camp.
class Buff_AB_Sacrifice : public Buff, public ObserverSystem::Listener {
public:
    Buff_AB_Sacrifice(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
    void OnRemoved() override;
    bool Tick() override { return false; }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    static void InitIsAbleToSacrifice() { _isAbleToSacrifice().fill(true); }
    static buff_flags::CampFlags& _isAbleToSacrifice();

private:
    float _immortalTime = 0;
};

// When its hero dies for good, every fighter of the other side loses a share of its
// current HP; once per fight and camp.
class Buff_AB_Bomb : public Buff, public ObserverSystem::Listener {
public:
    Buff_AB_Bomb(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
    void OnRemoved() override;
    bool Tick() override { return false; }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    static void InitIsAbleToBomb() { _isAbleToBomb().fill(true); }
    static buff_flags::CampFlags& _isAbleToBomb();

private:
    float _targetHpPercent = 0;
};

// Passive: the hero's death state spends the class flag of its camp and revives the hero
// with this HP share. The flag belongs to the class, so one revival per job and camp.
template <class Derived>
class Buff_AB_RevivalBase : public Buff {
public:
    Buff_AB_RevivalBase(Table_Enums::EBuffType kind, std::span<const float> parameters, CharacterBuffs* owner,
                        int32_t casterUniqueKey)
        : Buff(kind, owner, casterUniqueKey), _hpPercent(Param(parameters, 0)) {}
    bool Tick() override { return false; }
    float GetHpPercent() const { return _hpPercent; }

    static void InitIsAbleToRevive() { Flags().fill(true); }
    // The size check says here what IsCamp already ensures, so the compiler sees it too.
    static bool GetIsAbleToRevive(ECampType campType) {
        const auto i = static_cast<std::size_t>(campType);
        return buff_flags::IsCamp(campType) && i < Flags().size() && Flags()[i];
    }
    static void SetIsAbleToRevive(ECampType campType, bool value) {
        const auto i = static_cast<std::size_t>(campType);
        if (buff_flags::IsCamp(campType) && i < Flags().size()) Flags()[i] = value;
    }
    static buff_flags::CampFlags& Flags() {
        static buff_flags::CampFlags flags{};
        static buff_flags::CampFlags& made = buff_flags::Make(flags, Derived::kName);
        return made;
    }

private:
    float _hpPercent = 0;
};

#define BUFF_AB_REVIVAL(name, kind)                                                                    \
    class name : public Buff_AB_RevivalBase<name> {                                                    \
    public:                                                                                            \
        static constexpr const char* kName = #name;                                                    \
        name(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey)        \
            : Buff_AB_RevivalBase(Table_Enums::EBuffType::kind, parameters, owner, casterUniqueKey) {} \
    };
BUFF_AB_REVIVAL(Buff_AB_Revival_Tank, Weapon_Ability_Revival_Tank)
BUFF_AB_REVIVAL(Buff_AB_Revival_Knight, Weapon_Ability_Revival_Knight)
BUFF_AB_REVIVAL(Buff_AB_Revival_Magic, Weapon_Ability_Revival_Magic)
BUFF_AB_REVIVAL(Buff_AB_Revival_Priest, Weapon_Ability_Revival_Priest)
#undef BUFF_AB_REVIVAL

// Re-arms every once-per-fight flag, in the order each battle entry calls them.
inline void InitOncePerFightFlags() {
    Buff_AB_Revival_Tank::InitIsAbleToRevive();
    Buff_AB_Revival_Knight::InitIsAbleToRevive();
    Buff_AB_Revival_Magic::InitIsAbleToRevive();
    Buff_AB_Revival_Priest::InitIsAbleToRevive();
    Buff_AB_Sacrifice::InitIsAbleToSacrifice();
    Buff_AB_Bomb::InitIsAbleToBomb();
}
