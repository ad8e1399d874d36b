// The new-user event: "/event_newuser_get" sends the days reached, the last day
// claimed and the seven days' rewards. An account's event is over unless a control
// action opened it ("event_newuser_pending"); "/get_player" reads the same record.
#include "ControlTarget.h"
#include "FeatureRecords.h"

namespace devserver {

namespace {

constexpr std::int32_t kDays = 7;
constexpr std::int32_t kItemObsidian = 1;
constexpr std::int32_t kItemGem = 3;

Json Rewards() {
    Json days = Json::array();
    for (std::int32_t d = 1; d <= kDays; ++d)
        days.push_back({{"id", d},
                        {"item_id_1", kItemGem},
                        {"item_count_1", 100 * d},
                        {"item_id_2", kItemObsidian},
                        {"item_count_2", 10 * d},
                        {"item_id_3", 0},
                        {"item_count_3", 0}});
    return days;
}

Reply GetEventNewUser(Call&, Account& a) {
    const nlohmann::json& e = FeatureRecord(a, "event_newuser");
    Json body = Json::object();
    body["status"] = 1;
    body["event_newuser"] = {{"day_count", e.value("day_count", 0)},
                             {"day_reward", e.value("day_reward", 0)}};
    body["event_newuser_data"] = Rewards();
    return Reply::Ok(std::move(body));
}

// action=event_newuser_pending (device_id or player_id): the event runs, on its first day,
// nothing claimed.
Reply MakePending(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    nlohmann::json& e = FeatureRecord(*a, "event_newuser");
    e["done"] = false;
    e["day_count"] = 1;
    e["day_reward"] = 0;
    return Reply::Ok({{"status", 1}});
}

Registration getEventNewUser{"/event_newuser_get", &Authed<&GetEventNewUser>};
ControlAction pending{"event_newuser_pending", &MakePending};

}  // namespace

bool NewUserEventDone(Account& account) {
    return FeatureRecord(account, "event_newuser").value("done", true);
}

}  // namespace devserver
