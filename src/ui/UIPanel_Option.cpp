/*
 * Builds the option screen and carries out its buttons. The sound and frame rate handlers write to
 * GameOption, save it and redraw the markers from it, so the markers hold no state of their own.
 * Logging out, changing the server and linking an account all end in RestartAtTitle, which saves,
 * resets the game data and loads the first scene. The language, coupon, save, load and server
 * popups are children of the panel, and the back button closes them before the panel itself.
 */
#include "ui/UIPanel_Option.h"

#include <memory>
#include <string>
#include <utility>

#include "app/Logo_GoogleLogin.h"
#include "app/SceneController.h"
#include "app/Scene_Game.h"
#include "core/BuildSettings.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SignIn.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "guild/ChatClient.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "state/GameOption.h"
#include "state/GlobalData.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_Logo_Channel.h"
#include "ui/UICom_Option_Coupon.h"
#include "ui/UICom_Option_Language.h"
#include "ui/UICom_Option_Load.h"
#include "ui/UICom_Option_Save.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_AskReview.h"

using engine::SceneObject;
using engine::Vec2;

namespace tp = template_parts;

namespace {

constexpr Vec2 kWide = {300, 76};
constexpr Vec2 kSwitch = {150, 76};
constexpr Vec2 kFps = {110, 76};

// A switch button with the marker that shows it is the chosen one.
void Switch(SceneObject* parent, const std::string& name, const std::string& caption, Vec2 pos, Vec2 size) {
    SceneObject* button = tp::TextButton(parent, name, pos, size);
    tp::SetButtonText(button, caption);
    // Awake finds the marker under the name "Selected", so the name must stay the same in both
    // places.
    auto* marker = tp::Picture(button, "Selected", {1, 0.8f, 0.2f, 0.5f}, size);
    // The marker is as large as the button and lies on top of it; as a raycast target it would
    // take the touches meant for the button.
    marker->SetRaycastTarget(false);
}

SceneObject* Wide(SceneObject* parent, const std::string& name, const std::string& caption, Vec2 pos) {
    SceneObject* button = tp::TextButton(parent, name, pos, kWide);
    tp::SetButtonText(button, caption);
    return button;
}

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.12f, 0.12f, 0.16f, 1}, {680, 1160})->gameObject();
    tp::Label(box, "Title", {400, 70}, {0, 530}, 36)->SetText(captions::Text(captions::kOptionCaps));
    tp::SetButtonText(tp::TextButton(box, "BtnClose", {290, 530}, {80, 80}), "X");

    tp::Label(box, "LabelBGM", {160, 70}, {-240, 420})->SetText("BGM");
    Switch(box, "BtnBGM_ON", captions::Text(captions::kOnCaps), {0, 420}, kSwitch);
    Switch(box, "BtnBGM_OFF", captions::Text(captions::kOffCaps), {170, 420}, kSwitch);
    tp::Label(box, "LabelSFX", {160, 70}, {-240, 330})->SetText("SFX");
    Switch(box, "BtnSFX_ON", captions::Text(captions::kOnCaps), {0, 330}, kSwitch);
    Switch(box, "BtnSFX_OFF", captions::Text(captions::kOffCaps), {170, 330}, kSwitch);
    tp::Label(box, "LabelFPS", {160, 70}, {-240, 240})->SetText("FPS");
    // The buttons are 110 wide and stand 130 apart, which leaves gaps of 20.
    Switch(box, "BtnFPS_30", "30", {-30, 240}, kFps);
    Switch(box, "BtnFPS_60", "60", {100, 240}, kFps);
    Switch(box, "BtnFPS_120", "120", {230, 240}, kFps);

    Wide(box, "BtnLanguage", captions::Text(captions::kLanguageCaps), {-160, 130});
    Wide(box, "BtnSelectServer", captions::Text(captions::kServerCaps), {160, 130});
    Wide(box, "BtnCoupon", captions::Text(captions::kCouponCaps), {-160, 30});
    Wide(box, "BtnReview", captions::Text(captions::kReviewCaps), {160, 30});
    Wide(box, "BtnSave", captions::Text(captions::kSaveCaps), {-160, -70});
    Wide(box, "BtnLoad", captions::Text(captions::kLoadCaps), {160, -70});
    // Shares its place with BtnLinkGameCenter, as BtnCafe does with BtnYoutube below. Awake and
    // Show decide which of them are visible.
    Wide(box, "BtnLinkGoogleLogin", "GOOGLE", {-160, -170});
    Wide(box, "BtnLinkGameCenter", "GAME CENTER", {-160, -170});
    Wide(box, "BtnLogout", captions::Text(captions::kLogoutCaps), {160, -170});
    Wide(box, "BtnWeaponPercent", captions::Text(captions::kOddsCaps), {-160, -270});
    Wide(box, "BtnInquiry", captions::Text(captions::kInquiryCaps), {160, -270});
    Wide(box, "BtnFacebook", captions::Text(captions::kCommunityCaps), {-160, -370});
    Wide(box, "BtnCafe", captions::Text(captions::kCafeCaps), {160, -370});
    Wide(box, "BtnYoutube", "YOUTUBE", {160, -370});
    tp::Label(box, "TextGameVersion", {600, 50}, {0, -510}, 24);

    // Drawn above the screen, each with a dim that takes the touches around it.
    if (SceneObject* channel = engine::resources::Instantiate(UICom_Logo_Channel::kTemplatePath, &root))
        channel->SetActive(false);
    // The object names given here are the paths Awake uses to find the popups, and the panel
    // component is added after them so that they exist by then.
    UICom_Option_Language::Build(*SceneObject::Create("PopupLanguage", &root));
    UICom_Option_Coupon::Build(*SceneObject::Create("PopupCoupon", &root));
    UICom_Option_Save::Build(*SceneObject::Create("AccountSave", &root));
    UICom_Option_Load::Build(*SceneObject::Create("AccountLoad", &root));
    root.AddComponent<UIPanel_Option>();
}

// Registered at start-up, before the panel manager fills the remaining paths with placeholders.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Option), Template);

void ButtonSound() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
}

// A confirm/cancel question; without a screen nothing is asked and nothing done.
void Ask(int32_t text, std::function<void(bool)> onAnswer) {
    UIManager* ui = UIManager::Instance();
    if (!ui) {
        engine::log::Warning("UIPanel_Option: no screen to ask on");
        return;
    }
    ui->ShowMessageBox(TableManager::GetString(text), EMessageBoxType::ConfirmCancel, std::move(onAnswer));
}

// Accepts an empty reference, so callers need not check whether the layout has the object.
void SetShown(const engine::Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}

template <class T>
T* ComponentAt(SceneObject* root, std::string_view path) {
    return tp::FindComponent<T>(root, path);
}

}  // namespace

// The order matters. The save has to come before Init resets the data it writes. afterReset runs
// after both, so Init does not undo what it sets, and a save file it deletes is not written again
// by SaveAll. Loading the scene comes last.
void UIPanel_Option::RestartAtTitle(const std::function<void()>& afterReset, bool leaveChat) {
    Scene_Game::SaveAll();
    GameData::Instance().Init(true);
    if (afterReset) afterReset();
    if (leaveChat) ChatClient::PlayerEvent_Leave();
    SceneController::LoadScene("1_Logo");
}

void UIPanel_Option::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Option;
    _isFade = false;
    SceneObject* root = gameObject();
    auto find = [root](std::string_view path) { return root->Find(path); };
    _gbjBtnSelected_BGM_ON = find("Container/BtnBGM_ON/Selected");
    _gbjBtnSelected_BGM_OFF = find("Container/BtnBGM_OFF/Selected");
    _gbjBtnSelected_SFX_ON = find("Container/BtnSFX_ON/Selected");
    _gbjBtnSelected_SFX_OFF = find("Container/BtnSFX_OFF/Selected");
    _gbjBtnSelected_FPS_120 = find("Container/BtnFPS_120/Selected");
    _gbjBtnSelected_FPS_60 = find("Container/BtnFPS_60/Selected");
    _gbjBtnSelected_FPS_30 = find("Container/BtnFPS_30/Selected");
    _gbjBtnCafe = find("Container/BtnCafe");
    _gbjBtnYoutube = find("Container/BtnYoutube");
    _gbjBtnLinkGoogleLogin = find("Container/BtnLinkGoogleLogin");
    _gbjBtnLinkGameCenter = find("Container/BtnLinkGameCenter");
    _gbjBtnReview = find("Container/BtnReview");
    _gbjBtnCoupon = find("Container/BtnCoupon");
    _gbjBtnLogout = find("Container/BtnLogout");
    _textGameVersion = ComponentAt<engine::Text>(root, "Container/TextGameVersion");
    _popupLanguage = ComponentAt<UICom_Option_Language>(root, "PopupLanguage");
    _popupCoupon = ComponentAt<UICom_Option_Coupon>(root, "PopupCoupon");
    _accountSave = ComponentAt<UICom_Option_Save>(root, "AccountSave");
    _accountLoad = ComponentAt<UICom_Option_Load>(root, "AccountLoad");
    _channel = ComponentAt<UICom_Logo_Channel>(root, "Com_Logo_Channel");

    // Pairs the name of each button under Container with its handler. To add a plain button, add a
    // row here and the button in Template. Handlers that take an argument do not fit the pointer
    // type and are bound after the loop.
    const std::pair<const char*, void (UIPanel_Option::*)()> buttons[] = {
        {"BtnBGM_ON", &UIPanel_Option::OnBtnBGM_ON},
        {"BtnBGM_OFF", &UIPanel_Option::OnBtnBGM_OFF},
        {"BtnSFX_ON", &UIPanel_Option::OnBtnSFX_ON},
        {"BtnSFX_OFF", &UIPanel_Option::OnBtnSFX_OFF},
        {"BtnFPS_120", &UIPanel_Option::OnBtnFPS_120},
        {"BtnFPS_60", &UIPanel_Option::OnBtnFPS_60},
        {"BtnFPS_30", &UIPanel_Option::OnBtnFPS_30},
        {"BtnCafe", &UIPanel_Option::OnBtnCafe},
        {"BtnYoutube", &UIPanel_Option::OnBtnYoutube},
        {"BtnLogout", &UIPanel_Option::OnBtnLogout},
        {"BtnLanguage", &UIPanel_Option::OnBtnLanguage},
        {"BtnReview", &UIPanel_Option::OnBtnReview},
        {"BtnLinkGameCenter", &UIPanel_Option::OnBtnLinkGameCenter},
        {"BtnLinkGoogleLogin", &UIPanel_Option::OnBtnLinkGoogleLogin},
        {"BtnSave", &UIPanel_Option::OnBtnSave},
        {"BtnLoad", &UIPanel_Option::OnBtnLoad},
        {"BtnWeaponPercent", &UIPanel_Option::OnBtnWeaponPercent},
        {"BtnInquiry", &UIPanel_Option::OnBtnInquiry},
        {"BtnFacebook", &UIPanel_Option::OnBtnFacebook},
        {"BtnSelectServer", &UIPanel_Option::OnBtnSelectServer},
    };
    for (const auto& button : buttons) {
        // Copied into a local so that the click lambda holds its own pointer; the array is gone
        // once Awake returns, long before a click.
        const auto handler = button.second;
        tp::BindClick(find(std::string("Container/") + button.first),
                      [this, handler] { (this->*handler)(); });
    }
    tp::BindClick(find("Container/BtnClose"), [this] { OnBtnCancel(true); });
    tp::BindClick(find("Container/BtnCoupon"), [this] { OnBtnCoupon(true); });

    // The version text is put together once, as it does not change while the game runs.
    if (auto* text = _textGameVersion.Get())
        text->SetText(TableManager::GetString(kTextVersion, engine::Device::Version()));
    SetShown(_gbjBtnCafe, false);
    SetShown(_gbjBtnYoutube, false);
    if (auto* popup = _accountSave.Get()) popup->gameObject()->SetActive(false);
    if (auto* popup = _accountLoad.Get()) popup->gameObject()->SetActive(false);
    SetShown(_gbjBtnReview, true);
    // The switch is read only here, so a later change of it does not reach a panel that is already
    // built.
    SetShown(_gbjBtnCoupon, GlobalData::Instance().IsUse("use_coupon_aos"));
}

// When the base refuses to show the panel, nothing below is touched.
bool UIPanel_Option::Show() {
    if (!UIPanel_Base::Show()) return false;
    // The settings may have changed since the last showing, so the markers are read again.
    RefreshMarkers();
    SetShown(_gbjBtnLogout, true);
    SetShown(_gbjBtnLinkGoogleLogin, false);
    SetShown(_gbjBtnLinkGameCenter, false);
    // The link button is offered to guests alone; it was hidden just above for everyone else.
    SetShown(_gbjBtnLinkGoogleLogin, GlobalData::Instance().pLoginType() == ELoginType::Guest);
    // Popups left open at the last closing are shut, so the screen does not come back with one of
    // them on top.
    if (auto* popup = _popupLanguage.Get()) popup->Hide();
    if (auto* channel = _channel.Get()) channel->Hide();
    if (auto* popup = _popupCoupon.Get()) popup->gameObject()->SetActive(false);
    return true;
}

// Closes one layer for each press. With the coupon popup open, the first press closes that popup
// and the second hides the panel. If several are open, the order of the tests decides which goes
// first.
bool UIPanel_Option::HideByBackButton() {
    // Generic because the references have different component types. A missing component counts as
    // closed, so the branches below may use their reference without another check.
    auto open = [](const auto& ref) {
        auto* component = ref.Get();
        return component != nullptr && component->gameObject()->activeSelf();
    };
    if (open(_popupLanguage)) {
        _popupLanguage->Hide();
    } else if (open(_popupCoupon)) {
        _popupCoupon->gameObject()->SetActive(false);
    } else if (open(_accountSave)) {
        _accountSave->gameObject()->SetActive(false);
    } else if (open(_accountLoad)) {
        _accountLoad->gameObject()->SetActive(false);
    } else if (open(_channel)) {
        _channel->Hide();
    } else {
        Hide(false);
    }
    return true;
}

// Draws every marker from GameOption instead of switching single ones, so an ON and OFF pair can
// never both be lit. For the frame rate, 60 lights only the middle marker, and a stored value
// other than 30, 60 or 120 lights none.
void UIPanel_Option::RefreshMarkers() {
    SetShown(_gbjBtnSelected_BGM_ON, !GameOption::_mute_music);
    SetShown(_gbjBtnSelected_BGM_OFF, GameOption::_mute_music);
    SetShown(_gbjBtnSelected_SFX_ON, !GameOption::_mute_sfx);
    SetShown(_gbjBtnSelected_SFX_OFF, GameOption::_mute_sfx);
    SetShown(_gbjBtnSelected_FPS_120, GameOption::_target_fps == 120);
    SetShown(_gbjBtnSelected_FPS_60, GameOption::_target_fps == 60);
    SetShown(_gbjBtnSelected_FPS_30, GameOption::_target_fps == 30);
}

void UIPanel_Option::OnBtnCancel(bool isSound) {
    if (isSound) ButtonSound();
    Hide(false);
}

// The flag is stored for the next start, while MuteMusic acts on the music of this session; both
// are needed.
void UIPanel_Option::OnBtnBGM_ON() {
    GameOption::_mute_music = false;
    GameOption::Save();
    RefreshMarkers();
    SoundManager::Instance()->MuteMusic(false);
    ButtonSound();
}

void UIPanel_Option::OnBtnBGM_OFF() {
    GameOption::_mute_music = true;
    GameOption::Save();
    RefreshMarkers();
    SoundManager::Instance()->MuteMusic(true);
    ButtonSound();
}

// The flag is cleared before the click sound is asked for, so the player hears at once that
// effects are on again.
void UIPanel_Option::OnBtnSFX_ON() {
    GameOption::_mute_sfx = false;
    GameOption::Save();
    RefreshMarkers();
    ButtonSound();
}

void UIPanel_Option::OnBtnSFX_OFF() {
    GameOption::_mute_sfx = true;
    GameOption::Save();
    RefreshMarkers();
    // The flag concerns effects started from now on; those already playing have to be stopped
    // here.
    SoundManager::Instance()->StopAllSfx();
    ButtonSound();  // muted by now, as every effect
}

// Shared by the three FPS buttons. Saving alone would not alter the running game, so the device is
// told as well.
void UIPanel_Option::SetFrameRate(int32_t fps) {
    GameOption::_target_fps = fps;
    GameOption::Save();
    RefreshMarkers();
    engine::Device::SetTargetFrameRate(fps);
    ButtonSound();
}

void UIPanel_Option::OnBtnFPS_120() {
    SetFrameRate(120);
}
void UIPanel_Option::OnBtnFPS_60() {
    SetFrameRate(60);
}
void UIPanel_Option::OnBtnFPS_30() {
    SetFrameRate(30);
}

void UIPanel_Option::OnBtnCafe() {
    ButtonSound();
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(kNotYet, UIPanel_SimpleMsg::ShowPosition::Middle);
}

// Gives the same message as the cafe button.
void UIPanel_Option::OnBtnYoutube() {
    OnBtnCafe();
}

void UIPanel_Option::OnBtnCoupon(bool isSound) {
    if (isSound) ButtonSound();
    if (auto* popup = _popupCoupon.Get()) popup->Show();
}

// RestartAtTitle saves and resets before its callback signs out, so the progress is stored while
// the player is still signed in. The answer captures nothing from the panel and can therefore run
// after the panel has gone.
void UIPanel_Option::OnBtnLogout() {
    ButtonSound();
    Ask(kTextAskLogout, [](bool confirmed) {
        if (!confirmed) return;
        RestartAtTitle([] {
            engine::services::SignIn::SignOut();
            GlobalData::Instance().SetLoginType(ELoginType::None);
        });
    });
}

void UIPanel_Option::OnBtnLanguage() {
    ButtonSound();
    if (auto* popup = _popupLanguage.Get()) popup->Show();
}

void UIPanel_Option::OnBtnReview() {
    ButtonSound();
    // Both a missing setting and an empty one end in the warning, and no page is opened.
    if (auto url = BuildSettings::Text(UIPanel_AskReview::kStoreUrlSetting); url && !url->empty())
        engine::Application::OpenURL(*url);
    else
        engine::log::Warning(std::string("UIPanel_Option: no store page in setting ") +
                             UIPanel_AskReview::kStoreUrlSetting);
}

void UIPanel_Option::OnBtnLinkGameCenter() {}

void UIPanel_Option::OnBtnLinkGoogleLogin() {
    ButtonSound();
    if (_linkRoutine.IsRunning()) return;  // one link at a time
    _linkRoutine = StartRoutine(CoLinkGoogleLogin(), {.name = "UIPanel_Option.Link"});
}

// Runs in two waits, first for the sign-in and then for the server's answer to the link request. A
// failure in either leaves the login type as it was and ends the routine. Success sets the new
// type and restarts at the title.
engine::Routine UIPanel_Option::CoLinkGoogleLogin() {
    SceneObject* self = gameObject();
    // Held through a Ref because the component may be destroyed during the waits; it is tested
    // before each Destroy.
    engine::Ref<Logo_GoogleLogin> login(self->AddComponent<Logo_GoogleLogin>());
    UIManager* ui = UIManager::Instance();
    if (ui) ui->ShowPanel(EUIPanelType::TouchLock);
    // An empty optional means that no answer has come yet, which a plain bool could not tell from
    // a refusal. It is shared so that a late callback still has somewhere to write if the routine
    // has ended.
    auto signedIn = std::make_shared<std::optional<bool>>();
    login->Init([signedIn](bool ok) { *signedIn = ok; });
    while (!signedIn->has_value()) co_await engine::NextFrame();

    // Fetched again because frames have passed since the first call and the old pointer may no
    // longer be valid.
    ui = UIManager::Instance();
    // The first star reaches the optional and the second its bool; the loop above has made sure
    // there is a value. The service must also report a signed-in user, as its UserId is sent next.
    if (!**signedIn || !engine::services::SignIn::IsSignedIn()) {
        if (login) engine::Destroy(login.Get());
        if (ui) {
            ui->ShowMessageBox(TableManager::GetString(kTextSignInFailed), EMessageBoxType::OK);
            ui->HidePanel(EUIPanelType::TouchLock, true);
        }
        co_return;
    }
    // The lock covers the sign-in only; it is removed here on success and in the branch above on
    // failure.
    if (ui) ui->HidePanel(EUIPanelType::TouchLock, true);

    auto linked = std::make_shared<std::optional<bool>>();
    // Without a web client the answer is set to false at once, so the wait below ends immediately
    // instead of running forever.
    if (WebClient* web = WebClient::Instance()) {
        web->linkGoogleLogin(engine::services::SignIn::UserId(), [linked](bool ok) { *linked = ok; });
    } else {
        *linked = false;
    }
    while (!linked->has_value()) co_await engine::NextFrame();
    if (!**linked) {
        if (login) engine::Destroy(login.Get());  // the request showed its own message
        co_return;
    }
    // The type stays None while the message is up, and restart sets the final one after the reset.
    GlobalData::Instance().SetLoginType(ELoginType::None);
    // The answer is ignored, since an OK box leaves no choice. The save file is deleted inside the
    // callback because RestartAtTitle writes one first; deleted any earlier, it would be back.
    auto restart = [](bool) {
        RestartAtTitle([] {
            GlobalData::Instance().SetLoginType(ELoginType::GameCenter);
            GameData::Instance().DelSaveFile();
        });
    };
    // With no manager to show the message, the restart still happens, only without waiting for the
    // player.
    ui = UIManager::Instance();
    if (ui)
        ui->ShowMessageBox(TableManager::GetString(kTextLinked), EMessageBoxType::OK, restart);
    else
        restart(true);
}

void UIPanel_Option::OnBtnSave() {
    ButtonSound();
    if (auto* popup = _accountSave.Get()) popup->Show();
}

void UIPanel_Option::OnBtnLoad() {
    ButtonSound();
    if (auto* popup = _accountLoad.Get()) popup->Show();
}

void UIPanel_Option::OnBtnWeaponPercent() {
    ButtonSound();
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Weapon_GachaPercent);
}

void UIPanel_Option::OnBtnInquiry() {
    ButtonSound();
    engine::Application::OpenURL(kInquiryUrl);
}

void UIPanel_Option::OnBtnFacebook() {
    ButtonSound();
    engine::Application::OpenURL(kSocialUrl);
}

// The list reports the chosen id to OnSelectServer, which also decides whether the list closes.
void UIPanel_Option::OnBtnSelectServer() {
    ButtonSound();
    if (auto* channel = _channel.Get()) channel->Show([this](int32_t id) { OnSelectServer(id); });
}

void UIPanel_Option::OnSelectServer(int32_t serverId) {
    // Picking the current server only closes the list. When nothing has been stored yet, the
    // current id counts as 0.
    if (serverId == engine::Preferences::GetInt(kSelectedServerKey, 0)) {
        if (auto* channel = _channel.Get()) channel->Hide();
        return;
    }
    // The question can outlast the panel, so the answer holds a Ref and tests it rather than
    // keeping a bare this.
    engine::Ref<UIPanel_Option> self(this);
    Ask(kTextAskServerChange, [self, serverId](bool confirmed) {
        if (!confirmed) {
            if (self)
                if (auto* channel = self->_channel.Get()) channel->Hide();
            return;
        }
        // The server is selected first and stored only if that worked. With 2 stored and 3
        // refused, the preference stays 2 and no restart follows.
        WebClient* web = WebClient::Instance();
        // A server that is not open (any more) changes nothing; the list stays.
        if (!web || !web->SelectServer(serverId)) return;
        // Stored before the restart, so the new id is already in place when the first scene loads.
        engine::Preferences::SetInt(kSelectedServerKey, serverId);
        RestartAtTitle();
    });
}
