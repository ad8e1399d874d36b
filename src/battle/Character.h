#pragma once
// An entity that fights: the common base of heroes and monsters. It carries the buffs,
// the debuff icons over its head, its skeleton visual with the current animation, a
// shadow, effects that follow it, its side, body and facing, the attack countdown and
// HP and MP regeneration.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/CharacterBuffs.h"
#include "battle/Entity.h"
#include "battle/IngameText.h"
#include "tables/Table_Enums.h"

namespace engine {
class SkeletonAnimation;
class SkeletonData;
class SpriteRenderer;
class ParticleSystem;
class TrackEntry;
}  // namespace engine

class Status;
class Character;

// The icons over one character's head, laid out in pairs rising row by row.
class CharacterDebuffMark {
public:
    explicit CharacterDebuffMark(Character* owner) : _owner(owner) {}
    engine::SceneObject* Add(const std::string& path);
    void Remove(engine::SceneObject* icon);
    void Clear();
    const std::vector<engine::Ref<engine::SceneObject>>& icons() const { return _buffIcons; }

private:
    void Layout();
    std::vector<engine::Ref<engine::SceneObject>> _buffIcons;
    Character* _owner;
};

class Character : public Entity {
public:
    // The bone name of an attachment point; empty for None.
    static const char* BoneName(Table_Enums::ECharBoneType boneType);

    virtual Status* pStatus() const { return nullptr; }
    CharacterBuffs* pBuffs() const { return &_buffs; }
    CharacterDebuffMark* pDebuffMarks() const { return _debuffMarks.get(); }
    engine::SceneObject* pGbjResource() const { return _gbjResource.Get(); }
    void pGbjResource(engine::SceneObject* resource);
    engine::SceneObject* pTransResource() const { return _transResource.Get(); }
    ECharacterAnimType pCurAnimType() const { return _curAnimType; }
    engine::SkeletonAnimation* pAnimator() const { return _animator.Get(); }
    void pAnimator(engine::SkeletonAnimation* animator);
    engine::SpriteRenderer* pShadow() const { return _shadow.Get(); }
    ETeamType pTeam() const { return static_cast<ETeamType>(_team); }
    void pTeam(ETeamType team) {
        _team = static_cast<int32_t>(team);
        if (_laneAt[0] >= 0) OnLaneChanged();
    }
    float pBody() const { return _body; }
    void pBody(float body) {
        _body = body;
        if (_laneAt[0] >= 0) OnLaneChanged();
    }
    int32_t pDirection() const { return _direction; }
    float pAttRemainTime() const { return _attRemainTime; }
    void pAttRemainTime(float t) { _attRemainTime = t; }
    void pIsNoDamage(bool value) { _isNoDamage = value; }
    int32_t pSortingOrder() const { return _sortingOrder; }
    // The drawing order `order` already stands on the current visual.
    bool HasSortingOrder(int32_t order) const { return _sortingApplied && _sortingOrder == order; }
    void pIsPauseRegen(bool value) { _isPauseRegen = value; }
    const std::vector<engine::Ref<engine::SceneObject>>& localEffects() const { return _localEffects; }
    std::vector<engine::ParticleSystem*>& particles() { return _particles; }

    float pLeft() const override { return _pos.x - _body; }
    float pRight() const override { return _pos.x + _body; }

    void OnSpawn() override;
    void Despawn() override;
    void Tick() override;

    virtual bool IsDied() const { return false; }
    virtual bool IsDown() const { return false; }
    virtual engine::Vec3 GetBonePos(Table_Enums::ECharBoneType boneType) const;
    virtual void SetSortingOrder(int32_t sortingOrder);
    virtual void ControlCC() {}
    virtual void Shake();
    virtual void Damage(int64_t amount) { (void)amount; }

    void DespawnResource(float delay);
    void StopChildParticles();
    void DespawnLocalEffects();
    void LoadShadow(const std::string& path, engine::Vec3 localPos);

    std::shared_ptr<engine::TrackEntry> PlayAnim(ECharacterAnimType animType, bool isForce = false,
                                                 const std::string& animName = "");
    static std::shared_ptr<engine::TrackEntry> PlayAnim(engine::SkeletonAnimation* animator,
                                                        const std::string& aniName, bool loop);
    void SetDirection(int32_t direction);
    static engine::Vec3 GetBonePos(engine::SkeletonAnimation* animator, Table_Enums::ECharBoneType boneType);

    engine::SceneObject* ShowEffect(const std::string& effName, Table_Enums::ECharBoneType boneType,
                                    bool isFollow);
    engine::SceneObject* ShowEffect(engine::SceneObject* effect, Table_Enums::ECharBoneType boneType,
                                    bool isFollow);
    void ShowText(IngameText::EType type, int64_t number, engine::Vec3 bonePos);
    void ShowText(IngameText::EType type, int64_t number, Table_Enums::ECharBoneType boneType);

protected:
    void Awake() override;
    // The lane sorts its fighters by side and edges: a change has it sort them again.
    void OnLaneChanged();
    // Given to the fighter's state machine: being down follows its state, and the lane
    // keeps who is down beside its lists.
    static void OnStateChanged(void* self);

    // Held in place: a frame's tick of a fighter without buffs reads its empty list here.
    mutable CharacterBuffs _buffs{this};
    // The rest of what a fighter's tick reads every frame, beside the buffs.
    std::vector<engine::Ref<engine::SceneObject>> _localEffects;
    float _attRemainTime = 0;
    float _hpRegen = 0;
    float _mpRegen = 0;
    bool _isPauseRegen = false;
    engine::Ref<engine::SkeletonAnimation> _animator;
    // The top bone's position and the skeleton pose it was read at, beside the animator and
    // on the tick's line: the bar follows it every frame, and reads it here while the
    // skeleton keeps its pose.
    mutable uint64_t _topPose = 0;
    mutable engine::Vec2 _topPos{};
    // The attachment bones resolved for the skeleton data they index (kept alive by it).
    mutable std::shared_ptr<const engine::SkeletonData> _bonesOf;
    mutable std::array<int32_t, 8> _boneAt{};
    // Read at spawns, shakes and sorting, not by a frame's tick.
    std::unique_ptr<CharacterDebuffMark> _debuffMarks;
    engine::Ref<engine::SceneObject> _gbjResource;
    engine::Ref<engine::SceneObject> _transResource;
    ECharacterAnimType _curAnimType = ECharacterAnimType::None;
    engine::Ref<engine::SceneObject> _gbjShadow;
    engine::Ref<engine::SpriteRenderer> _shadow;
    std::vector<engine::ParticleSystem*> _particles;
    int32_t _team = 0;
    float _body = 0;
    int32_t _direction = 1;
    bool _isNoDamage = false;
    int32_t _sortingOrder = 0;
    bool _sortingApplied = false;  // _sortingOrder was written to the visual that stands now
    static inline std::string _sb;
};
