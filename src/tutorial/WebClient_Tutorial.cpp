// "/set_tutorial": the only way tutorial progress leaves the client.
#include <string>

#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "quests/ContentsLockData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"

// Works in two stages: SyncInfos has to report 1 before the request is built, and the locks are
// opened only once the reply carries status 1. A failure at either stage opens no lock and reaches
// the caller as false with a text that ends in the code.
void WebClient::SetTutorial(int32_t type, int32_t value, std::optional<std::vector<int32_t>> unlockContents,
                            std::function<void(bool success, const std::string& message)> callback) {
    // An absent list becomes an empty one, so the request carries an unlock_contents array either
    // way.
    std::vector<int32_t> unlocks = unlockContents.value_or(std::vector<int32_t>{});
    SyncInfos(
        [this, type, value, unlocks = std::move(unlocks), callback = std::move(callback)](int32_t result) {
            if (result != 1) {
                // Calling an empty std::function throws, so a caller that passes no callback
                // depends on this test.
                if (callback)
                    callback(false, TableManager::GetString(kTextSyncFailedFirst) + " (" +
                                        std::to_string(result) + ")");
                return;
            }
            Json fields = Json::object();
            fields["type"] = type;
            fields["value"] = value;
            fields["unlock_contents"] = Json::array();
            for (int32_t k : unlocks) fields["unlock_contents"].push_back(k);
            AddRequest(
                "/set_tutorial", std::move(fields),
                [unlocks, callback](const std::string& body) {
                    const int32_t status = ReplyReader::Parse(body, "/set_tutorial").Status32(0);
                    if (status != 1) {
                        if (callback) callback(false, kErrorCode + std::to_string(status));
                        return;
                    }
                    ContentsLockData& locks = GameData::Instance().pContentsLockData();
                    // Done before the callback, so its code runs after every Unlock call for this
                    // request.
                    for (int32_t k : unlocks) locks.Unlock(static_cast<ContentsLockData::ELockType>(k));
                    if (callback) callback(true, "");
                },
                true, true);
        },
        true);
}
