// Offline progress: the time away as stages, gold and dropped soul, its panel, and the
// game scene's resume that grants it (also in the middle of a rebirth).
#include <gtest/gtest.h>

#include <cmath>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/AppInitializer.h"
#include "app/SceneController.h"
#include "app/Scene_Game.h"
#include "app/Scenes.h"
#include "battle/UIPanel_HUD.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/TimeUtils.h"
#include "engine/frame/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "net/WebClientTestFixture.h"
#include "progression/AbilityData.h"
#include "stage/StageRewards.h"
#include "stage/UIPanel_OfflinePlay.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "state/SyncInfo.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tutorial/TutorialData.h"
#include "ui/UIManager.h"

namespace {

namespace tap = engine::ui::test;
namespace rewards = stage_rewards;

// The game scene after its initialization, its server client over the scripted transport
// answering every flush, and a player past the tutorial at stage 10 of a best of 12.
class OfflinePlayScene : public testing_support::WebClientTest {
protected:
    void SetUp() override {
        WebClientTest::SetUp();
        http->SetResponder(
            [this](const engine::net::HttpRequest& r) -> std::optional<engine::net::ScriptedReply> {
                // The channel service is not there: its box waits unanswered.
                if (!engine::net::FindField(r.form, "request"))
                    return engine::net::ScriptedReply::Status(503);
                const auto body = Opened(r);
                if (body.value("cmd", std::string()) != "/sync_infos")
                    return engine::net::ScriptedReply::Ok(R"({"status":1})");
                flushes.push_back(body);
                return engine::net::ScriptedReply::Ok(
                    R"({"status":1,"last_sync_id":)" +
                    std::to_string(body["infos"].back()["sync_id"].get<int64_t>()) + "}");
            });
        Scenes::Register();
        SceneController::LoadScene("2_Game");
        scene = Scene_Game::Find();
        ASSERT_NE(scene, nullptr);
        WebClient::Instance()->SetApiUrl(kApi);
        WebClient::Instance()->pEncryptKey(kKey);
        driver.RunFrame();
        for (int i = 0; i < 600 && !AppInitializer::Instance().pIsGameInitialized(); ++i) driver.RunFrame();
        ASSERT_TRUE(AppInitializer::Instance().pIsGameInitialized());
        TableManager::SetLanguage(ELanguage::English);
        TutorialData& tutorial = Game().pTutorialData();
        tutorial._step_Main = tutorial._step_Ego = tutorial._step_Exhibition = tutorial._step_Mine =
            tutorial._step_Maze = tutorial._step_Relic = -1;
        Game().SetStageCur(10);
        Game().SetStageBest(12);
        Game().SetGold(0);
        Game().SetDropedSoul(0);
    }

    static GameData& Game() { return GameData::Instance(); }
    static SyncInfo& Batch() { return *Game().pSyncData().GetLastSyncInfo(); }
    static void SetGlobal(int32_t key, int64_t value1, float value2) {
        auto* row = _101_global_value::GetItem(key);
        ASSERT_NE(row, nullptr) << key;
        row->_value1 = value1;
        row->_value2 = value2;
    }
    UIPanel_OfflinePlay* Panel() {
        return dynamic_cast<UIPanel_OfflinePlay*>(
            UIManager::Instance()->FindPanel(EUIPanelType::OfflinePlay));
    }
    bool PanelShown() { return Panel() && Panel()->IsShow(); }
    EGameState Current() { return scene->pFsm().GetCurrentStateID(); }

    Scene_Game* scene = nullptr;
    std::vector<engine::json::OrderedJson> flushes;
};

TEST_F(OfflinePlayScene, TheTimeAwayPaysOnlyWhenItCounts) {
    const struct {
        const char* what;
        double seconds;
        int32_t best;
        int32_t tutorialStep;
        float stagesPerMinute;
        bool granted;
    } cases[] = {
        {"59 s away", 59, 12, -1, 0.5f, false},
        // Below 1/120 a stage per minute, one minute rounds to no stage, yet it is granted.
        {"60 s at a tiny rate", 60, 12, -1, 0.008f, true},
        {"a best stage of 1", 3600, 1, -1, 0.5f, false},
        {"a tutorial track running", 3600, 12, 2, 0.5f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UIManager::Instance()->HidePanel(EUIPanelType::OfflinePlay, true);
        SetGlobal(101435, 1, c.stagesPerMinute);
        Game().SetStageCur(1);
        Game().SetStageBest(c.best);
        Game().pTutorialData()._step_Maze = c.tutorialStep;
        flushes.clear();
        EXPECT_EQ(scene->DoOfflinePlay(c.seconds, false), c.granted);
        driver.RunFrames(2);
        EXPECT_EQ(PanelShown(), c.granted);
        EXPECT_EQ(Game().GetStageCur(), 1);
        EXPECT_EQ(Game().GetGold(), 0);
        EXPECT_EQ(Game().GetDropedSoul(), 0);
    }
}

TEST_F(OfflinePlayScene, TenMinutesAwayMarchOnToTheBestStageAndFlushWhatTheyPaid) {
    // Bundled: half a stage a minute, so 5 stages; the best stage stops the party at 12.
    Game().pSyncData().ClearInfos(7);
    auto* hud = dynamic_cast<UIPanel_HUD*>(UIManager::Instance()->ShowPanel(EUIPanelType::HUD));
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(scene->DoOfflinePlay(600, false));
    EXPECT_EQ(Game().GetStageCur(), 12);
    EXPECT_EQ(hud->pStageText(), "STAGE 12");  // the battle screen follows at once
    // Stages 10 and 11 pay their own gold (s²/10 + 10) and soul (s²/20 + 5); the three
    // stages at the best pay its gold and no soul.
    EXPECT_EQ(Game().GetGold(), 20 + 22 + 3 * 24);
    EXPECT_EQ(Game().GetDropedSoul(), 10 + 11);
    // The accumulated and best stage are not touched.
    EXPECT_EQ(Game().GetStageBest(), 12);
    driver.RunFrames(3);
    ASSERT_EQ(flushes.size(), 1u);
    const auto& sent = flushes[0]["infos"].back();
    EXPECT_EQ(sent["add_stage"], 2);
    EXPECT_EQ(sent["add_gold"], 114);
    EXPECT_EQ(sent["add_droped_soul"], 21);

    UIPanel_OfflinePlay* panel = Panel();
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(panel->_textPassedStage->text(), "Stage 10 → 12");
    EXPECT_EQ(panel->_textRewardGold->text(), "114");
    EXPECT_EQ(panel->_textPassedTime->text(), TimeUtils::GetRemainTimeString_10(600));
    EXPECT_EQ(panel->_textStageBuff->text(), "Offline stage bonus 0%");
}

TEST_F(OfflinePlayScene, AtTheBestStageEveryStagePaysItsGoldAndNoSoulAndLongAbsencesAreCapped) {
    Game().SetStageCur(12);
    Game().pAbilityData().SetOfflineStageRate(1.0f);  // a whole stage a minute
    ASSERT_TRUE(scene->DoOfflinePlay(600, false));
    EXPECT_EQ(Game().GetStageCur(), 12);
    EXPECT_EQ(Game().GetGold(), 10 * 24);
    EXPECT_EQ(Game().GetDropedSoul(), 0);
    EXPECT_EQ(Panel()->_textStageBuff->text(), "Offline stage bonus 100%");

    // Three days count as the bundled eight hours: 480 stages at the best stage's gold.
    Game().SetGold(0);
    ASSERT_TRUE(scene->DoOfflinePlay(3 * 86400.0, false));
    EXPECT_EQ(Game().GetGold(), 480 * 24);
    EXPECT_EQ(Panel()->_textPassedTime->text(), TimeUtils::GetRemainTimeString_10(28800));
}

TEST_F(OfflinePlayScene, ClosingThePanelShowsTheNewWeaponNoticeOnlyAfterTheLogin) {
    for (bool atLogin : {true, false}) {
        SCOPED_TRACE(atLogin ? "at login" : "on resume");
        UIManager::Instance()->HidePanel(EUIPanelType::NoticeNewWeapon, true);
        ASSERT_TRUE(scene->DoOfflinePlay(600, atLogin));
        driver.RunFor(1.5, 0.05f);  // the lines and the button come in
        tap::Tap(Panel()->gameObject()->Find("Container/BtnClose"));
        driver.RunFor(0.5, 0.05f);
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(UIManager::Instance()->IsShowPanel(EUIPanelType::NoticeNewWeapon), atLogin);
    }
    // An open attendance window keeps the notice back.
    UIManager::Instance()->HidePanel(EUIPanelType::NoticeNewWeapon, true);
    UIManager::Instance()->ShowPanel(EUIPanelType::Attendance);
    ASSERT_TRUE(scene->DoOfflinePlay(600, true));
    driver.RunFor(1.5, 0.05f);
    tap::Tap(Panel()->gameObject()->Find("Container/BtnClose"));
    driver.RunFor(0.5, 0.05f);
    EXPECT_FALSE(UIManager::Instance()->IsShowPanel(EUIPanelType::NoticeNewWeapon));
}

TEST_F(OfflinePlayScene, ResumingInTheRebirthCompletesItThenBuildsTheStageTheTimeAwayReached) {
    const struct {
        const char* what;
        float away;
        int32_t best;
        int32_t stage;
        int32_t rebirths;
        std::vector<int32_t> built;  // the stage of every stage start after the resume
        double lead = 0;             // the real-time clock at the pause: a long session
    } cases[] = {
        {"59 s: the departure goes on", 59, 50, 40, 0, {}},
        // Reborn at stage 1, then 10 minutes march on to stage 6: only stage 6 is built.
        {"10 minutes", 600, 50, 6, 1, {6}},
        {"a minute with no stage to gain", 61, 1, 1, 1, {1}},
        // 60 s exactly, late in a long session: the time away is not read as 59.997 s (a
        // clock of 100000 + 5/1024 s held in single precision rounds up by 0.003 s).
        {"exactly 60 s after a day", 60, 1, 1, 1, {1}, 100000.0 + 5.0 / 1024.0},
    };
    struct Starts : ObserverSystem::Listener {
        void OnEvent(const ObserverSystem::Msg::Base&) override { built.push_back(Game().GetStageCur()); }
        std::vector<int32_t> built;
    } starts;
    ObserverSystem::Handler::RegListner(&starts, ObserverSystem::EType::OnStartStage);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game().SetRebirthCount(0);
        if (c.lead > 0) {
            driver.RunFrame(static_cast<float>(std::floor(c.lead - engine::Time::realtimeSinceStartup())));
            driver.RunFrame(static_cast<float>(c.lead - engine::Time::realtimeSinceStartup()));
        }
        Game().SetStageCur(std::min(40, c.best));
        Game().SetStageBest(c.best);
        scene->pFsm().ChangeState(EGameState::Enter, true, {});
        scene->pFsm().ChangeState(EGameState::Stage_Rebirth, true, {int64_t{0}, int64_t{500}});
        engine::Application::RaisePause();
        driver.RunFrame(c.away);
        starts.built.clear();
        engine::Application::RaiseResume();
        EXPECT_EQ(Game().GetRebirthCount(), c.rebirths);
        if (c.rebirths == 0) {
            EXPECT_EQ(Current(), EGameState::Stage_Rebirth);
            EXPECT_EQ(Game().GetStageCur(), c.stage);
            continue;
        }
        // Without a fade the entry builds the stage at once and plays it.
        EXPECT_EQ(Current(), EGameState::Stage_Play);
        EXPECT_EQ(starts.built, c.built);
        EXPECT_EQ(Game().GetStageCur(), c.stage);
        EXPECT_EQ(Game().GetSoul(), 500);
        // The departure does not rebirth a second time.
        driver.RunFor(2.0, 0.05f);
        EXPECT_EQ(Game().GetRebirthCount(), 1);
        Game().SetSoul(0);
    }
    ObserverSystem::Handler::RemoveListner(&starts);
}

// The stage formulas with table values that would divide by 0 or leave the 64-bit range.
class OfflinePlayRewards : public OfflinePlayScene {};

TEST_F(OfflinePlayRewards, DivisorsOfZeroGiveZeroAndPowersStopAtTheRange) {
    const rewards::SoulRates none{};
    EXPECT_EQ(rewards::StageGold(12), 24);
    EXPECT_EQ(rewards::StageSoul(12, none), 12);
    SetGlobal(101035, 0, 0);  // pow / 0 reads 0: the base alone
    EXPECT_EQ(rewards::StageGold(12), 10);
    SetGlobal(101654, 0, 0);
    EXPECT_EQ(rewards::StageGold(12), 0);
    EXPECT_EQ(rewards::MonsterGold(12), 0);
    SetGlobal(101079, 0, 0);
    EXPECT_EQ(rewards::StageSoul(12, none), 5);
    SetGlobal(101653, 0, 0);
    EXPECT_EQ(rewards::StageSoul(12, none), 0);

    SetGlobal(101035, 10, 0);
    SetGlobal(101654, 1, 0);
    SetGlobal(101034, 100, 0);  // 12^100 is far past 64 bits
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // The last division is taken in double, as the stage's own gold is.
    EXPECT_EQ(rewards::StageGold(12), static_cast<int64_t>(static_cast<double>(kMax / 10 + 10)));
    SetGlobal(101434, 1000, 0);
    EXPECT_EQ(rewards::StageGold(12), kMax);
    SetGlobal(101078, 100, 0);
    SetGlobal(101079, 1, 0);
    SetGlobal(101653, 1, 0);
    EXPECT_EQ(rewards::StageSoul(12, {1.0f, 1.0f}), kMax);

    // Offline progress at such values pays the most there is, never a wrapped amount.
    Game().SetStageCur(1);
    Game().SetStageBest(50);
    ASSERT_TRUE(scene->DoOfflinePlay(28800, false));
    EXPECT_EQ(Game().GetGold(), kMax);
    EXPECT_EQ(Game().GetDropedSoul(), kMax);
}

}  // namespace
