// The exhibitions, kept in the account's "exhibition" record: per exhibition key its
// discovered flag and its slots ({weapon_data_key, is_taken, is_lock, remain}). With GV a
// global value's first value (0 when missing), "open" a `_116_contents_weapon` key whose
// `_open_stage` the account's best stage reached, and "rolled" a draw from the account's
// generator:
//   A new slot: an ego weapon with `_chance_ego` hundredths of a percent (one of the used
//     `_103_ego_weapon` rows of category Ego, each alike), else one of the row's five
//     normal weapons by `_weapon_chance`; 2 free tries, unlocked, not taken.
//   A try succeeds with percent base x (1 + the account's WeaponGetChance rise), base
//     GV(102094 + n - 1) for a normal weapon of index n 1..10 (0 otherwise) and GV(102104)
//     for any other weapon. A request's "chance_rate" is not read: the rate is the account's.
//   "/get_exhibitions"  {data_keys}: known keys; each open one without slots gets `_volume`
//       new slots.  -> "exhibition", "exhibition_slot" of the named keys
//   "/take_exhibition_item"  {data_key, slot_index, use_gem}: open; the slot exists and is
//       not taken. use_gem 0: remain >= 1, remain - 1, rolled. use_gem 1: gems >= GV(102105
//       + n) for normal index n 1..10 (0 for another index), GV(102116) for other weapons;
//       paid, taken. A taken weapon is awarded (normal onto the board past its maximum, ego
//       as a new record).  -> "success", "ego_server_id" (ego awards)
//   "/set_exhibition_slot_lock"  {data_key, slot_index, is_lock}: the slot exists, is not
//       taken and has no tries left.
//   "/refresh_exhibitions"  {data_keys}: each open and discovered. The unlocked, untaken slots
//       get a new weapon and 2 tries; taken and locked ones stay; discovered is cleared.
//       -> "exhibition", "exhibition_slot"
//   "/take_exhibition_items": one rolled try on every untaken slot with a try left, of every
//       open exhibition in table order.  -> "slots" (one per try), "try_count"
//   "/add_exhibition_slot"  {data_key}: open, with slots, fewer than GV(102093); gems >=
//       GV(102091) + GV(102092) x (count - `_volume`); paid, a new slot appended.  -> "slot"
// A flushed sync batch that moves the current stage across an `_open_stage` discovers that
// exhibition (DiscoverExhibitions). A refusal is a non-1 "status" with an "error" and changes
// nothing: -1 a field missing or wrong, -2 an unknown or closed exhibition, -3 no such slot,
// -4 the slot is taken, -5 no try left, -6 not discovered, -7 no more slots, -10 too few gems.
//
// Control actions (POST /__control, device_id or player_id); a refusal is HTTP 400:
//   force_exhibition_take  outcome=success|fail|roll: every later try succeeds, fails, or is
//       rolled again (the default)
//   set_exhibitions  [clear=1] [discover=K] [undiscover=K] [fill=K weapon=W]: clear drops every
//       exhibition's slots and flags first; K an exhibition key; fill gives K its `_volume`
//       new slots all of W, one of K's five normal weapons, so a test need not hope for a roll
#include <algorithm>
#include <limits>
#include <string>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "TableSources.h"
#include "WeaponModel.h"
#include "WeaponRequest.h"

namespace devserver {

namespace {

constexpr std::int64_t kBadRequest = -1;
constexpr std::int64_t kClosed = -2;
constexpr std::int64_t kNoSlot = -3;
constexpr std::int64_t kTaken = -4;
constexpr std::int64_t kNoTry = -5;
constexpr std::int64_t kNotDiscovered = -6;
constexpr std::int64_t kNoMoreSlots = -7;
constexpr std::int64_t kTooFew = -10;

constexpr std::int64_t kTryCount = 2;
constexpr std::int64_t kSlotPrice = 102091, kSlotPriceStep = 102092, kSlotMax = 102093;
constexpr std::int64_t kTakePercentFirst = 102094, kTakePercentEgo = 102104;
constexpr std::int64_t kTakeGemBeforeFirst = 102105, kTakeGemOther = 102116;
constexpr std::int64_t kWeaponGetChance = 8;  // the functional shop type of the take bonus

using Refusal = WeaponModel::Refusal;

std::int64_t GV(std::int64_t key) {
    return tables::GlobalValue1(key).value_or(0);
}

std::int64_t Col(const nlohmann::json& row, const char* column) {
    return tables::Int(row, column).value_or(0);
}

const nlohmann::json* ExhibitionRow(std::int64_t key) {
    for (const auto& row : tables::Rows("_116_contents_weapon"))
        if (tables::Int(row, "_key") == key) return &row;
    return nullptr;
}

// The normal index of a `_102_normal_weapon` key; none for any other key.
std::optional<std::int64_t> NormalIndex(std::int64_t key) {
    for (const auto& row : tables::Rows("_102_normal_weapon"))
        if (tables::Int(row, "_key") == key) return Col(row, "_index");
    return std::nullopt;
}

nlohmann::json& Record(Account& a) {
    nlohmann::json& r = FeatureRecord(a, "exhibition");
    if (!r.contains("exhibitions")) r["exhibitions"] = nlohmann::json::object();
    if (!r.contains("force")) r["force"] = "roll";
    return r;
}

nlohmann::json& Entry(nlohmann::json& r, std::int64_t key) {
    nlohmann::json& e = r["exhibitions"][std::to_string(key)];
    if (!e.contains("is_discover")) e["is_discover"] = false;
    if (!e.contains("slots")) e["slots"] = nlohmann::json::array();
    return e;
}

bool Open(const WeaponModel& m, const nlohmann::json& row) {
    return m.stageBest() >= Col(row, "_open_stage");
}

std::int64_t RollWeapon(WeaponModel& m, const nlohmann::json& row) {
    if (static_cast<std::int64_t>(m.Draw(10000)) < Col(row, "_chance_ego")) {
        std::vector<std::int64_t> egos;
        for (const auto& e : tables::Rows("_103_ego_weapon"))
            if (Col(e, "_categori") == 2 && e.value("_use", false)) egos.push_back(Col(e, "_key"));
        if (!egos.empty()) return egos[m.Draw(egos.size())];
    }
    const auto& keys = row.at("_weapon");
    const auto& chances = row.at("_weapon_chance");
    std::uint64_t total = 0;
    for (size_t i = 0; i < chances.size() && i < keys.size(); ++i)
        if (chances[i].get<std::int64_t>() > 0 && keys[i].get<std::int64_t>() != 0)
            total += chances[i].get<std::uint64_t>();
    if (total == 0) return keys.empty() ? 0 : keys[0].get<std::int64_t>();
    std::uint64_t roll = m.Draw(total);
    for (size_t i = 0; i < chances.size() && i < keys.size(); ++i) {
        const std::int64_t c = chances[i].get<std::int64_t>();
        if (c <= 0 || keys[i].get<std::int64_t>() == 0) continue;
        if (roll < static_cast<std::uint64_t>(c)) return keys[i].get<std::int64_t>();
        roll -= static_cast<std::uint64_t>(c);
    }
    return keys[0].get<std::int64_t>();
}

nlohmann::json NewSlot(WeaponModel& m, const nlohmann::json& row) {
    return {{"weapon_data_key", RollWeapon(m, row)},
            {"is_taken", false},
            {"is_lock", false},
            {"remain", kTryCount}};
}

// Whether a free try succeeds: forced by control, else rolled with the account's own rate.
bool RollTry(WeaponModel& m, const nlohmann::json& r, Account& a, std::int64_t weaponKey) {
    const std::string force = r.value("force", std::string("roll"));
    if (force == "success") return true;
    if (force == "fail") return false;
    double base = 0;
    if (const auto n = NormalIndex(weaponKey)) {
        if (*n >= 1 && *n <= 10) base = static_cast<double>(GV(kTakePercentFirst + *n - 1));
    } else {
        base = static_cast<double>(GV(kTakePercentEgo));
    }
    const double percent = base * (1.0 + ShopFunctionalityRise(a, kWeaponGetChance));
    return static_cast<double>(m.Draw(10000)) < percent * 100.0;
}

std::int64_t TakePrice(std::int64_t weaponKey) {
    if (const auto n = NormalIndex(weaponKey)) return *n >= 1 && *n <= 10 ? GV(kTakeGemBeforeFirst + *n) : 0;
    return GV(kTakeGemOther);
}

// The weapon onto the account; the new ego weapon's id, or 0 for a normal one.
std::optional<std::int64_t> Award(WeaponModel& m, std::int64_t weaponKey, Refusal& refused) {
    if (const auto n = NormalIndex(weaponKey)) {
        // The model counts normal weapons from index 0, the table from 1.
        if (auto st = m.GrantNormalReward(static_cast<std::int32_t>(*n - 1), 1); !st) {
            refused = Refusal{kBadRequest, st.error()};
            return std::nullopt;
        }
        return 0;
    }
    EgoGrant grant;
    grant.key = static_cast<std::int32_t>(weaponKey);
    auto id = m.GrantEgo(grant);
    if (!id) {
        refused = Refusal{kBadRequest, id.error()};
        return std::nullopt;
    }
    return *id;
}

// The slot's weapon taken and awarded; the new ego weapon's id, or 0.
std::optional<std::int64_t> Take(WeaponModel& m, nlohmann::json& slot, Refusal& refused) {
    slot["is_taken"] = true;
    return Award(m, slot["weapon_data_key"].get<std::int64_t>(), refused);
}

Json SlotJson(const nlohmann::json& s) {
    return {{"weapon_data_key", s["weapon_data_key"]},
            {"is_taken", s["is_taken"]},
            {"is_lock", s["is_lock"]},
            {"remain", s["remain"]}};
}

void AddState(nlohmann::json& r, std::int64_t key, Json& exhibitions, Json& slots) {
    nlohmann::json& e = Entry(r, key);
    exhibitions.push_back({{"data_key", key}, {"is_discover", e["is_discover"]}});
    for (size_t i = 0; i < e["slots"].size(); ++i) {
        Json one = SlotJson(e["slots"][i]);
        one["data_key"] = key;
        one["slot_index"] = static_cast<std::int64_t>(i);
        slots.push_back(std::move(one));
    }
}

// A change of the exhibitions and of what pays or is awarded, made on copies and stored
// together only when every check passed.
template <class F>
Reply OnExhibitions(Call& call, Account& a, F&& change) {
    return OnModelAndRecord(call, a, Record(a), std::forward<F>(change));
}

// The request's "data_keys": known exhibition keys.
std::optional<std::vector<std::int64_t>> Keys(const Json& request, Refusal& refused) {
    const auto keys = request.find("data_keys");
    if (keys == request.end() || !keys->is_array()) {
        refused = Refusal{kBadRequest, "needs \"data_keys\", an array of exhibition keys"};
        return std::nullopt;
    }
    std::vector<std::int64_t> out;
    for (const auto& k : *keys) {
        const auto key = WholeNumber(k);
        if (!key || !ExhibitionRow(*key)) {
            refused = Refusal{kClosed, "no exhibition " + k.dump()};
            return std::nullopt;
        }
        out.push_back(*key);
    }
    return out;
}

// The request's open exhibition ("data_key") and, when `withSlot`, its slot ("slot_index").
struct Target {
    const nlohmann::json* row = nullptr;
    std::int64_t key = 0;
    nlohmann::json* entry = nullptr;
    nlohmann::json* slot = nullptr;
};
std::optional<Refusal> FindTarget(const Json& request, const WeaponModel& m, nlohmann::json& r, bool withSlot,
                                  Target& t) {
    const auto key = RequestInt(request, "data_key");
    if (!key) return Refusal{kBadRequest, "needs \"data_key\", a whole number"};
    t.key = *key;
    t.row = ExhibitionRow(*key);
    if (!t.row || !Open(m, *t.row))
        return Refusal{kClosed, "exhibition " + std::to_string(*key) + " is not open"};
    t.entry = &Entry(r, *key);
    if (!withSlot) return std::nullopt;
    const auto index = RequestInt(request, "slot_index");
    if (!index) return Refusal{kBadRequest, "needs \"slot_index\", a whole number"};
    auto& slots = (*t.entry)["slots"];
    if (*index < 0 || *index >= static_cast<std::int64_t>(slots.size()))
        return Refusal{kNoSlot,
                       "exhibition " + std::to_string(*key) + " has no slot " + std::to_string(*index)};
    t.slot = &slots[static_cast<size_t>(*index)];
    if ((*t.slot)["is_taken"].get<bool>()) return Refusal{kTaken, "the slot's weapon was taken"};
    return std::nullopt;
}

Reply GetExhibitions(Call& call, Account& a) {
    return OnExhibitions(call, a,
                         [&](WeaponModel& m, nlohmann::json& r, Json& body) -> std::optional<Refusal> {
                             Refusal refused;
                             const auto keys = Keys(call.request, refused);
                             if (!keys) return refused;
                             Json exhibitions = Json::array(), slots = Json::array();
                             for (const std::int64_t key : *keys) {
                                 const nlohmann::json& row = *ExhibitionRow(key);
                                 nlohmann::json& e = Entry(r, key);
                                 if (Open(m, row) && e["slots"].empty())
                                     for (std::int64_t i = 0; i < Col(row, "_volume"); ++i)
                                         e["slots"].push_back(NewSlot(m, row));
                                 AddState(r, key, exhibitions, slots);
                             }
                             body["exhibition"] = std::move(exhibitions);
                             body["exhibition_slot"] = std::move(slots);
                             return std::nullopt;
                         });
}

Reply TakeItem(Call& call, Account& a) {
    return OnExhibitions(
        call, a, [&](WeaponModel& m, nlohmann::json& r, Json& body) -> std::optional<Refusal> {
            Target t;
            if (auto refused = FindTarget(call.request, m, r, true, t)) return refused;
            const auto useGem = RequestInt(call.request, "use_gem");
            if (useGem != 0 && useGem != 1) return Refusal{kBadRequest, "needs \"use_gem\", 0 or 1"};
            nlohmann::json& slot = *t.slot;
            const std::int64_t weaponKey = slot["weapon_data_key"].get<std::int64_t>();
            bool success = true;
            if (*useGem == 1) {
                const std::int64_t price = TakePrice(weaponKey);
                if (price < 0 || !m.TakeGems(price))
                    return Refusal{kTooFew, "the take costs " + std::to_string(price) + " gems"};
            } else {
                const std::int64_t remain = slot["remain"].get<std::int64_t>();
                if (remain < 1) return Refusal{kNoTry, "the slot has no free try left"};
                slot["remain"] = remain - 1;
                success = RollTry(m, r, a, weaponKey);
            }
            body["success"] = success;
            if (!success) return std::nullopt;
            Refusal refused;
            const auto id = Take(m, slot, refused);
            if (!id) return refused;
            if (*id != 0) body["ego_server_id"] = *id;
            return std::nullopt;
        });
}

Reply SetSlotLock(Call& call, Account& a) {
    return OnExhibitions(call, a, [&](WeaponModel& m, nlohmann::json& r, Json&) -> std::optional<Refusal> {
        Target t;
        if (auto refused = FindTarget(call.request, m, r, true, t)) return refused;
        const auto lock = RequestInt(call.request, "is_lock");
        if (lock != 0 && lock != 1) return Refusal{kBadRequest, "needs \"is_lock\", 0 or 1"};
        if ((*t.slot)["remain"].get<std::int64_t>() > 0)
            return Refusal{kNoTry, "only a slot without free tries is locked or unlocked"};
        (*t.slot)["is_lock"] = *lock == 1;
        return std::nullopt;
    });
}

Reply RefreshExhibitions(Call& call, Account& a) {
    return OnExhibitions(
        call, a, [&](WeaponModel& m, nlohmann::json& r, Json& body) -> std::optional<Refusal> {
            Refusal refused;
            const auto keys = Keys(call.request, refused);
            if (!keys) return refused;
            Json exhibitions = Json::array(), slots = Json::array();
            for (const std::int64_t key : *keys) {
                const nlohmann::json& row = *ExhibitionRow(key);
                nlohmann::json& e = Entry(r, key);
                if (!Open(m, row))
                    return Refusal{kClosed, "exhibition " + std::to_string(key) + " is not open"};
                if (!e["is_discover"].get<bool>())
                    return Refusal{kNotDiscovered,
                                   "exhibition " + std::to_string(key) + " is not discovered"};
                for (auto& s : e["slots"])
                    if (!s["is_taken"].get<bool>() && !s["is_lock"].get<bool>()) {
                        s["weapon_data_key"] = RollWeapon(m, row);
                        s["remain"] = kTryCount;
                    }
                e["is_discover"] = false;
                AddState(r, key, exhibitions, slots);
            }
            body["exhibition"] = std::move(exhibitions);
            body["exhibition_slot"] = std::move(slots);
            return std::nullopt;
        });
}

Reply TakeItems(Call& call, Account& a) {
    return OnExhibitions(call, a,
                         [&](WeaponModel& m, nlohmann::json& r, Json& body) -> std::optional<Refusal> {
                             Json results = Json::array();
                             std::int64_t tries = 0;
                             for (const auto& row : tables::Rows("_116_contents_weapon")) {
                                 if (!Open(m, row)) continue;
                                 const std::int64_t key = Col(row, "_key");
                                 auto& slots = Entry(r, key)["slots"];
                                 for (size_t i = 0; i < slots.size(); ++i) {
                                     nlohmann::json& s = slots[i];
                                     const std::int64_t remain = s["remain"].get<std::int64_t>();
                                     if (s["is_taken"].get<bool>() || remain < 1) continue;
                                     s["remain"] = remain - 1;
                                     ++tries;
                                     const std::int64_t weaponKey = s["weapon_data_key"].get<std::int64_t>();
                                     const bool success = RollTry(m, r, a, weaponKey);
                                     std::int64_t id = 0;
                                     if (success) {
                                         Refusal refused;
                                         const auto made = Take(m, s, refused);
                                         if (!made) return refused;
                                         id = *made;
                                     }
                                     Json one = SlotJson(s);
                                     one["data_key"] = key;
                                     one["slot_index"] = static_cast<std::int64_t>(i);
                                     one["is_success"] = success;
                                     one["ego_server_id"] = id;
                                     results.push_back(std::move(one));
                                 }
                             }
                             body["slots"] = std::move(results);
                             body["try_count"] = tries;
                             return std::nullopt;
                         });
}

Reply AddSlot(Call& call, Account& a) {
    return OnExhibitions(
        call, a, [&](WeaponModel& m, nlohmann::json& r, Json& body) -> std::optional<Refusal> {
            Target t;
            if (auto refused = FindTarget(call.request, m, r, false, t)) return refused;
            auto& slots = (*t.entry)["slots"];
            const auto count = static_cast<std::int64_t>(slots.size());
            if (count == 0) return Refusal{kNoSlot, "the exhibition has no slots yet"};
            if (count >= GV(kSlotMax)) return Refusal{kNoMoreSlots, "the exhibition has its most slots"};
            const std::int64_t price = GV(kSlotPrice) + GV(kSlotPriceStep) * (count - Col(*t.row, "_volume"));
            if (price < 0 || !m.TakeGems(price))
                return Refusal{kTooFew, "the slot costs " + std::to_string(price) + " gems"};
            slots.push_back(NewSlot(m, *t.row));
            body["slot"] = SlotJson(slots.back());
            return std::nullopt;
        });
}

Reply ForceTake(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    const std::string* outcome = engine::net::FindField(form, "outcome");
    if (!outcome || (*outcome != "success" && *outcome != "fail" && *outcome != "roll"))
        return Reply::Error(400, "force_exhibition_take: needs \"outcome\", success, fail or roll");
    Record(*a)["force"] = *outcome;
    return StatusReply(1);
}

Reply SetExhibitions(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    const std::optional<bool> clear = ControlFlag(form, "clear");
    bool badDiscover = false, badUndiscover = false;
    const auto discover = ControlInt(form, "discover", badDiscover);
    const auto undiscover = ControlInt(form, "undiscover", badUndiscover);
    if (badDiscover || badUndiscover || (discover && !ExhibitionRow(*discover)) ||
        (undiscover && !ExhibitionRow(*undiscover)))
        return Reply::Error(400, "set_exhibitions: \"discover\" and \"undiscover\" are exhibition keys");
    bool badFill = false, badWeapon = false;
    const auto fill = ControlInt(form, "fill", badFill);
    const auto weapon = ControlInt(form, "weapon", badWeapon);
    const nlohmann::json* fillRow = fill ? ExhibitionRow(*fill) : nullptr;
    if (badFill || badWeapon || fill.has_value() != weapon.has_value() || (fill && !fillRow))
        return Reply::Error(400, "set_exhibitions: \"fill\" is an exhibition key and needs \"weapon\"");
    if (fillRow) {
        const auto& keys = fillRow->at("_weapon");
        if (std::none_of(keys.begin(), keys.end(), [&](const nlohmann::json& k) { return k == *weapon; }))
            return Reply::Error(400, "set_exhibitions: \"weapon\" is not one of the exhibition's weapons");
    }
    nlohmann::json& r = Record(*a);
    if (clear.value_or(false)) r["exhibitions"] = nlohmann::json::object();
    if (discover) Entry(r, *discover)["is_discover"] = true;
    if (undiscover) Entry(r, *undiscover)["is_discover"] = false;
    if (fillRow) {
        nlohmann::json slots = nlohmann::json::array();
        for (std::int64_t i = 0; i < Col(*fillRow, "_volume"); ++i)
            slots.push_back({{"weapon_data_key", *weapon},
                             {"is_taken", false},
                             {"is_lock", false},
                             {"remain", kTryCount}});
        Entry(r, *fill)["slots"] = std::move(slots);
    }
    return StatusReply(1);
}

Registration getExhibitions{"/get_exhibitions", &Authed<&GetExhibitions>};
Registration takeItem{"/take_exhibition_item", &Authed<&TakeItem>};
Registration setSlotLock{"/set_exhibition_slot_lock", &Authed<&SetSlotLock>};
Registration refreshExhibitions{"/refresh_exhibitions", &Authed<&RefreshExhibitions>};
Registration takeItems{"/take_exhibition_items", &Authed<&TakeItems>};
Registration addSlot{"/add_exhibition_slot", &Authed<&AddSlot>};
ControlAction forceTake{"force_exhibition_take", &ForceTake};
ControlAction setExhibitions{"set_exhibitions", &SetExhibitions};

}  // namespace

Json ExhibitionState(Account& account) {
    nlohmann::json& r = Record(account);
    Json exhibitions = Json::array(), slots = Json::array();
    for (const auto& row : tables::Rows("_116_contents_weapon"))
        if (r["exhibitions"].contains(std::to_string(Col(row, "_key"))))
            AddState(r, Col(row, "_key"), exhibitions, slots);
    return {{"exhibition", std::move(exhibitions)}, {"exhibition_slot", std::move(slots)}};
}

void DiscoverExhibitions(Account& account, std::int64_t stageBefore, std::int64_t stageAfter) {
    for (const auto& row : tables::Rows("_116_contents_weapon")) {
        const std::int64_t open = Col(row, "_open_stage");
        if (open > stageBefore && open <= stageAfter)
            Entry(Record(account), Col(row, "_key"))["is_discover"] = true;
    }
}

}  // namespace devserver
