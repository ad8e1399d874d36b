/*
 * Builds the template of a damage-board row and drives the component that sits on it. Row lays out
 * named children and Awake finds them again by the same names, so the two must change together.
 * Init binds a weapon and clears the rank and damage, so SetRank and SetDamage have to come after
 * it. SetDamage stores the target values and starts CoUpdate, which moves the shown values towards
 * them and has WriteDamage put them on screen.
 */
#include "pvp/UICom_PVP_Game_Play_Item.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/base/Num.h"
#include "engine/frame/Time.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "pvp/LeagueScreenParts.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UICom_WeaponSlot.h"
#include "weapons/screens/UICom_Weapon_Reinforce_Slot.h"

namespace tp = template_parts;
using engine::SceneObject;
using league_ui::SetText;
using Table_Enums::EWeaponType;

namespace {

constexpr const char* kAtlas = "Atlas/WeaponDetail";
constexpr engine::Vec2 kRowSize{680, 96};

void Row(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta(kRowSize);
    tp::Picture(&root, "Back", tp::SpriteName{kAtlas, "Detail_Back_Ego"}, kRowSize)->SetRaycastTarget(false);
    tp::Picture(&root, "Shade", {0.06f, 0.07f, 0.1f, 0.75f}, kRowSize)->SetRaycastTarget(false);
    tp::AtLeft(tp::Label(&root, "Rank", {70, 40}, {}, 24), {6, 0});
    SceneObject* icon = engine::resources::Instantiate(UICom_WeaponSlot::kTemplatePath, &root);
    icon->SetName("Slot");
    if (auto* rt = engine::RectTransform::Of(icon)) {
        rt->SetSizeDelta({80, 80});
        tp::AtLeft(icon, {80, 0});
    }
    auto* index = tp::Picture(&root, "Index", tp::SpriteName{kAtlas, "Slot_1"}, {26, 26});
    index->SetRaycastTarget(false);
    tp::AtLeft(index, {166, 28});
    tp::AtLeft(tp::Picture(&root, "JobIcon", tp::SpriteName{kAtlas, "Job_1"}, {26, 26}), {166, -4})
        ->SetRaycastTarget(false);
    tp::AtLeft(tp::Label(&root, "Name", {280, 34}, {}, 22, engine::TextAnchor::MiddleLeft), {200, 24});
    tp::AtLeft(tp::Label(&root, "AttPower", {280, 28}, {}, 18, engine::TextAnchor::MiddleLeft), {200, -10});
    tp::AtLeft(tp::Label(&root, "Damage", {190, 28}, {}, 18, engine::TextAnchor::MiddleRight), {480, 24});
    tp::AtLeft(tp::Label(&root, "DamagePercent", {190, 28}, {}, 18, engine::TextAnchor::MiddleRight),
               {480, -10});
    auto* bar = tp::Picture(&root, "Progress", {0.1f, 0.1f, 0.12f, 1}, {470, 12});
    bar->SetRaycastTarget(false);
    tp::AtLeft(bar, {200, -36});
    tp::FillBar(bar->gameObject(), {0.96f, 0.78f, 0.07f, 1});
    // The component goes on last, when the children that its Awake looks up by name are already in
    // place.
    root.AddComponent<UICom_PVP_Game_Play_Item>();
}

// Initialising this constant is what registers Row under the path; its value is not read in this
// file.
const bool kRegistered = engine::resources::RegisterTemplate(UICom_PVP_Game_Play_Item::kTemplatePath, Row);

// One text builder for every row's labels.
std::string& SharedText() {
    // Users assign to it before appending, which drops the former text. A call to another user
    // halfway through a text would overwrite that text, so hand it to SetText first.
    static std::string sb;
    return sb;
}

}  // namespace

// Indexed by job number minus one: job 3 takes the third colour.
const std::array<engine::Color, UICom_PVP_Game_Play_Item::kJobCount>&
UICom_PVP_Game_Play_Item::IndexColors() {
    static const std::array<engine::Color, kJobCount> colors = {
        engine::Color::FromBytes(238, 246, 97), engine::Color::FromBytes(255, 102, 97),
        engine::Color::FromBytes(93, 221, 255), engine::Color::FromBytes(143, 255, 166),
        engine::Color::FromBytes(175, 97, 223)};
    return colors;
}

// Entries 0 to 2 are for the first three places, entry 3 for all later ones.
const std::array<engine::Color, 4>& UICom_PVP_Game_Play_Item::RankColors() {
    static const std::array<engine::Color, 4> colors = {
        engine::Color::FromBytes(244, 199, 18), engine::Color::FromBytes(70, 199, 236),
        engine::Color::FromBytes(207, 155, 155), engine::Color::FromBytes(136, 136, 136)};
    return colors;
}

void UICom_PVP_Game_Play_Item::Awake() {
    SceneObject* root = gameObject();
    _gbj = root;
    _rt = engine::RectTransform::Of(root);
    _sprBacks = {tp::LoadSprite({kAtlas, "Detail_Back_Ego"}),
                 tp::LoadSprite({kAtlas, "Detail_Back_SuperEgo"})};
    // Sprite names count from 1 and the arrays from 0, so Job_1 is at position 0 and equip index 5
    // finds Slot_6.
    for (int32_t i = 0; i < kJobCount; ++i)
        _sprJobIcons[static_cast<size_t>(i)] = tp::LoadSprite({kAtlas, "Job_" + std::to_string(i + 1)});
    for (int32_t i = 0; i < kSlotCount; ++i)
        _sprIndices[static_cast<size_t>(i)] = tp::LoadSprite({kAtlas, "Slot_" + std::to_string(i + 1)});
    _imgBack = tp::FindComponent<engine::Image>(root, "Back");
    _slot = tp::FindComponent<UICom_WeaponSlot>(root, "Slot");
    _textRank = tp::FindComponent<engine::Text>(root, "Rank");
    _textName = tp::FindComponent<engine::Text>(root, "Name");
    _imgJobIcon = tp::FindComponent<engine::Image>(root, "JobIcon");
    _gbjIndex = root->Find("Index");
    _imgIndex = tp::FindComponent<engine::Image>(root, "Index");
    _textAttPower = tp::FindComponent<engine::Text>(root, "AttPower");
    _textDamge = tp::FindComponent<engine::Text>(root, "Damage");
    _textDamgePercent = tp::FindComponent<engine::Text>(root, "DamagePercent");
    _sliderDamageProgress = tp::FindComponent<engine::Slider>(root, "Progress");
    // The name can carry a color tag from ReinforceTag, which would show as plain characters
    // without rich text.
    if (auto* t = _textName.Get()) t->SetSupportRichText(true);
}

// A null weapon is stored, but the row then keeps its former texts, pictures and running count.
void UICom_PVP_Game_Play_Item::Init(const std::shared_ptr<WeaponInfo>& weapon) {
    _weapon = weapon;
    if (!weapon) return;
    if (auto* slot = _slot.Get()) slot->Init(weapon, false);
    // Weapons of other types leave the background sprite as it was.
    if (auto* back = _imgBack.Get()) {
        const EWeaponType type = weapon->GetWeaponType();
        if (type == EWeaponType::SuperEgo)
            back->SetSprite(_sprBacks[1]);
        else if (type == EWeaponType::Ego)
            back->SetSprite(_sprBacks[0]);
    }
    SetText(_textRank, "");
    // InitName writes into the shared text too, so it has to finish before the attack power text
    // is begun below.
    InitName();
    std::string& sb = SharedText();
    sb = TableManager::GetString(kTextAttPower);
    sb += ' ';
    sb += league_ui::Short(UICom_Weapon_Reinforce_Slot::Power(weapon->pStatus()));
    SetText(_textAttPower, sb);
    const int32_t job = static_cast<int32_t>(weapon->GetJobType());
    // Job numbers run from 1 to kJobCount. Outside that range the icon's sprite and the badge's
    // colour are left unchanged, as job - 1 would miss the arrays.
    const bool isJob = job >= 1 && job <= kJobCount;
    const int32_t at = weapon->pEquipIndex();
    // The badge needs both the equipped flag and an index from 0 to 5; an equipped weapon with
    // index -1 hides it.
    if (weapon->pIsEquip() && at >= 0 && at < kSlotCount) {
        league_ui::SetActive(_gbjIndex, true);
        if (auto* img = _imgIndex.Get()) {
            img->SetSprite(_sprIndices[static_cast<size_t>(at)]);
            if (isJob) img->SetColor(IndexColors()[static_cast<size_t>(job - 1)]);
        }
    } else {
        league_ui::SetActive(_gbjIndex, false);
    }
    if (auto* img = _imgJobIcon.Get(); img && isJob)
        img->SetSprite(_sprJobIcons[static_cast<size_t>(job - 1)]);
    // A count still running would write its old numbers over the cleared labels on its next step,
    // so it is stopped before the reset.
    engine::routine::Stop(_countUp);
    SetText(_textDamge, "");
    SetText(_textDamgePercent, "");
    if (auto* s = _sliderDamageProgress.Get()) s->SetValueWithoutNotify(0);
    _damage = _damage_2 = _damage_Total = 0;
    _damage_percent_1 = _damage_percent_2 = 0;
}

// Levels 1 to 9 give [+r], 10 gives [M], 11 to 19 count again from 1, and 20 gives [MM]. Level 14
// becomes [M+4]. Zero, negative levels and those above 20 give an empty string.
std::string UICom_PVP_Game_Play_Item::ReinforceTag(int32_t r) {
    if (r == 20) return " <color=#f5c813>[MM]</color>";
    if (r >= 11 && r <= 19) return " <color=#f5c813>[M+" + std::to_string(r - 10) + "]</color>";
    if (r == 10) return " [M]";
    if (r >= 1 && r <= 9) return " [+" + std::to_string(r) + "]";
    return {};
}

void UICom_PVP_Game_Play_Item::InitName() {
    if (!_weapon) return;
    std::string& sb = SharedText();
    sb = _weapon->GetName();
    const EWeaponType type = _weapon->GetWeaponType();
    // The tag needs both an ego type and an object that really is a WeaponInfo_Ego; otherwise the
    // bare name is shown.
    if (type == EWeaponType::Ego || type == EWeaponType::SuperEgo)
        if (const auto* ego = dynamic_cast<const WeaponInfo_Ego*>(_weapon.get()))
            sb += ReinforceTag(ego->GetReinforce());
    SetText(_textName, sb);
}

// The rank counts from 0 while the label counts from 1: rank 7 is written as 8 plus the place
// text, in the last colour.
void UICom_PVP_Game_Play_Item::SetRank(int32_t rank) {
    std::string& sb = SharedText();
    sb = std::to_string(rank + 1);
    sb += TableManager::GetString(kTextPlace);
    SetText(_textRank, sb);
    if (auto* t = _textRank.Get()) t->SetColor(RankColors()[static_cast<size_t>(std::clamp(rank, 0, 3))]);
}

// Shown values are not reset here, so a change during a count goes on from the number on screen.
// With 250 of 1000 the target share is 0.25.
void UICom_PVP_Game_Play_Item::SetDamage(int64_t damage, int64_t damage_total) {
    _damage = damage;
    _damage_Total = damage_total;
    // A side that dealt nothing has no shares.
    _damage_percent_1 =
        damage_total != 0 ? static_cast<double>(damage) / static_cast<double>(damage_total) : 0.0;
    // Two counts at once would both write _damage_2 and the labels, so the old one ends first.
    engine::routine::Stop(_countUp);
    _countUp = engine::StartRoutine(this, CoUpdate(), {.name = "UICom_PVP_Game_Play_Item.CoUpdate"});
}

void UICom_PVP_Game_Play_Item::WriteDamage() {
    std::string& sb = SharedText();
    sb = TableManager::GetString(kTextDamage);
    sb += ' ';
    sb += league_ui::Short(_damage_2);
    SetText(_textDamge, sb);
    // The share is kept as a fraction: 0.256 reads 25.6% on the label, while the slider takes
    // 0.256 itself. If formatting fails the label is emptied.
    auto percent = engine::text::Format("{0:F1}%", _damage_percent_2 * 100.0);
    SetText(_textDamgePercent, percent.ok() ? *percent : std::string());
    if (auto* s = _sliderDamageProgress.Get())
        s->SetValueWithoutNotify(static_cast<float>(_damage_percent_2));
}

engine::Routine UICom_PVP_Game_Play_Item::CoUpdate() {
    // The start values are copied because _damage_2 and _damage_percent_2 are overwritten in each
    // pass of the loop.
    const int64_t fromDamage = _damage_2;
    const double fromPercent = _damage_percent_2;
    double e = 0;
    while (e < kCountUpSeconds) {
        // Doubling maps 0 to 0.5 seconds onto 0 to 1, so this factor must change together with
        // kCountUpSeconds. From 100 to 500, at e = 0.125, p is 0.25 and the row shows 200.
        const double p = e * 2;
        const double step = static_cast<double>(engine::num::WrapSub(_damage, fromDamage)) * p;
        _damage_2 = engine::num::WrapAdd(fromDamage, engine::num::TruncToInt64(step));
        _damage_percent_2 = fromPercent + (_damage_percent_1 - fromPercent) * p;
        WriteDamage();
        co_await engine::NextFrame();
        // Unscaled time keeps the count at the same speed when the game's time scale is changed or
        // set to zero.
        e += engine::Time::unscaledDeltaTime();
    }
    // Inside the loop p stays below 1, so the exact targets are written once more at the end.
    _damage_2 = _damage;
    _damage_percent_2 = _damage_percent_1;
    WriteDamage();
}
