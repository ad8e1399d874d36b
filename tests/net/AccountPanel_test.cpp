// The account screen and its ranking tab against the devserver over real HTTP, driven by
// taps: the day's ranking reward under the server's clock, the account-level rewards and
// the paid name change, each checked on the client and again after a fresh download.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/platform/Device.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixtures/MessageCount.h"
#include "fixtures/WeaponRoad.h"
#include "stage/StageRanking.h"
#include "stage/UICom_Popup_StageRankingReward_Result.h"
#include "stage/UICom_StageRanking.h"
#include "stage/UICom_StageRankingReward_Item.h"
#include "stage/UIPanel_StageRankingReward.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "tables/TableEnumData.h"
#include "tables/TableManager.h"
#include "tables/_113_account_lever.h"
#include "ui/UICom_ItemTaken_Slot.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Account.h"
#include "ui/UIPanel_ItemTaken.h"
#include "ui/UIPanel_NameInput.h"
#include "ui/UIPanel_SimpleMsg.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponManager.h"

namespace {

using engine::SceneObject;
using Table_Enums::EItemType;
namespace tap = engine::ui::test;

using Ear = testing_support::MessageCount;

// Holds a logged-in, named player with the screens built. The tests change the account on the
// server first and then call Download, because the client shows what it last received and not what
// the server has since been told.
class AccountScreenRoad : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        ASSERT_NO_FATAL_FAILURE(LogIn());
        // The pattern of every request here: an empty optional means no answer yet, false means a
        // refusal. RunUntil keeps the client going until the callback fills it, and the value is
        // checked separately so that a timeout and a refusal fail on different lines.
        std::optional<bool> named;
        client->SetPlayerName("Hero", [&](bool ok, const std::string&) { named = ok; });
        ASSERT_TRUE(RunUntil([&] { return named.has_value(); }));
        ASSERT_TRUE(*named);
    }

    static GameData& Game() { return GameData::Instance(); }
    // Sets how many seconds the server's day has left. The client learns of it with the next
    // download.
    bool ServerDay(int64_t remain) {
        return Control({{"action", "server_day"}, {"remain", std::to_string(remain)}});
    }

    // Fetches the player and then the weapons, each awaited before the next step. The account
    // level is refreshed last, since it depends on the player data just received.
    void Download() {
        std::optional<bool> player, board;
        client->GetPlayer([&](bool ok, bool) { player = ok; });
        ASSERT_TRUE(RunUntil([&] { return player.has_value(); }));
        ASSERT_TRUE(*player);
        client->GetWeapons([&](bool ok) { board = ok; });
        ASSERT_TRUE(RunUntil([&] { return board.has_value(); }));
        ASSERT_TRUE(*board);
        Game().RefreshAccountLevel();
    }
    // A client started over on this device: logged in again and downloaded afresh.
    void StartOver() {
        // Game data and weapons are shared by the whole process, so both are reset before the
        // login. What the tests read afterwards therefore comes from the server and not from
        // values left in memory.
        Game().Init(true);
        WeaponManager::Initialize();
        std::optional<std::pair<bool, int64_t>> login;
        client->Login([&](bool ok, int64_t syncId, int32_t, int32_t) { login.emplace(ok, syncId); });
        ASSERT_TRUE(RunUntil([&] { return login.has_value(); }));
        ASSERT_TRUE(login->first);
        // The sync data is cleared with the id this login returned, before anything is downloaded
        // under the new session.
        Game().pSyncData().ClearInfos(login->second);
        ASSERT_NO_FATAL_FAILURE(Download());
    }

    // What the HUD's account button does: the ranking first, the screen once it is there.
    UIPanel_Account* OpenAccount() {
        std::optional<bool> ranking;
        client->GetStageRanking([&](bool ok) { ranking = ok; });
        EXPECT_TRUE(RunUntil([&] { return ranking.has_value(); }));
        EXPECT_EQ(ranking, true);
        auto* panel = dynamic_cast<UIPanel_Account*>(ui->ShowPanel(EUIPanelType::Account));
        EXPECT_NE(panel, nullptr);
        // Gives the panel frames to fill its texts and buttons before a test reads them.
        driver.RunFrames(2);
        return panel;
    }
    void CloseAccount() {
        ui->HidePanel(EUIPanelType::Account, true);
        driver.RunFrame();
    }
    // Fails on a missing or hidden object instead of tapping it, as a player could not press it
    // either. The frames afterwards let the tap be handled and the screen redrawn.
    void Tap(SceneObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->name();
        tap::Tap(o);
        driver.RunFrames(3);
    }
    // The button exists as two objects, enabled and disabled, of which exactly one may show. Every
    // call checks that as well, whatever answer the test expects.
    static bool TakeOn(const UICom_StageRanking* tab) {
        const bool on = tab->_gbjBtnTakeReward->activeSelf();
        EXPECT_NE(on, tab->_gbjBtnTakeReward_Disabled->activeSelf());
        return on;
    }
    UIPanel_ItemTaken* ItemTaken() {
        return dynamic_cast<UIPanel_ItemTaken*>(ui->FindPanel(EUIPanelType::ItemTaken));
    }
    // Returns the type and count of each slot on show. Inactive children are skipped, and a popup
    // that is missing or closed gives an empty list, so a comparison with expected rows fails
    // cleanly instead of reading a null panel.
    std::vector<std::pair<EItemType, int64_t>> ItemTakenRows() {
        std::vector<std::pair<EItemType, int64_t>> rows;
        UIPanel_ItemTaken* popup = ItemTaken();
        if (!popup || !popup->IsShow()) return rows;
        SceneObject* slots = popup->_rtSlots->gameObject();
        for (size_t i = 0; i < slots->childCount(); ++i)
            if (SceneObject* child = slots->GetChild(i); child->activeSelf()) {
                const auto& inform = child->GetComponent<UICom_ItemTaken_Slot>()->_itemInform;
                rows.emplace_back(inform.itemType, inform.count);
            }
        return rows;
    }
    // The text of the middle toast, or an empty string when there is no panel or the toast is not
    // active.
    std::string Toast() {
        auto* toasts = dynamic_cast<UIPanel_SimpleMsg*>(ui->FindPanel(EUIPanelType::SimpleMsg));
        if (!toasts) return {};
        auto& item = toasts->_items[static_cast<size_t>(UIPanel_SimpleMsg::ShowPosition::Middle)];
        return item._gbj && item._gbj->activeSelf() ? item._text->text() : std::string();
    }
    // Counts the weapons the client holds under one key. The tests compare the count before and
    // after, so weapons owned from the start do no harm.
    static int Normals(EWeaponKey key) {
        int n = 0;
        for (const auto& w : Game().pWeaponData().pWeapons())
            n += w->GetKey() == TableEnumData::GetWeaponKey(key);
        return n;
    }
    static SceneObject* InContent(UIPanel_Account* panel, const std::string& name) {
        return panel->gameObject()->Find("Container/Viewport/Content/" + name);
    }
};

// The client opens the reward only while more than 600 s of the server's day remain, so 600 and
// 601 are the two sides of the limit. The test then follows one payment through preview, table,
// popup, client balance and server record.
TEST_F(AccountScreenRoad, TheDaysRankingRewardIsTakenFromTheTabOnceWhileTheDayHasMoreThan600sLeft) {
    ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "1000"}, {"best", "1000"}, {"accum", "1000"}}));

    // 600 s left on the server's clock: the button is off and the line waits.
    ASSERT_TRUE(ServerDay(600));
    ASSERT_NO_FATAL_FAILURE(Download());
    // The panel survives being hidden, so this tab pointer stays in use through every later
    // closing and opening of the screen.
    UICom_StageRanking* tab = OpenAccount()->_stageRanking.Get();
    ASSERT_NE(tab, nullptr);
    EXPECT_FALSE(TakeOn(tab));
    EXPECT_EQ(tab->_textRemainTimeOfToday->text(), TableManager::GetString(99101957));
    CloseAccount();

    // 601 s left: on, one second to go.
    ASSERT_TRUE(ServerDay(601));
    ASSERT_NO_FATAL_FAILURE(Download());
    UIPanel_Account* panel = OpenAccount();
    ASSERT_TRUE(TakeOn(tab));
    // The line counts down to the 600 s limit and not to the end of the day: 601 - 600 leaves one
    // second.
    EXPECT_EQ(tab->_textRemainTimeOfToday->text(), "Time left 00 : 00 : 01");
    const int32_t rank = Game().pStageMyRanking();
    ASSERT_GT(rank, 20);  // among the seeded players, not on the shown list
    // A find from position 0 that returns 0 means the text starts this way. The space after the
    // number keeps a rank such as 21 from matching 210.
    EXPECT_EQ(tab->_textMyRank->text().rfind("My rank " + std::to_string(rank) + " ", 0), 0u)
        << tab->_textMyRank->text();
    // The preview texts are kept to be compared with the table's row and then with the popup, so
    // all three places must name the same pay.
    const std::string previewGem = tab->_textReward_Gem->text();
    const std::string previewHonor = tab->_textReward_Honor->text();

    // The reward table names the same pay on the player's bracket row.
    Tap(tab->gameObject()->Find("BtnRewardInfo"));
    auto* table = dynamic_cast<UIPanel_StageRankingReward*>(ui->FindPanel(EUIPanelType::StageRankingReward));
    ASSERT_TRUE(table && table->IsShow());
    std::vector<UICom_StageRankingReward_Item*> rows;
    for (size_t i = 0; i < table->_rtItemParent->gameObject()->childCount(); ++i)
        if (SceneObject* child = table->_rtItemParent->gameObject()->GetChild(i); child->activeSelf())
            rows.push_back(child->GetComponent<UICom_StageRankingReward_Item>());
    ASSERT_EQ(rows.size(), 11u);
    // The bracket counts from 0 and is used directly as the row's index and as the offset of its
    // title: bracket 3 is rows[3] with string 99101420.
    const int32_t bracket = StageRanking::MyRewardBracket();
    ASSERT_GE(bracket, 3);
    EXPECT_EQ(rows[static_cast<size_t>(bracket)]->_textTitle->text(),
              TableManager::GetString(99101417 + bracket));
    EXPECT_EQ(rows[static_cast<size_t>(bracket)]->_textReward_Gem->text(), previewGem);
    EXPECT_EQ(rows[static_cast<size_t>(bracket)]->_textReward_Honor->text(), previewHonor);
    Tap(table->gameObject()->Find("Container/BtnCancel"));
    ASSERT_FALSE(table->IsShow());

    // Taken: the popup shows what the server paid, the client holds it and the button goes off.
    Ear taken(ObserverSystem::EType::OnTakeStageRankingReward);
    const int64_t gems = Game().GetGem(), honor = Game().GetHonorPoint();
    Tap(tab->_gbjBtnTakeReward.Get());
    UICom_Popup_StageRankingReward_Result* popup = tab->_rewardResult.Get();
    // The tap only sends the request. The popup becoming active is the sign that the reply has
    // come and been applied.
    ASSERT_TRUE(RunUntil([&] { return popup->gameObject()->activeSelf(); }));
    const int64_t paidGem = StageRanking::BracketGem(bracket),
                  paidHonor = StageRanking::BracketHonor(bracket);
    EXPECT_EQ(popup->_textRewardGem->text(), previewGem);
    EXPECT_EQ(popup->_textRewardHonor->text(), previewHonor);
    // This line shows the new total, while the one above shows the reward alone. With 100 honor
    // held and 30 paid they would read 130 and 30.
    EXPECT_EQ(popup->_textHonorPoint->text(), std::to_string(honor + paidHonor));
    EXPECT_EQ(popup->_textRank->text().rfind("My rank " + std::to_string(rank) + " ", 0), 0u);
    EXPECT_EQ(Game().GetGem(), gems + paidGem);
    EXPECT_EQ(Game().GetHonorPoint(), honor + paidHonor);
    EXPECT_EQ(taken.heard, 1);
    // The button follows the state when the tab next updates, so one frame must pass before it is
    // read.
    driver.RunFrame();
    EXPECT_FALSE(TakeOn(tab));
    EXPECT_TRUE(roadUI.boxes.empty());
    Tap(popup->gameObject()->Find("Box/BtnClose"));
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    CloseAccount();

    // The server kept it: a fresh download has the pay and the day's reward taken.
    ASSERT_NO_FATAL_FAILURE(StartOver());
    EXPECT_EQ(Game().GetGem(), gems + paidGem);
    EXPECT_EQ(Game().GetHonorPoint(), honor + paidHonor);
    EXPECT_TRUE(Game().pIsTakenStageRankingReward());
    panel = OpenAccount();
    EXPECT_FALSE(TakeOn(tab));

    // A client that missed the news offers it again; the server refuses and nothing changes.
    Game().pIsTakenStageRankingReward(false);
    driver.RunFrame();
    ASSERT_TRUE(TakeOn(tab));
    Tap(tab->_gbjBtnTakeReward.Get());
    ASSERT_TRUE(RunUntil([&] { return !roadUI.boxes.empty(); }));
    driver.RunFrames(2);
    // Exactly one box with the refusal's text: neither silence nor a second message would pass.
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{TableManager::GetString(99101353)});
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(taken.heard, 1);
    EXPECT_EQ(Game().GetGem(), gems + paidGem);
    EXPECT_EQ(Game().GetHonorPoint(), honor + paidHonor);
    EXPECT_TRUE(panel->IsShow());
}

TEST_F(AccountScreenRoad, AccountLevelRewardsAreClaimedFromTheScreenUntilTheLevelRunsOut) {
    // Best stage 25: account level 3 with ten stages a level; rewards 1 to 3 are due.
    ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "25"}, {"best", "25"}, {"accum", "25"}}));
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_EQ(Game().GetAccountLevel(), 3);
    // The id names the next reward to claim, so 1 means that none has been taken yet.
    ASSERT_EQ(Game().pNextBestStageRewardID(), 1);
    const auto* weaponRow = _113_account_lever::GetItem(3);
    ASSERT_NE(weaponRow, nullptr);
    // The expected rows below name this weapon by hand, so the table is checked first. If the row
    // changes, the test stops here with a clear cause.
    ASSERT_EQ(weaponRow->_weapon, TableEnumData::GetWeaponKey(EWeaponKey::Normal_01));

    UIPanel_Account* panel = OpenAccount();
    const int64_t gem = Game().GetGem(), obsidian = Game().GetObsidian();
    const int normals = Normals(EWeaponKey::Normal_01);
    // What each claim should pay, in the order of claiming: entry 0 is reward 1, entry 1 is reward
    // 2 and entry 2 is reward 3. The two amounts come from the table.
    const std::vector<std::pair<EItemType, int64_t>> paid = {
        {EItemType::Obsidian, _113_account_lever::GetItem(1)->_obsidian},
        {EItemType::Gem, _113_account_lever::GetItem(2)->_gem},
        {EItemType::Weapon_Nor_1, 1}};
    for (size_t i = 0; i < paid.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(panel->_textRewardTitle->text(), "Player " + std::to_string(i + 1));
        Tap(panel->_btnRewards[0].Get());
        // Reward i + 1 has been claimed once the next id is i + 2: the first pass waits for 2 and
        // the last for 4.
        ASSERT_TRUE(RunUntil([&] { return Game().pNextBestStageRewardID() == static_cast<int32_t>(i) + 2; }));
        driver.RunFrames(2);
        // The popup must list this claim alone, without rows left over from the one before.
        EXPECT_EQ(ItemTakenRows(), (std::vector<std::pair<EItemType, int64_t>>{paid[i]}));
        // Closed before the next pass, so that the rows read there belong to the next claim.
        Tap(ItemTaken()->gameObject()->Find("Container/BtnCancel"));
    }
    EXPECT_EQ(Game().GetObsidian(), obsidian + paid[0].second);
    EXPECT_EQ(Game().GetGem(), gem + paid[1].second);
    EXPECT_EQ(Normals(EWeaponKey::Normal_01), normals + 1);
    // Reward 4 wants level 4: the line shows it, not yet to be claimed.
    EXPECT_EQ(panel->_textRewardTitle->text(), "Player 4");
    // Entry 0 is the button that claims and entry 1 its counterpart for a reward not due yet, so
    // the two have swapped.
    EXPECT_FALSE(panel->_btnRewards[0]->activeSelf());
    EXPECT_TRUE(panel->_btnRewards[1]->activeSelf());
    EXPECT_TRUE(roadUI.boxes.empty());

    // The server agrees on every claim, the weapon included.
    CloseAccount();
    ASSERT_NO_FATAL_FAILURE(StartOver());
    // The next id must come back as 4 from the download, which shows that all three claims were
    // stored and not only counted on the client.
    EXPECT_EQ(Game().pNextBestStageRewardID(), 4);
    EXPECT_EQ(Game().GetObsidian(), obsidian + paid[0].second);
    EXPECT_EQ(Game().GetGem(), gem + paid[1].second);
    EXPECT_EQ(Normals(EWeaponKey::Normal_01), normals + 1);
}

TEST_F(AccountScreenRoad, ANameChangeConfirmedTwiceIsPaidOnceAndRenamesTheOwnRankingRow) {
    // Past every seeded player, so the player's own row is on the list the server sends.
    ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "1600"}, {"best", "1600"}, {"accum", "1600"}}));
    // A fixed balance makes the payment exact: one change leaves 1000 - price, two would leave
    // 1000 - 2 * price.
    ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "gem"}, {"value", "1000"}}));
    ASSERT_TRUE(ServerDay(50000));
    ASSERT_NO_FATAL_FAILURE(Download());
    const int64_t price = UIPanel_NameInput::ChangePrice();
    // With a price of 0 a double payment could not be told from a single one.
    ASSERT_GT(price, 0);

    UIPanel_Account* panel = OpenAccount();
    // At rank 1 the player's row is the first of the list, so front() can be used for the old name
    // here and the new one later.
    ASSERT_EQ(Game().pStageMyRanking(), 1);
    ASSERT_EQ(Game().pStageRanking()->front()._userName, "Hero");
    Tap(InContent(panel, "BtnChangeName"));
    auto* popup = dynamic_cast<UIPanel_NameInput*>(ui->FindPanel(EUIPanelType::NameInput));
    ASSERT_TRUE(popup && popup->IsShow());
    driver.RunFor(0.5);  // past the popup's fade-in
    popup->_inputField->SetText("Newbie");

    // The server is slow to answer: a second confirmation meanwhile sends nothing more.
    ASSERT_TRUE(Control({{"action", "fail"},
                         {"key", "/change_player_name"},
                         {"mode", "delay"},
                         {"ms", "400"},
                         {"count", "2"}}));
    Ear changed(ObserverSystem::EType::OnChangeName);
    Tap(popup->_gbjBtnChange.Get());
    // The first request is still waiting out its 400 ms at this point, so this tap meets a change
    // in progress.
    Tap(popup->_gbjBtnChange.Get());
    ASSERT_TRUE(RunUntil([&] { return Game().GetPlayerName() == "Newbie"; }));
    EXPECT_EQ(Toast(), TableManager::GetString(99102189));
    // Long enough for a second change to have been answered too.
    RunUntil([] { return false; }, std::chrono::milliseconds(1200));
    EXPECT_EQ(changed.heard, 1);
    EXPECT_EQ(Game().GetGem(), 1000 - price);
    EXPECT_FALSE(popup->IsShow());
    EXPECT_EQ(panel->_textUserName->text(), "Newbie");
    // The ranking has not been fetched again since the screen was opened, so the client itself
    // must have renamed the row in the list it holds.
    EXPECT_EQ(Game().pStageRanking()->front()._userName, "Newbie");
    EXPECT_TRUE(roadUI.boxes.empty());

    CloseAccount();
    ASSERT_NO_FATAL_FAILURE(StartOver());
    // Read after a fresh login and download, so both the new name and the single payment are what
    // the server stored.
    EXPECT_EQ(Game().GetPlayerName(), "Newbie");
    EXPECT_EQ(Game().GetGem(), 1000 - price);
}

}  // namespace
