// "/sync_infos" with a full batch, over HTTP against the devserver of this build tree,
// on an account with 200 ego weapons: every check the server makes of a batch (its
// clock's bounds on stage, gold and soul, the maker, merges, gold and soul levels
// priced from the tables, quests, boxes) and the round trip on 127.0.0.1 around them.
// Between two batches (not measured) the server's clock moves on by a few seconds, as
// the client's flush interval would.
//   per batch (real time) is the figure; the checks must cost under 1 ms of it.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/Crypto.h"
#include "engine/net/Http.h"
#include "engine/net/HttpClient.h"
#include "tools/devserver/launcher/Launcher.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* kPassphrase = "BenchPassphrase1";
constexpr const char* kIv = "BenchIv8";
constexpr int kEgoWeapons = 200;
constexpr int kBatches = 300;  // the board's carries stay within its room over this many

std::string Seal(const std::string& text) {
    const std::string key = kPassphrase, iv = kIv;
    auto cipher = engine::crypto::TripleDesCbcEncrypt(
        engine::crypto::AsBytes(key), engine::crypto::AsBytes(iv), engine::crypto::AsBytes(text));
    return cipher ? engine::crypto::Base64Encode(*cipher) : std::string{};
}

class Account {
public:
    bool Start() {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        devserver::LaunchOptions options;
        options.binary = exe.parent_path() / "tools" / "devserver" / "devserver";
        options.passphrase = kPassphrase;
        options.iv = kIv;
        options.extraArgs = {"--seed", "3"};
        auto port = _launcher.Start(options);
        if (!port) return Fail(port.error());
        _url = "http://127.0.0.1:" + std::to_string(*port);
        const Json login =
            Api({{"cmd", "/login"}, {"deviceid", "bench-sync"}, {"version", 40}, {"os", "aos"}});
        if (!login.contains("token")) return Fail("no login: " + login.dump());
        _token = login["token"].get<std::string>();
        _nextSync = login.value("sync_id", std::int64_t{1});
        Control({{"action", "clear_weapons"}});  // an empty board, the maker's makes to climb it
        for (int i = 0; i < kEgoWeapons; ++i) {
            const Json made = Control({{"action", "grant_ego_weapon"}, {"key", "103101"}});
            if (!made.contains("id")) return Fail("grant_ego_weapon: " + made.dump());
            _egos.push_back(made["id"].get<std::int64_t>());
        }
        Control({{"action", "clear_faults"}});
        Control({{"action", "set_stage"}, {"cur", "100"}, {"best", "100"}});
        Control({{"action", "set_currency"}, {"currency", "soul"}, {"value", "1000000000000"}});
        Control({{"action", "weapon_clock"}, {"advance", "0"}});
        Api({{"cmd", "/get_quest"}});
        return true;
    }

    // The clock the batch's play took, and a full batch for it.
    void PassTime() { Control({{"action", "weapon_clock"}, {"advance", "6"}}, false); }
    Json NextBatch() {
        Json b = {{"sync_id", _nextSync},         {"add_stage", 1},      {"add_droped_soul", 50},
                  {"treasure_count", 1},          {"treasure_gem", {5}}, {"treasure_obsidian", Json::array()},
                  {"hard_mission", Json::array()}};
        // Two makes and the merges they carry up the board, as a player merges.
        Json codes = {0, 0};
        ++_board[0];
        ++_board[0];
        for (int i = 0; i <= 7 && _board[static_cast<size_t>(i)] >= 2; ++i) {
            _board[static_cast<size_t>(i)] -= 2;
            ++_board[static_cast<size_t>(i) + 1];
            codes.push_back(10 + i);
            codes.push_back(21 + i);
        }
        b["nor_weapon_changes"] = codes;
        // A gold level on three weapons in turn and a soul level on one, paid exactly.
        Json gold = Json::array();
        std::int64_t spent = 0;
        for (int k = 0; k < 3; ++k) {
            const size_t n = static_cast<size_t>((_turn * 3 + k) % kEgoWeapons);
            const std::int64_t level = _goldLevels[n]++;
            spent += level * (level * level / 100 + 10) + 10;
            gold.push_back(_egos[n]);
            gold.push_back(1);
        }
        const size_t s = static_cast<size_t>(_turn % kEgoWeapons);
        b["gold_level_up_infos"] = gold;
        b["soul_level_up_infos"] = {_egos[s], 1, SoulFor(_soulLevels[s] + 1) - SoulFor(_soulLevels[s])};
        ++_soulLevels[s];
        b["add_gold"] = 2000 - spent;
        b["quest_daily"] = {127007, 1, 127001, 1};
        b["quest_weekly"] = {127101, 1};
        b["quest_achievement"] = {127201, 1};
        b["nor_weapon_create_cur"] = 0;
        b["nor_weapon_time_cur"] = 0.0;
        ++_turn;
        return b;
    }
    bool Send(const Json& batch) {
        const Json reply = Api({{"cmd", "/sync_infos"}, {"infos", Json::array({batch})}});
        if (reply.value("status", 0) != 1) return Fail("refused: " + reply.dump());
        ++_nextSync;
        return true;
    }

    const std::string& error() const { return _error; }

private:
    bool Fail(std::string why) {
        _error = std::move(why);
        return false;
    }
    std::optional<engine::net::HttpResponse> Exchange(engine::net::HttpRequest r) {
        std::optional<engine::net::HttpResponse> got;
        _client.Send(std::move(r), [&](const auto&, const engine::net::HttpResponse& res) { got = res; });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!got && std::chrono::steady_clock::now() < deadline) _client.Poll();
        return got;
    }
    Json Api(const Json& request) {
        engine::net::HttpRequest r;
        r.method = engine::net::HttpMethod::Post;
        r.url = _url + "/api";
        r.form = {{"request", Seal(request.dump())}};
        if (!_token.empty()) r.headers = {{"Authorization", _token}, {"Cookie", "session=" + _cookie}};
        r.useCache = false;
        auto got = Exchange(std::move(r));
        if (got)
            if (const std::string* set = engine::net::FirstHeaderValue(got->headers, "Set-Cookie")) {
                const std::string cookie = set->substr(0, set->find(';'));
                _cookie = cookie.substr(cookie.find('=') + 1);
            }
        return got ? Json::parse(got->body, nullptr, false) : Json();
    }
    Json Control(engine::net::FormFields form, bool forDevice = true) {
        if (forDevice) form.emplace_back("device_id", "bench-sync");
        engine::net::HttpRequest r;
        r.method = engine::net::HttpMethod::Post;
        r.url = _url + "/__control";
        r.form = std::move(form);
        r.headers = {{"X-Control-Token", _launcher.ControlToken()}};
        r.useCache = false;
        auto got = Exchange(std::move(r));
        return got ? Json::parse(got->body, nullptr, false) : Json();
    }
    // The soul table's total for a soul level, as the client reads it.
    std::int64_t SoulFor(std::int64_t level) {
        if (level == 0) return 0;
        if (_soulTable.empty()) {
            // The compiler may name this file relative to the build tree, where the bench is.
            fs::path source = __FILE__;
            if (source.is_relative()) {
                std::error_code ec;
                source = fs::read_symlink("/proc/self/exe", ec).parent_path() / source;
            }
            std::ifstream in(source.parent_path().parent_path() / "data" / "tables" /
                             "_143_NeedSoulForSoulLevel.json");
            for (const auto& row : nlohmann::json::parse(in, nullptr, false))
                _soulTable.push_back(row.value("_need_soul", std::int64_t{0}));
        }
        return _soulTable.at(static_cast<size_t>(level - 1));
    }

    devserver::Launcher _launcher;
    engine::net::HttpClient _client;
    std::string _url, _token, _cookie, _error;
    std::int64_t _nextSync = 1;
    std::vector<std::int64_t> _egos;
    std::vector<std::int64_t> _goldLevels = std::vector<std::int64_t>(kEgoWeapons, 0);
    std::vector<std::int64_t> _soulLevels = std::vector<std::int64_t>(kEgoWeapons, 0);
    std::vector<std::int64_t> _soulTable;
    std::array<int, 12> _board{};
    int _turn = 0;
};

void SyncFullBatch(benchmark::State& state) {
    Account account;
    if (!account.Start()) {
        state.SkipWithError(account.error().c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        account.PassTime();
        const Json batch = account.NextBatch();
        state.ResumeTiming();
        if (!account.Send(batch)) {
            state.SkipWithError(account.error().c_str());
            break;
        }
    }
}
BENCHMARK(SyncFullBatch)->Iterations(kBatches)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
