/*
 * Runs a monster's life as states of one machine, from arrival to despawn. Enter sets up status,
 * art, shadow and bar, waits, then hands fighters to Idle and resting kinds to Nothing. Idle and
 * Move choose between standing, walking and attacking, and both start attacks through TrySkill;
 * Skill times its hits by the animation's events and goes back to Idle. ControlCC holds the
 * monster while a control buff lasts, and Die drops the rewards, plays the ending and despawns.
 * Timed parts are routines that suspend, so what they read may have changed when they resume.
 */
#include "battle/MonsterStates.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <limits>

#include "app/Layers.h"
#include "battle/BattleManager.h"
#include "battle/CharacterBuffs.h"
#include "battle/DropItemManager.h"
#include "battle/Map.h"
#include "battle/Monster.h"
#include "battle/MonsterArt.h"
#include "battle/MonsterInfo.h"
#include "battle/SortingLayers.h"
#include "battle/Status.h"
#include "core/EffectHelpers.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/TimeScaler.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/frame/Time.h"
#include "engine/media/Skeleton.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "state/GameData.h"
#include "tables/TableManager.h"

using Table_Enums::EBuffType;
using Table_Enums::ECharBoneType;

namespace {

// Reads one state parameter as T. A missing index or an unrelated type gives the fallback instead
// of an error, so a wrong order of arguments shows up as default values.
template <class T>
T ParamAt(const FSMParams& parameters, size_t index, T fallback) {
    if (index >= parameters.size()) return fallback;
    // any_cast matches the exact type, and its pointer form returns null on a mismatch rather than
    // throwing. An int32_t 500 is therefore not found as int64_t here and is picked up by the
    // second cast below.
    if (const T* value = std::any_cast<T>(&parameters[index])) return *value;
    // Callers pass 32-bit keys and levels, 64-bit HP and defence; take either.
    if constexpr (std::is_same_v<T, int64_t>) {
        if (const auto* v = std::any_cast<int32_t>(&parameters[index])) return *v;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        // Meant for keys and levels, which fit 32 bits; read HP and defence as int64_t so that
        // large values stay whole.
        if (const auto* v = std::any_cast<int64_t>(&parameters[index])) return static_cast<int32_t>(*v);
    }
    return fallback;
}

constexpr float kAnyDistance = std::numeric_limits<float>::max();

// The kinds that do not fight: they get no summon effect and go to Nothing after arriving.
bool IsResting(const Monster* m) {
    return m->IsPortal() || m->IsMazeBox() || m->pIsMine();
}

}  // namespace

// ---- Enter

void MonsterState_Enter::OnInited() {
    _monster = GetComponent<Monster>();
}

void MonsterState_Enter::Enter(const FSMParams& parameters) {
    // The key decides what index 1 means: the maximum HP for a portal, with defence at index 2,
    // but the level for ordinary monsters and mine blocks. The maze box reads neither.
    const int32_t key = ParamAt<int32_t>(parameters, 0, 0);
    Status* status = _monster->pStatus();
    if (key == Monster::kMazeBoxKey) {
        status->Init();
        status->_hpMax = 1;
    } else if (key == Monster::kPortalKey) {
        status->Init();
        status->_hpMax = ParamAt<int64_t>(parameters, 1, 0);
        status->_def = ParamAt<int64_t>(parameters, 2, 0);
    } else {
        status->Init_Monster(_monster->pTableInfo(), ParamAt<int64_t>(parameters, 1, 0));
    }
    // Monsters are pooled, so buffs of an earlier life must not carry over.
    _monster->pBuffs()->Clear();

    MonsterArt::Register();
    MonsterArt::RegisterMonster(key);
    auto* resources = ResourceManager::Instance();
    engine::SceneObject* resource = nullptr;
    if (_monster->pIsMine()) {
        resource = resources->SpawnGbj(Monster::kMinePath, _monster->gameObject(), false, 2);
        if (resource) {
            resource->SetLayer(Layers::_character);
            // The block's art is expected to nest as resource, shake, pivot, each the first child
            // of the one before. A missing link leaves null, which is checked here and again in
            // Spawn_Mine.
            engine::SceneObject* shake = resource->childCount() > 0 ? resource->GetChild(0) : nullptr;
            engine::SceneObject* pivot = shake && shake->childCount() > 0 ? shake->GetChild(0) : nullptr;
            _monster->pTransMineShake(shake);
            _monster->pTransMinePivot(pivot);
            if (shake) shake->SetLocalPosition({0, 0, 0});
            if (pivot) pivot->SetLocalPosition({0, Monster::kMinePivotTop, 0});
        }
    } else {
        _sb.clear();
        _sb += "Objects/Monsters/";
        _sb += std::to_string(key);
        resource = resources->SpawnGbj(_sb, _monster->gameObject(), false, 5);
        if (resource) resource->SetLayer(Layers::_character);
    }
    _monster->pGbjResource(resource);
    engine::SkeletonAnimation* animator = nullptr;
    if (resource) {
        resource->SetLocalPosition({0, 0, 0});
        animator = resource->GetComponentInChildren<engine::SkeletonAnimation>(true);
        if (_monster->pIsMine())
            for (auto* sprite : resource->GetComponentsInChildren<engine::SpriteRenderer>(true))
                sprite->SetColor({1, 1, 1, 1});
    }
    // Stored even when null, so a reused monster does not keep the animator of its previous art.
    _monster->pAnimator(animator);
    // The death fade leaves the skeleton at alpha 0, so art used again would be invisible without
    // this reset.
    if (animator && animator->valid()) {
        animator->skeleton().SetScaleX(1.0f);
        animator->skeleton().SetAlpha(1.0f);
    }

    // The row may be null; shadow name, body and active skill then fall back to empty, 0 and none.
    const auto* row = _monster->pTableInfo();
    const std::string shadow = row ? std::string(row->_shadow) : std::string();
    if (_monster->IsPortal()) {
        _monster->LoadShadow(shadow, {0, 0, 0});
        if (auto* s = _monster->pShadow()) s->gameObject()->SetLocalScale({2, 2, 1});
    } else if (_monster->pIsMine()) {
        _monster->LoadShadow(shadow, {-0.05f, 0.03f, 0});
    } else {
        _monster->LoadShadow(shadow, {0, 0, 0});
    }

    // Has to follow the branches above, which fill in the maximum it is computed from.
    status->_hp = status->pHpMax_Cal();
    _monster->pBody(row ? row->_body : 0.0f);

    const int32_t active = row ? row->_active : 0;
    _monster->pActiveSkill(active != 0 ? _106_skill::GetItem(active) : nullptr);
    if (active != 0) {
        // The skill stays null after the error, so TrySkill passes over it and the monster fights
        // with its ordinary attack.
        if (!_monster->pActiveSkill())
            engine::log::Error("_106_skill not found(key = " + std::to_string(active) + ")");
        // TrySkill wants a time below 0, so the skill is open as soon as the countdown passes 0,
        // without waiting a full cool-down first.
        _monster->pActiveSkillRemainTime(0);
    }

    if (!_monster->pIsMine()) {
        MonsterInfo::RegisterTemplate();
        if (auto* bar = resources->SpawnGbj(MonsterInfo::kPath, _monster->gameObject(), true, 10))
            if (auto* info = bar->GetComponent<MonsterInfo>()) {
                _monster->pMonsterInfo(info);
                info->Init(_monster);
            }
    }
    if (Map* map = Map::Instance()) map->AddToMap(_monster);
    if (!IsResting(_monster)) {
        auto* effect = resources->SpawnGbj(MonsterArt::kSummonPath, _monster->gameObject(), true, 20,
                                           SortingLayers::_effect, 0);
        _monster->pGbjSpawnEffect(effect);
    }
    // A routine of this state rather than a free delayed call: a death or a control
    // effect during the arrival leaves the state, and the switch goes with it.
    StartRoutine(CoArrive(), {.name = "MonsterState_Enter.CoArrive"});
}

engine::Routine MonsterState_Enter::CoArrive() {
    co_await engine::WaitForSeconds(kArriveTime);
    // A monster that died while arriving must not be pulled into Idle or Nothing.
    if (_monster->IsDied()) co_return;
    // The portal goes on to Nothing rather than Idle, so its idle animation is started here.
    if (_monster->IsPortal()) _monster->PlayAnim(ECharacterAnimType::Idle, true);
    pFsm()->ChangeState(IsResting(_monster) ? EMonsterState::Nothing : EMonsterState::Idle, true);
}

// ---- Idle and Move

void MonsterState_Fight::OnInited() {
    _monster = GetComponent<Monster>();
}

void MonsterState_Fight::Enter(const FSMParams&) {
    _status = _monster->pStatus();
    // Fetched on every entry and possibly null; Idle and Move both test it before use.
    _map = Map::Instance();
}

// Starts the active skill if it is ready, else the ordinary attack, else returns false and changes
// nothing. True means the machine was already sent to Skill, so the caller should do no more in
// that tick.
bool MonsterState_Fight::TrySkill() {
    int32_t key = 0;
    if (const auto* active = _monster->pActiveSkill(); active && _monster->pActiveSkillRemainTime() < 0) {
        const auto* row = _monster->pTableInfo();
        // The cool-down restarts when the skill is chosen, so a use that is cut short still costs
        // it.
        _monster->pActiveSkillRemainTime(row ? row->_cooltime : 0);
        key = active->_key;
    } else if (_monster->pAttRemainTime() < 0) {
        key = _monster->pTableInfo() ? _monster->pTableInfo()->_att_skill : 0;
    } else {
        return false;
    }
    // Set for active skills too, so an ordinary attack does not follow straight after one.
    _monster->pAttRemainTime(_status->pAttSpeed_CoolTime());
    pFsm()->ChangeState(EMonsterState::Skill, true, {key, 0});
    return true;
}

void MonsterState_Idle::Tick_Slow() {
    if (!_map) {
        _monster->PlayAnim(ECharacterAnimType::Idle);
        return;
    }
    if (_map->GetNearestEnemy(_monster, _status->pAttRange_Cal())) {
        // With an enemy in range and both timers running, the monster waits where it is instead of
        // closing in further.
        if (!TrySkill()) _monster->PlayAnim(ECharacterAnimType::Idle);
        return;
    }
    // Reached when no enemy is in range: one further off is worth walking to.
    if (_map->IsEnemy(_monster)) {
        pFsm()->ChangeState(EMonsterState::Move, true);
        return;
    }
    _monster->PlayAnim(ECharacterAnimType::Idle);
}

void MonsterState_Move::Tick() {
    if (!_map || !_map->IsEnemy(_monster)) {
        pFsm()->ChangeState(EMonsterState::Idle, true);
        return;
    }
    const float dt = engine::Time::deltaTime();
    const int32_t dir = _monster->pDirection();
    const float speed = _status->pMoveSpeed_Cal();
    engine::Vec3 pos = _monster->pPos();
    // While the delay is not negative, the monster walks without any search or stop gap. A delay
    // of 0.1 at 0.04 a tick goes to 0.06, 0.02 and -0.02, so three ticks walk blindly and the
    // fourth looks for an enemy.
    if (_enemy_find_delay >= 0) {
        _enemy_find_delay -= dt;
        pos.x += static_cast<float>(dir) * speed * dt;
        _monster->pPos(pos);
        _monster->PlayAnim(ECharacterAnimType::Walk);
        return;
    }
    if (_map->GetNearestEnemy(_monster, _status->pAttRange_Cal())) {
        // In range but still cooling down: Idle does the waiting and tries again on its slow tick.
        if (!TrySkill()) pFsm()->ChangeState(EMonsterState::Idle, true);
        return;
    }
    // The range check above found nobody, so this search has no limit; it serves to keep the step
    // below from running through an enemy.
    Character* nearest = _map->GetNearestEnemy_2(_monster, kAnyDistance);
    float x = pos.x + static_cast<float>(dir) * speed * dt;
    ECharacterAnimType anim = ECharacterAnimType::Walk;
    if (nearest) {
        const float nx = nearest->pPos().x;
        // With a gap of 0.5 and the enemy at 10, a monster going right is held at 9.5 and one
        // going left at 10.5. It shows Idle there, so it does not walk on the spot.
        if (dir == 1 && x > nx - kStopGap) {
            x = nx - kStopGap;
            anim = ECharacterAnimType::Idle;
        } else if (dir == -1 && x < nx + kStopGap) {
            x = nx + kStopGap;
            anim = ECharacterAnimType::Idle;
        }
    }
    pos.x = x;
    _monster->pPos(pos);
    _monster->PlayAnim(anim);
}

// ---- Skill

void MonsterState_Skill::OnInited() {
    _monster = GetComponent<Monster>();
}

void MonsterState_Skill::Enter(const FSMParams& parameters) {
    // Numbers this use. It goes up before the early returns, so even an entry that fails makes an
    // older CoSkill see that it is out of date.
    ++_run;
    const int32_t key = ParamAt<int32_t>(parameters, 0, 0);
    const int32_t level = ParamAt<int32_t>(parameters, 1, 0);
    _skillInfo = _106_skill::GetItem(key);
    if (!_skillInfo) {
        engine::log::Warning("_106_skill not found(name = " + std::to_string(key) + ")");
        pFsm()->ChangeState(EMonsterState::Idle, true);
        return;
    }
    _levelInfo = TableManager::GetSkillLevel(key, level);
    if (!_levelInfo) {
        engine::log::Warning("_107_skill_level not found(skillKey = " + std::to_string(key) +
                             ", levelKey = " + std::to_string(level) + ")");
        pFsm()->ChangeState(EMonsterState::Idle, true);
        return;
    }
    const auto* row = _monster->pTableInfo();
    // Marks the ordinary attack for the battle manager by comparing keys, not by which timer let
    // it through.
    _isDefaultAtt = row && key == row->_att_skill;
    StartRoutine(CoSkill(_run), {.name = "MonsterState_Skill.CoSkill"});
}

engine::Routine MonsterState_Skill::CoSkill(uint32_t run) {
    if (!engine::text::Trim(_skillInfo->_effect).empty()) {
        if (auto* effect = _monster->ShowEffect(_skillInfo->_effect, ECharBoneType::Bottom, false))
            if (auto* flip = effect->GetComponent<EffectSkill>()) {
                // Both directions are set explicitly, as the effect may still be flipped from an
                // earlier use.
                if (_monster->pDirection() == -1)
                    flip->FlipX();
                else
                    flip->ResetFlip();
            }
    }
    _trackEntry = _monster->PlayAnim(ECharacterAnimType::Skill, true, _skillInfo->_animation);
    // The animation supplies the hit times and the length, so without it the use ends with no hit
    // at all.
    if (!_trackEntry) {
        engine::log::Warning("skill anim not found(name = " + _skillInfo->_animation + ")");
        pFsm()->ChangeState(EMonsterState::Idle, true);
        co_return;
    }
    float speed = 1.0f;
    const float reduce = _monster->pStatus()->pAttSpeedReduceRate();
    if (reduce > 0) {
        // A reduction of 0.3 plays at 0.7 of the speed. The lower bound keeps a reduction of 1 or
        // more from stopping the animation and from reaching the divisions below as 0 or less.
        speed = std::max(1.0f - reduce, kMinSpeed);
        _trackEntry->SetTimeScale(speed);
    }
    std::vector<float> times;
    // Events are stored at normal speed, so they stretch with the slow-down: one at 0.35 comes at
    // 0.5 seconds at speed 0.7.
    for (const auto& e : _trackEntry->animation().events) times.push_back(e.time / speed);
    const float duration = _trackEntry->animationEnd() / speed;
    size_t fired = 0;
    float t = 0;
    BattleManager* battle = BattleManager::Instance();
    while (t < duration) {
        // At most one event goes out per frame; if a long frame passes two, the second follows on
        // the next.
        if (fired < times.size() && t >= times[fired]) {
            if (battle) battle->AddSkillInfo(_monster, _skillInfo, _levelInfo, _isDefaultAtt);
            if (run != _run || !isActiveAndEnabled()) co_return;  // the use changed the monster's state
            ++fired;
        }
        co_await engine::NextFrame();
        // Checked again after each wait, because a newer use replaces the skill, level and track
        // this routine reads through the members.
        if (run != _run) co_return;
        t += engine::Time::deltaTime();
    }
    // Delivers the events the loop did not reach, such as one placed exactly at the animation's
    // end or those passed in a last long frame.
    for (; fired < times.size(); ++fired)
        if (battle) battle->AddSkillInfo(_monster, _skillInfo, _levelInfo, _isDefaultAtt);
    pFsm()->ChangeState(EMonsterState::Idle, true);
}

void MonsterState_Skill::Exit() {
    MonsterStateBase::Exit();
    // The slow-down belongs to this use, so the track gets its normal speed back however the state
    // is left.
    if (_trackEntry && _trackEntry->timeScale() != 1.0f) _trackEntry->SetTimeScale(1.0f);
    _trackEntry.reset();
}

// ---- ControlCC

void MonsterState_ControlCC::OnInited() {
    _monster = GetComponent<Monster>();
    _buffs = _monster->pBuffs();
}

void MonsterState_ControlCC::Enter(const FSMParams&) {
    // The buff may already have run out by the time the state is entered.
    if (!_buffs->HasControlCC()) {
        pFsm()->ChangeState(EMonsterState::Idle, true);
        return;
    }
    StartRoutine(CoUpdate(), {.name = "MonsterState_ControlCC.CoUpdate"});
}

// Polls once a frame, so control effects that overlap or are renewed hold the state until the last
// one has gone.
engine::Routine MonsterState_ControlCC::CoUpdate() {
    for (;;) {
        if (!_buffs->HasControlCC()) {
            pFsm()->ChangeState(EMonsterState::Idle, true);
            co_return;
        }
        // Stun alone shows the freeze pose; other control effects leave the current animation as
        // it is.
        if (_buffs->HasBuff(EBuffType::Stun)) _monster->PlayAnim(ECharacterAnimType::Freeze);
        co_await engine::NextFrame();
    }
}

// ---- Portal_Spawn

void MonsterState_Portal_Spawn::OnInited() {
    _monster = GetComponent<Monster>();
}

void MonsterState_Portal_Spawn::Enter(const FSMParams&) {
    auto entry = _monster->PlayAnim(ECharacterAnimType::Skill, true, "skill3");
    // Without the animation there is no length to wait for, so the portal goes straight to its
    // resting state.
    if (!entry) {
        engine::log::Warning("skill anim not found(name = skill3)");
        _monster->PlayAnim(ECharacterAnimType::Idle, true);
        pFsm()->ChangeState(EMonsterState::Nothing, true);
        return;
    }
    StartRoutine(CoSpawn(entry->animationEnd()), {.name = "MonsterState_Portal_Spawn.CoSpawn"});
}

engine::Routine MonsterState_Portal_Spawn::CoSpawn(float duration) {
    co_await engine::WaitForSeconds(duration);
    _monster->PlayAnim(ECharacterAnimType::Idle, true);
    pFsm()->ChangeState(EMonsterState::Nothing, true);
}

// ---- Die

void MonsterState_Die::OnInited() {
    _monster = GetComponent<Monster>();
}

void MonsterState_Die::Enter(const FSMParams&) {
    if (auto* info = _monster->pMonsterInfo()) info->Hide();
    // Worked out once, before any branch can despawn the monster, so all rewards drop from the
    // same point at the body's centre.
    const engine::Vec3 drop = _monster->pPos() + _monster->GetBonePos(ECharBoneType::Body_Center);
    if (auto* drops = DropItemManager::Instance())
        for (const auto& reward : _monster->pRewards())
            drops->SpawnItem(static_cast<Table_Enums::EItemType>(reward._itemType), drop, reward._count,
                             reward._isAddAsset);
    _monster->StopChildParticles();
    if (const auto* row = _monster->pTableInfo(); row && !row->_die_sound.empty())
        if (auto* sound = SoundManager::Instance()) sound->PlaySFX(row->_die_sound, 0, 1, 1, false, true);
    _monster->pBuffs()->Clear();

    // The special kinds are tested before the boss flag, so each of them gets its own ending
    // whatever that flag says.
    if (_monster->IsPortal()) {
        StartRoutine(CoPortal(), {.name = "MonsterState_Die.CoPortal"});
    } else if (_monster->IsMazeBox()) {
        StartRoutine(CoMazeBox(), {.name = "MonsterState_Die.CoMazeBox"});
    } else if (_monster->pIsMine()) {
        // A mine block has no ending to play: its art and the monster go at once.
        _monster->DespawnResource(0);
        _monster->Despawn();
    } else if (_monster->pIsBoss()) {
        StartRoutine(CoBoss(), {.name = "MonsterState_Die.CoBoss"});
    } else {
        StartRoutine(CoNormal(), {.name = "MonsterState_Die.CoNormal"});
    }
    // For a mine block this goes out after Despawn was called, for the others while the ending is
    // still to play. Listeners should not rely on the monster being on the lane.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnCharacterDie(_monster));
}

void MonsterState_Die::FadeShadow(float duration) {
    if (auto* shadow = _monster->pShadow()) engine::tween::Fade(shadow, 0.0f, duration);
}

// Called from CoBoss, Exit and OnDisable. The flag lets the first of them resume the game and
// makes the later calls do nothing, so one pause is matched by one resume.
void MonsterState_Die::ReleasePause() {
    if (!_isPausing) return;
    _isPausing = false;
    if (auto* scaler = TimeScaler::Instance()) scaler->Resume(TimeScaler::EPauseOwnerType::BossKill);
}

void MonsterState_Die::Exit() {
    // Leaving the state during the boss pause would otherwise keep the game paused, as the routine
    // no longer gets to resume it.
    ReleasePause();
    MonsterStateBase::Exit();
}

void MonsterState_Die::OnDisable() {
    // Deactivation (the despawn of a lane reset) stops the ending's routine before it resumes.
    ReleasePause();
    MonsterStateBase::OnDisable();
}

// Alpha falls as 1 - 2t: 0.5 at 0.25 seconds and 0 at 0.5. It is written before the exit test, so
// the last pass sets exactly 0 even when a frame overshoots. Without an animator the half second
// still passes before the despawn.
engine::Routine MonsterState_Die::CoFadeOutAndDespawn() {
    float t = 0;
    for (;;) {
        if (auto* a = _monster->pAnimator(); a && a->valid())
            a->skeleton().SetAlpha(std::max(1.0f - 2 * t, 0.0f));
        if (t >= 0.5f) break;
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    _monster->Despawn();
}

// No death animation: the shadow and the body fade over the same half second.
engine::Routine MonsterState_Die::CoPortal() {
    FadeShadow(0.5f);
    co_await CoFadeOutAndDespawn();
}

engine::Routine MonsterState_Die::CoMazeBox() {
    FadeShadow(1.0f);
    auto entry = _monster->PlayAnim(ECharacterAnimType::Die, true);
    // The box stays until its animation ends and leaves without a fade; if the animation is
    // missing it leaves at once.
    if (entry) co_await engine::WaitForSeconds(entry->animationEnd());
    _monster->Despawn();
}

engine::Routine MonsterState_Die::CoBoss() {
    if (auto* sound = SoundManager::Instance()) {
        sound->StopMusic(0);
        // Infinity mode starts its play music again after the stop; elsewhere this leaves the
        // music off.
        if (GameData::Instance().pContentType() == EContentType::Infinity)
            sound->PlayMusic(SoundManager::EMusic::Infinity_Play, true, 1, 1);
    }
    if (auto* scaler = TimeScaler::Instance()) {
        scaler->Pause(TimeScaler::EPauseOwnerType::BossKill);
        // Set before the wait, so that Exit or OnDisable can lift the pause if the routine does
        // not resume.
        _isPausing = true;
        // Counts real time, since the game's own clock is paused here.
        co_await engine::WaitForSecondsRealtime(kBossPause);
        ReleasePause();
        // Fetched again because the scaler may have gone during the wait.
        scaler = TimeScaler::Instance();
        if (scaler) scaler->Set_ForDuration_Slowly(kSlowScale, 0, kSlowReturn);
    }
    co_await CoNormal();
}

engine::Routine MonsterState_Die::CoNormal() {
    FadeShadow(0.5f);
    auto entry = _monster->PlayAnim(ECharacterAnimType::Die, true);
    // A missing death animation skips the wait, and the fade begins immediately.
    if (entry) co_await engine::WaitForSeconds(entry->animationEnd());
    co_await CoFadeOutAndDespawn();
}
