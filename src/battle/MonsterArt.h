#pragma once
// The monsters' art as templates: one body per enemy key (a skeleton from
// Spines/Monsters/<key>), the mine block (a shake holder, inside it the pivot that
// carries the block's skeleton) and the summoning burst. Registrations survive world
// resets; a path already registered (a test's own body) is left alone.
#include <cstdint>
#include <string>

class MonsterArt {
public:
    MonsterArt() = delete;
    static constexpr const char* kMineSkeleton = "Spines/Monsters/Mine";
    static constexpr const char* kSummonPath = "Effects/Common/SummonMonster";

    static std::string BodyPath(int32_t key) { return "Objects/Monsters/" + std::to_string(key); }
    static std::string SkeletonPath(int32_t key) { return "Spines/Monsters/" + std::to_string(key); }
    // The mine block and the summoning burst.
    static void Register();
    // The body of one enemy key.
    static void RegisterMonster(int32_t key);
};
