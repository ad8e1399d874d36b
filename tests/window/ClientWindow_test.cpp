// The client executable in a real window under Xvfb, as `client --window --screenshot`
// runs it: to the title's sign-in and on to the game scene. The screenshots are
// checked by content. More screens go in the table as the game scene grows (the
// main screen once the game scene shows it).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "fixtures/CleanWorld.h"

namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, rows top first
    uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

std::optional<Picture> Read(const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    Picture p;
    p.width = s->w;
    p.height = s->h;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) p.rgb.push_back(row[x] & 0xFFFFFF);
    }
    SDL_FreeSurface(s);
    return p;
}

// The most common colour in [x0, x1) x [y0, y1) and its share.
std::pair<uint32_t, float> Mode(const Picture& p, int x0, int y0, int x1, int y1) {
    std::map<uint32_t, int> counts;
    int total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++total) ++counts[p.At(x, y)];
    std::pair<uint32_t, int> best{0, 0};
    for (const auto& [k, n] : counts)
        if (n > best.second) best = {k, n};
    return {best.first, total ? static_cast<float>(best.second) / total : 0};
}

struct ClientRun {
    int code = -1;
    std::string output;
};

class ClientWindow : public testing_support::CleanWorld {
protected:
    ClientRun Client(const fs::path& data, const std::string& args, int seconds) {
        const char* bin = std::getenv("CLIENT_BINARY_DIR");
        const fs::path exe = fs::path(bin ? bin : ".") / "apps/client/client";
        // A screen of its own, larger than the phone, so the window opens at 720 x 1280.
        // Under the sanitizers the desktop's GL driver and D-Bus client leave memory
        // behind at exit; the drawing code's own leaks are checked offscreen in-process.
        const std::string command = "CLIENT_DATA_DIR='" + data.string() +
                                    "' ASAN_OPTIONS=detect_leaks=0 timeout " + std::to_string(seconds + 30) +
                                    " xvfb-run -a -s '-screen 0 1000x1400x24' '" + exe.string() + "' " +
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
};

struct Screen {
    const char* name;
    const char* preferences;  // the data folder's preferences.json, or none
    const char* args;
    int seconds;
    const char* reached;  // a line the run must log
    std::function<void(const Picture&)> check;
};

// Each screen in a run of its own, so that the runs go side by side.
const Screen kScreens[] = {
    // The server chosen before: nobody answers, so the sign-in buttons wait.
    {"title", R"({"format":1,"entries":{"SELECTED_SERVER_ID":{"int":1}}})", "--no-player", 15, "title: Login",
     [](const Picture& p) {
         EXPECT_LT(Mode(p, 0, 0, p.width, p.height).second, 0.9f) << "blank";
         // The guest button: 420 x 96 at (0, -470) from the middle of the 720 x 1280
         // title panel, its picture's colour over most of it (the label aside).
         const auto [colour, share] = Mode(p, 150 + 8, 1062 + 8, 570 - 8, 1158 - 8);
         const char* bin = std::getenv("CLIENT_BINARY_DIR");
         const auto art = Read(fs::path(bin ? bin : ".") / "art/Sprites/Logo/Logo_Btn_Guest.png");
         ASSERT_TRUE(art);
         EXPECT_EQ(colour, Mode(*art, 0, 0, art->width, art->height).first);
         EXPECT_GT(share, 0.5f);
     }},
    // The stand-in player plays on to the game scene.
    {"game", nullptr, "--player", 15, "client: game scene at frame",
     [](const Picture& p) {
         EXPECT_EQ(p.width, 720);
         EXPECT_EQ(p.height, 1280);
     }},
};

class ClientWindowRun : public ClientWindow, public testing::WithParamInterface<size_t> {};

TEST_P(ClientWindowRun, ScreenshotShowsTheScreenReached) {
    ASSERT_EQ(std::system("command -v xvfb-run >/dev/null"), 0)
        << "xvfb-run is missing (scripts/setup installs it)";
    const Screen& s = kScreens[GetParam()];
    const char* bin = std::getenv("CLIENT_BINARY_DIR");
    const fs::path shots = fs::path(bin ? bin : ".") / "screenshots";
    const fs::path data = TempDir() / s.name;
    fs::create_directories(data);
    if (s.preferences) std::ofstream(data / "preferences.json") << s.preferences;
    const fs::path shot = shots / (std::string("window-") + s.name + ".png");
    fs::remove(shot);
    const ClientRun run = Client(data,
                                 "--window " + std::string(s.args) + " --seconds " +
                                     std::to_string(s.seconds) + " --screenshot '" + shot.string() + "'",
                                 s.seconds);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("window: window"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(s.reached), std::string::npos) << run.output;
    const auto picture = Read(shot);
    ASSERT_TRUE(picture) << "no screenshot at " << shot << "\n" << run.output;
    s.check(*picture);
}

INSTANTIATE_TEST_SUITE_P(Screens, ClientWindowRun, testing::Range<size_t>(0, std::size(kScreens)),
                         [](const auto& info) { return std::string(kScreens[info.param].name); });

}  // namespace
