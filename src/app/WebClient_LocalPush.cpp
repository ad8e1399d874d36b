// Local push notices: the game server schedules a push to this device for the
// moment a timed resource is ready, one notice per slot. A slot's new notice
// replaces the old one, which is cancelled on the server while still pending.
#include <optional>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "state/GameOption.h"
#include "state/GlobalData.h"

namespace {

// The scheduled push a "/noti_create" reply describes; none for a reply that is
// no such record (not an object, or "id" or "recipients" of another kind).
std::optional<LocalPushMessage> ReadNotice(const std::string& body) {
    try {
        const ReplyReader reply = ReplyReader::Parse(body, "/noti_create");
        LocalPushMessage m;
        m.id = reply.Text("id", "");
        m.recipients = reply.Text("recipients", "");
        return m;
    } catch (const WebClient::ReplyError& e) {
        engine::log::Info(std::string("LocalPush: ") + e.what());
        return std::nullopt;
    }
}

}  // namespace

void WebClient::LocalPush_Create(ELocalPushKey msg_key, std::string message, int32_t delay_after_seconds) {
    LocalPush_Create(msg_key, std::move(message),
                     engine::time::ToUtc(engine::time::NowUnix() + int64_t{delay_after_seconds}));
}

void WebClient::LocalPush_Create(ELocalPushKey msg_key, std::string message,
                                 engine::time::DateTime send_after) {
    const int64_t nowMillis = engine::time::NowUnixMillis();
    const double ttl = static_cast<double>(engine::time::FromUtc(send_after) * 1000 - nowMillis) / 1000.0;
    Json fields = Json::object();
    fields["push_user_id"] = GlobalData::Instance()._push_user_id;
    fields["message"] = std::move(message);
    fields["reserve_date"] = engine::time::ToDateTimeText(send_after);
    fields["ttl"] = engine::text::ToString(ttl);
    AddRequest(
        "/noti_create", std::move(fields),
        [this, msg_key, send_after](const std::string& body) {
            std::optional<LocalPushMessage> notice = ReadNotice(body);
            if (!notice || notice->id.empty()) {
                // The slot keeps its notice: a pending one stays scheduled.
                engine::log::Info(std::string("LocalPush: no notice scheduled for ") +
                                  ELocalPushKeyName(msg_key) + ": " + body);
                return;
            }
            notice->send_after = send_after;
            auto& notices = GameOption::_dic_noti;
            if (auto old = notices.find(msg_key); old != notices.end()) {
                if (engine::time::FromUtc(old->second.send_after) > engine::time::NowUnix())
                    LocalPush_Delete(old->second.id);
                notices.erase(old);
            }
            notices[msg_key] = *notice;
            GameOption::Save();
        },
        false, false);
}

void WebClient::LocalPush_Delete(std::string noti_id) {
    Json fields = Json::object();
    fields["noti_id"] = std::move(noti_id);
    AddRequest(
        "/noti_delete", std::move(fields), [](const std::string&) {}, false, false);
}
