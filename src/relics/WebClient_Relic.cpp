// The relics' endpoints: the login download of the owned relics, and equipping and
// unequipping one. None of them flushes the progress first.
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "relics/RelicData.h"
#include "relics/RelicManager.h"

namespace {

// An equip reply: true on "status" 1; another status shows its error code, and a reply
// without one is a failure too.
bool ReadRelicReply(const std::string& body, const char* path) {
    const ReplyReader reply = ReplyReader::Parse(body, path);
    const int32_t status = reply.Has("status") ? reply.Status32() : 0;
    if (status == 1) return true;
    WebClient::ShowErrorCode(status);
    return false;
}

// "/equip_relic" and "/unequip_relic": the relic's id, the wait panel with its icon.
void RelicRequest(WebClient& web, const char* path, int64_t relicServerID,
                  std::function<void(bool ok)> callback) {
    WebClient::Json fields = WebClient::Json::object();
    fields["relic_id"] = relicServerID;
    web.AddRequest(
        path, std::move(fields),
        [path, callback = std::move(callback)](const std::string& body) {
            const bool ok = ReadRelicReply(body, path);
            if (callback) callback(ok);
        },
        true, true);
}

}  // namespace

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

            RelicManager::LoadRelics(slotMax, relics);
            if (callback) callback(true);
        },
        false, false);
}

void WebClient::EquipRelic(int64_t relicServerID, std::function<void(bool ok)> callback) {
    RelicRequest(*this, "/equip_relic", relicServerID, std::move(callback));
}

void WebClient::UnequipRelic(int64_t relicServerID, std::function<void(bool ok)> callback) {
    RelicRequest(*this, "/unequip_relic", relicServerID, std::move(callback));
}
