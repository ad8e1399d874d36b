#include "StateFile.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>

#include "State.h"
#include "engine/base/Log.h"
#include "engine/data/Json.h"
#include "handlers/Accounts.h"
#include "handlers/Allowance.h"

namespace devserver {

namespace log = engine::log;
namespace fs = std::filesystem;

namespace {

constexpr int kFormat = 1;
// Stored texts beyond these are not what this server writes.
constexpr std::size_t kMaxIdText = 256;
constexpr std::size_t kMaxNameBytes = 64;

Tables Current(State& state) {
    const nlohmann::json doc = {{"format", kFormat},
                                {"accounts", Accounts::Of(state).Save()},
                                {"sessions", state.sessions.Save()},
                                {"served", state.sessions.SaveServed()}};
    auto rows = DocumentToRows(doc);
    Tables out = rows ? std::move(rows).value() : Tables{};
    out.erase("aside");  // written only when a record is set aside
    return out;
}

// Why a stored account cannot be loaded, or nothing: every number of the kind and
// range the handlers take (a stage within the stage table, no negative counts), every
// text within the bounds this server writes.
std::optional<std::string> AccountProblem(const nlohmann::json& a) {
    if (!a.is_object()) return "not an object";
    struct Range {
        const char* key;
        std::int64_t low;
        std::int64_t high;
    };
    constexpr std::int64_t kMax = INT64_MAX;
    const Range ranges[] = {
        {"playerId", 1, kMax},   {"firstLogin", 0, kMax},    {"lastLogin", 0, kMax},
        {"loginAt", 0, kMax},    {"playTime", 0, INT32_MAX}, {"gem", 0, kMax},
        {"gold", 0, kMax},       {"droppedSoul", 0, kMax},   {"stage", 1, allowance::LastStage()},
        {"nextSyncId", 1, kMax}, {"mailCount", 0, INT32_MAX}};
    for (const auto& r : ranges) {
        const auto it = a.find(r.key);
        if (it == a.end()) continue;
        auto value = engine::json::As<std::int64_t>(*it, r.key);
        if (!value) return value.error();
        if (*value < r.low || *value > r.high)
            return std::string(r.key) + " = " + std::to_string(*value) + " is outside " +
                   std::to_string(r.low) + ".." + std::to_string(r.high);
    }
    for (const char* key : {"deviceId", "token", "cookie", "googleId", "gameCenterId", "name"}) {
        const auto it = a.find(key);
        if (it == a.end()) continue;
        if (!it->is_string()) return std::string(key) + " is not text";
        const std::size_t most = std::string_view(key) == "name" ? kMaxNameBytes : kMaxIdText;
        if (it->get_ref<const std::string&>().size() > most) return std::string(key) + " is too long";
    }
    // A name is kept only as the rename commands would have taken it.
    if (const auto it = a.find("name");
        it != a.end() && !it->get_ref<const std::string&>().empty() && !FollowsNameRules(*it))
        return "name breaks the name rules";
    for (const char* key : {"agreedTerms", "reviewRewarded"})
        if (a.contains(key) && !a[key].is_boolean()) return std::string(key) + " is not true or false";
    if (a.contains("features") && !a["features"].is_object()) return "features is not an object";
    return std::nullopt;
}

// The player a keyed row names: the value itself, or its "player" member.
std::optional<std::int64_t> PlayerOf(const std::string& text) {
    auto value = engine::json::Parse(text);
    if (!value) return std::nullopt;
    const nlohmann::json& v = value->is_object() && value->contains("player") ? (*value)["player"] : *value;
    auto id = engine::json::As<std::int64_t>(v);
    return id ? std::optional(*id) : std::nullopt;
}

// Moves every record out of range into "aside", with the tables' rows that name its
// player; what stays can be loaded.
void SetAside(Tables& t) {
    Rows& aside = t["aside"];
    auto keep = [&](const std::string& table, const std::string& key, const std::string& text,
                    std::string why) {
        log::Error("state: " + table + " " + key + " kept aside: " + why);
        aside[table + "/" + key] = nlohmann::json{{"why", std::move(why)}, {"record", text}}.dump();
    };
    std::set<std::int64_t> players;
    for (auto it = t["accounts"].begin(); it != t["accounts"].end();) {
        auto record = engine::json::Parse(it->second);
        auto problem = record ? AccountProblem(*record) : std::optional(record.error());
        if (!problem && (*record)["playerId"].dump() != it->first) problem = "kept under another id";
        if (problem) {
            keep("accounts", it->first, it->second, *problem);
            it = t["accounts"].erase(it);
            continue;
        }
        players.insert((*record)["playerId"].get<std::int64_t>());
        ++it;
    }
    for (const char* table : {"devices", "superseded", "transfer_codes", "sessions"}) {
        for (auto it = t[table].begin(); it != t[table].end();) {
            const auto player = PlayerOf(it->second);
            if (player && players.count(*player) && it->first.size() <= kMaxIdText) {
                ++it;
                continue;
            }
            keep(table, it->first, it->second, player ? "names no account kept" : "no player id");
            it = t[table].erase(it);
        }
    }
    for (auto it = t["served"].begin(); it != t["served"].end();)
        it = t["sessions"].count(it->first) ? std::next(it) : t["served"].erase(it);
    // Ids are never handed out twice, whatever the stored counter says.
    std::int64_t next = 1001;
    if (auto it = t["meta"].find("next_player_id"); it != t["meta"].end())
        if (auto stored = PlayerOf(it->second)) next = *stored;
    if (!players.empty()) next = std::max(next, *players.rbegin() + 1);
    t["meta"]["next_player_id"] = std::to_string(next);
}

// The checked rows into the state; on a fault the state is left as it was.
engine::Status Restore(const Tables& t, State& state) {
    const nlohmann::json doc = RowsToDocument(t);
    Sessions sessions = state.sessions;  // with its lifetime
    if (auto st = sessions.Restore(doc["sessions"], doc["served"]); !st) return st;
    if (auto st = Accounts::Of(state).Restore(doc["accounts"]); !st) return st;
    state.sessions = std::move(sessions);
    return engine::Ok{};
}

}  // namespace

void StateFile::MoveAside(const std::string& problem) {
    _db.reset();
    std::error_code ec;
    fs::path aside = _path;
    aside += ".damaged";
    fs::remove_all(aside, ec);
    fs::rename(_path, aside, ec);
    for (const char* side : {"-wal", "-shm"}) {
        fs::path file = _path;
        file += side;
        fs::remove(file, ec);
    }
    log::Error("state: " + _path.string() + " is damaged (" + problem + "); starting empty; " +
               (ec ? "it stays in place: " + ec.message() : "kept as " + aside.string()));
}

void StateFile::OpenEmpty() {
    auto db = StateDb::Open(_path);
    if (!db) {
        log::Error("state: " + db.error() + "; accounts stay in memory only");
        return;
    }
    _db = std::move(db).value();
    _db->CheckpointAside();
    _written.clear();
}

void StateFile::Load(State& state) {
    std::error_code ec;
    const auto status = fs::symlink_status(_path, ec);
    if (status.type() == fs::file_type::not_found) {
        OpenEmpty();
        if (!_importFrom.empty() && fs::exists(_importFrom, ec)) Import(_importFrom, state);
        return;
    }
    if (status.type() != fs::file_type::regular) {
        MoveAside("not a regular file");
        return OpenEmpty();
    }
    if (!StateDb::LooksLikeDatabase(_path) && fs::file_size(_path, ec) > 0) return Import(_path, state);
    auto db = StateDb::Open(_path);
    auto tables = db ? db->ReadAll() : engine::Result<Tables>::Fail(db.error());
    if (!tables) {
        MoveAside(tables.error());
        return OpenEmpty();
    }
    _db = std::move(db).value();
    _db->CheckpointAside();
    _written = *tables;
    Tables checked = std::move(*tables);
    SetAside(checked);
    if (auto st = Restore(checked, state); !st) {
        MoveAside(st.error());
        return OpenEmpty();
    }
    if (auto st = _db->Apply({{"aside", checked["aside"]}}, {}); !st) log::Error("state: " + st.error());
    SaveIfChanged(state);
    log::Info("state: " + std::to_string(Accounts::Of(state).all().size()) + " accounts from " +
              _path.string());
}

void StateFile::Import(const fs::path& json, State& state) {
    std::ifstream in(json, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    auto doc = engine::json::Parse(text);
    std::string problem;
    engine::Result<Tables> rows = engine::Result<Tables>::Fail("");
    if (!doc) {
        problem = doc.error();
    } else if (!doc->is_object()) {
        problem = "not a JSON object";
    } else if (doc->value("format", 0) != kFormat || !doc->contains("accounts") ||
               !doc->contains("sessions")) {
        problem = "not a state file of this server";
    } else if (rows = DocumentToRows(*doc); !rows) {
        problem = rows.error();
    }
    Tables checked;
    if (problem.empty()) {
        checked = std::move(rows).value();
        SetAside(checked);
        if (auto st = Restore(checked, state); !st) problem = st.error();
    }
    if (!problem.empty()) {
        if (json == _path) {
            MoveAside(problem);
            return OpenEmpty();
        }
        log::Error("state: " + json.string() + " is damaged (" + problem + "); not imported");
        return;
    }
    std::error_code ec;
    fs::path kept = json;
    kept += ".imported";
    fs::rename(json, kept, ec);
    if (ec) {
        log::Error("state: cannot keep " + json.string() + " aside: " + ec.message() + "; not imported");
        if (json == _path) return;  // the database cannot take its place; stays in memory only
    }
    if (json == _path) OpenEmpty();
    if (_db) {
        if (auto st = _db->Apply({{"aside", checked["aside"]}}, {}); !st) log::Error("state: " + st.error());
    }
    SaveIfChanged(state);
    log::Info("state: " + std::to_string(Accounts::Of(state).all().size()) + " accounts imported from " +
              json.string() + " (kept as " + kept.string() + ")");
}

void StateFile::SaveIfChanged(State& state, bool withMarks) {
    if (!_db) return;
    Accounts& accounts = Accounts::Of(state);
    const Accounts::Touched touchedAccounts = accounts.TakeTouched();
    const Sessions::Touched touchedSessions = state.sessions.TakeTouched(withMarks);
    // After a failed write what it had taken is unknown to the database: compare all.
    const bool whole = touchedAccounts.all || touchedSessions.all || _failing;
    // Only the accounts, sessions and index keys handed out since the last write can
    // differ: a request costs the same with ten thousand accounts as with one.
    Tables now;
    if (whole) {
        now = Current(state);
    } else {
        // The rows as DocumentToRows makes them, without a document copied in between.
        if (touchedAccounts.indexes) {
            auto rows =
                DocumentToRows({{"format", kFormat}, {"accounts", accounts.SaveIndexes(&touchedAccounts)}});
            if (rows) now = std::move(rows).value();
            for (const char* table : {"accounts", "sessions", "served", "aside"}) now.erase(table);
        }
        // Each account handed out as its row, compared with the row written: a copy of the
        // account kept to compare with cost more than the text, which a change needs anyway.
        Rows& accountRows = now["accounts"];
        for (const std::int64_t id : touchedAccounts.ids)
            if (Account* account = accounts.Peek(id))
                accountRows.emplace(std::to_string(id), AccountRowText(*account));
        Rows& sessionRows = now["sessions"];
        const nlohmann::json sessions = state.sessions.Save(&touchedSessions.tokens);
        for (const auto& [key, value] : sessions.items()) sessionRows.emplace(key, value.dump());
        now["served"] = state.sessions.ServedRows(&touchedSessions.tokens);
    }
    Tables upsert;
    std::map<std::string, std::vector<std::string>> erase;
    for (const auto& [table, rows] : now) {
        Rows& before = _written[table];
        for (const auto& [key, value] : rows)
            if (auto it = before.find(key); it == before.end() || it->second != value)
                upsert[table][key] = value;
        if (whole || table == "meta") {
            for (const auto& [key, value] : before)
                if (!rows.count(key)) erase[table].push_back(key);
        } else if (const auto keys = touchedAccounts.indexKeys.find(table);
                   keys != touchedAccounts.indexKeys.end()) {
            for (const auto& key : keys->second)
                if (!rows.count(key) && before.count(key)) erase[table].push_back(key);
        } else if (table == "sessions" || table == "served") {  // accounts are never removed but whole
            for (const auto& token : touchedSessions.tokens)
                if (!rows.count(token) && before.count(token)) erase[table].push_back(token);
        }
    }
    if (upsert.empty() && erase.empty()) return;
    if (auto st = _db->Apply(upsert, erase); !st) {
        // Said once per run of failures (a full disk fails every request).
        if (!_failing) log::Error("state: cannot write " + _path.string() + ": " + st.error());
        _failing = true;
        return;
    }
    if (_failing) log::Info("state: " + _path.string() + " written again");
    _failing = false;
    for (auto& [table, rows] : upsert)
        for (auto& [key, value] : rows) _written[table][key] = std::move(value);
    for (const auto& [table, keys] : erase)
        for (const auto& key : keys) _written[table].erase(key);
}

}  // namespace devserver
