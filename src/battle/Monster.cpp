/*
 * Drives an enemy-side fighter through a state machine, from its binding to a table row until it
 * returns to the pool. The Init variants bind the row, set team and flags and enter the Enter
 * state; Damage or DoDie later moves the machine to Die. Tick and LateTick run the base character
 * first, then the machine, and LateTick ends by updating the HP bar. Despawn gives the bar and the
 * spawn effect back, so the next use starts without them.
 */
#include "battle/Monster.h"

#include <algorithm>
#include <string>

#include "battle/CharacterBuffs.h"
#include "battle/MonsterInfo.h"
#include "battle/MonsterStates.h"
#include "battle/VirusBuffs.h"
#include "core/ResourceManager.h"
#include "core/ScriptExtensions.h"
#include "engine/base/Log.h"
#include "engine/base/Memory.h"
#include "engine/base/Num.h"
#include "engine/frame/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"

using Table_Enums::ECharBoneType;

void Monster::Awake() {
    Character::Awake();
    InitStates();
}

// Must run before any Init, because StartMachine switches to a state registered here.
void Monster::InitStates() {
    engine::SceneObject* o = gameObject();
    _fsm.pOnChanged(&Character::OnStateChanged, static_cast<Character*>(this));
    _fsm.AddState<MonsterState_Enter>(o, EMonsterState::Enter);
    _fsm.AddState<MonsterState_Nothing>(o, EMonsterState::Nothing);
    _fsm.AddState<MonsterState_Idle>(o, EMonsterState::Idle);
    _fsm.AddState<MonsterState_Move>(o, EMonsterState::Move);
    _fsm.AddState<MonsterState_Skill>(o, EMonsterState::Skill);
    _fsm.AddState<MonsterState_ControlCC>(o, EMonsterState::ControlCC);
    _fsm.AddState<MonsterState_Die>(o, EMonsterState::Die);
    _fsm.AddState<MonsterState_Portal_Spawn>(o, EMonsterState::Portal_Spawn);
}

// ---- initialization

bool Monster::Bind(int32_t tableKey) {
    // The lookup comes before any write, so a failed bind leaves the row, flags and rewards as
    // they were.
    const auto* row = _104_enemy::GetItem(tableKey);
    if (!row) {
        engine::log::Error("_104_enemy not found(key = " + std::to_string(tableKey) + ")");
        return false;
    }
    _tableInfo = row;
    _isNoDamage = false;
    // Drops what an earlier use of this pooled monster still held. AddReward therefore has to come
    // after the Init call, or its entries are lost here.
    _rewards.clear();
    return true;
}

void Monster::StartMachine(const FSMParams& parameters) {
    // The parameters are positional: the key comes first, followed by the level, by HP and defence
    // for the portal, or by nothing for the maze box. Callers set team and flags beforehand, so
    // they are in place when Enter begins.
    _fsm.ChangeState(EMonsterState::Enter, true, parameters);
}

bool Monster::Init(int32_t tableKey, int32_t level, bool isBoss) {
    if (!Bind(tableKey)) return false;
    pTeam(ETeamType::Enemy);
    _isBoss = isBoss;
    _isMine = false;
    StartMachine({tableKey, level});
    return true;
}

bool Monster::InitForPortal(ETeamType team, int64_t hp, int64_t def) {
    if (!Bind(kPortalKey)) return false;
    pTeam(team);
    _isBoss = false;
    _isMine = false;
    StartMachine({kPortalKey, hp, def});
    return true;
}

bool Monster::InitForMazeBox() {
    if (!Bind(kMazeBoxKey)) return false;
    pTeam(ETeamType::Enemy);
    _isBoss = false;
    _isMine = false;
    StartMachine({kMazeBoxKey});
    return true;
}

bool Monster::InitForMine(int32_t tableKey, int32_t level) {
    if (!Bind(tableKey)) return false;
    pTeam(ETeamType::Enemy);
    _isBoss = false;
    _isMine = true;
    StartMachine({tableKey, level});
    return true;
}

void Monster::AddReward(Table_Enums::EItemType itemType, int64_t count, bool isAddAsset) {
    _rewards.push_back({static_cast<int32_t>(itemType), count, isAddAsset});
}

// ---- queries

bool Monster::IsDied() const {
    // A monster that is not on the lane counts as dead, whatever state its machine was left in.
    if (!_isSpawned) return true;
    return _fsm.IsCurrent(EMonsterState::Die);
}

bool Monster::IsDown() const {
    return IsDied();
}

engine::Vec3 Monster::GetBonePos(ECharBoneType boneType) const {
    // The mine block answers with fixed points instead of asking the base class: 0.4 up for the
    // body centre, the origin for any other bone.
    if (_isMine)
        return boneType == ECharBoneType::Body_Center ? engine::Vec3{0, 0.4f, 0} : engine::Vec3{0, 0, 0};
    return Character::GetBonePos(boneType);
}

float Monster::MinePivotHeight(float hpFraction) {
    // Linear from -0.3 at no HP to 0.77 at full HP, so half HP gives 0.235. The clamp holds the
    // block within these ends for a share outside 0 to 1.
    const float h = kMinePivotBottom + (kMinePivotTop - kMinePivotBottom) * hpFraction;
    return std::clamp(h, kMinePivotBottom, kMinePivotTop);
}

// ---- damage and orders

void Monster::Damage(int64_t damage) {
    if (_isNoDamage) return;
    if (_animator) ScriptExtensions::ChangeFillPhase(_animator.Get(), 0, 1, 0, 0.1f);
    // Saturates, so that a huge damage cannot wrap the HP round to a large positive number.
    _status._hp = engine::num::SaturatingSub(_status._hp.value(), damage);
    if (auto* hell = dynamic_cast<Buff_HellDescent*>(pBuffs()->GetBuff(Table_Enums::EBuffType::HellDescent)))
        hell->OnDamaged();
    if (_status._hp < 0) {
        _status._hp = 0;
        _fsm.ChangeState(EMonsterState::Die, true);
    }
    if (_isMine) {
        // Runs after the HP has been held at 0, so the block sinks to the height of the value that
        // is finally stored.
        if (auto* pivot = _transMinePivot.Get())
            engine::tween::LocalMoveY(pivot, MinePivotHeight(_status.pHpPercent()), 0.1f);
    }
}

void Monster::DoDie() {
    // Keeps a second call from entering Die again. Unlike Damage, this ignores _isNoDamage and
    // does not notify the HellDescent buff.
    if (IsDied()) return;
    _status._hp = 0;
    _fsm.ChangeState(EMonsterState::Die, true);
}

// Only hints to the cache; nothing changes. Call the stages in order with other work between them:
// stage 1 reads members fetched by stage 0, and stage 2 follows the bar pointer fetched by stage
// 1. A null address, such as the data of an empty reward list, does no harm to a prefetch.
void Monster::PrefetchDeath(int stage) const {
    switch (stage) {
        case 0:
            engine::memory::Prefetch(this, sizeof(Monster));
            break;
        case 1:
            _mosterInfo.Prefetch();
            _animator.Prefetch();
            _shadow.Prefetch();
            __builtin_prefetch(gameObject());
            __builtin_prefetch(_rewards.data());
            break;
        case 2:
            if (const MonsterInfo* info = _mosterInfo.Get()) info->PrefetchHide();
            break;
        default:
            break;
    }
}

void Monster::ControlCC() {
    // A dead monster must not be pulled out of Die, and the portal and the maze box cannot be
    // controlled at all.
    if (IsDied() || IsPortal() || IsMazeBox()) return;
    _fsm.ChangeState(EMonsterState::ControlCC, true);
}

void Monster::Shake() {
    engine::SceneObject* resource = _transResource.Get();
    if (!resource) return;
    auto shake = [](engine::SceneObject* target, float strength) {
        // Ends a shake still running, so that quick hits do not stack. The completion sets the
        // local origin, whatever offset the target started from, and holds a Ref because the
        // target may be gone by then.
        engine::tween::Kill(target);
        engine::tween::ShakePosition(target, 0.2f, {strength, 0, 0}, 15, 90.0f, false)
            .OnComplete([ref = engine::Ref<engine::SceneObject>(target)] {
                if (ref) ref->SetLocalPosition({0, 0, 0});
            });
    };
    if (_isMine) {
        // Shakes the holder rather than the pivot, whose height Damage is tweening; killing tweens
        // on the holder leaves that movement alone.
        if (auto* t = _transMineShake.Get()) shake(t, 0.02f);
        return;
    }
    if (IsPortal()) {
        shake(resource, 0.06f);
        return;
    }
    Character::Shake();
}

void Monster::PlayPortalSpawnAnim() {
    _fsm.ChangeState(EMonsterState::Portal_Spawn, true);
}

void Monster::ChangeStateToNothing() {
    _fsm.ChangeState(EMonsterState::Nothing, true);
}

void Monster::pMonsterInfo(MonsterInfo* info) {
    _mosterInfo = info;
}

// ---- frame upkeep and life cycle

void Monster::Tick() {
    if (!_isSpawned) return;
    Character::Tick();
    // Asked again because the base tick may itself have taken the monster off the lane.
    if (!_isSpawned) return;
    _fsm.Tick();
    // Keeps falling below zero once the skill is ready; MonsterInfo::ClipOf treats a negative time
    // as 0.
    _activeSkillRemainTime -= engine::Time::deltaTime();
}

void Monster::Tick_Slow() {
    _fsm.Tick_Slow();
}

void Monster::Tick_Sec1() {
    _fsm.Tick_Sec1();
}

void Monster::Tick_Min1() {
    _fsm.Tick_Min1();
}

void Monster::LateTick() {
    if (!_isSpawned) return;
    Character::LateTick();
    if (!_isSpawned) return;
    _fsm.LateTick();
    // Last in the frame, so the bar follows the position and HP left by the character and its
    // state.
    if (auto* info = _mosterInfo.Get()) info->LateTick(this);
}

void Monster::Despawn() {
    if (!_isSpawned) return;
    // A boss ending cut short must not leave the game paused.
    if (auto* die = dynamic_cast<MonsterState_Die*>(_fsm.GetState(EMonsterState::Die))) die->ReleasePause();
    Character::Despawn();
    _transMinePivot.Reset();
    _transMineShake.Reset();
    auto* resources = ResourceManager::Instance();
    if (auto* info = _mosterInfo.Get(); info && resources) resources->DespawnGbj(info->gameObject(), 0);
    // Cleared even without a resource manager: the pool may hand the same bar to another monster,
    // and this one must no longer drive it.
    _mosterInfo.Reset();
    if (auto* effect = _gbjSpawnEffect.Get(); effect && resources) resources->DespawnGbj(effect, 0);
    _gbjSpawnEffect.Reset();
}
