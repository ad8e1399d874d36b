/*
 * Presents the results of a draw one by one and then all together. InIt resets the screen, plays
 * the box animation and starts two routines: BoxRoutine hides the box, and MainRoutine pops each
 * ability on the large item, then waits until progress has passed its index. The counter progress
 * is shared: ProgressRoutine raises it after a delay once the large item calls back, and
 * OnBtnFinish raises it at once. After the last entry the small items fill their places and the
 * confirm button takes over from the finish button.
 */
#include "relics/UIPanel_WeaponAbility_Gacha.h"

#include <algorithm>
#include <string>

#include "engine/media/Animator.h"
#include "engine/media/ParticleSystem.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "relics/AbilityScreenParts.h"
#include "relics/UICom_WeaponAbility_Gacha_Item.h"
#include "tables/TableManager.h"
#include "tables/_139_ability.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIPanel_MessageBox.h"

using engine::SceneObject;
namespace tp = template_parts;
namespace as = ability_screens;
namespace tween = engine::tween;

namespace {

constexpr int32_t kTextInform = 99103294;
constexpr int32_t kTextNext = 99103301;

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.85f}, {0, 0})->rectTransform());
    tp::Picture(&root, "Particle_Idle", {1, 1, 1, 0}, {10, 10}, {0, 100})
        ->gameObject()
        ->AddComponent<engine::ParticleSystem>();
    tp::Rect(&root, "ItemParent", {320, 400}, {0, 100});
    tp::Picture(&root, "Particle_Get", {1, 1, 1, 0}, {10, 10}, {0, 100})
        ->gameObject()
        ->AddComponent<engine::ParticleSystem>();
    auto* box = tp::Picture(&root, "GachaBox", {0.55f, 0.4f, 0.2f, 1}, {260, 220}, {0, 100})->gameObject();
    box->GetComponent<engine::Image>()->SetRaycastTarget(false);
    box->AddComponent<engine::Animator>()->AddState(
        UIPanel_WeaponAbility_Gacha::kStateBoxOpen,
        std::make_shared<engine::AnimationClip>(UIPanel_WeaponAbility_Gacha::kBoxSeconds, false,
                                                std::vector<engine::AnimationEvent>{}));
    auto* places = tp::Rect(&root, "Places", {700, 500}, {0, 40})->gameObject();
    for (size_t i = 0; i < UIPanel_WeaponAbility_Gacha::kPlaces; ++i) {
        // Five places to a row, 140 apart and centred: index 7 is column 2 of the second row, at x
        // = 0 and y = -120.
        const engine::Vec2 at{-280 + 140 * static_cast<float>(i % 5), i < 5 ? 120.0f : -120.0f};
        tp::Rect(places, "Place_" + std::to_string(i), {160, 200}, at);
    }
    as::Caption(tp::TextButton(&root, "BtnFinish", {0, -400}, {260, 90}), kTextNext);
    tp::Label(&root, "Inform", {600, 40}, {0, -300}, 22);
    // Lies exactly where BtnFinish does; InIt and MainRoutine keep only one of them active at a
    // time.
    tp::TextButton(&root, "BtnConfirm", {0, -400}, {260, 90});
    root.AddComponent<UIPanel_WeaponAbility_Gacha>();
}

const bool kRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::WeaponAbility_Gacha), Template);

}  // namespace

void UIPanel_WeaponAbility_Gacha::Awake() {
    (void)kRegistered;
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::WeaponAbility_Gacha;
    _isFade = false;
    SceneObject* root = gameObject();
    _gbjGachaBox = root->Find("GachaBox");
    _aniGachaBox = tp::FindComponent<engine::Animator>(root, "GachaBox");
    _rtItemParent = engine::RectTransform::Of(root->Find("ItemParent"));
    if (SceneObject* large =
            as::MakeView(UICom_WeaponAbility_Gacha_Item::kTemplateLarge, root->Find("ItemParent"), 1))
        _item = large->GetComponent<UICom_WeaponAbility_Gacha_Item>();
    _particle_Get = tp::FindComponent<engine::ParticleSystem>(root, "Particle_Get");
    _particle_Idle = tp::FindComponent<engine::ParticleSystem>(root, "Particle_Idle");
    // Keeps both effects quiet until MainRoutine plays them for an item.
    for (auto* p : {_particle_Get.Get(), _particle_Idle.Get()})
        if (p) p->Stop();
    for (size_t i = 0; i < kPlaces; ++i) {
        UIPanel_WeaponAbility_Gacha_Slot& place = _uiSlots[i];
        place._gbj = root->Find("Places/Place_" + std::to_string(i));
        place._rt = engine::RectTransform::Of(place._gbj.Get());
        if (SceneObject* small =
                as::MakeView(UICom_WeaponAbility_Gacha_Item::kTemplateSmall, place._gbj.Get()))
            place._item = small->GetComponent<UICom_WeaponAbility_Gacha_Item>();
    }
    _gbjInformTex = root->Find("Inform");
    if (auto* t = tp::FindComponent<engine::Text>(root, "Inform"))
        t->SetText(TableManager::GetString(kTextInform));
    _gjbBtnConform = root->Find("BtnConfirm");
    tp::SetButtonText(_gjbBtnConform.Get(), TableManager::GetString(UIPanel_MessageBox::kStringOk));
    _gbjBtnFinish = root->Find("BtnFinish");
    tp::BindClick(_gbjBtnFinish.Get(), [this] { OnBtnFinish(); });
    tp::BindClick(_gjbBtnConform.Get(), [this] { OnBtnClose(); });
}

// Gives 0 when there is no animator or no state is playing, and the routines then skip their
// waits.
float UIPanel_WeaponAbility_Gacha::BoxLength() const {
    const engine::Animator* box = _aniGachaBox.Get();
    if (!box) return 0;
    if (box->currentState().empty()) return 0;
    return box->currentClipLength();
}

// Can be called again while an earlier presentation is still running, since it resets the counter,
// the views and the routines.
void UIPanel_WeaponAbility_Gacha::InIt(std::vector<InitSlotInfo> entries, std::function<void()> onClose) {
    _initInfos = std::move(entries);
    _onClose = std::move(onClose);
    progress = 0;
    if (_item) as::SetActive(_item->gameObject(), false);
    for (auto& place : _uiSlots) as::SetActive(place._gbj, false);
    // With three entries, places 0 to 2 become active while their small items stay hidden until
    // the summary. Entries beyond kPlaces are not shown.
    for (size_t j = 0; j < _initInfos.size() && j < kPlaces; ++j) {
        as::SetActive(_uiSlots[j]._gbj, true);
        if (auto* small = _uiSlots[j]._item.Get()) as::SetActive(small->gameObject(), false);
    }
    as::SetActive(_gjbBtnConform, false);
    as::SetActive(_gbjInformTex, false);
    as::SetActive(_gbjBtnFinish, true);
    as::SetActive(_gbjGachaBox, true);
    // Must come before the routines start, because BoxLength reads the clip of the current state.
    if (auto* box = _aniGachaBox.Get()) box->Play(kStateBoxOpen);
    // Ends routines of an earlier run, including a pending ProgressRoutine that would otherwise
    // push the new counter forward.
    StopAllRoutines();
    StartRoutine(BoxRoutine(), {.name = "box"});
    StartRoutine(MainRoutine(), {.name = "main"});
}

engine::Routine UIPanel_WeaponAbility_Gacha::BoxRoutine() {
    // The box goes 0.2 s before its clip ends and the first item comes 0.08 s before: for a clip
    // of 1 s that is at 0.8 s and 0.92 s, so the box is gone by then.
    const float wait = BoxLength() - 0.2f;
    if (wait > 0) co_await engine::WaitForSecondsRealtime(wait);
    as::SetActive(_gbjGachaBox, false);
}

engine::Routine UIPanel_WeaponAbility_Gacha::MainRoutine() {
    const float wait = BoxLength() - 0.08f;
    if (wait > 0) co_await engine::WaitForSecondsRealtime(wait);
    std::vector<WeaponAbilityInfo> kept;
    for (size_t idx = 0; idx < kPlaces && idx < _initInfos.size(); ++idx) {
        const InitSlotInfo& entry = _initInfos[idx];
        // Records each entry reached; the summary below goes no further than this list.
        kept.push_back(entry._ability);
        UICom_WeaponAbility_Gacha_Item* item = _item.Get();
        if (!item) break;
        as::SetActive(item->gameObject(), true);
        // The item gets its own copy of the ability. Its callback does not advance directly but
        // starts a routine that waits one second first.
        item->Init(std::make_shared<WeaponAbilityInfo>(entry._ability), entry._addExp, entry._isNew,
                   [this] { StartRoutine(ProgressRoutine(1.0f), {.name = "progress"}); });
        SceneObject* view = item->gameObject();
        // Ends any tween still running on the reused view, so two don't fight over its scale.
        tween::Kill(view);
        // Cleared before the sequence starts, then polled each frame until OnComplete sets it; the
        // pop takes 0.3 + 0.05 s. Only then does the item's own animation begin.
        _popDone = false;
        tween::NewSequence()
            .Append(tween::Scale(view, 1.2f, 0.3f))
            .Append(tween::Scale(view, 1.0f, 0.05f))
            .OnComplete([this] { _popDone = true; });
        while (!_popDone) co_await engine::NextFrame();
        item->StartAni();
        const auto* row = entry._ability.pTableInfo();
        const int32_t grade = row ? row->_grade : 1;
        // Grades 1 to 3 map to indices 0 to 2. The clamp keeps others within the array, so 0 uses
        // the first colour and 5 the last, and a missing table row counts as grade 1.
        const engine::Color color = _colorByGrade[static_cast<size_t>(std::clamp(grade, 1, 3) - 1)];
        for (auto* p : {_particle_Get.Get(), _particle_Idle.Get()})
            if (p) {
                p->SetStartColor(color);
                p->Play();
            }
        // The wait after this ends when progress exceeds the index: entry 0 needs 1, entry 1 needs
        // 2. If the counter is already ahead, the entry still pops but is not held.
        as::Sound(grade == 3 ? SoundManager::ESFX::SkinResultAll : SoundManager::ESFX::SkinGet);
        while (!(static_cast<int32_t>(idx) < progress)) co_await engine::NextFrame();
    }
    if (_item) as::SetActive(_item->gameObject(), false);
    for (auto* p : {_particle_Get.Get(), _particle_Idle.Get()})
        if (p) p->Stop();
    for (size_t j = 0; j < kPlaces && j < _initInfos.size() && j < kept.size(); ++j) {
        if (auto* small = _uiSlots[j]._item.Get()) {
            as::SetActive(small->gameObject(), true);
            small->Init(std::make_shared<WeaponAbilityInfo>(kept[j]), _initInfos[j]._addExp,
                        _initInfos[j]._isNew);
        }
    }
    as::SetActive(_gbjBtnFinish, false);
    as::SetActive(_gbjInformTex, true);
    as::SetActive(_gjbBtnConform, true);
}

engine::Routine UIPanel_WeaponAbility_Gacha::ProgressRoutine(float delay) {
    // Fixes the goal before the delay, so one item can't be counted twice. With progress at 3 the
    // goal is 4; if the button raises it to 4 meanwhile, the check below adds nothing.
    const int32_t target = progress + 1;
    co_await engine::WaitForSecondsRealtime(delay);
    if (progress < target) progress += 1;
}

void UIPanel_WeaponAbility_Gacha::OnBtnFinish() {
    // Presses do nothing while the box is still visible, or once every entry has been passed.
    if (_gbjGachaBox && _gbjGachaBox->activeSelf()) return;
    if (progress >= static_cast<int32_t>(_initInfos.size())) return;
    // One press does both: it completes an unfinished exp animation and moves on to the next
    // entry.
    if (auto* item = _item.Get(); item && !item->IsFinished()) item->DoExpAniFinish(true);
    progress += 1;
}

void UIPanel_WeaponAbility_Gacha::OnBtnClose() {
    as::Click();
    Hide(false);
    // The callback is moved out and the member cleared before the call, so it runs once at most,
    // and a new one that it sets through InIt is not wiped afterwards.
    if (auto onClose = std::move(_onClose)) {
        _onClose = nullptr;
        onClose();
    }
}

bool UIPanel_WeaponAbility_Gacha::HideByBackButton() {
    // The presentation is closed by its confirm button only.
    return false;
}
