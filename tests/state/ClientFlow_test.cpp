// The command-line client's start-up flow against the devserver it starts itself.
#include <filesystem>
#include <string>

#include "fixtures/CleanWorld.h"
#include "fixtures/ClientProcess.h"

namespace {

using testing_support::ClientRun;

class ClientFlowTest : public testing_support::CleanWorld {
protected:
    ClientRun Client(const std::string& args) { return testing_support::RunClient(args, Data()); }
    std::filesystem::path Data() const { return TempDir() / "data"; }
    static bool Has(const ClientRun& run, const char* text) { return run.Has(text); }
};

}  // namespace

TEST_F(ClientFlowTest, LogsInDownloadsThePlayerTicksAndSavesAtTheExit) {
    const ClientRun first = Client("--seconds 3");
    EXPECT_EQ(first.code, 0) << first.output;
    for (const char* step : {"client: devserver at http://127.0.0.1:", "client: server 1, logging in",
                             "client: save file not loaded", "client: sync 1", "client: player 1001",
                             "client: save written", "client: stop"})
        EXPECT_TRUE(Has(first, step)) << step << "\n" << first.output;
    EXPECT_TRUE(std::filesystem::exists(Data() / "save_1_3.dat"));
    // The file of the last run belongs to this device and is taken up again.
    const ClientRun second = Client("--seconds 2");
    EXPECT_TRUE(Has(second, "client: save file loaded")) << second.output;
}

TEST_F(ClientFlowTest, OfflineAndRefusedAddresses) {
    const ClientRun offline = Client("--offline --frames 3");
    EXPECT_EQ(offline.code, 0) << offline.output;
    EXPECT_FALSE(Has(offline, "devserver at")) << offline.output;
    EXPECT_TRUE(Has(offline, "ran 3 frames")) << offline.output;
    EXPECT_EQ(Client("--server http://example.com").code, 2);
    EXPECT_EQ(Client("--server").code, 2);
}
