/*
 * Builds the world map screen and runs it: a scrolled route of stage spots with markers on it,
 * drifting clouds, and a row of five mode entries. The templates are registered during static
 * initialisation, and Awake then finds the built children by name or component and binds their
 * clicks. Show starts the listeners, clouds and mark animation and draws everything through
 * Refresh; Update then polls the game data and runs the cloud timers until Hide undoes the setup.
 * The arrays of entry buttons, locks and rewards share one index with the lock keys. Most mode
 * buttons ask the server for data first and open their panel from the answer.
 */
#include "stage/UIPanel_WorldMap.h"

#include <algorithm>
#include <string>

#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "core/BigIntegerUtils.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/frame/Time.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "modes/infinity/InfinityData.h"
#include "modes/maze/MazeData.h"
#include "modes/mine/MineData.h"
#include "net/WebClient.h"
#include "progression/ExhibitionData.h"
#include "progression/UICom_WorldMap_Exhibition.h"
#include "progression/exhibitions/UIPanel_Exhibition.h"
#include "pvp/PVPData.h"
#include "stage/UICom_WorldMap_AccumReward.h"
#include "stage/UICom_WorldMap_Cloud.h"
#include "stage/UICom_WorldMap_Spot.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_116_contents_weapon.h"
#include "tables/_135_contents_lock.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponInfo.h"

using engine::SceneObject;
using engine::Vec2;
using ObserverSystem::EType;

namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

// Seconds until a new cloud drifts in: the first pair bounds the wait after Show, the second pair
// each later wait. The two cloud kinds draw their times separately.
constexpr float kCloudFirstMin = 10.0f, kCloudFirstMax = 20.0f;
constexpr float kCloudNextMin = 10.0f, kCloudNextMax = 60.0f;
constexpr int32_t kCloudCountMin = 3, kCloudCountMax = 5;  // inclusive
constexpr int32_t kCloudPool = 3;
constexpr double kPulseEverySeconds = 3.0;
constexpr float kPulseScale = 1.3f;
constexpr float kPulseSeconds = 0.25f;
constexpr float kScrollSeconds = 0.5f;

// Show registers the panel for these types, and each has its own case in OnEvent. A type added
// here without a case would fall through to the default and do nothing.
constexpr std::array<EType, 4> kHeard = {EType::OnUnlockContents, EType::OnStartStage,
                                         EType::OnTakeMineRankingReward, EType::OnTakeExhibitionWeapon};
// Show sets the alpha of these panels to 0 and Hide sets it back to 1. Both walk this one list, so
// no panel can be dimmed without being restored.
constexpr std::array<EUIPanelType, 4> kHiddenBelow = {
    EUIPanelType::Main, EUIPanelType::HUD, EUIPanelType::Formation, EUIPanelType::DropItemCollector};

// ---- template: the route runs up a content as wide as the screen; the content hangs
// from the scroll view's bottom-left corner, so MoveScroll's offset centres a marker.

struct SpotPlace {
    // Copied into the spot component by Template. The route is interpolated between neighbouring
    // stages, so stage and position have to belong to the same place.
    int32_t stage;
    Vec2 pos;
};
// Positions count from the content's bottom-left corner, with the lowest stage at the bottom. The
// last spot at y 2320 stays below the content height of 2500.
constexpr SpotPlace kSpots[] = {{1, {300, 160}},    {10, {420, 400}},  {20, {300, 640}},   {30, {420, 880}},
                                {50, {300, 1120}},  {70, {420, 1360}}, {100, {300, 1600}}, {130, {420, 1840}},
                                {160, {300, 2080}}, {200, {420, 2320}}};
constexpr float kContentHeight = 2500;
constexpr Vec2 kExhibitionPlaces[] = {{560, 1120}, {160, 1600}, {560, 2080}};

// The position in this array is the entry's index everywhere: the click bindings in Awake,
// _gbjBtns and the lock arrays, and kLockKeys. Each name also forms child names such as "BtnMine"
// and "BtnLock_Mine", so reordering this list alone would pair a button with another mode's
// handler.
constexpr const char* kEntryNames[5] = {"Maze", "Mine", "Exhibition", "PVP", "Infinity"};
// Indexed by job number minus one. The name appears twice in an icon path, as the folder and as
// the start of the file name.
constexpr const char* kJobFolders[5] = {"Squire", "Knight", "Wizard", "Cleric", "Tank"};
// Icon templates are numbered 1 to 6, while a weapon's hero colour has 1 added before the lookup,
// so colours 0 to 5 have an icon.
constexpr int32_t kHeroColors = 6;

// With both anchors on the parent's corner and the pivot in the middle, anchoredPosition is the
// distance from that corner to the marker's centre. PlaceSimbol copies positions from spots to
// markers and MoveScroll computes with them, so they all need this same setup.
void AnchorBottomLeft(engine::RectTransform* rt) {
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0.5f, 0.5f});
}

SceneObject* Button(SceneObject* parent, const std::string& name, engine::Color color, Vec2 size, Vec2 pos) {
    return tp::AddButton(tp::Picture(parent, name, color, size, pos))->gameObject();
}

// The mark takes no raycasts, so a press on it is left to the button it sits on.
SceneObject* Mark(SceneObject* parent, const std::string& name, Vec2 pos) {
    auto* mark = tp::Picture(parent, name, {1, 0.25f, 0.2f, 1}, {26, 26}, pos);
    mark->SetRaycastTarget(false);
    return mark->gameObject();
}

// The child names given here are the contract with Awake, which looks them up as strings; a rename
// has to be made in both places. The panel component is added last, so the children exist however
// early its Awake runs.
void Template(SceneObject& root) {
    auto* scroll = tp::Rect(&root, "ScrollView", {0, 0});
    tp::Stretch(scroll);
    tp::Picture(scroll->gameObject(), "Back", {0.25f, 0.45f, 0.3f, 1}, {0, 0});
    tp::Stretch(engine::RectTransform::Of(scroll->gameObject()->Find("Back")));
    auto* content = tp::Rect(scroll->gameObject(), "Content", {720, kContentHeight});
    // Anchors and pivot all sit in the bottom-left corner, so the content's anchoredPosition is
    // simply how far its own corner is moved from the view's corner.
    content->SetAnchorMin({0, 0});
    content->SetAnchorMax({0, 0});
    content->SetPivot({0, 0});
    auto* scrollRect = scroll->gameObject()->AddComponent<engine::ScrollRect>();
    scrollRect->SetContent(content);
    scrollRect->SetHorizontal(false);
    scrollRect->SetVertical(true);
    // MoveScroll may push the content past its own edge. For the first spot at y 160 in a view
    // 1280 high it asks for 640 - 160 = 480, which leaves the content's lower edge 480 above the
    // view's, and a restricted movement type would fight that.
    scrollRect->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);

    SceneObject* map = content->gameObject();
    for (size_t i = 0; i < std::size(kSpots); ++i) {
        auto* spot =
            tp::Picture(map, "Spot_" + std::to_string(i), {0.5f, 0.4f, 0.3f, 1}, {44, 44}, kSpots[i].pos);
        spot->SetRaycastTarget(false);
        AnchorBottomLeft(spot->rectTransform());
        tp::Picture(spot->gameObject(), "Icon", {1, 0.85f, 0.2f, 1}, {30, 30})->SetRaycastTarget(false);
        spot->gameObject()->AddComponent<UICom_WorldMap_Spot>()->_stage = kSpots[i].stage;
    }
    for (size_t i = 0; i < std::size(kExhibitionPlaces); ++i) {
        auto* marker = tp::AddButton(tp::Picture(map, "Exhibition_" + std::to_string(i),
                                                 {"Atlas/UI", "WorldMap_Icon_Exhibition"}, {90, 90},
                                                 kExhibitionPlaces[i]));
        AnchorBottomLeft(marker->rectTransform());
        // The lock carries no stage text: the route does not clip, and a text on a marker far
        // up the route would run off the screen; the condition look shows the stage.
        tp::Picture(marker->gameObject(), "Lock", {0.2f, 0.2f, 0.2f, 0.8f}, {90, 90})
            ->SetRaycastTarget(false);
        auto* condition =
            tp::Picture(marker->gameObject(), "Condition", {0.1f, 0.1f, 0.15f, 0.9f}, {130, 30}, {0, -62});
        condition->SetRaycastTarget(false);
        tp::Label(condition->gameObject(), "Text", {130, 30}, {}, 20)->SetRaycastTarget(false);
        Mark(marker->gameObject(), "New", {36, 36});
        // Markers are numbered from 1, which keeps 0 free for the full list in OpenExhibition.
        marker->gameObject()->AddComponent<UICom_WorldMap_Exhibition>(static_cast<int32_t>(i) + 1);
    }
    auto* best = tp::Picture(map, "BestSimbol", {0.9f, 0.3f, 0.3f, 1}, {120, 44});
    best->SetRaycastTarget(false);
    // Anchored like the spots, so a position worked out from spots can be assigned to this marker
    // unchanged.
    AnchorBottomLeft(best->rectTransform());
    tp::Label(best->gameObject(), "Text", {120, 44}, {}, 20)->SetRaycastTarget(false);
    auto* current = tp::Picture(map, "CurrentSimbol", {0.2f, 0.5f, 0.9f, 1}, {120, 44});
    current->SetRaycastTarget(false);
    AnchorBottomLeft(current->rectTransform());
    // The label is raised by 30 because the party's icons are placed on this same marker, at
    // heights from 10 down to -30.
    tp::Label(current->gameObject(), "Text", {120, 44}, {0, 30}, 20)->SetRaycastTarget(false);

    // The clouds drift over the whole screen, outside the scrolled content.
    auto* clouds = tp::Rect(&root, "Clouds", {720, 1280});
    // Each pair marks two opposite corners of the area in which one cloud kind appears. Kind 0
    // covers y 240 to 560 and kind 1 covers y -400 to -80, both across the full width of 720.
    for (auto [name, pos] : {std::pair{"CloudArea_1_LeftTop", Vec2{-360, 560}},
                             std::pair{"CloudArea_1_RightBottom", Vec2{360, 240}},
                             std::pair{"CloudArea_2_LeftTop", Vec2{-360, -80}},
                             std::pair{"CloudArea_2_RightBottom", Vec2{360, -400}}}) {
        const Vec2 at = pos;
        tp::Rect(&root, name, {2, 2}, at);
    }
    (void)clouds;

    tp::Label(&root, "TextBest", {300, 40}, {-180, 600}, 26);
    tp::Label(&root, "TextAccum", {300, 40}, {-180, 560}, 26);
    // Left of the close button.
    tp::Label(&root, "TextMazeTicket", {260, 30}, {130, 600}, 22);
    tp::Label(&root, "TextMazePoint", {260, 30}, {130, 570}, 22);
    tp::Label(&root, "TextMineTicket", {260, 30}, {130, 540}, 22);
    tp::Label(&root, "TextMineDayDamage", {260, 30}, {130, 510}, 22);

    // The entries: the mode's button, its lock and its unlock reward on one place each, in a
    // row above the anvil's place and the advert strip over the bottom menu.
    for (int32_t i = 0; i < 5; ++i) {
        // Centres fall at x -288, -144, 0, 144 and 288. Buttons 120 wide leave gaps of 24, and the
        // outermost edge at 348 stays inside the half width of 360.
        const Vec2 at{-288.0f + 144.0f * static_cast<float>(i), -360};
        const std::string name = kEntryNames[i];
        const std::string icon = "WorldMap_Icon_" + name;
        tp::AddButton(tp::Picture(&root, "Btn" + name, {"Atlas/UI", icon}, {120, 120}, at));
        // Locked: the mode's icon, dimmed, under the lock.
        auto* lock = Button(&root, "BtnLock_" + name, {0.35f, 0.35f, 0.35f, 1}, {120, 120}, at);
        // The icon and the lock on top of it take no raycasts, so a press anywhere on the square
        // reaches the lock button that explains the condition.
        auto* dimmed = tp::Picture(lock, "Icon", {"Atlas/UI", icon}, {90, 90});
        dimmed->SetColor({0.55f, 0.55f, 0.55f, 1});
        dimmed->SetRaycastTarget(false);
        tp::Picture(lock, "Lock", {"Atlas/UI", "Menu_Icon_Lock"}, {40, 40}, {34, -34})
            ->SetRaycastTarget(false);
        Button(&root, "LockReward_" + name, {0.95f, 0.75f, 0.2f, 1}, {120, 120}, at);
    }
    Mark(root.Find("BtnExhibition"), "New", {48, 48});
    Mark(root.Find("BtnMine"), "New", {48, 48});

    // Covers the whole screen, but neither image takes raycasts, so the buttons beneath it can
    // still be pressed while the guide is showing.
    auto* cursor = tp::Rect(&root, "FirstExhibitionCursor", {720, 1280});
    tp::Picture(cursor->gameObject(), "Dim", {0, 0, 0, 0.6f}, {720, 1280})->SetRaycastTarget(false);
    tp::Picture(cursor->gameObject(), "Hand", {1, 1, 1, 1}, {60, 60}, {200, 0})->SetRaycastTarget(false);

    // The widget comes from its own template and is placed only if that could be instantiated.
    // Awake looks for it by component, so its object name does not matter.
    if (SceneObject* widget =
            engine::resources::Instantiate(UICom_WorldMap_AccumReward::kTemplatePath, &root))
        engine::RectTransform::Of(widget)->SetAnchoredPosition({-130, 380});
    tp::AddButton(tp::Picture(&root, "BtnClose", {"Atlas/UI", "Btn_Close"}, {80, 80}, {310, 590}));
    root.AddComponent<UIPanel_WorldMap>();
}

void CloudTemplate(SceneObject& root, engine::Color color, Vec2 size) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta(size);
    root.AddComponent<engine::Image>()->SetColor(color);
    root.GetComponent<engine::Image>()->SetRaycastTarget(false);
    root.AddComponent<UICom_WorldMap_Cloud>();
}

// One small figure per job and hero colour, tinted by the colour.
void HeroIconTemplate(SceneObject& root, int32_t job, int32_t color) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({22, 28});
    auto* image = root.AddComponent<engine::Image>();
    // Job counts from 0 and colour from 1 here: job 0 with colour 1 gives red 0.42, green 0.2 and
    // blue 0.8.
    image->SetColor({0.3f + 0.12f * static_cast<float>(color), 0.2f + 0.15f * static_cast<float>(job),
                     0.9f - 0.1f * static_cast<float>(color), 1});
    image->SetRaycastTarget(false);
}

// Registers every template this panel spawns. It returns a value only so that a constant can be
// initialised with it.
bool RegisterAll() {
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::WorldMap), Template);
    // Indexed by cloud kind; the two variants of a kind share a size and differ in brightness,
    // 0.85 and 0.95.
    const Vec2 sizes[2] = {{160, 70}, {110, 50}};
    for (int32_t kind = 0; kind < 2; ++kind)
        for (int32_t v = 0; v < 2; ++v) {
            const float shade = 0.85f + 0.1f * static_cast<float>(v);
            const Vec2 size = sizes[kind];
            // Captured by value, because the template runs long after these loop variables are
            // gone.
            engine::resources::RegisterTemplate(UIPanel_WorldMap::kCloudTemplates[kind][v],
                                                [shade, size](SceneObject& r) {
                                                    CloudTemplate(r, {shade, shade, shade, 0.8f}, size);
                                                });
        }
    for (int32_t job = 0; job < 5; ++job)
        for (int32_t color = 1; color <= kHeroColors; ++color) {
            const std::string folder = kJobFolders[job];
            // RebuildHeroIcons assembles the same path from job and colour, so a change to the
            // pattern must be made in both places.
            engine::resources::RegisterTemplate(
                "UIs/Game/Heros/" + folder + "/" + folder + "_" + std::to_string(color),
                [job, color](SceneObject& r) { HeroIconTemplate(r, job, color); });
        }
    return true;
}

// Initialising this constant performs the registration once per program run. Awake mentions it so
// that it does not count as unused.
const bool kRegistered = RegisterAll();

// Does nothing for an empty reference or when the object is already in the wanted state, so
// callers can set states repeatedly without switching objects again.
void SetActive(const engine::Ref<SceneObject>& o, bool on) {
    if (SceneObject* p = o.Get(); p && p->activeSelf() != on) p->SetActive(on);
}

// The level handed to the lock message. A missing table row gives 0 instead of failing.
int64_t OpenLevel() {
    const auto* row = _101_global_value::GetItem(UIPanel_WorldMap::kOpenLevelKey);
    return row ? row->_value1 : 0;
}

std::string Short(int64_t amount) {
    return BigIntegerUtils::ConvertToUserAssetString(amount);
}

// A format that cannot be applied yields an empty string, so callers always have text to set.
std::string Formatted(std::string_view format, const auto&... args) {
    auto text = engine::text::Format(format, args...);
    return text ? *text : std::string();
}

void ShowOkBox(const std::string& text) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowMessageBox(text, EMessageBoxType::OK);
}

// Grows the mark to 1.3 and back, 0.25 seconds each way. A pulse cut off halfway would leave the
// mark enlarged, so the running tween is killed and the scale reset to 1 before the new one
// starts.
void Pulse(SceneObject* mark) {
    if (!mark || !mark->activeSelf()) return;
    tween::Kill(mark);
    mark->SetLocalScale({1, 1, 1});
    tween::Scale(mark, kPulseScale, kPulseSeconds)
        .SetEase(tween::Ease::OutQuad)
        .SetUpdate(true)
        .SetLoops(2, tween::LoopType::Yoyo);
}

}  // namespace

void UIPanel_WorldMap::Awake() {
    UIPanel_Base::Awake();
    (void)kRegistered;
    // Set after the base Awake has run, so the values chosen here are the ones that remain.
    _uipanel_type = EUIPanelType::WorldMap;
    _isFade = false;
    SceneObject* root = gameObject();

    _textBest = tp::FindComponent<engine::Text>(root, "TextBest");
    _textAccum = tp::FindComponent<engine::Text>(root, "TextAccum");
    _textMazeTicket = tp::FindComponent<engine::Text>(root, "TextMazeTicket");
    _textMazePoint = tp::FindComponent<engine::Text>(root, "TextMazePoint");
    _textMineTicket = tp::FindComponent<engine::Text>(root, "TextMineTicket");
    _textMineDayDamage = tp::FindComponent<engine::Text>(root, "TextMineDayDamage");
    _rtScrollView = engine::RectTransform::Of(root->Find("ScrollView"));
    _rtContent = engine::RectTransform::Of(root->Find("ScrollView/Content"));
    if (SceneObject* content = _rtContent ? _rtContent->gameObject() : nullptr) {
        // Only direct children of the content are examined, and they are recognised by component,
        // so spots can be added to the template without touching this loop.
        for (size_t i = 0; i < content->childCount(); ++i) {
            SceneObject* child = content->GetChild(i);
            if (auto* spot = child->GetComponent<UICom_WorldMap_Spot>()) _spopts.emplace_back(spot);
            if (auto* marker = child->GetComponent<UICom_WorldMap_Exhibition>())
                _exhibitions.emplace_back(marker);
        }
        _rtCurrentSimbol = engine::RectTransform::Of(content->Find("CurrentSimbol"));
        _textCurrentInSimbol = tp::FindComponent<engine::Text>(content, "CurrentSimbol/Text");
        _gbjBestSimbol = content->Find("BestSimbol");
        _rtBestSimbol = engine::RectTransform::Of(_gbjBestSimbol.Get());
        _textBestInSimbol = tp::FindComponent<engine::Text>(content, "BestSimbol/Text");
    }
    // The spots walk the route in ascending stage order.
    std::stable_sort(_spopts.begin(), _spopts.end(),
                     [](const auto& a, const auto& b) { return a->pStage() < b->pStage(); });
    _gbjExhibitionNew = root->Find("BtnExhibition/New");
    _rtExhibitionNew = engine::RectTransform::Of(_gbjExhibitionNew.Get());
    _gbjMineNew = root->Find("BtnMine/New");
    _rtMineNew = engine::RectTransform::Of(_gbjMineNew.Get());
    // Takes the widget by its component; if several children carried one, the last would be kept.
    for (size_t i = 0; i < root->childCount(); ++i)
        if (auto* widget = root->GetChild(i)->GetComponent<UICom_WorldMap_AccumReward>())
            _accumReward = widget;
    for (size_t i = 0; i < 5; ++i) {
        const std::string name = kEntryNames[i];
        _gbjBtns[i] = root->Find("Btn" + name);
        _gbjBtnLocks[i] = root->Find("BtnLock_" + name);
        _gbjLockRewards[i] = root->Find("LockReward_" + name);
    }
    _gbjFirstExhibitionCursor = root->Find("FirstExhibitionCursor");
    _imgFirstExhibitionDim = tp::FindComponent<engine::Image>(root, "FirstExhibitionCursor/Dim");
    for (size_t kind = 0; kind < 2; ++kind)
        for (const char* path : kCloudTemplates[kind]) _cloudTemplates[kind].emplace_back(path);
    _rtCloudArea_1_leftTop = engine::RectTransform::Of(root->Find("CloudArea_1_LeftTop"));
    _rtCloudArea_1_rightBottom = engine::RectTransform::Of(root->Find("CloudArea_1_RightBottom"));
    _rtCloudArea_2_leftTop = engine::RectTransform::Of(root->Find("CloudArea_2_LeftTop"));
    _rtCloudArea_2_rightBottom = engine::RectTransform::Of(root->Find("CloudArea_2_RightBottom"));
    _rtCloudsContainer = engine::RectTransform::Of(root->Find("Clouds"));

    // Plain pointers into the game data singleton. The panel does not own them, and later methods
    // use them without a null check, so they must be set before Show or Update runs.
    GameData& game = GameData::Instance();
    _gameData = &game;
    _mazeData = &game.pMazeData();
    _mineData = &game.pMineData();
    _exhibitionData = &game.pExhibitionData();
    _pvpData = &game.pPVPData();
    _infinityData = &game.pInfinityData();
    _contentsLockData = &game.pContentsLockData();

    tp::BindClick(root->Find("BtnClose"), [this] { OnBtnClose(true); });
    tp::BindClick(_gbjBtns[0].Get(), [this] { OnBtnMaze(true); });
    tp::BindClick(_gbjBtns[1].Get(), [this] { OnBtnMine(true); });
    tp::BindClick(_gbjBtns[2].Get(), [this] { OnBtnExhibitions(true); });
    tp::BindClick(_gbjBtns[3].Get(), [this] { OnBtnPVP(true); });
    tp::BindClick(_gbjBtns[4].Get(), [this] { OnBtnInfinity(true); });
    // Each lambda holds its own copy of the key, so the handler knows which entry was pressed
    // without looking at the button.
    for (size_t i = 0; i < 5; ++i) {
        const ELockType key = kLockKeys[i];
        tp::BindClick(_gbjBtnLocks[i].Get(), [this, key] { OnBtnLock(key); });
        tp::BindClick(_gbjLockRewards[i].Get(), [this, key] { OnBtnLockReward(key); });
    }
    // The click remembers an index, not the marker itself, so _exhibitions must keep its order
    // from here on.
    for (size_t i = 0; i < _exhibitions.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        tp::BindClick(_exhibitions[i]->gameObject(), [this, index] { OnBtnExhibition(index); });
    }
}

// Covers a panel destroyed while it is still shown; otherwise Hide has already removed the
// listener.
void UIPanel_WorldMap::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
    UIPanel_Base::OnDestroy();
}

// If the base refuses to show, nothing below happens and there is nothing for Hide to undo.
bool UIPanel_WorldMap::Show() {
    if (!UIPanel_Base::Show()) return false;
    for (EType type : kHeard) ObserverSystem::Handler::RegListner(this, type);
    CreateClouds();
    // Both timers must be set before Refresh, because Refresh runs UpdateClouds, and a timer left
    // over from the last time could spawn a cloud at once.
    _remainCloudTime_1 = engine::random::Range(kCloudFirstMin, kCloudFirstMax);
    _remainCloudTime_2 = engine::random::Range(kCloudFirstMin, kCloudFirstMax);
    for (size_t i = 0; i < kLockKeys.size(); ++i) {
        // Exactly one of the three objects on an entry's place ends up visible. Locked shows the
        // lock, even if the reward counts as taken; unlocked but not taken shows the reward;
        // unlocked and taken shows the mode's button.
        const bool locked = _contentsLockData->IsLock(kLockKeys[i]);
        const bool taken = _contentsLockData->IsTaken(kLockKeys[i]);
        SetActive(_gbjBtns[i], taken && !locked);
        SetActive(_gbjBtnLocks[i], locked);
        SetActive(_gbjLockRewards[i], !locked && !taken);
    }
    SetActive(_gbjFirstExhibitionCursor, false);
    Refresh();
    // Needs Refresh first, since that is what puts the current-stage marker in its place. The jump
    // is not animated, so the map opens already scrolled there.
    MoveScroll(_rtCurrentSimbol.Get(), false);
    // The routine loops without end, so an earlier one under this name is stopped first; otherwise
    // showing the map again could leave two of them pulsing the marks.
    StopRoutine("UIPanel_WorldMap.CoPlayNewIconAnim");
    StartRoutine(CoPlayNewIconAnim(), {.name = "UIPanel_WorldMap.CoPlayNewIconAnim"});
    if (UIManager* ui = UIManager::Instance())
        for (EUIPanelType type : kHiddenBelow) ui->SetCanvasGroupAlpha(type, 0);
    return true;
}

// Undoes Show: listener, clouds and the alpha of the panels below. If the base refuses to hide,
// all three stay as they are.
bool UIPanel_WorldMap::Hide(bool immediately) {
    if (!UIPanel_Base::Hide(immediately)) return false;
    ObserverSystem::Handler::RemoveListner(this);
    ClearClouds();
    if (UIManager* ui = UIManager::Instance())
        for (EUIPanelType type : kHiddenBelow) ui->SetCanvasGroupAlpha(type, 1);
    return true;
}

// Returns true whatever Hide itself answers.
bool UIPanel_WorldMap::HideByBackButton() {
    Hide(false);
    return true;
}

void UIPanel_WorldMap::OnBtnClose(bool isSound) {
    if (isSound) PlayButtonSound();
    Hide(false);
}

void UIPanel_WorldMap::OnEvent(const ObserverSystem::Msg::Base& msg) {
    switch (msg._type) {
        case EType::OnUnlockContents:
            if (const auto* m = msg.As<ObserverSystem::Msg::OnUnlockContents>()) {
                const int32_t i = EntryOf(m->_lockType);
                // The event can carry a lock that has no entry on this map. It gives -1 and is
                // dropped before being used as an array index.
                if (i < 0) return;
                // The entry moves from locked to reward, not straight to its button; the button
                // appears once OnBtnLockReward has succeeded.
                SetActive(_gbjBtnLocks[static_cast<size_t>(i)], false);
                SetActive(_gbjLockRewards[static_cast<size_t>(i)], true);
            }
            return;
        case EType::OnStartStage:
            // Redraws without calling MoveScroll, so a starting stage does not pull the map away
            // from where the player has scrolled.
            Refresh();
            return;
        case EType::OnTakeMineRankingReward:
            SetActive(_gbjMineNew, false);
            return;
        case EType::OnTakeExhibitionWeapon:
            for (const auto& marker : _exhibitions)
                if (marker) marker->Refresh();
            RefreshExhibitionNew();
            return;
        default:
            return;
    }
}

// ---- drawing

void UIPanel_WorldMap::Refresh() {
    // The markers are positioned first, and Show relies on that when it scrolls to the current one
    // straight after this method.
    Refresh_Simbol();
    for (const auto& spot : _spopts)
        if (spot) spot->Refresh();
    for (const auto& marker : _exhibitions)
        if (marker) marker->Refresh();
    RefreshExhibitionNew();
    SetActive(_gbjMineNew, !_mineData->pIsTakenRankingReward());
    UpdateTexts();
    UpdateClouds();
}

void UIPanel_WorldMap::RefreshExhibitionNew() {
    SetActive(_gbjExhibitionNew, _exhibitionData->IsAbleToTake() || _exhibitionData->IsAbleToRefresh());
}

void UIPanel_WorldMap::Refresh_Simbol() {
    const int32_t cur = _gameData->GetStageCur();
    const int32_t best = _gameData->GetStageBest();
    if (auto* text = _textCurrentInSimbol.Get()) text->SetText("Stage " + std::to_string(cur));
    PlaceSimbol(_rtCurrentSimbol.Get(), cur);
    RebuildHeroIcons();
    // With both stages equal the two markers would lie on top of each other, so only the current
    // one stays.
    if (best == cur) {
        SetActive(_gbjBestSimbol, false);
        return;
    }
    SetActive(_gbjBestSimbol, true);
    if (auto* text = _textBestInSimbol.Get()) text->SetText("BEST " + std::to_string(best));
    PlaceSimbol(_rtBestSimbol.Get(), best);
}

// Finds the first pair of spots whose upper stage is above the given one and interpolates between
// them. Stage 15 lies halfway from 10 at {420, 400} to 20 at {300, 640}, which gives {360, 520}.
// Below the first spot the marker stays on it, and from the last spot's stage onward it stays on
// the last. The stages must be ascending.
engine::Vec2 UIPanel_WorldMap::RoutePosition(const std::vector<int32_t>& stages,
                                             const std::vector<Vec2>& positions, int32_t stage) {
    const size_t count = std::min(stages.size(), positions.size());
    if (count == 0) return {};
    // Written as j + 1 < count so that a single spot skips the loop and is returned below.
    for (size_t j = 0; j + 1 < count; ++j) {
        if (stages[j + 1] <= stage) continue;
        // Two spots of one stage leave no span between them: the marker stays on the first.
        const int64_t span = static_cast<int64_t>(stages[j + 1]) - stages[j];
        float t = 0;
        // The clamp catches a stage below the first spot, where the fraction would be negative.
        // The differences are taken in 64 bits, so extreme stage numbers cannot overflow.
        if (span > 0)
            t = std::clamp(static_cast<float>(static_cast<double>(static_cast<int64_t>(stage) - stages[j]) /
                                              static_cast<double>(span)),
                           0.0f, 1.0f);
        const Vec2 a = positions[j], b = positions[j + 1];
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    return positions[count - 1];
}

void UIPanel_WorldMap::PlaceSimbol(engine::RectTransform* simbol, int32_t stage) {
    if (!simbol) return;
    std::vector<int32_t> stages;
    std::vector<Vec2> positions;
    for (const auto& spot : _spopts)
        if (spot && spot->pRT()) {
            // Both lists grow together, so a spot without a rect is missing from both and the
            // indices still match.
            stages.push_back(spot->pStage());
            positions.push_back(spot->pRT()->anchoredPosition());
        }
    // With no usable spot the marker keeps its present position.
    if (stages.empty()) return;
    simbol->SetAnchoredPosition(RoutePosition(stages, positions, stage));
}

// Offset of icon i in a party of n, from the centre of the current-stage marker. For n = 2 and i =
// 1 it is {14, -20}. Cells past the party size are zero and never read, because i must be below n.
engine::Vec2 UIPanel_WorldMap::HeroIconPosition(int32_t n, int32_t i) {
    static constexpr Vec2 kTable[6][6] = {
        {{0, -20}},
        {{-14, -20}, {14, -20}},
        {{-14, -15}, {14, -15}, {0, -28}},
        {{-14, 0}, {14, 0}, {-14, -25}, {14, -25}},
        {{-16, 0}, {16, 0}, {-12, -20}, {12, -20}, {0, -30}},
        {{0, 10}, {-20, 0}, {20, 0}, {-16, -20}, {16, -20}, {0, -30}},
    };
    if (n < 1 || n > 6 || i < 0 || i >= n) return {};
    return kTable[n - 1][i];
}

// Returns the old icons to the pool and spawns one for each party member, so it can run on every
// refresh without icons piling up.
void UIPanel_WorldMap::RebuildHeroIcons() {
    ResourceManager* pool = ResourceManager::Instance();
    for (const auto& icon : _herosInSimbol)
        if (SceneObject* o = icon.Get(); o && pool) pool->DespawnGbj(o);
    _herosInSimbol.clear();
    HeroManager* heroes = HeroManager::Instance();
    engine::RectTransform* simbol = _rtCurrentSimbol.Get();
    if (!heroes || !simbol || !pool) return;
    std::vector<Hero*> party;
    for (const auto& slot : heroes->pPlayers())
        if (Hero* hero = slot.Get()) party.push_back(hero);
    // The layout follows the number of heroes in the party, counted before the checks below. A
    // hero skipped for a missing weapon leaves its place empty, and the others do not shift.
    const auto n = static_cast<int32_t>(party.size());
    for (int32_t i = 0; i < n; ++i) {
        const auto& weapon = party[static_cast<size_t>(i)]->pWeapon();
        if (!weapon) continue;
        const auto job = static_cast<int32_t>(weapon->GetJobType());
        // Jobs 1 to 5 map to folder indices 0 to 4; anything else would read outside kJobFolders.
        // Job 2 with hero colour 0 gives "UIs/Game/Heros/Knight/Knight_1".
        if (job < 1 || job > 5) continue;
        const std::string folder = kJobFolders[job - 1];
        const std::string path =
            "UIs/Game/Heros/" + folder + "/" + folder + "_" + std::to_string(weapon->pHeroColor() + 1);
        SceneObject* icon = pool->SpawnGbj(path, simbol->gameObject(), true, 1);
        if (!icon) continue;
        if (auto* rt = engine::RectTransform::Of(icon)) rt->SetAnchoredPosition(HeroIconPosition(n, i));
        _herosInSimbol.emplace_back(icon);
    }
}

void UIPanel_WorldMap::MoveScroll(engine::RectTransform* rtTarget, bool isAnim) {
    engine::RectTransform* content = _rtContent.Get();
    if (!rtTarget || !content) return;
    Vec2 size = UIManager::Instance() ? UIManager::Instance()->pPanelSize() : Vec2{};
    if (auto* view = _rtScrollView.Get()) {
        // The view is stretched, so its sizeDelta is the difference from the panel's size, and
        // adding it gives the view's real size.
        size.x += view->sizeDelta().x;
        size.y += view->sizeDelta().y;
    }
    const Vec2 target = rtTarget->anchoredPosition();
    // Moving the content down brings a higher marker into view, hence the target's y is
    // subtracted. A marker at y 1600 in a view 1280 high gives 640 - 1600 = -960, which puts it at
    // 640, half the height.
    const Vec2 to{target.x - size.x * 0.5f, size.y * 0.5f - target.y};
    // An earlier scroll still running would keep writing the position and override this one, so it
    // is ended in both cases.
    tween::Kill(content);
    if (!isAnim) {
        content->SetAnchoredPosition(to);
        return;
    }
    tween::AnchorPos(content, to, kScrollSeconds).SetEase(tween::Ease::OutCubic).SetUpdate(true);
}

void UIPanel_WorldMap::Update() {
    UpdateTexts();
    UpdateClouds();
}

// Polled every frame. Each value is compared with the one last written, so a string is built and a
// text set only after a change.
void UIPanel_WorldMap::UpdateTexts() {
    if (const int32_t best = _gameData->GetStageBest(); best != _stageBest) {
        _stageBest = best;
        if (auto* t = _textBest.Get()) t->SetText(Formatted(": {0:#,##0}", best));
    }
    if (const int64_t accum = _gameData->GetStageAccum(); accum != _stageAccum) {
        _stageAccum = accum;
        if (auto* t = _textAccum.Get()) t->SetText(": " + Short(accum));
    }
    // Two numbers share this text, so a change in either one rewrites it.
    if (_mazeData->pTicket() != _mazeTicket || _mazeData->pTicketMax() != _mazeTicketMax) {
        _mazeTicket = _mazeData->pTicket();
        _mazeTicketMax = _mazeData->pTicketMax();
        if (auto* t = _textMazeTicket.Get())
            t->SetText(": " + std::to_string(_mazeTicket) + " / " + std::to_string(_mazeTicketMax));
    }
    if (const int64_t point = _gameData->GetMazePoint(); point != _mazePoint) {
        _mazePoint = point;
        if (auto* t = _textMazePoint.Get()) t->SetText(": " + Short(point));
    }
    if (_mineData->pTicket() != _mineTicket || _mineData->pTicketMax() != _mineTicketMax) {
        _mineTicket = _mineData->pTicket();
        _mineTicketMax = _mineData->pTicketMax();
        if (auto* t = _textMineTicket.Get())
            t->SetText(": " + std::to_string(_mineTicket) + " / " + std::to_string(_mineTicketMax));
    }
    if (const int64_t damage = _mineData->pDayDamage(); damage != _mineDayDamage) {
        _mineDayDamage = damage;
        if (auto* t = _textMineDayDamage.Get()) t->SetText(": " + Short(damage));
    }
}

// ---- clouds

void UIPanel_WorldMap::UpdateClouds() {
    const float dt = engine::Time::unscaledDeltaTime();
    // Pointers to the two members, so one loop can count both down and reset them in place.
    float* timers[2] = {&_remainCloudTime_1, &_remainCloudTime_2};
    for (int32_t kind = 0; kind < 2; ++kind) {
        *timers[kind] -= dt;
        // On expiry the timer is set afresh, not topped up, so even a very long frame adds at most
        // one cloud of each kind.
        if (*timers[kind] >= 0) continue;
        CreateCloud(kind, true);
        *timers[kind] = engine::random::Range(kCloudNextMin, kCloudNextMax);
    }
}

void UIPanel_WorldMap::CreateClouds() {
    for (int32_t kind = 0; kind < 2; ++kind) {
        // The integer range leaves out its upper end, so 1 is added to make 5 clouds possible.
        const int32_t count = engine::random::Range(kCloudCountMin, kCloudCountMax + 1);
        for (int32_t i = 0; i < count; ++i) CreateCloud(kind, false);
    }
}

// The type selects both the templates and the area. With isRight the cloud starts at the fixed
// entry x; otherwise x is random within the area, which scatters the first clouds over the map.
// The height is random in both cases.
void UIPanel_WorldMap::CreateCloud(int32_t type, bool isRight) {
    if (type < 0 || type > 1) return;
    const auto& templates = _cloudTemplates[static_cast<size_t>(type)];
    ResourceManager* pool = ResourceManager::Instance();
    engine::RectTransform* container = _rtCloudsContainer.Get();
    if (templates.empty() || !pool || !container) return;
    const std::string& path =
        templates[static_cast<size_t>(engine::random::Range(0, static_cast<int32_t>(templates.size())))];
    SceneObject* o = pool->SpawnGbj(path, container->gameObject(), true, kCloudPool);
    auto* cloud = o ? o->GetComponent<UICom_WorldMap_Cloud>() : nullptr;
    if (!cloud) return;
    // A pooled cloud that drifted off the map comes back as a new one: keep it once.
    std::erase_if(_clouds, [cloud](const auto& c) { return !c || c.Get() == cloud; });
    _clouds.emplace_back(cloud);
    engine::RectTransform* lt = type == 0 ? _rtCloudArea_1_leftTop.Get() : _rtCloudArea_2_leftTop.Get();
    engine::RectTransform* rb =
        type == 0 ? _rtCloudArea_1_rightBottom.Get() : _rtCloudArea_2_rightBottom.Get();
    // A missing corner counts as the origin. The min and max below let the two corners be given in
    // either order.
    const Vec2 a = lt ? lt->anchoredPosition() : Vec2{};
    const Vec2 b = rb ? rb->anchoredPosition() : Vec2{};
    const float x = isRight ? kCloudEnterX : engine::random::Range(std::min(a.x, b.x), std::max(a.x, b.x));
    const float y = engine::random::Range(std::min(a.y, b.y), std::max(a.y, b.y));
    if (auto* rt = cloud->pRT()) rt->SetAnchoredPosition({x, y});
}

void UIPanel_WorldMap::ClearClouds() {
    ResourceManager* pool = ResourceManager::Instance();
    // A cloud that has already gone back to the pool is inactive, and the activeSelf check keeps
    // it from being returned twice.
    for (const auto& cloud : _clouds)
        if (SceneObject* o = cloud ? cloud->pGbj() : nullptr; o && o->activeSelf() && pool)
            pool->DespawnGbj(o);
    _clouds.clear();
}

// ---- the "new" marks and the guide cursor

engine::Routine UIPanel_WorldMap::CoPlayNewIconAnim() {
    // Waits first, so the marks hold still for three seconds after the map opens.
    co_await engine::WaitForSecondsRealtime(kPulseEverySeconds);
    while (true) {
        // The references are resolved again on every round, because any of these objects may have
        // gone during the wait.
        Pulse(_gbjExhibitionNew.Get());
        Pulse(_gbjMineNew.Get());
        if (auto* widget = _accumReward.Get()) widget->PlayNewIconAnim();
        for (const auto& marker : _exhibitions)
            if (marker) marker->PlayNewIconAnim();
        co_await engine::WaitForSecondsRealtime(kPulseEverySeconds);
    }
}

// Returns early when the cursor is already in the wanted state, so repeated calls do not restart
// the fade.
void UIPanel_WorldMap::ShowFirstExhibitonCursor(bool isShow) {
    SceneObject* cursor = _gbjFirstExhibitionCursor.Get();
    if (!cursor || cursor->activeSelf() == isShow) return;
    cursor->SetActive(isShow);
    if (!isShow) return;
    if (auto* dim = _imgFirstExhibitionDim.Get()) {
        // The image's present alpha is where the fade ends, so it must be read before the colour
        // is made transparent. With the template's 0.6 the dim rises from 0 to 0.6 within one
        // second, after half a second's delay.
        const float alpha = dim->color().a;
        engine::Color clear = dim->color();
        clear.a = 0;
        tween::Kill(dim);
        dim->SetColor(clear);
        tween::Fade(dim, alpha, 1.0f).SetDelay(0.5f).SetUpdate(true);
    }
}

// ---- the entries

void UIPanel_WorldMap::PlayButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}

// The server callbacks below call this without capturing the panel, so it must not depend on the
// instance.
void UIPanel_WorldMap::ShowModePanel(EUIPanelType type) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(type);
}

// Gives the index shared by the entry arrays, or -1 for a lock that is not on this map. Callers
// must test for -1 before converting it to size_t.
int32_t UIPanel_WorldMap::EntryOf(ELockType key) {
    for (size_t i = 0; i < kLockKeys.size(); ++i)
        if (kLockKeys[i] == key) return static_cast<int32_t>(i);
    return -1;
}

void UIPanel_WorldMap::OnBtnMaze(bool isSound) {
    if (isSound) PlayButtonSound();
    ShowModePanel(EUIPanelType::Maze_List);
}

// Opens after up to two requests in a row: first the ranking, then the mine info unless that has
// been asked for already. A failed ranking request ends it without a message, while a result other
// than 1 for the info shows a box.
void UIPanel_WorldMap::OnBtnMine(bool isSound) {
    if (isSound) PlayButtonSound();
    WebClient* client = WebClient::Instance();
    if (!client) return;
    client->GetMineRanking([](bool ok) {
        if (!ok) return;
        if (GameData::Instance().pMineData().pIsAskMineInfo()) {
            ShowModePanel(EUIPanelType::Mine);
            return;
        }
        if (WebClient* c = WebClient::Instance())
            c->GetMineInfo(
                [](int32_t result) {
                    if (result == 1)
                        ShowModePanel(EUIPanelType::Mine);
                    else
                        ShowOkBox(TableManager::GetString(kTextMineFailed));
                },
                true);
    });
}

void UIPanel_WorldMap::OpenExhibition(int32_t exhibitionKey) {
    // 0: the list of every exhibition.
    auto open = [exhibitionKey] {
        // The lambda holds only the key and fetches everything else when it runs, so it works even
        // if the map has closed before the answer arrives.
        UIManager* ui = UIManager::Instance();
        if (!ui) return;
        auto* panel = dynamic_cast<UIPanel_Exhibition*>(ui->ShowPanel(EUIPanelType::Exhibition));
        if (panel) panel->Init(GameData::Instance().pExhibitionData().GetExhibition(exhibitionKey));
    };
    // No value means nothing has to be fetched, and the panel opens at once. Otherwise the listed
    // exhibitions are requested, and it opens only if that succeeds.
    const std::optional<std::vector<int32_t>> keys = _exhibitionData->GetEmptyExhibitionKeys();
    if (!keys) {
        open();
        return;
    }
    WebClient* client = WebClient::Instance();
    if (!client) return;
    client->GetExhibitionInfo(*keys, [open](bool ok) {
        if (ok) open();
    });
}

void UIPanel_WorldMap::OnBtnExhibitions(bool isSound) {
    if (isSound) PlayButtonSound();
    OpenExhibition(0);
}

void UIPanel_WorldMap::OnBtnExhibition(int32_t index) {
    PlayButtonSound();
    // The marker may have been destroyed since the click was bound, so the reference is checked
    // along with the range.
    if (index < 0 || static_cast<size_t>(index) >= _exhibitions.size() ||
        !_exhibitions[static_cast<size_t>(index)])
        return;
    OpenExhibition(_exhibitions[static_cast<size_t>(index)]->_tableKey);
}

void UIPanel_WorldMap::OnBtnPVP(bool isSound) {
    if (isSound) PlayButtonSound();
    // The hours are checked before the data, so a closed arena shows its message even when the
    // data is already here, and no request is sent.
    if (!PVPData::IsOpeningHours(_gameData->pRemainTimeOfToday())) {
        ShowOkBox(TableManager::GetString(kTextPVPClosed));
        return;
    }
    if (_pvpData->pIsRecvData()) {
        ShowModePanel(EUIPanelType::PVP_Enter);
        return;
    }
    if (WebClient* client = WebClient::Instance())
        client->GetPVP([](int32_t result) {
            if (result == 1) ShowModePanel(EUIPanelType::PVP_Enter);
        });
}

void UIPanel_WorldMap::OnBtnInfinity(bool isSound) {
    if (isSound) PlayButtonSound();
    // Rankings already received are used as they are; the server is asked only when there are
    // none.
    if (_infinityData->pRankingInfos()) {
        ShowModePanel(EUIPanelType::Infinity);
        return;
    }
    if (WebClient* client = WebClient::Instance())
        client->GetInfinityRanking([](bool ok) {
            if (ok) ShowModePanel(EUIPanelType::Infinity);
        });
}

void UIPanel_WorldMap::OnBtnLock(ELockType lockType) {
    PlayButtonSound();
    const auto* row = _135_contents_lock::GetItem(static_cast<int32_t>(lockType));
    if (!row) {
        engine::log::Error(
            "_135_contents_lock not found(key = " + std::to_string(static_cast<int32_t>(lockType)) + ")");
        return;
    }
    // The open level is passed along as the argument for the row's message text.
    const std::string text = TableManager::GetString(row->_message, OpenLevel());
    const auto where = lockType == ELockType::_world_infinity ? UIPanel_SimpleMsg::ShowPosition::Middle
                                                              : UIPanel_SimpleMsg::ShowPosition::Bottom;
    if (UIManager* ui = UIManager::Instance()) ui->ShowSimpleErrorMsg(text, where);
}

// Claims the reward of an unlocked entry and, on success, replaces the reward with the mode's
// button. While an answer is outstanding _isClaiming swallows further presses, so one claim cannot
// be sent twice.
void UIPanel_WorldMap::OnBtnLockReward(ELockType lockType) {
    WebClient* client = WebClient::Instance();
    const int32_t i = EntryOf(lockType);
    if (!client || i < 0 || _isClaiming) return;
    // Without a row nothing is sent and nobody answers: no claim to wait for.
    _isClaiming = _135_contents_lock::GetItem(static_cast<int32_t>(lockType)) != nullptr;
    // Holds a reference instead of a bare pointer, because the answer may come after the panel is
    // destroyed. A failure only clears the flag, which leaves the reward in place to be pressed
    // again.
    auto done = [self = engine::Ref<UIPanel_WorldMap>(this), i](bool ok) {
        if (!self) return;
        self->_isClaiming = false;
        if (!ok) return;
        SetActive(self->_gbjBtns[static_cast<size_t>(i)], true);
        SetActive(self->_gbjLockRewards[static_cast<size_t>(i)], false);
    };
    const auto id = static_cast<int32_t>(lockType);
    // Two entries use a different request from the other three, but both requests finish through
    // the same callback. The flag is already set by now, so an answer arriving at once still
    // clears it.
    if (lockType == ELockType::_world_arena || lockType == ELockType::_world_infinity)
        client->UnlockContentsLock(id, std::move(done));
    else
        client->TakeContentsLockReward(id, std::move(done));
}
