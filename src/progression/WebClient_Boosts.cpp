// The boosts' queued endpoint: the game speed-up grant.
#include <string>

#include "net/ReplyReader.h"
#include "net/WebClient.h"

// Queues the grant and reports true only for status 1; any other status shows its error code
// first. The added time is not applied to local state here, and an empty callback is allowed.
void WebClient::AddGameSpeedUpTime(int32_t addTime, std::function<void(bool ok)> callback) {
    Json fields = Json::object();
    fields["add_time"] = addTime;
    AddRequest(
        "/add_game_speed_up_time", std::move(fields),
        [callback = std::move(callback)](const std::string& body) {
            const int64_t status = ReplyReader::Parse(body, "/add_game_speed_up_time").Status();
            if (status != 1) ShowErrorCode(status);
            if (callback) callback(status == 1);
        },
        true, true);
}
