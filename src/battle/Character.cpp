/*
 * Runs what fighters share between spawn and despawn: their visual, shadow, effects and debuff
 * icons, the buff tick, regeneration, animation and bone positions. The visual and its animator
 * are handed in from outside, and DespawnResource gives the visual back to the resource manager.
 * Tick and Despawn do nothing on a fighter that is not spawned. Bone positions are offsets from
 * the fighter, so effects and texts add pRealPos to get a place in the world, while the debuff
 * icons, being its children, use them directly.
 */
#include "battle/Character.h"

#include <cmath>

#include "battle/BattleTemplates.h"
#include "battle/InGameTextManager.h"
#include "battle/Map.h"
#include "battle/SortingLayers.h"
#include "battle/Status.h"
#include "core/ResourceManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/frame/Time.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Skeleton.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"

using Table_Enums::ECharBoneType;

namespace {
// Serves as the sideways step, the row height and the lift of the first row above the head.
constexpr float kIconGap = 0.1f;
}

// ---- CharacterDebuffMark

engine::SceneObject* CharacterDebuffMark::Add(const std::string& path) {
    // The returned icon is the handle that Remove later looks for; null means nothing was added.
    if (!_owner) return nullptr;
    auto* icon = ResourceManager::Instance()->SpawnGbj(path, _owner->gameObject(), true, 5);
    if (!icon) return nullptr;
    Utils::SetSortingLayer(icon, SortingLayers::_debuffMark, 0);
    _buffIcons.emplace_back(icon);
    Layout();
    return icon;
}

void CharacterDebuffMark::Remove(engine::SceneObject* icon) {
    for (auto it = _buffIcons.begin(); it != _buffIcons.end(); ++it) {
        // Matching by pointer leaves an icon that is not in the list alone. A null icon matches an
        // entry whose object is already gone, which is then erased without a despawn.
        if (it->Get() != icon) continue;
        _buffIcons.erase(it);
        if (icon) ResourceManager::Instance()->DespawnGbj(icon, 0);
        // The erase has made the iterator invalid, so the loop must end here.
        return;
    }
}

void CharacterDebuffMark::Clear() {
    for (auto& icon : _buffIcons)
        if (icon) ResourceManager::Instance()->DespawnGbj(icon.Get(), 0);
    _buffIcons.clear();
}

// Stacks the icons two to a row, even indexes left and odd ones right. With the top bone at (0,
// 1.0) and three icons, the first two stand at (-0.1, 1.1) and (0.1, 1.1), the third at (0, 1.2).
// An entry whose object is gone still counts and leaves its place empty.
void CharacterDebuffMark::Layout() {
    const engine::Vec3 base = _owner->GetBonePos(ECharBoneType::Top) + engine::Vec3{0, kIconGap, 0};
    const size_t n = _buffIcons.size();
    for (size_t i = 0; i < n; ++i) {
        auto* icon = _buffIcons[i].Get();
        if (!icon) continue;
        float x = i % 2 == 0 ? base.x - kIconGap : base.x + kIconGap;
        if (i == n - 1 && i % 2 == 0) x = base.x;  // a single icon in the top row stands centred
        icon->SetLocalPosition({x, base.y + static_cast<float>(i / 2) * kIconGap, 0});
    }
}

// ---- Character

const char* Character::BoneName(ECharBoneType boneType) {
    switch (boneType) {
        case ECharBoneType::Bottom:
            return "bottom";
        case ECharBoneType::Shot:
            return "shot";
        case ECharBoneType::Hit:
            return "hit";
        case ECharBoneType::Forehead:
            return "forehead";
        case ECharBoneType::Top:
            return "top";
        case ECharBoneType::Body_Center:
            return "body_center";
        case ECharBoneType::Head_Top:
            return "head_top";
        case ECharBoneType::None:
            break;
    }
    // None ends up here; the names must match the bones in the skeleton data, since GetBonePos
    // looks them up by this text.
    return "";
}

void Character::OnLaneChanged() {
    if (Map* map = Map::Instance()) map->Invalidate();
}

void Character::OnStateChanged(void* self) {
    // The cast is unchecked: self must have been a Character pointer when it became void, not a
    // pointer to some other base or derived type.
    auto* c = static_cast<Character*>(self);
    if (c->_laneAt[0] >= 0)
        if (Map* map = Map::Instance()) map->Restated(c);
}

void Character::Awake() {
    Entity::Awake();
    // Despawn uses the marks without a null check, so Awake has to run before it.
    _debuffMarks = std::make_unique<CharacterDebuffMark>(this);
}

void Character::pGbjResource(engine::SceneObject* resource) {
    _gbjResource = resource;
    _transResource = resource;
    // A new visual has not received the sorting order yet; SetSortingOrder sets the flag again.
    _sortingApplied = false;
}

void Character::pAnimator(engine::SkeletonAnimation* animator) {
    _animator = animator;
}

void Character::OnSpawn() {
    Entity::OnSpawn();
    // An object used again must not start with the attack wait or the regeneration fractions of
    // its last life.
    _attRemainTime = 0;
    _hpRegen = 0;
    _mpRegen = 0;
}

void Character::Despawn() {
    if (!_isSpawned) return;
    // Buffs go first, while the visual and the marks they may refer to still exist.
    _buffs.Clear();
    _debuffMarks->Clear();
    DespawnResource(1.0f);
    if (_gbjShadow) ResourceManager::Instance()->DespawnGbj(_gbjShadow.Get(), 0);
    _gbjShadow.Reset();
    _shadow.Reset();
    StopChildParticles();
    DespawnLocalEffects();
    // DespawnResource has just recorded Idle. Without this reset, an unforced Idle after the next
    // spawn would count as a repeat and not start.
    _curAnimType = ECharacterAnimType::None;
    Entity::Despawn();
}

void Character::DespawnResource(float delay) {
    if (_gbjResource) {
        // Forced, so the visual returns to idle for the length of the delay even if Idle was
        // already recorded. It has to happen before the animator Ref is dropped.
        if (_animator) PlayAnim(ECharacterAnimType::Idle, true);
        ResourceManager::Instance()->DespawnGbj(_gbjResource.Get(), delay);
    }
    _gbjResource.Reset();
    _sortingApplied = false;
    _transResource.Reset();
    _animator.Reset();
}

void Character::StopChildParticles() {
    for (auto* particle : _particles)
        if (particle) particle->Stop(true);
    _particles.clear();
}

void Character::DespawnLocalEffects() {
    for (auto& effect : _localEffects)
        if (effect && effect->activeSelf()) ResourceManager::Instance()->DespawnGbj(effect.Get(), 0);
    _localEffects.clear();
}

void Character::LoadShadow(const std::string& path, engine::Vec3 localPos) {
    BattleTemplates::Register();
    // ShowEffect builds its path in the same buffer, so the text holds only until the next use.
    _sb.clear();
    _sb += "Objects/Common/";
    _sb += path;
    auto* shadow =
        ResourceManager::Instance()->SpawnGbj(_sb, gameObject(), true, 20, SortingLayers::_shadow, 0);
    _gbjShadow = shadow;
    // Cleared before the null check, so a failed spawn does not leave the old shadow's sprite
    // behind.
    _shadow.Reset();
    if (!shadow) return;
    if (auto* sprite = shadow->GetComponentInChildren<engine::SpriteRenderer>(true)) {
        _shadow = sprite;
        sprite->SetColor({1, 1, 1, 0.6f});
    }
    shadow->SetLocalPosition(localPos);
    shadow->SetLocalScale(engine::Vec3::one());
}

void Character::Tick() {
    if (!_isSpawned) return;
    Entity::Tick();
    // Walks backwards because an erase moves only the entries already visited.
    for (size_t i = _localEffects.size(); i-- > 0;)
        if (!_localEffects[i] || !_localEffects[i]->activeSelf())
            _localEffects.erase(_localEffects.begin() + i);
    const float dt = engine::Time::deltaTime();
    // Not held at zero, so it goes on falling below it while no attack sets it anew.
    _attRemainTime -= dt;
    _buffs.Tick();
    // A pause stops regeneration alone; buffs and the attack wait have already advanced, and the
    // fractions are kept.
    if (_isPauseRegen) return;
    Status* status = pStatus();
    if (!status) return;

    // The maxima are worked out only for a fighter that regenerates: most never do.
    const bool hpRegen = status->pHpRegen() > 0;
    const int64_t hpMax = hpRegen ? status->pHpMax_Cal() : 0;
    if (hpRegen && status->_hp < hpMax) {
        // HP is whole, so the fraction is carried over. A rate of 3 with frames of 0.125 seconds
        // gives 0.375, 0.75, then 1.125: the third frame adds 1 and keeps 0.125. Before that the
        // floor is 0 and adds nothing.
        _hpRegen += status->pHpRegen() * dt;
        if (_hpRegen > 0) {
            const float n = std::floor(_hpRegen);
            status->_hp = engine::num::SaturatingAdd(status->_hp.value(), engine::num::TruncToInt64(n));
            _hpRegen -= n;
            // The cap applies only after a gain; HP already above the maximum does not enter this
            // branch and is not lowered.
            if (status->_hp > hpMax) status->_hp = hpMax;
        }
    } else {
        // Drops the fraction at full HP, so it is not paid out after the next hit.
        _hpRegen = 0;
    }

    const float mpRegen = status->pMpRegen_Cal();
    const int64_t mpMax = mpRegen > 0 ? status->pMpMax_Cal() : 0;
    if (mpRegen > 0 && status->_mp < mpMax) {
        // Same carry as for HP: a rate of 12 over 0.125 seconds gives 1.5, so 1 is added and 0.5
        // stays.
        _mpRegen += mpRegen * dt;
        if (_mpRegen >= 1) {
            const float n = std::floor(_mpRegen);
            status->_mp = engine::num::SaturatingAdd(status->_mp, engine::num::TruncToInt64(n));
            _mpRegen -= n;
            if (status->_mp > mpMax) status->_mp = mpMax;
        }
    } else {
        _mpRegen = 0;
    }
}

std::shared_ptr<engine::TrackEntry> Character::PlayAnim(ECharacterAnimType animType, bool isForce,
                                                        const std::string& animName) {
    // A repeated type returns null and lets the running clip go on; isForce starts it again.
    // Callers must expect null, which also comes back when there is no valid skeleton.
    if (!isForce && animType == _curAnimType) return nullptr;
    // Recorded even if no skeleton can play it. After a new animator is set, the same type
    // therefore starts only with isForce, unless Despawn has cleared the record.
    _curAnimType = animType;
    switch (animType) {
        case ECharacterAnimType::Freeze:
            return PlayAnim(_animator.Get(), "freeze", false);
        case ECharacterAnimType::Idle:
            return PlayAnim(_animator.Get(), "idle", true);
        case ECharacterAnimType::Walk:
            return PlayAnim(_animator.Get(), "walk", true);
        case ECharacterAnimType::Skill:
            return PlayAnim(_animator.Get(), animName, false);
        case ECharacterAnimType::Die:
            return PlayAnim(_animator.Get(), "down", false);
        case ECharacterAnimType::Run:
            return PlayAnim(_animator.Get(), "skill31", true);
        case ECharacterAnimType::None:
            break;
    }
    return nullptr;
}

std::shared_ptr<engine::TrackEntry> Character::PlayAnim(engine::SkeletonAnimation* animator,
                                                        const std::string& aniName, bool loop) {
    if (!animator || !animator->valid()) return nullptr;
    // Everything plays on track 0, so a new clip takes the place of the current one.
    return animator->state().SetAnimation(0, aniName, loop);
}

void Character::SetDirection(int32_t direction) {
    _direction = direction;
    // The sign mirrors the skeleton, and 0 would flatten it. The direction is kept without an
    // animator, but setting one does not apply it, so call this again afterwards.
    if (_animator && _animator->valid()) _animator->skeleton().SetScaleX(static_cast<float>(direction));
}

void Character::SetSortingOrder(int32_t sortingOrder) {
    _sortingOrder = sortingOrder;
    // Stays false while there is no visual to take the order.
    _sortingApplied = static_cast<bool>(_gbjResource);
    if (_gbjResource) Utils::SetSortingLayer(_gbjResource.Get(), SortingLayers::_character, sortingOrder);
}

// Gives the bone's place relative to the fighter, or zero without a valid skeleton. Though const,
// it writes its caches, so two threads must not call it on the same fighter.
engine::Vec3 Character::GetBonePos(ECharBoneType boneType) const {
    engine::SkeletonAnimation* animator = _animator.Get();
    const auto type = static_cast<size_t>(boneType);
    if (!animator || !animator->valid() || boneType == ECharBoneType::None || type >= _boneAt.size())
        return {0, 0, 0};
    engine::Skeleton& skeleton = animator->skeleton();
    const bool top = boneType == ECharBoneType::Top;
    // The top bone is remembered per pose, which relies on the pose value changing whenever the
    // bones move.
    if (top && skeleton.pose() == _topPose) return {_topPos.x, _topPos.y, 0};
    // Looking bones up by name is done once per skeleton data; other data refills the whole table.
    // The table is indexed by the enum's value, so the enumerators must stay within its size.
    if (skeleton.dataPtr() != _bonesOf) {
        _bonesOf = skeleton.dataPtr();
        for (size_t i = 0; i < _boneAt.size(); ++i)
            _boneAt[i] = _bonesOf->FindBone(BoneName(static_cast<ECharBoneType>(i)));
    }
    engine::Bone* bone = skeleton.BoneAt(_boneAt[type]);
    // A skeleton without this bone yields the fighter's own position, and for the top bone that
    // zero is remembered too.
    const engine::Vec2 at = bone ? engine::Vec2{bone->worldX(), bone->worldY()} : engine::Vec2{0, 0};
    if (top) {
        _topPose = skeleton.pose();
        _topPos = at;
    }
    return {at.x, at.y, 0};
}

// For any skeleton, not just the fighter's own, so it searches by name on each call and uses none
// of the caches.
engine::Vec3 Character::GetBonePos(engine::SkeletonAnimation* animator, ECharBoneType boneType) {
    if (!animator || !animator->valid() || boneType == ECharBoneType::None) return {0, 0, 0};
    engine::Bone* bone = animator->skeleton().FindBone(BoneName(boneType));
    if (!bone) return {0, 0, 0};
    return {bone->worldX(), bone->worldY(), 0};
}

void Character::Shake() {
    engine::SceneObject* visual = _gbjResource.Get();
    if (!visual) return;
    // Ends an earlier shake, so the two do not move the visual together.
    engine::tween::Kill(visual);
    engine::tween::ShakePosition(visual, 0.2f, {0.1f, 0, 0}, 15, 90.0f, false)
        .OnComplete([ref = engine::Ref<engine::SceneObject>(visual)] {
            // Returns to the local origin, where the visual has to rest, so a shake that began off
            // centre leaves no shift. The Ref covers a visual that is gone by then.
            if (ref) ref->SetLocalPosition({0, 0, 0});
        });
}

engine::SceneObject* Character::ShowEffect(const std::string& effName, ECharBoneType boneType,
                                           bool isFollow) {
    if (effName.empty()) return nullptr;
    Map* map = Map::Instance();
    _sb.clear();
    _sb += "Effects/";
    _sb += effName;
    auto* effect = ResourceManager::Instance()->SpawnGbj(_sb, map ? map->pTrans() : nullptr, false, 3,
                                                         SortingLayers::_effect, 0);
    if (!effect) {
        // A missing effect is logged and gives null, while an empty name means no effect was
        // wanted and stays silent.
        engine::log::Warning("NoEffect Effects/" + effName);
        return nullptr;
    }
    return ShowEffect(effect, boneType, isFollow);
}

engine::SceneObject* Character::ShowEffect(engine::SceneObject* effect, ECharBoneType boneType,
                                           bool isFollow) {
    if (!effect) return nullptr;
    effect->SetPosition(pRealPos() + GetBonePos(boneType));
    if (isFollow) {
        effect->SetParent(gameObject(), true);
        // Only following effects are tracked, and so are taken away with the fighter by Despawn;
        // others stay where they were placed.
        _localEffects.emplace_back(effect);
    }
    return effect;
}

void Character::ShowText(IngameText::EType type, int64_t number, engine::Vec3 bonePos) {
    if (auto* manager = InGameTextManager::Instance())
        manager->Show(type, number, pRealPos() + bonePos + engine::Vec3{0, 0.2f, 0});
}

void Character::ShowText(IngameText::EType type, int64_t number, ECharBoneType boneType) {
    // Without a valid skeleton the offset is zero, and the text appears 0.2 above the fighter's
    // own position.
    ShowText(type, number, GetBonePos(boneType));
}
