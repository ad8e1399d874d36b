#pragma once
// The rules of the stage ranking that the screens and the server road share: the tier
// of a stage, the player's top percent and the reward bracket it falls in, and the
// bracket's pay. The cached ranking itself lives in GameData (its members are defined
// in StageRanking.cpp).
#include <cstdint>

namespace StageRanking {

constexpr int32_t kBracketCount = 11;
// Texts of the bracket titles: kTextBracketTitle + bracket.
constexpr int32_t kTextBracketTitle = 99101417;

// The 0 to 5 grade of a stage number against the table's five thresholds.
int32_t StageTier(int32_t stage);

// p = rank / max(lastRanking, rank of the last cached row) * 100; 100 when that is below 1.
float TopPercent(int32_t myRank, int32_t lastRanking, int32_t lastRowRank);

// The 0 to 10 bracket of a rank of 1 or more and its top percent; -1 for an unranked player.
int32_t RewardBracket(int32_t myRank, float topPercent);

// The bracket's gems and honor points; 0 for no bracket.
int64_t BracketGem(int32_t bracket);
int64_t BracketHonor(int32_t bracket);

// The player's bracket from the cached ranking of GameData; -1 when unranked.
int32_t MyRewardBracket();

}  // namespace StageRanking
