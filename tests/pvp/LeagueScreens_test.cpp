// The league's screens on a game-scene-like world without a server: the gate's timing on
// real time, the entry screen's lines and knockout card, the lobby's ticket line, buy
// button and layouts, and the information panels' rows, all read as a player sees them
// after taps on their buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Hero.h"
#include "core/BigIntegerUtils.h"
#include "core/TimeUtils.h"
#include "engine/frame/Time.h"
#include "engine/platform/Device.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixtures/Toast.h"
#include "pvp/GameState_PVP_Exit.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/PVPData.h"
#include "pvp/UIPanel_PVP_Enter.h"
#include "pvp/UIPanel_PVP_Game_Enter.h"
#include "pvp/UIPanel_PVP_Gate.h"
#include "pvp/UIPanel_PVP_RankInfo.h"
#include "pvp/UIPanel_PVP_RecordInfo.h"
#include "pvp/UIPanel_PVP_RewardInfo.h"
#include "pvp/UIPanel_PVP_RuleInfo.h"
#include "stage/StageFixture.h"
#include "tables/DBGlobalValues.h"
#include "tables/_101_global_value.h"
#include "ui/UIPanel_MessageBox.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UICom_WeaponSlot.h"

namespace {

namespace tap = engine::ui::test;
using stage_test::StageLoopWorld;

// Expected amounts are read from the table by key, so a retuned price or reward needs no change
// here. Only the key numbers are fixed.
int64_t G(int32_t key) {
    return _101_global_value::Value1(key);
}

std::string TextOf(const engine::Ref<engine::Text>& t) {
    return t ? t->text() : std::string("<none>");
}

// Looks at the object's own flag, not its parents', so a child of a hidden panel can still count
// as active. An unset reference counts as inactive.
bool Active(const engine::Ref<engine::SceneObject>& o) {
    return o && o->activeSelf();
}

// Each test writes the standing, tickets and clocks straight into the game data, opens a panel
// through Open or Lobby, runs frames so it can react, and then reads its labels and flags. Since
// the data is plain memory, a test can move a clock or ticket count between two frames and watch
// an open screen follow.
class LeagueScreens : public StageLoopWorld {
protected:
    // The 50000 s left of the day fall inside the opening hours, which the lobby state's test puts
    // at 1800 to 84600 s inclusive, so screens stay open unless a test moves the clock. The
    // received flag takes the place of a server reply.
    void SetUp() override {
        StageLoopWorld::SetUp();
        Game().pRemainTimeOfToday(50000);
        Game().pRemainTimeOfWeek(200000);
        League().pIsRecvData(true);
    }
    static PVPData& League() { return Game().pPVPData(); }
    static PVPData::NorInfo& Nor() { return League().pNorInfo(); }
    // Returns null when the panel can't be shown or is of another type, so callers assert on the
    // result before using it. The two frames run either way.
    template <class T>
    T* Open(EUIPanelType type) {
        auto* panel = dynamic_cast<T*>(ui->ShowPanel(type));
        RunFrames(2);
        return panel;
    }
    // Init gives the lobby its league type after the panel is shown and before the first frame
    // runs on it. Tests must set tickets, ranks and screen size before calling this if they want
    // them in the first drawing.
    UIPanel_PVP_Game_Enter* Lobby() {
        auto* lobby = dynamic_cast<UIPanel_PVP_Game_Enter*>(ui->ShowPanel(EUIPanelType::PVP_Game_Enter));
        if (lobby) lobby->Init(EPVPType::NormalLeague, false);
        RunFrames(2);
        return lobby;
    }
    // The ASSERT macros return only from this method, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well. Unlike Active, it requires the whole
    // parent chain to be active, as a player can't press a button in a hidden panel.
    void Tap(engine::SceneObject* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy()) << button->name();
        tap::Tap(button);
        RunFrames(2);
        RunFor(0.3);  // a player's pause between two taps
    }
    // Collects the text of each message the box holds, in the box's order. The result is empty
    // both when the box was never created and when it holds no message, so comparing the whole
    // vector also proves that nothing was shown twice.
    std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        if (auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox)))
            for (const auto& m : box->Messages()) texts.push_back(m._msg);
        return texts;
    }
};

TEST_F(LeagueScreens, TheGateMeetsAndLightsOnRealTimeWhateverTheGameSpeed) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        engine::Time::SetTimeScale(scale);
        ui->PVPGateClose(1.0f);
        auto* gate = dynamic_cast<UIPanel_PVP_Gate*>(ui->FindPanel(EUIPanelType::PVP_Gate));
        ASSERT_NE(gate, nullptr);
        // Both doors start one canvas width from their closed position, the left at -width and the
        // right at +width, and slide to 0.
        const float width = ui->pCanvasSize().x;
        EXPECT_FLOAT_EQ(gate->_rtLeft->anchoredPosition().x, -width);
        RunFor(0.45);
        EXPECT_LT(gate->_rtRight->anchoredPosition().x, width);
        EXPECT_GT(gate->_rtRight->anchoredPosition().x, 0.0f) << "not yet met";
        RunFor(0.1);
        EXPECT_FLOAT_EQ(gate->_rtLeft->anchoredPosition().x, 0.0f);
        EXPECT_FLOAT_EQ(gate->_rtRight->anchoredPosition().x, 0.0f);
        EXPECT_LT(gate->_imgMark->color().a, 1.0f) << "the emblem lights after the doors";
        RunFor(0.5);
        EXPECT_EQ(gate->_imgMark->color(), (engine::Color{1, 1, 1, 1}));
        ui->PVPGateOpen(1.0f);
        // The gate object must be inactive again here, which also lets the second pass of the loop
        // start from an open gate.
        RunFor(0.6);
        EXPECT_FALSE(gate->gameObject()->activeSelf()) << "the open gate switches itself off";
    }
    // The time scale is static and the loop ends on 0, so it is put back for whatever runs next in
    // this process.
    engine::Time::SetTimeScale(1.0f);
}

// Each row sets a standing, shows the entry screen anew and compares the card with it. The reward
// is worked out through PVPData, so this checks that the card shows the same figures as the shared
// calculation, not the figures themselves.
TEST_F(LeagueScreens, TheLeagueCardReadsTheStandingTicketsAndTimes) {
    struct Case {
        const char* name;
        int32_t tier, rank, rankLast, ticket;
        double ticketRemain;
        std::string ticketLine;
        bool rankShown, todayShown;
    };
    // The timer drops fractions of a second: 65.4 s reads 01 : 05, and 1799 s reads 29 : 59. At 5
    // of 5 the brackets go away altogether. Rank 0 means no ranking and hides the rank object, and
    // tier 3 leaves the line for today empty.
    const std::vector<Case> cases = {
        {"below the cap", 0, 3, 50, 3, 65.4, "3 / 5 (01 : 05)", true, true},
        {"at the cap", 1, 1, 50, 5, 0, "5 / 5", true, true},
        {"no ranking yet", 2, 0, 0, 4, 1799, "4 / 5 (29 : 59)", false, true},
        {"master", 3, 2, 10, 0, 10, "0 / 5 (00 : 10)", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nor().pTier(c.tier);
        Nor().pRankMy(c.rank);
        Nor().pRankLast(c.rankLast);
        League().pTicketMax(5);
        League().pTicket(c.ticket);
        League().pTicketRemainTime(c.ticketRemain);
        // From the second row on the screen is still open from the row before. Hiding it makes the
        // next Open a fresh show with the new standing.
        ui->HidePanel(EUIPanelType::PVP_Enter, true);
        auto* screen = Open<UIPanel_PVP_Enter>(EUIPanelType::PVP_Enter);
        ASSERT_NE(screen, nullptr);
        UICom_PVP_Enter_Nor* card = screen->_normal.Get();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(TextOf(card->_textTicket), c.ticketLine);
        EXPECT_EQ(Active(card->_gbjRank), c.rankShown);
        int64_t gem = 0, honor = 0;
        PVPData::GetNorSeasonReward(c.tier, c.rank, c.rankLast, gem, honor);
        // Without a ranking both rewards must be zero. The card still prints them, so the two
        // comparisons below then expect the formatted zero.
        if (!c.rankShown) {
            EXPECT_EQ(gem + honor, 0);
        }
        EXPECT_EQ(TextOf(card->_textRewardGem), BigIntegerUtils::ConvertToUserAssetString(gem));
        EXPECT_EQ(TextOf(card->_textRewardHonor), BigIntegerUtils::ConvertToUserAssetString(honor));
        // The comparison is on emptiness, hence the negation: the master row expects no line for
        // today, while the week's line is expected in every row.
        EXPECT_EQ(TextOf(card->_textRemainTimeOfToday).empty(), !c.todayShown);
        EXPECT_FALSE(TextOf(card->_textRemainTimeOfWeek).empty());
    }
}

TEST_F(LeagueScreens, TheEntryScreenClosesItselfWhenTheHoursEnd) {
    auto* screen = Open<UIPanel_PVP_Enter>(EUIPanelType::PVP_Enter);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsShow());
    EXPECT_TRUE(Boxes().empty());
    // A tenth of a second under the 1800 s edge. The open screen has to notice this by itself
    // within two frames, as nothing calls it.
    Game().pRemainTimeOfToday(1799.9);
    RunFrames(2);
    EXPECT_FALSE(screen->IsShow());
    EXPECT_EQ(Boxes(), std::vector<std::string>{TableManager::GetString(UIPanel_PVP_Enter::kTextClosed)});
    EXPECT_FALSE(League().pIsRecvData()) << "the next visit asks the server again";
}

// The switch has three settings: 0 puts the overlay on the card, 1 shows the ticket and stage
// lines, and 2 shows neither overlay nor lines. The two tickets set here stay the same throughout,
// so the differences come from the switch alone.
TEST_F(LeagueScreens, TheKnockoutCardFollowsItsSwitch) {
    struct Case {
        int64_t value;
        bool overlay, lines;
    };
    Game()._knockout_stage_info.ticket = 2;
    for (const Case c : {Case{0, true, false}, Case{2, false, false}, Case{1, false, true}}) {
        SCOPED_TRACE(c.value);
        // Replaces the row in the table's own dictionary before the screen is opened, so the card
        // finds the new value when it is shown.
        DBGlobalValues::_dic()[UICom_PVP_Enter_Tour::kSwitchId] = {UICom_PVP_Enter_Tour::kSwitchId, c.value};
        ui->HidePanel(EUIPanelType::PVP_Enter, true);
        auto* screen = Open<UIPanel_PVP_Enter>(EUIPanelType::PVP_Enter);
        ASSERT_NE(screen, nullptr);
        UICom_PVP_Enter_Tour* card = screen->_tournament.Get();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(Active(card->_disable), c.overlay);
        EXPECT_EQ(TextOf(card->_text_ticket).empty(), !c.lines);
        EXPECT_EQ(Active(card->_go_current_stage), c.lines) << "no game yet, a ticket to make one";
    }
    // Switched off, the enter button only sounds.
    DBGlobalValues::_dic()[UICom_PVP_Enter_Tour::kSwitchId] = {UICom_PVP_Enter_Tour::kSwitchId, 0};
    ui->HidePanel(EUIPanelType::PVP_Enter, true);
    auto* screen = Open<UIPanel_PVP_Enter>(EUIPanelType::PVP_Enter);
    ASSERT_NE(screen, nullptr);
    // This tap uses the engine's helper directly and so skips the fixture's demand that the button
    // be active in the hierarchy. The outcome is judged by what stays the same: no message box,
    // and the entry screen still open.
    const auto button = screen->_tournament->gameObject()->Find("BtnEnter");
    engine::ui::test::Tap(button);
    RunFrames(2);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(screen->IsShow());
}

// StageText returns a text key, with 0 for no line. A known stage wins over the ticket count, and
// stage 0 gets a line only with a ticket in hand. Stages 1 and 3 give 0 even with a ticket.
TEST_F(LeagueScreens, TheKnockoutStageLineNamesOnlyTheStagesItKnows) {
    struct Case {
        int32_t stage, ticket, key;
    };
    // The keys don't run on evenly: stage 8 is 99103557 but stage 4 is 99103559, so they can't be
    // computed from the stage by a simple step.
    for (const Case c : {Case{64, 0, 99103554}, Case{32, 0, 99103555}, Case{16, 0, 99103556},
                         Case{8, 0, 99103557}, Case{4, 0, 99103559}, Case{2, 0, 99103560},
                         Case{0, 1, 99103553}, Case{0, 0, 0}, Case{1, 1, 0}, Case{3, 1, 0}})
        EXPECT_EQ(UICom_PVP_Enter_Tour::StageText(c.stage, c.ticket), c.key) << c.stage << " " << c.ticket;
}

// Walks one open lobby through its ticket states: nothing left to buy, purchases available, too
// few gems, no ticket to enter with, and full. The steps depend on each other, since each starts
// from the tickets, gems and popup the last one left.
TEST_F(LeagueScreens, TheLobbyTicketLineAndBuyButtonFollowTheTickets) {
    League().pTicketMax(5);
    League().pTicket(0);
    League().pBuyTicketRemain(0);
    League().pTicketRemainTime(125);
    UIPanel_PVP_Game_Enter* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_FALSE(Active(lobby->_gbjBuyTicket)) << "no purchase left today";
    EXPECT_EQ(TextOf(lobby->_textRemainTicket),
              TableManager::GetString(99101304, 0, 5, TimeUtils::GetRemainTimeString_5(125)));

    // After the purchase count changes, the button is brought up to date by an explicit Refresh
    // before the frame runs.
    League().pBuyTicketRemain(10);
    lobby->Refresh();
    RunFrames(1);
    ASSERT_TRUE(Active(lobby->_gbjBuyTicket));
    EXPECT_EQ(TextOf(lobby->_textBuyTicket), TableManager::GetString(99102888, 10, 10));
    ASSERT_NO_FATAL_FAILURE(Tap(lobby->_gbjBuyTicket.Get()));
    ASSERT_TRUE(Active(lobby->_gbjBuyTicketPopup));
    // With ten purchases left the next one is the first of the day, priced by key 101691.
    EXPECT_EQ(TextOf(lobby->_textBuyTicketPopupNeedGem),
              BigIntegerUtils::ConvertToUserAssetString(G(101691)));
    // Short of gems: the middle toast, and the popup stays.
    Game().SetGem(G(101691) - 1);
    ASSERT_NO_FATAL_FAILURE(Tap(lobby->_gbjBuyTicketPopup->Find("BtnConfirm")));
    EXPECT_EQ(testing_support::MiddleToast(), TableManager::GetString(99101463));
    EXPECT_TRUE(Active(lobby->_gbjBuyTicketPopup));
    // Cancel must close the popup, so that the enter button further down is tapped on the bare
    // lobby.
    ASSERT_NO_FATAL_FAILURE(Tap(lobby->_gbjBuyTicketPopup->Find("BtnCancel")));
    EXPECT_FALSE(Active(lobby->_gbjBuyTicketPopup));

    // The argument is the number of purchases left, not the number made: 10 left costs key 101691
    // and 1 left costs key 101700. Values outside 1 to 10, such as 0 and 11, cost 0.
    EXPECT_EQ(UIPanel_PVP_Game_Enter::TicketPrice(1), G(101700)) << "the tenth of the day";
    EXPECT_EQ(UIPanel_PVP_Game_Enter::TicketPrice(0), 0);
    EXPECT_EQ(UIPanel_PVP_Game_Enter::TicketPrice(11), 0);

    // No ticket: enter only toasts.
    ASSERT_NO_FATAL_FAILURE(Tap(lobby->_rtContainer->gameObject()->Find("BtnEnter")));
    EXPECT_EQ(testing_support::BottomToast(), TableManager::GetString(99102044));

    // The last ticket arrives: the full form, no timer.
    League().pTicket(5);
    // No Refresh this time: one frame is enough for the lobby to see the full tickets. The buy
    // button goes away although ten purchases are still left.
    RunFrames(1);
    EXPECT_EQ(TextOf(lobby->_textRemainTicket), TableManager::GetString(99102042, 5, 5));
    EXPECT_FALSE(Active(lobby->_gbjBuyTicket));
}

// With rank and group size both 0, the lobby must avoid the 0 / 0 in its percentage and show fixed
// values: 100 for the rank, and zeros throughout the score line.
TEST_F(LeagueScreens, WithoutAnEnemyTheLobbysEnemyCardStaysEmpty) {
    Nor().pRankLast(0);
    Nor().pRankMy(0);
    UIPanel_PVP_Game_Enter* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(TextOf(lobby->_textEnemyName), "");
    for (const auto& slot : lobby->_enemyWeaponSlots_1) EXPECT_FALSE(slot->gameObject()->activeSelf());
    EXPECT_EQ(TextOf(lobby->_textMyRank), TableManager::GetString(99101290, 0, 100.0f))
        << "no ranking reads 100";
    EXPECT_EQ(TextOf(lobby->_textMyScore), TableManager::GetString(99101292, int64_t{0}, 0, 0, 0.0f));
}

// The size must be set before the lobby opens. At 900 by 1800, twice as tall as wide, the second
// slot parent shows and the first is switched off, for the player and for the enemy alike.
TEST_F(LeagueScreens, ATallScreenTakesTheTwoRowLayout) {
    engine::Device::SetScreenSize(900, 1800);
    UIPanel_PVP_Game_Enter* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(lobby->pIsLayout2());
    EXPECT_TRUE(Active(lobby->_gbjMyWeaponSlotParent_2));
    EXPECT_FALSE(Active(lobby->_gbjMyWeaponSlotParent_1));
    EXPECT_TRUE(Active(lobby->_gbjEnemyWeaponSlotParent_2));
    // Both lists hold six slots whichever layout is shown, so code that goes through either list
    // finds it filled.
    EXPECT_EQ(lobby->_myWeaponSlots_1.size(), 6u);
    EXPECT_EQ(lobby->_myWeaponSlots_2.size(), 6u);
}

// Opens the list with 25 records and again with 10. The second opening must keep the 25 row
// objects and switch off the 15 it doesn't need.
TEST_F(LeagueScreens, TheRankingListReusesItsRows) {
    // Ratings fall by one for each record, from 2000 for P0, so the list is already in rank order.
    // Three wins and one loss give every row 4 games at 75 percent.
    auto records = [](int n) {
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < n; ++i)
            list.push_back({{"player_name", "P" + std::to_string(i)},
                            {"rating", 2000 - i},
                            {"win", 3},
                            {"lose", 1},
                            {"guild_name", "G"}});
        return list;
    };
    Nor().pTier(1);
    Nor().pGroup(2);
    Nor().SetRankRecords(records(25));
    UIPanel_PVP_Game_Enter* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NO_FATAL_FAILURE(Tap(lobby->_rtContainer->gameObject()->Find("BtnRankInfo")));
    auto* rank = dynamic_cast<UIPanel_PVP_RankInfo*>(ui->FindPanel(EUIPanelType::PVP_RankInfo));
    ASSERT_NE(rank, nullptr);
    ASSERT_TRUE(rank->IsShow());
    // Groups count from zero in the data and from one on screen: group 2 reads as 3.
    EXPECT_EQ(TextOf(rank->_textTitle), TableManager::GetString(99102112, 3));
    ASSERT_EQ(rank->pItems().size(), 25u) << "the template and 24 copies";
    // The first three rows show an icon and leave the number blank. The fourth is the first to
    // print its rank.
    for (size_t i = 0; i < 4; ++i) {
        const auto* row = rank->pItems()[i].Get();
        EXPECT_TRUE(row->gameObject()->activeSelf());
        EXPECT_EQ(Active(row->_gbjRankIcon), i < 3) << i;
        EXPECT_EQ(TextOf(row->_textRank), i < 3 ? "" : "4");
    }
    EXPECT_EQ(TextOf(rank->pItems()[0]->_textNickName), "P0");
    EXPECT_EQ(TextOf(rank->pItems()[0]->_textRating), "2000");
    EXPECT_EQ(TextOf(rank->pItems()[0]->_textRecord),
              TableManager::GetString(99101975, int64_t{4}, 3, 75.0f));

    // The panel is closed first, so the next tap shows it again and fills the rows from the
    // shorter list.
    rank->OnBtnCancel(false);
    Nor().SetRankRecords(records(10));
    RunFrames(2);
    ASSERT_NO_FATAL_FAILURE(Tap(lobby->_rtContainer->gameObject()->Find("BtnRankInfo")));
    ASSERT_EQ(rank->pItems().size(), 25u);
    int shown = 0;
    for (const auto& row : rank->pItems()) shown += row->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 10);
}

// Covers the empty list first and then an overfull one. The lobby stays open throughout, so the
// same button serves both openings.
TEST_F(LeagueScreens, TheRecordListShowsTheNewestFirstOrTheEmptyMarker) {
    UIPanel_PVP_Game_Enter* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    engine::SceneObject* button = lobby->_rtContainer->gameObject()->Find("BtnRecentRecord");
    ASSERT_NO_FATAL_FAILURE(Tap(button));
    auto* records = dynamic_cast<UIPanel_PVP_RecordInfo*>(ui->FindPanel(EUIPanelType::PVP_RecordInfo));
    ASSERT_NE(records, nullptr);
    EXPECT_TRUE(Active(records->_gbjEmpty));
    // Rows may already exist in an empty list, but none of them may be visible.
    for (const auto& row : records->pItems()) EXPECT_FALSE(row->gameObject()->activeSelf());
    records->OnBtnCancel(false);

    // Even numbers are wins of +20 and odd ones losses of -15. The last added is E21, a loss at
    // rating 1021, and before it comes E20, a win at 1020. Of the 22 records the panel shows 20.
    for (int i = 0; i < 22; ++i)
        Nor().AddBattleRecord(i % 2 == 0, 1000 + i, i % 2 == 0 ? 20 : -15, "E" + std::to_string(i), 1500,
                              true);
    RunFrames(2);
    ASSERT_NO_FATAL_FAILURE(Tap(button));
    EXPECT_FALSE(Active(records->_gbjEmpty));
    int shown = 0;
    for (const auto& row : records->pItems()) shown += row->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 20);
    const auto* newest = records->pItems()[0].Get();
    EXPECT_EQ(TextOf(newest->_textEnemy), "vs E21(" + BigIntegerUtils::ConvertToUserAssetString(1500) + ")");
    EXPECT_EQ(TextOf(newest->_textRating), "1021(+-15)") << "a loss keeps the row's plus sign";
    EXPECT_EQ(TextOf(newest->_textResult), TableManager::GetString(99102055));
    // The second row holds the record added just before the last, which proves that the order runs
    // backwards and not just that the newest was moved to the top.
    EXPECT_EQ(TextOf(records->pItems()[1]->_textRating), "1020(+20)");
}

// The reward panel opens on the player's own tier, here 3, and marks that tab by showing its
// disabled button. Tapping tab 0 brings back the promotion block and the normal button of tab 3.
TEST_F(LeagueScreens, TheRewardTabsAndTheRulesReadThePromotionAmounts) {
    Nor().pTier(3);
    UIPanel_PVP_Game_Enter* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NO_FATAL_FAILURE(Tap(lobby->_rtContainer->gameObject()->Find("BtnRewardInfo")));
    auto* reward = dynamic_cast<UIPanel_PVP_RewardInfo*>(ui->FindPanel(EUIPanelType::PVP_RewardInfo));
    ASSERT_NE(reward, nullptr);
    EXPECT_FALSE(Active(reward->_gbjPromote)) << "no promotion out of master";
    EXPECT_TRUE(Active(reward->_tabBtns_Disabled[3]));
    EXPECT_EQ(TextOf(reward->_textRewardGems[0]), BigIntegerUtils::ConvertToUserAssetString(G(101553)));
    // Honor keys lie eleven after the gem keys, so the last row is 101553 + 11 + 10, which is
    // 101553 + 21.
    EXPECT_EQ(TextOf(reward->_textRewardHonors[10]),
              BigIntegerUtils::ConvertToUserAssetString(G(101553 + 21)));
    EXPECT_EQ(TextOf(reward->_textSeasonRemianTime),
              TableManager::GetString(99101953, TimeUtils::GetRemainTimeString_11(200000)));
    ASSERT_NO_FATAL_FAILURE(Tap(reward->_tabBtns[0].Get()));
    EXPECT_TRUE(Active(reward->_gbjPromote));
    EXPECT_EQ(TextOf(reward->_textPromoteGem), BigIntegerUtils::ConvertToUserAssetString(G(101636)));
    EXPECT_EQ(TextOf(reward->_textPromoteHonor), BigIntegerUtils::ConvertToUserAssetString(G(101639)));
    EXPECT_TRUE(Active(reward->_tabBtns[3]));
    reward->OnBtnCancel(false);
    RunFrames(2);

    ASSERT_NO_FATAL_FAILURE(Tap(lobby->_rtContainer->gameObject()->Find("BtnLeagueRule")));
    auto* rules = dynamic_cast<UIPanel_PVP_RuleInfo*>(ui->FindPanel(EUIPanelType::PVP_RuleInfo));
    ASSERT_NE(rules, nullptr);
    EXPECT_TRUE(Active(rules->_gbjLeague));
    const std::string league = TextOf(rules->_textLeagueDesc);
    // Gem keys 101636 to 101638 pair with honor keys 101639 to 101641. The amounts are searched
    // for as plain digits, so the rule text must not shorten or group them.
    for (int32_t key : {101636, 101639, 101637, 101640, 101638, 101641})
        EXPECT_NE(league.find(std::to_string(G(key))), std::string::npos) << key << ": " << league;
    // A brace left in the text would mean that a placeholder was never filled.
    EXPECT_EQ(league.find('{'), std::string::npos) << league;
    ASSERT_NO_FATAL_FAILURE(Tap(rules->gameObject()->Find("BtnBattle")));
    EXPECT_TRUE(Active(rules->_gbjBattle));
    EXPECT_FALSE(Active(rules->_gbjLeague));
    EXPECT_EQ(TextOf(rules->_textBattleDesc),
              TableManager::GetString(99102051) + TableManager::GetString(99102052));
}

// The entry on real time (the game paused), the lobby's upkeep of the party, the opening
// hours' edges, and the way back with the gold levels counted again.
TEST_F(LeagueScreens, TheLobbyStateHoldsThePartyUntilTheHoursEnd) {
    EquipParty();
    AtStage(30, 30);
    // The lobby state leaves through PVP_Exit when the hours end, so that state has to be
    // registered before the run starts.
    Fsm().AddState<GameState_PVP_Exit>(host->gameObject(), EGameState::PVP_Exit);
    WeaponManager::RefreshAll(true);
    // The power is taken after a full refresh and before the league is entered. It is the value
    // that must come back once the exit is done.
    const int64_t power = WeaponManager::GetTeamAttPower();
    engine::Time::SetTimeScale(0.0f);
    Fsm().ChangeState(EGameState::PVP_Enter, true, {EPVPType::NormalLeague});
    // Long enough for the gate to close, the lobby to be set up behind it and the gate to open and
    // switch itself off, all with the game paused.
    RunFor(2.4);
    auto* gate = dynamic_cast<UIPanel_PVP_Gate*>(ui->FindPanel(EUIPanelType::PVP_Gate));
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->gameObject()->activeSelf());
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::PVP_Game_Enter));
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::HUD));
    EXPECT_EQ(Game().pContentType(), EContentType::PVP_NormalLeague);
    int standing = 0;
    // Spacing follows the slot index, so an empty slot would leave a gap: slot 0 stands at 3.0,
    // slot 1 at 2.78 and slot 5 at 1.90.
    for (size_t i = 0; i < heroes->pPlayers().size(); ++i)
        if (Hero* hero = heroes->pPlayers()[i].Get()) {
            ++standing;
            EXPECT_NEAR(hero->pPos().x, 3.0f - 0.22f * static_cast<float>(i), 1e-4f);
        }
    EXPECT_EQ(standing, 6);
    Hero* first = heroes->pPlayers()[0].Get();
    ASSERT_NE(first, nullptr);
    // One hit point and no mana must both be back at their maximum after a single frame, as the
    // lobby state keeps the party whole.
    first->pStatus()->_hp = 1;
    first->pStatus()->pMp(0);
    RunFrames(1);
    EXPECT_EQ(first->pStatus()->_hp, first->pStatus()->pHpMax_Cal());
    EXPECT_EQ(first->pStatus()->pMp(), first->pStatus()->pMpMax_Cal());

    // Both edges belong to the open hours. 84600 is 86400 - 1800, so the league is closed for the
    // first and the last half hour of a day.
    for (double remain : {1800.0, 84600.0}) {
        Game().pRemainTimeOfToday(remain);
        RunFrames(2);
        EXPECT_EQ(Current(), EGameState::PVP_Enter) << remain;
    }
    Game().pRemainTimeOfToday(84600.1);
    RunFrames(1);
    EXPECT_EQ(Current(), EGameState::PVP_Exit);
    // The day runs on; at the teardown the hours are still over.
    Game().pRemainTimeOfToday(1700);
    // Time for the exit to run its course and hand over to another state while the game is still
    // paused.
    RunFor(2.2);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_NE(Current(), EGameState::PVP_Exit);
    EXPECT_EQ(Boxes(), std::vector<std::string>{TableManager::GetString(GameState_PVP_Exit::kTextClosed)});
    EXPECT_FALSE(League().pIsRecvData());
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::PVP_Game_Enter));
    EXPECT_EQ(WeaponManager::GetTeamAttPower(), power);
}

}  // namespace
