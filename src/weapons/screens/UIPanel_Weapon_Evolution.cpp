/*
 * Lets the player pair a weapon with a second one and evolve the two, and builds the screen and
 * its help popup. Init sets the first weapon and fills the list with those Offers accepts;
 * OnSelectMaterial turns a row's choice into the second card and a preview of the result. The
 * state of the second card is the only record of the choice: HasSecond reads it, and both the
 * costs and the evolve button depend on that. OnBtnEvolution asks first, then passes the pair to
 * WeaponManager and the new weapon to the reveal panel. Between Show and Hide the screen also
 * listens for merges and rebirths.
 */
#include "weapons/screens/UIPanel_Weapon_Evolution.h"

#include <string>

#include "core/GlobalColors.h"
#include "core/Msg.h"
#include "engine/base/Log.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"
#include "tables/_103_ego_weapon.h"
#include "ui/Captions.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UICom_Weapon_Reinforce_Slot.h"
#include "weapons/screens/UIPanel_Weapon_NewItem.h"

using engine::SceneObject;
using ObserverSystem::EType;
namespace tp = template_parts;
namespace gs = growth_screen;
namespace Msg = ObserverSystem::Msg;

namespace {

// Cards are laid out at 300 by 330 and shown at 225 by 247.5.
constexpr float kCardScale = 0.75f;

void CardPlace(SceneObject* root, const std::string& name, engine::Vec2 pos) {
    tp::Rect(root, name, {300, 330}, pos)->gameObject()->SetLocalScale({kCardScale, kCardScale, 1});
}

// The two plus signs share one position, and so do the two arrows. ShowPlain and OnSelectMaterial
// switch them so that one of each pair is seen.
void Template(SceneObject& root) {
    gs::Background(&root, captions::Text(captions::kEvolution));
    SceneObject* help = gs::Button(&root, "BtnHelp", {310, 590}, {70, 60}, "?");
    help->AddComponent<UICom_Weapon_Evolution_HelpMaterial>();
    CardPlace(&root, "Slot_Material_1", {-170, 410});
    CardPlace(&root, "Slot_Material_2", {170, 410});
    CardPlace(&root, "Slot_Result", {0, 120});
    for (const char* name : {"Plus_1", "Plus_2"}) {
        auto* plus = tp::Label(&root, name, {44, 44}, {0, 410}, 40);
        plus->SetText("+");
        // Index 5 is the digit in "Plus_2", so the sign for a complete pair is the green one.
        if (name[5] == '2') plus->SetColor({0.25f, 0.9f, 0.2f, 1});
    }
    gs::Arrow(&root, "Arrow_1", {0, 275}, false);
    gs::Arrow(&root, "Arrow_2", {0, 275}, true);
    gs::MaterialList(&root, {680, 300}, {0, -170});
    // The label is renamed because Awake looks for "MaterialHelp"; without the new name the hint
    // for an empty list would not be found.
    if (auto* hint = tp::FindComponent<engine::Text>(&root, "EmptyMsg")) {
        hint->gameObject()->SetName("MaterialHelp");
        hint->SetText(captions::Text(captions::kNoTwinAt20));
    }
    gs::CostRow(&root, "NeedWeaponStone", captions::Text(captions::kWeaponStone), {-170, -440});
    gs::CostRow(&root, "NeedObsidian", captions::Text(captions::kObsidian), {170, -440});
    gs::Button(&root, "BtnCancel", {-230, -570}, {200, 80}, captions::Text(captions::kCancel));
    gs::Button(&root, "BtnAddWeaponStone", {0, -570}, {200, 80}, captions::Text(captions::kPlusStone));
    gs::Button(&root, "BtnEvolution", {230, -570}, {200, 80}, captions::Text(captions::kEvolve));
    root.AddComponent<UIPanel_Weapon_Evolution>();
}

void HelpTemplate(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    SceneObject* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {620, 560})->gameObject();
    tp::Label(box, "Title", {560, 60}, {0, 220}, 34)->SetText(captions::Text(captions::kEvolution));
    tp::Label(box, "Desc", {560, 300}, {0, 20}, 24)
        ->SetText(
            "Two Ego weapons of the same kind, both at +20, evolve into its SuperEgo weapon. "
            "The new weapon keeps the gold and soul levels of the first.");
    gs::Button(box, "BtnClose", {0, -210}, {220, 80}, captions::Text(captions::kOk));
    root.AddComponent<UIPanel_Weapon_Evolution_Help>();
}

// The help template is registered only when the first registration returns true.
const bool kRegistered = engine::resources::RegisterTemplate(
                             ui_panel_type::TemplatePath(EUIPanelType::WeaponEvolution), Template) &&
                         engine::resources::RegisterTemplate(
                             ui_panel_type::TemplatePath(EUIPanelType::WeaponEvolution_Help), HelpTemplate);

}  // namespace

void UIPanel_Weapon_Evolution::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::WeaponEvolution;
    _isFade = false;
    SceneObject* root = gameObject();
    _rtSlot_Material_1 = tp::FindComponent<engine::RectTransform>(root, "Slot_Material_1");
    _rtSlot_Material_2 = tp::FindComponent<engine::RectTransform>(root, "Slot_Material_2");
    _rtSlot_Result = tp::FindComponent<engine::RectTransform>(root, "Slot_Result");
    _gbjPlus_1 = root->Find("Plus_1");
    _gbjPlus_2 = root->Find("Plus_2");
    _gbjArrow_1 = root->Find("Arrow_1");
    _gbjArrow_2 = root->Find("Arrow_2");
    _rtMaterialWeapons = tp::FindComponent<engine::RectTransform>(root, "List/Content");
    _gbjMaterialHelp = root->Find("MaterialHelp");
    _textNeedWeaponStone = tp::FindComponent<engine::Text>(root, "NeedWeaponStone");
    _textNeedObsidian = tp::FindComponent<engine::Text>(root, "NeedObsidian");
    _gbjBtnEvolution = root->Find("BtnEvolution");
    _gbjBtnCancel = root->Find("BtnCancel");
    _gbjBtnAddWeaponStone = root->Find("BtnAddWeaponStone");
    // The cards are made inside the holders found above, so these lines have to follow the
    // lookups.
    _slot_Material_1 = gs::Card(_rtSlot_Material_1.Get());
    _slot_Material_2 = gs::Card(_rtSlot_Material_2.Get());
    _slot_Result = gs::Card(_rtSlot_Result.Get());
    tp::BindClick(_gbjBtnEvolution.Get(), [this] { OnBtnEvolution(); });
    tp::BindClick(_gbjBtnCancel.Get(), [this] { OnBtnCancel(true); });
    tp::BindClick(_gbjBtnAddWeaponStone.Get(), [this] { OnBtnAddWeaponStone(); });
}

// A null weapon is stored and nothing is redrawn; from then on Offers refuses every weapon and the
// evolve button only shows a toast.
void UIPanel_Weapon_Evolution::Init(const std::shared_ptr<WeaponInfo_Ego>& weapon) {
    _weapon = weapon;
    if (!weapon) return;
    if (auto* card = _slot_Material_1.Get()) {
        card->gameObject()->SetActive(true);
        card->Init(weapon, nullptr, weapon->GetReinforce());
    }
    // Has to come before Refresh: it switches off a second card left from an earlier weapon, so
    // that the costs are drawn as 0.
    ShowPlain();
    Refresh();
    gs::ScrollToStart(_rtMaterialWeapons.Get());
}

// Switching off the second card is what withdraws the choice. The cost texts are not touched here,
// so callers refresh them afterwards.
void UIPanel_Weapon_Evolution::ShowPlain() {
    if (auto* card = _slot_Material_2.Get()) card->gameObject()->SetActive(false);
    if (auto* card = _slot_Result.Get()) card->gameObject()->SetActive(false);
    gs::SetActive(_gbjArrow_1, true);
    gs::SetActive(_gbjPlus_1, true);
    gs::SetActive(_gbjArrow_2, false);
    gs::SetActive(_gbjPlus_2, false);
}

void UIPanel_Weapon_Evolution::Refresh() {
    Refresh_MaterialWeapons();
    Refresh_MaterialAsset();
}

// The first weapon is ruled out by address, since another weapon with the same key is just what is
// wanted. A twin at 19 is refused, one at 20 is accepted unless it is locked.
bool UIPanel_Weapon_Evolution::Offers(const WeaponInfo_Ego& weapon) const {
    return _weapon && &weapon != _weapon.get() && weapon.GetKey() == _weapon->GetKey() &&
           weapon.GetReinforce() >= kMaterialReinforce && !weapon.pIsLocked();
}

void UIPanel_Weapon_Evolution::Refresh_MaterialWeapons() {
    const size_t filled = gs::RefillRows(
        _materials, _rtMaterialWeapons.Get(), [this](const WeaponInfo_Ego& w) { return Offers(w); },
        [this](UICom_Weapon_Reinforce_Material* row) { OnSelectMaterial(row); });
    // The hint shows only when no row was filled.
    gs::SetActive(_gbjMaterialHelp, filled == 0);
}

// ShowPlain leaves the card's weapon in place, so the active flag is what tells a standing choice
// from a withdrawn one.
bool UIPanel_Weapon_Evolution::HasSecond() const {
    auto* card = _slot_Material_2.Get();
    return card && card->gameObject()->activeSelf() && card->pWeapon();
}

// Without a second weapon both costs are 0; with one they come from the global value table. The
// balances are the ones Update stored last.
void UIPanel_Weapon_Evolution::Refresh_MaterialAsset() {
    const bool chosen = HasSecond();
    const int64_t stone = chosen ? _101_global_value::Value1(kNeedWeaponStone) : 0;
    const int64_t obsidian = chosen ? _101_global_value::Value1(kNeedObsidian) : 0;
    if (auto* t = _textNeedWeaponStone.Get())
        t->SetText(gs::CostLine(_weaponStone_1, stone, GlobalColors::_hex_red));
    if (auto* t = _textNeedObsidian.Get())
        t->SetText(gs::CostLine(_obsidian, obsidian, GlobalColors::_hex_red));
}

// Compares the balances on each update and rewrites the texts only after a change. The stored
// values start at -1, so a first balance of 0 or more counts as a change.
void UIPanel_Weapon_Evolution::Update() {
    GameData& game = GameData::Instance();
    const int64_t obsidian = game.GetObsidian();
    const int64_t stone = game.GetWeaponStone_1();
    if (obsidian == _obsidian && stone == _weaponStone_1) return;
    // Both are stored before the refresh, which reads these fields and not GameData.
    _obsidian = obsidian;
    _weaponStone_1 = stone;
    Refresh_MaterialAsset();
}

// The row already holds its new selected state when this runs. Choosing A fills the second card;
// choosing B after that is undone with a toast and A stays; clicking A again clears the pair.
void UIPanel_Weapon_Evolution::OnSelectMaterial(UICom_Weapon_Reinforce_Material* row) {
    if (!row || !_weapon) return;
    // This test has to come before the card is filled, because HasSecond is true for any row from
    // then on.
    if (row->pIsSelected() && HasSecond()) {
        row->CancelSelect();
        gs::Toast(kTextOneOnly);
        return;
    }
    // A deselected row takes the second card, the preview and the costs back to the plain state.
    if (!row->pIsSelected()) {
        ShowPlain();
        Refresh_MaterialAsset();
        return;
    }
    if (auto* card = _slot_Material_2.Get()) {
        card->gameObject()->SetActive(true);
        card->Init(row->pWeapon(), nullptr, row->pWeapon()->GetReinforce());
    }
    // The result is found through the first weapon's own table row, whose _evolution is the key of
    // the evolved one. A missing row at either step leaves evolved null.
    const auto* table = _weapon->pTableInfo();
    const auto* evolved = table ? _103_ego_weapon::GetItem(table->_evolution) : nullptr;
    // insert reports true only for a key not yet in the set, so repeated choices log a missing row
    // once per key.
    if (!evolved) {
        // The second card stands alone; the rest keeps its plain look.
        if (_loggedMissing.insert(_weapon->GetKey()).second)
            engine::log::Warning("UIPanel_Weapon_Evolution: no evolved row for weapon " +
                                 std::to_string(_weapon->GetKey()));
        return;
    }
    // This object exists only for the result card; the real weapon comes from DoEvolution. It
    // copies the gold and soul levels of the first weapon, so the card shows what carries over.
    auto preview = std::make_shared<WeaponInfo_Ego>(evolved, 0, ECampType::Player, WeaponInfo_Ego::Bonus{});
    preview->SetLevelGold(_weapon->GetLevelGold());
    preview->SetLevelSoul(_weapon->GetLevelSoul());
    if (auto* card = _slot_Result.Get()) {
        card->gameObject()->SetActive(true);
        card->Init(preview, nullptr, 0);
    }
    gs::SetActive(_gbjArrow_1, false);
    gs::SetActive(_gbjPlus_1, false);
    gs::SetActive(_gbjArrow_2, true);
    gs::SetActive(_gbjPlus_2, true);
    // Runs after the second card is switched on, so HasSecond is true and the real costs appear.
    Refresh_MaterialAsset();
}

void UIPanel_Weapon_Evolution::OnBtnEvolution() {
    gs::Click();
    // HasSecond also proves that _slot_Material_2 is set, which the capture below relies on when
    // it dereferences it.
    if (!_weapon || !HasSecond()) return gs::Toast(kTextNoSecond);
    // Both weapons are captured when the question is asked, so a later change of selection does
    // not change the pair. The panel is held as a Ref, since it may be gone by the time an answer
    // or a result arrives.
    gs::Ask(kTextAsk, [self = engine::Ref<UIPanel_Weapon_Evolution>(this), first = _weapon,
                       second = _slot_Material_2->pWeapon()] {
        WeaponManager::DoEvolution(first, second, [self](std::shared_ptr<WeaponInfo_Ego> made) {
            UIManager* ui = UIManager::Instance();
            // Without a new weapon the screen stays open as it is.
            if (!made || !ui) return;
            auto* reveal = dynamic_cast<UIPanel_Weapon_NewItem*>(ui->GetPanel(EUIPanelType::WeaponNewItem));
            if (!reveal) return;
            if (!reveal->IsShow()) ui->ShowPanel(EUIPanelType::WeaponNewItem);
            // The screen hides only when the reveal runs this callback, and only if the panel
            // still exists then.
            reveal->Add(made, 0, false, [self] {
                if (UIPanel_Weapon_Evolution* panel = self.Get()) panel->Hide();
            });
        });
    });
}

// Only tells a message; no balance changes here.
void UIPanel_Weapon_Evolution::OnBtnAddWeaponStone() {
    gs::Click();
    gs::Tell(kTextAddWeaponStone);
}

void UIPanel_Weapon_Evolution::OnBtnCancel(bool isSound) {
    if (isSound) gs::Click();
    Hide();
}

bool UIPanel_Weapon_Evolution::Show() {
    if (!UIPanel_Base::Show()) return false;
    // Registered only after the base has accepted the showing, and undone in Hide.
    ObserverSystem::Handler::RegListner(this, EType::OnWeaponMerge);
    ObserverSystem::Handler::RegListner(this, EType::OnRebirth);
    return true;
}

bool UIPanel_Weapon_Evolution::Hide(bool immediately) {
    // A refused Hide keeps the listeners, so a screen that stays up still gets its events.
    if (!UIPanel_Base::Hide(immediately)) return false;
    ObserverSystem::Handler::RemoveListner(this);
    return true;
}

bool UIPanel_Weapon_Evolution::HideByBackButton() {
    Hide();
    return true;
}

void UIPanel_Weapon_Evolution::OnEvent(const Msg::Base& msg) {
    if (dynamic_cast<const Msg::OnRebirth*>(&msg)) {
        // After a rebirth the whole list is rebuilt, while a merge below adds a single row.
        Refresh();
    } else if (const auto* m = dynamic_cast<const Msg::OnWeaponMerge*>(&msg)) {
        // The cast gives null for a merge result that is not an Ego weapon, and the next test
        // drops it.
        auto made = std::dynamic_pointer_cast<WeaponInfo_Ego>(m->_result);
        if (!made || !_weapon || made->GetKey() != _weapon->GetKey() ||
            made->GetReinforce() != kMaterialReinforce)
            return;
        // The new row means the list is no longer empty, so the hint goes. Refresh is not called,
        // which leaves the second card and the costs alone.
        gs::SetActive(_gbjMaterialHelp, false);
        gs::AddRow(_materials, _rtMaterialWeapons.Get(), made,
                   [this](UICom_Weapon_Reinforce_Material* row) { OnSelectMaterial(row); });
    }
}

void UIPanel_Weapon_Evolution_Help::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::WeaponEvolution_Help;
    _isFade = false;
    tp::BindClick(gameObject()->Find("Container/BtnClose"), [this] { OnBtnClose(true); });
}

void UIPanel_Weapon_Evolution_Help::OnBtnClose(bool isSound) {
    if (isSound) gs::Click();
    Hide();
}

// Closes silently, without passing through OnBtnClose, and returns true whatever Hide answers.
bool UIPanel_Weapon_Evolution_Help::HideByBackButton() {
    Hide();
    return true;
}

// Binds the click to the object it sits on, so it needs no reference to the evolution screen.
void UICom_Weapon_Evolution_HelpMaterial::Awake() {
    tp::BindClick(gameObject(), [this] { OnBtn(); });
}

void UICom_Weapon_Evolution_HelpMaterial::OnBtn() {
    gs::Click();
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::WeaponEvolution_Help);
}
