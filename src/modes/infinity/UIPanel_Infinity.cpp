/*
 * Runs the lobby of the co-op mode, from matching with a partner to the start of a run. The panel
 * opens the room dialogs in turn: the create dialog reports the choice through a callback, and the
 * panel then shows either the code entry or the waiting view. Random matching, joining by code and
 * waiting all end in StartInfinityRun once the server agrees. Server replies arrive later, so the
 * dialogs' callbacks hold references and check them before touching a view. Displayed numbers are
 * cached and reset to -1 when they must be rewritten.
 */
#include "modes/infinity/UIPanel_Infinity.h"

#include <charconv>
#include <limits>
#include <string>

#include "ads/RewardVideoFlow.h"
#include "core/BigIntegerUtils.h"
#include "core/Msg.h"
#include "core/ScriptExtensions.h"
#include "core/SoundManager.h"
#include "engine/frame/Time.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modes/infinity/InfinityData.h"
#include "modes/infinity/UICom_Infinity_Lists.h"
#include "modes/infinity/UIPanel_Infinity_Game.h"
#include "net/WebClient.h"
#include "pvp/OtherPlayerInfo.h"
#include "relics/WeaponAbilityManager.h"
#include "state/GameData.h"
#include "tables/DBGlobalValues.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponData.h"
#include "weapons/screens/UICom_WeaponSlot.h"

using engine::SceneObject;
namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

constexpr int32_t kTextNoTicket = 99103050;
constexpr int32_t kTextNoHelps = 99103141;
constexpr int32_t kTextJoinNeedsTicket = 99103147;
constexpr int32_t kTextHelped = 99103146;
constexpr int32_t kTextWaitTimedOut = 99103145;
constexpr int32_t kTextCountdown = 99103056;
constexpr int32_t kTextHelpLine = 99103061;
constexpr int32_t kTextBoxLocked = 99103048;
constexpr int32_t kTextRenewed = 99103151;
// Shared by the template and by Awake, which has to look up exactly the "Slot" children created
// there.
constexpr int32_t kWeaponSlots = 6;
constexpr engine::Color kBack{0.08f, 0.09f, 0.13f, 0.96f};
constexpr engine::Color kErrorColor{1, 0.35f, 0.3f, 1};

InfinityData& Infinity() {
    return GameData::Instance().pInfinityData();
}
void Click() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}
void SetActive(const engine::Ref<SceneObject>& o, bool active) {
    // Skips objects that are missing or already in the wanted state, so it can be called freely
    // from refresh code.
    if (SceneObject* g = o.Get(); g && g->activeSelf() != active) g->SetActive(active);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (auto* text = t.Get()) text->SetText(s);
}
// A brief message for refusals that need no confirmation; Box below is used where the player
// should acknowledge the text.
void Toast(int32_t key, UIPanel_SimpleMsg::ShowPosition at = UIPanel_SimpleMsg::ShowPosition::Middle) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowSimpleErrorMsg(TableManager::GetString(key), at);
}
void Box(int32_t key) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowMessageBox(TableManager::GetString(key));
}
void ShowChat() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Chat_2);
}

// --- templates

void RoomCreateTemplate(SceneObject* parent) {
    // The names given here are the paths that the view's Awake looks up, "Container/BtnClose" for
    // example.
    SceneObject* view = tp::Rect(parent, "RoomCreate", {0, 0})->gameObject();
    tp::Cover(tp::Picture(view, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    SceneObject* frame = tp::Picture(view, "Container", {0.16f, 0.17f, 0.24f, 1}, {560, 360})->gameObject();
    tp::SetButtonText(tp::TextButton(frame, "BtnClose", {230, 130}, {80, 80}), "X");
    tp::SetButtonText(tp::TextButton(frame, "BtnCreate", {0, 20}, {360, 90}), captions::kCreateRoomCaps);
    tp::SetButtonText(tp::TextButton(frame, "BtnJoin", {0, -100}, {360, 90}), captions::kJoinRoomCaps);
    view->AddComponent<UICom_Infinity_Room_Create>();
    // Starts hidden and appears only when its Show is called.
    view->SetActive(false);
}

void RoomJoinTemplate(SceneObject* parent) {
    SceneObject* view = tp::Rect(parent, "RoomJoin", {0, 0})->gameObject();
    tp::Cover(tp::Picture(view, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    // Raised so the keyboard leaves the code in sight.
    SceneObject* box = tp::Picture(view, "Box", {0.16f, 0.17f, 0.24f, 1}, {600, 520}, {0, 160})->gameObject();
    tp::SetButtonText(tp::TextButton(box, "BtnClose", {250, 210}, {80, 80}), "X");
    auto* field = tp::Picture(box, "InputField", {1, 1, 1, 1}, {420, 80}, {0, 110});
    auto* input = field->gameObject()->AddComponent<engine::InputField>();
    input->SetTargetGraphic(field);
    auto* typed = tp::Label(field->gameObject(), "Text", {400, 70}, {}, 32);
    typed->SetColor({0.1f, 0.1f, 0.12f, 1});
    input->SetTextComponent(typed);
    // Limits typing to whole numbers, but the confirm handler still parses the text itself, since
    // a number can be too large.
    input->SetContentType(engine::InputField::ContentType::IntegerNumber);
    // Ten characters are enough for the largest 32-bit value, 2147483647.
    input->SetCharacterLimit(10);
    tp::Label(box, "TextError", {520, 44}, {0, 40}, 24)->SetColor(kErrorColor);
    // The transparent picture spans box and label, so a click anywhere on the line switches the
    // toggle.
    auto* toggle = tp::Picture(box, "ToggleHelp", {0, 0, 0, 0}, {480, 60}, {0, -40})->gameObject();
    // The visible parts ignore clicks and leave them to the picture behind, which is the toggle's
    // target.
    tp::Picture(toggle, "Box", {0.9f, 0.9f, 0.92f, 1}, {48, 48}, {-200, 0})->SetRaycastTarget(false);
    auto* check = tp::Picture(toggle, "Check", {0.15f, 0.55f, 0.3f, 1}, {30, 30}, {-200, 0});
    check->SetRaycastTarget(false);
    tp::Label(toggle, "TextHelp", {380, 56}, {30, 0}, 24, engine::TextAnchor::MiddleLeft);
    auto* t = toggle->AddComponent<engine::Toggle>();
    t->SetTargetGraphic(toggle->GetComponent<engine::Image>());
    // The toggle shows or hides this check mark together with its state.
    t->SetGraphic(check->gameObject());
    tp::SetButtonText(tp::TextButton(box, "BtnConfirm", {0, -170}, {300, 90}), captions::kJoinCaps);
    view->AddComponent<UICom_Infinity_Room_Join>();
    view->SetActive(false);
}

void WaitPartnerTemplate(SceneObject* parent) {
    SceneObject* view = tp::Rect(parent, "RoomWaitPartner", {0, 0})->gameObject();
    tp::Cover(tp::Picture(view, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    SceneObject* box = tp::Picture(view, "Box", {0.16f, 0.17f, 0.24f, 1}, {600, 420})->gameObject();
    tp::SetButtonText(tp::TextButton(box, "BtnClose", {250, 160}, {80, 80}), "X");
    tp::Label(box, "RoomCode", {400, 80}, {0, 80}, 56);
    tp::Label(box, "RemainTime", {520, 50}, {0, -10}, 28);
    tp::SetButtonText(tp::TextButton(box, "BtnChat", {0, -130}, {260, 80}), captions::kChatCaps);
    // Comes after the children because Awake resolves the code and countdown labels by path.
    view->AddComponent<UICom_Infinity_Room_WaitPartner>();
    view->SetActive(false);
}

// The counter and the ad button form one component, which keeps itself current without help from
// the panel.
void TicketTemplate(SceneObject* parent, engine::Vec2 pos) {
    SceneObject* view = tp::Picture(parent, "Ticket", {0.18f, 0.18f, 0.24f, 1}, {460, 70}, pos)->gameObject();
    tp::Label(view, "RemainCount", {180, 50}, {-120, 0}, 28);
    tp::SetButtonText(tp::TextButton(view, "BtnADReward", {110, 0}, {200, 56}), captions::kAdPlusOneCaps);
    view->AddComponent<UICom_Infinity_Ticket>();
}

// Assembles the whole lobby in code. The panel component is added at the very end, since its Awake
// resolves nearly all the pieces created before it by name.
void LobbyTemplate(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", kBack, {0, 0})->rectTransform());
    tp::SetButtonText(tp::TextButton(&root, "BtnClose", {300, 590}, {90, 70}), "X");
    tp::Picture(&root, "StoneIcon", {0.55f, 0.8f, 1, 1}, {40, 40}, {-320, 590});
    tp::Label(&root, "InfinityStone", {200, 44}, {-200, 590}, 26, engine::TextAnchor::MiddleLeft);
    tp::Picture(&root, "MarbleIcon", {0.9f, 0.6f, 1, 1}, {40, 40}, {-40, 590});
    tp::Label(&root, "InfinityMarble", {200, 44}, {80, 590}, 26, engine::TextAnchor::MiddleLeft);
    BuildInfinityRankingView(&root, {0, 320});
    BuildInfinityMissionView(&root, {0, -40});
    SceneObject* slots = tp::Rect(&root, "WeaponSlots", {690, 110}, {0, -218})->gameObject();
    // The positions are symmetric about the centre: slot 0 sits at -287.5 and slot 5 at 287.5.
    // These are empty anchors; Awake places the real weapon slots in them.
    for (int32_t i = 0; i < kWeaponSlots; ++i)
        tp::Rect(slots, "Slot" + std::to_string(i), {100, 100},
                 {-287.5f + 115.0f * static_cast<float>(i), 0});
    TicketTemplate(&root, {-110, -330});
    tp::SetButtonText(tp::TextButton(&root, "BtnChat", {240, -330}, {180, 70}), captions::kChatCaps);
    // Box 1 and box 2 (its active look holds the price, its locked look the stage it opens at).
    SceneObject* box1 =
        tp::Picture(&root, "Box_1", {0.2f, 0.3f, 0.45f, 1}, {220, 120}, {-230, -450})->gameObject();
    tp::AddButton(box1->GetComponent<engine::Image>());
    tp::Label(box1, "Title", {200, 40}, {0, 30}, 22)->SetText(captions::Text(captions::kBoxOne));
    tp::Label(box1, "Price", {200, 40}, {0, -25}, 24);
    // A plain holder for two looks of equal size, of which Refresh shows one depending on the
    // player's best stage.
    SceneObject* box2 = tp::Rect(&root, "Box_2", {220, 120}, {0, -450})->gameObject();
    SceneObject* on = tp::Picture(box2, "Actived", {0.4f, 0.25f, 0.45f, 1}, {220, 120})->gameObject();
    tp::AddButton(on->GetComponent<engine::Image>());
    tp::Label(on, "Title", {200, 40}, {0, 30}, 22)->SetText(captions::Text(captions::kBoxTwo));
    tp::Label(on, "Price", {200, 40}, {0, -25}, 24);
    SceneObject* off = tp::Picture(box2, "Deactived", {0.3f, 0.3f, 0.33f, 1}, {220, 120})->gameObject();
    tp::AddButton(off->GetComponent<engine::Image>());
    tp::Label(off, "Lock", {200, 90}, {0, 0}, 22);
    tp::SetButtonText(tp::TextButton(&root, "BtnGachaPercent", {230, -450}, {200, 120}), "?");
    tp::SetButtonText(tp::TextButton(&root, "BtnRandom", {-170, -560}, {300, 90}), captions::kRandomCaps);
    tp::SetButtonText(tp::TextButton(&root, "BtnFriend", {170, -560}, {300, 90}), captions::kFriendCaps);
    RoomCreateTemplate(&root);
    RoomJoinTemplate(&root);
    WaitPartnerTemplate(&root);
    root.AddComponent<UIPanel_Infinity>();
}

// Runs during static initialisation and ties the lobby layout to the path of its panel type.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Infinity), LobbyTemplate);

}  // namespace

// Common last step of random matching, joining by code and waiting in a room. It shows the opening
// banner and then broadcasts the message that enters the mode; the broadcast goes out even when
// there is no UI manager.
void StartInfinityRun() {
    // Filled before it shows, so the banner names this run's partner.
    const auto& partner = Infinity().pPartner();
    if (UIManager* ui = UIManager::Instance()) {
        auto* banner = dynamic_cast<UIPanel_Infinity_Game_Begin*>(ui->GetPanel(EUIPanelType::Infinity_Begin));
        // Without partner data the banner is still shown, only not filled in again.
        if (banner && partner) banner->Init(partner->pName(), partner->pLevel());
        ui->ShowPanel(EUIPanelType::Infinity_Begin);
    }
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::DoEnter_Infinity());
}

// --- room create

void UICom_Infinity_Room_Create::Awake() {
    SceneObject* root = gameObject();
    _rtContainer = engine::RectTransform::Of(root->Find("Container"));
    tp::BindClick(root->Find("Container/BtnClose"), [this] { OnBtnClose(); });
    tp::BindClick(root->Find("Container/BtnCreate"), [this] { OnBtnCreate(); });
    tp::BindClick(root->Find("Container/BtnJoin"), [this] { OnBtnJoin(); });
}

void UICom_Infinity_Room_Create::Show(OnBtn onBtn) {
    gameObject()->SetActive(true);
    // Replaces the handler of any earlier opening; it is called at most once per button press,
    // after the dialog has been hidden.
    _onBtn = std::move(onBtn);
    if (auto* rt = _rtContainer.Get()) {
        // Reopening the dialog quickly could leave the previous animation running against the new
        // one.
        tween::Kill(rt->gameObject());
        // The scale has to be zero before the tween starts, since the tween grows it from its
        // current value to 1.
        rt->gameObject()->SetLocalScale({0, 0, 0});
        tween::Scale(rt->gameObject(), 1.0f, 0.5f).SetEase(tween::Ease::OutBack).SetUpdate(true);
    }
}

void UICom_Infinity_Room_Create::Hide() {
    gameObject()->SetActive(false);
}

void UICom_Infinity_Room_Create::OnBtnClose() {
    Click();
    Hide();
}

// Asks the server for a room and passes its code on. The dialog stays open when the request fails,
// so the player can try again.
void UICom_Infinity_Room_Create::OnBtnCreate() {
    Click();
    // Checked before the request, so a player without a ticket gets the message at once.
    if (Infinity().GetTicket() < 1) return Toast(kTextNoTicket, UIPanel_SimpleMsg::ShowPosition::Bottom);
    WebClient* client = WebClient::Instance();
    if (!client) return;
    client->InfinityRoomCreate([self = engine::Ref<UICom_Infinity_Room_Create>(this)](bool ok, int32_t code) {
        auto* view = self.Get();
        if (!view || !ok) return;
        // Copied first because the handler goes on to open other views and should not depend on
        // this view's member while it runs.
        const OnBtn onBtn = view->_onBtn;
        view->Hide();
        if (onBtn) onBtn(EType::Create, code);
    });
}

// Joining needs no request yet: the dialog closes and the handler opens the code entry. The 0 is a
// filler that the receiver ignores for Join.
void UICom_Infinity_Room_Create::OnBtnJoin() {
    Click();
    const OnBtn onBtn = _onBtn;
    Hide();
    if (onBtn) onBtn(EType::Join, 0);
}

// --- room join

void UICom_Infinity_Room_Join::Awake() {
    SceneObject* root = gameObject();
    if (SceneObject* o = root->Find("Box/InputField")) _inputField = o->GetComponent<engine::InputField>();
    _rtTextError = engine::RectTransform::Of(root->Find("Box/TextError"));
    _textError = tp::FindComponent<engine::Text>(root, "Box/TextError");
    _toggleHelp = tp::FindComponent<engine::Toggle>(root, "Box/ToggleHelp");
    _textHelp = tp::FindComponent<engine::Text>(root, "Box/ToggleHelp/TextHelp");
    // The colour is remembered while it is still the template's. Show and the fade both change the
    // alpha, and ShowErrorMsg needs the full colour back.
    if (auto* text = _textError.Get()) _textErrorColor = text->color();
    if (auto* input = _inputField.Get())
        input->onValueChanged().AddListener([this](const std::string& text) { OnChangeCode(text); });
    tp::BindClick(root->Find("Box/BtnClose"), [this] { OnBtnClose(); });
    tp::BindClick(root->Find("Box/BtnConfirm"), [this] { OnBtnConfirm(); });
}

// The error line has two animations with different targets, scale on the object and fade on the
// text, so each has to be stopped separately.
void UICom_Infinity_Room_Join::StopErrorTweens() {
    if (auto* rt = _rtTextError.Get()) tween::Kill(rt->gameObject());
    if (auto* text = _textError.Get()) tween::Kill(text);
}

void UICom_Infinity_Room_Join::Show() {
    gameObject()->SetActive(true);
    if (auto* input = _inputField.Get()) {
        // The change listener is not called for this, which is why the stored code is cleared by
        // hand just below.
        input->SetTextWithoutNotify("");
        input->ActivateInputField();
    }
    _roomCode.clear();
    StopErrorTweens();
    // Each opening starts as a normal join; helping has to be chosen anew.
    if (auto* toggle = _toggleHelp.Get()) toggle->SetIsOnWithoutNotify(false);
    // Shows the helps left beside the daily number from the table.
    SetText(_textHelp, TableManager::GetString(kTextHelpLine, Infinity().GetHelpRemain(),
                                               _101_global_value::Value1(UIPanel_Infinity::kDailyHelpsKey)));
    // Hides an error left from the last opening by its alpha alone, so that the text keeps its
    // colour and content.
    if (auto* text = _textError.Get()) {
        engine::Color c = text->color();
        c.a = 0;
        text->SetColor(c);
    }
}

void UICom_Infinity_Room_Join::Hide() {
    // Stops the animations before the view is switched off, so none is left running on a hidden
    // line.
    StopErrorTweens();
    gameObject()->SetActive(false);
}

void UICom_Infinity_Room_Join::OnBtnClose() {
    Click();
    Hide();
}

void UICom_Infinity_Room_Join::OnChangeCode(const std::string& text) {
    _roomCode = text;
}

// Pops the error line from half to full size in 0.3 seconds, holds it until one second has passed,
// then fades it out by 1.3 seconds. Stopping the earlier tweens first lets repeated errors restart
// the sequence cleanly.
void UICom_Infinity_Room_Join::ShowErrorMsg() {
    StopErrorTweens();
    if (auto* rt = _rtTextError.Get()) {
        rt->gameObject()->SetLocalScale({0.5f, 0.5f, 0.5f});
        tween::Scale(rt->gameObject(), 1.0f, 0.3f).SetEase(tween::Ease::OutBack).SetUpdate(true);
    }
    if (auto* text = _textError.Get()) {
        // Restores the full alpha that Show or an earlier fade has taken away.
        text->SetColor(_textErrorColor);
        tween::Fade(text, 0.0f, 0.3f).SetDelay(1.0f).SetUpdate(true);
    }
}

// Checks length, number and allowance in that order and sends the request only when all three
// hold.
void UICom_Infinity_Room_Join::OnBtnConfirm() {
    Click();
    if (_roomCode.size() < kMinCodeLength) return ShowErrorMsg();
    // The server takes the code as a 32-bit whole number; anything else is not sent.
    int32_t code = 0;
    const char* end = _roomCode.data() + _roomCode.size();
    const auto [at, ec] = std::from_chars(_roomCode.data(), end, code);
    // Parsing must use up the whole string: "12a4" stops at the letter and is rejected although 12
    // was read. A value such as 9999999999 fails as out of range.
    if (ec != std::errc() || at != end) return ShowErrorMsg();
    const bool isHelp = _toggleHelp.Get() && _toggleHelp->isOn();
    const InfinityData& data = Infinity();
    // The two kinds of joining draw on different allowances. A helper needs a help left for today
    // and no ticket; a normal join needs a ticket.
    if (isHelp && data.GetHelpRemain() < 1) return Toast(kTextNoHelps);
    if (!isHelp && data.GetTicket() < 1) return Toast(kTextJoinNeedsTicket);
    WebClient* client = WebClient::Instance();
    if (!client) return;
    // The choice is captured by value, so switching the toggle while the request is under way does
    // not change how the reply is handled.
    client->InfinityRoomJoin(code, isHelp,
                             [self = engine::Ref<UICom_Infinity_Room_Join>(this), isHelp](bool ok) {
                                 auto* view = self.Get();
                                 if (!ok) {
                                     // A refused code uses the same error line as a badly formed
                                     // one, and the view stays open for another try.
                                     if (view) view->ShowErrorMsg();
                                     return;
                                 }
                                 // A helper only gets a confirmation and the dialog closes; no run
                                 // is started on this side.
                                 if (isHelp) {
                                     Toast(kTextHelped);
                                     if (view) view->Hide();
                                     return;
                                 }
                                 StartInfinityRun();
                             });
}

// --- wait for a partner

void UICom_Infinity_Room_WaitPartner::Awake() {
    SceneObject* root = gameObject();
    _textRoomCode = tp::FindComponent<engine::Text>(root, "Box/RoomCode");
    _textRemainTime = tp::FindComponent<engine::Text>(root, "Box/RemainTime");
    tp::BindClick(root->Find("Box/BtnClose"), [this] { OnBtnClose(); });
    tp::BindClick(root->Find("Box/BtnChat"), [this] { OnBtnChat(); });
}

// Opens the view for a new room and resets every timer and flag, since the same view is reused and
// may still carry the state of an earlier wait.
void UICom_Infinity_Room_WaitPartner::Show(int32_t roomCode) {
    gameObject()->SetActive(true);
    SetText(_textRoomCode, std::to_string(roomCode));
    _remainTime = kWaitSeconds;
    // Matches the text written below, so Update rewrites the label only once the whole second
    // changes.
    _remainTime_2 = static_cast<int32_t>(kWaitSeconds);
    SetText(_textRemainTime, TableManager::GetString(kTextCountdown, _remainTime_2));
    _isRequestingEnter = false;
    _isRequestingClose = false;
    // Counts as the time of the last poll, so the first one goes out a full step after opening.
    _lastCheckRequestEnterTime = static_cast<int32_t>(kWaitSeconds);
    _isAutoClose = false;
    _autoCloseWait = 0;
}

// Drives countdown, polling and time-out in one place. The countdown runs on while a request is
// pending, but a pending close stops polls and time-out, and a pending poll holds back the
// time-out.
void UICom_Infinity_Room_WaitPartner::Update() {
    // Unscaled time keeps the wait in real seconds even if the game's time scale is changed.
    const float dt = engine::Time::unscaledDeltaTime();
    _remainTime = std::max(0.0f, _remainTime - dt);
    _autoCloseWait = std::max(0.0f, _autoCloseWait - dt);
    const auto whole = static_cast<int32_t>(_remainTime);
    // The fraction is cut off, so the label changes once per second and reaches 0 during the last
    // one.
    if (whole != _remainTime_2) {
        _remainTime_2 = whole;
        SetText(_textRemainTime, TableManager::GetString(kTextCountdown, whole));
    }
    if (_isRequestingClose) return;
    // The marks count downwards like the timer. With a step of 3 and a last mark of 60, the next
    // poll is due when the count reads 57.
    if (!_isRequestingEnter && _lastCheckRequestEnterTime - whole >= kPollStep) {
        _lastCheckRequestEnterTime = whole;
        if (WebClient* client = WebClient::Instance()) {
            // Set before the request is made, so only one poll is under way at a time and a reply
            // can clear it again.
            _isRequestingEnter = true;
            client->InfinityRoomEnter([self = engine::Ref<UICom_Infinity_Room_WaitPartner>(this)](bool ok) {
                if (ok) return StartInfinityRun();  // the poll mark stays: no more polls nor time-out
                // A negative answer frees the way for the next poll. The step is measured from
                // when the last one was sent, so after a slow reply the next may follow at once.
                if (auto* view = self.Get()) view->_isRequestingEnter = false;
            });
        }
    }
    // Waiting for an open poll matters here: its answer may still bring a partner although the
    // count has reached zero.
    if (!_isRequestingClose && !_isRequestingEnter && _remainTime <= 0 && _autoCloseWait <= 0) {
        // Tells the reply handler in Hide that the time-out caused the closing and not the player.
        _isAutoClose = true;
        Hide();
    }
}

// Asks the server to close the room and hides the view only when it agrees. Until then the view
// stays visible, and further calls return at once. After success the flag stays set, so the next
// Show has to clear it.
void UICom_Infinity_Room_WaitPartner::Hide() {
    if (_isRequestingClose) return;
    WebClient* client = WebClient::Instance();
    if (!client) return;
    _isRequestingClose = true;
    client->InfinityRoomClose([self = engine::Ref<UICom_Infinity_Room_WaitPartner>(this)](bool ok) {
        auto* view = self.Get();
        if (!view) return;
        if (!ok) {
            // Makes another attempt possible, by the player's button or by the time-out.
            view->_isRequestingClose = false;
            // Not a request every frame while the server keeps refusing.
            if (view->_isAutoClose) view->_autoCloseWait = static_cast<float>(kPollStep);
            return;
        }
        // The message appears only after a time-out; a player who closed the room knows why it is
        // gone.
        if (view->_isAutoClose) Box(kTextWaitTimedOut);
        view->gameObject()->SetActive(false);
    });
}

void UICom_Infinity_Room_WaitPartner::OnBtnClose() {
    Click();
    Hide();
}

void UICom_Infinity_Room_WaitPartner::OnBtnChat() {
    Click();
    ShowChat();
}

// --- tickets

void UICom_Infinity_Ticket::Awake() {
    SceneObject* root = gameObject();
    _textRemainCount = tp::FindComponent<engine::Text>(root, "RemainCount");
    _gbjADReward = root->Find("BtnADReward");
    tp::BindClick(_gbjADReward.Get(), [this] { OnBtnADReward(); });
}

// Each time the view becomes active the counter is rewritten, whatever was cached before.
void UICom_Infinity_Ticket::OnEnable() {
    Refresh();
}

void UICom_Infinity_Ticket::Update() {
    UpdateView();
}

void UICom_Infinity_Ticket::Refresh() {
    // Invalid cached values make UpdateView see a change and rewrite both the label and the ad
    // button.
    _ticket = _ticketMax = -1;
    UpdateView();
}

// Runs every frame through Update but does work only when the ticket count or its maximum has
// changed.
void UICom_Infinity_Ticket::UpdateView() {
    const InfinityData& data = Infinity();
    if (data.GetTicket() == _ticket && data.GetTicketMax() == _ticketMax) return;
    _ticket = data.GetTicket();
    _ticketMax = data.GetTicketMax();
    SetText(_textRemainCount, std::to_string(_ticket) + " / " + std::to_string(_ticketMax));
    // The ad is offered only with no tickets left and ad rewards remaining. At 0 with two rewards
    // left the button shows; at 1 it is hidden. The remaining rewards are not watched by
    // themselves, so a change in them alone shows up after Refresh.
    SetActive(_gbjADReward, _ticket == 0 && GameData::Instance().GetADRewardRemainCount_InfinityKey() > 0);
}

void UICom_Infinity_Ticket::OnBtnADReward() {
    // The forced refresh afterwards re-evaluates the ad button even if the ticket numbers come out
    // the same.
    RunRewardVideoFlow(InfinityTicketVideo([self = engine::Ref<UICom_Infinity_Ticket>(this)] {
        if (auto* view = self.Get()) view->Refresh();
    }));
}

// --- lobby

void UIPanel_Infinity::Awake() {
    UIPanel_Base::Awake();
    // Assigned after the base Awake, so these values stand whatever it has set.
    _uipanel_type = EUIPanelType::Infinity;
    _isFade = false;
    SceneObject* root = gameObject();
    _ranking = tp::FindComponent<UICom_Infinity_Ranking>(root, "Ranking");
    _mission = tp::FindComponent<UICom_Infinity_Mission>(root, "Mission");
    _room_Create = tp::FindComponent<UICom_Infinity_Room_Create>(root, "RoomCreate");
    _room_Join = tp::FindComponent<UICom_Infinity_Room_Join>(root, "RoomJoin");
    _room_WaitPartner = tp::FindComponent<UICom_Infinity_Room_WaitPartner>(root, "RoomWaitPartner");
    _ticket = tp::FindComponent<UICom_Infinity_Ticket>(root, "Ticket");
    _textInfinityStone = tp::FindComponent<engine::Text>(root, "InfinityStone");
    _textInfinityMarble = tp::FindComponent<engine::Text>(root, "InfinityMarble");
    _box_1_textPrice = tp::FindComponent<engine::Text>(root, "Box_1/Price");
    _box_2_gbjActived = root->Find("Box_2/Actived");
    _box_2_gbjDeactived = root->Find("Box_2/Deactived");
    _box_2_textPrice = tp::FindComponent<engine::Text>(root, "Box_2/Actived/Price");
    _box_2_textLock = tp::FindComponent<engine::Text>(root, "Box_2/Deactived/Lock");
    _gbjBtnFriendMatching = root->Find("BtnFriend");
    for (int32_t i = 0; i < kWeaponSlots; ++i) {
        SceneObject* anchor = root->Find("WeaponSlots/Slot" + std::to_string(i));
        SceneObject* made =
            anchor ? engine::resources::Instantiate(UICom_WeaponSlot::kTemplatePath, anchor) : nullptr;
        auto* slot = made ? made->GetComponent<UICom_WeaponSlot>() : nullptr;
        // A slot that cannot be created is left out, so the list can be shorter than six; Refresh
        // checks its size for that reason.
        if (!slot) continue;
        // The new slot is first aligned with its anchor and then given the anchor's size of 100 by
        // 100.
        ScriptExtensions::ResetTransformUnder(made, anchor);
        if (auto* rt = slot->pRT()) rt->SetSizeDelta(engine::RectTransform::Of(anchor)->sizeDelta());
        _weaponSlots.emplace_back(slot);
    }
    tp::BindClick(root->Find("BtnClose"), [this] { OnBtnCancel(); });
    tp::BindClick(root->Find("BtnRandom"), [this] { OnBtnRandom(); });
    tp::BindClick(root->Find("BtnFriend"), [this] { OnBtnFriend(); });
    tp::BindClick(root->Find("BtnChat"), [this] { OnBtnChat(); });
    tp::BindClick(root->Find("Box_1"), [this] { OnBtnBox_1(); });
    // The locked look only tells the stage; the draw is the same under both looks.
    tp::BindClick(_box_2_gbjActived.Get(), [this] { OnBtnBox_2(); });
    tp::BindClick(_box_2_gbjDeactived.Get(), [this] { OnBtnBox_2(); });
    tp::BindClick(root->Find("BtnGachaPercent"), [this] { OnBtnGachaPercent(); });
}

// Starts the lobby music, registers for info updates and fills the panel. When the base class
// declines to show, none of this happens and false is returned.
bool UIPanel_Infinity::Show() {
    if (!UIPanel_Base::Show()) return false;
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->StopMusic(0.5f);
        sound->PlayMusic(SoundManager::EMusic::Infinity_Enter, true, 1.0f, 0.5f);
    }
    // Paired with the removal in Hide, so the panel reacts to new info only while it is open.
    ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnInitInfinityInfo);
    Refresh();
    return true;
}

bool UIPanel_Infinity::Hide(bool immediately) {
    // The result is kept until the end, because the listener is removed whatever the base class
    // returns.
    const bool hidden = UIPanel_Base::Hide(immediately);
    ObserverSystem::Handler::RemoveListner(this);
    return hidden;
}

void UIPanel_Infinity::OnEvent(const ObserverSystem::Msg::Base& msg) {
    // The same day's info, asked again every few minutes, would close a room being waited in.
    if (msg._type != ObserverSystem::EType::OnInitInfinityInfo || !Infinity().pIsNewDay()) return;
    Box(kTextRenewed);
    Refresh();
}

// Brings the whole lobby up to date: ranking, missions, weapons, dialogs, box prices and locks,
// then the currencies. It also puts the dialogs back to closed, so calling it ends whatever the
// player was doing in them.
void UIPanel_Infinity::Refresh() {
    if (auto* ranking = _ranking.Get()) ranking->Init();
    if (auto* mission = _mission.Get()) mission->Init();
    const auto& equips = GameData::Instance().pWeaponData().pEquips();
    // Stops at the shorter of the two lists, since there may be more equip entries than slots
    // created.
    for (size_t i = 0; i < equips.size() && i < _weaponSlots.size(); ++i) {
        UICom_WeaponSlot* slot = _weaponSlots[i].Get();
        if (!slot) continue;
        const auto& weapon = equips[i].pWeapon();
        // An empty equip entry hides its slot; it is shown again once a weapon is there.
        slot->gameObject()->SetActive(weapon != nullptr);
        if (weapon) slot->Init(weapon, false);
    }
    if (auto* view = _room_Create.Get()) view->gameObject()->SetActive(false);
    if (auto* view = _room_Join.Get()) view->gameObject()->SetActive(false);
    // The other two dialogs are simply switched off, but this one goes through Hide because the
    // room has to be closed on the server too.
    if (auto* view = _room_WaitPartner.Get()) view->Hide();
    SetText(_box_1_textPrice,
            BigIntegerUtils::ConvertToUserAssetString(_101_global_value::Value1(kBox1PriceKey)));
    SetText(_box_2_textPrice,
            BigIntegerUtils::ConvertToUserAssetString(_101_global_value::Value1(kBox2PriceKey)));
    const int64_t opensAt = _101_global_value::Value1(kBox2StageKey);
    // The box opens on reaching the stage itself: with a threshold of 100, a best stage of 99 is
    // locked and 100 is open.
    const bool locked = static_cast<int64_t>(Infinity().GetStage_Best()) < opensAt;
    SetActive(_box_2_gbjActived, !locked);
    SetActive(_box_2_gbjDeactived, locked);
    if (locked) SetText(_box_2_textLock, TableManager::GetString(kTextBoxLocked, opensAt));
    // The friend button can be turned off through a global switch; random matching is not affected
    // by it.
    SetActive(_gbjBtnFriendMatching, DBGlobalValues::IsOn(kFriendMatchingSwitch));
    // Both cached amounts become invalid, so the Update call below writes both labels.
    _infinityStone = _infinityMarble = -1;
    Update();
}

void UIPanel_Infinity::Update() {
    const GameData& game = GameData::Instance();
    // The amounts can change while the panel is open, so they are compared each frame and the text
    // is rebuilt only on a difference.
    if (game.GetInfinityStone() != _infinityStone) {
        _infinityStone = game.GetInfinityStone();
        SetText(_textInfinityStone, std::to_string(_infinityStone));
    }
    if (game.GetInfinityMarble() != _infinityMarble) {
        _infinityMarble = game.GetInfinityMarble();
        SetText(_textInfinityMarble, std::to_string(_infinityMarble));
    }
}

// Closes one layer per press: an open dialog first, and the lobby itself only when none is
// showing. It reports the press as handled in every case.
bool UIPanel_Infinity::HideByBackButton() {
    if (auto* view = _room_Create.Get(); view && view->gameObject()->activeSelf()) {
        view->Hide();
        return true;
    }
    if (auto* view = _room_WaitPartner.Get(); view && view->gameObject()->activeSelf()) {
        // This view stays up until the server has answered, so a second press in the meantime
        // lands here again and does not leave the lobby.
        view->Hide();
        return true;
    }
    if (auto* view = _room_Join.Get(); view && view->gameObject()->activeSelf()) {
        view->Hide();
        return true;
    }
    // Leaves without the button sound, since no button on the panel was clicked.
    OnBtnCancel(false);
    return true;
}

// Leaves the lobby: its music fades out, the stage music takes over, and the chat panel is closed
// along with the lobby because it can be opened from here.
void UIPanel_Infinity::OnBtnCancel(bool isSound) {
    if (isSound) Click();
    if (SoundManager* sound = SoundManager::Instance()) sound->StopMusic(0.5f);
    if (auto* bgm = GameBGMManager::Instance())
        bgm->Play(0.5f, {SoundManager::EMusic::Stage_1, SoundManager::EMusic::Stage_2,
                         SoundManager::EMusic::Stage_3});
    if (UIManager* ui = UIManager::Instance()) ui->HidePanel(EUIPanelType::Chat_2);
    Hide();
}

void UIPanel_Infinity::OnBtnRandom() {
    Click();
    if (Infinity().GetTicket() < 1) return Toast(kTextNoTicket, UIPanel_SimpleMsg::ShowPosition::Bottom);
    WebClient* client = WebClient::Instance();
    if (!client) return;
    // The callback needs nothing from the panel, so it holds no reference to it; a failed match
    // leaves the lobby as it is.
    client->InfinityRandomMatching([](bool ok) {
        if (ok) StartInfinityRun();
    });
}

// Opens the create-or-join dialog; the choice comes back through OnBtnRoomCreate.
void UIPanel_Infinity::OnBtnFriend() {
    Click();
    if (auto* view = _room_Create.Get())
        view->Show(
            [this](UICom_Infinity_Room_Create::EType type, int32_t code) { OnBtnRoomCreate(type, code); });
}

// Second step of playing with a friend. Join leads to the code entry and ignores the number, while
// Create shows the waiting view with the code the server gave out.
void UIPanel_Infinity::OnBtnRoomCreate(UICom_Infinity_Room_Create::EType type, int32_t roomCode) {
    if (type == UICom_Infinity_Room_Create::EType::Join) {
        if (auto* view = _room_Join.Get()) view->Show();
        return;
    }
    if (auto* view = _room_WaitPartner.Get()) view->Show(roomCode);
}

void UIPanel_Infinity::OnBtnChat() {
    Click();
    ShowChat();
}

void UIPanel_Infinity::OnBtnBox_1() {
    Click();
    // Boxes are counted from 0 here, so box 1 passes 0 and box 2 passes 1.
    WeaponAbilityManager::DoGacha(0);
}

// Bound to both looks of the box, so this handler makes no check of the lock itself.
void UIPanel_Infinity::OnBtnBox_2() {
    Click();
    WeaponAbilityManager::DoGacha(1);
}

void UIPanel_Infinity::OnBtnGachaPercent() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::WeaponAbility_GachaPercent);
}
