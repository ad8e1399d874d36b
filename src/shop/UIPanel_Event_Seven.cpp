/*
 * Builds and runs the Seven event's window: a grid with one slot for each reward but the last, a
 * larger slot for the final reward, and a line with the time left today. The record lives in
 * GameData; the window and its slots each keep a handle to it, which they renew in Show or Init. A
 * take passes from the button through local checks to WebClient. A successful reply reads the
 * record again and redraws, the whole window after a day slot and the final slot alone after its
 * own button.
 */
#include "shop/UIPanel_Event_Seven.h"

#include <cmath>

#include "core/BigIntegerUtils.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "shop/NewMarkPulse.h"
#include "shop/UIPanel_Event.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_137_Skins.h"
#include "tables/_139_ability.h"
#include "ui/Captions.h"
#include "ui/EUIPanelType.h"
#include "ui/PooledRows.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "ui/UIShineEffect.h"

using engine::SceneObject;
using EItemType = Table_Enums::EItemType;
namespace tp = template_parts;

namespace {

constexpr int32_t kTextRemainToday = 99103378;
constexpr int32_t kTextFinalDesc = 99103375;
constexpr int32_t kTextFinalEgo = 99103497;
constexpr int32_t kTextFinalAbility = 99103376;
constexpr int32_t kTextFinalSkin = 99103498;
constexpr int32_t kTextFinalOther = 99103499;
constexpr int32_t kTextNotYet = 99101704;
constexpr int32_t kTextReceived = 99103493;
constexpr int32_t kTextOutOfTurn = 99102521;
constexpr int32_t kTextNotRunning = 99102375;
constexpr engine::Color kBoxColour{0.15f, 0.15f, 0.2f, 1};
constexpr engine::Vec2 kSlotSize{130, 210};

void Sound() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
}

// Returns void, which lets the take handlers write "return Message(...)" to show a text and leave
// in one step.
void Message(int32_t key) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowMessageBox(TableManager::GetString(key));
}

// Asks for the event itself and not for the record, because a record that was fetched earlier can
// still be held once the event is no longer listed.
bool SevenRuns() {
    return GameData::Instance().GetEvent(EEventType::Seven) != nullptr;
}

// For pictures laid over a slot: they must not catch raycasts, or they would take the taps meant
// for what lies under them.
engine::SceneObject* Quiet(engine::Image* image) {
    image->SetRaycastTarget(false);
    return image->gameObject();
}

// Lays out a day slot with all its states at once: dim, check, New mark and take button.
// UICom_Event_Seven_Slot::Refresh switches them by the record, and its Awake finds them by these
// names.
void SlotTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta(kSlotSize);
    root.AddComponent<engine::Image>()->SetColor({0.22f, 0.22f, 0.28f, 1});
    tp::Picture(&root, "AbilityBack", {1, 1, 1, 1}, {110, 110})->gameObject()->SetActive(false);
    tp::Picture(&root, "Icon", {1, 1, 1, 1}, {64, 64});
    // The count on a dark strip: it sits over large icons.
    tp::Picture(&root, "CountBack", {0, 0, 0, 0.8f}, {120, 30}, {0, -45})->SetRaycastTarget(false);
    tp::Label(&root, "Count", {120, 30}, {0, -45}, 22, engine::TextAnchor::LowerRight);
    tp::Rect(&root, "Shiny", kSlotSize)->gameObject()->AddComponent<UIShineEffect>();
    tp::Label(&root, "DayText", {120, 30}, {0, 85}, 22);
    Quiet(tp::Picture(&root, "Dim", {0, 0, 0, 0.55f}, kSlotSize));
    Quiet(tp::Picture(&root, "Check", {0.3f, 0.9f, 0.4f, 0.9f}, {50, 50}));
    SceneObject* mark = Quiet(tp::Picture(&root, "New", {0.7f, 0.08f, 0.08f, 1}, {36, 22}, {-40, 85}));
    tp::Label(mark, "Text", {36, 22}, {}, 14)->SetText("N");
    // The take button under the reward; the item's tip is the base slot's own tap.
    tp::SetButtonText(tp::TextButton(&root, "Btn", {0, -85}, {110, 36}), captions::kGetCaps);
    root.AddComponent<UICom_Event_Seven_Slot>();
}

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", kBoxColour, {680, 1200})->gameObject();
    tp::Label(box, "Duration", {600, 36}, {0, 560}, 24);
    tp::Label(box, "RemainTime", {600, 36}, {0, 520}, 24);
    tp::Rect(box, "Slots", {620, 2 * kSlotSize.y + 20}, {0, 280});
    auto* last = tp::Picture(box, "LastSlot", {0.3f, 0.25f, 0.15f, 1}, {620, 480}, {0, -200})->gameObject();
    auto* slot = last->AddComponent<UICom_Event_Seven_LastSlot>();
    slot->_imgBack = last->GetComponent<engine::Image>();
    // Indexed by the same variant number as the icon groups below: 0 weapon, 1 ability, 2 skin, 3
    // goods. Init picks colour and group with one index, so both lists must keep this order.
    slot->_backColours = {
        {0.35f, 0.2f, 0.1f, 1}, {0.15f, 0.25f, 0.4f, 1}, {0.3f, 0.15f, 0.35f, 1}, {0.3f, 0.25f, 0.15f, 1}};
    const char* groups[] = {"Weapon", "Ability", "Skin", "Goods"};
    for (const char* g : groups)
        slot->_gbjIcons.emplace_back(tp::Rect(last, g, {240, 240}, {0, 80})->gameObject());
    slot->_imgIcon_Weapon = tp::Picture(slot->_gbjIcons[0].Get(), "Icon", {1, 1, 1, 1}, {220, 220});
    slot->_imgIcon_Ability = tp::Picture(slot->_gbjIcons[1].Get(), "Icon", {1, 1, 1, 1}, {220, 220});
    slot->_rtSkinParent = tp::Rect(slot->_gbjIcons[2].Get(), "SkinParent", {220, 220})->gameObject();
    slot->_imgIcon_Goods = tp::Picture(slot->_gbjIcons[3].Get(), "Icon", {1, 1, 1, 1}, {120, 120});
    slot->_textDesc_1 = tp::Label(last, "Desc_1", {580, 36}, {0, 230}, 22);
    slot->_textDesc_2 = tp::Label(last, "Desc_2", {580, 36}, {0, -80}, 26);
    slot->_textDesc_3 = tp::Label(last, "Desc_3", {80, 36}, {-260, 230}, 26);
    slot->_gbjBtn = tp::TextButton(last, "Btn", {0, -180}, {240, 80});
    // Shares its place with Btn but has no click handler. Its text is kept apart in
    // _textBtnDeactived, because Init writes there why nothing can be taken.
    slot->_gbjBtn_Deactived = tp::TextButton(last, "Btn_Deactived", {0, -180}, {240, 80});
    slot->_textBtnDeactived = tp::FindComponent<engine::Text>(slot->_gbjBtn_Deactived.Get(), "Text");
    tp::SetButtonText(slot->_gbjBtn.Get(), captions::kGetCaps);
    tp::BindClick(slot->_gbjBtn.Get(), [slot] { slot->OnBtnTake(); });
    tp::TextButton(box, "BtnClose", {0, -540}, {220, 80});
    root.AddComponent<UIPanel_Event_Seven>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Event_Seven), Template) &&
    engine::resources::RegisterTemplate(UICom_Event_Seven_Slot::kTemplatePath, SlotTemplate);

}  // namespace

// ---- day slot

void UICom_Event_Seven_Slot::Awake() {
    // The base slot sets itself up first; what follows adds the parts that a day slot has beyond a
    // plain item slot.
    UICom_Item_Slot::Awake();
    SceneObject* root = gameObject();
    _rtIcon = root->Find("Icon");
    _textDay = tp::FindComponent<engine::Text>(root, "DayText");
    _gbjDim = root->Find("Dim");
    _gbjCheck = root->Find("Check");
    _gbjNew = root->Find("New");
    _btn = tp::FindComponent<engine::Button>(root, "Btn");
    tp::BindClick(root->Find("Btn"), [this] { OnBtnTake(); });
}

// Days count from 1. The record is taken anew at each Init, so a pooled slot does not go on with
// the one from its last use.
void UICom_Event_Seven_Slot::Init(int32_t day, std::function<void(UICom_Event_Seven_Slot*)> onBtnTake) {
    _eventSeven = GameData::Instance().pEventSeven();
    _day = day;
    _onBtnTake = std::move(onBtnTake);
    if (_textDay) _textDay->SetText(std::to_string(day));
    Refresh();
}

void UICom_Event_Seven_Slot::StopPulse() {
    if (_pulse.IsRunning()) StopRoutine(_pulse);
    // The handle is cleared even if the routine had already ended, so that it does not point to a
    // finished one.
    _pulse = {};
}

void UICom_Event_Seven_Slot::Refresh() {
    // A slot can be refreshed while its pulse runs. Stopping it first keeps two pulses from
    // working on the same mark and icon.
    StopPulse();
    // Days run from 1 to the number of rewards, and day d reads entry d - 1. With no record or a
    // day outside that range, the slot keeps its present look.
    if (!_eventSeven || _day < 1 || static_cast<size_t>(_day) > _eventSeven->_rewards.size()) return;
    const Event_Seven::Reward& reward = _eventSeven->_rewards[static_cast<size_t>(_day - 1)];
    event_windows::ShowReward(this, reward._itemType, reward._count, false);
    // Read before a new pulse starts, as this is the scale the pulse is given to work from and
    // OnBtnTake later hands to Rest.
    if (_rtIcon) _iconScale = _rtIcon->localScale();
    const bool reached = _eventSeven->_day_count >= _day;
    // With _day_count 3 and _reward_index 1, day 1 shows the check, days 2 and 3 light up as
    // takeable, and day 4 is dimmed. Lit does not mean next in turn: OnBtnTake still accepts day 2
    // alone.
    const bool takeable = reached && _eventSeven->_reward_index < _day;
    if (auto* shiny = _effect_shiny.Get()) shiny->gameObject()->SetActive(takeable);
    _gbjCheck->SetActive(reached && !takeable);
    _gbjNew->SetActive(takeable);
    _btn->SetInteractable(takeable);
    _gbjDim->SetActive(!reached);
    // The pulse is started only while the slot is active in the scene, parents included.
    if (takeable && gameObject()->activeInHierarchy())
        _pulse = StartRoutine(CoNewScale(), {.name = "UICom_Event_Seven_Slot.NewScale"});
}

engine::Routine UICom_Event_Seven_Slot::CoNewScale() {
    return new_mark_pulse::Run(new_mark_pulse::kSevenSlot, _gbjNew, _rtIcon, _iconScale);
}

void UICom_Event_Seven_Slot::OnBtnTake() {
    Sound();
    if (!SevenRuns()) return Message(kTextNotRunning);
    // Rewards are taken strictly in order: with _reward_index 1, day 2 passes and a tap on day 3
    // gets the out-of-turn text.
    if (!_eventSeven || _eventSeven->_reward_index + 1 != _day) return Message(kTextOutOfTurn);
    // Stopping a routine does not undo what it has set, so the mark and the icon are put to rest
    // with the saved scale as well.
    new_mark_pulse::Rest(_gbjNew.Get(), _rtIcon.Get(), _iconScale);
    StopPulse();
    if (_onBtnTake) _onBtnTake(this);
}

// ---- final slot

void UICom_Event_Seven_LastSlot::Init() {
    // Init runs again after each take, so the skin object of the previous run is given back before
    // another can be loaded. The handle is cleared before the early return below, which would
    // otherwise keep a despawned object.
    if (SceneObject* skin = _gbjSkin.Get())
        if (ResourceManager* res = ResourceManager::Instance()) res->DespawnGbj(skin);
    _gbjSkin = nullptr;
    _eventSevel = GameData::Instance().pEventSeven();
    for (auto& g : _gbjIcons)
        if (g) g->SetActive(false);
    if (!_eventSevel || _eventSevel->_rewards.empty()) return;
    const auto rows = static_cast<int32_t>(_eventSevel->_rewards.size());
    const Event_Seven::Reward& last = _eventSevel->_rewards.back();
    if (_textDesc_1) _textDesc_1->SetText(TableManager::GetString(kTextFinalDesc, rows));
    if (_textDesc_3) _textDesc_3->SetText(std::to_string(rows));
    ResourceManager* res = ResourceManager::Instance();
    // Goods is the default variant, used for each type without a case of its own.
    size_t variant = 3;
    std::string desc;
    switch (last._itemType) {
        case EItemType::Weapon_Ego:
            variant = 0;
            if (res && _imgIcon_Weapon) _imgIcon_Weapon->SetSprite(res->GetSprite_Weapon_XL(last._count));
            // For weapons, abilities and skins _count holds a table key and not an amount. If the
            // key has no row, desc stays empty and the text below is cleared.
            if (const auto* row = _103_ego_weapon::GetItem(last._count))
                desc = TableManager::GetString(kTextFinalEgo, TableManager::GetString(row->_name));
            break;
        case EItemType::Ability_Item:
            variant = 1;
            if (res && _imgIcon_Ability)
                _imgIcon_Ability->SetSprite(res->GetSprite_WeaponAbility_XL(last._count));
            if (const auto* row = _139_ability::GetItem(last._count))
                desc = TableManager::GetString(kTextFinalAbility, TableManager::GetString(row->_name));
            break;
        case EItemType::Skin_Item:
            variant = 2;
            if (const auto* row = _137_Skins::GetItem(last._count)) {
                if (res) _gbjSkin = res->LoadGbj(row->_skin_ui_path2, _rtSkinParent.Get());
                desc = TableManager::GetString(kTextFinalSkin, TableManager::GetString(row->_name));
            }
            break;
        default:
            if (res && _imgIcon_Goods) {
                _imgIcon_Goods->SetSprite(res->GetSprite_ItemType_Large(last._itemType));
                // Goods icons come in their own sizes, so the picture takes the size of its sprite
                // in place of the template's 120 by 120.
                _imgIcon_Goods->SetNativeSize();
            }
            desc = TableManager::GetString(kTextFinalOther, TableManager::GetItemTypeName(last._itemType),
                                           BigIntegerUtils::ConvertToUserAssetString(last._count));
    }
    if (_imgBack && variant < _backColours.size()) _imgBack->SetColor(_backColours[variant]);
    if (variant < _gbjIcons.size() && _gbjIcons[variant]) _gbjIcons[variant]->SetActive(true);
    if (_textDesc_2) _textDesc_2->SetText(desc);
    const int32_t index = last._index;
    // Two things can hold the final reward back: its day is not reached, or an earlier reward is
    // still open. With _index 7 and _day_count 7, a _reward_index of 5 gives not yet, 6 gives
    // takeable and 7 gives received.
    const bool notYet = _eventSevel->_day_count < index || _eventSevel->_reward_index + 1 < index;
    const bool takeable = !notYet && _eventSevel->_reward_index + 1 == index;
    _gbjBtn->SetActive(takeable);
    _gbjBtn_Deactived->SetActive(!takeable);
    if (!takeable && _textBtnDeactived)
        _textBtnDeactived->SetText(TableManager::GetString(notYet ? kTextNotYet : kTextReceived));
}

void UICom_Event_Seven_LastSlot::OnBtnTake() {
    Sound();
    if (!SevenRuns()) return Message(kTextNotRunning);
    if (!_eventSevel || _eventSevel->_rewards.empty()) return;
    // The final reward is asked for by its own _index. On success just this slot is set up again
    // from GameData; the day slots keep their look. The Ref covers a reply that arrives after the
    // slot is gone.
    if (WebClient* web = WebClient::Instance())
        web->GetEventSevenReward(_eventSevel->_rewards.back()._index,
                                 [ref = engine::Ref<UICom_Event_Seven_LastSlot>(this)](bool ok) {
                                     if (ok && ref) ref->Init();
                                 });
}

// ---- window

void UIPanel_Event_Seven::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Event_Seven;
    _isFade = false;
    SceneObject* box = gameObject()->Find("Container");
    _textDuration = tp::FindComponent<engine::Text>(box, "Duration");
    _textRemainTime = tp::FindComponent<engine::Text>(box, "RemainTime");
    _rtSotParent = box->Find("Slots");
    _lastSlot = tp::FindComponent<UICom_Event_Seven_LastSlot>(box, "LastSlot");
    tp::SetButtonText(box->Find("BtnClose"), "X");
    tp::BindClick(box->Find("BtnClose"), [this] { OnBtnCancel(true); });
}

bool UIPanel_Event_Seven::Show() {
    if (!UIPanel_Base::Show()) return false;
    _eventSeven = GameData::Instance().pEventSeven();
    Refresh();
    // A value that differs from the time left, so that the Update called next writes the text at
    // once and does not wait for the number to change.
    _remainTime = -1;
    Update();
    return true;
}

void UIPanel_Event_Seven::Refresh() {
    // Comes before the test for a record, so that without one the final slot still drops its skin
    // and icons.
    if (_lastSlot) _lastSlot->Init();
    for (auto& s : _slots)
        if (s) s->gameObject()->SetActive(false);
    if (!_eventSeven) return;
    // The last reward belongs to the final slot, so seven rewards make six day slots. The test for
    // empty is needed because size() - 1 on an unsigned zero would wrap to a huge count.
    const size_t days = _eventSeven->_rewards.empty() ? 0 : _eventSeven->_rewards.size() - 1;
    for (size_t i = 0; i < days; ++i) {
        UICom_Event_Seven_Slot* slot = TakePooledRow(_slots, _rtSotParent.Get(), true);
        if (!slot) continue;
        // Four columns, 144 apart and centred: i = 0 gives x = -216 and i = 3 gives 216. From i =
        // 4 on, y changes from 115 to -115. There are just two rows, so the grid has places for
        // eight day slots.
        const float x = (static_cast<float>(i % 4) - 1.5f) * (kSlotSize.x + 14);
        const float y = (i < 4 ? 0.5f : -0.5f) * (kSlotSize.y + 20);
        slot->gameObject()->SetLocalPosition({x, y, 0});
        slot->Init(static_cast<int32_t>(i + 1), [this](UICom_Event_Seven_Slot* s) { OnTake(s); });
    }
    if (_textDuration)
        _textDuration->SetText(event_windows::PeriodText(_eventSeven->_begin, _eventSeven->_end));
}

void UIPanel_Event_Seven::Update() {
    const auto whole = static_cast<int32_t>(std::floor(GameData::Instance().pRemainTimeOfToday()));
    // The text is built only when the whole number changes: 59.9 and 59.1 both give 59, and the
    // second call returns here.
    if (whole == _remainTime) return;
    _remainTime = whole;
    if (_textRemainTime)
        _textRemainTime->SetText(
            TableManager::GetString(kTextRemainToday, TimeUtils::GetRemainTimeString(whole)));
}

void UIPanel_Event_Seven::OnTake(UICom_Event_Seven_Slot* slot) {
    if (WebClient* web = WebClient::Instance())
        web->GetEventSevenReward(slot->pDay(), [ref = engine::Ref<UIPanel_Event_Seven>(this)](bool ok) {
            if (!ok || !ref) return;
            // The window's own handle is renewed before Refresh, which reads the rewards through
            // it. Refresh then sets up the final slot too, since taking a day may open it.
            ref->_eventSeven = GameData::Instance().pEventSeven();
            ref->Refresh();
        });
}

// Pooled slots that are switched off are left out. The rest are sorted by day, so callers need not
// rely on the pool's order; the pointers stay owned by the scene.
std::vector<UICom_Event_Seven_Slot*> UIPanel_Event_Seven::ShownSlots() const {
    std::vector<UICom_Event_Seven_Slot*> out;
    for (const auto& s : _slots)
        if (s && s->gameObject()->activeSelf()) out.push_back(s.Get());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->pDay() < b->pDay(); });
    return out;
}
