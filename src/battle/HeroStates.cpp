/*
 * Runs a hero's behaviour as a set of states, from being spawned to fighting, reviving, retreating
 * or dying. Enter prepares the hero and passes it to Run or Idle; Idle and Move choose each frame
 * between an automatic skill, a default attack, walking and waiting, and Skill plays the chosen
 * attack and returns to Idle. States pass values to each other as untyped parameters, and share
 * the attack countdown kept on the hero and the skill countdown kept per side in HeroManager.
 * Longer actions run as coroutines that finish by asking for the next state, while Exit undoes or
 * completes what a state began, even when it is interrupted.
 */
#include "battle/HeroStates.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <limits>
#include <type_traits>

#include "battle/BattleManager.h"
#include "battle/Buff.h"
#include "battle/Buff_AB.h"
#include "battle/CharacterBuffs.h"
#include "battle/Hero.h"
#include "battle/HeroInfo.h"
#include "battle/HeroManager.h"
#include "battle/Map.h"
#include "battle/SortingLayers.h"
#include "battle/Status.h"
#include "core/EffectHelpers.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/base/Text.h"
#include "engine/frame/Time.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Skeleton.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "modes/infinity/InfinityData.h"
#include "progression/AbilityData.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/PVPData.h"
#include "relics/ABuff.h"
#include "relics/ABuff_Dash.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponBuffs.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponInfo_Ego.h"

using Table_Enums::EActive_On_Condition;
using Table_Enums::EBuffType;
using Table_Enums::ECharBoneType;
using Table_Enums::EJobType;

namespace {

// Reads an optional state parameter. std::any_cast matches the exact type only, so a double passed
// where a float is read yields the fallback, with no conversion and no warning. Whoever changes
// the state must pass precisely the type that the receiving Enter asks for.
template <class T>
T ParamAt(const FSMParams& parameters, size_t index, T fallback) {
    if (index >= parameters.size()) return fallback;
    if (const T* value = std::any_cast<T>(&parameters[index])) return *value;
    return fallback;
}

// The weapon's default attack row; key 0 is no row, and no table is loaded for it.
_106_skill::Values* AttackRowOf(const WeaponInfo* weapon) {
    const int32_t key = weapon ? weapon->GetAttSkillKey() : 0;
    return key != 0 ? _106_skill::GetItem(key) : nullptr;
}

void Warn(const std::string& text) {
    engine::log::Warning(text);
}

// The nearest-at-any-distance queries take this as "no limit".
constexpr float kAnyDistance = std::numeric_limits<float>::max();

void MoveX(Hero* hero, float dx) {
    engine::Vec3 pos = hero->pPos();
    pos.x += dx;
    hero->pPos(pos);
}

}  // namespace

// ---- Enter

void HeroState_Enter::OnInited() {
    _hero = GetComponent<Hero>();
}

// Parameter 1 chooses between running in and standing; parameter 0 is not read here. The change of
// state comes last because Idle and Move copy the active skill's row when they are entered, so
// InitActiveSkill must have set it by then.
void HeroState_Enter::Enter(const FSMParams& parameters) {
    const bool isRun = ParamAt<bool>(parameters, 1, false);
    _hero->gameObject()->SetLocalScale(engine::Vec3::one());
    _hero->pBuffs()->Clear();
    _hero->RefreshResource();
    _hero->LoadShadow("Shadow", {0, 0, 0});
    if (Status* status = _hero->pStatus()) {
        status->_hp = status->pHpMax_Cal();
        status->_mp = status->pMpMax_Cal();
    }
    if (_hero->pWeapon()) _hero->pBody(_hero->pWeapon()->GetBody());
    HeroInfo::RegisterTemplate();
    if (auto* bar = ResourceManager::Instance()->SpawnGbj(HeroInfo::kPath, _hero->gameObject(), true, 10)) {
        if (auto* info = bar->GetComponent<HeroInfo>()) {
            _hero->pHeroInfo(info);
            info->Init(_hero);
        }
    }
    InitActiveSkill();
    if (Map* map = Map::Instance()) map->AddToMap(_hero);
    pFsm()->ChangeState(isRun ? EHeroState::Run : EHeroState::Idle, true);
}

void HeroState_Enter::InitActiveSkill() {
    const auto& weapon = _hero->pWeapon();
    // Cleared first because a squire or a hero without a weapon skips the load and would otherwise
    // keep rows set earlier.
    _hero->pActiveSkillInfo(nullptr);
    _hero->pActiveLevelInfo(nullptr);
    if (weapon && weapon->GetJobType() != EJobType::Squire) _hero->LoadActiveSkill();
    // The range marker is shown only if the load above found an active skill; the cool time is set
    // up in either case.
    if (_hero->pActiveSkillInfo()) {
        if (auto* marker = _hero->ShowEffect(Hero::kSkillRangePath, ECharBoneType::Bottom, true)) {
            _hero->pEffectSkillRange(marker);
            Utils::SetSortingLayer(marker, SortingLayers::_skillRange, 0);
        }
    }
    _hero->InitCoolTime();
}

// ---- Changing

void HeroState_Changing::OnInited() {
    _hero = GetComponent<Hero>();
}

void HeroState_Changing::Enter(const FSMParams&) {
    _hero->PlayAnim(ECharacterAnimType::Freeze, true);
    StartRoutine(CoUpdate(), {.name = "HeroState_Changing.CoUpdate"});
}

engine::Routine HeroState_Changing::CoUpdate() {
    co_await engine::WaitForSeconds(kFreezeTime);
    // Buffs are asked after the wait, so a control effect that lands during the freeze leads to
    // ControlCC and not to Idle.
    pFsm()->ChangeState(_hero->pBuffs()->HasControlCC() ? EHeroState::ControlCC : EHeroState::Idle, true);
}

// ---- Idle and Move: the automatic choice

void HeroState_Fight::OnInited() {
    _hero = GetComponent<Hero>();
    _abilityData = &GameData::Instance().pAbilityData();
}

// These pointers are fetched on each entry and kept until the next one, so a changed weapon or
// active skill takes effect when Idle or Move is entered again.
void HeroState_Fight::Enter(const FSMParams&) {
    _heroManager = HeroManager::Instance();
    _map = Map::Instance();
    _skillInfo = AttackRowOf(_hero->pWeapon().get());
    _activeInfo = _hero->pActiveSkillInfo();
}

bool HeroState_Fight::IsAutoSkillAllowed() const {
    // Opponents always choose their skills; the player's side only with the option on.
    if (_hero->pTeam() == ETeamType::Enemy) return true;
    return _abilityData && _abilityData->GetIsGameAutoSkill();
}

float HeroState_Fight::SideCountdown() const {
    if (!_heroManager) return 1;  // no manager, no shared spacing: never ready
    return _hero->pTeam() == ETeamType::Enemy ? _heroManager->pAutoSkillRemainTime_Enemy()
                                              : _heroManager->pAutoSkillRemainTime_Ally();
}

bool HeroState_Fight::TryAutoSkill() {
    // The manager is asked again: a skill can change what the lane holds.
    const bool isEnemy = _hero->pTeam() == ETeamType::Enemy;
    // A refused skill leaves the side's countdown untouched, so another hero of that side may
    // still try. Only a skill that was really started sets it back to the maximum, which holds
    // back the automatic skills of the whole side. After true the callers return at once, as the
    // hero may already be in another state.
    if (!_hero->DoSkill(false)) return false;
    if (HeroManager* manager = HeroManager::Instance()) {
        if (isEnemy)
            manager->pAutoSkillRemainTime_Enemy(manager->pAutoSkillMaxTime());
        else
            manager->pAutoSkillRemainTime_Ally(manager->pAutoSkillMaxTime());
    }
    return true;
}

// Tells whether a standing hero of this side is below full HP. Empty slots and downed heroes are
// passed over, so a fallen hero alone does not set off an HpOn skill. The player's side counts the
// party and the co-op partners together.
bool HeroState_Fight::IsOwnSideHurt() const {
    if (!_heroManager) return false;
    auto hurt = [](const HeroManager::Heroes& heroes) {
        for (const auto& hero : heroes) {
            if (!hero || hero->IsDown() || !hero->pStatus()) continue;
            if (hero->pStatus()->pHpPercent() < 1.0f) return true;
        }
        return false;
    };
    if (_hero->pTeam() == ETeamType::Enemy) return hurt(_heroManager->pPVPEnemies());
    return hurt(_heroManager->pPlayers()) || hurt(_heroManager->pInfinityPartners());
}

// Handles the two conditions that need no enemy in range, which is why Idle and Move call it
// before they look for a target. For HpOn the cheaper question, whether anyone is hurt, comes
// first, and the skill is not attempted without it.
bool HeroState_Fight::TryHpOnOrCoolTime() {
    if (!IsAutoSkillAllowed() || SideCountdown() > 0 || !_activeInfo) return false;
    switch (_activeInfo->_active_on_condition) {
        case EActive_On_Condition::HpOn:
            return IsOwnSideHurt() && TryAutoSkill();
        case EActive_On_Condition::CoolTime:
            return TryAutoSkill();
        default:
            return false;
    }
}

// The counterpart for RangeOn skills. It does not measure distance itself: callers must already
// have found an enemy within AttRange.
bool HeroState_Fight::TryRangeOn() {
    if (!IsAutoSkillAllowed() || SideCountdown() > 0 || !_activeInfo) return false;
    if (_activeInfo->_active_on_condition != EActive_On_Condition::RangeOn) return false;
    return TryAutoSkill();
}

// The shorter of the hero's own range and the skill row's limit: 5 and 3 give 3. Both the status
// and the attack row must exist, so Tick checks them before calling.
float HeroState_Fight::AttRange() const {
    return std::min(_hero->pStatus()->pAttRange_Cal(), _skillInfo->_skill_range_max);
}

// The order sets the priority: skills that need no target, then RangeOn skills, then the default
// attack, then walking towards an enemy out of range. Without an attack row or a status the hero
// only stands.
void HeroState_Idle::Tick() {
    if (!_skillInfo || !_hero->pStatus()) {
        _hero->PlayAnim(ECharacterAnimType::Idle);
        return;
    }
    const float range = AttRange();
    if (TryHpOnOrCoolTime()) return;
    Character* target = _map ? _map->GetNearestEnemy(_hero, range) : nullptr;
    if (target) {
        if (TryRangeOn()) return;
        if (_hero->pAttRemainTime() < 0) {
            // The overshoot is carried into the next interval to keep the attack rhythm steady:
            // -0.02 with a cool time of 1.0 gives 0.98. After a long wait, -5 would give -4 and
            // allow a burst of attacks, so negative results become 0.
            float t = _hero->pAttRemainTime() + _hero->pStatus()->pAttSpeed_CoolTime();
            _hero->pAttRemainTime(t < 0 ? 0 : t);
            pFsm()->ChangeState(EHeroState::Skill, true, {_skillInfo->_key, 0});
            return;
        }
        _hero->PlayAnim(ECharacterAnimType::Idle);
        return;
    }
    // No enemy is within range, but the map still has one, so the hero goes to look for it.
    if (_map && _map->IsEnemy(_hero)) {
        pFsm()->ChangeState(EHeroState::Move, true);
        return;
    }
    _hero->PlayAnim(ECharacterAnimType::Idle);
}

// Walks until an enemy is in range, then uses a skill, attacks, or returns to Idle to wait for the
// attack countdown. Idle also takes over when there is nobody left to walk to.
void HeroState_Move::Tick() {
    if (!_map || !_map->IsEnemy(_hero) || !_skillInfo || !_hero->pStatus()) {
        pFsm()->ChangeState(EHeroState::Idle, true);
        return;
    }
    if (TryHpOnOrCoolTime()) return;
    const float range = AttRange();
    if (!_map->GetNearestEnemy(_hero, range)) {
        Character* enemy = _map->GetNearestEnemy_2(_hero, kAnyDistance);
        const int32_t dir = _hero->pDirection();
        engine::Vec3 pos = _hero->pPos();
        // Position after this frame's step, before the stop gap is applied: from x = 2.0 with
        // direction 1, speed 3 and a frame of 0.02 seconds it is 2.06. With direction -1 it is
        // 1.94, which is why the limit below uses min for one direction and max for the other.
        float x =
            pos.x + static_cast<float>(dir) * _hero->pStatus()->pMoveSpeed_Cal() * engine::Time::deltaTime();
        if (enemy) {
            // Never walk into the enemy: stop just short of its position.
            if (dir > 0)
                x = std::min(x, enemy->pPos().x - kStopGap);
            else
                x = std::max(x, enemy->pPos().x + kStopGap);
        }
        pos.x = x;
        _hero->pPos(pos);
        _hero->PlayAnim(ECharacterAnimType::Walk);
        return;
    }
    if (TryRangeOn()) return;
    if (_hero->pAttRemainTime() < 0) {
        // Sets the full cool time without Idle's carry-over: a countdown of -0.3 with a cool time
        // of 1.0 becomes 1.0 here, where Idle would make it 0.7.
        _hero->pAttRemainTime(_hero->pStatus()->pAttSpeed_CoolTime());
        pFsm()->ChangeState(EHeroState::Skill, true, {_skillInfo->_key, 0});
        return;
    }
    pFsm()->ChangeState(EHeroState::Idle, true);
}

// ---- Skill

void HeroState_Skill::OnInited() {
    _hero = GetComponent<Hero>();
}

// Works out the playback speed and the real length of a skill. A default attack that would outlast
// its swing time is sped up to fit: 1.2 seconds at scale 1 with a swing of 0.6 becomes scale 2 and
// 0.6 seconds. Shorter attacks are not slowed down, and active skills keep their own speed.
HeroState_Skill::Timing HeroState_Skill::TimingOf(float animationEnd, float scale, bool isDefaultAtt,
                                                  float attCoolTime) {
    Timing t;
    // Zero, negative, infinite and NaN scales all become 1, since the next line divides by this
    // value.
    t.timeScale = scale > 0 && std::isfinite(scale) ? scale : 1.0f;
    t.duration = animationEnd / t.timeScale;
    if (isDefaultAtt) {
        // The floor matters when the cool time is no longer than the margin: the difference would
        // then be zero or negative and unusable as a divisor.
        const float swing = std::max(attCoolTime - kSwingMargin, kMinSwing);
        if (t.duration > swing) {
            t.timeScale = t.timeScale * t.duration / swing;
            t.duration = swing;
        }
    }
    return t;
}

void HeroState_Skill::Enter(const FSMParams& parameters) {
    // Gives this entry its own number. CoTick holds a copy, so a coroutine from an earlier entry
    // notices the difference and stops before it fires hits for the new skill.
    ++_run;
    _map = Map::Instance();
    const int32_t key = ParamAt<int32_t>(parameters, 0, 0);
    const int32_t level = ParamAt<int32_t>(parameters, 1, 0);
    _skillInfo = _106_skill::GetItem(key);
    if (!_skillInfo) {
        Warn("_106_skill not found(key = " + std::to_string(key) + ")");
        pFsm()->ChangeState(EHeroState::Idle, true);
        return;
    }
    _levelInfo = TableManager::GetSkillLevel(key, level);
    if (!_levelInfo) {
        Warn("_107_skill_level not found(skillKey = " + std::to_string(key) +
             ", levelKey = " + std::to_string(level) + ")");
        pFsm()->ChangeState(EHeroState::Idle, true);
        return;
    }
    if (!_skillInfo->_sound.empty()) SoundManager::Instance()->PlaySFX(_skillInfo->_sound);
    const auto& weapon = _hero->pWeapon();
    // The skill counts as a default attack when its key is the weapon's attack key. Only then is
    // the range stored, because CoTick checks the range for default attacks alone.
    _isDefaultAtt = weapon && key == weapon->GetAttSkillKey();
    if (_isDefaultAtt && _hero->pStatus())
        _attRange = std::min(_hero->pStatus()->pAttRange_Cal(), _skillInfo->_skill_range_max);
    StartRoutine(CoTick(_run), {.name = "HeroState_Skill.CoTick"});
}

// Gives the pooled array back and forgets the animation entry. A skill that ends normally passes
// here twice, from CoTick and then from Exit; the count is reset so that the second call passes
// zero elements.
void HeroState_Skill::ReleaseEventTimes() {
    ArrayPool<float>::Release(_eventTimes, _eventCount);
    _eventCount = 0;
    _entry.reset();
}

void HeroState_Skill::Exit() {
    // Left early (a manual skill, a death, a control effect): the unfired hits are dropped.
    ReleaseEventTimes();
    HeroStateBase::Exit();
}

// One hit of the skill: observers are told first, then the battle receives the skill to apply.
// Either can change this hero's state, so CoTick checks that it is still current after each call.
void HeroState_Skill::OnAnimEvent() {
    ObserverSystem::Handler::Broadcast(
        ObserverSystem::Msg::OnHeroSkill(_hero->pUniqueKey(), _isDefaultAtt, _skillInfo, _levelInfo));
    if (BattleManager* battle = BattleManager::Instance())
        battle->AddSkillInfo(_hero, _skillInfo, _levelInfo, _isDefaultAtt);
}

// Plays the effect and the animation and fires one hit per animation event. The run number is
// taken by value, so it stays that of the entry which started this coroutine.
engine::Routine HeroState_Skill::CoTick(uint32_t run) {
    if (!engine::text::Trim(_skillInfo->_effect).empty()) {
        if (auto* effect = _hero->ShowEffect(_skillInfo->_effect, ECharBoneType::Bottom, false))
            if (auto* flip = effect->GetComponent<EffectSkill>()) {
                if (_hero->pDirection() < 1)
                    flip->FlipX();
                else
                    flip->ResetFlip();
            }
    }
    _entry = _hero->PlayAnim(ECharacterAnimType::Skill, true, _skillInfo->_animation);
    if (!_entry) {
        Warn("skill anim not found(name = " + _skillInfo->_animation + ")");
        pFsm()->ChangeState(EHeroState::Idle, true);
        co_return;
    }
    // The attack speed is read once, so a buff gained during the swing affects the next attack and
    // not this one.
    const float coolTime = _hero->pStatus() ? _hero->pStatus()->pAttSpeed_CoolTime() : 0.0f;
    const Timing timing = TimingOf(_entry->animationEnd(), _entry->timeScale(), _isDefaultAtt, coolTime);
    _entry->SetTimeScale(timing.timeScale);
    const auto& events = _entry->animation().events;
    _eventCount = events.size();
    _eventTimes = ArrayPool<float>::ClaimWithExactLength(_eventCount);
    // Event times are stored in animation time and divided by the speed to get real seconds: an
    // event at 0.6 played at scale 2 fires at 0.3.
    for (size_t i = 0; i < _eventCount; ++i) _eventTimes[i] = events[i].time / timing.timeScale;

    size_t fired = 0;
    bool cancellable = _isDefaultAtt;
    float elapsed = 0;
    while (elapsed < timing.duration) {
        // At most one event fires per frame, so two events with the same time land on successive
        // frames.
        if (fired < _eventCount && elapsed >= _eventTimes[fired]) {
            OnAnimEvent();
            // Going on after the state was left would read event times that Exit has already
            // released.
            if (run != _run || !isActiveAndEnabled()) co_return;  // the hit changed the hero's state
            ++fired;
            // From the first hit on, the swing plays to its end even if no enemy remains in range.
            cancellable = false;
        }
        if (cancellable && (!_map || !_map->GetNearestEnemy(_hero, _attRange))) {
            _hero->pAttRemainTime(0);
            break;
        }
        co_await engine::NextFrame();
        if (run != _run) co_return;
        elapsed += engine::Time::deltaTime();
    }
    // Events the loop did not get to are fired here together, for example when one long frame
    // passes both the last event and the end of the animation.
    while (fired < _eventCount) {
        OnAnimEvent();
        if (run != _run || !isActiveAndEnabled()) co_return;
        ++fired;
    }
    ReleaseEventTimes();
    pFsm()->ChangeState(EHeroState::Idle, true);
}

// ---- ControlCC

void HeroState_ControlCC::OnInited() {
    _hero = GetComponent<Hero>();
    _buffs = _hero->pBuffs();
}

void HeroState_ControlCC::Enter(const FSMParams&) {
    // The effect may already be gone when this state is entered, in which case there is nothing to
    // wait for.
    if (!_buffs->HasControlCC()) {
        pFsm()->ChangeState(EHeroState::Idle, true);
        return;
    }
    StartRoutine(CoUpdate(), {.name = "HeroState_ControlCC.CoUpdate"});
}

// Checks the buffs every frame instead of timing the effect, so extended, overlapping or removed
// effects need no extra handling. Only Stun puts the hero in the frozen pose; other control
// effects leave the animation as it is.
engine::Routine HeroState_ControlCC::CoUpdate() {
    for (;;) {
        if (!_buffs->HasControlCC()) {
            pFsm()->ChangeState(EHeroState::Idle, true);
            co_return;
        }
        if (_buffs->HasBuff(EBuffType::Stun)) _hero->PlayAnim(ECharacterAnimType::Freeze);
        co_await engine::NextFrame();
    }
}

void HeroState_ControlCC::Exit() {
    // Slows and freezes may have changed the playback speed.
    if (auto* animator = _hero->pAnimator()) animator->SetTimeScale(1.0f);
    HeroStateBase::Exit();
}

// ---- Escape

void HeroState_Escape::OnInited() {
    _hero = GetComponent<Hero>();
}

// Shrinks the hero to nothing in half a second while a vertical move runs for a full second.
// Nothing here moves on to another state. HeroState_Enter sets the scale back to one, without
// which a reused hero would stay invisible.
void HeroState_Escape::Enter(const FSMParams&) {
    _hero->ShowEffect("Sample/HeroEscape", ECharBoneType::None, false);
    engine::SceneObject* body = _hero->gameObject();
    engine::tween::Scale(body, 0.0f, 0.5f).SetEase(engine::tween::Ease::InElastic).SetUpdate(true);
    engine::tween::LocalMoveY(body, 0.05f, 1.0f).SetEase(engine::tween::Ease::InElastic).SetUpdate(true);
}

// ---- Die

void HeroState_Die::OnInited() {
    _hero = GetComponent<Hero>();
}

// Parameter 0 asks for the death sound and parameter 1 allows a revival; without parameters the
// hero dies silently and may revive.
void HeroState_Die::Enter(const FSMParams& parameters) {
    const bool isDieSound = ParamAt<bool>(parameters, 0, false);
    const bool isCheckRevive = ParamAt<bool>(parameters, 1, true);
    _hero->StopChildParticles();
    if (isDieSound && _hero->pWeapon()) {
        const std::string sound = _hero->pWeapon()->GetDieSound();
        if (!sound.empty()) SoundManager::Instance()->PlaySFX(sound);
    }
    _hero->PlayAnim(ECharacterAnimType::Die, true);
    // Must come before the two steps below: the revival is itself a buff and would be lost by
    // clearing, and a hero who revives is not announced as dead.
    if (isCheckRevive && TryRevive()) return;
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnCharacterDie(_hero));
    _hero->pBuffs()->Clear();
}

namespace {

// Starts a revival if the hero carries the buff and its camp's permission for this kind is still
// there. The permission is shared by the camp and is used up before the state changes, so a second
// hero with the same buff finds it taken.
template <class TRevival>
bool Revive(Hero* hero, FSMSystem<EHeroState>* fsm, EBuffType kind) {
    const auto* buff = dynamic_cast<const TRevival*>(hero->pBuffs()->GetBuff(kind));
    const ECampType camp = hero->GetCampType();
    if (!buff || !TRevival::GetIsAbleToRevive(camp)) return false;
    TRevival::SetIsAbleToRevive(camp, false);
    const float share = buff->GetHpPercent();
    // Copied into a std::string because HeroState_Revive reads exactly a float and a std::string.
    // Any other type would silently become 0 HP or no effect.
    const std::string effect =
        buff->pTableInfo() ? std::string(buff->pTableInfo()->_eff_world) : std::string();
    fsm->ChangeState(EHeroState::Revive, true, {share, effect});
    return true;
}

}  // namespace

// The job decides which revival buff is looked for, so a buff meant for another job has no effect
// here.
bool HeroState_Die::TryRevive() {
    switch (_hero->pJobType()) {
        case EJobType::Tank:
            return Revive<Buff_AB_Revival_Tank>(_hero, pFsm(), EBuffType::Weapon_Ability_Revival_Tank);
        case EJobType::Knight:
            return Revive<Buff_AB_Revival_Knight>(_hero, pFsm(), EBuffType::Weapon_Ability_Revival_Knight);
        case EJobType::Wizard:
            return Revive<Buff_AB_Revival_Magic>(_hero, pFsm(), EBuffType::Weapon_Ability_Revival_Magic);
        case EJobType::Cleric:
            return Revive<Buff_AB_Revival_Priest>(_hero, pFsm(), EBuffType::Weapon_Ability_Revival_Priest);
        default:
            return false;  // a squire has no revival
    }
}

// ---- Revive

void HeroState_Revive::OnInited() {
    _hero = GetComponent<Hero>();
}

void HeroState_Revive::Enter(const FSMParams& parameters) {
    const float share = ParamAt<float>(parameters, 0, 0.0f);
    _effect = ParamAt<std::string>(parameters, 1, std::string());
    const Status* status = _hero->pStatus();
    // Multiplied as double because a float cannot hold large HP values exactly. The fraction is
    // dropped afterwards: a share of 0.5 of 1001 HP gives 500.
    const double hp = status ? static_cast<double>(share) * static_cast<double>(status->pHpMax_Cal()) : 0.0;
    _hp = engine::num::TruncToInt64(hp);
    StartRoutine(CoUpdate(), {.name = "HeroState_Revive.CoUpdate"});
}

// Shows the revival but does not touch the HP; leaving for Idle runs Exit, which adds it.
engine::Routine HeroState_Revive::CoUpdate() {
    co_await engine::WaitForSeconds(kDelay);
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::Revival);
    _hero->ShowEffect(_effect, ECharBoneType::None, false);
    pFsm()->ChangeState(EHeroState::Idle, true);
}

void HeroState_Revive::Exit() {
    // Also when a mode interrupts the revival: the HP is given back all the same.
    if (Status* status = _hero->pStatus()) {
        // The saturating add prevents overflow, and the next line caps the sum at the maximum: 800
        // plus 500 with a maximum of 1001 gives 1001.
        status->_hp = engine::num::SaturatingAdd(status->_hp.value(), _hp);
        status->_hp = std::min(status->_hp.value(), status->pHpMax_Cal());
    }
    // Reset so that the same HP cannot be added a second time.
    _hp = 0;
    HeroStateBase::Exit();
}

// ---- dust

void HeroRunningDust::Show(Hero* hero) {
    // Dust that is already showing is kept, so repeated calls do not pile up effects.
    if (_effect_running_dust) return;
    _effect_running_dust = ResourceManager::Instance()->SpawnGbj(kPath, hero->gameObject(), true, 6);
}

void HeroRunningDust::Hide() {
    engine::SceneObject* dust = _effect_running_dust.Get();
    // The reference is dropped before the object is put away, so a Show right after this spawns
    // new dust and does not mistake the fading one for its own. Calling Hide without dust does
    // nothing.
    _effect_running_dust.Reset();
    if (!dust) return;
    for (auto* particle : dust->GetComponentsInChildren<engine::ParticleSystem>(true)) particle->Stop(true);
    ResourceManager::Instance()->DespawnGbj(dust, 2.0f);
}

// ---- Run

void HeroState_Run::OnInited() {
    _hero = GetComponent<Hero>();
    _gameData = &GameData::Instance();
    _weaponData = &_gameData->pWeaponData();
    _infinityData = &_gameData->pInfinityData();
    _pvpData = &_gameData->pPVPData();
}

// Adds up the dash buffs of all weapons that count for this hero, on top of a base of 1: rates of
// 0.2 and 0.3 give 1.5. Enter multiplies the base running time by it, so dash buffs lengthen the
// run and leave its speed alone.
float HeroState_Run::GetDashRate() const {
    float rate = 1.0f;
    auto add = [&rate](const WeaponInfo* weapon) {
        if (!weapon) return;
        for (const auto& abuff : weapon->pBuffs().pAbuffs()) {
            if (!abuff || !abuff->pTableInfo()) continue;
            if (abuff->pTableInfo()->_type != EBuffType::Weapon_Ability_Dash) continue;
            if (const auto* dash = dynamic_cast<const ABuff_Dash*>(abuff.get())) rate += dash->GetDashRate();
        }
    };
    auto addEquipped = [&] {
        for (const auto& slot : _weaponData->pEquips()) add(slot.pWeapon().get());
    };
    auto addOther = [&](const OtherPlayerInfo* other) {
        if (!other) return;
        for (const auto& weapon : other->pWeapons()) add(weapon.get());
    };
    const bool isEnemy = _hero->pTeam() == ETeamType::Enemy;
    // In Infinity the partner's and the player's weapons both count, so the two parties run
    // equally long. In the two PVP modes each side uses only its own weapons.
    switch (_gameData->pContentType()) {
        case EContentType::Infinity:
            addOther(_infinityData->pPartner().get());
            addEquipped();
            break;
        case EContentType::PVP_NormalLeague:
            if (isEnemy)
                addOther(_pvpData->pNorInfo().pEnemy().get());
            else
                addEquipped();
            break;
        case EContentType::PVP_KnockoutStage:
            if (isEnemy)
                addOther(&_gameData->_knockout_stage_competitor);
            else
                addEquipped();
            break;
        default:
            addEquipped();
            break;
    }
    return rate;
}

void HeroState_Run::Enter(const FSMParams&) {
    _map = Map::Instance();
    _skillInfo = AttackRowOf(_hero->pWeapon().get());
    _dust.Show(_hero);
    _hero->PlayAnim(ECharacterAnimType::Run, true);
    _maxTime = GetDashRate() * kBaseTime;
    StartRoutine(CoTick(), {.name = "HeroState_Run.CoTick"});
}

engine::Routine HeroState_Run::CoTick() {
    // Waiting a frame keeps the checks, and a possible change to Idle, out of Enter.
    co_await engine::NextFrame();
    float elapsed = 0;
    for (;;) {
        // Ends the run when time is up, no enemy is left or the weapon has no attack row. The map
        // is tested before it is used, as it may be null.
        if (elapsed >= _maxTime || !_map || !_map->IsEnemy(_hero) || !_skillInfo) {
            pFsm()->ChangeState(EHeroState::Idle, true);
            co_return;
        }
        Character* enemy = _map->GetNearestEnemy(_hero, kAnyDistance);
        // Only the distance along x counts, and an enemy on either side stops the run.
        if (enemy && std::fabs(enemy->pPos().x - _hero->pPos().x) < kStopDistance) {
            pFsm()->ChangeState(EHeroState::Idle, true);
            co_return;
        }
        const float dt = engine::Time::deltaTime();
        MoveX(_hero, dt * static_cast<float>(_hero->pDirection()) * kSpeed);
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
}

void HeroState_Run::Exit() {
    _dust.Hide();
    HeroStateBase::Exit();
}

// ---- Forward and Retreat

void HeroState_Forward::OnInited() {
    _hero = GetComponent<Hero>();
}

// Walks on without looking for enemies or ending by itself; another part of the game has to change
// the state. Without a status the speed is 0 and the hero walks on the spot.
void HeroState_Forward::Tick() {
    const Status* status = _hero->pStatus();
    const float speed = status ? status->pMoveSpeed_Cal() : 0.0f;
    MoveX(_hero, static_cast<float>(_hero->pDirection()) * speed * engine::Time::deltaTime());
    _hero->PlayAnim(ECharacterAnimType::Walk);
}

void HeroState_Retreat::OnInited() {
    _hero = GetComponent<Hero>();
}

void HeroState_Retreat::Enter(const FSMParams&) {
    _dust.Show(_hero);
    _hero->PlayAnim(ECharacterAnimType::Run, true);
    // Tick moves along the hero's direction, so this is what makes the retreat go towards smaller
    // x, at the same speed as Run.
    _hero->SetDirection(-1);
}

void HeroState_Retreat::Tick() {
    MoveX(_hero, engine::Time::deltaTime() * static_cast<float>(_hero->pDirection()) * HeroState_Run::kSpeed);
}

void HeroState_Retreat::Exit() {
    _dust.Hide();
    HeroStateBase::Exit();
}
