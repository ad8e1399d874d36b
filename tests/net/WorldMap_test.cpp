// The world map opened from the bottom menu and played through its buttons against the
// devserver over real HTTP: the accumulated-stage reward, the league's closed hours under
// the server's day clock, the arena and infinity unlocks, the locked entries and the
// look-ups each mode entry makes before its screen opens.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/platform/Device.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixtures/WeaponRoad.h"
#include "modes/infinity/InfinityData.h"
#include "modes/mine/MineData.h"
#include "progression/ExhibitionData.h"
#include "progression/UICom_WorldMap_Exhibition.h"
#include "pvp/PVPData.h"
#include "quests/ContentsLockData.h"
#include "quests/UIPanel_ContentUnlockReward.h"
#include "stage/UICom_WorldMap_AccumReward.h"
#include "stage/UIPanel_WorldMap.h"
#include "state/GameData.h"
#include "tables/TableEnumData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_115_worldmap_stage_reward.h"
#include "tables/_135_contents_lock.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MenuController.h"
#include "ui/UIPanel_MessageBox.h"
#include "ui/UIPanel_SimpleMsg.h"

namespace {

using ELockType = ContentsLockData::ELockType;

// Listens for content unlocks and keeps their lock types in order of arrival. It registers in its
// constructor and deregisters in its destructor, so it hears what is raised during its own
// lifetime and is not called once it is gone.
class WorldMapUnlockEar : public ObserverSystem::Listener {
public:
    WorldMapUnlockEar() {
        ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnUnlockContents);
    }
    ~WorldMapUnlockEar() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        heard.push_back(msg.As<ObserverSystem::Msg::OnUnlockContents>()->_lockType);
    }
    std::vector<ELockType> heard;
};

// Tests seed the server's copy of the account, call Download to bring it to the client, then open
// the map and press its buttons. Seeding alone changes nothing on the client, so the map shows
// seeded data only after a Download.
class WorldMapRoad : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_TRUE(SetLock(ELockType::_menu_worldMap, "0", "1"));
    }

    static GameData& Game() { return GameData::Instance(); }
    // Writes one content's lock to the server. A lock of 0 with taken 1 is open with its reward
    // already collected; a lock of 0 with taken 0 is open with the reward still to be paid.
    bool SetLock(ELockType key, const char* lock, const char* taken) {
        return Seed({{"action", "contents_lock"},
                     {"content_id", std::to_string(static_cast<int32_t>(key))},
                     {"lock", lock},
                     {"taken", taken}});
    }
    // cur and best get the same stage while accum is separate, so a test can set the account level
    // and the accumulated-stage reward apart from each other.
    bool SetStage(int64_t best, int64_t accum) {
        return Seed({{"action", "set_stage"},
                     {"cur", std::to_string(best)},
                     {"best", std::to_string(best)},
                     {"accum", std::to_string(accum)}});
    }
    // remain is the number of seconds left in the server's day: 1799 falls in its last half hour,
    // and 84601 is 86400 - 1799, so 1799 seconds after it began.
    bool ServerDay(int64_t remain) {
        return Control({{"action", "server_day"}, {"remain", std::to_string(remain)}});
    }
    // The client's account as the server has it now.
    void Download() {
        // Resetting the client's state first means that values read afterwards come from the
        // server and not from an earlier local credit.
        Game().Init(true);
        // The optional tells an answer that failed from one that has not arrived: RunUntil waits
        // for a value, and the assertion after it checks that value.
        std::optional<bool> done;
        client->GetPlayer([&](bool ok, bool) { done = ok; });
        ASSERT_TRUE(RunUntil([&] { return done.has_value(); }));
        ASSERT_TRUE(*done);
    }
    void Tap(const engine::Ref<engine::SceneObject>& button) {
        // Fails on a button the player could not press, whether missing or hidden by a parent.
        // Callers wrap Tap in ASSERT_NO_FATAL_FAILURE because this assertion leaves only Tap
        // itself.
        ASSERT_TRUE(button && button->activeInHierarchy()) << (button ? button->name() : "none");
        engine::ui::test::Tap(button.Get());
    }
    // Opens the map, expands the accumulated-stage widget and claims reward 1 through its button.
    void ClaimTheFirstAccumulatedReward(UICom_WorldMap_AccumReward*& widget) {
        // The widget comes back through a reference parameter because ASSERT macros need a
        // function that returns void.
        UIPanel_WorldMap* map = OpenMap();
        ASSERT_NE(map, nullptr);
        widget = map->_accumReward.Get();
        ASSERT_NE(widget, nullptr);
        ASSERT_NO_FATAL_FAILURE(Tap(widget->_gbjHide));
        driver.RunFrames(2);
        driver.RunFor(0.4);
        ASSERT_NO_FATAL_FAILURE(Tap(widget->_gbjBtnReward));
        // The next id moving from 1 to 2 marks the claim as done, and it does so whether or not
        // the device could credit the reward.
        ASSERT_TRUE(RunUntil([&] { return Game().pNextAccumStageRewardID() == 2; }));
    }
    std::vector<std::string> MessageBoxes() {
        std::vector<std::string> texts;
        // Reads the real message panel, which is separate from the boxes recorded by roadUI; a
        // panel that does not exist yet counts as no messages.
        if (auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox)))
            for (const auto& m : box->Messages()) texts.push_back(m._msg);
        return texts;
    }
    bool Shown(EUIPanelType type) { return ui->FindPanel(type) && ui->IsShowPanel(type); }
};

TEST_F(WorldMapRoad, TheAccumulatedRewardIsClaimedFromTheMapAndCreditedOnBothSides) {
    const auto* row = _115_worldmap_stage_reward::GetItem(1);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->_reward_type, Table_Enums::EItemType::Gem);
    ASSERT_TRUE(SetStage(5, row->_condition_stage));
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_EQ(Game().pNextAccumStageRewardID(), 1);
    const int64_t gem = Game().GetGem();

    UICom_WorldMap_AccumReward* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(ClaimTheFirstAccumulatedReward(widget));
    EXPECT_EQ(Game().GetGem(), gem + row->_value[0]);
    driver.RunFrames(2);
    EXPECT_FALSE(widget->_gbjBtnReward->activeInHierarchy());  // the next row wants more

    // The first check saw the client's own credit. After this fresh download the same total has to
    // come from the server, which would expose a reward counted on one side only or twice.
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Game().pNextAccumStageRewardID(), 2);
    EXPECT_EQ(Game().GetGem(), gem + row->_value[0]);
    EXPECT_TRUE(roadUI.boxes.empty());
}

TEST_F(WorldMapRoad, ARowOfAKindTheDeviceCannotCreditIsClaimedLoggedAndTheLadderGoesOn) {
    // The server pays its row 1 (gems); this device's copy of the row names a kind it
    // cannot credit, as an older client meets a newer reward.
    auto* row = _115_worldmap_stage_reward::GetItem(1);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(SetStage(5, row->_condition_stage));
    ASSERT_NO_FATAL_FAILURE(Download());
    // Changed after the download and only in the device's table, so the server still pays gems for
    // row 1 while the client finds a kind that IsCreditable rejects.
    row->_reward_type = Table_Enums::EItemType::Relic;
    ASSERT_FALSE(UICom_WorldMap_AccumReward::IsCreditable(row->_reward_type));
    const int64_t gem = Game().GetGem();

    UICom_WorldMap_AccumReward* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(ClaimTheFirstAccumulatedReward(widget));
    EXPECT_EQ(Game().GetGem(), gem) << "nothing credited on the device";
    EXPECT_TRUE(Shown(EUIPanelType::ItemTaken));
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "_115_worldmap_stage_reward 1: reward type"));

    // The next download brings what the server paid; the ladder stands at row 2 on both sides.
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Game().pNextAccumStageRewardID(), 2);
    // Gems were equal to the old total before this download and are higher after it, so the
    // increase came from the server alone.
    EXPECT_GT(Game().GetGem(), gem);
}

TEST_F(WorldMapRoad, TheLeagueIsClosedInTheFirstAndLastHalfHourOfTheServerDay) {
    ASSERT_TRUE(SetLock(ELockType::_world_arena, "0", "1"));
    // Both values lie just inside the closed hours, one at each end of the day; the check after
    // the loop uses 1800, where the league is open.
    for (const int64_t remain : {1799, 84601}) {
        SCOPED_TRACE(remain);
        ASSERT_TRUE(ServerDay(remain));
        ASSERT_NO_FATAL_FAILURE(Download());
        UIPanel_WorldMap* map = OpenMap();
        ASSERT_NE(map, nullptr);
        ASSERT_NO_FATAL_FAILURE(Tap(map->_gbjBtns[3]));
        driver.RunFrames(3);
        EXPECT_EQ(MessageBoxes(),
                  std::vector<std::string>{TableManager::GetString(UIPanel_WorldMap::kTextPVPClosed)});
        // Nothing went out: the league state was never asked for.
        EXPECT_TRUE(client->IsAllTaskDone());
        EXPECT_FALSE(Game().pPVPData().pIsRecvData());
        EXPECT_FALSE(Shown(EUIPanelType::PVP_Enter));
        auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox));
        ASSERT_NE(box, nullptr);
        // Waits on both sides of the tap let the box settle before the press and hide after it.
        // The map is then closed so that the next value starts from a fresh opening.
        driver.RunFor(0.3);
        engine::ui::test::Tap(box->_btnOK.Get());
        driver.RunFrames(3);
        driver.RunFor(0.3);
        EXPECT_TRUE(MessageBoxes().empty());
        map->OnBtnClose(false);
        driver.RunFrames(2);
    }

    // Inside the window the league state comes first, then the entry screen.
    ASSERT_TRUE(ServerDay(1800));
    ASSERT_TRUE(SetStage(30, 30));  // the league's opening stage
    ASSERT_NO_FATAL_FAILURE(Download());
    UIPanel_WorldMap* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NO_FATAL_FAILURE(Tap(map->_gbjBtns[3]));
    ASSERT_TRUE(RunUntil([&] { return Shown(EUIPanelType::PVP_Enter); }));
    EXPECT_TRUE(Game().pPVPData().pIsRecvData());
}

TEST_F(WorldMapRoad, TheArenaOpensAtItsLevelAndPaysItsGemsOnce) {
    const int64_t level = _101_global_value::GetItem(UIPanel_WorldMap::kOpenLevelKey)->_value1;
    const int64_t perLevel = _101_global_value::GetItem(101076)->_value1;
    const auto* arena = _135_contents_lock::GetItem(static_cast<int32_t>(ELockType::_world_arena));
    ASSERT_NE(arena, nullptr);
    ASSERT_GT(arena->_gem_count, 0);
    // The level follows from the stage: (level - 1) * perLevel is the first stage of the wanted
    // level. If the level were 5 and perLevel 10, stage 40 would give level 5 and stage 39 level
    // 4.
    ASSERT_TRUE(SetStage((level - 1) * perLevel, (level - 1) * perLevel));
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_EQ(Game().GetAccountLevel(), level);
    const int64_t gem = Game().GetGem();

    UIPanel_WorldMap* map = OpenMap();
    ASSERT_NE(map, nullptr);
    // An entry is in one of three states: locked shows _gbjBtnLocks, open but unpaid shows
    // _gbjLockRewards, and collected shows _gbjBtns. Here the arena stands in the middle one.
    EXPECT_FALSE(map->_gbjBtnLocks[3]->activeSelf());
    EXPECT_FALSE(map->_gbjBtns[3]->activeSelf());
    WorldMapUnlockEar ear;
    // Two presses land before the answer: one request goes, so no refusal comes back.
    ASSERT_TRUE(map->_gbjLockRewards[3]->activeInHierarchy());
    // Calls the handler directly and without a frame between, so the second press comes while the
    // first request is unanswered. Were it sent too, the server would refuse it and a box would be
    // recorded, as the repeated unlock further down shows.
    map->OnBtnLockReward_PVP();
    map->OnBtnLockReward_PVP();
    ASSERT_TRUE(RunUntil([&] { return map->_gbjBtns[3]->activeSelf(); }));
    driver.RunFrames(5);
    EXPECT_TRUE(roadUI.BoxTexts().empty()) << testing::PrintToString(roadUI.BoxTexts());
    EXPECT_FALSE(map->_gbjLockRewards[3]->activeSelf());
    EXPECT_EQ(Game().GetGem(), gem + arena->_gem_count);
    EXPECT_EQ(ear.heard, std::vector<ELockType>{ELockType::_world_arena});
    EXPECT_TRUE(Game().pContentsLockData().IsTaken(ELockType::_world_arena));
    auto* popup =
        dynamic_cast<UIPanel_ContentUnlockReward*>(ui->FindPanel(EUIPanelType::ContentUnlockReward));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsShow());

    // A second unlock is refused and pays nothing, here or there.
    std::optional<bool> again;
    // Goes straight to the client and past the panel's own guard, so it is the server that refuses
    // the second payment. The gem total is then checked locally and again after a download.
    client->UnlockContentsLock(static_cast<int32_t>(ELockType::_world_arena), [&](bool ok) { again = ok; });
    ASSERT_TRUE(RunUntil([&] { return again.has_value(); }));
    EXPECT_FALSE(*again);
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{"ERROR CODE : -135001003"});
    EXPECT_EQ(Game().GetGem(), gem + arena->_gem_count);
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Game().GetGem(), gem + arena->_gem_count);
    EXPECT_TRUE(Game().pContentsLockData().IsTaken(ELockType::_world_arena));
    EXPECT_FALSE(Game().pContentsLockData().IsLock(ELockType::_world_arena));
}

TEST_F(WorldMapRoad, TheServerJudgesAnUnlockByTheLevelOrTheContentsOwnOpening) {
    const int64_t level = _101_global_value::GetItem(UIPanel_WorldMap::kOpenLevelKey)->_value1;
    const int64_t perLevel = _101_global_value::GetItem(101076)->_value1;
    // Only cur and best fall one stage short; accum reaches the full count. If accumulated stages
    // counted towards the level, the infinity unlock below would not be refused.
    ASSERT_TRUE(SetStage((level - 1) * perLevel - 1, (level - 1) * perLevel));  // one level short
    ASSERT_NO_FATAL_FAILURE(Download());
    const int64_t gem = Game().GetGem();
    roadUI.boxes.clear();
    for (const ELockType key : {ELockType::_world_infinity, ELockType::_world_maze}) {
        std::optional<bool> ok;
        client->UnlockContentsLock(static_cast<int32_t>(key), [&](bool b) { ok = b; });
        ASSERT_TRUE(RunUntil([&] { return ok.has_value(); }));
        EXPECT_FALSE(*ok);
    }
    EXPECT_EQ(roadUI.BoxTexts(),
              (std::vector<std::string>{"ERROR CODE : -135001005", "ERROR CODE : -135001004"}));
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Game().GetGem(), gem);
    EXPECT_TRUE(Game().pContentsLockData().IsLock(ELockType::_world_infinity));
    EXPECT_FALSE(Game().pContentsLockData().IsTaken(ELockType::_world_infinity));

    // Opened early by its mission, the content is paid below the level, once.
    ASSERT_TRUE(SetLock(ELockType::_world_infinity, "0", "0"));
    const auto* row = _135_contents_lock::GetItem(static_cast<int32_t>(ELockType::_world_infinity));
    std::optional<bool> paid;
    // No download has followed the seeding, so the client still holds the content as locked. The
    // call succeeds on the server's state, and the client's gems rise with the answer.
    client->UnlockContentsLock(static_cast<int32_t>(ELockType::_world_infinity), [&](bool b) { paid = b; });
    ASSERT_TRUE(RunUntil([&] { return paid.has_value(); }));
    EXPECT_TRUE(*paid);
    EXPECT_EQ(Game().GetGem(), gem + row->_gem_count);
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Game().GetGem(), gem + row->_gem_count);
    EXPECT_TRUE(Game().pContentsLockData().IsTaken(ELockType::_world_infinity));
}

TEST_F(WorldMapRoad, LockedEntriesShowTheirLockButtonAndMessage) {
    ASSERT_NO_FATAL_FAILURE(Download());
    UIPanel_WorldMap* map = OpenMap();
    ASSERT_NE(map, nullptr);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(map->_gbjBtnLocks[i]->activeSelf()) << i;
        EXPECT_FALSE(map->_gbjBtns[i]->activeSelf()) << i;
        EXPECT_FALSE(map->_gbjLockRewards[i]->activeSelf()) << i;
    }
    ASSERT_NO_FATAL_FAILURE(Tap(map->_gbjBtnLocks[1]));
    driver.RunFrames(2);
    auto* toast = dynamic_cast<UIPanel_SimpleMsg*>(ui->FindPanel(EUIPanelType::SimpleMsg));
    ASSERT_NE(toast, nullptr);
    // The expected text is the row's own message with the opening level filled in, both read from
    // the tables, so the check follows their data.
    const auto* mine = _135_contents_lock::GetItem(static_cast<int32_t>(ELockType::_world_mine));
    const int64_t level = _101_global_value::GetItem(UIPanel_WorldMap::kOpenLevelKey)->_value1;
    EXPECT_EQ(toast->_items[static_cast<size_t>(UIPanel_SimpleMsg::ShowPosition::Bottom)]._text->text(),
              TableManager::GetString(mine->_message, level));
    EXPECT_FALSE(Shown(EUIPanelType::Mine));
    EXPECT_TRUE(client->IsAllTaskDone());
}

TEST_F(WorldMapRoad, EachOpenEntryAsksForWhatItsScreenNeedsFirst) {
    for (const ELockType key : UIPanel_WorldMap::kLockKeys) ASSERT_TRUE(SetLock(key, "0", "1"));
    const int64_t level = _101_global_value::GetItem(UIPanel_WorldMap::kOpenLevelKey)->_value1;
    ASSERT_TRUE(SetStage(level * 10, level * 10));
    ASSERT_TRUE(ServerDay(50000));  // late enough in the day for a mine ranking
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_TRUE(Game().pExhibitionData().GetEmptyExhibitionKeys().has_value());
    UIPanel_WorldMap* map = OpenMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        size_t entry;
        EUIPanelType screen;
    };
    // Entry 3, the arena, is exercised by the league test. Each screen appears only after its
    // look-up is answered, hence RunUntil rather than a frame count, and it is hidden again before
    // the next button is tapped.
    for (const Case& c : {Case{0, EUIPanelType::Maze_List}, Case{1, EUIPanelType::Mine},
                          Case{2, EUIPanelType::Exhibition}, Case{4, EUIPanelType::Infinity}}) {
        SCOPED_TRACE(static_cast<int>(c.entry));
        ASSERT_NO_FATAL_FAILURE(Tap(map->_gbjBtns[c.entry]));
        ASSERT_TRUE(RunUntil([&] { return Shown(c.screen); }));
        ui->HidePanel(c.screen, true);
        driver.RunFrames(2);
    }
    // One exhibition's marker on the route opens the same screen after the same look-up.
    map->MoveScroll(engine::RectTransform::Of(map->_exhibitions[0]->gameObject()), false);
    // Scrolling to the marker first brings it into view, and two frames let the layout follow
    // before the tap.
    driver.RunFrames(2);
    engine::ui::test::Tap(map->_exhibitions[0]->gameObject());
    ASSERT_TRUE(RunUntil([&] { return Shown(EUIPanelType::Exhibition); }));

    // The day's first rows, the server's bots among them.
    EXPECT_EQ(Game().pMineData().pRankingInfos().size(), MineData::kRankingRows);
    EXPECT_TRUE(Game().pMineData().pIsAskMineInfo());
    ASSERT_TRUE(Game().pInfinityData().pRankingInfos().has_value());
    EXPECT_FALSE(Game().pInfinityData().pRankingInfos()->empty()) << "accounts and bots";
    EXPECT_TRUE(roadUI.boxes.empty());
    EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(WorldMapRoad, AFailedLookUpLeavesTheMapAsItWas) {
    for (const ELockType key : {ELockType::_world_mine, ELockType::_world_arena, ELockType::_world_infinity})
        ASSERT_TRUE(SetLock(key, "0", "1"));
    ASSERT_TRUE(ServerDay(50000));
    ASSERT_NO_FATAL_FAILURE(Download());
    UIPanel_WorldMap* map = OpenMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        size_t entry;
        const char* cmd;
        EUIPanelType screen;
    };
    // Two kinds of report are collected: codes from the boxes roadUI records, boxes from the real
    // message panel. The mine uses the second, the arena and infinity the first.
    std::vector<std::string> codes, boxes;
    for (const Case& c :
         {Case{1, "/get_mine", EUIPanelType::Mine}, Case{3, "/get_pvp", EUIPanelType::PVP_Enter},
          Case{4, "/get_infinity_ranking", EUIPanelType::Infinity}}) {
        SCOPED_TRACE(c.cmd);
        // Arms the server to answer the next single call of this command with status -7; a count
        // of 1 keeps the failure from reaching later calls.
        ASSERT_TRUE(Control(
            {{"action", "fail"}, {"key", c.cmd}, {"mode", "game_status"}, {"status", "-7"}, {"count", "1"}}));
        ASSERT_NO_FATAL_FAILURE(Tap(map->_gbjBtns[c.entry]));
        // Waits for the failure to be both finished and visible, since an idle client alone could
        // also mean that nothing had been sent yet.
        ASSERT_TRUE(RunUntil(
            [&] { return client->IsAllTaskDone() && (!roadUI.boxes.empty() || !MessageBoxes().empty()); }));
        driver.RunFrames(3);
        EXPECT_FALSE(Shown(c.screen));
        EXPECT_TRUE(map->_gbjBtns[c.entry]->activeSelf());
        for (const auto& text : roadUI.BoxTexts()) codes.push_back(text);
        roadUI.boxes.clear();
        for (const auto& text : MessageBoxes()) boxes.push_back(text);
        // An open box is dismissed before the next case; left there, its message would be gathered
        // again and boxes would hold it more than once.
        if (auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox));
            box && !box->Messages().empty()) {
            driver.RunFor(0.3);
            engine::ui::test::Tap(box->_btnOK.Get());
            driver.RunFrames(3);
            driver.RunFor(1.0);  // the box's own hiding
        }
    }
    // The mine's own failure box, the others' error codes.
    EXPECT_EQ(boxes, std::vector<std::string>{TableManager::GetString(UIPanel_WorldMap::kTextMineFailed)});
    EXPECT_EQ(codes, (std::vector<std::string>{"ERROR CODE : -7", "ERROR CODE : -7"}));
    EXPECT_FALSE(Game().pPVPData().pIsRecvData());
    EXPECT_FALSE(Game().pInfinityData().pRankingInfos().has_value());
}

}  // namespace
