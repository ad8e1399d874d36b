// The mine ranking the world map asks for before it opens the mine: "/get_mine_ranking".
#include <cmath>
#include <cstdint>

#include "modes/mine/MineData.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "state/GameData.h"

namespace {

// The first 4200 s of a server day have no ranking yet.
constexpr double kNoRankingAbove = 82200.0;
constexpr int64_t kHour = 3600;
constexpr int64_t kGrace = 600;

}  // namespace

bool MineData::IsRankingFresh(double remainTimeOfToday) const {
    if (remainTimeOfToday > kNoRankingAbove) return true;
    if (_rankingInfos.empty()) return false;
    // Held until the countdown has passed the whole hour at or below the receipt by 600 s.
    const auto t = static_cast<int64_t>(std::trunc(_recvedRankingTime));
    return remainTimeOfToday > static_cast<double>(t - t % kHour - kGrace);
}

void WebClient::GetMineRanking(std::function<void(bool)> callback) {
    if (GameData::Instance().pMineData().IsRankingFresh(GameData::Instance().pRemainTimeOfToday())) {
        if (callback) callback(true);
        return;
    }
    AddRequest(
        "/get_mine_ranking", std::nullopt,
        [callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/get_mine_ranking");
            const int32_t status = reply.Status32();
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(false);
                return;
            }
            auto rows = reply.Items("rankInfos", [](const ReplyReader& row) {
                MineRankingInfo info;
                info._rank = row.Get<int32_t>("ranking");
                info._userName = row.Text("player_name");
                info._damageDaily = row.Get<int64_t>("damage_day");
                info._damageBest = row.Get<int64_t>("damage_best");
                info._stageBest = row.Get<int32_t>("stage_best");
                info._guildName = row.Text("guild_name", "");
                return info;
            });
            const auto lastRanking = reply.Get<int32_t>("lastRanking");
            const auto myRanking = reply.Get<int32_t>("myRanking");
            GameData::Instance().pMineData().Init_Ranking(std::move(rows), lastRanking, myRanking);
            if (callback) callback(true);
        },
        false, false);
}
