#pragma once
// The heroes' art as templates: a body per job and colour (a skeleton from
// Spines/Heros), the weapon-image skeleton whose hand slot holds every weapon, and
// the effects the heroes show. Registered once; registrations survive world resets.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "tables/Table_Enums.h"

class HeroArt {
public:
    HeroArt() = delete;
    static constexpr int kColours = 6;
    static constexpr const char* kWeaponPath = "Objects/Weapon/Weapon";
    static constexpr const char* kWeaponSkeleton = "Spines/Weapon/Weapon";
    static constexpr const char* kRunningDust = "Effects/Common/RunningDust";
    static constexpr const char* kSkillRange = "Effects/Common/Skill_Range";
    static constexpr const char* kHeroEscape = "Effects/Sample/HeroEscape";
    static constexpr const char* kHeroChange = "Effects/Sample/HeroChange";
    static constexpr const char* kHeroSpawn = "Effects/Sample/HeroSpawn";

    // "Objects/Heros/{Job}/{Job}_{colour}" with colour 1..6; empty outside Squire..Tank
    // or the colours.
    static std::string BodyPath(Table_Enums::EJobType job, int colour);
    // Idempotent: paths already registered are left alone.
    static void Register();
    // A soft looping glow at `path` unless a template is there: the buff rows name one
    // effect each, and the buff takes its effect back when it ends.
    static void EnsureBuffEffect(const std::string& path);
    // A short burst at `path` that returns itself to the pool, unless a template is there.
    static void EnsureBurstEffect(const std::string& path, engine::Color color);
};
