// The tournament's hub as a player takes it, against the devserver over HTTP: the entry
// card into the make-stage view, a refused make and a bought ticket, the bracket made
// with its opening list, the match start after an answered begin and none after a
// refused one, and a run put after its first loss by the server's control: retried for
// gems, or finished into the finish list and out of the mode, a refused finish keeping
// the player in the hub.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "battle/Status.h"
#include "core/Msg.h"
#include "engine/frame/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "fixtures/KnockoutRoad.h"
#include "fixtures/TitleRoad.h"
#include "fixtures/Toast.h"
#include "pvp/GameState_PVP_Game_Play.h"
#include "pvp/KnockoutRecords.h"
#include "pvp/UICom_PVP_KnockoutStage_CurrentStage.h"
#include "pvp/UICom_PVP_KnockoutStage_Item.h"
#include "pvp/UICom_PVP_KnockoutStage_MakeStage.h"
#include "pvp/UICom_PVP_KnockoutStage_Overview.h"
#include "pvp/UICom_PVP_KnockoutStage_RoundItem.h"
#include "pvp/UIPanel_PVP_Enter.h"
#include "pvp/UIPanel_PVP_Game_Play.h"
#include "pvp/UIPanel_PVP_KnockoutStage.h"
#include "pvp/UIPanel_PVP_KnockoutStage_MatchStart.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Result.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Round.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Shared.h"
#include "quests/ContentsLockData.h"
#include "stage/UIPanel_WorldMap.h"
#include "tables/_101_global_value.h"
#include "ui/UIPanel_MenuController.h"

namespace {

using namespace testing_support;
using namespace testing_support::knockout;
using ELockType = ContentsLockData::ELockType;

GameData& Game() {
    return GameData::Instance();
}
// Reads a number from the global value table, so a price checked through it follows the table
// rather than a literal written in the test.
int64_t G(int32_t key) {
    return _101_global_value::Value1(key);
}
// Expected titles, toasts and round labels go through the string table by id, so the tests hold
// whatever wording the table carries.
std::string S(int32_t key) {
    return TableManager::GetString(key);
}

// Fixture with the steps the tests share. Helpers that use ASSERT return void, because a fatal
// assertion just returns from its own function; callers wrap them in ASSERT_NO_FATAL_FAILURE to
// stop the test as well. Fight and AfterFrame work together through wantWin: the first sets it,
// the second acts on it.
class KnockoutHubRoad : public knockout::Road {
protected:
    // A bracket made through the hub, its list hurried and confirmed.
    void MakeBracket() {
        // The make is taken as done once the round panel exists, so a refused make fails here and
        // not in a later step.
        ASSERT_TRUE(
            TapUntil(Hub()->_makeStage->gameObject()->Find("BtnMake"), [] { return Round() != nullptr; }));
        // The tap on the list shortens its row animation, which spares each test the full run of
        // 32 pairings before the confirm.
        engine::ui::test::Tap(Round()->gameObject()->Find("Touch"));
        ASSERT_TRUE(TapUntil(Round()->_go_btn_confirm.Get(), [] { return Round() == nullptr; }));
        ASSERT_TRUE(Run([] { return HubShows("CurrentStage"); }, false, 5));
    }
    // The player's heroes kept up and the opponent's one hit from falling while a win is wanted.
    void AfterFrame() override {
        // Outside a wanted win, or in any other state, hit points are left alone, so a match that
        // is given up or still loading runs untouched.
        if (!wantWin || CurrentState() != EGameState::PVP_Game_Play) return;
        if (HeroManager* heroes = HeroManager::Instance()) {
            // A slot can be empty and a fallen hero is skipped: this refills the living to their
            // computed maximum and does not revive anyone.
            for (auto& slot : heroes->pPlayers())
                if (Hero* hero = slot.Get(); hero && !hero->IsDied())
                    hero->pStatus()->_hp = hero->pStatus()->pHpMax_Cal();
            // The minimum lowers 500 to 1 but leaves 0 at 0. The opponents still have to be struck
            // down, so the match ends through its ordinary win and not by a forced result.
            for (auto& slot : heroes->pPVPEnemies())
                if (Hero* hero = slot.Get(); hero && !hero->IsDied())
                    hero->pStatus()->_hp = std::min<int64_t>(hero->pStatus()->_hp, 1);
        }
    }
    // Sends one control request for this device and runs frames until the answer arrives. It
    // returns a value, so it can't use ASSERT: failures are recorded with EXPECT and the caller
    // still gets some json back, a null one when there was no answer.
    nlohmann::json Ask(const std::string& action, engine::net::FormFields more = {}) {
        // The fields were taken by value, so the action is put in front of this function's own
        // copy.
        more.insert(more.begin(), {"action", action});
        std::optional<engine::net::HttpResponse> got;
        engine::net::Http().Send(server.ControlRequest(ThisDevice(std::move(more))),
                                 [&](const auto&, const engine::net::HttpResponse& res) { got = res; });
        EXPECT_TRUE(Run([&] { return got.has_value(); }));
        EXPECT_TRUE(got && got->status == 200) << action << ": " << (got ? got->body : "no answer");
        // With exceptions turned off, a malformed body gives a discarded json value instead of
        // throwing out of the helper.
        return got ? nlohmann::json::parse(got->body, nullptr, false) : nlohmann::json();
    }
    // A match from the hub's battle button to the result panel: won (the server's clock
    // past the shortest win it allows) or given up.
    void Fight(bool win) {
        // Needs the hub on its current-stage view with the battle button offered. The match start
        // showing means that the begin was answered.
        ASSERT_TRUE(TapUntil(CurrentButton("BtnBattle"),
                             [] { return Shown(EUIPanelType::PVP_KnockoutStage_MatchStart); }));
        if (win) {
            // If the reply lacks the key, the default of 1e9 fails the next assertion, so a
            // missing limit is not mistaken for a short one.
            const double floor = Ask("knockout_state").value("shortest_win", 1e9);
            ASSERT_LT(floor, 40000);
            // The clock is moved after the begin and before the result is reported, so the jump
            // counts as match time. The cast drops the fraction and the 2 more than makes up for
            // it: a limit of 30.7 advances 32.
            Control("server_day", {{"advance", std::to_string(static_cast<int64_t>(floor) + 2)}});
        }
        ASSERT_TRUE(Run([] { return CurrentState() == EGameState::PVP_Game_Play; }, false, 15));
        if (win) {
            // Set once the play state is reached and cleared when the match is over. If an
            // assertion leaves the function in between, the flag does not leak, as each test gets
            // a fresh fixture.
            wantWin = true;
            auto* play = dynamic_cast<GameState_PVP_Game_Play*>(
                Scene_Game::Find()->pFsm().GetState(EGameState::PVP_Game_Play));
            // The cast gives null if the registered state is of another type, and the polling
            // below would then read through it.
            ASSERT_NE(play, nullptr);
            // Leaving the play state ends the wait too, so a match that has already moved on to
            // its result is not waited for until the limit.
            ASSERT_TRUE(Run([play] { return play->pIsEnd() || CurrentState() != EGameState::PVP_Game_Play; },
                            false, 120));
            wantWin = false;
            // These counts serve the failure message alone: they tell a team that fell from an
            // opponent that was still standing.
            int alive = 0, enemies = 0;
            for (auto& slot : HeroManager::Instance()->pPlayers())
                if (Hero* h = slot.Get(); h && !h->IsDied()) ++alive;
            for (auto& slot : HeroManager::Instance()->pPVPEnemies())
                if (Hero* h = slot.Get(); h && !h->IsDied()) ++enemies;
            ASSERT_TRUE(play->pIsWin()) << "alive " << alive << " enemies " << enemies << " players "
                                        << HeroManager::Instance()->pPlayers().size();
        } else {
            auto* board = Panel<UIPanel_PVP_Game_Play>(EUIPanelType::PVP_Game_Play);
            ASSERT_NE(board, nullptr);
            // Giving up goes through the menu's exit button and the box that asks about it.
            // wantWin is still false here, so no hit points are changed.
            ASSERT_TRUE(TapUntil(board->_gbjMenus->Find("BtnExit"), [this] { return Box() != nullptr; }));
            ASSERT_NO_FATAL_FAILURE(AnswerBox());
        }
        // Both ways meet here, with the result panel shown. On failure the boxes seen so far are
        // printed, since a refused report would leave its trace there.
        ASSERT_TRUE(Run([] { return Shown(EUIPanelType::PVP_KnockoutStage_Result); }, false, 30))
            << testing::PrintToString(boxes);
    }
    // Looked up anew on each call; a test that fights twice asks again after the second match
    // instead of keeping the first pointer.
    static UIPanel_PVP_KnockoutStage_Result* Result() {
        return Panel<UIPanel_PVP_KnockoutStage_Result>(EUIPanelType::PVP_KnockoutStage_Result);
    }
    bool wantWin = false;
    // The balance as the server holds it, compared with the client's own. A missing field reads as
    // -1, which can't pass for a real balance.
    int64_t ServerGems() { return ServerAccount().value("gem", int64_t{-1}); }
    // Counts the requests whose path matches exactly. Comparing a count before and after a tap
    // shows that a refusal was decided on the client.
    size_t Sent(const std::string& path) const {
        const Strings paths = Requests();
        return static_cast<size_t>(std::count(paths.begin(), paths.end(), path));
    }
    // Also finds buttons that are switched off, which lets the tests check that one is hidden.
    engine::SceneObject* CurrentButton(const char* name) {
        return Hub()->_currentStage->gameObject()->Find(name);
    }
    // The bracket moved on by the server's control to `stage`, fetched as the hub would.
    void MoveBracketTo(int32_t stage) {
        // This changes the server's record alone. The client's copy is stale until the fetch below
        // has answered.
        Control("knockout_state", ThisDevice({{"current_stage", std::to_string(stage)}}));
        // Empty means no answer yet, false means a refused one. The wait ends on either, and the
        // check after it tells them apart.
        std::optional<bool> got;
        WebClient::Instance()->KnockoutStage_Get_Info([&](bool ok) { got = ok; });
        ASSERT_TRUE(Run([&] { return got.has_value(); }));
        ASSERT_TRUE(*got);
        // The callback above just records the outcome, so the update message is raised here for
        // the views to redraw; the two frames let them do so before anything is read.
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnPVPKnockoutStageUpdate());
        driver.RunFrames(2);
    }
    UICom_PVP_KnockoutStage_Overview* OpenOverview() {
        // EXPECT is used because the function returns a pointer. A failed opening is recorded
        // here, and the callers check the pointer before using it.
        EXPECT_TRUE(TapUntil(Hub()->gameObject()->Find("BtnOverview"), [] { return HubShows("Overview"); }));
        return Hub()->_overview.Get();
    }
};

TEST_F(KnockoutHubRoad, ATicketBoughtAndABracketMadeOpenTheRoundOf64) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    // The tickets are emptied before the hub is entered, so the record it fetches on the way in
    // already says 0. Done later, the view would still show the old count.
    Control("knockout_state", ThisDevice({{"ticket", "0"}}));
    ASSERT_NO_FATAL_FAILURE(EnterHub());
    ASSERT_TRUE(HubShows("MakeStage"));
    UICom_PVP_KnockoutStage_MakeStage* make = Hub()->_makeStage.Get();
    EXPECT_EQ(make->_text_ticket->text(), "Tickets 0/5");
    // The buy button is offered at 0 tickets and gone again at 1, as checked after the purchase.
    ASSERT_TRUE(make->_go_btn_buy_ticket->activeSelf());

    // No ticket: the toast and nothing sent.
    const size_t makes = Sent("/pvp_knockout_stage_make_game");
    ASSERT_TRUE(TapUntil(make->gameObject()->Find("BtnMake"), [] { return MiddleToast() == S(99102044); }));
    // The count has not moved, so the toast came from the client's own ticket check without asking
    // the server.
    EXPECT_EQ(Sent("/pvp_knockout_stage_make_game"), makes);

    // A ticket at the popup's price, taken on both sides.
    ASSERT_TRUE(TapUntil(make->_go_btn_buy_ticket.Get(), [make] { return make->_go_popup->activeSelf(); }));
    EXPECT_EQ(make->_text_price->text(), "100");
    const int64_t gems = Game().GetGem();
    ASSERT_TRUE(TapUntil(make->gameObject()->Find("BuyPopup/BtnConfirm"),
                         [] { return MiddleToast() == S(99101963); }));
    // The toast alone does not show that all requests are finished. Both balances are read once no
    // web task is left.
    ASSERT_TRUE(Run([] { return WebClient::Instance()->IsAllTaskDone(); }));
    // Client and server must each have lost exactly 100: a difference on one side would mean a
    // charge shown but not booked, or the reverse.
    EXPECT_EQ(Game().GetGem(), gems - 100);
    EXPECT_EQ(ServerGems(), gems - 100);
    EXPECT_EQ(make->_text_ticket->text(), "Tickets 1/5");
    EXPECT_FALSE(make->_go_btn_buy_ticket->activeSelf());

    // Made: the opening title rises and 32 pairings follow, quicker after a tap.
    ASSERT_TRUE(TapUntil(make->gameObject()->Find("BtnMake"), [] { return Round() != nullptr; }));
    UIPanel_PVP_KnockoutStage_Round* round = Round();
    EXPECT_EQ(round->_text_title->text(), S(99103576));
    // Waits for the title to land on its exact resting height, after which the rows are expected.
    ASSERT_TRUE(Run([round] { return round->_rt_title->anchoredPosition().y == -105.0f; }, false, 10));
    ASSERT_TRUE(Run([round] { return round->Rows().size() >= 4; }, false, 10));
    // Tapped while the list is still growing, with at least 4 of 32 rows there, so the quicker
    // pace is tested on a running list.
    engine::ui::test::Tap(round->gameObject()->Find("Touch"));
    // A bracket of 64 players gives 64 / 2 = 32 pairs, one row each.
    ASSERT_TRUE(Run([round] { return round->Rows().size() == 32; }, false, 10));
    EXPECT_FLOAT_EQ(round->_animation_duration, 0.05f);
    const auto rows = round->Rows();
    // Exactly one pair is marked, the player's own; none or two would both fail.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](auto* r) { return r->_go_highlight->activeSelf(); }),
              1);
    EXPECT_TRUE(HubShows("CurrentStage")) << "the hub switched behind the list";
    ASSERT_TRUE(TapUntil(round->_go_btn_confirm.Get(), [] { return Round() == nullptr; }));
    EXPECT_TRUE(HubShows("CurrentStage"));
    EXPECT_TRUE(CurrentButton("BtnBattle")->activeSelf());
    EXPECT_EQ(Game()._knockout_stage_info.current_stage, 64);
}

TEST_F(KnockoutHubRoad, BattleStartsTheMatchOnlyOnceTheServerBeganIt) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(EnterHub());
    ASSERT_NO_FATAL_FAILURE(MakeBracket());
    ASSERT_TRUE(HubShows("CurrentStage"));

    // Refused: the box, no match start, the hub stays, nothing to report.
    Control(
        "fail",
        {{"key", "/pvp_knockout_stage_begin_game"}, {"mode", "status"}, {"status", "-7"}, {"count", "1"}});
    // The failure was ordered for one request, so this begin is refused and the next one, further
    // down, goes through.
    ASSERT_TRUE(TapUntil(CurrentButton("BtnBattle"), [this] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), "ERROR CODE : -7");
    EXPECT_FALSE(Shown(EUIPanelType::PVP_KnockoutStage_MatchStart));
    ASSERT_NO_FATAL_FAILURE(AnswerBox());
    // Idles longer than the three seconds a match start stays up, so one opening late, or a fight
    // following it, would be caught by the checks below.
    Idle(3.5);
    EXPECT_FALSE(Shown(EUIPanelType::PVP_KnockoutStage_MatchStart));
    EXPECT_TRUE(HubShows("CurrentStage"));
    EXPECT_EQ(CurrentState(), EGameState::PVP_Enter);
    EXPECT_EQ(Sent("/pvp_knockout_stage_process_game"), 0u);

    // Answered: the match start for three seconds, then the fight's states take over.
    ASSERT_TRUE(TapUntil(CurrentButton("BtnBattle"),
                         [] { return Shown(EUIPanelType::PVP_KnockoutStage_MatchStart); }));
    // The clock is read when the panel is first seen, which can be slightly after it opened. That
    // is why the bound below is 2.9 and not 3.
    const double started = engine::Time::realtimeSinceStartup();
    ASSERT_TRUE(Run([] { return !Shown(EUIPanelType::PVP_KnockoutStage_MatchStart); }, false, 10));
    EXPECT_GE(engine::Time::realtimeSinceStartup() - started, 2.9) << "three seconds of its own clock";
    ASSERT_TRUE(Run([] { return CurrentState() != EGameState::PVP_Enter; }, false, 5));
    EXPECT_EQ(CurrentState(), EGameState::PVP_Game_Enter);
}

TEST_F(KnockoutHubRoad, AfterTheFirstLossRetryCostsGemsAndFinishLeavesThroughThePath) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(EnterHub());
    ASSERT_NO_FATAL_FAILURE(MakeBracket());
    // Two rounds won and the third lost, as the server's control puts it.
    Control("knockout_state", ThisDevice({{"current_stage", "16"}, {"lose_count", "1"}}));
    // Stage 16 with one loss means that the rounds of 64 and 32 were won and the round of 16 was
    // lost, which gives the three rows checked at the end. The server's record has changed, so the
    // client has to fetch it and announce the update before the view can follow.
    std::optional<bool> got;
    WebClient::Instance()->KnockoutStage_Get_Info([&](bool ok) { got = ok; });
    ASSERT_TRUE(Run([&] { return got.has_value(); }));
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnPVPKnockoutStageUpdate());
    driver.RunFrames(2);
    ASSERT_TRUE(HubShows("CurrentStage"));
    // After a loss the battle button gives way to retry and finish, so the player can't start the
    // next round as if nothing had happened.
    EXPECT_FALSE(CurrentButton("BtnBattle")->activeSelf());
    ASSERT_TRUE(CurrentButton("BtnRetry")->activeSelf());
    ASSERT_TRUE(CurrentButton("BtnFinish")->activeSelf());

    // A refused finish: its box, and the player stays in the hub.
    Control("fail",
            {{"key", "/pvp_knockout_stage_finish"}, {"mode", "status"}, {"status", "-8"}, {"count", "1"}});
    ASSERT_TRUE(TapUntil(CurrentButton("BtnFinish"), [this] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), "ERROR CODE : -8");
    ASSERT_NO_FATAL_FAILURE(AnswerBox());
    // Leaves time for a path list to open by mistake before its absence is checked.
    Idle(0.5);
    EXPECT_EQ(Round(), nullptr);
    EXPECT_TRUE(HubShows("CurrentStage"));
    EXPECT_EQ(CurrentState(), EGameState::PVP_Enter);

    // Finished: the three rounds played, the last lost; confirming leaves to the stage.
    ASSERT_TRUE(TapUntil(CurrentButton("BtnFinish"), [] { return Round() != nullptr; }));
    UIPanel_PVP_KnockoutStage_Round* round = Round();
    EXPECT_EQ(round->_text_title->text(), S(99101977));
    ASSERT_TRUE(Run([round] { return round->Rows().size() == 3; }, false, 5));
    // The row count is met as soon as the third row exists; the short idle leaves time for its
    // marks before they are read.
    Idle(0.3);
    const auto rows = round->Rows();
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // Row 0 is the round of 64, row 1 the round of 32 and row 2 the round of 16, so the loss
        // belongs to index 2 alone.
        EXPECT_EQ(rows[i]->_text_round->text(), S(std::vector<int32_t>{99103554, 99103555, 99103556}[i]));
        EXPECT_EQ(rows[i]->_go_lose->activeSelf(), i == 2);
        EXPECT_EQ(rows[i]->_go_win->activeSelf(), i != 2);
    }
    EXPECT_EQ(Game()._knockout_stage_info.game_state, 0) << "get-info followed the finish";
    ASSERT_TRUE(
        TapUntil(round->_go_btn_confirm.Get(), [] { return CurrentState() != EGameState::PVP_Enter; }));
    // Leaving the hub may pass through other states, so the test first waits for the hub's state
    // to end and then for the stage to play.
    ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Stage_Play; }, false, 20));
}

TEST_F(KnockoutHubRoad, ARetryIsChargedOnBothSidesAndStartsANewMatch) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(EnterHub());
    ASSERT_NO_FATAL_FAILURE(MakeBracket());
    // The bracket stays in its first round. One loss on the record is enough for the view to offer
    // the retry.
    Control("knockout_state", ThisDevice({{"lose_count", "1"}}));
    std::optional<bool> got;
    WebClient::Instance()->KnockoutStage_Get_Info([&](bool ok) { got = ok; });
    ASSERT_TRUE(Run([&] { return got.has_value(); }));
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnPVPKnockoutStageUpdate());
    driver.RunFrames(2);
    ASSERT_TRUE(CurrentButton("BtnRetry")->activeSelf());
    // Taken before the tap, since the charge is made by the time the match start shows.
    const int64_t gems = Game().GetGem();
    ASSERT_TRUE(TapUntil(CurrentButton("BtnRetry"),
                         [] { return Shown(EUIPanelType::PVP_KnockoutStage_MatchStart); }));
    // The price comes from the global value table and is taken off once on each side. The retry
    // also leaves its mark in the record and sends a single begin request.
    EXPECT_EQ(Game().GetGem(), gems - G(1011083));
    EXPECT_EQ(ServerGems(), gems - G(1011083));
    EXPECT_EQ(Game()._knockout_stage_info.use_retry_gem, 1);
    EXPECT_EQ(Sent("/pvp_knockout_stage_begin_game"), 1u);
}

TEST_F(KnockoutHubRoad, AWonRoundPaysItsPointsAndShowsTheNextRoundThenALossIsFinishedFromTheResult) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(EnterHub());
    ASSERT_NO_FATAL_FAILURE(MakeBracket());
    // The expected 101 counts on a level bonus of 1, so the test first makes sure that the account
    // is below level 50.
    ASSERT_LT(Game().GetAccountLevel(), 50);
    ASSERT_NO_FATAL_FAILURE(Fight(true));
    UIPanel_PVP_KnockoutStage_Result* result = Result();
    EXPECT_EQ(result->_text_stage_title->text(), S(99103581));
    EXPECT_EQ(result->_text_earn_score->text(), "+101") << "the round's 100 and the level bonus 1";
    // The same total is checked in three places: the client's record, the server's record and the
    // label on the panel.
    const int32_t total = Game()._knockout_stage_info.total_score;
    EXPECT_EQ(total, 101);
    EXPECT_EQ(Ask("knockout_state")["record"]["total_score"].get<int32_t>(), total);
    EXPECT_EQ(result->_text_total_score->text(), std::to_string(total));

    // Closed: the round of 32 listed with the player's pair marked, then the hub's view.
    ASSERT_TRUE(Run([result] { return !engine::tween::IsTweening(result->_rt_container->gameObject()); }));
    // The close button is tapped after the panel's container has stopped moving, as waited for
    // above.
    ASSERT_TRUE(TapUntil(result->_go_btn_close.Get(), [] { return Round() != nullptr; }));
    UIPanel_PVP_KnockoutStage_Round* round = Round();
    EXPECT_EQ(round->_text_title->text(), S(99103555));
    // The list already shows the coming round: 32 players left make 16 pairs.
    ASSERT_TRUE(Run([round] { return round->Rows().size() == 16; }, false, 15));
    Idle(0.6);
    const auto rows = round->Rows();
    // Starts one past the last index as "not found", so the assertion after the loop fails if no
    // row is marked.
    size_t own = rows.size();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->_go_highlight->activeSelf()) own = i;
    ASSERT_LT(own, rows.size());
    // The player may sit in the odd or the even seat of the pair, so the label to check is chosen
    // by the name it contains.
    const engine::Text* mine =
        rows[own]->_text_odd_name->text().find(Game().GetPlayerName()) != std::string::npos
            ? rows[own]->_text_odd_name.Get()
            : rows[own]->_text_even_name.Get();
    // A blue share near 0.016 separates yellow from white, whose blue is 1.
    EXPECT_NEAR(mine->color().b, 0.016f, 1e-3f) << "the player's name in yellow";
    ASSERT_TRUE(TapUntil(round->_go_btn_confirm.Get(), [] { return HubShows("CurrentStage"); }));
    EXPECT_EQ(Game()._knockout_stage_info.current_stage, 32);

    // Lost: retry and finish on the result. A refused finish keeps the player on it.
    ASSERT_NO_FATAL_FAILURE(Fight(false));
    // Fetched again, because this is the result of a second match.
    result = Result();
    EXPECT_EQ(result->_text_stage_title->text(), S(99103573));
    ASSERT_TRUE(result->_go_btn_retry->activeSelf());
    ASSERT_TRUE(result->_go_btn_finish->activeSelf());
    // After a loss the plain close is hidden, so the player has to choose between retry and
    // finish.
    EXPECT_FALSE(result->_go_btn_close->activeSelf());
    Control("fail",
            {{"key", "/pvp_knockout_stage_finish"}, {"mode", "status"}, {"status", "-8"}, {"count", "1"}});
    // This finish uses up the one ordered failure. The same button tapped again below is therefore
    // accepted.
    ASSERT_TRUE(TapUntil(result->_go_btn_finish.Get(), [this] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), "ERROR CODE : -8");
    ASSERT_NO_FATAL_FAILURE(AnswerBox());
    Idle(0.5);
    EXPECT_TRUE(result->IsShow());
    EXPECT_EQ(Round(), nullptr);
    EXPECT_EQ(CurrentState(), EGameState::PVP_Game_Result);

    // Finished: two rounds, the second lost; confirming leaves the mode.
    ASSERT_TRUE(TapUntil(result->_go_btn_finish.Get(), [] { return Round() != nullptr; }));
    round = Round();
    EXPECT_EQ(round->_text_title->text(), S(99101977));
    // The round of 64 was won and the round of 32 lost, so the path has two rows.
    ASSERT_TRUE(Run([round] { return round->Rows().size() == 2; }, false, 5));
    Idle(0.3);
    EXPECT_TRUE(round->Rows()[0]->_go_win->activeSelf());
    EXPECT_TRUE(round->Rows()[1]->_go_lose->activeSelf());
    ASSERT_TRUE(
        TapUntil(round->_go_btn_confirm.Get(), [] { return CurrentState() == EGameState::Stage_Play; }));
}

TEST_F(KnockoutHubRoad, WinningTheFinalShowsTheWholePathAsVictory) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(EnterHub());
    ASSERT_NO_FATAL_FAILURE(MakeBracket());
    // Stage 2 is the final, so a single won match completes the bracket.
    Control("knockout_state", ThisDevice({{"current_stage", "2"}}));
    std::optional<bool> got;
    WebClient::Instance()->KnockoutStage_Get_Info([&](bool ok) { got = ok; });
    ASSERT_TRUE(Run([&] { return got.has_value(); }));
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnPVPKnockoutStageUpdate());
    driver.RunFrames(2);
    ASSERT_NO_FATAL_FAILURE(Fight(true));
    UIPanel_PVP_KnockoutStage_Result* result = Result();
    EXPECT_EQ(result->_text_stage_title->text(), S(99103587));
    // After the final no round is left, and the record's stage drops from 2 to 0.
    EXPECT_EQ(Game()._knockout_stage_info.current_stage, 0);
    ASSERT_TRUE(Run([result] { return !engine::tween::IsTweening(result->_rt_container->gameObject()); }));
    ASSERT_TRUE(TapUntil(result->_go_btn_close.Get(), [] { return Round() != nullptr; }));
    UIPanel_PVP_KnockoutStage_Round* round = Round();
    // A completed bracket swaps the confirm button for the congratulation one, which is then the
    // way out.
    EXPECT_TRUE(round->_go_btn_congratulation->activeSelf());
    EXPECT_FALSE(round->_go_btn_confirm->activeSelf());
    EXPECT_EQ(CurrentState(), EGameState::PVP_Game_Result) << "the victory comes before the close";
    // One row for each of the rounds of 64, 32, 16, 8, 4 and 2.
    ASSERT_TRUE(Run([round] { return round->Rows().size() == 6; }, false, 10));
    Idle(0.3);
    // The ids are written out because they are not consecutive: 99103557 is followed by 99103559.
    const std::vector<int32_t> labels = {99103554, 99103555, 99103556, 99103557, 99103559, 99103560};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(round->Rows()[i]->_text_round->text(), S(labels[i]));
        EXPECT_TRUE(round->Rows()[i]->_go_win->activeSelf());
        EXPECT_TRUE(round->Rows()[i]->_go_highlight->activeSelf());
    }
    ASSERT_TRUE(TapUntil(round->_go_btn_congratulation.Get(),
                         [] { return CurrentState() != EGameState::PVP_Game_Result; }));
    // Winning leads back to the hub, ready for a new bracket, whereas finishing after a loss
    // leaves for the stage.
    ASSERT_TRUE(Run([] { return HubShows("MakeStage"); }, false, 20)) << "the run is over";
}

// The overview drawn from the server's own bracket of 64: after the first win every pair
// of the round of 64 has one winner marked and the round-of-32 view shows the player's
// match; the unreached semi-final's tab is centred; once the server has the final won,
// the final alone names the player as champion.
TEST_F(KnockoutHubRoad, TheOverviewDrawsTheServersBracketFromTheFirstWinToTheChampion) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(EnterHub());
    ASSERT_NO_FATAL_FAILURE(MakeBracket());
    ASSERT_NO_FATAL_FAILURE(MoveBracketTo(32));
    // The list keeps all 64 entrants after the first round; the losers are needed to draw the
    // pairs already played.
    ASSERT_EQ(Game()._knockout_stage_players.size(), 64u);
    UICom_PVP_KnockoutStage_Overview* overview = OpenOverview();
    ASSERT_NE(overview, nullptr);
    // The overview opens on the round the bracket has reached, not on the first one.
    EXPECT_EQ(overview->pOpenView(), 32);
    EXPECT_EQ(overview->_scrollrect->content()->rect().size(), UICom_PVP_KnockoutStage_Overview::_size32);
    EXPECT_FALSE(overview->_left_grid_32->gameObject()->activeSelf());
    EXPECT_FALSE(overview->_right_grid_32->gameObject()->activeSelf());
    for (const auto& cell : overview->_stage_64) {
        // A positive history for the round of 32 means that the player got there, so it must agree
        // with the win mark in the round of 64.
        EXPECT_EQ(cell->_is_win_odd, knockout_ui::History(cell->_odd_knockoutStagePlayer, 32) > 0);
        EXPECT_NE(cell->_is_win_odd, cell->_is_win_even) << "each pair has its one winner";
    }
    int mine = 0;
    for (const auto& cell : overview->_stage_32) {
        // Both seats of these pairs are filled, but no match of this round is decided, so neither
        // side may carry a win mark.
        EXPECT_TRUE(cell->HasOdd() && cell->HasEven());
        EXPECT_FALSE(cell->_is_win_odd || cell->_is_win_even);
        // Goes through the two seats by address. The total must be 1: a player missing from the
        // round, or drawn twice, fails.
        for (const KnockoutStagePlayer* p :
             {&cell->_odd_knockoutStagePlayer, &cell->_even_knockoutStagePlayer})
            if (p->entry_id == Game().GetPlayerID()) ++mine;
    }
    EXPECT_EQ(mine, 1) << "the player won into the round of 32";
    EXPECT_EQ(overview->_scrollrect->content()->gameObject()->localScale(), engine::Vec3::one());

    ASSERT_TRUE(TapUntil(overview->gameObject()->Find("BtnRound4"),
                         [overview] { return overview->pOpenView() == 4; }));
    // 0.5 on both axes is the middle of the scrolled content.
    EXPECT_NEAR(overview->_scrollrect->horizontalNormalizedPosition(), 0.5f, 1e-4);
    EXPECT_NEAR(overview->_scrollrect->verticalNormalizedPosition(), 0.5f, 1e-4);

    ASSERT_TRUE(TapUntil(overview->gameObject()->Find("BtnClose"), [] { return !HubShows("Overview"); }));
    // Stage 0 stands for a bracket played to its end, with the final won.
    ASSERT_NO_FATAL_FAILURE(MoveBracketTo(0));
    ASSERT_TRUE(Run([] { return Hub() && !HubShows("Overview"); }, false, 10));
    overview = OpenOverview();
    ASSERT_NE(overview, nullptr);
    // With no current round left, the overview falls back to the final's view.
    EXPECT_EQ(overview->pOpenView(), 2);
    UICom_PVP_KnockoutStage_Item* final = overview->_stage_2.front().Get();
    // Points into the client's player list, so it is good as long as that list is not fetched
    // again; nothing below does so.
    const KnockoutStagePlayer* me = nullptr;
    for (const auto& p : Game()._knockout_stage_players)
        if (p.entry_id == Game().GetPlayerID()) me = &p;
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->entry_no, 1) << "the control has the player win the final";
    // The label joins level and name: level 12 and the name Ann would read "[Lv. 12] Ann".
    EXPECT_EQ(final->_text_winner_player_name->text(),
              "[Lv. " + std::to_string(me->entry_level) + "] " + me->entry_name);
    // The winner's seat follows from whether the history number is odd or even: 1 marks the odd
    // side, 2 the even side.
    EXPECT_EQ(final->_is_win_odd, me->entry_history2 % 2 == 1);
    EXPECT_EQ(final->_is_win_even, me->entry_history2 % 2 == 0);
    const engine::Vec2 at = overview->_scrollrect->normalizedPosition();
    // A scroll position computed by dividing by zero would be infinite or not a number, and both
    // fail here.
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
}

}  // namespace
