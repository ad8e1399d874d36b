/*
 * Runs a hero from binding to a weapon until its return to the pool. Init and ChangeWeapon choose
 * the weapon, the shared status block and the body, while the state machine carries out what the
 * orders ask for. Tick lowers four countdowns that DoSkill, ChangeCoolTimeToMax and the reset
 * methods write. Most orders just force a state change, and IsDown is the test that keeps a dead
 * or reviving hero out of some of them. OnSpawn and Despawn bracket the time in which the hero
 * listens for skin changes.
 */
#include "battle/Hero.h"

#include <algorithm>
#include <string>

#include "app/Layers.h"
#include "battle/HeroInfo.h"
#include "battle/HeroPartsChanger.h"
#include "battle/HeroStates.h"
#include "battle/SortingLayers.h"
#include "battle/Status.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/Utils.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/frame/Time.h"
#include "engine/media/Skeleton.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "skins/SkinArt.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponInfo_Ego.h"

using Table_Enums::ECharBoneType;
using Table_Enums::EJobType;
using Table_Enums::EWeaponType;

namespace {
constexpr int32_t kMsgDown = 99101980;
constexpr int32_t kMsgCoolTime = 99101405;
constexpr int32_t kMsgNoMp = 99101406;

void ShowTopMsg(int32_t key) {
    if (auto* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(TableManager::GetString(key), UIPanel_SimpleMsg::ShowPosition::Top);
}

// The body of a job without a skin; {0} is the hero colour + 1.
const char* BodyPathOf(EJobType job) {
    switch (job) {
        case EJobType::Squire:
            return "Objects/Heros/Squire/Squire_{0}";
        case EJobType::Knight:
            return "Objects/Heros/Knight/Knight_{0}";
        case EJobType::Wizard:
            return "Objects/Heros/Wizard/Wizard_{0}";
        case EJobType::Cleric:
            return "Objects/Heros/Cleric/Cleric_{0}";
        case EJobType::Tank:
            return "Objects/Heros/Tank/Tank_{0}";
        default:
            // Without a skin, such a job leaves RefreshResource with an empty path, and it returns
            // before it spawns a body.
            return nullptr;
    }
}
}  // namespace

WeaponData* Hero::WeaponDataOf() {
    return &GameData::Instance().pWeaponData();
}

void Hero::Awake() {
    Character::Awake();
    InitStates();
}

void Hero::OnDestroy() {
    // The observer must drop its pointer before the hero is torn down.
    ObserverSystem::Handler::RemoveListner(this);
    Character::OnDestroy();
}

// Registers one state object for each EHeroState member, once per hero at Awake. A new member
// needs a line here before anything changes to it.
void Hero::InitStates() {
    engine::SceneObject* o = gameObject();
    _fsm.pOnChanged(&Character::OnStateChanged, static_cast<Character*>(this));
    _fsm.AddState<HeroState_Enter>(o, EHeroState::Enter);
    _fsm.AddState<HeroState_Nothing>(o, EHeroState::Nothing);
    _fsm.AddState<HeroState_Changing>(o, EHeroState::Changing);
    _fsm.AddState<HeroState_Idle>(o, EHeroState::Idle);
    _fsm.AddState<HeroState_Run>(o, EHeroState::Run);
    _fsm.AddState<HeroState_Forward>(o, EHeroState::Forward);
    _fsm.AddState<HeroState_Retreat>(o, EHeroState::Retreat);
    _fsm.AddState<HeroState_Move>(o, EHeroState::Move);
    _fsm.AddState<HeroState_Skill>(o, EHeroState::Skill);
    _fsm.AddState<HeroState_ControlCC>(o, EHeroState::ControlCC);
    _fsm.AddState<HeroState_Escape>(o, EHeroState::Escape);
    _fsm.AddState<HeroState_Die>(o, EHeroState::Die);
    _fsm.AddState<HeroState_Revive>(o, EHeroState::Revive);
}

Table_Enums::EJobType Hero::pJobType() const {
    return _weapon ? _weapon->GetJobType() : EJobType::None;
}

// ---- binding

void Hero::Init(std::shared_ptr<WeaponInfo> weapon, ECampType campType, bool isRun,
                const _137_Skins::Values* skin) {
    _campType = campType;
    _weapon = std::move(weapon);
    _skin = skin;
    // A hero without a weapon gets index 0 and, below, no status block, so code that reads the
    // status has to allow for null.
    _equipIndex = _weapon ? _weapon->pEquipIndex() : 0;
    _status.reset();
    ++StatTally::writes;  // another block: what read the old one reads again
    if (_weapon) {
        // Just the player's heroes look in the equipment slots; the other camps use the block of
        // the weapon itself.
        EquipInfo* slot = campType == ECampType::Player ? WeaponDataOf()->GetEquip(_equipIndex) : nullptr;
        // A player weapon outside the slots (never equipped) fights with its own block.
        _status = slot ? slot->pStatusShared() : _weapon->pStatusShared();
    }
    // PVPEnemy is the one camp that fights as Enemy, so an InfinityPartner hero stands on the
    // player's side.
    pTeam(campType == ECampType::PVPEnemy ? ETeamType::Enemy : ETeamType::Alliance);
    _isNoDamage = false;
    _isShowEffectSkillRange = false;
    // Entered after the weapon, status and team are set, since the Enter state starts from them;
    // the spawn message goes out last, to listeners that then find a bound hero.
    _fsm.ChangeState(EHeroState::Enter, true, {_weapon, isRun});
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnHeroSpawn(this));
}

void Hero::ChangeWeapon(std::shared_ptr<WeaponInfo> weapon, bool isEffect) {
    if (!weapon) return;
    _weapon = std::move(weapon);
    _equipIndex = _weapon->pEquipIndex();
    // When the index finds no slot, the hero keeps the status block it had.
    if (EquipInfo* slot = WeaponDataOf()->GetEquip(_equipIndex)) _status = slot->pStatusShared();
    ++StatTally::writes;
    _buffs.Apply();
    if (auto* info = _heroInfo.Get()) info->SkipAnim();
    RefreshResource();
    _hpRegen = 0;
    _mpRegen = 0;
    // Cleared before loading, because a Normal weapon skips the load and must not keep the skill
    // of the weapon before it.
    _activeSkillInfo = nullptr;
    _activeLevelInfo = nullptr;
    if (_weapon->GetWeaponType() != EWeaponType::Normal) LoadActiveSkill();
    // Has to follow the load, as it takes the cool time from the new level entry. A swapped-in
    // weapon thus starts with its full wait.
    ChangeCoolTimeToMax();
    // A down hero gets the new weapon and body but stays in its Die or Revive state.
    if (IsDown()) return;
    _fsm.ChangeState(EHeroState::Changing, true);
    if (isEffect) ShowEffect("Sample/HeroChange", ECharBoneType::Body_Center, false);
}

void Hero::LoadActiveSkill() {
    _activeSkillInfo = nullptr;
    _activeLevelInfo = nullptr;
    // The cast gives null for another kind of weapon and for no weapon at all, which leaves both
    // skill pointers null.
    auto* ego = dynamic_cast<WeaponInfo_Ego*>(_weapon.get());
    if (!ego || !ego->pTableInfo()) return;
    const int32_t key = ego->pTableInfo()->_active;
    if (key == 0) return;  // a weapon without an active skill
    _activeSkillInfo = _106_skill::GetItem(key);
    if (!_activeSkillInfo) engine::log::Error("_106_skill not found(key = " + std::to_string(key) + ")");
    _activeLevelInfo = TableManager::GetSkillLevel(key, ego->GetSkillLevel());
    if (!_activeLevelInfo) {
        engine::log::Error("_106_skill not found(skill_key = " + std::to_string(key) +
                           ", skill_level = " + std::to_string(ego->GetSkillLevel()) + ")");
        // A skill without its level entry has no cost or cool time to read, so it is dropped as
        // well.
        _activeSkillInfo = nullptr;
    }
}

void Hero::RefreshResource() {
    if (!_weapon) return;
    // The player's skin is looked up again by slot, as it may have changed; other camps keep the
    // one given to Init.
    if (_campType == ECampType::Player) _skin = GameData::Instance().GetSkinTableDataBySlotNo(_equipIndex);
    DespawnResource(1.0f);
    std::string path;
    if (_skin) {
        SkinArt::EnsureFor(*_skin);
        path = _skin->_skin_template_path2;
    } else if (const char* pattern = BodyPathOf(_weapon->GetJobType())) {
        path = pattern;
        // Colour 0 of a Squire gives "Objects/Heros/Squire/Squire_1". Each pattern must contain
        // {0}, or find returns npos and replace throws.
        path.replace(path.find("{0}"), 3, std::to_string(_weapon->pHeroColor() + 1));
    }
    if (path.empty()) return;
    auto* body = ResourceManager::Instance()->SpawnGbj(path, gameObject(), false, 1);
    if (!body) return;
    body->SetLayer(Layers::_character);
    body->SetLocalPosition({0, 0, 0});
    body->SetLocalScale(engine::Vec3::one());
    pGbjResource(body);
    auto* animator = body->GetComponentInChildren<engine::SkeletonAnimation>(true);
    pAnimator(animator);
    if (animator && animator->valid()) {
        // The new skeleton knows nothing of the way the hero faces, so the direction is applied
        // again.
        animator->skeleton().SetScaleX(static_cast<float>(_direction));
        animator->skeleton().SetAlpha(1.0f);
    }
    if (auto* parts = HeroPartsChanger::Instance()) parts->ChangeWeapon(animator, _weapon->GetKey());
    // Passes the order the hero already has on to the body just made.
    SetSortingOrder(_sortingOrder);
}

void Hero::SetPlayerSkinData() {
    if (_campType == ECampType::Player) _skin = GameData::Instance().GetSkinTableDataBySlotNo(_equipIndex);
}

// ---- skills and cool times

bool Hero::DoSkill(bool isShowMsg) {
    // The refusals come first and change nothing: down, no skill, still cooling, too little MP,
    // then a state that forbids casting. MP and cool time are spent just when all of them have
    // passed.
    if (IsDown()) {
        ShowTopMsg(kMsgDown);
        return false;
    }
    if (!_activeSkillInfo || !_activeLevelInfo) {
        engine::log::Error("no active skill info");
        return false;
    }
    if (_activeRemainTime > 0) {
        if (isShowMsg) ShowTopMsg(kMsgCoolTime);
        return false;
    }
    if (!_status || _status->pMp() < _activeLevelInfo->_mp) {
        if (isShowMsg) ShowTopMsg(kMsgNoMp);
        return false;
    }
    const EHeroState state = _fsm.GetCurrentStateID();
    if (state == EHeroState::ControlCC || state == EHeroState::Escape) return false;
    _status->pMp(_status->pMp() - _activeLevelInfo->_mp);
    // The reduction is a fraction: a cool time of 10 with a rate of 0.2 waits 8 seconds.
    _activeRemainTime =
        static_cast<double>(_activeLevelInfo->_cool_time * (1.0f - _status->pCoolTimeReduceRate_Cal()));
    _fsm.ChangeState(EHeroState::Skill, true, {_activeSkillInfo->_key, _activeLevelInfo->_active_Lv});
    return true;
}

void Hero::ChangeCoolTimeToMax() {
    // Without a level entry or a status block, none of the four countdowns is touched.
    if (!_activeLevelInfo || !_status) return;
    _activeRemainTime =
        static_cast<double>(_activeLevelInfo->_cool_time * (1.0f - _status->pCoolTimeReduceRate_Cal()));
    _bonusTargetRemainTime = _status->pBonusTargetCoolTime();
    _bonusHitRemainTime = _status->pBonusHitCoolTime();
    _hardAttRemainTime = _status->pHardAttCoolTime();
}

void Hero::InitCoolTime() {
    _activeRemainTime = 0;
    _bonusTargetRemainTime = 0;
    _bonusHitRemainTime = 0;
    _hardAttRemainTime = 0;
}

void Hero::InitCoolTime_Active() {
    // The three bonus and hard-attack countdowns keep running.
    _activeRemainTime = 0;
}

void Hero::RefreshActiveSkillLevel() {
    auto* ego = dynamic_cast<WeaponInfo_Ego*>(_weapon.get());
    if (!ego || !ego->pTableInfo()) return;
    const int32_t key = ego->pTableInfo()->_active;
    // Reads the level entry anew after a level change. A countdown under way is left alone, so the
    // new cool time counts from the next cast; a null entry makes DoSkill refuse.
    _activeLevelInfo = TableManager::GetSkillLevel(key, ego->GetSkillLevel());
    if (!_activeLevelInfo)
        engine::log::Error("_106_skill not found(skill_key = " + std::to_string(key) +
                           ", skill_level = " + std::to_string(ego->GetSkillLevel()) + ")");
}

// ---- skill-range marker

void Hero::pEffectSkillRange(engine::SceneObject* marker) {
    _gbjEffectSkillRange = marker;
    _transEffectSkillRange = marker;
    // Dropped first, so a null marker, as Despawn passes, leaves no reference to the old sprite.
    _sprEffectSkillRange.Reset();
    if (!marker) return;
    _sprEffectSkillRange = marker->GetComponentInChildren<engine::SpriteRenderer>(true);
    // Starts transparent and stays so until ShowActiveRangeEffect fades it in.
    if (auto* sprite = _sprEffectSkillRange.Get()) sprite->SetColor({1, 1, 1, 0});
}

void Hero::ShowActiveRangeEffect() {
    auto* sprite = _sprEffectSkillRange.Get();
    if (!_gbjEffectSkillRange || _isShowEffectSkillRange) return;
    if (sprite) {
        // A fade-out may still be running; without the kill, both tweens would write the same
        // alpha.
        engine::tween::Kill(sprite);
        sprite->SetColor({1, 1, 1, 0});
        // Runs on unscaled time, so the marker still appears while the game is slowed or paused.
        engine::tween::Fade(sprite, 1.0f, 0.2f).SetUpdate(true);
    }
    float x = 0;
    if (_activeSkillInfo) {
        const float rate = _status ? _status->pSkillRangeRate() : 0.0f;
        // A range of 5 with a rate of 0.5 gives 7.5, which a maximum of 7 cuts to 7. Without an
        // active skill the marker stays at 0.
        x = std::min(_activeSkillInfo->_skill_range * (1.0f + rate), _activeSkillInfo->_skill_range_max);
    }
    _transEffectSkillRange->SetLocalPosition({x, 0, 0});
    _isShowEffectSkillRange = true;
}

void Hero::HideActiveRangeEffect() {
    if (!_isShowEffectSkillRange) return;
    if (auto* sprite = _sprEffectSkillRange.Get()) {
        engine::tween::Kill(sprite);
        sprite->SetColor({1, 1, 1, 1});
        engine::tween::Fade(sprite, 0.0f, 0.2f).SetUpdate(true);
    }
    _isShowEffectSkillRange = false;
}

// ---- damage, death and orders

void Hero::Damage(int64_t damage) {
    if (_isNoDamage || !_status) return;
    // Saturates, so an extreme damage value cannot wrap the HP round to the other sign.
    _status->_hp = engine::num::SaturatingSub(_status->_hp.value(), damage);
    // With 100 HP, a hit of 101 gives -1, which is set back to 0 and starts the death; a hit of
    // 100 leaves 0 and starts none.
    if (_status->_hp < 0) {
        _status->_hp = 0;
        DoDie(false, true);
    }
}

void Hero::DoDie(bool isDieSound, bool isCheckRevive) {
    _fsm.ChangeState(EHeroState::Die, true, {isDieSound, isCheckRevive});
}

void Hero::DoEscape() {
    _fsm.ChangeState(EHeroState::Escape, true);
}

void Hero::DoRetreat() {
    _fsm.ChangeState(EHeroState::Retreat, true);
}

void Hero::ControlCC() {
    // Crowd control must not pull a hero out of Die or Revive.
    if (IsDown()) return;
    _fsm.ChangeState(EHeroState::ControlCC, true);
}

void Hero::ChangeStateToNothing() {
    _fsm.ChangeState(EHeroState::Nothing, true);
}

void Hero::ChangeStateToIdle() {
    _fsm.ChangeState(EHeroState::Idle, true);
}

void Hero::ChangeStateToRun() {
    _fsm.ChangeState(EHeroState::Run, true);
}

void Hero::ChangeStateToForward() {
    _fsm.ChangeState(EHeroState::Forward, true);
}

bool Hero::IsIdle() const {
    return _fsm.IsCurrent(EHeroState::Idle);
}

bool Hero::IsDied() const {
    // A hero in the pool counts as dead whatever state its machine was left in, so IsDown is true
    // for it too.
    if (!_isSpawned) return true;
    return _fsm.IsCurrent(EHeroState::Die);
}

bool Hero::IsDown() const {
    if (IsDied()) return true;
    return _fsm.IsCurrent(EHeroState::Revive);
}

// ---- frame upkeep and life cycle

void Hero::Tick() {
    if (!_isSpawned) return;
    Character::Tick();
    // Asked again because the base tick may have despawned the hero, and a pooled one must not go
    // on.
    if (!_isSpawned) return;
    if (IsDied()) {
        // Held at 0 for as long as the hero is dead, so it comes back with everything ready.
        InitCoolTime();
    } else {
        // No lower bound: a countdown below 0 reads as ready.
        const double dt = engine::Time::deltaTime();
        _activeRemainTime -= dt;
        _bonusTargetRemainTime -= dt;
        _bonusHitRemainTime -= dt;
        _hardAttRemainTime -= dt;
    }
    // Runs after the countdowns, so the states see this frame's values.
    _fsm.Tick();
}

void Hero::LateTick() {
    if (!_isSpawned) return;
    Character::LateTick();
    if (!_isSpawned) return;
    _fsm.LateTick();
    if (auto* info = _heroInfo.Get()) info->LateTick();
}

void Hero::OnSpawn() {
    Character::OnSpawn();
    // Paired with the removal in Despawn: a pooled hero hears no skin changes.
    ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnChangeHeroSkin);
}

void Hero::Despawn() {
    if (!_isSpawned) return;
    Character::Despawn();
    _campType = ECampType::None;
    _status.reset();
    if (auto* info = _heroInfo.Get()) ResourceManager::Instance()->DespawnGbj(info->gameObject(), 0);
    _heroInfo.Reset();
    if (auto* marker = _gbjEffectSkillRange.Get()) {
        // A fade still running would go on changing the sprite after the marker is back in the
        // pool.
        if (auto* sprite = _sprEffectSkillRange.Get()) engine::tween::Kill(sprite);
        ResourceManager::Instance()->DespawnGbj(marker, 0);
    }
    // Clears the object, transform and sprite references together.
    pEffectSkillRange(nullptr);
    _isShowEffectSkillRange = false;
    // Listeners get the hero with its camp already None and its status released, so they cannot
    // read either from it.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnHeroDespawn(this));
    ObserverSystem::Handler::RemoveListner(this);
}

void Hero::pHeroInfo(HeroInfo* info) {
    _heroInfo = info;
}

void Hero::SetSortingOrder(int32_t order) {
    Character::SetSortingOrder(order);
    if (auto* info = _heroInfo.Get()) info->SetSortingOrder(order);
}

void Hero::OnEvent(const ObserverSystem::Msg::Base& msg) {
    // The message is not checked for whom it concerns: each spawned hero that hears it rebuilds
    // its body.
    if (msg.As<ObserverSystem::Msg::OnChangeHeroSkin>() && _isSpawned) RefreshResource();
}
