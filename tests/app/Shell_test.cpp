/*
 * Drives the application from its start object to the game scene, frame by frame, and checks what
 * the player or the platform would notice at each stage. The Shell fixture owns the frame driver,
 * and a test built on it decides for itself when the application object and the game
 * initialization begin. GameScene builds on Shell and opens the game scene without running a
 * frame, so its tests see the first frame themselves. The initialization is spread over frames and
 * reports through a callback, so most checks depend on how many frames have run before them. The
 * last test returns to Shell because its resource roots must be in place before the title scene is
 * loaded.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ads/ADManagerWrapper.h"
#include "app/AppInitializer.h"
#include "app/GameState_Enter.h"
#include "app/SceneController.h"
#include "app/Scene_Game.h"
#include "app/Scene_Logo.h"
#include "app/Scenes.h"
#include "battle/HeroPartsChanger.h"
#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/frame/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Push.h"
#include "engine/platform/SignIn.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/CleanWorld.h"
#include "guild/ChatClient.h"
#include "guild/GuildManager.h"
#include "net/WebClient.h"
#include "progression/AbilityData.h"
#include "relics/RelicManager.h"
#include "relics/WeaponAbilityManager.h"
#include "shop/InAppManager.h"
#include "state/GameData.h"
#include "state/GameOption.h"
#include "state/GlobalData.h"
#include "tables/TableLoaderList.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Logo.h"
#include "weapons/model/WeaponManager.h"

namespace {

using Progress = std::vector<std::pair<float, std::string>>;

class Shell : public testing_support::CleanWorld {
protected:
    // Runs frames until the game initialization has finished (or a generous limit).
    void RunUntilInitialized() {
        // The flag is tested before each frame, so a finished initialization costs no frame. A
        // failed assertion here leaves only this helper; the calling test goes on unless it checks
        // for the failure itself.
        for (int i = 0; i < 600 && !AppInitializer::Instance().pIsGameInitialized(); ++i) driver.RunFrame();
        ASSERT_TRUE(AppInitializer::Instance().pIsGameInitialized());
    }

    engine::frame::TestDriver driver;
};

TEST_F(Shell, TheApplicationObjectStartsOnceAndKeepsItsComponentsAcrossScenes) {
    AppInitializer& app = AppInitializer::Instance();
    EXPECT_EQ(&AppInitializer::Instance(), &app);
    // Called twice on purpose: the component counts of one below hold only if the second call adds
    // nothing.
    app.Init();
    app.Init();
    engine::SceneObject* object = app.gameObject();
    EXPECT_EQ(object->GetComponents<WebClient>().size(), 1u);
    EXPECT_EQ(object->GetComponents<ChatClient>().size(), 1u);
    EXPECT_EQ(object->GetComponents<GuildChatClient>().size(), 1u);
    EXPECT_EQ(object->GetComponents<InAppManager>().size(), 1u);
    EXPECT_EQ(engine::Device::SleepTimeout(), engine::Device::kNeverSleep);
    EXPECT_TRUE(Log().Contains("App Initialized..."));

    // The services are set up: sign-in ready (nobody signed in), push with its handlers,
    // a notice that arrives while running shown by the system, changes logged.
    namespace svc = engine::services;
    EXPECT_TRUE(svc::SignIn::IsConfigured());
    EXPECT_FALSE(svc::SignIn::IsSignedIn());
    // The whole list of sign-in calls is compared, so a second configure from the repeated Init
    // would fail here.
    EXPECT_EQ(svc::CallsOf("signin"), (std::vector<svc::Call>{{"signin", "configure", "debug"}}));
    EXPECT_TRUE(svc::Push::ShowsInForeground());
    const svc::PushNotice notice{"n1", "Come back", "Your anvil is full"};
    svc::Push::Arrive(notice);
    svc::Push::Open(notice);
    svc::Push::ClickInApp("open_shop");
    // Only the arrival counts as shown. Opening the notice and clicking an in-app message add
    // nothing to this list.
    EXPECT_EQ(svc::Push::ShownNotices(), std::vector<svc::PushNotice>{notice});
    svc::Push::Change(svc::PushChange::Subscription, false);
    EXPECT_TRUE(Log().Contains("push: Subscription changed to off"));
    EXPECT_FALSE(Log().Contains(engine::log::Level::Error, ""));

    // The scene's builder is empty, so the application object and the web client found after the
    // load must have been carried over from before it.
    engine::scene::RegisterScene("Other", [] {});
    ASSERT_TRUE(engine::scene::LoadScene("Other"));
    EXPECT_EQ(AppInitializer::Find(), &app);
    EXPECT_NE(WebClient::Instance(), nullptr);
}

TEST_F(Shell, AStoredFrameRateBelowOneRunsAtSixty) {
    // Each pair is the stored rate and the one the device should get: 0 and -5 fall below one and
    // become 60, while 30 is kept.
    for (const auto& [stored, applied] :
         std::vector<std::pair<int32_t, int32_t>>{{0, 60}, {-5, 60}, {30, 30}}) {
        // The value is both set and saved, so Init meets it whether it reads the field or the
        // stored option.
        GameOption::_target_fps = stored;
        GameOption::Save();
        // 1 is none of the expected rates, so a match below proves that Init set the rate in this
        // round and that it is not left over from the last one.
        engine::Device::SetTargetFrameRate(1);
        AppInitializer::Instance().Init();
        EXPECT_EQ(engine::Device::TargetFrameRate(), applied) << stored;
        // The next round needs a new application object, since a further Init on this one would be
        // a repeat call.
        engine::DestroyImmediate(AppInitializer::Instance().gameObject());
    }
}

TEST_F(Shell, TheRenderSizeKeepsTheReferenceWidth) {
    struct Case {
        int32_t width, height, renderHeight;
    };
    // The height follows from the reference width of 720 as 720 * height / width: 1080x2340 gives
    // 1560, and 1440x2560 gives 1280. A screen already 720 wide keeps its own height.
    for (const Case& c : std::vector<Case>{{1080, 2340, 1560}, {720, 1280, 1280}, {1440, 2560, 1280}}) {
        engine::Device::SetScreenSize(c.width, c.height);
        AppInitializer::ApplyScreenResolution();
        // The origin fields keep the device's real size; the two fields checked after them hold
        // the size that is rendered.
        EXPECT_EQ(GameOption::_screen_origin_width, c.width);
        EXPECT_EQ(GameOption::_screen_origin_height, c.height);
        EXPECT_EQ(GameOption::_screen_width, 720);
        EXPECT_EQ(GameOption::_screen_height, c.renderHeight) << c.width << "x" << c.height;
        EXPECT_EQ(engine::Device::RenderHeight(), c.renderHeight);
    }
    // An unknown size keeps the reference screen instead of an infinite height.
    EXPECT_EQ(AppInitializer::ScreenHeightFor(0, 2340), 1280);
    EXPECT_EQ(AppInitializer::ScreenHeightFor(1080, 0), 1280);
}

TEST_F(Shell, GameInitializationReportsItsStepsInOrderAndEndsWithTheManagers) {
    // The language is chosen before InitGame because the first report is already worded in it.
    TableManager::SetLanguage(ELanguage::English);
    AppInitializer& app = AppInitializer::Instance();
    app.Init();
    Progress progress;
    // The callback holds a reference to the local list and is called again in later frames, so the
    // list has to outlive the initialization.
    app.InitGame([&progress](float p, const std::string& text) { progress.emplace_back(p, text); });
    // No frame has run yet, so this single report must have been made inside the InitGame call
    // itself.
    ASSERT_EQ(progress, Progress({{0.0f, "Data is loading..."}}));
    RunUntilInitialized();

    // The tables fill 0 to 0.9, then the two texts, then the end.
    ASSERT_GE(progress.size(), 5u);
    const size_t n = progress.size();
    // Covers the reports between the first and the last three. With n = 5 only index 1 is checked.
    // Writing i + 3 < n avoids subtracting from an unsigned size.
    for (size_t i = 1; i + 3 < n; ++i) {
        EXPECT_LE(progress[i - 1].first, progress[i].first);
        EXPECT_LT(progress[i].first, 0.9f);
    }
    // The expected texts are looked up only now, when the tables they come from have been loaded.
    EXPECT_EQ(progress[n - 3], Progress::value_type(0.9f, TableManager::GetString(99101341)));
    EXPECT_EQ(progress[n - 2], Progress::value_type(0.95f, TableManager::GetString(99101342)));
    EXPECT_EQ(progress[n - 1], Progress::value_type(1.0f, ""));
    EXPECT_TRUE(TableManager::IsDoneLoading());
    EXPECT_TRUE(GameData::Instance().pIsInit());
    EXPECT_TRUE(WeaponManager::pIsInitialized());
    EXPECT_TRUE(WeaponAbilityManager::pIsInitialized());
    EXPECT_TRUE(RelicManager::pIsInitialized());
    EXPECT_TRUE(GuildManager::pIsInitialized());
    EXPECT_NE(ADManagerWrapper::Instance(), nullptr);
    // It only serves as an image source, so its object is put away.
    EXPECT_NE(app.gameObject()->GetComponentInChildren<HeroPartsChanger>(true), nullptr);

    // Finished: the answer comes at once.
    Progress again;
    // No frame runs between this call and the check, and the list must hold one entry: a late
    // caller gets the end alone, without the earlier steps replayed.
    app.InitGame([&again](float p, const std::string& text) { again.emplace_back(p, text); });
    EXPECT_EQ(again, Progress({{1.0f, ""}}));
}

TEST_F(Shell, AKoreanPlayerSeesTheFirstReportInKorean) {
    TableManager::SetLanguage(ELanguage::Korean);
    Progress progress;
    AppInitializer::Instance().InitGame(
        [&progress](float p, const std::string& text) { progress.emplace_back(p, text); });
    // Checked before any frame runs, so the Korean text cannot wait for the tables; it has to
    // follow from the chosen language alone.
    EXPECT_EQ(progress, Progress({{0.0f, "데이터 불러오는 중..."}}));
}

TEST_F(Shell, GameInitializationGoesOnInTheFrameTheTablesAreDone) {
    AppInitializer& app = AppInitializer::Instance();
    app.Init();
    int64_t managersFrame = -1;
    app.InitGame([&managersFrame](float p, const std::string&) {
        // The report of 0.9 marks the moment the tables are over and the managers' turn begins.
        // The exact comparison works because the same literal is reported, as the test of the step
        // order also requires.
        if (p == 0.9f) managersFrame = engine::Time::frameCount();
    });
    int64_t tablesDoneFrame = -1;
    int frames = 0;
    // The loop is written out instead of using the helper because the table state must be looked
    // at after every frame and the frames have to be counted.
    while (!app.pIsGameInitialized() && frames < 600) {
        driver.RunFrame();
        ++frames;
        // The check for a negative value keeps the first frame in which the tables were done;
        // later frames would otherwise overwrite it.
        if (tablesDoneFrame < 0 && TableManager::IsDoneLoading())
            tablesDoneFrame = engine::Time::frameCount();
    }
    ASSERT_TRUE(app.pIsGameInitialized());
    EXPECT_EQ(managersFrame, tablesDoneFrame) << "the managers wait for nothing once the tables are in";
    // A frame before the load, one per table, the frame its indexes are built in, then
    // the frame the managers are given.
    EXPECT_EQ(frames, static_cast<int>(TableLoaderList::Instance().Tables.size()) + 2);
}

TEST_F(Shell, ASecondCallerWhileInitializingIsAnsweredWhenItReallyEnds) {
    AppInitializer& app = AppInitializer::Instance();
    app.Init();
    // The first caller passes an empty callback, so the initialization must also run with nobody
    // listening.
    app.InitGame({});
    driver.RunFrame();
    // The second call has to land in the middle of the work. Before it would be a first call, and
    // after it the answer would come at once.
    ASSERT_TRUE(app.pIsGameInitializing());
    Progress second;
    app.InitGame([&second](float p, const std::string& text) { second.emplace_back(p, text); });
    // Joining a running initialization gives no immediate report, in contrast to asking once it
    // has finished.
    EXPECT_TRUE(second.empty());
    EXPECT_FALSE(TableManager::IsDoneLoading());
    RunUntilInitialized();
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.back(), Progress::value_type(1.0f, ""));
    // The end must reach the second caller exactly once. Progress reports before it are allowed,
    // so only the final pair is counted.
    EXPECT_EQ(std::count(second.begin(), second.end(), Progress::value_type(1.0f, "")), 1);
}

class GameScene : public Shell {
protected:
    // The scenes are registered before one is loaded by name. No frame runs here, so each test
    // starts with a state machine that has not entered a state. A fatal failure in SetUp keeps the
    // test body from running.
    void SetUp() override {
        Shell::SetUp();
        Scenes::Register();
        SceneController::LoadScene("2_Game");
        scene = Scene_Game::Find();
        ASSERT_NE(scene, nullptr);
    }

    // Meant for use after the first frame, since before it the state machine has no current state.
    EGameState Current() { return scene->pFsm().GetCurrentStateID(); }

    // Looked up once in SetUp and not refreshed, so a test that loads the scene again must find it
    // anew before using it.
    Scene_Game* scene = nullptr;
};

TEST_F(GameScene, TheFirstFrameRegistersTheStatesAndEntersEnter) {
    EXPECT_EQ(scene->pFsm().GetCurrentState(), nullptr);
    driver.RunFrame();
    ASSERT_NE(scene->pFsm().GetCurrentState(), nullptr);
    EXPECT_EQ(Current(), EGameState::Enter);
    // Walks the states by number, which relies on the enum running without gaps from 0 to
    // Infinity_Result. A state numbered after that one would not be checked.
    for (int32_t id = 0; id <= static_cast<int32_t>(EGameState::Infinity_Result); ++id)
        EXPECT_NE(scene->pFsm().GetState(static_cast<EGameState>(id)), nullptr) << id;
    EXPECT_FALSE(scene->IsStagePlaying());
    // The entry state finishes the game initialization the title scene would have run.
    RunUntilInitialized();
    // One more frame lets the entry state see that the initialization has finished and complete
    // its own part.
    driver.RunFrame();
    auto* enter = dynamic_cast<GameState_Enter*>(scene->pFsm().GetCurrentState());
    ASSERT_NE(enter, nullptr);
    EXPECT_TRUE(enter->pIsInitDone());
}

TEST_F(GameScene, TheBannerShowsUnlessTheAdsWereBoughtOff) {
    // The entry state starts the initialization, which attaches the ad manager at once.
    driver.RunFrame();
    EXPECT_NE(ADManagerWrapper::Instance(), nullptr);
    EXPECT_FALSE(ADManagerWrapper::pIsBannerShown()) << "no channel configuration names a network yet";
    ADManagerWrapper::SetUpChannelConfig({{"aos_ad_1", "applovin"}, {"aos_ad_2", "admob"}});
    // The banner is decided on the way into the scene, so the scene is loaded again for the new
    // configuration to take effect.
    SceneController::LoadScene("2_Game");
    driver.RunFrame();
    EXPECT_TRUE(ADManagerWrapper::pIsBannerShown()) << "AdMob's banner, up once it loaded";
    // Hidden by hand first, so the last check depends only on whether the next entry, with the ads
    // bought off, shows it again.
    ADManagerWrapper::ShowBanner(false);

    GameData::Instance().SetIsNoads(true);
    SceneController::LoadScene("2_Game");
    driver.RunFrame();
    EXPECT_FALSE(ADManagerWrapper::pIsBannerShown());
}

TEST_F(GameScene, PauseSavesAndTurnsTheSwitchesOffAndResumeRestoresThem) {
    driver.RunFrame();
    // The initialization must be over before the pause, because an earlier pause neither saves nor
    // touches the switches.
    RunUntilInitialized();
    GameData& game = GameData::Instance();
    game.SetPlayerID(1001);
    GlobalData::Instance()._selectedServer = 1;
    // The player and server are set before the file path is made, and the path before the load.
    // The switches are changed only after the load, which could otherwise overwrite them.
    game.InitFilePath();
    game.Load();
    AbilityData& ability = game.pAbilityData();
    // One switch on and one off: resume has to bring back each remembered value, and simply
    // turning both on would fail.
    ability.SetIsAutoMerge(true);
    ability.SetIsMakeSpeed2X(false);

    engine::Application::RaisePause();
    EXPECT_TRUE(scene->pIsPause());
    EXPECT_FALSE(ability.GetIsAutoMerge());
    EXPECT_FALSE(ability.GetIsMakeSpeed2X());
    const auto saveFile = engine::world::DataFolder() / "save_1_3.dat";
    EXPECT_TRUE(std::filesystem::exists(saveFile));

    // A single frame of 120 seconds stands for the time spent in the background.
    driver.RunFrame(120.0f);
    engine::Application::RaiseResume();
    EXPECT_FALSE(scene->pIsPause());
    EXPECT_TRUE(ability.GetIsAutoMerge());
    EXPECT_FALSE(ability.GetIsMakeSpeed2X());
    EXPECT_EQ(Current(), EGameState::Enter);
}

TEST_F(GameScene, TheBackKeyAsksToQuitAndASecondPressClosesTheQuestion) {
    driver.RunFrame();
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    engine::ui::test::PressBack();
    driver.RunFrame();
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::AskEscape));
    driver.RunFor(1.0);
    engine::ui::test::PressBack();
    driver.RunFor(1.0);
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::AskEscape));
    // Closing the question with the back key counts as staying: no quit may be waiting or under
    // way.
    EXPECT_FALSE(engine::Application::QuitPending() || engine::Application::IsQuitting());

    // A popup that takes the key closes alone; the question does not open behind it. (A
    // world without a player record is past the tutorial, so the notice of new weapons came
    // up on the way in; it goes first.)
    ui->HidePanel(EUIPanelType::NoticeNewWeapon, true);
    ui->ShowPanel(EUIPanelType::AskReview);
    driver.RunFor(1.0);
    engine::ui::test::PressBack();
    driver.RunFor(1.0);
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::AskReview));
    // Guards against one press doing two things, closing the popup and then also asking to quit.
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::AskEscape));
}

TEST_F(GameScene, APauseBeforeTheInitializationHasFinishedSavesNothing) {
    driver.RunFrame();
    // Makes sure one frame was not enough to finish; otherwise the test would exercise the
    // ordinary pause instead.
    ASSERT_FALSE(AppInitializer::Instance().pIsGameInitialized());
    GameData::Instance().SetPlayerID(1001);
    GameData::Instance().pAbilityData().SetIsAutoMerge(true);
    engine::Application::RaisePause();
    EXPECT_FALSE(scene->pIsPause());
    EXPECT_TRUE(GameData::Instance().pAbilityData().GetIsAutoMerge());
    engine::Application::RaiseResume();
    // As the pause was not taken, resume has nothing remembered to restore and must leave the
    // switch on.
    EXPECT_TRUE(GameData::Instance().pAbilityData().GetIsAutoMerge());
}

TEST_F(Shell, ATableThatDoesNotLoadStopsTheTitleWithItsReason) {
    // A private copy of the built tables with one of them damaged, in front of the usual roots.
    const auto tables = TempDir() / "resources" / "Tables";
    std::filesystem::create_directories(tables.parent_path());
    std::filesystem::copy(testing_support::BuiltTableFolder(), tables,
                          std::filesystem::copy_options::recursive);
    const auto damaged = tables / "_105_stage.bytes";
    std::string bytes;
    {
        // The inner block closes the reading stream before the same file is opened again for
        // writing.
        std::ifstream in(damaged, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Halving more than 64 bytes leaves at least 32, so the loader meets a file that is cut short,
    // not one that is empty or absent.
    ASSERT_GT(bytes.size(), 64u);
    bytes.resize(bytes.size() / 2);
    // The stream is a temporary that closes at the end of this statement, so the shortened file is
    // fully written before anything loads it.
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes;
    auto roots = engine::resources::DefaultRoots();
    // The root is the folder that contains Tables, not Tables itself.
    roots.insert(roots.begin(), tables.parent_path());
    engine::resources::SetRoots(roots);

    Scenes::Register();
    SceneController::LoadScene("1_Logo");
    for (int i = 0; i < 1200 && Scene_Logo::pStep() != ETitleStep::StoppedTables; ++i) {
        // Taps in frames 0, 10, 20 and so on, leaving nine frames without a tap in between.
        if (i % 10 == 0) engine::ui::test::TapScreen({360, 640});  // skips the logos
        driver.RunFrame();
    }
    ASSERT_EQ(Scene_Logo::pStep(), ETitleStep::StoppedTables);
    EXPECT_FALSE(AppInitializer::Instance().pIsGameInitialized());
    auto* logo = dynamic_cast<UIPanel_Logo*>(UIManager::Instance()->FindPanel(EUIPanelType::Logo));
    ASSERT_NE(logo, nullptr);
    engine::SceneObject* failure = logo->gameObject()->Find("LoadFailure");
    ASSERT_NE(failure, nullptr);
    EXPECT_TRUE(failure->activeSelf());
    // The message must name the damaged table, so that the reason for the stop can be read from
    // the screen.
    EXPECT_NE(failure->GetComponent<engine::Text>()->text().find("_105_stage"), std::string::npos)
        << failure->GetComponent<engine::Text>()->text();
    // Nothing goes further: the channel's answer is never waited for.
    driver.RunFor(1.0);
    EXPECT_EQ(Scene_Logo::pStep(), ETitleStep::StoppedTables);
}

}  // namespace
