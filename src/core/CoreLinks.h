#pragma once
// What the core helpers read from the table and player-state layers: texts, the
// language and item titles (from the table layer unless a hook replaces them),
// the sound options (defaults until the player state sets the hook), and two
// enumerations of layers that are not there yet.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tables/Table_Enums.h"

enum class EAssetType : int32_t {
    None = 0,
    Obsidian = 1,
    Soul = 2,
    DropedSoul = 3,
    Gem = 4,
    Gold = 5,
    Quartz = 6,
    MazePoint = 7,
    MazeKey = 8,
    RelicStone = 9,
    WeaponStone_1 = 10,
    WeaponStone_2 = 11,
    RelicPoint = 12,
    RelicPiece = 13,
    EgoPiece = 14,
    HonorPoint = 15,
    InfinityStone = 16,
    DropedInfinityStone = 17,
    InfinityMarble = 18,
    DropedInfinityMarble = 19,
    SoulStone_5Grade = 20,
    SoulStone_6Grade = 21,
    GodStone = 22,
};

enum class EPVPType : int32_t { NormalLeague = 0, Championship = 1, KnockoutStage = 2 };

namespace core_links {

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
    std::function<SoundOptions()> soundOptions;
};

// The hooks; a world reset empties them.
Links& Set();

// Reads through the hooks, with the defaults when a hook is empty.
std::string GetString(int32_t key);
int32_t Language();
std::string ItemTypeTitle(Table_Enums::EItemType type, int32_t count);
SoundOptions Sound();

}  // namespace core_links
