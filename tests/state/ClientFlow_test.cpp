// The command-line client's start-up flow against the devserver it starts itself.
#include <filesystem>
#include <string>

#include "fixtures/CleanWorld.h"
#include "fixtures/ClientProcess.h"

namespace {

using testing_support::ClientRun;

class ClientFlowTest : public testing_support::CleanWorld {
protected:
    // Each run within one test gets the same data folder, so a second run finds the save file that
    // the first one left.
    ClientRun Client(const std::string& args) { return testing_support::RunClient(args, Data()); }
    std::filesystem::path Data() const { return TempDir() / "data"; }
    static bool Has(const ClientRun& run, const char* text) { return run.Has(text); }
};

}  // namespace

TEST_F(ClientFlowTest, LogsInDownloadsThePlayerTicksAndSavesAtTheExit) {
    const ClientRun first = Client("--seconds 4 --fps 240");
    EXPECT_EQ(first.code, 0) << first.output;
    for (const char* step :
         {"client: devserver at http://127.0.0.1:", "title: Logos", "title: server 1", "title: Login",
          "title: save file not loaded", "title: Sync", "title: player 1001", "title: NameInput",
          "title: LoadGame", "game scene: entered, player 1001", "game scene: save written", "client: stop"})
        EXPECT_TRUE(Has(first, step)) << step << "\n" << first.output;
    // The name holds the server number and then the login type: server 1 with login type 3, the
    // number a guest has.
    EXPECT_TRUE(std::filesystem::exists(Data() / "save_1_3.dat"));
    // The file of the last run belongs to this device and is taken up again.
    const ClientRun second = Client("--seconds 3 --fps 240");
    EXPECT_TRUE(Has(second, "title: save file loaded")) << second.output;
    EXPECT_TRUE(Has(second, "title: server 1 (stored)")) << second.output;
    // The first run had to go through the login and name steps; with a stored server and save
    // file, the player has nothing left to tap.
    EXPECT_FALSE(Has(second, "player: taps")) << "a returning player is asked nothing\n" << second.output;
}

TEST_F(ClientFlowTest, OfflineAndRefusedAddresses) {
    const ClientRun offline = Client("--offline --frames 3");
    EXPECT_EQ(offline.code, 0) << offline.output;
    EXPECT_FALSE(Has(offline, "devserver at")) << offline.output;
    // The frame limit ends the run by itself, and exit code 0 shows that having no server is not
    // an error here.
    EXPECT_TRUE(Has(offline, "ran 3 frames")) << offline.output;
    // A foreign address and a missing value both end with code 2, so a caller can tell refused
    // arguments from a normal stop.
    EXPECT_EQ(Client("--server http://example.com").code, 2);
    EXPECT_EQ(Client("--server").code, 2);
}
