/*
 * Implements the weapon abilities as buffs that wait for a trigger and then help their hero or
 * camp, or strike the other team. Some listen for battle messages (a skill used, damage dealt, a
 * death), others compare the hero's hp or mp with a threshold in Tick. Attack speed changes go
 * straight into the shared stat block, so each buff remembers what it added and subtracts the same
 * on removal. Sacrifice and bomb also share one flag per camp, which bars a second use by anyone
 * in that camp while it is down. Listening kinds register in their constructor and must unregister
 * in OnRemoved.
 */
#include "battle/Buff_AB.h"

#include <algorithm>

#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "battle/Map.h"
#include "battle/Status.h"
#include "core/ArrayPool.h"
#include "core/SoundManager.h"
#include "engine/base/Num.h"
#include "engine/base/Text.h"
#include "engine/frame/Time.h"
#include "engine/media/Animator.h"
#include "engine/scene/SceneObject.h"

using ObserverSystem::EType;
using ObserverSystem::Handler;
using Table_Enums::EBuffType;

namespace {

void PlayAbilitySfx(SoundManager::ESFX sfx) {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(sfx, 0, 1, 1, false);
}

// Null when the buff sits on a fighter that is not a Hero, so callers check the result before
// using it.
Hero* HeroOf(const CharacterBuffs* owner) {
    return dynamic_cast<Hero*>(owner->pOwner());
}

// The camp's heroes standing on the lane and alive.
template <class F>
void ForLivingHeroes(ECampType camp, F&& f) {
    // Does nothing when there is no manager or no list for the camp. The loop walks the list
    // itself and not a copy, so f should not add or remove heroes.
    auto* manager = HeroManager::Instance();
    auto* heroes = manager ? manager->GetHeros(camp) : nullptr;
    if (!heroes) return;
    for (auto& ref : *heroes) {
        Hero* hero = ref.Get();
        if (hero && hero->pIsSpawned() && !hero->IsDied()) f(hero);
    }
}

// The attack countdown shortened by the share of one attack that the new speed saves.
void ShortenAttackCountdown(Character* character, const Status* status, float attSpeedRate) {
    // With a cool time of 2 s and a rate of 0.1, a countdown at 1.5 s drops by 0.2 to 1.3 s. It
    // stops at 0, so an almost finished countdown does not go negative.
    float remain = character->pAttRemainTime() - status->pAttSpeed_CoolTime() * attSpeedRate;
    if (remain < 0) remain = 0;
    character->pAttRemainTime(remain);
}

// An effect of the row where the hero stands, left to play out on its own.
engine::SceneObject* ShowWorldEffectOnce(Character* character, const _109_Buff::Values* row) {
    // A blank name in the row gives null, and so may ShowEffect, so a caller that goes on to use
    // the effect has to check it.
    if (engine::text::Trim(row->_eff_world).empty()) return nullptr;
    return character->ShowEffect(row->_eff_world, row->_eff_world_pos, false);
}

// The row's local effect placed on the character, not following it and not kept.
void ShowLocalEffectOnce(Character* character, const _109_Buff::Values* row) {
    if (engine::text::Trim(row->_eff_local).empty()) return;
    character->ShowEffect(row->_eff_local, row->_eff_local_pos, false);
}

}  // namespace

// ---- attack-on

Buff_AB_AttOn::Buff_AB_AttOn(std::span<const float> parameters, CharacterBuffs* owner,
                             int32_t casterUniqueKey)
    : Buff(EBuffType::Weapon_Ability_AttOn, owner, casterUniqueKey) {
    Handler::RegListner(this, EType::OnHeroSkill);
    _attSpeedRate = Param(parameters, 0);
    // The stack limit arrives as a float and is rounded, so 2.9999 still means 3.
    _overlabMax = engine::num::RoundToInt32(Param(parameters, 1));
}

void Buff_AB_AttOn::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (const auto* skill = msg.As<ObserverSystem::Msg::OnHeroSkill>()) OnHeroSkill(*skill);
}

void Buff_AB_AttOn::OnHeroSkill(const ObserverSystem::Msg::OnHeroSkill& msg) {
    // Only the owner's own default attacks build stacks; other skills and other heroes' attacks
    // are ignored.
    if (msg._casterUniqueKey == _owner->pOwner()->pUniqueKey() && msg._isDefaultAtt) AddStack();
}

void Buff_AB_AttOn::AddStack() {
    // A limit of 0, which is also what a missing parameter reads as, means no stack is ever added.
    if (_overlabCount >= _overlabMax) return;
    _status->pAttSpeedRate(_status->pAttSpeedRate() + _attSpeedRate);
    ShortenAttackCountdown(_owner->pOwner(), _status, _attSpeedRate);
    // Keeps the sum of all stacks so that Apply and CancelApply can move it in one step: three
    // stacks of 0.1 are put back or taken off as 0.3.
    _appliedAttSpeedRate += _attSpeedRate;
    _overlabCount += 1;
}

void Buff_AB_AttOn::Apply() {
    _status->pAttSpeedRate(_status->pAttSpeedRate() + _appliedAttSpeedRate);
}

void Buff_AB_AttOn::CancelApply() {
    _status->pAttSpeedRate(_status->pAttSpeedRate() - _appliedAttSpeedRate);
}

void Buff_AB_AttOn::OnRemoved() {
    Handler::RemoveListner(this);
    // The stacks have to leave the stat block here, or the hero would keep the speed after the
    // buff is gone.
    CancelApply();
    Buff::OnRemoved();
}

// ---- violent force

Buff_AB_ViolentForce::Buff_AB_ViolentForce(std::span<const float> parameters, CharacterBuffs* owner,
                                           int32_t casterUniqueKey)
    : Buff(EBuffType::Weapon_Ability_ViolentForce, owner, casterUniqueKey) {
    Handler::RegListner(this, EType::OnDamage);
    _attSpeedRate = Param(parameters, 0);
    _duration = Param(parameters, 1);
}

void Buff_AB_ViolentForce::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (const auto* damage = msg.As<ObserverSystem::Msg::OnDamage>()) OnDamage(*damage);
}

void Buff_AB_ViolentForce::OnDamage(const ObserverSystem::Msg::OnDamage& msg) {
    // Counts as a kill when the target is already dead as the message arrives, so the sender has
    // to apply the damage before it broadcasts.
    if (msg._casterUniqueKey != _owner->pOwner()->pUniqueKey() || !msg._target || !msg._target->IsDied())
        return;
    _remainTime = _duration;  // every kill restarts the time
    // A kill while the boost is running only renews the time; the rate is not added twice.
    if (_isApplied) return;
    PlayAbilitySfx(SoundManager::ESFX::Ability_active);
    // Set before Apply, which does nothing while the flag is down.
    _isApplied = true;
    Apply();
    ShortenAttackCountdown(_owner->pOwner(), _status, _attSpeedRate);
}

void Buff_AB_ViolentForce::Apply() {
    if (_isApplied) _status->pAttSpeedRate(_status->pAttSpeedRate() + _attSpeedRate);
}

void Buff_AB_ViolentForce::CancelApply() {
    if (_isApplied) _status->pAttSpeedRate(_status->pAttSpeedRate() - _attSpeedRate);
}

// Returns false even when the boost runs out, so the buff stays on the hero and waits for the next
// kill. The base version would end it on the first frame, as the time starts at 0.
bool Buff_AB_ViolentForce::Tick() {
    if (!_isApplied) return false;
    _remainTime -= engine::Time::deltaTime();
    if (_remainTime < 0) {
        // Has to come before the flag is cleared, because CancelApply only subtracts while it is
        // set.
        CancelApply();
        _isApplied = false;
    }
    return false;
}

void Buff_AB_ViolentForce::OnRemoved() {
    Handler::RemoveListner(this);
    // Subtracts only if a boost is still running; one that ran out was already taken back in Tick.
    CancelApply();
    _isApplied = false;
    Buff::OnRemoved();
}

// ---- passive kinds

Buff_AB_Double_Att::Buff_AB_Double_Att(std::span<const float> parameters, CharacterBuffs* owner,
                                       int32_t casterUniqueKey)
    : Buff(EBuffType::Weapon_Ability_Double_Att, owner, casterUniqueKey), _chance(Param(parameters, 0)) {}

// The chance is kept as given, while the target count is rounded to a whole number.
Buff_AB_Multi_Att::Buff_AB_Multi_Att(std::span<const float> parameters, CharacterBuffs* owner,
                                     int32_t casterUniqueKey)
    : Buff(EBuffType::Weapon_Ability_Multi_Att, owner, casterUniqueKey),
      _chance(Param(parameters, 0)),
      _targetCount(engine::num::RoundToInt32(Param(parameters, 1))) {}

Buff_AB_Smash::Buff_AB_Smash(std::span<const float> parameters, CharacterBuffs* owner,
                             int32_t casterUniqueKey)
    : Buff(EBuffType::Weapon_Ability_Smash, owner, casterUniqueKey), _attRate(Param(parameters, 0)) {}

// ---- refills

Buff_AB_Hp_Refill::Buff_AB_Hp_Refill(std::span<const float> parameters, CharacterBuffs* owner,
                                     int32_t casterUniqueKey)
    : Buff(EBuffType::Weapon_Ability_Hp_Refill, owner, casterUniqueKey),
      _hpCondition(Param(parameters, 0)),
      _hpAddRate(Param(parameters, 1)) {}

// Polls the hp each frame until the refill has fired, and never reports an end, so the spent buff
// stays on the hero.
bool Buff_AB_Hp_Refill::Tick() {
    if (!_isApplied && _status->pHpPercent() < _hpCondition) Refill();
    return false;
}

void Buff_AB_Hp_Refill::Refill() {
    if (_isApplied) return;
    PlayAbilitySfx(SoundManager::ESFX::Refill);
    ShowLocalEffectOnce(_owner->pOwner(), _tableInfo);
    const int64_t max = _status->pHpMax_Cal();
    // The share is of the maximum, not of the missing hp, and fractions are cut: 999 at a rate of
    // 0.25 adds 249.
    const int64_t add = engine::num::TruncToInt64(static_cast<double>(max) * _hpAddRate);
    // The addition saturates and is then capped at the maximum, so neither an overflow nor a large
    // rate can push the hp past full.
    _status->_hp = std::min(engine::num::SaturatingAdd(_status->_hp.value(), add), max);
    _isApplied = true;
}

Buff_AB_Mp_Refill::Buff_AB_Mp_Refill(std::span<const float> parameters, CharacterBuffs* owner,
                                     int32_t casterUniqueKey)
    : Buff(EBuffType::Weapon_Ability_Mp_Refill, owner, casterUniqueKey),
      _mpCondition(Param(parameters, 0)),
      _addMp(engine::num::RoundToInt32(Param(parameters, 1))) {}

bool Buff_AB_Mp_Refill::Tick() {
    if (!_isApplied && _status->pMpPercent() < _mpCondition) Refill();
    return false;
}

void Buff_AB_Mp_Refill::Refill() {
    if (_isApplied) return;
    PlayAbilitySfx(SoundManager::ESFX::Refill);
    ShowLocalEffectOnce(_owner->pOwner(), _tableInfo);
    const int64_t max = _status->pMpMax_Cal();
    // Unlike the hp refill this adds a flat amount, widened to 64 bits for the sum and capped at
    // the maximum.
    _status->pMp(std::min(engine::num::SaturatingAdd(_status->pMp(), static_cast<int64_t>(_addMp)), max));
    _isApplied = true;
}

// ---- struggle

Buff_AB_Struggle::Buff_AB_Struggle(std::span<const float> parameters, CharacterBuffs* owner,
                                   int32_t casterUniqueKey)
    : Buff(EBuffType::Weapon_Ability_Struggle, owner, casterUniqueKey),
      _attRate(Param(parameters, 0)),
      _hpPercent(Param(parameters, 1)) {
    Handler::RegListner(this, EType::OnCharacterDie);
}

bool Buff_AB_Struggle::Tick() {
    // Covers the hero who drops below the threshold and lives; a blow that kills from above it is
    // caught by the death message in OnEvent.
    if (!_isApplied && _status->pHpPercent() < _hpPercent) Fire();
    return false;
}

void Buff_AB_Struggle::OnEvent(const ObserverSystem::Msg::Base& msg) {
    const auto* die = msg.As<ObserverSystem::Msg::OnCharacterDie>();
    if (die && die->_character == _owner->pOwner()) Fire();
}

void Buff_AB_Struggle::Fire() {
    if (_isApplied) return;
    // Raised before any buff is handed out, so the low-hp check and the death message cannot both
    // pay out, even if adding a buff sets off further events.
    _isApplied = true;
    Hero* hero = HeroOf(_owner);
    if (!hero) return;
    const int32_t key = hero->pUniqueKey();
    const float rate = _attRate;
    ForLivingHeroes(hero->GetCampType(), [key, rate](Hero* each) {
        PooledArray<float> p(5);
        // All five slots are zeroed before the rate goes into the first, so the receiving buff
        // reads 0 for the other four and no leftovers of the pooled array.
        std::fill(p.span().begin(), p.span().end(), 0.0f);
        p[0] = rate;
        each->pBuffs()->Add(key, EBuffType::Buff_AttRateFromStruggle, p.span(), 0);
    });
}

void Buff_AB_Struggle::OnRemoved() {
    Handler::RemoveListner(this);
    Buff::OnRemoved();
}

// ---- sacrifice

buff_flags::CampFlags& Buff_AB_Sacrifice::_isAbleToSacrifice() {
    // One set of flags for all buffs of this kind, indexed by camp. The static reference makes
    // buff_flags::Make run once, on the first call.
    static buff_flags::CampFlags flags{};
    static buff_flags::CampFlags& made = buff_flags::Make(flags, "Buff_AB_Sacrifice");
    return made;
}

Buff_AB_Sacrifice::Buff_AB_Sacrifice(std::span<const float> parameters, CharacterBuffs* owner,
                                     int32_t casterUniqueKey)
    : Buff(EBuffType::Weapon_Ability_Sacrifice, owner, casterUniqueKey), _immortalTime(Param(parameters, 0)) {
    Handler::RegListner(this, EType::OnCharacterDie);
}

void Buff_AB_Sacrifice::OnEvent(const ObserverSystem::Msg::Base& msg) {
    const auto* die = msg.As<ObserverSystem::Msg::OnCharacterDie>();
    Hero* hero = HeroOf(_owner);
    // Each hero's buff hears every death, so it has to pick out its own hero's.
    if (!die || !hero || die->_character != hero) return;
    const ECampType camp = hero->GetCampType();
    // The camp is checked before it is used as an index.
    if (!buff_flags::IsCamp(camp) || !_isAbleToSacrifice()[static_cast<std::size_t>(camp)]) return;
    PlayAbilitySfx(SoundManager::ESFX::Sacrifice);
    if (auto* effect = ShowWorldEffectOnce(hero, _tableInfo))
        if (auto* animator = effect->GetComponentInChildren<engine::Animator>(true);
            animator && !animator->currentState().empty())
            animator->Play(animator->currentState(), 0);
    const float time = _immortalTime;
    ForLivingHeroes(camp, [hero, time](Hero* each) {
        // The dying hero is left out explicitly, so the gift does not depend on whether it already
        // counts as dead.
        if (each == hero) return;
        PooledArray<float> p(1);
        p[0] = time;
        each->pBuffs()->Add(0, EBuffType::Buff_Immortal, p.span(), 0);
    });
    // The camp's use is spent even if no other hero was alive to receive the immortality.
    _isAbleToSacrifice()[static_cast<std::size_t>(camp)] = false;
}

void Buff_AB_Sacrifice::OnRemoved() {
    Handler::RemoveListner(this);
    Buff::OnRemoved();
}

// ---- bomb

buff_flags::CampFlags& Buff_AB_Bomb::_isAbleToBomb() {
    // Kept apart from the sacrifice flags, so a camp can use each of the two abilities.
    static buff_flags::CampFlags flags{};
    static buff_flags::CampFlags& made = buff_flags::Make(flags, "Buff_AB_Bomb");
    return made;
}

Buff_AB_Bomb::Buff_AB_Bomb(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey)
    : Buff(EBuffType::Weapon_Ability_Bomb, owner, casterUniqueKey), _targetHpPercent(Param(parameters, 0)) {
    Handler::RegListner(this, EType::OnCharacterDie);
}

void Buff_AB_Bomb::OnEvent(const ObserverSystem::Msg::Base& msg) {
    const auto* die = msg.As<ObserverSystem::Msg::OnCharacterDie>();
    Hero* hero = HeroOf(_owner);
    if (!die || !hero || die->_character != hero) return;
    const ECampType camp = hero->GetCampType();
    if (!buff_flags::IsCamp(camp) || !_isAbleToBomb()[static_cast<std::size_t>(camp)]) return;
    PlayAbilitySfx(SoundManager::ESFX::Bomb);
    ShowWorldEffectOnce(hero, _tableInfo);
    // Passing true keeps these effects with the buff, so they last until OnRemoved despawns them.
    ShowEffect(true);
    if (Map* map = Map::Instance()) {
        const ETeamType other = hero->pTeam() == ETeamType::Alliance ? ETeamType::Enemy : ETeamType::Alliance;
        // A list made for this call: deaths during the loop do not disturb it.
        const auto targets = map->GetCharacters(other, Table_Enums::EJobType::None);
        for (Character* target : targets) {
            Status* status = target->pStatus();
            if (!status) continue;
            // The percentage is taken of the hp the target has left, not of its maximum: at half
            // of 1000 hp, a rate of 0.2 gives a share of 0.1 and 100 damage.
            const float share = status->pHpPercent() * _targetHpPercent;
            int64_t amount = engine::num::TruncToInt64(static_cast<double>(share) *
                                                       static_cast<double>(status->pHpMax_Cal()));
            // Tiny shares truncate to 0, so the bomb deals at least 1.
            if (amount <= 0) amount = 1;
            // Read before Damage changes it, because the message reports both the full amount and
            // the part that took real hp: 100 damage on 30 hp reports 100 and 30.
            const int64_t h0 = status->_hp;
            target->Damage(amount);
            target->ShowText(IngameText::EType::Enemy, amount, Table_Enums::ECharBoneType::Head_Top);
            // Sent under the dead hero's key, so listeners credit the bomb's damage and kills to
            // that hero.
            Handler::Broadcast(
                ObserverSystem::Msg::OnDamage(hero->pUniqueKey(), target, amount, std::min(amount, h0)));
        }
    }
    _isAbleToBomb()[static_cast<std::size_t>(camp)] = false;
}

void Buff_AB_Bomb::OnRemoved() {
    Handler::RemoveListner(this);
    Buff::OnRemoved();
}
