/*
 * Builds the bracket as one scrolling row, five columns for each half with the final between them,
 * and fills it from the player list in GameData. Refresh writes the results into the cells and
 * then opens a view. A view hides outer columns, moves the others to the layouts saved in Awake,
 * rebuilds the layout, lets the cells redraw their lines and then scrolls to the player's own
 * match. That order matters, because line lengths and scroll positions are measured on the
 * finished layout. The tabs open the same views, and Update handles the pinch zoom.
 */
#include "pvp/UICom_PVP_KnockoutStage_Overview.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "pvp/KnockoutRecords.h"
#include "pvp/UICom_PVP_KnockoutStage_Item.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Shared.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;
using engine::GridLayoutGroup;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using Item = UICom_PVP_KnockoutStage_Item;

namespace {

// The columns of one half from the outermost (the round of 64) inwards, named by the
// entries they hold, with the number of cells each holds.
constexpr std::array<int32_t, 5> kColumnEntries{32, 16, 8, 4, 2};
// Two entries share a cell, so each number is half of the one above it: 32 entries make 16
// matches.
constexpr std::array<int32_t, 5> kColumnCells{16, 8, 4, 2, 1};

// The columns' own layout. Each round's cell reaches from the middle of one cell of the
// round before to the middle of the next, so every winner's line meets its next slot;
// the columns are centred in the content, so this holds in every view.
const std::array<UICom_PVP_KnockoutStage_Overview::GridValues, 5> kColumnLayout{{
    {{25, 25, 0, 0}, {300, 150}, {0, 5}},
    {{35, 35, 0, 0}, {300, 255}, {0, 55}},
    {{35, 35, 0, 0}, {300, 410}, {0, 210}},
    {{40, 40, 0, 0}, {300, 720}, {0, 520}},
    {{35, 35, 0, 0}, {300, 1340}, {0, 0}},
}};

constexpr Vec2 kViewport{700, 700};

// Build and Awake both take the names from here, so that a column is found under the name it was
// made with, such as Left32.
std::string ColumnName(bool left, int32_t entries) {
    return (left ? "Left" : "Right") + std::to_string(entries);
}

SceneObject* Column(SceneObject* content, bool left, size_t place) {
    auto* rt = tp::Rect(content, ColumnName(left, kColumnEntries[place]), {10, 10});
    auto* grid = rt->gameObject()->AddComponent<GridLayoutGroup>();
    // One fixed column stacks the cells from top to bottom, in the order they are created.
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(1);
    // The columns differ in total height: 16 cells of 150 with gaps of 5 make 2475, 8 of 255 with
    // gaps of 55 make 2425. Centring both puts each cell level with the middle of its two feeding
    // matches.
    grid->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    grid->SetPadding(kColumnLayout[place].padding);
    // The numbers of neighbouring columns depend on each other. The first column repeats every 150
    // + 5 = 155, and the slots' middles in the next one are 255 - 2 * 50 = 155 apart. That column
    // repeats every 255 + 55 = 310, and the third has 410 - 100 = 310. The 50 is the slot inset of
    // the item cell, so changing it or one height breaks the joins.
    grid->SetCellSize(kColumnLayout[place].cellSize);
    grid->SetSpacing(kColumnLayout[place].spacing);
    for (int32_t i = 0; i < kColumnCells[place]; ++i)
        Item::Build(rt->gameObject(), "Cell" + std::to_string(i),
                    left ? Item::Shape::Left : Item::Shape::Right);
    return rt->gameObject();
}

void Tabs(SceneObject* view) {
    // From the round of 64 to the final, the order of RoundIndex. _round_on is filled in the same
    // order, and OpenView picks the tab's mark by that index.
    const char* names[] = {"BtnRound64", "BtnRound32", "BtnRound16", "BtnRound8", "BtnRound4", "BtnRound2"};
    for (int32_t i = 0; i < 6; ++i) {
        // Three tabs to a row: index 4 gives x = -230 + 230 * 1 = 0 and falls in the second row at
        // 380.
        const float x = -230.0f + 230.0f * static_cast<float>(i % 3);
        const float y = i < 3 ? 440.0f : 380.0f;
        SceneObject* b = tp::TextButton(view, names[i], {x, y}, {220, 50});
        tp::SetButtonText(b, TableManager::GetString(knockout_ui::RoundTitleKey(i)));
        if (auto* caption = tp::FindComponent<engine::Text>(b, "Text")) caption->SetFontSize(22);
        // The selected tab's mark: a bar along its bottom edge.
        auto* on = tp::Picture(b, "On", {0.98f, 0.62f, 0.1f, 1}, {220, 8});
        on->SetRaycastTarget(false);
        auto* rt = on->rectTransform();
        rt->SetAnchors({0.5f, 0}, {0.5f, 0});
        rt->SetPivot({0.5f, 0});
        rt->SetAnchoredPosition({0, 0});
    }
}

bool Own(const KnockoutStagePlayer& p) {
    return p.entry_id == p.player_id;
}

}  // namespace

UICom_PVP_KnockoutStage_Overview* UICom_PVP_KnockoutStage_Overview::Build(SceneObject* parent) {
    auto* view = tp::Rect(parent, "Overview", {700, 1000});
    SceneObject* v = view->gameObject();
    tp::Picture(v, "Back", {0.1f, 0.11f, 0.17f, 1}, {700, 1000})->SetRaycastTarget(false);
    Tabs(v);
    auto* viewport = tp::Picture(v, "Scroll", {0.04f, 0.05f, 0.08f, 1}, kViewport, {0, -5});
    // Cuts off what lies outside the viewport; CenterOnItem also takes the masked area as the
    // visible one.
    viewport->gameObject()->AddComponent<engine::Mask>();
    auto* content = tp::Rect(viewport->gameObject(), "Content", _size64);
    auto* row = content->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    row->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    // The row sets its children's widths from what they report. A column's width comes from its
    // grid, while Final has no layout of its own and needs the LayoutElement below.
    row->SetChildControlWidth(true);
    row->SetChildControlHeight(true);
    row->SetChildForceExpandWidth(false);
    // Each column gets the content's full height, which puts the middles of all columns on one
    // line.
    row->SetChildForceExpandHeight(true);
    for (size_t place = 0; place < kColumnEntries.size(); ++place) Column(content->gameObject(), true, place);
    auto* final = tp::Rect(content->gameObject(), "Final", {_size2.x, 10});
    final->gameObject()->AddComponent<engine::LayoutElement>()->SetPreferredWidth(_size2.x);
    Item::Build(final->gameObject(), "Cell0", Item::Shape::Final);
    // Runs from place 4 down to 0, so the right half mirrors the left: Right2 comes next to the
    // final and Right32 last. The test comes before the decrement, which ends the loop at 0
    // although size_t cannot go negative.
    for (size_t place = kColumnEntries.size(); place-- > 0;) Column(content->gameObject(), false, place);
    auto* scroll = viewport->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetViewport(viewport->rectTransform());
    scroll->SetContent(content);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    SceneObject* close = tp::TextButton(v, "BtnClose", {0, -430}, {220, 80});
    tp::SetButtonText(close, captions::kClose);
    return v->AddComponent<UICom_PVP_KnockoutStage_Overview>();
}

void UICom_PVP_KnockoutStage_Overview::Awake() {
    SceneObject* root = gameObject();
    _scrollrect = tp::FindComponent<engine::ScrollRect>(root, "Scroll");
    SceneObject* content = root->Find("Scroll/Content");
    if (!content) return;
    // These arrays share one index: place 0 ties Left32 and Right32 to _stage_64, since two halves
    // of 32 entries make that round.
    engine::Ref<GridLayoutGroup>* left[] = {&_left_grid_32, &_left_grid_16, &_left_grid_8, &_left_grid_4,
                                            &_left_grid_2};
    engine::Ref<GridLayoutGroup>* right[] = {&_right_grid_32, &_right_grid_16, &_right_grid_8, &_right_grid_4,
                                             &_right_grid_2};
    Cells* rounds[] = {&_stage_64, &_stage_32, &_stage_16, &_stage_8, &_stage_4};
    for (size_t place = 0; place < kColumnEntries.size(); ++place) {
        for (bool isLeft : {true, false}) {
            auto* grid =
                tp::FindComponent<GridLayoutGroup>(content, ColumnName(isLeft, kColumnEntries[place]));
            (isLeft ? *left[place] : *right[place]) = grid;
            if (!grid) continue;
            // Every later view is made from these.
            (isLeft ? _left_saved : _right_saved)[place] = {grid->padding(), grid->cellSize(),
                                                            grid->spacing()};
        }
    }
    // A round's cells in match order: the left half top to bottom, then the right half.
    for (size_t place = 0; place < kColumnEntries.size(); ++place)
        for (bool isLeft : {true, false}) {
            SceneObject* column = content->Find(ColumnName(isLeft, kColumnEntries[place]));
            // In the round of 64 the left column gives cells 0 to 15 and the right one 16 to 31.
            // Fill works out positions from these indices, so the left half has to be added first.
            if (!column) continue;
            for (size_t i = 0; i < column->childCount(); ++i)
                if (auto* cell = column->GetChild(i)->GetComponent<Item>()) rounds[place]->emplace_back(cell);
        }
    if (auto* cell = tp::FindComponent<Item>(content, "Final/Cell0")) _stage_2.emplace_back(cell);
    const char* tabs[] = {"BtnRound64", "BtnRound32", "BtnRound16", "BtnRound8", "BtnRound4", "BtnRound2"};
    void (UICom_PVP_KnockoutStage_Overview::*clicks[])() = {
        &UICom_PVP_KnockoutStage_Overview::OnClick_Round64,
        &UICom_PVP_KnockoutStage_Overview::OnClick_Round32,
        &UICom_PVP_KnockoutStage_Overview::OnClick_Round16,
        &UICom_PVP_KnockoutStage_Overview::OnClick_Round8,
        &UICom_PVP_KnockoutStage_Overview::OnClick_Round4,
        &UICom_PVP_KnockoutStage_Overview::OnClick_Round2};
    for (size_t i = 0; i < 6; ++i) {
        SceneObject* tab = root->Find(tabs[i]);
        _round_on[i] = tab ? tab->Find("On") : nullptr;
        auto click = clicks[i];
        tp::BindClick(tab, [this, click] { (this->*click)(); });
    }
    HideAllRoundBtn();
}

void UICom_PVP_KnockoutStage_Overview::Update() {
    PinchScale();
}

// Takes the number of entries in the round; a number that is no round gives null, and callers have
// to test for it.
const UICom_PVP_KnockoutStage_Overview::Cells* UICom_PVP_KnockoutStage_Overview::Round(
    int32_t entries) const {
    switch (entries) {
        case 64:
            return &_stage_64;
        case 32:
            return &_stage_32;
        case 16:
            return &_stage_16;
        case 8:
            return &_stage_8;
        case 4:
            return &_stage_4;
        case 2:
            return &_stage_2;
        default:
            return nullptr;
    }
}

std::vector<const UICom_PVP_KnockoutStage_Overview::Cells*> UICom_PVP_KnockoutStage_Overview::AllRounds()
    const {
    return {&_stage_64, &_stage_32, &_stage_16, &_stage_8, &_stage_4, &_stage_2};
}

// ---- filling

void UICom_PVP_KnockoutStage_Overview::Refresh(bool show_win_effect) {
    GameData& game = GameData::Instance();
    // Without players there is nothing to draw. The view switches itself off, and nothing in this
    // method switches it on again.
    if (game._knockout_stage_players.empty()) {
        gameObject()->SetActive(false);
        return;
    }
    engine::Canvas::ForceUpdateCanvases();
    // The results go in before the view opens, because OpenView redraws the lines from the cells'
    // win flags and looks for the own match among the filled cells.
    UpdateWinLines();
    const int32_t stage = game._knockout_stage_info.current_stage;
    int32_t view = 64;
    // A current_stage that names a round opens that round. Otherwise the search goes from the
    // final outwards and stops at the first round whose position 1 is taken: if that holds for 8
    // but not for 4 or 2, the view is 8. If no round matches, it stays 64.
    if (knockout_ui::RoundIndex(stage) >= 0) {
        view = stage;
    } else {
        // The deepest round reached.
        for (int32_t round : {2, 4, 8, 16, 32}) {
            const auto& all = game._knockout_stage_players;
            if (std::any_of(all.begin(), all.end(), [round](const KnockoutStagePlayer& p) {
                    return knockout_ui::History(p, round) == 1;
                })) {
                view = round;
                break;
            }
        }
    }
    OpenView(view);
    if (show_win_effect) ShowWinEffect();
}

void UICom_PVP_KnockoutStage_Overview::ResetAll() {
    // Filling only writes cells and does not clear them, so what a cell showed earlier stays until
    // it is written over or reset here.
    for (const Cells* cells : AllRounds())
        for (const auto& ref : *cells)
            if (Item* cell = ref.Get()) cell->Reset();
}

void UICom_PVP_KnockoutStage_Overview::UpdateWinLines() {
    // Draws the current round and those played before it. At 8 the cases fall through 8, 16, 32
    // and 64, while the cells of 4 and 2 are left as they are. Only 0 draws every round and the
    // champion as well; a value that is not listed draws nothing.
    switch (GameData::Instance()._knockout_stage_info.current_stage) {
        case 0:
            Update64();
            Update32();
            Update16();
            Update8();
            Update4();
            Update2();
            UpdateWinner();
            break;
        case 2:
            Update2();
            [[fallthrough]];
        case 4:
            Update4();
            [[fallthrough]];
        case 8:
            Update8();
            [[fallthrough]];
        case 16:
            Update16();
            [[fallthrough]];
        case 32:
            Update32();
            [[fallthrough]];
        case 64:
            Update64();
            break;
        default:
            break;
    }
}

void UICom_PVP_KnockoutStage_Overview::Update64() {
    Fill(64, 32);
}
void UICom_PVP_KnockoutStage_Overview::Update32() {
    Fill(32, 16);
}
void UICom_PVP_KnockoutStage_Overview::Update16() {
    Fill(16, 8);
}
void UICom_PVP_KnockoutStage_Overview::Update8() {
    Fill(8, 4);
}
void UICom_PVP_KnockoutStage_Overview::Update4() {
    Fill(4, 2);
}
void UICom_PVP_KnockoutStage_Overview::Update2() {
    Fill(2, 0);
}

// Sorts the players by their position in the round, then gives each cell its pair. `next` is the
// round a winner moves on to, or 0 for the final. Index 0 of the table is unused, so positions
// serve as indices directly.
void UICom_PVP_KnockoutStage_Overview::Fill(int32_t entries, int32_t next) {
    const Cells* cells = Round(entries);
    if (!cells) return;
    // Each position of the round holds one entry; match k is positions 2k-1 and 2k.
    std::vector<const KnockoutStagePlayer*> at(static_cast<size_t>(entries) + 1, nullptr);
    int32_t highest = 0;
    bool odd = false;
    for (const KnockoutStagePlayer& p : GameData::Instance()._knockout_stage_players) {
        const int32_t pos = knockout_ui::History(p, entries);
        // Zero or less means that the entry has no place in this round, which is no error.
        if (pos <= 0) continue;
        // Checked before the table is written: a position past the round would land outside it,
        // and a second entry on a taken position would replace the first. Both are left out and
        // reported.
        if (pos > entries || at[static_cast<size_t>(pos)]) {
            odd = true;
            continue;
        }
        at[static_cast<size_t>(pos)] = &p;
        highest = std::max(highest, pos);
    }
    // Nobody in this round yet: the cells stay as they are and nothing is logged.
    if (highest == 0) return;
    // Looks for gaps below the highest position. Positions 1, 2 and 4 are reported because 3 is
    // missing, while 1 to 40 in a round of 64 pass.
    for (int32_t pos = 1; pos < highest && !odd; ++pos)
        if (!at[static_cast<size_t>(pos)]) odd = true;
    if (odd)
        engine::log::Error("knockout overview: the positions of round " + std::to_string(entries) +
                           " are not 1 to " + std::to_string(highest) + " each once; only whole pairs drawn");
    for (size_t i = 0; i < cells->size(); ++i) {
        // Cell 0 takes positions 1 and 2, and cell 31 takes 63 and 64. A round's list must
        // therefore hold no more than entries / 2 cells, or the index runs past the table.
        const KnockoutStagePlayer* first = at[2 * i + 1];
        const KnockoutStagePlayer* second = at[2 * i + 2];
        Item* cell = (*cells)[i].Get();
        if (!cell || !first || !second) continue;
        cell->InitOdd(*first);
        cell->InitEven(*second);
        // The final leads to no further round; UpdateWinner lights its line from the placing
        // instead.
        if (next == 0) continue;
        // Having a position in the next round is what marks a win: in the round of 16, an entry
        // with a position in the round of 8 has won this match.
        if (knockout_ui::History(*first, next) > 0) cell->WinOdd();
        if (knockout_ui::History(*second, next) > 0) cell->WinEven();
    }
}

void UICom_PVP_KnockoutStage_Overview::UpdateWinner() {
    const auto& all = GameData::Instance()._knockout_stage_players;
    const auto placed =
        std::count_if(all.begin(), all.end(), [](const KnockoutStagePlayer& p) { return p.entry_no > 0; });
    // The champion is drawn only when exactly one entry has a placing above 0. With none or
    // several the final stays without a winner, and nothing is logged.
    if (placed != 1) return;
    const auto champion =
        std::find_if(all.begin(), all.end(), [](const KnockoutStagePlayer& p) { return p.entry_no == 1; });
    // Reached when the only placed entry has a placing other than 1, for example 3.
    if (champion == all.end()) {
        engine::log::Error("no winner");
        return;
    }
    Item* final = _stage_2.empty() ? nullptr : _stage_2.front().Get();
    if (!final) return;
    final->InitWinner(*champion);
    // Follows the pairing used in Fill: position 1 of the final is the odd slot, position 2 the
    // even one.
    if (champion->entry_history2 % 2 != 0)
        final->WinOdd();
    else
        final->WinEven();
}

// ---- views

std::array<GridLayoutGroup*, 5> UICom_PVP_KnockoutStage_Overview::LeftGrids() const {
    return {_left_grid_32.Get(), _left_grid_16.Get(), _left_grid_8.Get(), _left_grid_4.Get(),
            _left_grid_2.Get()};
}

std::array<GridLayoutGroup*, 5> UICom_PVP_KnockoutStage_Overview::RightGrids() const {
    return {_right_grid_32.Get(), _right_grid_16.Get(), _right_grid_8.Get(), _right_grid_4.Get(),
            _right_grid_2.Get()};
}

void UICom_PVP_KnockoutStage_Overview::SetContentSize(Vec2 size) {
    engine::ScrollRect* scroll = _scrollrect.Get();
    if (RectTransform* content = scroll ? scroll->content() : nullptr) content->SetSizeDelta(size);
}

// Hides the `hidden` outermost columns of both halves and gives the others the saved layouts from
// the outermost inwards. With 1 hidden, Left16 takes the layout of Left32 and Left8 that of
// Left16, so the cells close up and the lines still meet. With 5 hidden only the final is left.
void UICom_PVP_KnockoutStage_Overview::HideColumns(int32_t hidden, Vec2 size) {
    for (bool isLeft : {true, false}) {
        const auto grids = isLeft ? LeftGrids() : RightGrids();
        const auto& saved = isLeft ? _left_saved : _right_saved;
        for (size_t place = 0; place < grids.size(); ++place) {
            GridLayoutGroup* grid = grids[place];
            if (!grid) continue;
            const bool shown = static_cast<int32_t>(place) >= hidden;
            grid->gameObject()->SetActive(shown);
            // Also keeps the subtraction below from wrapping, since a hidden column's place is
            // smaller than `hidden`.
            if (!shown) continue;
            // Read from the values saved in Awake, not from the neighbouring grid, which an
            // earlier view may already have changed.
            const GridValues& from = saved[place - static_cast<size_t>(hidden)];
            grid->SetPadding(from.padding);
            grid->SetCellSize(from.cellSize);
            grid->SetSpacing(from.spacing);
        }
    }
    // The new size has to be set before the rebuild, which lays the columns out inside it.
    SetContentSize(size);
    UpdateRecttransform();
}

void UICom_PVP_KnockoutStage_Overview::ShowAllRound64() {
    HideColumns(0, _size64);
}
void UICom_PVP_KnockoutStage_Overview::HidePlayers64() {
    HideColumns(1, _size32);
}
void UICom_PVP_KnockoutStage_Overview::HidePlayers32() {
    HideColumns(2, _size16);
}
void UICom_PVP_KnockoutStage_Overview::HidePlayers16() {
    HideColumns(3, _size8);
}
void UICom_PVP_KnockoutStage_Overview::HidePlayers8() {
    HideColumns(4, _size4);
}
void UICom_PVP_KnockoutStage_Overview::HidePlayers4() {
    HideColumns(5, _size2);
}

void UICom_PVP_KnockoutStage_Overview::UpdateRecttransform() {
    engine::ScrollRect* scroll = _scrollrect.Get();
    // The content's row places the ten columns and each column its cells, all at once.
    RectTransform* rebuilt[] = {scroll ? scroll->content() : nullptr};
    // Has to come before the cells' UpdateLines, because each cell takes the length of its
    // vertical line from its new height.
    engine::LayoutRebuilder::RebuildNow(rebuilt);
    for (const Cells* cells : AllRounds())
        for (const auto& ref : *cells)
            if (Item* cell = ref.Get()) cell->UpdateLines();
}

void UICom_PVP_KnockoutStage_Overview::OpenView(int32_t round) {
    const int32_t index = knockout_ui::RoundIndex(round);
    if (index < 0) return;
    // Each step sets the complete state from the saved layouts, so nothing adds up from the view
    // opened before. For round 16 the index is 2: the loop runs HidePlayers64 and HidePlayers32
    // and ends with two columns hidden on each side at _size16.
    ShowAllRound64();
    // Each later round hides the outer columns of the one before it.
    for (int32_t i = 0; i < index; ++i) {
        switch (i) {
            case 0:
                HidePlayers64();
                break;
            case 1:
                HidePlayers32();
                break;
            case 2:
                HidePlayers16();
                break;
            case 3:
                HidePlayers8();
                break;
            default:
                HidePlayers4();
                break;
        }
    }
    // Only now do the cells stand where this view puts them, so the own match can be measured and
    // scrolled to.
    FocusPlayerMe(round);
    HideAllRoundBtn();
    if (auto* on = _round_on[static_cast<size_t>(index)].Get()) on->SetActive(true);
    _open_view = round;
}

void UICom_PVP_KnockoutStage_Overview::OnClick_Round64() {
    OpenView(64);
}
void UICom_PVP_KnockoutStage_Overview::OnClick_Round32() {
    OpenView(32);
}
void UICom_PVP_KnockoutStage_Overview::OnClick_Round16() {
    OpenView(16);
}
void UICom_PVP_KnockoutStage_Overview::OnClick_Round8() {
    OpenView(8);
}
void UICom_PVP_KnockoutStage_Overview::OnClick_Round4() {
    OpenView(4);
}
void UICom_PVP_KnockoutStage_Overview::OnClick_Round2() {
    OpenView(2);
}

void UICom_PVP_KnockoutStage_Overview::HideAllRoundBtn() {
    for (const auto& on : _round_on)
        if (auto* o = on.Get()) o->SetActive(false);
}

// ---- focus and zoom

void UICom_PVP_KnockoutStage_Overview::FocusPlayerMe(int32_t stage) {
    engine::ScrollRect* scroll = _scrollrect.Get();
    if (!scroll) return;
    Item* mine = nullptr;
    const Cells* cells = Round(stage);
    // Only a round already reached is searched, and stages count down: at current_stage 16 the
    // views 64, 32 and 16 are searched, 8 is not. At 0 every round is.
    if (GameData::Instance()._knockout_stage_info.current_stage <= stage && cells) {
        for (const auto& ref : *cells) {
            Item* cell = ref.Get();
            // Has is asked first because a reset cell still holds its old records.
            if (cell && ((cell->HasOdd() && Own(cell->_odd_knockoutStagePlayer)) ||
                         (cell->HasEven() && Own(cell->_even_knockoutStagePlayer)))) {
                mine = cell;
                break;
            }
        }
    }
    RectTransform* content = scroll->content();
    if (mine && content) {
        // Zoom goes back to full size before centring, so that the content's size and the
        // distances in CenterOnItem are in the same units.
        content->gameObject()->SetLocalScale(Vec3::one());
        CenterOnItem(RectTransform::Of(mine->gameObject()));
        return;
    }
    // With no own match in this round, the view rests on the middle of the bracket, where the
    // final stands.
    scroll->SetNormalizedPosition({0.5f, 0.5f});
}

Vec3 UICom_PVP_KnockoutStage_Overview::GetWidgetWorldPoint(RectTransform* target) const {
    if (!target) return {};
    const SceneObject* o = target->gameObject();
    const Vec2 pivot = target->pivot();
    const engine::Rect r = target->rect();
    // The local position is that of the pivot, so the way from the pivot to the middle is added: a
    // pivot at x 0 in a rect 300 wide gives 150. The result is in the parent's space, which is why
    // the parent converts it below.
    const Vec3 centre = o->localPosition() + Vec3{(0.5f - pivot.x) * r.width, (0.5f - pivot.y) * r.height, 0};
    const SceneObject* parent = o->parent();
    return parent ? parent->TransformPoint(centre) : centre;
}

Vec3 UICom_PVP_KnockoutStage_Overview::GetWorldPointInWidget(RectTransform* target, Vec3 worldPoint) const {
    // The counterpart of GetWidgetWorldPoint: it brings a world point into the target's own space,
    // and without a target returns the point unchanged.
    return target ? target->gameObject()->InverseTransformPoint(worldPoint) : worldPoint;
}

void UICom_PVP_KnockoutStage_Overview::CenterOnItem(RectTransform* target) {
    engine::ScrollRect* scroll = _scrollrect.Get();
    RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!target || !content) return;
    // Positions and sizes are read right after this, so layout changes still pending have to be
    // applied first.
    engine::Canvas::ForceUpdateCanvases();
    RectTransform* own = RectTransform::Of(scroll->gameObject());
    // The masked area counts as the visible part when there is a mask; otherwise the viewport
    // does.
    const engine::Mask* mask = scroll->FirstMask();
    RectTransform* visible = mask ? RectTransform::Of(mask->gameObject()) : scroll->viewport();
    const Vec3 item = GetWorldPointInWidget(own, GetWidgetWorldPoint(target));
    const Vec3 middle = GetWorldPointInWidget(own, GetWidgetWorldPoint(visible));
    // Both points are in the scroll view's space, so this is the distance the content has to move.
    // An axis that does not scroll gets no movement.
    Vec3 d = middle - item;
    if (!scroll->horizontal()) d.x = 0;
    if (!scroll->vertical()) d.y = 0;
    const Vec2 contentSize = content->rect().size();
    const Vec2 viewSize = scroll->viewport()->rect().size();
    const bool clamp = scroll->movementType() != engine::ScrollRect::MovementType::Unrestricted;
    auto place = [clamp](float current, float difference, float span) {
        // A normalized position runs from 0 to 1 over the part of the content that does not fit.
        // With content 2000 wide in a view of 700 the span is 1300; an item 260 to the right of
        // the middle gives d.x = -260, so the position rises by 0.2. Clamping stops at the edge,
        // so an outer match may end up off centre.
        const float v = current - difference / span;
        return clamp ? std::clamp(v, 0.0f, 1.0f) : v;
    };
    // Content no larger than the view has nothing to scroll on that axis: it stays.
    if (const float span = contentSize.x - viewSize.x; span > 0)
        scroll->SetHorizontalNormalizedPosition(place(scroll->horizontalNormalizedPosition(), d.x, span));
    if (const float span = contentSize.y - viewSize.y; span > 0)
        scroll->SetVerticalNormalizedPosition(place(scroll->verticalNormalizedPosition(), d.y, span));
}

void UICom_PVP_KnockoutStage_Overview::PinchScale() {
    engine::ScrollRect* scroll = _scrollrect.Get();
    RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content) return;
    SceneObject* o = content->gameObject();
    // Taken before the scale changes, so that a shift of the content caused by scaling can be
    // measured and applied from this position.
    const Vec3 before = o->localPosition();
    const float ratio = engine::ui::EventSystem::PinchRatio();
    // A ratio of 1 means no change of zoom, and the scale is left alone.
    if (ratio != 1) {
        Vec3 scale = o->localScale() * ratio;
        const float largest = Vec3::one().magnitude();
        // Caps the zoom at full size. The limit is the length of (1, 1, 1), about 1.73: a scale of
        // 0.9 pinched by 1.3 becomes 1.17 on each axis, is longer than that, and is brought back
        // to 1.
        if (scale.magnitude() > largest) scale = scale.normalized() * largest;
        // The lower limit is applied to each axis after the cap, so the content cannot shrink to
        // nothing.
        scale = {std::max(scale.x, kMinScale), std::max(scale.y, kMinScale), std::max(scale.z, kMinScale)};
        o->SetLocalScale(scale);
        _pending_offset += o->localPosition() - before;
    }
    // Without dampening (-1) the whole offset applies at once.
    if (_pending_offset != Vec3{}) {
        o->SetLocalPosition(before + _pending_offset);
        // Cleared once applied; otherwise the same shift would be added again on the next frame.
        _pending_offset = {};
    }
}
