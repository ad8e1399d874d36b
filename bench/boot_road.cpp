// The title road of a returning player, from the first frame to the game scene's first
// tick, against the bundled devserver over HTTP on 127.0.0.1. A first run (not measured)
// makes the account and answers the title's questions through the screens' buttons; each
// measured run starts again from a copy of the data folder it left, so nothing is asked
// and the logos play to their end.
//
// Frames run against the real clock at the game's own target frame rate, as the client
// runs them (paced:1), or back to back (paced:0). Per run:
//   wall_ms        first frame to the first ticking frame of the game scene
//   frames         the frame number of that tick
//   waits_ms       the title's timed waits on the way (logos, the bar's pace, its pauses,
//                  the fade), as the title took them
//   own_ms         wall_ms - waits_ms: what the road itself costs
//   requests       requests the devserver answered (channel service included)
//   work_ms        time spent inside the frames before that tick; the rest of the wall
//                  time the frames waited for their turn
//   table_frames   frames from the start of the game initialization to the tables being
//                  loaded: one before the load and one after each table, as asked
//   table_ms       table_frames at the frame rate: pacing inside own_ms that the load is
//                  asked for (0 when frames run back to back)
//   own_less_tables_ms  own_ms - table_ms: the road's own time with that pacing counted
//                  as a wait the load is asked for
//   tick_frame_ms  how long the first ticking frame itself took (the world's building)
//   longest_frame_ms  the longest frame before it, whose title step the label names
// and the frames each title step took, as "<step>_frames".
// Pin it to one core and repeat: taskset -c 2 bench_boot_road --benchmark_repetitions=7
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "app/AppInitializer.h"
#include "app/BootClock.h"
#include "app/SceneController.h"
#include "app/Scene_Game.h"
#include "app/Scene_Logo.h"
#include "app/Scenes.h"
#include "core/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/frame/Frame.h"
#include "engine/frame/Time.h"
#include "engine/net/Http.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "net/WebClient.h"
#include "state/GameOption.h"
#include "tables/TableManager.h"
#include "tools/devserver/launcher/Launcher.h"
#include "ui/UICom_Logo_Channel.h"
#include "ui/UICom_Logo_Terms.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Logo.h"
#include "ui/UIPanel_NameInput.h"
#include "ui/UIRoadUI.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A road that has not reached the game scene by then has stalled.
constexpr double kRoadLimitSeconds = 60.0;

// This run's own folder, removed at the exit. Never destroyed itself: the removal runs
// after the statics made before it are gone.
const fs::path& RunFolder() {
    static const fs::path* folder = [] {
        std::string pattern = (fs::temp_directory_path() / "bench-boot-road-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        auto* path = new fs::path(pattern);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(RunFolder(), ec);
        });
        return path;
    }();
    return *folder;
}

fs::path ServerLog() {
    return RunFolder() / "devserver.log";
}

size_t ServerLines() {
    std::ifstream in(ServerLog());
    size_t lines = 0;
    for (std::string line; std::getline(in, line);) lines += line.find(" -> ") != std::string::npos;
    return lines;
}

// The devserver beside this bench in the build tree, its log in the run folder.
class Server {
public:
    bool Start() {
        auto passphrase = BuildSettings::RequireText(WebClient::kPassphraseSetting);
        auto iv = BuildSettings::RequireText("core.string_cipher.iv");
        if (!passphrase || !iv) return Fail("the build settings lack the cipher");
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        devserver::LaunchOptions options;
        options.binary = exe.parent_path() / "tools" / "devserver" / "devserver";
        options.passphrase = *passphrase;
        options.iv = *iv;
        options.extraArgs = {"--state", (RunFolder() / "devserver.db").string()};
        // Its request lines go to a file, not among the figures.
        const int log = ::open(ServerLog().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int saved = ::dup(STDERR_FILENO);
        ::dup2(log, STDERR_FILENO);
        auto port = _launcher.Start(options);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        ::close(log);
        if (!port) return Fail(port.error());
        url = "http://127.0.0.1:" + std::to_string(*port);
        return true;
    }

    std::string url;
    std::string error;

private:
    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }
    devserver::Launcher _launcher;
};

bool Visible(engine::SceneObject* object) {
    return object != nullptr && object->activeInHierarchy();
}

bool Opaque(UIPanel_Base* panel) {
    engine::CanvasGroup* group = panel->pCanvasGroup();
    return group == nullptr || group->alpha() >= 1.0f;
}

// The new player of the first run: a tap on each logo, the first server, the guest
// sign-in, every terms mark and a name, one tap at a time.
class NewPlayer {
public:
    void Act() {
        if (--_cooldown > 0) return;
        _cooldown = 8;
        if (Scene_Logo::pStep() == ETitleStep::Logos) {
            engine::ui::test::TapScreen(engine::Vec2{360.0f, 640.0f});
            return;
        }
        UIManager* ui = UIManager::Instance();
        if (ui == nullptr || ui->IsShowPanel(EUIPanelType::MessageBox)) return;
        if (ui->FindPanel(EUIPanelType::NameInput) && ui->IsShowPanel(EUIPanelType::NameInput)) {
            auto* input = dynamic_cast<UIPanel_NameInput*>(ui->FindPanel(EUIPanelType::NameInput));
            if (_named || !input || !input->_inputField || !input->IsShow() || !Opaque(input)) return;
            _named = true;
            input->_inputField->SetText("Bencher");
            engine::ui::test::Tap(input->_gbjBtnConform.Get());
            return;
        }
        auto* logo = dynamic_cast<UIPanel_Logo*>(ui->FindPanel(EUIPanelType::Logo));
        if (logo == nullptr || !logo->IsShow()) return;
        if (UICom_Logo_Terms* terms = logo->_terms.Get(); terms && Visible(terms->gameObject())) {
            for (const auto& mark : terms->_gbjAgrees)
                if (mark && !mark->activeSelf() && mark->parent())
                    return engine::ui::test::Tap(mark->parent());
            return;
        }
        if (UICom_Logo_Channel* channel = logo->_channel.Get(); channel && Visible(channel->gameObject())) {
            for (const auto& item : channel->_items)
                if (item && item->pID() == 1 && Visible(item->gameObject()))
                    return engine::ui::test::Tap(item->gameObject());
            return;
        }
        if (Visible(logo->_gbjBtnGuestLogin.Get())) engine::ui::test::Tap(logo->_gbjBtnGuestLogin.Get());
    }

private:
    int _cooldown = 0;
    bool _named = false;
};

struct RoadRun {
    bool reached = false;
    std::string stoppedAt;
    double wallMs = 0;
    int64_t frames = 0;
    double waitsMs = 0;
    size_t requests = 0;
    int64_t tableFrames = 0;
    double tickFrameMs = 0;
    double workMs = 0;
    double frameMs = 0;  // of the paced frames
    double longestFrameMs = 0;
    std::string longestFrameStep;
    std::map<std::string, int64_t> stepFrames;
};

// Plays the title from a clean world on `folder` until the game scene's first tick.
// Frames are paced at the game's target frame rate, or run back to back.
RoadRun PlayRoad(const fs::path& folder, const std::string& channelUrl, bool paced, NewPlayer* player) {
    engine::world::SetDataFolder(folder);
    engine::world::Reset();
    engine::log::Capture quiet;
    engine::Device::SetLanguage(engine::SystemLanguage::English);
    engine::Device::SetKind(engine::DeviceKind::Desktop);

    RoadRun run;
    const size_t linesBefore = ServerLines();
    UIRoadUI::InstallForm();
    Scenes::Register();
    SceneController::LoadScene("1_Logo");
    WebClient::Instance()->pChannelUrl(channelUrl);

    // The game sets its frame rate as it starts; the driver follows, as the client's does.
    const auto period = [] {
        return std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / engine::Device::TargetFrameRate()));
    };
    const Clock::time_point begin = Clock::now();
    // The first frame lasts one period.
    Clock::time_point last = begin - period();
    Clock::time_point next = begin;
    int64_t tableStart = -1;
    ETitleStep step = ETitleStep::None;
    int64_t stepStart = 1;
    while (!BootClock::First()) {
        const Clock::time_point now = Clock::now();
        if (std::chrono::duration<double>(now - begin).count() > kRoadLimitSeconds) {
            run.stoppedAt = ETitleStepName(Scene_Logo::pStep());
            return run;
        }
        const float delta = std::chrono::duration<float>(now - last).count();
        last = now;
        engine::frame::RunFrame(delta, std::chrono::duration<double>(now - begin).count());
        const int64_t frame = engine::Time::frameCount();
        const double frameMs = std::chrono::duration<double, std::milli>(Clock::now() - now).count();
        if (BootClock::First()) {
            run.tickFrameMs = frameMs;
            break;
        }
        run.workMs += frameMs;
        if (frameMs > run.longestFrameMs) {
            run.longestFrameMs = frameMs;
            run.longestFrameStep = ETitleStepName(Scene_Logo::pStep());
        }
        if (AppInitializer* app = AppInitializer::Find()) {
            if (tableStart < 0 && app->pIsGameInitializing()) tableStart = frame;
            if (tableStart >= 0 && run.tableFrames == 0 && TableManager::IsDoneLoading())
                run.tableFrames = frame - tableStart;
        }
        if (Scene_Logo::pStep() != step) {
            run.stepFrames[ETitleStepName(step)] += frame - stepStart;
            step = Scene_Logo::pStep();
            stepStart = frame;
        }
        if (player != nullptr) player->Act();
        if (paced) {
            next += period();
            if (next < Clock::now()) next = Clock::now();
            std::this_thread::sleep_until(next);
        }
    }
    run.stepFrames[ETitleStepName(step)] += engine::Time::frameCount() - stepStart;
    const BootClock::FirstTick& tick = *BootClock::First();
    run.reached = true;
    run.wallMs = tick.seconds * 1000.0;
    run.frames = tick.frame;
    run.waitsMs = tick.waitSeconds * 1000.0;
    // The devserver writes its line as it answers; the last answers are in by now.
    run.requests = ServerLines() - linesBefore;
    if (paced) run.frameMs = 1000.0 / engine::Device::TargetFrameRate();
    return run;
}

void Leave() {
    engine::net::Http().AbortAll();
    engine::world::Reset();
}

struct Setup {
    Server server;
    fs::path saved;
    std::string error;
};

// The devserver and a returning player's data folder, made once for every benchmark.
Setup& Prepared() {
    // Made first, so it is removed after the server below has stopped.
    (void)RunFolder();
    static Setup s;
    static const bool ready = [] {
        engine::log::SetConsoleLevel(engine::log::Level::Warning);
        if (!s.server.Start()) {
            s.error = s.server.error;
            return false;
        }
        const fs::path first = RunFolder() / "first";
        fs::create_directories(first);
        NewPlayer player;
        const RoadRun run = PlayRoad(first, s.server.url, true, &player);
        if (!run.reached) {
            s.error = "the first run stopped at " + run.stoppedAt;
            return false;
        }
        Scene_Game::SaveAll();
        (void)engine::Preferences::Save();
        Leave();
        s.saved = RunFolder() / "saved";
        fs::copy(first, s.saved, fs::copy_options::recursive);
        return true;
    }();
    (void)ready;
    return s;
}

void ReturningRoad(benchmark::State& state) {
    Setup& setup = Prepared();
    if (!setup.error.empty()) {
        state.SkipWithError(setup.error.c_str());
        return;
    }
    const bool paced = state.range(0) != 0;
    static int runs = 0;
    RoadRun run;
    for (auto _ : state) {
        const fs::path folder = RunFolder() / ("run" + std::to_string(++runs));
        fs::copy(setup.saved, folder, fs::copy_options::recursive);
        run = PlayRoad(folder, setup.server.url, paced, nullptr);
        Leave();
        std::error_code ec;
        fs::remove_all(folder, ec);
        if (!run.reached) {
            state.SkipWithError(("the road stopped at " + run.stoppedAt).c_str());
            return;
        }
        state.SetIterationTime(run.wallMs / 1000.0);
    }
    state.counters["wall_ms"] = run.wallMs;
    state.counters["frames"] = static_cast<double>(run.frames);
    state.counters["waits_ms"] = run.waitsMs;
    state.counters["own_ms"] = run.wallMs - run.waitsMs;
    state.counters["requests"] = static_cast<double>(run.requests);
    state.counters["work_ms"] = run.workMs;
    state.counters["table_frames"] = static_cast<double>(run.tableFrames);
    const double tableMs = run.frameMs * static_cast<double>(run.tableFrames);
    state.counters["table_ms"] = tableMs;
    state.counters["own_less_tables_ms"] = run.wallMs - run.waitsMs - tableMs;
    state.counters["tick_frame_ms"] = run.tickFrameMs;
    state.counters["longest_frame_ms"] = run.longestFrameMs;
    state.SetLabel("longest frame in " + run.longestFrameStep);
    for (const auto& [name, frames] : run.stepFrames)
        if (frames > 0) state.counters[name + "_frames"] = static_cast<double>(frames);
}
BENCHMARK(ReturningRoad)
    ->ArgName("paced")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
