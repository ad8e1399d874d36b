// The relics, kept in the account's "relic" record: the slot maximum, the relics, every
// relic kind the account ever owned and the next relic id. A new account has the slots
// every player has (global value 101136) and one relic of the first kind (120001)
// equipped, with one random option.
//   "/get_relics"     -> "relic_slot_max" and "relics"
//   "/equip_relic"    {relic_id}: owned, not broken, not equipped; no equipped relic of
//                     the same kind; fewer equipped relics than the slot maximum
//   "/unequip_relic"  {relic_id}: owned and equipped
// A refusal is a non-1 "status" with an "error" and changes nothing. "/get_player"
// lists the ever-owned kinds as "collection_relic", so breaking a relic down never
// takes its kind out of the book.
//
// Control action (POST /__control, device_id or player_id); a refusal is HTTP 400:
//   grant_relic  data_key=K [option_grade=0..6 (1)] [reinforce=0..10 (0)]
//                [options=k,k,... (at most six _122_relic_option keys)]
//                [broken=0|1 (0)] [equipped=0|1 (0)]  -> {"status": 1, "id": new id}
#include <algorithm>
#include <charconv>
#include <string_view>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "TableSources.h"

namespace devserver {

namespace {

constexpr std::int64_t kSlotValue = 101136;
constexpr int kOptionSlots = 6;
constexpr std::int64_t kReinforceMax = 10;
constexpr std::int64_t kOptionGradeMax = 6;

constexpr std::int64_t kBadRequest = -1;
constexpr std::int64_t kNotOwned = -2;
constexpr std::int64_t kBroken = -3;
constexpr std::int64_t kAlreadyEquipped = -4;
constexpr std::int64_t kSameKindEquipped = -5;
constexpr std::int64_t kSlotsFull = -6;
constexpr std::int64_t kNotEquipped = -7;

bool HasRow(const char* table, std::int64_t key) {
    const auto& rows = tables::Rows(table);
    return std::any_of(rows.begin(), rows.end(),
                       [key](const auto& row) { return tables::Int(row, "_key") == key; });
}

nlohmann::json RelicRecord(std::int64_t id, std::int64_t dataKey, std::int64_t optionGrade,
                           std::int64_t reinforce, const std::vector<std::int64_t>& options, bool broken,
                           bool equipped) {
    nlohmann::json relic = {{"id", id},
                            {"data_key", dataKey},
                            {"option_grade", optionGrade},
                            {"reinforce", reinforce},
                            {"is_broken", broken}};
    for (int i = 0; i < kOptionSlots; ++i)
        relic["option_" + std::to_string(i)] = i < static_cast<int>(options.size()) ? options[i] : 0;
    relic["is_equiped"] = equipped;
    return relic;
}

void Collect(nlohmann::json& record, const nlohmann::json& dataKey) {
    nlohmann::json& collection = record["collection"];
    if (std::find(collection.begin(), collection.end(), dataKey) == collection.end())
        collection.push_back(dataKey);
}

nlohmann::json& Record(Account& a) {
    nlohmann::json& r = FeatureRecord(a, "relic");
    if (!r.contains("relics")) {
        r["slot_max"] = tables::GlobalValue1(kSlotValue).value_or(1);
        r["relics"] = nlohmann::json::array({RelicRecord(1, 120001, 1, 0, {122001}, false, true)});
    }
    // Records from before the book was kept start it from what they hold.
    if (!r.contains("collection")) {
        r["collection"] = nlohmann::json::array();
        for (const auto& relic : r["relics"]) Collect(r, relic.at("data_key"));
    }
    if (!r.contains("next_id")) {
        std::int64_t next = 1;
        for (const auto& relic : r["relics"]) next = std::max(next, relic.at("id").get<std::int64_t>() + 1);
        r["next_id"] = next;
    }
    return r;
}

Reply Refused(std::int64_t status, std::string why) {
    Reply reply = StatusReply(status);
    reply.body["error"] = std::move(why);
    return reply;
}

// The relic a request names, or the refusal.
nlohmann::json* Named(Call& call, nlohmann::json& record, std::optional<Reply>& refused) {
    const auto it = call.request.find("relic_id");
    if (it == call.request.end() || !it->is_number_integer()) {
        refused = Refused(kBadRequest, "needs \"relic_id\", a whole number");
        return nullptr;
    }
    const std::int64_t id = it->get<std::int64_t>();
    for (auto& relic : record["relics"])
        if (relic.at("id") == id) return &relic;
    refused = Refused(kNotOwned, "no relic " + std::to_string(id) + " on this account");
    return nullptr;
}

Reply GetRelics(Call&, Account& a) {
    nlohmann::json& r = Record(a);
    Json body = Json::object();
    body["status"] = 1;
    body["relic_slot_max"] = r["slot_max"];
    body["relics"] = r["relics"];
    return Reply::Ok(std::move(body));
}

Reply EquipRelic(Call& call, Account& a) {
    nlohmann::json& r = Record(a);
    std::optional<Reply> refused;
    nlohmann::json* relic = Named(call, r, refused);
    if (!relic) return std::move(*refused);
    if (relic->value("is_broken", false))
        return Refused(kBroken, "a broken relic is repaired before it is equipped");
    if (relic->value("is_equiped", false)) return Refused(kAlreadyEquipped, "the relic is equipped already");
    std::int64_t equipped = 0;
    for (const auto& other : r["relics"]) {
        if (!other.value("is_equiped", false)) continue;
        ++equipped;
        if (other.at("data_key") == relic->at("data_key"))
            return Refused(kSameKindEquipped, "a relic of the same kind is equipped");
    }
    if (equipped >= r["slot_max"].get<std::int64_t>())
        return Refused(kSlotsFull, "every relic slot is in use");
    (*relic)["is_equiped"] = true;
    return StatusReply(1);
}

Reply UnequipRelic(Call& call, Account& a) {
    nlohmann::json& r = Record(a);
    std::optional<Reply> refused;
    nlohmann::json* relic = Named(call, r, refused);
    if (!relic) return std::move(*refused);
    if (!relic->value("is_equiped", false)) return Refused(kNotEquipped, "the relic is not equipped");
    (*relic)["is_equiped"] = false;
    return StatusReply(1);
}

// A whole number within [min, max]; `fallback` when the field is absent.
std::optional<std::int64_t> Whole(const engine::net::FormFields& form, const char* name,
                                  std::int64_t fallback, std::int64_t min, std::int64_t max) {
    const std::string* text = engine::net::FindField(form, name);
    if (!text) return fallback;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (text->empty() || ec != std::errc() || end != text->data() + text->size() || value < min ||
        value > max)
        return std::nullopt;
    return value;
}

Reply GrantRelic(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    const auto refuse = [](const std::string& why) { return Reply::Error(400, "grant_relic: " + why); };

    const auto dataKey = Whole(form, "data_key", 0, 0, std::numeric_limits<std::int32_t>::max());
    if (!dataKey || !HasRow("_120_relic", *dataKey)) return refuse("needs \"data_key\", a _120_relic key");
    const auto grade = Whole(form, "option_grade", 1, 0, kOptionGradeMax);
    if (!grade) return refuse("\"option_grade\" must be 0 to 6");
    const auto reinforce = Whole(form, "reinforce", 0, 0, kReinforceMax);
    if (!reinforce) return refuse("\"reinforce\" must be 0 to 10");
    std::vector<std::int64_t> options;
    if (const std::string* list = engine::net::FindField(form, "options"); list && !list->empty()) {
        std::string_view rest = *list;
        while (true) {
            const std::string_view item = rest.substr(0, rest.find(','));
            std::int64_t key = 0;
            auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), key);
            if (item.empty() || ec != std::errc() || end != item.data() + item.size() ||
                !HasRow("_122_relic_option", key))
                return refuse("\"options\" must list _122_relic_option keys");
            options.push_back(key);
            if (item.size() == rest.size()) break;
            rest.remove_prefix(item.size() + 1);
        }
        if (static_cast<int>(options.size()) > kOptionSlots) return refuse("at most six options");
    }
    bool broken = false, equipped = false;
    for (auto [name, flag] : {std::pair{"broken", &broken}, std::pair{"equipped", &equipped}}) {
        if (!engine::net::FindField(form, name)) continue;
        const auto on = ControlFlag(form, name);
        if (!on) return refuse(std::string("\"") + name + "\" must be 0 or 1");
        *flag = *on;
    }
    if (broken && equipped) return refuse("a broken relic is never equipped");

    nlohmann::json& r = Record(*a);
    const std::int64_t id = r["next_id"].get<std::int64_t>();
    r["next_id"] = id + 1;
    r["relics"].push_back(RelicRecord(id, *dataKey, *grade, *reinforce, options, broken, equipped));
    Collect(r, *dataKey);
    Reply reply = StatusReply(1);
    reply.body["id"] = id;
    return reply;
}

Registration getRelics{"/get_relics", &Authed<&GetRelics>};
Registration equipRelic{"/equip_relic", &Authed<&EquipRelic>};
Registration unequipRelic{"/unequip_relic", &Authed<&UnequipRelic>};
ControlAction grantRelic{"grant_relic", &GrantRelic};

}  // namespace

Json RelicCollection(Account& account) {
    Json keys = Json::array();
    for (const auto& key : Record(account)["collection"]) keys.push_back({{"data_key", key}});
    return keys;
}

Json RelicState(Account& account) {
    const nlohmann::json& r = Record(account);
    Json state = Json::object();
    state["relic_slot_max"] = r["slot_max"];
    state["relics"] = r["relics"];
    state["collection_relic"] = RelicCollection(account);
    return state;
}

}  // namespace devserver
