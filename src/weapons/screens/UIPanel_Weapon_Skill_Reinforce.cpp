/*
 * Spends material weapons and obsidian to raise the skill level of one ego weapon. One panel class
 * serves two screens that differ only in their Member data: one material per level, or groups of
 * two. Init shows the current level and the next, taps on materials go through OnSelectMaterial to
 * update preview and cost, and OnBtnReinforce asks, sends and waits for OnReply. After the result
 * screen the panel either starts again through Init or closes at the level cap. The single screen
 * reads its picks from the rows themselves, while the grouped one keeps them in _registeds, so
 * code that counts picks must ask IsGrouped first.
 */
#include "weapons/screens/UIPanel_Weapon_Skill_Reinforce.h"

#include <algorithm>
#include <cmath>

#include "battle/Status.h"
#include "core/EditorDebug.h"
#include "core/GlobalColors.h"
#include "core/ResourceManager.h"
#include "engine/base/Format.h"
#include "engine/base/Num.h"
#include "engine/base/Text.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_106_skill.h"
#include "tables/_107_skill_level.h"
#include "ui/Captions.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/WeaponDetailParts.h"

using engine::SceneObject;
namespace tp = template_parts;
namespace gs = growth_screen;

// One material per level, up to skill level 10; the last two numbers are the keys of the messages
// for the cap and for unusable picks.
const UIPanel_Weapon_Skill_Reinforce::Member UIPanel_Weapon_Skill_Reinforce::kNormal{
    EUIPanelType::WeaponSkillReinforce, 1, 10, 99101673, 99101677};
// Two materials per level, up to skill level 20. The group size must agree with the g given to
// Register below, since the template makes the places that Awake binds.
const UIPanel_Weapon_Skill_Reinforce::Member UIPanel_Weapon_Skill_Reinforce::kSuper{
    EUIPanelType::WeaponSkillReinforce_Super, 2, 20, 99101679, 99101684};

namespace {

void BaseView(SceneObject* root) {
    SceneObject* base = tp::Rect(root, "Base", {680, 220}, {0, 450})->gameObject();
    tp::Picture(base, "Icon", {1, 1, 1, 1}, {100, 100}, {-280, 40})->SetRaycastTarget(false);
    tp::Label(base, "Name", {520, 40}, {60, 80}, 26, engine::TextAnchor::MiddleLeft);
    tp::Label(base, "Desc", {520, 90}, {60, 10}, 20, engine::TextAnchor::UpperLeft);
    tp::Label(base, "Mp", {210, 36}, {-220, -70}, 20);
    tp::Label(base, "CoolTime", {210, 36}, {0, -70}, 20);
    tp::Label(base, "SkillRange", {210, 36}, {220, -70}, 20);
    base->AddComponent<UICom_Weapon_SkillReinforce_Base>();
}

void LevelView(SceneObject* root, const std::string& name, engine::Vec2 pos) {
    SceneObject* view = tp::Rect(root, name, {300, 170}, pos)->gameObject();
    // Only this inner box is switched on and off. The component sits on the outer object, which
    // stays active while the box is hidden.
    SceneObject* box = tp::Picture(view, "Container", {0.14f, 0.14f, 0.18f, 1}, {300, 170})->gameObject();
    const char* lines[] = {"Name", "Mp", "CoolTime", "Power", "Power_2"};
    // The lines are spaced 31 apart round the middle: 62, 31, 0, -31 and -62.
    for (int i = 0; i < 5; ++i)
        tp::Label(box, lines[i], {290, 28}, {0, 62.0f - 31.0f * static_cast<float>(i)}, 20);
    view->AddComponent<UICom_Weapon_SkillReinforce_Slot>();
}

// g chooses the title and whether group places are made. The panel component goes on last, after
// the parts that its Awake looks up.
template <class Panel, int32_t g>
void Template(SceneObject& root) {
    gs::Background(&root, g == 1 ? "Skill Reinforce" : "Skill Reinforce x2");
    BaseView(&root);
    LevelView(&root, "SlotBefore", {-180, 230});
    LevelView(&root, "SlotAfter", {180, 230});
    // Both arrows share one place, so the panel must keep exactly one of them active: the first
    // while the picks make no complete level, the second once they do.
    gs::Arrow(&root, "Arrow_1", {0, 230}, false);
    gs::Arrow(&root, "Arrow_2", {0, 230}, true);
    tp::Label(&root, "DescLine", {680, 50}, {0, 100}, 24);
    if (g > 1) gs::PlaceSlots(&root, g, -20);
    gs::MaterialList(&root, {680, 300}, {0, -270});
    gs::CostRow(&root, "NeedObsidian", captions::Text(captions::kObsidian), {0, -470});
    gs::Button(&root, "BtnCancel", {-170, -570}, {220, 80}, captions::Text(captions::kCancel));
    gs::Button(&root, "BtnReinforce", {170, -570}, {220, 80}, captions::Text(captions::kReinforce));
    root.AddComponent<Panel>();
}

template <class Panel, int32_t g>
bool Register(EUIPanelType type) {
    return engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(type), Template<Panel, g>);
}

// Evaluated once at start-up for its side effect; the second screen is registered only if the
// first call returned true.
const bool kRegistered =
    Register<UIPanel_Weapon_Skill_Reinforce, 1>(EUIPanelType::WeaponSkillReinforce) &&
    Register<UIPanel_Weapon_Skill_Reinforce_Super, 2>(EUIPanelType::WeaponSkillReinforce_Super);

void SetText(const engine::Ref<engine::Text>& text, const std::string& s) {
    if (auto* t = text.Get()) t->SetText(s);
}

// Fetches the skill and its rows for two levels. On true all three pointers are set; on false some
// may be null, so callers must leave without using them. Asking for a level that the table lacks,
// such as one past the last, ends here as false.
bool Rows(int32_t skillKey, int32_t before, int32_t after, const _106_skill::Values*& skill,
          const _107_skill_level::Values*& b, const _107_skill_level::Values*& a) {
    skill = _106_skill::GetItem(skillKey);
    if (!skill) {
        EditorDebug::Log("_106_skill not found(key = " + std::to_string(skillKey));
        return false;
    }
    b = TableManager::GetSkillLevel(skillKey, before);
    a = TableManager::GetSkillLevel(skillKey, after);
    for (auto [row, level] : {std::pair{b, before}, std::pair{a, after}})
        if (!row) {
            EditorDebug::Log("_107_skill_level not found(skillKey = " + std::to_string(skillKey) +
                             ", level = " + std::to_string(level));
            return false;
        }
    return true;
}

// Halves go to the even neighbour: 0.125 gives 12.5 and then 12, while 0.375 gives 37.5 and then
// 38.
int32_t Percent(float rate) {
    return static_cast<int32_t>(engine::num::RoundHalfEven(static_cast<double>(rate) * 100.0));
}

}  // namespace

// ---------------------------------------------------------------- the two views

void UICom_Weapon_SkillReinforce_Base::Awake() {
    SceneObject* root = gameObject();
    _gbj = root;
    _imgIcon = tp::FindComponent<engine::Image>(root, "Icon");
    _textName = tp::FindComponent<engine::Text>(root, "Name");
    _textDesc = tp::FindComponent<engine::Text>(root, "Desc");
    _textMp = tp::FindComponent<engine::Text>(root, "Mp");
    _textCoolTime = tp::FindComponent<engine::Text>(root, "CoolTime");
    _textSkillRange = tp::FindComponent<engine::Text>(root, "SkillRange");
}

// Fills the header from the weapon's active skill at its present level. It returns false, with the
// texts left as they were, when the weapon is not an ego weapon or a table row is missing.
bool UICom_Weapon_SkillReinforce_Base::Init(const std::shared_ptr<WeaponInfo>& weapon) {
    _weapon =
        weapon_detail::AsEgo(weapon.get()) ? std::dynamic_pointer_cast<WeaponInfo_Ego>(weapon) : nullptr;
    if (!_weapon || !_weapon->pTableInfo()) return false;
    const int32_t key = _weapon->pTableInfo()->_active;
    const int32_t s = _weapon->GetSkillLevel();
    const _106_skill::Values* skill = nullptr;
    const _107_skill_level::Values* level = nullptr;
    // Before and after are the same level here, so one variable can safely take both results.
    if (!Rows(key, s, s, skill, level, level)) return false;
    ResourceManager* resources = ResourceManager::Instance();
    if (auto* img = _imgIcon.Get()) img->SetSprite(resources ? resources->GetSprite_Skill(key) : nullptr);
    SetText(_textName, TableManager::GetString(skill->_name) + " Lv." + std::to_string(s));
    SetText(_textDesc, WeaponManager::GetActiveDesc(_weapon.get(), skill, level));
    SetText(_textMp, TableManager::GetString(kTextMp, level->_mp));
    SetText(_textCoolTime, TableManager::GetString(kTextCoolTime, level->_cool_time));
    const Status& st = weapon_detail::ShownStatus(*_weapon);
    // The range is raised by the weapon's range rate, turned into hundredths and cut down to a
    // whole number: 2.5 with a rate of 0.25 is 3.125, shown as 312.
    const auto range =
        static_cast<int32_t>(std::floor(skill->_skill_range * (1.0f + st.pSkillRangeRate()) * 100.0f));
    SetText(_textSkillRange, TableManager::GetString(kTextRange, range));
    return true;
}

void UICom_Weapon_SkillReinforce_Slot::Awake() {
    SceneObject* root = gameObject();
    _gbjContainer = root->Find("Container");
    _textName = tp::FindComponent<engine::Text>(root, "Container/Name");
    _textMp = tp::FindComponent<engine::Text>(root, "Container/Mp");
    _textCoolTime = tp::FindComponent<engine::Text>(root, "Container/CoolTime");
    _textPower = tp::FindComponent<engine::Text>(root, "Container/Power");
    // The same object is held twice: once to switch the line on or off, once to write its text.
    _gbjPower_2 = root->Find("Container/Power_2");
    _textPower_2 = tp::FindComponent<engine::Text>(root, "Container/Power_2");
}

// Names the skills that have a second power line. Show reads the second buff parameter only after
// this test has passed.
bool UICom_Weapon_SkillReinforce_Slot::HasPower2(int32_t skillKey) {
    constexpr int32_t kKeys[] = {106057, 106067, 106068, 106071, 106081, 106082};
    return std::find(std::begin(kKeys), std::end(kKeys), skillKey) != std::end(kKeys);
}

// Writes the values of the after level and colours those that differ from the before level.
// Passing the same level twice gives a plain view with nothing coloured, which is how the left
// slot is filled.
void UICom_Weapon_SkillReinforce_Slot::Show(int32_t skillKey, int32_t skillLevel_Before,
                                            int32_t skillLevel_After, const std::string& highlightColorHex) {
    const _106_skill::Values* skill = nullptr;
    const _107_skill_level::Values* b = nullptr;
    const _107_skill_level::Values* a = nullptr;
    // Leaves before the container is switched on, so missing rows keep the view exactly as it was.
    if (!Rows(skillKey, skillLevel_Before, skillLevel_After, skill, b, a)) return;
    gs::SetActive(_gbjContainer, true);
    const std::string& hex = highlightColorHex;
    const std::string name = TableManager::GetString(skill->_name);
    if (b->_active_Lv == a->_active_Lv) {
        SetText(_textName, name + " Lv." + std::to_string(a->_active_Lv));
    } else {
        // The arguments are used out of order: {1} is the level and {2} the colour, so level 4
        // gives the name followed by a coloured Lv.4. If formatting fails, the bare name is shown.
        auto text = engine::text::Format("{0} <color={2}>Lv.{1}</color>", name, a->_active_Lv, hex);
        SetText(_textName, text ? *text : name);
    }
    SetText(_textMp, b->_mp == a->_mp
                         ? TableManager::GetString(UICom_Weapon_SkillReinforce_Base::kTextMp, a->_mp)
                         : TableManager::GetString(kTextMpChanged, a->_mp, hex));
    SetText(_textCoolTime,
            b->_cool_time == a->_cool_time
                ? TableManager::GetString(UICom_Weapon_SkillReinforce_Base::kTextCoolTime, a->_cool_time)
                : TableManager::GetString(kTextCoolTimeChanged, a->_cool_time, hex));
    // Trimmed for the comparison only, so stray spaces in the table text don't mark the power as
    // changed.
    SetText(_textPower, engine::text::Trim(b->_view_value) == engine::text::Trim(a->_view_value)
                            ? TableManager::GetString(kTextPower, b->_view_value)
                            : TableManager::GetString(kTextPowerChanged, a->_view_value, hex));
    if (!HasPower2(skillKey)) {
        gs::SetActive(_gbjPower_2, false);
        return;
    }
    gs::SetActive(_gbjPower_2, true);
    const float vb = b->_buff_params[1];
    const float va = a->_buff_params[1];
    // The raw rates are compared, not the rounded percentages, so a change too small to alter the
    // shown number is still coloured.
    if (va != vb) {
        // Here the percent sign travels inside the argument, so a rate of 0.25 is passed on as "25
        // %". The unchanged case below adds the sign to the table text instead.
        auto percent = engine::text::Format("{0} %", Percent(va));
        SetText(_textPower_2,
                TableManager::GetString(kTextPower2Changed, percent ? *percent : std::string(), hex));
    } else {
        auto text = engine::text::Format(TableManager::GetString(kTextPower2) + "%", Percent(vb));
        SetText(_textPower_2, text ? *text : std::string());
    }
}

void UICom_Weapon_SkillReinforce_Slot::Hide() {
    gs::SetActive(_gbjContainer, false);
}

// ---------------------------------------------------------------- the screens

void UIPanel_Weapon_Skill_Reinforce::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = _member.type;
    _isFade = false;
    SceneObject* root = gameObject();
    _base = tp::FindComponent<UICom_Weapon_SkillReinforce_Base>(root, "Base");
    _slotBefore = tp::FindComponent<UICom_Weapon_SkillReinforce_Slot>(root, "SlotBefore");
    _slotAfter = tp::FindComponent<UICom_Weapon_SkillReinforce_Slot>(root, "SlotAfter");
    _gbjArrow_1 = root->Find("Arrow_1");
    _gbjArrow_2 = root->Find("Arrow_2");
    _textDesc = tp::FindComponent<engine::Text>(root, "DescLine");
    _rtMaterialWeapons = tp::FindComponent<engine::RectTransform>(root, "List/Content");
    _textNeedObsidian = tp::FindComponent<engine::Text>(root, "NeedObsidian");
    _weaponMaterialEmptyMsg = root->Find("EmptyMsg");
    _gbjBtnReinforce = root->Find("BtnReinforce");
    _gbjBtnCancel = root->Find("BtnCancel");
    SetText(_textDesc, "");
    // Only the grouped template has places to bind.
    if (IsGrouped()) _conRegisteds = gs::BindPlaces(root, _member.g);
    tp::BindClick(_gbjBtnReinforce.Get(), [this] { OnBtnReinforce(); });
    tp::BindClick(_gbjBtnCancel.Get(), [this] { OnBtnCancel(true); });
}

// Gives 0 when there is no weapon or no table row, a key for which Show is expected to find
// nothing to draw.
int32_t UIPanel_Weapon_Skill_Reinforce::SkillKey() const {
    return _weapon && _weapon->pTableInfo() ? _weapon->pTableInfo()->_active : 0;
}

// Reads _weapon without a test, so callers must have made sure that it is set.
void UIPanel_Weapon_Skill_Reinforce::ShowAfter(int32_t to, const std::string& colour) {
    if (auto* after = _slotAfter.Get()) after->Show(SkillKey(), _weapon->GetSkillLevel(), to, colour);
}

void UIPanel_Weapon_Skill_Reinforce::ShowDesc(int32_t levels) {
    SetText(_textDesc, levels > 0
                           ? TableManager::GetString(kTextDescGain, levels, GlobalColors::_hex_greenLight)
                           : TableManager::GetString(kTextDescNone, GlobalColors::_hex_red));
}

// Entry point for a weapon, and also the way back after a successful reinforce, so it resets
// everything left from the last round. A null weapon is stored and ends the call; Update, taps and
// the reinforce button then do nothing.
void UIPanel_Weapon_Skill_Reinforce::Init(const std::shared_ptr<WeaponInfo_Ego>& weapon) {
    _weapon = weapon;
    if (!weapon) return;
    if (auto* base = _base.Get()) base->Init(weapon);
    const int32_t s = weapon->GetSkillLevel();
    if (auto* before = _slotBefore.Get()) before->Show(SkillKey(), s, s, GlobalColors::_hex_white);
    // With nothing picked, the right slot shows the next level in orange as a preview; green is
    // used once picks count towards it.
    ShowAfter(s + 1, GlobalColors::_hex_orange);
    gs::SetActive(_gbjArrow_1, true);
    gs::SetActive(_gbjArrow_2, false);
    ShowDesc(0);
    // Refresh drops the picks but does not touch the places that display them, so the places are
    // emptied here as well.
    gs::ClearPlaces(_conRegisteds);
    Refresh();
    gs::ScrollToStart(_rtMaterialWeapons.Get());
    _isRequest = false;
}

// The order matters: the cost depends on how many materials are picked, and refilling the list
// changes that number.
void UIPanel_Weapon_Skill_Reinforce::Refresh() {
    Refresh_MaterialWeapons();
    Refresh_MaterialAsset();
}

void UIPanel_Weapon_Skill_Reinforce::Refresh_MaterialWeapons() {
    const size_t filled = gs::RefillRows(
        _materials, _rtMaterialWeapons.Get(),
        [this](const WeaponInfo_Ego& w) {
            // Materials must be unlocked ego weapons of the same group, and the weapon being
            // raised can't be its own material.
            return &w != _weapon.get() && w.GetGroup() == _weapon->GetGroup() &&
                   w.GetWeaponType() == Table_Enums::EWeaponType::Ego && !w.pIsLocked();
        },
        [this](UICom_Weapon_Reinforce_Material* row) { OnSelectMaterial(row); });
    gs::SetActive(_weaponMaterialEmptyMsg, filled == 0);
    // The rows have just been refilled, so picks gathered from the old list no longer apply.
    _registeds.clear();
}

int32_t UIPanel_Weapon_Skill_Reinforce::GetSelectedWeaponCount() const {
    return static_cast<int32_t>(gs::SelectedWeapons(_materials).size());
}

std::vector<std::shared_ptr<WeaponInfo_Ego>> UIPanel_Weapon_Skill_Reinforce::GetSelectedWeapons() const {
    return gs::SelectedWeapons(_materials);
}

// Whole levels only: five picks in groups of two make 5 / 2 = 2 levels, and the odd one adds
// nothing to the cost.
int32_t UIPanel_Weapon_Skill_Reinforce::Levels() const {
    return IsGrouped() ? static_cast<int32_t>(_registeds.size()) / _member.g : GetSelectedWeaponCount();
}

// Adds up the price of each step, looked up by the level it starts from: two levels from level 3
// cost the prices for 3 and 4. No levels, or no weapon, cost 0.
int64_t UIPanel_Weapon_Skill_Reinforce::Need(int32_t levels) const {
    int64_t need = 0;
    if (!_weapon) return need;
    for (int32_t l = _weapon->GetSkillLevel(); l < _weapon->GetSkillLevel() + levels; ++l)
        need += WeaponManager::GetSkillReinforceNeedObsidian(l);
    return need;
}

// Uses the balance last stored by Update, so the line is redrawn from there whenever the balance
// changes.
void UIPanel_Weapon_Skill_Reinforce::Refresh_MaterialAsset() {
    SetText(_textNeedObsidian, gs::CostLine(_obsidian, Need(Levels()), kShortColour));
}

// Watches the obsidian balance and rewrites the cost line only when it differs from the stored
// one.
void UIPanel_Weapon_Skill_Reinforce::Update() {
    // While a request runs or the result screen is up, the old numbers are left standing; the next
    // pass after that picks up the new balance.
    if (_isRequest || !_weapon) return;
    UIManager* ui = UIManager::Instance();
    if (ui && ui->IsShowPanel(EUIPanelType::WeaponSkillReinforce_Result)) return;
    const int64_t obsidian = GameData::Instance().GetObsidian();
    if (obsidian == _obsidian) return;
    _obsidian = obsidian;
    Refresh_MaterialAsset();
}

// Called after the row has already switched its own selection, so the counts below include this
// tap and a refused tap must be undone on the row.
void UIPanel_Weapon_Skill_Reinforce::OnSelectMaterial(UICom_Weapon_Reinforce_Material* row) {
    if (!row || !_weapon) return;
    if (_isRequest) {
        // The materials are on their way to the server: the tap stands for nothing.
        row->SetSelect(!row->pIsSelected());
        return;
    }
    const int32_t s = _weapon->GetSkillLevel();
    if (!IsGrouped()) {
        const int32_t n = GetSelectedWeaponCount();
        if (n == 0) {
            ShowAfter(s + 1, GlobalColors::_hex_orange);
            gs::SetActive(_gbjArrow_1, true);
            gs::SetActive(_gbjArrow_2, false);
            Refresh_MaterialAsset();
            ShowDesc(0);
            return;
        }
        // At level 8 with a cap of 10, two picks reach 10 and are allowed; a third would make 11
        // and is taken back. The preview and cost still fit the remaining picks, so they are not
        // redrawn.
        if (s + n > _member.cap) {
            row->CancelSelect();
            gs::Toast(_member.textCap);
            return;
        }
        ShowAfter(s + n, GlobalColors::_hex_greenLight);
        gs::SetActive(_gbjArrow_1, false);
        gs::SetActive(_gbjArrow_2, true);
        ShowDesc(n);
        Refresh_MaterialAsset();
        return;
    }
    // The most picks that still fit under the cap: at level 18 of 20, in groups of two, that is 4.
    // The max with 0 keeps a level above the cap from becoming a huge unsigned number.
    const auto most = static_cast<size_t>(std::max(0, (_member.cap - s) * _member.g));
    // A tap may come from the material list or from one of the places showing a pick; the third
    // argument tells Pick which it was.
    if (!gs::Pick(_registeds, row, !gs::IsPlaceRow(_conRegisteds, row), most)) {
        gs::Toast(_member.textCap);
        return;
    }
    gs::ShowPlaces(_conRegisteds, _registeds);
    const auto size = static_cast<int32_t>(_registeds.size());
    // One pick is shown like none, since it completes no level. At level 4, three picks preview
    // level 5 with the first arrow and no gain, and four preview level 6 with the second arrow and
    // a gain of 2. The 2 used here is the group size of kSuper and must change with it.
    if (size > 1) {
        const int32_t a = s + size / 2;
        const bool even = size % 2 == 0;
        gs::SetActive(_gbjArrow_1, !even);
        gs::SetActive(_gbjArrow_2, even);
        ShowDesc(even ? a - s : 0);
        ShowAfter(a, GlobalColors::_hex_greenLight);
    } else {
        gs::SetActive(_gbjArrow_1, true);
        gs::SetActive(_gbjArrow_2, false);
        ShowDesc(0);
        ShowAfter(s + 1, GlobalColors::_hex_orange);
    }
    Refresh_MaterialAsset();
}

// Checks the picks first, then the price against the live balance and not the stored one, and
// sends nothing until the player has agreed.
void UIPanel_Weapon_Skill_Reinforce::OnBtnReinforce() {
    gs::Click();
    if (!_weapon || _isRequest) return;
    if (!gs::PicksUsable(IsGrouped() ? _registeds.size() : GetSelectedWeapons().size(), _member.g))
        return gs::Toast(_member.textPicks);
    if (GameData::Instance().GetObsidian() < Need(Levels())) return gs::Toast(kTextObsidianShort);
    // The question is answered later, when the panel may be gone, so the callback holds a Ref and
    // looks the panel up again instead of keeping a bare pointer.
    gs::Ask(kTextAsk, [self = engine::Ref<UIPanel_Weapon_Skill_Reinforce>(this)] {
        UIPanel_Weapon_Skill_Reinforce* panel = self.Get();
        // The state is tested once more, as the weapon or a running request may have changed while
        // the question was open.
        if (!panel || !panel->_weapon || panel->_isRequest) return;
        // Set before sending, so that further taps and a second confirm are ignored until the
        // reply arrives.
        panel->_isRequest = true;
        // A copy of the picks: the reply takes out exactly what was sent.
        const auto materials = panel->IsGrouped() ? panel->_registeds : panel->GetSelectedWeapons();
        WeaponManager::DoSkillReinforce(panel->_weapon, materials, [self](bool ok) {
            if (UIPanel_Weapon_Skill_Reinforce* p = self.Get()) p->OnReply(ok);
        });
    });
}

// The flag is cleared on failure too; the picks are left alone, so the player can try again
// without choosing anew.
void UIPanel_Weapon_Skill_Reinforce::OnReply(bool ok) {
    _isRequest = false;
    if (!ok) return;
    // The callback keeps its own shared_ptr to the weapon, so the level test and Init below work
    // on the weapon that was raised even if the panel's field has changed by then.
    gs::ShowResult(EUIPanelType::WeaponSkillReinforce_Result, _weapon,
                   [self = engine::Ref<UIPanel_Weapon_Skill_Reinforce>(this), weapon = _weapon] {
                       UIPanel_Weapon_Skill_Reinforce* panel = self.Get();
                       if (!panel) return;
                       // At the cap there is nothing left to raise, so the panel closes; below it,
                       // Init rebuilds the screen from the new level.
                       if (weapon->GetSkillLevel() >= panel->_member.cap)
                           panel->Hide();
                       else
                           panel->Init(weapon);
                   });
}

void UIPanel_Weapon_Skill_Reinforce::OnBtnCancel(bool isSound) {
    if (isSound) gs::Click();
    Hide();
}

// Closes without the click sound and returns true, as the panel has dealt with the button itself.
bool UIPanel_Weapon_Skill_Reinforce::HideByBackButton() {
    Hide();
    return true;
}
