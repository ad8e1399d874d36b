/*
 * Builds the template of the weapon detail header and keeps its parts in step with one weapon.
 * Template lays out named children and Awake finds them again by those names, so the two must
 * change together. Init stores the weapon, fills the icon, backdrop and job parts itself and
 * leaves the rest to the Refresh methods, which read the stored weapon and can also be called
 * alone after a change. A click on the lock toggle goes to WebClient, and the toggle is redrawn
 * once the answer reports success.
 */
#include "weapons/screens/UICom_Weapon_Detail_Base.h"

#include "battle/Status.h"
#include "core/BigIntegerUtils.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UICom_WeaponSlot.h"
#include "weapons/screens/WeaponDetailParts.h"

using engine::SceneObject;
using engine::Vec2;
using Table_Enums::EWeaponType;
namespace tp = template_parts;

namespace {

constexpr int32_t kTextAtt = 99101638;
constexpr int32_t kTextDef = 99101639;
constexpr int32_t kTextPower = 99101526;
constexpr int32_t kTextGrades[5] = {99102393, 99102394, 99102395, 99102396, 99102397};
constexpr int32_t kStarCount = 6;
// The name sits at x 100 in Template, so 110 past its text width leaves a gap of 10: a name 150
// wide puts the stars at 260.
constexpr float kStarsAfterName = 110;
constexpr float kStarWidth = 25;
constexpr const char* kAtlas = "Atlas/WeaponDetail";

using tp::AtLeft;

// The x positions of the stars and the grade are only starting values; RefreshName moves both to
// follow the name.
void Template(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({680, 360});
    tp::Picture(&root, "Back", tp::SpriteName{kAtlas, "Detail_Back_Ego"}, {680, 360})
        ->SetRaycastTarget(false);
    AtLeft(tp::Picture(&root, "JobIcon", tp::SpriteName{kAtlas, "Job_2"}, {48, 48}), {24, 140});
    AtLeft(tp::Label(&root, "Name", {360, 48}, {}, 30, engine::TextAnchor::MiddleLeft), {100, 140});
    auto* stars = AtLeft(tp::Rect(&root, "Stars", {kStarWidth * kStarCount, 30}), {300, 140});
    for (int32_t i = 0; i < kStarCount; ++i)
        AtLeft(tp::Picture(stars->gameObject(), "Star_" + std::to_string(i), tp::SpriteName{kAtlas, "Star"},
                           {24, 24}),
               {kStarWidth * static_cast<float>(i), 0})
            ->SetRaycastTarget(false);
    AtLeft(tp::Label(&root, "Grade", {160, 36}, {}, 24, engine::TextAnchor::MiddleLeft), {450, 140});
    // The icon comes from another template, which has to be registered by the time this one is
    // built. Renaming it gives the paths Slot/Equiped and Slot/Index that Awake uses.
    SceneObject* icon = engine::resources::Instantiate(UICom_WeaponSlot::kTemplatePath, &root);
    icon->SetName("Slot");
    AtLeft(engine::RectTransform::Ensure(icon), {24, 10});
    tp::Label(icon, "Equiped", {150, 30}, {0, -90}, 22)->SetText("E");
    auto* index = tp::Picture(icon, "Index", tp::SpriteName{kAtlas, "Slot_1"}, {40, 40}, {60, -60});
    index->SetRaycastTarget(false);
    // The locked form unlocks, the unlocked one locks; each names what it is.
    tp::SetButtonText(tp::TextButton(&root, "Locked", {270, 60}, {120, 56}), captions::kLocked);
    tp::SetButtonText(tp::TextButton(&root, "Unlocked", {270, 60}, {120, 56}), captions::kUnlocked);
    const char* stats[] = {"Hp", "Mp", "Att", "Def"};
    for (int32_t i = 0; i < 4; ++i)
        AtLeft(tp::Label(&root, stats[i], {380, 36}, {}, 24, engine::TextAnchor::MiddleLeft),
               {200, 70 - 42 * static_cast<float>(i)});
    AtLeft(tp::Label(&root, "AttPower", {420, 40}, {}, 28, engine::TextAnchor::MiddleLeft), {200, -130});
    // The component goes on last, when the children its Awake looks up are in place.
    root.AddComponent<UICom_Weapon_Detail_Base>();
}

// Initialising this constant registers the template while static objects are being set up, so no
// other code has to call for it.
const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Weapon_Detail_Base::kTemplatePath, Template);

}  // namespace

// Loads the sprites the header switches between and resolves the parts that Template named. Sprite
// names count from 1 while the arrays count from 0, so Job_3 lands in _sprJobIcons[2].
void UICom_Weapon_Detail_Base::Awake() {
    SceneObject* root = gameObject();
    _sprBacks = {tp::LoadSprite({kAtlas, "Detail_Back_Ego"}),
                 tp::LoadSprite({kAtlas, "Detail_Back_SuperEgo"})};
    for (int32_t i = 0; i < kJobCount; ++i)
        _sprJobIcons[static_cast<size_t>(i)] = tp::LoadSprite({kAtlas, "Job_" + std::to_string(i + 1)});
    for (int32_t i = 0; i < kSlotCount; ++i)
        _sprIndices[static_cast<size_t>(i)] = tp::LoadSprite({kAtlas, "Slot_" + std::to_string(i + 1)});
    _imgBack = tp::FindComponent<engine::Image>(root, "Back");
    _slot = tp::FindComponent<UICom_WeaponSlot>(root, "Slot");
    _textName = tp::FindComponent<engine::Text>(root, "Name");
    _rtStartParent = tp::FindComponent<engine::RectTransform>(root, "Stars");
    _gbjStarts.clear();
    for (int32_t i = 0; i < kStarCount; ++i)
        _gbjStarts.emplace_back(root->Find("Stars/Star_" + std::to_string(i)));
    _textGrade = tp::FindComponent<engine::Text>(root, "Grade");
    _gbjEquiped = root->Find("Slot/Equiped");
    _gbjLocked = root->Find("Locked");
    _gbjUnlocked = root->Find("Unlocked");
    _imgJobIcon = tp::FindComponent<engine::Image>(root, "JobIcon");
    _gbjIndex = root->Find("Slot/Index");
    _imgIndex = tp::FindComponent<engine::Image>(root, "Slot/Index");
    _textHp = tp::FindComponent<engine::Text>(root, "Hp");
    _textMp = tp::FindComponent<engine::Text>(root, "Mp");
    _textAtt = tp::FindComponent<engine::Text>(root, "Att");
    _textDef = tp::FindComponent<engine::Text>(root, "Def");
    _textAttPower = tp::FindComponent<engine::Text>(root, "AttPower");
    // The locked form unlocks, the unlocked one locks.
    tp::BindClick(_gbjLocked.Get(), [this] { OnBtnUnlock(); });
    tp::BindClick(_gbjUnlocked.Get(), [this] { OnBtnLock(); });
}

// There are four bands: 7 gives [+7], 10 gives [M], 13 gives a coloured [M+3], and 20 or more
// gives a coloured [MM]. Zero and below give no mark. Each mark starts with a space because it is
// appended straight to the name.
std::string UICom_Weapon_Detail_Base::ReinforceMark(int32_t r) {
    if (r <= 0) return {};
    if (r <= 9) return " [+" + std::to_string(r) + "]";
    if (r == 10) return " [M]";
    if (r <= 19) return " <color=#f5c813>[M+" + std::to_string(r - 10) + "]</color>";
    return " <color=#f5c813>[MM]</color>";
}

void UICom_Weapon_Detail_Base::Init(const std::shared_ptr<WeaponInfo>& weapon, bool isIconDim) {
    // Stored before the Refresh calls because they read _weapon, not the argument.
    _weapon = weapon;
    if (!weapon) return;
    if (UICom_WeaponSlot* slot = _slot.Get()) slot->Init(weapon, isIconDim);
    if (SceneObject* o = _gbjEquiped.Get()) o->SetActive(weapon->pIsEquip());
    if (auto* back = _imgBack.Get()) {
        const EWeaponType type = weapon->GetWeaponType();
        // A type other than these two keeps the backdrop already shown.
        if (type == EWeaponType::SuperEgo) back->SetSprite(_sprBacks[1]);
        if (type == EWeaponType::Ego) back->SetSprite(_sprBacks[0]);
    }
    RefreshName();
    RefreshStatus();
    const auto job = static_cast<int32_t>(weapon->GetJobType());
    // Jobs count from 1, so 1 to 5 map to array places 0 to 4. A value outside that range keeps
    // the colour and icon already set instead of reading past the arrays.
    const bool knownJob = job >= 1 && job <= kJobCount;
    if (SceneObject* index = _gbjIndex.Get()) {
        const int32_t slot = weapon->pEquipIndex();
        index->SetActive(weapon->pIsEquip());
        // Colour and picture matter only while the badge is visible, so an unequipped weapon skips
        // them. Equip index 2 shows Slot_3.
        if (auto* img = _imgIndex.Get(); img && weapon->pIsEquip()) {
            if (knownJob) img->SetColor(kIndexColors[static_cast<size_t>(job - 1)]);
            if (slot >= 0 && slot < kSlotCount) img->SetSprite(_sprIndices[static_cast<size_t>(slot)]);
        }
    }
    RefreshLock();
    if (auto* img = _imgJobIcon.Get(); img && knownJob)
        img->SetSprite(_sprJobIcons[static_cast<size_t>(job - 1)]);
}

// Writes the name with its mark, then places stars and grade by the width of that text. Only an
// ego weapon gets past the name; for others the stars and grade stay as they were.
void UICom_Weapon_Detail_Base::RefreshName() {
    if (!_weapon) return;
    const WeaponInfo_Ego* ego = weapon_detail::AsEgo(_weapon.get());
    engine::Text* name = _textName.Get();
    if (name) name->SetText(_weapon->GetName() + (ego ? ReinforceMark(ego->GetReinforce()) : std::string()));
    if (!ego) return;
    // Measured after SetText, so the width includes the mark. With a width of 150 and grade 3, the
    // stars go to 260 and the grade text to 150 + 110 + 75 = 335, just past the third star.
    const float w = name ? name->preferredWidth() : 0;
    const int32_t grade = ego->GetStarGrade();
    if (auto* stars = _rtStartParent.Get())
        stars->SetAnchoredPosition({w + kStarsAfterName, stars->anchoredPosition().y});
    for (size_t i = 0; i < _gbjStarts.size(); ++i)
        if (SceneObject* star = _gbjStarts[i].Get()) star->SetActive(static_cast<int32_t>(i) < grade);
    if (engine::Text* text = _textGrade.Get()) {
        // A grade without its own text (six stars) shows none rather than the last weapon's.
        text->SetText(grade >= 1 && grade <= 5 ? TableManager::GetString(kTextGrades[grade - 1])
                                               : std::string());
        if (auto* rt = text->rectTransform())
            rt->SetAnchoredPosition(
                {w + kStarsAfterName + kStarWidth * static_cast<float>(grade), rt->anchoredPosition().y});
    }
}

void UICom_Weapon_Detail_Base::RefreshStatus() {
    if (!_weapon) return;
    const Status& st = weapon_detail::ShownStatus(*_weapon);
    auto number = [](int64_t v) { return BigIntegerUtils::ConvertToUserAssetString(v, false); };
    if (auto* t = _textHp.Get()) t->SetText("HP : " + number(st.pHpMax_Cal()));
    if (auto* t = _textMp.Get()) t->SetText("MP : " + number(st.pMpMax_Cal()));
    if (auto* t = _textAtt.Get()) t->SetText(TableManager::GetString(kTextAtt) + " " + number(st.pAtt_Cal()));
    if (auto* t = _textDef.Get()) t->SetText(TableManager::GetString(kTextDef) + " " + number(st.pDef_Cal()));
    if (auto* t = _textAttPower.Get())
        t->SetText(TableManager::GetString(kTextPower) + " " + number(WeaponManager::GetAttPower(st)));
}

// Shows exactly one of the two buttons for an ego weapon with a server id above 0, and neither
// otherwise. Both objects must exist, or the toggle is left alone.
void UICom_Weapon_Detail_Base::RefreshLock() {
    SceneObject* locked = _gbjLocked.Get();
    SceneObject* unlocked = _gbjUnlocked.Get();
    if (!locked || !unlocked) return;
    const WeaponInfo_Ego* ego = weapon_detail::AsEgo(_weapon.get());
    if (!ego || ego->GetServerID() <= 0) {
        locked->SetActive(false);
        unlocked->SetActive(false);
        return;
    }
    locked->SetActive(ego->pIsLocked());
    unlocked->SetActive(!ego->pIsLocked());
}

void UICom_Weapon_Detail_Base::RefreshGoldLevelAndEffect() {
    if (UICom_WeaponSlot* slot = _slot.Get()) {
        slot->RefreshGoldLevel();
        slot->DoGoldLevelEffect();
    }
}

// Sends the wanted state and changes nothing on screen itself, so a failed answer leaves the
// toggle as it was. On success RefreshLock reads the weapon stored at that moment, which may be a
// newer one than the one sent.
void UICom_Weapon_Detail_Base::OnBtnLock(bool isLock) {
    if (!weapon_detail::AsEgo(_weapon.get())) return;
    weapon_detail::Click();
    auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(_weapon);
    // The answer may come after this component is gone, so the callback holds a Ref and checks it
    // instead of capturing this.
    if (WebClient* web = WebClient::Instance())
        web->WeaponLock(ego, isLock, [ref = engine::Ref<UICom_Weapon_Detail_Base>(this)](bool ok) {
            if (UICom_Weapon_Detail_Base* self = ref.Get(); self && ok) self->RefreshLock();
        });
}
