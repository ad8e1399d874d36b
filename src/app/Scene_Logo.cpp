/*
 * Takes the player from the logos to the game scene. CoTitle is one long routine that runs the
 * steps in order, each awaited before the next, and SetStep records where it stands. Loading, the
 * channel's settings and the version check come first, then login, the local save, the sync and
 * the player's downloads, and last the notice and the name. Failed tables, maintenance, an old
 * mobile client or a blocked account end the routine early on a Stopped step, so nothing after
 * that point runs.
 */
#include "app/Scene_Logo.h"

#include <charconv>
#include <cmath>

#include "ads/ADManagerWrapper.h"
#include "app/AppInitializer.h"
#include "app/BootClock.h"
#include "app/LogoManager.h"
#include "app/Logo_GoogleLogin.h"
#include "app/SceneController.h"
#include "app/SceneFlow.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/World.h"
#include "engine/frame/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "guild/BlockedUserInChat.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "state/GameOption.h"
#include "state/GlobalData.h"
#include "tables/DBGlobalValues.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_LetterBox.h"
#include "ui/UIPanel_Logo.h"

namespace {

constexpr int32_t kTextDuplicateLogin = 99102519;
constexpr int32_t kTextUpdateRequired = 99101364;
constexpr int32_t kGuildSwitchId = 12;
// The first return for a blocked account lets the title run through again; the second one stops
// it.
constexpr int32_t kBlockedReturnsToStop = 2;

// Kept outside the scene object, so pStep still answers after the title scene has gone; the world
// reset puts it back.
ETitleStep& LastStep() {
    static engine::world::Resettable<ETitleStep> step("Scene_Logo.step");
    return step.Get();
}

// A lower-case copy, for the channel's "true".
std::string Lower(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A decimal 32-bit number, or 0 for anything else: a missing or malformed minimum
// version asks for no update.
int32_t VersionValue(const std::optional<std::string>& text) {
    if (!text) return 0;
    const std::string trimmed = engine::text::Trim(*text);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // The whole trimmed text must be digits: " 120 " gives 120, while "12a" stops at the letter
    // and gives 0. An empty text or a number too large for 32 bits sets `ec` and gives 0 as well.
    if (ec != std::errc() || end != trimmed.data() + trimmed.size()) {
        engine::log::Error("title: channel version '" + *text + "' is not a number; no minimum");
        return 0;
    }
    return value;
}

}  // namespace

const char* ETitleStepName(ETitleStep step) {
    // The names are found by the enum's number, so their order must follow ETitleStep; a new step
    // needs its name at the same place.
    static constexpr const char* kNames[] = {"None",          "Logos",
                                             "Initializing",  "Channel",
                                             "Checks",        "SelectServer",
                                             "Login",         "Sync",
                                             "Quest",         "Attendance",
                                             "Player",        "Event",
                                             "Terms",         "Mail",
                                             "Weapons",       "Relics",
                                             "LabShop",       "Mine",
                                             "Maze",          "MazeShop",
                                             "ShopExchange",  "Guild",
                                             "Notice",        "NameInput",
                                             "LoadGame",      "StoppedMaintenance",
                                             "StoppedUpdate", "StoppedBlocked",
                                             "StoppedTables"};
    const auto index = static_cast<size_t>(step);
    // A negative step becomes a very large size_t, so this one comparison catches values outside
    // the table at both ends.
    return index < std::size(kNames) ? kNames[index] : "?";
}

ETitleStep Scene_Logo::pStep() {
    return LastStep();
}

// Turns a language number into the ending of the channel's text keys: 2 gives "en", so the notice
// is read from "notice_en". Number 0 and numbers above 13 give an empty string, which
// ReadChannelConfig takes as no text for this language.
std::string Scene_Logo::LanguageSuffix(int32_t language) {
    static constexpr const char* kSuffixes[] = {"",   "ko", "en", "jp", "de", "chs", "cht",
                                                "vn", "th", "ru", "it", "fr", "es",  "pt"};
    if (language < 1 || language >= static_cast<int32_t>(std::size(kSuffixes))) return {};
    return kSuffixes[language];
}

void Scene_Logo::SetStep(ETitleStep step) {
    LastStep() = step;
    engine::log::Info(std::string("title: ") + ETitleStepName(step));
}

void Scene_Logo::Awake() {
    Scene_Base::Awake();
    _gameData = &GameData::Instance();
    _sync_id = 0;
    _maintenance = false;
    _maintenanceMsg.clear();
    _notice.clear();
    _notice_to = engine::time::NowLocal();
    _version_android = _version_ios = 0;
    if (ADManagerWrapper::Instance() != nullptr) ADManagerWrapper::ShowBanner(false);
    // The prefab may fail to load or lack the component; users of `_logoManager` check for null,
    // and CoShowLogos then ends at once.
    if (engine::SceneObject* logo = ResourceManager::Instance()->LoadGbj("Logo/Logo", nullptr))
        _logoManager = logo->GetComponent<LogoManager>();
    LastStep() = ETitleStep::None;
}

void Scene_Logo::Start() {
    engine::StartRoutine(this, CoTitle(), {.name = "Scene_Logo.CoTitle"});
}

void Scene_Logo::Update() {
    Scene_Base::Update();
    if (UIManager* ui = UIManager::Instance()) {
        ui->RefreshPanelSizes();
        if (auto* bars = dynamic_cast<UIPanel_LetterBox*>(ui->GetPanel(EUIPanelType::LetterBox)))
            bars->UpdateSize();
    }
}

// May be null, so each use in CoTitle asks again instead of keeping the pointer over a wait,
// during which the panel could go.
UIPanel_Logo* Scene_Logo::TitlePanel() const {
    return _titlePanel.Get();
}

engine::Routine Scene_Logo::CoMessage(std::string text) {
    // The box's callback holds its own copy of the flag's handle and sets the value this loop
    // looks at once a frame.
    auto answered = Flag();
    UIManager::Instance()->ShowMessageBox(text, EMessageBoxType::OK, [answered](bool) { *answered = true; });
    while (!*answered) co_await engine::NextFrame();
}

// Copies the channel's settings into members, so the channel data must have arrived before this is
// called. Missing keys become harmless values: no maintenance, empty texts and a minimum version
// of 0.
void Scene_Logo::ReadChannelConfig() {
    const auto& global = GlobalData::Instance();
    auto value = [&global](std::string_view key) { return global.GetConfigValue(key); };
    // Only the word "true", in upper or lower case, turns maintenance on; "1" or a missing key
    // does not.
    _maintenance = Lower(value("maintenance").value_or("")) == "true";
    const std::string suffix = LanguageSuffix(static_cast<int32_t>(TableManager::pLanguageType()));
    // Without a suffix both texts stay empty, as Awake left them.
    if (!suffix.empty()) {
        _notice = value("notice_" + suffix).value_or("");
        _maintenanceMsg = value("maintenance_msg_" + suffix).value_or("");
    }
    _version_android = VersionValue(value("version_aos"));
    _version_ios = VersionValue(value("version_ios"));
    _market_url_aos = value("marketurl_aos").value_or("");
    _market_url_ios = value("marketurl_ios").value_or("");
    // A missing or unreadable end time shows no notice.
    const auto noticeTo = value("notice_to").value_or("");
    auto parsed = engine::time::Parse(engine::text::Trim(noticeTo), engine::time::kDateTimePattern);
    // A date without a time is accepted as a second form, tried only when the full pattern does
    // not fit.
    if (!parsed) parsed = engine::time::Parse(engine::text::Trim(noticeTo), "yyyy-MM-dd");
    if (parsed) {
        _notice_to = *parsed;
    } else {
        if (!noticeTo.empty())
            engine::log::Error("title: notice_to '" + noticeTo + "' is not a date; no notice");
        // One second before now, so the end time already lies in the past when the notice is
        // considered.
        _notice_to = engine::time::ToLocal(engine::time::NowUnix() - 1);
    }
    // Without channel data the player counts as no tester, so maintenance applies.
    _isTester = global._channel_data && global._channel_data->IsTester_InChannel();
}

engine::Routine Scene_Logo::CoTitle() {
    UIManager* ui = UIManager::Instance();
    // Comes first because the duplicate-login message and the later boxes take their text from the
    // language table.
    TableManager::Load_Language();
    engine::log::Info("title: language " + TableManager::GetLanguageCode());
    _isLoginDone = _isLoginSuccess = _isBlocked = false;
    gameObject()->AddComponent<Logo_GoogleLogin>();

    auto& global = GlobalData::Instance();
    if (global._isOverlapMsg) {
        // The logo is hidden while the message waits for its answer and is shown again afterwards;
        // the reference is read anew because it may have gone in between.
        if (LogoManager* logo = _logoManager.Get()) logo->gameObject()->SetActive(false);
        auto confirmed = Flag();
        ui->ShowMessageBox(TableManager::GetString(kTextDuplicateLogin), EMessageBoxType::OK,
                           [confirmed](bool) { *confirmed = true; });
        // Cleared as soon as the box is up, so one duplicate login gives one message even if the
        // title is entered again.
        global._isOverlapMsg = false;
        while (!*confirmed) co_await engine::NextFrame();
        if (LogoManager* logo = _logoManager.Get()) logo->gameObject()->SetActive(true);
    }

    SetStep(ETitleStep::Logos);
    co_await CoShowLogos();
    CoPreLogin();

    ui->FadeIn(0.5f, false);
    SoundManager::Instance()->Preload_Title();
    _titlePanel = dynamic_cast<UIPanel_Logo*>(ui->ShowPanel(EUIPanelType::Logo));

    SetStep(ETitleStep::Initializing);
    AppInitializer& app = AppInitializer::Instance();
    // On a return to the title the application is already initialised, so the loading and its bar
    // are skipped.
    if (!app.pIsGameInitialized()) {
        float shown = 0.0f;
        bool barHeld = false;
        // Shared with the callback, because the routine can end on a table failure while the
        // loader still holds the callback.
        auto progress = std::make_shared<std::pair<float, std::string>>(0.0f, std::string());
        app.InitGame([progress](float p, const std::string& c) {
            progress->first = p;
            progress->second = c;
        });
        for (;;) {
            // Looked at on every pass, since a failed load might never bring the progress to 1 and
            // the loop would not end.
            if (TableManager::IsLoadFailed()) {
                SetStep(ETitleStep::StoppedTables);
                engine::log::Error("title: tables: " + TableManager::LoadFailure());
                if (UIPanel_Logo* panel = TitlePanel()) panel->ShowLoadFailure(TableManager::LoadFailure());
                co_return;
            }
            const auto& [target, comment] = *progress;
            if (shown < target) {
                // From here only the bar's pace holds the road.
                if (target == 1.0f && !barHeld) {
                    // Reported once, when loading is complete and only the animation remains: with
                    // the bar at 0.6 the wait is 0.4 divided by the rise per second.
                    barHeld = true;
                    BootClock::AddTimedWait((1.0f - shown) / kBarRisePerSecond);
                }
                shown += kBarRisePerSecond * engine::Time::unscaledDeltaTime();
                // The cap sets `shown` to exactly the target, which is why the comparison with
                // 1.0f below can be an exact one.
                if (shown > target) shown = target;
                // Loading fills only nine tenths of the bar: half done shows as 0.45. The last
                // tenth appears after the channel checks have passed.
                if (UIPanel_Logo* panel = TitlePanel()) panel->SetPercent(shown * 0.9f, comment);
            }
            if (shown == 1.0f) break;
            co_await engine::NextFrame();
        }
    }

    SetStep(ETitleStep::Channel);
    WebClient* client = WebClient::Instance();
    while (!client->IsChannelServerDataLoaded()) co_await engine::NextFrame();
    _gameData->pBlockedUserInChat().Init();

    SetStep(ETitleStep::Checks);
    ReadChannelConfig();
    // Testers go on during maintenance; for others OK quits the application and the routine ends
    // here, before any login.
    if (!_isTester && _maintenance) {
        SetStep(ETitleStep::StoppedMaintenance);
        ui->ShowMessageBox(_maintenanceMsg, EMessageBoxType::OK,
                           [](bool) { engine::Application::RequestQuit(); });
        co_return;
    }
    const int32_t version = GameData::GetGameVersion();
    const std::string update = TableManager::GetString(kTextUpdateRequired);
    switch (engine::Device::Kind()) {
        case engine::DeviceKind::Android:
        case engine::DeviceKind::IOS: {
            const bool android = engine::Device::Kind() == engine::DeviceKind::Android;
            // A client equal to the minimum passes: with a minimum of 106, version 105 stops and
            // 106 goes on. A minimum of 0 stops no ordinary version.
            if (version < (android ? _version_android : _version_ios)) {
                SetStep(ETitleStep::StoppedUpdate);
                // Copied into the callback, because the routine's locals are gone when the player
                // presses OK.
                const std::string url = android ? _market_url_aos : _market_url_ios;
                ui->ShowMessageBox(update, EMessageBoxType::OK,
                                   [url](bool) { engine::Application::OpenURL(url); });
                co_return;
            }
            break;
        }
        case engine::DeviceKind::Desktop:
            // On desktop an old version is only announced; the box is not awaited and the title
            // goes on.
            if (version < _version_android || version < _version_ios)
                ui->ShowMessageBox(kDebugModePrefix + update, EMessageBoxType::OK, {});
            break;
    }

    if (UIPanel_Logo* panel = TitlePanel()) panel->SetPercent(1.0f, "");
    // The boot clock is told of each fixed pause just before it is spent, with the same length, so
    // the two values must be changed together.
    BootClock::AddTimedWait(kBarFullSeconds);
    co_await engine::WaitForSecondsRealtime(kBarFullSeconds);
    SoundManager::Instance()->PlayMusic(SoundManager::EMusic::Title, true, 1.0f, 1.0f, false);
    BootClock::AddTimedWait(kMusicLeadSeconds);
    co_await engine::WaitForSecondsRealtime(kMusicLeadSeconds);

    if (UIPanel_Logo* panel = TitlePanel()) panel->HideLoadingInfo();
    SetStep(ETitleStep::SelectServer);
    co_await CoSelectServer();

    // Stays up from the login to the last download, so each early stop in between has to hide it
    // before showing its own panel.
    ui->ShowPanel(EUIPanelType::Wait_Login);
    SetStep(ETitleStep::Login);
    co_await CoLogin();

    client->GetTables({});
    // The path has to be set before Load, and both come after the login and before the sync, which
    // then finds the local save's data in place.
    _gameData->InitFilePath();
    _gameData->Load();
    engine::log::Info(std::string("title: save file ") + (_gameData->pIsLoaded() ? "loaded" : "not loaded"));
    SetStep(ETitleStep::Sync);
    co_await CoSync();
    // A sync refused as blocked while the player download says otherwise would send the
    // game back here for good: the second time, the title stops at the blocked box.
    if (_isBlocked || SceneFlow::ReturnCount(EReturnToTitle::BlockedAccount) >= kBlockedReturnsToStop) {
        SetStep(ETitleStep::StoppedBlocked);
        ui->HidePanel(EUIPanelType::Wait_Login);
        ui->ShowPanel(EUIPanelType::PlayerBlocked);
        co_return;
    }

    SetStep(ETitleStep::Quest);
    co_await CoGetQuestInfo();
    SetStep(ETitleStep::Attendance);
    co_await CoGetAttendance();
    SetStep(ETitleStep::Player);
    co_await CoGetPlayerInfo();
    engine::log::Info("title: player " + std::to_string(_gameData->GetPlayerID()) + " \"" +
                      _gameData->GetPlayerName() + "\" at stage " + std::to_string(_gameData->GetStageCur()) +
                      ", gems " + std::to_string(_gameData->GetGem()));
    // Checked again because the player download has run since the first test; a blocked player
    // must not reach the remaining downloads.
    if (_isBlocked) {
        SetStep(ETitleStep::StoppedBlocked);
        ui->HidePanel(EUIPanelType::Wait_Login);
        ui->ShowPanel(EUIPanelType::PlayerBlocked);
        co_return;
    }

    SetStep(ETitleStep::Event);
    co_await CoGetEventInfo();
    SetStep(ETitleStep::Terms);
    co_await CoTerms();
    SetStep(ETitleStep::Mail);
    co_await CoGetMailInfo();
    SetStep(ETitleStep::Weapons);
    co_await CoGetWeaponInfos();
    SetStep(ETitleStep::Relics);
    co_await CoGetRelicInfos();
    SetStep(ETitleStep::LabShop);
    co_await CoRefreshLabShopItems();
    SetStep(ETitleStep::Mine);
    co_await CoGetMineInfo();
    SetStep(ETitleStep::Maze);
    co_await CoGetMazeInfo();
    SetStep(ETitleStep::MazeShop);
    co_await CoRefreshMazeShopItems();
    SetStep(ETitleStep::ShopExchange);
    co_await CoGetShopExchangeInfo();
    // Testers get the guild step even while its switch is off; for others the step is left out and
    // the notice follows directly.
    if (DBGlobalValues::IsOn(kGuildSwitchId) || _isTester) {
        SetStep(ETitleStep::Guild);
        co_await CoGetGuild();
    }

    ui->HidePanel(EUIPanelType::Wait_Login);
    SetStep(ETitleStep::Notice);
    co_await CoNotice();
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::TabToStart, 0.0f, 1.0f, 1.0f, false);
    SetStep(ETitleStep::NameInput);
    co_await CoNameInput();

    // The panel's fade, the music's fade and the wait below share one length, so the scene changes
    // when both have run out.
    if (UIPanel_Logo* panel = TitlePanel())
        if (engine::CanvasGroup* group = panel->pCanvasGroup())
            engine::tween::Fade(group, 0.0f, static_cast<float>(kFadeOutSeconds)).SetUpdate(true);
    SoundManager::Instance()->StopMusic(static_cast<float>(kFadeOutSeconds));
    BootClock::AddTimedWait(kFadeOutSeconds);
    co_await engine::WaitForSecondsRealtime(kFadeOutSeconds);

    AppInitializer::ApplyScreenResolution();
    SetStep(ETitleStep::LoadGame);
    // Has to be the last step: the switch clears tweens and bus subscriptions and replaces the
    // scene whose object this routine belongs to.
    SceneController::LoadScene("2_Game");
}

// Wraps the logo manager's own routine so that CoTitle can await it whether or not a logo was
// loaded.
engine::Routine Scene_Logo::CoShowLogos() {
    LogoManager* logo = _logoManager.Get();
    if (logo == nullptr) co_return;
    engine::Routine logos = LogoManager::CoShowLogos(*logo);
    co_await std::move(logos);
}
