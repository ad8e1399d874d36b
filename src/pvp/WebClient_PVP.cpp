// The league state the world map asks for before it opens the league: "/get_pvp".
// Only its arrival is recorded here; the league reads its standing when it is built.
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "pvp/PVPData.h"
#include "state/GameData.h"

namespace {

constexpr int32_t kSyncFailed = -50;

}  // namespace

void WebClient::GetPVP(std::function<void(int32_t)> callback) {
    SyncInfosFirst(
        [this, callback] {
            AddRequest(
                "/get_pvp", std::nullopt,
                [callback](const std::string& body) {
                    const ReplyReader reply = ReplyReader::Parse(body, "/get_pvp");
                    const int32_t status = reply.Status32();
                    if (status != 1) {
                        ShowErrorCode(status);
                        if (callback) callback(status);
                        return;
                    }
                    GameData::Instance().pPVPData().pIsRecvData(true);
                    if (callback) callback(1);
                },
                true, true);
        },
        [callback](int32_t) {
            if (callback) callback(kSyncFailed);
        });
}
