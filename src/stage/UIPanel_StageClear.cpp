/*
 * Builds the stage-clear panel with its jump gauge and plays one announcement per Init. Template
 * wires the child references straight into the components, so Awake only sets up the panel itself.
 * Init cancels the previous run, rewinds the animation, fills the texts and starts CoUpdate, which
 * hides the panel when its time is up. The gauge is driven by UICom_StageClear_Jumping; Init only
 * decides whether it is shown.
 */
#include "stage/UIPanel_StageClear.h"

#include <array>
#include <string>

#include "core/TimeUtils.h"
#include "engine/base/Format.h"
#include "engine/media/Animator.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGlow.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;

namespace {

constexpr tp::SpriteName kSquare{"Atlas/UI", "StageJump_Square"};
constexpr tp::SpriteName kSquareFail{"Atlas/UI", "StageJump_Square_Fail"};
constexpr tp::SpriteName kMarble{"Atlas/UI", "StageJump_Marble"};
constexpr tp::SpriteName kMarbleFail{"Atlas/UI", "StageJump_Marble_Fail"};

// Hands the gauge component all it works with: animator, normal and fail sprites, the square, the
// marbles with their glows, and the burst. Marble i and glow i belong to the same object, so the
// two arrays must be filled together.
void BuildGauge(engine::SceneObject* parent) {
    auto* gauge = tp::Rect(parent, "Jumping", {300, 300}, {0, -220})->gameObject();
    gauge->AddComponent<engine::Animator>();
    auto* jumping = gauge->AddComponent<UICom_StageClear_Jumping>();
    jumping->_anim = gauge->GetComponent<engine::Animator>();
    jumping->_sprSquare_NormalState = tp::LoadSprite(kSquare);
    jumping->_sprSquare_FailState = tp::LoadSprite(kSquareFail);
    jumping->_sprMarble_NormalState = tp::LoadSprite(kMarble);
    jumping->_sprMarble_FailState = tp::LoadSprite(kMarbleFail);
    jumping->_imgMagicSquare = tp::Picture(gauge, "Square", kSquare, {240, 240});
    // The marbles sit on a circle around the square, the first at the top.
    constexpr std::array<engine::Vec2, UICom_StageClear_Jumping::kMarbleCount> kPlaces = {
        engine::Vec2{0, 130}, {92, 92}, {130, 0}, {92, -92}, {0, -130}, {-92, -92}, {-130, 0}, {-92, 92}};
    // The places run clockwise at a radius of 130; the diagonal ones use 92, which is 130 times
    // 0.707. If kMarbleCount grew without new entries, the extra marbles would land at {0, 0}, on
    // the square.
    for (int32_t i = 0; i < UICom_StageClear_Jumping::kMarbleCount; ++i) {
        auto* marble = tp::Picture(gauge, "Marble_" + std::to_string(i), kMarble, {40, 40},
                                   kPlaces[static_cast<size_t>(i)]);
        jumping->_imgMarbles[static_cast<size_t>(i)] = marble;
        jumping->_shinyMarbles[static_cast<size_t>(i)] = marble->gameObject()->AddComponent<engine::UIGlow>();
        // Marbles and burst start switched off, so the gauge opens with the bare square.
        marble->gameObject()->SetActive(false);
    }
    auto* burst = tp::Picture(gauge, "Active", {1, 0.95f, 0.5f, 0.8f}, {120, 120});
    burst->SetRaycastTarget(false);
    burst->gameObject()->SetActive(false);
    jumping->_imgActive = burst;
}

void Template(engine::SceneObject& root) {
    auto* box = tp::Rect(&root, "Container", {720, 700}, {0, 200})->gameObject();
    box->AddComponent<engine::Animator>();
    // A dark band under the two lines: they read over whatever screen is open under them.
    tp::Picture(box, "TextBack", {0, 0, 0, 0.55f}, {620, 150}, {0, 125})->SetRaycastTarget(false);
    tp::Label(box, "Title", {600, 80}, {0, 160}, 52);
    tp::Label(box, "ClearTime", {600, 50}, {0, 90}, 30);
    BuildGauge(box);
    auto* panel = root.AddComponent<UIPanel_StageClear>();
    // Filled in after AddComponent, so Awake must not rely on these references.
    panel->_anim = box->GetComponent<engine::Animator>();
    panel->_textTitle = tp::FindComponent<engine::Text>(box, "Title");
    panel->_textClearTime = tp::FindComponent<engine::Text>(box, "ClearTime");
    panel->_jumping = tp::FindComponent<UICom_StageClear_Jumping>(box, "Jumping");
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::StageClear), Template);

}  // namespace

void UIPanel_StageClear::Awake() {
    UIPanel_Base::Awake();
    (void)kRegistered;
    _uipanel_type = EUIPanelType::StageClear;
    _isFade = false;
    _gameData = &GameData::Instance();
}

void UIPanel_StageClear::Init(int32_t clearTime, bool iSShowJump, int32_t jumpStep,
                              UICom_StageClear_Jumping::EEffectType jumpEffectType) {
    // Without this the wait of an earlier Init would go on: a second Init after 1.5 s would be
    // hidden 0.5 s later.
    StopAllRoutines();
    // Playing the current state from time 0 restarts the animation on a panel that is already
    // open. An empty state name means there is nothing to rewind yet.
    if (auto* anim = _anim.Get(); anim && !anim->currentState().empty())
        anim->Play(anim->currentState(), 0.0f);
    if (auto* title = _textTitle.Get()) {
        // The number is the current stage at the moment of the call, not an argument; if
        // formatting fails, the title is just "STAGE".
        auto text = engine::text::Format("STAGE {0}", _gameData->GetStageCur());
        title->SetText(text ? *text : "STAGE");
    }
    if (auto* time = _textClearTime.Get())
        time->SetText(TableManager::GetString(kTextClearTime, TimeUtils::GetRemainTimeString_9(clearTime)));
    StartRoutine(CoUpdate(), {.name = "UIPanel_StageClear.CoUpdate"});
    // Switching the gauge off matters when the panel is reused: one shown by an earlier clear
    // would otherwise stay.
    if (auto* jumping = _jumping.Get()) {
        if (iSShowJump)
            jumping->Show(jumpStep, jumpEffectType);
        else
            jumping->gameObject()->SetActive(false);
    }
}

engine::Routine UIPanel_StageClear::CoUpdate() {
    // Real time, so a paused or sped-up game does not change how long the panel stays.
    co_await engine::WaitForSecondsRealtime(kShowSeconds);
    Hide(false);
}
