#pragma once
// What the core helpers read from the table and player-state layers that are
// not there yet: two enumerations, a few rows, texts and the sound options.
// Those layers fill the hooks at boot; until a hook is set the helpers see the
// defaults: texts and language from TableManager, no rows, options at their defaults.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tables/Table_Enums.h"

enum class EAssetType : int32_t {
    None = 0, Obsidian = 1, Soul = 2, DropedSoul = 3, Gem = 4, Gold = 5, Quartz = 6, MazePoint = 7, MazeKey = 8,
    RelicStone = 9, WeaponStone_1 = 10, WeaponStone_2 = 11, RelicPoint = 12, RelicPiece = 13, EgoPiece = 14,
    HonorPoint = 15, InfinityStone = 16, DropedInfinityStone = 17, InfinityMarble = 18,
    DropedInfinityMarble = 19, SoulStone_5Grade = 20, SoulStone_6Grade = 21, GodStone = 22,
};

enum class EPVPType : int32_t { NormalLeague = 0, Championship = 1, KnockoutStage = 2 };

namespace core_links {

// The columns of an ability row the icon and name lookups read.
struct AbilityRow {
    int32_t _key = 0;
    int32_t _name = 0;  // string key
    std::string _icon;
    int32_t _grade = 0;
};

struct SkinRow {
    int32_t _key = 0;
    int32_t _name = 0;  // string key
};

// The player's sound options: volumes in percent, and the two mutes.
struct SoundOptions {
    int32_t _volume_Music = 100;
    int32_t _volume_SFX = 100;
    bool _mute_sfx = false;
    bool _mute_music = false;
};

struct Links {
    std::function<std::string(int32_t key)> getString;
    // The current text language as its ELanguage number.
    std::function<int32_t()> language;
    std::function<std::string(Table_Enums::EItemType, int32_t count)> itemTypeTitle;
    std::function<const AbilityRow*(int32_t key)> ability;
    std::function<const SkinRow*(int32_t key)> skin;
    std::function<SoundOptions()> soundOptions;
};

// The hooks; a world reset empties them.
Links& Set();

// Reads through the hooks, with the defaults when a hook is empty.
std::string GetString(int32_t key);
int32_t Language();
std::string ItemTypeTitle(Table_Enums::EItemType type, int32_t count);
const AbilityRow* Ability(int32_t key);
const SkinRow* Skin(int32_t key);
SoundOptions Sound();

}  // namespace core_links
