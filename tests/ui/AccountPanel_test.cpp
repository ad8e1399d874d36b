// The account screen on its own: its lines, the account-level reward line with its three
// states, the name change's hand-over to the name popup and the renaming of the cached
// rankings. The server side of the claims and the change is in tests/net.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "PanelFixture.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/platform/Device.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/BuiltTexts.h"
#include "modes/mine/MineData.h"
#include "pvp/PVPData.h"
#include "stage/UICom_StageRanking.h"
#include "stage/UICom_StageRanking_Item.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_102_normal_weapon.h"
#include "tables/_113_account_lever.h"
#include "ui/UIPanel_Account.h"
#include "ui/UIPanel_NameInput.h"

namespace {

using engine::SceneObject;
using panels_test::PanelTest;
namespace tap = engine::ui::test;

// SetUp loads texts, languages and tables before it writes the player's values, because the
// account level is worked out from a table value. Tests change those values through Game or
// SetBest and then call Open, which returns the panel after its first frames. Between two openings
// they hide it, so each opening draws the lines afresh.
class AccountScreen : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        testing_support::LoadBuiltTexts();
        TableManager::SetLanguage(ELanguage::English);
        engine::Device::SetLanguage(engine::SystemLanguage::English);
        testing_support::LoadBuiltTable<_101_global_value_Loader>();
        testing_support::LoadBuiltTable<_102_normal_weapon_Loader>();
        testing_support::LoadBuiltTable<_113_account_lever_Loader>();
        PreloadSounds();
        Manager();
        GameData& game = Game();
        game.SetPlayerName("Hero");
        SetBest(1234);
        game.SetRebirthCount(3);
        game.SetTotalSoul(123456);
        game.pMineData().pBestDamage(9876543);
        game.pFirstLogin({2025, 3, 4, 10, 20, 30});
        // Two days and a good hour. The screen shows "2d", so the part of a day is dropped.
        game.pPlayTime(2 * 86400 + 5000.7);
        game.pNextBestStageRewardID(1);
    }

    static GameData& Game() { return GameData::Instance(); }
    // Sets the best and the current stage together and then refreshes the account level, so that
    // the level fits the new stage: 1234 gives 124.
    static void SetBest(int32_t stage) {
        Game().SetStageBest(stage);
        Game().SetStageCur(stage);
        Game().RefreshAccountLevel();
    }

    UIPanel_Account* Open() {
        auto* panel = dynamic_cast<UIPanel_Account*>(Manager().ShowPanel(EUIPanelType::Account));
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_NE(panel, nullptr);
        driver.RunFrames(2);
        return panel;
    }
    // A failed ASSERT here leaves just this helper and the calling test goes on, so callers still
    // check the result of the tap themselves.
    void Tap(SceneObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->name();
        tap::Tap(o);
        driver.RunFrames(3);
    }
    // Which of the reward line's three states is up: 0 claim, 1 not yet, 2 all claimed.
    static std::vector<int> RewardStates(const UIPanel_Account* panel) {
        // Collects all states that are up instead of stopping at the first. Comparing with a list
        // of one then also fails when two are shown at once or none is.
        std::vector<int> shown;
        for (int i = 0; i < 3; ++i)
            if (panel->_btnRewards[static_cast<size_t>(i)]->activeSelf()) shown.push_back(i);
        return shown;
    }
    // Gives "none" for a null image or an empty one, so a failed comparison prints a readable name
    // instead of crashing the test.
    static std::string SpriteOf(const engine::Image* image) {
        return image && image->sprite() ? image->sprite()->name : "none";
    }
};

TEST_F(AccountScreen, ShowsTheAccountLines) {
    UIPanel_Account* panel = Open();
    EXPECT_EQ(panel->_textUserName->text(), "Hero");
    // With ten stages a level, 1234 / 10 is 123 in whole numbers, plus one makes level 124. The
    // next level then starts at 124 * 10 = 1240, the number on the line below.
    EXPECT_EQ(panel->_textUserLevel->text(), "[Lv. 124]");
    EXPECT_EQ(panel->_textNextState->text(), "Next level: 1240");  // ten stages a level
    EXPECT_EQ(panel->_textCreateDate->text(), "Created 03/04/2025 (2 d ago)");
    EXPECT_EQ(panel->_textPlayTime->text(), "2d");
    EXPECT_EQ(panel->_textBestStage->text(), "1,234");
    EXPECT_EQ(panel->_textRebirthCount->text(), "Rebirths: 3");
    EXPECT_EQ(panel->_textSoulTotal->text(), "123a");
    // The number is cut, not rounded: 9876543 is 9.876 million and shows as 9.87, where rounding
    // would give 9.88.
    EXPECT_EQ(panel->_textMineBestDamage->text(), "9.87b");
    // Best stage 1234 is tier 1 (1000 to 1999); the picture takes its own size.
    EXPECT_EQ(SpriteOf(panel->_imgTier.Get()), "StageTier_1");
    EXPECT_EQ(panel->_imgTier->rectTransform()->sizeDelta(), (engine::Vec2{72, 72}));

    // A Korean device writes the date year first.
    panel->Hide(true);
    engine::Device::SetLanguage(engine::SystemLanguage::Korean);
    panel = Open();
    // Only the order of the date follows the device. The words stay English because they follow
    // the language set on TableManager, which has not changed.
    EXPECT_EQ(panel->_textCreateDate->text(), "Created 2025-03-04 (2 d ago)");
}

TEST_F(AccountScreen, FollowsPlayTimeEveryFrameAndTheBestStageWhenItMoves) {
    UIPanel_Account* panel = Open();
    Game().pPlayTime(3 * 86400);
    // The panel stays open and is told nothing; a single frame has to be enough for it to pick up
    // the new value.
    driver.RunFrame();
    EXPECT_EQ(panel->_textPlayTime->text(), "3d");

    // A new best stage redraws the number, the ranking tab and the tier.
    Game().SetStageBest(5000);
    driver.RunFrame();
    EXPECT_EQ(panel->_textBestStage->text(), "5,000");
    EXPECT_EQ(SpriteOf(panel->_imgTier.Get()), "StageTier_5");
    EXPECT_EQ(panel->_imgTier->rectTransform()->sizeDelta(), (engine::Vec2{96, 96}));
}

// A reward can be claimed once the account level reaches its id. Best stage 5 is level 1, enough
// for reward 1 but not for reward 2, while stage 10 is level 2 and opens it. Ids past the last
// one, 101 as well as 250, show everything as claimed and keep the title of reward 100.
TEST_F(AccountScreen, TheRewardLineShowsTheNextRewardInOneOfThreeStates) {
    struct Case {
        int32_t nextId;
        int32_t best;
        int state;
        const char* title;
        const char* name;
    };
    // Rows 1 (1000 obsidian), 2 (20 gems), 3 (a weapon); the last id is 100.
    const Case cases[] = {
        {1, 5, 0, "Player 1", "X 1000"}, {2, 5, 1, "Player 2", "X 20"},    {2, 10, 0, "Player 2", "X 20"},
        {3, 25, 0, "Player 3", ""},      {101, 5000, 2, "Player 100", ""}, {250, 5000, 2, "Player 100", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nextId);
        Game().pNextBestStageRewardID(c.nextId);
        SetBest(c.best);
        UIPanel_Account* panel = Open();
        EXPECT_EQ(RewardStates(panel), std::vector<int>{c.state});
        EXPECT_EQ(panel->_textRewardTitle->text(), c.title);
        // An empty name marks a row whose name is not compared here. The weapon's name comes from
        // the text table and is checked in the next test.
        if (*c.name) {
            EXPECT_EQ(panel->_textRewardName->text(), c.name);
        }
        panel->Hide(true);
    }
}

TEST_F(AccountScreen, TheRewardIconAndNameFollowTheTitlesText) {
    // Guards the premise of the test: row 3 must still grant a weapon, or the name and the gaps
    // expected below would be those of another kind of reward.
    const auto* weaponRow = _113_account_lever::GetItem(3);
    ASSERT_NE(weaponRow, nullptr);
    ASSERT_NE(weaponRow->_weapon, 0);
    const auto* weapon = _102_normal_weapon::GetItem(weaponRow->_weapon);
    ASSERT_NE(weapon, nullptr);

    Game().pNextBestStageRewardID(3);
    UIPanel_Account* panel = Open();
    auto* title = panel->_textRewardTitle.Get();
    auto* icon = panel->_imgRewardIcon->rectTransform();
    auto* name = panel->_textRewardName->rectTransform();
    // Read once and used for both rewards, so the title itself must stay where it is while icon
    // and name move with the width of its text.
    const engine::Vec2 at = title->rectTransform()->anchoredPosition();
    EXPECT_EQ(panel->_textRewardName->text(), "[" + TableManager::GetString(weapon->_name) + "]");
    EXPECT_EQ(icon->sizeDelta(), (engine::Vec2{30, 30}));
    // The row is laid out from left to right: the icon starts 19 past the end of the title's text,
    // and the name sits 30 - 9 = 21 to the right of the icon's position.
    EXPECT_FLOAT_EQ(icon->anchoredPosition().x, at.x + title->preferredWidth() + 19);
    EXPECT_FLOAT_EQ(icon->anchoredPosition().y, at.y);
    EXPECT_FLOAT_EQ(name->anchoredPosition().x, icon->anchoredPosition().x + 30 - 9);
    panel->Hide(true);

    // Obsidian: its own picture at its native size, the gaps a little smaller.
    Game().pNextBestStageRewardID(1);
    panel = Open();
    EXPECT_EQ(SpriteOf(panel->_imgRewardIcon.Get()), "Goods_Obsidian");
    // title, icon and name still point to what the first opening returned, so this part relies on
    // the panel being the same object after it was hidden and opened again.
    const float width = icon->sizeDelta().x;
    EXPECT_EQ(width, panel->_sprObsidian->size.x);
    EXPECT_FLOAT_EQ(icon->anchoredPosition().x, at.x + title->preferredWidth() + 13);
    EXPECT_FLOAT_EQ(name->anchoredPosition().x, icon->anchoredPosition().x + width - 2);
}

TEST_F(AccountScreen, AMissingRewardRowIsLoggedAndTheLineKeepsWhatItShowed) {
    UIPanel_Account* panel = Open();
    // The first opening, with its row present, provides the content that the line must keep when
    // the lookup fails later.
    const std::string title = panel->_textRewardTitle->text();
    const std::vector<int> states = RewardStates(panel);
    panel->Hide(true);
    // 77 is below the last id of 100, so this is not the case where all is claimed: the row is
    // looked up and not found.
    Game().pNextBestStageRewardID(77);
    // A table of other rows (an empty one would be read again from its file).
    _113_account_lever::Clear();
    _113_account_lever::Values other{};
    other._key = 1;
    ASSERT_TRUE(_113_account_lever::Add(other));
    panel = Open();
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "_113_account_lever not found (key = 77"));
    EXPECT_EQ(panel->_textRewardTitle->text(), title);
    EXPECT_EQ(RewardStates(panel), states);
}

TEST_F(AccountScreen, NoStagesPerLevelValueDividesByNothing) {
    // Zero would divide by zero and a negative value would give a negative level. In both cases
    // the panel and the ranking rows fall back to level 1.
    for (int64_t perLevel : {int64_t{0}, int64_t{-1}}) {
        SCOPED_TRACE(perLevel);
        _101_global_value::GetItem(UIPanel_Account::kStagesPerLevelKey)->_value1 = perLevel;
        SetBest(1234);
        UIPanel_Account* panel = Open();
        EXPECT_EQ(panel->_textUserLevel->text(), "[Lv. 1]");
        EXPECT_EQ(UICom_StageRanking_Item::AccountLevelOf(1234), 1);
        panel->Hide(true);
    }
    // And without the row at all.
    _101_global_value::Clear();
    // Another row is added because an empty table would be read from its file again and bring the
    // stages-per-level row back.
    _101_global_value::Values other{};
    other._key = UIPanel_Account::kLastRewardKey;
    other._value1 = 100;
    ASSERT_TRUE(_101_global_value::Add(other));
    EXPECT_EQ(UICom_StageRanking_Item::AccountLevelOf(1234), 1);
    UIPanel_Account* panel = Open();
    // Without a stage count per level there is no next stage to name, so the line shows 0.
    EXPECT_EQ(panel->_textNextState->text(), "Next level: 0");
}

TEST_F(AccountScreen, TheChangeButtonOpensTheNamePopupForAChangeAndCancelLeavesAllAsItWas) {
    UIPanel_Account* panel = Open();
    // The button is found by its path and tapped, which covers its wiring in the template as well
    // as the handler behind it.
    Tap(panel->gameObject()->Find("Container/Viewport/Content/BtnChangeName"));
    auto* popup = Panel<UIPanel_NameInput>(EUIPanelType::NameInput);
    ASSERT_TRUE(popup->IsShow());
    EXPECT_EQ(popup->_type, UIPanel_NameInput::EType::Change);
    EXPECT_EQ(popup->_inputField->text(), "Hero");
    driver.RunFor(0.5);
    Tap(popup->_gbjBtnCancel.Get());
    EXPECT_FALSE(popup->IsShow());
    EXPECT_TRUE(panel->IsShow());
    EXPECT_EQ(Game().GetPlayerName(), "Hero");
}

TEST_F(AccountScreen, TheCloseButtonAndTheBackKeyCloseIt) {
    UIPanel_Account* panel = Open();
    Tap(panel->gameObject()->Find("Container/BtnClose"));
    EXPECT_FALSE(panel->IsShow());
    // Opened again because each way of closing needs a panel that is up. HideByBackButton returns
    // true when it had something to close.
    panel = Open();
    EXPECT_TRUE(Manager().HideByBackButton());
    EXPECT_FALSE(panel->IsShow());
}

TEST_F(AccountScreen, ARenameTouchesOnlyTheFirstRowOfEachCachedRanking) {
    GameData& game = Game();
    // All three rows carry the old name, so the only thing that can tell them apart after the
    // rename is their position.
    nlohmann::json rows = nlohmann::json::array();
    for (int rank = 1; rank <= 3; ++rank)
        rows.push_back({{"ranking", rank}, {"player_name", "Hero"}, {"total_soul", 1}, {"best_stage", 9}});
    game.Init_StageRanking(rows, 3, 1);
    auto& mine = game.pMineData().pRankingInfos();
    mine.assign(3, MineRankingInfo{});
    // The first mine row belongs to someone else. The rename must look for the first row with the
    // old name, here index 1, and not simply take index 0.
    mine[0]._userName = "Other";
    mine[1]._userName = mine[2]._userName = "Hero";
    auto& league = game.pPVPData().pNorInfo()._rankRecords;
    // The league row matches the old name, but the league data has not been marked as received.
    // That flag alone decides that the row stays "Hero" below.
    league = std::vector<PVPData::RankRecord>{{"Hero", "", 0, 0, 0}};

    // Static, so the rename works on the cached lists without a panel being open.
    UIPanel_Account::RenameInRankings("Hero", "Newbie");
    std::vector<std::string> stage;
    for (const auto& row : *game.pStageRanking()) stage.push_back(row._userName);
    EXPECT_EQ(stage, (std::vector<std::string>{"Newbie", "Hero", "Hero"}));
    EXPECT_EQ(mine[1]._userName, "Newbie");
    EXPECT_EQ(mine[2]._userName, "Hero");
    // The league's list is only touched once the league data came in.
    ASSERT_FALSE(game.pPVPData().pIsRecvData());
    EXPECT_EQ((*league)[0]._name, "Hero");
}

}  // namespace
