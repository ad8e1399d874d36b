/*
 * Puts rate changes, a stun and heals onto a fighter. A stat kind names its Status field through a
 * member pointer, and its constructor calls Setup, which stores the amount and applies it;
 * OnRemoved subtracts that same amount through CancelApply. The heals work on the HP directly
 * through AddHpClamped, and nothing takes healed HP back later.
 */
#include "battle/StatBuffs.h"

#include "battle/Character.h"
#include "engine/base/Num.h"
#include "engine/frame/Time.h"

using Table_Enums::EBuffType;

void AddHpClamped(Status* status, int64_t amount) {
    // The sum saturates first and is cut to the maximum afterwards: 950 plus 100 with a maximum of
    // 1000 gives 1000. There is no lower limit here, so a negative amount could take the HP below
    // zero.
    status->_hp = engine::num::SaturatingAdd(status->_hp.value(), amount);
    const int64_t max = status->pHpMax_Cal();
    if (status->_hp > max) status->_hp = max;
}

// ---- the stat family

Buff_StatRate::Buff_StatRate(EBuffType kind, CharacterBuffs* owner, int32_t casterUniqueKey,
                             StatFloat Status::*field)
    : Buff(kind, owner, casterUniqueKey), _field(field) {}

// Timed kinds may overlap, each with its own amount. An untimed kind keeps one buff, so the older
// one has to go before the new amount is applied.
void Buff_StatRate::Setup(std::span<const float> parameters, bool isTimed) {
    if (isTimed) {
        SetTime(Param(parameters, 0));
    } else if (Buff* older = _owner->GetBuff(pType())) {
        _owner->Remove(older);  // not listed yet, so this is the older one
    }
    _amount = Param(parameters, 1);
    Apply();
    ShowEffect(true);
}

void Buff_StatRate::Apply() {
    // The write goes through StatFloat, so it also moves the tally that tells readers of the stats
    // to work things out again.
    _status->*_field += _amount;
}

void Buff_StatRate::CancelApply() {
    _status->*_field -= _amount;
}

void Buff_StatRate::OnRemoved() {
    Buff::OnRemoved();
    // A virtual call, so a kind with its own CancelApply, such as Buff_HpMaxUp, gets its extra
    // step here too.
    CancelApply();
}

Buff_Ac::Buff_Ac(std::span<const float> p, CharacterBuffs* owner, int32_t caster)
    : Buff_StatRate(EBuffType::Buff_Ac, owner, caster, &Status::_defRate) {
    Setup(p, true);
}

Buff_Cri::Buff_Cri(std::span<const float> p, CharacterBuffs* owner, int32_t caster)
    : Buff_StatRate(EBuffType::Buff_Cri, owner, caster, &Status::_criChance) {
    Setup(p, true);
}

Buff_CriResistant::Buff_CriResistant(std::span<const float> p, CharacterBuffs* owner, int32_t caster)
    : Buff_StatRate(EBuffType::Buff_CriResistant, owner, caster, &Status::_criResistant) {
    Setup(p, true);
}

Buff_DamageRes::Buff_DamageRes(std::span<const float> p, CharacterBuffs* owner, int32_t caster)
    : Buff_StatRate(EBuffType::Buff_DamageRes, owner, caster, &Status::_dmgResistant) {
    Setup(p, true);
}

Buff_DefenceCut::Buff_DefenceCut(std::span<const float> p, CharacterBuffs* owner, int32_t caster)
    : Buff_StatRate(EBuffType::Buff_DefenceCut, owner, caster, &Status::_pieRate) {
    Setup(p, true);
}

Buff_MoveSpeed::Buff_MoveSpeed(std::span<const float> p, CharacterBuffs* owner, int32_t caster)
    : Buff_StatRate(EBuffType::Buff_MoveSpeed, owner, caster, &Status::_moveSpeedRate) {
    Setup(p, true);
}

Buff_HpMaxUp::Buff_HpMaxUp(std::span<const float> p, CharacterBuffs* owner, int32_t caster)
    : Buff_StatRate(EBuffType::Buff_HpMaxUp, owner, caster, &Status::_hpRate) {
    Setup(p, true);
}

void Buff_HpMaxUp::Apply() {
    const int64_t before = _status->pHpMax_Cal();
    Buff_StatRate::Apply();
    // The HP grows by the gain in the computed maximum, not by the raw rate. At 600 of 1000, a
    // rate of 0.25 on a plain stat block gives 850 of 1250, with 400 still missing.
    _status->_hp = engine::num::SaturatingAdd(_status->_hp.value(), _status->pHpMax_Cal() - before);
}

void Buff_HpMaxUp::CancelApply() {
    Buff_StatRate::CancelApply();
    const int64_t max = _status->pHpMax_Cal();
    // The HP is only cut to the lower maximum, not reduced by the earlier gain: 850 stays 850 when
    // the maximum returns to 1000, while 1100 becomes 1000.
    if (_status->_hp > max) _status->_hp = max;
}

Buff_AttDown::Buff_AttDown(std::span<const float> p, CharacterBuffs* owner, int32_t caster)
    : Buff_StatRate(EBuffType::Debuff_AttDown, owner, caster, &Status::_attReduceRate) {
    Setup(p, false);
}

Buff_SlowAttSpd::Buff_SlowAttSpd(std::span<const float> p, CharacterBuffs* owner, int32_t caster)
    : Buff_StatRate(EBuffType::Debuff_SlowAttSpd, owner, caster, &Status::_attSpeedReduceRate) {
    Setup(p, false);
}

// ---- control

Buff_Stun::Buff_Stun(std::span<const float> p, CharacterBuffs* owner, int32_t caster)
    : Buff(EBuffType::Stun, owner, caster) {
    // The duration is at index 1 here, not at index 0 as for the timed stat kinds.
    SetTime(Param(p, 1));
}

void Buff_Stun::OnAdd() {
    _owner->pOwner()->ControlCC();
}

// ---- healing

Buff_Heal::Buff_Heal(std::span<const float> p, CharacterBuffs* owner, int32_t caster, int64_t att)
    : Buff_Heal(EBuffType::Heal, p, owner, caster, att) {}

Buff_Heal::Buff_Heal(EBuffType kind, std::span<const float> p, CharacterBuffs* owner, int32_t caster,
                     int64_t att)
    : Buff(kind, owner, caster) {
    // The heal happens during construction, so the buff has nothing left to do when Tick ends it.
    AddHpClamped(_status, engine::num::TruncToInt64(static_cast<double>(att) * Param(p, 0)));
    ShowEffect(false);
}

Buff_Heal_Power::Buff_Heal_Power(std::span<const float> p, CharacterBuffs* owner, int32_t caster, int64_t att)
    : Buff_Heal(EBuffType::Heal_Power, p, owner, caster, att) {}

Buff_Heal_Dot::Buff_Heal_Dot(std::span<const float> p, CharacterBuffs* owner, int32_t caster, int64_t att)
    : Buff(EBuffType::Heal_Dot, owner, caster) {
    // Fixed at creation: later changes of the caster's attack do not alter the heals still to
    // come.
    _addHp = engine::num::TruncToInt64(static_cast<double>(att) * Param(p, 0));
    _remainCount = engine::num::TruncToInt32(Param(p, 1));
    _interval = Param(p, 2);
    // The first heal waits one full interval.
    _remainTime = _interval;
}

bool Buff_Heal_Dot::Tick() {
    _remainTime -= engine::Time::deltaTime();
    // Exactly 0 still waits for the next tick.
    if (!(_remainTime < 0)) return false;
    AddHpClamped(_status, _addHp);
    ShowEffect(false);
    // Adding the interval, instead of setting it, keeps the overshoot: at -0.2 with an interval of
    // 1, the next heal is due in 0.8. One call heals at most once, however long the frame was.
    _remainTime += _interval;
    _remainCount -= 1;
    // True after the last heal ends the buff. The count is tested after healing, so even a
    // starting count of 0 gives one heal.
    return _remainCount < 1;
}
