// The stage ranking and the two stage reward ladders against the devserver over real
// HTTP: the ranking's cache windows under the server's day clock, the day's ranking
// reward, and the accumulated and best-stage claims, which the server judges on its
// own stage figures.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/net/ScriptedHttp.h"
#include "engine/platform/Device.h"
#include "engine/resources/Template.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixtures/WeaponRoad.h"
#include "net/WebClientTestFixture.h"
#include "stage/StageRanking.h"
#include "stage/UICom_WorldMap_AccumReward.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "state/SyncData.h"
#include "tables/TableEnumData.h"
#include "tables/TableManager.h"
#include "tables/_113_account_lever.h"
#include "tables/_115_worldmap_stage_reward.h"
#include "ui/UICom_ItemTaken_Slot.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_ItemTaken.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponManager.h"

namespace {

using Table_Enums::EItemType;

// Plays the ranking and reward claims through the real client against a server whose day clock and
// stage figures the tests set. A test seeds the server, calls Download so that the client learns
// of it, makes a claim and compares balances, popup rows and message boxes. StartOver then wipes
// the client and downloads again, which shows whether the server holds the same result. The
// client's calls answer through callbacks; the helpers drive frames until the answer is in and
// hand it back as an optional.
class StageRankingRoad : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        // With the lookups (normal weapons by index) that the boot load builds.
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        ASSERT_NO_FATAL_FAILURE(LogIn());
    }

    static GameData& Game() { return GameData::Instance(); }

    // `remain` is the number of seconds left in the server's day, so larger means earlier: 82201
    // left of 86400 is 4199 s after midnight. The client sees the new clock through a download,
    // which is why each use is followed by Download.
    bool ServerDay(int64_t remain) {
        return Control({{"action", "server_day"}, {"remain", std::to_string(remain)}});
    }
    // Makes the server answer `cmd` with this game status, which the client shows as "ERROR CODE :
    // -7" or the like. No count is sent, so tests call ClearFaults before they expect the command
    // to work again.
    bool FailNext(const char* cmd, int status) {
        return Control(
            {{"action", "fail"}, {"key", cmd}, {"mode", "game_status"}, {"status", std::to_string(status)}});
    }
    bool ClearFaults() { return Control({{"action", "clear_faults"}}); }

    // Weapons are fetched only on request, so a test that counts them must pass true. A failed
    // assert returns from this helper alone, and callers wrap it to stop as well.
    void Download(bool weapons = false) {
        std::optional<bool> player, board;
        client->GetPlayer([&](bool ok, bool) { player = ok; });
        ASSERT_TRUE(RunUntil([&] { return player.has_value(); }));
        ASSERT_TRUE(*player);
        if (!weapons) return;
        client->GetWeapons([&](bool ok) { board = ok; });
        ASSERT_TRUE(RunUntil([&] { return board.has_value(); }));
        ASSERT_TRUE(*board);
    }
    // A client started over on this device: logged in again and downloaded afresh.
    void StartOver() {
        // Local balances, ids and weapons are reset first, so whatever is read after the download
        // came from the server and not from what the claims left in memory.
        Game().Init(true);
        WeaponManager::Initialize();
        std::optional<std::pair<bool, int64_t>> login;
        client->Login([&](bool ok, int64_t syncId, int32_t, int32_t) { login.emplace(ok, syncId); });
        ASSERT_TRUE(RunUntil([&] { return login.has_value(); }));
        ASSERT_TRUE(login->first);
        // The sync batches restart from the id this login handed out, as queued progress belongs
        // to a login.
        Game().pSyncData().ClearInfos(login->second);
        ASSERT_NO_FATAL_FAILURE(Download(true));
    }

    // True means that the ranking may be shown, whether it came from the cache or from the server;
    // tests tell the two apart by arming a fault. Without an answer the result is empty, which
    // equals neither true nor false, so both kinds of check fail.
    std::optional<bool> Ranking() {
        std::optional<bool> ok;
        client->GetStageRanking([&](bool b) { ok = b; });
        RunUntil([&] { return ok.has_value(); });
        return ok;
    }
    struct Taken {
        bool ok;
        int32_t last, mine;
        int64_t gem, honor;
    };
    // Keeps all five values of the callback even when `ok` is false, so a refusal can be told from
    // no answer at all, which gives an empty optional.
    std::optional<Taken> Take() {
        std::optional<Taken> t;
        client->TakeStageRankingReward([&](bool ok, int32_t last, int32_t mine, int64_t gem, int64_t honor) {
            t = Taken{ok, last, mine, gem, honor};
        });
        RunUntil([&] { return t.has_value(); });
        return t;
    }
    std::optional<bool> TakeBest() {
        std::optional<bool> ok;
        client->TakeBestStageReward([&](bool b) { ok = b; });
        RunUntil([&] { return ok.has_value(); });
        return ok;
    }

    // Counts single weapons, not stacks: a reward of two raises the result by two. The weapons
    // must have been downloaded for a starting figure to mean anything.
    static int Normals(EWeaponKey key) {
        int n = 0;
        for (const auto& w : Game().pWeaponData().pWeapons())
            n += w->GetKey() == TableEnumData::GetWeaponKey(key);
        return n;
    }
    // The rows of the received-items popup: type and count.
    std::vector<std::pair<EItemType, int64_t>> PopupRows() {
        // A popup that is missing or not showing gives no rows, the same as one with no active
        // slots. Inactive slots are skipped, so leftovers of a longer list do not count.
        std::vector<std::pair<EItemType, int64_t>> rows;
        auto* popup = dynamic_cast<UIPanel_ItemTaken*>(ui->FindPanel(EUIPanelType::ItemTaken));
        if (!popup || !popup->IsShow()) return rows;
        engine::SceneObject* slots = popup->_rtSlots->gameObject();
        for (size_t i = 0; i < slots->childCount(); ++i)
            if (engine::SceneObject* child = slots->GetChild(i); child->activeSelf()) {
                const auto& inform = child->GetComponent<UICom_ItemTaken_Slot>()->_itemInform;
                rows.emplace_back(inform.itemType, inform.count);
            }
        return rows;
    }
    // Called between claims so that PopupRows cannot read the previous claim's rows as the next
    // one's. Does nothing to a popup that was not created yet.
    void ClosePopup() {
        if (auto* popup = dynamic_cast<UIPanel_ItemTaken*>(ui->FindPanel(EUIPanelType::ItemTaken)))
            popup->Hide(true);
        driver.RunFrame();
    }
};

TEST_F(StageRankingRoad, ARankingIsReusedUntilItsWindowEndsAndRefetchedThen) {
    ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "1300"}, {"best", "1300"}, {"accum", "1300"}}));

    // The first 4200 s of the day show what is cached, even nothing, without asking.
    ASSERT_TRUE(ServerDay(82201));
    ASSERT_NO_FATAL_FAILURE(Download());
    // The armed fault works as a tripwire: had the client asked the server, the answer would be
    // false with an error box. True and no box mean that no request went out.
    ASSERT_TRUE(FailNext("/get_stage_ranking", -7));
    EXPECT_EQ(Ranking(), true);
    // Not set is different from an empty list: nothing has been received yet.
    EXPECT_FALSE(Game().pStageRanking().has_value());
    EXPECT_TRUE(roadUI.boxes.empty());

    ASSERT_TRUE(ClearFaults());
    ASSERT_TRUE(ServerDay(50000));
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_EQ(Ranking(), true);
    ASSERT_TRUE(Game().pStageRanking().has_value());
    EXPECT_EQ(Game().pStageRanking()->size(), 20u);
    EXPECT_EQ(Game().pRecvedStageRankingTime(), 50000);
    EXPECT_EQ(Game().pStageLastRanking(), 1000);
    // Ranks count from 1 while the list counts from 0, so rank 5 sits at index 4. The list holds
    // only 20 entries, and a lower placed account has no row to check.
    const int32_t myRank = Game().pStageMyRanking();
    ASSERT_GE(myRank, 1);
    if (myRank <= 20) {
        EXPECT_EQ((*Game().pStageRanking())[static_cast<size_t>(myRank - 1)]._bestStage, 1300);
    }

    // Received with 50,000 s left it holds until 46,200 s are left.
    ASSERT_TRUE(FailNext("/get_stage_ranking", -7));
    // The window is 3800 s long, 50000 - 46200. One second before its end the tripwire stays
    // silent; at 46200 exactly it goes off.
    ASSERT_TRUE(ServerDay(46201));
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Ranking(), true);
    EXPECT_TRUE(roadUI.boxes.empty());

    ASSERT_TRUE(ServerDay(46200));
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Ranking(), false);
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{"ERROR CODE : -7"});
    EXPECT_EQ(Game().pRecvedStageRankingTime(), 50000);  // the cache as it was
    EXPECT_EQ(Game().pStageRanking()->size(), 20u);

    ASSERT_TRUE(ClearFaults());
    // No new download is needed: the failed ask left the old receive time in place, so the window
    // still counts as ended and the next call asks again. Success moves the receive time to 46200
    // and opens a new window.
    EXPECT_EQ(Ranking(), true);
    EXPECT_EQ(Game().pRecvedStageRankingTime(), 46200);
}

TEST_F(StageRankingRoad, TheDayRewardPaysThePreviewedBracketOnceADay) {
    ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "1250"}, {"best", "1250"}, {"accum", "1250"}}));
    // One second above the cutoff of 600, the last moment at which a claim is open.
    ASSERT_TRUE(ServerDay(601));
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_TRUE(Game().IsAbleToTakeStageRankingReward());  // 601 s left: the button is on
    ASSERT_EQ(Ranking(), true);
    // Worked out on the client from the ranking just fetched, so Ranking() has to come first. A
    // negative result would mean no bracket, and the amounts below could not be looked up.
    const int32_t bracket = StageRanking::MyRewardBracket();
    ASSERT_GE(bracket, 0);
    const int64_t gems = Game().GetGem(), honor = Game().GetHonorPoint();

    auto taken = Take();
    ASSERT_TRUE(taken && taken->ok);
    // The preview comes from the client's bracket and the payment from the server, so this catches
    // the two disagreeing.
    EXPECT_EQ(taken->gem, StageRanking::BracketGem(bracket));
    EXPECT_EQ(taken->honor, StageRanking::BracketHonor(bracket));
    EXPECT_EQ(taken->mine, Game().pStageMyRanking());
    EXPECT_EQ(taken->last, Game().pStageLastRanking());
    EXPECT_EQ(Game().GetGem(), gems + taken->gem);
    EXPECT_EQ(Game().GetHonorPoint(), honor + taken->honor);
    EXPECT_FALSE(Game().IsAbleToTakeStageRankingReward());

    // A second claim the same day is refused and pays nothing.
    taken = Take();
    ASSERT_TRUE(taken);
    EXPECT_FALSE(taken->ok);
    EXPECT_EQ(roadUI.BoxTexts().back(), TableManager::GetString(99101353));
    // Measured from the balance before the first claim, so a second payment would show as twice
    // the bracket's gems.
    EXPECT_EQ(Game().GetGem(), gems + StageRanking::BracketGem(bracket));

    // The server keeps it: a fresh download has the gems and the day's reward taken.
    const int64_t paid = Game().GetGem();
    ASSERT_NO_FATAL_FAILURE(StartOver());
    EXPECT_EQ(Game().GetGem(), paid);
    EXPECT_TRUE(Game().pIsTakenStageRankingReward());

    // The next day it is open again, until its last 600 s.
    ASSERT_TRUE(Control({{"action", "server_day"}, {"advance", "700"}}));
    std::optional<bool> asked;
    // Asks only for the state of the day's reward, so the flag must clear without a full download.
    client->GetRankingReward([&](bool ok) { asked = ok; });
    ASSERT_TRUE(RunUntil([&] { return asked.has_value(); }));
    EXPECT_TRUE(*asked);
    EXPECT_FALSE(Game().pIsTakenStageRankingReward());

    ASSERT_TRUE(ServerDay(600));
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_FALSE(Game().IsAbleToTakeStageRankingReward());  // 600 s left: off
    // The earlier refusal left its box in the list, so the new one is checked by the count going
    // up by one.
    const size_t boxes = roadUI.boxes.size();
    taken = Take();
    ASSERT_TRUE(taken);
    EXPECT_FALSE(taken->ok);
    ASSERT_EQ(roadUI.boxes.size(), boxes + 1);
    EXPECT_EQ(roadUI.BoxTexts().back(), TableManager::GetString(99101354));
    EXPECT_EQ(Game().GetGem(), paid);
}

TEST_F(StageRankingRoad, AFailedAskOfTheDaysRewardIsAskedAgain) {
    ASSERT_TRUE(ServerDay(85000));
    ASSERT_NO_FATAL_FAILURE(Download());
    GameData& game = Game();
    // Puts the client back to not having asked. The taken flag is set to true on purpose: the
    // server's real answer is false, so the flag can change only through a received reply.
    game.pIsAskTakenRankingReward(false);
    game.pIsRecvTakenRankingReward(false);
    game.pIsTakenStageRankingReward(true);
    // Count 1 fails the first ask only and lets the repeat through.
    ASSERT_TRUE(Control({{"action", "fail"},
                         {"key", "/get_ranking_reward"},
                         {"mode", "game_status"},
                         {"status", "-9"},
                         {"count", "1"}}));
    // The date tick itself sends the ask; no window or button takes part.
    game.Tick_Date(0.25);
    ASSERT_TRUE(game.pIsAskTakenRankingReward());
    ASSERT_TRUE(RunUntil([&] { return !game.pIsAskTakenRankingReward(); }));  // the failure re-arms it
    EXPECT_FALSE(game.pIsRecvTakenRankingReward());
    EXPECT_TRUE(roadUI.boxes.empty());  // silent

    // A longer stretch of time brings the second ask, and its reply overwrites the false "taken"
    // set above.
    game.Tick_Date(61);
    ASSERT_TRUE(RunUntil([&] { return game.pIsRecvTakenRankingReward(); }));
    EXPECT_FALSE(game.pIsTakenStageRankingReward());
    EXPECT_TRUE(game.IsAbleToTakeStageRankingReward());
}

TEST_F(StageRankingRoad, AccumulatedRewardsAreClaimedFromTheWidgetAndAgreeWithTheServer) {
    const auto* weaponRow = _115_worldmap_stage_reward::GetItem(4);
    ASSERT_NE(weaponRow, nullptr);
    ASSERT_EQ(weaponRow->_reward_type, EItemType::Weapon_Nor_1);
    // The accumulated figure sits exactly on row 4's condition, so four rewards are open and the
    // fifth is not. Current and best stay at 1, which shows that this ladder looks at neither.
    ASSERT_TRUE(Seed({{"action", "set_stage"},
                      {"cur", "1"},
                      {"best", "1"},
                      {"accum", std::to_string(weaponRow->_condition_stage)}}));
    ASSERT_NO_FATAL_FAILURE(Download(true));
    ASSERT_EQ(Game().pNextAccumStageRewardID(), 1);

    engine::SceneObject* o = engine::resources::Instantiate(UICom_WorldMap_AccumReward::kTemplatePath,
                                                            ui->pRTCanvas_2()->gameObject());
    auto* widget = o->GetComponent<UICom_WorldMap_AccumReward>();
    driver.RunFrame();
    engine::ui::test::Tap(widget->_gbjHide.Get());
    driver.RunFrames(2);
    driver.RunFor(0.4);

    const int64_t gem = Game().GetGem(), obsidian = Game().GetObsidian(), gold = Game().GetGold();
    const int normals = Normals(EWeaponKey::Normal_01);
    // A map runs in key order, so the claims go 1, 2, 3, 4 as the ladder demands.
    const std::map<int32_t, std::pair<EItemType, int64_t>> expected = {{1, {EItemType::Gem, 100}},
                                                                       {2, {EItemType::Obsidian, 200}},
                                                                       {3, {EItemType::Gold, 300}},
                                                                       {4, {EItemType::Weapon_Nor_1, 2}}};
    for (const auto& entry : expected) {
        // Copied into a plain variable because a lambda cannot capture a structured binding before
        // C++20, and the wait below captures it.
        const int32_t id = entry.first;
        const auto row = entry.second;
        SCOPED_TRACE(id);
        ASSERT_TRUE(widget->_gbjBtnReward->activeInHierarchy());
        engine::ui::test::Tap(widget->_gbjBtnReward.Get());
        // The next id moves up by one when the claim is granted, so it doubles as the signal that
        // the reply was handled: after claim 4 it reads 5.
        ASSERT_TRUE(RunUntil([&] { return Game().pNextAccumStageRewardID() == id + 1; }));
        driver.RunFrame();
        EXPECT_EQ(PopupRows(), (std::vector<std::pair<EItemType, int64_t>>{row}));
        ClosePopup();
    }
    EXPECT_EQ(Game().GetGem(), gem + 100);
    EXPECT_EQ(Game().GetObsidian(), obsidian + 200);
    EXPECT_EQ(Game().GetGold(), gold + 300);
    EXPECT_EQ(Normals(EWeaponKey::Normal_01), normals + 2);
    EXPECT_TRUE(roadUI.boxes.empty());

    // The next row wants more: the button is off, and the server refuses a claim anyway.
    EXPECT_FALSE(widget->_gbjBtnReward->activeInHierarchy());
    EXPECT_TRUE(widget->_gbjBtnReward_Disabled->activeInHierarchy());
    std::optional<bool> refused;
    // Goes past the switched-off button straight to the client, which sends the claim without
    // judging it; the refusal with -2 is the server's.
    client->TakeAccumStageReward([&](bool ok) { refused = ok; });
    ASSERT_TRUE(RunUntil([&] { return refused.has_value(); }));
    EXPECT_FALSE(*refused);
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{"ERROR CODE : -2"});

    // A fresh download agrees on everything the claims paid, and on the next id.
    const int64_t nowGem = Game().GetGem(), nowObsidian = Game().GetObsidian(), nowGold = Game().GetGold();
    const int nowNormals = Normals(EWeaponKey::Normal_01);
    ASSERT_NO_FATAL_FAILURE(StartOver());
    EXPECT_EQ(Game().pNextAccumStageRewardID(), 5);
    EXPECT_EQ(Game().GetGem(), nowGem);
    EXPECT_EQ(Game().GetObsidian(), nowObsidian);
    EXPECT_EQ(Game().GetGold(), nowGold);
    EXPECT_EQ(Normals(EWeaponKey::Normal_01), nowNormals);
}

// Counts reward events while it lives. Registering in the constructor and removing in the
// destructor means that a failed ASSERT, which leaves the test early, does not leave the handler
// with a dangling pointer.
class AccountRewardEar : public ObserverSystem::Listener {
public:
    AccountRewardEar() { ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnAccountRewared); }
    ~AccountRewardEar() override {
        ObserverSystem::Handler::RemoveListner(this, ObserverSystem::EType::OnAccountRewared);
    }
    void OnEvent(const ObserverSystem::Msg::Base&) override { ++heard; }
    int heard = 0;
};

TEST_F(StageRankingRoad, BestStageRewardsFollowTheAccountLevelAndShowWhatCameIn) {
    // Best stage 25: account level 3 with ten stages a level.
    ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "25"}, {"best", "25"}, {"accum", "25"}}));
    ASSERT_NO_FATAL_FAILURE(Download(true));
    // The level is derived from the best stage, so it is worked out again after the download and
    // before anything relies on it.
    Game().RefreshAccountLevel();
    ASSERT_EQ(Game().GetAccountLevel(), 3);
    ASSERT_EQ(Game().pNextBestStageRewardID(), 1);
    const auto* third = _113_account_lever::GetItem(3);
    ASSERT_NE(third, nullptr);
    // The third claim is expected as one Weapon_Nor_1 row, which holds only while the table names
    // this weapon for level 3.
    ASSERT_EQ(third->_weapon, TableEnumData::GetWeaponKey(EWeaponKey::Normal_01));

    AccountRewardEar ear;
    const int64_t gem = Game().GetGem(), obsidian = Game().GetObsidian();
    const int normals = Normals(EWeaponKey::Normal_01);
    // One reward per level: obsidian, gems, then a weapon. Whole row lists are compared, so an
    // extra row for an amount of zero would fail too.
    const std::vector<std::vector<std::pair<EItemType, int64_t>>> rows = {
        {{EItemType::Obsidian, _113_account_lever::GetItem(1)->_obsidian}},
        {{EItemType::Gem, _113_account_lever::GetItem(2)->_gem}},
        {{EItemType::Weapon_Nor_1, 1}}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_EQ(TakeBest(), true);
        driver.RunFrame();
        EXPECT_EQ(PopupRows(), rows[i]);
        ClosePopup();
    }
    EXPECT_EQ(ear.heard, 3);
    EXPECT_EQ(Game().pNextBestStageRewardID(), 4);
    EXPECT_EQ(Game().GetObsidian(), obsidian + _113_account_lever::GetItem(1)->_obsidian);
    EXPECT_EQ(Game().GetGem(), gem + _113_account_lever::GetItem(2)->_gem);
    EXPECT_EQ(Normals(EWeaponKey::Normal_01), normals + 1);

    // Level 3 does not reach reward 4: refused, nothing changes here or on the server.
    EXPECT_EQ(TakeBest(), false);
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{"ERROR CODE : -2"});
    // A refused claim sends no event, so the count stays at the three that were granted.
    EXPECT_EQ(ear.heard, 3);
    EXPECT_EQ(Game().pNextBestStageRewardID(), 4);
    const int64_t nowGem = Game().GetGem(), nowObsidian = Game().GetObsidian();
    ASSERT_NO_FATAL_FAILURE(StartOver());
    EXPECT_EQ(Game().pNextBestStageRewardID(), 4);
    EXPECT_EQ(Game().GetGem(), nowGem);
    EXPECT_EQ(Game().GetObsidian(), nowObsidian);
    EXPECT_EQ(Normals(EWeaponKey::Normal_01), normals + 1);

    // The queued progress goes first: a failed flush sends no claim; once it goes
    // through, the server judges the claim on the stages it brought.
    Game().pSyncData().AddStage(10);                                        // best stage 35: level 4
    ASSERT_TRUE(Control({{"action", "weapon_clock"}, {"advance", "10"}}));  // the clears' time
    ASSERT_TRUE(FailNext("/sync_infos", -5));
    // Boxes of the earlier refusal are still listed; this index marks where the new ones start.
    const size_t boxes = roadUI.boxes.size();
    EXPECT_EQ(TakeBest(), false);
    ASSERT_GT(roadUI.boxes.size(), boxes);  // the flush's own box, then the claim's
    // The claim's own message carries the flush's status in brackets, which shows that it stopped
    // at the sync and was not judged by the server.
    EXPECT_EQ(roadUI.BoxTexts().back(), TableManager::GetString(99101351) + " (-5)")
        << roadUI.BoxTexts()[boxes];
    EXPECT_EQ(Game().pNextBestStageRewardID(), 4);
    ASSERT_TRUE(ClearFaults());
    // The ten stages are not added again: the batch survived the failed flush, goes out with this
    // call, and lifts the server's figure to level 4 before the claim is judged.
    EXPECT_EQ(TakeBest(), true);
    EXPECT_EQ(Game().pNextBestStageRewardID(), 5);
}

// Replies the devserver never sends (its table names real weapons), over the scripted transport.
class StageRankingScripted : public testing_support::WebClientTest {
protected:
    void SetUp() override {
        WebClientTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        ASSERT_NO_FATAL_FAILURE(testing_support::StartScreens(ui));
        GlobalDefines::_mergeArea = engine::Rect::MinMax(-250, -180, 250, 220);
        // There is no login in this fixture, so the state is initialised by hand. The balances
        // begin at 0, which the totals at the end of the test depend on.
        GameData::Instance().Init(true);
        WeaponManager::Initialize();
    }
    UIManager* ui = nullptr;
};

TEST_F(StageRankingScripted, ABestStageReplyCreditsWhatItNamesAndSkipsAWeaponTheTableLacks) {
    struct Case {
        const char* reply;
        bool ok;
        std::vector<std::pair<EItemType, int64_t>> rows;
        int weapons;  // normal weapons made
    };
    // Index 40 has no weapon in the table: none is made, yet the obsidian is still credited and
    // the claim counts as granted. -1 stands for no weapon. The index counts from 0, so 2 gives
    // Weapon_Nor_3.
    const std::vector<Case> cases = {
        {R"({"status": 1, "add_nor_index": 40, "add_gem": 0, "add_obsidian": 5})",
         true,
         {{EItemType::Obsidian, 5}},
         0},
        {R"({"status": 1, "add_nor_index": -1, "add_gem": 7, "add_obsidian": 0})",
         true,
         {{EItemType::Gem, 7}},
         0},
        {R"({"status": 1, "add_nor_index": 2, "add_gem": 0, "add_obsidian": 0})",
         true,
         {{EItemType::Weapon_Nor_3, 1}},
         1},
        {R"({"status": -4})", false, {}, 0},
    };
    GameData& game = GameData::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // All cases run on the same game state, so each is measured against figures read at its
        // own start.
        const int32_t id = game.pNextBestStageRewardID();
        const int64_t gem = game.GetGem(), obsidian = game.GetObsidian();
        const size_t weapons = game.pWeaponData().pWeapons().size();
        // Without this the refused case, which expects no rows, would find the popup of the case
        // before it.
        if (auto* popup = dynamic_cast<UIPanel_ItemTaken*>(ui->FindPanel(EUIPanelType::ItemTaken)))
            popup->Hide(true);
        // The reply has to be queued before the request is sent, since the transport answers from
        // the script.
        http->Script(engine::net::ScriptedReply::Ok(c.reply));
        std::optional<bool> ok;
        client->TakeBestStageReward([&](bool b) { ok = b; });
        // At most 20 rounds; if no answer comes, `ok` stays empty and the assert below fails
        // instead of the loop hanging.
        for (int i = 0; i < 20 && !ok; ++i) Frames();
        ASSERT_EQ(ok, c.ok);
        EXPECT_EQ(Cmd(Sent(SentCount() - 1)), "/take_best_stage_reward");
        EXPECT_EQ(game.pWeaponData().pWeapons().size(), weapons + static_cast<size_t>(c.weapons));
        // Moves on after a skipped weapon as well, so the same reward is not claimed twice; only
        // the refusal keeps the id.
        EXPECT_EQ(game.pNextBestStageRewardID(), id + (c.ok ? 1 : 0));
        std::vector<std::pair<EItemType, int64_t>> rows;
        auto* popup = dynamic_cast<UIPanel_ItemTaken*>(ui->FindPanel(EUIPanelType::ItemTaken));
        if (popup && popup->IsShow())
            for (size_t i = 0; i < popup->_rtSlots->gameObject()->childCount(); ++i)
                if (auto* child = popup->_rtSlots->gameObject()->GetChild(i); child->activeSelf())
                    rows.emplace_back(child->GetComponent<UICom_ItemTaken_Slot>()->_itemInform.itemType,
                                      child->GetComponent<UICom_ItemTaken_Slot>()->_itemInform.count);
        EXPECT_EQ(rows, c.rows);
        if (!c.ok) {
            EXPECT_EQ(game.GetGem(), gem);
            EXPECT_EQ(game.GetObsidian(), obsidian);
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.back().text, "ERROR CODE : -4");
        }
    }
    // Sums over the whole run: only the second case gives gems and only the first gives obsidian,
    // so any other total means that a case credited something it did not name.
    EXPECT_EQ(game.GetGem(), 7);
    EXPECT_EQ(game.GetObsidian(), 5);
}

}  // namespace
