/*
 * Presents obtained ego weapons one at a time, as a timed coroutine over a layout built in code.
 * Add starts a weapon or queues it; Begin checks its table rows and starts CoPresent, which runs
 * the stages in real time and brings up the buttons last. Closing goes through EndItem, which
 * calls the item's callback, and Next, which begins the following item or hides the panel. _item
 * marks a presentation in progress, and _isFinished tells the back button that it may close.
 */
#include "weapons/screens/UIPanel_Weapon_NewItem.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "battle/Status.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_106_skill.h"
#include "tables/_107_skill_level.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UIPanel_Weapon_Detail.h"
#include "weapons/screens/WeaponNewItemSounds.h"

using engine::SceneObject;
using engine::Vec3;
using Table_Enums::EJobType;
using ESFX = SoundManager::ESFX;

namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

constexpr float kFadeTime = 0.3f;
constexpr float kGradeSpeed = 1.2f;
const std::string kGradeClipPath = "Anims/WeaponNewItem/Grade_";
// Parallel to kJobCaptions, to the three job lists Awake fills and to the numbers in CoPresent's
// switch: an index must stand for the same job in all of them.
constexpr const char* kJobNames[] = {"Tank", "Knight", "Wizard", "Cleric"};
constexpr int32_t kJobCaptions[] = {captions::kTank, captions::kKnight, captions::kWizard, captions::kCleric};

engine::CanvasGroup* Group(SceneObject* parent, const std::string& name, engine::Vec2 size,
                           engine::Vec2 pos) {
    auto* rt = tp::Rect(parent, name, size, pos);
    return rt->gameObject()->AddComponent<engine::CanvasGroup>();
}

// Awake finds these objects again by path, so the names in both places must agree. The decorative
// pictures switch raycasts off so that they take no taps. The panel component is added last, when
// the children its Awake looks for exist.
void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.7f}, {0, 0})->rectTransform());
    tp::Picture(&root, "BuildUp", {1, 0.9f, 0.6f, 0.4f}, {500, 500}, {0, 120})->SetRaycastTarget(false);
    tp::Picture(&root, "Orb", {1, 1, 1, 0.5f}, {300, 300}, {0, 120})->SetRaycastTarget(false);
    auto* name = Group(&root, "NameGroup", {600, 80}, {0, 460});
    tp::Label(name->gameObject(), "Name", {600, 80}, {}, 40);
    tp::Picture(&root, "Icon", {1, 1, 1, 1}, {256, 256}, {0, 120})->SetRaycastTarget(false);
    auto* job = Group(&root, "JobGroup", {300, 50}, {0, 380});
    for (size_t i = 0; i < std::size(kJobNames); ++i) {
        auto* o = tp::Rect(job->gameObject(), kJobNames[i], {300, 50})->gameObject();
        tp::Picture(o, "Icon", {0.5f, 0.7f, 1, 1}, {36, 36});
        tp::Label(o, "Label", {200, 50}, {}, 28)->SetText(captions::Text(kJobCaptions[i]));
    }
    auto* skill = Group(&root, "SkillGroup", {620, 300}, {0, -230});
    SceneObject* s = skill->gameObject();
    tp::Picture(s, "SkillIcon", {1, 1, 1, 1}, {80, 80}, {-250, 90});
    tp::Label(s, "SkillName", {400, 50}, {0, 110}, 30);
    tp::Label(s, "SkillDesc", {600, 120}, {0, 20}, 24);
    tp::Label(s, "MP", {180, 40}, {-200, -90}, 24);
    tp::Label(s, "CoolTime", {180, 40}, {0, -90}, 24);
    tp::Label(s, "Range", {180, 40}, {200, -90}, 24);
    auto* grades = tp::Rect(&root, "Grades", {600, 600}, {0, 120})->gameObject();
    for (int32_t g = 1; g <= UIPanel_Weapon_NewItem::kGradeCount; ++g) {
        auto* effect = tp::Picture(grades, "Grade_" + std::to_string(g), {1, 1, 0.5f, 0.2f}, {600, 600});
        effect->SetRaycastTarget(false);
        SceneObject* o = effect->gameObject();
        auto* anim = o->AddComponent<engine::Animator>();
        // Unscaled like the waits in CoPresent, or a paused game would freeze the flourish while
        // its wait ran on.
        anim->SetUseUnscaledTime(true);
        anim->AddState(std::string(UIPanel_Weapon_NewItem::kGradeState),
                       engine::resources::Load<engine::AnimationClip>(kGradeClipPath + std::to_string(g)));
        o->AddComponent<WeaponNewItemStarSound>();
        o->AddComponent<WeaponNewItemGradeSound>();
        o->AddComponent<WeaponNewItemSSRSound>();
    }
    auto* godStone = tp::Picture(&root, "GodStone", {0.9f, 0.7f, 1, 1}, {120, 50}, {220, 300});
    godStone->SetRaycastTarget(false);
    tp::Label(godStone->gameObject(), "Label", {120, 50}, {}, 26);
    tp::TextButton(&root, "BtnDetail", {-150, -500}, {240, 84});
    tp::TextButton(&root, "BtnClose", {150, -500}, {240, 84});
    root.AddComponent<UIPanel_Weapon_NewItem>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::WeaponNewItem), Template);

void SetActive(const engine::Ref<SceneObject>& o, bool active) {
    if (auto* p = o.Get()) p->SetActive(active);
}

// Fades on from the alpha the group has, which CoPresent has set to 0. The kill keeps an earlier
// fade from working on the same alpha.
void FadeIn(engine::CanvasGroup* group) {
    if (!group) return;
    tween::Kill(group);
    tween::Fade(group, 1.0f, kFadeTime).SetUpdate(true);
}

// For an Image or a Text. Unlike FadeIn it sets the start itself: white at alpha 0, ending white
// at alpha 1, so a tint set elsewhere is not kept.
template <class G>
void FadeFromClear(G* graphic) {
    if (!graphic) return;
    tween::Kill(graphic);
    graphic->SetColor({1, 1, 1, 0});
    tween::Fade(graphic, 1.0f, kFadeTime).SetUpdate(true);
}

}  // namespace

void UIPanel_Weapon_NewItem::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::WeaponNewItem;
    _isFade = false;
    SceneObject* root = gameObject();
    auto image = [root](std::string_view p) { return tp::FindComponent<engine::Image>(root, p); };
    auto text = [root](std::string_view p) { return tp::FindComponent<engine::Text>(root, p); };
    auto group = [root](std::string_view p) { return tp::FindComponent<engine::CanvasGroup>(root, p); };
    _imgDim = image("Dim");
    _gbjBuildUp = root->Find("BuildUp");
    _gbjOrb = root->Find("Orb");
    _cgName = group("NameGroup");
    _textName = text("NameGroup/Name");
    _gbjIcon = root->Find("Icon");
    _imgIcon = image("Icon");
    _cgSkill = group("SkillGroup");
    _imgSkillIcon = image("SkillGroup/SkillIcon");
    _textSkillName = text("SkillGroup/SkillName");
    _textSkillDesc = text("SkillGroup/SkillDesc");
    _textMP = text("SkillGroup/MP");
    _textCoolTime = text("SkillGroup/CoolTime");
    _textRange = text("SkillGroup/Range");
    _gbjBtnDetail = root->Find("BtnDetail");
    _imgBtnDetail = image("BtnDetail");
    _textBtnDetail = text("BtnDetail/Text");
    _gbjBtnClose = root->Find("BtnClose");
    _imgBtnClose = image("BtnClose");
    _textBtnClose = text("BtnClose/Text");
    _cgJob = group("JobGroup");
    // An entry goes into each of the three lists even when an object is not found, so that an
    // index means the same job in all of them.
    for (const char* j : kJobNames) {
        const std::string path = std::string("JobGroup/") + j;
        _gbjJobs.emplace_back(root->Find(path));
        _imgJobIcons.emplace_back(image(path + "/Icon"));
        _textJobs.emplace_back(text(path + "/Label"));
    }
    for (int32_t g = 1; g <= kGradeCount; ++g) {
        SceneObject* effect = root->Find("Grades/Grade_" + std::to_string(g));
        _gbjGradeEffects.emplace_back(effect);
        auto* anim = effect ? effect->GetComponent<engine::Animator>() : nullptr;
        weapon_new_item_sounds::Bind(anim);
        _animGradeEffects.emplace_back(anim);
    }
    _gbjGodStone = root->Find("GodStone");
    _textGodStone = text("GodStone/Label");
    tp::BindClick(_gbjBtnClose.Get(), [this] { OnBtnClose(true); });
    tp::BindClick(_gbjBtnDetail.Get(), [this] { OnBtnDetail(); });
}

bool UIPanel_Weapon_NewItem::Show() {
    if (!UIPanel_Base::Show()) return false;
    SetActive(_gbjGodStone, false);
    return true;
}

// Dropping the item lets the next Add start at once instead of queueing. The item's callback is
// not called here; EndItem does that before it gets here. A CoPresent still waiting finds _item
// empty and then shows no stones and no detail button.
bool UIPanel_Weapon_NewItem::Hide(bool immediately) {
    _item.reset();
    return UIPanel_Base::Hide(immediately);
}

// A set _item means a weapon is being presented or waits to be closed. Adding A, B and C in a row
// presents A and queues B and C, in that order.
void UIPanel_Weapon_NewItem::Add(std::shared_ptr<WeaponInfo_Ego> weapon, int32_t godstone,
                                 bool isShowDetailBtn, std::function<void()> onClose) {
    Item item{std::move(weapon), godstone, isShowDetailBtn, std::move(onClose)};
    if (_item) {
        _reservedItems.push_back(std::move(item));
        return;
    }
    Begin(std::move(item));
}

// Starts the presentation once the weapon, its active skill and that skill's level row are found;
// CoPresent uses these rows without testing them again. When one is missing the item ends at once,
// and EndItem and Next may enter this method again for the following item.
void UIPanel_Weapon_NewItem::Begin(Item item) {
    _item = std::move(item);
    _isFinished = false;
    const WeaponInfo_Ego* weapon = _item->_weapon.get();
    const auto* row = weapon ? weapon->pTableInfo() : nullptr;
    const auto* skill = row ? _106_skill::GetItem(row->_active) : nullptr;
    const auto* level = skill ? TableManager::GetSkillLevel(skill->_key, weapon->GetSkillLevel()) : nullptr;
    if (!weapon || !skill || !level) {
        // The caller finishes its work in the close callback (the board shows the weapon's
        // piece there), so a weapon that cannot be presented still calls it.
        if (weapon)
            engine::log::Warning("UIPanel_Weapon_NewItem: no active skill rows for weapon " +
                                 std::to_string(weapon->GetKey()));
        EndItem();
        return;
    }
    if (!gameObject()->activeInHierarchy()) Show();
    _routine = StartRoutine(CoPresent(), {.name = "UIPanel_Weapon_NewItem.Present"});
}

// Fills in texts and pictures, then runs the stages. Six stars take 3.0 + 0.5 + 2.6 = 6.1 seconds
// to the buttons, plus one frame. It holds its own reference to the weapon, because Hide can clear
// _item during a wait.
engine::Routine UIPanel_Weapon_NewItem::CoPresent() {
    const std::shared_ptr<WeaponInfo_Ego> weapon = _item ? _item->_weapon : nullptr;
    if (!weapon) co_return;
    const auto* skill = _106_skill::GetItem(weapon->pTableInfo()->_active);
    const auto* level = TableManager::GetSkillLevel(skill->_key, weapon->GetSkillLevel());
    ResourceManager* resources = ResourceManager::Instance();
    if (auto* t = _textName.Get()) t->SetText(weapon->GetName());
    if (auto* img = _imgIcon.Get())
        img->SetSprite(resources ? resources->GetSprite_Weapon_XL(weapon->GetKey()) : nullptr);
    if (auto* img = _imgSkillIcon.Get())
        img->SetSprite(resources ? resources->GetSprite_Skill(skill->_key) : nullptr);
    if (auto* t = _textSkillName.Get()) t->SetText(TableManager::GetString(skill->_name));
    if (auto* t = _textSkillDesc.Get()) t->SetText(WeaponManager::GetActiveDesc(weapon.get(), skill, level));
    if (auto* t = _textMP.Get()) t->SetText(TableManager::GetString(kTextMP, level->_mp));
    if (auto* t = _textCoolTime.Get()) t->SetText(TableManager::GetString(kTextCoolTime, level->_cool_time));
    // The range with the weapon's bonus rate, in hundredths and rounded down: a skill range of 2
    // with a rate of 0.25 gives 2 * 1.25 * 100 = 250.
    const float range =
        std::floor(skill->_skill_range * (weapon->pStatus().pSkillRangeRate() + 1.0f) * 100.0f);
    if (auto* t = _textRange.Get())
        t->SetText(TableManager::GetString(kTextRange, static_cast<int32_t>(range)));

    SoundManager* sound = SoundManager::Instance();
    _sound_1 = sound ? sound->PlaySFX(ESFX::Weapon_NewItem_1) : nullptr;
    // The panel is reused for queued weapons, so a tween from the one before may still be running.
    // It is killed before the start value is set, or it would go on changing that value.
    if (auto* dim = _imgDim.Get()) {
        tween::Kill(dim);
        dim->SetColor({0, 0, 0, 0});
        tween::Fade(dim, 0.7f, 0.2f).SetUpdate(true);
    }
    if (auto* orb = _gbjOrb.Get()) {
        tween::Kill(orb);
        orb->SetLocalScale({0, 0, 1});
        tween::Scale(orb, 1.0f, 0.5f).SetEase(tween::Ease::OutBack).SetUpdate(true);
    }
    // What the weapon before left visible is hidden before the first wait, so that the old name,
    // picture and grade do not stand through the new build-up.
    for (auto* g : {_cgName.Get(), _cgSkill.Get(), _cgJob.Get()})
        if (g) {
            tween::Kill(g);
            g->SetAlpha(0);
        }
    for (const auto* o : {&_gbjIcon, &_gbjBtnDetail, &_gbjBtnClose, &_gbjBuildUp}) SetActive(*o, false);
    for (const auto& o : _gbjGradeEffects) SetActive(o, false);
    co_await engine::NextFrame();

    SetActive(_gbjBuildUp, true);
    co_await engine::WaitForSecondsRealtime(kBuildUpTime);

    if (sound) sound->PlaySFX(ESFX::Weapon_NewItem_2);
    if (auto* first = _sound_1.Get()) first->Stop();
    FadeIn(_cgName.Get());
    if (auto* icon = _gbjIcon.Get()) {
        icon->SetActive(true);
        tween::Kill(icon);
        icon->SetLocalScale({0, 0, 1});
        tween::Scale(icon, 1.0f, kFadeTime).SetUpdate(true);
    }
    FadeIn(_cgSkill.Get());
    FadeIn(_cgJob.Get());
    for (const auto& o : _gbjJobs) SetActive(o, false);
    // Read from _item after the wait, with a test, since Hide may have cleared it during the
    // build-up. Zero stones hide the plate; 3 shows "+3".
    const int32_t godStone = _item ? _item->_godStone : 0;
    SetActive(_gbjGodStone, godStone > 0);
    if (auto* t = _textGodStone.Get(); t && godStone > 0) {
        auto text = engine::text::Format("+{0}", godStone);
        t->SetText(text ? *text : std::string());
    }
    int32_t job = -1;
    switch (weapon->GetJobType()) {
        case EJobType::Tank:
            job = 0;
            break;
        case EJobType::Knight:
            job = 1;
            break;
        case EJobType::Wizard:
            job = 2;
            break;
        case EJobType::Cleric:
            job = 3;
            break;
        default:
            break;
    }
    if (job >= 0 && static_cast<size_t>(job) < _gbjJobs.size()) {
        const auto j = static_cast<size_t>(job);
        SetActive(_gbjJobs[j], true);
        const engine::Text* label = _textJobs[j].Get();
        // The icon sits half the measured word width plus 20 left of the centre, so it follows the
        // length of the job's name: a width of 100 gives -70, no label gives -20.
        if (auto* icon = _imgJobIcons[j].Get())
            icon->rectTransform()->SetAnchoredPosition(
                {-0.5f * (label ? label->preferredWidth() : 0) - 20, 0});
    }
    co_await engine::WaitForSecondsRealtime(kFillTime);

    // Star grades count from 1 and the effects from 0, and a grade out of range takes the nearest
    // effect: 0 and 1 give index 0, 5 gives 4, 7 gives 5.
    const int32_t g =
        std::clamp(weapon->GetStarGrade() - 1, 0, static_cast<int32_t>(_gbjGradeEffects.size()) - 1);
    double wait = 0;
    if (g >= 0) {
        const auto i = static_cast<size_t>(g);
        SetActive(_gbjGradeEffects[i], true);
        auto* anim = i < _animGradeEffects.size() ? _animGradeEffects[i].Get() : nullptr;
        // The wait is in real seconds and is not shortened by the animator's speed: five stars is
        // index 4 and holds 2.2 seconds, while its clip plays 1.2 times as fast.
        if (g < kGradeCount) {
            wait = kGradeWaits[g];
            if (anim) anim->SetSpeed(kGradeSpeed);
        }
        if (anim) anim->Play(kGradeState);
    }
    co_await engine::WaitForSecondsRealtime(wait);

    if (_item && _item->_isShowDetailBtn) {
        SetActive(_gbjBtnDetail, true);
        FadeFromClear(_imgBtnDetail.Get());
        FadeFromClear(_textBtnDetail.Get());
    }
    SetActive(_gbjBtnClose, true);
    FadeFromClear(_imgBtnClose.Get());
    FadeFromClear(_textBtnClose.Get());
    // Set last, when the close button is already active; HideByBackButton wants both.
    _isFinished = true;
}

// The callback is copied out first, as it may hide the panel and so destroy the item that holds
// it. While it runs _item is still set, unless it hides the panel, so a weapon it adds joins the
// queue and Next picks it up.
void UIPanel_Weapon_NewItem::EndItem() {
    std::function<void()> onClose = _item ? _item->_onClose : nullptr;
    if (onClose) onClose();
    Next();
}

// The item is moved out and popped before Begin, since Begin can come back here through EndItem
// and must then find the queue without it.
void UIPanel_Weapon_NewItem::Next() {
    if (_reservedItems.empty()) {
        Hide(false);
        return;
    }
    Item next = std::move(_reservedItems.front());
    _reservedItems.pop_front();
    Begin(std::move(next));
}

void UIPanel_Weapon_NewItem::OnBtnClose(bool isSound) {
    if (isSound)
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(ESFX::BtnCommon);
    if (!_item) {
        Hide(false);
        return;
    }
    EndItem();
}

// The detail screen opens before EndItem, because EndItem replaces or clears _item and the weapon
// with it.
void UIPanel_Weapon_NewItem::OnBtnDetail() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(ESFX::BtnCommon);
    if (!_item) {
        Hide(false);
        return;
    }
    weapon_detail::OpenDetail(EUIPanelType::WeaponDetail, _item->_weapon, false, false);
    EndItem();
}

// Back closes only after the presentation has finished, and without the click sound. An earlier
// press does nothing, yet the result is true either way.
bool UIPanel_Weapon_NewItem::HideByBackButton() {
    if (const SceneObject* close = _gbjBtnClose.Get(); close && close->activeSelf() && _isFinished)
        OnBtnClose(false);
    return true;
}
