// Runs the built client executable as a user would.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "fixtures/CleanWorld.h"

namespace {

struct ClientRun {
    int code = -1;
    std::string output;
};

class ClientExecutable : public testing_support::CleanWorld {
protected:
    ClientRun Client(const std::string& args) {
        const char* bin = std::getenv("CLIENT_BINARY_DIR");
        const std::filesystem::path exe = std::filesystem::path(bin ? bin : ".") / "apps/client/client";
        if (!std::filesystem::exists(exe)) {
            ADD_FAILURE() << "no client executable at " << exe;
            return {};
        }
        // The client keeps its files in a data folder of this test's own.
        const std::string command = "CLIENT_DATA_DIR='" + (TempDir() / "data").string() + "' timeout 30 '" +
                                    exe.string() + "' " + args + " 2>&1";
        ClientRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return run;
        std::array<char, 512> buffer{};
        while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
        const int status = pclose(pipe);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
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
    const char* bad[] = {"--frames", "--frames -1", "--frames 3x", "--seconds abc", "--fps 0",
                         "--bogus",  "--services 'signin.silent=maybe'"};
    for (const char* args : bad) {
        const ClientRun run = Client(args);
        EXPECT_EQ(run.code, 2) << args << "\n" << run.output;
        EXPECT_NE(run.output.find("client:"), std::string::npos) << args << "\n" << run.output;
        EXPECT_EQ(run.output.find("client: start"), std::string::npos) << args;
    }
}

}  // namespace
