// The client executable: headless, runs frames until a frame or time limit,
// a quit, or Ctrl-C. Unless told otherwise it plays what exists of the game
// against the local game server double: boot load of the tables, server list,
// login, local save, sync, player download, then the account ticks; the exit saves.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/World.h"
#include "engine/frame/Frame.h"
#include "engine/frame/RealTimeDriver.h"
#include "engine/frame/Time.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Services.h"
#include "engine/scene/SceneObject.h"
#include "net/RoadUI.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "state/GameOption.h"
#include "state/GlobalData.h"
#include "state/SyncData.h"
#include "tables/TableEnumData.h"
#include "tables/TableManager.h"
#include "tools/devserver/launcher/Launcher.h"

namespace {
void Usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: client [--frames N] [--seconds S] [--fps N] [--services TEXT]\n"
                 "              [--server URL | --offline]\n"
                 "  --frames N       stop after N frames\n"
                 "  --seconds S      stop after S seconds of real time\n"
                 "  --fps N          target frame rate (default: the device's, 60)\n"
                 "  --services TEXT  answers of the stand-in vendor services,\n"
                 "                   e.g. \"signin.silent=failure;store.purchase=cancel@3\"\n"
                 "  --server URL     the channel service to play against (default: start the\n"
                 "                   bundled devserver on 127.0.0.1)\n"
                 "  --offline        no server: only frames run\n");
}

struct Options {
    long frames = -1;
    double seconds = -1;
    std::optional<long> fps;
    std::string services;
    std::string server;
    bool offline = false;
};

// Parses the command line; returns the exit code when the run must not start.
std::optional<int> Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        }
        if (arg == "--offline") {
            o.offline = true;
            continue;
        }
        const bool takesValue = arg == "--frames" || arg == "--seconds" || arg == "--fps" ||
                                arg == "--services" || arg == "--server";
        if (!takesValue || i + 1 >= argc) {
            std::fprintf(stderr, "client: unknown or incomplete argument '%s'\n", argv[i]);
            Usage(stderr);
            return 2;
        }
        const char* value = argv[++i];
        char* end = nullptr;
        if (arg == "--frames") {
            o.frames = std::strtol(value, &end, 10);
            if (*value == '\0' || *end != '\0' || o.frames < 0) {
                std::fprintf(stderr, "client: --frames needs a whole number of at least 0, got '%s'\n",
                             value);
                return 2;
            }
        } else if (arg == "--fps") {
            const long fps = std::strtol(value, &end, 10);
            if (*value == '\0' || *end != '\0' || fps < 1 || fps > 1000) {
                std::fprintf(stderr, "client: --fps needs a whole number from 1 to 1000, got '%s'\n", value);
                return 2;
            }
            o.fps = fps;
        } else if (arg == "--seconds") {
            o.seconds = std::strtod(value, &end);
            if (*value == '\0' || *end != '\0' || !(o.seconds >= 0)) {
                std::fprintf(stderr, "client: --seconds needs a number of at least 0, got '%s'\n", value);
                return 2;
            }
        } else if (arg == "--server") {
            const std::string_view url = value;
            if (url.rfind("http://127.0.0.1", 0) != 0 && url.rfind("http://localhost", 0) != 0) {
                std::fprintf(stderr,
                             "client: --server takes a local address (http://127.0.0.1:PORT), got '%s'\n",
                             value);
                return 2;
            }
            o.server = value;
        } else {
            o.services = value;
        }
    }
    return std::nullopt;
}

volatile std::sig_atomic_t g_interrupted = 0;
void OnSignal(int) {
    g_interrupted = 1;
}

// The bundled devserver, started for this run and stopped at its end.
class LocalServer {
public:
    // Beside the client in the build tree: <build>/tools/devserver/devserver.
    static std::filesystem::path Binary() {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return exe.parent_path().parent_path().parent_path() / "tools" / "devserver" / "devserver";
    }

    // The channel service's address, or an error text.
    engine::Result<std::string> Start() {
        auto passphrase = BuildSettings::RequireText("net.request_passphrase");
        auto iv = BuildSettings::RequireText("core.string_cipher.iv");
        if (!passphrase || !iv)
            return engine::Result<std::string>::Fail("the build settings lack the cipher");
        const auto folder = engine::world::DataFolder();
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        devserver::LaunchOptions options;
        options.binary = Binary();
        options.passphrase = *passphrase;
        options.iv = *iv;
        options.settingsFile = folder / "devserver-settings.json";
        auto port = _launcher.Start(options);
        if (!port) return engine::Result<std::string>::Fail(port.error());
        return "http://127.0.0.1:" + std::to_string(*port);
    }

    void Stop() { _launcher.Stop(); }

private:
    devserver::Launcher _launcher;
};

// The start-up steps the title sequence will own, one after another; each failure
// is logged and leaves the client running offline.
class StartFlow {
public:
    explicit StartFlow(WebClient* client) : _client(client) {}

    void Begin() {
        engine::log::Info("client: loading the tables");
        TableManager::LoadBoot();
        TableEnumData::Init();
        GameOption::Load();
        GameData::Instance().Init(false);
        engine::log::Info("client: asking for the server list");
        _client->GetChannelData();
        _waitingForChannel = true;
    }

    // Once per frame: the channel service answers through its own routine.
    void Poll() {
        if (!_waitingForChannel || !_client->IsChannelServerDataLoaded()) return;
        _waitingForChannel = false;
        const auto& channel = GlobalData::Instance()._channel_data;
        int32_t server = -1;
        if (channel)
            for (const auto& s : channel->api_servers)
                if (s.is_open) {
                    server = s.server_id;
                    break;
                }
        if (server < 0 || !_client->SelectServer(server)) {
            engine::log::Error("client: no open game server");
            return;
        }
        GlobalData::Instance()._selectedServer = server;
        engine::log::Info("client: server " + std::to_string(server) + ", logging in");
        // A new login starts from a reset account, before the login reply fills it.
        GameData::Instance().Init(true);
        _client->Login([this](bool ok, int64_t syncID, int32_t playTime, int32_t passedTime) {
            GameData::Instance().pPlayTime(playTime);
            GameData::Instance().pOfflinePlayTime(passedTime);
            OnLogin(ok, syncID);
        });
    }

    bool pIsPlaying() const { return _playing; }

private:
    void OnLogin(bool ok, int64_t syncID) {
        if (!ok) {
            engine::log::Error("client: login failed");
            return;
        }
        auto& game = GameData::Instance();
        game.InitFilePath();
        game.Load();
        engine::log::Info(std::string("client: save file ") + (game.pIsLoaded() ? "loaded" : "not loaded"));
        auto& sync = game.pSyncData();
        sync.RemoveBelow(syncID);
        if (!sync.IsContinuousFrom(syncID)) sync.ClearInfos(syncID);
        _client->SyncInfos(
            [this](int32_t result) {
                engine::log::Info("client: sync " + std::to_string(result));
                _client->GetPlayer([this](bool success, bool blocked) { OnPlayer(success, blocked); });
            },
            true);
    }

    void OnPlayer(bool success, bool blocked) {
        if (!success || blocked) {
            engine::log::Error(std::string("client: player download ") + (blocked ? "blocked" : "failed"));
            return;
        }
        auto& game = GameData::Instance();
        engine::log::Info("client: player " + std::to_string(game.GetPlayerID()) + " \"" +
                          game.GetPlayerName() + "\" at stage " + std::to_string(game.GetStageCur()) +
                          ", gems " + std::to_string(game.GetGem()));
        _playing = true;
    }

    WebClient* _client;
    bool _waitingForChannel = false;
    bool _playing = false;
};
}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto code = Parse(argc, argv, options)) return *code;

    if (!options.services.empty()) {
        if (auto status = engine::services::ConfigureFromText(options.services); !status) {
            std::fprintf(stderr, "client: --services: %s\n", status.error().c_str());
            return 2;
        }
    }
    if (options.fps) engine::Device::SetTargetFrameRate(static_cast<int32_t>(*options.fps));
    engine::random::SeedFromEntropy();

    engine::frame::RealTimeDriver driver(engine::Device::TargetFrameRate());

    // Ctrl-C and SIGTERM quit like the player does: the quit event goes out, then
    // the run ends after the current frame. The game may change its frame rate.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    engine::frame::RegisterSystem("client.lifecycle", engine::frame::Phase::BeforeUpdate, [&driver] {
        if (g_interrupted && !engine::Application::IsQuitting()) engine::Application::RaiseQuit();
        if (engine::Application::IsQuitting()) engine::frame::RequestStop();
        if (driver.targetFrameRate() != engine::Device::TargetFrameRate())
            driver.SetTargetFrameRate(engine::Device::TargetFrameRate());
    });

    engine::log::Info("client: start");
    engine::log::Info("client: target " + std::to_string(driver.targetFrameRate()) + " frames per second");

    LocalServer localServer;
    std::optional<StartFlow> flow;
    if (!options.offline) {
        std::string channel = options.server;
        if (channel.empty()) {
            auto started = localServer.Start();
            if (started) {
                channel = *started;
                engine::log::Info("client: devserver at " + channel);
            } else {
                engine::log::Warning("client: " + started.error() + "; running offline");
            }
        }
        if (!channel.empty()) {
            // No panel manager in this executable: the road's boxes take the headless
            // form, logged and answered by themselves. A windowed shell installs UIRoadUI.
            RoadUI::Install(nullptr);
            auto* object = engine::SceneObject::Create("WebClient");
            object->DontDestroyOnLoad();
            auto* client = object->AddComponent<WebClient>();
            client->pChannelUrl(channel);
            flow.emplace(client);
            flow->Begin();
            engine::frame::SetSlowUpdateInterval(0.25);
            engine::frame::RegisterSystem("client.flow", engine::frame::Phase::BeforeUpdate, [&flow] {
                flow->Poll();
                if (!flow->pIsPlaying()) return;
                // How long the start-up road takes, for whoever tunes it.
                static bool first = true;
                if (first) {
                    first = false;
                    engine::log::Info("client: first ticking frame " +
                                      std::to_string(engine::Time::frameCount()) + ", " +
                                      std::to_string(engine::Time::realtimeSinceStartup() * 1000.0) +
                                      " ms after the first");
                }
                GameData::Instance().Tick();
            });
            engine::frame::RegisterSystem("client.slow", engine::frame::Phase::SlowUpdate, [&flow] {
                if (flow->pIsPlaying()) GameData::Instance().Tick_Slow();
            });
        }
    }

    const int64_t ran = driver.Run({.frames = options.frames, .seconds = options.seconds});
    if (flow && GameData::Instance().GetPlayerID() != -1) {
        const bool saved = GameData::Instance().Save();
        engine::log::Info(std::string("client: save ") + (saved ? "written" : "not written"));
    }
    if (!engine::Application::IsQuitting()) engine::Application::RaiseQuit();
    engine::net::Http().ApplicationQuit();
    localServer.Stop();
    engine::log::Info("client: ran " + std::to_string(ran) + " frames");
    engine::log::Info("client: stop");
    return 0;
}
