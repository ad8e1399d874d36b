#pragma once
// Resolves every attack and skill of every fighter. Until the damage path is built this is
// a stand-in: it only takes the calls the fighters' states make, and resolves nothing.
#include "core/Singleton.h"
#include "tables/_106_skill.h"
#include "tables/_107_skill_level.h"

class Character;

class BattleManager : public Singleton<BattleManager> {
public:
    // Queues one use of a skill by `caster`, snapshotting its stats.
    void AddSkillInfo(Character* caster, const _106_skill::Values* tableInfo,
                      const _107_skill_level::Values* levelInfo, bool isDefaultSkill) {
        (void)caster;
        (void)tableInfo;
        (void)levelInfo;
        (void)isDefaultSkill;
    }
    void LateTick() {}
    void ClearSkillInfo() {}
};
