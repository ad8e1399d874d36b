// The relics, kept in the account's "relic" record: the slot maximum, the relics, every
// relic kind the account ever owned and the next relic id. A new account has the slots
// every player has (global value 101136) and one relic of the first kind (120001)
// equipped, with one random option.
//   "/get_relics"     -> "relic_slot_max" and "relics"
//   "/equip_relic"    {relic_id}: owned, not broken, not equipped; no equipped relic of
//                     the same kind; fewer equipped relics than the slot maximum
//   "/unequip_relic"  {relic_id}: owned and equipped
// The improvements, paid from the weapon model's currencies (WeaponModel.h) and changed
// with the relics as one change; the client flushes first (but for the break-downs), so
// prices are checked against the balances after its batch. With r the level, g the row's
// `_grade`, o the option grade, n the locks and GV a global value's first value:
//   "/relic_reinforce"  {relic_id}: owned, whole, r < 10; obsidian GV(101144+r) +
//       GV(101159+g) [+ GV(101153+o)], relic stones GV(101170+r) + GV(101185+g)
//       [+ GV(101179+o)]. Succeeds by GV(101196+r) percent of the account's draws (or as
//       force_relic_reinforce said): r + 1; otherwise broken and unequipped.
//       -> "is_success"
//   "/repair_relic"  {relic_id, use_gem 0|1}: owned and broken; gems GV(101242+g) +
//       GV(101253+r) [+ GV(101263+o)] or relic points GV(101215+g) + GV(101226+r)
//       [+ GV(101236+o)]. Whole again, and equipped again when a slot is free and no relic
//       of its kind is equipped.
//   "/change_relic_option"  {relic_id, use_gem, lock_0..lock_5 (0|1, absent 0)}: owned,
//       not a set relic; locks only on random options it has, at most three, fewer than
//       its random options. Obsidian (gems) by o, n and g: GV(101273 (101277) + o) for o
//       2..5, GV(101282 (101285) + n) for n > 0, GV(101289 (101290) + 4(g-1)) +
//       n x GV(101291 (101292) + 4(g-1)) for g 1..10. The unlocked ones are drawn anew
//       from the `_122_relic_option` rows of grade g, option grade o and the row's
//       `_part`, no two of one overlap type; the options close up from "option_0".
//       -> "option_0".."option_5"
//   "/disassemble_relic"  {relic_id}: owned; GV(101205+g) relic points and GV(101583)
//       pieces (honor relics: set-honor; else Magic..Set by o; Normal none); unequipped
//       and removed.
//   "/disassemble_relics"  {relic_ids: [..]}: not empty, no id twice, every one owned;
//       the sum of what each gives.
//   "/add_relic_max": the maximum below GV(101143); gems GV(101141) + GV(101142) x
//       (maximum - GV(101136)); the maximum + 1.
// A refusal is a non-1 "status" with an "error" and changes nothing: -1 a field missing
// or wrong, -2 not owned, -3 broken, -8 not broken, -9 at the top level, -10 too little
// of a currency, -11 an option-change rule, -12 no more slots. "/get_player" lists the
// ever-owned kinds as "collection_relic", so breaking a relic down never takes its kind
// out of the book.
//
// Control actions (POST /__control, device_id or player_id); a refusal is HTTP 400:
//   grant_relic  data_key=K [option_grade=0..6 (1)] [reinforce=0..10 (0)]
//                [options=k,k,... (at most six _122_relic_option keys)]
//                [broken=0|1 (0)] [equipped=0|1 (0)]  -> {"status": 1, "id": new id}
//   force_relic_reinforce  outcome=success|fail: the next reinforce attempt ends so
//   set_relic_slot_max  slot_max=0..GV(101143)
#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <limits>
#include <set>
#include <string_view>
#include <utility>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "TableSources.h"
#include "WeaponModel.h"
#include "WeaponRequest.h"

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
constexpr std::int64_t kNotBroken = -8;
constexpr std::int64_t kAtTop = -9;
constexpr std::int64_t kTooFew = -10;
constexpr std::int64_t kOptionRule = -11;
constexpr std::int64_t kNoMoreSlots = -12;

constexpr std::int64_t kSlotMostValue = 101143;
constexpr std::int64_t kMostLocks = 3;
constexpr std::int64_t kGradeBlocks = 10;

using Refusal = WeaponModel::Refusal;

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

// The relic a request names, or why not.
nlohmann::json* Named(const Json& request, nlohmann::json& record, std::optional<Refusal>& refused) {
    const auto id = RequestInt(request, "relic_id");
    if (!id) {
        refused = Refusal{kBadRequest, "needs \"relic_id\", a whole number"};
        return nullptr;
    }
    for (auto& relic : record["relics"])
        if (relic.at("id") == *id) return &relic;
    refused = Refusal{kNotOwned, "no relic " + std::to_string(*id) + " on this account"};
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
    std::optional<Refusal> refused;
    nlohmann::json* relic = Named(call.request, r, refused);
    if (!relic) return Refused(refused->status, refused->why);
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
    std::optional<Refusal> refused;
    nlohmann::json* relic = Named(call.request, r, refused);
    if (!relic) return Refused(refused->status, refused->why);
    if (!relic->value("is_equiped", false)) return Refused(kNotEquipped, "the relic is not equipped");
    (*relic)["is_equiped"] = false;
    return StatusReply(1);
}

Reply GrantRelic(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    const auto refuse = [](const std::string& why) { return Reply::Error(400, "grant_relic: " + why); };

    const auto dataKey = ControlWhole(form, "data_key", 0, 0, std::numeric_limits<std::int32_t>::max());
    if (!dataKey || !HasRow("_120_relic", *dataKey)) return refuse("needs \"data_key\", a _120_relic key");
    const auto grade = ControlWhole(form, "option_grade", 1, 0, kOptionGradeMax);
    if (!grade) return refuse("\"option_grade\" must be 0 to 6");
    const auto reinforce = ControlWhole(form, "reinforce", 0, 0, kReinforceMax);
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

// --- improvement

std::int64_t GV(std::int64_t key) {
    return tables::GlobalValue1(key).value_or(0);
}

std::int64_t Plus(std::int64_t a, std::int64_t b) {
    if (b > 0 && a > std::numeric_limits<std::int64_t>::max() - b)
        return std::numeric_limits<std::int64_t>::max();
    return a + b;
}

const nlohmann::json* RowOf(const char* table, std::int64_t key) {
    for (const auto& row : tables::Rows(table))
        if (tables::Int(row, "_key") == key) return &row;
    return nullptr;
}

std::int64_t Col(const nlohmann::json& row, const char* column) {
    return tables::Int(row, column).value_or(0);
}

bool Lists(const nlohmann::json& row, const char* column, std::int64_t value) {
    const auto it = row.find(column);
    if (it == row.end() || !it->is_array()) return false;
    return std::any_of(it->begin(), it->end(), [value](const nlohmann::json& v) {
        return v.is_number_integer() && v.get<std::int64_t>() == value;
    });
}

// What the price rules read of a relic.
struct Traits {
    std::int64_t r = 0, g = 0, o = 0, part = 0;
    bool set = false, honor = false;
};

std::optional<Traits> TraitsOf(const nlohmann::json& relic) {
    const nlohmann::json* row = RowOf("_120_relic", relic.at("data_key").get<std::int64_t>());
    if (!row) return std::nullopt;
    return Traits{relic.value("reinforce", std::int64_t{0}),
                  Col(*row, "_grade"),
                  relic.value("option_grade", std::int64_t{0}),
                  Col(*row, "_part"),
                  Col(*row, "_type") != 0,
                  Col(*row, "_is_honor") != 0};
}

// GV(base + o) for option grades 1..6.
std::int64_t GradeTerm(const Traits& t, std::int64_t base) {
    return t.o >= 1 && t.o <= 6 ? GV(base + t.o) : 0;
}

// Takes every price or none: false when one of the balances is short.
bool TakeAll(WeaponModel& m, std::initializer_list<std::pair<const char*, std::int64_t>> prices) {
    for (const auto& [name, price] : prices)
        if (price < 0 || m.Currency(name).value_or(0) < price) return false;
    for (const auto& [name, price] : prices) (void)m.SetCurrency(name, *m.Currency(name) - price);
    return true;
}

void Credit(WeaponModel& m, const char* name, std::int64_t amount) {
    (void)m.SetCurrency(name, Plus(m.Currency(name).value_or(0), amount));
}

std::int64_t EquippedCount(const nlohmann::json& record) {
    const nlohmann::json& relics = record.at("relics");
    return std::count_if(relics.begin(), relics.end(),
                         [](const auto& r) { return r.value("is_equiped", false); });
}

// The relic a request names with its row's traits, or why not.
nlohmann::json* NamedRelic(const Json& request, nlohmann::json& record, Traits& traits,
                           std::optional<Refusal>& refused) {
    nlohmann::json* relic = Named(request, record, refused);
    if (!relic) return nullptr;
    const auto t = TraitsOf(*relic);
    if (!t) {
        refused = Refusal{kBadRequest, "the relic's kind is in no table"};
        return nullptr;
    }
    traits = *t;
    return relic;
}

// A change of the relics and of what pays for them, made on copies and stored together
// only when every check passed; `body` holds the reply's fields past "status".
template <class F>
Reply OnRelics(Call& call, Account& a, F&& change) {
    WeaponModel model = WeaponModel::Of(call.state, a);
    nlohmann::json record = Record(a);
    Json body = Json::object();
    body["status"] = 1;
    const std::optional<Refusal> refused = change(model, record, body);
    if (refused) return Refused(refused->status, refused->why);
    model.Store(a);
    Record(a) = std::move(record);
    return Reply::Ok(std::move(body));
}

// The same on the relic the request names, with its row's traits.
template <class F>
Reply OnNamedRelic(Call& call, Account& a, F&& change) {
    return OnRelics(call, a, [&](WeaponModel& m, nlohmann::json& r, Json& body) -> std::optional<Refusal> {
        Traits t;
        std::optional<Refusal> refused;
        nlohmann::json* relic = NamedRelic(call.request, r, t, refused);
        if (!relic) return refused;
        return change(m, r, *relic, t, body);
    });
}

std::optional<bool> UseGem(const Json& request) {
    const auto v = RequestInt(request, "use_gem");
    if (!v || (*v != 0 && *v != 1)) return std::nullopt;
    return *v == 1;
}

Reply RelicReinforce(Call& call, Account& a) {
    return OnNamedRelic(
        call, a,
        [&](WeaponModel& m, nlohmann::json& r, nlohmann::json& relic, const Traits& t,
            Json& body) -> std::optional<Refusal> {
            if (relic.value("is_broken", false)) return Refusal{kBroken, "a broken relic is repaired first"};
            if (t.r >= kReinforceMax || t.r < 0) return Refusal{kAtTop, "the relic is at the top level"};
            const std::int64_t obsidian =
                Plus(Plus(GV(101144 + t.r), GV(101159 + t.g)), GradeTerm(t, 101153));
            const std::int64_t stones = Plus(Plus(GV(101170 + t.r), GV(101185 + t.g)), GradeTerm(t, 101179));
            if (!TakeAll(m, {{"obsidian", obsidian}, {"relic_stone", stones}}))
                return Refusal{kTooFew, "a reinforce costs " + std::to_string(obsidian) + " obsidian and " +
                                            std::to_string(stones) + " relic stones"};
            bool success = false;
            if (auto forced = r.find("forced_reinforce"); forced != r.end()) {
                success = forced->get<bool>();
                r.erase(forced);
            } else {
                success = static_cast<std::int64_t>(m.Draw(100)) < GV(101196 + t.r);
            }
            if (success) {
                relic["reinforce"] = t.r + 1;
                r["best_reinforce"] = std::max(r.value("best_reinforce", std::int64_t{0}), t.r + 1);
            } else {
                relic["is_broken"] = true;
                relic["is_equiped"] = false;
            }
            body["is_success"] = success;
            return std::nullopt;
        });
}

Reply RepairRelic(Call& call, Account& a) {
    return OnNamedRelic(
        call, a,
        [&](WeaponModel& m, nlohmann::json& r, nlohmann::json& relic, const Traits& t,
            Json&) -> std::optional<Refusal> {
            const auto useGem = UseGem(call.request);
            if (!useGem) return Refusal{kBadRequest, "needs \"use_gem\", 0 or 1"};
            if (!relic.value("is_broken", false)) return Refusal{kNotBroken, "the relic is not broken"};
            if (*useGem) {
                const std::int64_t gems =
                    Plus(Plus(GV(101242 + t.g), GV(101253 + t.r)), GradeTerm(t, 101263));
                if (!m.TakeGems(gems))
                    return Refusal{kTooFew, "a repair costs " + std::to_string(gems) + " gems"};
            } else {
                const std::int64_t points =
                    Plus(Plus(GV(101215 + t.g), GV(101226 + t.r)), GradeTerm(t, 101236));
                if (!TakeAll(m, {{"relic_point", points}}))
                    return Refusal{kTooFew, "a repair costs " + std::to_string(points) + " relic points"};
            }
            relic["is_broken"] = false;
            const bool kindEquipped =
                std::any_of(r["relics"].begin(), r["relics"].end(), [&](const auto& other) {
                    return other.value("is_equiped", false) && other.at("data_key") == relic.at("data_key");
                });
            if (EquippedCount(r) < r["slot_max"].get<std::int64_t>() && !kindEquipped)
                relic["is_equiped"] = true;
            return std::nullopt;
        });
}

Reply ChangeRelicOption(Call& call, Account& a) {
    return OnNamedRelic(
        call, a,
        [&](WeaponModel& m, nlohmann::json&, nlohmann::json& relic, const Traits& t,
            Json& body) -> std::optional<Refusal> {
            const auto useGem = UseGem(call.request);
            if (!useGem) return Refusal{kBadRequest, "needs \"use_gem\", 0 or 1"};
            if (t.set) return Refusal{kOptionRule, "a set relic keeps its options"};
            // The random options as the client holds them: the record's keys, gaps closed.
            std::vector<std::int64_t> options;
            for (int k = 0; k < kOptionSlots; ++k)
                if (const std::int64_t key = relic.value("option_" + std::to_string(k), std::int64_t{0});
                    key != 0)
                    options.push_back(key);
            std::vector<bool> locked(options.size(), false);
            std::int64_t n = 0;
            for (int k = 0; k < kOptionSlots; ++k) {
                const std::string name = "lock_" + std::to_string(k);
                if (!call.request.contains(name)) continue;
                const auto lock = RequestInt(call.request, name.c_str());
                if (!lock || (*lock != 0 && *lock != 1))
                    return Refusal{kBadRequest, "\"" + name + "\" must be 0 or 1"};
                if (*lock == 0) continue;
                if (k >= static_cast<int>(options.size()))
                    return Refusal{kOptionRule, "\"" + name + "\" locks an option the relic does not have"};
                locked[static_cast<size_t>(k)] = true;
                ++n;
            }
            if (n > kMostLocks) return Refusal{kOptionRule, "at most three options are locked"};
            if (n >= static_cast<std::int64_t>(options.size()))
                return Refusal{kOptionRule, "at least one random option must be left to change"};
            const std::int64_t block = t.g >= 1 && t.g <= kGradeBlocks ? 4 * (t.g - 1) : -1;
            const auto price = [&](std::int64_t grade, std::int64_t lock, std::int64_t base,
                                   std::int64_t perLock) {
                std::int64_t p = t.o >= 2 && t.o <= 5 ? GV(grade + t.o) : 0;
                if (n > 0) p = Plus(p, GV(lock + n));
                if (block >= 0) p = Plus(Plus(p, GV(base + block)), n * GV(perLock + block));
                return p;
            };
            if (*useGem) {
                const std::int64_t gems = price(101277, 101285, 101290, 101292);
                if (!m.TakeGems(gems))
                    return Refusal{kTooFew, "the change costs " + std::to_string(gems) + " gems"};
            } else {
                const std::int64_t obsidian = price(101273, 101282, 101289, 101291);
                if (!TakeAll(m, {{"obsidian", obsidian}}))
                    return Refusal{kTooFew, "the change costs " + std::to_string(obsidian) + " obsidian"};
            }
            std::vector<const nlohmann::json*> candidates;
            for (const auto& row : tables::Rows("_122_relic_option"))
                if (Col(row, "_grade") == t.g && Lists(row, "_option_grade", t.o) &&
                    Lists(row, "_parts", t.part))
                    candidates.push_back(&row);
            std::set<std::int64_t> types;
            for (size_t i = 0; i < options.size(); ++i)
                if (locked[i])
                    if (const nlohmann::json* row = RowOf("_122_relic_option", options[i]))
                        types.insert(Col(*row, "_type"));
            for (size_t i = 0; i < options.size(); ++i) {
                if (locked[i]) continue;
                std::vector<const nlohmann::json*> open;
                for (const auto* row : candidates)
                    if (!types.contains(Col(*row, "_type"))) open.push_back(row);
                if (open.empty()) return Refusal{kOptionRule, "no option is left to draw for this relic"};
                const nlohmann::json& drawn = *open[static_cast<size_t>(m.Draw(open.size()))];
                options[i] = Col(drawn, "_key");
                types.insert(Col(drawn, "_type"));
            }
            for (int k = 0; k < kOptionSlots; ++k) {
                const std::int64_t key =
                    k < static_cast<int>(options.size()) ? options[static_cast<size_t>(k)] : 0;
                relic["option_" + std::to_string(k)] = key;
                body["option_" + std::to_string(k)] = key;
            }
            return std::nullopt;
        });
}

// What breaking a relic down gives, into the model; the relic leaves the list.
void BreakDown(WeaponModel& m, nlohmann::json& record, const nlohmann::json& relic, const Traits& t) {
    Credit(m, "relic_point", static_cast<std::int32_t>(GV(101205 + t.g)));
    static constexpr const char* kPieces[] = {nullptr,
                                              nullptr,
                                              "relic_piece_magic",
                                              "relic_piece_rare",
                                              "relic_piece_unique",
                                              "relic_piece_legend",
                                              "relic_piece_set"};
    const char* pieces = t.honor ? "relic_piece_set_honor" : t.o >= 0 && t.o <= 6 ? kPieces[t.o] : nullptr;
    if (pieces) Credit(m, pieces, GV(101583));
    const nlohmann::json id = relic.at("id");
    auto& relics = record["relics"];
    const auto it =
        std::find_if(relics.begin(), relics.end(), [&](const auto& r) { return r.at("id") == id; });
    if (it != relics.end()) relics.erase(it);
}

Reply DisassembleRelic(Call& call, Account& a) {
    return OnNamedRelic(call, a,
                        [&](WeaponModel& m, nlohmann::json& r, nlohmann::json& relic, const Traits& t,
                            Json&) -> std::optional<Refusal> {
                            const nlohmann::json kept = relic;
                            BreakDown(m, r, kept, t);
                            return std::nullopt;
                        });
}

Reply DisassembleRelics(Call& call, Account& a) {
    return OnRelics(call, a, [&](WeaponModel& m, nlohmann::json& r, Json&) -> std::optional<Refusal> {
        const auto it = call.request.find("relic_ids");
        if (it == call.request.end() || !it->is_array() || it->empty())
            return Refusal{kBadRequest, "needs \"relic_ids\", a list of relic ids"};
        std::set<std::int64_t> seen;
        std::vector<std::pair<nlohmann::json, Traits>> broken;
        for (const auto& v : *it) {
            const auto id = WholeNumber(v);
            if (!id) return Refusal{kBadRequest, "\"relic_ids\" holds whole numbers only"};
            if (!seen.insert(*id).second)
                return Refusal{kBadRequest, "relic " + std::to_string(*id) + " is named twice"};
            Traits t;
            std::optional<Refusal> refused;
            nlohmann::json* relic = NamedRelic(Json{{"relic_id", *id}}, r, t, refused);
            if (!relic) return refused;
            broken.emplace_back(*relic, t);
        }
        for (const auto& [relic, t] : broken) BreakDown(m, r, relic, t);
        return std::nullopt;
    });
}

Reply AddRelicMax(Call& call, Account& a) {
    return OnRelics(call, a, [&](WeaponModel& m, nlohmann::json& r, Json&) -> std::optional<Refusal> {
        const std::int64_t max = r["slot_max"].get<std::int64_t>();
        if (max >= GV(kSlotMostValue)) return Refusal{kNoMoreSlots, "every relic slot there is is bought"};
        const std::int64_t gems =
            Plus(GV(101141), GV(101142) * std::max<std::int64_t>(0, max - GV(kSlotValue)));
        if (!m.TakeGems(gems))
            return Refusal{kTooFew, "the next slot costs " + std::to_string(gems) + " gems"};
        r["slot_max"] = max + 1;
        return std::nullopt;
    });
}

Reply ForceRelicReinforce(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    const std::string* outcome = engine::net::FindField(form, "outcome");
    if (!outcome || (*outcome != "success" && *outcome != "fail"))
        return Reply::Error(400, "force_relic_reinforce: \"outcome\" must be success or fail");
    Record(*a)["forced_reinforce"] = *outcome == "success";
    return StatusReply(1);
}

Reply SetRelicSlotMax(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    const auto max = ControlWhole(form, "slot_max", -1, 0, GV(kSlotMostValue));
    if (!max || *max < 0)
        return Reply::Error(
            400, "set_relic_slot_max: \"slot_max\" must be 0 to " + std::to_string(GV(kSlotMostValue)));
    Record(*a)["slot_max"] = *max;
    return StatusReply(1);
}

Registration getRelics{"/get_relics", &Authed<&GetRelics>};
Registration equipRelic{"/equip_relic", &Authed<&EquipRelic>};
Registration unequipRelic{"/unequip_relic", &Authed<&UnequipRelic>};
Registration relicReinforce{"/relic_reinforce", &Authed<&RelicReinforce>};
Registration repairRelic{"/repair_relic", &Authed<&RepairRelic>};
Registration changeRelicOption{"/change_relic_option", &Authed<&ChangeRelicOption>};
Registration disassembleRelic{"/disassemble_relic", &Authed<&DisassembleRelic>};
Registration disassembleRelics{"/disassemble_relics", &Authed<&DisassembleRelics>};
Registration addRelicMax{"/add_relic_max", &Authed<&AddRelicMax>};
ControlAction grantRelic{"grant_relic", &GrantRelic};
ControlAction forceRelicReinforce{"force_relic_reinforce", &ForceRelicReinforce};
ControlAction setRelicSlotMax{"set_relic_slot_max", &SetRelicSlotMax};

}  // namespace

Json AddNewRelic(Account& account, std::int64_t dataKey, std::int64_t optionGrade) {
    nlohmann::json& r = Record(account);
    const std::int64_t id = r["next_id"].get<std::int64_t>();
    r["next_id"] = id + 1;
    nlohmann::json relic = RelicRecord(id, dataKey, optionGrade, 0, {}, false, false);
    r["relics"].push_back(relic);
    Collect(r, dataKey);
    return relic;
}

Json RelicCollection(Account& account) {
    Json keys = Json::array();
    for (const auto& key : Record(account)["collection"]) keys.push_back({{"data_key", key}});
    return keys;
}

std::int64_t RelicBestReinforce(Account& account) {
    const nlohmann::json& r = Record(account);
    std::int64_t best = r.value("best_reinforce", std::int64_t{0});
    for (const auto& relic : r["relics"]) best = std::max(best, relic.value("reinforce", std::int64_t{0}));
    return best;
}

nlohmann::json& RelicRecordOf(Account& account) {
    return Record(account);
}

Json AddNewRelic(nlohmann::json& record, std::int64_t dataKey, std::int64_t optionGrade) {
    const std::int64_t id = record["next_id"].get<std::int64_t>();
    record["next_id"] = id + 1;
    nlohmann::json relic = RelicRecord(id, dataKey, optionGrade, 0, {}, false, false);
    record["relics"].push_back(relic);
    Collect(record, dataKey);
    return relic;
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
