// The devserver's database file on its own: under steady writes its WAL is copied into
// the database and restarted rather than grown without end, and a database of an earlier
// server, whose tables had no rowids, opens with every row and takes writes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "fixtures/CleanWorld.h"
#include "tools/devserver/StateDb.h"

namespace {

namespace fs = std::filesystem;
using devserver::Rows;
using devserver::StateDb;
using devserver::Tables;

class DevServerDatabaseTest : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        path = TempDir() / "devserver.db";
    }
    std::uintmax_t WalBytes() const {
        std::error_code ec;
        const auto size = fs::file_size(path.string() + "-wal", ec);
        return ec ? 0 : size;
    }
    static std::string Value(int n) {
        return "{\"n\":" + std::to_string(n) + ",\"pad\":\"" + std::string(3000, 'p') + "\"}";
    }

    fs::path path;
};

// Commits at the pace of a busy server, 5,000 at least (some 20 MB of frames): the WAL is
// copied into the database and restarted (by SQLite once a pass caught up, past the bound
// by the writer, or by the writer alone past its cap when the passes fall behind, as on a
// busy machine, here a checkpointer that never gets its turn), so its file never grows
// past the cap and stays a fraction of what was written. Without checkpoints that copy it
// holds every frame.
TEST_F(DevServerDatabaseTest, TheWalStaysSmallUnderSteadyWritesAndTheDatabaseHoldsTheRows) {
    constexpr int kBound = 256;  // frames of 4 KiB
    // A frame is a page and its 24-byte header after the WAL's own 32; a commit here
    // writes a few frames, the slack.
    constexpr std::uintmax_t kCap = StateDb::kRestartCapFactor * kBound + 16;
    constexpr std::uintmax_t kLongest = 32 + kCap * (4096 + 24);
    struct Case {
        const char* name;
        std::chrono::milliseconds every;
        std::chrono::seconds lasting;
    };
    for (const Case& c : {Case{"passes every 5 ms", std::chrono::milliseconds(5), std::chrono::seconds(4)},
                          Case{"passes held up", std::chrono::hours(1), std::chrono::seconds(0)}}) {
        SCOPED_TRACE(c.name);
        const fs::path alone = TempDir() / "alone.db";
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"})
            for (const fs::path& p : {path, alone}) fs::remove(p.string() + suffix, ec);
        auto db = StateDb::Open(path);
        ASSERT_TRUE(db) << db.error();
        db->CheckpointAside(c.every, kBound);
        int n = 0;
        const auto until = std::chrono::steady_clock::now() + c.lasting;
        while (std::chrono::steady_clock::now() < until || n < 5000) {
            for (int i = 0; i < 20; ++i, ++n) {
                Tables upsert{{"accounts", Rows{{std::to_string(1001 + n % 3), Value(n)}}},
                              {"served", Rows{{"token" + std::to_string(n % 7), Value(-n)}}}};
                ASSERT_TRUE(db->Apply(upsert, {})) << "commit " << n;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const std::uintmax_t written = std::uintmax_t(n) * 4096;  // a frame at least per commit
        EXPECT_LE(WalBytes(), kLongest) << n << " commits";
        EXPECT_LT(WalBytes(), written / 4) << n << " commits";

        auto all = db->ReadAll();
        ASSERT_TRUE(all) << all.error();
        EXPECT_EQ((*all)["accounts"][std::to_string(1001 + (n - 1) % 3)], Value(n - 1));

        // The database file alone, without its WAL, holds what the checkpoints copied.
        fs::copy_file(path, alone);
        auto copy = StateDb::Open(alone);
        ASSERT_TRUE(copy) << copy.error();
        auto copied = copy->ReadAll();
        ASSERT_TRUE(copied) << copied.error();
        EXPECT_EQ((*copied)["accounts"].size(), 3u);
        EXPECT_EQ((*copied)["served"].size(), 7u);
    }
}

TEST_F(DevServerDatabaseTest, TablesWithoutRowidsOfAnEarlierServerAreMovedOverWithTheirRows) {
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
        std::string sql = "PRAGMA journal_mode=WAL;";
        for (const char* table : devserver::kTableNames)
            sql += std::string("CREATE TABLE ") + table +
                   " (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;";
        sql +=
            "INSERT INTO meta VALUES ('format', '1'), ('next_player_id', '1003');"
            "INSERT INTO accounts VALUES ('1001', '{\"playerId\":1001,\"deviceId\":\"a\"}'),"
            " ('1002', '{\"playerId\":1002,\"deviceId\":\"b\"}');"
            "INSERT INTO devices VALUES ('a', '1001'), ('b', '1002');"
            "INSERT INTO sessions VALUES ('t1', '{\"issued\":1.0,\"player\":1001}');";
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
        sqlite3_close(raw);
    }
    auto doc = devserver::ReadStateDocument(path);
    ASSERT_TRUE(doc) << doc.error();
    EXPECT_EQ((*doc)["accounts"]["accounts"].size(), 2u) << doc->dump();
    EXPECT_EQ((*doc)["accounts"]["accounts"][1]["deviceId"], "b");
    EXPECT_EQ((*doc)["accounts"]["devices"]["a"], 1001);
    EXPECT_EQ((*doc)["accounts"]["next_player_id"], 1003);
    EXPECT_EQ((*doc)["sessions"]["t1"]["player"], 1001);

    auto db = StateDb::Open(path);
    ASSERT_TRUE(db) << db.error();
    ASSERT_TRUE(db->Apply({{"accounts", Rows{{"1001", "{\"playerId\":1001,\"deviceId\":\"c\"}"}}}},
                          {{"devices", {"b"}}}));
    auto all = db->ReadAll();
    ASSERT_TRUE(all) << all.error();
    EXPECT_EQ((*all)["accounts"]["1001"], "{\"playerId\":1001,\"deviceId\":\"c\"}");
    EXPECT_EQ((*all)["accounts"].size(), 2u);
    EXPECT_EQ((*all)["devices"].size(), 1u);

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT name, sql FROM sqlite_master WHERE type = 'table'", -1, &stmt,
                                 nullptr),
              SQLITE_OK);
    int tables = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++tables;
        const std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        EXPECT_EQ(sql.find("WITHOUT ROWID"), std::string::npos) << sql;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    EXPECT_EQ(tables, static_cast<int>(std::size(devserver::kTableNames)));
}

}  // namespace
