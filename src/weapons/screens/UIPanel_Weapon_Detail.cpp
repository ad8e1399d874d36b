/*
 * Lays out and drives the weapon detail screen, which hands one weapon to a set of section
 * components and decides which of them are visible. OpenDetail shows the panel and then calls
 * Init, which stores the weapon and two display flags, fills the sections, selects the first tab
 * and sets up the menus. While shown, the panel listens for game events and refreshes the sections
 * each one affects, mostly after checking that the event concerns its own weapon. Show registers
 * the listener and Hide removes it, so closing has to go through Hide.
 */
#include "weapons/screens/UIPanel_Weapon_Detail.h"

#include <string>

#include "core/Msg.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "quests/ContentsLockData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/Captions.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "ui/UIShineEffect.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UICom_Weapon_Detail_Base.h"
#include "weapons/screens/UICom_Weapon_Detail_Passive.h"
#include "weapons/screens/UICom_Weapon_Detail_SoulLevelUp.h"
#include "weapons/screens/UICom_Weapon_Detail_SoulRecall.h"
#include "weapons/screens/UICom_Weapon_Detail_Stats.h"
#include "weapons/screens/WeaponDetailParts.h"
#include "weapons/screens/WeaponGrowthScreen.h"

using engine::SceneObject;
using ELockType = ContentsLockData::ELockType;
using Table_Enums::EWeaponType;
using ETabType = UIPanel_Weapon_Detail::ETabType;
namespace tp = template_parts;
namespace Msg = ObserverSystem::Msg;
using ObserverSystem::EType;

namespace {

// These two are keys into _101_global_value, not amounts; OnBtnSoulRecall reads the soul level
// limit and the gem price through them.
constexpr int32_t kRecallThreshold = 101430;
constexpr int32_t kRecallHighPrice = 101084;
// Indexed by the numeric value of ETabType, as is kTabTitles, so the order must match the enum:
// index 2 is Tab_PassiveSoul, kSoul and ETabType::PassiveSoul. The names also serve as lookup
// paths in Awake.
constexpr const char* kTabNames[UIPanel_Weapon_Detail::kTabCount] = {"Tab_Detail", "Tab_PassiveGold",
                                                                     "Tab_PassiveSoul", "Tab_Ability"};
constexpr int32_t kTabTitles[UIPanel_Weapon_Detail::kTabCount] = {captions::kDetail, captions::kGoldTier,
                                                                  captions::kSoul, captions::kAbility};
// Show registers the panel for these types and OnEvent has one branch for each. A new event needs
// both an entry here and a branch there, or it has no effect.
constexpr EType kEvents[] = {EType::OnUnlockContents,
                             EType::OnStartStage,
                             EType::OnRebirth,
                             EType::OnChangedWeaponGoldLevel_Auto,
                             EType::OnChangedWeaponSoulLevel,
                             EType::OnRecallWeaponSoulLevel,
                             EType::DoWeaponSoulLevelMaxMsg,
                             EType::OnWeaponReinforce,
                             EType::OnWeaponEvolution,
                             EType::OnWeaponSkillReinforce,
                             EType::OnChangeWeaponAbilities};

// Gives the instance the name that Awake later searches for. Returns null when the template cannot
// be instantiated, which callers must allow for before using the result.
SceneObject* Section(SceneObject* parent, const char* path, const std::string& name, engine::Vec2 pos) {
    SceneObject* o = engine::resources::Instantiate(path, parent);
    if (!o) return nullptr;
    o->SetName(name);
    engine::RectTransform::Ensure(o)->SetAnchoredPosition(pos);
    return o;
}

SceneObject* Button(SceneObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                    const std::string& caption) {
    SceneObject* b = tp::TextButton(parent, name, pos, size);
    tp::SetButtonText(b, caption);
    return b;
}

// The panel type is a template parameter because registration takes a plain function of the root
// object; each instantiation carries its own type and hands it to SetType at the end.
template <EUIPanelType Type>
void Template(SceneObject& root) {
    tp::Picture(&root, "Back", {0.08f, 0.08f, 0.1f, 1}, {720, 1280});
    Section(&root, UICom_Weapon_Detail_Base::kTemplatePath, "Base", {0, 420});
    Button(&root, "BtnClose", {310, 600}, {80, 60}, "X");
    tp::Label(&root, "MaxLevel", {300, 36}, {-180, 220}, 22);
    tp::Rect(&root, "MaxLevel/Shiny", {300, 36})->gameObject()->AddComponent<UIShineEffect>();
    for (int32_t i = 0; i < UIPanel_Weapon_Detail::kTabCount; ++i) {
        // Four tabs centred on zero at a pitch of 170: x = -255, -85, 85 and 255. With a width of
        // 160 that leaves gaps of 10.
        const float x = -255.0f + 170.0f * static_cast<float>(i);
        Button(&root, kTabNames[i], {x, 180}, {160, 56}, captions::Text(kTabTitles[i]));
        // The highlighted twin lies exactly over the plain button. OnTabBtn shows one of the pair
        // and hides the other, and only the plain one is given a click handler.
        auto* on = tp::Picture(&root, std::string(kTabNames[i]) + "_On", {0.9f, 0.75f, 0.2f, 1}, {160, 56},
                               {x, 180});
        auto* label = tp::Label(on->gameObject(), "Text", {160, 56}, {}, 24);
        label->SetText(captions::Text(kTabTitles[i]));
        label->SetColor({0.08f, 0.08f, 0.1f, 1});
    }
    Section(&root, UICom_Weapon_Detail_Detail::kTemplatePath, "Detail", {0, -10});
    Section(&root, UICom_Weapon_Detail_ActiveSkill::kTemplatePath, "ActiveSkill", {0, -310});
    // Detail/Btns comes from the Detail section's own template, so that section has to be created
    // before this lookup.
    if (SceneObject* btns = root.Find("Detail/Btns"))
        Button(btns, "BtnTransition", {0, 0}, {240, 56}, captions::Text(captions::kTransfer));
    // Both passive lists are made from one template; the flag set here is what tells the gold list
    // from the soul list.
    if (auto* gold = Section(&root, UICom_Weapon_Detail_Passive::kTemplatePath, "PassiveGold", {0, -130}))
        gold->GetComponent<UICom_Weapon_Detail_Passive>()->_isGold = true;
    if (auto* soul = Section(&root, UICom_Weapon_Detail_Passive::kTemplatePath, "PassiveSoul", {0, -130}))
        soul->GetComponent<UICom_Weapon_Detail_Passive>()->_isSoul = true;
    Section(&root, UICom_Weapon_Detail_Ability::kTemplatePath, "Ability_1", {0, 0});
    Section(&root, UICom_Weapon_Detail_Ability::kTemplatePath, "Ability_2", {0, -220});

    SceneObject* menus = tp::Rect(&root, "Menus", {720, 200}, {0, -520})->gameObject();
    Section(menus, UICom_Weapon_Detail_SoulLevelUp::kTemplatePath, "SoulLevelUp", {-40, 50});
    SceneObject* recall = Button(menus, "BtnRecall", {300, 50}, {110, 90}, captions::Text(captions::kRecall));
    tp::Label(recall, "NeedGem", {110, 30}, {0, -30}, 20);
    // The grey recall button is a real button too, since a click on it must still reach
    // OnBtnSoulRecall, which explains why recall is not possible.
    auto* grey =
        tp::AddButton(tp::Picture(menus, "BtnRecall_Off", {0.4f, 0.4f, 0.4f, 1}, {110, 90}, {300, 50}));
    tp::Label(grey->gameObject(), "Text", {110, 40}, {0, 10}, 22)->SetText(captions::Text(captions::kRecall));
    tp::Label(grey->gameObject(), "NeedGem", {110, 30}, {0, -30}, 20);
    Button(menus, "BtnReinforce", {-220, -50}, {200, 70}, captions::Text(captions::kReinforce));
    // Shares its place with BtnReinforce; RefreshReinforceBtns shows at most one of them.
    Button(menus, "BtnReinforce_Super", {-220, -50}, {200, 70}, captions::Text(captions::kSuper));
    Button(menus, "BtnEvolution", {0, -50}, {200, 70}, captions::Text(captions::kEvolution));
    Section(&root, UICom_Weapon_Detail_SoulRecall::kTemplatePath, "SoulRecall", {0, 0});

    // Added last, so that the children which Awake looks up by path are already in place.
    auto* panel = root.AddComponent<UIPanel_Weapon_Detail>();
    panel->SetType(Type);
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::WeaponDetail),
                                        Template<EUIPanelType::WeaponDetail>) &&
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::WeaponDetail_2),
                                        Template<EUIPanelType::WeaponDetail_2>) &&
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::WeaponDetail_3),
                                        Template<EUIPanelType::WeaponDetail_3>);

// Changes nothing when the reference is empty, which lets callers switch sections without testing
// each one. For a component reference, the overload below switches the object the component sits
// on.
void SetActive(const engine::Ref<SceneObject>& ref, bool on) {
    if (SceneObject* o = ref.Get()) o->SetActive(on);
}

template <class T>
void SetActive(const engine::Ref<T>& ref, bool on) {
    if (T* c = ref.Get()) c->gameObject()->SetActive(on);
}

}  // namespace

// Returns null if there is no UIManager or the shown panel is not of this class. With a null
// weapon, Init hides the panel again, yet the pointer returned is still the panel's.
UIPanel_Weapon_Detail* weapon_detail::OpenDetail(EUIPanelType type, const std::shared_ptr<WeaponInfo>& weapon,
                                                 bool isHideMenu, bool isIconDim) {
    UIManager* ui = UIManager::Instance();
    auto* panel = ui ? dynamic_cast<UIPanel_Weapon_Detail*>(ui->ShowPanel(type)) : nullptr;
    if (panel) panel->Init(weapon, isHideMenu, isIconDim);
    return panel;
}

// Resolves the references once by path; the paths must match the names given in the template. A
// missing section is tolerated later, because its users test the reference first.
void UIPanel_Weapon_Detail::Awake() {
    UIPanel_Base::Awake();
    _isFade = false;
    SceneObject* root = gameObject();
    _base = tp::FindComponent<UICom_Weapon_Detail_Base>(root, "Base");
    _textMaxLevel = tp::FindComponent<engine::Text>(root, "MaxLevel");
    _shinyMaxLevel = tp::FindComponent<UIShineEffect>(root, "MaxLevel/Shiny");
    _detail = tp::FindComponent<UICom_Weapon_Detail_Detail>(root, "Detail");
    _gbjBtnReinforceTransition = root->Find("Detail/Btns/BtnTransition");
    _activeSkill = tp::FindComponent<UICom_Weapon_Detail_ActiveSkill>(root, "ActiveSkill");
    _passiveGold = tp::FindComponent<UICom_Weapon_Detail_Passive>(root, "PassiveGold");
    _passiveSoul = tp::FindComponent<UICom_Weapon_Detail_Passive>(root, "PassiveSoul");
    _ability_1 = tp::FindComponent<UICom_Weapon_Detail_Ability>(root, "Ability_1");
    _ability_2 = tp::FindComponent<UICom_Weapon_Detail_Ability>(root, "Ability_2");
    _menus = root->Find("Menus");
    _soulLevelUp = tp::FindComponent<UICom_Weapon_Detail_SoulLevelUp>(root, "Menus/SoulLevelUp");
    _gbjBtnRecall_Active = root->Find("Menus/BtnRecall");
    _gbjBtnRecall_Deactive = root->Find("Menus/BtnRecall_Off");
    _textSoulRecall_NeedGem = {tp::FindComponent<engine::Text>(root, "Menus/BtnRecall/NeedGem"),
                               tp::FindComponent<engine::Text>(root, "Menus/BtnRecall_Off/NeedGem")};
    _soulRecallPopup = tp::FindComponent<UICom_Weapon_Detail_SoulRecall>(root, "SoulRecall");
    for (int32_t i = 0; i < kTabCount; ++i) {
        const auto at = static_cast<size_t>(i);
        _tabBtns[at] = root->Find(kTabNames[i]);
        _tabBtns_disabled[at] = root->Find(std::string(kTabNames[i]) + "_On");
        // Captured by value, so each button keeps its own tab after the loop variable has moved
        // on.
        const auto tab = static_cast<ETabType>(i);
        tp::BindClick(_tabBtns[at].Get(), [this, tab] { OnTabBtn(tab, true); });
    }
    // Extra names for the two Ability tab buttons, so that OnTabBtn can hide them when the menus
    // are hidden. They must be copied after the loop has filled the arrays.
    _gbjBtnAbility = _tabBtns[static_cast<size_t>(ETabType::Ability)];
    _gbjBtnAbility_Deactived = _tabBtns_disabled[static_cast<size_t>(ETabType::Ability)];
    _gbjBtnReinforce = root->Find("Menus/BtnReinforce");
    _gbjBtnReinforce_Super = root->Find("Menus/BtnReinforce_Super");
    _gbjBtnEvolution = root->Find("Menus/BtnEvolution");
    // A plain pointer into GameData, which keeps ownership.
    _contentsLockData = &GameData::Instance().pContentsLockData();

    tp::BindClick(root->Find("BtnClose"), [this] { OnBtnClose(); });
    tp::BindClick(_gbjBtnRecall_Active.Get(), [this] { OnBtnSoulRecall(); });
    tp::BindClick(_gbjBtnRecall_Deactive.Get(), [this] { OnBtnSoulRecall(); });
    tp::BindClick(_gbjBtnReinforce.Get(), [this] { OnBtnReinforce(); });
    tp::BindClick(_gbjBtnReinforce_Super.Get(), [this] { OnBtnReinforce_Super(); });
    tp::BindClick(_gbjBtnEvolution.Get(), [this] { OnBtnEvolution(); });
    tp::BindClick(_gbjBtnReinforceTransition.Get(), [this] { OnBtnReinforceTransition(); });
    SetActive(_soulRecallPopup, false);
}

bool UIPanel_Weapon_Detail::Show() {
    if (!UIPanel_Base::Show()) return false;
    // Registered only once the base has agreed to show, so a refused Show leaves no listener
    // behind.
    for (EType type : kEvents) ObserverSystem::Handler::RegListner(this, type);
    // The panel object is reused, so a recall popup left open at the last closing is put away
    // here.
    SetActive(_soulRecallPopup, false);
    if (UIShineEffect* shine = _shinyMaxLevel.Get()) {
        shine->Stop();
        shine->gameObject()->SetActive(false);
    }
    return true;
}

bool UIPanel_Weapon_Detail::Hide(bool immediately) {
    // Stops events before the panel goes away. The close button, the back button and Init with a
    // null weapon all end up here.
    ObserverSystem::Handler::RemoveListner(this);
    return UIPanel_Base::Hide(immediately);
}

bool UIPanel_Weapon_Detail::HideByBackButton() {
    Hide();
    return true;
}

void UIPanel_Weapon_Detail::OnBtnClose(bool isSound) {
    if (isSound) weapon_detail::Click();
    Hide();
}

// Also serves as a full redraw: OnEvent calls it with the weapon already held, or with the result
// of an evolution. It goes back to the Detail tab each time.
void UIPanel_Weapon_Detail::Init(const std::shared_ptr<WeaponInfo>& weapon, bool isHideMenu, bool isIconDim) {
    if (!weapon) {
        Hide();
        return;
    }
    _weapon = weapon;
    _isHideMenu = isHideMenu;
    _isIconDim = isIconDim;
    // Null for a weapon that is not a WeaponInfo_Ego; the two ability slots are then initialised
    // with null.
    auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(weapon);
    if (auto* base = _base.Get()) base->Init(weapon, isIconDim);
    if (auto* detail = _detail.Get()) detail->Init(weapon);
    if (auto* skill = _activeSkill.Get()) skill->Init(weapon, isHideMenu);
    if (auto* list = _passiveGold.Get()) list->Init(weapon);
    if (auto* list = _passiveSoul.Get()) list->Init(weapon);
    if (auto* slot = _ability_1.Get()) slot->Init(ego, 0);
    if (auto* slot = _ability_2.Get()) slot->Init(ego, 1);
    RefreshTransferBtn();
    // Must follow the assignment of _isHideMenu, which decides whether the Ability tab is offered,
    // and the skill's Init, because the Detail tab shows the skill section only if that section
    // holds a weapon. False keeps the automatic selection silent.
    OnTabBtn(ETabType::Detail, false);
    // A Normal weapon has no maximum level line and no menus, so the soul and recall parts are not
    // filled for it.
    if (weapon->GetWeaponType() == EWeaponType::Normal) {
        if (auto* t = _textMaxLevel.Get()) t->SetText("");
        SetActive(_menus, false);
    } else {
        RefreshMaxLevel();
        SetActive(_menus, true);
        if (auto* soul = _soulLevelUp.Get()) soul->Init(weapon);
        RefreshRecallBtn();
        RefreshRecallPrice();
    }
    // Comes last so that it overrides the branch above: a non-Normal weapon opened with isHideMenu
    // has its menus switched on there and off again here.
    if (isHideMenu)
        SetActive(_menus, false);
    else
        RefreshReinforceBtns();
}

void UIPanel_Weapon_Detail::RefreshMaxLevel() {
    if (auto* t = _textMaxLevel.Get())
        t->SetText(TableManager::GetString(kTextMaxLevel, WeaponManager::GetMaxLevel()));
}

void UIPanel_Weapon_Detail::RefreshRecallPrice() {
    // The price depends on the weapon. It goes to both labels, so the live and the grey recall
    // button show the same figure.
    const std::string price = std::to_string(WeaponManager::GetRecallSoulNeedGem(_weapon.get()));
    for (const auto& ref : _textSoulRecall_NeedGem)
        if (engine::Text* t = ref.Get()) t->SetText(price);
}

void UIPanel_Weapon_Detail::RefreshTransferBtn() {
    const WeaponInfo_Ego* ego = weapon_detail::AsEgo(_weapon.get());
    // Transfer is offered only when there is reinforcement to move, that is from level 1 up.
    SetActive(_gbjBtnReinforceTransition, ego && ego->GetReinforce() > 0);
}

// Both reinforce buttons are hidden first and at most one is shown again. Level 9 gives the normal
// button, 10 to 19 the super one, and from 20 neither. While the feature is locked, evolution is
// hidden as well.
void UIPanel_Weapon_Detail::RefreshReinforceBtns() {
    SetActive(_gbjBtnReinforce, false);
    SetActive(_gbjBtnReinforce_Super, false);
    if (_contentsLockData && _contentsLockData->IsLock(ELockType::_weaponDetail_reinforce)) {
        SetActive(_gbjBtnEvolution, false);
        return;
    }
    const WeaponInfo_Ego* ego = weapon_detail::AsEgo(_weapon.get());
    if (!ego) return;
    // Depends on the type alone, not on the level: below level 20 the button is still there and
    // leads to the help screen.
    SetActive(_gbjBtnEvolution, ego->GetWeaponType() == EWeaponType::Ego);
    const int32_t r = ego->GetReinforce();
    if (r < 10)
        SetActive(_gbjBtnReinforce, true);
    else if (r < 20)
        SetActive(_gbjBtnReinforce_Super, true);
}

void UIPanel_Weapon_Detail::RefreshRecallBtn() {
    const WeaponInfo_Ego* ego = weapon_detail::AsEgo(_weapon.get());
    // Exactly one of the two recall buttons is visible: the live one from soul level 1, the grey
    // one at 0 or when the weapon is not ego.
    const bool usable = ego && ego->GetLevelSoul() >= 1;
    SetActive(_gbjBtnRecall_Active, usable);
    SetActive(_gbjBtnRecall_Deactive, !usable);
}

bool UIPanel_Weapon_Detail::IsShowPassiveGold() const {
    const auto* list = _passiveGold.Get();
    // activeInHierarchy also takes the parents into account, so a selected list inside a hidden
    // panel counts as not shown.
    return list && list->gameObject()->activeInHierarchy();
}

bool UIPanel_Weapon_Detail::IsShowPassiveSoul() const {
    const auto* list = _passiveSoul.Get();
    return list && list->gameObject()->activeInHierarchy();
}

// Hides all sections and then shows those of the chosen tab, so no earlier selection has to be
// remembered. Init calls it silently, the tab buttons with sound.
void UIPanel_Weapon_Detail::OnTabBtn(ETabType tabType, bool isSfx) {
    if (isSfx) weapon_detail::Click();
    const auto chosen = static_cast<size_t>(tabType);
    for (size_t i = 0; i < kTabCount; ++i) {
        SetActive(_tabBtns[i], i != chosen);
        SetActive(_tabBtns_disabled[i], i == chosen);
    }
    SetActive(_detail, false);
    SetActive(_activeSkill, false);
    SetActive(_passiveGold, false);
    SetActive(_passiveSoul, false);
    SetActive(_ability_1, false);
    SetActive(_ability_2, false);
    switch (tabType) {
        case ETabType::Detail:
            SetActive(_detail, true);
            // The skill section holds a weapon only if its Init kept one; without it the section
            // stays hidden on this tab.
            if (auto* skill = _activeSkill.Get(); skill && skill->pWeapon()) SetActive(_activeSkill, true);
            break;
        case ETabType::PassiveGold:
        case ETabType::PassiveSoul: {
            const auto& list = tabType == ETabType::PassiveGold ? _passiveGold : _passiveSoul;
            SetActive(list, true);
            // Each visit to a passive list starts at its first entry, and the list is made active
            // before it is scrolled.
            if (auto* l = list.Get()) l->ScrollToFirst();
            break;
        }
        case ETabType::Ability:
            SetActive(_ability_1, true);
            SetActive(_ability_2, true);
            break;
    }
    // Must come after the loop above, which has just switched one of the two Ability buttons on.
    if (_isHideMenu) {
        SetActive(_gbjBtnAbility, false);
        SetActive(_gbjBtnAbility_Deactived, false);
    }
}

// Picks the screen by weapon type: for a SuperEgo weapon OnBtnReinforce opens
// WeaponReinforce_Awaken, for the others WeaponReinforce.
void UIPanel_Weapon_Detail::ShowGrowth(EUIPanelType ego, EUIPanelType superEgo) {
    weapon_detail::Click();
    if (!_weapon) return;
    growth_screen::Open(_weapon->GetWeaponType() == EWeaponType::SuperEgo ? superEgo : ego, _weapon);
}

void UIPanel_Weapon_Detail::OnBtnReinforce() {
    ShowGrowth(EUIPanelType::WeaponReinforce, EUIPanelType::WeaponReinforce_Awaken);
}

void UIPanel_Weapon_Detail::OnBtnReinforce_Super() {
    ShowGrowth(EUIPanelType::WeaponReinforce_Super, EUIPanelType::WeaponReinforce_Awaken_Super);
}

void UIPanel_Weapon_Detail::OnBtnEvolution() {
    weapon_detail::Click();
    const WeaponInfo_Ego* ego = weapon_detail::AsEgo(_weapon.get());
    // Only an Ego weapon at exactly level 20 goes to the evolution screen. At level 12, for
    // example, the help screen opens, which is given no weapon.
    if (ego && ego->GetWeaponType() == EWeaponType::Ego && ego->GetReinforce() == 20)
        growth_screen::Open(EUIPanelType::WeaponEvolution, _weapon);
    else
        growth_screen::Open(EUIPanelType::WeaponEvolution_Help, nullptr);
}

void UIPanel_Weapon_Detail::OnBtnReinforceTransition() {
    weapon_detail::Click();
    growth_screen::Open(EUIPanelType::WeaponReinforce_Transition, _weapon);
}

void UIPanel_Weapon_Detail::OnBtnSoulRecall() {
    weapon_detail::Click();
    // The checks run from general to specific: the lock, then the missing soul level, then the
    // gems. The first that fails shows its own toast and ends the click.
    if (_contentsLockData && _contentsLockData->IsLock(ELockType::_weaponDetail_recallSoul)) {
        weapon_detail::ToastLocked(static_cast<int32_t>(ELockType::_weaponDetail_recallSoul));
        return;
    }
    const WeaponInfo_Ego* ego = weapon_detail::AsEgo(_weapon.get());
    if (!ego) return;
    if (ego->GetLevelSoul() == 0) {
        weapon_detail::Toast(TableManager::GetString(kTextNoSoulLevel));
        return;
    }
    // The gem check applies only above the threshold; a soul level equal to it passes without
    // looking at the gems. Nothing is spent here, the popup takes over from this point.
    if (ego->GetLevelSoul() > _101_global_value::Value1(kRecallThreshold) &&
        GameData::Instance().GetGem() < _101_global_value::Value1(kRecallHighPrice)) {
        weapon_detail::Toast(TableManager::GetString(kTextTooFewGems));
        return;
    }
    if (auto* popup = _soulRecallPopup.Get()) {
        popup->gameObject()->SetActive(true);
        popup->Init(_weapon);
    }
}

void UIPanel_Weapon_Detail::OnEvent(const Msg::Base& msg) {
    // Compares the pointers, not the weapon keys, so the event must carry the very object on
    // display. A null weapon in the event never matches.
    auto mine = [this](const std::shared_ptr<WeaponInfo>& w) { return w && w == _weapon; };
    if (const auto* m = dynamic_cast<const Msg::OnUnlockContents*>(&msg)) {
        // Other unlocks are ignored, because only this lock changes which buttons are visible; the
        // recall lock is tested at click time.
        if (m->_lockType == ELockType::_weaponDetail_reinforce) RefreshReinforceBtns();
    } else if (dynamic_cast<const Msg::OnStartStage*>(&msg)) {
        RefreshMaxLevel();
    } else if (dynamic_cast<const Msg::OnRebirth*>(&msg)) {
        // The same weapon again, as it was opened: a display weapon keeps its menus hidden.
        Init(_weapon, _isHideMenu, _isIconDim);
    } else if (const auto* m = dynamic_cast<const Msg::OnChangedWeaponGoldLevel_Auto*>(&msg)) {
        if (mine(m->_weapon))
            if (auto* base = _base.Get()) base->RefreshGoldLevelAndEffect();
    } else if (const auto* m = dynamic_cast<const Msg::OnChangedWeaponSoulLevel*>(&msg)) {
        if (!mine(m->_weapon)) return;
        if (auto* base = _base.Get()) base->Init(_weapon, false);
        if (auto* detail = _detail.Get()) detail->Init(_weapon);
        if (auto* skill = _activeSkill.Get()) skill->Init(_weapon, _isHideMenu);
        if (auto* list = _passiveSoul.Get()) list->Init(_weapon);
        // Sets the pair directly instead of going through RefreshRecallBtn, and the price is
        // recomputed along with it.
        SetActive(_gbjBtnRecall_Active, true);
        SetActive(_gbjBtnRecall_Deactive, false);
        RefreshRecallPrice();
    } else if (const auto* m = dynamic_cast<const Msg::OnRecallWeaponSoulLevel*>(&msg)) {
        if (mine(m->_weapon))
            if (auto* soul = _soulLevelUp.Get()) soul->RefreshNeedSoul();
    } else if (dynamic_cast<const Msg::DoWeaponSoulLevelMaxMsg*>(&msg)) {
        weapon_detail::Toast(TableManager::GetString(kTextSoulLevelMax));
    } else if (const auto* m = dynamic_cast<const Msg::OnWeaponReinforce*>(&msg)) {
        if (!mine(m->_weapon)) return;
        if (auto* base = _base.Get()) base->Init(_weapon, _isIconDim);
        if (auto* detail = _detail.Get()) detail->Init(_weapon);
        if (auto* skill = _activeSkill.Get()) skill->Init(_weapon, _isHideMenu);
        if (auto* list = _passiveSoul.Get()) list->Init(_weapon);
        // Crossing a boundary swaps the buttons: going from 9 to 10 replaces the normal one with
        // the super one, and the first level makes transfer available.
        RefreshReinforceBtns();
        RefreshTransferBtn();
    } else if (const auto* m = dynamic_cast<const Msg::OnWeaponEvolution*>(&msg)) {
        // Only an evolution of the weapon shown moves the screen to its result.
        if (m->_result && m->_material_1 && m->_material_1 == _weapon)
            Init(m->_result, _isHideMenu, _isIconDim);
    } else if (const auto* m = dynamic_cast<const Msg::OnWeaponSkillReinforce*>(&msg)) {
        if (!mine(m->_weapon)) return;
        if (auto* base = _base.Get()) base->Init(_weapon, false);
        if (auto* skill = _activeSkill.Get()) skill->Init(_weapon, _isHideMenu);
    } else if (dynamic_cast<const Msg::OnChangeWeaponAbilities*>(&msg)) {
        // This branch does not compare weapons, so the parts that depend on abilities are redrawn
        // for whichever weapon is shown.
        if (auto* base = _base.Get()) base->RefreshStatus();
        if (auto* detail = _detail.Get()) detail->Init(_weapon);
        if (auto* slot = _ability_1.Get()) slot->Refresh();
        if (auto* slot = _ability_2.Get()) slot->Refresh();
    }
}
