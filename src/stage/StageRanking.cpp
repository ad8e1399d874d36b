/*
 * Works out stage tiers, reward brackets and their pay, and keeps the cached ranking in GameData
 * in step with the local player between downloads. Init_StageRanking replaces the cache with a
 * server list; the refresh methods then move or update the player's row in it, and MyRewardBracket
 * reads the cached rank and list to find the bracket. The player is recognised by name throughout,
 * so the rows, _playerName and _stageMyRanking have to change together.
 */
#include "stage/StageRanking.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Algo.h"
#include "engine/data/Json.h"
#include "guild/GuildData.h"
#include "net/ReplyReader.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"

namespace {

constexpr int32_t kTierKeyFirst = 101657;  // five thresholds, 101657 to 101661
constexpr int32_t kTierCount = 5;
// The eleven brackets take gem keys 101443 to 101453 and honor keys from 101454, back to back: a
// twelfth bracket would read the first honor row as gems.
constexpr int32_t kGemKeyFirst = 101443;
constexpr int32_t kHonorKeyFirst = 101454;
// The last rows the server's list may hold before the player is no longer appended.
constexpr size_t kShownRows = 20;
// The reward closes this long before the server day ends.
constexpr double kClosingSeconds = 600;
// Pause before a failed ask of the day's reward state is sent again.
constexpr double kAskRetrySeconds = 60;

// A missing row counts as 0, so a missing threshold never holds a stage of 0 or more back in
// StageTier.
int64_t GlobalValue(int32_t key) {
    const auto* row = _101_global_value::GetItem(key);
    return row ? row->_value1 : 0;
}

// The local player as a row, at `rank`.
StageRankingInfo PlayerRow(GameData& game, int32_t rank) {
    StageRankingInfo row;
    row._rank = rank;
    row._guildName = game.pGuildData().GetPlayerGuildName();
    row._userName = game.GetPlayerName();
    row._totalSoul = game.GetTotalSoul();
    row._bestStage = game.GetStageCur();
    return row;
}

}  // namespace

namespace StageRanking {

// A stage equal to a threshold belongs to the tier above it, and one that reaches all five gets
// tier 5. The thresholds are tried in key order, so they need to ascend.
int32_t StageTier(int32_t stage) {
    for (int32_t tier = 0; tier < kTierCount; ++tier)
        if (stage < GlobalValue(kTierKeyFirst + tier)) return tier;
    return kTierCount;
}

float TopPercent(int32_t myRank, int32_t lastRanking, int32_t lastRowRank) {
    // The larger of the two counts is used, so a last cached row ranked beyond lastRanking still
    // widens the field. Rank 3 with 150 and 200 gives 3 / 200 × 100 = 1.5.
    const int32_t n = std::max(lastRanking, lastRowRank);
    if (n < 1) return 100.0f;
    return static_cast<float>(myRank) / static_cast<float>(n) * 100.0f;
}

// The top 20 ranks are placed by rank alone, and the percent decides only from rank 21 on. Rank 21
// at 8 percent passes the 5 limit, meets the 10 limit at index 1 and gets bracket 4; above 90
// percent the bracket is 10.
int32_t RewardBracket(int32_t myRank, float p) {
    if (myRank < 1) return -1;
    if (myRank == 1) return 0;
    if (myRank <= 5) return 1;
    if (myRank <= 20) return 2;
    constexpr float kPercents[] = {5, 10, 30, 50, 70, 80, 90};
    for (int32_t i = 0; i < 7; ++i)
        if (p <= kPercents[i]) return 3 + i;
    return 10;
}

int64_t BracketGem(int32_t bracket) {
    return bracket < 0 || bracket >= kBracketCount ? 0 : GlobalValue(kGemKeyFirst + bracket);
}

int64_t BracketHonor(int32_t bracket) {
    return bracket < 0 || bracket >= kBracketCount ? 0 : GlobalValue(kHonorKeyFirst + bracket);
}

int32_t MyRewardBracket() {
    const GameData& game = GameData::Instance();
    const int32_t rank = game.pStageMyRanking();
    if (rank < 1) return -1;
    const auto& list = game.pStageRanking();
    // With no list downloaded, or an empty one, the last row counts as 0 and the percent rests on
    // the server's last ranking alone.
    const int32_t lastRow = list && !list->empty() ? list->back()._rank : 0;
    return RewardBracket(rank, TopPercent(rank, game.pStageLastRanking(), lastRow));
}

}  // namespace StageRanking

// ---------------------------------------------------------------- GameData's ranking

void GameData::Init_StageRanking(const nlohmann::json& jsonRankingInfos, int32_t lastRanking,
                                 int32_t myRanking) {
    // Read whole before the cache changes, so a bad row leaves the last download.
    engine::json::Json wrapper = engine::json::Json::object();
    // The bare list is wrapped in an object so that the reader can fetch it by name.
    wrapper["rankInfos"] = jsonRankingInfos;
    const ReplyReader reader = ReplyReader::Of(std::move(wrapper), "/get_stage_ranking");
    std::vector<StageRankingInfo> rows = reader.Items("rankInfos", [](const ReplyReader& r) {
        StageRankingInfo row;
        row._rank = r.Get<int32_t>("ranking");
        row._userName = r.Get<std::string>("player_name");
        row._totalSoul = r.Get<int64_t>("total_soul");
        row._bestStage = r.Get<int32_t>("best_stage");
        // The guild name is the one field read with a default, for players whose row carries none.
        row._guildName = r.Get("guild_name", "");
        return row;
    });
    _stageRanking = std::move(rows);
    _stageLastRanking = lastRanking;
    _stageMyRanking = myRanking;
    // Notes how much of the day was left when this list arrived.
    _recvedStageRankingTime = _remainTimeOfToday;
}

// Moves the player up the cached list as the current stage grows, without a new download. It walks
// from the best rank down and stops at the player's own row or at the first row with a lower best
// stage, whichever comes first; a tie leaves the other row ahead.
void GameData::RefreshStageRank() {
    if (!_stageRanking || _stageRanking->empty()) return;
    auto& list = *_stageRanking;
    engine::algo::StableSort(
        list.begin(), list.end(),
        [](const StageRankingInfo& a, const StageRankingInfo& b) { return a._rank < b._rank; });
    const int32_t stage = _stageCur;
    for (size_t i = 0; i < list.size(); ++i) {
        StageRankingInfo& row = list[i];
        if (row._userName == _playerName) {
            // The values only rise here, so a current stage below the recorded best does not lower
            // the row.
            row._bestStage = std::max(row._bestStage, stage);
            row._totalSoul = std::max(row._totalSoul, _totalSoul);
            break;
        }
        if (row._bestStage < stage) {
            // The rank is copied first, because the insert below invalidates the row reference.
            const int32_t rank = row._rank;
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), PlayerRow(*this, rank));
            _stageMyRanking = rank;
            // Rows passed by the player drop one rank until the player's old row is found and
            // removed; rows after it keep theirs. Moving from 5 to 3 turns the old 3 and 4 into 4
            // and 5.
            for (size_t j = i + 1; j < list.size(); ++j) {
                if (list[j]._userName == _playerName) {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
                    break;
                }
                list[j]._rank += 1;
            }
            break;
        }
    }
    if (list.size() >= kShownRows) return;
    if (std::any_of(list.begin(), list.end(),
                    [&](const StageRankingInfo& r) { return r._userName == _playerName; }))
        return;
    // A player not in a short list goes to its end, one rank after the last row.
    const int32_t rank = list.back()._rank + 1;
    list.push_back(PlayerRow(*this, rank));
    _stageMyRanking = rank;
}

// Sets the total outright, unlike RefreshStageRank, which keeps the larger one.
void GameData::RefreshStageRankTotalSoul() {
    if (!_stageRanking) return;
    for (auto& row : *_stageRanking)
        if (row._userName == _playerName) {
            row._totalSoul = _totalSoul;
            return;
        }
}

// Needed because rows are matched by name: under the old name the player's row would look like a
// stranger's, and a refresh could add a second one.
void GameData::RenameInStageRanking(const std::string& previousName, const std::string& newName) {
    if (!_stageRanking) return;
    for (auto& row : *_stageRanking)
        if (row._userName == previousName) {
            row._userName = newName;
            return;
        }
}

int32_t GameData::GetStageTier() const {
    return StageRanking::StageTier(_stageBest);
}

bool GameData::IsAbleToTakeStageRankingReward() const {
    // With 601 seconds left this is 1 and the reward is open; at 600.9 the floor makes it 0 and it
    // is closed.
    const double left = std::floor(_remainTimeOfToday) - kClosingSeconds;
    return left >= 1 && _isRecvTakenRankingReward && !_isTakenStageRankingReward;
}

// Clears the asking flag and starts the pause together, so that a new ask is possible but has to
// wait.
void GameData::OnAskTakenRankingRewardFailed() {
    _isAskTakenRankingReward = false;
    _askRankingRewardRetry = kAskRetrySeconds;
}
