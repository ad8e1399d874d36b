// The logo videos of the title scene and the two sign-in adapters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/BootClock.h"
#include "app/LogoManager.h"
#include "app/Logo_GameCenterLogin.h"
#include "app/Logo_GoogleLogin.h"
#include "core/ResourceManager.h"
#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/frame/Time.h"
#include "engine/media/VideoPlayer.h"
#include "engine/platform/Device.h"
#include "engine/platform/Services.h"
#include "engine/platform/SignIn.h"
#include "engine/platform/Social.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTexts.h"
#include "fixtures/CleanWorld.h"
#include "ui/UIManager.h"

namespace {

using engine::SceneObject;
using engine::SystemLanguage;
using engine::VideoPlayer;

// Fixture for the logo step. A test loads the logo object, starts the step as a routine on a
// separate host object and then runs frames itself, so nothing moves between two driver calls.
// Durations are read from the engine's unscaled clock, and the tests compare them with the lengths
// the players report.
class LogoTest : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        // Has to come before any UseVideos call, which replaces the roots with a folder that holds
        // nothing but video manifests.
        ResourceManager::Instance();  // reads its bundled manifests from the default roots
    }

    // A resource root of this test's own with the given video manifests ("name" → JSON).
    void UseVideos(const std::vector<std::pair<std::string, std::string>>& manifests) {
        const auto root = TempDir() / "resources";
        std::filesystem::create_directories(root / "Videos");
        for (const auto& [name, json] : manifests)
            std::ofstream(root / "Videos" / (name + ".video.json")) << json;
        // The new list has this one root, so a video left out of `manifests` counts as missing.
        // Call it before ShowLogos, so that the step meets the replaced files.
        engine::resources::SetRoots({root});
    }

    // Null when the object cannot be loaded or has no LogoManager on it, so callers assert the
    // result before they use it.
    LogoManager* LoadLogo() {
        SceneObject* object = ResourceManager::Instance()->LoadGbj(LogoManager::kPath, nullptr);
        return object ? object->GetComponent<LogoManager>() : nullptr;
    }

    // Starts the title sequence's logo step, as the title scene's root runs it.
    void ShowLogos(LogoManager& logo) {
        // The routine runs on a host of its own because the step ends by deactivating the logo
        // object. The handle is kept so that tests can see in which frame the step finishes.
        host = SceneObject::Create("Scene_Logo");
        routine = engine::StartRoutine(host, LogoManager::CoShowLogos(logo));
    }

    // Reads the player object's own flag, not its parents', so the answer does not change when the
    // logo object above it is deactivated.
    static bool Shown(VideoPlayer* vp) { return vp->gameObject()->activeSelf(); }

    // Runs frames until `done`, at most `limit` seconds; the seconds that took.
    template <class Done>
    double RunUntil(Done done, double limit = 20.0) {
        // The condition is tested before each frame: if it holds already, no frame runs and the
        // result is 0. Running out of time is no failure here, it just returns about `limit`, so
        // callers must check the outcome themselves.
        const double start = engine::Time::unscaledTime();
        while (!done() && engine::Time::unscaledTime() - start < limit) driver.RunFrame();
        return engine::Time::unscaledTime() - start;
    }

    engine::frame::TestDriver driver;
    SceneObject* host = nullptr;
    engine::RoutineHandle routine;
};

TEST_F(LogoTest, TheLogoObjectStartsWithBothPlayersHiddenOnPackagedAddresses) {
    LogoManager* logo = LoadLogo();
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(logo->pVpGoogle(), nullptr);
    ASSERT_NE(logo->pVpStudio(), nullptr);
    EXPECT_FALSE(Shown(logo->pVpGoogle()));
    EXPECT_FALSE(Shown(logo->pVpStudio()));
    EXPECT_EQ(logo->pVpGoogle()->url(), LogoManager::AssetAddress("GooglePlay_Logo.mp4"));
    EXPECT_EQ(logo->pVpStudio()->url(), LogoManager::AssetAddress("STUDIO_Logo.mp4"));
    // The shape of an Android address for a file inside the package: the package path, then
    // "!/assets/" and the file name.
    EXPECT_TRUE(logo->pVpGoogle()->url().starts_with("jar:file://"));
    EXPECT_TRUE(logo->pVpGoogle()->url().ends_with("!/assets/GooglePlay_Logo.mp4"));
}

TEST_F(LogoTest, BundledLogosPlayToTheirEndsOneAfterTheOther) {
    LogoManager* logo = LoadLogo();
    ASSERT_NE(logo, nullptr);
    VideoPlayer* google = logo->pVpGoogle();
    VideoPlayer* studio = logo->pVpStudio();
    ShowLogos(*logo);

    RunUntil([&] { return google->isPlaying(); }, 1.0);
    ASSERT_TRUE(google->isPlaying());
    // The expected time comes from the player and not from a number in the test, so another
    // bundled video does not break it.
    const double length = google->length();
    EXPECT_GT(length, 1.0);
    // The store logo stays up until the publisher logo runs.
    bool bothUp = false;
    // The overlap is sampled inside the condition because it may last a single frame. The wait
    // ends at the first frame in which the publisher logo plays and the store logo is hidden.
    const double took = RunUntil([&] {
        bothUp = bothUp || (studio->isPlaying() && Shown(google));
        return studio->isPlaying() && !Shown(google);
    });
    // Counting began when the store logo was first seen playing, so the time is its length plus
    // the few frames the change-over takes, for which 0.1 s is allowed.
    EXPECT_NEAR(took, length, 0.1);
    EXPECT_TRUE(bothUp);

    RunUntil([&] { return !routine.IsRunning(); });
    EXPECT_FALSE(logo->gameObject()->activeSelf()) << "deactivated after the two logos";
    EXPECT_FALSE(Log().Contains(engine::log::Level::Warning, ""));
}

TEST_F(LogoTest, WhatFollowsALogoStartsInTheFrameItEnds) {
    LogoManager* logo = LoadLogo();
    ASSERT_NE(logo, nullptr);
    VideoPlayer* google = logo->pVpGoogle();
    VideoPlayer* studio = logo->pVpStudio();
    ShowLogos(*logo);
    RunUntil([&] { return google->isPlaying(); }, 1.0);
    ASSERT_TRUE(google->isPlaying());

    RunUntil([&] { return !google->isPlaying(); });
    // RunUntil stops right after the frame in which the video ended, so this is the number of that
    // very frame.
    const int64_t googleEnded = engine::Time::frameCount();
    RunUntil([&] { return Shown(studio); }, 1.0);
    EXPECT_EQ(engine::Time::frameCount() - googleEnded, 1) << "only the publisher logo's file is waited for";

    RunUntil([&] { return studio->isPlaying(); }, 1.0);
    RunUntil([&] { return !studio->isPlaying(); });
    // No frame has run since the publisher logo stopped, so the routine must have finished within
    // that same frame. A step that noticed the end one frame later would still be running here.
    EXPECT_FALSE(routine.IsRunning()) << "the step ends in the frame the publisher logo does";
    EXPECT_FALSE(logo->gameObject()->activeSelf());
    // The time booked is the sum of the two video lengths, not the frames counted: videos of 2 s
    // and 3 s would give 5 s, without the frame between them.
    EXPECT_DOUBLE_EQ(BootClock::TimedWaitSeconds(), google->length() + studio->length());
}

TEST_F(LogoTest, ATapEndsTheStoreLogoAtOnceAndASecondTapThePublisherLogo) {
    LogoManager* logo = LoadLogo();
    ASSERT_NE(logo, nullptr);
    VideoPlayer* google = logo->pVpGoogle();
    VideoPlayer* studio = logo->pVpStudio();
    ShowLogos(*logo);
    // Long enough for the store logo to be running, as the next check confirms; a tap made before
    // that would not be heard.
    driver.RunFor(0.5);
    ASSERT_TRUE(google->isPlaying());
    ASSERT_FALSE(Shown(studio));

    engine::ui::test::TapScreen({360, 640});
    const double switched = RunUntil([&] { return studio->isPlaying() && !Shown(google); });
    EXPECT_LT(switched, 0.1) << "the publisher logo starts at once";
    // The second video begins at its own start and does not take over the half second already
    // played.
    EXPECT_LT(studio->time(), 0.1);

    driver.RunFor(0.5);
    ASSERT_TRUE(routine.IsRunning());
    // Another place than the first tap: the whole screen listens, not one button.
    engine::ui::test::TapScreen({100, 100});
    const double ended = RunUntil([&] { return !routine.IsRunning(); });
    EXPECT_LT(ended, 0.1);
    EXPECT_FALSE(logo->gameObject()->activeSelf());
    // Each logo held the title for as long as it played.
    EXPECT_NEAR(BootClock::TimedWaitSeconds(), 0.5 + 0.5, 0.05);
}

TEST_F(LogoTest, AMissingStoreLogoIsSkippedAndItsPlayerNeverShown) {
    // The store logo gets no manifest, which makes its file missing.
    UseVideos({{"STUDIO_Logo", R"({"length": 2.0})"}});
    LogoManager* logo = LoadLogo();
    ASSERT_NE(logo, nullptr);
    VideoPlayer* google = logo->pVpGoogle();
    VideoPlayer* studio = logo->pVpStudio();
    ShowLogos(*logo);

    bool googleShown = false;
    // `start` is the time waited, not a moment. The flag is gathered in every frame of both waits,
    // so a store player shown for even one frame would be caught.
    const double start = RunUntil([&] {
        googleShown = googleShown || Shown(google);
        return studio->isPlaying();
    });
    // Far below kStartTimeout: a missing file is passed over and not waited for like a video that
    // fails to start.
    EXPECT_LT(start, 0.2) << "the publisher logo plays first";
    RunUntil([&] {
        googleShown = googleShown || Shown(google);
        return !routine.IsRunning();
    });
    EXPECT_FALSE(googleShown);
    EXPECT_FALSE(logo->gameObject()->activeSelf());
}

TEST_F(LogoTest, AVideoThatNeverStartsIsGivenUpAfterThreeSeconds) {
    // The file reads, but the player cannot make a video of it.
    UseVideos({{"GooglePlay_Logo", R"({"length": 0})"}, {"STUDIO_Logo", R"({"length": 2.0})"}});
    LogoManager* logo = LoadLogo();
    ASSERT_NE(logo, nullptr);
    VideoPlayer* google = logo->pVpGoogle();
    VideoPlayer* studio = logo->pVpStudio();
    ShowLogos(*logo);

    driver.RunFor(1.0);
    // Here the player is shown though nothing plays, unlike with a missing file, where it stays
    // hidden.
    EXPECT_TRUE(Shown(google));
    EXPECT_FALSE(google->isPlaying());
    engine::ui::test::TapScreen({360, 640});  // no tap is heard before the video runs
    driver.RunFor(0.5);
    // Half a second after the tap the publisher logo would be up if the tap had counted.
    EXPECT_FALSE(Shown(studio));

    // The 1.0 s and 0.5 s already run belong to the wait: if the publisher logo starts another 1.5
    // s later, the total is 3.0 s.
    const double took = 1.5 + RunUntil([&] { return studio->isPlaying(); });
    EXPECT_NEAR(took, LogoManager::kStartTimeout, 0.15);
    // The store player may be hidden a few frames after the publisher logo starts, so it gets 0.1
    // s. The check below decides, as RunUntil itself does not fail.
    RunUntil([&] { return !Shown(google); }, 0.1);
    EXPECT_FALSE(Shown(google)) << "hidden once the publisher logo runs";
    EXPECT_TRUE(Log().Contains(engine::log::Level::Warning, "Videos/GooglePlay_Logo"));
}

// ---- sign-in adapters

class SignInTest : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        testing_support::LoadBuiltTexts();
        ui = UIManager::Create();
        root = SceneObject::Create("Scene_Logo");
    }

    // A box that was not created yet counts as not shown, so tests may ask before any message came
    // up.
    bool BoxShown() {
        auto* panel = ui->FindPanel(EUIPanelType::MessageBox);
        return panel && panel->IsShow();
    }
    // Empty when there is no box, so a comparison with an expected text fails cleanly instead of
    // reading through null.
    std::string BoxText() {
        auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox));
        return box ? box->_label->text() : std::string();
    }
    std::string OkText() {
        auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox));
        return box ? box->_btnOK->GetComponentInChildren<engine::Text>(true)->text() : std::string();
    }
    std::vector<engine::services::Call> Asked(const char* service) {
        return engine::services::CallsOf(service);
    }

    engine::frame::TestDriver driver;
    UIManager* ui = nullptr;
    SceneObject* root = nullptr;
    // One entry for each call of the adapter's callback. Comparing the whole list checks the
    // result and also that it was told exactly once.
    std::vector<bool> confirmed;
};

TEST_F(SignInTest, AGoogleSignInThatIsActiveAlreadyConfirmsAtOnceWithoutADialogue) {
    engine::services::SignIn::SignInSilent(nullptr);
    ASSERT_TRUE(engine::services::SignIn::IsSignedIn());
    // Drops the record of the sign-in made just above, so that whatever is found later was asked
    // by the adapter.
    engine::services::ClearCalls();

    auto* adapter = root->AddComponent<Logo_GoogleLogin>();
    adapter->Init([&](bool ok) { confirmed.push_back(ok); });
    // Checked before any frame runs: the callback is made inside Init itself.
    EXPECT_EQ(confirmed, std::vector<bool>{true});
    EXPECT_TRUE(Asked("signin").empty()) << "the service's sign-in is not started";
    // A few frames give a box that opens late the chance to show up.
    driver.RunFrames(3);
    EXPECT_FALSE(BoxShown());
}

TEST_F(SignInTest, AFailedGoogleSignInTellsTheCallerFirstThenShowsTheServiceText) {
    engine::Device::SetLanguage(SystemLanguage::Korean);
    engine::services::Configure("signin.interactive",
                                {engine::services::Outcome::Cancel, 2, "Sign-in was cancelled."});
    auto* adapter = root->AddComponent<Logo_GoogleLogin>();
    // Stays empty if the callback is not called, so the later comparison with false fails both
    // when the box was up too early and when the caller was told nothing.
    std::optional<bool> boxUpWhenTold;
    adapter->Init([&](bool ok) {
        confirmed.push_back(ok);
        boxUpWhenTold = BoxShown();
    });
    EXPECT_TRUE(confirmed.empty()) << "the service answers later";
    ASSERT_EQ(Asked("signin").size(), 1u);
    EXPECT_EQ(Asked("signin")[0].operation, "interactive");

    driver.RunFrames(3);
    EXPECT_EQ(confirmed, std::vector<bool>{false});
    EXPECT_EQ(boxUpWhenTold, false);
    EXPECT_TRUE(BoxShown());
    EXPECT_EQ(BoxText(), "Sign-in was cancelled.");
    EXPECT_EQ(OkText(), "확인");
    auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox));
    ASSERT_EQ(box->Messages().size(), 1u);
    EXPECT_EQ(box->Messages()[0]._type, EMessageBoxType::OK);
    EXPECT_EQ(box->Messages()[0]._text_anchor, engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(box->Messages()[0]._box_position, UIPanel_MessageBox::MessageBoxPosition::Middle);

    // Its OK only closes the box: the caller heard the result already.
    engine::ui::test::Tap(box->_btnOK.Get());
    driver.RunFrames(3);
    EXPECT_EQ(confirmed, std::vector<bool>{false});
    EXPECT_TRUE(box->Messages().empty());
}

TEST_F(SignInTest, TheOkLabelFollowsTheSystemLanguage) {
    // Plain Chinese, without a script, gets "OK" like the languages that have no label of their
    // own.
    const std::pair<SystemLanguage, const char*> cases[] = {
        {SystemLanguage::Japanese, "確認"},
        {SystemLanguage::Korean, "확인"},
        {SystemLanguage::ChineseSimplified, "确认"},
        {SystemLanguage::ChineseTraditional, "確定"},
        {SystemLanguage::English, "OK"},
        {SystemLanguage::German, "OK"},
        {SystemLanguage::Chinese, "OK"},
        {SystemLanguage::Unknown, "OK"},
    };
    for (const auto& [language, label] : cases)
        EXPECT_EQ(Logo_GoogleLogin::OkLabel(language), label) << engine::SystemLanguageName(language);
}

TEST_F(SignInTest, TheGameCentreAdapterShowsOnlyAMessageThatIsNotBlank) {
    engine::Device::SetLanguage(SystemLanguage::Japanese);
    struct Case {
        const char* name;
        bool signedInBefore;
        engine::services::Outcome outcome;
        const char* message;
        bool expected;
        const char* box;  // none: no box
    };
    // The first row would fail with a text if the service were asked, so its success proves that
    // it was not. The last row's text is white space only and must count as no message.
    const Case cases[] = {
        {"signed in already", true, engine::services::Outcome::Failure, "never asked", true, nullptr},
        {"signs in", false, engine::services::Outcome::Success, "", true, nullptr},
        {"fails with a text", false, engine::services::Outcome::Failure, "Not available.", false,
         "Not available."},
        {"fails with a blank text", false, engine::services::Outcome::Cancel, " \t\n", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts in a new world. `ui` and `root` still point at objects of the old one,
        // so both are made again before they are used, and the language is set again too.
        engine::world::Reset();
        engine::Device::SetLanguage(SystemLanguage::Japanese);
        testing_support::LoadBuiltTexts();
        ui = UIManager::Create();
        root = SceneObject::Create("Scene_Logo");
        confirmed.clear();
        // The order matters: this sign-in comes before Configure, so the row's outcome does not
        // apply to it, and before ClearCalls, so it is not counted as the adapter's.
        if (c.signedInBefore) engine::services::Social::Authenticate(nullptr);
        engine::services::ClearCalls();
        engine::services::Configure("social.authenticate", {c.outcome, 2, c.message});

        root->AddComponent<Logo_GameCenterLogin>()->Init([&](bool ok) { confirmed.push_back(ok); });
        // Counted right after Init, before a frame runs: the request goes out at once, while its
        // answer comes with the frames below.
        EXPECT_EQ(Asked("social").size(), c.signedInBefore ? 0u : 1u);
        driver.RunFrames(4);
        EXPECT_EQ(confirmed, std::vector<bool>{c.expected});
        EXPECT_EQ(BoxShown(), c.box != nullptr);
        if (c.box) {
            EXPECT_EQ(BoxText(), c.box);
            EXPECT_EQ(OkText(), "確認");
        }
    }
}

}  // namespace
