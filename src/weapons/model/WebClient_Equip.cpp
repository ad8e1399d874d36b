// The equip slots' endpoints. Each flushes the progress first; its callback learns only
// whether the server agreed.
#include <string>

#include "engine/base/Log.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"

namespace {

// The reply of a slot request: true on status 1; another status shows its error code;
// one without a status is a quiet refusal.
bool ReadSlotReply(const std::string& body, const char* path, bool statusMayBeMissing) {
    const ReplyReader reply = ReplyReader::Parse(body, path);
    // With the flag set, a missing status ends here before anything reads it, so no error dialog
    // opens. Status 1 and the error codes take the path below.
    if (statusMayBeMissing && !reply.Has("status")) return false;
    const int32_t status = reply.Status32();
    if (status == 1) return true;
    WebClient::ShowErrorCode(status);
    return false;
}

}  // namespace

// The callback hears of the outcome once, from one of two places: the reply handler after the
// request, or the failure handler when the flush did not go through. In the second case
// "/equip_weapon" is not sent.
void WebClient::EquipWeapon(int32_t equipIndex, int32_t norIndex, int64_t egoServerKey,
                            std::function<void(bool ok)> callback) {
    SyncInfosFirst(
        [this, equipIndex, norIndex, egoServerKey, callback]() {
            // The fields are built inside the continuation from captured copies, because this runs
            // after the flush, when the caller's arguments may be gone.
            Json fields = Json::object();
            fields["equip_index"] = equipIndex;
            fields["nor_index"] = norIndex;
            fields["ego_id"] = egoServerKey;
            AddRequest(
                "/equip_weapon", std::move(fields),
                [callback](const std::string& body) {
                    const bool ok = ReadSlotReply(body, "/equip_weapon", true);
                    // An empty std::function throws when called, so a caller who passes no
                    // callback relies on this test.
                    if (callback) callback(ok);
                },
                true, true);
        },
        [callback](int32_t) {
            // The flush's error code is dropped; the caller sees the same false as for a refusal.
            if (callback) callback(false);
        });
}

// Only the slot is named in the request; nothing here changes the client's own slots, so acting on
// true is left to the callback.
void WebClient::UnequipWeapon(int32_t equipIndex, std::function<void(bool ok)> callback) {
    SyncInfosFirst(
        [this, equipIndex, callback]() {
            Json fields = Json::object();
            fields["equip_index"] = equipIndex;
            AddRequest(
                "/unequip_weapon", std::move(fields),
                [callback](const std::string& body) {
                    const bool ok = ReadSlotReply(body, "/unequip_weapon", true);
                    if (callback) callback(ok);
                },
                true, true);
        },
        [callback](int32_t) {
            if (callback) callback(false);
        });
}

// Both slots travel in one request, so one reply decides the whole swap.
void WebClient::SwapWeapon(int32_t equipIndex_1, int32_t equipIndex_2,
                           std::function<void(bool ok)> callback) {
    SyncInfosFirst(
        [this, equipIndex_1, equipIndex_2, callback]() {
            Json fields = Json::object();
            fields["equip_index_1"] = equipIndex_1;
            fields["equip_index_2"] = equipIndex_2;
            AddRequest(
                "/swap_weapon", std::move(fields),
                [callback](const std::string& body) {
                    const bool ok = ReadSlotReply(body, "/swap_weapon", true);
                    if (callback) callback(ok);
                },
                true, true);
        },
        [callback](int32_t) {
            if (callback) callback(false);
        });
}

// Takes the same flush, request and reply path as the equip calls, with the slot sent as
// "weapon_slot_index".
void WebClient::ActivateWeaponSlot(int32_t weaponSlotIndex, std::function<void(bool ok)> callback) {
    SyncInfosFirst(
        [this, weaponSlotIndex, callback]() {
            Json fields = Json::object();
            fields["weapon_slot_index"] = weaponSlotIndex;
            AddRequest(
                "/activate_weapon_slot", std::move(fields),
                [callback](const std::string& body) {
                    const bool ok = ReadSlotReply(body, "/activate_weapon_slot", true);
                    if (callback) callback(ok);
                },
                true, true);
        },
        [callback](int32_t) {
            if (callback) callback(false);
        });
}
