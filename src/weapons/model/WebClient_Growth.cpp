// The weapon growth endpoints. Each one the server decides goes the same way: the
// progress is flushed first, so the server checks prices against the balances after the
// batch; then the request, whose reply is read whole before anything is applied.
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "weapons/model/WeaponInfo_Ego.h"

void WebClient::GrowthRequest(std::string path, Json fields, GrowthReply read,
                              std::function<void(bool ok)> callback) {
    auto failed = [callback](int32_t) {
        if (callback) callback(false);
    };
    SyncInfosFirst(
        [this, path = std::move(path), fields = std::move(fields), read = std::move(read),
         callback]() mutable {
            DecidedRequest(std::move(path), std::move(fields), std::move(read), std::move(callback));
        },
        failed);
}

void WebClient::DecidedRequest(std::string path, Json fields, GrowthReply read,
                               std::function<void(bool ok)> callback) {
    AddRequest(
        path, std::move(fields),
        [path, read = std::move(read), callback = std::move(callback)](const std::string& body) {
            // Read everything first; a reply that does not check out is a failure like a
            // refusal, and the caller hears of it once.
            std::function<void()> apply;
            bool ok = false;
            try {
                const ReplyReader reply = ReplyReader::Parse(body, path);
                if (reply.Has("status")) {
                    const int64_t status = reply.Status();
                    if (status != 1) {
                        ShowErrorCode(status);
                    } else {
                        if (read) apply = read(reply);
                        ok = true;
                    }
                }
            } catch (const ReplyError& e) {
                engine::log::Error(e.what());
            }
            if (ok && apply) apply();
            if (callback) callback(ok);
        },
        true, true);
}

void WebClient::RecallSoul(int64_t egoSererID, std::function<void(bool ok)> callback) {
    Json fields = Json::object();
    fields["ego_id"] = egoSererID;
    GrowthRequest("/recall_soul", std::move(fields), nullptr, std::move(callback));
}

void WebClient::WeaponReinforce(const std::shared_ptr<WeaponInfo_Ego>& ego,
                                const std::vector<std::shared_ptr<WeaponInfo_Ego>>& materials,
                                std::function<void(bool ok)> callback) {
    Json ids = Json::array();
    for (const auto& m : materials) ids.push_back(m ? m->GetServerID() : int64_t{0});
    Json fields = Json::object();
    fields["ego_id"] = ego ? ego->GetServerID() : int64_t{0};
    fields["materials"] = std::move(ids);
    GrowthRequest("/weapon_reinforce", std::move(fields), nullptr, std::move(callback));
}

void WebClient::WeaponReinforceTransition(const std::shared_ptr<WeaponInfo_Ego>& weapon,
                                          const std::shared_ptr<WeaponInfo_Ego>& target,
                                          std::function<void(bool ok)> callback) {
    Json fields = Json::object();
    fields["weapon_id"] = weapon ? weapon->GetServerID() : int64_t{0};
    fields["target_id"] = target ? target->GetServerID() : int64_t{0};
    GrowthRequest("/weapon_reinforce_transition", std::move(fields), nullptr, std::move(callback));
}
