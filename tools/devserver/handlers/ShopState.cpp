// A read-only look at an account's purchases and mailbox, for harnesses that compare what
// the server keeps with what a client shows (POST /__control, device_id or player_id):
//   shop_state -> {"status": 1,
//                  "inapp": [{product_id, buy_count}] as the player download counts them,
//                  "mails": [{id, items [[type, count]]}] alive on the day clock, by id}
// It changes nothing: the mailbox is read as it lies, no daily goods are delivered.
#include <algorithm>

#include "ControlTarget.h"
#include "FeatureRecords.h"

namespace devserver {

namespace {

Reply ShopState(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    Json store = Json::object();
    AddStoreState(state, *a, store);
    Json body = Json::object();
    body["status"] = 1;
    body["inapp"] = std::move(store["inapp"]);
    Json mails = Json::array();
    // The mailbox's own clock: the day clock in whole seconds.
    const std::int64_t now = ServerDay(state) * 86400 + (86400 - RemainOfServerDay(state));
    if (const auto box = a->features.find("mail"); box != a->features.end() && box->is_object())
        if (const auto list = box->find("mails"); list != box->end() && list->is_array())
            for (const auto& m : *list)
                if (m.is_object() && m.value("expires_at", now + 1) > now) {
                    // A record of the one-item form, as the mailbox reads it.
                    Json items = m.value("items", Json::array());
                    if (!m.contains("items") && m.value("item_id", std::int64_t{0}) > 0)
                        items.push_back(
                            {m.value("item_id", std::int64_t{0}), m.value("item_count", std::int64_t{0})});
                    mails.push_back({{"id", m.value("id", std::int64_t{0})}, {"items", std::move(items)}});
                }
    std::sort(mails.begin(), mails.end(), [](const Json& x, const Json& y) {
        return x["id"].get<std::int64_t>() < y["id"].get<std::int64_t>();
    });
    body["mails"] = std::move(mails);
    return Reply::Ok(std::move(body));
}

ControlAction shopState{"shop_state", &ShopState};

}  // namespace

}  // namespace devserver
