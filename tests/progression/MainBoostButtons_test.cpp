// The main screen's auto merge and make x2 buttons against the devserver over real HTTP,
// through taps: switching with time left, the laboratory offer without auto merge time,
// the free make x2 grant while its guide mission is open, and a forged grant refused.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/ui/EventSystem.h"
#include "fixtures/WeaponRoad.h"
#include "progression/AbilityData.h"
#include "progression/UICom_Main_AutoSkills.h"
#include "quests/MissionData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "ui/UIPanel_MessageBox.h"

namespace {

// The step Play hands to the abilities. A quarter second is exact in binary, so the steps add up
// without rounding: 65 s are 260 ticks.
constexpr double kTick = 0.25;

// The server's clock is held from SetUp on, so boost time passes on both sides only when a test
// calls Play.
class MainBoostRoad : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_TRUE(Control({{"action", "weapon_clock"}, {"advance", "0"}}));
    }
    static GameData& Game() { return GameData::Instance(); }
    static AbilityData& Ability() { return Game().pAbilityData(); }
    // The server's clock moves first and the client ticks afterwards, so a report sent along the
    // way never claims more time than the server has seen pass. Rounding up to whole seconds keeps
    // that true for fractions.
    void Play(double seconds) {
        ASSERT_TRUE(Control(
            {{"action", "weapon_clock"}, {"advance", std::to_string(static_cast<int>(std::ceil(seconds)))}}));
        // The small margin keeps a rounding error in the sum from adding one tick too many.
        for (double t = 0; t < seconds - 1e-9; t += kTick) Ability().Tick_Slow(kTick);
        Settle();
    }
    // The default of -1 keeps a missing field apart from a boost that has run out at 0.
    double ServerBoost(const char* name) { return ServerState()["boosts"].value(name, -1.0); }
    UICom_Main_AutoSkills* Buttons() {
        UIPanel_Base* main = ui->ShowPanel(EUIPanelType::Main);
        EXPECT_NE(main, nullptr);
        if (!main) return nullptr;
        // Both buttons are switched on by hand, so the tests can tap them whatever the account has
        // opened so far.
        for (const char* b : {"BtnAuto", "BtnSpeed2X"})
            if (auto* o = main->gameObject()->Find(b)) o->SetActive(true);
        driver.RunFrames(2);
        return main->gameObject()->GetComponent<UICom_Main_AutoSkills>();
    }
    void TapButton(const char* name) {
        auto* main = ui->FindPanel(EUIPanelType::Main);
        ASSERT_NE(main, nullptr);
        Press(main->gameObject()->Find(name));
    }
    // Gives null unless the box exists, is showing and holds a message. A test can therefore check
    // for no box by comparing with null, even if the panel is still around but hidden.
    UIPanel_MessageBox* Box() {
        auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox));
        return box && box->IsShow() && !box->Messages().empty() ? box : nullptr;
    }
};

TEST_F(MainBoostRoad, AutoMergeSwitchesWithTimeAndOffersTheLaboratoryWithout) {
    ASSERT_TRUE(Seed({{"action", "set_boosts"}, {"auto_merge_time", "600"}}));
    ASSERT_NO_FATAL_FAILURE(DownloadPlayer());
    UICom_Main_AutoSkills* buttons = Buttons();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->_auto_remainTime->text(), "10:00");
    ASSERT_NO_FATAL_FAILURE(TapButton("BtnAuto"));
    EXPECT_TRUE(Ability().GetIsAutoMerge());
    EXPECT_TRUE(buttons->_auto_On->activeSelf());
    EXPECT_FALSE(buttons->_auto_Off->activeSelf());

    // 65 s on the driver's clock: the minute's report reached the server.
    ASSERT_NO_FATAL_FAILURE(Play(65));
    // The client reports once a minute, so after 65 s the server has been told of at least about
    // 60 s and at most all 65. The bounds allow for either.
    const double used = 600 - ServerBoost("auto_merge_time");
    EXPECT_GT(used, 59);
    EXPECT_LT(used, 66);
    // The label follows the client's own time, which has used all 65 s: 600 - 65 = 535 s, or 8
    // minutes 55.
    EXPECT_EQ(buttons->_auto_remainTime->text(), "08:55");
    ASSERT_NO_FATAL_FAILURE(TapButton("BtnAuto"));
    EXPECT_FALSE(Ability().GetIsAutoMerge()) << "a second press switches it off, the time stays";
    EXPECT_NEAR(Ability().GetAutoMergeRemainTime(), 535, 1);

    // No time left: a box offers the laboratory shop instead of switching on.
    Ability().SetAutoMergeRemainTime(0);
    // The label is redrawn by the running frames, so they come before its text is read.
    driver.RunFrames(2);
    EXPECT_EQ(buttons->_auto_remainTime->text(), "");
    ASSERT_NO_FATAL_FAILURE(TapButton("BtnAuto"));
    EXPECT_FALSE(Ability().GetIsAutoMerge());
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->Messages().front()._msg, TableManager::GetString(99101479));
}

TEST_F(MainBoostRoad, MakeX2WithoutTimeAsksTheFreeGrantWhileItsGuideMissionIsOpen) {
    ASSERT_TRUE(Seed({{"action", "set_boosts"}, {"make_speed_up_time", "0"}}));
    ASSERT_NO_FATAL_FAILURE(DownloadPlayer());
    const auto mission = Game().pMissionData().GetItem(MissionData::EQuestType::Production_Speed_Bt);
    // The free grant depends on this mission being open and the missions not being finished as a
    // whole. Checking it first keeps a changed start account from looking like a broken button.
    ASSERT_TRUE(mission && !mission->pIsComplete() && !Game().pMissionData().pIsGraduation());
    UICom_Main_AutoSkills* buttons = Buttons();
    ASSERT_NE(buttons, nullptr);

    ASSERT_NO_FATAL_FAILURE(TapButton("BtnSpeed2X"));
    // The switch goes on only once the server has answered, so the test waits for the state and
    // not for a fixed number of frames.
    ASSERT_TRUE(RunUntil([&] { return Ability().GetIsMakeSpeed2X(); }));
    EXPECT_EQ(Box(), nullptr) << "no box and no video";
    EXPECT_DOUBLE_EQ(Ability().GetMakeSpeed2XRemainTime(), 1800) << "global value 101423";
    // Had the synced time stayed at 0, the next report would work out the time used from a wrong
    // base.
    EXPECT_DOUBLE_EQ(Ability().GetMakeSpeed2XSyncTime(), 1800) << "not time used in the next report";
    EXPECT_NEAR(ServerBoost("make_speed_up_time"), 1800, 1);
    driver.RunFrames(2);
    EXPECT_TRUE(buttons->_speed2X_On->activeSelf());
    EXPECT_EQ(buttons->_speed2X_remainTime->text(), "30:00");

    // With time left the button only switches; a forged grant is refused.
    ASSERT_NO_FATAL_FAILURE(TapButton("BtnSpeed2X"));
    EXPECT_FALSE(Ability().GetIsMakeSpeed2X());
    std::optional<bool> forged;
    // Goes straight to the client's request and past the button. The server has to refuse the
    // amount itself and leave its 1800 s as they are.
    client->AddMakeSpeedUpTime(
        99999, [&](bool ok) { forged = ok; }, false);
    ASSERT_TRUE(RunUntil([&] { return forged.has_value(); }));
    EXPECT_FALSE(*forged);
    EXPECT_NEAR(ServerBoost("make_speed_up_time"), 1800, 1);
}

}  // namespace
