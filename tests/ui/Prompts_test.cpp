// The quit prompt and the store review prompt, through their buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "core/BuildSettings.h"
#include "core/SoundManager.h"
#include "core/TimeScaler.h"
#include "engine/frame/Time.h"
#include "engine/media/AudioSource.h"
#include "engine/net/ScriptedHttp.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "fixtures/BuiltTexts.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "ui/UIPanel_AskEscape.h"
#include "ui/UIPanel_AskReview.h"

namespace {

using panels_test::PanelTest;
using Owner = TimeScaler::EPauseOwnerType;

// Fixture for both prompts. It loads the built texts and the sounds before a test shows a panel,
// and its helpers drive a prompt as a player would: show it, tap a button found by its path, then
// run frames so the handlers can act.
class Prompts : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        testing_support::LoadBuiltTexts();
        PreloadSounds();
    }
    static constexpr int kBtnCommon = static_cast<int>(SoundManager::ESFX::BtnCommon);

    // Returns null when the manager hands back a panel of another type, so callers assert on the
    // result before using it. The 0.6 seconds run the opening animation to its end; a test that
    // looks at the animation itself must call ShowPanel directly.
    template <class T>
    T* ShowPrompt(EUIPanelType type) {
        auto* panel = dynamic_cast<T*>(Manager().ShowPanel(type));
        driver.RunFor(0.6);  // faded or scaled in
        return panel;
    }
    // The ASSERT leaves only this helper, not the calling test. A wrong path therefore fails here
    // and the test goes on without the tap.
    void TapButton(UIPanel_Base* panel, const char* path) {
        auto* button = panel->gameObject()->Find(path);
        ASSERT_NE(button, nullptr) << path;
        engine::ui::test::Tap(button);
        driver.RunFrames(2);
    }
};

TEST_F(Prompts, ConfirmingTheQuitPromptAsksTheApplicationToQuit) {
    auto* ask = ShowPrompt<UIPanel_AskEscape>(EUIPanelType::AskEscape);
    ASSERT_NE(ask, nullptr) << "the prompt's own template, not a placeholder";
    EXPECT_TRUE(ask->pIsFade());
    EXPECT_FLOAT_EQ(Alpha(ask), 1.0f);
    EXPECT_FALSE(engine::Application::IsQuitting());

    TapButton(ask, "Container/BtnConfirm");
    EXPECT_TRUE(engine::Application::IsQuitting());
    // The whole list is compared, so a second click sound or any other effect would fail as well.
    EXPECT_EQ(Sounds(), std::vector<int>{kBtnCommon});
}

TEST_F(Prompts, TheQuitPromptClosesByCancelWithTheSoundOrByTheBackKey) {
    auto* ask = ShowPrompt<UIPanel_AskEscape>(EUIPanelType::AskEscape);
    ASSERT_NE(ask, nullptr);
    TapButton(ask, "Container/BtnCancel");
    EXPECT_EQ(Sounds(), std::vector<int>{kBtnCommon});
    driver.RunFor(1.0);
    EXPECT_FALSE(ask->IsShow());
    EXPECT_FALSE(ask->gameObject()->activeSelf());
    EXPECT_FALSE(engine::Application::IsQuitting());
    EXPECT_FALSE(engine::Application::QuitPending());

    // A second back press while it is up closes it again.
    ShowPrompt<UIPanel_AskEscape>(EUIPanelType::AskEscape);
    // The pointer from the first showing is used again on purpose: the prompt must come back as
    // the same object, not as a new one.
    ASSERT_TRUE(ask->IsShow());
    EXPECT_TRUE(Manager().HideByBackButton());
    driver.RunFor(1.0);
    EXPECT_FALSE(ask->IsShow());
    EXPECT_FALSE(engine::Application::QuitPending());
}

class ReviewPrompt : public Prompts {
protected:
    static constexpr const char* kKey = "UnitTestKey16abc";

    // The pause comes last, after a frame has run with the new components in place. Every review
    // test therefore starts with the time scale at 0, held by the AskRebirth owner.
    void SetUp() override {
        Prompts::SetUp();
        http = &engine::net::InstallScriptedHttp();  // requests stay unanswered
        auto* object = engine::SceneObject::Create("WebClient");
        client = object->AddComponent<WebClient>();
        client->SetApiUrl("http://api.test");
        client->pEncryptKey(kKey);
        scaler = engine::SceneObject::Create("TimeScaler")->AddComponent<TimeScaler>();
        driver.RunFrame();
        // The rebirth screen pauses the game before it offers the review.
        scaler->Pause(Owner::AskRebirth);
        ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    }
    // Lists the methods of the requests the client holds, in order. It reads the client's own
    // list, not what reached the scripted transport.
    std::vector<std::string> Queued() const {
        std::vector<std::string> methods;
        for (const auto& r : client->pRequests()) methods.push_back(r->_method);
        return methods;
    }

    engine::net::ScriptedHttp* http = nullptr;
    WebClient* client = nullptr;
    TimeScaler* scaler = nullptr;
};

TEST_F(ReviewPrompt, ItPopsUpOnRealTimeWithoutAFadeWhileTheGameIsPaused) {
    // ShowPrompt would not do here: its 0.6 seconds would carry the panel past the scaling that is
    // measured below.
    auto* review = dynamic_cast<UIPanel_AskReview*>(Manager().ShowPanel(EUIPanelType::AskReview));
    ASSERT_NE(review, nullptr) << "the prompt's own template, not a placeholder";
    ASSERT_NE(review->_rtContainer.Get(), nullptr);
    engine::SceneObject* body = review->_rtContainer->gameObject();
    EXPECT_FALSE(review->pIsFade());
    EXPECT_FLOAT_EQ(Alpha(review), 1.0f);
    EXPECT_FLOAT_EQ(body->localScale().x, 0.0f);
    // The time scale is 0, so the scale can grow only if the animation counts unscaled time. It
    // starts at 0, is past half after 0.25 seconds and is full by 0.55.
    driver.RunFor(0.25);
    EXPECT_GT(body->localScale().x, 0.5f);
    driver.RunFor(0.3);
    EXPECT_FLOAT_EQ(body->localScale().x, 1.0f);
    EXPECT_FALSE(Manager().ShowPanel(EUIPanelType::AskReview)->Show()) << "shown already";
}

TEST_F(ReviewPrompt, ReviewReportsItMarksThePlayerOpensTheStoreAndResumesTheGame) {
    auto* review = ShowPrompt<UIPanel_AskReview>(EUIPanelType::AskReview);
    ASSERT_NE(review, nullptr);
    ASSERT_FALSE(GameData::Instance().pIsReview());

    TapButton(review, "Container/BtnReview");
    EXPECT_EQ(Queued(), std::vector<std::string>{"/write_review"});
    EXPECT_TRUE(GameData::Instance().pIsReview());
    const auto url = BuildSettings::Text(UIPanel_AskReview::kStoreUrlSetting);
    ASSERT_TRUE(url && !url->empty());
    EXPECT_EQ(engine::Application::OpenedURLs(), std::vector<std::string>{*url});
    EXPECT_EQ(Sounds(), std::vector<int>{kBtnCommon});
    // Checked before the closing animation gets its half second: the pause must end with the
    // press, not when the panel has gone.
    EXPECT_FALSE(scaler->GetIsPause(Owner::AskRebirth));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    driver.RunFor(0.5);
    EXPECT_FALSE(review->IsShow());
    EXPECT_FALSE(review->gameObject()->activeSelf());
}

TEST_F(ReviewPrompt, EveryWayOfClosingReleasesThePauseAndOnlyReviewReports) {
    struct Case {
        const char* name;
        std::function<void(UIPanel_AskReview*)> close;
        std::vector<int> sounds;
    };
    // The expected sounds differ by case: the button clicks, while the back key and the manager
    // close in silence.
    const Case cases[] = {
        {"cancel button", [&](UIPanel_AskReview* p) { TapButton(p, "Container/BtnCancel"); }, {kBtnCommon}},
        {"back key", [&](UIPanel_AskReview*) { EXPECT_TRUE(Manager().HideByBackButton()); }, {}},
        {"hidden by the manager",
         [&](UIPanel_AskReview*) { Manager().HidePanel(EUIPanelType::AskReview); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case released the pause, so it is taken again. In the first case SetUp
        // holds it already, which makes two Pause calls by one owner; a single close must still
        // release it.
        scaler->Pause(Owner::AskRebirth);
        auto* review = ShowPrompt<UIPanel_AskReview>(EUIPanelType::AskReview);
        ASSERT_NE(review, nullptr);
        ASSERT_TRUE(review->IsShow());
        driver.RunFor(1.0);  // earlier sounds are over
        c.close(review);
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_FALSE(scaler->GetIsPause(Owner::AskRebirth));
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        driver.RunFor(0.5);
        EXPECT_FALSE(review->IsShow());
    }
    // Checked after the loop, so one report, mark or opened page from any of the three cases would
    // show up here.
    EXPECT_TRUE(Queued().empty());
    EXPECT_FALSE(GameData::Instance().pIsReview());
    EXPECT_TRUE(engine::Application::OpenedURLs().empty());
}

}  // namespace
