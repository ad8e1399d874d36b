/*
 * Shows one ego weapon with what one of its ability slots holds, and opens the popup when that
 * ability is tapped. Awake loads the job and equip sprites, creates the weapon icon and the
 * ability detail from their own templates and looks up the other parts. Init stores the weapon and
 * slot index, which the tap handler reads later, then draws the weapon and picks one of three
 * states for the lower area: locked, empty or filled.
 */
#include "relics/UICom_WeaponAbility_Equip.h"

#include <string>

#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "relics/AbilityScreenParts.h"
#include "relics/UICom_WeaponAbility_Detail.h"
#include "relics/UIPanel_WeaponAbility_Popup.h"
#include "relics/WeaponAbilityManager.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UICom_WeaponSlot.h"
#include "weapons/screens/UICom_Weapon_Detail_Base.h"

using engine::SceneObject;
namespace tp = template_parts;
namespace as = ability_screens;

namespace {

constexpr const char* kAtlas = "Atlas/WeaponDetail";
// Indexed by star grade minus 1, so only grades 1 to 5 have a text.
constexpr int32_t kTextGrades[5] = {99102393, 99102394, 99102395, 99102396, 99102397};
constexpr float kStarsAfterName = 110;
constexpr float kStarWidth = 25;
constexpr int32_t kStarCount = 6;

void Template(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({680, 300});
    tp::Picture(&root, "Back", {0.14f, 0.15f, 0.2f, 1}, {680, 300})->SetRaycastTarget(false);
    tp::Rect(&root, "WeaponParent", {120, 120}, {-270, 25});
    tp::AtLeft(tp::Label(&root, "Name", {300, 40}, {0, 120}, 24, engine::TextAnchor::MiddleLeft), {0, 120});
    auto* stars = tp::AtLeft(tp::Rect(&root, "Stars", {150, 24}), {110, 120})->gameObject();
    for (int32_t i = 0; i < kStarCount; ++i)
        tp::AtLeft(tp::Picture(stars, "Star_" + std::to_string(i), {1, 0.85f, 0.2f, 1}, {22, 22}),
                   {kStarWidth * static_cast<float>(i), 0})
            ->SetRaycastTarget(false);
    tp::AtLeft(tp::Label(&root, "Grade", {120, 30}, {0, 120}, 20, engine::TextAnchor::MiddleLeft),
               {110, 120});
    tp::Picture(&root, "Equiped", {0.2f, 0.85f, 0.3f, 1}, {40, 24}, {-300, 70})->SetRaycastTarget(false);
    tp::Picture(&root, "JobIcon", {1, 1, 1, 1}, {36, 36}, {-170, 40})->SetRaycastTarget(false);
    auto* index = tp::Rect(&root, "Index", {36, 36}, {-120, 40})->gameObject();
    tp::Picture(index, "Image", {1, 1, 1, 1}, {36, 36})->SetRaycastTarget(false);
    auto* ability = tp::Rect(&root, "AbilityParent", {600, 130}, {0, -70});
    // Fully transparent: it is there to catch taps over the 600 by 130 ability area.
    tp::AddButton(tp::Picture(ability->gameObject(), "Btn", {0, 0, 0, 0}, {600, 130}));
    // Lock and Empty cover the same rectangle as AbilityParent, so Init has to leave just one of
    // the three contents showing.
    auto* lock = tp::Picture(&root, "Lock", {0.08f, 0.08f, 0.1f, 1}, {600, 130}, {0, -70})->gameObject();
    tp::Label(lock, "Text", {560, 110}, {}, 22);
    auto* empty = tp::Picture(&root, "Empty", {0.08f, 0.08f, 0.1f, 1}, {600, 130}, {0, -70})->gameObject();
    tp::Label(empty, "Text", {560, 110}, {}, 22)->SetText("-");
    root.AddComponent<UICom_WeaponAbility_Equip>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_WeaponAbility_Equip::kTemplatePath, Template);

}  // namespace

void UICom_WeaponAbility_Equip::Awake() {
    (void)kRegistered;
    SceneObject* root = gameObject();
    // The sprite names count from 1 and the arrays from 0: Job_1 is element 0, and the equip
    // sprites below follow the same scheme.
    for (size_t i = 0; i < _sprJobIcons.size(); ++i)
        _sprJobIcons[i] = tp::LoadSprite({kAtlas, "Job_" + std::to_string(i + 1)});
    for (size_t i = 0; i < _sprEquipIndices.size(); ++i)
        _sprEquipIndices[i] = tp::LoadSprite({kAtlas, "Slot_" + std::to_string(i + 1)});
    if (SceneObject* icon = as::MakeView(UICom_WeaponSlot::kTemplatePath, root->Find("WeaponParent")))
        _weaponSlot = icon->GetComponent<UICom_WeaponSlot>();
    _textName = tp::FindComponent<engine::Text>(root, "Name");
    _rtStars = engine::RectTransform::Of(root->Find("Stars"));
    for (int32_t i = 0; i < kStarCount; ++i)
        _gbjStars.emplace_back(root->Find("Stars/Star_" + std::to_string(i)));
    _textGrade = tp::FindComponent<engine::Text>(root, "Grade");
    _gbjEquiped = root->Find("Equiped");
    _imgJobIcon = tp::FindComponent<engine::Image>(root, "JobIcon");
    _gbjIndex = root->Find("Index");
    _imgIndex = tp::FindComponent<engine::Image>(root, "Index/Image");
    if (SceneObject* view =
            as::MakeView(UICom_WeaponAbility_Detail::kTemplatePath, root->Find("AbilityParent")))
        _detail = view->GetComponent<UICom_WeaponAbility_Detail>();
    _gbjLock = root->Find("Lock");
    _textLock = tp::FindComponent<engine::Text>(root, "Lock/Text");
    _gbjEmpty = root->Find("Empty");
    tp::BindClick(root->Find("AbilityParent/Btn"), [this] { OnBtnAbility(); });
}

// Weapon and slot are stored before the null test, so after a null weapon a tap finds no ability
// and does nothing, while the view keeps its last look.
void UICom_WeaponAbility_Equip::Init(const std::shared_ptr<WeaponInfo_Ego>& ego, int32_t abilitySlot) {
    _ego = ego;
    _abilitySlot = abilitySlot;
    if (!ego) return;
    if (auto* icon = _weaponSlot.Get()) icon->Init(ego, false);
    as::SetActive(_gbjEquiped, ego->pIsEquip());
    const auto job = static_cast<int32_t>(ego->GetJobType());
    // Jobs 1 to 5 map to indices 0 to 4; with another value the job icon and the badge colour stay
    // as they are.
    const bool knownJob = job >= 1 && job <= 5;
    as::SetActive(_gbjIndex, ego->pIsEquip());
    // An equipped weapon of job 3 at equip index 1 gets the sprite Slot_2 and the colour
    // kIndexColors[2]. An index outside 0 to 5 keeps the previous sprite.
    if (auto* img = _imgIndex.Get(); img && ego->pIsEquip()) {
        const int32_t slot = ego->pEquipIndex();
        if (slot >= 0 && slot < static_cast<int32_t>(_sprEquipIndices.size()))
            img->SetSprite(_sprEquipIndices[static_cast<size_t>(slot)]);
        if (knownJob) img->SetColor(UICom_Weapon_Detail_Base::kIndexColors[static_cast<size_t>(job - 1)]);
    }
    if (auto* img = _imgJobIcon.Get(); img && knownJob)
        img->SetSprite(_sprJobIcons[static_cast<size_t>(job - 1)]);

    engine::Text* name = _textName.Get();
    if (name) name->SetText(ego->GetName() + UICom_Weapon_Detail_Base::ReinforceMark(ego->GetReinforce()));
    // Measured after SetText, reinforce mark included, because the stars and the grade text are
    // both placed from this width.
    const float w = name ? name->preferredWidth() : 0;
    const int32_t grade = ego->GetStarGrade();
    if (auto* stars = _rtStars.Get())
        stars->SetAnchoredPosition({w + kStarsAfterName, stars->anchoredPosition().y});
    for (size_t i = 0; i < _gbjStars.size(); ++i)
        as::SetActive(_gbjStars[i], static_cast<int32_t>(i) < grade);
    // The grade text follows the last lit star: a name 200 wide with grade 3 puts the stars at 310
    // and the text at 200 + 110 + 3 * 25 = 385. The range test keeps the lookup inside
    // kTextGrades.
    if (grade >= 1 && grade <= 5)
        if (engine::Text* text = _textGrade.Get()) {
            text->SetText(TableManager::GetString(kTextGrades[grade - 1]));
            if (auto* rt = text->rectTransform())
                rt->SetAnchoredPosition(
                    {w + kStarsAfterName + static_cast<float>(grade) * kStarWidth, rt->anchoredPosition().y});
        }

    SceneObject* detail = _detail.Get() ? _detail->gameObject() : nullptr;
    // The lock is decided before the slot is read, and the return keeps the empty or filled state
    // from being drawn over it.
    if (WeaponAbilityManager::IsLock(ego.get(), abilitySlot)) {
        as::SetActive(detail, false);
        as::SetActive(_gbjEmpty, false);
        as::SetActive(_gbjLock, true);
        if (auto* t = _textLock.Get())
            t->SetText(TableManager::GetString(abilitySlot == 0 ? kTextLockSlot0 : kTextLockSlot1));
        return;
    }
    as::SetActive(_gbjLock, false);
    const auto ability = ego->GetAbility(abilitySlot);
    as::SetActive(detail, ability != nullptr);
    as::SetActive(_gbjEmpty, ability == nullptr);
    if (ability && _detail.Get()) {
        // Has to precede Init: filling the detail refreshes its icon view, and that refresh shows
        // or hides the equip mark.
        _detail->SetEquipState(WeaponAbilityManager::GetEquipState(ability.get(), ego.get()));
        _detail->Init(ability);
    }
}

// Updates the weapon icon alone; name, stars and the ability area keep what Init drew.
void UICom_WeaponAbility_Equip::RefreshGoldLevelAndEffect() {
    if (auto* icon = _weaponSlot.Get()) {
        icon->RefreshGoldLevel();
        icon->DoGoldLevelEffect();
    }
}

void UICom_WeaponAbility_Equip::OnBtnAbility() {
    // Asked again at tap time, so the popup gets what the slot holds now and not what Init drew.
    // Without a weapon or an ability the tap ends here, before Click.
    const auto ability = _ego ? _ego->GetAbility(_abilitySlot) : nullptr;
    if (!ability) return;
    as::Click();
    UIPanel_WeaponAbility_Popup::Open(_ego, _abilitySlot, ability);
}
