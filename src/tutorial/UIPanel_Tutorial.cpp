/*
 * Builds the tutorial panel's objects in code, then binds and initialises them. Template makes one
 * holder per entry of TUTORIAL_HOLDERS, each filled with its step views or hints before its own
 * component is added, and the panel component goes on last. Awake then finds the holders and pages
 * again by name, fills their references and passes the dim colour and control delay to each Init.
 * Show switches the holders off so that a track starts from a blank panel. Builder and binder
 * share only names and order, so a change to either has to be made on both sides.
 */
#include "tutorial/UIPanel_Tutorial.h"

#include <initializer_list>
#include <string>

#include "engine/resources/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tutorial/UICom_Tutorial_Hints.h"
#include "tutorial/UICom_Tutorial_Tracks.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"

using engine::SceneObject;
using engine::Vec2;
namespace tp = template_parts;

namespace {

// The layout's texts of the views that take theirs from it.
constexpr int32_t kTextMake = 99109471;
constexpr int32_t kTextEquip = 99109472;
constexpr int32_t kTextMakeTwo = 99109473;
constexpr int32_t kTextOneMore = 99109474;
constexpr int32_t kTextMerge = 99109475;
constexpr int32_t kTextEquipMerged = 99109476;
constexpr int32_t kTextGuide = 99109477;
constexpr int32_t kTextGuideButton = 99109478;
constexpr int32_t kTextEgoGreeting = 99109601;
constexpr int32_t kTextRelic[] = {99109602, 99109603, 99109604, 99109605, 99109606};
constexpr int32_t kTextMine[] = {99109607, 99109608, 99109609};
constexpr int32_t kTextMazeGreeting = 99109610;
constexpr int32_t kTextNext = 99103301;

// The dim leaves the board, the anvil and the bars below the talk uncovered.
constexpr engine::Color kDim{0, 0, 0, 0.55f};

// Bits, so that a view's parts combine with |. The order in which parts are stacked is set by
// MainView, not by these values.
enum Piece : unsigned {
    kDimPiece = 1,
    kNpc = 2,
    kTalk = 4,
    kDone = 8,
    kButton = 16,
    kLock = 32,
    kFinger = 64,
    kOwnFade = 128,
    kText = 256,  // a label the view sets itself
};

SceneObject* Stretched(SceneObject* parent, const std::string& name) {
    auto* rt = tp::Rect(parent, name, {0, 0});
    tp::Stretch(rt);
    return rt->gameObject();
}

// Alpha 0 hides the picture, but it stays a raycast target, so it takes the touches over its
// parent's whole area.
engine::Image* Clear(SceneObject* parent, const std::string& name) {
    auto* image = tp::Picture(parent, name, {0, 0, 0, 0}, {0, 0});
    tp::Cover(image->rectTransform());
    return image;
}

// A view of the main track; `key` is the layout's text (0: the view sets it).
template <class V>
SceneObject* MainView(SceneObject* holder, int32_t step, unsigned pieces, int32_t key) {
    char name[16];
    // BindTutorialHolders searches with the same two-digit format, so step 3 must be "Step_03" in
    // both places.
    std::snprintf(name, sizeof name, "Step_%02d", step);
    SceneObject* view = Stretched(holder, name);
    if (pieces & kOwnFade) view->AddComponent<engine::CanvasGroup>();
    if (pieces & kDimPiece) {
        SceneObject* dim = Stretched(view, "Dim");
        dim->AddComponent<engine::CanvasGroup>();
        auto* top = tp::Picture(dim, "Top", kDim, {720, 460}, {0, 410});
        top->SetRaycastTarget(false);
    }
    if (pieces & kNpc)
        tp::Picture(view, "Npc", {0.95f, 0.85f, 0.7f, 1}, {150, 150}, {-270, 420})->SetRaycastTarget(false);
    // A talk that waits for its tap holds every touch; the talk box is its button.
    if (pieces & kButton) Clear(view, "Block");
    if (pieces & kTalk) {
        auto* talk = tp::Picture(view, "Talk", {0.12f, 0.12f, 0.18f, 1}, {520, 150}, {70, 420});
        talk->SetRaycastTarget(false);
        talk->gameObject()->AddComponent<engine::CanvasGroup>();
        auto* text = tp::Label(talk->gameObject(), "Text", {480, 90}, {0, 15}, 26);
        text->SetColor({1, 1, 1, 1});
        text->SetRaycastTarget(false);
        if (key != 0) text->gameObject()->AddComponent<UICom_TextSupporter>(key);
        if (pieces & kDone) {
            auto* done = tp::Label(talk->gameObject(), "Done", {60, 30}, {220, -55}, 22);
            done->SetText("▼");
            done->SetColor({1, 0.9f, 0.4f, 1});
            done->SetRaycastTarget(false);
        }
        if (pieces & kButton) {
            // Turned off above for plain talk boxes; a button needs its graphic to be a raycast
            // target. The box comes after Block among the children, so it lies above it and gets
            // the tap.
            talk->SetRaycastTarget(true);
            tp::AddButton(talk);
        }
    }
    if (pieces & kFinger) {
        // A sizeless rect at the centre that serves as the origin for the finger and its target,
        // so moving it moves both.
        auto* area = tp::Rect(view, "FingerArea", {0, 0}, {0, 0});
        area->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        tp::Rect(area->gameObject(), "Target", {90, 90}, {-250, 480});
        auto* finger = tp::Picture(area->gameObject(), "Finger", {1, 1, 1, 1}, {70, 90});
        finger->SetRaycastTarget(false);
        // The finger's position refers to a point near its upper left: on the 70 by 90 picture, 21
        // from the left and 81 from the bottom.
        finger->rectTransform()->SetPivot({0.3f, 0.9f});
    }
    if (pieces & kLock) {
        // Added after the other pieces, so while active it lies above the talk button and stops
        // taps.
        auto* lock = Clear(view, "ControlLock");
        lock->gameObject()->SetActive(false);
    }
    // The component goes on once the children exist, since it is bound at that moment; parts added
    // later must be assigned by hand, as the holders below do.
    view->AddComponent<V>();
    view->SetActive(false);
    return view;
}

void MainHolder(SceneObject* holder) {
    constexpr unsigned talk = kDimPiece | kNpc | kTalk | kDone | kButton | kLock | kOwnFade;
    // Without kButton and kLock there is no block, button or lock, and the remaining pictures are
    // not raycast targets, so drags reach the board below.
    constexpr unsigned finger = kDimPiece | kNpc | kTalk | kFinger | kOwnFade;
    MainView<UICom_Tutorial_Main_Step_00>(holder, 0, talk, 0);
    MainView<UICom_Tutorial_Main_Step_01>(holder, 1, kTalk | kOwnFade, kTextMake);
    MainView<UICom_Tutorial_Main_Step_02>(holder, 2, finger, kTextEquip);
    MainView<UICom_Tutorial_Main_Step_03>(holder, 3, talk, 0);
    SceneObject* four = MainView<UICom_Tutorial_Main_Step_04>(holder, 4, kTalk | kOwnFade, kTextMakeTwo);
    if (SceneObject* talkBox = four->Find("Talk")) {
        auto* more = tp::Label(talkBox, "OneMore", {180, 36}, {150, -52}, 22);
        more->SetColor({1, 0.9f, 0.4f, 1});
        more->SetRaycastTarget(false);
        more->gameObject()->AddComponent<UICom_TextSupporter>(kTextOneMore);
        more->gameObject()->SetActive(false);
        // The component was bound before the mark existed.
        if (auto* v = four->GetComponent<UICom_Tutorial_Main_Step_04>())
            v->_gbjOneMore = engine::Ref<SceneObject>(more->gameObject());
    }
    // The one main view without kOwnFade: it has canvas groups on Dim and Talk but none on its
    // root.
    SceneObject* five =
        MainView<UICom_Tutorial_Main_Step_05>(holder, 5, kDimPiece | kNpc | kTalk | kFinger, kTextMerge);
    if (auto* v = five->GetComponent<UICom_Tutorial_Main_Step_05>()) {
        SceneObject* dim = five->Find("Dim");
        v->_rtDim = engine::Ref<engine::RectTransform>(engine::RectTransform::Of(dim->Find("Top")));
        // A rect without a picture, kept for its size and place. With centred pivots it spans 340
        // to 640 and Top spans 180 to 640, so both share the upper edge.
        auto* start = tp::Rect(dim, "Start", {720, 300}, {0, 490});
        v->_rtDim_Start = engine::Ref<engine::RectTransform>(start);
    }
    MainView<UICom_Tutorial_Main_Step_06>(holder, 6, finger, kTextEquipMerged);
    MainView<UICom_Tutorial_Main_Step_07>(holder, 7, talk, kTextGuide);
    MainView<UICom_Tutorial_Main_Step_08>(holder, 8, kDimPiece | kNpc | kTalk | kLock | kOwnFade,
                                          kTextGuideButton);
}

// --- the feature tracks' pages

using Page = UICom_Tutorial_TrackPage;

struct DimRect {
    Vec2 size, pos;
};

// A page with its dim layouts, one shown at a time, under its dim.
template <class V = Page>
Page* TrackPage(SceneObject* holder, int32_t step, unsigned pieces, int32_t key, Page::Entrance entrance,
                std::initializer_list<DimRect> dims = {}) {
    // Layouts are children of Dim, so listing any adds that piece even when the caller's flags
    // lack it, as with kTextPage.
    SceneObject* view = MainView<V>(holder, step, pieces | (dims.size() ? kDimPiece : 0u), key);
    // V has to be Page or derive from it, because the page is fetched by its base type and used
    // unchecked.
    auto* page = view->GetComponent<Page>();
    page->_entrance = entrance;
    SceneObject* dim = view->Find("Dim");
    int32_t i = 0;
    for (const DimRect& r : dims) {
        auto* layout = tp::Picture(dim, "Layout_" + std::to_string(i++), kDim, r.size, r.pos);
        layout->SetRaycastTarget(false);
        // The position in _dims is the number a Turn names, so layouts must be appended in the
        // order of their indexes.
        page->_dims.emplace_back(layout->gameObject());
    }
    // With layouts of its own the page's dim is those.
    if (auto* top = dim ? dim->Find("Top") : nullptr; top && dims.size()) top->SetActive(false);
    return page;
}

// No kOwnFade here: the Talk entrance fades the dim, portrait and talk box separately. kTextPage
// has it because its entrances fade the page as a whole.
constexpr unsigned kTalkPage = kDimPiece | kNpc | kTalk | kDone | kButton | kLock;
constexpr unsigned kTextPage = kTalk | kDone | kButton | kLock | kOwnFade;

// The ego pages lie over the new-weapon reveal: the layouts leave its name, picture,
// grade, stats and buttons clear in turn.
void EgoHolder(SceneObject* holder) {
    TrackPage<UICom_Tutorial_Ego_Step_00>(holder, 0, kTalkPage, kTextEgoGreeting, Page::Entrance::Talk);
    Page* run = TrackPage(holder, 1, kTextPage, 0, Page::Entrance::Slide,
                          {{{720, 300}, {0, 500}},
                           {{720, 400}, {0, -100}},
                           {{720, 500}, {0, 250}},
                           {{720, 600}, {0, -300}},
                           {{720, 700}, {0, 150}}});
    // Entries without a dim keep the current layout: the first tap brings 99102796 with layout 1,
    // the second 99102797 over the same layout, the third 99102798 with layout 2. After eight
    // turns the ninth tap goes to the state.
    run->_first = {99102795, 0};
    run->_turns = {{99102796, 1}, {99102797}, {99102798, 2}, {99102799},
                   {99102800, 3}, {99102801}, {99102802, 4}, {99102803}};
    // TrackPage has just switched Top off because the page has layouts. Top is not in _dims, so
    // once on again it stays under whichever layout is showing.
    if (SceneObject* base = run->gameObject()->Find("Dim/Top")) base->SetActive(true);
    Page* close = TrackPage(holder, 2, kTextPage, 0, Page::Entrance::Slide,
                            {{{720, 300}, {0, 500}}, {{720, 400}, {0, -100}}, {{720, 500}, {0, 250}}});
    close->_first = {99102804, 0};
    close->_turns = {{99102805, 1}, {99102806, 2}};
}

// Over the exhibition panel: first its stages, then its rewards, are left clear.
void ExhibitionHolder(SceneObject* holder) {
    // With centred pivots layout 0 covers 180 to 640 above the middle and layout 1 the same band
    // below it, so the 360 units between them are dimmed by neither.
    Page* page = TrackPage(holder, 0, kTalkPage, 0, Page::Entrance::Talk,
                           {{{720, 460}, {0, 410}}, {{720, 460}, {0, -410}}});
    page->_first = {99102808, 0};
    page->_turns = {{99102809, 1}};
}

// Over the relic screen and then a relic's detail. Page 02 holds no touch, so the
// player can tap a relic of the screen below.
void RelicHolder(SceneObject* holder) {
    TrackPage(holder, 0, kTalkPage, kTextRelic[0], Page::Entrance::Talk);
    TrackPage(holder, 1, kTextPage, kTextRelic[1], Page::Entrance::Fade);
    // The pieces match the entrance: FadeOnly starts no control lock and keeps no callback, so the
    // page needs no button or lock.
    TrackPage(holder, 2, kTalk | kOwnFade, kTextRelic[2], Page::Entrance::FadeOnly);
    TrackPage(holder, 3, kTextPage, kTextRelic[3], Page::Entrance::Fade);
    TrackPage(holder, 4, kTextPage, kTextRelic[4], Page::Entrance::Fade);
}

// Over the mine lobby: a greeting, then two pages of what the mine gives.
void MineHolder(SceneObject* holder) {
    // These pages have no turns, so the first tap on each goes straight to the state.
    TrackPage(holder, 0, kTalkPage, kTextMine[0], Page::Entrance::Talk);
    TrackPage(holder, 1, kTextPage, kTextMine[1], Page::Entrance::Fade);
    TrackPage(holder, 2, kTextPage, kTextMine[2], Page::Entrance::Fade);
}

// A clear picture that takes the touches on its part of the screen.
void Blocker(SceneObject* parent, const std::string& name, Vec2 size, Vec2 pos) {
    tp::Picture(parent, name, {0, 0, 0, 0}, size, pos);
}

// Over the maze list, then the in-maze screen. Page 01's second dim and second lock leave
// the list's maze button (a band across the middle of the screen) open, with the cursor on it.
void MazeHolder(SceneObject* holder) {
    TrackPage(holder, 0, kTalkPage, kTextMazeGreeting, Page::Entrance::Talk);
    // kButton is left out because this page builds its own block and button under Btn, which can
    // be switched off as one.
    Page* point = TrackPage<UICom_Tutorial_Maze_Step_01>(holder, 1, kTalk | kDone | kLock | kOwnFade, 0,
                                                         Page::Entrance::Fade, {{{720, 1280}, {0, 0}}});
    point->_first = {99102161, 0};
    point->_turns = {{99102811, 1}};
    SceneObject* view = point->gameObject();
    SceneObject* dim = view->Find("Dim");
    // This layout needs two pictures around a gap, while TrackPage makes one picture per layout,
    // so it is built by hand. It has to be appended after Layout_0 to become index 1, the dim that
    // the turn above names.
    auto* open = tp::Rect(dim, "Layout_1", {720, 1280})->gameObject();
    // Each picture is 620 high and centred 370 from the middle, so it starts at 370 - 310 = 60 and
    // leaves a band of 120 clear.
    for (const auto& [name, pos] : {std::pair{"Top", Vec2{0, 370}}, std::pair{"Bottom", Vec2{0, -370}}})
        tp::Picture(open, name, kDim, {720, 620}, pos)->SetRaycastTarget(false);
    open->SetActive(false);
    point->_dims.emplace_back(open);
    auto* lock = tp::Rect(view, "ControlLock_2", {720, 1280})->gameObject();
    // The blockers start at 760 - 700 = 60, the same edges as the dim's gap; change the two
    // together, or the clear band and the open band drift apart.
    Blocker(lock, "Top", {2000, 1400}, {0, 760});
    Blocker(lock, "Bottom", {2000, 1400}, {0, -760});
    lock->SetActive(false);
    auto* cursor = tp::Picture(view, "Cursor", {1, 1, 1, 1}, {70, 90}, {0, 110});
    cursor->SetRaycastTarget(false);
    cursor->gameObject()->SetActive(false);
    // Until its button is tapped the page holds every touch; the control lock stays above it.
    SceneObject* buttonRoot = Stretched(view, "Btn");
    Clear(buttonRoot, "Block");
    SceneObject* next = tp::TextButton(buttonRoot, "Next", {250, 300}, {160, 64});
    if (auto* caption = next->Find("Text")) caption->AddComponent<UICom_TextSupporter>(kTextNext);
    tp::BindClick(next, [point] { point->OnBtnClick(); });
    // MainView made the lock before Btn existed. Unless it is moved last, Btn would lie above it
    // and could be tapped during the entrance.
    if (SceneObject* control = view->Find("ControlLock")) control->SetAsLastSibling();
    // The component was bound before these existed.
    auto* page = static_cast<UICom_Tutorial_Maze_Step_01*>(point);
    // Show and OnTap skip a reference that is null, so forgetting one here raises no error; that
    // part just never switches.
    page->_gbjBtn = engine::Ref<SceneObject>(buttonRoot);
    page->_gbjCursor = engine::Ref<SceneObject>(cursor->gameObject());
    page->_gbjControlLock_2 = engine::Ref<SceneObject>(lock);
    // The page has no layouts, so dim 0 in its first turn is out of range and only the text is
    // set.
    Page* inside = TrackPage(holder, 2, kTextPage, 0, Page::Entrance::Fade);
    inside->_first = {99102812, 0};
    inside->_turns = {{99102813}};
}

// H decides at compile time what the holder contains, and `name` is the key the binder searches
// for. The pages are made before the holder's component is added.
template <class H>
SceneObject* Holder(SceneObject& root, const char* name) {
    SceneObject* holder = Stretched(&root, name);
    constexpr bool built = std::is_same_v<H, UICom_Tutorial_Main> || std::is_same_v<H, UICom_Tutorial_Ego> ||
                           std::is_same_v<H, UICom_Tutorial_Exhibition> ||
                           std::is_same_v<H, UICom_Tutorial_Relic> ||
                           std::is_same_v<H, UICom_Tutorial_Mine> || std::is_same_v<H, UICom_Tutorial_Maze>;
    if constexpr (std::is_same_v<H, UICom_Tutorial_Main>) MainHolder(holder);
    if constexpr (std::is_same_v<H, UICom_Tutorial_Ego>) EgoHolder(holder);
    if constexpr (std::is_same_v<H, UICom_Tutorial_Exhibition>) ExhibitionHolder(holder);
    if constexpr (std::is_same_v<H, UICom_Tutorial_Relic>) RelicHolder(holder);
    if constexpr (std::is_same_v<H, UICom_Tutorial_Mine>) MineHolder(holder);
    if constexpr (std::is_same_v<H, UICom_Tutorial_Maze>) MazeHolder(holder);
    if constexpr (built) {
        // Made after the pages, so it lies above all of them while it is active.
        auto* lock = Clear(holder, "ControlLock");
        lock->gameObject()->SetActive(false);
    }
    if constexpr (std::is_base_of_v<UICom_Tutorial_HintHolder, H>) tutorial_hint::BuildHolder(holder, name);
    holder->AddComponent<H>();
    holder->SetActive(false);
    return holder;
}

// The panel component is added last because its Awake looks up the lock and the holders by name.
void Template(SceneObject& root) {
    auto* lock = Clear(&root, "ControlLock");
    lock->gameObject()->SetActive(false);
// Each entry becomes a child named after the class suffix; TUTORIAL_BIND below looks up the same
// string.
#define TUTORIAL_BUILD(Name, Field) Holder<UICom_Tutorial_##Name>(root, #Name);
    TUTORIAL_HOLDERS(TUTORIAL_BUILD)
#undef TUTORIAL_BUILD
    root.AddComponent<UIPanel_Tutorial>();
}

// The initialiser registers the template during static initialisation; the constant exists to make
// that call run.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Tutorial), Template);

}  // namespace

// Expects the objects Template built under the panel's root. A holder that isn't found leaves its
// field as it was.
void BindTutorialHolders(UIPanel_Tutorial& panel) {
    SceneObject* root = panel.gameObject();
#define TUTORIAL_BIND(Name, Field)                                                                     \
    if (SceneObject* o = root->Find(#Name)) {                                                          \
        panel._##Field = engine::Ref<UICom_Tutorial_##Name>(o->GetComponent<UICom_Tutorial_##Name>()); \
    }
    TUTORIAL_HOLDERS(TUTORIAL_BIND)
#undef TUTORIAL_BIND
    const auto all = panel.Holders();
    // The first six entries of TUTORIAL_HOLDERS are taken to be the tracks, so a new track placed
    // among them shifts this start and the matching loops in Awake and Show.
    for (size_t i = 6; i < all.size(); ++i)
        if (auto* hint = dynamic_cast<UICom_Tutorial_HintHolder*>(all[i])) tutorial_hint::BindHolder(*hint);
    // A track holder's pages Step_00 ... and the pictures of their dims.
    auto bindTrack = [](UICom_Tutorial_TrackHolder* holder) {
        if (holder == nullptr) return;
        holder->_steps.clear();
        // The search ends at the first missing number, which keeps the index in _steps equal to
        // the step number. If Step_03 were absent, Step_04 and later would not be bound either.
        for (int32_t i = 0;; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "Step_%02d", i);
            SceneObject* v = holder->gameObject()->Find(name);
            if (v == nullptr) break;
            holder->_steps.emplace_back(v->GetComponent<UICom_Tutorial_StepView>());
            // Takes the pictures that are direct children of Dim; a child without an Image, such
            // as the Start rect of main step 5, is passed over.
            if (SceneObject* dim = v->Find("Dim"))
                for (size_t c = 0; c < dim->childCount(); ++c)
                    if (auto* image = dim->GetChild(c)->GetComponent<engine::Image>())
                        holder->_imgDims.emplace_back(image);
        }
        holder->_gbjControlLock = engine::Ref<SceneObject>(holder->gameObject()->Find("ControlLock"));
    };
    bindTrack(panel._Main.Get());
    bindTrack(panel._Ego.Get());
    bindTrack(panel._Exhibition.Get());
    bindTrack(panel._Relic.Get());
    bindTrack(panel._Mine.Get());
    bindTrack(panel._Maze.Get());
}

void UIPanel_Tutorial::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Tutorial;
    _gbjControlLock = engine::Ref<SceneObject>(gameObject()->Find("ControlLock"));
    // Has to run before the loops below, since they reach the holders through the fields it fills.
    BindTutorialHolders(*this);
    _colorDim = kDim;
    // Main, ego, mine, maze, exhibition, relic, then the hints in field order.
    UICom_Tutorial_Holder* first[] = {_Main.Get(), _Ego.Get(),        _Mine.Get(),
                                      _Maze.Get(), _Exhibition.Get(), _Relic.Get()};
    for (UICom_Tutorial_Holder* h : first)
        if (h) h->Init(_colorDim, _controlDelay);
    // Holds the tracks as well, so starting at 6 avoids initialising them twice.
    const auto all = Holders();
    for (size_t i = 6; i < all.size(); ++i)
        if (all[i]) all[i]->Init(_colorDim, _controlDelay);
}

// Keeps one slot per entry of TUTORIAL_HOLDERS, null for an unbound holder, so indexes stay fixed
// and callers must check each pointer.
std::vector<UICom_Tutorial_Holder*> UIPanel_Tutorial::Holders() const {
    std::vector<UICom_Tutorial_Holder*> all;
#define TUTORIAL_LIST(Name, Field) all.push_back(_##Field.Get());
    TUTORIAL_HOLDERS(TUTORIAL_LIST)
#undef TUTORIAL_LIST
    return all;
}

bool UIPanel_Tutorial::Show() {
    // When the base refuses, the lock and the holders keep their state.
    if (!UIPanel_Base::Show()) return false;
    if (SceneObject* lock = _gbjControlLock.Get()) lock->SetActive(false);
    UICom_Tutorial_Holder* first[] = {_Main.Get(), _Ego.Get(),        _Mine.Get(),
                                      _Maze.Get(), _Exhibition.Get(), _Relic.Get()};
    // Clears whatever an earlier use left on. After Show no bound holder is active, so the wanted
    // one has to be switched on afterwards.
    for (UICom_Tutorial_Holder* h : first)
        if (h) h->gameObject()->SetActive(false);
    const auto all = Holders();
    for (size_t i = 6; i < all.size(); ++i)
        if (all[i]) all[i]->gameObject()->SetActive(false);
    return true;
}
