// Sleep mode as the player meets it: the game left alone, the low-power button of the
// main screen, double taps on the cover and the application sent away and back, on the
// frame driver with taps.
#include <gtest/gtest.h>

#include "app/SleepModeManager.h"
#include "battle/CameraManager.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/frame/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/BuiltTexts.h"
#include "quests/ContentsLockData.h"
#include "state/GameData.h"
#include "state/GameOption.h"
#include "tables/TableManager.h"
#include "tables/_135_contents_lock.h"
#include "tutorial/TutorialData.h"
#include "ui/PanelFixture.h"
#include "ui/UIPanel_Main.h"
#include "ui/UIPanel_SleepMode.h"

namespace {

using engine::SceneObject;
namespace tap = engine::ui::test;

class SleepModeTest : public panels_test::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        testing_support::LoadBuiltTexts();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadBuiltTable<_135_contents_lock_Loader>());
        TableManager::SetLanguage(ELanguage::English);
        PreloadSounds();
        GameData::Instance().pContentsLockData().Init();
        GameOption::_target_fps = 45;
        engine::Device::SetTargetFrameRate(45);
        Manager();
        camera = SceneObject::Create("CameraManager")->AddComponent<CameraManager>();
        camera->Init();
        Tutorial()._step_Main = -1;
    }

    static TutorialData& Tutorial() { return GameData::Instance().pTutorialData(); }
    // The manager as the game entry attaches it, after the main screen is up.
    SleepModeManager* Attach() {
        main = dynamic_cast<UIPanel_Main*>(Manager().ShowPanel(EUIPanelType::Main));
        EXPECT_NE(main, nullptr);
        sleep = SceneObject::Create("Scene_Game")->AddComponent<SleepModeManager>();
        driver.RunFrames(2);
        return sleep;
    }

    bool Asleep() const { return sleep->pIsSleepMode(); }
    UIPanel_SleepMode* Cover() { return Panel<UIPanel_SleepMode>(EUIPanelType::SleepMode); }
    bool CoverShown() { return Manager().IsShowPanel(EUIPanelType::SleepMode); }
    SceneObject* WakeButton() { return Cover()->gameObject()->Find("BtnWake"); }
    bool LowPowerCamera() const { return camera->pLowPowerCamera()->gameObject()->activeSelf(); }
    bool MainCamera() const { return camera->pMainCamera()->isActiveAndEnabled(); }

    // Alpha of each of the six panels the low-power button dims.
    std::vector<float> DimmedAlphas() {
        std::vector<float> alphas;
        for (EUIPanelType type : SleepModeManager::kDimmedPanels) {
            UIPanel_Base* panel = Manager().GetPanel(type);
            alphas.push_back(panel && panel->pCanvasGroup() ? panel->pCanvasGroup()->alpha() : -1.0f);
        }
        return alphas;
    }
    static std::vector<float> All(float alpha) {
        return std::vector<float>(SleepModeManager::kDimmedPanels.size(), alpha);
    }

    void ExpectAwake() {
        EXPECT_FALSE(Asleep());
        EXPECT_EQ(engine::Device::TargetFrameRate(), 45);
        EXPECT_TRUE(MainCamera());
        EXPECT_FALSE(LowPowerCamera());
        EXPECT_EQ(DimmedAlphas(), All(1.0f));
    }
    void ExpectAsleep() {
        EXPECT_TRUE(Asleep());
        EXPECT_EQ(engine::Device::TargetFrameRate(), SleepModeManager::kSleepFrameRate);
        EXPECT_FALSE(MainCamera());
        EXPECT_TRUE(LowPowerCamera());
        EXPECT_TRUE(CoverShown());
    }

    // A tap on the cover, then frames of `gap` seconds in all before the next one.
    void TapCover(double gap) {
        tap::Tap(WakeButton());
        driver.RunFrames(2, 0.05f);
        if (gap > 0.1) driver.RunFor(gap - 0.1, 0.05f);
    }
    void PressLowPower() {
        SceneObject* button = main->_gbjBtnLowPower.Get();
        ASSERT_TRUE(button && button->activeInHierarchy());
        tap::Tap(button);
        driver.RunFrames(3);
    }

    CameraManager* camera = nullptr;
    SleepModeManager* sleep = nullptr;
    UIPanel_Main* main = nullptr;
};

TEST_F(SleepModeTest, IdleSleepCountsRealSecondsAndOnlyOnceTheMainTutorialIsOver) {
    Tutorial()._step_Main = 3;
    Attach();
    driver.RunFor(400, 0.5f);
    ExpectAwake();
    EXPECT_FALSE(CoverShown());

    // The game speed does not matter: a stopped game still falls asleep on time.
    Tutorial()._step_Main = -1;
    engine::Time::SetTimeScale(0);
    driver.RunFor(299, 0.5f);
    ExpectAwake();
    driver.RunFor(1.5, 0.5f);
    ExpectAsleep();
    // Idle sleep leaves the main panels visible under the cover.
    EXPECT_EQ(DimmedAlphas(), All(1.0f));
    EXPECT_FALSE(Log().Contains(engine::log::Level::Error, ""));
}

TEST_F(SleepModeTest, OnlyANewTouchResetsTheIdleTime) {
    Attach();
    for (int i = 0; i < 3; ++i) {
        driver.RunFor(290, 0.5f);
        tap::TapScreen({700, 20});
        driver.RunFrames(2, 0.5f);
    }
    EXPECT_FALSE(Asleep());

    // A finger resting on the screen is no new touch.
    engine::ui::EventSystem::PointerDown(0, {700, 20});
    driver.RunFor(301, 0.5f);
    ExpectAsleep();
    engine::ui::EventSystem::PointerUp(0, {700, 20});
}

TEST_F(SleepModeTest, TheLowPowerButtonSleepsAtOnceEvenInTheTutorialAndDimsTheSixPanels) {
    Tutorial()._step_Main = 0;
    Attach();
    PressLowPower();
    ExpectAsleep();
    EXPECT_EQ(DimmedAlphas(), All(0.0f));

    // Asleep, the button's message changes nothing.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnLowpower());
    EXPECT_TRUE(Asleep());

    // The icon rocks between -90 and -70 degrees every half second of real time.
    auto* icon = Cover()->_rtIcon->gameObject();
    std::vector<float> angles;
    for (int i = 0; i < 4; ++i) {
        angles.push_back(icon->localEulerAngles().z);
        driver.RunFor(0.5, 0.05f);
    }
    EXPECT_NEAR(std::abs(angles[0] - angles[1]), 20.0f, 1e-3f);
    EXPECT_NEAR(angles[0], angles[2], 1e-3f);
    EXPECT_NEAR(angles[1], angles[3], 1e-3f);

    TapCover(0.2);
    TapCover(0.2);
    ExpectAwake();
    EXPECT_FALSE(CoverShown());
}

TEST_F(SleepModeTest, ASecondTapWakesOnlyWithinHalfASecondOfTheOneBefore) {
    struct Case {
        const char* name;
        std::vector<double> gaps;  // between the taps, the last one's after it
        bool awake;
    };
    const Case cases[] = {
        {"one tap", {0.2}, false},
        {"0.6 s apart", {0.6, 0.2}, false},
        {"0.6 s, then a third within 0.5 s", {0.6, 0.3, 0.2}, true},
        {"0.3 s apart", {0.3, 0.2}, true},
    };
    Attach();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A long pause first so that no earlier tap counts.
        driver.RunFor(1.0, 0.05f);
        if (!Asleep()) PressLowPower();
        ASSERT_TRUE(Asleep());
        driver.RunFor(1.0, 0.05f);
        for (double gap : c.gaps) TapCover(gap);
        EXPECT_EQ(!Asleep(), c.awake);
        EXPECT_EQ(CoverShown(), !c.awake);
    }
}

TEST_F(SleepModeTest, ComingBackToTheForegroundWakesOrRestartsTheIdleTime) {
    Attach();
    PressLowPower();
    ASSERT_TRUE(Asleep());
    engine::Application::RaisePause();
    driver.RunFrames(2);
    EXPECT_TRUE(Asleep()) << "going away changes nothing";
    engine::Application::RaiseResume();
    driver.RunFrames(2);
    ExpectAwake();
    EXPECT_FALSE(CoverShown());

    driver.RunFor(200, 0.5f);
    engine::Application::RaisePause();
    engine::Application::RaiseResume();
    driver.RunFor(200, 0.5f);
    EXPECT_FALSE(Asleep());
    driver.RunFor(101, 0.5f);
    EXPECT_TRUE(Asleep());
}

}  // namespace
