#pragma once
// The player's currencies and stones, as the panels, the resources and the account
// state all name them.
#include <cstdint>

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
