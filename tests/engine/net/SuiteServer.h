#pragma once
// One devserver for a whole suite, started before its first test and stopped
// after its last; every test starts from a clean world.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "engine/net/HttpClient.h"
#include "fixtures/CleanWorld.h"
#include "fixtures/DevServer.h"

namespace net_test {

class SuiteServerTest : public testing_support::CleanWorld {
protected:
    static void SetUpTestSuite() {
        server = new testing_support::DevServer;
        if (!server->Start()) std::fprintf(stderr, "%s\n", server->Error().c_str());
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        CleanWorld::SetUp();
        ASSERT_TRUE(server && server->Running()) << (server ? server->Error() : "");
    }

    // Sends one request and polls until it is answered (at most `limit`).
    static std::optional<engine::net::HttpResponse> Exchange(
        engine::net::HttpClient& client, engine::net::HttpRequest request,
        std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::optional<engine::net::HttpResponse> got;
        client.Send(std::move(request),
                    [&](const engine::net::HttpRequest&, const engine::net::HttpResponse& r) { got = r; });
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!got && std::chrono::steady_clock::now() < deadline) {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return got;
    }

    // A post to the devserver's control endpoint, on a client of its own.
    static engine::net::HttpResponse Control(engine::net::FormFields form) {
        engine::net::HttpClient client;
        auto got = Exchange(client, server->ControlRequest(std::move(form)));
        return got ? *got : engine::net::HttpResponse{};
    }

    static inline testing_support::DevServer* server = nullptr;
};

}  // namespace net_test
