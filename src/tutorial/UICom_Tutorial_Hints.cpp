/*
 * Builds the hint pages from a layout table and runs the views on them. BuildHolder creates a
 * hidden page for each laid-out step and puts a view component on it; BindHolder later finds the
 * pages again by name and lists their views in step order. Show then wakes a page: the finger
 * views look for weapons to point at and restart their animation when the target changes, while
 * the mark pages pick their pointers from a number in the parameters. Object names are the link
 * between the layout and the views, so both sides have to use the same ones.
 */
#include "tutorial/UICom_Tutorial_Hints.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "state/GameData.h"
#include "tables/Table_Enums.h"
#include "tutorial/UICom_Tutorial_Holders.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"

namespace tween = engine::tween;
namespace tp = template_parts;
using engine::SceneObject;
using engine::Vec2;

namespace {

bool Dragging() {
    UIManager* ui = UIManager::Instance();
    auto* main = ui ? dynamic_cast<UIPanel_Main*>(ui->FindPanel(EUIPanelType::Main)) : nullptr;
    return main != nullptr && main->IsDragingInMerge();
}

// Accepts a missing object and leaves one alone that is already in the wanted state, so it can be
// called on every Update.
void SetShown(SceneObject* o, bool shown) {
    if (o != nullptr && o->activeSelf() != shown) o->SetActive(shown);
}

void Activate(SceneObject* o) {
    if (!o->activeSelf()) o->SetActive(true);
}

}  // namespace

// --- helpers

bool tutorial_hint::SlotHoldsEgo(const WeaponData& data, size_t slot) {
    // Slots count from 0. A slot out of range or without a weapon counts as holding no ego, and an
    // ego here is whatever is not of type Normal.
    if (slot >= data.pEquips().size()) return false;
    const auto& w = data.pEquips()[slot].pWeapon();
    return w && w->GetWeaponType() != Table_Enums::EWeaponType::Normal;
}

// The parameter has to hold exactly an int32_t: a size_t of 1, for example, fails the cast and
// gives 0. MarksOf treats that 0 like any choice it does not list.
int32_t tutorial_hint::ChoiceOf(const TutorialParams& parameters) {
    if (parameters.empty()) return 0;
    const auto* choice = std::any_cast<int32_t>(&parameters[0]);
    return choice ? *choice : 0;
}

// --- plain page

void UICom_Tutorial_HintPage::Show(const TutorialParams& parameters) {
    (void)parameters;
    Activate(gameObject());
}

// --- hint 1_4, step 0

void UICom_Tutorial_Mission_1_4_Step_00::Awake() {
    _gbjFinger = engine::Ref<SceneObject>(gameObject()->Find("Finger"));
}

void UICom_Tutorial_Mission_1_4_Step_00::Show(const TutorialParams& parameters) {
    (void)parameters;
    // A second Show on an open page changes nothing; otherwise the finger would vanish again and
    // its one-second wait start over.
    if (gameObject()->activeSelf()) return;
    gameObject()->SetActive(true);
    SetShown(_gbjFinger.Get(), false);
    StartRoutine(CoShowFinger(), {.name = "CoShowFinger"});
}

engine::Routine UICom_Tutorial_Mission_1_4_Step_00::CoShowFinger() {
    co_await engine::WaitForSecondsRealtime(1.0);
    SetShown(_gbjFinger.Get(), true);
}

// --- merge finger

MergePair UICom_Tutorial_MergeFinger::GetWeapons() const {
    return _weaponData ? FindMergePair(_weaponData->pWeapons()) : MergePair{};
}

void UICom_Tutorial_MergeFinger::Show(const TutorialParams& parameters) {
    (void)parameters;
    if (gameObject()->activeSelf()) return;
    gameObject()->SetActive(true);
    FollowBoard();
    FingerAlpha(0);
    // Forgetting the old pair makes CheckWeapon take even the same two weapons as new. Otherwise a
    // reopened page would find pair equal to _pair and never start the finger.
    _pair = {};
    _isDrag = false;
    CheckWeapon();
}

// Compares the board with the last call and restarts the finger only on a change. A drag takes
// three stages: the first call that sees it hides the finger and sets _isDrag, the first call
// after the release only clears the flag, and the call after that looks for a pair again.
void UICom_Tutorial_MergeFinger::CheckWeapon() {
    if (_isDrag) {
        if (!Dragging()) _isDrag = false;
        return;
    }
    if (Dragging()) {
        StopAllRoutines();
        // Emptied so that the same pair, still on the board after the drag, starts the finger
        // anew.
        _pair = {};
        // A tween runs on without the routine that started it, so stopping the routines is not
        // enough to halt a move.
        if (engine::RectTransform* rt = _rtFinger.Get()) tween::Kill(rt->gameObject());
        FingerAlpha(0);
        _isDrag = true;
        return;
    }
    MergePair pair = GetWeapons();
    if (!pair) {
        _pair = {};
        StopAllRoutines();
        return;
    }
    // Same pair as before: the running animation goes on undisturbed instead of starting over with
    // each call.
    if (pair == _pair) return;
    _pair = std::move(pair);
    StopAllRoutines();
    StartRoutine(CoUpdate_Finger_Enter(), {.name = "CoUpdate_Finger_Enter"});
}

void UICom_Tutorial_MergeFinger::Place(const std::shared_ptr<WeaponInfo>& weapon) {
    if (engine::RectTransform* rt = _rtFinger.Get()) rt->SetAnchoredPosition(GetFingerPos(weapon.get()));
}

engine::Routine UICom_Tutorial_MergeFinger::CoUpdate_Finger_Enter() {
    if (!_pair) co_return;
    FingerAlpha(0);
    co_await engine::WaitForSecondsRealtime(1.0);
    // Read again after the wait, because everything below works on the pair as it is now.
    if (!_pair) co_return;
    Place(_pair.weapon_1);
    SetPose(false);
    if (engine::Image* finger = _imgFinger.Get())
        tween::Fade(finger, 1.0f, 0.5f).SetDelay(0.5f).SetUpdate(true);
    co_await engine::WaitForSecondsRealtime(0.5);
    if (_pair) StartRoutine(CoUpdate_FingerAnim(), {.name = "CoUpdate_FingerAnim"});
}

engine::Routine UICom_Tutorial_MergeFinger::CoUpdate_FingerAnim() {
    if (!_pair) co_return;
    if (engine::RectTransform* rt = _rtFinger.Get()) tween::Kill(rt->gameObject());
    Place(_pair.weapon_1);
    SetPose(false);
    co_await engine::WaitForSecondsRealtime(0.3);
    // One round takes 1.9 seconds: 0.3 at the first weapon, 0.3 in the other pose, 1.0 for the
    // move and 0.3 after it. There is no end of its own; an empty pair or StopAllRoutines ends it.
    // Positions are asked for anew in each round, so a weapon that has moved is followed.
    while (true) {
        if (!_pair) co_return;
        Place(_pair.weapon_1);
        SetPose(false);
        co_await engine::WaitForSecondsRealtime(0.3);
        SetPose(true);
        co_await engine::WaitForSecondsRealtime(0.3);
        if (engine::RectTransform* rt = _rtFinger.Get())
            tween::AnchorPos(rt, GetFingerPos(_pair.weapon_2.get()), 0.7f)
                .SetEase(tween::Ease::OutCubic)
                .SetUpdate(true);
        // The move lasts 0.7 of this second, so the finger rests on the second weapon for 0.3
        // before its pose changes.
        co_await engine::WaitForSecondsRealtime(1.0);
        SetPose(false);
        co_await engine::WaitForSecondsRealtime(0.3);
    }
}

// --- equip finger

std::shared_ptr<WeaponInfo_Ego> UICom_Tutorial_EquipFinger::GetWeapon() const {
    // Takes the first weapon in list order that is not Normal. The search stops there even if the
    // cast fails, and the result is then null, as it is for a board without egos.
    if (_weaponData == nullptr) return nullptr;
    for (const auto& w : _weaponData->pWeapons())
        if (w && w->GetWeaponType() != Table_Enums::EWeaponType::Normal)
            return std::dynamic_pointer_cast<WeaponInfo_Ego>(w);
    return nullptr;
}

// Has no early return for an open page, unlike the merge finger: with _weapon reset, each Show
// plays the entry from the start.
void UICom_Tutorial_EquipFinger::Show(const TutorialParams& parameters) {
    (void)parameters;
    gameObject()->SetActive(true);
    FollowBoard();
    FingerAlpha(0);
    _weapon.reset();
    CheckWeapon();
}

void UICom_Tutorial_EquipFinger::CheckWeapon() {
    std::shared_ptr<WeaponInfo> weapon = GetWeapon();
    // The test for null matters: with no weapon now and none before, the two would be equal too,
    // but that case has to go on and stop the routines.
    if (weapon && weapon == _weapon) return;
    StopAllRoutines();
    _weapon = std::move(weapon);
    if (!_weapon) return;
    // The entry starts from a transparent finger, whatever fade was running.
    FingerAlpha(0);
    // The qualified name calls the base class's entry directly, whatever a derived class may
    // override.
    StartRoutine(UICom_Tutorial_Main_FingerView::CoUpdate_Finger_Enter(), {.name = "CoUpdate_Finger_Enter"});
}

// --- hint 2_3, step 0

void UICom_Tutorial_Mission_2_3_Step_00::Awake() {
    _gbjFinger_1 = engine::Ref<SceneObject>(gameObject()->Find("Finger_1"));
    _gbjFinger_2 = engine::Ref<SceneObject>(gameObject()->Find("Finger_2"));
    // Update uses this pointer without a check, so Awake has to run before the first Show.
    _weaponData = &GameData::Instance().pWeaponData();
}

void UICom_Tutorial_Mission_2_3_Step_00::Show(const TutorialParams& parameters) {
    (void)parameters;
    Activate(gameObject());
    SetShown(_gbjFinger_1.Get(), false);
    SetShown(_gbjFinger_2.Get(), false);
    // Called at once so the right finger is up with the page and not an update later.
    Update();
}

void UICom_Tutorial_Mission_2_3_Step_00::Update() {
    // The first slot wins. Egos in both slots show Finger_1, an ego in the second slot alone shows
    // Finger_2, and none shows neither.
    const bool first = tutorial_hint::SlotHoldsEgo(*_weaponData, 0);
    SetShown(_gbjFinger_1.Get(), first);
    SetShown(_gbjFinger_2.Get(), !first && tutorial_hint::SlotHoldsEgo(*_weaponData, 1));
}

// --- the marks of the reinforce hint

void UICom_Tutorial_MarkMotion::OnEnable() {
    // Plays once from its first showing on, as laid out; only a restart starts it over.
    if (_playing) return;
    // The resting place is read once, before any tween has moved the mark. Read in mid-bob, say 7
    // up, it would become the new base and the mark would climb to 19 instead of 12.
    if (auto* rt = engine::RectTransform::Of(gameObject())) _home = rt->anchoredPosition();
    _playing = true;
    Play();
}

void UICom_Tutorial_MarkMotion::Restart() {
    ++_restarts;
    Play();
}

// Order matters: the old endless tween is killed first, or two would pull at the same object, and
// the mark goes home before the new one takes its start from there. The bob goes 12 up in half a
// second and back in the next, without end.
void UICom_Tutorial_MarkMotion::Play() {
    auto* rt = engine::RectTransform::Of(gameObject());
    if (rt == nullptr) return;
    tween::Kill(gameObject());
    rt->SetAnchoredPosition(_home);
    tween::AnchorPosY(rt, _home.y + 12, 0.5f)
        .SetEase(tween::Ease::InOutSine)
        .SetLoops(-1, tween::LoopType::Yoyo)
        .SetUpdate(true);
}

void UICom_Tutorial_HintMarks::Awake() {
    _gbjFinger_1 = engine::Ref<SceneObject>(gameObject()->Find("Finger_1"));
    _gbjFinger_2 = engine::Ref<SceneObject>(gameObject()->Find("Finger_2"));
    // The page of hint 2_8, step 3, has two marks, so this stays null there and Show passes over
    // it.
    _gbjFinger_3 = engine::Ref<SceneObject>(gameObject()->Find("Finger_3"));
}

void UICom_Tutorial_HintMarks::Show(const TutorialParams& parameters) {
    Activate(gameObject());
    const int32_t choice = tutorial_hint::ChoiceOf(parameters);
    const std::array<bool, 3> shown = MarksOf(choice);
    SceneObject* marks[] = {_gbjFinger_1.Get(), _gbjFinger_2.Get(), _gbjFinger_3.Get()};
    for (size_t i = 0; i < 3; ++i) {
        SceneObject* mark = marks[i];
        // Marks already in the right state are skipped, so showing the same choice again neither
        // interrupts their bobbing nor calls OnNewlyShown.
        if (mark == nullptr || mark->activeSelf() == shown[i]) continue;
        mark->SetActive(shown[i]);
        if (shown[i]) OnNewlyShown(mark, choice);
    }
}

std::array<bool, 3> UICom_Tutorial_Mission_2_8_Step_01::MarksOf(int32_t choice) const {
    if (choice == 1) return {true, false, false};
    if (choice == 2) return {true, true, false};
    // Any other choice, 0 included, lands on the third mark, captioned kNeedSpare.
    return {false, false, true};
}

// OnEnable leaves a mark's motion alone after its first showing, so it is started over here. Going
// from choice 1 to 2 restarts just the second mark, as the first was up already; coming from the
// third mark, both restart together. The motion sits on a child of the mark, hence the search
// below it.
void UICom_Tutorial_Mission_2_8_Step_01::OnNewlyShown(SceneObject* mark, int32_t choice) {
    if (choice != 2) return;
    if (auto* motion = mark->GetComponentInChildren<UICom_Tutorial_MarkMotion>()) motion->Restart();
}

std::array<bool, 3> UICom_Tutorial_Mission_2_8_Step_02::MarksOf(int32_t choice) const {
    if (choice == 1) return {true, false, false};
    if (choice == 2) return {false, true, false};
    return {false, false, true};
}

std::array<bool, 3> UICom_Tutorial_Mission_2_8_Step_03::MarksOf(int32_t choice) const {
    if (choice == 1) return {true, false, false};
    return {false, true, false};
}

// --- layout

namespace {

// Texts of the hint pages.
enum Text : int32_t {
    // These keys go to UICom_TextSupporter. The fixed underlying type makes 0 a valid Text
    // although no name stands for it, and Text{} is used for no caption.
    kLabOpen = 99109481,
    kLabRaise = 99109482,
    kMakeSpeed = 99109483,
    kMakePair = 99109484,
    kMerge = 99109475,
    kSlotOpen = 99109485,
    kSlotPrice = 99109486,
    kAutoMerge = 99109487,
    kMakeEgo = 99109488,
    kEquipEgo = 99109489,
    kSkill = 99109490,
    kEquipFirstTwo = 99109491,
    kSpeedUp = 99109492,
    kWeaponList = 99109493,
    kGoldLevel = 99109494,
    kDetail = 99109495,
    kThreeEgos = 99109496,
    kTapEquipped = 99109497,
    kChooseWeapon = 99109498,
    kNeedSpare = 99109499,
    kTapReinforce = 99109500,
    kUnlockMaterial = 99109501,
    kSelectMaterial = 99109502,
    kEquippedOnly = 99109503,
    kReinforceButton = 99109504,
    kMineMap = 99109611,
    kMineButton = 99109612,
    kMineRun = 99109613,
    kMazeMap = 99109614,
    kMazeButton = 99109615,
    kMazeChoose = 99109616,
    kMazeReward = 99109617,
    kMazeEnter = 99109618,
    kRelicMenu = 99109619,
    kRebirthButton = 99109620,
    kRebirthChoose = 99109621,
    kSoulLevel = 99109622,
    kSoulPassive = 99109623,
    kExhibitionMap = 99109624,
    kExhibitionTake = 99109625,
};

// Absent: a step with no page of its own.
enum class Kind { Absent, Page, FingerMark, MergeFinger, EquipFinger, SkillMarks, Marks };

struct Mark {
    Text text;  // 0: a pointer without a caption
    Vec2 pos;
};

// A page's place in its holder's list is its step number, which is why Absent entries exist. The
// kind decides which objects are built; the view is chosen separately in AddViewOf, so a change to
// one usually needs the other.
struct PageLayout {
    Kind kind;
    Text text;
    std::vector<Mark> marks;
};

constexpr engine::Color kBox{0.08f, 0.08f, 0.12f, 0.92f};
constexpr engine::Color kPointer{1, 0.85f, 0.25f, 1};

SceneObject* Stretched(SceneObject* parent, const std::string& name) {
    auto* rt = tp::Rect(parent, name, {0, 0});
    tp::Stretch(rt);
    return rt->gameObject();
}

void Caption(SceneObject* parent, const char* name, Text key, Vec2 pos) {
    auto* box = tp::Picture(parent, name, kBox, {560, 86}, pos);
    // Neither box nor text catches taps, so the screen beneath a caption stays usable.
    box->SetRaycastTarget(false);
    auto* text = tp::Label(box->gameObject(), "Text", {530, 76}, {0, 0}, 24);
    text->SetColor({1, 1, 1, 1});
    text->SetRaycastTarget(false);
    text->gameObject()->AddComponent<UICom_TextSupporter>(key);
}

void Pointer(SceneObject* parent, const char* name, Vec2 pos) {
    tp::Picture(parent, name, kPointer, {36, 36}, pos)->SetRaycastTarget(false);
}

// A mark: a pointer that bobs, and its caption beside it where it has one.
void MarkAt(SceneObject* page, const char* name, const Mark& m) {
    auto* mark = tp::Rect(page, name, {0, 0}, m.pos);
    // The bobbing happens on this child, so the caption, which hangs on the mark itself, stands
    // still.
    auto* motion = tp::Rect(mark->gameObject(), "Motion", {36, 36});
    Pointer(motion->gameObject(), "Pointer", {0, 0});
    motion->gameObject()->AddComponent<UICom_Tutorial_MarkMotion>();
    // The caption stands over the mark, centred on the screen.
    if (m.text != 0) Caption(mark->gameObject(), "Caption", m.text, {-m.pos.x, 70});
    mark->gameObject()->SetActive(false);
}

void Finger(SceneObject* page) {
    auto* area = tp::Rect(page, "FingerArea", {0, 0});
    // Both anchors sit in the middle and the area has no size, so positions inside it count from
    // the centre.
    area->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    tp::Rect(area->gameObject(), "Target", {90, 90}, {-250, 480});
    auto* finger = tp::Picture(area->gameObject(), "Finger", {1, 1, 1, 1}, {70, 90});
    finger->SetRaycastTarget(false);
    // Positions apply to the pivot, not the picture's middle: on 70 by 90 that is the point 21
    // from the left edge and 9 below the top.
    finger->rectTransform()->SetPivot({0.3f, 0.9f});
}

template <class V>
void AddView(SceneObject* page) {
    page->AddComponent<V>();
}

// The components of the pages, by holder and step.
void AddViewOf(std::string_view holder, int32_t step, SceneObject* page) {
    // The first match returns, so a page gets exactly one view. Holders tested without a step have
    // a single page in the table; giving them a second would put the same view on it.
    if (holder == "Mission_1_4" && step == 0) return AddView<UICom_Tutorial_Mission_1_4_Step_00>(page);
    if (holder == "Mission_1_4" && step == 1) return AddView<UICom_Tutorial_Mission_1_4_Step_01>(page);
    if (holder == "Mission_2_1") return AddView<UICom_Tutorial_Mission_2_1_Step_00>(page);
    if (holder == "Mission_2_2") return AddView<UICom_Tutorial_Mission_2_2_Step_00>(page);
    if (holder == "Mission_2_3" && step == 0) return AddView<UICom_Tutorial_Mission_2_3_Step_00>(page);
    if (holder == "Mission_2_3" && step == 1) return AddView<UICom_Tutorial_Mission_2_3_Step_01>(page);
    if (holder == "Mission_2_7") return AddView<UICom_Tutorial_Mission_2_7_Step_00>(page);
    if (holder == "Mission_2_8" && step == 1) return AddView<UICom_Tutorial_Mission_2_8_Step_01>(page);
    if (holder == "Mission_2_8" && step == 2) return AddView<UICom_Tutorial_Mission_2_8_Step_02>(page);
    if (holder == "Mission_2_8" && step == 3) return AddView<UICom_Tutorial_Mission_2_8_Step_03>(page);
    AddView<UICom_Tutorial_HintPage>(page);
}

// Captions stand above the merge board; marks point at the bottom menu, the screens' lists
// and buttons.
const std::vector<PageLayout>* LayoutOf(std::string_view holder) {
    // Built on the first call and kept until the program ends, so the pointers handed out stay
    // valid. Holders are found by name and may stand in any order, but the order of pages inside
    // one is fixed: moving a page changes its step.
    static const std::vector<std::pair<std::string_view, std::vector<PageLayout>>> layouts = {
        {"Mission_1_2", {{Kind::Page, kLabOpen, {{Text{}, {120, -560}}}}, {Kind::Page, kLabRaise, {}}}},
        {"Mission_1_3", {{Kind::Page, kMakeSpeed, {{Text{}, {230, -250}}}}}},
        {"Mission_1_4", {{Kind::FingerMark, kMakePair, {}}, {Kind::MergeFinger, kMerge, {}}}},
        {"Mission_1_5", {{Kind::Page, kSlotOpen, {{Text{}, {0, -420}}}}, {Kind::Page, kSlotPrice, {}}}},
        {"Mission_1_8", {{Kind::Page, kAutoMerge, {{Text{}, {-230, -250}}}}}},
        {"Mission_2_1", {{Kind::MergeFinger, kMakeEgo, {}}}},
        {"Mission_2_2", {{Kind::EquipFinger, kEquipEgo, {}}}},
        {"Mission_2_3", {{Kind::SkillMarks, kSkill, {}}, {Kind::EquipFinger, kEquipFirstTwo, {}}}},
        {"Mission_2_4", {{Kind::Page, kSpeedUp, {{Text{}, {300, 380}}}}}},
        {"Mission_2_5", {{Kind::Page, kWeaponList, {{Text{}, {-120, -560}}}}, {Kind::Page, kGoldLevel, {}}}},
        {"Mission_2_6", {{Kind::Page, kWeaponList, {{Text{}, {-120, -560}}}}, {Kind::Page, kDetail, {}}}},
        {"Mission_2_7", {{Kind::MergeFinger, kThreeEgos, {}}}},
        {"Mission_2_8",
         {{Kind::Page, kWeaponList, {{Text{}, {-120, -560}}}},
          {Kind::Marks,
           Text{},
           {{kTapEquipped, {-200, 240}}, {kChooseWeapon, {0, 60}}, {kNeedSpare, {0, -150}}}},
          {Kind::Marks,
           Text{},
           {{kTapReinforce, {180, -420}}, {kUnlockMaterial, {-180, 200}}, {kNeedSpare, {0, -150}}}},
          {Kind::Marks, Text{}, {{kSelectMaterial, {0, -100}}, {kEquippedOnly, {0, 150}}}},
          {Kind::Page, kReinforceButton, {{Text{}, {150, -470}}}}}},
        {"Mission_4_3",
         {{Kind::Page, kMazeMap, {{Text{}, {60, -540}}}},
          {Kind::Page, kMazeButton, {}},
          {Kind::Page, kMazeChoose, {{Text{}, {0, 90}}}},
          {Kind::Page, kMazeReward, {{Text{}, {0, 60}}}},
          {Kind::Page, kMazeEnter, {}}}},
        {"Mission_3_1",
         {{Kind::Page, kRebirthButton, {{Text{}, {250, 460}}}},
          {Kind::Page, kRebirthChoose, {{Text{}, {-140, -180}}}}}},
        {"Mission_3_2",
         {{Kind::Page, kWeaponList, {{Text{}, {-120, -560}}}},
          {Kind::Page, kDetail, {}},
          {Kind::Page, kSoulLevel, {{Text{}, {-40, 50}}}}}},
        {"Mission_3_3",
         {{Kind::Page, kWeaponList, {{Text{}, {-120, -560}}}},
          {Kind::Page, kDetail, {}},
          {Kind::Page, kSoulPassive, {{Text{}, {0, -130}}}}}},
        // Step 1 is the world map's own cursor on the first exhibition.
        {"Mission_4_1",
         {{Kind::Page, kExhibitionMap, {{Text{}, {60, -540}}}},
          {Kind::Absent, Text{}, {}},
          {Kind::Page, kExhibitionTake, {}}}},
        {"Mission_4_4", {{Kind::Page, kRelicMenu, {{Text{}, {-60, -540}}}}}},
        {"Mission_4_2",
         {{Kind::Page, kMineMap, {{Text{}, {60, -540}}}},
          {Kind::Page, kMineButton, {}},
          {Kind::Page, kMineRun, {}}}},
    };
    for (const auto& [name, pages] : layouts)
        if (name == holder) return &pages;
    return nullptr;
}

}  // namespace

void tutorial_hint::BuildHolder(SceneObject* holder, const char* name) {
    const std::vector<PageLayout>* pages = LayoutOf(name);
    if (pages == nullptr) return;
    for (size_t step = 0; step < pages->size(); ++step) {
        const PageLayout& layout = (*pages)[step];
        // No object is made, but the count goes on: Mission_4_1 gets Step_00 and Step_02, and
        // BindHolder finds nothing for step 1.
        if (layout.kind == Kind::Absent) continue;
        char pageName[16];
        // BindHolder searches with the same format, so the two have to change together.
        std::snprintf(pageName, sizeof pageName, "Step_%02d", static_cast<int>(step));
        SceneObject* page = Stretched(holder, pageName);
        if (layout.text != 0) Caption(page, "Caption", layout.text, {0, 330});
        switch (layout.kind) {
            case Kind::FingerMark:
                Pointer(page, "Finger", {0, -60});
                break;
            case Kind::MergeFinger:
            case Kind::EquipFinger:
                Finger(page);
                break;
            case Kind::SkillMarks:
                Pointer(page, "Finger_1", {-250, -330});
                Pointer(page, "Finger_2", {-130, -330});
                break;
            case Kind::Absent:
            case Kind::Page:
            case Kind::Marks:
                break;
        }
        for (size_t m = 0; m < layout.marks.size(); ++m) {
            // Numbered from 1, as the first mark of a Marks page has to be the Finger_1 that
            // UICom_Tutorial_HintMarks looks up in Awake.
            const std::string markName =
                (layout.kind == Kind::Marks ? "Finger_" : "Mark_") + std::to_string(m + 1);
            MarkAt(page, markName.c_str(), layout.marks[m]);
            // MarkAt leaves its mark hidden. On a Marks page Show chooses among them; elsewhere
            // nothing would turn them on later, so it happens here.
            if (layout.kind != Kind::Marks) page->Find(markName)->SetActive(true);
        }
        // Added after the children, so that an Awake run on the spot finds the fingers by name.
        AddViewOf(name, static_cast<int32_t>(step), page);
        // Pages have to start hidden: several views return at once from Show when their page is
        // active and would never start their finger.
        page->SetActive(false);
    }
}

// Gaps in the middle stay and empty places at the end go: Mission_4_1 ends up with three entries,
// the second null, and a holder without pages with none.
void tutorial_hint::BindHolder(UICom_Tutorial_HintHolder& holder) {
    holder._steps.clear();
    // Steps 0 to 4 cover the longest lists in the table, five pages each. A sixth page would be
    // built but not bound until this limit is raised.
    for (int32_t i = 0; i <= 4; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Step_%02d", i);
        SceneObject* v = holder.gameObject()->Find(name);
        // A step without a page keeps its place, empty.
        holder._steps.emplace_back(v ? v->GetComponent<UICom_Tutorial_StepView>() : nullptr);
    }
    while (!holder._steps.empty() && !holder._steps.back()) holder._steps.pop_back();
}
