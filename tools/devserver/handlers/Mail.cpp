// The mailbox. The account's record "mail" keeps "mails" [{id, title, msg, expires_at,
// items [[type, count], up to five]}], "next_id" (ids are never reused) and "link_mails"
// (how many of the account's link and review rewards were turned into mails).
//   "/get_mail": the mails still alive on the server clock, "remain" in seconds.
//   "/mail_get_item" {mail_id, select_infos}: all rewards of the mail, or nothing:
//     -1 for a mail that is not the account's, taken or expired; -2 for "select_infos"
//     that are not five keys, zero but where a select ticket asks for a weapon its filter
//     offers. Tickets are drawn with the account's generator; the reply lists what they
//     became ("egoInfos", "abilities", "skins", always present).
// Control: "put_mail" device_id|player_id, title, msg, item_id[_2.._5], item_count[_2.._5],
//   seconds (the mail's life, default a week).
#include <array>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "Accounts.h"
#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "Grants.h"
#include "MailGrants.h"
#include "State.h"
#include "TableSources.h"
#include "WeaponModel.h"

namespace devserver {

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kMailSeconds = 7 * kDay;
constexpr std::int64_t kFirstMailId = 100000;
constexpr std::size_t kMailItems = 5;
constexpr std::int64_t kNotTakeable = -1;
constexpr std::int64_t kBadSelect = -2;
// The most of one ticket a mail may hold: each is one draw.
constexpr std::int64_t kMostTickets = 100;

// The server clock in seconds: the day clock the quests and attendance read.
std::int64_t Now(State& state) {
    return ServerDay(state) * kDay + (kDay - RemainOfServerDay(state));
}

nlohmann::json& Box(State& state, Account& account) {
    nlohmann::json& box = FeatureRecord(account, "mail");
    if (!box.contains("mails") || !box["mails"].is_array()) box["mails"] = nlohmann::json::array();
    const std::int64_t now = Now(state);
    nlohmann::json& mails = box["mails"];
    // Records of the one-item form get their item list and a week from now.
    for (auto& m : mails) {
        if (!m.contains("items")) {
            nlohmann::json items = nlohmann::json::array();
            if (m.value("item_id", std::int64_t{0}) > 0)
                items.push_back(
                    {m.value("item_id", std::int64_t{0}), m.value("item_count", std::int64_t{0})});
            m["items"] = std::move(items);
            m.erase("item_id");
            m.erase("item_count");
        }
        if (!m.contains("expires_at")) m["expires_at"] = now + kMailSeconds;
    }
    if (!box.contains("next_id")) {
        std::int64_t next = kFirstMailId + static_cast<std::int64_t>(mails.size());
        for (const auto& m : mails) next = std::max(next, m.value("id", std::int64_t{0}) + 1);
        box["next_id"] = next;
    }
    return box;
}

void PutMail(State& state, Account& account, std::string title, std::string msg, const MailItems& items,
             std::int64_t seconds) {
    nlohmann::json& box = Box(state, account);
    const std::int64_t id = box["next_id"].get<std::int64_t>();
    box["next_id"] = id + 1;
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = 0; i < items.size() && i < kMailItems; ++i)
        list.push_back({items[i].first, items[i].second});
    box["mails"].push_back({{"id", id},
                            {"title", std::move(title)},
                            {"msg", std::move(msg)},
                            {"expires_at", Now(state) + seconds},
                            {"items", std::move(list)}});
}

// The link and review rewards the account module counts become mails once.
void TakeLinkRewards(State& state, Account& a) {
    nlohmann::json& box = Box(state, a);
    const std::int64_t done = box.value("link_mails", std::int64_t{0});
    for (std::int64_t i = done; i < a.mailCount; ++i)
        PutMail(state, a, "#text=99101555", "#text=99102524", {{3, 100}}, kMailSeconds);
    box["link_mails"] = std::max<std::int64_t>(done, a.mailCount);
}

Json MailEntry(const nlohmann::json& m, std::int64_t remain) {
    Json e = Json::object();
    e["id"] = m.value("id", std::int64_t{0});
    e["title"] = m.value("title", std::string());
    e["msg"] = m.value("msg", std::string());
    e["remain"] = remain;
    const nlohmann::json& items = m["items"];
    for (std::size_t i = 0; i < kMailItems; ++i) {
        const std::string n = i == 0 ? "" : "_" + std::to_string(i + 1);
        const bool has = i < items.size();
        e["item_id" + n] = has ? items[i][0].get<std::int64_t>() : 0;
        e["item_count" + n] = has ? items[i][1].get<std::int64_t>() : 0;
    }
    return e;
}

Reply GetMail(Call& call, Account& a) {
    TakeLinkRewards(call.state, a);
    DeliverStoreDailies(call.state, a);
    const std::int64_t now = Now(call.state);
    Json mails = Json::array();
    for (const auto& m : Box(call.state, a)["mails"]) {
        const std::int64_t remain = m.value("expires_at", std::int64_t{0}) - now;
        if (remain > 0) mails.push_back(MailEntry(m, remain));
    }
    Json body = Json::object();
    body["status"] = 1;
    body["mails"] = std::move(mails);
    return Reply::Ok(std::move(body));
}

std::optional<std::vector<std::int64_t>> IntArray(const Json& request, const char* name) {
    auto it = request.find(name);
    if (it == request.end() || !it->is_array()) return std::nullopt;
    std::vector<std::int64_t> out;
    for (const auto& v : *it) {
        if (!v.is_number_integer()) return std::nullopt;
        out.push_back(v.get<std::int64_t>());
    }
    return out;
}

Reply MailGetItem(Call& call, Account& a) {
    TakeLinkRewards(call.state, a);
    const auto idIt = call.request.find("mail_id");
    if (idIt == call.request.end() || !idIt->is_number_integer()) return StatusReply(kNotTakeable);
    const std::int64_t id = idIt->get<std::int64_t>();
    nlohmann::json& mails = Box(call.state, a)["mails"];
    auto mail = std::find_if(mails.begin(), mails.end(),
                             [&](const nlohmann::json& m) { return m.value("id", std::int64_t{-1}) == id; });
    if (mail == mails.end() || mail->value("expires_at", std::int64_t{0}) <= Now(call.state))
        return StatusReply(kNotTakeable);

    const auto select = IntArray(call.request, "select_infos");
    if (!select || select->size() != kMailItems) return StatusReply(kBadSelect);
    MailItems items;
    for (const auto& it : (*mail)["items"])
        items.emplace_back(it[0].get<std::int32_t>(), it[1].get<std::int64_t>());
    for (std::size_t i = 0; i < kMailItems; ++i) {
        const bool asks = i < items.size() && IsPickedTicket(items[i].first);
        if (asks ? !PickAllowed(items[i].first, (*select)[i]) : (*select)[i] != 0)
            return StatusReply(kBadSelect);
    }
    for (const auto& [type, count] : items)
        if (IsDrawnTicket(type) || IsPickedTicket(type))
            if (count > kMostTickets) return StatusReply(kBadSelect);

    auto taken = TakeMailItems(call.state, a, items, *select);
    if (!taken) return StatusReply(kBadSelect);
    mails.erase(mail);
    Json body = Json::object();
    body["status"] = 1;
    body["egoInfos"] = std::move(taken->egoInfos);
    body["abilities"] = std::move(taken->abilities);
    body["skins"] = std::move(taken->skins);
    return Reply::Ok(std::move(body));
}

Reply PutMailControl(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    bool bad = false;
    MailItems items;
    for (std::size_t i = 0; i < kMailItems; ++i) {
        const std::string n = i == 0 ? "" : "_" + std::to_string(i + 1);
        const auto type = ControlInt(form, ("item_id" + n).c_str(), bad);
        const auto count = ControlInt(form, ("item_count" + n).c_str(), bad);
        if (type && *type > 0) items.emplace_back(static_cast<std::int32_t>(*type), count.value_or(1));
    }
    const auto seconds = ControlInt(form, "seconds", bad);
    if (bad || (seconds && *seconds <= 0)) return StatusReply(-1);
    const std::string* title = engine::net::FindField(form, "title");
    const std::string* msg = engine::net::FindField(form, "msg");
    TakeLinkRewards(state, *a);
    PutMail(state, *a, title ? *title : "", msg ? *msg : "", items, seconds.value_or(kMailSeconds));
    Json body = Json::object();
    body["status"] = 1;
    body["mail_id"] = FeatureRecord(*a, "mail")["next_id"].get<std::int64_t>() - 1;
    return Reply::Ok(std::move(body));
}

Registration getMail{"/get_mail", &Authed<&GetMail>};
Registration mailGetItem{"/mail_get_item", &Authed<&MailGetItem>};
ControlAction putMail{"put_mail", &PutMailControl};

}  // namespace

void AddMail(State& state, Account& account, std::string title, std::string msg, const MailItems& items) {
    TakeLinkRewards(state, account);
    PutMail(state, account, std::move(title), std::move(msg), items, kMailSeconds);
}

}  // namespace devserver
