// The tournament's screens on a game-scene-like world without a server: the round
// screen's opening, rows, follow-scroll and paths, the hub's one view at a time, the
// make-stage and current-stage views read as a player sees them, the match-start panel's
// three seconds and the result panel's tables, all on real time at any game speed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BigIntegerUtils.h"
#include "core/Msg.h"
#include "core/TimeUtils.h"
#include "engine/frame/Time.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "fixtures/Toast.h"
#include "guild/UICom_Guild_Main_Member.h"
#include "pvp/KnockoutRecords.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/UICom_PVP_KnockoutStage_CurrentStage.h"
#include "pvp/UICom_PVP_KnockoutStage_EachInfo.h"
#include "pvp/UICom_PVP_KnockoutStage_MakeStage.h"
#include "pvp/UICom_PVP_KnockoutStage_RoundItem.h"
#include "pvp/UIPanel_PVP_KnockoutStage.h"
#include "pvp/UIPanel_PVP_KnockoutStage_MatchStart.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Result.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Round.h"
#include "stage/StageFixture.h"
#include "state/GameOption.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"

namespace {

namespace tap = engine::ui::test;
using stage_test::StageLoopWorld;

// Expected prices and points are read from the table and not written out, so most checks follow
// the bundled data.
int64_t G(int32_t key) {
    return _101_global_value::Value1(key);
}

std::string S(int32_t key) {
    return TableManager::GetString(key);
}

// A missing text object gives a marker and not an empty string, because several checks expect a
// text that exists and is empty.
std::string TextOf(const engine::Ref<engine::Text>& t) {
    return t ? t->text() : std::string("<none>");
}

// Reads the object's own switch and not its parents', so a child can count as active inside a
// hidden view. A null reference counts as inactive.
bool Active(const engine::Ref<engine::SceneObject>& o) {
    return o && o->activeSelf();
}

// Kept clear of the other ids used here, such as the 5000 plus slot of the full bracket, so the
// player's entry is unambiguous.
constexpr int32_t kMe = 1001;

// An entry with its slot in each round it reached, from the round of 64 down.
KnockoutStagePlayer Entry(int32_t id, std::vector<int32_t> slots, int32_t level = 12) {
    // Entry(kMe, {5, 3}) gives slot 5 in the round of 64, slot 3 in the round of 32 and 3 as the
    // entry number. Rounds beyond the list keep their default, which marks them as not reached.
    KnockoutStagePlayer p;
    p.player_id = kMe;
    p.entry_id = id;
    p.entry_level = level;
    p.entry_name = "P" + std::to_string(id);
    // The pointers stand in the order the rounds are played, so the position in the slot list
    // picks the round's field.
    int32_t* history[] = {&p.entry_history64, &p.entry_history32, &p.entry_history16,
                          &p.entry_history8,  &p.entry_history4,  &p.entry_history2};
    // The bound of six matches the array above; slots beyond it are not written as history.
    for (size_t i = 0; i < slots.size() && i < 6; ++i) *history[i] = slots[i];
    p.entry_no = slots.empty() ? 0 : slots.back();
    return p;
}

// A bracket of 64 in slot order, the player in `mySlot` of the round of 64.
std::vector<KnockoutStagePlayer> Bracket64(int32_t mySlot) {
    std::vector<KnockoutStagePlayer> out;
    // For Bracket64(40) the player takes slot 40 and slot 39 goes to id 5039, so a name on screen
    // can be traced back to its slot.
    for (int32_t slot = 64; slot >= 1; --slot)  // stored in reverse: the screen sorts
        out.push_back(Entry(slot == mySlot ? kMe : 5000 + slot, {slot}));
    return out;
}

class KnockoutScreens : public StageLoopWorld {
protected:
    // The win-effect flag is static and outlives a test, so it is cleared both here and in
    // TearDown. Left set, it would make the next hub open with a round screen.
    void SetUp() override {
        StageLoopWorld::SetUp();
        Game().SetPlayerID(kMe);
        Game().pRemainTimeOfToday(50000);
        GameOption::_knockoutstage_show_win_effect = false;
    }
    void TearDown() override {
        // The time scale is global. Several tests set it to 0 and it must be put back before
        // another test runs.
        engine::Time::SetTimeScale(1.0f);
        GameOption::_knockoutstage_show_win_effect = false;
        StageLoopWorld::TearDown();
    }
    static KnockoutStageInformation& Info() { return Game()._knockout_stage_info; }
    // Looks the screen up without showing it, for tests that check whether something else opened
    // it; OpenRound shows it itself. Both give null when the panel is not of this type.
    UIPanel_PVP_KnockoutStage_Round* Round() {
        return dynamic_cast<UIPanel_PVP_KnockoutStage_Round*>(
            ui->FindPanel(EUIPanelType::PVP_KnockoutStage_Round));
    }
    UIPanel_PVP_KnockoutStage_Round* OpenRound() {
        return dynamic_cast<UIPanel_PVP_KnockoutStage_Round*>(
            ui->ShowPanel(EUIPanelType::PVP_KnockoutStage_Round));
    }
    // The two frames let the hub finish opening before a test reads its views.
    UIPanel_PVP_KnockoutStage* Hub() {
        auto* hub = dynamic_cast<UIPanel_PVP_KnockoutStage*>(ui->ShowPanel(EUIPanelType::PVP_Knockout_stage));
        RunFrames(2);
        return hub;
    }
    // The button must be active along with all its parents, since a press on something the player
    // cannot see would prove nothing. The frames afterwards let the effect of the press show.
    void Tap(engine::SceneObject* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy()) << button->name();
        tap::Tap(button);
        RunFrames(2);
    }
    // A run in progress in `stage` against a received opponent.
    static void Run(int32_t stage, std::vector<KnockoutStagePlayer> bracket) {
        // Sets the state, stage, bracket and opponent, and leaves the losses and points alone.
        // Tests that need other values must set them after this call, because it puts the state
        // back to 1.
        Info().game_state = 1;
        Info().current_stage = stage;
        Game()._knockout_stage_players = std::move(bracket);
        OtherPlayerInfo& enemy = Game()._knockout_stage_competitor;
        // Replaced whole first, so nothing from an earlier opponent remains. Rank 7 of 50 makes a
        // top share of 14 percent, the figure the current-stage test expects.
        enemy = OtherPlayerInfo();
        enemy.pName("Rival");
        enemy.pLevel(40);
        KnockoutStageRank rank;
        rank.rank = 7;
        rank.rank_max = 50;
        rank.score = 900;
        rank.play_count = 4;
        rank.win_count = 3;
        enemy._knockout_stage_my_rank = rank;
    }
};

TEST_F(KnockoutScreens, TheOpeningRisesItsTitleAndListsTheRoundOf64QuickerAfterATap) {
    // With the scale at 0 anything driven by game time would stand still, so the movements below
    // can pass only on real time.
    engine::Time::SetTimeScale(0.0f);  // real time only
    Run(64, Bracket64(40));
    auto* round = OpenRound();
    ASSERT_NE(round, nullptr);
    round->ShowNextGame(true);
    auto* title = round->_rt_title.Get();
    EXPECT_EQ(TextOf(round->_text_title), S(UIPanel_PVP_KnockoutStage_Round::kTextOpening));
    EXPECT_TRUE(Active(round->_go_effect));
    EXPECT_EQ(title->anchoredPosition().y, -400.0f);
    EXPECT_EQ(title->gameObject()->localScale().x, 0.0f);
    RunFor(0.65);
    EXPECT_NEAR(title->gameObject()->localScale().x, 1.0f, 1e-3f) << "popped up";
    EXPECT_EQ(title->anchoredPosition().y, -400.0f) << "waits a second before it rises";
    EXPECT_TRUE(round->Rows().empty());
    RunFor(0.7);  // 1.35 s: the first row, while the title has not yet moved far
    EXPECT_EQ(round->Rows().size(), 1u);
    // Four more intervals after the first row, so five rows in all at 2.35 s.
    RunFor(0.25 * 4);
    EXPECT_EQ(round->Rows().size(), 5u) << "a row every quarter second";
    RunFor(0.3);  // 2.65 s
    EXPECT_NEAR(title->anchoredPosition().y, -105.0f, 0.01f);

    // The list follows every new row until the player's match (the 20th) is placed.
    auto* content = round->_content.Get();
    // Five rows stood at 2.35 s. The 2.3 s from there to the next check add ten at most, so the
    // 20th row is not yet placed and the list should still be following.
    const float before = content->anchoredPosition().y;
    RunFor(0.25 * 8);
    EXPECT_GT(content->anchoredPosition().y, before);
    // A tap anywhere: the steps left take a twentieth of a second each.
    Tap(round->gameObject()->Find("Touch"));
    // Gives a step already begun at the slow pace time to end before the rows are counted.
    RunFor(0.3);
    const size_t afterTap = round->Rows().size();
    RunFor(0.05 * 5);
    // Five steps of 0.05 s should add about five rows, and one is allowed for frame timing. At the
    // old pace the same quarter second would add a single row.
    EXPECT_GE(round->Rows().size(), afterTap + 4);
    RunFor(1.5);
    const auto rows = round->Rows();
    ASSERT_EQ(rows.size(), 32u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // Row i holds slots 2i + 1 and 2i + 2, so index 19 holds 39 and 40. The same sum gives the
        // odd names: 5000 + 39 there. The bracket was handed over in reverse, so this order also
        // shows the sorting.
        const bool own = i == 19;  // slots 39 and 40
        EXPECT_EQ(Active(rows[i]->_go_highlight), own);
        EXPECT_EQ(TextOf(rows[i]->_text_odd_name), "[Lv 12] P" + std::to_string(5000 + 2 * i + 1));
        EXPECT_FALSE(Active(rows[i]->_go_win));
        EXPECT_EQ(rows[i]->gameObject()->localScale().y, 1.0f) << "opened";
    }
    EXPECT_EQ(TextOf(rows[19]->_text_even_name), "[Lv 12] P1001");
    // The player's name alone is tinted; the opponent in the same row stays white although the row
    // is highlighted.
    const engine::Color yellow = rows[19]->_text_even_name->color();
    EXPECT_NEAR(yellow.g, 0.92f, 1e-4f);
    EXPECT_NEAR(yellow.b, 0.016f, 1e-4f);
    EXPECT_EQ(rows[19]->_text_odd_name->color(), (engine::Color{1, 1, 1, 1}));
    // Placed past the player's row, the list stays where it was.
    const float settled = content->anchoredPosition().y;
    EXPECT_GT(settled, 0.0f);
    // The furthest the list can scroll: the content's height less the viewport's. Resting more
    // than 100 short of it shows that the rows after the player's did not pull the list along.
    const float bottom = content->sizeDelta().y - round->_scrollrect->viewport()->rect().height;
    EXPECT_LT(settled, bottom - 100) << "not scrolled to the end";

    // Confirm with no action: the screen goes, nothing else happens.
    Tap(round->_go_btn_confirm.Get());
    RunFor(0.5);
    EXPECT_FALSE(round->IsShow());
}

TEST_F(KnockoutScreens, ThePathsListThePlayersRoundsMarkedAndTheMissingLeaveGaps) {
    // Each case gives a latest bracket and the rows expected from it, one item per round in the
    // label, name and lost lists, so their lengths must match.
    struct Case {
        const char* name;
        bool victory;
        std::vector<KnockoutStagePlayer> latest;
        std::vector<std::string> labels;
        std::vector<std::string> odd, even;
        std::vector<bool> lost;
    };
    // The player's slots: 3, 2, 1, 1, 1, 1 (a champion's path); the others meet him.
    std::vector<KnockoutStagePlayer> champion = {
        Entry(kMe, {3, 2, 1, 1, 1, 1}), Entry(11, {4}),          Entry(12, {1, 1}),
        Entry(14, {5, 3, 2}),           Entry(15, {9, 5, 3, 2}), Entry(16, {17, 9, 5, 3, 2}),
        Entry(17, {33, 17, 9, 5, 3, 2})};
    // The labels run from the round of 64 to the final. A path that ends early uses the first few
    // of them.
    const std::vector<std::string> six = {S(99103554), S(99103555), S(99103556),
                                          S(99103557), S(99103559), S(99103560)};
    // Here the player holds the even slots 64, 32 and 16, so his opponents are in 63, 31 and 15
    // and stand on the odd side. The last round of a finish is the one lost.
    std::vector<KnockoutStagePlayer> outIn16 = {Entry(kMe, {64, 32, 16}), Entry(21, {63}),
                                                Entry(22, {61, 31}), Entry(23, {57, 29, 15})};
    // In the second round slot 5 pairs with slot 6, which nobody holds. The row is still listed,
    // with an empty name on the even side.
    std::vector<KnockoutStagePlayer> noCompetitor = {Entry(kMe, {10, 5}), Entry(31, {9})};
    const std::vector<Case> cases = {
        {"victory",
         true,
         champion,
         six,
         {"[Lv 12] P1001", "[Lv 12] P12", "[Lv 12] P1001", "[Lv 12] P1001", "[Lv 12] P1001", "[Lv 12] P1001"},
         {"[Lv 12] P11", "[Lv 12] P1001", "[Lv 12] P14", "[Lv 12] P15", "[Lv 12] P16", "[Lv 12] P17"},
         {false, false, false, false, false, false}},
        {"finish in the round of 16",
         false,
         outIn16,
         {six[0], six[1], six[2]},
         {"[Lv 12] P21", "[Lv 12] P22", "[Lv 12] P23"},
         {"[Lv 12] P1001", "[Lv 12] P1001", "[Lv 12] P1001"},
         {false, false, true}},
        {"finish after the first match",
         false,
         {Entry(kMe, {7}), Entry(41, {8})},
         {six[0]},
         {"[Lv 12] P1001"},
         {"[Lv 12] P41"},
         {true}},
        {"a competitor missing",
         false,
         noCompetitor,
         {six[0], six[1]},
         {"[Lv 12] P31", "[Lv 12] P1001"},
         {"[Lv 12] P1001", ""},
         {false, true}},
        {"no entry of the player's", true, {Entry(51, {1}), Entry(52, {2})}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game()._knockout_stage_players_latest = c.latest;
        auto* round = OpenRound();
        ASSERT_NE(round, nullptr);
        // Both views read the same latest bracket. The choice sets the title, the buttons and
        // whether the last round counts as lost.
        if (c.victory)
            round->ShowVictoryResult();
        else
            round->ShowFinishResult();
        EXPECT_EQ(TextOf(round->_text_title), S(c.victory ? 99103587 : 99101977));
        EXPECT_EQ(Active(round->_go_btn_congratulation), c.victory);
        EXPECT_EQ(Active(round->_go_btn_confirm), !c.victory);
        EXPECT_EQ(Active(round->_go_win_images), c.victory);
        // Seven quarter seconds leave room for the longest path, which has six rows.
        RunFor(0.25 * 7);
        const auto rows = round->Rows();
        ASSERT_EQ(rows.size(), c.labels.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(TextOf(rows[i]->_text_round), c.labels[i]);
            EXPECT_EQ(TextOf(rows[i]->_text_odd_name), c.odd[i]);
            EXPECT_EQ(TextOf(rows[i]->_text_even_name), c.even[i]);
            // Exactly one of the two marks is on in each row, so a row can be neither unmarked nor
            // both won and lost.
            EXPECT_EQ(Active(rows[i]->_go_win), !c.lost[i]);
            EXPECT_EQ(Active(rows[i]->_go_lose), c.lost[i]);
            EXPECT_TRUE(Active(rows[i]->_go_highlight));
        }
        EXPECT_EQ(round->_content->anchoredPosition().y, 0.0f) << "the first row holds the player: no scroll";
        ui->HidePanel(EUIPanelType::PVP_KnockoutStage_Round, true);
    }
}

TEST_F(KnockoutScreens, TheVictorySoundWaitsASecondAndTheScreenIgnoresTheBackKey) {
    Game()._knockout_stage_players_latest = {Entry(kMe, {1, 1, 1, 1, 1, 1}), Entry(2, {2})};
    // The hub is opened first and stays beneath, so that it could receive the back key if the
    // round screen let it through.
    auto* hub = Hub();
    ASSERT_NE(hub, nullptr);
    int exits = 0;
    struct Exits : ObserverSystem::Listener {
        int* n;
        void OnEvent(const ObserverSystem::Msg::Base&) override { ++*n; }
    } listener;
    listener.n = &exits;
    ObserverSystem::Handler::RegListner(&listener, ObserverSystem::EType::OnBtnPVPExit);
    auto* round = OpenRound();
    round->ShowVictoryResult();
    int confirms = 0;
    round->eventConfirm = [&confirms] { ++confirms; };
    // The result has three meanings: -1 when no source plays the sound, 0 when it has been started
    // but is still held back, and more than 0 once it is heard. The check for 0 therefore also
    // shows that the sound was requested.
    auto win = [] {
        for (auto* s : SoundManager::Instance()->SfxSources(SoundManager::ESFX::PVP_KnockoutStageWin))
            if (s && s->isPlaying()) return s->time();
        return -1.0f;
    };
    RunFor(0.8);
    EXPECT_EQ(win(), 0.0f) << "waiting";
    // Together with the 0.8 s before, this makes 1.15 s, just past the one-second wait.
    RunFor(0.35);
    EXPECT_GT(win(), 0.0f) << "playing";
    // The key counts as handled, yet the screen stays open. Reporting it as unhandled would pass
    // it on to the hub.
    EXPECT_TRUE(ui->HideByBackButton());
    RunFrames(2);
    EXPECT_TRUE(round->IsShow());
    EXPECT_EQ(exits, 0) << "the hub beneath did not take the key";
    Tap(round->_go_btn_congratulation.Get());
    EXPECT_EQ(confirms, 1);
    // No new action is set before the screen is shown again, so a second count would mean that the
    // old one had been kept.
    round = OpenRound();
    round->ShowNextGame(false);
    RunFrames(2);
    Tap(round->_go_btn_confirm.Get());
    EXPECT_EQ(confirms, 1) << "one shot";
    // The listener is a local object, so it must be taken off the list before the test ends and
    // the object is gone.
    ObserverSystem::Handler::RemoveListner(&listener);
}

TEST_F(KnockoutScreens, ANextGameOfNoRoundListsNothingAndKeepsItsTitle) {
    // For the final the two entries hold slots 1 and 2, which pair into a single row.
    Run(2, {Entry(kMe, {3, 2, 1, 1, 1, 1}), Entry(9, {4, 1, 2, 2, 2, 2})});
    auto* round = OpenRound();
    round->ShowNextGame(false);
    RunFor(0.5);
    ASSERT_EQ(round->Rows().size(), 1u) << "the final";
    EXPECT_EQ(TextOf(round->_text_title), S(99103560));
    EXPECT_TRUE(Active(round->Rows()[0]->_go_highlight));
    // Stage 0 matches no round. The old row has to go, but the title stays as the final's because
    // there is no other to write.
    Info().current_stage = 0;
    round->ShowNextGame(false);
    RunFor(0.5);
    EXPECT_TRUE(round->Rows().empty());
    EXPECT_EQ(TextOf(round->_text_title), S(99103560));
    EXPECT_TRUE(Active(round->_go_btn_confirm));
}

TEST_F(KnockoutScreens, TiersOfLevelsAgreeWithTheGuildsRuleAndIconsTakeTheirOwnSize) {
    struct Case {
        int32_t level, tier;
    };
    // The cases sit on both sides of the limits: 99 and 100, 199 and 200, 499 and 500. A tier
    // covers a hundred levels and the fifth has no upper end, so 9999 is still 5.
    for (const Case c : {Case{1, 0}, Case{99, 0}, Case{100, 1}, Case{199, 1}, Case{200, 2}, Case{499, 4},
                         Case{500, 5}, Case{9999, 5}}) {
        SCOPED_TRACE(c.level);
        // The two panels take a stage and not a level, ten stages to a level, while the guild's
        // rule takes the level itself. Level 150 is passed to the panels as 1500.
        EXPECT_EQ(UIPanel_PVP_KnockoutStage_Round::GetStageTier(int64_t{c.level} * 10), c.tier);
        EXPECT_EQ(UIPanel_PVP_KnockoutStage_MatchStart::GetStageTier(int64_t{c.level} * 10), c.tier);
        EXPECT_EQ(GuildTierOf(c.level), c.tier);
    }
    // Levels 150 and 600 fall in tiers 1 and 5, so the two sides of the row need different icons.
    Run(64, {Entry(kMe, {1}, 150), Entry(7, {2}, 600)});
    auto* round = OpenRound();
    // The tiers run from 0 to 5. An index on either side of that range gives null.
    EXPECT_EQ(round->GetTierIcon(6), nullptr);
    EXPECT_EQ(round->GetTierIcon(-1), nullptr);
    round->ShowNextGame(false);
    RunFor(0.3);
    ASSERT_EQ(round->Rows().size(), 1u);
    const auto* row = round->Rows()[0];
    EXPECT_EQ(row->_img_odd_tier->sprite(), round->GetTierIcon(1));
    EXPECT_EQ(row->_img_even_tier->sprite(), round->GetTierIcon(5));
    EXPECT_EQ(row->_img_odd_tier->rectTransform()->sizeDelta(), row->_img_odd_tier->sprite()->size);
}

TEST_F(KnockoutScreens, TheMakeStageViewReadsTicketsAndRefusesWithoutATicketOrAPurchase) {
    // No run is in progress, so the hub opens on the make-stage view.
    Info().ticket = 0;
    Info().remain_buying_ticket = 10;
    Info().current_score = 12345;
    auto* hub = Hub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->ShownViews(), std::vector<std::string>{"MakeStage"});
    UICom_PVP_KnockoutStage_MakeStage* make = hub->_makeStage.Get();
    EXPECT_EQ(TextOf(make->_text_ticket), "Tickets 0/5");
    EXPECT_EQ(TextOf(make->_text_remain_buying), "10 / 10");
    EXPECT_EQ(TextOf(make->_text_point), BigIntegerUtils::ConvertToUserAssetString(12345));
    ASSERT_TRUE(Active(make->_go_btn_buy_ticket));

    // Make without a ticket: the toast, then one jump of the buy button back to its rest.
    engine::SceneObject* buy = make->_go_btn_buy_ticket.Get();
    // The resting place is noted before the first press, since the jump has to end exactly there.
    const engine::Vec3 rest = buy->localPosition();
    Tap(make->gameObject()->Find("BtnMake"));
    EXPECT_EQ(testing_support::MiddleToast(), S(99102044));
    RunFor(0.6);
    EXPECT_GT(buy->localPosition().y, rest.y) << "in the air";
    // The jump is 0.6 s old here. A second jump added to it would still be in the air 0.3 s later,
    // and the position would not match the rest.
    Tap(make->gameObject()->Find("BtnMake"));  // a second press while it jumps adds none
    RunFor(0.3);
    EXPECT_EQ(buy->localPosition(), rest);

    // The popup's price: the day's last purchase costs its own value.
    for (auto [remain, price] : {std::pair{2, G(1011057)}, std::pair{1, G(1011058)}}) {
        // The figure is changed without an update event, so the popup has to work out its price
        // when it opens and not reuse an earlier one.
        Info().remain_buying_ticket = remain;
        Tap(buy);
        ASSERT_TRUE(Active(make->_go_popup));
        EXPECT_EQ(TextOf(make->_text_price), std::to_string(price));
        Tap(make->gameObject()->Find("BuyPopup/BtnCancel"));
        EXPECT_FALSE(Active(make->_go_popup));
    }
    // None left today: the time to the day's end, and no popup.
    Info().remain_buying_ticket = 0;
    // The fraction is dropped: 3725.6 s is shown as 3725, which is one hour, two minutes and five
    // seconds.
    Game().pRemainTimeOfToday(3725.6);
    // The text is rewritten on this event, so changing the record alone would leave the old count
    // on screen.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnPVPKnockoutStageUpdate());
    EXPECT_EQ(TextOf(make->_text_remain_buying), "0 / 10 (" + TimeUtils::GetRemainTimeString_11(3725) + ")");
    Tap(buy);
    EXPECT_FALSE(Active(make->_go_popup));
    EXPECT_EQ(testing_support::MiddleToast(), S(99101961));
    // Too few gems for the price: the toast, nothing sent (no client here to send it).
    Info().remain_buying_ticket = 3;
    // One gem below the ordinary price of 100. Three purchases are left, so the last-ticket price
    // does not apply.
    Game().SetGem(99);
    Tap(buy);
    Tap(make->gameObject()->Find("BuyPopup/BtnConfirm"));
    EXPECT_EQ(testing_support::MiddleToast(), S(99101463));
    // A ticket hides the buy button.
    Info().ticket = 1;
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnPVPKnockoutStageUpdate());
    EXPECT_FALSE(Active(make->_go_btn_buy_ticket));
    EXPECT_EQ(TextOf(make->_text_ticket), "Tickets 1/5");
}

TEST_F(KnockoutScreens, TheCurrentStageViewShowsBothSidesAndItsButtonsByTheRunsState) {
    // The last flag says whether the opponent's texts are filled. The other three are the buttons:
    // fight when there is no loss or the retry is used, retry and finish after a loss that can
    // still be retried.
    struct Case {
        const char* name;
        int32_t gameState, loseCount, useRetryGem;
        std::vector<KnockoutStagePlayer> bracket;
        bool received;
        bool battle, retry, finish, enemyShown;
    };
    // The run is in the round of 32, where these two hold slots 3 and 4 and so meet each other.
    const std::vector<KnockoutStagePlayer> pair = {Entry(kMe, {5, 3}), Entry(77, {6, 4})};
    const std::vector<Case> cases = {
        {"a match to play", 1, 0, 0, pair, true, true, false, false, true},
        {"after the first loss", 1, 1, 0, pair, true, false, true, true, true},
        {"after a used retry", 1, 1, 1, pair, true, true, false, false, true},
        {"any nonzero state runs", 2, 0, 0, pair, true, true, false, false, true},
        {"no entry of the player's", 1, 0, 0, {Entry(77, {6, 4})}, true, false, false, false, false},
        {"two entries in the other slot",
         1,
         0,
         0,
         {Entry(kMe, {5, 3}), Entry(77, {6, 4}), Entry(78, {8, 4})},
         true,
         false,
         false,
         false,
         false},
        {"no opponent received", 1, 0, 0, pair, false, false, false, false, false},
    };
    auto* hub = Hub();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(32, c.bracket);
        // These must follow Run, which sets the state to 1 and fills in an opponent. Set earlier,
        // they would be overwritten.
        Info().game_state = c.gameState;
        Info().lose_count = c.loseCount;
        Info().use_retry_gem = c.useRetryGem;
        if (!c.received) Game()._knockout_stage_competitor = OtherPlayerInfo();
        // The hub stays open over all the cases, so each refresh must also clear what the case
        // before it left, such as a button or the opponent's name.
        hub->Refresh();
        EXPECT_EQ(hub->ShownViews(), std::vector<std::string>{"CurrentStage"});
        UICom_PVP_KnockoutStage_CurrentStage* view = hub->_currentStage.Get();
        EXPECT_EQ(Active(view->_go_btn_battle), c.battle);
        EXPECT_EQ(Active(view->_go_btn_retry), c.retry);
        EXPECT_EQ(Active(view->_go_btn_finish), c.finish);
        // A name needs both a received opponent and exactly one entry in the facing slot. With ids
        // 77 and 78 both in slot 4 the pairing is unclear, so the side stays empty and no button
        // is shown.
        EXPECT_EQ(TextOf(view->_enemy._text_name), c.enemyShown ? "[Lv.40] Rival" : "");
        EXPECT_EQ(TextOf(view->_enemy._text_rank),
                  c.enemyShown ? TableManager::GetString(99101290, 7, 14.0f) : "");
        // The rounds are indexed from the round of 64, so stage 32 is index 1.
        EXPECT_TRUE(Active(view->_rounds[1]->_go_highlight)) << "the round of 32";
        EXPECT_FALSE(Active(view->_rounds[0]->_go_highlight));
    }
}

TEST_F(KnockoutScreens, TheCurrentStageTextsCountTheirPointsOnRealTime) {
    engine::Time::SetTimeScale(0.0f);
    Run(64, {Entry(kMe, {1}), Entry(2, {2})});
    Game().SetStageBest(600);
    // The level is worked out from the best stage, so it must be refreshed after that is set and
    // before it is read.
    Game().RefreshAccountLevel();
    const int32_t level = Game().GetAccountLevel();
    // The bonus depends on the level: one value for 1 to 49, the next up to 99 and a third from
    // 100. Level 60 would take the middle one.
    const int64_t bonus = level >= 1 && level <= 49 ? G(1011107) : level <= 99 ? G(1011108) : G(1011109);
    Info().total_score = 321;
    Info().current_score = 1500;
    // A default rank and no matches played both show as a dash, not as zeros.
    Game()._knockout_stage_my_rank = KnockoutStageRank{};
    auto* hub = Hub();
    UICom_PVP_KnockoutStage_CurrentStage* view = hub->_currentStage.Get();
    EXPECT_EQ(TextOf(view->_my._text_rank), "-");
    EXPECT_EQ(TextOf(view->_my._text_record), "-");
    EXPECT_EQ(TextOf(view->_my._text_rating), TableManager::GetString(99101291, 321));
    EXPECT_EQ(TextOf(view->_my._text_name), "[Lv." + std::to_string(level) + "] " + Game().GetPlayerName());
    EXPECT_EQ(TextOf(view->_text_current_point), "1,500") << "the first refresh writes at once";
    // The current points are written at once, but each round's points start from 0 and count up
    // over the next two seconds.
    EXPECT_EQ(TextOf(view->_rounds[0]->_text_earn_points), "0");
    RunFor(2.05);
    // The keys for the rounds' points are consecutive, so index 0 reads the round of 64 and index
    // 5 the final. Each text shows the points with the level bonus added.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(TextOf(view->_rounds[i]->_text_earn_points),
                  std::to_string(bonus + G(1011059 + int32_t(i))))
            << i;

    // Rank below the count clamps the top share; a record counts its losses.
    Game()._knockout_stage_my_rank.rank = 5;
    Game()._knockout_stage_my_rank.rank_max = 2;
    // Four matches with one win give three losses and a rate of 25 percent.
    Info().play_count = 4;
    Info().win_count = 1;
    // More points count up after two seconds; fewer are written at once.
    Info().current_score = 1800;
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnPVPKnockoutStageUpdate());
    EXPECT_EQ(TextOf(view->_my._text_rank), TableManager::GetString(99101290, 5, 100.0f));
    EXPECT_EQ(TextOf(view->_my._text_record), TableManager::GetString(99101300, 4, 1, 3, 25.0f));
    // Still inside the two-second wait, so the old 1,500 has to stand. The 1.2 s after it bring
    // the total to 3.1 s, by when the count has ended on 1,800.
    RunFor(1.9);
    EXPECT_EQ(TextOf(view->_text_current_point), "1,500");
    RunFor(1.2);
    EXPECT_EQ(TextOf(view->_text_current_point), BigIntegerUtils::ConvertToUserAssetString(1800));
    Info().current_score = 900;
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnPVPKnockoutStageUpdate());
    EXPECT_EQ(TextOf(view->_text_current_point), "900");
    // Hidden, the view no longer follows the updates.
    hub->ShowMakeGame();
    Info().current_score = 950;
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnPVPKnockoutStageUpdate());
    EXPECT_EQ(TextOf(view->_text_current_point), "900");
}

TEST_F(KnockoutScreens, AWonMatchPlaysTheNextRoundOnceBeforeTheCurrentStage) {
    // In the round of 32 the player in slot 1 meets id 3 in slot 2; id 2 is the one he beat in the
    // round before.
    Run(32, {Entry(kMe, {1, 1}), Entry(2, {2}), Entry(3, {3, 2})});
    GameOption::_knockoutstage_show_win_effect = true;
    auto* hub = Hub();
    EXPECT_FALSE(GameOption::_knockoutstage_show_win_effect) << "consumed";
    // While the round screen plays, the hub shows no view of its own. The current stage appears
    // after the confirm.
    EXPECT_TRUE(hub->ShownViews().empty());
    auto* round = Round();
    ASSERT_TRUE(round && round->IsShow());
    EXPECT_EQ(TextOf(round->_text_title), S(99103555));
    EXPECT_FALSE(Active(round->_go_effect)) << "not the opening";
    RunFor(0.5);
    Tap(round->_go_btn_confirm.Get());
    EXPECT_EQ(hub->ShownViews(), std::vector<std::string>{"CurrentStage"});
    // The flag was used up when the hub opened, so another refresh must not bring the round screen
    // back.
    hub->Refresh();
    RunFor(0.5);
    EXPECT_FALSE(round->IsShow()) << "once";

    // Tabs: one view at a time, and a second press goes back to the main view.
    Tap(hub->gameObject()->Find("BtnRank"));
    EXPECT_EQ(hub->ShownViews(), std::vector<std::string>{"RankTab"});
    Tap(hub->gameObject()->Find("BtnRules"));
    EXPECT_EQ(hub->ShownViews(), std::vector<std::string>{"RuleTab"});
    Tap(hub->gameObject()->Find("BtnRules"));
    EXPECT_EQ(hub->ShownViews(), std::vector<std::string>{"CurrentStage"});
    Tap(hub->gameObject()->Find("BtnOverview"));
    EXPECT_EQ(hub->ShownViews(), std::vector<std::string>{"Overview"});
    Tap(hub->_go_overview->Find("BtnClose"));
    EXPECT_EQ(hub->ShownViews(), std::vector<std::string>{"CurrentStage"});
    // The bracket is emptied while the current stage is showing, and the press must then leave
    // that view in place.
    Game()._knockout_stage_players.clear();
    Tap(hub->gameObject()->Find("BtnOverview"));
    EXPECT_EQ(hub->ShownViews(), std::vector<std::string>{"CurrentStage"}) << "no bracket, no overview";
}

TEST_F(KnockoutScreens, TheMatchStartSlidesInForThreeSecondsThenStartsTheFight) {
    engine::Time::SetTimeScale(0.0f);
    Run(64, {Entry(kMe, {1}), Entry(2, {2})});
    auto* start = dynamic_cast<UIPanel_PVP_KnockoutStage_MatchStart*>(
        ui->ShowPanel(EUIPanelType::PVP_KnockoutStage_MatchStart));
    ASSERT_NE(start, nullptr);
    int fights = 0;
    // Counts how often the panel hands over to the fight, which must happen once and not before it
    // closes.
    start->_eventHide = [&fights] { ++fights; };
    // The two sides start beyond their places, the player's at 500 and the opponent's at -500, and
    // cross to -160 and 160 within 0.75 s.
    EXPECT_EQ(start->_rt_my->anchoredPosition().y, 500.0f);
    EXPECT_EQ(start->_rt_enemy->anchoredPosition().y, -500.0f);
    EXPECT_EQ(TextOf(start->_text_enemy_name), "[Lv.40] Rival");
    RunFor(0.75);
    EXPECT_EQ(start->_rt_my->anchoredPosition().y, -160.0f);
    EXPECT_EQ(start->_rt_enemy->anchoredPosition().y, 160.0f);
    // 2.85 s have passed by now, still short of three. The next 0.3 s make 3.15 and take it past
    // the limit.
    RunFor(2.1);
    EXPECT_TRUE(start->IsShow());
    EXPECT_EQ(fights, 0);
    RunFor(0.3);
    EXPECT_FALSE(start->IsShow());
    EXPECT_EQ(fights, 1);
    EXPECT_TRUE(start->_my_slots.empty()) << "its weapon slots go with it";
    // Longer than a whole showing, so a timer left running would have started the fight a second
    // time.
    RunFor(3.5);
    EXPECT_EQ(fights, 1);
}

TEST_F(KnockoutScreens, TheResultShowsTheRoundsTitleAndPointsOrTheChoiceAfterALoss) {
    // A low best stage keeps the level under 50, which fixes the bonus to the value read below.
    // The assertion guards that choice.
    Game().SetStageBest(100);
    Game().RefreshAccountLevel();
    const int64_t bonus = G(1011107);
    ASSERT_LT(Game().GetAccountLevel(), 50);
    // The stage is the one held after the match. A win has already moved it on, so 32 means the
    // round of 64 was won and 0 the final; a loss leaves it where it was, so 4 is the semi-final
    // itself.
    struct Case {
        const char* name;
        bool win;
        int32_t stage, loseCount, useRetryGem;
        int32_t title;
        int64_t earned;
        bool close, retry, finish;
    };
    // The points follow from the round played: stage 4 after a win is the round of 8, three steps
    // after the round of 64, so its key is 1011059 + 3. The buttons follow the losses: retry and
    // finish after the first, finish alone once the retry is used, and close after the second.
    const std::vector<Case> cases = {
        {"the round of 64 won", true, 32, 0, 0, 99103581, G(1011059) + bonus, true, false, false},
        {"the round of 8 won", true, 4, 0, 0, 99103585, G(1011062) + bonus, true, false, false},
        {"the final won", true, 0, 0, 0, 99103587, G(1011064) + bonus, true, false, false},
        {"the semi-final lost", false, 4, 1, 0, 99103577, 0, false, true, true},
        {"lost after a used retry", false, 16, 1, 1, 99103574, 0, false, false, true},
        {"lost a second time", false, 64, 2, 1, 99103572, 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Info().current_stage = c.stage;
        Info().lose_count = c.loseCount;
        Info().use_retry_gem = c.useRetryGem;
        Info().current_score = 5000;
        Info().total_score = 7000;
        auto* result = dynamic_cast<UIPanel_PVP_KnockoutStage_Result*>(
            ui->ShowPanel(EUIPanelType::PVP_KnockoutStage_Result));
        ASSERT_NE(result, nullptr);
        result->Init(c.win, nullptr, 0);
        EXPECT_EQ(TextOf(result->_text_stage_title), S(c.title));
        EXPECT_EQ(TextOf(result->_text_total_score), "7000");
        EXPECT_EQ(Active(result->_go_btn_close), c.close);
        EXPECT_EQ(Active(result->_go_btn_retry), c.retry);
        EXPECT_EQ(Active(result->_go_btn_finish), c.finish);
        EXPECT_EQ(Active(result->_go_win), c.win);
        EXPECT_EQ(Active(result->_go_lose), !c.win);
        if (c.win) {
            EXPECT_EQ(TextOf(result->_text_earn_score), "+" + std::to_string(c.earned));
            // The score in the record already includes the win, so the count starts lower: with
            // 101 earned, from 4899 up to 5000. The starting text has no thousands separator,
            // while the final one does.
            EXPECT_EQ(TextOf(result->_text_current_score), std::to_string(5000 - c.earned));
            // Long enough for both counts to end, the total going up and the earned points going
            // down.
            RunFor(4.1);
            EXPECT_EQ(TextOf(result->_text_current_score), "5,000");
            EXPECT_EQ(TextOf(result->_text_earn_score), "") << "counted down and emptied";
        } else {
            EXPECT_EQ(TextOf(result->_text_earn_score), "0");
        }
        ui->HidePanel(EUIPanelType::PVP_KnockoutStage_Result, true);
    }
    EXPECT_EQ(G(1011059) + bonus, 101) << "the bundled first round pays 100 and the bonus 1";
}

TEST_F(KnockoutScreens, ClosingTheResultOfAWonFinalPlaysTheVictoryFirst) {
    int closes = 0;
    // Counts the close events, so the test can tell when the result is really closed and not just
    // covered by another screen.
    struct Closes : ObserverSystem::Listener {
        int* n;
        void OnEvent(const ObserverSystem::Msg::Base&) override { ++*n; }
    } listener;
    listener.n = &closes;
    ObserverSystem::Handler::RegListner(&listener, ObserverSystem::EType::OnBtnClosePVPResult);
    // Stage 0 with a win means the final was won. The victory screen reads the path from the
    // latest bracket, so that must be filled as well.
    Info().current_stage = 0;
    Game()._knockout_stage_players_latest = {Entry(kMe, {1, 1, 1, 1, 1, 1}), Entry(2, {2})};
    auto* result = dynamic_cast<UIPanel_PVP_KnockoutStage_Result*>(
        ui->ShowPanel(EUIPanelType::PVP_KnockoutStage_Result));
    result->Init(true, nullptr, 0);
    RunFor(0.6);
    Tap(result->_go_btn_close.Get());
    auto* round = Round();
    ASSERT_TRUE(round && round->IsShow());
    EXPECT_TRUE(Active(round->_go_btn_congratulation));
    EXPECT_EQ(closes, 0) << "the victory comes first";
    RunFor(2.0);
    // The close event is held back until this press, which is what lets the result panel go.
    Tap(round->_go_btn_congratulation.Get());
    EXPECT_EQ(closes, 1);
    RunFor(0.7);
    EXPECT_FALSE(result->IsShow());

    // Retry with too few gems: the toast, and the result stays.
    Info().current_stage = 16;
    Info().lose_count = 1;
    result = dynamic_cast<UIPanel_PVP_KnockoutStage_Result*>(
        ui->ShowPanel(EUIPanelType::PVP_KnockoutStage_Result));
    result->Init(false, nullptr, 0);
    // One gem short of the price, with the exact price tried further down, so both sides of the
    // limit are covered.
    Game().SetGem(G(1011083) - 1);
    RunFor(1.1);
    Tap(result->_go_btn_retry.Get());
    EXPECT_EQ(testing_support::MiddleToast(), S(99101463));
    EXPECT_TRUE(result->IsShow());
    EXPECT_EQ(closes, 1);
    Game().SetGem(G(1011083));
    // Holding exactly the price is enough. The count goes from 1 to 2 by the close event alone.
    Tap(result->_go_btn_retry.Get());
    EXPECT_EQ(closes, 2) << "enough gems only close it; the hub's retry sends the request";
    // The listener lives on the stack, so it has to be removed before the test returns.
    ObserverSystem::Handler::RemoveListner(&listener);
}

}  // namespace
