/*
 * Builds and runs the event list popup and three of the windows it opens, along with helpers that
 * the Seven window uses as well. Template functions lay out scene objects by name, and each
 * panel's Awake finds those children by the same names, so the two sides must change together.
 * Showing the list makes its entries check GameData and stay hidden when they have nothing to
 * offer. A tap travels from the entry back to the list, which opens the matching window, in some
 * cases after a fetch through WebClient. The windows read GameData when they are shown, and the
 * two list windows fill pooled rows from it.
 */
#include "shop/UIPanel_Event.h"

#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "shop/UIPanel_Event_Seven.h"
#include "shop/UIPanel_Shop.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_103_ego_weapon.h"
#include "ui/Captions.h"
#include "ui/PooledRows.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_Item_Slot.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MenuController.h"

using engine::SceneObject;
using EItemType = Table_Enums::EItemType;
namespace tp = template_parts;

namespace {

constexpr int32_t kTextPeriod = 99103102;
constexpr int32_t kTextChanceUpDesc = 99103105;
constexpr int32_t kTextSevenRewards = 99103374;
constexpr int32_t kTextPoints = 99103381;
constexpr int32_t kTextPointsNeeded = 99103383;
constexpr int32_t kTextDay = 99103727;
constexpr int32_t kTextOutOfTurn = 99102521;
constexpr engine::Color kBoxColour{0.15f, 0.15f, 0.2f, 1};
constexpr engine::Color kRowColour{0.22f, 0.22f, 0.28f, 1};
// Pitch of the rows in a list. The row templates are 10 shorter, which leaves the gap between
// neighbours, and NextRow and SizeList both count in this unit.
constexpr float kRowHeight = 170;

void Sound() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
}

// The popup's dim, its box and a close button at the box's foot.
SceneObject* Box(SceneObject& root, engine::Vec2 size) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", kBoxColour, size)->gameObject();
    // The button's centre lies 60 above the lower edge of the box: a height of 1000 gives y = -500
    // + 60 = -440.
    tp::TextButton(box, "BtnClose", {0, -size.y / 2 + 60}, {220, 80});
    return box;
}

// Looks for the button inside Container, so it relies on a template made with Box and is called
// from Awake, once the children can be found.
void BindClose(UIPanel_Base* panel, std::function<void()> close) {
    SceneObject* box = panel->gameObject()->Find("Container");
    tp::SetButtonText(box->Find("BtnClose"), "X");
    tp::BindClick(box->Find("BtnClose"), std::move(close));
}

// Makes up to count item slots, 130 apart from x = -150, so three of them land at -150, -20 and
// 110. A slot that cannot be instantiated is skipped; the result may then be shorter than count,
// and its users must go by size().
std::vector<engine::Ref<UICom_Item_Slot>> Slots(SceneObject* row, int count, float y) {
    std::vector<engine::Ref<UICom_Item_Slot>> slots;
    for (int i = 0; i < count; ++i) {
        SceneObject* o = engine::resources::Instantiate(UICom_Item_Slot::kTemplatePath, row);
        if (!o) continue;
        o->SetLocalPosition({-150.0f + 130.0f * static_cast<float>(i), y, 0});
        // A dark strip under the count, which sits over large icons.
        if (SceneObject* count = o->Find("Count")) {
            // The strip is added after the number and would cover it, so the number is then made
            // the last sibling. The strip takes no raycasts and leaves taps to the slot beneath.
            tp::Picture(o, "CountBack", {0, 0, 0, 0.8f}, {110, 30}, {0, -41})->SetRaycastTarget(false);
            count->SetAsLastSibling();
        }
        slots.emplace_back(o->GetComponent<UICom_Item_Slot>());
    }
    return slots;
}

// Entries are 170 high and step down by 190, which puts their centres at y = 330, 140, -50 and
// -240 with 20 between them. The table's order is the order on screen, and its names are the ones
// UIPanel_Event::Awake looks for.
void EventTemplate(SceneObject& root) {
    SceneObject* box = Box(root, {660, 1000});
    struct Entry {
        EEventType type;
        const char* name;
    };
    const Entry entries[] = {{EEventType::NewUser, "NewUser"},
                             {EEventType::Seven, "Seven"},
                             {EEventType::Payment, "Payment"},
                             {EEventType::WeaponChanceUp, "WeaponChanceUp"}};
    float y = 330;
    for (const Entry& e : entries) {
        auto* o = tp::AddButton(tp::Picture(box, e.name, kRowColour, {600, 170}, {0, y}))->gameObject();
        y -= 190;
        tp::Label(o, "Title", {560, 40}, {0, 50}, 28)->SetText(e.name);
        // The component chosen here decides through its Show whether the entry appears. Payment
        // needs nothing beyond the period text, so it takes the base class in the default branch.
        UICom_Event_Item* item = nullptr;
        switch (e.type) {
            case EEventType::NewUser:
                item = o->AddComponent<UICom_Event_Item_NewUser>();
                break;
            case EEventType::Seven: {
                auto* seven = o->AddComponent<UICom_Event_Item_Seven>();
                seven->_textDesc = tp::Label(o, "Desc", {560, 32}, {0, -50}, 22);
                item = seven;
                break;
            }
            case EEventType::WeaponChanceUp: {
                auto* chance = o->AddComponent<UICom_Event_Item_WeaponChanceUp>();
                chance->_imgEgo = tp::Picture(o, "Ego", {1, 1, 1, 1}, {120, 120}, {-220, 0});
                item = chance;
                break;
            }
            default:
                item = o->AddComponent<UICom_Event_Item>();
        }
        item->_type = e.type;
        // The new-user entry gets no duration text, because its Show has no EventInfo to take a
        // period from.
        if (e.type != EEventType::NewUser)
            item->_textDuration = tp::Label(o, "Duration", {560, 32}, {0, 0}, 22);
        tp::BindClick(o, [item] { item->OnBtn(); });
    }
    root.AddComponent<UIPanel_Event>();
}

void NewUserRowTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({620, kRowHeight - 10});
    root.AddComponent<engine::Image>()->SetColor(kRowColour);
    auto* row = root.AddComponent<UICom_Event_NewUser_Item>();
    row->_textNday = tp::Label(&root, "Day", {200, 36}, {-200, 55}, 24);
    row->_slots = Slots(&root, 3, -15);
    // The two buttons share one place and one handler. InIt shows exactly one of them, so OnBtn
    // itself has to deal with a tap on a day that is not reached yet.
    row->_gbjGetButton_On = tp::TextButton(&root, "BtnGet_On", {230, -15}, {130, 70});
    row->_gbjGetButton_Off = tp::TextButton(&root, "BtnGet_Off", {230, -15}, {130, 70});
    tp::SetButtonText(row->_gbjGetButton_On.Get(), captions::kGetCaps);
    tp::SetButtonText(row->_gbjGetButton_Off.Get(), "-");
    tp::BindClick(row->_gbjGetButton_On.Get(), [row] { row->OnBtn(); });
    tp::BindClick(row->_gbjGetButton_Off.Get(), [row] { row->OnBtn(); });
    auto* complete = tp::Picture(&root, "Complete", {0.3f, 0.9f, 0.4f, 0.5f}, {620, kRowHeight - 10});
    // The overlay spans the whole row; if it caught raycasts, it would swallow the taps meant for
    // the button and slots under it.
    complete->SetRaycastTarget(false);
    row->_gbjComplete = complete->gameObject();
}

// Unlike the new-user row, this one has no button: a step is marked complete by the points alone,
// and nothing is claimed from here.
void PaymentRowTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({620, kRowHeight - 10});
    root.AddComponent<engine::Image>()->SetColor(kRowColour);
    auto* row = root.AddComponent<UICom_Event_Payment_Item>();
    row->_textAmountPoint = tp::Label(&root, "Amount", {300, 36}, {-150, 55}, 24);
    row->_slots = Slots(&root, 3, -15);
    auto* complete = tp::Picture(&root, "Complete", {0.3f, 0.9f, 0.4f, 0.5f}, {620, kRowHeight - 10});
    complete->SetRaycastTarget(false);
    row->_gbjComplete = complete->gameObject();
}

// One layout serves two windows. Box, close button and list are common to both; the two texts and
// the shop button exist for payment alone, where Awake looks them up by these names.
void ListWindowTemplate(SceneObject& root, bool payment) {
    SceneObject* box = Box(root, {680, 1100});
    tp::ScrollList(box, "List", "Items", kBoxColour, {640, 820}, {0, 20});
    if (payment) {
        tp::Label(box, "Duration", {600, 36}, {0, 480}, 24);
        tp::Label(box, "Points", {600, 36}, {0, 440}, 26);
        tp::TextButton(box, "BtnShortcut", {0, -400}, {260, 70});
        root.AddComponent<UIPanel_Event_Payment>();
    } else {
        root.AddComponent<UIPanel_Event_NewUser>();
    }
}

void ChanceUpTemplate(SceneObject& root) {
    SceneObject* box = Box(root, {640, 820});
    tp::Label(box, "Duration", {600, 36}, {0, 360}, 24);
    tp::Picture(box, "Ego_1", {1, 1, 1, 1}, {220, 220}, {-140, 140});
    tp::Picture(box, "Ego_2", {1, 1, 1, 1}, {220, 220}, {140, 140});
    tp::Label(box, "Desc_2", {600, 40}, {0, -40}, 26);
    tp::TextButton(box, "BtnShortcut", {0, -200}, {260, 80});
    // Same place and size as BtnShortcut. Init shows one of the two, depending on which panel
    // opened the popup.
    tp::TextButton(box, "BtnShortcut_Deactived", {0, -200}, {260, 80});
    root.AddComponent<UIPanel_Event_WeaponChanceUp>();
}

// Registration happens as a side effect of initialising this constant. The && chain stops at the
// first call that returns false, so the templates after it would stay unregistered.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Event), EventTemplate) &&
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Event_NewUser),
                                        [](SceneObject& r) { ListWindowTemplate(r, false); }) &&
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Event_Payment),
                                        [](SceneObject& r) { ListWindowTemplate(r, true); }) &&
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Event_WeaponChanceUp),
                                        ChanceUpTemplate) &&
    engine::resources::RegisterTemplate(UICom_Event_NewUser_Item::kTemplatePath, NewUserRowTemplate) &&
    engine::resources::RegisterTemplate(UICom_Event_Payment_Item::kTemplatePath, PaymentRowTemplate);

// Takes the event's first parameter as a key of the weapon table. Both callers treat null, a key
// without a row, as an event that cannot be shown.
const _103_ego_weapon::Values* FeaturedWeapon(const EventInfo& e) {
    return _103_ego_weapon::GetItem(static_cast<int32_t>(e._param_1));
}

// Asks for the UIManager at the moment of showing, since this also runs from web replies that
// arrive after the tap.
void ShowPanelAfter(EUIPanelType type) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(type);
}

// The rows of a window placed one under another in its list.
template <class Row>
Row* NextRow(std::vector<engine::Ref<Row>>& rows, SceneObject* parent, size_t index) {
    Row* row = TakePooledRow(rows, parent, true);
    // The first centre lies half a row down and each next one a full row further: index 0 gives y
    // = -85, index 2 gives -85 - 340 = -425. The place follows the index, so a row that could not
    // be made leaves a gap and does not shift the others.
    if (row) tp::PlaceRow(row->gameObject(), {0, -kRowHeight / 2 - kRowHeight * static_cast<float>(index)});
    return row;
}

// Runs before a window takes its rows again, so that rows left from a longer list do not stay in
// sight.
template <class Row>
void HideRows(std::vector<engine::Ref<Row>>& rows) {
    for (auto& r : rows)
        if (r) r->gameObject()->SetActive(false);
}

// Keeps the width and sets a height that just holds the rows placed by NextRow: 7 rows make 1190,
// with the last centre at -1105 and its lower half ending there. An empty list gets height 0.
void SizeList(SceneObject* parent, size_t count) {
    if (auto* list = engine::RectTransform::Of(parent))
        list->SetSizeDelta({list->sizeDelta().x, kRowHeight * static_cast<float>(count)});
}

}  // namespace

namespace event_windows {

void ShowReward(UICom_Item_Slot* slot, EItemType type, int32_t count, bool hideNone) {
    if (!slot) return;
    // With hideNone false, a None reward goes on to Init and the slot stays visible; the day slots
    // of the Seven window ask for that.
    if (hideNone && type == EItemType::None) {
        slot->gameObject()->SetActive(false);
        return;
    }
    // Slots are reused between rewards, so one that was hidden for an earlier reward has to be
    // switched on again here.
    slot->gameObject()->SetActive(true);
    if (type == EItemType::Ability_Item)
        slot->Init_Ability(count);
    else if (type == EItemType::Skin_Item)
        slot->Init_Skin(count);
    else
        slot->Init(type, count);
}

// A date that cannot be formatted turns into an empty string, and the text is still built around
// it.
std::string PeriodText(const engine::time::DateTime& begin, const engine::time::DateTime& end) {
    auto mmdd = [](const engine::time::DateTime& t) {
        auto text = engine::time::Format(t, "MM.dd");
        return text ? text.value() : std::string();
    };
    return TableManager::GetString(kTextPeriod, mmdd(begin), mmdd(end));
}

UIPanel_Shop* OpenShop() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return nullptr;
    if (auto* menu = dynamic_cast<UIPanel_MenuController*>(ui->FindPanel(EUIPanelType::MenuController)))
        menu->OnBtn(EUIPanelType::Shop, false);
    // The shop is asked for after the menu has been told to open it. The result is null when the
    // shop is not up by then, so callers must test it before they move on to a page.
    UIPanel_Shop* shop = UIPanel_Shop::Shown();
    if (shop) shop->OnTabBtn(UIPanel_Shop::ETabBtnType::Pakage, false);
    return shop;
}

}  // namespace event_windows

// Both ways of closing meet in OnBtnCancel, so a step added there holds for the back button too.
bool UIPanel_EventPopup::HideByBackButton() {
    OnBtnCancel(false);
    return true;
}

void UIPanel_EventPopup::OnBtnCancel(bool isSound) {
    if (isSound) Sound();
    Hide(false);
}

// ---- list entries

bool UICom_Event_Item::Show(OnBtn_t onBtn) {
    _onBtn = std::move(onBtn);
    // Hidden first, so that the early return below already leaves an entry without an event in its
    // final state.
    Hide();
    // A non-owning pointer that is looked up again at each Show. OnBtnItem relies on it later,
    // when the entry is tapped.
    _eventInfo = GameData::Instance().GetEvent(_type);
    if (!_eventInfo) return false;
    gameObject()->SetActive(true);
    if (_textDuration)
        _textDuration->SetText(event_windows::PeriodText(_eventInfo->_begin, _eventInfo->_end));
    return true;
}

void UICom_Event_Item::Hide() {
    gameObject()->SetActive(false);
}

void UICom_Event_Item::OnBtn(bool isSound) {
    if (isSound) Sound();
    // The entry opens nothing itself. It hands itself to the callback given in Show, which leads
    // to UIPanel_Event::OnBtnItem.
    if (_onBtn) _onBtn(this);
}

// Bypasses the base Show, because this entry depends on the new-user record and not on an
// EventInfo. _eventInfo therefore stays null here, and OnBtnItem has to allow for it.
bool UICom_Event_Item_NewUser::Show(OnBtn_t onBtn) {
    _onBtn = std::move(onBtn);
    Hide();
    if (GameData::Instance().pEventNewUser()._isDone) return false;
    gameObject()->SetActive(true);
    return true;
}

bool UICom_Event_Item_Seven::Show(OnBtn_t onBtn) {
    if (!UICom_Event_Item::Show(std::move(onBtn))) return false;
    // The number of rewards comes from the Seven record, which may not be fetched yet. The entry
    // is shown even then, with this text left as it was.
    if (auto record = GameData::Instance().pEventSeven(); record && _textDesc)
        _textDesc->SetText(
            TableManager::GetString(kTextSevenRewards, static_cast<int32_t>(record->_rewards.size())));
    return true;
}

bool UICom_Event_Item_WeaponChanceUp::Show(OnBtn_t onBtn) {
    if (!UICom_Event_Item::Show(std::move(onBtn))) return false;
    const auto* row = FeaturedWeapon(*_eventInfo);
    // The base Show has already made the entry visible, so it must be hidden again when the weapon
    // key has no row.
    if (!row) {
        Hide();
        return false;
    }
    if (ResourceManager* res = ResourceManager::Instance(); res && _imgEgo)
        _imgEgo->SetSprite(res->GetSprite_Weapon_XL(row->_key));
    return true;
}

// ---- list

void UIPanel_Event::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Event;
    _isFade = false;
    SceneObject* box = gameObject()->Find("Container");
    // These names must match the entry table in EventTemplate. Their order here has no effect on
    // the layout, which the template fixes.
    for (const char* name : {"NewUser", "Seven", "Payment", "WeaponChanceUp"})
        _events.emplace_back(tp::FindComponent<UICom_Event_Item>(box, name));
    BindClose(this, [this] { OnBtnCancel(true); });
}

bool UIPanel_Event::Show() {
    if (!UIPanel_Base::Show()) return false;
    // Each entry decides for itself whether it appears. Nothing is moved up afterwards, so a
    // hidden entry leaves its place in the box empty.
    for (auto& e : _events)
        if (e) e->Show([this](UICom_Event_Item* entry) { OnBtnItem(entry); });
    return true;
}

void UIPanel_Event::OnBtnItem(UICom_Event_Item* entry) {
    GameData& game = GameData::Instance();
    WebClient* web = WebClient::Instance();
    // The window is opened from the reply, and only if the request succeeded; after a failure, or
    // without a WebClient, nothing opens. The reply captures the panel type and not this list,
    // which is closed by then.
    auto fetchThenShow = [web](auto fetch, EUIPanelType type) {
        if (web)
            fetch(*web, [type](bool ok) {
                if (ok) ShowPanelAfter(type);
            });
    };
    // Tested by the entry's own type first: the new-user entry has no EventInfo and would fall
    // through the branch below.
    if (entry->pEventtype() == EEventType::NewUser) {
        if (game.pEventNewUser()._isDone)
            fetchThenShow([](WebClient& w, auto cb) { w.GetEventNewUser(cb); }, EUIPanelType::Event_NewUser);
        else
            ShowPanelAfter(EUIPanelType::Event_NewUser);
    } else if (const EventInfo* e = entry->pEventInfo()) {
        switch (e->_type) {
            case EEventType::Seven:
                // A Seven record that is already there is used as it is; a missing one is fetched
                // before the window opens.
                if (game.pEventSeven())
                    ShowPanelAfter(EUIPanelType::Event_Seven);
                else
                    fetchThenShow([](WebClient& w, auto cb) { w.GetEventSeven(cb); },
                                  EUIPanelType::Event_Seven);
                break;
            case EEventType::Payment: {
                auto record = game.pEventPayment();
                // A payment record counts as current only if both its begin and its end equal
                // those of the running event. One kept from another period fails the test and is
                // fetched again, so the window does not show old points.
                if (record && record->_begin == e->_begin && record->_end == e->_end)
                    ShowPanelAfter(EUIPanelType::Event_Payment);
                else
                    fetchThenShow([](WebClient& w, auto cb) { w.GetEventPayment(cb); },
                                  EUIPanelType::Event_Payment);
                break;
            }
            case EEventType::WeaponChanceUp:
                // Opened directly and not through ShowPanelAfter, because the popup needs Init
                // after it is shown, to fill it and to tell it who the caller is.
                if (UIManager* ui = UIManager::Instance())
                    if (auto* popup = dynamic_cast<UIPanel_Event_WeaponChanceUp*>(
                            ui->ShowPanel(EUIPanelType::Event_WeaponChanceUp)))
                        popup->Init(EUIPanelType::Event);
                break;
            default:
                break;
        }
    }
    // The list closes in each of these cases, even while a fetch is still under way; the reply
    // then opens the window without it.
    Hide(false);
}

// ---- new-user window

void UICom_Event_NewUser_Item::InIt(const Event_NewUser::Reward& reward) {
    // A pooled row may still show the rewards of another day, so all slots go dark before the ones
    // in use are filled. Rewards beyond the number of slots are dropped.
    for (auto& s : _slots)
        if (s) s->gameObject()->SetActive(false);
    for (size_t i = 0; i < reward._items.size() && i < _slots.size(); ++i)
        event_windows::ShowReward(_slots[i].Get(), reward._items[i]._itemType, reward._items[i]._count, true);
    _index = reward._index;
    if (_textNday) _textNday->SetText(TableManager::GetString(kTextDay, _index));
    const Event_NewUser& record = GameData::Instance().pEventNewUser();
    // Days reached and days claimed are counted separately. With _day_count 3 and _reward_index 2,
    // rows 1 to 3 show the On button, rows from 4 the Off button, and rows 1 and 2 also carry the
    // Complete overlay.
    _gbjGetButton_On->SetActive(record._day_count >= _index);
    _gbjGetButton_Off->SetActive(record._day_count < _index);
    _gbjComplete->SetActive(record._reward_index >= _index);
}

void UICom_Event_NewUser_Item::OnBtn() {
    // Lax on purpose: the server judges the claim.
    if (GameData::Instance().pEventNewUser()._reward_index + 1 < _index) {
        if (UIManager* ui = UIManager::Instance())
            ui->ShowMessageBox(TableManager::GetString(kTextOutOfTurn));
        return;
    }
    if (WebClient* web = WebClient::Instance())
        web->GetEventNewUserReward(_index, [ref = engine::Ref<UICom_Event_NewUser_Item>(this)](bool ok) {
            // The reply may come after the row is gone, hence the Ref in place of a bare this.
            // Success marks this one row and does not rebuild the list.
            if (ok && ref) ref->_gbjComplete->SetActive(true);
        });
}

void UIPanel_Event_NewUser::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Event_NewUser;
    _isFade = false;
    // The path follows the names that ListWindowTemplate gives to the box and its scroll list.
    _rtItemParent = gameObject()->Find("Container/List/Items");
    BindClose(this, [this] { OnBtnCancel(true); });
}

bool UIPanel_Event_NewUser::Show() {
    if (!UIPanel_Base::Show()) return false;
    Refresh();
    return true;
}

// Rebuilds the list from the record: hide every row, take and place one for each reward, then fit
// the list's height to the number of rewards.
void UIPanel_Event_NewUser::Refresh() {
    HideRows(_Items);
    const auto& rewards = GameData::Instance().pEventNewUser()._rewards;
    for (size_t i = 0; i < rewards.size(); ++i)
        if (auto* row = NextRow(_Items, _rtItemParent.Get(), i)) row->InIt(rewards[i]);
    SizeList(_rtItemParent.Get(), rewards.size());
}

// ---- payment window

void UICom_Event_Payment_Item::InIt(int32_t paymentPoint, const Event_Payment::Reward& step) {
    // Types and counts are read in step from two lists, and i is bounded by _rewards alone, so
    // _rewards_count needs an entry for each type.
    for (size_t i = 0; i < _slots.size() && i < step._rewards.size(); ++i)
        event_windows::ShowReward(_slots[i].Get(), static_cast<EItemType>(step._rewards[i]),
                                  step._rewards_count[i], true);
    if (_textAmountPoint)
        _textAmountPoint->SetText(TableManager::GetString(kTextPointsNeeded, step._amount_point));
    // The step is complete as soon as the points equal its amount: 300 points complete a step of
    // 300 but not one of 301.
    _gbjComplete->SetActive(paymentPoint >= step._amount_point);
}

void UIPanel_Event_Payment::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Event_Payment;
    _isFade = false;
    SceneObject* box = gameObject()->Find("Container");
    _rtItemParent = box->Find("List/Items");
    _texDuration = tp::FindComponent<engine::Text>(box, "Duration");
    _texPoints = tp::FindComponent<engine::Text>(box, "Points");
    tp::SetButtonText(box->Find("BtnShortcut"), captions::kShopCaps);
    tp::BindClick(box->Find("BtnShortcut"), [this] { OnBtnShortcut(); });
    BindClose(this, [this] { OnBtnCancel(true); });
}

bool UIPanel_Event_Payment::Show() {
    if (!UIPanel_Base::Show()) return false;
    GameData& game = GameData::Instance();
    // Event and record are both taken here and kept for Refresh, so a later change of the record
    // in GameData has to pass through Show to be seen if the object itself was replaced.
    _eventInfo = game.GetEvent(EEventType::Payment);
    _eventPayment = game.pEventPayment();
    Refresh();
    return true;
}

void UIPanel_Event_Payment::Refresh() {
    HideRows(_Items);
    // Without a record the window stays open with an empty list, as the rows are already hidden.
    if (!_eventPayment) return;
    if (_eventInfo && _texDuration)
        _texDuration->SetText(event_windows::PeriodText(_eventInfo->_begin, _eventInfo->_end));
    if (_texPoints) _texPoints->SetText(TableManager::GetString(kTextPoints, _eventPayment->_point));
    for (size_t i = 0; i < _eventPayment->_rewards.size(); ++i)
        if (auto* row = NextRow(_Items, _rtItemParent.Get(), i))
            row->InIt(_eventPayment->_point, _eventPayment->_rewards[i]);
    SizeList(_rtItemParent.Get(), _eventPayment->_rewards.size());
}

void UIPanel_Event_Payment::OnBtnShortcut() {
    Sound();
    Hide(false);
    event_windows::OpenShop();
}

// ---- chance-up popup

void UIPanel_Event_WeaponChanceUp::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Event_WeaponChanceUp;
    _isFade = false;
    SceneObject* box = gameObject()->Find("Container");
    _textDuration = tp::FindComponent<engine::Text>(box, "Duration");
    _textDesc_2 = tp::FindComponent<engine::Text>(box, "Desc_2");
    _imgEgo_1 = tp::FindComponent<engine::Image>(box, "Ego_1");
    _imgEgo_2 = tp::FindComponent<engine::Image>(box, "Ego_2");
    _gbjBtnShortcut = box->Find("BtnShortcut");
    // This button gets a caption but no click handler; it merely stands in for the shortcut where
    // that is not offered.
    _gbjBtnShortcut_Deactived = box->Find("BtnShortcut_Deactived");
    tp::SetButtonText(_gbjBtnShortcut.Get(), captions::kShopCaps);
    tp::SetButtonText(_gbjBtnShortcut_Deactived.Get(), captions::kShopCaps);
    tp::BindClick(_gbjBtnShortcut.Get(), [this] { OnBtnShortcut(); });
    BindClose(this, [this] { OnBtnCancel(true); });
}

void UIPanel_Event_WeaponChanceUp::Init(EUIPanelType caller) {
    const EventInfo* e = GameData::Instance().GetEvent(EEventType::WeaponChanceUp);
    const auto* row = e ? FeaturedWeapon(*e) : nullptr;
    // The popup is already on screen when Init runs, so a missing event or weapon row has to close
    // it and not just return.
    if (!row) {
        Hide(false);
        return;
    }
    _caller = caller;
    if (_textDuration) _textDuration->SetText(event_windows::PeriodText(e->_begin, e->_end));
    if (_textDesc_2)
        _textDesc_2->SetText(TableManager::GetString(kTextChanceUpDesc, TableManager::GetString(row->_name)));
    if (ResourceManager* res = ResourceManager::Instance())
        for (engine::Image* img : {_imgEgo_1.Get(), _imgEgo_2.Get()})
            if (img) img->SetSprite(res->GetSprite_Weapon_XL(row->_key));
    // The shop shortcut is offered when the popup was opened from the event list or from the
    // new-weapon notice; for other callers the inert button takes its place.
    const bool shortcut = caller == EUIPanelType::Event || caller == EUIPanelType::NoticeNewWeapon;
    _gbjBtnShortcut->SetActive(shortcut);
    _gbjBtnShortcut_Deactived->SetActive(!shortcut);
}

void UIPanel_Event_WeaponChanceUp::OnBtnShortcut() {
    Sound();
    // The notice that opened this popup is a panel of its own and would stay up, so it is hidden
    // along with the popup before the shop opens.
    if (_caller == EUIPanelType::NoticeNewWeapon)
        if (UIManager* ui = UIManager::Instance()) ui->HidePanel(EUIPanelType::NoticeNewWeapon);
    Hide(false);
    // OpenShop has already chosen the package tab; what is left is to switch that page to its
    // Limited tab. If the shop or the page is missing, the player stays where OpenShop ended.
    if (UIPanel_Shop* shop = event_windows::OpenShop())
        if (auto* page = shop->GetShopItem<UICom_Shop_Pakage>())
            page->OnTabBtn(UICom_Shop_Pakage::ETabBtnType::Limited, false);
}
