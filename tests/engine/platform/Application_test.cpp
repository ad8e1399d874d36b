/*
 * Checks the application-wide events and the quit handshake, whose state is static and shared by
 * everything in the process; the fixture gives each test a clean start. Pause and resume go to
 * listeners only when the state really changes. A quit request first asks the registered checks; a
 * refusal leaves it pending, and later frames ask again until they agree or the request is
 * cancelled.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/frame/TestDriver.h"
#include "engine/platform/Application.h"
#include "fixtures/CleanWorld.h"

namespace {
using engine::AppEvent;
using engine::Application;

using ApplicationTest = testing_support::CleanWorld;

TEST_F(ApplicationTest, PauseAndResumeReachEveryListenerOnce) {
    std::vector<std::string> seen;
    // Declared before the first listener, which captures it by reference; the real id is filled in
    // by the second subscription, before any event is raised.
    Application::ListenerId second = 0;
    Application::Subscribe([&](AppEvent e) {
        seen.push_back(std::string("a:") + engine::AppEventName(e));
        Application::Unsubscribe(second);  // removing a later listener mid-call
    });
    second = Application::Subscribe(
        [&](AppEvent e) { seen.push_back(std::string("b:") + engine::AppEventName(e)); });
    // The throwing listener sits ahead of "c" to show that delivery carries on past an exception.
    Application::Subscribe([](AppEvent) { throw std::runtime_error("listener failed"); });
    const auto last = Application::Subscribe(
        [&](AppEvent e) { seen.push_back(std::string("c:") + engine::AppEventName(e)); });

    Application::RaisePause();
    Application::RaisePause();  // already paused
    EXPECT_TRUE(Application::IsPaused());
    Application::Unsubscribe(last);
    Application::RaiseResume();
    Application::RaiseResume();
    EXPECT_FALSE(Application::IsPaused());

    // "b" is missing because "a" removes it before its turn, and "c" misses the resume because it
    // was unsubscribed in between. The two logged exceptions are one for the pause and one for the
    // resume, so the repeated calls reached nobody.
    EXPECT_EQ(seen, (std::vector<std::string>{"a:Pause", "c:Pause", "a:Resume"}));
    EXPECT_EQ(Log().Count(engine::log::Level::Exception), 2u);
}

TEST_F(ApplicationTest, QuitWaitsUntilEveryCheckAgrees) {
    int quits = 0;
    Application::Subscribe([&](AppEvent e) { quits += e == AppEvent::Quit; });
    bool requestsDone = false;
    int asked = 0;
    // The comma operator counts the call and then returns `requestsDone`.
    Application::AddQuitCheck([&] { return ++asked, requestsDone; });
    const auto yes = Application::AddQuitCheck([] { return true; });

    EXPECT_FALSE(Application::RequestQuit());
    EXPECT_TRUE(Application::QuitPending());
    engine::frame::TestDriver driver;
    driver.RunFrame();
    // One call came from RequestQuit and one from the frame. A single refusal holds the quit back
    // even though the other check agrees.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(Application::IsQuitting());

    requestsDone = true;
    Application::RemoveQuitCheck(yes);
    driver.RunFrame();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_FALSE(Application::QuitPending());

    // Once quitting, a repeated quit sends no second event, a new request simply reports true, and
    // a pause is ignored.
    Application::RaiseQuit();
    EXPECT_TRUE(Application::RequestQuit());
    Application::RaisePause();
    EXPECT_EQ(quits, 1) << "the quit event goes out once";
    EXPECT_FALSE(Application::IsPaused());
}

TEST_F(ApplicationTest, CancelledQuitIsNotAskedAgain) {
    int asked = 0;
    Application::AddQuitCheck([&] { return ++asked, false; });
    EXPECT_FALSE(Application::RequestQuit());
    Application::CancelQuit();
    Application::Tick();
    // The single call came from RequestQuit; after the cancel, Tick has no pending quit to ask
    // about.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(Application::IsQuitting());
}

TEST_F(ApplicationTest, ClipboardAndOpenedAddressesAreKept) {
    engine::Clipboard::SetText("TRANSFER-CODE-1234");
    EXPECT_EQ(engine::Clipboard::Text(), "TRANSFER-CODE-1234");
    Application::OpenURL("market://details?id=example");
    Application::OpenURL("https://example.com/help");
    EXPECT_EQ(Application::OpenedURLs(),
              (std::vector<std::string>{"market://details?id=example", "https://example.com/help"}));
}

}  // namespace
