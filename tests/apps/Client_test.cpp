// Runs the built client executable as a user would.
#include <gtest/gtest.h>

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

}  // namespace
