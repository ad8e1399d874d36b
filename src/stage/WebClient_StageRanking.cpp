// The stage ranking's endpoints: the ranking download with its cache window, the day's
// ranking reward and the question whether it was taken.
#include <cstdint>
#include <string>

#include "engine/base/Num.h"
#include "engine/platform/Analytics.h"
#include "modes/mine/MineData.h"
#include "net/ReplyReader.h"
#include "net/RoadUI.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "tables/TableManager.h"

namespace {

// The first 4200 s of a server day show whatever is cached: the server is closing the day.
constexpr double kNoFetchAbove = 82200;
// Seconds, like the remaining time of the day they are compared with.
constexpr int64_t kFetchStep = 3600;
constexpr int64_t kFetchLead = 600;
constexpr int32_t kTextAlreadyTaken = 99101353;
constexpr int32_t kTextTakeFailed = 99101354;

// A downloaded ranking may be reused while the day has more seconds left than this: it is
// stale 600 s after the remaining time crosses the next lower multiple of an hour.
double ReuseAbove(double receivedAt) {
    // A ranking received with 50000 s left gives 50000 - 3200 - 600 = 46200, so it is reused for
    // 3800 s. One received at exactly 46800 s gives 46200 as well and lasts only 600 s.
    const auto t = static_cast<int64_t>(receivedAt);
    return static_cast<double>(t - t % kFetchStep - kFetchLead);
}

// Called once per currency with the amount granted, not the new balance; a zero amount is logged
// too.
void LogEarned(const char* currency, int64_t value) {
    engine::services::Analytics::LogEvent("earn_virtual_currency",
                                          {{"virtual_currency_name", std::string(currency)},
                                           {"value", value},
                                           {"source", std::string("StageRankingReward")}});
}

}  // namespace

// When no download is needed, `callback` runs inside this call, before it returns. In the day's
// first 4200 s it gets true even if nothing is cached, so true does not promise a ranking to show.
void WebClient::GetStageRanking(std::function<void(bool)> callback) {
    GameData& game = GameData::Instance();
    const double remain = game.pRemainTimeOfToday();
    const auto& cached = game.pStageRanking();
    if (remain > kNoFetchAbove ||
        (cached && !cached->empty() && remain > ReuseAbove(game.pRecvedStageRankingTime()))) {
        if (callback) callback(true);
        return;
    }
    AddRequest(
        "/get_stage_ranking", std::nullopt,
        [callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/get_stage_ranking");
            const int32_t status = reply.Status32();
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(false);
                return;
            }
            const int32_t lastRanking = reply.Get<int32_t>("lastRanking");
            const int32_t myRanking = reply.Get<int32_t>("myRanking");
            // The list built here is thrown away: the call only makes the reader go over
            // `rankInfos` before the raw JSON is handed to `Init_StageRanking`.
            reply.Items("rankInfos", [](const ReplyReader&) { return 0; });  // an array of objects
            GameData::Instance().Init_StageRanking(reply.Raw().at("rankInfos"), lastRanking, myRanking);
            if (callback) callback(true);
        },
        true, true);
}

// A refused claim reports false with four zeros and changes neither the balances nor the taken
// flag.
void WebClient::TakeStageRankingReward(OnTakeStageRankingReward callback) {
    AddRequest(
        "/take_stage_ranking_reward", std::nullopt,
        [callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/take_stage_ranking_reward");
            const int32_t status = reply.Status32();
            if (status != 1) {
                // Status -1 has its own text; every other failure shares the general one.
                RoadUI::ShowMessageBox(
                    TableManager::GetString(status == -1 ? kTextAlreadyTaken : kTextTakeFailed));
                if (callback) callback(false, 0, 0, 0, 0);
                return;
            }
            const int32_t lastRanking = reply.Get<int32_t>("lastRanking");
            const int32_t myRanking = reply.Get<int32_t>("myRanking");
            const int64_t addGem = reply.Get<int64_t>("addGem");
            const int64_t addHonor = reply.Get<int64_t>("addHonor");
            GameData& game = GameData::Instance();
            // The reply carries the amounts to add, not new totals. A sum beyond the 64-bit range
            // stays at the limit instead of wrapping to a negative balance.
            game.SetGem(engine::num::SaturatingAdd(game.GetGem(), addGem));
            game.SetHonorPoint(engine::num::SaturatingAdd(game.GetHonorPoint(), addHonor));
            LogEarned("Gem", addGem);
            LogEarned("HonorPoint", addHonor);
            // Set before the callback, so a panel that redraws itself there already sees the day's
            // reward as taken.
            game.pIsTakenStageRankingReward(true);
            if (callback) callback(true, lastRanking, myRanking, addGem, addHonor);
        },
        true, true);
}

// Only asks and grants nothing. One reply answers for both the stage and the mine ranking, and a
// failure shows the player no message from here.
void WebClient::GetRankingReward(std::function<void(bool)> callback) {
    AddRequest(
        "/get_ranking_reward", std::nullopt,
        [callback](const std::string& text) {
            const ReplyReader reply = ReplyReader::Parse(text, "/get_ranking_reward");
            GameData& game = GameData::Instance();
            if (reply.Status32() != 1) {
                // Asked again later: until an answer comes the day's reward stays closed.
                game.OnAskTakenRankingRewardFailed();
                if (callback) callback(false);
                return;
            }
            // Both answers are read before either is stored, so the stage and mine flags are
            // updated together.
            const bool stage = reply.Flag("is_take_stage_reward");
            const bool mine = reply.Flag("is_take_mine_reward");
            game.pIsTakenStageRankingReward(stage);
            game.pMineData().pIsTakenRankingReward(mine);
            // Marked as received last: whoever finds this set can rely on both flags above.
            game.pIsRecvTakenRankingReward(true);
            if (callback) callback(true);
        },
        true, true);
}
