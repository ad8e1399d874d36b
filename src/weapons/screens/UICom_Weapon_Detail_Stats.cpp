/*
 * Fills the two blocks of the Detail tab, the nine secondary stats and the active skill, each with
 * a template built in code and registered under its own path. Awake finds the parts by template
 * name, and each Init then turns a weapon's status and table rows into texts. Both take their
 * numbers from weapon_detail::ShownStatus. The skill block also keeps its weapon for the reinforce
 * button and, while enabled, listens for content unlocks that reveal that button.
 */
#include "weapons/screens/UICom_Weapon_Detail_Stats.h"

#include <cmath>

#include "battle/Status.h"
#include "core/EditorDebug.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "quests/ContentsLockData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_106_skill.h"
#include "ui/TemplateParts.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/WeaponDetailParts.h"
#include "weapons/screens/WeaponGrowthScreen.h"

using engine::SceneObject;
using ELockType = ContentsLockData::ELockType;
namespace tp = template_parts;
namespace Msg = ObserverSystem::Msg;

namespace {

// One order runs through four places: these names, kStatTexts, the pointer array in Awake and the
// set calls in Init. A stat added or moved in one must be added or moved in the others, or a value
// lands under the wrong text. Each name is both the label's object name in the template and the
// key Awake finds it by.
constexpr const char* kStatNames[UICom_Weapon_Detail_Detail::kStatCount] = {
    "AttSpeed",   "PieRate",      "MoveSpeed",    "AttRange", "CriChance",
    "CriDmgRate", "CriResistant", "DmgResistant", "BossAtt"};
constexpr int32_t kStatTexts[UICom_Weapon_Detail_Detail::kStatCount] = {
    99101640, 99101641, 99101642, 99101643, 99101644, 99101645, 99101646, 99101647, 99101648};
constexpr int32_t kTextMp = 99101635;
constexpr int32_t kTextCoolTime = 99101636;
constexpr int32_t kTextRange = 99101637;

void DetailTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({680, 300});
    // Two columns, filled row by row: even indexes go left, odd ones right, and the integer
    // division i / 2 gives the row. Index 5 is row 2 on the right, at (170, 32); the last, index
    // 8, is alone in row 4 on the left, at (-170, -56).
    for (int32_t i = 0; i < UICom_Weapon_Detail_Detail::kStatCount; ++i)
        tp::Label(&root, kStatNames[i], {320, 40},
                  {i % 2 == 0 ? -170.0f : 170.0f, 120.0f - 44.0f * static_cast<float>(i / 2)}, 24,
                  engine::TextAnchor::MiddleLeft)
            ->SetRaycastTarget(false);
    tp::Rect(&root, "Btns", {680, 60}, {0, -110});
    root.AddComponent<UICom_Weapon_Detail_Detail>();
}

void SkillTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({680, 300});
    tp::Picture(&root, "Icon", {1, 1, 1, 1}, {100, 100}, {-270, 80})->SetRaycastTarget(false);
    // The labels only display text, so raycasts are switched off for all five and they take no
    // pointer hits.
    for (auto* text :
         {tp::Label(&root, "Name", {460, 40}, {60, 120}, 28, engine::TextAnchor::MiddleLeft),
          tp::Label(&root, "Desc", {620, 110}, {0, -10}, 22, engine::TextAnchor::UpperLeft),
          tp::Label(&root, "Mp", {200, 36}, {-220, -110}, 22, engine::TextAnchor::MiddleLeft),
          tp::Label(&root, "CoolTime", {200, 36}, {0, -110}, 22, engine::TextAnchor::MiddleLeft),
          tp::Label(&root, "SkillRange", {200, 36}, {220, -110}, 22, engine::TextAnchor::MiddleLeft)})
        text->SetRaycastTarget(false);
    SceneObject* btn = tp::TextButton(&root, "BtnSkillLevelUp", {240, 80}, {160, 60});
    tp::SetButtonText(btn, "Lv +");
    root.AddComponent<UICom_Weapon_Detail_ActiveSkill>();
}

// Runs during static initialisation, which puts both templates in place without an explicit call.
// The && stops at the first failure, so the skill template is registered only if the first call
// returned true.
const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Weapon_Detail_Detail::kTemplatePath, DetailTemplate) &&
    engine::resources::RegisterTemplate(UICom_Weapon_Detail_ActiveSkill::kTemplatePath, SkillTemplate);

}  // namespace

// --- secondary stats

void UICom_Weapon_Detail_Detail::Awake() {
    SceneObject* root = gameObject();
    // Pointers to the members, in kStatNames order, so that one loop can fill nine separately
    // named fields.
    engine::Ref<engine::Text>* texts[kStatCount] = {&_textAttSpeed,     &_textPieRate,      &_textMoveSpeed,
                                                    &_textAttRange,     &_textCriChance,    &_textCriDmgRate,
                                                    &_textCriResistant, &_textDmgResistant, &_textBossAtt};
    for (int32_t i = 0; i < kStatCount; ++i) *texts[i] = tp::FindComponent<engine::Text>(root, kStatNames[i]);
    _gbjBtns = root->Find("Btns");
}

int32_t UICom_Weapon_Detail_Detail::Percent(float rate) {
    // The current rounding mode is to nearest, halves to even: 12.5 reads 12.
    return static_cast<int32_t>(std::nearbyint(rate * 100.0f));
}

// Floors where Percent rounds to nearest: 1.257 gives 125 here, while Percent would give 126.
int32_t UICom_Weapon_Detail_Detail::RangePercent(float range) {
    return static_cast<int32_t>(std::floor(range * 100.0f));
}

void UICom_Weapon_Detail_Detail::Init(const std::shared_ptr<WeaponInfo>& weapon) {
    if (!weapon) return;
    const Status& st = weapon_detail::ShownStatus(*weapon);
    // Attack speed is shown as a number with up to two decimals, not as a percentage: 1.237
    // becomes 123.7, rounds to 124 and is shown from 1.24. It stays a double, whereas the other
    // eight stats reach their texts as whole numbers.
    const double attSpeed = std::nearbyint(static_cast<double>(st.pAttSpeed_Cal()) * 100.0) / 100.0;
    // The value is generic because attack speed is a double and the rest are int32_t. A label that
    // was not found is skipped.
    auto set = [](const engine::Ref<engine::Text>& ref, int32_t key, const auto& value) {
        if (engine::Text* t = ref.Get()) t->SetText(TableManager::GetString(key, value));
    };
    set(_textAttSpeed, kStatTexts[0], attSpeed);
    set(_textPieRate, kStatTexts[1], Percent(st.pPieRate_Cal()));
    set(_textMoveSpeed, kStatTexts[2], Percent(st.pMoveSpeed_Cal()));
    set(_textAttRange, kStatTexts[3], RangePercent(st.pAttRange_Cal()));
    set(_textCriChance, kStatTexts[4], Percent(st.pCriChance_Cal()));
    set(_textCriDmgRate, kStatTexts[5], Percent(st.pCriDmgRate_Cal()));
    set(_textCriResistant, kStatTexts[6], Percent(st.pCriResistant_Cal()));
    set(_textDmgResistant, kStatTexts[7], Percent(st.pDmgResistant_Cal()));
    set(_textBossAtt, kStatTexts[8], Percent(st.pBossDmgRate()));
    // The button row is for ego weapons; for others the stats still show and the row is hidden.
    if (SceneObject* btns = _gbjBtns.Get()) btns->SetActive(weapon_detail::AsEgo(weapon.get()) != nullptr);
}

// --- active skill

void UICom_Weapon_Detail_ActiveSkill::Awake() {
    SceneObject* root = gameObject();
    _imgIcon = tp::FindComponent<engine::Image>(root, "Icon");
    _textName = tp::FindComponent<engine::Text>(root, "Name");
    _textDesc = tp::FindComponent<engine::Text>(root, "Desc");
    _textMp = tp::FindComponent<engine::Text>(root, "Mp");
    _textCoolTime = tp::FindComponent<engine::Text>(root, "CoolTime");
    _textSkillRange = tp::FindComponent<engine::Text>(root, "SkillRange");
    _gbjBtnSkillLevelUp = root->Find("BtnSkillLevelUp");
    // Keeps the address of GameData's lock data, not a copy, so Init sees the lock state as it is
    // at the time of the call.
    _contentsLockData = &GameData::Instance().pContentsLockData();
    tp::BindClick(_gbjBtnSkillLevelUp.Get(), [this] { OnBtnReinforce(); });
}

// Listening lasts from enable to disable. An unlock that happens while the block is disabled is
// picked up by the next Init, which reads the lock state itself.
void UICom_Weapon_Detail_ActiveSkill::OnEnable() {
    ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnUnlockContents);
}

void UICom_Weapon_Detail_ActiveSkill::OnDisable() {
    ObserverSystem::Handler::RemoveListner(this);
}

bool UICom_Weapon_Detail_ActiveSkill::Init(const std::shared_ptr<WeaponInfo>& weapon,
                                           bool isHideBtnSkilLevel) {
    // AsEgo decides on the raw pointer; the cast then yields a shared_ptr, so that _weapon shares
    // ownership with the caller.
    auto ego =
        weapon_detail::AsEgo(weapon.get()) ? std::dynamic_pointer_cast<WeaponInfo_Ego>(weapon) : nullptr;
    // Stored before the checks below. A weapon that is not ego therefore clears the previous one,
    // and the reinforce button does nothing. If a table row is missing, the new weapon is kept but
    // the texts and icon stay as they were.
    _weapon = ego;
    if (!ego) return false;
    const int32_t activeKey = ego->pTableInfo()->_active;
    const auto* skill = _106_skill::GetItem(activeKey);
    if (!skill) {
        EditorDebug::Log("_106_skill not found(key = " + std::to_string(activeKey));
        return false;
    }
    const int32_t skillLevel = ego->GetSkillLevel();
    // Level rows are found by skill key and level together, so each level a weapon can reach needs
    // its own row.
    const auto* level = TableManager::GetSkillLevel(activeKey, skillLevel);
    if (!level) {
        EditorDebug::Log("_107_skill_level not found(skillKey = " + std::to_string(activeKey) +
                         ", level = " + std::to_string(skillLevel));
        return false;
    }
    const Status& st = weapon_detail::ShownStatus(*ego);
    ResourceManager* resources = ResourceManager::Instance();
    // Without a ResourceManager the icon is cleared, so it does not go on showing the previous
    // skill.
    if (auto* img = _imgIcon.Get())
        img->SetSprite(resources ? resources->GetSprite_Skill(skill->_key) : nullptr);
    if (auto* t = _textName.Get())
        t->SetText(TableManager::GetString(skill->_name) + " Lv." + std::to_string(skillLevel));
    if (auto* t = _textDesc.Get()) t->SetText(WeaponManager::GetActiveDesc(ego.get(), skill, level));
    if (auto* t = _textMp.Get()) t->SetText(TableManager::GetString(kTextMp, level->_mp));
    // The reduction is a fraction of the base time: 12 with a rate of 0.25 gives 12 x 0.75 = 9.
    const float coolTime = level->_cool_time * (1.0f - st.pCoolTimeReduceRate_Cal());
    if (auto* t = _textCoolTime.Get()) t->SetText(TableManager::GetString(kTextCoolTime, coolTime));
    // The rate is a bonus on top of 1, and the result is scaled by 100 and floored: a range of 2.5
    // with a rate of 0.25 gives 2.5 x 1.25 x 100 = 312.5, shown as 312.
    const auto range =
        static_cast<int32_t>(std::floor(skill->_skill_range * (st.pSkillRangeRate() + 1.0f) * 100.0f));
    if (auto* t = _textSkillRange.Get()) t->SetText(TableManager::GetString(kTextRange, range));
    if (SceneObject* btn = _gbjBtnSkillLevelUp.Get()) {
        // Missing lock data counts as locked. The button needs the content open, a caller that
        // does not hide it and a level below the maximum: 19 still shows it, 20 does not.
        const bool open = _contentsLockData && !_contentsLockData->IsLock(ELockType::_weaponDetail_skillLvUp);
        btn->SetActive(open && !isHideBtnSkilLevel && skillLevel < kSkillLevelMax);
    }
    return true;
}

void UICom_Weapon_Detail_ActiveSkill::OnBtnReinforce() {
    weapon_detail::Click();
    if (!_weapon) return;
    // The current level picks the screen: 9 still opens the normal one, 10 and up the super one.
    growth_screen::Open(_weapon->GetSkillLevel() < kSuperFrom ? EUIPanelType::WeaponSkillReinforce
                                                              : EUIPanelType::WeaponSkillReinforce_Super,
                        _weapon);
}

void UICom_Weapon_Detail_ActiveSkill::OnEvent(const Msg::Base& msg) {
    const auto* m = dynamic_cast<const Msg::OnUnlockContents*>(&msg);
    // Drops other message types as well as unlocks of other contents.
    if (!m || m->_lockType != ELockType::_weaponDetail_skillLvUp) return;
    if (SceneObject* btn = _gbjBtnSkillLevelUp.Get()) btn->SetActive(true);
}
