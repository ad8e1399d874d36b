/*
 * Runs the bottom bar from one table of six entries. The template builds each entry's objects,
 * Awake finds them again by the same names and binds their clicks, and Show picks the button, the
 * lock or the reward for each entry. A press on one of the five menu entries hides the open
 * screens, shows the wanted one or the main screen, and then sets the markers from what the panels
 * report. Unlocks, stage starts and menu triggers arrive as events between Show and Hide, and the
 * badges are polled by a routine over the same span. Awake has to run before Show, which reads the
 * data pointers it stores.
 */
#include "ui/UIPanel_MenuController.h"

#include <array>
#include <string>

#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "guild/GuildData.h"
#include "guild/GuildManager.h"
#include "modes/mine/MineData.h"
#include "net/WebClient.h"
#include "progression/ExhibitionData.h"
#include "state/ChannelData.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "tables/DBGlobalValues.h"
#include "tables/TableManager.h"
#include "tables/Table_Enums.h"
#include "tables/_101_global_value.h"
#include "tables/_115_worldmap_stage_reward.h"
#include "tables/_135_contents_lock.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/screens/UIPanel_Weapon.h"

using engine::SceneObject;
using engine::Vec2;
using ObserverSystem::EType;
using ELockType = ContentsLockData::ELockType;
using M = UIPanel_MenuController;

namespace tp = template_parts;

// The position in this table is also the index into kNames, kLockNames and EntryX, so a reordering
// has to touch all of them. The guild stays last, because loops up to kMenuCount leave it out.
// Pointers to members let this one static table serve any instance of the panel.
const M::Entry M::kEntries[6] = {
    {EUIPanelType::Weapon, ELockType::_menu_weapon, &M::_gbjBtn_Weapon, &M::_gbjBtnSelected_Weapon,
     &M::_gbjLock_Weapon, &M::_gbjLockReward_Weapon},
    {EUIPanelType::Laboratory, ELockType::_menu_lab, &M::_gbjBtn_Laboratory, &M::_gbjBtnSelected_Laboratory,
     &M::_gbjLock_Lab, &M::_gbjLockReward_Lab},
    {EUIPanelType::Relic, ELockType::_menu_relic, &M::_gbjBtn_Relic, &M::_gbjBtnSelected_Relic,
     &M::_gbjLock_Relic, &M::_gbjLockReward_Relic},
    {EUIPanelType::WorldMap, ELockType::_menu_worldMap, &M::_gbjBtn_WorldMap, &M::_gbjBtnSelected_WorldMap,
     &M::_gbjLock_WorldMap, &M::_gbjLockReward_WorldMap},
    {EUIPanelType::Shop, ELockType::_menu_shop, &M::_gbjBtn_Shop, &M::_gbjBtnSelected_Shop, &M::_gbjLock_Shop,
     &M::_gbjLockReward_Shop},
    {EUIPanelType::Guild_Main, ELockType::_menu_guild, &M::_gbjBtn_Guild, nullptr, &M::_gbjLock_Guild,
     &M::_gbjLockReward_Guild},
};

namespace {

// OnSelected follows the selected pointer of these entries without a null test, so each entry
// below this index needs one.
constexpr size_t kMenuCount = 5;  // the entries before the guild
// What HideAllMenu closes: the five bar screens and further screens that have no entry of their
// own. The guild panels, Main and Formation are absent, which lets OnBtn_Guild call HideAllMenu
// after it has shown them.
constexpr std::array kMenuPanels = {
    EUIPanelType::Weapon,     EUIPanelType::Laboratory, EUIPanelType::Relic,     EUIPanelType::WorldMap,
    EUIPanelType::Shop,       EUIPanelType::Mine,       EUIPanelType::Maze_List, EUIPanelType::Maze_Shop,
    EUIPanelType::Exhibition, EUIPanelType::Collection, EUIPanelType::PVP_Enter, EUIPanelType::AllAsset};

// The entries' names in the template, in the order of kEntries.
constexpr const char* kNames[6] = {"Weapon", "Laboratory", "Relic", "WorldMap", "Shop", "Guild"};
// Differs from kNames in the second name alone, Lab instead of Laboratory. Template and Awake both
// build object names from it, and a name changed in one place only would leave the Ref empty.
constexpr const char* kLockNames[6] = {"Weapon", "Lab", "Relic", "WorldMap", "Shop", "Guild"};

constexpr float kBarY = -580;
constexpr Vec2 kEntrySize = {110, 100};

// Centres are 120 apart, from -300 for index 0 to 300 for index 5. With entries 110 wide this
// leaves gaps of 10, and the outer edges at -355 and 355 fit the bar's width of 720.
float EntryX(size_t i) {
    return -300.0f + 120.0f * static_cast<float>(i);
}

SceneObject* Button(SceneObject* parent, const std::string& name, engine::Color color, Vec2 size, Vec2 pos) {
    return tp::AddButton(tp::Picture(parent, name, color, size, pos))->gameObject();
}

// A picture that takes no touches.
void Mark(SceneObject* parent, const std::string& name, engine::Color color, Vec2 size, Vec2 pos) {
    tp::Picture(parent, name, color, size, pos)->SetRaycastTarget(false);
}

// Builds the whole panel in code. The object names chosen here are the contract with Awake, which
// looks each of them up under the root.
void Template(SceneObject& root) {
    auto* bar = tp::Picture(&root, "Bar", {0.1f, 0.1f, 0.12f, 1}, {720, 120}, {0, kBarY});
    bar->SetRaycastTarget(false);
    for (size_t i = 0; i < 6; ++i) {
        const Vec2 at = {EntryX(i), kBarY};
        const std::string icon = std::string("Menu_Icon_") + kNames[i];
        tp::AddButton(
            tp::Picture(&root, std::string("Btn_") + kNames[i], {"Atlas/UI", icon}, kEntrySize, at));
        // No marker for the guild, in line with the nullptr in its table entry.
        if (i < kMenuCount)
            Mark(&root, std::string("Selected_") + kNames[i], {1, 0.8f, 0.2f, 0.5f}, kEntrySize, at);
        // Locked: the entry's own icon, dimmed, under the lock.
        auto* lock =
            Button(&root, std::string("Lock_") + kLockNames[i], {0.3f, 0.3f, 0.3f, 1}, kEntrySize, at);
        auto* dimmed = tp::Picture(lock, "Icon", {"Atlas/UI", icon}, {70, 64});
        dimmed->SetColor({0.55f, 0.55f, 0.55f, 1});
        dimmed->SetRaycastTarget(false);
        tp::Picture(lock, "Lock", {"Atlas/UI", "Menu_Icon_Lock"}, {36, 36}, {30, -26})
            ->SetRaycastTarget(false);
        Button(&root, std::string("LockReward_") + kLockNames[i], {0.9f, 0.7f, 0.2f, 1}, kEntrySize, at);
    }
    // The numbers are indices into kEntries. Index 3 has its centre at 60, so its badge sits at x
    // 100 and y -540, by the entry's upper right corner.
    for (auto [name, entry] :
         {std::pair{"WorldMapNew", 3}, std::pair{"ShopNew", 4}, std::pair{"GuildNew", 5}})
        Mark(&root, name, {1, 0.2f, 0.2f, 1}, {24, 24},
             {EntryX(static_cast<size_t>(entry)) + 40, kBarY + 40});
    // All three share one spot and one handler; they differ in the screens they are switched on
    // for.
    for (const char* name : {"BtnClose_1", "BtnClose_2", "BtnClose_3"})
        Button(&root, name, {0.9f, 0.3f, 0.3f, 1}, {90, 90}, {300, 560});
    // Added last, when the objects that Awake looks up are already under the root.
    root.AddComponent<UIPanel_MenuController>();
}

// The initialiser does the work: it registers the builder under the panel's template path during
// static initialisation.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::MenuController), Template);

// An empty Ref is skipped, so callers need not test whether an object was found.
void SetActive(const engine::Ref<SceneObject>& o, bool active) {
    if (auto* p = o.Get()) p->SetActive(active);
}

void PlayButtonSound() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
}

// Read from the table at each call. SetGuildBtn and the locked toast both use it, so the level
// shown is the level tested.
int64_t GuildLevel() {
    return _101_global_value::Value1(UIPanel_MenuController::kGuildLevelKey);
}

// A panel counts as shown from its show until its hide, not while it fades out.
bool IsShown(UIManager& ui, EUIPanelType type) {
    // A panel that was never made gives null here and counts as not shown.
    const UIPanel_Base* panel = ui.FindPanel(type);
    return panel && panel->IsShow();
}

}  // namespace

// Null for a key that has no entry on the bar; callers test for it and then change nothing.
const M::Entry* M::EntryOf(ELockType key) {
    for (const Entry& e : kEntries)
        if (e.key == key) return &e;
    return nullptr;
}

void UIPanel_MenuController::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::MenuController;
    _isFade = false;
    // Borrowed pointers, not owned. Show and SetGuildBtn use theirs without a null test.
    GameData& game = GameData::Instance();
    _gameData = &game;
    _guildData = &game.pGuildData();
    _mineData = &game.pMineData();
    _exhibitionData = &game.pExhibitionData();
    _contentsLockData = &game.pContentsLockData();

    SceneObject* root = gameObject();
    for (size_t i = 0; i < 6; ++i) {
        const Entry& e = kEntries[i];
        // The dot binds tighter than the member-pointer operator, so this reads the pointer from
        // the entry first and then applies it to this panel.
        this->*e.button = root->Find(std::string("Btn_") + kNames[i]);
        // Applying a null member pointer is undefined behaviour, hence the test for the guild's
        // entry.
        if (e.selected) this->*e.selected = root->Find(std::string("Selected_") + kNames[i]);
        this->*e.lock = root->Find(std::string("Lock_") + kLockNames[i]);
        this->*e.reward = root->Find(std::string("LockReward_") + kLockNames[i]);
        // Copied into locals so the click handlers capture plain values instead of the loop's
        // reference.
        const EUIPanelType screen = e.screen;
        const ELockType key = e.key;
        // The guild has its own handler because it checks a server switch and opens through
        // GuildManager.
        if (i < kMenuCount)
            tp::BindClick((this->*e.button).Get(), [this, screen] { OnBtn(screen, true); });
        else
            tp::BindClick((this->*e.button).Get(), [this] { OnBtn_Guild(); });
        tp::BindClick((this->*e.lock).Get(), [this, screen] { OnBtnLock(screen); });
        tp::BindClick((this->*e.reward).Get(), [this, key] { OnBtnLockReward(key); });
    }
    _gbjWorldMapNew = root->Find("WorldMapNew");
    _gbjShopNew = root->Find("ShopNew");
    _gbjGuildNew = root->Find("GuildNew");
    _btnClose_1 = root->Find("BtnClose_1");
    _btnClose_2 = root->Find("BtnClose_2");
    _btnClose_3 = root->Find("BtnClose_3");
    for (auto* close : {_btnClose_1.Get(), _btnClose_2.Get(), _btnClose_3.Get()})
        tp::BindClick(close, [this] { OnBtnClose(true); });
}

// Covers a panel destroyed without a Hide before it: the handler was given this object's address.
void UIPanel_MenuController::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
}

bool UIPanel_MenuController::Show() {
    if (!UIPanel_Base::Show()) return false;
    // Registered while shown only; Hide removes the listener again. What changes in between is
    // picked up by the full refresh below at the next Show.
    ObserverSystem::Handler::RegListner(this, EType::OnUnlockContents);
    ObserverSystem::Handler::RegListner(this, EType::OnBottomMenuTrigger);
    ObserverSystem::Handler::RegListner(this, EType::OnStartStage);
    HideCloseButtons();
    // Has to come before the close buttons are chosen, since that choice reads the markers set
    // here.
    OnSelected();
    // One of three objects is on for each entry. Locked shows the lock, whatever taken says;
    // unlocked but not taken shows the reward; unlocked and taken shows the button.
    for (size_t i = 0; i < kMenuCount; ++i) {
        const Entry& e = kEntries[i];
        const bool locked = _contentsLockData->IsLock(e.key);
        const bool taken = _contentsLockData->IsTaken(e.key);
        SetActive(this->*e.button, taken && !locked);
        SetActive(this->*e.lock, locked);
        SetActive(this->*e.reward, !locked && !taken);
    }
    // Restores the close button when the bar is shown while a menu screen is already open.
    auto markerOn = [](const engine::Ref<SceneObject>& o) { return o && o->activeSelf(); };
    if (markerOn(_gbjBtnSelected_Weapon) || markerOn(_gbjBtnSelected_Laboratory) ||
        markerOn(_gbjBtnSelected_Relic))
        SetActive(_btnClose_1, true);
    if (markerOn(_gbjBtnSelected_WorldMap)) SetActive(_btnClose_2, true);
    if (markerOn(_gbjBtnSelected_Shop)) SetActive(_btnClose_3, true);
    // The guild is outside the loop above because its lock follows the account level, not the
    // contents-lock data.
    SetGuildBtn();
    SetActive(_gbjLockReward_Guild, false);
    // Sets the badges at once; the routine's first refresh comes a beat later.
    Tick();
    StartRoutine(CoRefreshBadges(),
                 {.name = "MenuController.Badges", .segment = engine::Segment::SlowUpdate});
    return true;
}

// Has no exit of its own: StopAllRoutines in Hide ends it. It waits before it ticks because Show
// has just done so.
engine::Routine UIPanel_MenuController::CoRefreshBadges() {
    for (;;) {
        co_await engine::NextFrame();  // in the slow segment: the next beat
        Tick();
    }
}

// Routines and events stop before the base hide, so neither touches the bar while it goes away,
// and nothing the base may start is stopped with them.
bool UIPanel_MenuController::Hide(bool immediately) {
    StopAllRoutines();
    ObserverSystem::Handler::RemoveListner(this);
    return UIPanel_Base::Hide(immediately);
}

bool UIPanel_MenuController::HideByBackButton() {
    return OnBtnClose(false);
}

void UIPanel_MenuController::OnEvent(const ObserverSystem::Msg::Base& msg) {
    switch (msg._type) {
        case EType::OnUnlockContents: {
            const auto* unlock = msg.As<ObserverSystem::Msg::OnUnlockContents>();
            // A message of another type or a key without an entry is ignored. Otherwise the reward
            // replaces the lock, and the button stays off until the claim succeeds.
            if (const Entry* e = unlock ? EntryOf(unlock->_lockType) : nullptr) {
                SetActive(this->*e->lock, false);
                SetActive(this->*e->reward, true);
            }
            return;
        }
        // The account level is compared again at each stage start, so the guild entry can open
        // without a new Show.
        case EType::OnStartStage:
            SetGuildBtn();
            return;
        case EType::OnBottomMenuTrigger: {
            using Type = ObserverSystem::Msg::OnBottomMenuTrigger::BottomMenuType;
            const auto* trigger = msg.As<ObserverSystem::Msg::OnBottomMenuTrigger>();
            if (!trigger) return;
            // Store_1 acts like a press on the shop entry, so it also closes the shop if that is
            // open. Other triggers are only logged.
            if (trigger->_trigger_type == Type::Store_1)
                OnBtn(EUIPanelType::Shop, true);
            else
                engine::log::Error(kMissingProcess);
            return;
        }
        default:
            return;
    }
}

void UIPanel_MenuController::OnBtn(EUIPanelType panelType, bool isPlaySfx) {
    if (isPlaySfx) PlayButtonSound();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // Has to be read before HideAllMenu, which would make it false and turn the second press into
    // a reopening. With Shop open, Shop leads back to Main and Formation, while Relic gives false
    // and replaces the shop.
    const bool wasShown = ui->IsShowPanel(panelType);
    HideAllMenu();
    if (wasShown) {
        ui->ShowPanel(EUIPanelType::Main);
        ui->ShowPanel(EUIPanelType::Formation);
    } else {
        ui->ShowPanel(panelType);
        // HideAllMenu has just switched off all three, so the one chosen here stands alone.
        if (panelType == EUIPanelType::Shop)
            SetActive(_btnClose_3, true);
        else if (panelType == EUIPanelType::WorldMap)
            SetActive(_btnClose_2, true);
        else
            SetActive(_btnClose_1, true);
    }
    // Runs after both branches, so the list is also rewound when the press closed the weapon
    // screen.
    if (panelType == EUIPanelType::Weapon)
        if (auto* weapon = dynamic_cast<UIPanel_Weapon*>(ui->GetPanel(EUIPanelType::Weapon)))
            weapon->MoveScrollToFirst();
    // Last, because the markers follow the panels' state and not the button pressed.
    OnSelected();
}

void UIPanel_MenuController::OnBtn_Guild() {
    PlayButtonSound();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    const auto& channel = GlobalData::Instance()._channel_data;
    // With the switch off only a channel tester gets through; missing channel data counts as no
    // tester.
    if (!DBGlobalValues::IsOn(kGuildSwitchId) && !(channel && channel->IsTester_InChannel())) {
        ui->ShowSimpleErrorMsg(kNeedUpdate, UIPanel_SimpleMsg::ShowPosition::Middle);
        return;
    }
    // Either guild panel counts as open, and a press then goes back to the main screen.
    if (!ui->IsShowPanel(EUIPanelType::Guild_List) && !ui->IsShowPanel(EUIPanelType::Guild_Main)) {
        GuildManager::Guild_Open(false, true);
    } else {
        ui->ShowPanel(EUIPanelType::Main);
        ui->ShowPanel(EUIPanelType::Formation);
    }
    // May follow the opening, since no guild panel is in kMenuPanels.
    HideAllMenu();
    OnSelected();
}

bool UIPanel_MenuController::OnBtnClose(bool isSound) {
    // Played before the check, so a tap sounds even when there is nothing to close.
    if (isSound) PlayButtonSound();
    if (!IsShowMenu()) return false;
    // Not tested for null: IsShowMenu returned true, which it does only with a manager present.
    UIManager* ui = UIManager::Instance();
    HideAllMenu();
    ui->ShowPanel(EUIPanelType::Main);
    ui->ShowPanel(EUIPanelType::Formation);
    OnSelected();
    HideCloseButtons();
    return true;
}

void UIPanel_MenuController::ShowCloseBtn_1(bool isShow) {
    SetActive(_btnClose_1, isShow);
}

// Looks at the five bar screens, fewer than HideAllMenu closes. With Mine alone open the answer is
// false, and OnBtnClose leaves it as it is.
bool UIPanel_MenuController::IsShowMenu() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return false;
    for (size_t i = 0; i < kMenuCount; ++i)
        if (ui->IsShowPanel(kEntries[i].screen)) return true;
    return false;
}

void UIPanel_MenuController::HideAllMenu() {
    // The immediate hide skips the fade, so the old screen is gone before the next one is shown.
    if (UIManager* ui = UIManager::Instance())
        for (EUIPanelType type : kMenuPanels)
            if (UIPanel_Base* panel = ui->FindPanel(type)) panel->Hide(true);  // never made: never shown
    HideCloseButtons();
}

void UIPanel_MenuController::HideCloseButtons() {
    SetActive(_btnClose_1, false);
    SetActive(_btnClose_2, false);
    SetActive(_btnClose_3, false);
}

void UIPanel_MenuController::OnSelected() {
    UIManager* ui = UIManager::Instance();
    // Clears every marker first, even without a manager, so none outlives its screen.
    for (size_t i = 0; i < kMenuCount; ++i) {
        const engine::Ref<SceneObject>& marker = this->*kEntries[i].selected;
        if (marker && marker->activeSelf()) marker->SetActive(false);
    }
    if (!ui) return;
    for (size_t i = 0; i < kMenuCount; ++i)
        if (IsShown(*ui, kEntries[i].screen)) SetActive(this->*kEntries[i].selected, true);
}

void UIPanel_MenuController::SetGuildBtn() {
    // The level itself is enough: if the guild opens at 10, an account at 10 sees the button and
    // one at 9 the lock.
    const bool open = static_cast<int64_t>(_gameData->GetAccountLevel()) >= GuildLevel();
    SetActive(_gbjBtn_Guild, open);
    SetActive(_gbjLock_Guild, !open);
}

void UIPanel_MenuController::OnBtnLock(EUIPanelType panelType) {
    PlayButtonSound();
    // Stays NONE for a screen that is not on the bar; without a table row for it, the press ends
    // in the log.
    ELockType key = ELockType::NONE;
    for (const Entry& e : kEntries)
        if (e.screen == panelType) key = e.key;
    const auto* row = _135_contents_lock::GetItem(static_cast<int32_t>(key));
    if (!row) {
        engine::log::Error("_135_contents_lock not found(key = " + std::to_string(static_cast<int32_t>(key)) +
                           ")");
        return;
    }
    // The guild's text also receives the opening level as an argument.
    const std::string text = panelType == EUIPanelType::Guild_Main
                                 ? TableManager::GetString(row->_message, static_cast<int32_t>(GuildLevel()))
                                 : TableManager::GetString(row->_message);
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(text, UIPanel_SimpleMsg::ShowPosition::Bottom);
}

void UIPanel_MenuController::OnBtnLockReward(ELockType lockType) {
    WebClient* client = WebClient::Instance();
    // One flag serves the whole bar, so a claim for one entry also holds back taps on the others.
    if (!client || _isClaiming) return;
    // Without a row nothing is sent and nobody answers: no claim to wait for.
    _isClaiming = _135_contents_lock::GetItem(static_cast<int32_t>(lockType)) != nullptr;
    client->TakeContentsLockReward(static_cast<int32_t>(lockType),
                                   [self = engine::Ref<UIPanel_MenuController>(this), lockType](bool ok) {
                                       // The panel may be gone by the time the server answers.
                                       if (!self) return;
                                       // Cleared before the result is looked at, so a refused
                                       // claim can be tried again.
                                       self->_isClaiming = false;
                                       if (!ok) return;
                                       if (const Entry* e = EntryOf(lockType)) {
                                           SetActive(self.Get()->*e->button, true);
                                           SetActive(self.Get()->*e->reward, false);
                                       }
                                   });
}

void UIPanel_MenuController::Update_WorldMapNew() {
    SceneObject* badge = _gbjWorldMapNew.Get();
    if (!_gameData || !_exhibitionData || !_mineData || !badge) return;
    bool on = false;
    // Without a row for the next reward this part stays off. With a condition of 50, a total of 50
    // already lights the badge.
    if (const auto* row = _115_worldmap_stage_reward::GetItem(_gameData->pNextAccumStageRewardID()))
        on = _gameData->GetStageAccum() >= static_cast<int64_t>(row->_condition_stage);
    // Any single reason is enough, including a mine ranking reward not yet taken.
    on = on || _exhibitionData->IsAbleToTake() || _exhibitionData->IsAbleToRefresh() ||
         !_mineData->pIsTakenRankingReward();
    // Written on a change only, since this runs at every beat.
    if (badge->activeSelf() != on) badge->SetActive(on);
}

void UIPanel_MenuController::Update_ShopNew() {
    SceneObject* badge = _gbjShopNew.Get();
    if (!_gameData || !badge) return;
    constexpr std::array types = {ERandomBoxType::Honor_Total, ERandomBoxType::CrystalSword_1};
    const bool on = _gameData->IsAbleToTakeShopExchangeFreeItem(types);
    if (badge->activeSelf() != on) badge->SetActive(on);
}

void UIPanel_MenuController::Update_GuildNew() {
    SceneObject* badge = _gbjGuildNew.Get();
    if (!_gameData || !_guildData || !badge) return;
    // Needs a guild id of at least 1 and a remaining time below zero; at exactly 0 the badge is
    // still off.
    const bool on = _guildData->pPlayerGuildId() >= 1 && _guildData->pRemainAttendanceTime() < 0;
    if (badge->activeSelf() != on) badge->SetActive(on);
}
