/*
 * Builds the attendance window from two reward tables and keeps it in step with the shared
 * Attendance record. Awake creates one row per table entry and hands each a callback into the
 * panel; Init must follow on opening to refresh the rows, gauge, title and special button. A press
 * goes from the row through Take to the panel, which checks the order of daily and combo claims
 * and sends the request. The reply then refreshes the rows from the record, so no row keeps a
 * claimed state of its own.
 */
#include "quests/UIPanel_Attendance.h"

#include <cmath>

#include "core/ResourceManageHelper.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "quests/Attendance.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_Item_Slot.h"
#include "ui/UIManager.h"
#include "weapons/screens/UIPanel_NoticeNewWeapon.h"

using engine::SceneObject;
using EItemType = Table_Enums::EItemType;
namespace tp = template_parts;

namespace {

constexpr int32_t kTextRemain = 99102460;
constexpr int32_t kTextComboCount = 99102462;
constexpr int32_t kTextComboRow = 99102463;
constexpr int32_t kTextSpecialTitle = 99102469;
constexpr int32_t kTextOutOfTurn = 99102521;
constexpr int kDailyColumns = 6;
constexpr engine::Vec2 kDailyCell{100, 130};
constexpr engine::Vec2 kComboCell{116, 150};
// Entry i is the gauge's fill once combo step i is reached: with three steps reached it stands at
// 0.5. The first entry is 0, so the first step alone leaves the bar empty.
constexpr float kGaugePositions[] = {0, 0.27f, 0.5f, 0.73f, 1};
constexpr engine::Color kBoxColour{0.15f, 0.15f, 0.2f, 1};
constexpr engine::Color kRowColour{0.22f, 0.22f, 0.28f, 1};

Attendance& Record() {
    return GameData::Instance().pAttendance();
}

// Both ends are inclusive.
bool In(int32_t v, int32_t lo, int32_t hi) {
    return v >= lo && v <= hi;
}

// A label on a dark strip: the row's texts sit over large icons.
engine::Text* StripLabel(SceneObject* parent, const std::string& name, float width, float y) {
    auto* strip = tp::Picture(parent, name + "Back", {0, 0, 0, 0.8f}, {width, 26}, {0, y});
    strip->SetRaycastTarget(false);
    return tp::Label(strip->gameObject(), name, {width, 26}, {}, 20);
}

// A row's picture (its button), its day or combo label on top and the shared marks.
template <class Row>
Row* MakeRow(SceneObject* parent, const std::string& name, engine::Vec2 size, engine::Vec2 pos) {
    // The row component lives on the button's own object, so a press anywhere on the picture
    // claims, while the small info button inside it only shows the item's name.
    auto* back = tp::AddButton(tp::Picture(parent, name, kRowColour, size, pos));
    SceneObject* o = back->gameObject();
    auto* row = o->AddComponent<Row>();
    row->_btn = o->GetComponent<engine::Button>();
    auto* shiny = tp::Picture(o, "Shiny", {1, 0.9f, 0.4f, 0.35f}, {size.x - 6, size.y - 6});
    shiny->SetRaycastTarget(false);
    row->_effect_shiny = shiny->gameObject();
    row->_imgReward = tp::Picture(o, "Reward", {1, 1, 1, 1}, {40, 40}, {0, 2});
    row->_imgReward->SetRaycastTarget(false);
    row->_textRewardCount = StripLabel(o, "Count", size.x - 8, -size.y / 2 + 30);
    auto* info = tp::TextButton(o, "Info", {size.x / 2 - 18, size.y / 2 - 18}, {30, 30});
    tp::SetButtonText(info, "i");
    tp::BindClick(info, [row] { row->OnBtnShowItemName(); });
    auto* dim = tp::Picture(o, "Dim", {0, 0, 0, 0.55f}, size);
    // The dim covers the whole row; with raycasts on, it would take the presses meant for the row
    // and its info button.
    dim->SetRaycastTarget(false);
    row->_gbjDim = dim->gameObject();
    auto* check = tp::Picture(o, "Check", {0.3f, 0.9f, 0.4f, 0.9f}, {44, 44}, {0, 2});
    check->SetRaycastTarget(false);
    row->_gbjCheck = check->gameObject();
    auto* mark =
        tp::Picture(o, "New", {0.7f, 0.08f, 0.08f, 1}, {36, 22}, {-size.x / 2 + 22, size.y / 2 - 14});
    mark->SetRaycastTarget(false);
    tp::Label(mark->gameObject(), "Text", {36, 22}, {}, 14)->SetText("N");
    row->_gbjNew = mark->gameObject();
    tp::BindClick(o, [row] { row->OnBtnTake(); });
    return row;
}

// The object names are a contract with Awake, which looks the parts up by them; rename one only
// together with its lookup.
void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", kBoxColour, {700, 1200})->gameObject();
    tp::Label(box, "RemainTime", {520, 40}, {-50, 560}, 24);
    // Four lines of 130 give a height of 520, which at six columns holds 24 days.
    tp::Rect(box, "Daily", {660, 4 * kDailyCell.y}, {0, 260});
    tp::Label(box, "ComboCount", {640, 36}, {0, -20}, 24);
    tp::FillBar(tp::Picture(box, "ComboGauge", {0.3f, 0.3f, 0.36f, 1}, {600, 16}, {0, -60})->gameObject(),
                {0.95f, 0.75f, 0.2f, 1});
    tp::Rect(box, "Combo", {660, kComboCell.y}, {0, -160});
    tp::Label(box, "SpecialTitle", {640, 36}, {0, -300}, 24);
    // Both special buttons share one place; SetSpecialButton shows exactly one of them.
    tp::TextButton(box, "BtnSpecial", {0, -380}, {300, 90});
    tp::TextButton(box, "BtnSpecial_Disabled", {0, -380}, {300, 90});
    // At the top: the bottom menu may cover the box's foot.
    tp::TextButton(box, "BtnClose", {290, 560}, {90, 70});
    root.AddComponent<UIPanel_Attendance>();
}

// The constant exists for its side effect: the template is registered during static
// initialisation.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Attendance), Template);

}  // namespace

// ---- rows

void UICom_Attendance_Row::InitReward(EItemType reward, int64_t count) {
    _reward = reward;
    _count = count;
    if (engine::Image* image = _imgReward.Get()) {
        if (ResourceManager* res = ResourceManager::Instance())
            image->SetSprite(res->GetSprite_ItemType(reward));
        // Comes after the sprite is set, since the native size is taken from the sprite; it
        // replaces the 40 by 40 given in MakeRow.
        image->SetNativeSize();
    }
    const auto v = static_cast<int32_t>(reward);
    // Item types in these ranges are drawn at double size: 25 and 27 get 2, while 26 between them
    // stays at 1.
    const float scale = In(v, 1, 11) || In(v, 23, 25) || In(v, 27, 32) ? 2.0f : 1.0f;
    // Kept as a field because the pulse has to work from this scale and return to it, not to 1.
    _rewardIconScale = {scale, scale, scale};
    if (_imgReward) _imgReward->gameObject()->SetLocalScale(_rewardIconScale);
    if (_textRewardCount) _textRewardCount->SetText(UICom_Item_Slot::CountText(reward, count));
}

// The handle is cleared too, so a finished or stopped routine is not held on to.
void UICom_Attendance_Row::StopPulse() {
    if (_pulse.IsRunning()) StopRoutine(_pulse);
    _pulse = {};
}

// Sets the marks from two facts. Reached and not taken gives the shine, the mark, a live button
// and the pulse; reached and taken gives the check; not reached gives the dim, even if taken is
// true. The old pulse is stopped first, so repeated calls never leave two running on one row.
void UICom_Attendance_Row::Refresh(bool reached, bool taken) {
    StopPulse();
    _effect_shiny->SetActive(false);
    const bool takeable = reached && !taken;
    _gbjCheck->SetActive(reached && taken);
    _gbjNew->SetActive(takeable);
    _btn->SetInteractable(takeable);
    _gbjDim->SetActive(!reached);
    if (takeable) {
        _effect_shiny->SetActive(true);
        // The pulse starts only on an active row; one refreshed while inactive gets its marks but
        // pulses only after a later Refresh, such as the one in the panel's Init.
        if (gameObject()->activeInHierarchy())
            _pulse = StartRoutine(CoNewScale(), {.name = "UICom_Attendance_Row.NewScale"});
    }
}

engine::Routine UICom_Attendance_Row::CoNewScale() {
    // Pulse is virtual, so daily and combo rows share this routine with their own settings. The
    // icon is optional and may be passed as null.
    return new_mark_pulse::Run(Pulse(), _gbjNew, _imgReward ? _imgReward->gameObject() : nullptr,
                               _rewardIconScale);
}

void UICom_Attendance_Row::OnBtnTake() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    // The pulse can be cut off in mid-swing, so the mark and icon are put back to rest; otherwise
    // they could stay at an in-between size. The pulse does not resume until the next Refresh.
    new_mark_pulse::Rest(_gbjNew.Get(), _imgReward ? _imgReward->gameObject() : nullptr, _rewardIconScale);
    StopPulse();
    Take();
}

void UICom_Attendance_Row::OnBtnShowItemName() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    if (UIManager* ui = UIManager::Instance())
        ui->ShowItemInformBox(InGameUtil::ItemInformStr(_reward, _count));
}

void UICom_Attendance_Daily_Item::Init(const Row* row, std::function<void(const Row*)> onBtnTake) {
    // Only the pointer is kept, so the table row must outlive this component. It must also be set
    // before Refresh, which reads it.
    _tableInfo = row;
    _onBtnTake = std::move(onBtnTake);
    // Days are padded to two digits: 7 shows as 07 and 12 as 12.
    if (_textDay)
        _textDay->SetText(row->_key < 10 ? "0" + std::to_string(row->_key) : std::to_string(row->_key));
    InitReward(static_cast<EItemType>(row->_reward), row->_reward_count);
    Refresh();
}

void UICom_Attendance_Daily_Item::Refresh() {
    const Attendance& a = Record();
    // Both counters are high-water marks compared with the day's key. With _dayCount 5 and
    // _dayReward 3, days 1 to 3 are checked, 4 and 5 can be taken and 6 onwards is dimmed.
    UICom_Attendance_Row::Refresh(a._dayCount >= _tableInfo->_key, a._dayReward >= _tableInfo->_key);
}

void UICom_Attendance_Daily_Item::Take() {
    if (_onBtnTake) _onBtnTake(_tableInfo);
}

void UICom_Attendance_Combo_Item::Init(const Row* row,
                                       std::function<void(UICom_Attendance_Combo_Item*)> onBtnTake) {
    _tableInfo = row;
    _onBtnTake = std::move(onBtnTake);
    InitReward(static_cast<EItemType>(row->_reward), row->_reward_count);
    if (_textComboCount) _textComboCount->SetText(TableManager::GetString(kTextComboRow, row->_combo_count));
    Refresh();
}

void UICom_Attendance_Combo_Item::Refresh() {
    const Attendance& a = Record();
    // Compares the step's combo count, not its key: _comboReward holds the count of the highest
    // step taken.
    UICom_Attendance_Row::Refresh(a._comboCount >= _tableInfo->_combo_count,
                                  a._comboReward >= _tableInfo->_combo_count);
}

void UICom_Attendance_Combo_Item::Take() {
    if (_onBtnTake) _onBtnTake(this);
}

// ---- window

void UIPanel_Attendance::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Attendance;
    _isFade = false;
    SceneObject* box = gameObject()->Find("Container");
    _textRemainTime = tp::FindComponent<engine::Text>(box, "RemainTime");
    _textComboCount = tp::FindComponent<engine::Text>(box, "ComboCount");
    _sliderCombo = tp::FindComponent<engine::Slider>(box, "ComboGauge");
    _textSpecialTitle = tp::FindComponent<engine::Text>(box, "SpecialTitle");
    _gbjSpecialBtn = box->Find("BtnSpecial");
    _gbjSpecialBtn_Disabled = box->Find("BtnSpecial_Disabled");
    tp::SetButtonText(_gbjSpecialBtn.Get(), TableManager::GetString(kTextSpecialTitle, 1));
    tp::SetButtonText(_gbjSpecialBtn_Disabled.Get(), TableManager::GetString(kTextSpecialTitle, 1));
    // Shown in place of the live button when nothing can be taken, so it must not react to
    // presses.
    if (auto* b = _gbjSpecialBtn_Disabled->GetComponent<engine::Button>()) b->SetInteractable(false);
    auto* mark = tp::Picture(_gbjSpecialBtn.Get(), "New", {0.7f, 0.08f, 0.08f, 1}, {36, 22}, {-130, 34});
    mark->SetRaycastTarget(false);
    _rtSpecialBtnNew = mark->gameObject();
    tp::SetButtonText(box->Find("BtnClose"), "X");
    tp::BindClick(_gbjSpecialBtn.Get(), [this] { OnBtnTakeSpecial(); });
    tp::BindClick(box->Find("BtnClose"), [this] { OnBtnCancel(true); });

    SceneObject* daily = box->Find("Daily");
    const auto& dayRows = _133_Attendance_DayAttendance::_list();
    for (size_t i = 0; i < dayRows.size(); ++i) {
        // Centres six columns 108 apart: column 0 lands at -270 and column 5 at 270. The integer
        // division below picks the line, from 195 for days 1 to 6 down to -195 for days 19 to 24.
        const float x =
            (static_cast<float>(i % kDailyColumns) - (kDailyColumns - 1) / 2.0f) * (kDailyCell.x + 8);
        const float y = (1.5f - static_cast<float>(i / kDailyColumns)) * kDailyCell.y;
        auto* row =
            MakeRow<UICom_Attendance_Daily_Item>(daily, "Day" + std::to_string(i + 1), kDailyCell, {x, y});
        // The label must be assigned before Init, which writes the day into it and would skip a
        // missing one.
        row->_textDay = StripLabel(row->gameObject(), "DayText", kDailyCell.x - 40, kDailyCell.y / 2 - 18);
        _items_Daily.emplace_back(row);
        row->Init(dayRows[i], [this](const UICom_Attendance_Daily_Item::Row* r) { OnBtnTakeDaily(r); });
    }
    SceneObject* combo = box->Find("Combo");
    const auto& comboRows = _133_Attendance_ComboAttendance::_list();
    for (size_t i = 0; i < comboRows.size(); ++i) {
        // Centres however many steps the table has: five, spaced 128 apart, run from -256 to 256.
        const float x =
            (static_cast<float>(i) - (static_cast<float>(comboRows.size()) - 1) / 2.0f) * (kComboCell.x + 12);
        auto* row =
            MakeRow<UICom_Attendance_Combo_Item>(combo, "Combo" + std::to_string(i + 1), kComboCell, {x, 0});
        row->_textComboCount =
            StripLabel(row->gameObject(), "ComboText", kComboCell.x - 40, kComboCell.y / 2 - 18);
        _items_Combo.emplace_back(row);
        row->Init(comboRows[i], [this](UICom_Attendance_Combo_Item* item) { OnBtnTakeCombo(item); });
    }
}

// Call it at each opening: the rows are built once in Awake, and the record may have moved on
// since.
void UIPanel_Attendance::Init(bool isShowNoticeNewWeapon) {
    _isShowNoticeNewWeapon = isShowNoticeNewWeapon;
    for (auto& row : _items_Daily)
        if (row) row->Refresh();
    for (auto& row : _items_Combo)
        if (row) row->Refresh();
    const Attendance& a = Record();
    if (_textComboCount) _textComboCount->SetText(TableManager::GetString(kTextComboCount, a._comboCount));
    if (engine::Slider* gauge = _sliderCombo.Get()) {
        gauge->SetValue(0);
        const auto& rows = _133_Attendance_ComboAttendance::_list();
        // Bounded by both the table and the positions, so extra table steps leave the gauge at its
        // last position. Stopping at the first unreached step relies on the table being sorted by
        // rising combo count.
        for (size_t i = 0; i < rows.size() && i < std::size(kGaugePositions); ++i) {
            if (rows[i]->_combo_count > a._comboCount) break;
            gauge->SetValue(kGaugePositions[i]);
        }
    }
    if (_textSpecialTitle)
        _textSpecialTitle->SetText(TableManager::GetString(kTextSpecialTitle, a._specialCount >= 1 ? 1 : 0));
    SetSpecialButton(a._specialReward < a._specialCount);
    // No whole second from zero up equals -1, so the Update call below writes the time at once
    // instead of finding it unchanged.
    _remainTime = -1;
    Update();
}

void UIPanel_Attendance::SetSpecialButton(bool takeable) {
    _gbjSpecialBtn->SetActive(takeable);
    _gbjSpecialBtn_Disabled->SetActive(!takeable);
    // Stopped before any restart, so reopening the window does not stack a second pulse on the
    // mark.
    if (_specialPulse.IsRunning()) StopRoutine(_specialPulse);
    _specialPulse = {};
    if (takeable && gameObject()->activeInHierarchy())
        _specialPulse = StartRoutine(CoSpecialBtnNewScale(), {.name = "UIPanel_Attendance.SpecialNewScale"});
}

engine::Routine UIPanel_Attendance::CoSpecialBtnNewScale() {
    return new_mark_pulse::Run(new_mark_pulse::kSpecialButton, _rtSpecialBtnNew, nullptr, {1, 1, 1});
}

// Rebuilds the text only when the whole second changes: 59.9 and 59.1 both floor to 59, so the
// second is skipped.
void UIPanel_Attendance::Update() {
    const auto whole = static_cast<int32_t>(std::floor(Record()._remainTime));
    if (whole == _remainTime) return;
    _remainTime = whole;
    if (_textRemainTime)
        _textRemainTime->SetText(
            TableManager::GetString(kTextRemain, TimeUtils::GetRemainTimeString_8(whole)));
}

bool UIPanel_Attendance::Hide(bool immediately) {
    // If the base refuses to hide, the window is still up, so the notice must not be shown.
    if (!UIPanel_Base::Hide(immediately)) return false;
    if (_isShowNoticeNewWeapon)
        if (UIManager* ui = UIManager::Instance())
            if (auto* notice =
                    dynamic_cast<UIPanel_NoticeNewWeapon*>(ui->GetPanel(EUIPanelType::NoticeNewWeapon)))
                notice->Show(0.0f);
    return true;
}

// Closes without the click sound and reports the key as handled whatever Hide returns.
bool UIPanel_Attendance::HideByBackButton() {
    OnBtnCancel(false);
    return true;
}

void UIPanel_Attendance::OnBtnCancel(bool isSound) {
    if (isSound) SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}

namespace {
void ShowOutOfTurn() {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(TableManager::GetString(kTextOutOfTurn),
                               UIPanel_SimpleMsg::ShowPosition::Middle);
}
}  // namespace

void UIPanel_Attendance::OnBtnTakeDaily(const UICom_Attendance_Daily_Item::Row* row) {
    // Lax on purpose: the server judges the claim.
    if (Record()._dayReward + 1 < row->_key) {
        ShowOutOfTurn();
        return;
    }
    WebClient* web = WebClient::Instance();
    if (!web) return;
    web->TakeAttendanceDaily(*row, [ref = engine::Ref<UIPanel_Attendance>(this)](bool ok) {
        // The reply may come after the window is gone, hence the Ref instead of a bare this. A
        // refused claim leaves the rows as they are.
        if (!ok || !ref) return;
        for (auto& r : ref->_items_Daily)
            if (r) r->Refresh();
    });
}

void UIPanel_Attendance::OnBtnTakeCombo(UICom_Attendance_Combo_Item* item) {
    const Attendance& a = Record();
    // Walks the steps before the pressed one and refuses if any is still unclaimed. With steps at
    // 3, 5 and 7 and _comboReward 3, step 7 is refused because 5 is above 3, while step 5 passes.
    // This depends on the table's order.
    for (const auto* row : _133_Attendance_ComboAttendance::_list()) {
        if (row->_key == item->pTableInfo()->_key) break;
        if (row->_combo_count > a._comboReward) {
            ShowOutOfTurn();
            return;
        }
    }
    WebClient* web = WebClient::Instance();
    if (!web) return;
    // The row data is passed on now, and the callback holds only the panel, so the reply does not
    // depend on the pressed item.
    web->TakeAttendanceCombo(*item->pTableInfo(), [ref = engine::Ref<UIPanel_Attendance>(this)](bool ok) {
        if (!ok || !ref) return;
        for (auto& r : ref->_items_Combo)
            if (r) r->Refresh();
    });
}

void UIPanel_Attendance::OnBtnTakeSpecial() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    WebClient* web = WebClient::Instance();
    if (!web) return;
    web->TakeAttendanceSpecial([ref = engine::Ref<UIPanel_Attendance>(this)](bool ok) {
        // Switches to the disabled button and ends the pulse; on failure the live one stays for
        // another try.
        if (ok && ref) ref->SetSpecialButton(false);
    });
}
