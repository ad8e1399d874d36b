// The local game server double. Prints "listening 127.0.0.1:PORT" as its first
// line once it accepts connections; stops on SIGINT or SIGTERM.
#include <csignal>
#include <cstdint>
#include <cstdio>

#include "Server.h"
#include "Settings.h"
#include "engine/base/Log.h"
#include "engine/data/Crypto.h"
#include "engine/net/Streams.h"

// Joins the parsed settings, one IoLoop and the Server, then blocks in Run until a stop signal. It
// exits with 2 for a bad command line, 1 when listening fails and 0 after a normal stop.
int main(int argc, char** argv) {
    auto settings = devserver::ParseCommandLine(argc, argv);
    if (!settings) {
        std::fprintf(stderr, "devserver: %s\n", settings.error().c_str());
        return 2;
    }
    // By default, writing to a connection the peer has closed would kill the process; ignored, the
    // write just fails.
    std::signal(SIGPIPE, SIG_IGN);
    engine::net::IoLoop loop;
    devserver::Server server(loop, *settings);
    if (settings->seed) {
        server.state().seed = *settings->seed;
    } else {
        std::uint64_t seed = 0;
        for (auto b : engine::crypto::RandomBytes(sizeof seed)) seed = seed << 8 | b;
        server.state().seed = seed;
    }
    server.state().dayClockOffset = static_cast<double>(settings->dayClockOffset);
    auto port = server.Listen(settings->port);
    if (!port) {
        std::fprintf(stderr, "devserver: %s\n", port.error().c_str());
        return 1;
    }
    loop.StopOnSignals({SIGINT, SIGTERM});

    std::printf("listening 127.0.0.1:%u\n", static_cast<unsigned>(*port));
    // Piped stdout is block buffered, so without the flush a waiting parent would not see the line
    // while Run blocks.
    std::fflush(stdout);
    loop.Run();
    engine::log::Info("devserver stopped");
    return 0;
}
