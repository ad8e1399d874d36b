/*
 * Builds and draws one match of the bracket. Build makes the line, slot and label objects first
 * and adds the component last, and Awake then finds those objects by path, so a name changed in
 * the builders must change in Awake too. The Init methods write names and highlights, while WinOdd
 * and WinEven light the winner's path and remember it in two flags. UpdateLines measures the cell
 * again and redraws from those flags, so it can run after a change of layout. Parts a shape does
 * not have stay null and are skipped.
 */
#include "pvp/UICom_PVP_KnockoutStage_Item.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Shared.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;
using engine::Color;
using engine::SceneObject;
using engine::Vec2;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr Color kLine{0.3f, 0.32f, 0.4f, 1};
constexpr Color kWin{0.98f, 0.78f, 0.2f, 1};
constexpr Color kSlot{0.05f, 0.06f, 0.09f, 1};
// A loser's slot is dimmed under its name.
constexpr Color kDim{0, 0, 0, 0.45f};

// Slots and lines of a column's cell: the slot from the outer edge, the lines beside it.
constexpr float kSlotWidth = 250;
constexpr float kSlotHeight = 46;
// A slot's middle lies this far inside the cell's top or bottom edge: the vertical line
// runs between the two middles, the cell's height less twice this.
constexpr float kSlotInset = 50;
constexpr float kLineThickness = 4;
constexpr float kLineX = 271;
// The centre piece reaches past the cell into the gap before the next round's column.
constexpr float kCentreLength = 87;
// The final's two slots either side of its horizontal line.
constexpr Vec2 kFinalSize{600, 300};
constexpr Vec2 kFinalSlot{150, 46};
constexpr float kFinalSlotX = 165;

// Level 12 and the name Abc give "[Lv. 12] Abc".
std::string Name(const KnockoutStagePlayer& p) {
    return knockout_ui::Fmt("[Lv. {0}] {1}", p.entry_level, p.entry_name);
}

// Slots are made through this as well as lines; raycasts are off so that these pictures take no
// touches.
engine::Image* Line(SceneObject* parent, const std::string& name, Color color) {
    auto* image = tp::Picture(parent, name, color, {0, 0});
    image->SetRaycastTarget(false);
    return image;
}

// A piece at a fixed size, hung from a point of the cell given as anchor and pivot.
engine::Image* Piece(SceneObject* parent, const std::string& name, Color color, Vec2 anchor, Vec2 pivot,
                     Vec2 pos, Vec2 size) {
    auto* image = Line(parent, name, color);
    auto* rt = image->rectTransform();
    // With both anchors on one point the size delta is the actual size, so the piece does not
    // stretch when the grid resizes the cell.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return image;
}

// A vertical strip between the slots' middles, at `x` from the edge `side` (0 left, 1 right).
engine::RectTransform* Strip(SceneObject* parent, const std::string& name, float side, float x) {
    auto* rt = tp::Rect(parent, name, {0, 0});
    // Anchored along the whole of one edge, so the strip follows the cell's height: in a cell 255
    // high it is 255 - 2 * 50 = 155 long.
    rt->SetAnchors({side, 0}, {side, 1});
    rt->SetOffsetMin({x, kSlotInset});
    rt->SetOffsetMax({x + kLineThickness, -kSlotInset});
    return rt;
}

// An entrant's slot: the owner's highlight behind it, the dimming and the name on it.
void Slot(SceneObject* cell, const std::string& side, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size,
          int32_t fontSize) {
    // Three pixels past the slot on every side, whichever point the slot hangs from.
    const Vec2 border{(pivot.x - 0.5f) * 6, (pivot.y - 0.5f) * 6};
    // Made before the slot so that it lies behind it. With the pivot on the left edge the border
    // is (-3, 0), so a slot 250 wide gets a highlight 256 wide, from -3 to 253. A centred pivot
    // needs no shift.
    Piece(cell, side + "Highlight", kWin, anchor, pivot, pos + border, size + Vec2{6, 6});
    // Awake looks these parts up as ImgOdd, ImgOdd/Effect and ImgOdd/Name, and the same with Even.
    auto* image = Piece(cell, "Img" + side, kSlot, anchor, pivot, pos, size);
    auto* dim = tp::Picture(image->gameObject(), "Effect", kDim, {0, 0});
    dim->SetRaycastTarget(false);
    tp::Stretch(dim->rectTransform());
    auto* name = tp::Label(image->gameObject(), "Name", {0, 0}, {}, fontSize);
    tp::Stretch(name->rectTransform(), -6);
    name->SetRaycastTarget(false);
}

void ColumnCell(SceneObject* c, bool left) {
    // Mirrored on the right: the edge and the direction of x.
    const float edge = left ? 0.0f : 1.0f;
    const float dir = left ? 1.0f : -1.0f;
    // From the slot's inner edge to the far side of the vertical line, 271 + 4 - 250 = 25, so that
    // the corner between the two lines is closed.
    const float pieceLength = kLineX + kLineThickness - kSlotWidth;
    auto at = [dir](float x) { return dir * x; };
    const Vec2 pivot{edge, 0.5f};
    // Two equal sets in the same places: the Base set stays on, and the Win set, made after it,
    // covers it where the winner's path is lit.
    for (const auto& [prefix, colour] : {std::pair{"Base", kLine}, std::pair{"Win", kWin}}) {
        const std::string p = prefix;
        Piece(c, p + "Odd", colour, {edge, 1}, pivot, {at(kSlotWidth), -kSlotInset},
              {pieceLength, kLineThickness});
        Piece(c, p + "Even", colour, {edge, 0}, pivot, {at(kSlotWidth), kSlotInset},
              {pieceLength, kLineThickness});
        // Strip adds the thickness to x, so the right side has to start at -275 to end at -271,
        // the mirror of 271 to 275 on the left.
        auto* strip = Strip(c, p + "HeightArea", edge, left ? kLineX : -kLineX - kLineThickness);
        tp::Stretch(Line(strip->gameObject(), p + "Height", colour)->rectTransform());
        // Starts in the middle of the vertical line, at 273, and ends at 360, which is 60 past a
        // cell 300 wide.
        Piece(c, p + "Center", colour, {edge, 0.5f}, pivot, {at(kLineX + kLineThickness / 2), 0},
              {kCentreLength, kLineThickness});
    }
    Slot(c, "Odd", {edge, 1}, pivot, {0, -kSlotInset}, {kSlotWidth, kSlotHeight}, 18);
    Slot(c, "Even", {edge, 0}, pivot, {0, kSlotInset}, {kSlotWidth, kSlotHeight}, 18);
}

void FinalCell(SceneObject* c) {
    // No grid sizes the final, so it replaces the 300 by 150 that Build starts from.
    engine::RectTransform::Of(c)->SetSizeDelta(kFinalSize);
    const Vec2 mid{0.5f, 0.5f};
    for (const auto& [prefix, colour] : {std::pair{"Base", kLine}, std::pair{"Win", kWin}}) {
        const std::string p = prefix;
        // UpdateLines uses the same 300 as the horizontal line's length; the two must stay equal
        // for a lit half to end exactly in the middle.
        auto* area = tp::Rect(c, p + "WidthArea", {300, kLineThickness});
        tp::Stretch(Line(area->gameObject(), p + "Width", colour)->rectTransform());
    }
    Piece(c, "WinCenter", kWin, mid, mid, {}, {16, 16});
    // A slot 150 wide centred 165 from the middle covers 90 to 240, so 180 of the line's 300 show
    // between the two slots.
    Slot(c, "Odd", mid, mid, {-kFinalSlotX, 0}, kFinalSlot, 16);
    Slot(c, "Even", mid, mid, {kFinalSlotX, 0}, kFinalSlot, 16);
    tp::Picture(c, "WinnerBack", kSlot, {380, 56}, {0, 90})->SetRaycastTarget(false);
    auto* winner = tp::Label(c, "WinnerName", {360, 50}, {0, 90}, 22);
    winner->SetColor(kWin);
    winner->SetRaycastTarget(false);
}

}  // namespace

UICom_PVP_KnockoutStage_Item* UICom_PVP_KnockoutStage_Item::Build(SceneObject* parent,
                                                                  const std::string& name, Shape shape) {
    auto* rt = tp::Rect(parent, name, {300, 150});
    SceneObject* c = rt->gameObject();
    if (shape == Shape::Final)
        FinalCell(c);
    else
        ColumnCell(c, shape == Shape::Left);
    return c->AddComponent<UICom_PVP_KnockoutStage_Item>();
}

void UICom_PVP_KnockoutStage_Item::Awake() {
    SceneObject* root = gameObject();
    // The shapes differ in their parts: only the final has WinnerName and WinWidthArea, and only a
    // column cell has WinOdd, WinEven and WinHeightArea. The refs left null here are what later
    // tells the vertical line from the horizontal one.
    _text_odd_player_name = tp::FindComponent<engine::Text>(root, "ImgOdd/Name");
    _text_even_player_name = tp::FindComponent<engine::Text>(root, "ImgEven/Name");
    _text_winner_player_name = tp::FindComponent<engine::Text>(root, "WinnerName");
    _line_win_center = root->Find("WinCenter");
    _line_win_odd = root->Find("WinOdd");
    _line_win_even = root->Find("WinEven");
    _line_win_height = tp::FindComponent<engine::RectTransform>(root, "WinHeightArea/WinHeight");
    _line_win_width = tp::FindComponent<engine::RectTransform>(root, "WinWidthArea/WinWidth");
    _img_odd = tp::FindComponent<engine::Image>(root, "ImgOdd");
    _img_odd_highlight = root->Find("OddHighlight");
    _uieffect_odd = tp::FindComponent<engine::Image>(root, "ImgOdd/Effect");
    _img_even = tp::FindComponent<engine::Image>(root, "ImgEven");
    _img_even_highlight = root->Find("EvenHighlight");
    _uieffect_even = tp::FindComponent<engine::Image>(root, "ImgEven/Effect");
    for (auto* t :
         {_text_odd_player_name.Get(), _text_even_player_name.Get(), _text_winner_player_name.Get()})
        if (t) t->SetText("");
    // A fresh cell shows an empty match.
    ResetWinLines();
    for (auto* o : {_img_odd_highlight.Get(), _img_even_highlight.Get()})
        if (o) o->SetActive(false);
    for (auto* e : {_uieffect_odd.Get(), _uieffect_even.Get()})
        if (e) e->SetEnabled(false);
}

void UICom_PVP_KnockoutStage_Item::Start() {
    // A column's grid decides the cell's height, so the layout has to be finished before
    // UpdateLines measures it.
    engine::Canvas::ForceUpdateCanvases();
    UpdateLines();
}

void UICom_PVP_KnockoutStage_Item::UpdateLines() {
    if (_line_win_height) {
        const auto* rt = engine::RectTransform::Of(gameObject());
        // The same length as the strip: a cell 150 high gives 50, one 1340 high gives 1240.
        _vertical_line_size = rt ? rt->rect().height - 2 * kSlotInset : 0;
    }
    if (_line_win_width) _horizontal_line_size = 300;
    // ResetWinLines leaves the win flags alone. A result set before the cell had its final height
    // is therefore drawn again here with the right length.
    ResetWinLines();
    if (_is_win_odd) WinOdd();
    if (_is_win_even) WinEven();
}

void UICom_PVP_KnockoutStage_Item::ResetWinLines() {
    for (auto* o : {_line_win_center.Get(), _line_win_odd.Get(), _line_win_even.Get()})
        if (o) o->SetActive(false);
    for (auto* line : {_line_win_height.Get(), _line_win_width.Get()}) {
        if (!line) continue;
        line->gameObject()->SetActive(false);
        // Zero offsets spread the line over its whole area again, undoing the cut to one half that
        // a win makes.
        line->SetOffsetMin({0, 0});
        line->SetOffsetMax({0, 0});
    }
}

namespace {

void Show(engine::SceneObject* o) {
    if (o) o->SetActive(true);
}

void Paint(engine::Text* name, Color colour) {
    if (name) name->SetColor(colour);
}

void Dim(engine::Image* effect, bool on) {
    if (effect) effect->SetEnabled(on);
}

}  // namespace

void UICom_PVP_KnockoutStage_Item::WinOdd() {
    _is_win_odd = true;
    Show(_line_win_center.Get());
    Show(_line_win_odd.Get());
    if (auto* v = _line_win_height.Get()) {
        Show(v->gameObject());
        // Raising the lower edge by half keeps the upper part, from the odd slot down to the
        // centre piece: of a line of 50 the lower 25 are cut off.
        v->SetOffsetMin({0, _vertical_line_size * 0.5f});
        v->SetOffsetMax({0, 0});
    } else if (auto* h = _line_win_width.Get()) {
        Show(h->gameObject());
        h->SetOffsetMin({0, 0});
        // In the final the odd entrant stands on the left, so the right edge comes in by 150 and
        // the left half stays.
        h->SetOffsetMax({-_horizontal_line_size * 0.5f, 0});
    }
    Paint(_text_odd_player_name.Get(), kWhite);
    Paint(_text_even_player_name.Get(), kGrey);
    Dim(_uieffect_odd.Get(), false);
    Dim(_uieffect_even.Get(), true);
}

void UICom_PVP_KnockoutStage_Item::WinEven() {
    _is_win_even = true;
    Show(_line_win_center.Get());
    Show(_line_win_even.Get());
    if (auto* v = _line_win_height.Get()) {
        Show(v->gameObject());
        v->SetOffsetMin({0, 0});
        // The mirror of WinOdd: the upper edge comes down by half, leaving the part between the
        // centre piece and the even slot.
        v->SetOffsetMax({0, -_vertical_line_size * 0.5f});
    }
    if (auto* h = _line_win_width.Get()) {
        Show(h->gameObject());
        // The left edge moves in by 150, which leaves the half towards the even slot on the right.
        h->SetOffsetMin({_horizontal_line_size * 0.5f, 0});
        h->SetOffsetMax({0, 0});
    }
    Paint(_text_odd_player_name.Get(), kGrey);
    Paint(_text_even_player_name.Get(), kWhite);
    Dim(_uieffect_odd.Get(), true);
    Dim(_uieffect_even.Get(), false);
}

void UICom_PVP_KnockoutStage_Item::InitOdd(const KnockoutStagePlayer& knockoutStagePlayer) {
    _odd_knockoutStagePlayer = knockoutStagePlayer;
    _has_odd = true;
    // Each record carries the player's own id beside the entry's; they are equal for the player's
    // own entry, and only then is the highlight on.
    if (auto* o = _img_odd_highlight.Get())
        o->SetActive(knockoutStagePlayer.player_id == knockoutStagePlayer.entry_id);
    if (auto* t = _text_odd_player_name.Get()) t->SetText(Name(knockoutStagePlayer));
}

void UICom_PVP_KnockoutStage_Item::InitEven(const KnockoutStagePlayer& knockoutStagePlayer) {
    _even_knockoutStagePlayer = knockoutStagePlayer;
    _has_even = true;
    if (auto* o = _img_even_highlight.Get())
        o->SetActive(knockoutStagePlayer.player_id == knockoutStagePlayer.entry_id);
    if (auto* t = _text_even_player_name.Get()) t->SetText(Name(knockoutStagePlayer));
}

// Writes the name only. The caller still has to call WinOdd or WinEven to light the champion's
// side.
void UICom_PVP_KnockoutStage_Item::InitWinner(const KnockoutStagePlayer& knockoutStagePlayer) {
    _winner_knockoutStagePlayer = knockoutStagePlayer;
    if (auto* t = _text_winner_player_name.Get()) t->SetText(Name(knockoutStagePlayer));
}

void UICom_PVP_KnockoutStage_Item::Reset() {
    ResetWinLines();
    for (auto* t : {_text_odd_player_name.Get(), _text_even_player_name.Get()}) {
        if (!t) continue;
        t->SetColor(kWhite);
        t->SetText("");
    }
    if (auto* t = _text_winner_player_name.Get()) t->SetText("");
    for (auto* o : {_img_odd_highlight.Get(), _img_even_highlight.Get()})
        if (o) o->SetActive(false);
    Dim(_uieffect_odd.Get(), false);
    Dim(_uieffect_even.Get(), false);
    // Without clearing these, the next UpdateLines would light the old winner's path again.
    _is_win_odd = false;
    _is_win_even = false;
    // The stored records themselves are kept, so HasOdd and HasEven must be asked before a record
    // is read.
    _has_odd = false;
    _has_even = false;
}
