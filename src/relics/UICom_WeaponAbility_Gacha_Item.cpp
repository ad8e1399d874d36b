/*
 * Shows one drawn ability and raises its exp from the old value to the new one. Init notes the
 * start, the end and the needed exp and resets the view; the large view then waits for StartAni,
 * which runs ExpUp frame by frame, while the small view finishes inside Init. Both ways end in
 * DoExpAniFinish, which writes the final numbers and calls the callback. The count writes its exp
 * into the ability object it was given, so the caller's object changes.
 */
#include "relics/UICom_WeaponAbility_Gacha_Item.h"

#include <cmath>
#include <vector>

#include "engine/frame/Time.h"
#include "engine/media/Animator.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "relics/AbilityScreenParts.h"
#include "relics/UICom_WeaponAbility_Slot.h"
#include "relics/WeaponAbilityInfo.h"
#include "relics/WeaponAbilityManager.h"
#include "tables/_139_ability.h"
#include "ui/TemplateParts.h"

using engine::SceneObject;
namespace tp = template_parts;
namespace as = ability_screens;

namespace {

void Build(SceneObject& root, bool large) {
    const float k = large ? 2.0f : 1.0f;
    engine::RectTransform::Ensure(&root)->SetSizeDelta({160 * k, 200 * k});
    // The holder stays 120 by 120 at both sizes and only its offset scales, because Init enlarges
    // the icon itself.
    tp::Rect(&root, "SlotParent", {120, 120}, {0, 30 * k});
    auto* name = tp::Rect(&root, "Name", {150 * k, 30 * k}, {0, -50 * k})->gameObject();
    tp::Label(name, "Text", {150 * k, 30 * k}, {}, large ? 30 : 18);
    tp::Label(&root, "Num", {150 * k, 30 * k}, {0, -80 * k}, large ? 28 : 16);
    auto* mark = tp::Picture(&root, "New", {0.85f, 0.2f, 0.2f, 1}, {50 * k, 24 * k}, {55 * k, 85 * k});
    mark->SetRaycastTarget(false);
    tp::Label(mark->gameObject(), "Text", {50 * k, 24 * k}, {}, large ? 24 : 14)->SetText("NEW");
    tp::Picture(&root, "ThirdGrade", {1, 0.85f, 0.2f, 0.3f}, {150 * k, 150 * k}, {0, 30 * k})
        ->SetRaycastTarget(false);
    auto* animator =
        tp::Rect(&root, "GetEffect", {150 * k, 150 * k})->gameObject()->AddComponent<engine::Animator>();
    animator->AddState(
        UICom_WeaponAbility_Gacha_Item::kStateGet,
        std::make_shared<engine::AnimationClip>(0.5f, false, std::vector<engine::AnimationEvent>{}));
    auto* item = root.AddComponent<UICom_WeaponAbility_Gacha_Item>();
    // Set after the component is added; Awake does not read it, Init does.
    item->_isItem1 = large;
}

const bool kRegistered = engine::resources::RegisterTemplate(UICom_WeaponAbility_Gacha_Item::kTemplateLarge,
                                                             [](SceneObject& root) { Build(root, true); }) &&
                         engine::resources::RegisterTemplate(UICom_WeaponAbility_Gacha_Item::kTemplateSmall,
                                                             [](SceneObject& root) { Build(root, false); });

}  // namespace

void UICom_WeaponAbility_Gacha_Item::Awake() {
    (void)kRegistered;
    SceneObject* root = gameObject();
    _rt = engine::RectTransform::Of(root);
    _rtSlotParent = engine::RectTransform::Of(root->Find("SlotParent"));
    // A slot that is already set is kept; otherwise the icon view goes in as the first child.
    if (!_slot && _rtSlotParent)
        if (SceneObject* view =
                as::MakeView(UICom_WeaponAbility_Slot::kTemplatePath, _rtSlotParent->gameObject(), 0))
            _slot = view->GetComponent<UICom_WeaponAbility_Slot>();
    _gbjtexName = root->Find("Name");
    _texName = tp::FindComponent<engine::Text>(root, "Name/Text");
    _texNum = tp::FindComponent<engine::Text>(root, "Num");
    _gbjNew = root->Find("New");
    _aminGetEffect = tp::FindComponent<engine::Animator>(root, "GetEffect");
    _effThirdGrade = root->Find("ThirdGrade");
}

void UICom_WeaponAbility_Gacha_Item::Init(const std::shared_ptr<WeaponAbilityInfo>& ability, int32_t addExp,
                                          bool isNew, std::function<void()> onExpUpFinish) {
    // The large view's icon is twice the size; the level tool belongs to the lists.
    if (auto* slot = _slot.Get()) {
        if (_isItem1) slot->pGbj()->SetLocalScale({2, 2, 1});
        // The slot's Refresh switches only objects below the level tool, so hiding the tool itself
        // holds through the Init that follows.
        as::SetActive(slot->pGbjLevelTool(), false);
    }
    _ability = ability;
    if (auto* slot = _slot.Get()) slot->Init(ability);
    if (auto* t = _texName.Get()) t->SetText(ability ? as::Name(*ability) : std::string());
    if (auto* t = _texNum.Get()) t->SetText(as::Fmt("X {0}", 0));
    _isFinished = false;
    // Read before the count begins, since the count overwrites the ability's exp. With exp 12 and
    // addExp 7 the count runs from 12 to 19; a null ability counts from 0 and has -1 as need,
    // which rules out the pulse.
    _expBegin = ability ? static_cast<float>(ability->GetExp()) : 0;
    _expEnd = ability ? ability->GetExp() + addExp : addExp;
    _expNext = ability ? WeaponAbilityManager::GetExpMax(*ability) : -1;
    as::SetActive(_gbjNew, isNew);
    as::SetActive(_gbjtexName, addExp != 0);
    if (auto* get = _aminGetEffect.Get()) get->Play(kStateGet);
    _isAnimExpMax = false;
    const auto* row = ability ? ability->pTableInfo() : nullptr;
    as::SetActive(_effThirdGrade, row && row->_grade == 3);
    if (auto* slot = _slot.Get())
        if (auto* gauge = slot->pAnimatorGuageUp(); gauge && gauge->gameObject()->activeInHierarchy())
            gauge->Play(UICom_WeaponAbility_Slot::kStateExpIdle);
    _OnExpUpFinish = std::move(onExpUpFinish);
    StopAllRoutines();
    // The callback is stored by now, so a small view calls it before Init returns.
    if (!_isItem1) DoExpAniFinish(true);
}

void UICom_WeaponAbility_Gacha_Item::StartAni() {
    StopAllRoutines();
    StartRoutine(ExpUp(), {.name = "exp_up"});
}

// An inactive gauge leaves _isAnimExpMax unset, so a later call can still play the pulse; once
// set, it holds off further pulses until the next Init.
void UICom_WeaponAbility_Gacha_Item::PlayGaugeUp() {
    auto* slot = _slot.Get();
    auto* gauge = slot ? slot->pAnimatorGuageUp() : nullptr;
    if (!gauge || !gauge->gameObject()->activeInHierarchy()) return;
    gauge->Play(UICom_WeaponAbility_Slot::kStateGaugeUp);
    _isAnimExpMax = true;
    ++_gaugeUpPlays;
}

engine::Routine UICom_WeaponAbility_Gacha_Item::ExpUp() {
    float cur = _expBegin;
    while (true) {
        if (cur >= static_cast<float>(_expEnd)) {
            DoExpAniFinish(true);
            co_return;
        }
        // Text and stored exp take whole numbers while the bar gets the fraction: at 13.7 from a
        // start of 12 the text is "X 1" and the bar is given 13.7.
        const auto shown = static_cast<int32_t>(std::floor(cur));
        if (_ability) _ability->SetExp(shown);
        if (auto* t = _texNum.Get()) t->SetText(as::Fmt("X {0}", shown - static_cast<int32_t>(_expBegin)));
        if (auto* slot = _slot.Get()) slot->Refresh(cur);
        if (!_isAnimExpMax && _expNext > 0 && cur >= static_cast<float>(_expNext)) PlayGaugeUp();
        co_await engine::NextFrame();
        // Unscaled time keeps the pace whatever the time scale; 12 to 19 takes about 1.4 seconds.
        cur += kExpPerSecond * engine::Time::unscaledDeltaTime();
    }
}

void UICom_WeaponAbility_Gacha_Item::DoExpAniFinish(bool stop) {
    if (stop) StopAllRoutines();
    // A repeated call neither rewrites the numbers nor calls back again.
    if (_isFinished) return;
    if (auto* t = _texNum.Get()) t->SetText(as::Fmt("X {0}", _expEnd - static_cast<int32_t>(_expBegin)));
    if (_ability) _ability->SetExp(_expEnd);
    if (auto* slot = _slot.Get()) slot->Refresh(_ability ? static_cast<float>(_ability->GetExp()) : -1);
    // Covers a count that was cut short or never ran: with end 19 and need 15 the pulse still
    // plays.
    if (!_isAnimExpMax && _expNext > 0 && _expEnd >= _expNext) PlayGaugeUp();
    // Set before the callback, so that IsFinished is already true in there and a nested
    // DoExpAniFinish returns early.
    _isFinished = true;
    if (_OnExpUpFinish) _OnExpUpFinish();
}
