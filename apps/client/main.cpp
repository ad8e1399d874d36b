// The client executable: headless, runs frames until a frame or time limit,
// a quit, or Ctrl-C.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/frame/Frame.h"
#include "engine/frame/RealTimeDriver.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Services.h"

namespace {
void Usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: client [--frames N] [--seconds S] [--fps N] [--services TEXT]\n"
                 "  --frames N       stop after N frames\n"
                 "  --seconds S      stop after S seconds of real time\n"
                 "  --fps N          target frame rate (default: the device's, 60)\n"
                 "  --services TEXT  answers of the stand-in vendor services,\n"
                 "                   e.g. \"signin.silent=failure;store.purchase=cancel@3\"\n");
}

struct Options {
    long frames = -1;
    double seconds = -1;
    std::optional<long> fps;
    std::string services;
};

// Parses the command line; returns the exit code when the run must not start.
std::optional<int> Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        }
        const bool takesValue = arg == "--frames" || arg == "--seconds" || arg == "--fps" || arg == "--services";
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
                std::fprintf(stderr, "client: --frames needs a whole number of at least 0, got '%s'\n", value);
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
        } else {
            o.services = value;
        }
    }
    return std::nullopt;
}

volatile std::sig_atomic_t g_interrupted = 0;
void OnSignal(int) { g_interrupted = 1; }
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
    const int64_t ran = driver.Run({.frames = options.frames, .seconds = options.seconds});
    if (!engine::Application::IsQuitting()) engine::Application::RaiseQuit();
    engine::net::Http().ApplicationQuit();
    engine::log::Info("client: ran " + std::to_string(ran) + " frames");
    engine::log::Info("client: stop");
    return 0;
}
