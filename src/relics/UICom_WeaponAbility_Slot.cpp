/*
 * Draws the square icon of one ability: background and stars by grade, picture, level, exp bar and
 * equip mark. The template builds the tree and Awake finds its parts by path, so the names in the
 * two must match. Init sets the tap handler and what depends on the table row, then hands over to
 * Refresh, which redraws what changes with level, exp and ownership. Refresh can also be called on
 * its own while exp is counting, with a fractional value for the bar.
 */
#include "relics/UICom_WeaponAbility_Slot.h"

#include <algorithm>
#include <string>

#include "core/ResourceManager.h"
#include "engine/media/Animator.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "relics/AbilityScreenParts.h"
#include "relics/WeaponAbilityInfo.h"
#include "relics/WeaponAbilityManager.h"
#include "tables/_101_global_value.h"
#include "tables/_139_ability.h"
#include "ui/TemplateParts.h"
#include "ui/UIShineEffect.h"

using engine::SceneObject;
namespace tp = template_parts;
namespace as = ability_screens;

namespace {

constexpr engine::Vec2 kSize{120, 120};
constexpr engine::Color kMaxGold{0.9843137f, 0.73333335f, 0.2509804f, 1};
// The gauge's two clips: its rest and the pulse when the exp reaches the need.
constexpr float kGaugeIdleSeconds = 1.0f;
constexpr float kGaugeUpSeconds = 0.5f;

// Plain coloured sprites of their own; art may replace them. The backs picture the ability.
std::shared_ptr<const engine::Sprite> Plain(std::string name, engine::Color color, bool icon = false) {
    return std::make_shared<const engine::Sprite>(
        engine::Sprite{std::move(name), "WeaponAbility", kSize, color, icon});
}

void Template(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta(kSize);
    // Button and background are one object. Icon, stars and the equip mark lie over it and give up
    // raycasts so that taps get through.
    tp::AddButton(tp::Picture(&root, "Back", {0.3f, 0.3f, 0.35f, 1}, kSize));
    tp::Picture(&root, "Icon", {1, 1, 1, 1}, {96, 96})->SetRaycastTarget(false);
    auto* stars = tp::Rect(&root, "Stars", {90, 24}, {0, 46})->gameObject();
    for (int32_t i = 0; i < 3; ++i)
        tp::Picture(stars, "Star_" + std::to_string(i), {1, 0.85f, 0.2f, 1}, {22, 22},
                    {-28 + 28 * static_cast<float>(i), 0})
            ->SetRaycastTarget(false);
    // Level and ownership parts hang under this one object, so a screen can hide them together;
    // Refresh switches Have and NotHave below it.
    auto* tool = tp::Rect(&root, "LevelTool", kSize)->gameObject();
    auto* have = tp::Rect(tool, "Have", kSize)->gameObject();
    auto* levelBack = tp::Picture(have, "LevelBack", {0, 0, 0, 0.75f}, {110, 26}, {0, -30});
    levelBack->SetRaycastTarget(false);
    tp::Label(levelBack->gameObject(), "Level", {110, 26}, {}, 20)->SetRaycastTarget(false);
    auto* exp = tp::Rect(have, "Exp", {116, 22}, {0, -70})->gameObject();
    auto* bar = tp::Picture(exp, "Bar", {0.1f, 0.1f, 0.1f, 1}, {100, 16}, {8, 0});
    bar->SetRaycastTarget(false);
    // Awake looks for a Slider on Bar and an Image on its child Fill.
    tp::FillBar(bar->gameObject(), {0.3f, 0.8f, 1, 1});
    tp::Picture(exp, "Arrow", {0.3f, 0.8f, 1, 1}, {14, 16}, {-50, 0})->SetRaycastTarget(false);
    tp::Label(exp, "Text", {100, 20}, {8, 0}, 14)->SetRaycastTarget(false);
    // Lies where Exp lies; Refresh shows one of the two.
    auto* full = tp::Picture(have, "ExpFull", {0.95f, 0.75f, 0.25f, 1}, {100, 16}, {0, -70});
    full->SetRaycastTarget(false);
    tp::Label(full->gameObject(), "Text", {100, 16}, {}, 14)->SetText("MAX");
    auto* notHave = tp::Picture(tool, "NotHave", {0, 0, 0, 0.55f}, kSize);
    notHave->SetRaycastTarget(false);
    tp::Picture(&root, "Equip", {0.2f, 0.85f, 0.3f, 1}, {28, 28}, {44, 44})->SetRaycastTarget(false);
    // Outside LevelTool, so the pulse can play while the level tool is hidden.
    auto* gauge = tp::Rect(&root, "Gauge", kSize)->gameObject();
    auto* animator = gauge->AddComponent<engine::Animator>();
    animator->AddState(UICom_WeaponAbility_Slot::kStateExpIdle,
                       std::make_shared<engine::AnimationClip>(kGaugeIdleSeconds, true,
                                                               std::vector<engine::AnimationEvent>{}));
    animator->AddState(UICom_WeaponAbility_Slot::kStateGaugeUp,
                       std::make_shared<engine::AnimationClip>(kGaugeUpSeconds, false,
                                                               std::vector<engine::AnimationEvent>{}));
    tp::Rect(&root, "Shiny", kSize)->gameObject()->AddComponent<UIShineEffect>();
    root.AddComponent<UICom_WeaponAbility_Slot>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_WeaponAbility_Slot::kTemplatePath, Template);

}  // namespace

void UICom_WeaponAbility_Slot::Awake() {
    (void)kRegistered;
    SceneObject* root = gameObject();
    // Element 0 belongs to grade 1, element 2 to grade 3.
    _sprIconBacks = {Plain("ability_back_1", {0.45f, 0.45f, 0.5f, 1}, true),
                     Plain("ability_back_2", {0.3f, 0.45f, 0.8f, 1}, true),
                     Plain("ability_back_3", {0.8f, 0.6f, 0.15f, 1}, true)};
    // For arrows and fills, element 0 is the look below the needed exp and element 1 the look once
    // it is reached.
    _sprExpArrows = {Plain("ability_exp_arrow_1", {0.3f, 0.8f, 1, 1}),
                     Plain("ability_exp_arrow_2", {0.4f, 1, 0.4f, 1})};
    _sprExpFills = {Plain("ability_exp_fill_1", {0.3f, 0.8f, 1, 1}),
                    Plain("ability_exp_fill_2", {0.4f, 1, 0.4f, 1})};
    _btn = tp::FindComponent<engine::Button>(root, "Back");
    _imgBack = tp::FindComponent<engine::Image>(root, "Back");
    _imgIcon = tp::FindComponent<engine::Image>(root, "Icon");
    for (size_t i = 0; i < _gbjStars.size(); ++i)
        _gbjStars[i] = root->Find("Stars/Star_" + std::to_string(i));
    _gbjLevelTool = root->Find("LevelTool");
    _gbjHave = root->Find("LevelTool/Have");
    _gbjNotHave = root->Find("LevelTool/NotHave");
    _textLevel = tp::FindComponent<engine::Text>(root, "LevelTool/Have/LevelBack/Level");
    _gbjExp = root->Find("LevelTool/Have/Exp");
    _gbjExpFull = root->Find("LevelTool/Have/ExpFull");
    _imgExpArrow = tp::FindComponent<engine::Image>(root, "LevelTool/Have/Exp/Arrow");
    _imgExpFill = tp::FindComponent<engine::Image>(root, "LevelTool/Have/Exp/Bar/Fill");
    _sliderExp = tp::FindComponent<engine::Slider>(root, "LevelTool/Have/Exp/Bar");
    _textExp = tp::FindComponent<engine::Text>(root, "LevelTool/Have/Exp/Text");
    _gbjEquip = root->Find("Equip");
    _animatorGuageUp = tp::FindComponent<engine::Animator>(root, "Gauge");
    _uiShiny = tp::FindComponent<UIShineEffect>(root, "Shiny");
    tp::BindClick(root->Find("Back"), [this] { OnBtn(); });
    // Refresh returns before it gets to the mark for an ability that is not owned, so the mark has
    // to start hidden.
    as::SetActive(_gbjEquip, false);
}

SceneObject* UICom_WeaponAbility_Slot::pGbj() const {
    return const_cast<UICom_WeaponAbility_Slot*>(this)->gameObject();
}

engine::RectTransform* UICom_WeaponAbility_Slot::pRT() const {
    return engine::RectTransform::Of(pGbj());
}

// Without a handler the button is not interactable. A null ability turns the stars off and leaves
// the sprites and the level part as they were, because Refresh then returns at once.
void UICom_WeaponAbility_Slot::Init(const std::shared_ptr<WeaponAbilityInfo>& ability, Tap onTap) {
    _ability = ability;
    _onTap = std::move(onTap);
    if (auto* b = _btn.Get()) b->SetInteractable(_onTap != nullptr);
    const auto* row = ability ? ability->pTableInfo() : nullptr;
    const int32_t grade = row ? row->_grade : 0;
    // The test keeps grade - 1 inside the three backs; grade 0, which includes a missing row,
    // keeps the current sprite.
    if (grade >= 1 && grade <= 3)
        if (auto* back = _imgBack.Get()) back->SetSprite(_sprIconBacks[static_cast<size_t>(grade - 1)]);
    // _isLargeIcon is read here, so it must be set before Init to have an effect.
    if (auto* icon = _imgIcon.Get(); icon && row)
        if (ResourceManager* resources = ResourceManager::Instance())
            icon->SetSprite(_isLargeIcon ? resources->GetSprite_WeaponAbility_XL(row)
                                         : resources->GetSprite_WeaponAbility(row));
    for (size_t i = 0; i < _gbjStars.size(); ++i)
        as::SetActive(_gbjStars[i], static_cast<int32_t>(i) < grade);
    // A negative value makes the bar use the ability's own exp.
    Refresh(-1);
}

// The argument moves only the bar; texts and sprites come from the ability. A caller that counts
// must therefore store the whole number in the ability before calling.
void UICom_WeaponAbility_Slot::Refresh(float exp) {
    if (!_ability) return;
    const WeaponAbilityInfo& a = *_ability;
    if (auto* t = _textLevel.Get()) {
        if (a.GetLevel() < _101_global_value::Value1(WeaponAbilityManager::kLevelMax)) {
            t->SetText(as::Fmt("Lv.{0}", a.GetLevel()));
            t->SetColor(engine::Color::white());
        } else {
            t->SetText("MAX");
            t->SetColor(kMaxGold);
        }
    }
    // The level text is already written at this point; an ability that is not owned gets the dark
    // cover and no exp part.
    if (!a.GetIsHave()) {
        as::SetActive(_gbjHave, false);
        as::SetActive(_gbjNotHave, true);
        return;
    }
    as::SetActive(_gbjHave, true);
    as::SetActive(_gbjNotHave, false);
    const int32_t need = WeaponAbilityManager::GetExpMax(a);
    // Below 1 there is no exp to reach, so the full bar replaces the gauge. The test also keeps
    // the division further down from having 0 as its divisor.
    if (need < 1) {
        as::SetActive(_gbjExp, false);
        as::SetActive(_gbjExpFull, true);
    } else {
        as::SetActive(_gbjExp, true);
        as::SetActive(_gbjExpFull, false);
        // Judged by the stored exp, not by the argument. With need 20, stored 7 and argument 7.5
        // the bar stands at 0.375 and the text reads 7/20; from a stored 20 on, the bar is full
        // and the second look is used.
        const bool below = a.GetExp() < need;
        const size_t look = below ? 0 : 1;
        if (auto* arrow = _imgExpArrow.Get()) arrow->SetSprite(_sprExpArrows[look]);
        if (auto* fill = _imgExpFill.Get()) fill->SetSprite(_sprExpFills[look]);
        const float shown = exp < 0 ? static_cast<float>(a.GetExp()) : exp;
        if (auto* bar = _sliderExp.Get())
            bar->SetValue(below ? std::clamp(shown / static_cast<float>(need), 0.0f, 1.0f) : 1.0f);
        if (auto* t = _textExp.Get()) t->SetText(as::Fmt("{0}/{1}", a.GetExp(), need));
    }
    // -1 stands for no mark; another state shows it.
    as::SetActive(_gbjEquip, _EquipState != -1);
}

// The handler gets the slot itself, so one handler can serve several slots and tell which was
// tapped.
void UICom_WeaponAbility_Slot::OnBtn() {
    as::Click();
    if (_onTap) _onTap(*this);
}
