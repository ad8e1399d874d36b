// The exhibitions' endpoints. The server fills the slots and rolls every try; the replies are
// applied here only where the model mirrors the server, and the screens finish the rest.
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "progression/AbilityData.h"
#include "progression/ExhibitionData.h"
#include "quests/MissionData.h"
#include "state/GameData.h"
#include "tables/Table_Enums.h"

namespace {

using Json = WebClient::Json;

// The reply's status when it is 1; otherwise the error code box and none.
std::optional<ReplyReader> Accepted(const std::string& body, const char* path) {
    // Status 1 is the only success. Every other value shows its box here, so callers just test the
    // optional and need not report the refusal again.
    ReplyReader reply = ReplyReader::Parse(body, path);
    const int32_t status = reply.Status32();
    if (status != 1) {
        WebClient::ShowErrorCode(status);
        return std::nullopt;
    }
    return reply;
}

// Keys travel as one JSON array, so {3, 7} is sent as {"data_keys": [3, 7]}.
Json KeysField(const std::vector<int32_t>& keys) {
    Json fields = Json::object();
    fields["data_keys"] = keys;
    return fields;
}

}  // namespace

// No sync goes ahead of this read, unlike RefreshExhibitions, which takes the same keys and
// applies its reply the same way.
void WebClient::GetExhibitionInfo(std::vector<int32_t> exhibitionKeys, std::function<void(bool)> callback) {
    AddRequest(
        "/get_exhibitions", KeysField(exhibitionKeys),
        [callback](const std::string& body) {
            const auto reply = Accepted(body, "/get_exhibitions");
            // The model is refreshed before the callback runs, so a screen redrawing from the
            // callback reads the new slots. A refused reply leaves the model as it was.
            if (reply) GameData::Instance().pExhibitionData().Refresh(ExhibitionData::Read(*reply));
            if (callback) callback(reply.has_value());
        },
        true, true);
}

// The callback gets three values: whether the server accepted the request, whether the roll
// succeeded, and the server id of the ego. The slot in the exhibition model is not changed here,
// so the caller has to deal with it.
void WebClient::TakeExhibitionItem(int32_t exhibitionKey, int32_t slotIndex, bool isUseGem,
                                   std::function<void(bool, bool, int64_t)> callback) {
    SyncInfosFirst(
        [this, exhibitionKey, slotIndex, isUseGem, callback]() {
            Json fields = Json::object();
            fields["data_key"] = exhibitionKey;
            fields["slot_index"] = slotIndex;
            fields["use_gem"] = isUseGem ? 1 : 0;
            // The server rolls with the account's own rate; the field is still sent.
            fields["chance_rate"] = FloatValue(GameData::Instance().pAbilityData().GetExhibitionGetRate());
            AddRequest(
                "/take_exhibition_item", std::move(fields),
                [callback](const std::string& body) {
                    const auto reply = Accepted(body, "/take_exhibition_item");
                    if (!reply) {
                        if (callback) callback(false, false, 0);
                        return;
                    }
                    // An accepted request can still lose its roll: status 1 with success 0 ends as
                    // callback(true, false, id). Callers must check the second value before
                    // treating the item as won.
                    const bool success = reply->Flag("success", false);
                    const int64_t egoId = reply->Get<int64_t>("ego_server_id", 0);
                    // This sits outside any test of the roll, so each accepted try counts 1, won
                    // or lost, while a refused one has returned above. It runs before the
                    // callback, which therefore sees the raised progress.
                    GameData::Instance().pMissionData().AddHardMissionProgress(
                        Table_Enums::EQuestType::Weapon_Coll, 1);
                    if (callback) callback(true, success, egoId);
                },
                true, true);
        },
        [callback](int32_t) {
            // When the sync fails the take request is never queued, and the caller gets the same
            // values as for a refusal.
            if (callback) callback(false, false, 0);
        });
}

// Only the status of the reply is used. The lock flag in the local model stays untouched, so a
// caller acts on it when the callback reports true.
void WebClient::LockExhibitionSlot(int32_t exhibitionKey, int32_t slotIndex, bool isLock,
                                   std::function<void(bool)> callback) {
    Json fields = Json::object();
    fields["data_key"] = exhibitionKey;
    fields["slot_index"] = slotIndex;
    fields["is_lock"] = isLock ? 1 : 0;
    AddRequest(
        "/set_exhibition_slot_lock", std::move(fields),
        [callback](const std::string& body) {
            const bool ok = Accepted(body, "/set_exhibition_slot_lock").has_value();
            if (callback) callback(ok);
        },
        true, true);
}

void WebClient::RefreshExhibitions(std::vector<int32_t> exhibitionKeys, std::function<void(bool)> callback) {
    SyncInfosFirst(
        [this, exhibitionKeys, callback]() {
            // Queued from the sync's success handler, so the server has the latest progress first.
            // The keys and callback are captured by value because the handler may run after this
            // method has returned.
            AddRequest(
                "/refresh_exhibitions", KeysField(exhibitionKeys),
                [callback](const std::string& body) {
                    const auto reply = Accepted(body, "/refresh_exhibitions");
                    if (reply) GameData::Instance().pExhibitionData().Refresh(ExhibitionData::Read(*reply));
                    if (callback) callback(reply.has_value());
                },
                true, true);
        },
        [callback](int32_t) {
            if (callback) callback(false);
        });
}

// One request covers all the slots the server chooses to try, so no exhibition key or slot index
// is sent. The raw slots are handed to the callback and the model is not updated here.
void WebClient::TakeExhibitionItems(
    std::function<void(bool, const std::optional<engine::json::Json>&, int32_t)> callback) {
    Json fields = Json::object();
    fields["chance_rate"] = FloatValue(GameData::Instance().pAbilityData().GetExhibitionGetRate());
    AddRequest(
        "/take_exhibition_items", std::move(fields),
        [callback](const std::string& body) {
            const auto reply = Accepted(body, "/take_exhibition_items");
            if (!reply) {
                if (callback) callback(false, std::nullopt, 0);
                return;
            }
            // Stays empty when the reply has no slots field or it is not an array, so callers can
            // get true with no slots and must test the optional. The callback receives a reference
            // to this local, so it must copy whatever it keeps beyond the call.
            std::optional<engine::json::Json> slots;
            if (const auto it = reply->Raw().find("slots"); it != reply->Raw().end() && it->is_array())
                slots = *it;
            const int32_t tryCount = reply->Get<int32_t>("try_count", 0);
            if (callback) callback(true, slots, tryCount);
        },
        true, true);
}

void WebClient::AddExhibitionSlot(int32_t exhibitionKey, std::function<void(bool)> callback) {
    SyncInfosFirst(
        [this, exhibitionKey, callback]() {
            Json fields = Json::object();
            fields["data_key"] = exhibitionKey;
            AddRequest(
                "/add_exhibition_slot", std::move(fields),
                [exhibitionKey, callback](const std::string& body) {
                    const auto reply = Accepted(body, "/add_exhibition_slot");
                    // The new slot is built from the server's own object, not from a local
                    // default, and goes to the exhibition captured with the request. On refusal
                    // nothing is added.
                    if (reply)
                        GameData::Instance().pExhibitionData().AddSlot(
                            exhibitionKey, ExhibitionData::ReadSlot(reply->Object("slot")));
                    if (callback) callback(reply.has_value());
                },
                true, true);
        },
        [callback](int32_t) {
            if (callback) callback(false);
        });
}
