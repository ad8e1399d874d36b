// The client executable: headless, runs frames until a frame or time limit.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/frame/Frame.h"
#include "engine/frame/RealTimeDriver.h"

namespace {
void Usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: client [--frames N] [--seconds S] [--fps N]\n"
                 "  --frames N   stop after N frames\n"
                 "  --seconds S  stop after S seconds of real time\n"
                 "  --fps N      target frame rate (default 60)\n");
}

volatile std::sig_atomic_t g_interrupted = 0;
void OnSignal(int) { g_interrupted = 1; }
}  // namespace

int main(int argc, char** argv) {
    long frames = -1;
    double seconds = -1;
    long fps = 60;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        }
        if ((arg == "--frames" || arg == "--seconds" || arg == "--fps") && i + 1 < argc) {
            char* end = nullptr;
            const char* value = argv[++i];
            if (arg == "--frames") {
                frames = std::strtol(value, &end, 10);
                if (*value == '\0' || *end != '\0' || frames < 0) {
                    std::fprintf(stderr, "client: --frames needs a whole number of at least 0, got '%s'\n", value);
                    return 2;
                }
            } else if (arg == "--fps") {
                fps = std::strtol(value, &end, 10);
                if (*value == '\0' || *end != '\0' || fps < 1 || fps > INT32_MAX) {
                    std::fprintf(stderr, "client: --fps needs a whole number of at least 1, got '%s'\n", value);
                    return 2;
                }
            } else {
                seconds = std::strtod(value, &end);
                if (*value == '\0' || *end != '\0' || !(seconds >= 0)) {
                    std::fprintf(stderr, "client: --seconds needs a number of at least 0, got '%s'\n", value);
                    return 2;
                }
            }
            continue;
        }
        std::fprintf(stderr, "client: unknown or incomplete argument '%s'\n", argv[i]);
        Usage(stderr);
        return 2;
    }

    // Ctrl-C and SIGTERM end the run after the current frame.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    engine::frame::RegisterSystem("client.signals", engine::frame::Phase::BeforeUpdate, [] {
        if (g_interrupted) engine::frame::RequestStop();
    });

    engine::log::Info("client: start");
    engine::frame::RealTimeDriver driver(static_cast<int32_t>(fps));
    engine::log::Info("client: target " + std::to_string(fps) + " frames per second");
    const int64_t ran = driver.Run({.frames = frames, .seconds = seconds});
    engine::log::Info("client: ran " + std::to_string(ran) + " frames");
    engine::log::Info("client: stop");
    return 0;
}
