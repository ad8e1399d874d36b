// The relics' endpoints: the login download of the owned relics.
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "relics/RelicData.h"
#include "relics/RelicManager.h"
#include "state/GameData.h"

void WebClient::GetRelics(std::function<void(bool ok)> callback) {
    AddRequest(
        "/get_relics", std::nullopt,
        [callback = std::move(callback)](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/get_relics");
            const int32_t status = reply.Status32();
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(false);
                return;
            }
            const auto slotMax = reply.Get<int32_t>("relic_slot_max");
            const auto relics = reply.Items("relics", &RelicData::ReadRelic);

            GameData::Instance().pRelicData().pRelicSlotMax(slotMax);
            for (const auto& record : relics) RelicManager::AddRelic(record);
            if (callback) callback(true);
        },
        false, false);
}
