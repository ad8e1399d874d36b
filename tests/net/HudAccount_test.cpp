// The HUD's account button against the devserver over real HTTP: a press fetches the
// stage ranking and opens the account screen once it may be shown; a refused fetch
// leaves the screen shut; early in the server day the cache is shown without asking.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battle/UIPanel_HUD.h"
#include "core/SoundManager.h"
#include "engine/platform/Device.h"
#include "engine/ui/EventSystem.h"
#include "fixtures/WeaponRoad.h"
#include "quests/ContentsLockData.h"
#include "state/GameData.h"
#include "tables/TableEnumData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"

namespace {

using ELockType = ContentsLockData::ELockType;

class HudAccountRoad : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "320"}, {"best", "320"}, {"accum", "320"}}));
    }

    static GameData& Game() { return GameData::Instance(); }

    bool ServerDay(int64_t remain) {
        return Control({{"action", "server_day"}, {"remain", std::to_string(remain)}});
    }
    bool FailNext(const char* cmd, int status) {
        return Control({{"action", "fail"},
                        {"key", cmd},
                        {"mode", "game_status"},
                        {"status", std::to_string(status)},
                        {"count", "1"}});
    }
    void Download() {
        std::optional<bool> player;
        client->GetPlayer([&](bool ok, bool) { player = ok; });
        ASSERT_TRUE(RunUntil([&] { return player.has_value(); }));
        ASSERT_TRUE(*player);
    }
    // The HUD up with its account button open, as the game shows it.
    engine::SceneObject* AccountButton() {
        auto* hud = dynamic_cast<UIPanel_HUD*>(ui->ShowPanel(EUIPanelType::HUD));
        EXPECT_NE(hud, nullptr);
        if (!hud) return nullptr;
        Game().pContentsLockData().Unlock(ELockType::_hud_account);
        driver.RunFrames(3);
        return hud->_gbjBtnAccount.Get();
    }
    void Press(engine::SceneObject* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy());
        engine::ui::test::Tap(button);
        driver.RunFrames(2);
    }
    bool AccountShown() {
        UIPanel_Base* panel = ui->FindPanel(EUIPanelType::Account);
        return panel && panel->IsShow();
    }
};

TEST_F(HudAccountRoad, APressFetchesTheRankingThenOpensTheAccountScreen) {
    ASSERT_TRUE(ServerDay(50000));
    ASSERT_NO_FATAL_FAILURE(Download());
    engine::SceneObject* button = AccountButton();

    // Refused: an error box, no screen, nothing cached.
    ASSERT_TRUE(FailNext("/get_stage_ranking", -7));
    ASSERT_NO_FATAL_FAILURE(Press(button));
    ASSERT_TRUE(RunUntil([&] { return !roadUI.boxes.empty(); }));
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{"ERROR CODE : -7"});
    driver.RunFrames(3);
    EXPECT_FALSE(AccountShown());
    EXPECT_FALSE(Game().pStageRanking().has_value());

    // Answered: the ranking is cached and the screen opens on it.
    ASSERT_NO_FATAL_FAILURE(Press(button));
    ASSERT_TRUE(RunUntil([&] { return AccountShown(); }));
    ASSERT_TRUE(Game().pStageRanking().has_value());
    EXPECT_FALSE(Game().pStageRanking()->empty());
    EXPECT_EQ(Game().pRecvedStageRankingTime(), 50000);
    EXPECT_GE(Game().pStageMyRanking(), 1);
    EXPECT_EQ(roadUI.boxes.size(), 1u);
}

TEST_F(HudAccountRoad, EarlyInTheServerDayTheScreenOpensWithoutAsking) {
    ASSERT_TRUE(ServerDay(82201));
    ASSERT_NO_FATAL_FAILURE(Download());
    engine::SceneObject* button = AccountButton();
    // Armed to show that no request goes out: a fetch would be refused.
    ASSERT_TRUE(FailNext("/get_stage_ranking", -7));
    ASSERT_NO_FATAL_FAILURE(Press(button));
    ASSERT_TRUE(RunUntil([&] { return AccountShown(); }));
    EXPECT_TRUE(roadUI.boxes.empty());
    EXPECT_FALSE(Game().pStageRanking().has_value());

    // Later in the day the same press asks, and the armed refusal shows.
    ui->FindPanel(EUIPanelType::Account)->Hide(true);
    driver.RunFrames(2);
    ASSERT_TRUE(ServerDay(40000));
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NO_FATAL_FAILURE(Press(button));
    ASSERT_TRUE(RunUntil([&] { return !roadUI.boxes.empty(); }));
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{"ERROR CODE : -7"});
    EXPECT_FALSE(AccountShown());
}

}  // namespace
