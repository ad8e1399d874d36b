// The world map in a game-scene-like world: the markers along the route with the party's
// icons, the lock state of the five entries and their buttons, the clouds and closing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/BigIntegerUtils.h"
#include "core/Msg.h"
#include "engine/frame/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/maze/MazeData.h"
#include "modes/mine/MineData.h"
#include "stage/StageFixture.h"
#include "stage/UICom_WorldMap_Cloud.h"
#include "stage/UICom_WorldMap_Spot.h"
#include "stage/UIPanel_WorldMap.h"
#include "tables/_101_global_value.h"
#include "tables/_135_contents_lock.h"
#include "ui/UIPanel_SimpleMsg.h"

namespace {

using engine::Vec2;
using ELockType = ContentsLockData::ELockType;

class WorldMapStage : public stage_test::StageLoopWorld {
protected:
    void SetUp() override {
        StageLoopWorld::SetUp();
        AtStage(1, 1);
    }

    // Enters the stage so the party stands, then opens the map and lets it settle.
    UIPanel_WorldMap* Open() {
        EnterStage();
        RunFrames(3);
        auto* map = dynamic_cast<UIPanel_WorldMap*>(ui->ShowPanel(EUIPanelType::WorldMap));
        RunFrames(2);
        return map;
    }
    static Vec2 At(engine::RectTransform* rt) { return rt->anchoredPosition(); }
    static Vec2 SpotAt(UIPanel_WorldMap* map, size_t i) { return map->_spopts[i]->pRT()->anchoredPosition(); }
    static bool On(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }
    // Which of the three objects of each entry are shown: 'B'utton, 'L'ock, 'R'eward.
    static std::string Entries(UIPanel_WorldMap* map) {
        std::string shown;
        for (size_t i = 0; i < 5; ++i) {
            shown += On(map->_gbjBtns[i]) ? "B" : "";
            shown += On(map->_gbjBtnLocks[i]) ? "L" : "";
            shown += On(map->_gbjLockRewards[i]) ? "R" : "";
            shown += i < 4 ? " " : "";
        }
        return shown;
    }
    std::vector<Vec2> IconPositions(UIPanel_WorldMap* map) {
        std::vector<Vec2> at;
        for (const auto& icon : map->_herosInSimbol) {
            EXPECT_EQ(icon->parent(), map->_rtCurrentSimbol->gameObject());
            at.push_back(engine::RectTransform::Of(icon.Get())->anchoredPosition());
        }
        return at;
    }
    static void SetAccountLevel(int64_t level) {
        Game().SetStageBest(static_cast<int32_t>((level - 1) * _101_global_value::GetItem(101076)->_value1));
        Game().RefreshAccountLevel();
    }
};

TEST(WorldMapRoute, AStageSitsBetweenTheSpotsAroundIt) {
    const std::vector<int32_t> stages = {10, 20, 40};
    const std::vector<Vec2> at = {{0, 0}, {100, 200}, {0, 400}};
    struct Case {
        int32_t stage;
        Vec2 expected;
    };
    for (const Case& c : {Case{1, {0, 0}}, Case{10, {0, 0}}, Case{15, {50, 100}}, Case{30, {50, 300}},
                          Case{40, {0, 400}}, Case{999, {0, 400}}}) {
        const Vec2 got = UIPanel_WorldMap::RoutePosition(stages, at, c.stage);
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.stage;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.stage;
    }
    // Two spots of one stage: no span to divide by, the marker stays on the first of them.
    const Vec2 twin = UIPanel_WorldMap::RoutePosition({20, 20, 40}, at, 5);
    EXPECT_FLOAT_EQ(twin.x, 0);
    EXPECT_FLOAT_EQ(twin.y, 0);
    EXPECT_FLOAT_EQ(UIPanel_WorldMap::RoutePosition({20, 20, 40}, at, 30).y, 300);
}

TEST_F(WorldMapStage, OneMarkerWhenTheCurrentStageIsTheBestAndTwoOtherwise) {
    AtStage(15, 15);
    auto* map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(On(map->_gbjBestSimbol));
    const int32_t cur = Game().GetStageCur();
    EXPECT_EQ(map->_textCurrentInSimbol->text(), "Stage " + std::to_string(cur));
    EXPECT_EQ(map->_textBest->text(), ": " + std::to_string(Game().GetStageBest()));

    map->OnBtnClose(false);
    RunFrames(2);
    // The map on stage 1 of a run whose best is 1,500: the best marker at the last spot.
    AtStage(1, 1500);
    ui->ShowPanel(EUIPanelType::WorldMap);
    RunFrames(2);
    EXPECT_TRUE(On(map->_gbjBestSimbol));
    EXPECT_EQ(map->_textBestInSimbol->text(), "BEST 1500");
    EXPECT_EQ(map->_textBest->text(), ": 1,500");
    const Vec2 last = SpotAt(map, map->_spopts.size() - 1);
    EXPECT_FLOAT_EQ(At(map->_rtBestSimbol.Get()).x, last.x);
    EXPECT_FLOAT_EQ(At(map->_rtBestSimbol.Get()).y, last.y);
    EXPECT_FLOAT_EQ(At(map->_rtCurrentSimbol.Get()).y, SpotAt(map, 0).y);
    // Every spot up to the best stage shows its icon.
    for (const auto& spot : map->_spopts) EXPECT_TRUE(spot->_gbjIcon->activeSelf()) << spot->pStage();

    // The content was moved so that the current-stage marker stands mid-screen.
    const Vec2 panel = ui->pPanelSize();
    const Vec2 content = At(map->_rtContent.Get());
    const Vec2 marker = At(map->_rtCurrentSimbol.Get());
    EXPECT_FLOAT_EQ(content.x, marker.x - panel.x * 0.5f);
    EXPECT_FLOAT_EQ(content.y, panel.y * 0.5f - marker.y);

    // A stage starting while the map is up moves the marker along.
    AtStage(1400, 1500);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnStartStage());
    EXPECT_EQ(map->_textCurrentInSimbol->text(), "Stage 1400");
    EXPECT_FLOAT_EQ(At(map->_rtCurrentSimbol.Get()).y, last.y);
}

TEST_F(WorldMapStage, TwoSpotsOfOneStageKeepTheMarkerOnTheRoute) {
    auto* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_GE(map->_spopts.size(), 3u);
    map->_spopts[0]->_stage = 50;
    map->_spopts[1]->_stage = 50;
    AtStage(5, 60);
    map->Refresh();
    const Vec2 cur = At(map->_rtCurrentSimbol.Get());
    EXPECT_TRUE(std::isfinite(cur.x) && std::isfinite(cur.y));
    EXPECT_FLOAT_EQ(cur.x, SpotAt(map, 0).x);
    EXPECT_FLOAT_EQ(cur.y, SpotAt(map, 0).y);
}

TEST_F(WorldMapStage, TheMarkerCarriesOneIconPerEquippedHeroInTheirLayout) {
    EquipParty();
    auto* map = Open();
    ASSERT_NE(map, nullptr);
    const std::vector<Vec2> six = {{0, 10}, {-20, 0}, {20, 0}, {-16, -20}, {16, -20}, {0, -30}};
    EXPECT_EQ(IconPositions(map), six);

    // An empty slot is skipped and the other five close up.
    map->OnBtnClose(false);
    Game().pWeaponData().GetEquip(2)->pWeapon(nullptr);
    auto* again = Open();
    const std::vector<Vec2> five = {{-16, 0}, {16, 0}, {-12, -20}, {12, -20}, {0, -30}};
    EXPECT_EQ(IconPositions(again), five);
}

TEST_F(WorldMapStage, EachEntryShowsItsLockItsRewardOrItsButton) {
    ContentsLockData& locks = Game().pContentsLockData();
    locks.Init();
    locks._dicLock[ELockType::_world_maze] = false;  // open, reward waiting
    locks._dicLock[ELockType::_world_mine] = false;  // open and paid
    locks.OnTakeReward(ELockType::_world_mine);
    const int64_t level = _101_global_value::GetItem(UIPanel_WorldMap::kOpenLevelKey)->_value1;
    SetAccountLevel(level - 1);
    auto* map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(Entries(map), "R B L L L");

    // The arena and the infinity mode open by level: the next opening shows their rewards.
    map->OnBtnClose(false);
    SetAccountLevel(level);
    Open();
    EXPECT_EQ(Entries(map), "R B L R R");
    // A content opened while the map is up trades its lock for its reward.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnUnlockContents(ELockType::_world_exhibition));
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnUnlockContents(ELockType::_menu_shop));
    EXPECT_EQ(Entries(map), "R B R R R");
}

TEST_F(WorldMapStage, ALockButtonShowsItsContentsMessage) {
    Game().pContentsLockData().Init();
    auto* map = Open();
    ASSERT_NE(map, nullptr);
    RunFrames(20);
    auto* toast = dynamic_cast<UIPanel_SimpleMsg*>(ui->FindPanel(EUIPanelType::SimpleMsg));
    const int64_t level = _101_global_value::GetItem(UIPanel_WorldMap::kOpenLevelKey)->_value1;
    struct Case {
        size_t entry;
        ELockType key;
        UIPanel_SimpleMsg::ShowPosition where;
    };
    for (const Case& c : {Case{0, ELockType::_world_maze, UIPanel_SimpleMsg::ShowPosition::Bottom},
                          Case{3, ELockType::_world_arena, UIPanel_SimpleMsg::ShowPosition::Bottom},
                          Case{4, ELockType::_world_infinity, UIPanel_SimpleMsg::ShowPosition::Middle}}) {
        engine::ui::test::Tap(map->_gbjBtnLocks[c.entry].Get());
        RunFrames(2);
        if (!toast) toast = dynamic_cast<UIPanel_SimpleMsg*>(ui->FindPanel(EUIPanelType::SimpleMsg));
        ASSERT_NE(toast, nullptr);
        const auto* row = _135_contents_lock::GetItem(static_cast<int32_t>(c.key));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(toast->_items[static_cast<size_t>(c.where)]._text->text(),
                  TableManager::GetString(row->_message, level));
    }
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::Maze_List));
}

TEST_F(WorldMapStage, TheLinesFollowTheirValuesAndTheMapHidesThePanelsBelowItUntilClosed) {
    auto* map = Open();
    ASSERT_NE(map, nullptr);
    MazeData& maze = Game().pMazeData();
    EXPECT_EQ(map->_textMazeTicket->text(),
              ": " + std::to_string(maze.pTicket()) + " / " + std::to_string(maze.pTicketMax()));
    maze.pTicket(2);
    Game().SetStageAccum(12345);
    RunFrames(1);
    EXPECT_EQ(map->_textMazeTicket->text(), ": 2 / " + std::to_string(maze.pTicketMax()));
    EXPECT_EQ(map->_textAccum->text(), ": " + BigIntegerUtils::ConvertToUserAssetString(12345));

    EXPECT_FLOAT_EQ(ui->GetPanel(EUIPanelType::HUD)->pCanvasGroup()->alpha(), 0);
    EXPECT_FLOAT_EQ(ui->GetPanel(EUIPanelType::DropItemCollector)->pCanvasGroup()->alpha(), 0);
    engine::ui::test::Tap(map->gameObject()->Find("BtnClose"));
    RunFrames(2);
    EXPECT_FALSE(map->IsShow());
    EXPECT_FLOAT_EQ(ui->GetPanel(EUIPanelType::HUD)->pCanvasGroup()->alpha(), 1);
    EXPECT_FLOAT_EQ(ui->GetPanel(EUIPanelType::Main)->pCanvasGroup()->alpha(), 1);
    EXPECT_TRUE(map->_clouds.empty());

    // The back key closes it too.
    engine::ui::EventSystem::AddBackListener([this] { ui->HideByBackButton(); });
    ui->ShowPanel(EUIPanelType::WorldMap);
    RunFrames(2);
    engine::ui::test::PressBack();
    RunFrames(2);
    EXPECT_FALSE(map->IsShow());
}

TEST_F(WorldMapStage, TheNewMarksPulseEveryThreeSecondsAndTheGuideCursorFadesIn) {
    // No stage runs here: a stage entry's day roll-over would mark the ranking reward taken.
    Game().pMineData().pIsTakenRankingReward(false);
    auto* map = dynamic_cast<UIPanel_WorldMap*>(ui->ShowPanel(EUIPanelType::WorldMap));
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(On(map->_gbjMineNew));
    RunFor(2.9);
    EXPECT_FLOAT_EQ(map->_gbjMineNew->localScale().x, 1);
    RunFor(0.2);
    EXPECT_GT(map->_gbjMineNew->localScale().x, 1.05f);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnTakeMineRankingReward());
    EXPECT_FALSE(On(map->_gbjMineNew));

    EXPECT_FALSE(On(map->_gbjFirstExhibitionCursor));
    const float alpha = map->_imgFirstExhibitionDim->color().a;
    map->ShowFirstExhibitonCursor(true);
    EXPECT_TRUE(On(map->_gbjFirstExhibitionCursor));
    EXPECT_FLOAT_EQ(map->_imgFirstExhibitionDim->color().a, 0);
    RunFor(1.6);
    EXPECT_NEAR(map->_imgFirstExhibitionDim->color().a, alpha, 1e-3);
    map->ShowFirstExhibitonCursor(true);  // already up: nothing starts over
    EXPECT_NEAR(map->_imgFirstExhibitionDim->color().a, alpha, 1e-3);
}

TEST_F(WorldMapStage, CloudsEnterFromTheRightOneAtATimeAndLeaveOnTheLeft) {
    auto* map = Open();
    ASSERT_NE(map, nullptr);
    const size_t first = map->_clouds.size();
    EXPECT_GE(first, 6u);
    EXPECT_LE(first, 10u);
    for (const auto& cloud : map->_clouds) {
        const float x = cloud->pRT()->anchoredPosition().x;
        EXPECT_GE(x, -360);
        EXPECT_LE(x, 360);
    }

    // A timer long overdue still brings one cloud of its kind in that frame.
    map->_remainCloudTime_1 = -100;
    map->_remainCloudTime_2 = 1000;
    RunFrames(1);
    ASSERT_EQ(map->_clouds.size(), first + 1);
    UICom_WorldMap_Cloud* newest = map->_clouds.back().Get();
    EXPECT_NEAR(newest->pRT()->anchoredPosition().x, 550, 1);
    EXPECT_GE(map->_remainCloudTime_1, 9);
    EXPECT_GE(newest->pSpeed(), 5);
    EXPECT_LE(newest->pSpeed(), 30);

    // Even the slowest crosses the map in 1100 / 5 s; the game's time scale does not matter.
    map->_remainCloudTime_1 = map->_remainCloudTime_2 = 1e9f;
    driver.RunFor(230.0, 0.5f);
    for (const auto& cloud : map->_clouds) {
        if (!cloud || !cloud->pGbj()->activeSelf()) continue;
        ADD_FAILURE() << "a cloud is still up at x = " << cloud->pRT()->anchoredPosition().x;
    }
}

}  // namespace
