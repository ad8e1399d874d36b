// Push notices scheduled through the game server: "/noti_create" schedules a push
// to a device's push user id for a UTC time and answers with the scheduled push's
// id and recipient count, "/noti_delete" cancels one by id. Each account keeps its
// pending pushes and the log of what it was asked in its "push" feature record:
//   {"next_id": N, "scheduled": [{"id", "push_user_id", "message", "reserve_date", "ttl"}],
//    "log": [{"op": "create"|"delete"|"refused", "id", "push_user_id"}]}
// As the push service does, a push to no subscribed device (an empty push user id)
// is not scheduled: the reply has an empty id, no recipients and the reason.
// Control action push_list (device_id or player_id) answers that record.
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "Accounts.h"
#include "ControlTarget.h"
#include "engine/base/Time.h"

namespace devserver {

namespace {

// A refused request: the fields are missing or malformed.
constexpr std::int64_t kMalformed = -2;
// A cancel of an id that names no pending push of the account.
constexpr std::int64_t kUnknownId = -3;
// What the account record keeps of one push; longer texts are refused as malformed.
constexpr std::size_t kMaxMessageBytes = 1024;
constexpr std::size_t kMaxPushUserIdBytes = 256;
// The client keeps one notice per slot (maze, mine and the two honour boxes) and cancels
// the one it replaces after the new one is answered: twice that is never reached by it.
// Past it the oldest pending push goes, as a push service drops the oldest of a full queue.
constexpr std::size_t kMaxPending = 2 * 4;
// The log is for checking what came lately, not a history.
constexpr std::size_t kMaxLogEntries = 64;

const Json* StringField(const Json& request, const char* key) {
    auto it = request.find(key);
    return it != request.end() && it->is_string() ? &*it : nullptr;
}

// A decimal number written in full ("59.5", "-0.25", "3600"); none otherwise.
std::optional<double> DecimalText(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

nlohmann::json& Record(Account& account) {
    nlohmann::json& record = FeatureRecord(account, "push");
    if (!record.contains("next_id") || !record["next_id"].is_number_integer()) record["next_id"] = 1;
    if (!record.contains("scheduled") || !record["scheduled"].is_array())
        record["scheduled"] = nlohmann::json::array();
    if (!record.contains("log") || !record["log"].is_array()) record["log"] = nlohmann::json::array();
    return record;
}

void Log(nlohmann::json& record, const char* op, const std::string& id, const std::string& userId = {}) {
    nlohmann::json& log = record["log"];
    log.push_back({{"op", op}, {"id", id}, {"push_user_id", userId}});
    if (log.size() > kMaxLogEntries)
        log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(log.size() - kMaxLogEntries));
}

Reply Create(Call& call, Account& self) {
    const Json* user = StringField(call.request, "push_user_id");
    const Json* message = StringField(call.request, "message");
    const Json* date = StringField(call.request, "reserve_date");
    const Json* ttlText = StringField(call.request, "ttl");
    if (!user || !message || !date || !ttlText) return StatusReply(kMalformed);
    const std::size_t messageBytes = message->get_ref<const std::string&>().size();
    if (messageBytes == 0 || messageBytes > kMaxMessageBytes) return StatusReply(kMalformed);
    if (user->get_ref<const std::string&>().size() > kMaxPushUserIdBytes) return StatusReply(kMalformed);
    const std::string dateText = date->get<std::string>();
    auto when = engine::time::Parse(dateText, engine::time::kDateTimePattern);
    // Parse fills what a pattern leaves out; the text must be the whole date and time.
    if (!when || engine::time::ToDateTimeText(*when) != dateText) return StatusReply(kMalformed);
    auto ttl = DecimalText(ttlText->get<std::string>());
    if (!ttl) return StatusReply(kMalformed);

    nlohmann::json& record = Record(self);
    const std::string userId = user->get<std::string>();
    if (userId.empty()) {
        Log(record, "refused", "", userId);
        Json body = Json::object();
        body["id"] = "";
        body["recipients"] = 0;
        body["errors"] = Json::array({"All included players are not subscribed"});
        return Reply::Ok(std::move(body));
    }
    const std::int64_t n = record["next_id"].get<std::int64_t>();
    record["next_id"] = n + 1;
    const std::string id = "noti-" + std::to_string(self.playerId) + "-" + std::to_string(n);
    nlohmann::json& scheduled = record["scheduled"];
    // Delivered pushes are no longer pending (the date texts sort as their times).
    const std::string now = engine::time::ToDateTimeText(engine::time::ToUtc(engine::time::NowUnix()));
    for (auto it = scheduled.begin(); it != scheduled.end();)
        it = it->value("reserve_date", std::string()) < now ? scheduled.erase(it) : std::next(it);
    scheduled.push_back({{"id", id},
                         {"push_user_id", userId},
                         {"message", message->get<std::string>()},
                         {"reserve_date", dateText},
                         {"ttl", *ttl}});
    if (scheduled.size() > kMaxPending)
        scheduled.erase(scheduled.begin(),
                        scheduled.begin() + static_cast<std::ptrdiff_t>(scheduled.size() - kMaxPending));
    Log(record, "create", id, userId);

    // The push service's own reply shape: no game status.
    Json body = Json::object();
    body["id"] = id;
    body["recipients"] = 1;
    return Reply::Ok(std::move(body));
}

Reply Delete(Call& call, Account& self) {
    const Json* id = StringField(call.request, "noti_id");
    if (!id || id->get<std::string>().empty()) return StatusReply(kMalformed);
    nlohmann::json& record = Record(self);
    Log(record, "delete", id->get<std::string>());
    auto& scheduled = record["scheduled"];
    for (auto it = scheduled.begin(); it != scheduled.end(); ++it)
        if (it->value("id", std::string()) == id->get<std::string>()) {
            scheduled.erase(it);
            return StatusReply(1);
        }
    return StatusReply(kUnknownId);
}

Reply PushList(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* account = ControlTarget(state, form, refused);
    if (!account) return std::move(*refused);
    Json body = Json::object();
    body["status"] = 1;
    body["push"] = Json::parse(Record(*account).dump());
    return Reply::Ok(std::move(body));
}

Registration createNotice{"/noti_create", &Authed<&Create>};
Registration deleteNotice{"/noti_delete", &Authed<&Delete>};
ControlAction pushList{"push_list", &PushList};

}  // namespace

}  // namespace devserver
