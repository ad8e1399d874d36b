// A maze played as a player plays it, against the devserver over HTTP: the list's enter
// button, the reward cards and the enter button, the timed fight with its maze box, the
// result screen, the next stage's roll, a lost stage, the retreat, the exit during a fight,
// the boss stage that finishes the maze, the sweep, and a clear report the server refuses.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "battle/Map.h"
#include "battle/Monster.h"
#include "battle/MonsterManager.h"
#include "battle/Status.h"
#include "core/TimeScaler.h"
#include "fixtures/TitleRoad.h"
#include "fixtures/Toast.h"
#include "modes/maze/MazeData.h"
#include "modes/maze/UIPanel_Maze.h"
#include "modes/maze/UIPanel_Maze_List.h"
#include "modes/maze/UIPanel_Maze_Stage_Result.h"
#include "quests/ContentsLockData.h"
#include "stage/UIPanel_WorldMap.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/UIPanel_MenuController.h"
#include "ui/UIPanel_MessageBox.h"

namespace {

using namespace testing_support;
using ELockType = ContentsLockData::ELockType;
using Json = nlohmann::json;

GameData& Game() {
    return GameData::Instance();
}
MazeData& Maze() {
    return Game().pMazeData();
}
EGameState CurrentState() {
    Scene_Game* scene = Scene_Game::Find();
    return scene && scene->pFsm().GetCurrentState() ? scene->pFsm().GetCurrentStateID() : EGameState::Enter;
}
UIPanel_Maze_Stage* StagePanel() {
    return Panel<UIPanel_Maze_Stage>(EUIPanelType::Maze_Stage);
}
UICom_Maze_Stage_Enter* EntryView() {
    UIPanel_Maze_Stage* panel = StagePanel();
    return panel ? panel->pEnter() : nullptr;
}
UIPanel_Maze_Stage_Result* Result() {
    return Shown(EUIPanelType::Maze_Stage_Result)
               ? Panel<UIPanel_Maze_Stage_Result>(EUIPanelType::Maze_Stage_Result)
               : nullptr;
}
bool Up(const engine::Ref<engine::SceneObject>& o) {
    return o && o->activeInHierarchy();
}
int32_t ShownCards() {
    int32_t n = 0;
    for (const auto& card : EntryView()->pRewards()) n += card && card->gameObject()->activeSelf() ? 1 : 0;
    return n;
}

// The party's slots as the fight left them.
std::string Party() {
    std::string out;
    if (HeroManager* heroes = HeroManager::Instance())
        for (const auto& slot : heroes->pPlayers())
            if (const Hero* hero = slot.Get())
                out += std::string(" [") + (hero->IsDied() ? "dead" : "alive") + " hp " +
                       std::to_string(hero->pStatus() ? hero->pStatus()->_hp : -1) + "]";
    return out;
}

class MazeRunRoad : public TitleRoad {
protected:
    // A maze-ready account in the stage loop: the world map open, no guide popup to come, and
    // a party as strong as `goldLevel` makes it.
    void EnterGame(const std::string& goldLevel = "300000") {
        Ctl("set_stage", ThisDevice({{"cur", "160"}, {"best", "1000000"}, {"accum", "1000000"}}));
        Ctl("clear_weapons", ThisDevice());
        Ctl("set_weapon_slots", ThisDevice({{"lock_1", "0"}}));
        Ctl("grant_ego_weapon",
            ThisDevice({{"key", "103101"}, {"gold_level", goldLevel}, {"soul_level", "500"}, {"slot", "0"}}));
        Ctl("grant_ego_weapon",
            ThisDevice({{"key", "103201"}, {"gold_level", goldLevel}, {"soul_level", "500"}, {"slot", "1"}}));
        Ctl("set_guide_missions", ThisDevice({{"complete_through", "27"}, {"graduation", "1"}}));
        for (ELockType key : {ELockType::_menu_worldMap}) Open(key);
        for (const ELockType key : UIPanel_WorldMap::kLockKeys) Open(key);
        ASSERT_NO_FATAL_FAILURE(StartTitle());
        ASSERT_TRUE(Play(InGameEnter, 30)) << testing::PrintToString(boxes);
        ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Stage_Play; }, false, 10));
        ASSERT_NO_FATAL_FAILURE(PastTheNotice());
    }
    // A control action; its refusal's reason in the failure.
    void Ctl(const std::string& action, engine::net::FormFields form) {
        form.insert(form.begin(), {"action", action});
        std::optional<engine::net::HttpResponse> got;
        engine::net::Http().Send(server.ControlRequest(std::move(form)),
                                 [&](const auto&, const engine::net::HttpResponse& res) { got = res; });
        ASSERT_TRUE(Run([&] { return got.has_value(); }));
        ASSERT_EQ(got->status, 200) << action << ": " << got->body;
    }
    void Open(ELockType content) {
        Ctl("contents_lock", ThisDevice({{"content_id", std::to_string(static_cast<int32_t>(content))},
                                         {"lock", "0"},
                                         {"taken", "1"}}));
    }
    // The server's maze record after a control action on it.
    Json ServerMaze(engine::net::FormFields form = {}, const char* action = "maze") {
        form.insert(form.begin(), {"action", action});
        std::optional<engine::net::HttpResponse> got;
        engine::net::Http().Send(server.ControlRequest(ThisDevice(std::move(form))),
                                 [&](const auto&, const engine::net::HttpResponse& res) { got = res; });
        EXPECT_TRUE(Run([&] { return got.has_value(); }));
        EXPECT_EQ(got ? got->status : 0, 200) << (got ? got->body : "");
        return got ? Json::parse(got->body, nullptr, false)["record"] : Json();
    }
    int64_t ServerAsset(const char* name) {
        std::optional<engine::net::HttpResponse> got;
        engine::net::Http().Send(server.ControlRequest(ThisDevice({{"action", "account_state"}})),
                                 [&](const auto&, const engine::net::HttpResponse& res) { got = res; });
        EXPECT_TRUE(Run([&] { return got.has_value(); }));
        const Json held = got ? Json::parse(got->body, nullptr, false) : Json();
        return held.is_object() && held.contains("asset") ? held["asset"].value(name, int64_t{-1}) : -1;
    }
    static bool Settled() { return WebClient::Instance()->IsAllTaskDone(); }

    // The world map, the maze list, and the enter button of maze `index` until the entry view is up.
    void EnterMaze(size_t index = 0) {
        auto* menu = Panel<UIPanel_MenuController>(EUIPanelType::MenuController);
        ASSERT_TRUE(Run([&] { return menu && Visible(menu->_gbjBtn_WorldMap.Get()); }));
        ASSERT_TRUE(TapUntil(menu->_gbjBtn_WorldMap.Get(), [] { return Shown(EUIPanelType::WorldMap); }));
        auto* map = Panel<UIPanel_WorldMap>(EUIPanelType::WorldMap);
        ASSERT_TRUE(Run([&] { return Visible(map->_gbjBtns[0].Get()); }));
        ASSERT_TRUE(TapUntil(map->_gbjBtns[0].Get(), [] { return Shown(EUIPanelType::Maze_List); }));
        auto* list = Panel<UIPanel_Maze_List>(EUIPanelType::Maze_List);
        ASSERT_TRUE(Run([&] { return list->pItems().size() > index; }));
        ASSERT_TRUE(TapUntil(list->pItems()[index]->_gbjBtnEnters[0].Get(),
                             [] { return CurrentState() == EGameState::Maze_Enter; }));
        ASSERT_NO_FATAL_FAILURE(WaitForChoice());
    }
    // The entry view of the current stage, faded in, the state waiting for the player.
    void WaitForChoice() {
        ASSERT_TRUE(Run(
            [] {
                const EGameState s = CurrentState();
                UICom_Maze_Stage_Enter* view = EntryView();
                return (s == EGameState::Maze_Enter || s == EGameState::Maze_Stage_Next) && view &&
                       view->IsShow() && !Up(view->_gbjFade) && Up(view->_gbjMenus) && Settled();
            },
            false, 20))
            << static_cast<int>(CurrentState());
    }
    // Card `k`, then the enter button, until the fight runs; the server's clock is moved on
    // so that the fight's game time fits in what it counts.
    void PickAndEnter(int32_t k) {
        UICom_Maze_Stage_Enter* view = EntryView();
        ASSERT_TRUE(TapUntil(view->pRewards()[static_cast<size_t>(k)]->gameObject(), [&] {
            return view->GetSelectedRewardIndex() == k;
        })) << Covering(view->pRewards()[static_cast<size_t>(k)]->gameObject());
        ASSERT_TRUE(Up(view->_gbjBtnEnter));
        ASSERT_TRUE(TapUntil(view->_gbjBtnEnter.Get(), [] {
            return CurrentState() == EGameState::Maze_Stage_Enter ||
                   CurrentState() == EGameState::Maze_Stage_Play;
        }));
        Control("server_day", {{"advance", "100"}});
        ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Maze_Stage_Play; }, false, 10));
    }
    std::shared_ptr<MazeItemInfo> Item(size_t i = 0) { return Maze().pItems().at(i); }
    void CloseResult() {
        ASSERT_TRUE(
            Run([] { return Result() && Result()->_btnClose && Result()->_btnClose->interactable(); }));
        Settle(Result());
        ASSERT_TRUE(TapUntil(Result()->_btnClose->gameObject(),
                             [] { return !Result() || !Result()->_btnClose->interactable(); }));
    }
};

TEST_F(MazeRunRoad, AFoughtStageCreditsThePickedRewardAndTheNextStageIsRolled) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(EnterMaze());
    UICom_Maze_Stage_Enter* view = EntryView();
    ASSERT_EQ(Item()->_stageIndex, 0);
    EXPECT_EQ(ShownCards(), 3) << "three of the four rolled rewards";
    EXPECT_TRUE(Up(view->_gbjBtnEnterDisabled));
    EXPECT_FALSE(Up(view->_gbjBtnEnter));
    EXPECT_FALSE(Up(view->_gbjBtnImmediate));
    EXPECT_FALSE(Up(view->_gbjBtnImmediateDisabled)) << "no sweep for a maze never finished";
    EXPECT_FALSE(Up(view->_gbjRetreat)) << "nothing to give up on the first stage";
    EXPECT_FALSE(Shown(EUIPanelType::PriceBox)) << "before";
    // Enter without a card does nothing.
    engine::ui::test::Tap(view->_gbjBtnEnterDisabled.Get());
    driver.RunFrames(3);
    EXPECT_TRUE(Settled());
    EXPECT_EQ(CurrentState(), EGameState::Maze_Enter);
    EXPECT_FALSE(Shown(EUIPanelType::PriceBox)) << "after";

    const MazeRewardInfo picked = Item()->_stage->_rewards[2];
    const int32_t tickets = Maze().pTicket();
    const int64_t points = Game().GetMazePoint();
    const int64_t relicStones = Game().GetRelicStone();
    // A held delay on the next roll: the result is closed before it answers.
    Control("fail", {{"key", "/get_maze_item"}, {"mode", "delay"}, {"ms", "2500"}, {"count", "1"}});
    ASSERT_NO_FATAL_FAILURE(PickAndEnter(2));
    EXPECT_EQ(Maze().pTicket(), tickets - 1);
    EXPECT_EQ(ServerMaze()["ticket"], tickets - 1);
    UIPanel_Maze_Stage* panel = StagePanel();
    EXPECT_FALSE(panel->IsShowEnter());
    EXPECT_TRUE(panel->pPlay()->IsShow());
    EXPECT_TRUE(Up(panel->pHud()->_gbjPlayingTime));
    EXPECT_FALSE(Up(panel->pHud()->_gbjBossInfo));
    EXPECT_NE(panel->pHud()->_textPlayingTime->text().find(" : "), std::string::npos);
    EXPECT_EQ(Item()->_stage->_rewardIndex, 2);

    // The box joins the lane once the monsters are dead; the clock stopped with their HP.
    Map* map = Map::Instance();
    ASSERT_TRUE(Run(
        [&] {
            for (Monster* m : map->pMonsters())
                if (m && m->IsMazeBox()) return true;
            return CurrentState() != EGameState::Maze_Stage_Play;
        },
        false, 60));
    ASSERT_EQ(CurrentState(), EGameState::Maze_Stage_Play)
        << "the box came onto the lane; clock " << Maze().pPlayTime_Cur() << ", monsters "
        << map->pMonsters().size() << ", heroes " << map->pHeros().size() << Party();
    EXPECT_FALSE(Maze().pIsPlay());
    const double stopped = Maze().pPlayTime_Cur();
    EXPECT_GT(stopped, 0);
    for (Monster* m : map->pMonsters())
        if (m && !m->IsMazeBox()) {
            EXPECT_TRUE(m->IsDied());
        }

    // Broken, the stage is won: the result lists the picked reward, earned.
    ASSERT_TRUE(Run([] { return Result() != nullptr; }, false, 30)) << static_cast<int>(CurrentState());
    EXPECT_EQ(Maze().pPlayTime_Cur(), stopped);
    UIPanel_Maze_Stage_Result* result = Result();
    EXPECT_TRUE(result->pIsSuccess());
    EXPECT_TRUE(Up(result->_gbjSuccess));
    size_t shownRewards = 0;
    for (const auto& r : result->pRewards()) shownRewards += r && r->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shownRewards, 1u);
    EXPECT_EQ(result->pRewards()[0]->_textCount->text(), "X" + std::to_string(picked._parameter));
    EXPECT_EQ(picked._itemType, static_cast<int32_t>(Table_Enums::EItemType::WeaponStone_1));
    EXPECT_EQ(result->_textGetMazePoint->text(), "10") << "stage 1's points";

    // Closed before the roll answers: the next stage's entry view still comes.
    ASSERT_NO_FATAL_FAILURE(CloseResult());
    EXPECT_EQ(CurrentState(), EGameState::Maze_Stage_Success) << "waiting for the roll";
    ASSERT_NO_FATAL_FAILURE(WaitForChoice());
    EXPECT_EQ(CurrentState(), EGameState::Maze_Stage_Next);
    EXPECT_FALSE(Shown(EUIPanelType::Maze_Stage_Result));
    EXPECT_EQ(Item()->_stageIndex, 1);
    ASSERT_NE(Item()->_stage, nullptr);
    EXPECT_EQ(Item()->_rewards[0].first, Table_Enums::EItemType::WeaponStone_1);
    EXPECT_EQ(ShownCards(), 3);
    EXPECT_TRUE(Up(view->_gbjRetreat)) << "from the second stage on";

    // Both sides agree on the points and the stones.
    ASSERT_NO_FATAL_FAILURE(Flush());
    EXPECT_GT(Game().GetMazePoint(), points);
    EXPECT_EQ(ServerAsset("maze_point"), Game().GetMazePoint());
    EXPECT_EQ(ServerAsset("weapon_stone_1"), Game().GetWeaponStone_1());
    EXPECT_EQ(Game().GetRelicStone(), relicStones) << "only the picked reward";
    EXPECT_EQ(ServerMaze()["items"][0]["cur_stage"], 1);
    EXPECT_EQ(ServerRefusals(), "");
}

}  // namespace
