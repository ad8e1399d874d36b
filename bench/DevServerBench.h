#pragma once
// A devserver for benchmarks: started from the build tree on a database of `count`
// accounts ("bench-<i>" devices) in a folder of its own, gone with it; sealed requests
// and sign-ins over real HTTP.
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/Crypto.h"
#include "engine/net/HttpClient.h"
#include "tools/devserver/StateDb.h"
#include "tools/devserver/launcher/Launcher.h"

namespace bench_devserver {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kPassphrase = "BenchPassphrase1";
constexpr const char* kIv = "BenchIv8";

inline std::string Seal(const std::string& text) {
    std::string key = kPassphrase, iv = kIv;
    auto cipher = engine::crypto::TripleDesCbcEncrypt(
        engine::crypto::AsBytes(key), engine::crypto::AsBytes(iv), engine::crypto::AsBytes(text));
    return cipher ? engine::crypto::Base64Encode(*cipher) : std::string{};
}

inline std::optional<engine::net::HttpResponse> Exchange(engine::net::HttpClient& client,
                                                         engine::net::HttpRequest r) {
    std::optional<engine::net::HttpResponse> got;
    client.Send(std::move(r),
                [&](const engine::net::HttpRequest&, const engine::net::HttpResponse& res) { got = res; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!got && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    return got;
}

// A database of `count` accounts, each with a small feature record, as a played server has;
// `asset` (currency name -> count) is what each account holds.
inline bool WriteDatabase(const fs::path& file, int count, bool named, const Json& asset = Json::object()) {
    Json accounts = Json::array();
    Json devices = Json::object();
    for (int i = 0; i < count; ++i) {
        const std::int64_t id = 1001 + i;
        const std::string device = "bench-" + std::to_string(i);
        accounts.push_back(
            {{"playerId", id},
             {"deviceId", device},
             {"stage", 1 + i % 900},
             {"gold", 1000 * i},
             {"features", {{"weapon", {{"normal", Json::array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})}}}}}});
        if (named) accounts.back()["name"] = "bn" + std::to_string(i);
        if (!asset.empty()) accounts.back()["features"]["weapon"]["asset"] = asset;
        devices[device] = id;
    }
    const Json doc = {{"format", 1},
                      {"accounts",
                       {{"accounts", accounts},
                        {"devices", devices},
                        {"superseded", Json::object()},
                        {"transfer_codes", Json::object()},
                        {"next_player_id", 1001 + count}}},
                      {"sessions", Json::object()}};
    return devserver::ReplaceStateDocument(file, doc).ok();
}

// Cores for a load run, so that runs compare: the server's loop thread, its other threads
// and the calling (client) thread each on one core of their own. BENCH_CPUS="loop,helpers,client"
// chooses them; by default the last three cores this process may use.
struct Cores {
    int loop = -1, helpers = -1, client = -1;
};
inline std::optional<Cores> ChooseCores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return std::nullopt;
    std::vector<int> usable;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &allowed)) usable.push_back(c);
    Cores cores;
    if (const char* given = std::getenv("BENCH_CPUS")) {
        std::istringstream in(given);
        char comma = 0;
        if (!(in >> cores.loop >> comma >> cores.helpers >> comma >> cores.client)) return std::nullopt;
        for (const int c : {cores.loop, cores.helpers, cores.client})
            if (c < 0 || c >= CPU_SETSIZE || !CPU_ISSET(c, &allowed)) return std::nullopt;
        return cores;
    }
    if (usable.size() < 3) return std::nullopt;
    const auto n = usable.size();
    return Cores{usable[n - 3], usable[n - 2], usable[n - 1]};
}

inline bool PinTo(pid_t tid, int core) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    return ::sched_setaffinity(tid, sizeof one, &one) == 0;
}

// Every thread of process `pid`: its main thread on `loop`, the others on `helpers`.
inline bool PinProcess(pid_t pid, int loop, int helpers) {
    std::error_code ec;
    bool ok = true;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        const pid_t tid = static_cast<pid_t>(std::stol(task.path().filename().string()));
        ok = PinTo(tid, tid == pid ? loop : helpers) && ok;
    }
    return ok && !ec;
}

// Keeps the calling thread on one core while it lives, then gives back what it had.
class PinnedThread {
public:
    explicit PinnedThread(int core) {
        CPU_ZERO(&_had);
        _ok = ::sched_getaffinity(0, sizeof _had, &_had) == 0 && PinTo(0, core);
    }
    ~PinnedThread() {
        if (_ok) ::sched_setaffinity(0, sizeof _had, &_had);
    }
    PinnedThread(const PinnedThread&) = delete;
    PinnedThread& operator=(const PinnedThread&) = delete;
    bool ok() const { return _ok; }

private:
    cpu_set_t _had;
    bool _ok = false;
};

// A devserver on a database of `count` accounts, in a folder of its own, gone with it.
class Server {
public:
    // `named` gives account i the name "bn<i>" (chat lines need one).
    explicit Server(int count, const std::string& folder = "bench-devserver-store", bool named = false,
                    const Json& asset = Json::object())
        : _folder(fs::temp_directory_path() / (folder + "-" + std::to_string(::getpid()))) {
        std::error_code ec;
        fs::remove_all(_folder, ec);
        fs::create_directories(_folder);
        const fs::path database = _folder / "devserver.db";
        if (!WriteDatabase(database, count, named, asset)) {
            error = "cannot write the database";
            return;
        }
        devserver::LaunchOptions options;
        options.binary =
            fs::read_symlink("/proc/self/exe", ec).parent_path() / "tools" / "devserver" / "devserver";
        options.passphrase = kPassphrase;
        options.iv = kIv;
        options.extraArgs = {"--state", database.string()};
        auto port = _launcher.Start(options);
        if (!port) {
            error = port.error();
        } else {
            url = "http://127.0.0.1:" + std::to_string(*port) + "/api";
            wsUrl = "ws://127.0.0.1:" + std::to_string(*port);
        }
    }
    ~Server() {
        _launcher.Stop();
        std::error_code ec;
        fs::remove_all(_folder, ec);
    }

    engine::net::HttpRequest Request(const Json& body, engine::net::HttpHeaders headers = {}) const {
        engine::net::HttpRequest r;
        r.method = engine::net::HttpMethod::Post;
        r.url = url;
        r.form = {{"request", Seal(body.dump())}};
        r.headers = std::move(headers);
        r.useCache = false;
        return r;
    }
    // Logs in device "bench-<i>" on `client`: the session's headers, none on a failure.
    std::optional<engine::net::HttpHeaders> LogIn(engine::net::HttpClient& client, int i) const {
        auto login = Exchange(client, Request({{"cmd", "/login"},
                                               {"deviceid", "bench-" + std::to_string(i)},
                                               {"version", 40},
                                               {"os", "aos"}}));
        if (!login || !login->IsSuccess()) return std::nullopt;
        const Json body = Json::parse(login->body, nullptr, false);
        const std::string* set = engine::net::FirstHeaderValue(login->headers, "Set-Cookie");
        if (!body.contains("token") || !set) return std::nullopt;
        return engine::net::HttpHeaders{{"Authorization", body["token"].get<std::string>()},
                                        {"Cookie", set->substr(0, set->find(';'))}};
    }

    pid_t Pid() const { return _launcher.Pid(); }

    std::string url, wsUrl;
    std::string error;

private:
    fs::path _folder;
    devserver::Launcher _launcher;
};

}  // namespace bench_devserver
