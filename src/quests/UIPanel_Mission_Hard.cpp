/*
 * Shows the hard missions as a list of reusable rows and acts on their two buttons. Opening the
 * window sorts the shared mission list in place, and the refresh then fills the rows in that
 * stored order. A row passes its presses back to the window, which either requests the reward
 * through WebClient and shows the reward popup, or closes other screens and opens the one that
 * suits the mission's kind. Replies arrive later, so they look the window up again before touching
 * it. While open, the window listens for the graduation message and closes on it.
 */
#include "quests/UIPanel_Mission_Hard.h"

#include <string>

#include "battle/UIPanel_HUD.h"
#include "core/BigIntegerUtils.h"
#include "core/Msg.h"
#include "core/ResourceManageHelper.h"
#include "core/SoundManager.h"
#include "engine/base/Algo.h"
#include "engine/base/Log.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "progression/UIPanel_Laboratory.h"
#include "quests/UIPanel_Mission_Reward.h"
#include "relics/screens/UIPanel_Relic.h"
#include "shop/UIPanel_Shop.h"
#include "stage/UIPanel_WorldMap.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_Option_Coupon.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MenuController.h"
#include "ui/UIPanel_Option.h"

using engine::SceneObject;
using EQuestType = Table_Enums::EQuestType;
using EItemType = Table_Enums::EItemType;

namespace tp = template_parts;

namespace {

constexpr int32_t kTextNotYet = 99103600;
constexpr int32_t kTextRebirthFirst = 99103599;

// A ref that gives no object is skipped, so callers need no check of their own.
void SetActive(const engine::Ref<SceneObject>& o, bool on) {
    if (auto* p = o.Get()) p->SetActive(on);
}
using mission_ui::PlayClick;

}  // namespace

// --- row

void UICom_Mission_Hard_Item::Refresh() {
    // A row without a mission or table entry keeps whatever it showed before.
    if (!_item || !_item->_tableInfo) return;
    const auto& row = *_item->_tableInfo;
    // The reward kind is carried over by its number, so the column's numbering and EItemType have
    // to agree.
    const auto type = static_cast<EItemType>(static_cast<int32_t>(row._reward_type));
    if (auto* t = _parts._textTitle.Get()) t->SetText(TableManager::GetString(row._place_name, row._key));
    if (auto* t = _parts._textDesc.Get()) t->SetText(TableManager::GetString(row._ex));
    mission_ui::SetRewardIcon(_parts._imgRewardIcon.Get(), type);
    if (auto* t = _parts._textRewardCount.Get())
        t->SetText(BigIntegerUtils::ConvertToUserAssetString(row._reward_count));
    mission_ui::ShowRowProgress(_parts._textProgress.Get(), _parts._sliderProgress.Get(), _item->_progress,
                                row._condition);
    // Reaching the condition exactly counts as complete: with a condition of 10, progress 10
    // passes and 9 does not.
    _parts.ShowButtons(_item->_isTakeReward, _item->_progress >= row._condition);
}

// The box describes the full reward from the table row, whatever the progress. The click sound
// comes before the check, so it plays even for a row with no mission.
void UICom_Mission_Hard_Item::OnBtnShowTip() {
    PlayClick();
    if (!_item || !_item->_tableInfo) return;
    if (UIManager* ui = UIManager::Instance())
        ui->ShowItemInformBox(InGameUtil::ItemInformStr(
            static_cast<EItemType>(static_cast<int32_t>(_item->_tableInfo->_reward_type)),
            _item->_tableInfo->_reward_count));
}

// --- the window

namespace {

// The shared list parts come from the base builder; this window adds only its own component on
// top.
void Template(SceneObject& root) {
    UIPanel_Mission_ListBase::BuildTemplate(root, {640, 920}, {0, 20});
    root.AddComponent<UIPanel_Mission_Hard>();
}

// The constant exists for its initializer, which ties the builder above to the panel type's
// template path.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Mission_Hard), Template);

}  // namespace

// Compares taken state first, then completion, then the table order. An untaken complete mission
// of order 9 comes before an untaken incomplete one of order 1, and both come before a taken one
// of order 0. Equal missions give false both ways, which a sort comparison must keep to.
bool UIPanel_Mission_Hard::SortsBefore(const MissionData::HardItem& l, const MissionData::HardItem& r) {
    if (l._isTakeReward != r._isTakeReward) return !l._isTakeReward;
    const bool lc = l.pIsComplete(), rc = r.pIsComplete();
    if (lc && !rc) return true;
    if (!lc && rc) return false;
    return l._tableInfo->_order < r._tableInfo->_order;
}

void UIPanel_Mission_Hard::Awake() {
    AwakeAs(EUIPanelType::Mission_Hard, EUIPanelType::Mission_Hard_Graduation);
}

// The steps depend on each other: progress is set before the sort because the sort looks at
// completion, and the sort runs before Refresh because Refresh walks the list as stored. If the
// base refuses to show, nothing is registered or changed.
bool UIPanel_Mission_Hard::Show() {
    if (!UIPanel_Base::Show()) return false;
    ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnTakeMissionHardGraduation);
    // Runs once in the life of this window object; later openings skip it.
    if (!_isSetedAutoProgresses) {
        _missionData->AutoSetHardMissionProgresses();
        _isSetedAutoProgresses = true;
    }
    // In place, for every reader of the list; readers find missions by key or kind.
    engine::algo::Sort(_missionData->pHardItems(),
                       [](const MissionData::HardItemPtr& l, const MissionData::HardItemPtr& r) {
                           return SortsBefore(*l, *r);
                       });
    // Refresh does not sort, so a mission whose reward was just taken keeps its place until the
    // window is next opened.
    Refresh();
    // Puts the list back to its top while keeping its horizontal position.
    if (auto* c = _itemContainer.Get()) c->SetAnchoredPosition({c->anchoredPosition().x, 0});
    return true;
}

// Undoes the registration made in Show. OnEvent closes the window through here too, so the
// listener can be removed while a message is still being delivered.
bool UIPanel_Mission_Hard::Hide(bool immediately) {
    ObserverSystem::Handler::RemoveListner(this);
    return UIPanel_Base::Hide(immediately);
}

// Rebuilds the visible rows from the mission list without changing its order. It runs at opening,
// after a successful take and again when the reward popup closes.
void UIPanel_Mission_Hard::Refresh() {
    auto onShortcut = [this](UICom_Mission_Hard_Item* row) { OnBtnShortcut(row); };
    auto onTake = [this](UICom_Mission_Hard_Item* row) { OnBtnTakeReward(row); };
    mission_ui::HideRows(_items);
    // Counts only missions that have a table row. It serves as the row index as well, so a skipped
    // mission leaves no gap, and the content is sized from the same number.
    int32_t shown = 0;
    for (const auto& item : _missionData->pHardItems())
        if (item && item->_tableInfo)
            mission_ui::TakeRow(_items, _itemContainer->gameObject(), false, shown++)
                ->Init(item, onShortcut, onTake);
    mission_ui::SizeList(_itemContainer.Get(), shown);
    SetActive(_gbjGraduationCursor, _missionData->GetIsAllClear_Hard());
}

// Sends the take request and leaves the row as it is until the reply. On failure nothing in the
// window changes.
void UIPanel_Mission_Hard::OnBtnTakeReward(UICom_Mission_Hard_Item* row) {
    WebClient* web = WebClient::Instance();
    if (!row || !row->pItem() || !web) return;
    engine::Ref<UIPanel_Mission_Hard> self(this);
    // The mission is held by itself, not through the row, because a refresh before the reply may
    // give the row another mission.
    auto item = row->pItem();
    // If the window no longer exists when the reply comes, the sound and the popup are dropped
    // with it.
    web->MissionHardTakeReward(item, [self, item](bool ok) {
        auto* window = self.Get();
        if (!ok || !window) return;
        SoundManager::Instance()->PlaySFX(SoundManager::ESFX::Mission_TakeReward);
        window->Refresh();
        UIManager* ui = UIManager::Instance();
        // Without the popup the take still stands: the list was already refreshed above.
        if (auto* popup =
                ui ? dynamic_cast<UIPanel_Mission_Reward*>(ui->ShowPanel(EUIPanelType::Mission_Reward))
                   : nullptr)
            popup->Init(*item->_tableInfo, [self] {
                // Runs when the popup is closed, by which time the window may be gone, hence the
                // second lookup.
                if (auto* w = self.Get()) w->Refresh();
            });
    });
}

namespace {

// Switches screens through the menu controller, as its own buttons would, and does nothing when
// that panel can't be had.
void Menu(UIManager* ui, EUIPanelType panel) {
    if (auto* menu = dynamic_cast<UIPanel_MenuController*>(ui->GetPanel(EUIPanelType::MenuController)))
        menu->OnBtn(panel, false);
}

// Opens the map first and then returns it, so callers can press one of its buttons. The result may
// be null and has to be checked.
UIPanel_WorldMap* WorldMap(UIManager* ui) {
    Menu(ui, EUIPanelType::WorldMap);
    return dynamic_cast<UIPanel_WorldMap*>(ui->GetPanel(EUIPanelType::WorldMap));
}

}  // namespace

// Sends the player to the screen for the mission's kind. The order is fixed: the rebirth check,
// closing other panels, showing the menu controller, opening the target, and last hiding this
// window.
void UIPanel_Mission_Hard::OnBtnShortcut(UICom_Mission_Hard_Item* row) {
    UIManager* ui = UIManager::Instance();
    if (!row || !row->pItem() || !ui) return;
    const EQuestType type = row->pItem()->_tableInfo->_type;
    // A HUD that is not up shows no rebirth button either.
    auto* hud = dynamic_cast<UIPanel_HUD*>(ui->FindPanel(EUIPanelType::HUD));
    // Checked before any panel is hidden, so a refusal leaves the player where they were, with
    // this window still open.
    if (type == EQuestType::Rebirth_Count && !(hud && hud->IsShow() && hud->GetActiveRebirthBtn())) {
        ui->ShowSimpleErrorMsg(
            TableManager::GetString(kTextNotYet) + "(" + TableManager::GetString(kTextRebirthFirst) + ")",
            UIPanel_SimpleMsg::ShowPosition::Bottom, {1, 1, 1, 1});
        return;
    }
    // Clears screens that could cover or compete with the target. The menu controller is hidden
    // along with them and shown again right after, since most cases below go through it.
    for (EUIPanelType p : {EUIPanelType::Weapon,
                           EUIPanelType::Laboratory,
                           EUIPanelType::Relic,
                           EUIPanelType::WorldMap,
                           EUIPanelType::Collection,
                           EUIPanelType::AllAsset,
                           EUIPanelType::WeaponDetail,
                           EUIPanelType::WeaponReinforce,
                           EUIPanelType::WeaponReinforce_Super,
                           EUIPanelType::WeaponReinforce_Awaken,
                           EUIPanelType::WeaponReinforce_Awaken_Super,
                           EUIPanelType::WeaponSkillReinforce,
                           EUIPanelType::WeaponSkillReinforce_Super,
                           EUIPanelType::Relic_Detail,
                           EUIPanelType::Relic_Detail_Compare,
                           EUIPanelType::Relic_Reinforce,
                           EUIPanelType::Relic_Option,
                           EUIPanelType::Relic_Unity,
                           EUIPanelType::Package_Collection,
                           EUIPanelType::Event,
                           EUIPanelType::Exhibition,
                           EUIPanelType::Mine,
                           EUIPanelType::MenuController})
        ui->HidePanel(p);
    ui->ShowPanel(EUIPanelType::MenuController);
    switch (type) {
        case EQuestType::Weapon_Up:
        case EQuestType::GLv_Up:
        case EQuestType::SLv_Up:
        case EQuestType::Weapon_SkUp:
            Menu(ui, EUIPanelType::Weapon);
            break;
        case EQuestType::Weapon_Coll:
            if (auto* map = WorldMap(ui)) map->OnBtnExhibitions(false);
            break;
        case EQuestType::Maze_Clear:
            if (auto* map = WorldMap(ui)) map->OnBtnMaze();
            break;
        case EQuestType::Mine_Clear:
        case EQuestType::Mine_Record:
            if (auto* map = WorldMap(ui)) map->OnBtnMine(false);
            break;
        case EQuestType::Pvp_Play:
            if (auto* map = WorldMap(ui)) map->OnBtnPVP(false);
            break;
        // Only reached when the check above found the HUD shown with its rebirth button active.
        case EQuestType::Rebirth_Count:
            if (hud) hud->OnBtnRebirth(false);
            break;
        case EQuestType::Relic_BestUpValue:
        case EQuestType::Relic_Change:
            Menu(ui, EUIPanelType::Relic);
            break;
        case EQuestType::Researchable_Reset:
            Menu(ui, EUIPanelType::Laboratory);
            if (auto* lab = dynamic_cast<UIPanel_Laboratory*>(ui->GetPanel(EUIPanelType::Laboratory)))
                lab->OnBtnShop(false);
            break;
        case EQuestType::MazeShop_Reset:
            Menu(ui, EUIPanelType::WorldMap);
            ui->ShowPanel(EUIPanelType::Maze_Shop);
            break;
        case EQuestType::Relic_Dismantle:
            Menu(ui, EUIPanelType::Relic);
            if (auto* relics = dynamic_cast<UIPanel_Relic*>(ui->GetPanel(EUIPanelType::Relic)))
                relics->OnBtnStorage(false);
            break;
        case EQuestType::Relic_Restore:
            Menu(ui, EUIPanelType::Relic);
            if (auto* relics = dynamic_cast<UIPanel_Relic*>(ui->GetPanel(EUIPanelType::Relic)))
                relics->OnBtnBroken();
            break;
        case EQuestType::Lab_ProduceMax_lv:
            Menu(ui, EUIPanelType::Laboratory);
            break;
        case EQuestType::Infinite_Record:
            if (auto* map = WorldMap(ui)) map->OnBtnInfinity(false);
            break;
        case EQuestType::Maze_Boss:
            if (auto* map = WorldMap(ui)) map->OnBtnMaze(false);
            break;
        // The coupon box belongs to the option panel, so that panel is shown first and the box
        // opened inside it.
        case EQuestType::Coupon_Use:
            if (auto* option = dynamic_cast<UIPanel_Option*>(ui->ShowPanel(EUIPanelType::Option)))
                if (auto* coupon = option->_popupCoupon.Get()) coupon->Show();
            break;
        case EQuestType::Relic_Gacha:
            Menu(ui, EUIPanelType::Shop);
            // Asked for only after the menu has switched to the shop; null means it did not come
            // up, and the tab is left alone.
            if (UIPanel_Shop* shop = UIPanel_Shop::Shown())
                shop->OnTabBtnExchange(false, UICom_Shop_Exchange::ETabBtnType::Relic);
            break;
        // A kind with no case still ends with the other panels closed, the menu controller shown
        // and this window hidden.
        default:
            break;
    }
    Hide(false);
}

// Other messages are ignored; the graduation one closes the window.
void UIPanel_Mission_Hard::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (dynamic_cast<const ObserverSystem::Msg::OnTakeMissionHardGraduation*>(&msg)) Hide(false);
}
