#include "StateDb.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/data/Json.h"

namespace devserver {

namespace {

constexpr char kMagic[] = "SQLite format 3";

std::string Error(sqlite3* db, std::string_view what) {
    return std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

// Table names come from kTableNames only, never from outside.
bool KnownTable(std::string_view name) {
    for (const char* t : kTableNames)
        if (name == t) return true;
    return false;
}

// Waits out the checkpointer's hold on the database in small steps: SQLite's own busy
// wait sleeps a millisecond or more.
int WaitBriefly(void*, int tries) {
    constexpr auto kStep = std::chrono::microseconds(50);
    if (tries * kStep > std::chrono::seconds(2)) return 0;
    std::this_thread::sleep_for(kStep);
    return 1;
}

constexpr const char* kColumns = " (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)";

}  // namespace

struct StateDb::Impl {
    sqlite3* db = nullptr;
    std::filesystem::path path;
    // Checkpoints on a thread and connection of their own (CheckpointAside).
    std::thread checkpointer;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    // Set by the checkpointer after a pass that left the WAL long, cleared by the writer
    // once it restarted it.
    std::atomic<bool> restartWanted = false;
    // The WAL's frames after the last commit, and past how many the writer restarts it
    // itself: a checkpointer held up (by a slow sync, or no turn on a busy machine) would
    // otherwise let it grow for as long as that lasts. 0: no bound of the writer's.
    int walFrames = 0;
    int restartCap = 0;
    // Held through a pass: SQLite refuses a second checkpoint at once, without waiting, so
    // the writer's restart waits here for the pass to end.
    std::mutex passing;
    // Every request writes with the same few statements: each is prepared once.
    std::map<std::string, sqlite3_stmt*, std::less<>> statements;
    ~Impl() {
        if (checkpointer.joinable()) {
            {
                std::lock_guard lock(mutex);
                stopping = true;
            }
            wake.notify_all();
            checkpointer.join();
        }
        for (auto& [sql, stmt] : statements) sqlite3_finalize(stmt);
        if (db) sqlite3_close(db);
    }

    sqlite3_stmt* Statement(const std::string& sql) {
        if (auto it = statements.find(sql); it != statements.end()) return it->second;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            return nullptr;
        statements.emplace(sql, stmt);
        return stmt;
    }
    // A statement without bindings, prepared once.
    engine::Status Run(const char* sql) {
        sqlite3_stmt* stmt = Statement(sql);
        if (!stmt) return Exec(sql);
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc == SQLITE_DONE) return engine::Ok{};
        return engine::Status::Fail(std::string(sql) + ": " + sqlite3_errmsg(db));
    }

    // How `table` was created; empty when there is no such table.
    std::string SchemaOf(const char* table) {
        sqlite3_stmt* stmt = nullptr;
        std::string sql;
        if (sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1", -1,
                               &stmt, nullptr) != SQLITE_OK)
            return sql;
        sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) sql = text;
        sqlite3_finalize(stmt);
        return sql;
    }

    // A row holds a whole account. A table without rowids keeps a row on its leaf only
    // up to a quarter of a page and the rest on overflow pages, which every write of the
    // row wrote again; a table with rowids keeps the row whole on its leaf up to a page.
    // Tables of earlier servers are moved over once, in one transaction.
    engine::Status CreateTable(const char* table) {
        const std::string now = SchemaOf(table);
        if (now.empty()) return Exec((std::string("CREATE TABLE ") + table + kColumns).c_str());
        if (now.find("WITHOUT ROWID") == std::string::npos) return engine::Ok{};
        const std::string moving = std::string(table) + "_moving";
        const std::string steps[] = {
            "BEGIN IMMEDIATE",
            "DROP TABLE IF EXISTS " + moving,
            "CREATE TABLE " + moving + kColumns,
            "INSERT INTO " + moving + " (key, value) SELECT key, value FROM " + table,
            std::string("DROP TABLE ") + table,
            "ALTER TABLE " + moving + " RENAME TO " + table,
            "COMMIT"};
        for (const std::string& step : steps)
            if (auto st = Exec(step.c_str()); !st) {
                (void)Exec("ROLLBACK");
                return st;
            }
        return engine::Ok{};
    }

    engine::Status Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return engine::Ok{};
        std::string why = message ? message : "failed";
        sqlite3_free(message);
        return engine::Status::Fail(std::string(sql).substr(0, 40) + ": " + why);
    }
};

StateDb::StateDb(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
StateDb::~StateDb() = default;
StateDb::StateDb(StateDb&&) noexcept = default;
StateDb& StateDb::operator=(StateDb&&) noexcept = default;

bool StateDb::LooksLikeDatabase(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char head[sizeof kMagic] = {};
    in.read(head, sizeof head);
    return in.gcount() == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0;
}

engine::Result<StateDb> StateDb::Open(const std::filesystem::path& path) {
    using R = engine::Result<StateDb>;
    // Created here first, so the database (and its -wal and -shm files, which take
    // the database's mode) are the owner's alone.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return R::Fail("cannot open " + path.string() + ": " + std::strerror(errno));
    ::close(fd);
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    if (sqlite3_open_v2(path.c_str(), &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) !=
        SQLITE_OK)
        return R::Fail(Error(impl->db, "cannot open " + path.string()));
    sqlite3_busy_handler(impl->db, WaitBriefly, nullptr);
    // A file that is not a database fails the first statement that reads it.
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"})
        if (auto st = impl->Exec(pragma); !st) return R::Fail(path.string() + ": " + st.error());
    for (const char* table : kTableNames)
        if (auto st = impl->CreateTable(table); !st) return R::Fail(path.string() + ": " + st.error());
    return StateDb(std::move(impl));
}

// Under steady writes a passive checkpoint never catches the last frame, and SQLite
// restarts the WAL only once every frame is copied: without a restart it grows for as long
// as the server is busy.
void StateDb::CheckpointAside(std::chrono::milliseconds every, int restartFrames) {
    Impl& impl = *_impl;
    if (impl.checkpointer.joinable()) return;
    sqlite3* own = nullptr;
    // A connection checkpoints only once it has read the database: before, it does not
    // know the WAL, and every checkpoint "succeeded" without copying a frame.
    if (sqlite3_open_v2(impl.path.c_str(), &own, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(own, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(own);
        return;  // the commits go on checkpointing themselves
    }
    sqlite3_wal_autocheckpoint(impl.db, 0);
    // Replaces the automatic checkpoint's hook, which was just turned off.
    impl.restartCap = kRestartCapFactor * restartFrames;
    sqlite3_wal_hook(
        impl.db,
        [](void* self, sqlite3*, const char*, int frames) {
            static_cast<Impl*>(self)->walFrames = frames;
            return SQLITE_OK;
        },
        &impl);
    sqlite3_busy_handler(own, WaitBriefly, nullptr);
    impl.checkpointer = std::thread([&impl, own, every, restartFrames] {
        std::unique_lock lock(impl.mutex);
        while (!impl.wake.wait_for(lock, every, [&] { return impl.stopping; })) {
            lock.unlock();
            // Passive: copies what it can without waiting for the writer or holding it up.
            // While the writer is to restart the WAL it is left alone.
            int frames = 0;
            if (!impl.restartWanted.load()) {
                std::lock_guard pass(impl.passing);
                sqlite3_wal_checkpoint_v2(own, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, nullptr);
            }
            if (frames >= restartFrames) impl.restartWanted = true;
            lock.lock();
        }
        sqlite3_close(own);
    });
}

engine::Result<Tables> StateDb::ReadAll() {
    Tables out;
    for (const char* table : kTableNames) {
        Rows& rows = out[table];
        sqlite3_stmt* stmt = nullptr;
        const std::string sql = std::string("SELECT key, value FROM ") + table;
        if (sqlite3_prepare_v2(_impl->db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return engine::Result<Tables>::Fail(Error(_impl->db, table));
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            auto text = [&](int column) {
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
                return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
            };
            rows.emplace(text(0), text(1));
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return engine::Result<Tables>::Fail(Error(_impl->db, table));
    }
    return out;
}

engine::Status StateDb::Apply(const Tables& upsert,
                              const std::map<std::string, std::vector<std::string>>& erase) {
    if (auto st = _impl->Run("BEGIN IMMEDIATE"); !st) return st;
    auto run = [&](const std::string& sql, const std::string& key, const std::string* value) {
        sqlite3_stmt* stmt = _impl->Statement(sql);
        if (!stmt) return false;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) sqlite3_bind_text(stmt, 2, value->data(), static_cast<int>(value->size()), SQLITE_STATIC);
        const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return ok;
    };
    std::string failed;
    for (const auto& [table, rows] : upsert) {
        if (!KnownTable(table)) failed = "unknown table " + table;
        // In place: a replace would delete the row and insert it anew, writing the key's index too.
        const std::string sql =
            "INSERT INTO " + table +
            " (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
        for (const auto& [key, value] : rows)
            if (failed.empty() && !run(sql, key, &value)) failed = Error(_impl->db, table);
    }
    for (const auto& [table, keys] : erase) {
        if (!KnownTable(table)) failed = "unknown table " + table;
        const std::string sql = "DELETE FROM " + table + " WHERE key = ?1";
        for (const auto& key : keys)
            if (failed.empty() && !run(sql, key, nullptr)) failed = Error(_impl->db, table);
    }
    if (!failed.empty()) {
        (void)_impl->Run("ROLLBACK");
        return engine::Status::Fail(failed);
    }
    if (auto st = _impl->Run("COMMIT"); !st) return st;
    // Right after a passive pass only what was written meanwhile is left to copy. On this
    // thread the restart holds up requests for its syncs alone; on the checkpointer's, a
    // request waited on its lock, and on that thread's turn on a busy machine.
    // A restart that failed (its wait for the readers ran out) stays wanted for the next commit.
    if (_impl->restartWanted.load() || (_impl->restartCap > 0 && _impl->walFrames >= _impl->restartCap)) {
        std::lock_guard pass(_impl->passing);
        if (sqlite3_wal_checkpoint_v2(_impl->db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) ==
            SQLITE_OK)
            _impl->restartWanted = false;
    }
    return engine::Ok{};
}

engine::Result<Tables> DocumentToRows(const nlohmann::json& document) {
    using R = engine::Result<Tables>;
    Tables t;
    for (const char* table : kTableNames) t[table];
    if (!document.is_object()) return R::Fail("the state is not an object");
    const auto accounts = document.find("accounts");
    if (accounts == document.end() || !accounts->is_object())
        return R::Fail("\"accounts\" must be an object");
    t["meta"]["format"] = "1";
    if (auto next = accounts->find("next_player_id"); next != accounts->end())
        t["meta"]["next_player_id"] = next->dump();
    if (auto list = accounts->find("accounts"); list != accounts->end()) {
        if (!list->is_array()) return R::Fail("\"accounts\" must list the accounts");
        for (const auto& a : *list) {
            const auto id = a.is_object() ? a.find("playerId") : a.end();
            if (id == a.end() || !id->is_number_integer())
                return R::Fail("an account without a \"playerId\"");
            if (!t["accounts"].emplace(id->dump(), a.dump()).second)
                return R::Fail("two accounts with id " + id->dump());
        }
    }
    auto keyed = [&](const nlohmann::json& from, const char* member, const char* table) -> bool {
        const auto it = from.find(member);
        if (it == from.end()) return true;
        if (!it->is_object()) return false;
        for (const auto& [key, value] : it->items()) t[table][key] = value.dump();
        return true;
    };
    for (const char* table : {"devices", "superseded", "transfer_codes"})
        if (!keyed(*accounts, table, table))
            return R::Fail(std::string("\"") + table + "\" must be an object");
    for (const char* table : {"sessions", "served", "aside"})
        if (!keyed(document, table, table))
            return R::Fail(std::string("\"") + table + "\" must be an object");
    return t;
}

nlohmann::json RowsToDocument(const Tables& tables) {
    auto value = [](const std::string& text) {
        auto parsed = engine::json::Parse(text);
        return parsed ? std::move(parsed).value() : nlohmann::json(text);
    };
    auto rows = [&](std::string_view table) {
        nlohmann::json out = nlohmann::json::object();
        if (auto it = tables.find(table); it != tables.end())
            for (const auto& [key, text] : it->second) out[key] = value(text);
        return out;
    };
    nlohmann::json list = nlohmann::json::array();
    if (auto it = tables.find("accounts"); it != tables.end())
        for (const auto& [key, text] : it->second) list.push_back(value(text));
    const nlohmann::json meta = rows("meta");
    nlohmann::json accounts = {{"accounts", std::move(list)},
                               {"devices", rows("devices")},
                               {"superseded", rows("superseded")},
                               {"transfer_codes", rows("transfer_codes")}};
    if (meta.contains("next_player_id")) accounts["next_player_id"] = meta["next_player_id"];
    return {{"format", 1},
            {"accounts", std::move(accounts)},
            {"sessions", rows("sessions")},
            {"served", rows("served")},
            {"aside", rows("aside")}};
}

engine::Result<nlohmann::json> ReadStateDocument(const std::filesystem::path& path) {
    if (!StateDb::LooksLikeDatabase(path))
        return engine::Result<nlohmann::json>::Fail(path.string() + " is no database");
    auto db = StateDb::Open(path);
    if (!db) return engine::Result<nlohmann::json>::Fail(db.error());
    auto tables = db->ReadAll();
    if (!tables) return engine::Result<nlohmann::json>::Fail(tables.error());
    return RowsToDocument(*tables);
}

engine::Status ReplaceStateDocument(const std::filesystem::path& path, const nlohmann::json& document) {
    auto rows = DocumentToRows(document);
    if (!rows) return engine::Status::Fail(rows.error());
    auto db = StateDb::Open(path);
    if (!db) return engine::Status::Fail(db.error());
    auto old = db->ReadAll();
    if (!old) return engine::Status::Fail(old.error());
    std::map<std::string, std::vector<std::string>> erase;
    for (const auto& [table, keys] : *old)
        for (const auto& [key, value] : keys) erase[table].push_back(key);
    // Deletions run after the writes in Apply: erase only what the new document lacks.
    for (auto& entry : erase) {
        const auto& kept = (*rows)[entry.first];
        std::erase_if(entry.second, [&](const std::string& k) { return kept.count(k) > 0; });
    }
    return db->Apply(*rows, erase);
}

}  // namespace devserver
