#pragma once
// Resolves every attack and skill of every fighter: a skill use is snapshotted into a
// pooled entry when its animation reaches its hit event, the late tick counts each entry's
// hit timer down, and every hit chooses its targets and runs the damage formula.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/ClassPool.h"
#include "core/Singleton.h"
#include "engine/base/Math.h"
#include "engine/scene/Ref.h"
#include "tables/_106_skill.h"
#include "tables/_107_skill_level.h"

class Character;
class GameData;
class Map;
class Buff_Thorns;

class BattleManager : public Singleton<BattleManager> {
public:
    static constexpr int32_t kPoolSize = 30;
    static constexpr int32_t kMaxTargets = 20;

    // One queued skill use; every field is overwritten when it is taken from the pool.
    class SkillInfo {
    public:
        const _106_skill::Values* _tableInfo = nullptr;
        const _107_skill_level::Values* _levelInfo = nullptr;
        bool _isDefaultAtt = false;
        int32_t _casterUniqueKey = 0;
        int32_t _team = 0;
        float _body = 0;
        engine::Vec3 _pos{0, 0, 0};
        engine::Vec3 _posShot{0, 0, 0};
        int32_t _direction = 1;
        float _skillRange = 0;
        int64_t _att = 0;
        int64_t _def = 0;
        float _criChance = 0;
        float _criDmgRate = 0;
        float _pieRate = 0;
        float _dmgRate = 0;
        float _norDmgRate = 0;
        float _bossDmgRate = 0;
        int32_t _targetCount = 0;
        float _hitInterval = 0;
        int32_t _remainHitCount = 0;
        float _remainHitTime = 0;
    };

    // One strike, as a skill hit or a projectile hands it over.
    struct HitInfo {
        bool _isDefaultAtt = false;
        int32_t _casterUniqueKey = 0;
        Character* _target = nullptr;
        const _106_skill::Values* _skillInfo = nullptr;
        const _107_skill_level::Values* _levelInfo = nullptr;
        int64_t _att = 0;
        int64_t _def = 0;
        float _criChance = 0;
        float _criDmgRate = 0;
        float _pieRate = 0;
        float _dmgRate = 0;
        float _norDmgRate = 0;
        float _bossDmgRate = 0;

        // One strike of a queued skill use on `target`, with the use's snapshot.
        static HitInfo Of(const SkillInfo& s, Character* target);
    };

    // Queues one use of a skill by `caster`, snapshotting its stats.
    void AddSkillInfo(Character* caster, const _106_skill::Values* tableInfo,
                      const _107_skill_level::Values* levelInfo, bool isDefaultSkill);
    // Counts the queued hits down by the frame's scaled time and strikes those that are due.
    void LateTick();
    void ClearSkillInfo();
    void RemoveSkillInfo(int32_t index);

    void Hit(SkillInfo* skillInfo);
    void Hit(SkillInfo* skillInfo, Character* target);
    void Hit(const HitInfo& hitInfo);
    void DoThornDamage(Character* caster, int32_t targetUniqueKey, Buff_Thorns* buffThorns);

    const std::vector<std::unique_ptr<SkillInfo>>& pSkillInfos() const { return _skillInfos; }
    int32_t pPoolCount() const { return _skillInfoPool.Count(); }
    double pPvpDmgRate() const { return _pvpDmgRate; }
    // Every skill use AddSkillInfo took (queued, or struck at once and done), for the checks
    // that each hit event of a fight makes exactly one.
    uint64_t pSkillUseCount() const { return _skillUseCount; }

protected:
    void Awake() override;

private:
    Map* GetMap();
    bool IsPVP() const;
    void ToPool(std::unique_ptr<SkillInfo> entry);

    // A target list of the hit in progress, lent for the length of one hit. A damage listener
    // may strike a hit of its own inside it, so each nesting level has a list of its own;
    // the lists are kept, so no hit allocates once they are warm.
    class TargetList {
    public:
        explicit TargetList(BattleManager& owner);
        ~TargetList() { --_owner._targetDepth; }
        TargetList(const TargetList&) = delete;
        TargetList& operator=(const TargetList&) = delete;
        std::vector<Character*>& operator*() { return _list; }

    private:
        BattleManager& _owner;
        std::vector<Character*>& _list;
    };

    GameData* _gameData = nullptr;
    engine::Ref<Map> _map;
    ClassPool<SkillInfo> _skillInfoPool;
    std::vector<std::unique_ptr<SkillInfo>> _skillInfos;
    double _pvpDmgRate = 1;
    // Bumped by every clear, so a walk or a first hit can tell that a listener started a
    // new fight under it.
    uint64_t _clearCount = 0;
    uint64_t _skillUseCount = 0;
    // A deque, so a deeper level added meanwhile never moves the lists lent further out.
    std::deque<std::vector<Character*>> _targetLists;
    size_t _targetDepth = 0;
};
