/*
 * Builds the maze stage panel from templates made in code and runs its views: the entry view with
 * the reward cards, the play view with the minimap, and a HUD shared by both. Init stores the maze
 * item; OnWaitingEnterStage and OnEnterStage then hand that item to the views and swap them, so
 * Init has to come first. The buttons send their server request where one is needed and report the
 * outcome as broadcast messages. The Awake methods find their parts by name, so a name changed in
 * a template must be changed in the lookup too.
 */
#include "modes/maze/UIPanel_Maze.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "battle/Monster.h"
#include "battle/MonsterManager.h"
#include "battle/Status.h"
#include "core/BigIntegerUtils.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "core/TimeScaler.h"
#include "core/TimeUtils.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/frame/Time.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modes/maze/UIPanel_Maze_List.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/Table_Enums.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponManager.h"

namespace tp = template_parts;
using engine::SceneObject;
using engine::Vec2;
using EItemType = Table_Enums::EItemType;

namespace {

constexpr const char* kAtlas = "Atlas/UI";
constexpr Vec2 kCardSize{200, 300};
constexpr float kCardGap = 220;
constexpr float kCardY = -210;
constexpr Vec2 kTileSize{120, 120};

// A format that fails gives an empty string, so callers can pass the result straight to a label.
template <class... T>
std::string Fmt(std::string_view format, const T&... args) {
    auto text = engine::text::Format(format, args...);
    return text ? *text : std::string();
}

void ClickSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}

// An unchanged string is not set again, so refreshing a label with the same value costs only the
// comparison.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text && text->text() != value) text->SetText(value);
}

// A reference whose object is gone is skipped, which lets the views switch their parts without
// testing each one.
void SetActive(const engine::Ref<SceneObject>& o, bool active) {
    if (SceneObject* obj = o.Get()) obj->SetActive(active);
}

bool IsBossStage(const MazeData::StageInfo* stage) {
    return stage && stage->_tableInfo && stage->_tableInfo->_boss != 0;
}

std::shared_ptr<const engine::Sprite> Sprite(const char* name) {
    return tp::LoadSprite({kAtlas, name});
}

// A black full-screen image shown at `from` and faded to `to` on real time.
void FadeImage(const engine::Ref<SceneObject>& gbj, const engine::Ref<engine::Image>& img, float from,
               float to, float seconds, bool unscaled, bool hideAtEnd) {
    SceneObject* object = gbj.Get();
    engine::Image* image = img.Get();
    if (!object || !image) return;
    object->SetActive(true);
    // A fade still running on this image would go on writing its alpha over the starting colour
    // set next, so it is stopped first.
    engine::tween::Kill(image);
    image->SetColor({0, 0, 0, from});
    auto tween = engine::tween::Fade(image, to, seconds).SetUpdate(unscaled);
    if (hideAtEnd) {
        // The callback runs after this function has returned, so it holds a Ref and looks the
        // object up again; the panel may have been destroyed in the meantime.
        engine::Ref<SceneObject> keep = object;
        tween.OnComplete([keep] {
            if (SceneObject* o = keep.Get()) o->SetActive(false);
        });
    }
}

// --- template

constexpr const char* kCardPath = "UIs/Game/Maze/Item_Maze_Stage_Reward";
constexpr const char* kTilePath = "UIs/Game/Maze/Item_Maze_Stage_MiniMap_Tile";

// The parts are made before the component is added, since its Awake looks them up by these names.
// Labels and pictures over the back let taps through; otherwise they would catch the tap meant for
// the button beneath them.
void CardTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta(kCardSize);
    // The card's back is its button: a tap anywhere on it picks it.
    auto* back = root.AddComponent<engine::Image>();
    back->SetColor({0.22f, 0.22f, 0.3f, 1});
    tp::AddButton(back);
    tp::Picture(&root, "Icon", {1, 1, 1, 1}, {96, 96}, {0, 70})->SetRaycastTarget(false);
    // The count sits on the icon's corner; a dark badge keeps it readable on any icon.
    auto* countBack = tp::Picture(&root, "CountBack", {0.08f, 0.08f, 0.1f, 0.9f}, {72, 30}, {50, 30});
    countBack->SetRaycastTarget(false);
    for (engine::Text* label : {tp::Label(&root, "Name", {190, 36}, {0, -10}, 22),
                                tp::Label(&root, "Desc", {190, 70}, {0, -70}, 16),
                                tp::Label(countBack->gameObject(), "Count", {72, 30}, {}, 20)})
        label->SetRaycastTarget(false);
    auto* mark = tp::Picture(&root, "Selected", {1, 0.85f, 0.3f, 1}, {kCardSize.x, 12}, {0, -146});
    mark->SetRaycastTarget(false);
    mark->gameObject()->SetActive(false);
    root.AddComponent<UICom_Maze_Stage_Enter_Reward>();
}

// Each of the two main buttons has a grey picture of the same size at the same place. The view
// shows one of the pair at a time, so the grey one stands in for the button until a card is
// chosen.
void EnterView(SceneObject* root) {
    SceneObject* enter = tp::Rect(root, "Enter", {720, 1280})->gameObject();
    tp::Label(enter, "StageName", {600, 44}, {0, -30}, 30);
    SceneObject* menus = tp::Rect(enter, "Menus", {720, 200}, {0, -440})->gameObject();
    tp::SetButtonText(tp::TextButton(menus, "BtnEnter", {120, 0}, {200, 80}), captions::kEnterCaps);
    auto* greyEnter = tp::Picture(menus, "BtnEnterDisabled", {0.45f, 0.45f, 0.45f, 1}, {200, 80}, {120, 0});
    tp::Label(greyEnter->gameObject(), "Text", {200, 80}, {}, 28)->SetColor({0.1f, 0.1f, 0.1f, 1});
    tp::FindComponent<engine::Text>(greyEnter->gameObject(), "Text")
        ->SetText(captions::Text(captions::kEnterCaps));
    tp::SetButtonText(tp::TextButton(menus, "BtnImmediate", {-120, 0}, {200, 80}), captions::kSweepCaps);
    auto* greySweep =
        tp::Picture(menus, "BtnImmediateDisabled", {0.45f, 0.45f, 0.45f, 1}, {200, 80}, {-120, 0});
    tp::Label(greySweep->gameObject(), "Text", {200, 80}, {}, 28)->SetColor({0.1f, 0.1f, 0.1f, 1});
    tp::FindComponent<engine::Text>(greySweep->gameObject(), "Text")
        ->SetText(captions::Text(captions::kSweepCaps));
    // The position is relative to the menu group, which sits at -440: 1010 - 440 = 570, the same
    // height in the view as the exit button of the play view, whose group sits at 0.
    tp::SetButtonText(tp::TextButton(menus, "BtnExit", {280, 1010}, {100, 70}), "X");
    SceneObject* retreat = tp::TextButton(enter, "BtnRetreat", {0, -530}, {240, 66});
    tp::SetButtonText(retreat, captions::kRetreatCaps);
    // The group lets one alpha fade the button and its caption together.
    retreat->AddComponent<engine::CanvasGroup>();
    auto* fade = tp::Picture(enter, "Fade", {0, 0, 0, 0}, {0, 0});
    // The picture is made with no size and then stretched over the whole view, so it needs no
    // numbers of its own.
    tp::Cover(fade->rectTransform());
    fade->SetRaycastTarget(false);
    fade->gameObject()->SetActive(false);
    enter->AddComponent<UICom_Maze_Stage_Enter>();
}

void TileTemplate(SceneObject& tile) {
    engine::RectTransform::Ensure(&tile)->SetSizeDelta(kTileSize);
    // The road is 120 + 66 = 186 wide and centred at -93, so it reaches from 186 left of the tile
    // up to the tile's own centre. It is made first so that the later pictures are drawn over its
    // end.
    auto* road =
        tp::Picture(&tile, "Road", {1, 1, 1, 1}, {kTileSize.x + 66, 16}, {-(kTileSize.x + 66) / 2, 0});
    road->SetRaycastTarget(false);
    tp::Picture(&tile, "Back", {1, 1, 1, 1}, {90, 90})->SetRaycastTarget(false);
    tp::Picture(&tile, "Icon", {1, 1, 1, 1}, {56, 56})->SetRaycastTarget(false);
    tp::Picture(&tile, "Focus", {1, 0.9f, 0.2f, 1}, {24, 24}, {0, 66})->SetRaycastTarget(false);
    SceneObject* label = tp::Rect(&tile, "StageName", {120, 30}, {0, -64})->gameObject();
    tp::Label(label, "Text", {120, 30}, {}, 18);
    tile.AddComponent<UICom_Maze_Stage_MiniMap_Tile>();
}

void PlayView(SceneObject* root) {
    SceneObject* play = tp::Rect(root, "Play", {720, 1280})->gameObject();
    // A dark band under the stage's texts: the lane behind them may be light.
    tp::Picture(play, "TextBack", {0.05f, 0.05f, 0.08f, 0.8f}, {620, 110}, {0, 312})->SetRaycastTarget(false);
    tp::Label(play, "StageName", {600, 40}, {0, 345}, 28);
    tp::Label(play, "Desc_1", {600, 28}, {0, 310}, 20);
    tp::Label(play, "Desc_2", {600, 28}, {0, 280}, 20);
    SceneObject* map = tp::Rect(play, "MiniMap", {600, 160}, {0, 175})->gameObject();
    // The strip shows only the tiles inside it.
    auto* strip = tp::Picture(map, "ScrollView", {0.1f, 0.1f, 0.14f, 0.85f}, {600, 160});
    strip->SetRaycastTarget(false);
    SceneObject* view = strip->gameObject();
    view->AddComponent<engine::Mask>();
    auto* row = tp::Rect(view, "Tiles", {0, 160});
    // Anchor and pivot both lie on the left edge, so an x of 0 puts the row's start at the strip's
    // left edge, and the minimap scrolls by giving it a negative x.
    row->SetAnchors({0, 0.5f}, {0, 0.5f});
    row->SetPivot({0, 0.5f});
    map->AddComponent<UICom_Maze_Stage_MiniMap>();
    SceneObject* menus = tp::Rect(play, "Menus", {720, 100}, {0, 0})->gameObject();
    tp::SetButtonText(tp::TextButton(menus, "BtnExit", {280, 570}, {100, 70}), "X");
    auto* fade = tp::Picture(play, "Fade", {0, 0, 0, 0}, {0, 0});
    tp::Cover(fade->rectTransform());
    fade->SetRaycastTarget(false);
    fade->gameObject()->SetActive(false);
    play->AddComponent<UICom_Maze_Stage_Play>();
}

void HudView(SceneObject* root) {
    SceneObject* hud = tp::Rect(root, "HUD", {720, 200}, {0, 540})->gameObject();
    tp::Label(hud, "Name", {400, 40}, {0, 70}, 30);
    SceneObject* tickets = tp::Rect(hud, "TicketInfo", {660, 80}, {0, -60})->gameObject();
    // The tickets, the timer and the boss gauge each get their own group, so that each can be
    // faded as a whole without touching the others.
    tickets->AddComponent<engine::CanvasGroup>();
    BuildMazeTicketView(tickets, {0, 0});
    SceneObject* timer = tp::Rect(hud, "PlayingTime", {300, 50}, {0, -60})->gameObject();
    timer->AddComponent<engine::CanvasGroup>();
    tp::Label(timer, "Text", {300, 50}, {}, 30);
    SceneObject* boss = tp::Rect(hud, "BossInfo", {560, 60}, {0, -130})->gameObject();
    boss->AddComponent<engine::CanvasGroup>();
    SceneObject* bar = tp::Picture(boss, "Slider", {0.2f, 0.05f, 0.05f, 1}, {560, 30}, {0, 10})->gameObject();
    bar->GetComponent<engine::Image>()->SetRaycastTarget(false);
    tp::FillBar(bar, {1, 1, 1, 1});
    tp::Label(boss, "Text", {560, 26}, {0, -18}, 18);
    boss->AddComponent<UICom_Maze_Stage_Boss>();
    SceneObject* option = tp::TextButton(hud, "BtnOption", {-280, 30}, {90, 60});
    tp::SetButtonText(option, "=");
    hud->AddComponent<UICom_Maze_Stage_HUD>();
}

// Later siblings are drawn over earlier ones: the full-screen fades of the entry and play views
// cover the two labels made first, while the HUD, made last, stays visible above the fades.
void StageTemplate(SceneObject& root) {
    tp::Label(&root, "TeamPower", {320, 34}, {-170, -605}, 22);
    tp::Label(&root, "SoulLevel", {320, 34}, {170, -605}, 22);
    EnterView(&root);
    PlayView(&root);
    HudView(&root);
    root.AddComponent<UIPanel_Maze_Stage>();
}

// A constant that exists for its side effect: its initialiser registers the three templates during
// static initialisation, and the comma chain ends in true to give it a value. The card and tile
// paths are the ones later passed to Instantiate.
const bool kRegistered = (engine::resources::RegisterTemplate(
                              ui_panel_type::TemplatePath(EUIPanelType::Maze_Stage), StageTemplate),
                          engine::resources::RegisterTemplate(kCardPath, CardTemplate),
                          engine::resources::RegisterTemplate(kTilePath, TileTemplate), true);

}  // namespace

// --- reward card

void UICom_Maze_Stage_Enter_Reward::Awake() {
    SceneObject* root = gameObject();
    _imgBack = root->GetComponent<engine::Image>();
    _imgIcon = tp::FindComponent<engine::Image>(root, "Icon");
    _textName = tp::FindComponent<engine::Text>(root, "Name");
    _textDesc = tp::FindComponent<engine::Text>(root, "Desc");
    _textCount = tp::FindComponent<engine::Text>(root, "CountBack/Count");
    _gbjSelected = root->Find("Selected");
    // Entry 0 is the boss back and entries 1 to 3 follow the grades, so Refresh_Nor can use the
    // grade itself as the index.
    _sprBacks = {Sprite("Maze_Card_Boss"), Sprite("Maze_Card_Grade_1"), Sprite("Maze_Card_Grade_2"),
                 Sprite("Maze_Card_Grade_3")};
    // The order here is fixed by the icon numbers in Refresh_Nor and by the 3 that Refresh_Boss
    // uses; a new icon belongs at the end.
    _sprIcons = {Sprite("Maze_Reward_Relic"), Sprite("Maze_Reward_WeaponStone"),
                 Sprite("Maze_Reward_RelicStone"), Sprite("Maze_Reward_Boss"),
                 Sprite("Maze_Reward_WeaponStone_2")};
    tp::BindClick(root, [this] { OnBtn(); });
}

engine::RectTransform* UICom_Maze_Stage_Enter_Reward::pRT() const {
    return gameObject()->GetComponent<engine::RectTransform>();
}

// The index is only handed back through the callback, so the card itself needs to know nothing
// about the other cards.
void UICom_Maze_Stage_Enter_Reward::Init(int32_t index, std::function<void(int32_t)> onBtn) {
    _index = index;
    _onBtn = std::move(onBtn);
}

// Fills the card from the reward's type and grade, looked up separately: the grade picks the back,
// the type picks icon, name, first description and whether a count is shown. A type outside the
// switch leaves those four as they were.
void UICom_Maze_Stage_Enter_Reward::Refresh_Nor(const MazeData::RewardInfo& reward) {
    const int32_t grade = reward._optionGrade;
    if (grade >= 1 && grade <= 3)
        if (engine::Image* back = _imgBack.Get()) back->SetSprite(_sprBacks[static_cast<size_t>(grade)]);
    struct Look {
        size_t icon;
        int32_t name, desc;  // the description of grade 1; grades 2 and 3 follow it
        bool count;
    };
    std::optional<Look> look;
    switch (static_cast<EItemType>(reward._itemType)) {
        case EItemType::RelicStone:
            look = Look{2, 99101502, 99101503, true};
            break;
        case EItemType::WeaponStone_1:
            look = Look{1, 99101498, 99101499, true};
            break;
        case EItemType::Relic:
            look = Look{0, 99101506, 99101507, false};
            break;
        case EItemType::WeaponStone_2:
            look = Look{4, 99102667, 99102668, true};
            break;
        default:
            break;
    }
    if (look) {
        if (engine::Image* icon = _imgIcon.Get()) icon->SetSprite(_sprIcons[look->icon]);
        SetText(_textName, TableManager::GetString(look->name));
        // The three descriptions of a type have consecutive keys: for WeaponStone_1 at grade 2 it
        // is 99101499 + 2 - 1 = 99101500. The range test keeps any other grade from reading a
        // neighbouring text.
        if (grade >= 1 && grade <= 3) SetText(_textDesc, TableManager::GetString(look->desc + grade - 1));
        // A relic's parameter is not an amount, so its count is passed as empty and SetCount hides
        // the badge.
        SetCount(look->count ? "x" + std::to_string(reward._parameter) : std::string());
    }
    // The choice belongs to the stage shown before, so a refilled card starts unselected.
    Select(false);
}

// The badge is reached as the parent of the count label, so the label must stay a direct child of
// it.
void UICom_Maze_Stage_Enter_Reward::SetCount(const std::string& count) {
    SetText(_textCount, count);
    // No badge without a count.
    if (engine::Text* text = _textCount.Get())
        if (SceneObject* badge = text->gameObject()->parent()) badge->SetActive(!count.empty());
}

// A boss stage offers no rolled reward, so the card takes fixed art and texts; it must still be
// tapped, since the enter button waits for a selected card.
void UICom_Maze_Stage_Enter_Reward::Refresh_Boss() {
    if (engine::Image* back = _imgBack.Get()) back->SetSprite(_sprBacks[0]);
    if (engine::Image* icon = _imgIcon.Get()) icon->SetSprite(_sprIcons[3]);
    SetText(_textName, TableManager::GetString(99101510));
    SetText(_textDesc, TableManager::GetString(99101511));
    SetCount("");
    Select(false);
}

void UICom_Maze_Stage_Enter_Reward::Select(bool selected) {
    SetActive(_gbjSelected, selected);
}

// The mark's own active flag is the only record of the choice. It is read with activeSelf, so
// hiding the card or the whole view does not change the answer.
bool UICom_Maze_Stage_Enter_Reward::IsSelected() const {
    const SceneObject* mark = _gbjSelected.Get();
    return mark && mark->activeSelf();
}

void UICom_Maze_Stage_Enter_Reward::OnBtn() {
    if (_onBtn) _onBtn(_index);
}

// --- entry view

void UICom_Maze_Stage_Enter::Awake() {
    SceneObject* root = gameObject();
    _mazeData = &GameData::Instance().pMazeData();
    _gbjEnter = root;
    _gbjFade = root->Find("Fade");
    _imgFade = tp::FindComponent<engine::Image>(root, "Fade");
    _textStageName = tp::FindComponent<engine::Text>(root, "StageName");
    // The cards hang from the view's root.
    _rewardContainer = root->GetComponent<engine::RectTransform>();
    _gbjMenus = root->Find("Menus");
    _gbjBtnEnter = root->Find("Menus/BtnEnter");
    _gbjBtnEnterDisabled = root->Find("Menus/BtnEnterDisabled");
    _gbjBtnImmediate = root->Find("Menus/BtnImmediate");
    _gbjBtnImmediateDisabled = root->Find("Menus/BtnImmediateDisabled");
    _gbjRetreat = root->Find("BtnRetreat");
    _csRetreat = tp::FindComponent<engine::CanvasGroup>(root, "BtnRetreat");
    // Three cards: a fourth rolled reward is never offered.
    _rewards.clear();
    // The cards lie side by side around the middle: with a gap of 220 their x is -220, 0 and 220.
    // If one cannot be made the loop stops, and for that reason later code goes by the size of the
    // list, not by kCards.
    for (int32_t i = 0; i < kCards && _rewardContainer; ++i) {
        SceneObject* card = engine::resources::Instantiate(kCardPath, _rewardContainer->gameObject());
        if (!card) break;
        card->SetName("Reward_" + std::to_string(i));
        engine::RectTransform::Ensure(card)->SetAnchoredPosition(
            {-kCardGap + kCardGap * static_cast<float>(i), kCardY});
        _rewards.emplace_back(card->GetComponent<UICom_Maze_Stage_Enter_Reward>());
    }
    // The fade covers the cards too.
    if (SceneObject* fade = _gbjFade.Get()) fade->SetAsLastSibling();
    // The index given here comes back on a tap and is later stored as the stage's reward index, so
    // a card's place in the list must equal its reward's place in the stage.
    for (size_t i = 0; i < _rewards.size(); ++i)
        if (auto* card = _rewards[i].Get())
            card->Init(static_cast<int32_t>(i), [this](int32_t k) { OnBtnReward(k); });
    tp::BindClick(_gbjBtnEnter.Get(), [this] { OnBtnEnter(); });
    tp::BindClick(_gbjBtnImmediate.Get(), [this] { OnBtnImmediate(); });
    tp::BindClick(_gbjRetreat.Get(), [this] { OnBtnRetreat(); });
    tp::BindClick(root->Find("Menus/BtnExit"), [this] { OnBtnExit(); });
}

bool UICom_Maze_Stage_Enter::IsShow() const {
    const SceneObject* root = _gbjEnter.Get();
    return root && root->activeSelf();
}

// Draws the entry view for the item's current stage, which must already have been set on the item:
// without it the title has no stage name and no card appears. The view keeps its own pointer to
// the stage, and the enter and sweep buttons write the choice into that object.
void UICom_Maze_Stage_Enter::Show(std::shared_ptr<MazeData::ItemInfo> mazeItem) {
    _mazeItem = std::move(mazeItem);
    _mazeStage = _mazeItem ? _mazeItem->_stage : nullptr;
    _isRequesting = false;
    SetActive(_gbjEnter, true);
    // Clears the black picture that FadeToBlack leaves up. A fade-in therefore has to be started
    // after this call, or it would be stopped here.
    SetActive(_gbjFade, false);
    if (engine::Image* fade = _imgFade.Get()) engine::tween::Kill(fade);
    const auto* row = _mazeStage ? _mazeStage->_tableInfo : nullptr;
    SetText(_textStageName, Fmt("NEXT {0}", row ? TableManager::GetString(row->_name) : std::string()));
    // All cards go dark first and only those with something to show come back: a boss stage uses
    // just one, and the others may still be up from the stage before.
    for (const auto& card : _rewards)
        if (card) card->gameObject()->SetActive(false);
    if (IsBossStage(_mazeStage.get())) {
        if (!_rewards.empty() && _rewards[0]) {
            _rewards[0]->gameObject()->SetActive(true);
            _rewards[0]->Refresh_Boss();
        }
    } else if (_mazeStage) {
        // Bounded by both lists: with three cards and four rewards it fills 0 to 2.
        for (size_t i = 0; i < _rewards.size() && i < _mazeStage->_rewards.size(); ++i)
            if (auto* card = _rewards[i].Get()) {
                card->gameObject()->SetActive(true);
                card->Refresh_Nor(_mazeStage->_rewards[i]);
            }
    }
    const bool cleared = _mazeItem && _mazeData->IsClear(*_mazeItem);
    SetActive(_gbjMenus, true);
    // No choice has been made for this stage yet, so the enter button starts in its grey form
    // until OnBtnReward swaps it.
    SetActive(_gbjBtnEnterDisabled, true);
    SetActive(_gbjBtnEnter, false);
    SetActive(_gbjBtnImmediate, false);
    // Sweeping is offered only for a maze already cleared; otherwise neither the button nor its
    // grey form is shown.
    SetActive(_gbjBtnImmediateDisabled, cleared);
    // On the first stage, index 0, there is no run to give up yet, so the retreat button appears
    // from index 1 on.
    const bool retreat = _mazeItem && _mazeItem->_stageIndex >= 1;
    SetActive(_gbjRetreat, retreat);
    if (retreat)
        if (engine::CanvasGroup* group = _csRetreat.Get()) {
            // FadeToBlack took this group to alpha 0, so showing the object is not enough and the
            // alpha has to be brought back.
            engine::tween::Kill(group);
            engine::tween::Fade(group, 1.0f, kFadeSeconds).SetUpdate(true);
        }
}

void UICom_Maze_Stage_Enter::Hide() {
    SetActive(_gbjEnter, false);
    SetActive(_gbjRetreat, false);
}

// Uncovers a view that Show has already filled: the black picture starts opaque, fades out and is
// hidden at the end. The retreat button is brought up over the same time.
void UICom_Maze_Stage_Enter::FadeIn() {
    FadeImage(_gbjFade, _imgFade, 1.0f, 0.0f, kFadeSeconds, true, true);
    if (engine::CanvasGroup* group = _csRetreat.Get()) {
        engine::tween::Kill(group);
        engine::tween::Fade(group, 1.0f, kFadeSeconds).SetUpdate(true);
    }
}

// Hides the menus at once, so that nothing in them can be pressed while the screen darkens. The
// black picture is not hidden at the end; it stays up until the view is shown again or faded in.
// The retreat button lies outside the menus and needs its own fade.
void UICom_Maze_Stage_Enter::FadeToBlack() {
    SetActive(_gbjMenus, false);
    FadeImage(_gbjFade, _imgFade, 0.0f, 1.0f, kFadeSeconds, true, false);
    if (engine::CanvasGroup* group = _csRetreat.Get()) {
        engine::tween::Kill(group);
        engine::tween::Fade(group, 0.0f, kFadeSeconds).SetUpdate(true);
    }
}

// Gives the first card whose mark is on, or -1 when none is; the enter and sweep buttons take -1
// as a reason to do nothing.
int32_t UICom_Maze_Stage_Enter::GetSelectedRewardIndex() const {
    for (size_t i = 0; i < _rewards.size(); ++i)
        if (const auto* card = _rewards[i].Get(); card && card->IsSelected()) return static_cast<int32_t>(i);
    return -1;
}

void UICom_Maze_Stage_Enter::OnBtnReward(int32_t index) {
    ClickSound();
    if (index < 0 || index >= static_cast<int32_t>(_rewards.size())) return;
    // Clearing every mark before setting one keeps a single choice; tapping the chosen card again
    // leaves it chosen.
    for (const auto& card : _rewards)
        if (card) card->Select(false);
    if (auto* card = _rewards[static_cast<size_t>(index)].Get()) card->Select(true);
    // A choice makes both actions possible, so the grey forms go away, but the sweep button itself
    // still needs a cleared maze.
    const bool cleared = _mazeItem && _mazeData->IsClear(*_mazeItem);
    SetActive(_gbjBtnEnter, true);
    SetActive(_gbjBtnEnterDisabled, false);
    SetActive(_gbjBtnImmediate, cleared);
    SetActive(_gbjBtnImmediateDisabled, false);
}

// Checks the ticket and the choice, asks the server for the entry, and only on its consent stores
// the choice, darkens the view and broadcasts the start. A refusal changes nothing but the request
// flag, so the player can press again.
void UICom_Maze_Stage_Enter::OnBtnEnter() {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySFX(SoundManager::ESFX::Maze_Stage_Enter_Button);
    UIManager* ui = UIManager::Instance();
    // The local ticket count is tested before anything is sent, so the player gets the message at
    // once and without a request.
    if (_mazeData->pTicket() < 1) {
        if (ui)
            ui->ShowSimpleErrorMsg(TableManager::GetString(kTextNoTicket),
                                   UIPanel_SimpleMsg::ShowPosition::Bottom);
        return;
    }
    const int32_t k = GetSelectedRewardIndex();
    // The flag stops a second tap from sending another entry while the first is unanswered.
    // Retreat, sweep and exit test the same flag, so only one of these actions can be under way.
    if (k < 0 || _isRequesting || !_mazeStage) return;
    _isRequesting = true;
    // The reply may come after the view is gone. The view is therefore held by a Ref and looked up
    // again, while the stage is held by a shared pointer, so the choice is stored and the message
    // sent in either case.
    engine::Ref<UICom_Maze_Stage_Enter> self = this;
    std::shared_ptr<MazeData::StageInfo> stage = _mazeStage;
    WebClient::Instance()->EnterMaze([self, stage, k](bool ok) {
        UICom_Maze_Stage_Enter* view = self.Get();
        if (view) view->_isRequesting = false;
        if (!ok) return;
        // Stored before the broadcast, so that whoever handles the message finds the chosen reward
        // in the stage; the minimap reads it for the current tile.
        stage->_rewardIndex = k;
        if (view) view->FadeToBlack();
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnEnterMazeStage());
    });
}

// The sweep uses the same entry request as a normal start and differs in three ways: the maze must
// already be cleared, the view is not darkened, and a different message goes out.
void UICom_Maze_Stage_Enter::OnBtnImmediate() {
    ClickSound();
    // Tested again here although the button is hidden for a maze not yet cleared, so the rule does
    // not hang on the button's state alone.
    if (!_mazeItem || !_mazeData->IsClear(*_mazeItem)) return;
    if (_mazeData->pTicket() < 1) {
        if (UIManager* ui = UIManager::Instance())
            ui->ShowSimpleErrorMsg(TableManager::GetString(kTextNoTicketSweep),
                                   UIPanel_SimpleMsg::ShowPosition::Bottom);
        return;
    }
    const int32_t k = GetSelectedRewardIndex();
    if (k < 0 || _isRequesting || !_mazeStage) return;
    _isRequesting = true;
    engine::Ref<UICom_Maze_Stage_Enter> self = this;
    std::shared_ptr<MazeData::StageInfo> stage = _mazeStage;
    WebClient::Instance()->EnterMaze([self, stage, k](bool ok) {
        if (UICom_Maze_Stage_Enter* view = self.Get()) view->_isRequesting = false;
        if (!ok) return;
        stage->_rewardIndex = k;
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnMazeSweep());
    });
}

// Retreating takes two answers, the player's in the box and then the server's. The flag is set
// only after the player confirms, so cancelling leaves the view usable with nothing to undo.
void UICom_Maze_Stage_Enter::OnBtnRetreat() {
    ClickSound();
    UIManager* ui = UIManager::Instance();
    if (!ui || !_mazeItem || _isRequesting) return;
    engine::Ref<UICom_Maze_Stage_Enter> self = this;
    // The item is held by the callback itself, so the request names the maze the box was opened
    // for even if the view has been given another one since.
    std::shared_ptr<MazeData::ItemInfo> item = _mazeItem;
    ui->ShowMessageBox(
        TableManager::GetString(kTextRetreat), EMessageBoxType::ConfirmCancel, [self, item](bool confirmed) {
            UICom_Maze_Stage_Enter* view = self.Get();
            // Tested a second time because time has passed while the box was open: the view may be
            // gone or another request may have started.
            if (!confirmed || !view || view->_isRequesting) return;
            view->_isRequesting = true;
            WebClient::Instance()->RetreatMaze(item, [self](int32_t result) {
                UICom_Maze_Stage_Enter* v = self.Get();
                if (v) v->_isRequesting = false;
                // Only a result of 1 counts as an accepted retreat. With another result the view
                // stays as it is and the button works again, since the flag was cleared above.
                if (result != 1) return;
                if (v) v->FadeToBlack();
                ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnRetreatMazeStage());
            });
        });
}

// Leaving needs no request to the server here. It is refused while one is unanswered, since that
// reply could start the stage after the player has left.
void UICom_Maze_Stage_Enter::OnBtnExit() {
    ClickSound();
    if (_isRequesting) return;
    // The menus are hidden before the message goes out, so neither exit nor enter can be pressed
    // again while the maze closes.
    SetActive(_gbjMenus, false);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnMazeExit());
}

// --- boss gauge

void UICom_Maze_Stage_Boss::Awake() {
    SceneObject* root = gameObject();
    _canvasGroup = root->GetComponent<engine::CanvasGroup>();
    _slider = tp::FindComponent<engine::Slider>(root, "Slider");
    _imgSliderFill = tp::FindComponent<engine::Image>(root, "Slider/Fill");
    _text = tp::FindComponent<engine::Text>(root, "Text");
}

Monster* UICom_Maze_Stage_Boss::pBoss() const {
    return _boss.Get();
}

// Ties the gauge to the boss that the monster manager has now, so the stage's monsters must be
// created before this call. Without a boss or its status the gauge hides itself.
void UICom_Maze_Stage_Boss::OnEnterStage() {
    MonsterManager* monsters = MonsterManager::Instance();
    Monster* boss = monsters ? monsters->GetBoss() : nullptr;
    _boss = boss;
    if (!boss || !boss->pStatus()) {
        engine::log::Info("Boss not found");
        gameObject()->SetActive(false);
        return;
    }
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        engine::tween::Kill(group);
        group->SetAlpha(0);
        engine::tween::Fade(group, 1.0f, 1.0f).SetUpdate(true);
    }
    const Status* status = boss->pStatus();
    // Taking the current values as the starting point means the first Update sees no change, so
    // the bar neither flashes nor moves until the boss is hit.
    _hp = status->_hp;
    _hpPercent = status->pHpPercent();
    if (engine::Slider* slider = _slider.Get()) slider->SetValue(1);
    WriteText();
}

void UICom_Maze_Stage_Boss::WriteText() {
    Monster* boss = _boss.Get();
    const Status* status = boss ? boss->pStatus() : nullptr;
    if (!status) return;
    // The status gives a fraction, and the percentage is cut, not rounded: 0.999 becomes 99.9 and
    // shows as 99%, so a nearly full bar does not claim 100%.
    const double percent = static_cast<double>(status->pHpPercent()) * 100.0;
    _sb = std::to_string(status->_hp) + " / " + std::to_string(status->pHpMax_Cal()) + " (" +
          std::to_string(engine::num::TruncToInt64(percent)) + "%)";
    SetText(_text, _sb);
}

// A hit shows in two ways: the text and the flash follow the HP at once, while the bar slides
// after it over several frames. That is why the last HP and the drawn fraction are kept
// separately.
void UICom_Maze_Stage_Boss::Update() {
    Monster* boss = _boss.Get();
    const Status* status = boss ? boss->pStatus() : nullptr;
    if (!status) return;
    if (status->_hp != _hp) {
        _hp = status->_hp;
        if (engine::Image* fill = _imgSliderFill.Get()) {
            // With hits in quick succession the last flash may still be running; it is stopped so
            // that the bar starts from grey again and returns to white once.
            engine::tween::Kill(fill);
            fill->SetColor({0.5f, 0.5f, 0.5f, 1});
            engine::tween::ColorTo(fill, {1, 1, 1, 1}, kFlashSeconds);
        }
        WriteText();
    }
    const float target = status->pHpPercent();
    // Comparing floats exactly works because max and min stop on the target itself: from 0.55
    // towards 0.5 with a step of 0.1, max(0.5, 0.45) gives 0.5 and the movement ends.
    if (_hpPercent != target) {
        const float step = kEaseRate * engine::Time::deltaTime();
        if (_hpPercent > target)
            _hpPercent = std::max(target, _hpPercent - step);
        else
            _hpPercent = std::min(target, _hpPercent + step);
        if (engine::Slider* slider = _slider.Get()) slider->SetValue(_hpPercent);
    }
}

// --- HUD

void UICom_Maze_Stage_HUD::Awake() {
    SceneObject* root = gameObject();
    _mazeData = &GameData::Instance().pMazeData();
    _textName = tp::FindComponent<engine::Text>(root, "Name");
    _gbjTicketInfo = root->Find("TicketInfo");
    _cgTicketInfo = tp::FindComponent<engine::CanvasGroup>(root, "TicketInfo");
    _ticketInfo = tp::FindComponent<UICom_Maze_Ticket>(root, "TicketInfo/Ticket");
    _gbjPlayingTime = root->Find("PlayingTime");
    _cgPlayingTime = tp::FindComponent<engine::CanvasGroup>(root, "PlayingTime");
    _textPlayingTime = tp::FindComponent<engine::Text>(root, "PlayingTime/Text");
    _gbjBossInfo = root->Find("BossInfo");
    _bossInfo = tp::FindComponent<UICom_Maze_Stage_Boss>(root, "BossInfo");
    tp::BindClick(root->Find("BtnOption"), [this] { OnBtnOption(); });
}

// Sets only what stays the same for the whole maze; what changes between waiting and fighting is
// left to the two stage calls.
void UICom_Maze_Stage_HUD::Init(std::shared_ptr<MazeData::ItemInfo> mazeItem) {
    _mazeItem = std::move(mazeItem);
    const auto* row = _mazeItem ? _mazeItem->_tableInfo : nullptr;
    SetText(_textName, row ? TableManager::GetString(row->_name_2) : std::string());
    if (engine::CanvasGroup* group = _cgTicketInfo.Get()) group->SetAlpha(1);
}

// The HUD while a stage is being chosen: tickets up and kept current, timer and boss gauge away.
// The ticket view is refreshed at once because its updating was switched off during the fight.
void UICom_Maze_Stage_HUD::OnWaitingEnterStage() {
    SetActive(_gbjTicketInfo, true);
    if (engine::CanvasGroup* group = _cgTicketInfo.Get()) group->SetAlpha(1);
    if (UICom_Maze_Ticket* ticket = _ticketInfo.Get()) {
        ticket->pIsUpdate(true);
        ticket->Refresh();
    }
    SetActive(_gbjPlayingTime, false);
    SetActive(_gbjBossInfo, false);
}

// The HUD during the fight, the reverse of the waiting one: tickets hidden and no longer updated,
// timer faded in, and the gauge shown on a boss stage only.
void UICom_Maze_Stage_HUD::OnEnterStage() {
    SetActive(_gbjTicketInfo, false);
    if (UICom_Maze_Ticket* ticket = _ticketInfo.Get()) ticket->pIsUpdate(false);
    SetActive(_gbjPlayingTime, true);
    if (engine::CanvasGroup* group = _cgPlayingTime.Get()) {
        engine::tween::Kill(group);
        group->SetAlpha(0);
        engine::tween::Fade(group, 1.0f, kTimerFadeSeconds);
    }
    const bool boss = _mazeItem && IsBossStage(_mazeItem->_stage.get());
    // The gauge is shown before it is set up, since its own set-up may hide it again when no boss
    // is found; the other order would bring an empty gauge back.
    SetActive(_gbjBossInfo, boss);
    if (boss)
        if (UICom_Maze_Stage_Boss* gauge = _bossInfo.Get()) gauge->OnEnterStage();
    // The clock does not run past its maximum, so the time left is at least 0 and -1 matches no
    // real value; the call below is thereby sure to write the text for the new stage.
    _remainTime = -1;
    DrawTime();
}

void UICom_Maze_Stage_HUD::DrawTime() {
    const double left = _mazeData->pPlayTime_Max() - _mazeData->pPlayTime_Cur();
    // Parts of a second are cut, so 59.9 shows as 59 and the label is rewritten once per second,
    // not once per frame. The clamp comes before the cast because converting a double outside the
    // int32 range is undefined.
    const auto r = static_cast<int32_t>(std::clamp(std::trunc(left), -1.0, 2147483647.0));
    if (r == _remainTime) return;
    _remainTime = r;
    SetText(_textPlayingTime, TableManager::GetString(kTextRemainTime, TimeUtils::GetRemainTimeString_3(r)));
}

void UICom_Maze_Stage_HUD::Update() {
    // The timer's own active flag tells whether a fight is on, so no time is drawn while the
    // player waits between stages.
    const SceneObject* timer = _gbjPlayingTime.Get();
    if (timer && timer->activeSelf()) DrawTime();
}

void UICom_Maze_Stage_HUD::OnBtnOption() {
    ClickSound();
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Option);
}

// --- minimap tile

void UICom_Maze_Stage_MiniMap_Tile::Awake() {
    SceneObject* root = gameObject();
    _gbjRoad = root->Find("Road");
    _imgRoad = tp::FindComponent<engine::Image>(root, "Road");
    _imgBack = root->GetComponent<engine::Image>();
    _gbjIcon = root->Find("Icon");
    _imgIcon = tp::FindComponent<engine::Image>(root, "Icon");
    _gbjFocus = root->Find("Focus");
    _rtFocus = tp::FindComponent<engine::RectTransform>(root, "Focus");
    _gbjStageName = root->Find("StageName");
    _textStageName = tp::FindComponent<engine::Text>(root, "StageName/Text");
    // closed, lead-in and open road, grades 1 to 3, boss
    _colors = {engine::Color{0.3f, 0.3f, 0.32f, 1},  engine::Color{0.55f, 0.55f, 0.6f, 1},
               engine::Color{0.35f, 0.6f, 0.95f, 1}, engine::Color{0.7f, 0.4f, 0.95f, 1},
               engine::Color{0.95f, 0.7f, 0.2f, 1},  engine::Color{0.9f, 0.25f, 0.25f, 1}};
    // Refresh picks from this list by number: 0 closed, 1 boss, 2 to 5 the reward types. The order
    // differs from that of the reward cards' icons, so the two sets of numbers are not
    // interchangeable.
    _sprites = {Sprite("Maze_Tile_Closed"),     Sprite("Maze_Tile_Boss"),
                Sprite("Maze_Tile_Relic"),      Sprite("Maze_Tile_WeaponStone"),
                Sprite("Maze_Tile_RelicStone"), Sprite("Maze_Tile_WeaponStone_2")};
}

engine::RectTransform* UICom_Maze_Stage_MiniMap_Tile::pRT() const {
    return gameObject()->GetComponent<engine::RectTransform>();
}

// Makes the tile a plain lead-in without icon, road, name or marker. The minimap uses it for its
// first tile, which stands before the first stage.
void UICom_Maze_Stage_MiniMap_Tile::Empty() {
    SetActive(_gbjIcon, false);
    SetActive(_gbjRoad, false);
    if (engine::Image* back = _imgBack.Get()) back->SetColor(_colors[1]);
    StopFocusAnim();
    SetActive(_gbjFocus, false);
    SetActive(_gbjStageName, false);
}

// Picks one of three looks, tested in this order: boss, open, closed. The boss comes first so that
// its stage can be recognised from the start of the maze, while other stages keep their reward
// hidden until they are reached.
void UICom_Maze_Stage_MiniMap_Tile::Refresh(const std::string& stageName, bool isBoss, bool isOpen,
                                            bool isCurrent, EItemType itemType,
                                            Table_Enums::EOption_Grade optionGrade) {
    SetActive(_gbjStageName, true);
    SetText(_textStageName, stageName);
    SetActive(_gbjRoad, true);
    engine::Image* road = _imgRoad.Get();
    engine::Image* back = _imgBack.Get();
    engine::Image* icon = _imgIcon.Get();
    if (isBoss) {
        // The road to the boss turns red once the stage is reached; before that it has the same
        // grey as the roads between opened stages.
        if (road) road->SetColor(_colors[isOpen ? 5 : 1]);
        if (back) back->SetColor(_colors[5]);
        if (icon) icon->SetSprite(_sprites[1]);
    } else if (isOpen) {
        if (road) road->SetColor(_colors[1]);
        const auto grade = static_cast<int32_t>(optionGrade);
        if (back && grade >= 1 && grade <= 3) back->SetColor(_colors[static_cast<size_t>(grade + 1)]);
        std::optional<size_t> kind;
        switch (itemType) {
            case EItemType::Relic:
                kind = 2;
                break;
            case EItemType::WeaponStone_1:
                kind = 3;
                break;
            case EItemType::RelicStone:
                kind = 4;
                break;
            case EItemType::WeaponStone_2:
                kind = 5;
                break;
            default:
                break;
        }
        if (icon && kind) icon->SetSprite(_sprites[*kind]);
    } else {
        if (road) road->SetColor(_colors[0]);
        if (back) back->SetColor(_colors[0]);
        if (icon) icon->SetSprite(_sprites[0]);
    }
    // The sprites may differ in size, so the picture takes its size from the one just set; this
    // has to follow the choice above.
    if (icon) icon->SetNativeSize();
    SetActive(_gbjIcon, true);
    // The tile is reused from stage to stage, so the old animation is stopped before a new one may
    // start; otherwise two routines would move the same marker.
    StopFocusAnim();
    SetActive(_gbjFocus, isCurrent);
    if (isCurrent) _focus = StartRoutine(CoFocus(), {.name = "UICom_Maze_Stage_MiniMap_Tile.CoFocus"});
}

// Makes the marker hop for as long as the tile is current: a pause, a rise of 0.2 s, then a fall
// of 0.2 s. The loop has no end of its own, so it runs until StopFocusAnim stops it.
engine::Routine UICom_Maze_Stage_MiniMap_Tile::CoFocus() {
    for (;;) {
        co_await engine::WaitForSeconds(kFocusWait);
        if (SceneObject* focus = _gbjFocus.Get()) {
            engine::tween::LocalMoveY(focus, kFocusRise, 0.2f).SetEase(engine::tween::Ease::OutCubic);
            engine::tween::LocalMoveY(focus, 0.0f, 0.2f).SetEase(engine::tween::Ease::InCubic).SetDelay(0.2f);
        }
        // The rise takes 0.2 s and the fall starts after a delay of 0.2 s and takes as long, so
        // 0.4 s lets both finish before the next round.
        co_await engine::WaitForSeconds(0.4);
    }
}

void UICom_Maze_Stage_MiniMap_Tile::StopFocusAnim() {
    // The routine is stopped first, since it could start new tweens, then the running tweens, and
    // only then is the height reset; in another order a tween could still move the marker
    // afterwards. Refresh also calls this when nothing is running.
    engine::routine::Stop(_focus);
    _focus = {};
    if (SceneObject* focus = _gbjFocus.Get()) {
        engine::tween::Kill(focus);
        engine::Vec3 p = focus->localPosition();
        p.y = 0;
        focus->SetLocalPosition(p);
    }
}

// --- minimap

void UICom_Maze_Stage_MiniMap::Awake() {
    SceneObject* root = gameObject();
    _mazeData = &GameData::Instance().pMazeData();
    _rtScrollView = tp::FindComponent<engine::RectTransform>(root, "ScrollView");
    _rtTileContainer = tp::FindComponent<engine::RectTransform>(root, "ScrollView/Tiles");
    _tiles.clear();
    // The first tile is made right away because Refresh relies on it: it is the lead-in and also
    // gives the tile width for the layout.
    CreateItem();
}

// Adds a tile at the end of the list, so its number in the name matches its place. A null result
// tells Refresh to stop growing the row.
UICom_Maze_Stage_MiniMap_Tile* UICom_Maze_Stage_MiniMap::CreateItem() {
    if (!_rtTileContainer) return nullptr;
    SceneObject* copy = engine::resources::Instantiate(kTilePath, _rtTileContainer->gameObject());
    if (!copy) return nullptr;
    copy->SetName("Tile_" + std::to_string(_tiles.size()));
    auto* tile = copy->GetComponent<UICom_Maze_Stage_MiniMap_Tile>();
    _tiles.emplace_back(tile);
    return tile;
}

float UICom_Maze_Stage_MiniMap::RowX(float w, float v, int32_t s) {
    // How far the row is shifted for stage s, with tile width w and strip width v. For w 120, v
    // 600 and s 3 it is (120 + gap) / 2 + 120 * 4 - 300, that is 240 plus half the gap.
    float x = (w + kTileGap) * 0.5f + (w * static_cast<float>(s + 1) - v * 0.5f);
    if (x > kMostScroll) x = kMostScroll;
    // Early stages give a negative value, which would pull the row away from the strip's left
    // edge, so the row does not scroll until the value passes 0.
    if (x < 0) x = 0;
    return x;
}

// Lays the row out anew from the item's progress. Tile 0 is the lead-in, so stage j is drawn by
// tile j + 1. Tiles are kept and reused: those not needed for this maze are hidden, and missing
// ones are added.
void UICom_Maze_Stage_MiniMap::Refresh(const std::shared_ptr<MazeData::ItemInfo>& mazeItem) {
    for (const auto& tile : _tiles)
        if (tile) tile->gameObject()->SetActive(false);
    if (_tiles.empty() || !_tiles.front()) return;
    _tiles.front()->gameObject()->SetActive(true);
    _tiles.front()->Empty();
    // Without a maze only the lead-in tile remains visible and the row keeps its scroll position.
    if (!mazeItem || !mazeItem->_tableInfo) return;
    const int32_t s = mazeItem->_stageIndex;
    const auto it = _mazeData->pMazeStageInfos().find(mazeItem->_tableInfo->_key);
    const float w = _tiles.front()->pRT() ? _tiles.front()->pRT()->sizeDelta().x : kTileSize.x;
    if (it != _mazeData->pMazeStageInfos().end()) {
        const auto& rows = it->second;
        for (size_t j = 0; j < rows.size(); ++j) {
            while (_tiles.size() <= j + 1)
                if (!CreateItem()) return;
            UICom_Maze_Stage_MiniMap_Tile* tile = _tiles[j + 1].Get();
            if (!tile) continue;
            tile->gameObject()->SetActive(true);
            // Positions are those of the tile centres: the lead-in is at w / 2, and each stage
            // lies one width and one gap further right. With w 120, stage 0 is at 180 plus one
            // gap.
            if (engine::RectTransform* rt = tile->pRT())
                rt->SetAnchoredPosition({(w + kTileGap) * (static_cast<float>(j) + 1.0f) + w * 0.5f, 0});
            MazeData::Reward reward{EItemType::None, Table_Enums::EOption_Grade::None};
            const auto jj = static_cast<int32_t>(j);
            // Three sources by position: a passed stage shows the reward recorded for it, the
            // current one shows the reward chosen on the entry view, and a later one has none yet.
            if (jj < s) {
                if (j < mazeItem->_rewards.size()) reward = mazeItem->_rewards[j];
            } else if (jj == s && mazeItem->_stage) {
                const auto pick = mazeItem->_stage->_rewardIndex;
                // The index is stored in the stage from outside this class, so it is checked
                // against the list before use.
                if (pick >= 0 && pick < static_cast<int32_t>(mazeItem->_stage->_rewards.size())) {
                    const auto& r = mazeItem->_stage->_rewards[static_cast<size_t>(pick)];
                    reward = {static_cast<EItemType>(r._itemType),
                              static_cast<Table_Enums::EOption_Grade>(r._optionGrade)};
                }
            }
            const auto* row = rows[j];
            tile->Refresh(row ? TableManager::GetString(row->_name) : std::string(), row && row->_boss != 0,
                          jj <= s, jj == s, reward.first, reward.second);
        }
    }
    if (engine::RectTransform* first = _tiles.front()->pRT()) first->SetAnchoredPosition({w * 0.5f, 0});
    const float v = _rtScrollView ? _rtScrollView->sizeDelta().x : 0;
    if (engine::RectTransform* row = _rtTileContainer.Get()) {
        Vec2 p = row->anchoredPosition();
        // The row hangs from its left edge, so moving it to the left, and later stages into view,
        // takes a negative x.
        p.x = -RowX(w, v, s);
        row->SetAnchoredPosition(p);
    }
}

void UICom_Maze_Stage_MiniMap::StopFocusAnim() {
    // Covers the whole row, hidden tiles included, so the caller need not know which tile is the
    // current one.
    for (const auto& tile : _tiles)
        if (tile) tile->StopFocusAnim();
}

// --- play view

void UICom_Maze_Stage_Play::Awake() {
    SceneObject* root = gameObject();
    _gbjPlay = root;
    _gbjFade = root->Find("Fade");
    _imgFade = tp::FindComponent<engine::Image>(root, "Fade");
    _miniMap = tp::FindComponent<UICom_Maze_Stage_MiniMap>(root, "MiniMap");
    _textStageName = tp::FindComponent<engine::Text>(root, "StageName");
    _textDesc_1 = tp::FindComponent<engine::Text>(root, "Desc_1");
    _textDesc_2 = tp::FindComponent<engine::Text>(root, "Desc_2");
    _gbjMenus = root->Find("Menus");
    tp::BindClick(root->Find("Menus/BtnExit"), [this] { OnBtnExit(); });
}

bool UICom_Maze_Stage_Play::IsShow() const {
    const SceneObject* root = _gbjPlay.Get();
    return root && root->activeSelf();
}

// Draws the fight view for the item's current stage. The view is activated before the minimap is
// refreshed, so the current tile's marker routine starts in a view that is already on.
void UICom_Maze_Stage_Play::Show(std::shared_ptr<MazeData::ItemInfo> mazeItem) {
    _mazeItem = std::move(mazeItem);
    _mazeStage = _mazeItem ? _mazeItem->_stage : nullptr;
    SetActive(_gbjPlay, true);
    if (UICom_Maze_Stage_MiniMap* map = _miniMap.Get()) map->Refresh(_mazeItem);
    const auto* row = _mazeStage ? _mazeStage->_tableInfo : nullptr;
    SetText(_textStageName, row ? TableManager::GetString(row->_name) : std::string());
    SetText(_textDesc_1, TableManager::GetString(kTextDesc1));
    SetText(_textDesc_2,
            TableManager::GetString(IsBossStage(_mazeStage.get()) ? kTextDesc2Boss : kTextDesc2Normal));
    SetActive(_gbjMenus, true);
    // Unlike the fades of the entry view this one is not on unscaled time, so it follows the time
    // scale of the game; the black picture is hidden when it ends.
    FadeImage(_gbjFade, _imgFade, 1.0f, 0.0f, 1.0f, false, true);
}

// The menus are switched off by their own flag too, so they come back only through Show, which
// turns them on again.
void UICom_Maze_Stage_Play::Hide() {
    SetActive(_gbjPlay, false);
    SetActive(_gbjMenus, false);
}

void UICom_Maze_Stage_Play::StopFocusAnim() {
    if (UICom_Maze_Stage_MiniMap* map = _miniMap.Get()) map->StopFocusAnim();
}

void UICom_Maze_Stage_Play::OnBtnExit() {
    ClickSound();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The fight stands still while the question is open. The pause comes after the test for the UI
    // manager, since without a box nobody would answer and lift it again.
    if (TimeScaler* scaler = TimeScaler::Instance()) scaler->Pause(TimeScaler::EPauseOwnerType::MazeExit);
    engine::Ref<UICom_Maze_Stage_Play> self = this;
    ui->ShowMessageBox(TableManager::GetString(kTextExit), EMessageBoxType::ConfirmCancel,
                       [self](bool confirmed) {
                           // Runs for both answers and does not depend on the view, so the pause
                           // is lifted even if the player cancels or the panel is gone. It uses
                           // the same owner as the pause, so that it ends this one.
                           if (TimeScaler* scaler = TimeScaler::Instance())
                               scaler->Resume(TimeScaler::EPauseOwnerType::MazeExit);
                           if (!confirmed) return;
                           ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnMazeExit());
                           // The view is looked up after the broadcast because handling the
                           // message may already have closed the panel.
                           if (UICom_Maze_Stage_Play* view = self.Get()) SetActive(view->_gbjMenus, false);
                       });
}

// --- panel

void UIPanel_Maze_Stage::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Maze_Stage;
    _isFade = false;
    SceneObject* root = gameObject();
    _hud = tp::FindComponent<UICom_Maze_Stage_HUD>(root, "HUD");
    _enter = tp::FindComponent<UICom_Maze_Stage_Enter>(root, "Enter");
    _play = tp::FindComponent<UICom_Maze_Stage_Play>(root, "Play");
    _textTeamPower = tp::FindComponent<engine::Text>(root, "TeamPower");
    _textSoulLevel = tp::FindComponent<engine::Text>(root, "SoulLevel");
    _menus.clear();
}

// Opens with both views hidden, so no stale stage is seen; the panel stays that way until it is
// told that a stage is awaited or entered. When the base refuses to show, nothing is touched.
bool UIPanel_Maze_Stage::Show() {
    if (!UIPanel_Base::Show()) return false;
    if (UICom_Maze_Stage_Enter* enter = _enter.Get()) enter->Hide();
    if (UICom_Maze_Stage_Play* play = _play.Get()) play->Hide();
    for (const auto& menu : _menus) SetActive(menu, false);
    return true;
}

// Stores the item for the later stage calls and fills the texts that hold for the whole maze. The
// team power is read once here, so a change made later appears only after another Init.
void UIPanel_Maze_Stage::Init(std::shared_ptr<MazeData::ItemInfo> mazeItem) {
    _mazeItem = std::move(mazeItem);
    if (UICom_Maze_Stage_HUD* hud = _hud.Get()) hud->Init(_mazeItem);
    SetText(_textTeamPower, TableManager::GetString(kTextTeamPower, BigIntegerUtils::ConvertToUserAssetString(
                                                                        WeaponManager::GetTeamAttPower())));
    const auto* row = _mazeItem ? _mazeItem->_tableInfo : nullptr;
    SetText(_textSoulLevel,
            row ? TableManager::GetString(kTextSoulLevel, row->_soul_lv1, row->_soul_lv2) : std::string());
}

bool UIPanel_Maze_Stage::IsShowEnter() const {
    const UICom_Maze_Stage_Enter* enter = _enter.Get();
    return enter && enter->IsShow();
}

// Without an entry view the answer is -1, the same as when no card is chosen, so callers have one
// case to handle.
int32_t UIPanel_Maze_Stage::GetSelectedRewardIndex() const {
    const UICom_Maze_Stage_Enter* enter = _enter.Get();
    return enter ? enter->GetSelectedRewardIndex() : -1;
}

// Switches the panel to waiting for a stage. The item is read again here, so its next stage must
// be set before the call.
void UIPanel_Maze_Stage::OnWaitingEnterStage() {
    if (UICom_Maze_Stage_HUD* hud = _hud.Get()) hud->OnWaitingEnterStage();
    if (UICom_Maze_Stage_Enter* enter = _enter.Get()) enter->Show(_mazeItem);
    if (UICom_Maze_Stage_Play* play = _play.Get()) play->Hide();
}

// The play view is shown, covered by its opaque black picture, before the entry view goes away, so
// the change between the two happens behind black.
void UIPanel_Maze_Stage::OnEnterStage() {
    if (UICom_Maze_Stage_HUD* hud = _hud.Get()) hud->OnEnterStage();
    if (UICom_Maze_Stage_Play* play = _play.Get()) play->Show(_mazeItem);
    if (UICom_Maze_Stage_Enter* enter = _enter.Get()) enter->Hide();
}

// Only the marker's movement stops; the play view stays up until the next call swaps the views.
void UIPanel_Maze_Stage::OnEndStage() {
    if (UICom_Maze_Stage_Play* play = _play.Get()) play->StopFocusAnim();
}

// To be called after OnWaitingEnterStage, because showing the entry view hides the black picture
// and stops a fade already begun.
void UIPanel_Maze_Stage::DoEnterFadeIn() {
    if (UICom_Maze_Stage_Enter* enter = _enter.Get()) enter->FadeIn();
}
