// Runs the built client executable as a user would.
#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <string>

#include "fixtures/CleanWorld.h"
#include "fixtures/ClientProcess.h"

namespace {

using testing_support::ClientRun;

class ClientExecutable : public testing_support::CleanWorld {
protected:
    ClientRun Client(const std::string& args) {
        return testing_support::RunClient(args, TempDir() / "data", 30);
    }
    // With environment settings of its own ("NAME='value'").
    ClientRun Client(const std::string& environment, const std::string& args) {
        return testing_support::RunClient(args, TempDir() / "data", 30, environment);
    }
};

TEST_F(ClientExecutable, RunsFramesAndStopsCleanly) {
    const ClientRun run = Client("--frames 5 --fps 120");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("client: start"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ran 5 frames"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("client: stop"), std::string::npos) << run.output;

    const ClientRun timed = Client("--seconds 0.2");
    EXPECT_EQ(timed.code, 0) << timed.output;
}

TEST_F(ClientExecutable, RefusesBadArgumentsWithExitCodeTwo) {
    const char* bad[] = {"--frames",
                         "--frames -1",
                         "--frames 3x",
                         "--seconds abc",
                         "--fps 0",
                         "--bogus",
                         "--services 'signin.silent=maybe'"};
    for (const char* args : bad) {
        const ClientRun run = Client(args);
        EXPECT_EQ(run.code, 2) << args << "\n" << run.output;
        EXPECT_NE(run.output.find("client:"), std::string::npos) << args << "\n" << run.output;
        EXPECT_EQ(run.output.find("client: start"), std::string::npos) << args;
    }
}

// The last line of the output: where the executable names why it failed.
std::string LastLine(const std::string& output) {
    std::string text = output;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const auto cut = text.rfind('\n');
    return cut == std::string::npos ? text : text.substr(cut + 1);
}

TEST_F(ClientExecutable, ChecksServerAddressAndDurations) {
    struct Case {
        const char* args;
        int code;  // 2: refused before the start; 4: accepted, then no server answered
    };
    const Case cases[] = {
        {"--server http://localhost@127.0.0.2:9 --frames 3", 2},
        {"--server http://127.0.0.1.example --frames 3", 2},
        {"--server http://127.0.0.1.example:9 --frames 3", 2},
        {"--server https://127.0.0.1:9 --frames 3", 2},
        {"--server http://10.0.0.1:9 --frames 3", 2},
        {"--server http://[::2]:9 --frames 3", 2},
        {"--server http://127.0.0.1:0 --frames 3", 2},
        {"--server http://127.0.0.1:99999 --frames 3", 2},
        {"--server http://:9 --frames 3", 2},
        {"--server http://127.0.0.1:1 --frames 30", 4},
        {"--server http://localhost:1/ --frames 30", 4},
        {"--server http://127.0.0.2:1 --frames 30", 4},
        {"--server http://[::1]:1 --frames 30", 4},
        {"--seconds inf", 2},
        {"--seconds nan", 2},
        {"--seconds -1", 2},
        {"--frames 99999999999999999999", 2},
    };
    for (const Case& c : cases) {
        const ClientRun run = Client(c.args);
        EXPECT_EQ(run.code, c.code) << c.args << "\n" << run.output;
        if (c.code == 4) {
            EXPECT_NE(LastLine(run.output).find("client: failed: no answer from the channel service"),
                      std::string::npos)
                << c.args << "\n"
                << run.output;
        }
    }
    // Huge durations are clamped, not overflowed into an at-once stop.
    for (const char* seconds : {"1e10", "1e300"}) {
        const ClientRun run = Client(std::string("--offline --frames 3 --seconds ") + seconds);
        EXPECT_EQ(run.code, 0) << seconds << "\n" << run.output;
        EXPECT_TRUE(run.Has("ran 3 frames")) << seconds << "\n" << run.output;
    }
}

TEST_F(ClientExecutable, MissingTableFileStopsWithItsName) {
    const char* bin = std::getenv("CLIENT_BINARY_DIR");
    ASSERT_NE(bin, nullptr);
    const auto root = TempDir() / "resources";
    std::filesystem::copy(std::filesystem::path(bin) / "resources", root,
                          std::filesystem::copy_options::recursive);
    ASSERT_TRUE(std::filesystem::remove(root / "Tables" / "_102_normal_weapon.bytes"));
    const ClientRun run = Client("CLIENT_RESOURCE_DIR='" + root.string() + "'", "--seconds 2");
    EXPECT_EQ(run.code, 3) << run.output;
    EXPECT_NE(LastLine(run.output).find("Tables/_102_normal_weapon is missing"), std::string::npos)
        << run.output;
}

TEST_F(ClientExecutable, TimedExitDeliversTheLastLoginReport) {
    const ClientRun run = Client("--seconds 2");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_TRUE(run.Has("client: player")) << run.output;
    // The bundled devserver logs what it answered.
    EXPECT_TRUE(run.Has("/update_last_login_time -> 200")) << run.output;
}

}  // namespace
