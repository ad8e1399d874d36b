#pragma once
// A devserver for benchmarks: started from the build tree on a database of `count`
// accounts ("bench-<i>" devices) in a folder of its own, gone with it; sealed requests
// and sign-ins over real HTTP.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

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

    std::string url, wsUrl;
    std::string error;

private:
    fs::path _folder;
    devserver::Launcher _launcher;
};

}  // namespace bench_devserver
