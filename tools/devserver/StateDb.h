#pragma once
// The devserver's SQLite database: tables of keyed text rows (an account's record, a
// device's player, a session, a session's last answer), written in WAL mode one
// transaction at a time. Knows nothing of accounts, so tests and tools can read and
// write a database through the same state document the old JSON state file held.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/Result.h"

namespace devserver {

// key -> value text, per table.
using Rows = std::map<std::string, std::string, std::less<>>;
using Tables = std::map<std::string, Rows, std::less<>>;

// The tables of the database, in the order they are created.
inline constexpr const char* kTableNames[] = {"meta",           "accounts", "devices", "superseded",
                                              "transfer_codes", "sessions", "served",  "aside"};

class StateDb {
public:
    ~StateDb();
    StateDb(StateDb&&) noexcept;
    StateDb& operator=(StateDb&&) noexcept;

    // Opens (or creates, mode 0600) the database at `path`. Fails on a file that is not
    // a database of this server.
    static engine::Result<StateDb> Open(const std::filesystem::path& path);
    // Whether the file starts as an SQLite database does.
    static bool LooksLikeDatabase(const std::filesystem::path& path);

    // Moves the WAL's checkpoints (and their fsyncs) off the commits onto a thread of
    // their own, every `every`: a commit that checkpointed held up every request behind it.
    // Once a pass leaves `restartFrames` or more in the WAL, the next commit restarts it
    // (about 64 MB by default), so it stays bounded under steady writes. Should the passes
    // fall behind, a commit that leaves kRestartCapFactor times that many restarts it anyway.
    static constexpr int kRestartFrames = 16384;
    static constexpr int kRestartCapFactor = 4;
    void CheckpointAside(std::chrono::milliseconds every = std::chrono::milliseconds(200),
                         int restartFrames = kRestartFrames);

    engine::Result<Tables> ReadAll();
    // One transaction: rows of `upsert` written, keys of `erase` removed; all or nothing.
    engine::Status Apply(const Tables& upsert, const std::map<std::string, std::vector<std::string>>& erase);

private:
    struct Impl;
    explicit StateDb(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

// The state document ({"format", "accounts", "sessions", "served"}) as rows and back.
// ToRows fails on a document whose parts are of the wrong kinds.
engine::Result<Tables> DocumentToRows(const nlohmann::json& document);
nlohmann::json RowsToDocument(const Tables& tables);

// For tests and tools: the document a database holds, and one put in its place whole.
engine::Result<nlohmann::json> ReadStateDocument(const std::filesystem::path& path);
engine::Status ReplaceStateDocument(const std::filesystem::path& path, const nlohmann::json& document);

}  // namespace devserver
