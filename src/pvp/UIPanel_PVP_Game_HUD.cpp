/*
 * Builds the bar shown over a league battle and keeps it in step with the fight by polling. Init
 * puts the panel in its lobby state with the title down, and OnEnterGame then swaps the title for
 * the battle bar, writes the names and clears the remembered values. From there Update leads to
 * Refresh, which reads the clock, both HP totals and the penalty step, and touches a widget only
 * when its value differs from the remembered one. A new penalty step also starts a popup routine,
 * whose handle is kept so that a later step or Init can stop it.
 */
#include "pvp/UIPanel_PVP_Game_HUD.h"

#include <algorithm>
#include <cmath>

#include "battle/HeroManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Num.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "pvp/LeagueScreenParts.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/PVPData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

namespace tp = template_parts;
namespace tween = engine::tween;
using engine::SceneObject;
using league_ui::SetActive;
using league_ui::SetText;

namespace {

// Indexed by step minus 1, so the order of the entries is the order of the steps.
constexpr int32_t kPenaltyKeys[UIPanel_PVP_Game_HUD::kPenaltyStepCount] = {101631, 101632, 101633, 101634};

// One knockout round: the value current_stage must equal, the string table key for the upper line,
// and the literal text for the lower line, which does not go through the string table.
struct KnockoutTitle {
    int32_t stage;
    int32_t key;
    const char* group;
};
// The keys skip 99103558 between stages 8 and 4, so a key cannot be worked out from its position
// and each row carries its own.
constexpr KnockoutTitle kKnockoutTitles[] = {
    {64, 99103554, "ROUND 1"}, {32, 99103555, "ROUND 2"},    {16, 99103556, "ROUND 3"},
    {8, 99103557, "ROUND 4"},  {4, 99103559, "SEMI-FINALS"}, {2, 99103560, "FINAL"},
};

constexpr engine::Color kMyColor{0.25f, 0.75f, 0.35f, 1};
constexpr engine::Color kEnemyColor{0.85f, 0.25f, 0.25f, 1};

// One side of the battle bar: name, HP bar with its percentage, rank.
void Side(SceneObject* battle, const std::string& side, float x, engine::Color hp) {
    tp::Label(battle, "Text" + side + "Name", {250, 24}, {x, 29}, 20);
    auto* back = tp::Picture(battle, side + "HPBack", {0.1f, 0.1f, 0.12f, 1}, {250, 20}, {x, 3});
    back->SetRaycastTarget(false);
    auto* fill = tp::Picture(back->gameObject(), "Fill", hp, {250, 20});
    fill->SetRaycastTarget(false);
    fill->SetType(engine::ImageType::Filled);
    fill->SetFillMethod(engine::FillMethod::Horizontal);
    // The two sides fill from opposite origins, so the bars mirror each other around the clock.
    fill->SetFillOrigin(side == "My" ? 0 : 1);
    // The percentage sits on the inner side of its bar: -215 + 170 gives x -45 for my side, 215 -
    // 170 gives 45 for the enemy.
    tp::Label(battle, "Text" + side + "HPPercent", {80, 20}, {x + (side == "My" ? 170.0f : -170.0f), 3}, 16);
    tp::Label(battle, "Text" + side + "Rank", {250, 20}, {x, -25}, 16);
}

// Both bars hang from the screen's top edge: at y 0 they show whole, above it they are away.
engine::RectTransform* TopBar(SceneObject& root, const std::string& name, engine::Vec2 size, float y) {
    auto* rt = tp::Rect(&root, name, size);
    tp::AtTop(rt, {0, y});
    rt->SetPivot({0.5f, 1});
    // Set after the pivot has moved to the top edge, so that y places the bar's top edge.
    rt->SetAnchoredPosition({0, y});
    return rt;
}

// The node names here are a contract with Awake, which finds each widget by its path; renaming one
// means changing both places.
void Hud(SceneObject& root) {
    auto* title = TopBar(root, "Title", {720, 100}, UIPanel_PVP_Game_HUD::kTitleY);
    SceneObject* t = title->gameObject();
    tp::Picture(t, "Back", {0.08f, 0.09f, 0.14f, 0.85f}, {720, 100})->SetRaycastTarget(false);
    tp::Label(t, "TextLeague", {600, 44}, {0, 18}, 30);
    tp::Label(t, "TextGroup", {600, 34}, {0, -26}, 22);

    auto* battle = TopBar(root, "Battle", {720, 90}, UIPanel_PVP_Game_HUD::kBattleAwayY);
    SceneObject* b = battle->gameObject();
    tp::Picture(b, "Back", {0.08f, 0.09f, 0.14f, 0.85f}, {720, 90})->SetRaycastTarget(false);
    Side(b, "My", -215, kMyColor);
    Side(b, "Enemy", 215, kEnemyColor);
    tp::Label(b, "TextTime", {110, 28}, {0, 27}, 24);
    auto* steps = tp::Rect(b, "PenaltySteps", {110, 18}, {0, 2});
    // Four marks, 22 apart and centred on the bar: x is -33, -11, 11 and 33.
    for (int32_t i = 0; i < UIPanel_PVP_Game_HUD::kPenaltyStepCount; ++i)
        tp::Picture(steps->gameObject(), "Step" + std::to_string(i), {0.96f, 0.78f, 0.07f, 1}, {16, 16},
                    {-33.0f + 22.0f * static_cast<float>(i), 0})
            ->SetRaycastTarget(false);
    SceneObject* option = tp::TextButton(b, "BtnOption", {0, -28}, {100, 28});
    tp::SetButtonText(option, captions::kOption);

    auto* popup = tp::Rect(&root, "PenaltyPopup", {520, 150}, {0, 300});
    SceneObject* p = popup->gameObject();
    p->AddComponent<engine::CanvasGroup>();
    tp::Picture(p, "Back", {0.12f, 0.05f, 0.05f, 0.92f}, {520, 150})->SetRaycastTarget(false);
    tp::Label(p, "TextTime", {480, 50}, {0, 30}, 28);
    tp::Label(p, "TextDesc", {480, 44}, {0, -32}, 24);
    // Added last, once the nodes that Awake looks up exist.
    root.AddComponent<UIPanel_PVP_Game_HUD>();
}

// The constant exists for its initializer, which registers the template during static
// initialization, before any panel can be asked for.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::PVP_Game_HUD), Hud);

// The last rank turns the plain rank into a percentile, so both sides must be given the same one
// to be comparable.
std::string RankLine(int32_t rank, int32_t rankLast) {
    return TableManager::GetString(UIPanel_PVP_Game_HUD::kTextRank, rank,
                                   PVPData::Percentile(rank, rankLast));
}

}  // namespace

void UIPanel_PVP_Game_HUD::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::PVP_Game_HUD;
    _isFade = false;
    _gameData = &GameData::Instance();
    _pvpData = &_gameData->pPVPData();
    SceneObject* root = gameObject();
    auto text = [root](std::string_view path) { return tp::FindComponent<engine::Text>(root, path); };
    _rtTitle = engine::RectTransform::Of(root->Find("Title"));
    _textLeague = text("Title/TextLeague");
    _textGroup = text("Title/TextGroup");
    _rtBattle = engine::RectTransform::Of(root->Find("Battle"));
    _textMyName = text("Battle/TextMyName");
    _textMyRank = text("Battle/TextMyRank");
    _textEnemyName = text("Battle/TextEnemyName");
    _textEnemyRank = text("Battle/TextEnemyRank");
    _imgMyHP = tp::FindComponent<engine::Image>(root, "Battle/MyHPBack/Fill");
    _imgEnemyHP = tp::FindComponent<engine::Image>(root, "Battle/EnemyHPBack/Fill");
    _textMyHPPercent = text("Battle/TextMyHPPercent");
    _textEnemyHPPercent = text("Battle/TextEnemyHPPercent");
    // Mark i stands for penalty step i + 1; Refresh relies on that offset.
    for (int32_t i = 0; i < kPenaltyStepCount; ++i)
        _gbjPenaltySteps[static_cast<size_t>(i)] = root->Find("Battle/PenaltySteps/Step" + std::to_string(i));
    _textTime = text("Battle/TextTime");
    _gbjPenaltyPopup = root->Find("PenaltyPopup");
    _rtPenaltyPopup = engine::RectTransform::Of(_gbjPenaltyPopup.Get());
    _cgPenaltyPopup = _gbjPenaltyPopup->GetComponent<engine::CanvasGroup>();
    _textPenaltyPopup_Time = text("PenaltyPopup/TextTime");
    _textPenaltyPopup_Desc = text("PenaltyPopup/TextDesc");
    tp::BindClick(root->Find("Battle/BtnOption"), [this] { OnBtnOption(); });
    SetActive(_gbjPenaltyPopup, false);
}

void UIPanel_PVP_Game_HUD::Init(EPVPType pvpType) {
    if (auto* rt = _rtTitle.Get()) {
        // A slide still running would go on moving the bar after the position is set below.
        tween::Kill(rt->gameObject());
        // OnEnterGame leaves the title inactive once it has slid away, so it has to be switched on
        // again for the next lobby.
        rt->gameObject()->SetActive(true);
        rt->SetAnchoredPosition({0, kTitleY});
    }
    if (auto* rt = _rtBattle.Get()) {
        tween::Kill(rt->gameObject());
        rt->SetAnchoredPosition({0, kBattleAwayY});
    }
    // A stopped routine never reaches its own last line, so the popup is hidden here by hand.
    engine::routine::Stop(_popup);
    SetActive(_gbjPenaltyPopup, false);
    _pvpType = pvpType;
    if (pvpType == EPVPType::KnockoutStage) {
        UpdateKnockoutStageTitle();
    } else if (pvpType == EPVPType::NormalLeague) {
        const PVPData::NorInfo& nor = _pvpData->pNorInfo();
        const int32_t tier = nor.pTier();
        // The tier is added to the base text keys, so only 0 to 3 may pass; for another tier the
        // title keeps its earlier text.
        if (tier >= 0 && tier <= 3) {
            SetText(_textLeague, TableManager::GetString(kTextLeague + tier));
            // The group counts from zero and is shown from one: group 0 reads as 1.
            SetText(_textGroup, TableManager::GetString(kTextGroup + tier, nor.pGroup() + 1));
        }
    }
}

void UIPanel_PVP_Game_HUD::OnEnterGame() {
    if (auto* rt = _rtTitle.Get()) {
        tween::Kill(rt->gameObject());
        rt->gameObject()->SetActive(true);
        rt->SetAnchoredPosition({0, kTitleY});
        // Once above the screen's edge the title draws nothing more until the next lobby.
        engine::Ref<engine::SceneObject> away(rt->gameObject());
        tween::AnchorPosY(rt, kTitleAwayY, kBarSeconds)
            .SetEase(tween::Ease::InBack)
            .SetUpdate(true)
            .OnComplete([away] {
                // The title may be gone by the time the slide ends, hence the check through the
                // Ref.
                if (auto* o = away.Get()) o->SetActive(false);
            });
    }
    if (auto* rt = _rtBattle.Get()) {
        tween::Kill(rt->gameObject());
        rt->SetAnchoredPosition({0, kBattleAwayY});
        // The delay equals the length of the title's slide, so the battle bar starts down as the
        // title finishes leaving.
        tween::AnchorPosY(rt, kBattleY, kBarSeconds)
            .SetDelay(kBarSeconds)
            .SetEase(tween::Ease::OutBack)
            .SetUpdate(true);
    }
    if (_pvpType == EPVPType::NormalLeague) {
        const PVPData::NorInfo& nor = _pvpData->pNorInfo();
        SetText(_textMyName, _gameData->GetPlayerName());
        SetText(_textMyRank, RankLine(nor.pRankMy(), nor.pRankLast()));
        // There may be no enemy; name and rank are then blanked, so that the previous opponent's
        // do not stay on screen.
        const auto& enemy = nor.pEnemy();
        SetText(_textEnemyName, enemy ? enemy->pName() : std::string());
        SetText(_textEnemyRank, enemy ? RankLine(enemy->pRank(), nor.pRankLast()) : std::string());
    } else if (_pvpType == EPVPType::KnockoutStage) {
        UpdateKnockoutStageTitle();
        SetText(_textMyName, _gameData->GetPlayerName());
        SetText(_textEnemyName, _gameData->_knockout_stage_competitor.pName());
        // Knockout battles show no ranks; clearing them removes what an earlier league battle
        // wrote.
        SetText(_textMyRank, "");
        SetText(_textEnemyRank, "");
    }
    _penaltyStep = 0;
    for (auto& mark : _gbjPenaltySteps) SetActive(mark, false);
    // -1 means nothing drawn yet. Starting from 0 would make a real first value of 0 look
    // unchanged and leave the old text standing. The penalty step does start at 0, which matches
    // the marks just switched off.
    _playTime = -1;
    _myHPMax = _myHP = _enemyHPMax = _enemyHP = -1;
    // Forced so that the bar is filled even if the league does not yet report a running game.
    Refresh(true);
}

// Looks for an exact match: stage 16 gives key 99103556 and "ROUND 3". A stage outside the table
// leaves both lines as they were.
void UIPanel_PVP_Game_HUD::UpdateKnockoutStageTitle() {
    const int32_t stage = _gameData->_knockout_stage_info.current_stage;
    for (const KnockoutTitle& t : kKnockoutTitles)
        if (t.stage == stage) {
            SetText(_textLeague, TableManager::GetString(t.key));
            SetText(_textGroup, t.group);
            return;
        }
}

void UIPanel_PVP_Game_HUD::Update_NormalLeague(bool isForce) {
    Refresh(isForce);
}

void UIPanel_PVP_Game_HUD::Update_KnockoutStage(bool isForce) {
    Refresh(isForce);
}

void UIPanel_PVP_Game_HUD::Update() {
    if (_pvpType == EPVPType::KnockoutStage)
        Update_KnockoutStage(false);
    else if (_pvpType == EPVPType::NormalLeague)
        Update_NormalLeague(false);
}

// The fraction of HP left, from 0 to 1. A maximum of 0 or less gives an empty bar instead of a
// division by zero. Dividing as double keeps large HP totals precise, and the clamp covers HP
// below 0 or above the maximum. 750 of 1000 gives 0.75.
float UIPanel_PVP_Game_HUD::HpFill(int64_t hp, int64_t hpMax) {
    if (hpMax <= 0) return 0;
    return std::clamp(static_cast<float>(static_cast<double>(hp) / static_cast<double>(hpMax)), 0.0f, 1.0f);
}

// Rounds to a whole percent, so 0.75 reads "75%" and a side with 0.004 of its HP left already
// reads "0%".
std::string UIPanel_PVP_Game_HUD::HpPercent(float fill) {
    return std::to_string(engine::num::RoundToInt32(fill * 100.0f)) + "%";
}

// Passes 30, 60, 90 and 120 to the text for steps 1 to 4; the 30 is fixed here and not read from a
// table.
std::string UIPanel_PVP_Game_HUD::PenaltyTimeLine(int32_t step) {
    return TableManager::GetString(kTextPopupTime, 30 * step);
}

// Odd steps use the attack text and even steps the HP text. Step 3 reads entry 2, key 101633, and
// a rate of 0.2 there would be shown as 20. The range check keeps the index inside the array and
// gives an empty line for other steps.
std::string UIPanel_PVP_Game_HUD::PenaltyEffectLine(int32_t step) {
    if (step < 1 || step > kPenaltyStepCount) return {};
    const float rate = _101_global_value::Value2(kPenaltyKeys[step - 1]);
    const int32_t percent = engine::num::RoundToInt32(rate * 100.0f);
    return TableManager::GetString(step % 2 == 1 ? kTextPopupAttack : kTextPopupHp, percent);
}

// isForce skips only the check for a running game. The comparisons with the remembered values
// still apply, so a full redraw also needs those reset first, as OnEnterGame does.
void UIPanel_PVP_Game_HUD::Refresh(bool isForce) {
    if (!isForce && !_pvpData->pIsGaming()) return;
    const int32_t s = league_ui::WholeSeconds(_pvpData->pGameTime());
    if (s != _playTime) {
        _playTime = s;
        SetText(_textTime, TimeUtils::GetRemainTimeString_4(s));
    }
    if (HeroManager* heroes = HeroManager::Instance()) {
        int64_t hp = 0, hpMax = 0;
        heroes->GetAllHP_Players(hp, hpMax);
        // The maximum is compared too, because it changes the bar on its own: 500 of 1000 is half,
        // 500 of 2000 a quarter.
        if (hp != _myHP || hpMax != _myHPMax) {
            _myHP = hp;
            _myHPMax = hpMax;
            const float fill = HpFill(hp, hpMax);
            if (auto* img = _imgMyHP.Get()) img->SetFillAmount(fill);
            SetText(_textMyHPPercent, HpPercent(fill));
        }
        // The same two variables serve both sides; clearing them keeps my totals out of the
        // enemy's reading.
        hp = hpMax = 0;
        heroes->GetAllHP_AllPvpEnemies(hp, hpMax);
        if (hp != _enemyHP || hpMax != _enemyHPMax) {
            _enemyHP = hp;
            _enemyHPMax = hpMax;
            const float fill = HpFill(hp, hpMax);
            if (auto* img = _imgEnemyHP.Get()) img->SetFillAmount(fill);
            SetText(_textEnemyHPPercent, HpPercent(fill));
        }
    }
    const int32_t step = _pvpData->pPenaltyStep();
    // The step is remembered at once, so one change starts one popup and not another each frame.
    if (step != _penaltyStep) {
        _penaltyStep = step;
        // Marks are only switched on here and stay lit for the rest of the battle; OnEnterGame
        // switches them off.
        if (step >= 1 && step <= kPenaltyStepCount)
            SetActive(_gbjPenaltySteps[static_cast<size_t>(step - 1)], true);
        // Without this the previous popup's routine would run on and hide the new popup too early.
        engine::routine::Stop(_popup);
        _popup =
            engine::StartRoutine(this, CoShowGbjPenaltyPopup(PenaltyTimeLine(step), PenaltyEffectLine(step)),
                                 {.name = "UIPanel_PVP_Game_HUD.CoShowGbjPenaltyPopup"});
    }
}

void UIPanel_PVP_Game_HUD::OnBtnOption() {
    league_ui::Sound();
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Option);
}

// The strings are taken by value because the routine outlives the call that starts it; references
// to the caller's temporaries would dangle after the first wait.
engine::Routine UIPanel_PVP_Game_HUD::CoShowGbjPenaltyPopup(std::string strTime, std::string strDesc) {
    SetActive(_gbjPenaltyPopup, true);
    SetText(_textPenaltyPopup_Time, strTime);
    SetText(_textPenaltyPopup_Desc, strDesc);
    if (auto* cg = _cgPenaltyPopup.Get()) {
        // Stopping the routine does not stop the tweens it began, so a leftover fade-out could
        // otherwise fight the new fade-in.
        tween::Kill(cg);
        cg->SetAlpha(0);
        tween::Fade(cg, 1.0f, 0.3f).SetEase(tween::Ease::OutCubic).SetUpdate(true);
    }
    if (auto* o = _gbjPenaltyPopup.Get()) {
        tween::Kill(o);
        o->SetLocalScale({0.5f, 0.5f, 1});
        tween::Scale(o, 1.0f, 0.3f).SetEase(tween::Ease::OutBack).SetUpdate(true);
    }
    // The wait starts together with the 0.3 second fade-in, so the popup stands at full strength
    // for about 1.7 seconds.
    co_await engine::WaitForSecondsRealtime(2.0);
    if (auto* cg = _cgPenaltyPopup.Get())
        tween::Fade(cg, 0.0f, 0.3f).SetEase(tween::Ease::InCubic).SetUpdate(true);
    // As long as the fade-out; a shorter wait would cut the fade off.
    co_await engine::WaitForSecondsRealtime(0.3);
    SetActive(_gbjPenaltyPopup, false);
}
