/*
 * Brings the application up in stages from one component. Awake and Start set up the device, the
 * enum tables and the resolution; Init loads the options, adds the network components and starts
 * the platform services; InitGame runs a routine that loads the tables and prepares the managers,
 * reporting progress to its callers. Init belongs before InitGame, whose routine uses the web
 * client that Init adds. Flags make repeated calls of either harmless to the work already done.
 * Pause and resume events also pass through here to the chat.
 */
#include "app/AppInitializer.h"

#include <cmath>
#include <utility>

#include "ads/ADManagerWrapper.h"
#include "app/Layers.h"
#include "battle/HeroPartsChanger.h"
#include "battle/SortingLayers.h"
#include "core/BuildSettings.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/frame/Frame.h"
#include "engine/frame/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/IdToken.h"
#include "engine/platform/Push.h"
#include "engine/platform/SignIn.h"
#include "engine/platform/Store.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "guild/ChatClient.h"
#include "guild/GuildManager.h"
#include "net/WebClient.h"
#include "relics/RelicManager.h"
#include "relics/WeaponAbilityManager.h"
#include "shop/InAppManager.h"
#include "state/GameData.h"
#include "state/GameOption.h"
#include "state/GlobalData.h"
#include "tables/TableEnumData.h"
#include "tables/TableManager.h"
#include "weapons/model/WeaponManager.h"

namespace {

constexpr int32_t kTextTablesLoaded = 99101341;
constexpr int32_t kTextManagersReady = 99101342;

engine::Ref<AppInitializer>& Current() {
    static engine::Ref<AppInitializer> current;
    // A function-local static is initialised once, so the reset hook is registered on first use
    // and not again. The hook empties the reference when the world is reset.
    static const bool registered = [] {
        engine::world::RegisterReset("AppInitializer", [] { current.Reset(); });
        return true;
    }();
    (void)registered;
    return current;
}

// The attribution secret is an id and four numbers of the build's settings.
engine::services::AttributionConfig AttributionSettings() {
    engine::services::AttributionConfig config;
    // A missing setting becomes an empty text or 0, so start-up goes on without it.
    config.appToken = BuildSettings::Text("services.attribution.app_token").value_or("");
    config.secretId = BuildSettings::Integer("services.attribution.secret_id").value_or(0);
    // The settings count from one and the array from zero: element 0 is read from "secret_1".
    for (size_t i = 0; i < config.secretInfo.size(); ++i)
        config.secretInfo[i] = static_cast<uint32_t>(
            BuildSettings::Integer("services.attribution.secret_" + std::to_string(i + 1)).value_or(0));
    return config;
}

}  // namespace

AppInitializer* AppInitializer::Find() {
    return Current().Get();
}

AppInitializer& AppInitializer::Instance() {
    if (AppInitializer* current = Find()) return *current;
    // An instance may already sit in the scene before its Awake has registered it. Looking through
    // the root objects first avoids creating a second one.
    for (engine::SceneObject* root : engine::scene::RootObjects())
        if (auto* found = root->GetComponentInChildren<AppInitializer>(true)) {
            Current() = found;
            return *found;
        }
    auto* object = engine::SceneObject::Create("AppInitializer");
    object->DontDestroyOnLoad();
    // Current is not set here; the new component's Awake does it.
    return *object->AddComponent<AppInitializer>();
}

void AppInitializer::Awake() {
    // The first instance stays the current one; a later one does not displace it.
    if (!Find()) Current() = this;
    engine::Time::SetTimeScale(1.0f);
    engine::Device::SetSleepTimeout(engine::Device::kNeverSleep);
    TableEnumData::Init();
    // The listener captures this, so OnDestroy must unsubscribe it or an event would reach a
    // destroyed object.
    _appListener = engine::Application::Subscribe(
        [this](engine::AppEvent event) { OnApplicationEvent(static_cast<int32_t>(event)); });
}

void AppInitializer::Start() {
    ApplyScreenResolution();
}

void AppInitializer::OnDestroy() {
    engine::Application::Unsubscribe(_appListener);
    // Only the current instance clears the reference, so destroying a spare one leaves it intact.
    if (Find() == this) Current().Reset();
}

// Scales the height so that the reference width keeps the screen's proportions, dropping any
// fraction. With a reference width of 540, a 1080 x 2400 screen gives 0.5 x 2400 = 1200. A size of
// zero or less returns the reference height, which also avoids dividing by zero.
int32_t AppInitializer::ScreenHeightFor(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return kReferenceHeight;
    const float scaled =
        static_cast<float>(kReferenceWidth) / static_cast<float>(width) * static_cast<float>(height);
    return static_cast<int32_t>(std::floor(scaled));
}

void AppInitializer::ApplyScreenResolution() {
    // Read and stored before SetResolution below replaces the resolution, so the original size
    // stays available.
    const int32_t width = engine::Device::ScreenWidth();
    const int32_t height = engine::Device::ScreenHeight();
    GameOption::_screen_origin_width = width;
    GameOption::_screen_origin_height = height;
    GameOption::_screen_width = kReferenceWidth;
    GameOption::_screen_height = ScreenHeightFor(width, height);
    engine::Device::SetResolution(GameOption::_screen_width, GameOption::_screen_height, true);
}

void AppInitializer::Init() {
    if (_isInitialized) return;
    engine::frame::SetSlowUpdateInterval(0.25);
    Layers::Initialize();
    SortingLayers::Initialize();
    GameOption::Load();
    // Must follow GameOption::Load, since the frame rate comes from the loaded options.
    engine::Device::SetTargetFrameRate(GameOption::AppliedFrameRate());
    engine::tween::Main().SetCapacity(1280, 128);
    engine::tween::Light().SetLimit(10);
    // Set before the services start, so a call to Init from anything below returns at once instead
    // of adding the components twice.
    _isInitialized = true;

    engine::services::Attribution::Start(AttributionSettings());

    engine::SceneObject* object = gameObject();
    object->AddComponent<WebClient>();
    object->AddComponent<ChatClient>();
    object->AddComponent<GuildChatClient>();
    object->AddComponent<InAppManager>();

    // The first event is logged only after the check has succeeded and collection is on; any other
    // outcome turns collection off.
    engine::services::Analytics::CheckDependencies([](engine::services::Outcome outcome) {
        if (outcome == engine::services::Outcome::Success) {
            engine::services::Analytics::SetCollectionEnabled(true);
            engine::services::Analytics::LogEvent("app_open");
        } else {
            engine::services::Analytics::SetCollectionEnabled(false);
            engine::log::Error(std::string("Could not resolve all analytics dependencies: ") +
                               engine::services::OutcomeName(outcome));
        }
    });

    GlobalData::Instance().LoadLoginType();
    // The game service's sign-in is set up here and tried by the title sequence; its
    // stand-ins prove the ids they give with the build's sign-in key.
    engine::services::SetIdTokenKey(BuildSettings::Text(engine::services::kIdTokenKeySetting).value_or(""));
    engine::services::SignIn::Configure(true);
    // The store stand-in signs its receipts with the build's receipt key.
    engine::services::Store::SetReceiptKey(
        BuildSettings::Text(engine::services::kReceiptKeySetting).value_or(""));
    StartPush();
    engine::log::Info("App Initialized...");
}

void AppInitializer::StartPush() {
    namespace svc = engine::services;
    // The game does nothing with a notice itself: one that arrives while it runs is shown
    // by the system, and the service's changes are only logged.
    svc::Push::Start(BuildSettings::Text("services.push.app_id").value_or(""), requiresUserPrivacyConsent,
                     svc::PushHandlers{.received = [](const svc::PushNotice&) {},
                                       .opened = [](const svc::PushNotice&) {},
                                       .inAppClicked = [](std::string_view) {}});
    svc::Push::SetShowInForeground(true);
    svc::Push::AddObserver([](svc::PushChange change, bool now) {
        engine::log::Info(std::string("push: ") + svc::PushChangeName(change) + " changed to " +
                          (now ? "on" : "off"));
    });
    engine::services::Push::Register([](const engine::services::PushRegistration& registration) {
        auto& global = GlobalData::Instance();
        // A registration may carry only one of the two ids. An empty one is skipped so that it
        // does not wipe a value received earlier.
        if (!registration.userId.empty()) global._push_user_id = registration.userId;
        if (!registration.token.empty()) global._push_token = registration.token;
        global._push_subscribed = engine::services::Push::IsSubscribed();
    });
}

void AppInitializer::OnApplicationEvent(int32_t event) {
    const auto appEvent = static_cast<engine::AppEvent>(event);
    ChatClient* chat = ChatClient::Instance();
    ADManagerWrapper* ads = ADManagerWrapper::Instance();
    // The ad manager is added only in CoInitGame, so pauses and resumes before that are ignored.
    if (chat == nullptr || ads == nullptr) return;
    if (appEvent == engine::AppEvent::Pause) {
        // Showing a video can itself pause the app; the player stays in the chat room in that
        // case.
        if (!ads->IsShowing()) ChatClient::PlayerEvent_Leave();
    } else if (appEvent == engine::AppEvent::Resume) {
        if (chat->IsConnected()) chat->JoinRoom();
    }
}

// Has three cases: finished, where the caller gets 1.0 at once; running, where the caller only
// joins the list; and the first call, which starts the routine.
void AppInitializer::InitGame(OnProgress onComplete) {
    if (_isGameInitialized) {
        if (onComplete) onComplete(1.0f, "");
        return;
    }
    // A second caller while it runs waits for the real end instead of being told it is done.
    if (onComplete) _onProgress.push_back(std::move(onComplete));
    if (_isGameInitializing) return;
    // Set before the routine starts, so a call made from within its first steps joins the list
    // rather than starting a second load.
    _isGameInitializing = true;
    engine::StartRoutine(this, CoInitGame(), {.name = "AppInitializer.CoInitGame"});
}

void AppInitializer::Report(float percent, const std::string& text) {
    // A callback may add another caller; the copy keeps the walk safe.
    const auto callbacks = _onProgress;
    for (const auto& callback : callbacks) callback(percent, text);
}

engine::Routine AppInitializer::CoInitGame() {
    gameObject()->AddComponent<ADManagerWrapper>();
    // The reply is not awaited; loading goes on in the meantime.
    if (WebClient* client = WebClient::Instance()) client->GetChannelData();
    // Uses built-in texts, because the string table is not loaded yet.
    Report(0.0f, TableManager::pLanguageType() == ELanguage::Korean ? kLoadingTextKorean : kLoadingTextOther);
    co_await engine::NextFrame();

    // The table load fills the first nine tenths of the bar: its own 0.5 is reported as 0.45.
    const engine::RoutineHandle load = engine::StartRoutine(
        this, TableManager::CoLoad([this](float p, const std::string& text) { Report(p * 0.9f, text); }),
        {.name = "TableManager.CoLoad"});
    // The load ends after this routine's turn in its frame: waiting on it goes on in
    // that frame rather than the next.
    if (load.IsRunning()) co_await load;
    while (!TableManager::IsDoneLoading()) co_await engine::NextFrame();

    Report(0.9f, TableManager::GetString(kTextTablesLoaded));
    SoundManager::Instance()->Preload();
    Report(0.95f, TableManager::GetString(kTextManagersReady));
    // The managers and the game data are set up only here, after the wait above has seen the
    // tables finish loading.
    WeaponManager::Initialize();
    WeaponAbilityManager::Initialize();
    RelicManager::Initialize();
    GuildManager::Initialize();
    GameData::Instance().Init(false);
    InAppManager::FillCatalogue();
    // Created as a child of this object, so it shares its lifetime.
    engine::SceneObject::Create("HeroPartsChanger", gameObject())->AddComponent<HeroPartsChanger>();
    co_await engine::NextFrame();

    // Both flags change before the last report. A callback that calls InitGame from that report is
    // then answered at once, instead of joining a list that is cleared right after.
    _isGameInitialized = true;
    _isGameInitializing = false;
    Report(1.0f, "");
    _onProgress.clear();
}
