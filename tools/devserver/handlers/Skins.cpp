// The skins, kept in the account's "skin" record: the owned skins, the skin tickets and
// draw counts, the six-slot formation and the next skin id. With GV a global value's first
// value and "grade row" the row of the skin's star-grade level table at its level:
//   "/skin_get_my_skins"           -> "skins", "skin_info"
//   "/skin_get_my_skin_formation"  -> "formation"
//   "/skin_set_to_skin_formation"  {skin_id, slot_no}: slot 1..6; skin 0 (empties the slot)
//       or owned. A skin placed elsewhere leaves its old slot.  -> "formation"
//   "/skin_levelup"  {skin_id}: owned; star grade 1..3; a grade row; exp >= its `_exp_max`
//       (> 0); level below the table's largest level and GV(1011052); obsidian >= its
//       `_obsidian_cost`. Pays it; level + 1, exp - `_exp_max`.  -> "skin"
//   "/skin_gotcha"  {is_free, use_gem}: (1, 0) for GV(1011033) tickets or (0, 1) for
//       GV(1011034) gems. Draws one skin from the rows on sale by `_weight_N` (`_weight_L`)
//       with the account's generator: an owned one gains GV(1011035) exp (1 without it), a
//       new one gets the next id.  -> "skins" (with "earned"), "skin_info"
// A refusal is a non-1 "status" with an "error" and changes nothing: -1 a field missing or
// wrong, -2 not owned, -3 no level-up from here, -4 too little exp, -10 too little of a
// currency, -11 nothing on sale to draw.
//
// Control actions (POST /__control, device_id or player_id); a refusal is HTTP 400:
//   grant_skin  key=K [level=L (0)] [exp=E (0)]: a new skin, or an owned one set so
//       -> {"status": 1, "id": its skin id}
//   set_skin_tickets  tickets=N
//   set_skin_formation  slot1..slot6=skin id (absent: unchanged; 0 empties)
#include <algorithm>
#include <charconv>
#include <limits>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "TableSources.h"
#include "WeaponModel.h"
#include "WeaponRequest.h"

namespace devserver {

namespace {

constexpr std::int64_t kBadRequest = -1;
constexpr std::int64_t kNotOwned = -2;
constexpr std::int64_t kNoLevelUp = -3;
constexpr std::int64_t kTooLittleExp = -4;
constexpr std::int64_t kTooFew = -10;
constexpr std::int64_t kNothingOnSale = -11;

constexpr std::int64_t kLevelCapValue = 1011052;
constexpr std::int64_t kTicketPriceValue = 1011033;
constexpr std::int64_t kGemPriceValue = 1011034;
constexpr std::int64_t kDrawExpValue = 1011035;
constexpr int kSlots = 6;

using Refusal = WeaponModel::Refusal;

std::int64_t GV(std::int64_t key, std::int64_t absent = 0) {
    return tables::GlobalValue1(key).value_or(absent);
}

std::int64_t Col(const nlohmann::json& row, const char* column) {
    return tables::Int(row, column).value_or(0);
}

const nlohmann::json* SkinRow(std::int64_t key) {
    for (const auto& row : tables::Rows("_137_Skins"))
        if (tables::Int(row, "_key") == key) return &row;
    return nullptr;
}

const char* GradeTable(std::int64_t grade) {
    switch (grade) {
        case 1:
            return "_137_Skins_SkinExp_Grade1";
        case 2:
            return "_137_Skins_SkinExp_Grade2";
        case 3:
            return "_137_Skins_SkinExp_Grade3";
        default:
            return nullptr;
    }
}

nlohmann::json& Record(Account& a) {
    nlohmann::json& r = FeatureRecord(a, "skin");
    if (!r.contains("skins")) r["skins"] = nlohmann::json::array();
    if (!r.contains("next_id")) r["next_id"] = 1;
    if (!r.contains("tickets")) r["tickets"] = 0;
    if (!r.contains("count_free")) r["count_free"] = 0;
    if (!r.contains("count_gem")) r["count_gem"] = 0;
    if (!r.contains("formation")) r["formation"] = nlohmann::json::array({0, 0, 0, 0, 0, 0});
    return r;
}

Json SkinInfo(const nlohmann::json& r, std::int64_t playerId) {
    return {{"id", playerId},
            {"free_skin_ticket", r["tickets"]},
            {"count_free_gotcha", r["count_free"]},
            {"count_gem_gotcha", r["count_gem"]}};
}

Json Formation(const nlohmann::json& r, std::int64_t playerId) {
    Json f = {{"id", playerId}};
    for (int i = 0; i < kSlots; ++i) f["slot" + std::to_string(i + 1) + "_skin_id"] = r["formation"][i];
    return f;
}

Json Skins(const nlohmann::json& r, std::int64_t playerId) {
    Json list = Json::array();
    for (const auto& s : r["skins"]) {
        Json one = s;
        one["player_id"] = playerId;
        list.push_back(std::move(one));
    }
    return list;
}

nlohmann::json* Owned(nlohmann::json& r, std::int64_t skinId) {
    if (skinId <= 0) return nullptr;
    for (auto& s : r["skins"])
        if (s.at("skin_id") == skinId) return &s;
    return nullptr;
}

nlohmann::json* OwnedKey(nlohmann::json& r, std::int64_t key) {
    for (auto& s : r["skins"])
        if (s.at("item_id") == key) return &s;
    return nullptr;
}

nlohmann::json NewSkin(nlohmann::json& r, std::int64_t key, std::int64_t level, std::int64_t exp) {
    const std::int64_t id = r["next_id"].get<std::int64_t>();
    r["next_id"] = id + 1;
    nlohmann::json s = {{"skin_id", id}, {"item_id", key}, {"skin_level", level}, {"skin_exp", exp}};
    r["skins"].push_back(s);
    return s;
}

// A change of the skins and of what pays for them, made on copies and stored together only
// when every check passed.
template <class F>
Reply OnSkins(Call& call, Account& a, F&& change) {
    return OnModelAndRecord(call, a, Record(a), std::forward<F>(change));
}

Reply GetMySkins(Call&, Account& a) {
    nlohmann::json& r = Record(a);
    Json body = Json::object();
    body["status"] = 1;
    body["skins"] = Skins(r, a.playerId);
    body["skin_info"] = SkinInfo(r, a.playerId);
    return Reply::Ok(std::move(body));
}

Reply GetMySkinFormation(Call&, Account& a) {
    Json body = Json::object();
    body["status"] = 1;
    body["formation"] = Formation(Record(a), a.playerId);
    return Reply::Ok(std::move(body));
}

Reply SetToSkinFormation(Call& call, Account& a) {
    return OnSkins(call, a, [&](WeaponModel&, nlohmann::json& r, Json& body) -> std::optional<Refusal> {
        const auto skinId = RequestInt(call.request, "skin_id");
        const auto slot = RequestInt(call.request, "slot_no");
        if (!skinId || !slot || *slot < 1 || *slot > kSlots || *skinId < 0)
            return Refusal{kBadRequest, "needs \"skin_id\" (0 or a skin id) and \"slot_no\" 1 to 6"};
        if (*skinId != 0 && !Owned(r, *skinId))
            return Refusal{kNotOwned, "no skin " + std::to_string(*skinId) + " on this account"};
        auto& slots = r["formation"];
        // A skin moved to another slot leaves the one it stood in.
        if (*skinId != 0)
            for (auto& s : slots)
                if (s == *skinId) s = 0;
        slots[static_cast<size_t>(*slot - 1)] = *skinId;
        body["formation"] = Formation(r, a.playerId);
        return std::nullopt;
    });
}

Reply Levelup(Call& call, Account& a) {
    return OnSkins(call, a, [&](WeaponModel& m, nlohmann::json& r, Json& body) -> std::optional<Refusal> {
        const auto skinId = RequestInt(call.request, "skin_id");
        if (!skinId) return Refusal{kBadRequest, "needs \"skin_id\", a whole number"};
        nlohmann::json* skin = Owned(r, *skinId);
        if (!skin) return Refusal{kNotOwned, "no skin " + std::to_string(*skinId) + " on this account"};
        const nlohmann::json* row = SkinRow(skin->at("item_id").get<std::int64_t>());
        const char* table = row ? GradeTable(Col(*row, "_star_grade")) : nullptr;
        if (!table) return Refusal{kNoLevelUp, "the skin has no level table"};
        const std::int64_t level = skin->value("skin_level", std::int64_t{0});
        const std::int64_t exp = skin->value("skin_exp", std::int64_t{0});
        const nlohmann::json* step = nullptr;
        std::int64_t largest = std::numeric_limits<std::int64_t>::min();
        for (const auto& l : tables::Rows(table)) {
            largest = std::max(largest, Col(l, "_level"));
            if (Col(l, "_level") == level) step = &l;
        }
        if (!step || Col(*step, "_exp_max") <= 0) return Refusal{kNoLevelUp, "no level-up from this level"};
        if (level >= largest || level >= GV(kLevelCapValue, std::numeric_limits<std::int64_t>::max()))
            return Refusal{kNoLevelUp, "the skin is at its top level"};
        const std::int64_t need = Col(*step, "_exp_max");
        if (exp < need) return Refusal{kTooLittleExp, "the level-up needs " + std::to_string(need) + " exp"};
        const std::int64_t price = Col(*step, "_obsidian_cost");
        const std::int64_t held = m.Currency("obsidian").value_or(0);
        if (price < 0 || held < price)
            return Refusal{kTooFew, "the level-up costs " + std::to_string(price) + " obsidian"};
        if (!m.SetCurrency("obsidian", held - price)) return Refusal{kTooFew, "obsidian out of range"};
        (*skin)["skin_level"] = level + 1;
        (*skin)["skin_exp"] = exp - need;
        Json one = *skin;
        one["player_id"] = a.playerId;
        body["skin"] = std::move(one);
        return std::nullopt;
    });
}

Reply Gotcha(Call& call, Account& a) {
    return OnSkins(call, a, [&](WeaponModel& m, nlohmann::json& r, Json& body) -> std::optional<Refusal> {
        const auto isFree = RequestInt(call.request, "is_free");
        const auto useGem = RequestInt(call.request, "use_gem");
        const bool normal = isFree == 1 && useGem == 0;
        const bool excellent = isFree == 0 && useGem == 1;
        if (!normal && !excellent)
            return Refusal{kBadRequest, "a draw is (is_free 1, use_gem 0) or (is_free 0, use_gem 1)"};
        if (normal) {
            const std::int64_t price = GV(kTicketPriceValue, 1);
            const std::int64_t held = r["tickets"].get<std::int64_t>();
            if (price < 0 || held < price)
                return Refusal{kTooFew, "the draw takes " + std::to_string(price) + " tickets"};
            r["tickets"] = held - price;
            r["count_free"] = r["count_free"].get<std::int64_t>() + 1;
        } else {
            const std::int64_t price = GV(kGemPriceValue);
            if (price < 0 || !m.TakeGems(price))
                return Refusal{kTooFew, "the draw takes " + std::to_string(price) + " gems"};
            r["count_gem"] = r["count_gem"].get<std::int64_t>() + 1;
        }
        const char* weightColumn = normal ? "_weight_N" : "_weight_L";
        std::vector<std::pair<std::int64_t, std::int64_t>> pool;  // key, weight
        std::uint64_t total = 0;
        for (const auto& row : tables::Rows("_137_Skins")) {
            const std::int64_t w = Col(row, weightColumn);
            if (Col(row, "_use") != 1 || Col(row, "_sell_begin_remains") >= 0 ||
                Col(row, "_sell_finish_remains") <= 0 || w <= 0)
                continue;
            pool.emplace_back(Col(row, "_key"), w);
            total += static_cast<std::uint64_t>(w);
        }
        if (total == 0) return Refusal{kNothingOnSale, "no skin is on sale to draw"};
        std::uint64_t roll = m.Draw(total);
        std::int64_t key = pool.back().first;
        for (const auto& [k, w] : pool) {
            if (roll < static_cast<std::uint64_t>(w)) {
                key = k;
                break;
            }
            roll -= static_cast<std::uint64_t>(w);
        }
        Json got = AddSkin(r, key);
        got["player_id"] = a.playerId;
        body["skins"] = Json::array({got});
        body["skin_info"] = SkinInfo(r, a.playerId);
        return std::nullopt;
    });
}

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

Reply GrantSkin(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    const auto key = ControlWhole(form, "key", 0, 0, kInt32Max);
    if (!key || !SkinRow(*key)) return Reply::Error(400, "grant_skin: needs \"key\", a _137_Skins key");
    const auto level = ControlWhole(form, "level", 0, 0, kInt32Max);
    const auto exp = ControlWhole(form, "exp", 0, 0, kInt32Max);
    if (!level || !exp)
        return Reply::Error(400, "grant_skin: \"level\" and \"exp\" are whole numbers from 0");
    nlohmann::json& r = Record(*a);
    std::int64_t id = 0;
    if (nlohmann::json* owned = OwnedKey(r, *key)) {
        (*owned)["skin_level"] = *level;
        (*owned)["skin_exp"] = *exp;
        id = owned->at("skin_id").get<std::int64_t>();
    } else {
        id = NewSkin(r, *key, *level, *exp).at("skin_id").get<std::int64_t>();
    }
    Reply reply = StatusReply(1);
    reply.body["id"] = id;
    return reply;
}

Reply SetSkinTickets(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    const auto tickets = ControlWhole(form, "tickets", -1, 0, kInt32Max);
    if (!tickets || *tickets < 0) return Reply::Error(400, "set_skin_tickets: needs \"tickets\", from 0");
    Record(*a)["tickets"] = *tickets;
    return StatusReply(1);
}

// Any ids, owned or not: the harness sets what the client's download then checks.
Reply SetSkinFormation(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    nlohmann::json& r = Record(*a);
    nlohmann::json slots = r["formation"];
    for (int i = 0; i < kSlots; ++i) {
        const std::string name = "slot" + std::to_string(i + 1);
        const auto id = ControlWhole(form, name.c_str(), slots[i].get<std::int64_t>(), 0, kInt32Max);
        if (!id) return Reply::Error(400, "set_skin_formation: \"" + name + "\" must be a skin id or 0");
        slots[i] = *id;
    }
    r["formation"] = std::move(slots);
    return StatusReply(1);
}

Registration getMySkins{"/skin_get_my_skins", &Authed<&GetMySkins>};
Registration getMySkinFormation{"/skin_get_my_skin_formation", &Authed<&GetMySkinFormation>};
Registration setToSkinFormation{"/skin_set_to_skin_formation", &Authed<&SetToSkinFormation>};
Registration skinLevelup{"/skin_levelup", &Authed<&Levelup>};
Registration skinGotcha{"/skin_gotcha", &Authed<&Gotcha>};
ControlAction grantSkin{"grant_skin", &GrantSkin};
ControlAction setSkinTickets{"set_skin_tickets", &SetSkinTickets};
ControlAction setSkinFormation{"set_skin_formation", &SetSkinFormation};

}  // namespace

nlohmann::json& SkinRecord(Account& account) {
    return Record(account);
}

Json AddSkin(nlohmann::json& record, std::int64_t key) {
    Json got;
    if (nlohmann::json* owned = OwnedKey(record, key)) {
        const std::int64_t earned = GV(kDrawExpValue, 1);
        (*owned)["skin_exp"] = owned->value("skin_exp", std::int64_t{0}) + earned;
        got = *owned;
        got["earned"] = earned;
    } else {
        got = NewSkin(record, key, 0, 0);
        got["earned"] = 1;
    }
    return got;
}

Json SkinState(Account& account) {
    nlohmann::json& r = Record(account);
    Json state = Json::object();
    state["myskins"] = Skins(r, account.playerId);
    state["skin_info"] = SkinInfo(r, account.playerId);
    state["myskinformation"] = Formation(r, account.playerId);
    return state;
}

}  // namespace devserver
