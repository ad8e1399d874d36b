// The local game server double. Prints "listening 127.0.0.1:PORT" as its first
// line once it accepts connections; stops on SIGINT or SIGTERM.
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>

#include <csignal>
#include <cstdio>

#include "Server.h"
#include "Settings.h"
#include "engine/base/Log.h"

int main(int argc, char** argv) {
    auto settings = devserver::ParseCommandLine(argc, argv);
    if (!settings) {
        std::fprintf(stderr, "devserver: %s\n", settings.error().c_str());
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    boost::asio::io_context ioc;
    devserver::Server server(ioc, *settings);
    auto port = server.Listen(settings->port);
    if (!port) {
        std::fprintf(stderr, "devserver: %s\n", port.error().c_str());
        return 1;
    }
    boost::asio::signal_set signals(ioc, SIGINT, SIGTERM);
    signals.async_wait([&ioc](const boost::system::error_code&, int) { ioc.stop(); });

    std::printf("listening 127.0.0.1:%u\n", static_cast<unsigned>(*port));
    std::fflush(stdout);
    ioc.run();
    engine::log::Info("devserver stopped");
    return 0;
}
