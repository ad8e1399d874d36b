/*
 * Deals the damage of two debuffs that hit their host by themselves. Both constructors fix a base
 * damage of attack times rate. At hit time each scales it by a sum of rates that depends on the
 * host, may roll a critical, passes the result through one shared clamp, takes the HP, broadcasts
 * the hit and shows the number. The virus runs from its timer and on removal rebuilds itself on a
 * neighbour through its own constructor, while hell descent acts only when OnDamaged is called.
 */
#include "battle/VirusBuffs.h"

#include <algorithm>
#include <array>

#include "battle/BattleRandom.h"
#include "battle/Character.h"
#include "battle/Map.h"
#include "battle/Monster.h"
#include "battle/Status.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Num.h"
#include "engine/frame/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"

using Table_Enums::EBuffType;
using Table_Enums::EEnemyType;

namespace {

constexpr int32_t kPvpDmgRateKey = 101642;
constexpr size_t kInfectionParams = 11;

// The chance roll of the battle: 1 or more always, 0 or less (or not a number) never.
bool Rolls(float chance) {
    if (chance >= 1) return true;
    if (!(chance > 0)) return false;
    // A chance of 0.25 wins on draws below 250000. Anything under one millionth truncates to 0 and
    // cannot win.
    return BattleRandom::Range(0, 1000000) < static_cast<int32_t>(chance * 1000000.0f);
}

// Gives 0 for a host that is no monster, has no table row or is of another type, so callers can
// add the result to their base rate without a check.
float MonsterRate(const Character* owner, float norDmgRate, float bossDmgRate) {
    const auto* monster = dynamic_cast<const Monster*>(owner);
    if (!monster || !monster->pTableInfo()) return 0;
    if (monster->pTableInfo()->_type == EEnemyType::Boss) return bossDmgRate;
    if (monster->pTableInfo()->_type == EEnemyType::Normal) return norDmgRate;
    return 0;
}

bool IsPVP() {
    switch (GameData::Instance().pContentType()) {
        case EContentType::PVP_NormalLeague:
        case EContentType::PVP_KnockoutStage:
        case EContentType::PVP_Championship:
            return true;
        default:
            return false;
    }
}

// The league factor, the floor of 1 and immortality, in that order.
int64_t FinalAmount(double d, const Character* owner) {
    if (IsPVP()) {
        const auto* row = _101_global_value::GetItem(kPvpDmgRateKey);
        const double f = row ? static_cast<double>(row->_value2) : 1.0;
        // Cut to a whole number before the floor below: 15 at a factor of 0.05 is 0.75, becomes 0
        // and is then lifted to 1.
        d = static_cast<double>(engine::num::TruncToInt64(d * f));
    }
    // Also catches negative amounts, which hell descent produces when the defence outweighs its
    // damage.
    if (d < 1) d = 1;
    // Tested after the floor so that an immortal host takes 0 and not 1. The callers still
    // broadcast and show that 0.
    if (owner->pBuffs()->HasBuff(EBuffType::Buff_Immortal)) return 0;
    return engine::num::TruncToInt64(d);
}

void ShowAmount(Character* owner, int64_t amount, bool isCri) {
    using T = IngameText::EType;
    const bool ally = owner->pTeam() == ETeamType::Alliance;
    const T type = ally ? (isCri ? T::Ally_Cri : T::Ally_Dot) : (isCri ? T::Enemy_Cri : T::Enemy_Dot);
    owner->ShowText(type, amount, Table_Enums::ECharBoneType::Head_Top);
}

}  // namespace

// ---- virus

Buff_Virus::Buff_Virus(std::span<const float> p, CharacterBuffs* owner, int32_t caster, int64_t att)
    : Buff(EBuffType::Virus, owner, caster) {
    _att = att;
    _attRate = Param(p, 2);
    _damage = engine::num::TruncToInt64(static_cast<double>(att) * _attRate);
    _dmgRate = Param(p, 4);
    _norDmgRate = Param(p, 5);
    _bossDmgRate = Param(p, 6);
    _criChance = Param(p, 7);
    _criDmgRate = Param(p, 8);
    // Only _remainCount is counted down. _damageCount keeps the starting number, so an infection
    // passes on the full count and not what was left.
    _damageCount = _remainCount = engine::num::TruncToInt32(Param(p, 0));
    _maxTime = Param(p, 1);
    // The first hit waits for this short delay instead of a whole interval; Tick adds _maxTime
    // only after a hit.
    _remainTime = kFirstTick;
    _infectRange = Param(p, 3);
    ShowEffect(true);
    // Entries 9 and 10 are read below without Param, so the length has to be checked first.
    if (p.size() < kInfectionParams) return;
    // Caught from a host that went down: the effects jump over from where it stood.
    const engine::Vec3 from{p[9], p[10], 0};
    for (auto& effect : _effects) {
        if (!effect) continue;
        // Read before the effect is moved, because this position is the target of the tween.
        const engine::Vec3 shown = effect->position();
        effect->SetPosition(from);
        engine::tween::Move(effect.Get(), shown, kJumpSeconds);
    }
}

// Returns true once the host is down or the last hit is spent, and deals at most one hit per call
// however long the frame was.
bool Buff_Virus::Tick() {
    Character* host = _owner->pOwner();
    if (host->IsDown()) return true;
    _remainTime -= engine::Time::deltaTime();
    if (!(_remainTime < 0)) return false;

    const Status* status = host->pStatus();
    // The rates are added together, not multiplied: 0.2 base, 0.3 for a boss and 0.1 from the
    // host's status make a factor of 1.6.
    const float rate = _dmgRate + MonsterRate(host, _norDmgRate, _bossDmgRate) + status->pDamagedRate();
    double d = static_cast<double>(
        engine::num::TruncToInt64(static_cast<double>(_damage) * (static_cast<double>(rate) + 1.0)));
    const bool isCri = Rolls(_criChance - status->pCriResistant_Cal());
    if (isCri) d *= _criDmgRate;
    const int64_t amount = FinalAmount(d, host);

    // Must be read before Damage changes it. A hit of 500 on a host with 120 HP broadcasts 500 as
    // the amount and 120 as the part that met HP.
    const int64_t h0 = status->_hp;
    host->Damage(amount);  // may kill the host, whose death removes this virus
    ObserverSystem::Handler::Broadcast(
        ObserverSystem::Msg::OnDamage(_casterUniqueKey, host, amount, std::min(amount, h0)));
    ShowAmount(host, amount, isCri);
    // Adds to the leftover instead of starting afresh: a timer at -0.02 with an interval of 1 goes
    // on at 0.98, so overshoot does not slow the rhythm.
    _remainTime += _maxTime;
    ShowEffect_World(true);
    _remainCount -= 1;
    return _remainCount < 1;
}

void Buff_Virus::OnRemoved() {
    // A virus that merely runs out on a standing host spreads to no one, since the call returns at
    // once unless the host is down.
    InfectToAlliance();
    Buff::OnRemoved();
}

void Buff_Virus::InfectToAlliance() {
    Character* host = _owner->pOwner();
    if (!host->IsDown()) return;
    Map* map = Map::Instance();
    if (!map) return;
    const engine::Vec3 pos = host->pPos();
    Character* next = map->GetNearestCharacter(host->pUniqueKey(), host->pTeam(), Table_Enums::EJobType::None,
                                               pos.x, _infectRange);
    if (!next) return;
    // The order has to match the indexes the constructor reads. _attRate and, below, _att travel
    // unchanged, so the next virus works out the same base damage and keeps the same caster.
    const std::array<float, kInfectionParams> p{static_cast<float>(_damageCount),
                                                _maxTime,
                                                _attRate,
                                                _infectRange,
                                                _dmgRate,
                                                _norDmgRate,
                                                _bossDmgRate,
                                                _criChance,
                                                _criDmgRate,
                                                pos.x,
                                                pos.y};
    next->pBuffs()->Add(_casterUniqueKey, EBuffType::Virus, p, _att);
}

// ---- hell descent

Buff_HellDescent::Buff_HellDescent(std::span<const float> p, CharacterBuffs* owner, int32_t caster,
                                   int64_t att)
    : Buff(EBuffType::HellDescent, owner, caster) {
    // Takes an earlier hell descent off the host first, so that a new cast replaces it instead of
    // adding a second extra hit.
    if (Buff* older = owner->GetBuff(EBuffType::HellDescent)) owner->Remove(older);
    _att = att;
    _attRate = Param(p, 1);
    _damage = engine::num::TruncToInt64(static_cast<double>(att) * _attRate);
    _dmgRate = Param(p, 2);
    _norDmgRate = Param(p, 3);
    _bossDmgRate = Param(p, 4);
    _criChance = Param(p, 5);
    _criDmgRate = Param(p, 6);
    _pieRate = Param(p, 7);
    ShowEffect(true);
}

void Buff_HellDescent::OnDamaged() {
    Character* host = _owner->pOwner();
    Status* status = host->pStatus();
    double d = static_cast<double>(_damage);
    const bool isCri = Rolls(_criChance - status->pCriResistant_Cal());
    // Applied before defence is subtracted, so a critical scales the raw damage and not what
    // defence leaves of it.
    if (isCri) d *= _criDmgRate;
    const auto def = static_cast<float>(status->pDef_Cal());
    const float rate = _dmgRate + MonsterRate(host, _norDmgRate, _bossDmgRate);
    // _pieRate is the share of defence ignored. With damage 1000, defence 400, pierce 0.25, rate
    // 0.5 and resistance 0.2: 1000 - 300 = 700, times 1.5 is 1050, times 0.8 is 840.
    d = (d - (static_cast<double>(def) - static_cast<double>(def) * _pieRate)) *
        static_cast<double>(rate + 1.0f) * (1.0 - static_cast<double>(status->pDmgResistant_Cal()));
    const int64_t amount = FinalAmount(d, host);
    // Held at 0 or more so that the broadcast never reports a negative share for a host already
    // below zero.
    const int64_t h = std::max<int64_t>(status->_hp, 0);
    status->_hp = engine::num::SaturatingSub(status->_hp.value(), amount);
    ObserverSystem::Handler::Broadcast(
        ObserverSystem::Msg::OnDamage(_casterUniqueKey, host, amount, std::min(amount, h)));
    ShowAmount(host, amount, isCri);
}
