/*
 * Runs the four screens that raise a weapon's reinforce level by using up other weapons, weapon
 * stone and obsidian; a Member row holds what differs between them. Init takes the weapon and
 * fills the material list, and a tap on a row reaches OnSelectMaterial, which updates preview and
 * costs. OnBtnReinforce checks, asks and sends, and OnReply shows the result, after which the
 * screen starts over or closes. Ungrouped screens take the selected rows as the picks, grouped
 * ones the list _registeds. _isRequest is set from sending until the reply and holds off taps and
 * a second request.
 */
#include "weapons/screens/UIPanel_Weapon_Reinforce.h"

#include "core/GlobalColors.h"
#include "core/Msg.h"
#include "engine/resources/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UICom_Weapon_Reinforce_Slot.h"
#include "weapons/screens/WeaponDetailParts.h"

using engine::SceneObject;
using ObserverSystem::EType;
using Table_Enums::EWeaponType;
namespace tp = template_parts;
namespace gs = growth_screen;
namespace Msg = ObserverSystem::Msg;

// One Ego weapon buys one level. The 10 given twice is the cap on picking and the level at which
// the screen closes after a result. The picks per level must equal the number the type is
// registered with below, since that number lays out the places Awake binds.
const UIPanel_Weapon_Reinforce::Member UIPanel_Weapon_Reinforce::kReinforce{
    EUIPanelType::WeaponReinforce, EWeaponType::Ego, 1, 10, 1, kShortColour, 99101673, 99101674, 10, true};
const UIPanel_Weapon_Reinforce::Member UIPanel_Weapon_Reinforce::kSuper{EUIPanelType::WeaponReinforce_Super,
                                                                        EWeaponType::Ego,
                                                                        2,
                                                                        20,
                                                                        1,
                                                                        GlobalColors::_hex_red,
                                                                        99101679,
                                                                        99101402,
                                                                        20,
                                                                        true};
// Four picks a level, up to 10: from reinforce 7 at most (10 - 7) * 4 = 12 weapons can be picked.
// Like the row after it, it pays with the second kind of weapon stone.
const UIPanel_Weapon_Reinforce::Member UIPanel_Weapon_Reinforce::kAwaken{EUIPanelType::WeaponReinforce_Awaken,
                                                                         EWeaponType::Ego,
                                                                         4,
                                                                         10,
                                                                         2,
                                                                         GlobalColors::_hex_red,
                                                                         99101679,
                                                                         99101680,
                                                                         10,
                                                                         true};
// The one row whose material is SuperEgo weapons, and the one that does not listen for merges.
const UIPanel_Weapon_Reinforce::Member UIPanel_Weapon_Reinforce::kAwakenSuper{
    EUIPanelType::WeaponReinforce_Awaken_Super,
    EWeaponType::SuperEgo,
    1,
    20,
    2,
    kShortColour,
    99101673,
    99101680,
    20,
    false};

namespace {

// With g above 1 the title gains "x2" or "x4" and places for the picks are laid out. The two
// arrows share one position, as the panel shows one or the other.
template <class Panel, int32_t g>
void Template(SceneObject& root) {
    gs::Background(&root, g == 1 ? captions::Text(captions::kReinforce)
                                 : captions::Text(captions::kReinforce) + " x" + std::to_string(g));
    tp::Rect(&root, "Slot_Before", {300, 330}, {-180, 360});
    tp::Rect(&root, "Slot_After", {300, 330}, {180, 360});
    gs::Arrow(&root, "Arrow_1", {0, 360}, false);
    gs::Arrow(&root, "Arrow_2", {0, 360}, true);
    tp::Label(&root, "Desc", {680, 50}, {0, 160}, 24);
    if (g > 1) gs::PlaceSlots(&root, g, 40);
    gs::MaterialList(&root, {680, 360}, {0, -230});
    gs::CostRow(&root, "NeedWeaponStone", captions::Text(captions::kWeaponStone), {-170, -470});
    gs::CostRow(&root, "NeedObsidian", captions::Text(captions::kObsidian), {170, -470});
    gs::Button(&root, "BtnCancel", {-230, -570}, {200, 80}, captions::Text(captions::kCancel));
    gs::Button(&root, "BtnAddWeaponStone", {0, -570}, {200, 80}, captions::Text(captions::kPlusStone));
    gs::Button(&root, "BtnReinforce", {230, -570}, {200, 80}, captions::Text(captions::kReinforce));
    root.AddComponent<Panel>();
}

template <class Panel, int32_t g>
bool Register(EUIPanelType type) {
    return engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(type), Template<Panel, g>);
}

// The chain runs in order and stops at the first registration that returns false.
const bool kRegistered =
    Register<UIPanel_Weapon_Reinforce, 1>(EUIPanelType::WeaponReinforce) &&
    Register<UIPanel_Weapon_Reinforce_Super, 2>(EUIPanelType::WeaponReinforce_Super) &&
    Register<UIPanel_Weapon_Reinforce_Awaken, 4>(EUIPanelType::WeaponReinforce_Awaken) &&
    Register<UIPanel_Weapon_Reinforce_Awaken_Super, 1>(EUIPanelType::WeaponReinforce_Awaken_Super);

}  // namespace

void UIPanel_Weapon_Reinforce::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = _member.type;
    _isFade = false;
    SceneObject* root = gameObject();
    _rtSlot_before = tp::FindComponent<engine::RectTransform>(root, "Slot_Before");
    _rtSlot_after = tp::FindComponent<engine::RectTransform>(root, "Slot_After");
    _gbjArrow_1 = root->Find("Arrow_1");
    _gbjArrow_2 = root->Find("Arrow_2");
    _textDesc = tp::FindComponent<engine::Text>(root, "Desc");
    _rtMaterialWeapons = tp::FindComponent<engine::RectTransform>(root, "List/Content");
    _textNeedWeaponStone = tp::FindComponent<engine::Text>(root, "NeedWeaponStone");
    _textNeedObsidian = tp::FindComponent<engine::Text>(root, "NeedObsidian");
    _weaponMaterialEmptyMsg = root->Find("EmptyMsg");
    _gbjBtnReinforce = root->Find("BtnReinforce");
    _gbjBtnCancel = root->Find("BtnCancel");
    _gbjBtnAddWeaponStone = root->Find("BtnAddWeaponStone");
    _slot_Before = gs::Card(_rtSlot_before.Get());
    _slot_After = gs::Card(_rtSlot_after.Get());
    // The second card stays hidden until ShowPreview has levels to show.
    if (auto* after = _slot_After.Get()) after->gameObject()->SetActive(false);
    if (auto* t = _textDesc.Get()) t->SetText("");
    if (IsGrouped()) _conRegisteds = gs::BindPlaces(root, _member.g);
    tp::BindClick(_gbjBtnReinforce.Get(), [this] { OnBtnReinforce(); });
    tp::BindClick(_gbjBtnCancel.Get(), [this] { OnBtnCancel(true); });
    tp::BindClick(_gbjBtnAddWeaponStone.Get(), [this] { OnBtnAddWeaponStone(); });
}

// Resets the screen for a weapon, both on opening and after a successful reinforce. _weapon is set
// before Refresh because Offers uses it to leave the weapon out of its own materials. The status
// is taken anew here, since the previews are built on it. With no weapon the method stops early,
// and Update, the taps and the reinforce button then do nothing.
void UIPanel_Weapon_Reinforce::Init(const std::shared_ptr<WeaponInfo_Ego>& weapon) {
    _weapon = weapon;
    if (!weapon) return;
    _status_Before = weapon_detail::ShownStatus(*weapon);
    if (auto* before = _slot_Before.Get()) {
        before->gameObject()->SetActive(true);
        before->Init(weapon, &_status_Before, weapon->GetReinforce());
    }
    if (auto* after = _slot_After.Get()) after->gameObject()->SetActive(false);
    gs::SetActive(_gbjArrow_1, true);
    gs::SetActive(_gbjArrow_2, false);
    ShowDesc(0);
    gs::ClearPlaces(_conRegisteds);
    Refresh();
    gs::ScrollToStart(_rtMaterialWeapons.Get());
    _isRequest = false;
}

// The materials come first: refilling them drops the grouped picks, and the costs are worked out
// from the picks that remain.
void UIPanel_Weapon_Reinforce::Refresh() {
    Refresh_MaterialWeapons();
    Refresh_MaterialAsset();
}

// A weapon can be material if it is not the one being reinforced, has the screen's material type
// and is not locked. The list and the merge event share this test.
bool UIPanel_Weapon_Reinforce::Offers(const WeaponInfo_Ego& weapon) const {
    return &weapon != _weapon.get() && weapon.GetWeaponType() == _member.material && !weapon.pIsLocked();
}

void UIPanel_Weapon_Reinforce::Refresh_MaterialWeapons() {
    const size_t filled = gs::RefillRows(
        _materials, _rtMaterialWeapons.Get(), [this](const WeaponInfo_Ego& w) { return Offers(w); },
        [this](UICom_Weapon_Reinforce_Material* row) { OnSelectMaterial(row); });
    gs::SetActive(_weaponMaterialEmptyMsg, filled == 0);
    _registeds.clear();
}

int32_t UIPanel_Weapon_Reinforce::GetSelectedWeaponCount() const {
    return static_cast<int32_t>(gs::SelectedWeapons(_materials).size());
}

std::vector<std::shared_ptr<WeaponInfo_Ego>> UIPanel_Weapon_Reinforce::GetSelectedWeapons() const {
    return gs::SelectedWeapons(_materials);
}

// Whole groups count and the rest is dropped: with four picks a level, 7 picks are 7 / 4 = 1
// level.
int32_t UIPanel_Weapon_Reinforce::Levels() const {
    if (IsGrouped()) return static_cast<int32_t>(_registeds.size()) / _member.g;
    return GetSelectedWeaponCount();
}

// Adds up the price of each step, looked up by the level it starts from: two levels from reinforce
// 3 sum the entries for 3 and 4. Zero levels, or no weapon, cost nothing.
void UIPanel_Weapon_Reinforce::Needs(int32_t levels, int64_t& stone, int64_t& obsidian) const {
    stone = obsidian = 0;
    if (!_weapon) return;
    const EWeaponType type = _weapon->GetWeaponType();
    for (int32_t r = _weapon->GetReinforce(); r < _weapon->GetReinforce() + levels; ++r) {
        stone += WeaponManager::GetReinforceNeedWeaponStone(type, r);
        obsidian += WeaponManager::GetReinforceNeedObsidian(type, r);
    }
}

int64_t UIPanel_Weapon_Reinforce::HeldStone() const {
    GameData& game = GameData::Instance();
    return _member.stone == 1 ? game.GetWeaponStone_1() : game.GetWeaponStone_2();
}

// The held amounts shown are the ones Update stored last; OnBtnReinforce reads the current ones
// from GameData instead.
void UIPanel_Weapon_Reinforce::Refresh_MaterialAsset() {
    int64_t stone = 0, obsidian = 0;
    Needs(Levels(), stone, obsidian);
    if (auto* t = _textNeedWeaponStone.Get())
        t->SetText(gs::CostLine(_weaponStone, stone, _member.shortColour));
    if (auto* t = _textNeedObsidian.Get()) t->SetText(gs::CostLine(_obsidian, obsidian, _member.shortColour));
}

// Polls the held stone and obsidian and rewrites the cost lines only when one has changed. While a
// request is out or the result panel is up the shown amounts stay as they were.
void UIPanel_Weapon_Reinforce::Update() {
    if (_isRequest || !_weapon) return;
    UIManager* ui = UIManager::Instance();
    if (ui && ui->IsShowPanel(EUIPanelType::WeaponReinforce_Result)) return;
    const int64_t obsidian = GameData::Instance().GetObsidian();
    const int64_t stone = HeldStone();
    if (obsidian == _obsidian && stone == _weaponStone) return;
    _obsidian = obsidian;
    _weaponStone = stone;
    Refresh_MaterialAsset();
}

void UIPanel_Weapon_Reinforce::ShowDesc(int32_t levels) {
    engine::Text* t = _textDesc.Get();
    if (!t) return;
    t->SetText(levels > 0 ? TableManager::GetString(kTextDescGain, levels, GlobalColors::_hex_greenLight)
                          : TableManager::GetString(kTextDescNone, GlobalColors::_hex_red));
}

// The preview is a copy of the status taken in Init with just the level raised, so repeated picks
// do not add up: reinforce 5 with 2 levels shows 7, and with 3 then shows 8.
void UIPanel_Weapon_Reinforce::ShowPreview(int32_t levels) {
    auto* after = _slot_After.Get();
    if (!after || !_weapon) return;
    if (levels <= 0) {
        after->gameObject()->SetActive(false);
        return;
    }
    const int32_t to = _weapon->GetReinforce() + levels;
    Status preview(_status_Before);
    preview.SetReinforce(_weapon->GetWeaponType(), to);
    after->gameObject()->SetActive(true);
    after->Init(_weapon, &preview, to);
}

void UIPanel_Weapon_Reinforce::OnSelectMaterial(UICom_Weapon_Reinforce_Material* row) {
    if (!row || !_weapon) return;
    if (_isRequest) {
        // The materials are on their way to the server: the tap stands for nothing.
        row->SetSelect(!row->pIsSelected());
        return;
    }
    const int32_t reinforce = _weapon->GetReinforce();
    if (!IsGrouped()) {
        // The count already includes the row just tapped. At reinforce 8 with a cap of 10 a third
        // pick makes 11, so it is taken back. The test for n above 0 lets the last pick be removed
        // whatever the level.
        const int32_t n = GetSelectedWeaponCount();
        if (n > 0 && reinforce + n > _member.cap) {
            row->CancelSelect();
            gs::Toast(kTextCap);
            return;
        }
        ShowPreview(n);
        gs::SetActive(_gbjArrow_1, n == 0);
        gs::SetActive(_gbjArrow_2, n > 0);
        ShowDesc(n);
        Refresh_MaterialAsset();
        return;
    }
    const int32_t g = _member.g;
    // The cap in picks: reinforce 8 of 10 with four a level leaves 2 * 4 = 8. The floor at 0
    // matters because a negative number would turn into a huge size_t.
    const auto most = static_cast<size_t>(std::max(0, (_member.cap - reinforce) * g));
    if (!gs::Pick(_registeds, row, !gs::IsPlaceRow(_conRegisteds, row), most)) {
        gs::Toast(kTextCap);
        return;
    }
    gs::ShowPlaces(_conRegisteds, _registeds);
    const auto size = static_cast<int32_t>(_registeds.size());
    // With four a level, 5 picks give k = 1 but are not complete: preview and costs stand at one
    // level, while the arrow and the text wait for a full group.
    const int32_t k = size / g;
    const bool complete = size > 0 && size % g == 0;
    gs::SetActive(_gbjArrow_1, !complete);
    gs::SetActive(_gbjArrow_2, complete);
    ShowDesc(complete ? k : 0);
    ShowPreview(k);
    Refresh_MaterialAsset();
}

void UIPanel_Weapon_Reinforce::OnBtnReinforce() {
    gs::Click();
    if (!_weapon || _isRequest) return;
    if (!gs::PicksUsable(IsGrouped() ? _registeds.size() : GetSelectedWeapons().size(), _member.g)) {
        gs::Toast(_member.textPicks);
        return;
    }
    // The costs are worked out again and compared with what GameData holds now; stone is tested
    // before obsidian, so a lack of both reports the stone.
    int64_t stone = 0, obsidian = 0;
    Needs(Levels(), stone, obsidian);
    if (HeldStone() < stone) {
        gs::Toast(_member.textStoneShort);
        return;
    }
    if (GameData::Instance().GetObsidian() < obsidian) {
        gs::Toast(kTextObsidianShort);
        return;
    }
    // The question can outlive the panel, so the callbacks hold a Ref and test it rather than use
    // this.
    gs::Ask(kTextAsk, [self = engine::Ref<UIPanel_Weapon_Reinforce>(this)] {
        UIPanel_Weapon_Reinforce* panel = self.Get();
        // Tested again, because the weapon or the request state may have changed while the
        // question was open.
        if (!panel || !panel->_weapon || panel->_isRequest) return;
        // Set before sending, so that a reply arriving within the call is not overwritten by it.
        panel->_isRequest = true;
        // A copy of the picks: the reply takes out exactly what was sent.
        const auto materials = panel->IsGrouped() ? panel->_registeds : panel->GetSelectedWeapons();
        WeaponManager::DoReinforce(panel->_weapon, materials, [self](bool ok) {
            if (UIPanel_Weapon_Reinforce* p = self.Get()) p->OnReply(ok);
        });
    });
}

// The request flag is cleared on failure too, so the player can try again with the picks as they
// stand.
void UIPanel_Weapon_Reinforce::OnReply(bool ok) {
    _isRequest = false;
    if (!ok) return;
    gs::ShowResult(EUIPanelType::WeaponReinforce_Result, _weapon,
                   [self = engine::Ref<UIPanel_Weapon_Reinforce>(this), weapon = _weapon] {
                       UIPanel_Weapon_Reinforce* panel = self.Get();
                       if (!panel) return;
                       // With closeAt 10, a weapon that has reached 10 closes the screen, while
                       // one at 9 starts another round through Init.
                       if (weapon->GetReinforce() >= panel->_member.closeAt)
                           panel->Hide();
                       else
                           panel->Init(weapon);
                   });
}

void UIPanel_Weapon_Reinforce::OnBtnAddWeaponStone() {
    gs::Click();
    gs::Tell(kTextAddWeaponStone);
}

void UIPanel_Weapon_Reinforce::OnBtnCancel(bool isSound) {
    if (isSound) gs::Click();
    Hide();
}

// Listens only once the base has really shown the panel; Hide likewise stops listening only when
// the base has hidden it.
bool UIPanel_Weapon_Reinforce::Show() {
    if (!UIPanel_Base::Show()) return false;
    if (_member.hearsMerge) ObserverSystem::Handler::RegListner(this, EType::OnWeaponMerge);
    ObserverSystem::Handler::RegListner(this, EType::OnRebirth);
    return true;
}

bool UIPanel_Weapon_Reinforce::Hide(bool immediately) {
    if (!UIPanel_Base::Hide(immediately)) return false;
    ObserverSystem::Handler::RemoveListner(this);
    return true;
}

bool UIPanel_Weapon_Reinforce::HideByBackButton() {
    Hide();
    return true;
}

// A rebirth refills the whole list. A merge adds a single row instead, because a refill would drop
// the grouped picks already made.
void UIPanel_Weapon_Reinforce::OnEvent(const Msg::Base& msg) {
    if (dynamic_cast<const Msg::OnRebirth*>(&msg)) {
        Refresh();
    } else if (const auto* m = dynamic_cast<const Msg::OnWeaponMerge*>(&msg)) {
        // The member's own material test: a fresh merge result stands at reinforce 0.
        auto made = std::dynamic_pointer_cast<WeaponInfo_Ego>(m->_result);
        // Null when the merge result is not an ego weapon; a result the list would not offer is
        // passed over as well.
        if (!made || !Offers(*made)) return;
        gs::AddRow(_materials, _rtMaterialWeapons.Get(), made,
                   [this](UICom_Weapon_Reinforce_Material* row) { OnSelectMaterial(row); });
        gs::SetActive(_weaponMaterialEmptyMsg, false);
    }
}
