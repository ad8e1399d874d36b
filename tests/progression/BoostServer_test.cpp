// The boosts against the devserver over real HTTP: the once-a-minute usage report (and
// a refused one carried by the next), the speed-up grant from the HUD's switch, the
// server's checks on a forged or early grant, the video path after graduation and the
// functional shop levels of the player download.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "ads/ADManagerWrapper.h"
#include "battle/UICom_HUD_AutoSkills.h"
#include "battle/UIPanel_HUD.h"
#include "core/TimeScaler.h"
#include "engine/frame/Time.h"
#include "engine/platform/Ads.h"
#include "engine/platform/Services.h"
#include "engine/ui/EventSystem.h"
#include "fixtures/Screens.h"
#include "fixtures/WeaponRoad.h"
#include "progression/AbilityData.h"
#include "quests/ContentsLockData.h"
#include "quests/MissionData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MessageBox.h"

namespace {

using ELockType = ContentsLockData::ELockType;
constexpr double kTick = 0.25;

class BoostRoad : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        ASSERT_NO_FATAL_FAILURE(LogIn());
        // A stopped clock that the test moves with the client's ticks.
        ASSERT_TRUE(Control({{"action", "weapon_clock"}, {"advance", "0"}}));
        if (!TimeScaler::Instance()) engine::SceneObject::Create("TimeScaler")->AddComponent<TimeScaler>();
    }

    static GameData& Game() { return GameData::Instance(); }
    static AbilityData& Ability() { return Game().pAbilityData(); }

    void Download() {
        std::optional<bool> player;
        client->GetPlayer([&](bool ok, bool) { player = ok; });
        ASSERT_TRUE(RunUntil([&] { return player.has_value(); }));
        ASSERT_TRUE(*player);
    }
    bool Advance(double seconds) {
        return Control({{"action", "weapon_clock"}, {"advance", std::to_string(static_cast<int>(seconds))}});
    }
    // `seconds` of slow ticks on the client and as many on the server's clock, then
    // frames until what was sent is answered.
    void Play(double seconds) {
        ASSERT_TRUE(Advance(std::ceil(seconds)));
        for (double t = 0; t < seconds - 1e-9; t += kTick) Ability().Tick_Slow(kTick);
        ASSERT_TRUE(RunUntil([&] { return client->IsAllTaskDone(); }));
        driver.RunFrames(3);
    }
    double ServerBoost(const char* name) { return ServerState()["boosts"].value(name, -1.0); }
    bool FailNext(const char* cmd) {
        return Control(
            {{"action", "fail"}, {"key", cmd}, {"mode", "game_status"}, {"status", "-9"}, {"count", "1"}});
    }
    UICom_HUD_AutoSkills* Switches() {
        auto* hud = dynamic_cast<UIPanel_HUD*>(ui->ShowPanel(EUIPanelType::HUD));
        EXPECT_NE(hud, nullptr);
        if (!hud) return nullptr;
        Game().pContentsLockData().Unlock(ELockType::_hud_gameSpeed);
        driver.RunFrames(3);
        auto* o = hud->gameObject()->Find("Right/Switches");
        return o ? o->GetComponent<UICom_HUD_AutoSkills>() : nullptr;
    }
    void Tap(const engine::Ref<engine::SceneObject>& o) {
        ASSERT_TRUE(o && o->activeInHierarchy());
        engine::ui::test::Tap(o.Get());
        driver.RunFrames(3);
    }
    UIPanel_MessageBox* Box() {
        auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox));
        return box && box->IsShow() && !box->Messages().empty() ? box : nullptr;
    }
    std::optional<bool> Grant(int32_t seconds) {
        std::optional<bool> ok;
        client->AddGameSpeedUpTime(seconds, [&](bool r) { ok = r; });
        EXPECT_TRUE(RunUntil([&] { return ok.has_value(); }));
        return ok;
    }
};

TEST_F(BoostRoad, TheMinuteReportCarriesTheTimeUsedAndARefusedOneIsCarriedNext) {
    ASSERT_TRUE(Seed({{"action", "set_boosts"}, {"auto_merge_time", "600"}, {"make_speed_up_time", "600"}}));
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_DOUBLE_EQ(Ability().GetAutoMergeRemainTime(), 600);

    // Auto merge alone for a minute: the server takes what was used.
    Ability().SetIsAutoMerge(true);
    ASSERT_NO_FATAL_FAILURE(Play(60.25));
    EXPECT_NEAR(Ability().GetAutoMergeRemainTime(), 539.75, 1e-6);
    EXPECT_NEAR(ServerBoost("auto_merge_time"), 539.75, 1e-3);
    EXPECT_DOUBLE_EQ(ServerBoost("make_speed_up_time"), 600);
    EXPECT_DOUBLE_EQ(Ability().GetAutoMergeSyncTime(), Ability().GetAutoMergeRemainTime());

    // The next report is refused: the minute after carries both.
    ASSERT_TRUE(FailNext("/add_auto_merge_time"));
    ASSERT_NO_FATAL_FAILURE(Play(60.25));
    EXPECT_NEAR(ServerBoost("auto_merge_time"), 539.75, 1e-3) << "refused";
    EXPECT_LT(Ability().GetAutoMergeSyncTime() - Ability().GetAutoMergeRemainTime(), 61);
    EXPECT_GT(Ability().GetAutoMergeSyncTime() - Ability().GetAutoMergeRemainTime(), 59);
    ASSERT_NO_FATAL_FAILURE(Play(60.25));
    EXPECT_NEAR(ServerBoost("auto_merge_time"), Ability().GetAutoMergeRemainTime(), kTick);

    // Both used in one minute; a long tick then uses neither.
    Ability().SetIsMakeSpeed2X(true);
    ASSERT_NO_FATAL_FAILURE(Play(60.25));
    EXPECT_NEAR(ServerBoost("auto_merge_time"), Ability().GetAutoMergeRemainTime(), kTick);
    EXPECT_NEAR(ServerBoost("make_speed_up_time"), Ability().GetMakeSpeed2XRemainTime(), kTick);
    EXPECT_LT(Ability().GetMakeSpeed2XRemainTime(), 541);
    const double merge = Ability().GetAutoMergeRemainTime();
    Ability().SetGameSpeedUpRemainTime(20);
    Ability().Tick_Slow(5);
    EXPECT_DOUBLE_EQ(Ability().GetAutoMergeRemainTime(), merge);
    EXPECT_DOUBLE_EQ(Ability().GetGameSpeedUpRemainTime(), 15);
}

TEST_F(BoostRoad, TheHudSwitchAsksTheFreeGrantWhileItsGuideMissionIsOpen) {
    ASSERT_NO_FATAL_FAILURE(Download());
    const auto mission = Game().pMissionData().GetItem(MissionData::EQuestType::Speed_Bt_Use);
    ASSERT_TRUE(mission && !mission->pIsComplete() && !Game().pMissionData().pIsGraduation());
    ASSERT_DOUBLE_EQ(Ability().GetGameSpeedUpRemainTime(), 0);
    UICom_HUD_AutoSkills* switches = Switches();
    ASSERT_NE(switches, nullptr);

    ASSERT_NO_FATAL_FAILURE(Tap(switches->_gbjSpeedUp_Off));
    ASSERT_TRUE(RunUntil([&] { return Ability().GetIsGameSpeedUp(); }));
    EXPECT_DOUBLE_EQ(Ability().GetGameSpeedUpRemainTime(), 1800) << "global value 101422";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2.0f) << "101421's second value";
    EXPECT_NEAR(ServerBoost("remain_game_speed_up_time"), 1800, 1);

    // Forged or early grants are refused and change nothing.
    EXPECT_EQ(Grant(99999), std::optional<bool>(false));
    EXPECT_EQ(Grant(1800), std::optional<bool>(false)) << "time remains";
    EXPECT_NEAR(ServerBoost("remain_game_speed_up_time"), 1800, 1);

    // Off with 100 s left: the time runs on both sides, and a new login brings it back.
    Ability().SetGameSpeedUpRemainTime(100);
    ASSERT_TRUE(Seed({{"action", "set_boosts"}, {"remain_game_speed_up_time", "100"}}));
    ASSERT_NO_FATAL_FAILURE(Tap(switches->_gbjSpeedUp_On));
    EXPECT_FALSE(Ability().GetIsGameSpeedUp());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    ASSERT_NO_FATAL_FAILURE(Play(40));
    EXPECT_NEAR(Ability().GetGameSpeedUpRemainTime(), 60, 1e-6);
    ASSERT_NO_FATAL_FAILURE(LogIn());
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_NEAR(Ability().GetGameSpeedUpRemainTime(), 60, 1);

    // Switched on again within the time: no grant.
    ASSERT_NO_FATAL_FAILURE(Tap(switches->_gbjSpeedUp_Off));
    EXPECT_TRUE(Ability().GetIsGameSpeedUp());
    EXPECT_NEAR(ServerBoost("remain_game_speed_up_time"), 60, 1);
}

TEST_F(BoostRoad, AfterGraduationTheGrantTakesARewardedVideo) {
    ASSERT_NO_FATAL_FAILURE(Download());
    Game().pMissionData().pIsGraduation(true);
    ADManagerWrapper* ads = engine::SceneObject::Create("ADManager")->AddComponent<ADManagerWrapper>();
    UICom_HUD_AutoSkills* switches = Switches();
    ASSERT_NE(switches, nullptr);

    // No network has a video: the box says so and nothing is asked.
    ASSERT_NO_FATAL_FAILURE(Tap(switches->_gbjSpeedUp_Off));
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->Messages().front()._msg, TableManager::GetString(99101383));
    ASSERT_NO_FATAL_FAILURE(Tap(Box()->_btnOK));
    driver.RunFor(1.0, 0.05f);
    EXPECT_FALSE(Ability().GetIsGameSpeedUp());
    EXPECT_NEAR(ServerBoost("remain_game_speed_up_time"), 0, 1e-9);

    // A loaded video, watched to the end: the grant.
    ADManagerWrapper::SetUpChannelConfig({{"aos_ad_1", "admob"}});
    engine::services::Ads::Load("admob", engine::services::AdKind::Rewarded, {});
    driver.RunFrames(2);
    ASSERT_TRUE(ads->IsReady());
    ASSERT_NO_FATAL_FAILURE(Tap(switches->_gbjSpeedUp_Off));
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->Messages().front()._msg, TableManager::GetString(99101382));
    ASSERT_NO_FATAL_FAILURE(Tap(Box()->_btnConfirm));
    ASSERT_TRUE(RunUntil([&] { return Ability().GetIsGameSpeedUp(); }));
    EXPECT_NEAR(ServerBoost("remain_game_speed_up_time"), 1800, 1);

    // Once it ran out, a grant asked for without a watched video is refused.
    ASSERT_TRUE(Seed({{"action", "set_boosts"}, {"remain_game_speed_up_time", "0"}}));
    EXPECT_EQ(Grant(1800), std::optional<bool>(false)) << "the network reported no view for it";
    EXPECT_NEAR(ServerBoost("remain_game_speed_up_time"), 0, 1);
}

TEST_F(BoostRoad, ShopLevelsComeWithEveryDownloadWithoutAddingUp) {
    EXPECT_FALSE(Seed({{"action", "set_shop_level"}, {"key", "5"}, {"level", "51"}})) << "past _max_lv";
    EXPECT_FALSE(Seed({{"action", "set_shop_level"}, {"key", "99"}, {"level", "1"}}));
    ASSERT_TRUE(Seed({{"action", "set_shop_level"}, {"key", "5"}, {"level", "3"}}));
    for (int login = 0; login < 2; ++login) {
        SCOPED_TRACE(login);
        ASSERT_NO_FATAL_FAILURE(Download());
        EXPECT_NEAR(Ability().GetGoldGetRate(), 0.03f, 1e-6);
        EXPECT_EQ(Ability().GetShopItemLevel(5), 3);
    }
    const auto levels = ServerState()["shop_functionality_level"];
    ASSERT_EQ(levels.size(), 1u) << levels.dump();
    EXPECT_EQ(levels[0].value("data_table_id", 0), 5);
    EXPECT_EQ(levels[0].value("current_level", 0), 3);
}

}  // namespace
