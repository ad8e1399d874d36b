/*
 * Lets the player move the reinforce level of one ego weapon onto a weaker one of the same type,
 * for gems, obsidian and weapon stones. Init sets the source and lists the candidates; picking a
 * row puts that weapon on the target card, and the card itself is then the record of the choice,
 * read back through Target. Each change of target recomputes the needs, while Update redraws a
 * cost line when the held amount changes. The transfer button checks the amounts, asks for
 * confirmation and sends the request, and success replaces this panel with the target's detail
 * panel.
 */
#include "weapons/screens/UIPanel_Weapon_Reinforce_Transition.h"

#include "core/BigIntegerUtils.h"
#include "core/GlobalColors.h"
#include "core/Msg.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "state/GameData.h"
#include "ui/Captions.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UICom_Weapon_Reinforce_Slot.h"
#include "weapons/screens/UIPanel_Weapon_Detail.h"

using engine::SceneObject;
using ObserverSystem::EType;
namespace tp = template_parts;
namespace gs = growth_screen;
namespace Msg = ObserverSystem::Msg;

namespace {

// Builds the layout under the names that Awake looks up, so the two have to change together.
void Template(SceneObject& root) {
    gs::Background(&root, captions::Text(captions::kTransfer));
    tp::Rect(&root, "Slot_Weapon", {300, 330}, {-180, 360});
    tp::Rect(&root, "Slot_Target", {300, 330}, {180, 360});
    gs::Arrow(&root, "Arrow_1", {0, 360}, false);
    gs::Arrow(&root, "Arrow_2", {0, 360}, true);
    gs::MaterialList(&root, {680, 540}, {0, -90});
    // The shared material list may bring an empty-list message, which this screen does not use and
    // removes at once.
    if (SceneObject* empty = root.Find("EmptyMsg")) engine::DestroyImmediate(empty);
    const struct {
        const char* name;
        int32_t caption;
        engine::Vec2 pos;
    } costs[] = {{"NeedGem", captions::kGem, {-170, -420}},
                 {"NeedObsidian", captions::kObsidian, {170, -420}},
                 {"NeedWeaponStone_1", captions::kWeaponStone1, {-170, -500}},
                 {"NeedWeaponStone_2", captions::kWeaponStone2, {170, -500}}};
    // The row is raised by 15 and its text lowered by 15, so the text lands on the listed
    // position: for gems the row sits at -405 and the text at -420.
    for (const auto& c : costs) {
        SceneObject* row = tp::Rect(&root, c.name, {320, 70}, {c.pos.x, c.pos.y + 15})->gameObject();
        gs::CostRow(row, "Text", captions::Text(c.caption), {0, -15});
    }
    gs::Button(&root, "BtnCancel", {-230, -590}, {200, 80}, captions::Text(captions::kCancel));
    gs::Button(&root, "BtnAddWeaponStone", {0, -590}, {200, 80}, captions::Text(captions::kPlusStone));
    gs::Button(&root, "BtnTransition", {230, -590}, {200, 80}, captions::Text(captions::kTransfer));
    auto* grey =
        tp::Picture(&root, "BtnTransition_Deactived", {0.4f, 0.4f, 0.42f, 1}, {200, 80}, {230, -590});
    tp::Label(grey->gameObject(), "Text", {200, 80}, {}, 28)->SetText(captions::Text(captions::kTransfer));
    root.AddComponent<UIPanel_Weapon_Reinforce_Transition>();
}

const bool kRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::WeaponReinforce_Transition), Template);

}  // namespace

// Finds the parts by path, then makes the two cards inside the slot rects, so those rects must be
// resolved before the Card calls.
void UIPanel_Weapon_Reinforce_Transition::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::WeaponReinforce_Transition;
    _isFade = false;
    SceneObject* root = gameObject();
    _rtSlot_Weapon = tp::FindComponent<engine::RectTransform>(root, "Slot_Weapon");
    _rtSlot_Target = tp::FindComponent<engine::RectTransform>(root, "Slot_Target");
    _gbjArrow_1 = root->Find("Arrow_1");
    _gbjArrow_2 = root->Find("Arrow_2");
    _rtMaterialWeapons = tp::FindComponent<engine::RectTransform>(root, "List/Content");
    _gbjNeedGem = root->Find("NeedGem");
    _gbjNeedObsidian = root->Find("NeedObsidian");
    _gbjNeedWeaponStone_1 = root->Find("NeedWeaponStone_1");
    _gbjNeedWeaponStone_2 = root->Find("NeedWeaponStone_2");
    _textNeedGem = tp::FindComponent<engine::Text>(root, "NeedGem/Text");
    _textNeedObsidian = tp::FindComponent<engine::Text>(root, "NeedObsidian/Text");
    _textNeedWeaponStone_1 = tp::FindComponent<engine::Text>(root, "NeedWeaponStone_1/Text");
    _textNeedWeaponStone_2 = tp::FindComponent<engine::Text>(root, "NeedWeaponStone_2/Text");
    _gbjBtnTransition = root->Find("BtnTransition");
    _gbjBtnTransition_Deactived = root->Find("BtnTransition_Deactived");
    _gbjBtnCancel = root->Find("BtnCancel");
    _gbjBtnAddWeaponStone = root->Find("BtnAddWeaponStone");
    _slot_Weapon = gs::Card(_rtSlot_Weapon.Get());
    _slot_Target = gs::Card(_rtSlot_Target.Get());
    tp::BindClick(_gbjBtnTransition.Get(), [this] { OnBtnTransition(); });
    tp::BindClick(_gbjBtnCancel.Get(), [this] { OnBtnCancel(true); });
    tp::BindClick(_gbjBtnAddWeaponStone.Get(), [this] { OnBtnAddWeaponStone(); });
}

// Starts the screen for a new source weapon with no target chosen. The weapon is stored before the
// list is built because Lists compares each candidate with it.
void UIPanel_Weapon_Reinforce_Transition::Init(const std::shared_ptr<WeaponInfo_Ego>& weapon) {
    _weapon = weapon;
    // With no source the rest is left as it was; Lists then rejects every weapon, and the cost and
    // selection code returns early.
    if (!weapon) return;
    if (auto* card = _slot_Weapon.Get()) {
        card->gameObject()->SetActive(true);
        card->Init(weapon, nullptr, weapon->GetReinforce());
    }
    // The target card is emptied before RefreshNeeds below, which reads the target from that card.
    if (auto* card = _slot_Target.Get()) card->Empty();
    gs::SetActive(_gbjArrow_1, true);
    gs::SetActive(_gbjArrow_2, false);
    gs::SetActive(_gbjBtnTransition, false);
    gs::SetActive(_gbjBtnTransition_Deactived, true);
    Refresh();
    // Scrolls only after Refresh has filled the list.
    gs::ScrollToStart(_rtMaterialWeapons.Get());
    RefreshNeeds();
}

void UIPanel_Weapon_Reinforce_Transition::Refresh() {
    Refresh_MaterialWeapons();
}

// A candidate must be another weapon of the same type with a strictly lower level. For a source at
// level 12, one at 11 is listed and one at 12 is not.
bool UIPanel_Weapon_Reinforce_Transition::Lists(const WeaponInfo_Ego& weapon) const {
    return _weapon && &weapon != _weapon.get() && weapon.GetWeaponType() == _weapon->GetWeaponType() &&
           weapon.GetReinforce() < _weapon->GetReinforce();
}

// Rebuilds the list from the current equipment and inventory. Old rows are switched off first, so
// weapons that no longer qualify do not stay visible.
void UIPanel_Weapon_Reinforce_Transition::Refresh_MaterialWeapons() {
    auto onSelect = [this](UICom_Weapon_Reinforce_Material* row) { OnSelectMaterial(row); };
    for (auto& ref : _materials)
        if (auto* row = ref.Get()) row->gameObject()->SetActive(false);
    // The equipped candidates first, in slot order.
    for (const auto& slot : GameData::Instance().pWeaponData().pEquips())
        if (auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(slot.pWeapon()); ego && Lists(*ego))
            gs::AddRow(_materials, _rtMaterialWeapons.Get(), ego, onSelect);
    // The cast gives null for weapons that are not ego weapons, and these are skipped here as in
    // the loop above.
    for (const auto& w : GameData::Instance().pWeaponData().pWeapons())
        if (auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(w); ego && Lists(*ego))
            gs::AddRow(_materials, _rtMaterialWeapons.Get(), ego, onSelect);
}

// The chosen weapon is whatever the target card holds while it is active; a missing or inactive
// card means no choice. Anything that changes that card therefore changes what the transfer button
// acts on.
std::shared_ptr<WeaponInfo_Ego> UIPanel_Weapon_Reinforce_Transition::Target() const {
    auto* card = _slot_Target.Get();
    if (!card || !card->gameObject()->activeSelf()) return nullptr;
    return card->pWeapon();
}

// Has to run after each change of source or target, since it is the one place here that fills the
// four needs used by the cost lines and by the button's checks.
void UIPanel_Weapon_Reinforce_Transition::RefreshNeeds() {
    const auto target = Target();
    WeaponManager::GetReinforceTransitionNeedAsset(_weapon.get(), target.get(), _needGem, _needObsidian,
                                                   _needWeaponStone_1, _needWeaponStone_2);
    // The caches compare only the held amounts, so a new need alone would not redraw a line.
    // Setting them to -1, which no normal balance equals, forces all four rows through.
    _gem = _obsidian = _weaponStone_1 = _weaponStone_2 = -1;
    RefreshCosts();
}

void UIPanel_Weapon_Reinforce_Transition::RefreshCosts() {
    if (!_weapon) return;
    GameData& game = GameData::Instance();
    const bool hasTarget = Target() != nullptr;
    // Handles one currency: it leaves at once if the held amount is unchanged, otherwise stores
    // it, shows or hides the row and writes its text.
    auto row = [hasTarget](int64_t held, int64_t& cache, int64_t need, const engine::Ref<SceneObject>& gbj,
                           const engine::Ref<engine::Text>& text) {
        if (held == cache) return;
        cache = held;
        // A currency that this transfer does not charge has its whole row hidden, and its text is
        // left alone.
        gs::SetActive(gbj, need > 0);
        if (need <= 0) return;
        if (auto* t = text.Get())
            t->SetText(hasTarget ? gs::CostLine(held, need, kShortColour)
                                 : BigIntegerUtils::ConvertToUserAssetString(held, false) + " / 0");
    };
    row(game.GetGem(), _gem, _needGem, _gbjNeedGem, _textNeedGem);
    row(game.GetObsidian(), _obsidian, _needObsidian, _gbjNeedObsidian, _textNeedObsidian);
    row(game.GetWeaponStone_1(), _weaponStone_1, _needWeaponStone_1, _gbjNeedWeaponStone_1,
        _textNeedWeaponStone_1);
    row(game.GetWeaponStone_2(), _weaponStone_2, _needWeaponStone_2, _gbjNeedWeaponStone_2,
        _textNeedWeaponStone_2);
}

// Runs each frame so that a balance changed elsewhere shows up while the panel is open. The cached
// amounts keep an unchanged frame down to a few comparisons.
void UIPanel_Weapon_Reinforce_Transition::Update() {
    RefreshCosts();
}

// Called when a row is picked or released, and reads the row's own state to tell which. The cards
// are changed before RefreshNeeds, as the needs depend on the target card.
void UIPanel_Weapon_Reinforce_Transition::OnSelectMaterial(UICom_Weapon_Reinforce_Material* row) {
    if (!row || !_weapon) return;
    auto* source = _slot_Weapon.Get();
    auto* target = _slot_Target.Get();
    if (row->pIsSelected()) {
        // Only one target is possible, so picking a row releases the others.
        for (auto& ref : _materials)
            if (auto* other = ref.Get(); other && other != row) other->CancelSelect();
        // The cards preview the outcome, with the source at 0 and the target at the source's
        // level. With a source at 12 and a target at 5 they show 0 and 12; the target's own 5 is
        // not added.
        if (source) source->Init(_weapon, nullptr, 0);
        if (target) {
            target->gameObject()->SetActive(true);
            target->Init(row->pWeapon(), nullptr, _weapon->GetReinforce());
        }
        gs::SetActive(_gbjArrow_1, false);
        gs::SetActive(_gbjArrow_2, true);
    } else {
        // Releasing the pick undoes the preview: the source shows its real level again and the
        // target card is emptied.
        if (source) source->Init(_weapon, nullptr, _weapon->GetReinforce());
        if (target) target->Empty();
        gs::SetActive(_gbjArrow_1, true);
        gs::SetActive(_gbjArrow_2, false);
    }
    gs::SetActive(_gbjBtnTransition, true);
    gs::SetActive(_gbjBtnTransition_Deactived, false);
    RefreshNeeds();
}

// Compares current balances with the needs from the last RefreshNeeds. The first shortage, in the
// order gems, obsidian, stone 1, stone 2, decides the toast and ends the press; holding exactly
// the needed amount passes.
void UIPanel_Weapon_Reinforce_Transition::OnBtnTransition() {
    gs::Click();
    const auto target = Target();
    if (!target || !_weapon) return;
    GameData& game = GameData::Instance();
    if (game.GetGem() < _needGem) return gs::Toast(kTextGemShort);
    if (game.GetObsidian() < _needObsidian) return gs::Toast(kTextObsidianShort);
    if (game.GetWeaponStone_1() < _needWeaponStone_1) return gs::Toast(kTextStoneShort);
    if (game.GetWeaponStone_2() < _needWeaponStone_2) return gs::Toast(kTextStoneShort);
    // The shared pointers fix the pair being confirmed and keep both weapons alive until the
    // reply. The panel is held by a Ref instead, because it may be gone by then.
    gs::Ask(kTextAsk,
            [self = engine::Ref<UIPanel_Weapon_Reinforce_Transition>(this), source = _weapon, target] {
                WeaponManager::DoReinforceTransition(source, target, [self, target](bool ok) {
                    UIPanel_Weapon_Reinforce_Transition* panel = self.Get();
                    // A failed request leaves the panel open with its choice, and a reply that
                    // arrives after the panel is gone does nothing.
                    if (!ok || !panel) return;
                    // Hides this panel before opening the detail of the target, the weapon that
                    // received the level.
                    panel->Hide();
                    weapon_detail::OpenDetail(EUIPanelType::WeaponDetail, target, false, false);
                    gs::Tell(kTextDone);
                });
            });
}

void UIPanel_Weapon_Reinforce_Transition::OnBtnAddWeaponStone() {
    gs::Click();
    gs::Tell(kTextAddWeaponStone);
}

void UIPanel_Weapon_Reinforce_Transition::OnBtnCancel(bool isSound) {
    if (isSound) gs::Click();
    Hide();
}

// Listens for merges only after the base class has really shown the panel; Hide removes the
// listener under the matching condition.
bool UIPanel_Weapon_Reinforce_Transition::Show() {
    if (!UIPanel_Base::Show()) return false;
    ObserverSystem::Handler::RegListner(this, EType::OnWeaponMerge);
    return true;
}

bool UIPanel_Weapon_Reinforce_Transition::Hide(bool immediately) {
    if (!UIPanel_Base::Hide(immediately)) return false;
    ObserverSystem::Handler::RemoveListner(this);
    return true;
}

bool UIPanel_Weapon_Reinforce_Transition::HideByBackButton() {
    Hide();
    return true;
}

// A merge can produce a new candidate while the panel is open. It gets a row of its own without a
// rebuild, so the current pick is not reset.
void UIPanel_Weapon_Reinforce_Transition::OnEvent(const Msg::Base& msg) {
    const auto* m = dynamic_cast<const Msg::OnWeaponMerge*>(&msg);
    if (!m) return;
    // Gives null when the merge result is not an ego weapon, and no row is added.
    auto made = std::dynamic_pointer_cast<WeaponInfo_Ego>(m->_result);
    if (made && Lists(*made))
        gs::AddRow(_materials, _rtMaterialWeapons.Get(), made,
                   [this](UICom_Weapon_Reinforce_Material* row) { OnSelectMaterial(row); });
}
