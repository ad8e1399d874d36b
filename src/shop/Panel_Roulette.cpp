/*
 * Builds the wheel's scene tree in code and runs one spin from the state request to the claimed
 * reward. Template lays out named children, Awake finds them by those names, and Show asks for the
 * state that InitRoulette turns into texts, buttons and routines. A press on start claims from the
 * server first; the answer names a table row, and WheelRoulette picks an angle in that row's cell
 * and turns the wheel there. The landing stores the angle and opens the popup through CoLanded,
 * and taking the reward fetches the mail and hides the panel. Routines are started and stopped by
 * name, so each start must use the name that later stops it.
 */
#include "shop/Panel_Roulette.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Preferences.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "shop/Roulette.h"
#include "state/GameData.h"
#include "tables/DBGlobalValues.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_136_Roulette.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "ui/UIShineEffect.h"

using engine::SceneObject;
namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

constexpr int32_t kTextCount = 99103115;
constexpr int32_t kTextReset = 99103113;
constexpr int32_t kTextLimit = 99103141;
constexpr int32_t kTextSent = 99102524;
constexpr int32_t kTextFailed = 99101350;
constexpr int32_t kTextFree = 99101608;
constexpr int32_t kTextTake = 99104405;
constexpr int32_t kTextWatch = 99102444;
constexpr int32_t kDailyMaxValue = 1010961;
constexpr int32_t kTimeTicketType = 40;  // Add_AutoMergeTime_Ticket: a count of seconds
// Tied to the 60 degree step in Template and to the six entries of kIcons in Awake; a change here
// needs both changed as well.
constexpr size_t kCells = 6;
constexpr size_t kLights = 24;
constexpr float kWheelRadius = 240;
constexpr float kCellRadius = 160;
constexpr float kLightRadius = 262;
constexpr engine::Color kBoxColour{0.13f, 0.1f, 0.2f, 1};
constexpr engine::Color kWheelColour{0.3f, 0.18f, 0.38f, 1};
constexpr engine::Color kCellColour{0.2f, 0.12f, 0.28f, 1};
constexpr engine::Color kLightOn{1, 0.86f, 0.3f, 1};
constexpr engine::Color kLightOff{0.32f, 0.27f, 0.22f, 1};
constexpr const char* kUpdateRoutine = "Panel_Roulette.Update";
// Shared by the idle blinking and the spin's chase, so stopping this one name ends whichever of
// the two is running.
constexpr const char* kLightsRoutine = "Panel_Roulette.Lights";
constexpr const char* kLandedRoutine = "Panel_Roulette.Landed";

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", kBoxColour, {680, 1060})->gameObject();
    tp::Picture(box, "Title", {0.55f, 0.3f, 0.65f, 1}, {600, 16}, {0, 500});
    auto* lights = tp::Rect(box, "Lights", {560, 560}, {0, 150})->gameObject();
    for (size_t i = 0; i < kLights; ++i) {
        // Angles run clockwise from the top because x takes the sine and y the cosine: light 0 is
        // at (0, 262) and light 6, a quarter of the way round, at (262, 0).
        const double a = 2 * std::numbers::pi * static_cast<double>(i) / kLights;
        tp::Picture(
            lights, "Light" + std::to_string(i), kLightOff, {22, 22},
            {static_cast<float>(kLightRadius * std::sin(a)), static_cast<float>(kLightRadius * std::cos(a))});
    }
    auto* wheel =
        tp::Picture(box, "Wheel", kWheelColour, {2 * kWheelRadius, 2 * kWheelRadius}, {0, 150})->gameObject();
    // Cell c stands under the pointer when the wheel has turned 60 (c - 1) degrees.
    for (size_t c = 0; c < kCells; ++c) {
        // The same clockwise layout in steps of 60 degrees. Cell2 has c = 1 and sits near (139,
        // 80), so a turn of +60 degrees, which is counter-clockwise, brings it to the top.
        const double a = std::numbers::pi / 3 * static_cast<double>(c);
        auto* cell = tp::Picture(wheel, "Cell" + std::to_string(c + 1), kCellColour, {150, 130},
                                 {static_cast<float>(kCellRadius * std::sin(a)),
                                  static_cast<float>(kCellRadius * std::cos(a))})
                         ->gameObject();
        tp::Picture(cell, "Icon", {1, 1, 1, 1}, {64, 64}, {0, 20});
        tp::Label(cell, "Name", {146, 36}, {0, -40}, 22);
    }
    // The height is 150 + 240 + 10 = 400, just above the top edge of the wheel, whose centre is at
    // 150.
    tp::Picture(box, "Pointer", {1, 0.3f, 0.3f, 1}, {30, 44}, {0, 150 + kWheelRadius + 10});
    auto* start = tp::TextButton(box, "BtnStart", {0, 150}, {150, 150});
    start->AddComponent<UIShineEffect>();
    // Same place and size as BtnStart. The two stand in for each other, and ShowStart shows one at
    // a time.
    auto* disabled = tp::Picture(box, "BtnStartDisabled", {0.45f, 0.45f, 0.48f, 1}, {150, 150}, {0, 150});
    tp::Label(disabled->gameObject(), "Text", {150, 150}, {}, 28)->SetColor({0.1f, 0.1f, 0.1f, 1});
    tp::Label(box, "ViewCount", {600, 44}, {0, -150}, 30);
    tp::Label(box, "NextView", {600, 40}, {0, -205}, 26);
    tp::Label(box, "ResetRemains", {600, 40}, {0, -255}, 24);
    tp::TextButton(box, "BtnClose", {280, 490}, {80, 60});

    auto* popup =
        tp::Picture(box, "PopupReward", {0.08f, 0.06f, 0.12f, 0.97f}, {520, 420}, {0, 60})->gameObject();
    tp::Picture(popup, "Icon", {1, 1, 1, 1}, {72, 72}, {0, 100});
    tp::Label(popup, "Count", {460, 50}, {0, 20}, 32);
    tp::TextButton(popup, "BtnGetReward", {-110, -120}, {200, 80});
    tp::TextButton(popup, "BtnGetRewardViewAd", {110, -120}, {200, 80});
    // Added last, since Awake looks the children up by name and needs the whole tree in place.
    root.AddComponent<Panel_Roulette>();
}

// The value itself is not used; initialising it runs the lambda at start-up, which ties both panel
// paths to the one template.
const bool kRegistered = [] {
    engine::resources::RegisterTemplate(ui_panel_type::kRoulettePath, Template);
    engine::resources::RegisterTemplate(ui_panel_type::kRouletteOldPath, Template);
    return true;
}();

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetShown(SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}

// The height fitted to `height`, the width in proportion.
void FitHeight(engine::Image* image, float height) {
    // The native size is read back only for its proportions. A 128 x 64 sprite fitted to 72
    // becomes 144 x 72, and one with no height becomes a square instead of dividing by zero.
    if (!image) return;
    image->SetNativeSize();
    auto* rt = image->rectTransform();
    const engine::Vec2 s = rt->sizeDelta();
    rt->SetSizeDelta({s.y > 0 ? s.x * height / s.y : height, height});
}

// The popup's amount. A time ticket's count is in seconds and so is written as a duration; other
// counts go through the number format, with plain digits if that yields nothing. No row gives "0".
std::string AmountText(const _136_Roulette::Values* row) {
    if (!row) return "0";
    if (row->_type == kTimeTicketType) return TimeUtils::GetRemainTimeString(row->_item_count, "1");
    auto text = engine::text::Format("{0:N0}", static_cast<int64_t>(row->_item_count));
    return text ? *text : std::to_string(row->_item_count);
}

}  // namespace

void Panel_Roulette::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Roulette;
    _isFade = false;
    SceneObject* box = gameObject()->Find("Container");
    _trans_roulette = box->Find("Wheel");
    _btn_start = box->Find("BtnStart");
    _btn_start_disabled = box->Find("BtnStartDisabled");
    _btn_close = box->Find("BtnClose");
    _popup_reward = box->Find("PopupReward");
    _btn_get_reward = box->Find("PopupReward/BtnGetReward");
    _btn_get_reward_view_ad = box->Find("PopupReward/BtnGetRewardViewAd");
    _text_view_count = tp::FindComponent<engine::Text>(box, "ViewCount");
    _text_time_remain_next_view = tp::FindComponent<engine::Text>(box, "NextView");
    _text_time_reset_remains_view_count = tp::FindComponent<engine::Text>(box, "ResetRemains");
    _reward_item_icon = tp::FindComponent<engine::Image>(box, "PopupReward/Icon");
    _reward_item_count = tp::FindComponent<engine::Text>(box, "PopupReward/Count");
    // Cell names count from 1 and the vectors from 0, so Cell3 is at index 2. An entry is added
    // for each cell whether or not the lookup finds it, which keeps the indexes in step with the
    // cells.
    for (size_t c = 1; c <= kCells; ++c) {
        const std::string cell = "Wheel/Cell" + std::to_string(c);
        _item_icons.emplace_back(tp::FindComponent<engine::Image>(box, cell + "/Icon"));
        _item_names.emplace_back(tp::FindComponent<engine::Text>(box, cell + "/Name"));
    }
    for (size_t i = 0; i < kLights; ++i)
        _spin_lights.emplace_back(tp::FindComponent<engine::Image>(box, "Lights/Light" + std::to_string(i)));
    if (auto* start = _btn_start.Get()) _startShine = start->GetComponent<UIShineEffect>();

    tp::SetButtonText(_btn_start.Get(), TableManager::GetString(kTextFree));
    SetText(tp::FindComponent<engine::Text>(box, "BtnStartDisabled/Text"),
            TableManager::GetString(kTextFree));
    tp::SetButtonText(_btn_get_reward.Get(), TableManager::GetString(kTextTake));
    tp::SetButtonText(_btn_get_reward_view_ad.Get(), TableManager::GetString(kTextWatch));
    tp::SetButtonText(_btn_close.Get(), "X");
    tp::BindClick(_btn_start.Get(), [this] { OnClick_Start_Free(); });
    tp::BindClick(_btn_get_reward.Get(), [this] { OnClick_GetReward(); });
    tp::BindClick(_btn_get_reward_view_ad.Get(), [this] { OnClick_GetReward_WithAD(); });
    tp::BindClick(_btn_close.Get(), [this] { Close(); });

    // Each cell's own icon comes with the layout; its text with the day's rows.
    ResourceManager* res = ResourceManager::Instance();
    // These icons are set once, by cell position. InitRoulette later changes the texts but not the
    // icons.
    for (size_t c = 0; c < kCells; ++c) {
        SetText(_item_names[c].Get(), "");
        if (engine::Image* icon = _item_icons[c].Get(); icon && res) {
            static constexpr int32_t kIcons[kCells] = {4, 1, 3, 40, 33, 9};  // the bundled cells' rewards
            icon->SetSprite(res->GetSprite_ItemType(static_cast<Table_Enums::EItemType>(kIcons[c])));
        }
    }
    // The wheel reopens where it last landed. The finish angle gets the same value because
    // WheelRoulette falls back to it when the drawn row is not in the table.
    _start_angle = engine::Preferences::GetFloat(kAnglePreference, 0);
    _finish_angle = _start_angle;
    SetWheelAngle(_start_angle);
}

// The turn's getter and setter hold a plain this, so the tween has to end before the panel does.
// Its completion callback holds a Ref instead and checks it.
void Panel_Roulette::OnDestroy() {
    _spin.Kill();
    StopAllRoutines();
}

// Returns true once the request is sent, before anything is visible; InitRoulette does the actual
// showing. The start button is disabled meanwhile, so no spin can begin on old state. The reply
// may come after the panel is destroyed, hence the Ref and its check. With no client, the state
// already in GameData is used at once.
bool Panel_Roulette::Show() {
    if (IsShow()) return false;
    SetShown(_btn_start.Get(), false);
    SetShown(_btn_start_disabled.Get(), true);
    SetShown(_popup_reward.Get(), false);
    SetAllLights(false);
    if (WebClient* client = WebClient::Instance()) {
        client->Roulette_GetInfo([ref = engine::Ref<Panel_Roulette>(this)](bool ok) {
            if (ref) ref->InitRoulette(ok);
        });
    } else {
        InitRoulette(false);
    }
    return true;
}

// Returns true whether or not it closes. The close button's visibility is tested as well as the
// tween, because the button stays hidden for the further second that CoLanded waits after the
// turn.
bool Panel_Roulette::HideByBackButton() {
    // The turn is under way: the close button is hidden too.
    if (_spin.IsActive() || !_btn_close || !_btn_close->activeSelf()) return true;
    Close();
    return true;
}

bool Panel_Roulette::Hide(bool immediately) {
    // WheelRoulette stops the music for the turn and nothing restarts it on landing, so it comes
    // back here. Music that is still playing is left alone.
    if (GameBGMManager* bgm = GameBGMManager::Instance(); bgm && !bgm->IsPlaying())
        bgm->Play(
            0, {SoundManager::EMusic::Stage_1, SoundManager::EMusic::Stage_2, SoundManager::EMusic::Stage_3});
    return UIPanel_Base::Hide(immediately);
}

std::string Panel_Roulette::RemainText(double seconds) const {
    return TimeUtils::GetRemainTimeString(static_cast<int64_t>(seconds));
}

void Panel_Roulette::RefreshResetText() {
    // Rounded up, so a remainder of 0.2 s still counts as one second.
    const auto reset = static_cast<int32_t>(std::ceil(GameData::Instance().pRemainTimeOfToday()));
    SetText(_text_time_reset_remains_view_count.Get(),
            TableManager::GetString(kTextReset, TimeUtils::GetRemainTimeString_5(reset)));
}

// The result is ignored: the panel fills from whatever GameData holds, so a failed request shows
// the last known state.
void Panel_Roulette::InitRoulette(bool /*result*/) {
    GameData& game = GameData::Instance();
    _remain_nexttime = game._roulette.remain_nexttime;
    _claim_count = game._roulette.claim_count;
    const auto* daily = _101_global_value::GetItem(kDailyMaxValue);
    const int64_t dailyMax = daily ? static_cast<int64_t>(daily->_value1) : roulette::kDailySpins;
    // Shows the number of the coming spin, not of those done: 3 claimed gives 4, and 10 claimed
    // stays at 10 through the clamp. The clamp uses the constant, while the maximum in the text
    // comes from the table when the row exists.
    SetText(_text_view_count.Get(),
            TableManager::GetString(kTextCount, std::clamp(_claim_count + 1, 1, roulette::kDailySpins),
                                    dailyMax));
    SetText(_text_time_remain_next_view.Get(), RemainText(_remain_nexttime));
    RefreshResetText();

    // True from the tenth claim on. The panel still opens, with the daily reset as the wait, but
    // returns before any routine starts and leaves the start button disabled as Show set it.
    if (_claim_count > roulette::kDailySpins - 1) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowMessageBox(TableManager::GetString(kTextLimit));
        SetText(_text_time_remain_next_view.Get(), RemainText(std::ceil(game.pRemainTimeOfToday())));
        UIPanel_Base::Show();
        return;
    }

    size_t cell = 0;
    // A row belongs to one spin of the day through its claim count, so after 2 claims the rows
    // with 2 are shown. They fill the cells in list order, rows beyond the sixth are skipped, and
    // cells left over are blanked below.
    for (const auto* row : _136_Roulette::_list()) {
        if (row->_claim_count != _claim_count || cell >= kCells) continue;
        const std::string text = row->_type == kTimeTicketType
                                     ? TimeUtils::GetRemainTimeString(row->_item_count, "1")
                                     : std::to_string(row->_item_count);
        SetText(_item_names[cell++].Get(), text);
    }
    for (; cell < kCells; ++cell) SetText(_item_names[cell].Get(), "");

    SetShown(_btn_close.Get(), true);
    SetShown(_btn_start.Get(), false);
    SetShown(_btn_start_disabled.Get(), true);
    // The pop-in plays only for a wait already below zero. At exactly 0 UpdateButtons still shows
    // the button, without the animation.
    if (_remain_nexttime < 0) PopIn();
    UpdateButtons();

    // An old countdown left running beside the new one would take off two seconds per second. A
    // pending landing is dropped too, so it cannot open the reward popup over the fresh state.
    StopRoutine(kUpdateRoutine);
    StopRoutine(kLandedRoutine);
    UIPanel_Base::Show();
    StartRoutine(CoUpdate(), {.name = kUpdateRoutine, .segment = engine::Segment::SlowUpdate});
    StopRoutine(kLightsRoutine);
    StartRoutine(CoIdleLights(), {.name = kLightsRoutine});
}

void Panel_Roulette::PopIn() {
    SceneObject* start = _btn_start.Get();
    if (!start) return;
    start->SetLocalScale({0, 0, 1});
    // Ends an earlier pulse or pop-in, which would otherwise go on writing the scale that the new
    // tween drives.
    tween::Kill(start);
    // Five full turns, so the button ends upright.
    tween::LocalRotate(start, {0, 0, -1800}, 1).SetDelay(0.25f).SetUpdate(true);
    tween::Scale(start, 1.0f, 1)
        .SetDelay(0.25f)
        .SetEase(tween::Ease::OutBack)
        .SetUpdate(true)
        .OnComplete([ref = engine::Ref<Panel_Roulette>(this)] {
            if (!ref) return;
            if (auto* shine = ref->_startShine.Get()) shine->Play();
            // A brief flash: CoIdleLights, which InitRoulette starts, repaints the ring at its
            // next one second step.
            ref->SetAllLights(true);
            if (SceneObject* button = ref->_btn_start.Get())
                tween::Scale(button, 0.95f, 0.7f)
                    .SetDelay(1)
                    .SetEase(tween::Ease::InOutBack)
                    .SetLoops(-1, tween::LoopType::Restart)
                    .SetUpdate(true);
        });
}

// A wait of exactly 0 counts as ready.
void Panel_Roulette::UpdateButtons() {
    ShowStart(_remain_nexttime <= 0);
}

void Panel_Roulette::ShowStart(bool ready) {
    SetShown(_btn_start.Get(), ready);
    SetShown(_btn_start_disabled.Get(), !ready);
}

engine::Routine Panel_Roulette::CoUpdate() {
    // Waits before the first decrement because InitRoulette has just drawn the current values. A
    // wait of 3 thus goes 2, 1, 0 and frees the button on the third step.
    co_await engine::WaitForSeconds(1);
    while (true) {
        _remain_nexttime -= 1;
        const GameData& game = GameData::Instance();
        SetText(_text_time_remain_next_view.Get(), _claim_count > roulette::kDailySpins - 1
                                                       ? RemainText(std::ceil(game.pRemainTimeOfToday()))
                                                       : RemainText(_remain_nexttime));
        RefreshResetText();
        UpdateButtons();
        co_await engine::WaitForSeconds(1);
    }
}

engine::Routine Panel_Roulette::CoIdleLights() {
    // Lights the even lamps, then the odd ones, swapping each second. It has no end of its own and
    // runs until its name is stopped.
    for (bool even = true;; even = !even) {
        for (size_t i = 0; i < _spin_lights.size(); ++i) SetLight(i, (i % 2 == 0) == even);
        co_await engine::WaitForSecondsRealtime(1);
    }
}

engine::Routine Panel_Roulette::CoSpinLights(float duration) {
    SetAllLights(false);
    // Seconds per lamp: 7 / 7 / 24 is about 0.042, so seven rounds of the ring fill the 7 s turn.
    const double step = duration / 7.0 / static_cast<double>(kLights);
    for (int pass = 0; pass < 7; ++pass)
        for (size_t i = 0; i < _spin_lights.size(); ++i) {
            // Passes 0, 2, 4 and 6 switch lamps on and the others switch them off, so the chase
            // ends with the whole ring lit. The idle blinking then takes over under the same name.
            SetLight(i, pass % 2 == 0);
            co_await engine::WaitForSecondsRealtime(step);
        }
    StartRoutine(CoIdleLights(), {.name = kLightsRoutine});
}

void Panel_Roulette::OnClick_Start_Free() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    // The pulse set up in PopIn loops without end, so it has to be killed here.
    if (SceneObject* start = _btn_start.Get()) tween::Kill(start);
    ShowStart(false);
    SetText(_text_time_remain_next_view.Get(), "");
    // Must stop before the request goes out: the wait is 0 or less at this point, and the next
    // tick's UpdateButtons would bring the start button back and allow a second claim while the
    // first is pending.
    StopRoutine(kUpdateRoutine);
    WebClient* client = WebClient::Instance();
    if (!client) return;
    client->Roulette_ClaimGift(
        false, [ref = engine::Ref<Panel_Roulette>(this)](bool ok, const RouletteClaimData* claim) {
            if (!ref || !ok || !claim) return;
            ref->_roulette_id = claim->roulette_id;
            // Kept in the panel for now; GameData gets this new wait only when the wheel has
            // landed.
            ref->_remain_nexttime = claim->remain_nexttime;
            ref->WheelRoulette(false);
        });
}

void Panel_Roulette::WheelRoulette(bool /*use_reward_ad*/) {
    if (GameBGMManager* bgm = GameBGMManager::Instance()) bgm->Stop();
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::Roulette_spin_ing);
    // The idle routine and the chase write the same lamps, so one ends before the other starts.
    StopRoutine(kLightsRoutine);
    StartRoutine(CoSpinLights(kSpinSeconds), {.name = kLightsRoutine});
    // Hidden until CoLanded shows it again, which also makes HideByBackButton ignore the back
    // button.
    SetShown(_btn_close.Get(), false);

    // A row the table does not hold shows nothing and lands on the last angle's cell.
    const _136_Roulette::Values* row = _136_Roulette::GetItem(_roulette_id);
    if (!row) engine::log::Warning("roulette row " + std::to_string(_roulette_id) + " is not in the table");
    if (engine::Image* icon = _reward_item_icon.Get()) {
        ResourceManager* res = ResourceManager::Instance();
        icon->gameObject()->SetActive(row != nullptr);
        if (row && res)
            icon->SetSprite(res->GetSprite_ItemType_Large(static_cast<Table_Enums::EItemType>(row->_type)));
        FitHeight(icon, 72);
    }
    SetText(_reward_item_count.Get(), AmountText(row));

    float base = _finish_angle;
    // Cell 0 has no range, so without a row the base stays the previous finish angle. Whole turns
    // added to it keep the same cell under the pointer.
    if (const auto range = roulette::CellRange(row ? row->_cell_index : 0))
        base = static_cast<float>(engine::random::Range(range->first, range->second));
    // Whole negative turns change the travel but not the landing cell. A base of 70 with 4 turns
    // gives 70 - 1440 = -1370, which looks the same as 70, with Cell2 at the pointer.
    _finish_angle = base + static_cast<float>(engine::random::Range(3, 6)) * -360.0f;

    // Folds the start into 0 to 360 without a visible jump. After a finish at -1370, fmod gives
    // -290 and the correction 70. Starting from the raw -1370 instead, a next target of -1070
    // would turn the wheel 300 degrees the wrong way.
    float from = std::fmod(pWheelAngle(), 360.0f);
    if (from < 0) from += 360.0f;
    engine::log::Info("roulette: row " + std::to_string(_roulette_id) + ", from " + std::to_string(from) +
                      " to " + std::to_string(_finish_angle));
    _spin.Kill();
    // The tween takes its start from the getter, so the folded angle has to be stored before the
    // tween is made.
    _wheelAngle = from;
    _spin = tween::To<float>([this] { return _wheelAngle; }, [this](float z) { SetWheelAngle(z); },
                             _finish_angle, kSpinSeconds)
                .SetEase(tween::Ease::InOutSine)
                .SetUpdate(true)
                .SetTarget(this)
                .OnComplete([ref = engine::Ref<Panel_Roulette>(this)] {
                    if (!ref) return;
                    GameData::Instance()._roulette.remain_nexttime = ref->_remain_nexttime;
                    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::Roulette_spin_reward);
                    ref->_start_angle = ref->_finish_angle;
                    // Awake reads this back, so the wheel keeps its position the next time the
                    // panel is created.
                    engine::Preferences::SetFloat(kAnglePreference, ref->_start_angle);
                    (void)engine::Preferences::Save();
                    ref->StartRoutine(ref->CoLanded(), {.name = kLandedRoutine});
                });
}

engine::Routine Panel_Roulette::CoLanded() {
    // Leaves the landed cell in view for a second before the popup covers it.
    co_await engine::WaitForSecondsRealtime(1);
    SetShown(_btn_close.Get(), true);
    SetShown(_popup_reward.Get(), true);
}

void Panel_Roulette::OnClick_GetReward() {
    // Hidden before the request so that a second press cannot send it twice; a refused request
    // shows it again for another try.
    SetShown(_popup_reward.Get(), false);
    WebClient* client = WebClient::Instance();
    if (!client) return;
    client->Roulette_GetGift(false, [ref = engine::Ref<Panel_Roulette>(this)](bool ok) {
        if (!ref) return;
        UIManager* ui = UIManager::Instance();
        if (!ok) {
            if (ui) ui->ShowSimpleErrorMsg(TableManager::GetString(kTextFailed));
            SetShown(ref->_popup_reward.Get(), true);
            return;
        }
        // The panel hides without waiting for the mail. The mail callback captures nothing from
        // the panel, so its message can appear after the panel has gone, and it appears whatever
        // the result.
        if (WebClient* web = WebClient::Instance())
            web->GetMail([](bool) {
                if (UIManager* u = UIManager::Instance())
                    u->ShowSimpleErrorMsg(TableManager::GetString(kTextSent));
            });
        ref->Hide(false);
    });
}

float Panel_Roulette::pWheelAngle() const {
    return _wheelAngle;
}

// All turns of the wheel pass through here, which keeps the stored angle and the scene object
// equal. The stored value is unwrapped, with full turns included, and is kept even when the wheel
// object is gone.
void Panel_Roulette::SetWheelAngle(float z) {
    _wheelAngle = z;
    if (SceneObject* wheel = _trans_roulette.Get()) wheel->SetLocalEulerAngles({0, 0, z});
}

bool Panel_Roulette::pLightOn(size_t index) const {
    // The state is read from the colour, not stored: red is 1 for a lit lamp and 0.32 for a dark
    // one. A new lit colour must keep its red above 0.9. A bad index or a missing lamp counts as
    // off.
    const engine::Image* light = index < _spin_lights.size() ? _spin_lights[index].Get() : nullptr;
    return light && light->color().r > 0.9f;
}

void Panel_Roulette::SetLight(size_t index, bool on) {
    if (engine::Image* light = index < _spin_lights.size() ? _spin_lights[index].Get() : nullptr)
        light->SetColor(on ? kLightOn : kLightOff);
}

void Panel_Roulette::SetAllLights(bool on) {
    for (size_t i = 0; i < _spin_lights.size(); ++i) SetLight(i, on);
}
