// The mine's download: "/get_mine".
#include "modes/mine/MineData.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "state/GameData.h"

void WebClient::GetMineInfo(std::function<void(int32_t)> callback, bool isShowWaitUI) {
    AddRequest(
        "/get_mine", std::nullopt,
        [callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/get_mine");
            const int32_t status = reply.Status32();
            // The callers tell the player what went wrong.
            if (status != 1) {
                if (callback) callback(status);
                return;
            }
            const MineData::Record info = MineData::Read(reply.Object("mine_info"));
            const auto run = reply.Get<int32_t>("cur_ticket_refresh_time");
            GameData::Instance().pMineData().Init(info, run);
            if (callback) callback(1);
        },
        isShowWaitUI, isShowWaitUI);
}
