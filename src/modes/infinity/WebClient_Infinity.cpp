// The infinity ranking the world map asks for before it opens the lobby:
// "/get_infinity_ranking". The rows' ranks and names are kept; the lobby reads more later.
#include "modes/infinity/InfinityData.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "state/GameData.h"

void WebClient::GetInfinityRanking(std::function<void(bool)> callback) {
    AddRequest(
        "/get_infinity_ranking", std::nullopt,
        [callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/get_infinity_ranking");
            const int32_t status = reply.Status32();
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(false);
                return;
            }
            auto rows = reply.Items("rankInfos", [](const ReplyReader& row) {
                return InfinityData::RankingInfo{row.Get<int32_t>("ranking", 0), row.Text("player_name", "")};
            });
            GameData::Instance().pInfinityData().pRankingInfos(std::move(rows));
            if (callback) callback(true);
        },
        true, true);
}
