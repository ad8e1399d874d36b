// The client executable: headless (or in a window with --window), runs frames until
// a frame or time limit, a quit, or Ctrl-C. Unless told otherwise it boots like the game against the local
// game server double: the title scene's logos, the game initialization, the server
// list, login, the local save, the sync and the downloads, then the game scene ticks;
// the quit saves. Headless, a stand-in player answers the title's questions (guest
// sign-in, the first open server, the terms, a name) through the screens' buttons.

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

#include "AutoPlayer.h"
#include "app/SceneController.h"
#include "app/SceneFlow.h"
#include "app/Scene_Game.h"
#include "app/Scene_Logo.h"
#include "app/Scenes.h"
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
#include "engine/platform/Preferences.h"
#include "engine/platform/Services.h"
#include "engine/render/Backend.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "net/WebClient.h"
#if CLIENT_HAS_WINDOW
#include "engine/render/window/WindowBackend.h"
#endif
#include "tables/TableLoaderList.h"
#include "tables/TableManager.h"
#include "tools/devserver/launcher/Launcher.h"
#include "ui/UIManager.h"
#include "ui/UIRoadUI.h"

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
    kExitWindow = 8,
    kExitSave = 9,
};

void Usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: client [--frames N] [--seconds S] [--after-game S] [--fps N] [--services TEXT]\n"
                 "              [--server URL | --offline] [--no-player | --player]\n"
                 "              [--window] [--screenshot FILE]\n"
                 "  --frames N       stop after N frames\n"
                 "  --seconds S      stop after S seconds of real time\n"
                 "  --after-game S   stop S seconds of real time after the game scene's first frame\n"
                 "  --fps N          frame rate for the whole run (default: the game's, 60)\n"
                 "  --services TEXT  answers of the stand-in vendor services,\n"
                 "                   e.g. \"signin.silent=failure;store.purchase=cancel@3\"\n"
                 "  --server URL     the channel service to play against (default: start the\n"
                 "                   bundled devserver on 127.0.0.1)\n"
                 "  --offline        no server: only frames run\n"
                 "  --no-player      nobody answers the title's questions\n"
                 "  --player         the stand-in player answers them in a window too\n"
                 "  --window         draw in a desktop window (mouse: one finger, Escape: back)\n"
                 "  --screenshot F   write the last frame as a PNG (offscreen without --window)\n");
}

// About 31 years: far inside what the real clock's deadline can hold.
constexpr double kMaxSeconds = 1e9;

struct Options {
    long frames = -1;
    double seconds = -1;
    double afterGame = -1;  // < 0: the game scene does not end the run
    std::optional<long> fps;
    std::string services;
    std::string server;
    bool offline = false;
    std::optional<bool> player;  // default: headless yes, in a window no
    bool window = false;
    std::string screenshot;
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
        if (arg == "--no-player" || arg == "--player") {
            o.player = arg == "--player";
            continue;
        }
        if (arg == "--window") {
            o.window = true;
            continue;
        }
        const bool takesValue = arg == "--frames" || arg == "--seconds" || arg == "--after-game" ||
                                arg == "--fps" || arg == "--services" || arg == "--server" ||
                                arg == "--screenshot";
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
        } else if (arg == "--seconds" || arg == "--after-game") {
            double& seconds = arg == "--seconds" ? o.seconds : o.afterGame;
            seconds = std::strtod(value, &end);
            if (*value == '\0' || *end != '\0' || !std::isfinite(seconds) || !(seconds >= 0)) {
                std::fprintf(stderr, "client: %s needs a finite number of at least 0, got '%s'\n",
                             argv[i - 1], value);
                return kExitArguments;
            }
            // Past this the deadline would overflow the clock; it is "run for good" anyway.
            seconds = std::min(seconds, kMaxSeconds);
        } else if (arg == "--server") {
            if (!std::string_view(value).starts_with("http://") || !engine::net::IsLoopbackUrl(value)) {
                std::fprintf(stderr,
                             "client: --server takes a local address (http://127.0.0.1:PORT), got '%s'\n",
                             value);
                return kExitArguments;
            }
            o.server = value;
        } else if (arg == "--screenshot") {
            if (*value == '\0') {
                std::fprintf(stderr, "client: --screenshot needs a file name\n");
                return kExitArguments;
            }
            o.screenshot = value;
        } else {
            o.services = value;
        }
    }
    if (o.offline && !o.server.empty()) {
        std::fprintf(stderr, "client: --offline and --server contradict each other\n");
        Usage(stderr);
        return kExitArguments;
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
        // stay in the data folder, so the next run continues where this one ended. A
        // state file of the earlier form is taken in once.
        options.extraArgs = {"--state", (folder / "devserver.db").string(), "--import-state",
                             (folder / "devserver-state.json").string()};
        auto port = _launcher.Start(options);
        if (!port) return engine::Result<std::string>::Fail(port.error());
        return "http://127.0.0.1:" + std::to_string(*port);
    }

    void Stop() { _launcher.Stop(); }

private:
    devserver::Launcher _launcher;
};

// What a run that did not reach the game scene ended on: a step of the title
// sequence still waiting behind a message box failed; one the run merely ended
// before did not.
struct StartOutcome {
    int code = kExitOk;
    std::string failure;
};

// The first table without a file: the boot load passes over one, and this client
// needs them all.
std::optional<std::string> MissingTable() {
    for (const auto& table : TableLoaderList::Instance().Tables) {
        const std::string path = "Tables/" + std::string(table->TableName());
        if (!engine::resources::Exists<engine::BinaryAsset>(path)) return path;
    }
    return std::nullopt;
}

StartOutcome OutcomeOf(ETitleStep step, bool boxShown) {
    switch (step) {
        case ETitleStep::StoppedTables:
            return {kExitTables, "table load failed: " + TableManager::LoadFailure()};
        case ETitleStep::StoppedMaintenance:
            return {kExitServer, "the server is under maintenance"};
        case ETitleStep::StoppedUpdate:
            return {kExitServer, "the server asks for a newer client"};
        case ETitleStep::StoppedBlocked:
            return {kExitPlayer, "the account is blocked"};
        default:
            break;
    }
    if (!boxShown) return {};
    // The title again after the game was sent back: its box is the return's, and the
    // tables were loaded long before.
    if (const auto& back = SceneFlow::LastReturn();
        back && (step == ETitleStep::None || step == ETitleStep::Logos || step == ETitleStep::Initializing)) {
        const std::string cause = back->cause.empty() ? "" : ": " + back->cause;
        switch (back->reason) {
            case EReturnToTitle::DuplicateLogin:
                return {kExitLogin, "signed in elsewhere" + cause + "; back at the title"};
            case EReturnToTitle::Maintenance:
                return {kExitServer, "the server went into maintenance" + cause + "; back at the title"};
            case EReturnToTitle::VersionTooOld:
                return {kExitServer, "the server asks for a newer client" + cause + "; back at the title"};
            case EReturnToTitle::BlockedAccount:
                return {kExitPlayer, "the account is blocked" + cause + "; back at the title"};
        }
    }
    switch (step) {
        case ETitleStep::None:
        case ETitleStep::Logos:
        case ETitleStep::Initializing:
            return {kExitTables, "the tables did not finish loading"};
        case ETitleStep::Channel:
        case ETitleStep::Checks:
        case ETitleStep::SelectServer:
            return {kExitServer, "no answer from the channel service"};
        case ETitleStep::Login:
            return {kExitLogin, "the login was not answered"};
        case ETitleStep::Sync:
            return {kExitSync, "the sync was not answered"};
        default:
            return {kExitPlayer, std::string("the title sequence stopped at ") + ETitleStepName(step)};
    }
}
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

    // A window, or an offscreen target for a screenshot; headless draws nothing.
    if (options.window || !options.screenshot.empty()) {
#if CLIENT_HAS_WINDOW
        engine::render::WindowOptions window;
        window.window = options.window;
        auto backend = engine::render::WindowBackend::Create(window);
        if (!backend) {
            std::fprintf(stderr, "client: failed: %s\n", backend.error().c_str());
            return kExitWindow;
        }
        engine::render::SetBackend(std::move(*backend));
#else
        std::fprintf(
            stderr,
            "client: failed: this build has no window backend (SDL2 was not found; run scripts/setup)\n");
        return kExitWindow;
#endif
    }
    // The window closes before the libraries it draws with are unloaded.
    struct CloseBackend {
        ~CloseBackend() { engine::render::SetBackend(nullptr); }
    } closeBackend;
    // Someone at the window answers the title's questions; headless, the stand-in does.
    const bool player = options.player.value_or(!options.window);

    engine::frame::RealTimeDriver driver(engine::Device::TargetFrameRate());

    // Ctrl-C and SIGTERM quit like the player does: the quit event goes out, then
    // the run ends after the current frame. The game may change its frame rate.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    const bool fixedFps = options.fps.has_value();
    engine::frame::RegisterSystem(
        "client.lifecycle", engine::frame::Phase::BeforeUpdate, [&driver, fixedFps] {
            if (engine::Application::QuitPending()) engine::Application::Tick();
            if (g_interrupted && !engine::Application::IsQuitting()) engine::Application::RaiseQuit();
            if (engine::Application::IsQuitting()) engine::frame::RequestStop();
            // A rate given on the command line holds; otherwise the game's own does.
            if (!fixedFps && driver.targetFrameRate() != engine::Device::TargetFrameRate())
                driver.SetTargetFrameRate(engine::Device::TargetFrameRate());
        });

    engine::log::Info("client: start");
    engine::log::Info("client: target " + std::to_string(driver.targetFrameRate()) + " frames per second");

    LocalServer localServer;
    bool online = false;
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
        if (auto missing = MissingTable()) {
            localServer.Stop();
            engine::log::Info("client: stop");
            engine::log::Error("client: failed: table file " + *missing + " is missing");
            return kExitTables;
        }
        if (!channel.empty()) {
            online = true;
            // The road's boxes are message boxes of the panel manager, as on the device.
            UIRoadUI::InstallForm();
            Scenes::Register();
            SceneController::LoadScene("1_Logo");
            // The title scene's root made the application object and its server client.
            if (WebClient* client = WebClient::Instance()) client->pChannelUrl(channel);
            if (player) AutoPlayer::Install();
            const double afterGame = options.afterGame;
            engine::frame::RegisterSystem(
                "client.first_game_frame", engine::frame::Phase::AfterUpdate, [afterGame] {
                    static double gameAt = -1;
                    static bool stopped = false;
                    if (gameAt < 0) {
                        if (engine::scene::ActiveSceneName() != "2_Game") return;
                        gameAt = engine::Time::realtimeSinceStartup();
                        engine::log::Info("client: game scene at frame " +
                                          std::to_string(engine::Time::frameCount()) + ", " +
                                          std::to_string(gameAt * 1000.0) + " ms after the first");
                    }
                    // Once: the quit's own frames run after it.
                    if (afterGame < 0 || stopped || engine::Time::realtimeSinceStartup() - gameAt < afterGame)
                        return;
                    stopped = true;
                    engine::frame::RequestStop();
                });
        }
    }

    const int64_t ran = driver.Run({.frames = options.frames, .seconds = options.seconds});
    // The frame the run stopped on, before the quit's own frames.
    bool screenshotFailed = false;
    if (!options.screenshot.empty()) {
        if (auto saved = engine::render::CurrentBackend().SaveScreenshot(options.screenshot)) {
            engine::log::Info("client: screenshot " + options.screenshot);
        } else {
            engine::log::Error("client: " + saved.error());
            screenshotFailed = true;
        }
    }
    const bool inGame = engine::scene::ActiveSceneName() == "2_Game";
    const ETitleStep step = Scene_Logo::pStep();
    UIManager* ui = UIManager::Instance();
    const bool boxShown = ui != nullptr && ui->IsShowPanel(EUIPanelType::MessageBox);
    if (online && !engine::Application::IsQuitting()) {
        // A frame or time limit quits like the player does: the game scene saves, the
        // quit's reports (play time, last login) go out and the frames run on until they
        // are answered or their wait ends.
        if (!engine::Application::RequestQuit())
            driver.Run({.frames = -1, .seconds = WebClient::kQuitReportSeconds + 1.0});
    }
    if (!engine::Application::IsQuitting()) engine::Application::RaiseQuit();
    engine::net::Http().ApplicationQuit();
    localServer.Stop();
    engine::log::Info("client: ran " + std::to_string(ran) + " frames");
    if (online && !inGame) {
        engine::log::Info(std::string("client: title sequence at ") + ETitleStepName(step));
        const StartOutcome outcome = OutcomeOf(step, boxShown);
        if (outcome.code != kExitOk) {
            engine::log::Info("client: stop");
            engine::log::Error("client: failed: " + outcome.failure);
            return outcome.code;
        }
    }
    // The quit's save: the game's file and the preferences, both in the data folder.
    if ((inGame && Scene_Game::pQuitSaveWritten() == false) || engine::Preferences::HasUnsavedChanges()) {
        engine::log::Info("client: stop");
        engine::log::Error("client: failed: the last save was not written to the data folder " +
                           engine::world::DataFolder().string());
        return kExitSave;
    }
    if (screenshotFailed) {
        engine::log::Info("client: stop");
        engine::log::Error("client: failed: the screenshot was not written");
        return kExitWindow;
    }
    engine::log::Info("client: stop");
    return kExitOk;
}
