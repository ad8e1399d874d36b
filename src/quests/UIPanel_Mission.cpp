/*
 * Shows the missions of one class at a time and lets the player go to a mission or take its
 * reward; the helpers in mission_ui are shared with the other mission window. Awake must run
 * first, since it caches the mission data and finds the parts by the names the template gave them.
 * Show picks the current class, and Refresh then refills the top row and the pooled list from the
 * mission data. A row's click comes back through the callbacks given to its Init. Taking a reward
 * waits for the server's reply before the window redraws, opens the reward popup and moves on.
 */
#include "quests/UIPanel_Mission.h"

#include <algorithm>
#include <string>

#include "core/BigIntegerUtils.h"
#include "core/Msg.h"
#include "core/ResourceManageHelper.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "quests/UIPanel_Attendance.h"
#include "quests/UIPanel_Mission_Reward.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;
using EQuestType = Table_Enums::EQuestType;
using EItemType = Table_Enums::EItemType;

namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

// Keys for TableManager::GetString. The two progress texts are formatted with progress and
// condition, the locked text with the mission's class and task numbers.
constexpr int32_t kTextProgress = 99102741;
constexpr int32_t kTextProgressDone = 99102742;
constexpr int32_t kTextLocked = 99102724;
constexpr int32_t kTextTake = 99104405;
constexpr int32_t kTextTaken = 99101457;
constexpr engine::Color kRowColour{0.22f, 0.22f, 0.28f, 1};
constexpr engine::Color kBoxColour{0.12f, 0.12f, 0.16f, 1};
// At 155 high against a pitch of 165, neighbouring rows are 10 apart. The lock cover uses the same
// size so that it hides the whole row.
constexpr engine::Vec2 kRowSize{640, 155};

// Does nothing for an empty Ref, so parts that a row or window was built without need no check at
// the call.
void SetActive(const engine::Ref<SceneObject>& o, bool on) {
    if (auto* p = o.Get()) p->SetActive(on);
}
using mission_ui::PlayClick;

// Relies on the four class-complete types being consecutive in the enum. Class 3 gives
// Class1_Complete + 2; a class below 1 is taken as 1 and one above 4 as 4.
EQuestType ClassCompleteType(int32_t cls) {
    return static_cast<EQuestType>(static_cast<int32_t>(EQuestType::Class1_Complete) + std::clamp(cls, 1, 4) -
                                   1);
}

}  // namespace

// --- shared by both mission windows

namespace mission_ui {

// Works on the enum's numbers, so renumbering or adding item types means going over these ranges
// again. Values outside them, such as 22, 45, 46 and 49, give nullopt.
std::optional<float> RewardIconScale(EItemType type) {
    const auto v = static_cast<int32_t>(type);
    if ((v >= 1 && v <= 11) || (v >= 23 && v <= 25) || (v >= 27 && v <= 32)) return 2.0f;
    if ((v >= 12 && v <= 21) || v == 26 || (v >= 33 && v <= 44) || v == 47 || v == 48 || v == 50) return 1.0f;
    return std::nullopt;
}

// The sprite goes in before SetNativeSize because the native size is taken from it; the other way
// round, a reused row would keep the size of its former icon. The scale is set rather than
// multiplied, so repeated calls do not add up.
void SetRewardIcon(engine::Image* icon, EItemType type) {
    if (!icon) return;
    if (ResourceManager* res = ResourceManager::Instance()) icon->SetSprite(res->GetSprite_ItemType(type));
    icon->SetNativeSize();
    if (auto scale = RewardIconScale(type)) icon->gameObject()->SetLocalScale({*scale, *scale, 1});
}

// Divides in double, which keeps large int64 amounts more exact before narrowing to float. 3 of 8
// gives 0.375, 12 of 10 stops at 1, and a negative part gives 0.
float Share(int64_t part, int64_t whole) {
    if (whole <= 0) return 0;
    return std::clamp(static_cast<float>(static_cast<double>(part) / static_cast<double>(whole)), 0.0f, 1.0f);
}

// The text gets the raw numbers while the bar gets a clamped share: progress 12 of 10 picks the
// done text and passes 12 on, and the bar stays at full.
void ShowRowProgress(engine::Text* text, engine::Slider* slider, int32_t progress, int32_t condition) {
    if (text)
        text->SetText(TableManager::GetString(progress >= condition ? kTextProgressDone : kTextProgress,
                                              progress, condition));
    if (slider) slider->SetValue(Share(progress, condition));
}

// With 10 rows in a 720-high viewport the furthest scroll is 1650 - 720 + 2 = 932. Row 3 then
// gives 495, while row 8 would need 1320 and is held at 932.
float ScrollTarget(int32_t first, int32_t rows, float viewportHeight) {
    // Rows shorter than the viewport leave nothing to scroll: the top stays at 0.
    const float most = std::max(0.0f, static_cast<float>(rows) * kRowPitch - viewportHeight + 2);
    return std::clamp(static_cast<float>(first) * kRowPitch, 0.0f, most);
}

// The names and paths must match those NewRow gives its children. A row built without a lock
// leaves _gbjLock and _textLock empty, so code using them checks first.
void RowParts::Find(SceneObject* root) {
    pGbj = root;
    pRT = engine::RectTransform::Of(root);
    _textTitle = tp::FindComponent<engine::Text>(root, "Title");
    _textDesc = tp::FindComponent<engine::Text>(root, "Desc");
    _textRewardCount = tp::FindComponent<engine::Text>(root, "CountBack/RewardCount");
    _textProgress = tp::FindComponent<engine::Text>(root, "Progress");
    _sliderProgress = tp::FindComponent<engine::Slider>(root, "Bar");
    _imgRewardIcon = tp::FindComponent<engine::Image>(root, "BtnTip/RewardIcon");
    _gbjBtnShortcut = root->Find("BtnShortcut");
    _gbjBtnTakeReward = root->Find("BtnTakeReward");
    _gbjBtnTaken = root->Find("BtnTaken");
    _gbjLock = root->Find("Lock");
    _textLock = tp::FindComponent<engine::Text>(root, "Lock/Text");
}

// Exactly one of the three states holds: taken wins over complete, complete offers the reward, and
// anything else offers the shortcut. The buttons share one spot in the row, so two active at once
// would overlap.
void RowParts::ShowButtons(bool taken, bool complete) {
    SetActive(_gbjBtnShortcut, !taken && !complete);
    SetActive(_gbjBtnTakeReward, !taken && complete);
    SetActive(_gbjBtnTaken, taken);
}

void PlayClick() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
}

// Called once from a row's Awake, not on each reuse. The handlers capture the row and look up its
// mission and callbacks at the click, so Init can swap those without binding again.
void BindRowClicks(SceneObject* root, std::function<void()> shortcut, std::function<void()> take,
                   std::function<void()> tip) {
    tp::BindClick(root->Find("BtnShortcut"), std::move(shortcut));
    tp::BindClick(root->Find("BtnTakeReward"), std::move(take));
    tp::BindClick(root->Find("BtnTip"), std::move(tip));
}

// Rows hang downwards from the top, so y is negative: index 2 lands at -330.
void PlaceRow(SceneObject* row, int32_t index) {
    tp::PlaceRow(row, {0, -kRowPitch * static_cast<float>(index)});
}

// Keeps the width and sets only the height: 6 rows give 990, and an empty list gives 0. The height
// must use the same pitch as PlaceRow and ScrollTarget, or the last rows could not be scrolled
// into view.
void SizeList(engine::RectTransform* container, int32_t rows) {
    if (container) container->SetSizeDelta({container->sizeDelta().x, kRowPitch * static_cast<float>(rows)});
}

// Builds the object without its row component. The caller adds that afterwards, because the
// component's Awake looks these children up by name.
SceneObject* NewRow(SceneObject* parent, const std::string& name, bool withLock) {
    auto* row = tp::Picture(parent, name, kRowColour, kRowSize)->gameObject();
    tp::Label(row, "Title", {380, 40}, {-110, 50}, 26, engine::TextAnchor::MiddleLeft);
    tp::Label(row, "Desc", {380, 36}, {-110, 10}, 20, engine::TextAnchor::MiddleLeft);
    auto* bar = tp::Picture(row, "Bar", {0.1f, 0.1f, 0.1f, 1}, {380, 16}, {-110, -30});
    tp::FillBar(bar->gameObject(), {0.3f, 0.8f, 0.3f, 1});
    tp::Label(row, "Progress", {380, 30}, {-110, -56}, 20, engine::TextAnchor::MiddleLeft);
    auto* tip = tp::AddButton(tp::Picture(row, "BtnTip", kRowColour, {64, 64}, {140, 14}));
    tp::Picture(tip->gameObject(), "RewardIcon", {1, 1, 1, 1}, {32, 32});
    // The count on its own backing: the icon, scaled up, may reach under it.
    auto* countBack = tp::Picture(row, "CountBack", {0.1f, 0.1f, 0.12f, 1}, {110, 26}, {140, -52});
    countBack->SetRaycastTarget(false);
    tp::Label(countBack->gameObject(), "RewardCount", {110, 26}, {}, 20);
    // Both buttons and the taken plate stand at the same place; ShowButtons decides which one is
    // seen.
    tp::SetButtonText(tp::TextButton(row, "BtnShortcut", {255, 0}, {110, 70}), ">>");
    tp::SetButtonText(tp::TextButton(row, "BtnTakeReward", {255, 0}, {110, 70}),
                      TableManager::GetString(kTextTake));
    auto* taken = tp::Picture(row, "BtnTaken", {0.4f, 0.4f, 0.4f, 1}, {110, 70}, {255, 0})->gameObject();
    tp::Label(taken, "Text", {110, 70}, {}, 22)->SetText(TableManager::GetString(kTextTaken));
    // Added last so that the cover lies over the title, the bar and the buttons.
    if (withLock) {
        auto* lock = tp::Picture(row, "Lock", {0, 0, 0, 0.75f}, kRowSize)->gameObject();
        tp::Label(lock, "Text", {600, 60}, {}, 24);
    }
    return row;
}

}  // namespace mission_ui

// --- row

void UICom_Mission_Item::Refresh() {
    // Without a mission the row keeps what it showed before.
    if (!_item || !_item->_tableInfo) return;
    const auto& row = *_item->_tableInfo;
    if (auto* t = _parts._textTitle.Get())
        t->SetText(TableManager::GetString(row._place_name, row._task_num));
    if (auto* t = _parts._textDesc.Get()) t->SetText(TableManager::GetString(row._ex));
    mission_ui::SetRewardIcon(_parts._imgRewardIcon.Get(), row._reward_type);
    if (auto* t = _parts._textRewardCount.Get())
        t->SetText(BigIntegerUtils::ConvertToUserAssetString(row._reward_count));
    mission_ui::ShowRowProgress(_parts._textProgress.Get(), _parts._sliderProgress.Get(), _item->_progress,
                                row._condition);
    // All three go off first because only the open branch turns one on again. A locked mission is
    // thus left without a button, also on the class-complete row, which has no lock cover.
    for (auto* b : {&_parts._gbjBtnShortcut, &_parts._gbjBtnTakeReward, &_parts._gbjBtnTaken})
        SetActive(*b, false);
    if (_item->_isOpen) {
        _parts.ShowButtons(_item->_isTakeReward, _item->_progress >= row._condition);
        SetActive(_parts._gbjLock, false);
    } else if (auto* lock = _parts._gbjLock.Get()) {
        lock->SetActive(true);
        if (auto* t = _parts._textLock.Get())
            t->SetText(TableManager::GetString(kTextLocked, row._class_num, row._task_num));
    }
}

// The click sounds even if the row has no mission; the box with the reward's kind and amount then
// stays away.
void UICom_Mission_Item::OnBtnShowTip() {
    PlayClick();
    if (!_item || !_item->_tableInfo) return;
    if (UIManager* ui = UIManager::Instance())
        ui->ShowItemInformBox(
            InGameUtil::ItemInformStr(_item->_tableInfo->_reward_type, _item->_tableInfo->_reward_count));
}

// --- the window

SceneObject* UIPanel_Mission_ListBase::BuildTemplate(SceneObject& root, engine::Vec2 listSize,
                                                     engine::Vec2 listPos) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    // AwakeAs finds the container and the pieces below by these names, so a rename has to be made
    // in both places.
    auto* box = tp::Picture(&root, "Container", kBoxColour, {680, 1140})->gameObject();
    tp::SetButtonText(tp::TextButton(box, "BtnCancel", {300, 540}, {70, 70}), "X");
    tp::ScrollList(box, "List", "Items", kBoxColour, listSize, listPos);
    tp::SetButtonText(tp::TextButton(box, "BtnGraduation", {0, -515}, {260, 70}), "*");
    tp::Picture(box, "GraduationCursor", {1, 0.2f, 0.2f, 1}, {24, 24}, {120, -490});
    // Returned so that a window can add pieces of its own to the same container, as Template does
    // with the tabs and the class-complete row.
    return box;
}

// To be called from the derived window's Awake before it uses the shared parts. _missionData
// points into GameData and is not owned here; Show, OnTabBtn and Refresh use it without a null
// check.
void UIPanel_Mission_ListBase::AwakeAs(EUIPanelType type, EUIPanelType graduation) {
    UIPanel_Base::Awake();
    _uipanel_type = type;
    _graduation = graduation;
    _isFade = false;
    _missionData = &GameData::Instance().pMissionData();
    SceneObject* box = gameObject()->Find("Container");
    _rtScroll = engine::RectTransform::Of(box->Find("List"));
    _itemContainer = engine::RectTransform::Of(box->Find("List/Items"));
    _gbjGraduationCursor = box->Find("GraduationCursor");
    _gbjBtnGraduation = box->Find("BtnGraduation");
    _gbjBtnCancel = box->Find("BtnCancel");
    tp::BindClick(_gbjBtnGraduation.Get(), [this] { OnBtnGraduation(); });
    tp::BindClick(_gbjBtnCancel.Get(), [this] { OnBtnCancel(); });
}

// Hide already removes the listener, but a window may be destroyed while it is still showing. Left
// registered, it would be sent events after its end.
void UIPanel_Mission_ListBase::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
    UIPanel_Base::OnDestroy();
}

bool UIPanel_Mission_ListBase::HideByBackButton() {
    OnBtnCancel(false);
    return true;
}

// Hide is virtual, so closing from here or by the back button also runs UIPanel_Mission::Hide with
// its own steps.
void UIPanel_Mission_ListBase::OnBtnCancel(bool isSound) {
    if (isSound) PlayClick();
    Hide(false);
}

void UIPanel_Mission_ListBase::OnBtnGraduation() {
    PlayClick();
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(_graduation);
}

namespace {

// The tabs stand at x -240, -80, 80 and 240. Every TabN has a TabOnN at the same place, the
// highlighted look that OnTabBtn swaps in for the selected class.
void Template(SceneObject& root) {
    SceneObject* box = UIPanel_Mission_ListBase::BuildTemplate(root, {640, 720}, {0, -110});
    for (int i = 0; i < 4; ++i) {
        const float x = -240.0f + 160.0f * static_cast<float>(i);
        const std::string n = std::to_string(i + 1);
        tp::SetButtonText(tp::TextButton(box, "Tab" + n, {x, 490}, {150, 70}), n);
        auto* on = tp::Picture(box, "TabOn" + n, {1, 0.8f, 0.2f, 1}, {150, 70}, {x, 490})->gameObject();
        auto* label = tp::Label(on, "Text", {150, 70}, {}, 28);
        label->SetText(n);
        label->SetColor({0, 0, 0, 1});
    }
    // Placed directly rather than through mission_ui::PlaceRow, since this row stands above the
    // list and not on its pitch.
    tp::PlaceRow(mission_ui::NewRow(box, "Complete", false), {0, -120});
    box->Find("Complete")->AddComponent<UICom_Mission_Item>();
    // Comes after the children and the class-complete row's component, which the window's Awake
    // looks up.
    root.AddComponent<UIPanel_Mission>();
}

// Initialising this constant is what registers the template, during static initialisation; the
// value itself is not read.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Mission), Template);

}  // namespace

void UIPanel_Mission::Awake() {
    AwakeAs(EUIPanelType::Mission, EUIPanelType::Mission_Graduation);
    SceneObject* box = gameObject()->Find("Container");
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        _gbjTabBtns[i] = box->Find("Tab" + n);
        _gbjTabBtns_disabled[i] = box->Find("TabOn" + n);
        // Captures i by value so that each tab keeps its own number; tabs count from 0 and classes
        // from 1.
        tp::BindClick(_gbjTabBtns[i].Get(), [this, i] { OnTabBtn(i + 1, true); });
    }
    _completeItem = tp::FindComponent<UICom_Mission_Item>(box, "Complete");
}

// Stops at once if the base refuses to show, so no listener is registered for a window that did
// not open.
bool UIPanel_Mission::Show() {
    if (!UIPanel_Base::Show()) return false;
    ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnTakeMissionGraduation);
    // Cleared for each showing, or a class 1 reward taken in an earlier one would open the
    // attendance window again on closing.
    _isShowAttendance = false;
    OnTabBtn(_missionData->pCurrentClass(), false);
    // OnTabBtn refreshes too, but it returns early when the current class lies outside 1 to 4.
    // This call fills the window with the class selected before in that case.
    Refresh();
    MoveScrollToCurrentItem(false);
    return true;
}

// Stops listening before anything else, then opens the attendance window if the class 1 reward was
// taken during this showing, and only then hides itself.
bool UIPanel_Mission::Hide(bool immediately) {
    ObserverSystem::Handler::RemoveListner(this);
    if (_isShowAttendance)
        if (UIManager* ui = UIManager::Instance())
            if (auto* attendance = dynamic_cast<UIPanel_Attendance*>(ui->ShowPanel(EUIPanelType::Attendance)))
                attendance->Init(false);
    return UIPanel_Base::Hide(immediately);
}

void UIPanel_Mission::OnTabBtn(int32_t selectClass, bool isSound) {
    // Keeps _selectedClass within 1 to 4, which the tab arrays and the class-complete lookup count
    // on. With current class 2, a request for class 3 is dropped without a sound or a change of
    // selection.
    if (selectClass > _missionData->pCurrentClass() || selectClass < 1 || selectClass > 4) return;
    if (isSound) PlayClick();
    _selectedClass = selectClass;
    // For class 2, Tab2 gives way to TabOn2 while the other three show their plain buttons.
    for (int i = 0; i < 4; ++i) {
        SetActive(_gbjTabBtns[i], i != selectClass - 1);
        SetActive(_gbjTabBtns_disabled[i], i == selectClass - 1);
    }
    Refresh();
    MoveScrollToCurrentItem(false);
}

// Redraws from the mission data without moving the scroll; callers that want the current mission
// in view call MoveScrollToCurrentItem afterwards.
void UIPanel_Mission::Refresh() {
    auto onShortcut = [this](UICom_Mission_Item* row) { OnBtnShortcut(row); };
    auto onTake = [this](UICom_Mission_Item* row) { OnBtnTakeReward(row); };
    if (auto* top = _completeItem.Get())
        top->Init(_missionData->GetItem(ClassCompleteType(_selectedClass)), onShortcut, onTake);
    for (int i = 0; i < 4; ++i)
        if (auto* tab = _gbjTabBtns[i].Get())
            if (auto* s = tab->GetComponent<engine::Selectable>())
                s->SetInteractable(i < _missionData->pCurrentClass());
    // The rows must all be off before any is taken. TakeRow then reuses them from the front, so
    // pool order equals list order, and MoveScrollToCurrentItem counts on that.
    mission_ui::HideRows(_items);
    int32_t shown = 0;
    for (const auto& item : _missionData->pItems()) {
        // The class-complete mission is left out here because it has its own row at the top.
        if (!item || !item->_tableInfo || item->_tableInfo->_class_num != _selectedClass ||
            MissionData::IsClassComplete(item->_tableInfo->_type))
            continue;
        // shown counts the accepted missions, not the loop's position, so skipped ones leave no
        // gaps in the list.
        mission_ui::TakeRow(_items, _itemContainer->gameObject(), true, shown++)
            ->Init(item, onShortcut, onTake);
    }
    mission_ui::SizeList(_itemContainer.Get(), shown);
    SetActive(_gbjGraduationCursor, _missionData->GetIsAllClear());
}

// Looks for the first open mission whose reward is not yet taken. With 6 rows and the first two
// taken, b is 2 and a is 6; in a 720-high list the wanted 330 is held at 990 - 720 + 2 = 272. If
// there is no such mission, the scroll stays where it is.
void UIPanel_Mission::MoveScrollToCurrentItem(bool isAnim) {
    int32_t a = 0, b = -1;
    for (auto& r : _items) {
        if (!r || !r->gameObject()->activeSelf()) continue;
        const auto& item = r->pItem();
        if (b < 0 && item && item->_isOpen && !item->_isTakeReward) b = a;
        // Counts the active rows alone, so inactive pool rows do not shift the position found.
        ++a;
    }
    auto* container = _itemContainer.Get();
    if (b < 0 || !container) return;
    const float height = _rtScroll ? _rtScroll->rect().height : 0;
    const float y = mission_ui::ScrollTarget(b, a, height);
    // A scroll still running would go on moving the container and undo the position set below.
    tween::Kill(container->gameObject());
    if (isAnim) {
        tween::AnchorPosY(container, y, 0.5f).SetEase(tween::Ease::OutCubic).SetUpdate(true);
    } else {
        container->SetAnchoredPosition({container->anchoredPosition().x, y});
    }
}

void UIPanel_Mission::OnBtnTakeReward(UICom_Mission_Item* row) {
    WebClient* web = WebClient::Instance();
    if (!row || !row->pItem() || !web) return;
    // The reply comes later, so the window is held through a Ref and checked again when it
    // arrives.
    engine::Ref<UIPanel_Mission> self(this);
    // The mission is captured instead of the row, because a refresh in the meantime may give the
    // pooled row another mission.
    auto item = row->pItem();
    web->MissionTakeReward(item, [self, item](bool ok) {
        auto* window = self.Get();
        if (!ok || !window) return;
        SoundManager::Instance()->PlaySFX(SoundManager::ESFX::Mission_TakeReward);
        // Redraws before the popup opens, and also if it fails to open, so the row shows the state
        // after the request.
        window->Refresh();
        UIManager* ui = UIManager::Instance();
        auto* popup =
            ui ? dynamic_cast<UIPanel_Mission_Reward*>(ui->ShowPanel(EUIPanelType::Mission_Reward)) : nullptr;
        if (!popup) return;
        const EQuestType type = item->_tableInfo->_type;
        popup->Init(*item->_tableInfo, [self, type] {
            auto* w = self.Get();
            if (!w) return;
            switch (type) {
                case EQuestType::Class1_Complete:
                    // Moves on to the class just opened. OnTabBtn ignores the call if the mission
                    // data does not yet count class 2 as reached.
                    w->OnTabBtn(2, false);
                    // Only remembered here; Hide opens the attendance window when the player
                    // leaves.
                    w->_isShowAttendance = true;
                    break;
                case EQuestType::Class2_Complete:
                    w->OnTabBtn(3, false);
                    break;
                case EQuestType::Class3_Complete:
                    w->OnTabBtn(4, false);
                    break;
                // Ordinary missions land here, and so does Class4_Complete, which has no next
                // class: the tab stays and the list glides to the next open mission.
                default:
                    w->Refresh();
                    w->MoveScrollToCurrentItem(true);
            }
        });
    });
}

// Tells the tutorial which mission was chosen, clears the listed panels and closes this window.
void UIPanel_Mission::OnBtnShortcut(UICom_Mission_Item* row) {
    if (TutorialManager* tutorial = TutorialManager::Instance(); tutorial && row)
        tutorial->OnBtnMissionShortcut(row->pItem());
    if (UIManager* ui = UIManager::Instance()) {
        for (EUIPanelType type :
             {EUIPanelType::Weapon, EUIPanelType::Laboratory, EUIPanelType::Relic, EUIPanelType::WorldMap,
              EUIPanelType::Collection, EUIPanelType::AllAsset, EUIPanelType::WeaponDetail,
              EUIPanelType::WeaponReinforce, EUIPanelType::Relic_Detail, EUIPanelType::Package_Collection,
              EUIPanelType::Event, EUIPanelType::Exhibition, EUIPanelType::Mine,
              EUIPanelType::MenuController})
            ui->HidePanel(type);
        // The menu was hidden in the loop with the rest, so this brings it up anew over the
        // cleared screen.
        ui->ShowPanel(EUIPanelType::MenuController);
    }
    Hide(false);
}

// Arrives only between Show and Hide, while the listener is registered. Other messages are
// ignored.
void UIPanel_Mission::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (dynamic_cast<const ObserverSystem::Msg::OnTakeMissionGraduation*>(&msg)) Hide(false);
}
