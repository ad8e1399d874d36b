// The command-line client's start-up flow against the devserver it starts itself.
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

class ClientFlowTest : public testing_support::CleanWorld {
protected:
    ClientRun Client(const std::string& args) {
        const char* bin = std::getenv("CLIENT_BINARY_DIR");
        const std::filesystem::path exe = std::filesystem::path(bin ? bin : ".") / "apps/client/client";
        if (!std::filesystem::exists(exe)) {
            ADD_FAILURE() << "no client executable at " << exe;
            return {};
        }
        const std::string command = "CLIENT_DATA_DIR='" + Data().string() + "' timeout 60 '" + exe.string() + "' " +
                                    args + " 2>&1";
        ClientRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return run;
        std::array<char, 512> buffer{};
        while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
        const int status = pclose(pipe);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
    std::filesystem::path Data() const { return TempDir() / "data"; }
    static bool Has(const ClientRun& run, const char* text) { return run.output.find(text) != std::string::npos; }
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
