// A new account in a real window on an X server of the test's own (Xvfb): the title
// road against the devserver with the mouse and the keyboard as SDL's event queue
// reports them, the name typed key by key in the name entry, on to the game scene.
// The window part runs in a child process of this suite, so the desktop libraries'
// leftovers at exit stay out of the sanitizers' leak report.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "TitleWindow.h"
#include "app/SceneController.h"
#include "app/Scene_Logo.h"
#include "app/Scenes.h"
#include "core/BuildSettings.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "fixtures/DevServer.h"
#include "net/WebClient.h"
#include "ui/UICom_Logo_Terms.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Logo.h"
#include "ui/UIPanel_NameInput.h"
#include "ui/UIRoadUI.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing_support::Opaque;
using testing_support::Title;
using testing_support::Visible;

constexpr const char* kChildVariable = "TYPED_NAME_DISPLAY";

// An X server on a free display, chosen by the server itself; stopped with the object.
class Xvfb {
public:
    bool Start(std::string& why) {
        int fds[2];
        if (pipe(fds) != 0) return (why = "no pipe"), false;
        _pid = fork();
        if (_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1000x1400x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (_pid < 0) {
            close(fds[0]);
            return (why = "cannot fork"), false;
        }
        // The server writes its display number once it takes connections.
        std::string number;
        char c = 0;
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        while (Clock::now() < deadline) {
            const ssize_t n = read(fds[0], &c, 1);
            if (n == 1 && c == '\n') break;
            if (n == 1) number.push_back(c);
            if (n == 0) break;
            if (n < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        close(fds[0]);
        if (number.empty()) {
            why = "Xvfb did not start (is it installed? scripts/setup installs it)";
            return false;
        }
        display = ":" + number;
        return true;
    }
    ~Xvfb() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    std::string display;

private:
    pid_t _pid = -1;
};

// The window suite's own executable, running only the child test.
std::string RunChild(const std::string& display) {
    // The child runs its one test whole: ctest's shard variables would give it none.
    const std::string command =
        "env -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_STATUS_FILE " +
        std::string(kChildVariable) + "='" + display + "' DISPLAY='" + display +
        "' ASAN_OPTIONS=detect_leaks=0 timeout 120 /proc/" + std::to_string(getpid()) +
        "/exe --gtest_also_run_disabled_tests --gtest_filter='TypedName.DISABLED_*' 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "cannot run the child";
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    const int status = pclose(pipe);
    output += "\nexit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return output;
}

TEST(TypedNameWindow, ANewAccountTypesItsNameInARealWindowAndReachesTheGame) {
    Xvfb x;
    std::string why;
    if (!x.Start(why)) GTEST_SKIP() << why;
    const std::string output = RunChild(x.display);
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    EXPECT_NE(output.find("exit status 0"), std::string::npos) << output;
}

// ---- the child: a real window on the display it was given

class TypedName : public testing_support::TitleWindow {
protected:
    engine::render::WindowOptions Options() override {
        engine::render::WindowOptions o;
        o.window = true;
        o.width = 720;
        o.height = 1280;
        return o;
    }
    engine::SystemLanguage Language() const override { return engine::SystemLanguage::English; }

    void SetUp() override {
        if (!std::getenv(kChildVariable)) GTEST_SKIP() << "run by TypedNameWindow";
        // The software renderer: no desktop GL driver under the test's X server.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        TitleWindow::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(backend->name(), "window");
    }
};

TEST_F(TypedName, DISABLED_TheNameIsTypedKeyByKey) {
    ASSERT_TRUE(Run([] {
        UIPanel_Logo* logo = Title();
        return logo && Opaque(logo) && Visible(logo->_gbjBtnGuestLogin.Get());
    })) << ETitleStepName(Scene_Logo::pStep());
    driver.RunFrames(5);
    Click(Title()->_gbjBtnGuestLogin.Get());
    // Each document agreed to by a click on its button.
    ASSERT_TRUE(AgreeUntilNameEntry()) << ETitleStepName(Scene_Logo::pStep());
    auto* name = dynamic_cast<UIPanel_NameInput*>(UIManager::Instance()->FindPanel(EUIPanelType::NameInput));
    ASSERT_TRUE(name && name->_inputField);
    ASSERT_TRUE(Run([&] { return Opaque(name); }));
    driver.RunFrames(10);

    // A click on the field, whatever it holds cleared with Backspace, then the name.
    engine::InputField* field = name->_inputField.Get();
    Click(field->gameObject());
    ASSERT_TRUE(Run([&] { return field->isFocused(); }, 5));
    for (int i = 0; i < 12; ++i) PressKey(SDLK_BACKSPACE);
    for (const char* key : {"T", "e", "s", "t", "x"}) TypeText(key);
    PressKey(SDLK_BACKSPACE);  // a typo taken back
    for (const char* key : {"e", "r"}) TypeText(key);
    ASSERT_TRUE(Run([&] { return field->text() == "Tester"; }, 5)) << field->text();
    driver.RunFrames(5);
    EXPECT_EQ(field->textComponent()->text(), "Tester");
    Shot("window-name-typed.png");
    // The typed name is drawn: the field shows its ink, not only its white face.
    const engine::render::Pixels p = backend->ReadPixels();
    const engine::Vec2 at = engine::ui::test::ScreenPointOf(field->gameObject());
    int ink = 0;
    for (int dy = -20; dy <= 20; ++dy)
        for (int dx = -120; dx <= 120; ++dx) {
            const engine::Color c = At(p, {at.x + static_cast<float>(dx), at.y + static_cast<float>(dy)});
            if (c.r < 0.5f && c.g < 0.5f && c.b < 0.5f) ++ink;
        }
    EXPECT_GT(ink, 100) << "the typed name is not drawn in the field";

    Click(name->_gbjBtnConform.Get());
    ASSERT_TRUE(Run([] { return engine::scene::ActiveSceneName() == "2_Game"; }, 30))
        << ETitleStepName(Scene_Logo::pStep());
    driver.RunFrames(30);
    Shot("window-game-after-name.png");
}

}  // namespace
