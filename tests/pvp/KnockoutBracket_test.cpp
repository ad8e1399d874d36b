// The tournament's bracket as a player reads it in the hub: a match cell's names, marks
// and lines, the overview filled round by round, its default view and round tabs, the
// player's own match centred, the champion in the final, a broken round drawn only where
// it is whole, and the two-finger zoom.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "pvp/KnockoutRecords.h"
#include "pvp/UICom_PVP_KnockoutStage_Item.h"
#include "pvp/UICom_PVP_KnockoutStage_MakeStage.h"
#include "pvp/UICom_PVP_KnockoutStage_Overview.h"
#include "pvp/UIPanel_PVP_KnockoutStage.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Shared.h"
#include "stage/StageFixture.h"
#include "state/GameOption.h"
#include "ui/TemplateParts.h"

namespace {

namespace tap = engine::ui::test;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using stage_test::StageLoopWorld;
using Item = UICom_PVP_KnockoutStage_Item;
using Overview = UICom_PVP_KnockoutStage_Overview;

// Serves both as the signed-in player and as the entry the player owns in a bracket. Played
// numbers the other entries from 5001 to 5064, so no rival can be taken for the player.
constexpr int32_t kMe = 1001;
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

std::string TextOf(const engine::Ref<engine::Text>& t) {
    return t ? t->text() : std::string("<none>");
}

// Reads the object's own flag, not its parents', so a mark can be checked while its column or
// panel is hidden. Null counts as not shown.
bool Shown(const engine::Ref<engine::SceneObject>& o) {
    return o && o->activeSelf();
}

// The player id is kMe whatever the entry: it names the bracket's owner, while entry_id names the
// contestant. An entry is the owner's own when the two ids are equal.
KnockoutStagePlayer Entry(int32_t id, int32_t level, const std::string& name) {
    KnockoutStagePlayer p;
    p.player_id = kMe;
    p.entry_id = id;
    p.entry_level = level;
    p.entry_name = name;
    return p;
}

// Returns a pointer so that Played can both look up a position and record the next one through the
// same switch. Round 2 takes the default branch, as would a number that is not a round.
int32_t* HistoryField(KnockoutStagePlayer& p, int32_t round) {
    switch (round) {
        case 64:
            return &p.entry_history64;
        case 32:
            return &p.entry_history32;
        case 16:
            return &p.entry_history16;
        case 8:
            return &p.entry_history8;
        case 4:
            return &p.entry_history4;
        default:
            return &p.entry_history2;
    }
}

// A bracket of 64 (the player in `mySlot`) played until round `stage` is reached, or to
// the end with 0. The player wins every match up to `myLastRound` (0: all of them); of
// the other pairs the odd entry wins in odd matches, the even one in even matches.
std::vector<KnockoutStagePlayer> Played(int32_t stage, int32_t mySlot, int32_t myLastRound = 0) {
    std::vector<KnockoutStagePlayer> all;
    for (int32_t slot = 1; slot <= 64; ++slot) {
        // Levels and names follow the slot, so a cell's text tells where its entry started: slot 3
        // gives level 13 and "E3".
        KnockoutStagePlayer p =
            Entry(slot == mySlot ? kMe : 5000 + slot, 10 + slot, "E" + std::to_string(slot));
        p.entry_history64 = slot;
        p.entry_no = slot;
        all.push_back(p);
    }
    // The loop stops before `stage` itself, whose matches are still to be played: stage 32 plays
    // round 64 alone, stage 64 plays nothing, and 0 goes on through the final.
    for (int32_t round = 64; round >= 2 && round > stage; round /= 2) {
        // Match k pairs positions 2k-1 and 2k, and its winner takes position k of the next round.
        // Slot 14 plays match 7 of round 64, then holds position 7 in round 32, 4 in 16, 2 in 8, 1
        // in 4 and 1 in the final.
        for (int32_t k = 1; k <= round / 2; ++k) {
            KnockoutStagePlayer* pair[2] = {nullptr, nullptr};
            // The pointers stay valid because the vector no longer grows here. Both sides are
            // found because the round before filled positions 1 to `round` without a gap.
            for (auto& p : all) {
                const int32_t at = *HistoryField(p, round);
                if (at == 2 * k - 1) pair[0] = &p;
                if (at == 2 * k) pair[1] = &p;
            }
            // Side 0 is the odd entry. The player's own match overrides this choice below: the
            // player wins unless this round is myLastRound, in which case the opponent on the
            // other side goes on.
            int winner = k % 2 == 1 ? 0 : 1;
            for (int side = 0; side < 2; ++side)
                if (pair[side]->entry_id == kMe) winner = myLastRound == round ? 1 - side : side;
            // Both numbers are cleared before the winner gets its new one, so entry_no stays above
            // zero just for entries still in the tournament. After the final a single entry is
            // left numbered, with 1, and that is how the champion is told.
            for (int side = 0; side < 2; ++side) pair[side]->entry_no = 0;
            if (round > 2) {
                *HistoryField(*pair[winner], round / 2) = k;
                pair[winner]->entry_no = k;
            } else {
                // The final has no next round to record a position in, so the champion shows in
                // entry_no alone.
                pair[winner]->entry_no = 1;
            }
        }
    }
    return all;
}

// Reads positions through the game's own History rather than HistoryField, so the expected names
// rest on the same lookup the screens can use. The result points into the caller's vector, which
// must outlive it, and is null when nobody holds the position.
const KnockoutStagePlayer* AtPosition(const std::vector<KnockoutStagePlayer>& all, int32_t round,
                                      int32_t pos) {
    for (const auto& p : all)
        if (knockout_ui::History(p, round) == pos) return &p;
    return nullptr;
}

// Builds the expected label by itself instead of asking the cell, so a change in the cell's format
// shows up as a failure.
std::string NameOf(const KnockoutStagePlayer& p) {
    return "[Lv. " + std::to_string(p.entry_level) + "] " + p.entry_name;
}

// Puts the hub in a world with a signed-in player. A test first stores a bracket with Tournament,
// then calls Open, which shows the panel and taps its overview button, and finally reads the cells
// directly. The order matters, since the overview is filled from the game's stored players when it
// opens.
class KnockoutBracket : public StageLoopWorld {
protected:
    void SetUp() override {
        StageLoopWorld::SetUp();
        Game().SetPlayerID(kMe);
        Game().pRemainTimeOfToday(50000);
        // The option is static and would carry over from one test to the next, so it is set here
        // and again in TearDown. Off, it keeps the win effect out of what the tests look at.
        GameOption::_knockoutstage_show_win_effect = false;
    }
    void TearDown() override {
        GameOption::_knockoutstage_show_win_effect = false;
        StageLoopWorld::TearDown();
    }
    // Writes straight into the game state without a server reply. Stage 0 stands for a finished
    // tournament and also sets game_state to 0; another stage sets it to 1. It redraws nothing, so
    // cells already filled keep their old text.
    static void Tournament(int32_t stage, std::vector<KnockoutStagePlayer> bracket) {
        KnockoutStageInformation& info = Game()._knockout_stage_info;
        info.game_state = stage == 0 ? 0 : 1;
        info.current_stage = stage;
        Game()._knockout_stage_players = std::move(bracket);
    }
    UIPanel_PVP_KnockoutStage* Hub() {
        // The cast gives null if the panel is missing or of another type, so callers check the
        // result before they use it. The two frames let the panel settle.
        auto* hub = dynamic_cast<UIPanel_PVP_KnockoutStage*>(ui->ShowPanel(EUIPanelType::PVP_Knockout_stage));
        RunFrames(2);
        return hub;
    }
    // A failed assertion leaves this helper but not the test that called it. The hierarchy check
    // makes sure that a player could reach the button, since a parent that is off would hide it.
    void Tap(SceneObject* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy()) << button->path();
        tap::Tap(button);
        RunFrames(2);
    }
    // The hub with its overview opened through the bracket button.
    Overview* Open() {
        // Uses EXPECT and an explicit return because ASSERT needs a function that returns void.
        // Callers assert on the pointer themselves.
        UIPanel_PVP_KnockoutStage* hub = Hub();
        EXPECT_NE(hub, nullptr);
        if (!hub) return nullptr;
        Tap(hub->gameObject()->Find("BtnOverview"));
        // A bracket that keeps the overview closed fails here, which is why the empty-bracket test
        // goes through Hub and taps the button itself.
        EXPECT_EQ(hub->ShownViews(), std::vector<std::string>{"Overview"});
        return hub->_overview.Get();
    }
    static RectTransform* Content(Overview* o) { return o->_scrollrect->content(); }
    // Where a rectangle's centre lies in the scroll view, whose middle is (0, 0).
    static Vec2 InView(Overview* o, SceneObject* target) {
        // Positions set by a layout are stale until the canvases are rebuilt, so the rebuild has
        // to come before the first point is read.
        engine::Canvas::ForceUpdateCanvases();
        const RectTransform* rt = RectTransform::Of(target);
        // The centre goes from the target's space to the world and then into the scroll view's, so
        // the content's zoom and scroll are both counted. Taking off the view's own centre makes
        // the result independent of its pivot.
        const Vec3 world = target->TransformPoint(Vec3(rt->rect().center(), 0));
        const SceneObject* view = o->_scrollrect->gameObject();
        const Vec2 local = view->InverseTransformPoint(world).xy();
        return local - RectTransform::Of(view)->rect().center();
    }
    // Gives the indices of the lit tabs, in order from round 64: 1 is round 32, 2 is round 16 and
    // 4 is round 4. A list, rather than one index, also catches two tabs lit at once.
    static std::vector<int32_t> TabsOn(Overview* o) {
        std::vector<int32_t> on;
        for (size_t i = 0; i < o->_round_on.size(); ++i)
            if (Shown(o->_round_on[i])) on.push_back(static_cast<int32_t>(i));
        return on;
    }
    // Follows the order of the content's children, so comparing the list checks the columns' order
    // as well as which are on.
    static std::vector<std::string> ColumnsShown(Overview* o) {
        std::vector<std::string> out;
        SceneObject* content = Content(o)->gameObject();
        for (size_t i = 0; i < content->childCount(); ++i)
            if (content->GetChild(i)->activeSelf()) out.push_back(content->GetChild(i)->name());
        return out;
    }
};

// ---- the match cell

TEST_F(KnockoutBracket, ACellWithoutPartsTakesEveryOperationAndKeepsItsMarks) {
    // The component is added by hand rather than through Item::Build, so its references to texts,
    // images and lines are unset and each call below has to cope with that.
    auto* o = SceneObject::Create("Bare");
    RectTransform::Ensure(o);
    auto* cell = o->AddComponent<Item>();
    const KnockoutStagePlayer p = Entry(kMe, 3, "Me");
    cell->InitOdd(p);
    cell->InitEven(p);
    cell->InitWinner(p);
    cell->WinOdd();
    cell->WinEven();
    cell->UpdateLines();
    cell->ShowFocusEffect();
    // The win flags are state of their own and do not depend on a line to draw them, so they hold
    // even on a cell with no parts.
    EXPECT_TRUE(cell->_is_win_odd && cell->_is_win_even);
    EXPECT_EQ(cell->_vertical_line_size, 0) << "no line, nothing measured";
    EXPECT_EQ(cell->_horizontal_line_size, 0);
    cell->Reset();
    EXPECT_FALSE(cell->_is_win_odd || cell->_is_win_even);
    EXPECT_FALSE(cell->HasOdd() || cell->HasEven());
}

// Each win draws its half of the lines; a cell with both lines draws only the vertical
// one for an odd win; the marks come back at the new size after a re-layout.
TEST_F(KnockoutBracket, AWinDrawsItsHalfOfTheLinesAndARelayoutRedrawsIt) {
    auto* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    Item* column = Item::Build(canvas, "Column", Item::Shape::Left);
    Item* final = Item::Build(canvas, "Final", Item::Shape::Final);
    Item* both = Item::Build(canvas, "Both", Item::Shape::Left);
    // A column cell given the final's horizontal line as well.
    auto* area = template_parts::Rect(both->gameObject(), "WinWidthArea", {300, 4});
    // Stretched over an area 300 wide, the line takes its offsets from the area's edges, so an
    // inset of 150 leaves half of it drawn.
    both->_line_win_width = template_parts::Rect(area->gameObject(), "WinWidth", {0, 0});
    template_parts::Stretch(both->_line_win_width.Get());
    RunFrames(1);
    // The sizes are set before UpdateLines, which measures them. A height of 255 gives a vertical
    // line of 155, that is 100 less; the final keeps its built size, and its horizontal line
    // measures 300.
    for (Item* c : {column, both}) RectTransform::Of(c->gameObject())->SetSizeDelta({300, 255});
    for (Item* c : {column, final, both}) c->UpdateLines();
    EXPECT_EQ(column->_vertical_line_size, 155);
    EXPECT_EQ(final->_horizontal_line_size, 300);

    struct Case {
        Item* cell;
        bool odd;
        bool vertical;
        Vec2 vMin, vMax;
        bool horizontal;
        Vec2 hMin, hMax;
    };
    // A win pulls in one edge of the stretched line by half its length. For 155, an odd win raises
    // the lower edge by 77.5 and leaves the upper half; an even win lowers the upper edge and
    // leaves the lower half. On the final's 300, odd keeps the left 150 and even the right 150.
    const Case cases[] = {
        {column, true, true, {0, 77.5f}, {0, 0}, false, {}, {}},
        {column, false, true, {0, 0}, {0, -77.5f}, false, {}, {}},
        {final, true, false, {}, {}, true, {0, 0}, {-150, 0}},
        {final, false, false, {}, {}, true, {150, 0}, {0, 0}},
        {both, true, true, {0, 77.5f}, {0, 0}, false, {}, {}},
        {both, false, true, {0, 0}, {0, -77.5f}, true, {150, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell->gameObject()->name() + (c.odd ? " odd" : " even"));
        Item* cell = c.cell;
        // Each cell appears twice in the table, once per winner, so the marks of the case before
        // must go first.
        cell->Reset();
        cell->InitOdd(Entry(7, 1, "A"));
        cell->InitEven(Entry(8, 2, "B"));
        c.odd ? cell->WinOdd() : cell->WinEven();
        EXPECT_TRUE(Shown(cell->_line_win_center));
        // A shape without this side's line is expected to show nothing, so the expected value also
        // asks whether the part exists.
        EXPECT_EQ(Shown(cell->_line_win_odd), c.odd && cell->_line_win_odd);
        EXPECT_EQ(Shown(cell->_line_win_even), !c.odd && cell->_line_win_even);
        if (RectTransform* v = cell->_line_win_height.Get()) {
            EXPECT_EQ(v->gameObject()->activeSelf(), c.vertical);
            if (c.vertical) {
                EXPECT_EQ(v->offsetMin(), c.vMin);
                EXPECT_EQ(v->offsetMax(), c.vMax);
            }
        }
        RectTransform* h = cell->_line_win_width.Get();
        // A missing line counts as not drawn. As this is an assertion, a case that expects a
        // horizontal line cannot reach the offsets below with a null pointer.
        ASSERT_EQ(h && h->gameObject()->activeSelf(), c.horizontal);
        if (c.horizontal) {
            EXPECT_EQ(h->offsetMin(), c.hMin);
            EXPECT_EQ(h->offsetMax(), c.hMax);
        }
        const engine::Color winner = kWhite, loser = kGrey;
        EXPECT_EQ(cell->_text_odd_player_name->color(), c.odd ? winner : loser);
        EXPECT_EQ(cell->_text_even_player_name->color(), c.odd ? loser : winner);
        // The effect on a name is what dims it, so it is enabled on the losing side, the reverse
        // of the win flag.
        EXPECT_EQ(cell->_uieffect_odd->enabled(), !c.odd) << "the loser is dimmed";
        EXPECT_EQ(cell->_uieffect_even->enabled(), c.odd);
    }

    // Both marks on one cell, kept through a re-layout at a new height, then cleared.
    column->Reset();
    column->WinOdd();
    column->WinEven();
    // A height of 410 gives a line of 310, half of which is 155. UpdateLines has to redraw the
    // marks from the stored flags, as no win is called again after the resize.
    RectTransform::Of(column->gameObject())->SetSizeDelta({300, 410});
    column->UpdateLines();
    EXPECT_EQ(column->_vertical_line_size, 310);
    EXPECT_TRUE(column->_is_win_odd && column->_is_win_even);
    EXPECT_TRUE(Shown(column->_line_win_odd) && Shown(column->_line_win_even));
    EXPECT_EQ(column->_line_win_height->offsetMax(), (Vec2{0, -155})) << "the even half, drawn last";
    column->Reset();
    EXPECT_FALSE(Shown(column->_line_win_center) || Shown(column->_line_win_odd) ||
                 Shown(column->_line_win_even));
    EXPECT_FALSE(column->_line_win_height->gameObject()->activeSelf());
    // Offsets back at zero mean the full line again, so the next win starts from an uncut line and
    // not from the half left by the last one.
    EXPECT_EQ(column->_line_win_height->offsetMin(), (Vec2{0, 0}));
    EXPECT_EQ(column->_line_win_height->offsetMax(), (Vec2{0, 0}));
    EXPECT_EQ(TextOf(column->_text_odd_player_name), "");
    EXPECT_EQ(column->_text_even_player_name->color(), kWhite);
    EXPECT_FALSE(column->_uieffect_odd->enabled() || column->_uieffect_even->enabled());
}

// The highlight marks the bracket owner's own entry (its player id equals its entry id),
// whoever is signed in; names read "[Lv. level] name".
TEST_F(KnockoutBracket, TheHighlightMarksTheOwnersEntryAndNamesCarryTheirLevel) {
    auto* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    Item* cell = Item::Build(canvas, "Cell", Item::Shape::Final);
    // The viewer now differs from the bracket's owner. Comparing with the signed-in id would
    // highlight entry 42; comparing player_id with entry_id highlights 1001.
    Game().SetPlayerID(42);
    KnockoutStagePlayer own = Entry(kMe, 120, "Owner");  // player_id is kMe
    KnockoutStagePlayer signedIn = Entry(42, 9, "Viewer");
    cell->InitOdd(own);
    cell->InitEven(signedIn);
    cell->InitWinner(own);
    EXPECT_TRUE(Shown(cell->_img_odd_highlight));
    EXPECT_FALSE(Shown(cell->_img_even_highlight));
    EXPECT_EQ(TextOf(cell->_text_odd_player_name), "[Lv. 120] Owner");
    EXPECT_EQ(TextOf(cell->_text_even_player_name), "[Lv. 9] Viewer");
    EXPECT_EQ(TextOf(cell->_text_winner_player_name), "[Lv. 120] Owner");
    cell->Reset();
    EXPECT_FALSE(Shown(cell->_img_odd_highlight));
    EXPECT_EQ(TextOf(cell->_text_winner_player_name), "");
}

// ---- the overview

TEST_F(KnockoutBracket, AfterTheFirstWinTheRoundOf64IsMarkedAndView32CentresThePlayer) {
    const auto bracket = Played(32, 14);
    Tournament(32, bracket);
    Overview* o = Open();
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->_stage_64.size(), 32u);
    for (size_t i = 0; i < o->_stage_64.size(); ++i) {
        SCOPED_TRACE(i);
        Item* cell = o->_stage_64[i].Get();
        // Cell i holds positions 2i+1 and 2i+2, so cell 6 shows positions 13 and 14.
        const KnockoutStagePlayer* odd = AtPosition(bracket, 64, static_cast<int32_t>(2 * i + 1));
        const KnockoutStagePlayer* even = AtPosition(bracket, 64, static_cast<int32_t>(2 * i + 2));
        EXPECT_EQ(TextOf(cell->_text_odd_player_name), NameOf(*odd));
        EXPECT_EQ(TextOf(cell->_text_even_player_name), NameOf(*even));
        // A win is not stored as such: holding a position in the next round is the proof of it.
        // The check that the two flags differ then rules out a match with two winners or none.
        EXPECT_EQ(cell->_is_win_odd, odd->entry_history32 > 0);
        EXPECT_EQ(cell->_is_win_even, even->entry_history32 > 0);
        EXPECT_NE(cell->_is_win_odd, cell->_is_win_even);
    }
    for (size_t i = 0; i < o->_stage_32.size(); ++i) {
        Item* cell = o->_stage_32[i].Get();
        EXPECT_EQ(TextOf(cell->_text_odd_player_name),
                  NameOf(*AtPosition(bracket, 32, static_cast<int32_t>(2 * i + 1))));
        // Round 32 has its pairs but no results yet, so names must show without marks.
        EXPECT_FALSE(cell->_is_win_odd || cell->_is_win_even) << i;
    }
    EXPECT_EQ(TextOf(o->_stage_16[0]->_text_odd_player_name), "") << "round 16 is not reached";

    EXPECT_EQ(o->pOpenView(), 32);
    EXPECT_EQ(TabsOn(o), std::vector<int32_t>{1});
    EXPECT_EQ(Content(o)->rect().size(), Overview::_size32);
    // A column's number is half its round: Left16 and Right16 hold the round of 32. Four rounds on
    // two sides and the final make nine columns, with the round of 64 left out.
    const std::vector<std::string> columns{"Left16", "Left8",  "Left4",  "Left2",  "Final",
                                           "Right2", "Right4", "Right8", "Right16"};
    EXPECT_EQ(ColumnsShown(o), columns);
    // The round-of-32 column in the outermost place, with its size and its lines.
    Item* mine = o->_stage_32[3].Get();
    EXPECT_EQ(mine->_odd_knockoutStagePlayer.entry_id, kMe);
    EXPECT_EQ(RectTransform::Of(mine->gameObject())->rect().size(), (Vec2{300, 150}));
    EXPECT_EQ(mine->_vertical_line_size, 50);
    EXPECT_EQ(Content(o)->gameObject()->localScale(), Vec3::one());
    // Centred on the player's match as far as the content reaches: the left column is at
    // the content's left end.
    EXPECT_FLOAT_EQ(o->_scrollrect->horizontalNormalizedPosition(), 0);
    EXPECT_NEAR(InView(o, mine->gameObject()).y, 0, 0.5f);
}

// The player has reached round 16, so a view of round 4 finds no match of theirs to centre on. It
// falls back to the middle of the content and leaves the zoom alone.
TEST_F(KnockoutBracket, ARoundNotYetReachedOpensEmptyAndCentredKeepingTheZoom) {
    Tournament(16, Played(16, 14));
    Overview* o = Open();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->pOpenView(), 16);
    // Zoomed out, yet still larger than the view, and scrolled aside.
    Content(o)->gameObject()->SetLocalScale({0.8f, 0.8f, 0.8f});
    // Scrolled off the middle on purpose, so that the 0.5 expected after the switch cannot be a
    // leftover.
    o->_scrollrect->SetNormalizedPosition({0.1f, 0.9f});
    Tap(o->gameObject()->Find("BtnRound4"));
    EXPECT_EQ(o->pOpenView(), 4);
    EXPECT_EQ(TabsOn(o), std::vector<int32_t>{4});
    EXPECT_EQ(Content(o)->rect().size(), Overview::_size4);
    EXPECT_EQ(ColumnsShown(o), (std::vector<std::string>{"Left2", "Final", "Right2"}));
    for (const auto& cell : o->_stage_4) EXPECT_EQ(TextOf(cell->_text_odd_player_name), "");
    EXPECT_NEAR(o->_scrollrect->horizontalNormalizedPosition(), 0.5f, 1e-4);
    EXPECT_NEAR(o->_scrollrect->verticalNormalizedPosition(), 0.5f, 1e-4);
    EXPECT_EQ(Content(o)->gameObject()->localScale(), (Vec3{0.8f, 0.8f, 0.8f})) << "no match found, no zoom";

    // The player's round finds the match and zooms back.
    Tap(o->gameObject()->Find("BtnRound16"));
    EXPECT_EQ(Content(o)->gameObject()->localScale(), Vec3::one());
    EXPECT_EQ(TabsOn(o), std::vector<int32_t>{2});

    // A new bracket made in the hub resets every cell.
    auto* hub = dynamic_cast<UIPanel_PVP_KnockoutStage*>(ui->FindPanel(EUIPanelType::PVP_Knockout_stage));
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->_makeStage->_eventMakeStageSuccess);
    // Calls the hook that the hub has set, as making a bracket would. The stored players stay the
    // same, so blank cells can only come from the reset.
    hub->_makeStage->_eventMakeStageSuccess();
    for (const auto* round : {&o->_stage_64, &o->_stage_32, &o->_stage_16})
        for (const auto& cell : *round) {
            EXPECT_EQ(TextOf(cell->_text_odd_player_name), "");
            EXPECT_FALSE(cell->_is_win_odd || cell->_is_win_even);
        }
}

// A finished tournament: every round filled, the champion named in the final and its
// slot marked by the parity of its final position, the final alone shown.
TEST_F(KnockoutBracket, AFinishedBracketNamesTheChampionInTheFinalAlone) {
    struct Case {
        const char* name;
        int32_t mySlot, myLastRound;
        bool oddWins;
        bool centredOnFinal;
    };
    // Slot 14 reaches the final at position 1 and wins as the odd entry; slot 50 goes through 25,
    // 13, 7 and 4 to position 2 and wins as the even one. With the player out in round 64, the odd
    // entry of the final's single match wins.
    const Case cases[] = {{"player champion from the left", 14, 0, true, true},
                          {"player champion from the right", 50, 0, false, true},
                          {"player out in the first round", 14, 64, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bracket is drawn on reset cells, as the hub resets them when one is made.
        if (auto* hub =
                dynamic_cast<UIPanel_PVP_KnockoutStage*>(ui->FindPanel(EUIPanelType::PVP_Knockout_stage)))
            hub->_overview->ResetAll();
        const auto bracket = Played(0, c.mySlot, c.myLastRound);
        Tournament(0, bracket);
        Overview* o = Open();
        ASSERT_NE(o, nullptr);
        Item* final = o->_stage_2.front().Get();
        const KnockoutStagePlayer* champion = nullptr;
        // Losers were set back to 0, so the number 1 is held by one entry here.
        for (const auto& p : bracket)
            if (p.entry_no == 1) champion = &p;
        ASSERT_NE(champion, nullptr);
        EXPECT_EQ(TextOf(final->_text_winner_player_name), NameOf(*champion));
        EXPECT_EQ(champion->entry_id == kMe, c.myLastRound == 0);
        EXPECT_EQ(final->_is_win_odd, c.oddWins);
        EXPECT_EQ(final->_is_win_even, !c.oddWins);
        for (const auto* round : {&o->_stage_64, &o->_stage_32, &o->_stage_16, &o->_stage_8, &o->_stage_4})
            for (const auto& cell : *round) EXPECT_NE(cell->_is_win_odd, cell->_is_win_even);
        EXPECT_EQ(o->pOpenView(), 2);
        EXPECT_EQ(Content(o)->rect().size(), Overview::_size2);
        EXPECT_EQ(ColumnsShown(o), std::vector<std::string>{"Final"});
        // With content narrower than the view there is no horizontal range to divide by, and a
        // plain ratio could turn into NaN or infinity.
        const Vec2 at = o->_scrollrect->normalizedPosition();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << "the final is narrower than the view";
        EXPECT_NEAR(o->_scrollrect->verticalNormalizedPosition(), 0.5f, 1e-4);
        // A player who lost in round 64 has no match in the final, so no centring on one is
        // expected.
        if (c.centredOnFinal) {
            EXPECT_NEAR(InView(o, final->gameObject()).y, 0, 0.5f);
        }
        ui->HidePanel(EUIPanelType::PVP_Knockout_stage, true);
        RunFrames(1);
    }
}

// Positions in the final stay whole here and just the entry numbers change, so the finalists must
// show although no champion can be named.
TEST_F(KnockoutBracket, TheChampionNeedsExactlyOneNumberedEntryNumberedOne) {
    struct Case {
        const char* name;
        std::vector<int32_t> numbers;  // entry_no of entries 1 and 2
        bool logged;
    };
    // Two numbered entries mean an undecided final, which is no error. A single one numbered 2 is
    // a contradiction and is logged.
    const Case cases[] = {{"two still numbered", {1, 2}, false}, {"one numbered 2", {0, 2}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bracket = Played(0, 14);
        for (auto& p : bracket) p.entry_no = 0;
        for (size_t i = 0; i < c.numbers.size(); ++i) bracket[i].entry_no = c.numbers[i];
        Tournament(0, bracket);
        // Cleared for each case, so an error logged by an earlier one cannot satisfy or break the
        // check below.
        Log().Clear();
        Overview* o = Open();
        ASSERT_NE(o, nullptr);
        // Clears what opening drew, so the texts checked below come from this one refresh.
        o->ResetAll();
        o->Refresh(false);
        Item* final = o->_stage_2.front().Get();
        EXPECT_EQ(TextOf(final->_text_winner_player_name), "");
        EXPECT_FALSE(final->_is_win_odd || final->_is_win_even);
        EXPECT_NE(TextOf(final->_text_odd_player_name), "") << "the finalists still show";
        EXPECT_EQ(Log().Contains(engine::log::Level::Error, "no winner"), c.logged);
        ui->HidePanel(EUIPanelType::PVP_Knockout_stage, true);
        RunFrames(1);
    }
}

// Positions with a gap (and one beyond the round) are logged; every whole pair is drawn
// in the cell of its own positions, the broken pair not at all.
TEST_F(KnockoutBracket, ARoundWithAGapDrawsOnlyItsWholePairsWhereTheyBelong) {
    auto bracket = Played(64, 14);
    for (auto& p : bracket) {
        // Position 0 takes the entry out of the round and 70 lies beyond it, so 5 and 64 are left
        // unheld and the pairs 5-6 and 63-64 are broken.
        if (p.entry_history64 == 5) p.entry_history64 = 0;
        if (p.entry_history64 == 64) p.entry_history64 = 70;
    }
    Tournament(64, bracket);
    Log().Clear();
    Overview* o = Open();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "round 64"));
    EXPECT_EQ(TextOf(o->_stage_64[1]->_text_odd_player_name), "[Lv. 13] E3");
    EXPECT_EQ(TextOf(o->_stage_64[2]->_text_odd_player_name), "") << "positions 5 and 6 are not a pair";
    EXPECT_EQ(TextOf(o->_stage_64[2]->_text_even_player_name), "");
    // Cell 3 still holds positions 7 and 8. If pairs were packed one after another, the gap at 5
    // would shift these entries into other cells.
    EXPECT_EQ(TextOf(o->_stage_64[3]->_text_odd_player_name), "[Lv. 17] E7");
    EXPECT_EQ(TextOf(o->_stage_64[31]->_text_odd_player_name), "") << "position 63 lost its partner";
    EXPECT_EQ(o->pOpenView(), 64);
}

TEST_F(KnockoutBracket, AnEmptyBracketKeepsTheOverviewClosed) {
    Tournament(64, {});
    UIPanel_PVP_KnockoutStage* hub = Hub();
    ASSERT_NE(hub, nullptr);
    Tap(hub->gameObject()->Find("BtnOverview"));
    // The tap is accepted, but the hub stays on its current-stage view.
    EXPECT_EQ(hub->ShownViews(), std::vector<std::string>{"CurrentStage"});
    Overview* o = hub->_overview.Get();
    // Switched on by force to reach Refresh with no entries, which must then turn the overview off
    // again by itself.
    o->gameObject()->SetActive(true);
    o->Refresh(false);
    EXPECT_FALSE(o->gameObject()->activeSelf());
}

// A view switch is complete when the tab's handler returns: columns placed, cells sized
// and every line measured from the new sizes, before any frame runs.
TEST_F(KnockoutBracket, AViewSwitchIsCompleteWithinTheFrame) {
    Tournament(32, Played(32, 14));
    Overview* o = Open();
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->pOpenView(), 32);
    // The handler is called directly because Tap would run two frames and hide a layout that was
    // finished late.
    o->OnClick_Round64();
    EXPECT_EQ(Content(o)->rect().size(), Overview::_size64);
    // Five rounds on two sides and the final.
    EXPECT_EQ(ColumnsShown(o).size(), 11u);
    // The height less 100 is the line's length: 50, 155, 310, 620 and 1240. From round 32 on it
    // doubles, as the matches that feed a cell stand twice as far apart with each round.
    const struct {
        const Overview::Cells* cells;
        Vec2 size;
    } rounds[] = {{&o->_stage_64, {300, 150}},
                  {&o->_stage_32, {300, 255}},
                  {&o->_stage_16, {300, 410}},
                  {&o->_stage_8, {300, 720}},
                  {&o->_stage_4, {300, 1340}}};
    for (const auto& r : rounds) {
        for (const auto& cell : *r.cells) {
            EXPECT_EQ(RectTransform::Of(cell->gameObject())->rect().size(), r.size);
            EXPECT_EQ(cell->_vertical_line_size, r.size.y - 100);
        }
    }
    // A marked round-of-64 cell draws half its new line.
    Item* first = o->_stage_64[0].Get();
    ASSERT_TRUE(first->_is_win_odd);
    // The line is now 50 long, so an odd win insets its lower edge by 25.
    EXPECT_EQ(first->_line_win_height->offsetMin(), (Vec2{0, 25}));
    // Each winner's line meets its slot in the next round: the middle of round-64 cell 6
    // is the odd slot of round-32 cell 3.
    engine::Canvas::ForceUpdateCanvases();
    // Cell 6 plays positions 13 and 14, and its winner takes position 7, the odd side of cell 3.
    // Should heights and spacing fall out of step, the lines would miss their slots.
    const float from = InView(o, o->_stage_64[6]->gameObject()).y;
    const float to = InView(o, o->_stage_32[3]->_img_odd->gameObject()).y;
    EXPECT_NEAR(from, to, 0.5f);
    EXPECT_NEAR(InView(o, o->_stage_2[0]->_img_odd->gameObject()).y,
                InView(o, o->_stage_4[0]->gameObject()).y, 0.5f);
}

// The first two pinches push against the bounds, then two direct ones stay between them, where the
// exact scale can be checked.
TEST_F(KnockoutBracket, APinchZoomsBetweenTwoFifthsAndOneAboutTheContent) {
    Tournament(32, Played(32, 14));
    Overview* o = Open();
    ASSERT_NE(o, nullptr);
    SceneObject* content = Content(o)->gameObject();
    const Vec2 centre = tap::ScreenPointOf(o->_scrollrect->gameObject());
    tap::Pinch(centre, 100, 400, 3);
    RunFrames(6);
    for (float axis : {content->localScale().x, content->localScale().y, content->localScale().z})
        EXPECT_NEAR(axis, 1, 1e-5) << "never past 1";
    // The fingers close to a tenth of their distance, far below the lower bound, so the scale
    // stops at 0.4.
    tap::Pinch(centre, 400, 40, 3);
    RunFrames(6);
    EXPECT_EQ(content->localScale(), (Vec3{0.4f, 0.4f, 0.4f}));

    // Between the bounds a pinch scales evenly and leaves the content where it is (the
    // whole bracket stays larger than the view, so the scroll view need not move it).
    Tap(o->gameObject()->Find("BtnRound64"));
    // The round tab has found the player's match and put the zoom back to 1, so 0.5 and then 1.2
    // give 0.6. Starting from 0.4 instead, the first would be held at 0.4 and the second would end
    // at 0.48.
    engine::ui::EventSystem::Pinch(0.5f);
    RunFrames(2);
    // Taken after the first pinch has settled, so the comparison covers just the second one.
    const Vec3 at = content->localPosition();
    engine::ui::EventSystem::Pinch(1.2f);
    RunFrames(2);
    EXPECT_NEAR(content->localScale().x, 0.6f, 1e-5);
    EXPECT_NEAR(content->localScale().y, 0.6f, 1e-5);
    EXPECT_EQ(content->localPosition(), at);
    // One finger only scrolls.
    tap::Drag(centre, centre + Vec2{100, 0}, 3);
    RunFrames(6);
    EXPECT_NEAR(content->localScale().x, 0.6f, 1e-5);
}

}  // namespace
