// The in-maze screen's minimap placement and the stage result's lines and reward items,
// filled as the run states fill them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/CleanWorld.h"
#include "fixtures/Screens.h"
#include "modes/maze/MazeData.h"
#include "modes/maze/UIPanel_Maze.h"
#include "modes/maze/UIPanel_Maze_Stage_Result.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"

namespace {

using Table_Enums::EItemType;

class MazeScreens : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::StartScreens(ui));
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        Maze().Init();
        ASSERT_GE(Maze().pItems().size(), 1u);
    }
    static MazeData& Maze() { return GameData::Instance().pMazeData(); }
    // Maze 1 at stage `s`, with four rolled rewards of kind 8 + i at grade i % 3 + 1.
    static std::shared_ptr<MazeItemInfo> ItemAt(int32_t s, int32_t pick = 0) {
        auto item = Maze().pItems().at(0);
        item->_stageIndex = s;
        std::array<MazeRewardInfo, 4> rewards{};
        for (int32_t i = 0; i < 4; ++i) rewards[static_cast<size_t>(i)] = {8 + i, i % 3 + 1, 5 * (i + 1)};
        EXPECT_TRUE(Maze().SetStage(item.get(), rewards));
        item->_stage->_rewardIndex = pick;
        return item;
    }
    static size_t ShownItems(const UIPanel_Maze_Stage_Result& result) {
        size_t n = 0;
        for (const auto& r : result.pRewards()) n += r && r->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }

    UIManager* ui = nullptr;
};

TEST_F(MazeScreens, TheMinimapScrollsTheCurrentStageIntoItsStrip) {
    auto* panel = dynamic_cast<UIPanel_Maze_Stage*>(ui->ShowPanel(EUIPanelType::Maze_Stage));
    ASSERT_NE(panel, nullptr);
    UICom_Maze_Stage_MiniMap* map = panel->pPlay()->pMiniMap();
    ASSERT_NE(map, nullptr);
    const struct {
        int32_t stage;
        float strip, row;
    } cases[] = {
        {2, 600, -153},  // (120 + 66) / 2 + (360 - 300)
        {6, 600, -400},  // 633 is past the farthest the row goes
        {0, 720, 0},     // a negative place stays at the start
    };
    for (const auto& c : cases) {
        map->_rtScrollView->SetSizeDelta({c.strip, 160});
        map->Refresh(ItemAt(c.stage));
        EXPECT_FLOAT_EQ(map->_rtTileContainer->anchoredPosition().x, c.row) << c.stage;
    }
    // One tile more than the stages (the lead-in), the current one marked.
    const size_t stages = Maze().pMazeStageInfos().at(1).size();
    ASSERT_EQ(map->pTiles().size(), stages + 1);
    map->Refresh(ItemAt(2));
    for (size_t j = 1; j < map->pTiles().size(); ++j)
        EXPECT_EQ(map->pTiles()[j]->_gbjFocus->activeSelf(), j == 3) << j;
    EXPECT_FALSE(map->pTiles()[0]->_gbjStageName->activeSelf()) << "the lead-in has no name";
}

TEST_F(MazeScreens, TheResultShowsItsLinesAndOnlyTheRewardsTaken) {
    auto* result = dynamic_cast<UIPanel_Maze_Stage_Result*>(ui->ShowPanel(EUIPanelType::Maze_Stage_Result));
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(Maze().pPlayTime_Max(), 90);

    // A normal stage: the picked slot's item only, earned; no second bonus.
    result->Init(ItemAt(1, 2), true, 75, 20, 5, 0);
    EXPECT_EQ(result->_textRemainTime->text(), TableManager::GetString(99101521, "01 : 15"));
    EXPECT_EQ(result->_textClearTime->text(), TableManager::GetString(99101522, "00 : 15"));
    EXPECT_EQ(result->_textGetMazePoint->text(), "20");
    EXPECT_EQ(result->_textRemainTimeBonus->text(), "5");
    EXPECT_EQ(result->_textTotalMazePoint->text(), "25");
    EXPECT_EQ(result->_textTotalMazePointBonus->text(), "");
    ASSERT_EQ(ShownItems(*result), 1u);
    EXPECT_EQ(result->pRewards()[0]->_textCount->text(), "X15");
    EXPECT_FALSE(result->pRewards()[0]->_gbjGrade->activeSelf());

    // The boss stage: all four, the items made once and kept; a second bonus in brackets.
    auto boss = ItemAt(9);
    ASSERT_NE(boss->_stage->_tableInfo->_boss, 0);
    result->Init(boss, true, 0, 100, 0, 1234);
    EXPECT_EQ(result->_textRemainTime->text(), TableManager::GetString(99101521, "00 : 00"));
    EXPECT_EQ(result->_textTotalMazePointBonus->text(), "[+1234]");
    EXPECT_EQ(result->_textTotalMazePoint->text(), "100") << "the second bonus is not in the total";
    EXPECT_EQ(ShownItems(*result), 4u);
    const size_t made = result->pRewards().size();
    // A slot of kind 0 shows nothing; the relic's key is no relic here, so no grade badge.
    boss->_stage->_rewards[3]._itemType = 0;
    result->Init(boss, true, 10, 100, 0, 0);
    EXPECT_EQ(ShownItems(*result), 3u);
    EXPECT_EQ(result->pRewards().size(), made) << "reused";
    EXPECT_FALSE(result->pRewards()[0]->_gbjGrade->activeSelf());
    EXPECT_EQ(result->pRewards()[0]->_textCount->text(), "");

    // A failure: zeros, no rewards, the time used is the limit less what was left.
    result->Init(ItemAt(1), false, 30, 20, 5, 7);
    EXPECT_EQ(result->_textRemainTime->text(), TableManager::GetString(99101523));
    EXPECT_EQ(result->_textClearTime->text(), TableManager::GetString(99101524, "01 : 00"));
    for (const auto& line :
         {result->_textGetMazePoint, result->_textRemainTimeBonus, result->_textTotalMazePoint})
        EXPECT_EQ(line->text(), "0");
    EXPECT_EQ(result->_textTotalMazePointBonus->text(), "");
    EXPECT_EQ(ShownItems(*result), 0u);
}

}  // namespace
