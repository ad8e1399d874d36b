// The client executable: headless, runs frames until a frame or time limit,
// a quit, or Ctrl-C. Unless told otherwise it plays what exists of the game
// against the local game server double: boot load of the tables, server list,
// login, local save, sync, player download, then the account ticks; the exit saves.

#include <arpa/inet.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "net/RoadUI.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "state/GameOption.h"
#include "state/GlobalData.h"
#include "state/SyncData.h"
#include "tables/TableEnumData.h"
#include "tables/TableLoaderList.h"
#include "tables/TableManager.h"
#include "tools/devserver/launcher/Launcher.h"

namespace {
// Exit codes: each start-up step that can fail has its own, so a script can tell
// them apart; the last line of the output names the failure.
enum ExitCode : int {
    kExitOk = 0,
    kExitArguments = 2,
    kExitTables = 3,
    kExitServer = 4,
    kExitLogin = 5,
    kExitSync = 6,
    kExitPlayer = 7,
};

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

// About 31 years: far inside what the real clock's deadline can hold.
constexpr double kMaxSeconds = 1e9;

// "http://HOST[:PORT][/PATH]" whose host is this machine: localhost, 127.x.x.x or [::1].
// Anything with user information, another scheme or a name that only starts like
// a loopback address is refused.
bool IsLoopbackUrl(std::string_view url) {
    constexpr std::string_view scheme = "http://";
    if (url.substr(0, scheme.size()) != scheme) return false;
    std::string_view rest = url.substr(scheme.size());
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority;
    std::string_view port;
    if (host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string_view::npos) return false;
        port = host.substr(close + 1);
        host = host.substr(0, close + 1);
        if (host != "[::1]") return false;
    } else {
        const auto colon = host.find(':');
        if (colon != std::string_view::npos) {
            port = host.substr(colon);
            host = host.substr(0, colon);
        }
        in_addr address{};
        const std::string text(host);
        if (text != "localhost" &&
            !(inet_pton(AF_INET, text.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127))
            return false;
    }
    if (port.empty()) return true;
    if (port.front() != ':' || port.size() < 2 || port.size() > 6) return false;
    long number = 0;
    for (char c : port.substr(1)) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    return number >= 1 && number <= 65535;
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
            return kExitArguments;
        }
        const char* value = argv[++i];
        char* end = nullptr;
        if (arg == "--frames") {
            errno = 0;
            o.frames = std::strtol(value, &end, 10);
            if (*value == '\0' || *end != '\0' || o.frames < 0 || errno == ERANGE) {
                std::fprintf(stderr, "client: --frames needs a whole number of at least 0, got '%s'\n",
                             value);
                return kExitArguments;
            }
        } else if (arg == "--fps") {
            const long fps = std::strtol(value, &end, 10);
            if (*value == '\0' || *end != '\0' || fps < 1 || fps > 1000) {
                std::fprintf(stderr, "client: --fps needs a whole number from 1 to 1000, got '%s'\n", value);
                return kExitArguments;
            }
            o.fps = fps;
        } else if (arg == "--seconds") {
            o.seconds = std::strtod(value, &end);
            if (*value == '\0' || *end != '\0' || !std::isfinite(o.seconds) || !(o.seconds >= 0)) {
                std::fprintf(stderr, "client: --seconds needs a finite number of at least 0, got '%s'\n",
                             value);
                return kExitArguments;
            }
            // Past this the deadline would overflow the clock; it is "run for good" anyway.
            o.seconds = std::min(o.seconds, kMaxSeconds);
        } else if (arg == "--server") {
            if (!IsLoopbackUrl(value)) {
                std::fprintf(stderr,
                             "client: --server takes a local address (http://127.0.0.1:PORT), got '%s'\n",
                             value);
                return kExitArguments;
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
        // The cipher goes through an inherited pipe (never a file here); the accounts
        // stay in the data folder, so the next run continues where this one ended.
        options.extraArgs = {"--state", (folder / "devserver-state.json").string()};
        auto port = _launcher.Start(options);
        if (!port) return engine::Result<std::string>::Fail(port.error());
        return "http://127.0.0.1:" + std::to_string(*port);
    }

    void Stop() { _launcher.Stop(); }

private:
    devserver::Launcher _launcher;
};

// The headless road boxes, logged and answered by themselves, remembering that one
// was shown: a start-up step still pending behind one at the end of the run failed.
class CountingRoadUI : public IRoadUI {
public:
    explicit CountingRoadUI(IRoadUI& headless) : _headless(headless) {}
    void ShowWait(bool show, bool showIcon, float autoHide) override {
        _headless.ShowWait(show, showIcon, autoHide);
    }
    void ShowMessageBox(const std::string& text, std::function<void()> onOk,
                        std::optional<std::string> okLabel) override {
        ++_boxes;
        _headless.ShowMessageBox(text, std::move(onOk), std::move(okLabel));
    }
    void ShowNotice(const std::string& text) override { _headless.ShowNotice(text); }
    // Boxes shown since the last call.
    int TakeBoxes() { return std::exchange(_boxes, 0); }

private:
    IRoadUI& _headless;
    int _boxes = 0;
};

// The start-up steps the title sequence will own, one after another. A failed step
// stops the run: the client cannot play without it.
class StartFlow {
public:
    StartFlow(WebClient* client, std::string channel) : _client(client), _channel(std::move(channel)) {}

    void Begin() {
        engine::log::Info("client: loading the tables");
        _step = Step::Tables;
        // Checked first: the boot load passes over a table without a file, and this
        // client needs them all.
        for (const auto& table : TableLoaderList::Instance().Tables) {
            const std::string path = "Tables/" + std::string(table->TableName());
            if (!engine::resources::Exists<engine::BinaryAsset>(path))
                return Fail(kExitTables, "table file " + path + " is missing");
        }
        if (auto loaded = TableManager::LoadBoot(); !loaded.ok())
            return Fail(kExitTables, "table load failed: " + loaded.error());
        TableEnumData::Init();
        GameOption::Load();
        GameData::Instance().Init(false);
        engine::log::Info("client: asking for the server list");
        _client->GetChannelData();
        _step = Step::Channel;
    }

    // Once per frame: the channel service answers through its own routine.
    void Poll() {
        if (_step == Step::Channel) PollChannel();
    }

    bool pIsPlaying() const { return _step == Step::Playing; }
    // True once after each change of step: boxes shown before it belong to an earlier step.
    bool pIsStepChanged() { return std::exchange(_reportedStep, _step) != _step; }

    // Why the run could not play, with its exit code; empty while nothing failed.
    const std::string& pFailure() const { return _failure; }
    int pExitCode() const { return _exitCode; }

    // At the end of the run: a step still waiting behind a retry box is a failure of its
    // own; one the run merely ended before is not.
    void FinishPending(bool boxShown) {
        if (!_failure.empty() || !boxShown) return;
        switch (_step) {
            case Step::Tables:
                Fail(kExitTables, "the tables did not finish loading");
                break;
            case Step::Channel:
                Fail(kExitServer, "no answer from the channel service at " + _channel);
                break;
            case Step::Login:
                Fail(kExitLogin, "the login was not answered");
                break;
            case Step::Sync:
                Fail(kExitSync, "the sync was not answered");
                break;
            case Step::Player:
                Fail(kExitPlayer, "the player download was not answered");
                break;
            case Step::Playing:
            case Step::Stopped:
                break;
        }
    }

private:
    enum class Step { Tables, Channel, Login, Sync, Player, Playing, Stopped };

    void Fail(int code, std::string text) {
        engine::log::Error("client: " + text);
        _failure = std::move(text);
        _exitCode = code;
        _step = Step::Stopped;
        engine::frame::RequestStop();
    }

    void PollChannel() {
        if (!_client->IsChannelServerDataLoaded()) return;
        const auto& channel = GlobalData::Instance()._channel_data;
        int32_t server = -1;
        if (channel)
            for (const auto& s : channel->api_servers)
                if (s.is_open) {
                    server = s.server_id;
                    break;
                }
        if (server < 0 || !_client->SelectServer(server)) return Fail(kExitServer, "no open game server");
        GlobalData::Instance()._selectedServer = server;
        engine::log::Info("client: server " + std::to_string(server) + ", logging in");
        // A new login starts from a reset account, before the login reply fills it.
        GameData::Instance().Init(true);
        _step = Step::Login;
        _client->Login([this](bool ok, int64_t syncID, int32_t playTime, int32_t passedTime) {
            GameData::Instance().pPlayTime(playTime);
            GameData::Instance().pOfflinePlayTime(passedTime);
            OnLogin(ok, syncID);
        });
    }

    void OnLogin(bool ok, int64_t syncID) {
        if (_step != Step::Login) return;
        if (!ok) return Fail(kExitLogin, "login failed");
        auto& game = GameData::Instance();
        game.InitFilePath();
        game.Load();
        engine::log::Info(std::string("client: save file ") + (game.pIsLoaded() ? "loaded" : "not loaded"));
        auto& sync = game.pSyncData();
        sync.RemoveBelow(syncID);
        if (!sync.IsContinuousFrom(syncID)) sync.ClearInfos(syncID);
        _step = Step::Sync;
        _client->SyncInfos(
            [this](int32_t result) {
                if (_step != Step::Sync) return;
                engine::log::Info("client: sync " + std::to_string(result));
                // The download would replace what the server has not taken yet.
                if (result != 1) return Fail(kExitSync, "sync failed with status " + std::to_string(result));
                _step = Step::Player;
                _client->GetPlayer([this](bool success, bool blocked) { OnPlayer(success, blocked); });
            },
            true);
    }

    void OnPlayer(bool success, bool blocked) {
        if (_step != Step::Player) return;
        if (!success || blocked)
            return Fail(kExitPlayer, std::string("player download ") + (blocked ? "blocked" : "failed"));
        auto& game = GameData::Instance();
        engine::log::Info("client: player " + std::to_string(game.GetPlayerID()) + " \"" +
                          game.GetPlayerName() + "\" at stage " + std::to_string(game.GetStageCur()) +
                          ", gems " + std::to_string(game.GetGem()));
        _step = Step::Playing;
    }

    WebClient* _client;
    std::string _channel;
    Step _step = Step::Tables;
    Step _reportedStep = Step::Tables;
    std::string _failure;
    int _exitCode = kExitOk;
};
}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto code = Parse(argc, argv, options)) return *code;

    if (!options.services.empty()) {
        if (auto status = engine::services::ConfigureFromText(options.services); !status) {
            std::fprintf(stderr, "client: --services: %s\n", status.error().c_str());
            return kExitArguments;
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
        if (engine::Application::QuitPending()) engine::Application::Tick();
        if (g_interrupted && !engine::Application::IsQuitting()) engine::Application::RaiseQuit();
        if (engine::Application::IsQuitting()) engine::frame::RequestStop();
        if (driver.targetFrameRate() != engine::Device::TargetFrameRate())
            driver.SetTargetFrameRate(engine::Device::TargetFrameRate());
    });

    engine::log::Info("client: start");
    engine::log::Info("client: target " + std::to_string(driver.targetFrameRate()) + " frames per second");

    LocalServer localServer;
    std::optional<CountingRoadUI> roadUI;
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
            roadUI.emplace(RoadUI::Get());
            RoadUI::Install(&*roadUI);
            auto* object = engine::SceneObject::Create("WebClient");
            object->DontDestroyOnLoad();
            auto* client = object->AddComponent<WebClient>();
            client->pChannelUrl(channel);
            flow.emplace(client, channel);
            flow->Begin();
            engine::frame::SetSlowUpdateInterval(0.25);
            engine::frame::RegisterSystem(
                "client.flow", engine::frame::Phase::BeforeUpdate, [&flow, &roadUI] {
                    if (flow->pIsStepChanged()) roadUI->TakeBoxes();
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
    if (flow && !engine::Application::IsQuitting()) {
        // A frame or time limit quits like the player does: the quit's reports (play
        // time, last login) go out and the frames run on until they are answered or
        // their wait ends.
        if (!engine::Application::RequestQuit())
            driver.Run({.frames = -1, .seconds = WebClient::kQuitReportSeconds + 1.0});
    }
    if (!engine::Application::IsQuitting()) engine::Application::RaiseQuit();
    engine::net::Http().ApplicationQuit();
    localServer.Stop();
    engine::log::Info("client: ran " + std::to_string(ran) + " frames");
    if (flow) flow->FinishPending(roadUI->TakeBoxes() > 0);
    if (flow && flow->pExitCode() != kExitOk) {
        engine::log::Info("client: stop");
        engine::log::Error("client: failed: " + flow->pFailure());
        return flow->pExitCode();
    }
    engine::log::Info("client: stop");
    return kExitOk;
}
