// The client executable: headless, runs frames until a frame or time limit.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/Log.h"

namespace {
void Usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: client [--frames N] [--seconds S]\n"
                 "  --frames N   stop after N frames\n"
                 "  --seconds S  stop after S seconds of real time\n");
}
}  // namespace

int main(int argc, char** argv) {
    long frames = -1;
    double seconds = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        }
        if ((arg == "--frames" || arg == "--seconds") && i + 1 < argc) {
            char* end = nullptr;
            const char* value = argv[++i];
            if (arg == "--frames") {
                frames = std::strtol(value, &end, 10);
                if (*value == '\0' || *end != '\0' || frames < 0) {
                    std::fprintf(stderr, "client: --frames needs a whole number of at least 0, got '%s'\n", value);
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
    engine::log::Info("client: start");
    engine::log::Info("client: stop");
    return 0;
}
