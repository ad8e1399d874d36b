/*
 * Builds and runs the damage board of a match. Awake looks up the built objects by name and
 * creates the rows, Init writes the team power and calls Refresh, and Refresh hands the equipped
 * weapons to the rows. From then on Update runs Step each frame while the panel is shown, and Step
 * redraws and re-ranks the rows once the match's total damage has changed. Step sorts _slots in
 * place, so a row's index says nothing about its equip slot. The exit button asks for confirmation
 * and then only broadcasts the wish to leave.
 */
#include "pvp/UIPanel_PVP_Game_Play.h"

#include "core/Handler.h"
#include "core/Msg.h"
#include "core/ScriptExtensions.h"
#include "core/TimeScaler.h"
#include "engine/base/Algo.h"
#include "engine/resources/Template.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "pvp/LeagueScreenParts.h"
#include "pvp/PVPData.h"
#include "pvp/UICom_PVP_Game_Play_Item.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponManager.h"

namespace tp = template_parts;
using engine::SceneObject;
using league_ui::SetActive;
using league_ui::SetText;

namespace {

void Board(SceneObject& root) {
    tp::Label(&root, "TextTeamAttPower", {500, 40}, {0, 120}, 24);
    // Six rows of 96 and five gaps of 4 make a height of 596.
    auto* slots = tp::Rect(&root, "Slots", {680, 6 * 96 + 5 * 4}, {0, -200});
    // With the pivot on the top edge, the 90 below places that edge, and the block reaches down to
    // 90 - 596 = -506.
    slots->SetPivot({0.5f, 1});
    slots->SetAnchoredPosition({0, 90});
    auto* layout = slots->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(4);
    layout->SetChildControlHeight(false);
    layout->SetChildControlWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    auto* menus = tp::Rect(&root, "Menus", {160, 60}, {270, 420});
    tp::SetButtonText(tp::TextButton(menus->gameObject(), "BtnExit", {0, 0}, {160, 60}), captions::kGiveUp);
    // Added after the children, because Awake finds them by name and path.
    root.AddComponent<UIPanel_PVP_Game_Play>();
}

// The initialiser runs at static initialisation, which is what makes the panel type's template
// path lead to Board.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::PVP_Game_Play), Board);

}  // namespace

void UIPanel_PVP_Game_Play::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::PVP_Game_Play;
    _isFade = false;
    _gameData = &GameData::Instance();
    _weaponData = &_gameData->pWeaponData();
    _pvpData = &_gameData->pPVPData();
    SceneObject* root = gameObject();
    _textTeamAttPower = tp::FindComponent<engine::Text>(root, "TextTeamAttPower");
    _rtSlots = engine::RectTransform::Of(root->Find("Slots"));
    _gbjMenus = root->Find("Menus");
    tp::BindClick(root->Find("Menus/BtnExit"), [this] { OnBtnExit(); });
    // The number of rows is fixed here, as Refresh adds none. A row that cannot be made is
    // skipped, so _slots may be shorter than the equip list.
    for (size_t i = 0; i < _weaponData->pEquips().size(); ++i) {
        SceneObject* made =
            engine::resources::Instantiate(UICom_PVP_Game_Play_Item::kTemplatePath, _rtSlots->gameObject());
        auto* row = made ? made->GetComponent<UICom_PVP_Game_Play_Item>() : nullptr;
        if (!row) continue;
        made->SetActive(true);
        ScriptExtensions::ResetTransformUnder(made, _rtSlots->gameObject());
        _slots.emplace_back(row);
    }
}

bool UIPanel_PVP_Game_Play::Show() {
    return UIPanel_Base::Show();
}

void UIPanel_PVP_Game_Play::Init(EPVPType) {
    std::string line = TableManager::GetString(kTextTeamPower);
    line += "   ";
    line += league_ui::Short(WeaponManager::GetTeamAttPower());
    SetText(_textTeamAttPower, line);
    SetActive(_gbjMenus, true);
    Refresh();
}

// Hides all rows, then deals the weapons out in equip order. An empty equip uses up no row:
// weapon, nothing, weapon fills two rows. Weapons left over when the rows run out are not shown.
void UIPanel_PVP_Game_Play::Refresh() {
    for (auto& ref : _slots)
        if (auto* row = ref.Get()) row->gameObject()->SetActive(false);
    size_t next = 0;
    for (const EquipInfo& equip : _weaponData->pEquips()) {
        const auto& weapon = equip.pWeapon();
        if (!weapon) continue;
        // Skip rows whose object is gone; each weapon takes the next live row.
        while (next < _slots.size() && !_slots[next].Get()) ++next;
        if (next >= _slots.size()) break;
        UICom_PVP_Game_Play_Item* row = _slots[next++].Get();
        row->gameObject()->SetActive(true);
        // _slots may still be in the damage order of an earlier match. Moving each used row to the
        // end makes the sibling order follow the equips again.
        row->gameObject()->SetAsLastSibling();
        row->Init(weapon);
    }
    // Step compares against this, so the first total other than 0 counts as a change.
    _playDamage = 0;
}

void UIPanel_PVP_Game_Play::Update() {
    if (IsShow()) Step();
}

// The total doubles as the change marker: while it stays the same, nothing is redrawn or sorted.
void UIPanel_PVP_Game_Play::Step() {
    if (!_pvpData->pIsGaming()) return;
    const int64_t total = _pvpData->pPlayDamage();
    if (total == _playDamage) return;
    _playDamage = total;
    for (auto& ref : _slots) {
        UICom_PVP_Game_Play_Item* row = ref.Get();
        if (!row || !row->gameObject()->activeSelf()) continue;
        // A row without a weapon asks for the damage of index 0.
        const auto& weapon = row->pWeapon();
        row->SetDamage(_pvpData->GetWeaponDamage(weapon ? weapon->pEquipIndex() : 0), total);
    }
    auto active = [](const engine::Ref<UICom_PVP_Game_Play_Item>& ref) {
        const auto* row = ref.Get();
        return row && row->gameObject()->activeSelf();
    };
    // Rows in use come first, the most damage leading: 50, hidden, 80 becomes 80, 50, hidden. Two
    // unused rows count as equal, which keeps the ordering consistent and means the last line only
    // dereferences live rows.
    engine::algo::Sort(_slots, [&active](const auto& a, const auto& b) {
        const bool aa = active(a), ba = active(b);
        if (aa != ba) return aa;
        if (!aa) return false;
        return a.Get()->pDamage() > b.Get()->pDamage();
    });
    // Ranks start at 0 and have no gaps, since unused rows are passed over.
    int32_t rank = 0;
    for (auto& ref : _slots)
        if (active(ref)) ref.Get()->SetRank(rank++);
}

void UIPanel_PVP_Game_Play::OnBtnExit() {
    league_ui::Sound();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The answer comes later, when the panel may be gone, so the callback holds a Ref and checks
    // it before touching the menu. The broadcast goes out either way.
    engine::Ref<UIPanel_PVP_Game_Play> self(this);
    ui->ShowMessageBox(TableManager::GetString(kTextGiveUp), EMessageBoxType::ConfirmCancel, [self](bool ok) {
        // The box resumes the owner the mine's exit question pauses, as every such box does.
        if (TimeScaler* scaler = TimeScaler::Instance())
            scaler->Resume(TimeScaler::EPauseOwnerType::MineExit);
        // Placed after the resume, so that cancelling also lifts the pause.
        if (!ok) return;
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnPVPExit());
        if (UIPanel_PVP_Game_Play* panel = self.Get()) SetActive(panel->_gbjMenus, false);
    });
}
