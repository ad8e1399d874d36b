// The stage ranking's screens, driven through the account screen that hosts the tab:
// the rows and the player's own line from the cache, the take button against the
// server day's clock, the reward table and the result popup. Claims against the
// devserver are in tests/net/AccountPanel_test.cpp.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "core/SoundManager.h"
#include "engine/frame/Time.h"
#include "engine/platform/Device.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/BuiltTexts.h"
#include "stage/UICom_Popup_StageRankingReward_Result.h"
#include "stage/UICom_StageRanking.h"
#include "stage/UICom_StageRankingReward_Item.h"
#include "stage/UICom_StageRanking_Item.h"
#include "stage/UIPanel_StageRankingReward.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_113_account_lever.h"
#include "ui/PanelFixture.h"
#include "ui/UIPanel_Account.h"

namespace {

using engine::SceneObject;
using Json = nlohmann::json;
namespace tap = engine::ui::test;

// One ranking row as a test states it; Cache fills in the soul total, 1000 for each row.
struct Ranked {
    int32_t rank;
    std::string name;
    int32_t stage;
};

// The tests write GameData directly, run a frame or reopen the panel, and then read the widgets'
// own members. No reply from a server takes part, so the flags a reply would set are set by hand
// in SetUp.
class StageRankingScreens : public panels_test::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        testing_support::LoadBuiltTexts();
        TableManager::SetLanguage(ELanguage::English);
        testing_support::LoadBuiltTable<_101_global_value_Loader>();
        testing_support::LoadBuiltTable<_113_account_lever_Loader>();
        PreloadSounds();
        Manager();
        GameData& game = Game();
        // The caches below use this same name for the player's own row, and the same stage 1234 in
        // it. Change one without the other and the merge of his own progress would move or add
        // rows the tests do not expect.
        game.SetPlayerName("Hero");
        game.SetStageBest(1234);
        game.SetStageCur(1234);
        game.RefreshAccountLevel();
        // These three values together switch the take button on: well over 600 seconds left, the
        // answer about the reward received, and the reward not yet taken. A test that wants the
        // button off has to change one of them.
        game.pRemainTimeOfToday(50000);
        game.pIsRecvTakenRankingReward(true);
        game.pIsTakenStageRankingReward(false);
    }

    static GameData& Game() { return GameData::Instance(); }
    // The cache as a download leaves it.
    static void Cache(const std::vector<Ranked>& rows, int32_t lastRanking, int32_t myRanking) {
        Json list = Json::array();
        for (const Ranked& r : rows)
            list.push_back({{"ranking", r.rank},
                            {"player_name", r.name},
                            {"total_soul", 1000},
                            {"best_stage", r.stage}});
        // Besides the rows this takes the rank of the last player in the whole ranking, which the
        // percentages are divided by, and the player's own rank. A lastRanking of 0 stands for a
        // reply without one.
        Game().Init_StageRanking(list, lastRanking, myRanking);
    }

    // A non-fatal check is used because a fatal gtest assertion cannot appear in a function that
    // returns a value. If the panel is missing the failure is recorded and the caller gets null.
    UICom_StageRanking* Open() {
        auto* panel = dynamic_cast<UIPanel_Account*>(Manager().ShowPanel(EUIPanelType::Account));
        EXPECT_NE(panel, nullptr);
        driver.RunFrames(2);
        return panel ? panel->_stageRanking.Get() : nullptr;
    }
    void Close() {
        Manager().HidePanel(EUIPanelType::Account, true);
        driver.RunFrame();
    }
    // Collects the visible rows in child order, which is the order on screen that the tests index
    // by. Inactive children are skipped because the tab keeps spare rows hidden under the same
    // parent after a longer list.
    static std::vector<UICom_StageRanking_Item*> Rows(UICom_StageRanking* tab) {
        std::vector<UICom_StageRanking_Item*> shown;
        SceneObject* parent = tab->_itemsParent->gameObject();
        for (size_t i = 0; i < parent->childCount(); ++i)
            if (SceneObject* child = parent->GetChild(i); child->activeSelf())
                shown.push_back(child->GetComponent<UICom_StageRanking_Item>());
        return shown;
    }
    // The enabled and the disabled button are two separate objects, and exactly one of them must
    // be active. That is checked on each call, so a test asking for the state also catches both
    // showing or neither.
    static bool TakeOn(UICom_StageRanking* tab) {
        const bool on = tab->_gbjBtnTakeReward->activeSelf();
        EXPECT_NE(on, tab->_gbjBtnTakeReward_Disabled->activeSelf());
        return on;
    }
};

// Two different states must look the same to the player: first no ranking was ever stored, then
// one was stored with no rows. The rewards read 0 because an unranked player belongs to no
// bracket.
TEST_F(StageRankingScreens, WithoutARankingTheTabSaysSoAndOffersNothing) {
    UICom_StageRanking* tab = Open();
    EXPECT_EQ(tab->_textMyRank->text(), "No ranking yet.");
    EXPECT_EQ(tab->_textReward_Gem->text(), "0");
    EXPECT_EQ(tab->_textReward_Honor->text(), "0");
    EXPECT_TRUE(tab->_gbjNotice->activeSelf());
    EXPECT_TRUE(Rows(tab).empty());
    Close();

    Cache({}, 0, 0);
    tab = Open();
    EXPECT_EQ(tab->_textMyRank->text(), "No ranking yet.");
    EXPECT_TRUE(tab->_gbjNotice->activeSelf());
    EXPECT_TRUE(Rows(tab).empty());
}

TEST_F(StageRankingScreens, RowsShowRankColourPercentLevelAndTier) {
    // Every other row is at least as far as the player, so his own merge keeps them ahead.
    Cache({{0, "Ghost", 99999}, {4, "Fourth", 3000}, {5, "Fifth", 2000}, {6, "Hero", 1234}}, 200, 6);
    UICom_StageRanking* tab = Open();
    const auto rows = Rows(tab);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_FALSE(tab->_gbjNotice->activeSelf());
    // The colour is an index into the row's own palette. The level is the stage divided by ten
    // without remainder, plus one: 1234 gives 123 + 1 = 124, and 99999 gives 9999 + 1 = 10000. The
    // percentage is the rank over 200, so rank 5 gives 2.5.
    struct Expect {
        const char* rank;
        size_t colour;
        const char* percent;
        const char* level;
        const char* stage;
        int32_t tier;
    };
    const Expect expected[] = {
        {"Rank 0", 0, "Top 0%", "Lv.10000", "99,999", 5},
        {"Rank 4", 1, "Top 2%", "Lv.301", "3,000", 3},
        {"Rank 5", 2, "Top 2.5%", "Lv.201", "2,000", 2},  // a threshold is the higher tier
        {"Rank 6", 2, "Top 3%", "Lv.124", "1,234", 1}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const UICom_StageRanking_Item* row = rows[i];
        EXPECT_EQ(row->_textRank->text(), expected[i].rank);
        EXPECT_EQ(row->_textRank->color(), row->_rankColors[expected[i].colour]);
        EXPECT_EQ(row->_textRankPercent->text(), expected[i].percent);
        EXPECT_EQ(row->_textUserLevel->text(), expected[i].level);
        EXPECT_EQ(row->_textBestStage->text(), expected[i].stage);
        EXPECT_EQ(row->_textTotalSoul->text(), "1000");
        // The sprite is tested first with a fatal check because its name is read on the next line;
        // a tier picture that failed to load would otherwise be dereferenced.
        ASSERT_TRUE(row->_imgTier->sprite());
        EXPECT_EQ(row->_imgTier->sprite()->name, "StageTier_" + std::to_string(expected[i].tier));
    }
    EXPECT_EQ(rows[3]->_textUserName->text(), "Hero");
    // Rank 6 of 200 (3%): past the top 20 places it is the top-5% bracket.
    EXPECT_EQ(tab->_textMyRank->text(), "My rank 6 (top 3%)");
    // 840 and 420 are the third pair of the reward table, the one for ranks 6 to 20. The rank
    // alone selects it; percentages start to matter from rank 21.
    EXPECT_EQ(tab->_textReward_Gem->text(), "840");
    EXPECT_EQ(tab->_textReward_Honor->text(), "420");

    // Shown again with fewer rows, the spare rows stay hidden and are not made anew.
    Close();
    // The count is taken after the first showing, when the pool holds the rows for four players.
    // The second showing needs one, so an unchanged count proves that the tab took a row from the
    // pool.
    const size_t made = tab->_items.size();
    Cache({{1, "Hero", 1234}}, 1, 1);
    tab = Open();
    EXPECT_EQ(Rows(tab).size(), 1u);
    EXPECT_EQ(tab->_items.size(), made);
    EXPECT_EQ(tab->_textMyRank->text(), "My rank 1 (top 100%)");  // rank 1 wins over the percent
    EXPECT_EQ(tab->_textReward_Gem->text(), "1000");
    EXPECT_EQ(tab->_textReward_Honor->text(), "500");
}

TEST_F(StageRankingScreens, ALastRankOfZeroGivesRowsNoPercentButTheOwnLineUsesTheLastRow) {
    Cache({{1, "A", 9000}, {2, "Hero", 1234}, {3, "B", 1000}, {8, "C", 900}}, 0, 2);
    UICom_StageRanking* tab = Open();
    for (auto* row : Rows(tab)) EXPECT_EQ(row->_textRankPercent->text(), "Top 0%");
    // With no last rank in the reply, the player's line divides by the rank of the last cached
    // row: 2 of 8 is 25 percent. The rows themselves do not use that fallback and stay at 0.
    EXPECT_EQ(tab->_textMyRank->text(), "My rank 2 (top 25%)");
    EXPECT_EQ(tab->_textReward_Gem->text(), "920");  // places 2 to 5
}

TEST_F(StageRankingScreens, WithoutStagesPerLevelEveryRowIsLevelOne) {
    // The value is the divisor of the level, so 0 must be caught before dividing. This writes into
    // the loaded table itself, and the next test relies on SetUp loading the table again.
    _101_global_value::GetItem(UIPanel_Account::kStagesPerLevelKey)->_value1 = 0;
    Cache({{1, "A", 9000}, {2, "Hero", 1234}}, 2, 2);
    UICom_StageRanking* tab = Open();
    ASSERT_EQ(Rows(tab).size(), 2u);
    for (auto* row : Rows(tab)) EXPECT_EQ(row->_textUserLevel->text(), "Lv.1");
}

TEST_F(StageRankingScreens, TheTakeButtonIsOnFromTheDaysStateUntil600SecondsBeforeTheEnd) {
    Cache({{1, "Hero", 1234}}, 1, 1);
    // The line counts down to 600 seconds before the day's end, in whole seconds: 601 leaves 1
    // second, 4200 leaves 3600, shown as one hour. 600.9 is cut to 600 and already counts as
    // closed. A taken reward turns the button off but leaves the countdown running.
    struct Case {
        double remain;
        bool taken;
        bool on;
        const char* line;
    };
    const Case cases[] = {
        {600, false, false, "Counting the ranking..."}, {600.9, false, false, "Counting the ranking..."},
        {601, false, true, "Time left 00 : 00 : 01"},   {4200, false, true, "Time left 01 : 00 : 00"},
        {4200, true, false, "Time left 01 : 00 : 00"},  {0, false, false, "Counting the ranking..."},
    };
    // The tab is opened once and stays open through the cases, so it has to notice new values by
    // itself on the next frame.
    UICom_StageRanking* tab = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remain);
        Game().pRemainTimeOfToday(c.remain);
        Game().pIsTakenStageRankingReward(c.taken);
        driver.RunFrame();
        EXPECT_EQ(TakeOn(tab), c.on);
        EXPECT_EQ(tab->_textRemainTimeOfToday->text(), c.line);
    }
    // Fresh from a show, the same rule.
    Close();
    // The values are set while the panel is closed, so this covers the state worked out on
    // showing, where the loop covered the one worked out while open.
    Game().pRemainTimeOfToday(601);
    Game().pIsTakenStageRankingReward(false);
    tab = Open();
    EXPECT_TRUE(TakeOn(tab));
    EXPECT_EQ(tab->_textRemainTimeOfToday->text(), "Time left 00 : 00 : 01");
}

TEST_F(StageRankingScreens, TheNewMarkPulsesAfterASecondOnRealTime) {
    Cache({{1, "Hero", 1234}}, 1, 1);
    // Starting with the reward taken keeps the button off at first. The mark then appears at a
    // known moment, when the flag is cleared, and the pulse times below count from there.
    Game().pIsTakenStageRankingReward(true);
    UICom_StageRanking* tab = Open();
    SceneObject* mark = tab->_rtbtnTakeReward_New->gameObject();
    // With the time scale at 0, scaled time stands still, so a pulse that used it would never
    // start.
    engine::Time::SetTimeScale(0);
    Game().pIsTakenStageRankingReward(false);
    driver.RunFrame();
    ASSERT_TRUE(TakeOn(tab));
    driver.RunFor(0.9);
    EXPECT_FLOAT_EQ(mark->localScale().x, 1.0f);
    // This reaches 1.25 seconds after the button came on, inside the pulse; the next step reaches
    // 2.25, when it is over.
    driver.RunFor(0.35);
    EXPECT_GT(mark->localScale().x, 1.2f);
    driver.RunFor(1.0);
    EXPECT_FLOAT_EQ(mark->localScale().x, 1.0f);  // there and back, twice
}

TEST_F(StageRankingScreens, TheRewardTableListsEveryBracketAndIsRebuiltOnEachShow) {
    UICom_StageRanking* tab = Open();
    // Both the button and the table's title name the table, with no placeholder left in.
    auto label = [](SceneObject* o) { return o->GetComponentInChildren<engine::Text>()->text(); };
    EXPECT_EQ(label(tab->gameObject()->Find("BtnRewardInfo")), "Ranking rewards");
    tap::Tap(tab->gameObject()->Find("BtnRewardInfo"));
    driver.RunFrames(3);
    auto* table = Panel<UIPanel_StageRankingReward>(EUIPanelType::StageRankingReward);
    ASSERT_TRUE(table && table->IsShow());
    EXPECT_EQ(label(table->gameObject()->Find("Container")->Find("Title")), "Ranking rewards");
    const int rewardSound = static_cast<int>(SoundManager::ESFX::RewardResult);
    // Other sounds, such as the tap's, may be in the list too, so the test looks for the reward
    // sound instead of comparing the whole list.
    auto played = Sounds();
    EXPECT_NE(std::find(played.begin(), played.end(), rewardSound), played.end());

    auto rows = [&] {
        std::vector<UICom_StageRankingReward_Item*> shown;
        SceneObject* parent = table->_rtItemParent->gameObject();
        for (size_t i = 0; i < parent->childCount(); ++i)
            if (SceneObject* child = parent->GetChild(i); child->activeSelf())
                shown.push_back(child->GetComponent<UICom_StageRankingReward_Item>());
        return shown;
    };
    // The amounts fall evenly, gems by 80 a bracket from 1000 to 200 and honor by 40 from 500 to
    // 100. They come from the built table, so a change of the rewards there must be repeated here.
    const std::vector<std::string> gems = {"1000", "920", "840", "760", "680", "600",
                                           "520",  "440", "360", "280", "200"};
    const std::vector<std::string> honor = {"500", "460", "420", "380", "340", "300",
                                            "260", "220", "180", "140", "100"};
    auto shown = rows();
    ASSERT_EQ(shown.size(), 11u);
    for (size_t b = 0; b < shown.size(); ++b) {
        SCOPED_TRACE(b);
        // The bracket titles lie under consecutive text ids, from 99101417 for the first to
        // 99101427 for the eleventh.
        EXPECT_EQ(shown[b]->_textTitle->text(), TableManager::GetString(99101417 + static_cast<int32_t>(b)));
        EXPECT_EQ(shown[b]->_textReward_Gem->text(), gems[b]);
        EXPECT_EQ(shown[b]->_textReward_Honor->text(), honor[b]);
    }
    EXPECT_EQ(shown.front()->_textTitle->text(), "Top 1 reward");
    EXPECT_EQ(shown.back()->_textTitle->text(), "Participation reward");

    // The back key closes it; opened again it reuses its eleven rows and sounds again.
    EXPECT_TRUE(Manager().HideByBackButton());
    EXPECT_FALSE(table->IsShow());
    driver.RunFor(2.0);
    // The list must be empty before the second tap; otherwise the sound found afterwards could be
    // left over from the first showing.
    ASSERT_TRUE(Sounds().empty());
    tap::Tap(tab->gameObject()->Find("BtnRewardInfo"));
    driver.RunFrames(3);
    // The vectors hold pointers, so equality means the very same row objects in the same order,
    // not just equal texts.
    EXPECT_EQ(rows(), shown);
    EXPECT_EQ(table->_items.size(), 11u);
    played = Sounds();
    EXPECT_NE(std::find(played.begin(), played.end(), rewardSound), played.end());
}

TEST_F(StageRankingScreens, TheResultPopupShowsTheRankPaidForAndLaysOutTheHonorLine) {
    UICom_StageRanking* tab = Open();
    UICom_Popup_StageRankingReward_Result* popup = tab->_rewardResult.Get();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->gameObject()->activeSelf());  // hidden until a claim

    Game().SetHonorPoint(12345);
    // The arguments are the last rank, the rank paid for, the gems and the honor: 21 of 1000 is
    // 2.1 percent. Nothing is cached in this test, so the popup must work from these alone.
    popup->Show(1000, 21, 760, 380);
    EXPECT_TRUE(popup->gameObject()->activeInHierarchy());
    EXPECT_EQ(popup->_textHonorPoint->text(), "12.3a");
    EXPECT_EQ(popup->_textRank->text(), "My rank 21 (top 2.1%)");
    EXPECT_EQ(popup->_textRewardGem->text(), "760");
    EXPECT_EQ(popup->_textRewardHonor->text(), "380");
    const float x0 = popup->_rtRewardHonorTitle->anchoredPosition().x;
    const float half = popup->_textRewardHonorTitle->preferredWidth() * 0.5f;
    // A width of 0 would let the two position checks pass without showing that the title's text
    // was measured.
    ASSERT_GT(half, 0);
    // The icon and the amount are placed from the title's middle plus half its measured width, so
    // a longer title in another language pushes both to the right while the 163 units between them
    // stay.
    EXPECT_FLOAT_EQ(popup->_rtRewardHonorIcon->anchoredPosition().x, x0 + half + 17);
    EXPECT_FLOAT_EQ(popup->_rtRewardHonor->anchoredPosition().x, x0 + half + 180);

    // Shown a second time without closing, the popup must replace its texts. With a last rank of 0
    // and no cached rows there is nothing to divide by, so the percentage falls back to 100.
    popup->Show(0, 1, 1000, 500);
    EXPECT_EQ(popup->_textRank->text(), "My rank 1 (top 100%)");
    tap::Tap(popup->gameObject()->Find("Box/BtnClose"));
    driver.RunFrames(3);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

}  // namespace
