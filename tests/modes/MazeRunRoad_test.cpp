// A maze played as a player plays it, against the devserver over HTTP: the list's enter
// button, the reward cards and the enter button, the timed fight with its maze box, the
// result screen, the next stage's roll, a lost stage, the retreat, the exit during a fight,
// the boss stage that finishes the maze, the sweep, and a clear report the server refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "battle/Map.h"
#include "battle/Monster.h"
#include "battle/MonsterManager.h"
#include "battle/Status.h"
#include "core/TimeScaler.h"
#include "engine/frame/Time.h"
#include "fixtures/TitleRoad.h"
#include "fixtures/Toast.h"
#include "modes/maze/MazeData.h"
#include "modes/maze/UIPanel_Maze.h"
#include "modes/maze/UIPanel_Maze_List.h"
#include "modes/maze/UIPanel_Maze_Stage_Result.h"
#include "quests/ContentsLockData.h"
#include "quests/QuestData.h"
#include "relics/RelicData.h"
#include "stage/UIPanel_WorldMap.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/UIPanel_MenuController.h"
#include "ui/UIPanel_MessageBox.h"

namespace {

using namespace testing_support;
using ELockType = ContentsLockData::ELockType;
using Json = nlohmann::json;

// Drives the maze screens by tapping and compares three views of the outcome: the client's data,
// what the panels show and the server's own record. Several of the free functions look up live
// game objects at call time and give null or a default when nothing is there yet, so they can
// serve as polling conditions. The fixture's helpers form a chain: EnterGame prepares the account
// and starts the game, EnterMaze reaches the entry view, PickAndEnter starts a fight, CloseResult
// dismisses its outcome and WaitForChoice waits for the next entry view. Account setup, delays and
// refusals go through the server's control requests and have to be in place before the step that
// meets them.
GameData& Game() {
    return GameData::Instance();
}
MazeData& Maze() {
    return Game().pMazeData();
}
// Enter doubles as the answer when there is no scene or no current state, so this can be polled
// before the game scene exists. A result of Enter therefore doesn't prove that the scene is up.
EGameState CurrentState() {
    Scene_Game* scene = Scene_Game::Find();
    return scene && scene->pFsm().GetCurrentState() ? scene->pFsm().GetCurrentStateID() : EGameState::Enter;
}
UIPanel_Maze_Stage* StagePanel() {
    return Panel<UIPanel_Maze_Stage>(EUIPanelType::Maze_Stage);
}
// Null until the stage panel exists. WaitForChoice checks for that, so tests read the view only
// after it has returned.
UICom_Maze_Stage_Enter* EntryView() {
    UIPanel_Maze_Stage* panel = StagePanel();
    return panel ? panel->pEnter() : nullptr;
}
// Null unless the panel is on screen, so `Result() != nullptr` is the wait for the end of a stage.
// A panel that exists but is hidden doesn't count.
UIPanel_Maze_Stage_Result* Result() {
    return Shown(EUIPanelType::Maze_Stage_Result)
               ? Panel<UIPanel_Maze_Stage_Result>(EUIPanelType::Maze_Stage_Result)
               : nullptr;
}
// A null reference counts as not up, so an EXPECT_FALSE on it also passes when the object is
// missing.
bool Up(const engine::Ref<engine::SceneObject>& o) {
    return o && o->activeInHierarchy();
}
// Counts cards by their own active flag, not by whether their parents are showing. The entry view
// is dereferenced unchecked, so call it only while the stage panel exists.
int32_t ShownCards() {
    int32_t n = 0;
    for (const auto& card : EntryView()->pRewards()) n += card && card->gameObject()->activeSelf() ? 1 : 0;
    return n;
}

// The party's slots as the fight left them.
std::string Party() {
    // Used only to explain failures. A hero without a status prints as hp -1, which keeps it apart
    // from one that stands at 0.
    std::string out;
    if (HeroManager* heroes = HeroManager::Instance())
        for (const auto& slot : heroes->pPlayers())
            if (const Hero* hero = slot.Get())
                out += std::string(" [") + (hero->IsDied() ? "dead" : "alive") + " hp " +
                       std::to_string(hero->pStatus() ? hero->pStatus()->_hp.value() : -1) + "]";
    return out;
}

// The attempts the maze-clear achievement has counted.
int32_t AttemptsCounted() {
    // Sums the progress of every achievement of the maze-clear type. The tests compare it with a
    // value taken earlier, so the account needn't start at zero.
    int32_t n = 0;
    for (const auto& a : Game().pQuestData().pAchievements())
        if (a && a->_tableInfo && a->_tableInfo->_type == Table_Enums::EQuestType::Maze_Clear)
            n += a->_progress;
    return n;
}
// Copies the roll into plain tuples, so that it outlives a later roll and two rolls compare with
// ==. An item with no stage gives an empty list.
std::vector<std::tuple<int32_t, int32_t, int32_t>> Rolled(const MazeItemInfo& item) {
    std::vector<std::tuple<int32_t, int32_t, int32_t>> out;
    if (item._stage)
        for (const auto& r : item._stage->_rewards)
            out.emplace_back(r._itemType, r._optionGrade, r._parameter);
    return out;
}
size_t Count(const Strings& list, const std::string& item) {
    return static_cast<size_t>(std::count(list.begin(), list.end(), item));
}

// Adds helpers but no data of its own. An ASSERT inside a void helper ends only that helper, so
// callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the test as well.
class MazeRunRoad : public TitleRoad {
protected:
    // A maze-ready account in the stage loop: the world map open, no guide popup to come, and
    // a party as strong as `goldLevel` makes it.
    void EnterGame(const std::string& goldLevel = "300000", int32_t party = 2) {
        // The control actions all come before StartTitle, so the account is already complete on
        // the server when the game starts. A test that needs a maze in progress sends its own
        // maze_state before calling EnterGame for the same reason.
        Ctl("set_stage", ThisDevice({{"cur", "160"}, {"best", "1000000"}, {"accum", "1000000"}}));
        Ctl("clear_weapons", ThisDevice());
        Ctl("set_weapon_slots",
            ThisDevice(
                {{"lock_1", "0"}, {"lock_2", "0"}, {"lock_3", "0"}, {"lock_4", "0"}, {"lock_5", "0"}}));
        // One key per party slot, so `party` may be at most 4. The loop indexes this array
        // directly with the slot number.
        static constexpr const char* kEgos[] = {"103101", "103201", "103301", "103401"};
        for (int32_t i = 0; i < party; ++i)
            Ctl("grant_ego_weapon", ThisDevice({{"key", kEgos[i]},
                                                {"gold_level", goldLevel},
                                                {"soul_level", "500"},
                                                {"reinforce", "20"},
                                                {"skill_level", "20"},
                                                {"slot", std::to_string(i)}}));
        Ctl("set_guide_missions", ThisDevice({{"complete_through", "27"}, {"graduation", "1"}}));
        // The menu's own world map lock and the locks listed by the world map panel are separate;
        // both sets are opened, since EnterMaze goes through the menu button and then a button on
        // the map.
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
        // Empty means no answer has come yet, which the wait below can tell apart from an answer
        // with a bad status.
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
        // With the default arguments this is a plain read of the record. Another action and its
        // fields can be passed to change the record and get the result in one call.
        form.insert(form.begin(), {"action", action});
        std::optional<engine::net::HttpResponse> got;
        engine::net::Http().Send(server.ControlRequest(ThisDevice(std::move(form))),
                                 [&](const auto&, const engine::net::HttpResponse& res) { got = res; });
        // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns one. The code below therefore has to cope with a missing reply
        // itself.
        EXPECT_TRUE(Run([&] { return got.has_value(); }));
        EXPECT_EQ(got ? got->status : 0, 200) << (got ? got->body : "");
        return got ? Json::parse(got->body, nullptr, false)["record"] : Json();
    }
    int64_t ServerAsset(const char* name) {
        std::optional<engine::net::HttpResponse> got;
        engine::net::Http().Send(server.ControlRequest(ThisDevice({{"action", "account_state"}})),
                                 [&](const auto&, const engine::net::HttpResponse& res) { got = res; });
        EXPECT_TRUE(Run([&] { return got.has_value(); }));
        // Parsing is told not to throw, so a malformed body becomes a value that is not an object
        // and falls through to -1. The same -1 stands for no reply, no asset block and an unknown
        // name, so it can't pass for a normal balance.
        const Json held = got ? Json::parse(got->body, nullptr, false) : Json();
        return held.is_object() && held.contains("asset") ? held["asset"].value(name, int64_t{-1}) : -1;
    }
    // The server's current stage of maze 1 (0 before any progress).
    int64_t ServerStage() {
        // The search goes by the maze's key, not by position in the list. An entry standing at
        // stage 0 and no entry at all both give 0, so a check for 0 accepts either.
        const Json items = ServerMaze()["items"];
        for (const auto& p : items)
            if (p.value("maze_data_key", 0) == 1) return p.value("cur_stage", int64_t{0});
        return 0;
    }
    // True once the web client has no task outstanding. It tells that requests were answered, not
    // that they succeeded.
    static bool Settled() { return WebClient::Instance()->IsAllTaskDone(); }

    // The world map, the maze list, and the enter button of maze `index` until the entry view is up.
    void EnterMaze(size_t index = 0) {
        // The menu may not exist yet, in which case the pointer stays null, the wait below fails
        // and the helper returns before anything dereferences it.
        auto* menu = Panel<UIPanel_MenuController>(EUIPanelType::MenuController);
        ASSERT_TRUE(Run([&] { return menu && Visible(menu->_gbjBtn_WorldMap.Get()); }));
        ASSERT_TRUE(TapUntil(menu->_gbjBtn_WorldMap.Get(), [] { return Shown(EUIPanelType::WorldMap); }));
        auto* map = Panel<UIPanel_WorldMap>(EUIPanelType::WorldMap);
        ASSERT_TRUE(Run([&] { return Visible(map->_gbjBtns[0].Get()); }));
        ASSERT_TRUE(TapUntil(map->_gbjBtns[0].Get(), [] { return Shown(EUIPanelType::Maze_List); }));
        auto* list = Panel<UIPanel_Maze_List>(EUIPanelType::Maze_List);
        // The list fills after the panel opens. Waiting for more than `index` entries keeps the
        // subscript below in range: for index 0 at least one item has to be there.
        ASSERT_TRUE(Run([&] { return list->pItems().size() > index; }));
        ASSERT_TRUE(TapUntil(list->pItems()[index]->_gbjBtnEnters[0].Get(),
                             [] { return CurrentState() == EGameState::Maze_Enter; }));
        ASSERT_NO_FATAL_FAILURE(WaitForChoice());
    }
    // The entry view of the current stage, faded in, the state waiting for the player.
    void WaitForChoice() {
        // Two states offer the same choice: Maze_Enter on first coming in, and Maze_Stage_Next
        // after a stage or a retreat. The fade has to be gone and the menus up before a card can
        // be tapped, and Settled keeps the wait going while a roll is still unanswered.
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
        // Needs the entry view ready, as WaitForChoice leaves it, and `k` must be a card that is
        // showing. The card number is also the index of the reward in the stage's roll, so `k` = 2
        // picks `_rewards[2]`.
        UICom_Maze_Stage_Enter* view = EntryView();
        ASSERT_TRUE(TapUntil(view->pRewards()[static_cast<size_t>(k)]->gameObject(), [&] {
            return view->GetSelectedRewardIndex() == k;
        })) << Covering(view->pRewards()[static_cast<size_t>(k)]->gameObject());
        // The active enter button replaces the disabled one only once a card is selected, so this
        // also confirms that the pick took effect.
        ASSERT_TRUE(Up(view->_gbjBtnEnter));
        // Either state ends the tapping, because Maze_Stage_Enter can already have given way to
        // Maze_Stage_Play by the time the condition is looked at.
        ASSERT_TRUE(TapUntil(view->_gbjBtnEnter.Get(), [] {
            return CurrentState() == EGameState::Maze_Stage_Enter ||
                   CurrentState() == EGameState::Maze_Stage_Play;
        }));
        // Has to follow the enter button: the added time counts for this attempt only if it falls
        // between its start and its report.
        Control("server_day", {{"advance", "100"}});
        ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Maze_Stage_Play; }, false, 10));
    }
    // Looked up afresh on each call, so a test sees the item held now and not one from before a
    // roll. `at` throws when there is no such maze.
    std::shared_ptr<MazeItemInfo> Item(size_t i = 0) { return Maze().pItems().at(i); }
    // The outcome of the wait is not asserted here. A null return means no box came in time, and
    // the caller has to check for it.
    UIPanel_MessageBox* WaitBox() {
        Run([this] { return Box() != nullptr; }, false, 15);
        return Box();
    }
    void CloseResult() {
        // The close button exists before it can be pressed, so the wait is for it to become
        // interactable and not just for the panel to show.
        ASSERT_TRUE(
            Run([] { return Result() && Result()->_btnClose && Result()->_btnClose->interactable(); }));
        Settle(Result());
        // Done as soon as the button stops accepting presses, which may be before the panel
        // disappears. The result can thus still be on screen on return; wait for the following
        // state rather than assume it.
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
    // A few frames give a wrongly accepted tap time to send a request, change the state or open
    // the price box, which the checks below would then catch.
    driver.RunFrames(3);
    EXPECT_TRUE(Settled());
    EXPECT_EQ(CurrentState(), EGameState::Maze_Enter);
    EXPECT_FALSE(Shown(EUIPanelType::PriceBox)) << "after";

    // Copied by value, because the item holds the next stage's roll by the time the reward is
    // compared.
    const MazeRewardInfo picked = Item()->_stage->_rewards[2];
    const int32_t tickets = Maze().pTicket();
    const int64_t points = Game().GetMazePoint();
    // This balance is the control: it has to stay the same, showing that the unpicked rewards were
    // not credited too.
    const int64_t relicStones = Game().GetRelicStone();
    // A held delay on the next roll: the result is closed before it answers.
    Control("fail", {{"key", "/get_maze_item"}, {"mode", "delay"}, {"ms", "2500"}, {"count", "1"}});
    // The delay is set up after EnterMaze, whose own roll request would otherwise use it up. With
    // a count of 1 it hits just the next roll, the one that follows the clear.
    ASSERT_NO_FATAL_FAILURE(PickAndEnter(2));
    EXPECT_EQ(Maze().pTicket(), tickets - 1);
    // Asked of the server as well, so the ticket is known to be spent on both sides and not only
    // in the client's display.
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
    // Leaving the fight ends the wait too. A lost fight then fails at the assertion below with the
    // clock and party in its message, instead of running to the time limit.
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
    // Kept to be compared for exact equality when the result shows: the time spent breaking the
    // box must not count towards the clear time.
    const double stopped = Maze().pPlayTime_Cur();
    EXPECT_GT(stopped, 0);
    // Dead monsters can still be in the list, so the check is that each one has died, not that the
    // box stands alone.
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
    // Counts the visible slots over the whole list, so a second reward shown by mistake in a later
    // slot is noticed as well.
    size_t shownRewards = 0;
    for (const auto& r : result->pRewards()) shownRewards += r && r->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shownRewards, 1u);
    EXPECT_EQ(result->pRewards()[0]->_textCount->text(), "X" + std::to_string(picked._parameter));
    // The checks below on WeaponStone_1 depend on this: if the third reward were of another type,
    // they would look at the wrong balance.
    EXPECT_EQ(picked._itemType, static_cast<int32_t>(Table_Enums::EItemType::WeaponStone_1));
    EXPECT_EQ(result->_textGetMazePoint->text(), "10") << "stage 1's points";

    // Closed before the roll answers: the next stage's entry view still comes.
    ASSERT_NO_FATAL_FAILURE(CloseResult());
    // The delayed roll keeps the game in the success state although the result has been closed.
    // Without the delay, the next stage could already be up here.
    EXPECT_EQ(CurrentState(), EGameState::Maze_Stage_Success) << "waiting for the roll";
    ASSERT_NO_FATAL_FAILURE(WaitForChoice());
    EXPECT_EQ(CurrentState(), EGameState::Maze_Stage_Next);
    EXPECT_FALSE(Shown(EUIPanelType::Maze_Stage_Result));
    EXPECT_EQ(Item()->_stageIndex, 1);
    ASSERT_NE(Item()->_stage, nullptr);
    // `_rewards` on the item records what was taken so far, with stage 0 in slot 0. It is not the
    // `_rewards` of `_stage`, which is the roll on offer.
    EXPECT_EQ(Item()->_rewards[0].first, Table_Enums::EItemType::WeaponStone_1);
    EXPECT_EQ(ShownCards(), 3);
    EXPECT_TRUE(Up(view->_gbjRetreat)) << "from the second stage on";

    // Both sides agree on the points and the stones.
    ASSERT_NO_FATAL_FAILURE(Flush());
    // Only a rise is checked, since bonuses can come on top of the stage's 10 points. The exact
    // amount is covered by comparing with the server's balance, after Flush.
    EXPECT_GT(Game().GetMazePoint(), points);
    EXPECT_EQ(ServerAsset("maze_point"), Game().GetMazePoint());
    EXPECT_EQ(ServerAsset("weapon_stone_1"), Game().GetWeaponStone_1());
    EXPECT_EQ(Game().GetRelicStone(), relicStones) << "only the picked reward";
    EXPECT_EQ(ServerStage(), 1);
    EXPECT_EQ(ServerRefusals(), "");
}

TEST_F(MazeRunRoad, TheTimeLimitLosesTheStageAndTheSameStageIsOfferedAgain) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(EnterMaze());
    // Taken before the fight, to prove later that losing neither rerolls nor reorders the rewards.
    const auto rolled = Rolled(*Item());
    const int32_t attempts = AttemptsCounted();
    ASSERT_NO_FATAL_FAILURE(PickAndEnter(1));
    // The stage's time used up while every monster still stands.
    Maze().Tick_Slow(Maze().pPlayTime_Max() + 1);
    // One call moved the clock past the whole limit. With a maximum of 90 s it was advanced by 91,
    // so a single frame is enough for the display to catch up.
    driver.RunFrame();
    // The overshoot must not show: the remaining time stops at zero and doesn't turn negative.
    EXPECT_EQ(StagePanel()->pHud()->_textPlayingTime->text(), TableManager::GetString(99101512, "00 : 00"));
    ASSERT_TRUE(Run([] { return Result() != nullptr; }, false, 20)) << static_cast<int>(CurrentState());
    UIPanel_Maze_Stage_Result* result = Result();
    EXPECT_FALSE(result->pIsSuccess());
    EXPECT_TRUE(Up(result->_gbjFail));
    EXPECT_FALSE(Up(result->_gbjSuccess));
    EXPECT_EQ(result->_textRemainTime->text(), TableManager::GetString(99101523));
    // The clock was pushed by 91 s, yet the result reads 01 : 30, which is 60 + 30 = 90 s: the
    // clear time is capped at the limit.
    EXPECT_EQ(result->_textClearTime->text(), TableManager::GetString(99101524, "01 : 30"))
        << "all 90 s used";
    for (const auto& line :
         {result->_textGetMazePoint, result->_textRemainTimeBonus, result->_textTotalMazePoint})
        EXPECT_EQ(line->text(), "0");
    // The bonus part of the total is left blank on a loss, unlike the lines above, which show a
    // zero.
    EXPECT_EQ(result->_textTotalMazePointBonus->text(), "");
    for (const auto& r : result->pRewards()) EXPECT_FALSE(r->gameObject()->activeSelf());
    // A loss is reported once, and through its own request rather than as a clear. It still counts
    // as an attempt.
    EXPECT_EQ(Count(Requests(), "/fail_maze"), 1u);
    EXPECT_EQ(Count(Requests(), "/clear_maze"), 0u);
    EXPECT_EQ(AttemptsCounted(), attempts + 1);

    ASSERT_NO_FATAL_FAILURE(CloseResult());
    ASSERT_NO_FATAL_FAILURE(WaitForChoice());
    EXPECT_EQ(CurrentState(), EGameState::Maze_Stage_Next);
    EXPECT_EQ(Item()->_stageIndex, 0);
    EXPECT_EQ(Rolled(*Item()), rolled) << "the same rewards";
    EXPECT_EQ(ShownCards(), 3);
    EXPECT_EQ(EntryView()->GetSelectedRewardIndex(), -1) << "picked anew";
    EXPECT_EQ(ServerStage(), 0);
    EXPECT_EQ(ServerRefusals(), "");
}

TEST_F(MazeRunRoad, ARetreatWalksOutToTheFirstStageWithoutCountingAnAttempt) {
    // Stage numbers count from 0, so this is the third stage. It has to be past the first, where
    // no retreat is offered.
    Ctl("maze_state", ThisDevice({{"maze", "1"}, {"stage", "2"}}));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(EnterMaze());
    ASSERT_EQ(Item()->_stageIndex, 2);
    UICom_Maze_Stage_Enter* view = EntryView();
    // The retreat button is active before it has finished fading in, so its opacity is waited for
    // as well.
    ASSERT_TRUE(Run([&] { return Up(view->_gbjRetreat) && view->_csRetreat->alpha() >= 1; }));
    const int32_t attempts = AttemptsCounted();
    const int32_t tickets = Maze().pTicket();
    ASSERT_TRUE(TapUntil(view->_gbjRetreat.Get(), [this] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), TableManager::GetString(99102158));
    ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    // This wait must come before WaitForChoice. The game is still in Maze_Enter with the old entry
    // view, which WaitForChoice would accept at once, and the checks would then read the stage
    // being left.
    ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Maze_Stage_Retreat; }, false, 10));
    ASSERT_NO_FATAL_FAILURE(WaitForChoice());
    EXPECT_EQ(CurrentState(), EGameState::Maze_Stage_Next);
    EXPECT_EQ(Item()->_stageIndex, 0);
    ASSERT_NE(Item()->_stage, nullptr);
    // Compares table pointers: the stage must be the first entry of maze 1's own list, not just
    // one with the index 0.
    EXPECT_EQ(Item()->_stage->_tableInfo, Maze().pMazeStageInfos().at(1)[0]);
    // The server keeps its held rolls under the maze's key written as a string, hence "1".
    const Json held = ServerMaze()["held"]["1"];
    ASSERT_TRUE(held.is_object());
    // All four rolled rewards are compared, including the one that the three cards leave out.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Item()->_stage->_rewards[i]._optionGrade, held["rewards"][i]["grade"]) << i;
        EXPECT_EQ(Item()->_stage->_rewards[i]._parameter, held["rewards"][i]["param"]) << i;
    }
    EXPECT_FALSE(Up(view->_gbjRetreat)) << "back at the first stage";
    EXPECT_EQ(AttemptsCounted(), attempts);
    EXPECT_EQ(Maze().pTicket(), tickets);
    EXPECT_EQ(Count(Requests(), "/retreat_maze"), 1u);
    EXPECT_EQ(ServerStage(), 0);
}

TEST_F(MazeRunRoad, AnExitDuringTheFightAsksUnderItsPauseAndSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(EnterMaze());
    const int32_t attempts = AttemptsCounted();
    ASSERT_NO_FATAL_FAILURE(PickAndEnter(0));
    // The length of the request log at this point serves as the start index for everything sent
    // later, so entering the maze is left out of the check.
    const size_t sent = Requests().size();
    UICom_Maze_Stage_Play* play = StagePanel()->pPlay();
    engine::SceneObject* exit = play->_gbjMenus->Find("BtnExit");
    // Cancelled: the game goes on.
    ASSERT_TRUE(TapUntil(exit, [this] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), TableManager::GetString(99101516));
    // The pause belongs to a named owner, and both that owner and the resulting time scale are
    // checked. The pause has to be released on either answer, or the game would stay frozen after
    // the box is gone.
    EXPECT_TRUE(TimeScaler::Instance()->GetIsPause(TimeScaler::EPauseOwnerType::MazeExit));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_NO_FATAL_FAILURE(AnswerBox(false));
    EXPECT_FALSE(TimeScaler::Instance()->GetIsPause(TimeScaler::EPauseOwnerType::MazeExit));
    EXPECT_EQ(CurrentState(), EGameState::Maze_Stage_Play);
    // Confirmed: out of the maze, one attempt counted, no report.
    ASSERT_TRUE(TapUntil(exit, [this] { return Box() != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    EXPECT_FALSE(TimeScaler::Instance()->GetIsPause(TimeScaler::EPauseOwnerType::MazeExit));
    // The way out leads back to the normal stage loop with the maze list still open, not to
    // another entry view.
    ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Stage_Play; }, false, 20))
        << static_cast<int>(CurrentState());
    EXPECT_FALSE(Shown(EUIPanelType::Maze_Stage));
    EXPECT_TRUE(Shown(EUIPanelType::Maze_List));
    EXPECT_EQ(AttemptsCounted(), attempts + 1);
    // Only the three maze reports are ruled out. Other requests may be sent meanwhile, so the log
    // is not expected to stay unchanged.
    const Strings after = Requests();
    for (size_t i = sent; i < after.size(); ++i)
        EXPECT_TRUE(after[i] != "/clear_maze" && after[i] != "/fail_maze" && after[i] != "/retreat_maze")
            << after[i];
    EXPECT_EQ(Item()->_stageIndex, 0);
}

TEST_F(MazeRunRoad, TheBossStageFinishesTheMazeWithEveryRewardAndOpensTheSweep) {
    // Stage 9, counted from 0, is the tenth and last one. The roll is given outright, so the test
    // knows which balance each of the rewards compared below goes to.
    Ctl("maze_state", ThisDevice({{"maze", "1"}, {"stage", "9"}, {"roll", "1,2,3,1"}}));
    ASSERT_NO_FATAL_FAILURE(EnterGame("300000", 4));
    ASSERT_NO_FATAL_FAILURE(EnterMaze());
    ASSERT_EQ(Item()->_stageIndex, 9);
    EXPECT_EQ(ShownCards(), 1) << "the boss card alone";
    UICom_Maze_Stage_Enter_Reward* card = EntryView()->pRewards()[0].Get();
    EXPECT_EQ(card->_textName->text(), TableManager::GetString(99101510));
    EXPECT_EQ(card->_textDesc->text(), TableManager::GetString(99101511));
    // Copied, because finishing the maze resets the item, while the amounts are still needed for
    // the comparison afterwards.
    const auto rewards = Item()->_stage->_rewards;
    const int64_t stones1 = Game().GetWeaponStone_1(), stones2 = Game().GetWeaponStone_2(),
                  relicStones = Game().GetRelicStone();
    const size_t relics = Game().pRelicData().pRelics().size();
    ASSERT_NO_FATAL_FAILURE(PickAndEnter(0));
    // The boss stage's crediting is the point here, not the fight: its monsters come in at 1 HP.
    for (Monster* m : Map::Instance()->pMonsters())
        if (m && m->pStatus()) m->pStatus()->_hp = 1;
    // The boss is looked up through the HUD, so this also shows that the boss bar is tied to a
    // monster.
    Monster* boss = StagePanel()->pHud()->pBossInfo()->pBoss();
    ASSERT_NE(boss, nullptr);
    // The HUD text follows on a frame, so one is run after the HP was changed. Running more would
    // let the party hit the boss and change the number that is checked next.
    driver.RunFrame();
    // The boss has 1 HP left of a far larger maximum, which is under one percent and so shows as
    // 0% although it is alive.
    EXPECT_EQ(StagePanel()->pHud()->pBossInfo()->_text->text(),
              "1 / " + std::to_string(boss->pStatus()->pHpMax_Cal()) + " (0%)");
    EXPECT_TRUE(Up(StagePanel()->pHud()->_gbjBossInfo));
    ASSERT_TRUE(Run([] { return Result() != nullptr; }, false, 90)) << static_cast<int>(CurrentState());
    ASSERT_TRUE(Result()->pIsSuccess()) << Party() << " clock " << Maze().pPlayTime_Cur();
    size_t shown = 0;
    for (const auto& r : Result()->pRewards()) shown += r->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 4u) << "every rolled reward";
    // The balances are compared by difference, each with its own entry of the roll. Only one card
    // was shown, but the boss stage pays out the whole roll.
    EXPECT_EQ(Game().GetRelicStone() - relicStones, rewards[1]._parameter);
    EXPECT_EQ(Game().GetWeaponStone_1() - stones1, rewards[2]._parameter);
    EXPECT_EQ(Game().GetWeaponStone_2() - stones2, rewards[3]._parameter);
    EXPECT_EQ(Maze().pClearItemKey(), 1);
    EXPECT_EQ(ServerMaze()["clear_item_data_id"], 1);
    EXPECT_EQ(Game().pRelicData().pRelics().size(), relics + 1) << "the boss's relic";
    // The single roll is the one made on entering the maze.
    EXPECT_EQ(Count(Requests(), "/get_maze_item"), 1u) << "no roll after the last stage";

    // Closed, the result leads out of the maze.
    ASSERT_NO_FATAL_FAILURE(CloseResult());
    ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Stage_Play && Shown(EUIPanelType::Maze_List); },
                    false, 20));
    EXPECT_FALSE(Shown(EUIPanelType::Maze_Stage_Result));
    // A finished maze starts over: the stage index is back at 0 and the record of taken rewards is
    // empty.
    EXPECT_EQ(Item()->_stageIndex, 0);
    for (const auto& taken : Item()->_rewards) EXPECT_EQ(taken.first, Table_Enums::EItemType::None);
    ASSERT_NO_FATAL_FAILURE(Flush());
    EXPECT_EQ(ServerAsset("relic_stone"), Game().GetRelicStone());
    EXPECT_EQ(ServerAsset("weapon_stone_1"), Game().GetWeaponStone_1());
    EXPECT_EQ(ServerAsset("weapon_stone_2"), Game().GetWeaponStone_2());

    // The sweep of the finished maze: a ticket, then the clear with no time.
    auto* list = Panel<UIPanel_Maze_List>(EUIPanelType::Maze_List);
    // The list is already open after the boss stage, so the world map steps of EnterMaze are
    // skipped.
    ASSERT_TRUE(TapUntil(list->pItems()[0]->_gbjBtnEnters[0].Get(),
                         [] { return CurrentState() == EGameState::Maze_Enter; }));
    ASSERT_NO_FATAL_FAILURE(WaitForChoice());
    UICom_Maze_Stage_Enter* view = EntryView();
    // In a maze never finished neither sweep button shows. Now the disabled one is there, and
    // picking a card swaps it for the active one.
    EXPECT_TRUE(Up(view->_gbjBtnImmediateDisabled));
    ASSERT_TRUE(
        TapUntil(view->pRewards()[1]->gameObject(), [&] { return view->GetSelectedRewardIndex() == 1; }));
    ASSERT_TRUE(Up(view->_gbjBtnImmediate));
    const int32_t tickets = Maze().pTicket();
    const size_t sent = Requests().size();
    ASSERT_TRUE(TapUntil(view->_gbjBtnImmediate.Get(), [] { return Result() != nullptr; }));
    const Strings all = Requests();
    Strings after;
    // Keeps just the maze requests sent since the tap. There may be more than two, as the next
    // stage's roll can already be among them, so only the first two are tied to an order.
    for (size_t i = sent; i < all.size(); ++i)
        if (all[i].find("maze") != std::string::npos) after.push_back(all[i]);
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[0], "/enter_maze");
    EXPECT_EQ(after[1], "/clear_maze");
    EXPECT_EQ(Maze().pTicket(), tickets - 1);
    // No fight took place, so there is no remaining time to report; -1 marks that, where 0 could
    // be a real value.
    EXPECT_EQ(ServerMaze()["last_clear"]["request"]["stage_remain_time"], -1);
    EXPECT_TRUE(Result()->pIsSuccess());
    ASSERT_NO_FATAL_FAILURE(CloseResult());
    ASSERT_NO_FATAL_FAILURE(WaitForChoice());
    // The sweep clears one stage, not the maze: from index 0 the player stands at index 1.
    EXPECT_EQ(Item()->_stageIndex, 1);
    EXPECT_EQ(ServerRefusals(), "");
}

TEST_F(MazeRunRoad, ARefusedClearReportIsAskedAgainAndGrantedOnce) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(EnterMaze());
    // The first two reports are refused and the third goes through, which makes the 2 + 1 = 3
    // requests counted below.
    Control("fail", {{"key", "/clear_maze"}, {"mode", "game_status"}, {"status", "-7"}, {"count", "2"}});
    const int64_t points = Game().GetMazePoint();
    ASSERT_NO_FATAL_FAILURE(PickAndEnter(0));
    // The box text carries the server's status, so the expected string is built with the same -7.
    const std::string refused = TableManager::GetString(99101379, -7);
    for (int i = 0; i < 2; ++i) {
        // Confirming a box sends the report again, so each round waits for the box of the next
        // refusal.
        ASSERT_NE(WaitBox(), nullptr) << i;
        EXPECT_EQ(BoxText(), refused);
        EXPECT_EQ(Game().GetMazePoint(), points) << "nothing credited before the server takes it";
        ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    }
    ASSERT_TRUE(Run([] { return Result() != nullptr; }, false, 20));
    EXPECT_EQ(Count(Requests(), "/clear_maze"), 3u);
    // The server's last accepted reply states the points in three parts. The client's balance must
    // have grown by exactly their sum, although the report was sent three times.
    const Json last = ServerMaze()["last_clear"]["reply"];
    const int64_t earned = last["point_base"].get<int64_t>() + last["point_bonus"].get<int64_t>() +
                           last["point_bonus2"].get<int64_t>();
    EXPECT_EQ(Game().GetMazePoint() - points, earned) << "granted once";
    ASSERT_NO_FATAL_FAILURE(Flush());
    EXPECT_EQ(ServerAsset("maze_point"), Game().GetMazePoint());
}

TEST_F(MazeRunRoad, AfterThreeRefusalsTheBoxAlsoOffersLeavingWithoutTheReport) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(EnterMaze());
    // The count matches the number of rounds below, so every report sent in this test is refused.
    Control("fail", {{"key", "/clear_maze"}, {"mode", "game_status"}, {"status", "-7"}, {"count", "3"}});
    const int64_t points = Game().GetMazePoint();
    const int32_t tickets = Maze().pTicket();
    ASSERT_NO_FATAL_FAILURE(PickAndEnter(0));
    for (int i = 0; i < 3; ++i) {
        UIPanel_MessageBox* box = WaitBox();
        ASSERT_NE(box, nullptr) << i;
        // The cancel button stays hidden in rounds 0 and 1 and shows in round 2, the third
        // refusal. Until then, asking again is the only choice.
        EXPECT_EQ(Visible(box->_btnCancel.Get()), i == 2) << "the way out from the third refusal on";
        // The third box is left open, since it is the one that gets cancelled below.
        if (i < 2) {
            ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
        }
    }
    ASSERT_NO_FATAL_FAILURE(AnswerBox(false));
    ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Stage_Play && Shown(EUIPanelType::Maze_List); },
                    false, 20));
    // Still three: cancelling sends no further report, so the points stay as they were and the
    // stage is not advanced.
    EXPECT_EQ(Count(Requests(), "/clear_maze"), 3u);
    EXPECT_EQ(Game().GetMazePoint(), points);
    EXPECT_EQ(Maze().pTicket(), tickets - 1) << "the ticket stays spent";
    EXPECT_EQ(Item()->_stageIndex, 0);
}

}  // namespace
