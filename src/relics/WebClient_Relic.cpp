// The relics' endpoints: the login download of the owned relics, equipping and unequipping
// one (neither flushes the progress first), and the improvements the server decides.
#include <memory>
#include <string>
#include <vector>

#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "quests/MissionData.h"
#include "relics/RelicData.h"
#include "relics/RelicManager.h"
#include "state/GameData.h"

namespace {

// An equip reply: true on "status" 1; another status shows its error code, and a reply
// without one is a failure too.
bool ReadRelicReply(const std::string& body, const char* path) {
    const ReplyReader reply = ReplyReader::Parse(body, path);
    const int32_t status = reply.Has("status") ? reply.Status32() : 0;
    if (status == 1) return true;
    // A reply without a status arrives here as 0, so the error display gets code 0.
    WebClient::ShowErrorCode(status);
    return false;
}

// "/equip_relic" and "/unequip_relic": the relic's id, the wait panel with its icon.
void RelicRequest(WebClient& web, const char* path, int64_t relicServerID,
                  std::function<void(bool ok)> callback) {
    WebClient::Json fields = WebClient::Json::object();
    fields["relic_id"] = relicServerID;
    // The lambda keeps path as a bare pointer until the reply comes, so a caller must pass a
    // string that lives that long. Both callers below pass literals.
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
            // A refused download returns before LoadRelics, so the relic data held until now is
            // left untouched.
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(false);
                return;
            }
            const auto slotMax = reply.Get<int32_t>("relic_slot_max");
            const auto relics = reply.Items("relics", &RelicData::ReadRelic);

            // The relics are loaded before the callback runs, so a caller may read the new state
            // from inside it.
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

namespace {

WebClient::Json RelicFields(int64_t relicServerID) {
    WebClient::Json fields = WebClient::Json::object();
    fields["relic_id"] = relicServerID;
    return fields;
}

}  // namespace

// Two answers come back: ok tells whether the request went through, isSuccess whether the
// improvement itself worked. An attempt that was processed but did not work gives ok true and
// isSuccess false.
void WebClient::RelicReinforce(int64_t relicServerID, std::function<void(bool ok, bool isSuccess)> callback) {
    auto isSuccess = std::make_shared<bool>(false);
    GrowthRequest(
        "/relic_reinforce", RelicFields(relicServerID),
        [isSuccess](const ReplyReader& reply) -> std::function<void()> {
            *isSuccess = reply.Flag("is_success");
            return nullptr;
        },
        [isSuccess, callback = std::move(callback)](bool ok) {
            // Joined with ok, so a failed request can never report a successful improvement.
            if (callback) callback(ok, ok && *isSuccess);
        });
}

void WebClient::RepairRelic(int64_t relicServerID, bool isUseGem, std::function<void(bool ok)> callback) {
    Json fields = RelicFields(relicServerID);
    // Sent as the number 1 or 0, not as a JSON boolean; the lock fields of the option change use
    // the same form.
    fields["use_gem"] = isUseGem ? 1 : 0;
    GrowthRequest("/repair_relic", std::move(fields), nullptr, std::move(callback));
}

// Each option gets its own field, so with locks {false, true} lock_0 is 0, lock_1 is 1 and any
// further one is 0. Entries beyond kRandomOptionCount are ignored.
void WebClient::ChangeRelicOption(const RelicInfo& relic, bool isUseGem, const std::vector<bool>& locks,
                                  std::function<void(bool ok, const std::vector<int32_t>& keys)> callback) {
    Json fields = RelicFields(relic.pServerID());
    fields["use_gem"] = isUseGem ? 1 : 0;
    // A lock list shorter than the record's options leaves the rest unlocked.
    for (size_t k = 0; k < RelicInfo::kRandomOptionCount; ++k)
        fields["lock_" + std::to_string(k)] = k < locks.size() && locks[k] ? 1 : 0;
    auto keys = std::make_shared<std::vector<int32_t>>();
    GrowthRequest(
        "/change_relic_option", std::move(fields),
        [keys](const ReplyReader& reply) -> std::function<void()> {
            // The list starts with a filler 0, so option_k ends up at index k + 1: option_0 = 11
            // and option_1 = 12 give {0, 11, 12, ...}. A caller that walks the list from index 0
            // meets the filler first.
            std::vector<int32_t> read{0};
            for (int32_t k = 0; k < RelicInfo::kRandomOptionCount; ++k)
                read.push_back(reply.Get<int32_t>("option_" + std::to_string(k)));
            *keys = std::move(read);
            return nullptr;
        },
        [keys, callback = std::move(callback)](bool ok) {
            // After a failure the list is empty, without even the leading 0, so check ok before
            // indexing into it.
            if (!ok) keys->clear();
            if (callback) callback(ok, *keys);
        });
}

void WebClient::DisassembleRelic(int64_t relicServerID, std::function<void(bool ok)> callback) {
    DecidedRequest("/disassemble_relic", RelicFields(relicServerID), nullptr, std::move(callback));
}

void WebClient::DisassembleRelics(const std::vector<std::shared_ptr<RelicInfo>>& relics,
                                  std::function<void(bool ok)> callback) {
    Json ids = Json::array();
    // A null entry goes out as id 0 and keeps its place, so the array is as long as the given
    // list.
    for (const auto& relic : relics) ids.push_back(relic ? relic->pServerID() : int64_t{0});
    Json fields = Json::object();
    fields["relic_ids"] = std::move(ids);
    // Taken now as a plain number, so the reply step need not keep the relic list alive. Five
    // relics give a count of 5, null entries included.
    const auto count = static_cast<int32_t>(relics.size());
    DecidedRequest(
        "/disassemble_relics", std::move(fields),
        [count](const ReplyReader&) -> std::function<void()> {
            // The reader changes nothing itself: it returns the mission step for the request code
            // to run. That step looks up the mission data when it runs, not when the request is
            // sent.
            return [count] {
                GameData::Instance().pMissionData().AddHardMissionProgress(
                    Table_Enums::EQuestType::Relic_Dismantle, count);
            };
        },
        std::move(callback));
}

// There are no parameters, so an empty object is sent, and nothing from the reply is read here.
void WebClient::AddRelicMax(std::function<void(bool ok)> callback) {
    GrowthRequest("/add_relic_max", Json::object(), nullptr, std::move(callback));
}
