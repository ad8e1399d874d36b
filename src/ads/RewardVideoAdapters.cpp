/*
 * Drives five ad networks through one ad service and turns their differing events into one kind of
 * result. Each adapter loads a video, reports readiness from its own flags, the service's state or
 * both, and on Show passes the view's events to its handler. The handler updates the flags, pushes
 * a reward or an empty result ("" with 0) and in most cases starts the next load. Load and show
 * callbacks hold a Ref, so an adapter destroyed in the meantime is not touched.
 */
#include "ads/RewardVideoAdapters.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "ads/ADManagerWrapper.h"
#include "core/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace {

namespace svc = engine::services;
using svc::AdEvent;
using svc::AdKind;
using svc::Ads;
using svc::Outcome;

std::string Setting(const std::string& name) {
    return BuildSettings::Text(name).value_or("");
}

// Gives a shared empty string for an argument the event lacks; it is static so that the returned
// reference stays valid.
const std::string& Arg(const AdEvent& event, size_t i) {
    static const std::string none;
    return i < event.args.size() ? event.args[i] : none;
}

// An SDK's reward amount, cut to a whole number; what no number reads as 0.
int32_t WholeAmount(const std::string& text) {
    double amount = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), amount);
    // The whole text must be a number: "12.9" gives 12, but "5 coins" gives 0 because parsing
    // stops before the end. "inf" parses and is turned to 0 by the finite check.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(amount)) return 0;
    amount = std::trunc(amount);
    // The limits are applied before the cast, since casting a double outside the int32 range is
    // undefined. "3e9" becomes 2147483647.
    if (amount >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (amount <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(amount);
}

// Loads the network's video and tells the adapter how it went, if it still exists.
template <class T, class F>
void LoadVideo(T* adapter, F then) {
    engine::Ref<T> self(adapter);
    Ads::Load(adapter->Network(), AdKind::Rewarded,
              [self, then](Outcome outcome, const std::string& message) {
                  // Every outcome other than Success reaches the adapter as a failed load.
                  if (T* a = self.Get()) then(*a, outcome == Outcome::Success, message);
              });
}

// Shows the network's video; its events reach `onEvent` while the adapter exists.
template <class T, class F>
void ShowVideo(T* adapter, const svc::AdViewData& view, F onEvent) {
    engine::Ref<T> self(adapter);
    Ads::ShowRewarded(adapter->Network(), view, [self, onEvent](const AdEvent& event) {
        if (T* a = self.Get()) onEvent(*a, event);
    });
}

}  // namespace

// ---- AdMob -------------------------------------------------------------------
void RewardVideo_AdMob::Initialize() {
    // The flag makes a second call do nothing, so the network is initialized and first loaded
    // once.
    if (_admob_rewardBasedVideo) return;
    svc::Record("ads", "initialize", Network());
    _admob_rewardBasedVideo = true;
    RequestRewardBasedVideo();
}

void RewardVideo_AdMob::RequestRewardBasedVideo() {
    if (IsReady()) return;
    // IsReady is false while this is set, until the load reports back either way.
    _is_loading = true;
    LoadVideo(this, [](RewardVideo_AdMob& a, bool loaded, const std::string& message) {
        a._is_loading = false;
        a._loaded = loaded;
        if (!loaded) engine::log::Info("admob: the video failed to load: " + message);
    });
}

bool RewardVideo_AdMob::IsReady() {
    // The adapter's own flags are joined with the service's view, so a video the service no longer
    // holds is not offered even though _loaded is still set.
    return _loaded && !_is_loading && !_is_showing && Ads::IsLoaded(Network(), AdKind::Rewarded);
}

void RewardVideo_AdMob::Show(Callback callback, const svc::AdViewData& view) {
    if (!BeginShow(callback)) return;
    _is_showing = true;
    ShowVideo(this, view, [](RewardVideo_AdMob& a, const AdEvent& e) { a.OnEvent(e); });
}

void RewardVideo_AdMob::OnEvent(const AdEvent& event) {
    // The reward comes with the event: arguments "coins" and "2.7" push "coins" with 2. The
    // showing flag stays set, because the video is still open until "closed".
    if (event.name == "rewarded") {
        PushGift(Arg(event, 0), WholeAmount(Arg(event, 1)));
        _eventCallback = nullptr;
    } else if (event.name == "closed") {
        // Cleared before the request below, which returns early while IsReady is true.
        _loaded = false;
        _is_showing = false;
        PushGift("", 0);
        RequestRewardBasedVideo();
    } else {
        engine::log::Info("admob: " + event.name);
    }
}

void RewardVideo_AdMob::RequestBanner() {
    // One banner load at a time; the flag is released when the load ends, so a failed one can be
    // requested again.
    if (ADManagerWrapper::IsTestDevice() || _isRequestedBanner) return;
    ++_bannerViews;
    _isRequestedBanner = true;
    engine::Ref<RewardVideo_AdMob> self(this);
    Ads::Load(Network(), AdKind::Banner, [self](Outcome outcome, const std::string&) {
        RewardVideo_AdMob* a = self.Get();
        if (!a) return;
        a->_isRequestedBanner = false;
        a->_is_loaded_banner = outcome == Outcome::Success;
        // The banner appears by itself as soon as it has loaded, with no further call from the
        // manager.
        if (a->_is_loaded_banner) a->ShowBanner(true);
    });
}

void RewardVideo_AdMob::ShowBanner(bool isShow) {
    // Until a banner has been requested there is nothing to show or hide.
    if (_bannerViews == 0) return;
    if (isShow)
        Ads::Show(Network(), AdKind::Banner, {});
    else
        Ads::HideBanner(Network());
}

// ---- AppLovin ----------------------------------------------------------------
void RewardVideo_Applovin::Initialize() {
    svc::Record("ads", "initialize", Network());
    LoadForZone();
}

void RewardVideo_Applovin::LoadForZone() {
    LoadVideo(this, [](RewardVideo_Applovin& a, bool loaded, const std::string&) {
        // The load outcome is passed on as an event name, so the handler below is the one place
        // where loading changes the flags.
        a.onAppLovinEventReceived(loaded ? "LOADEDREWARDED" : "LOADREWARDEDFAILED");
    });
}

void RewardVideo_Applovin::RequestRewardBasedVideo() {
    if (IsReady()) return;
    _is_loading = true;
    LoadForZone();
}

void RewardVideo_Applovin::RequestAdForce() {
    // A video the service already holds is not requested again, even when the flags say the
    // adapter is not ready.
    if (!IsReady() && !Ads::IsLoaded(Network(), AdKind::Rewarded)) RequestRewardBasedVideo();
}

void RewardVideo_Applovin::Show(Callback callback, const svc::AdViewData& view) {
    if (!BeginShow(callback)) return;
    if (!Ads::IsLoaded(Network(), AdKind::Rewarded)) return;
    _is_showing = true;
    ShowVideo(this, view,
              [](RewardVideo_Applovin& a, const AdEvent& e) { a.onAppLovinEventReceived(e.name); });
}

void RewardVideo_Applovin::onAppLovinEventReceived(const std::string& ev) {
    engine::log::Info("applovin: " + ev);
    // Names are matched by substring, so an event may carry extra text around the word. Neither of
    // the two load words contains the other.
    const auto has = [&](const char* word) { return ev.find(word) != std::string::npos; };
    if (has("LOADEDREWARDED")) {
        _is_loading = false;
        _loaded = true;
    } else if (has("LOADREWARDEDFAILED")) {
        _is_loading = false;
        _loaded = false;
    } else if (has("HIDDENREWARDED")) {
        // The reward is paid when the video is hidden, not when it is approved. Approval followed
        // by hiding pushes 10; hiding alone pushes the empty result. Resetting the flag keeps one
        // approval from paying for the next video.
        if (_push_gift) {
            _push_gift = false;
            PushGift(REWARD_TEXT, 10);
        } else {
            PushGift("", 0);
        }
        _eventCallback = nullptr;
        // Hidden without an approval would otherwise leave the adapter showing for good.
        _is_showing = false;
        LoadForZone();
    } else if (has("REWARDAPPROVEDINFO")) {
        // An approval counts only while a video is showing; one that arrives after hiding is not
        // remembered.
        if (_is_showing) _push_gift = true;
        _is_loading = false;
        _is_showing = false;
    }
}

// ---- Facebook Audience Network ------------------------------------------------
void RewardVideo_FacebookAudience::Awake() {
    // The stand-in SDK initializes at once when asked.
    svc::Record("ads", "initialize", Network());
    init = true;
}

void RewardVideo_FacebookAudience::OnDestroy() {
    // With the video object gone, IsReady is false and RequestAdForce no longer loads.
    _facebook_rewardAd = false;
}

void RewardVideo_FacebookAudience::Initialize() {
    if (IsReady()) return;
    _facebook_rewardAd = true;  // a new video object for the placement
    _is_loading = true;
    Load();
}

void RewardVideo_FacebookAudience::Load() {
    LoadVideo(this, [](RewardVideo_FacebookAudience& a, bool loaded, const std::string&) {
        if (loaded) {
            // The service is asked once, here; IsReady afterwards relies on the stored flag alone.
            a._loaded = Ads::IsLoaded(a.Network(), AdKind::Rewarded);
            a._is_loading = false;
            // A fresh video has not been closed yet; "activity_destroyed" depends on this flag.
            a._didClose = false;
        } else {
            // Kept as the network's rule: one no-fill ends this network for the run.
            a._is_no_fill = true;
            a._is_loading = false;
            a._loaded = false;
        }
    });
}

void RewardVideo_FacebookAudience::RequestAdForce() {
    if (_is_no_fill) return;
    // Loads only once Initialize has created the video object.
    if (_facebook_rewardAd) Load();
}

bool RewardVideo_FacebookAudience::IsReady() {
    return _facebook_rewardAd && _loaded && !_is_loading && !_is_showing;
}

void RewardVideo_FacebookAudience::Show(Callback callback, const svc::AdViewData& view) {
    if (!BeginShow(callback)) return;
    if (!_facebook_rewardAd) return;
    _is_showing = true;
    ShowVideo(this, view, [](RewardVideo_FacebookAudience& a, const AdEvent& e) { a.OnEvent(e); });
}

// Returns the adapter to idle. The handlers call it before Initialize, which would return at once
// if the adapter still looked ready.
void RewardVideo_FacebookAudience::ClearFlags() {
    _is_loading = false;
    _loaded = false;
    _is_showing = false;
}

void RewardVideo_FacebookAudience::OnEvent(const AdEvent& event) {
    const std::string& e = event.name;
    if (e == "complete") {
        // With the flags cleared first, the check two lines on normally passes and the next video
        // starts loading.
        ClearFlags();
        PushGift(REWARD_TEXT, 10);
        if (!IsReady() && !_is_loading) Initialize();
        _eventCallback = nullptr;
    } else if (e == "did_close") {
        // Marks the view as finished, so an "activity_destroyed" that follows does not push a
        // second result.
        _didClose = true;
        ClearFlags();
        PushGift("", 0);
        _eventCallback = nullptr;
        if (!IsReady() && !_is_loading) Initialize();
    } else if (e == "did_succeed") {
        ClearFlags();
        PushGift("", 0);
        _eventCallback = nullptr;
    } else if (e == "did_fail") {
        ClearFlags();
    } else if (e == "activity_destroyed") {
        // Covers a video whose screen went away without a close event: the view still ends, with
        // the empty result. After "did_close", or when nothing is showing, the event changes
        // nothing.
        if (!_didClose && _is_showing) {
            PushGift("", 0);
            _didClose = true;
            ClearFlags();
        }
    } else {
        engine::log::Info("facebook: " + e);
    }
}

// ---- Mintegral -------------------------------------------------------------------
void RewardVideo_Mintergral::Initialize() {
    svc::Record("ads", "initialize", Network());
    // Replaces the whole table, including a lone banner entry that RequestBanner may have made
    // earlier.
    _adUnitDict = {{"RewardVideo", {Setting("ads.mint.rewarded_unit")}},
                   {"Banner", {Setting("ads.mint.banner_unit")}}};
    LoadPlugins();
}

void RewardVideo_Mintergral::LoadPlugins() {
    LoadVideo(this, [](RewardVideo_Mintergral& a, bool loaded, const std::string&) {
        if (!a._subscribed) return;
        a._is_loading = false;
        // The unit id doubles as the loaded flag: empty means no video. If the rewarded unit
        // setting is absent, the id stays empty after a good load and IsReady stays false. front()
        // relies on the entry Initialize puts in the table.
        a._reward_ad_id = loaded ? a._adUnitDict["RewardVideo"].front() : std::string();
    });
}

void RewardVideo_Mintergral::RequestAdForce() {
    // Keeps repeated calls from the manager from stacking loads while one is running.
    if (IsReady() || _is_loading) return;
    _is_loading = true;
    LoadPlugins();
}

bool RewardVideo_Mintergral::IsReady() {
    if (_reward_ad_id.empty()) return false;
    const bool ready = Ads::IsLoaded(Network(), AdKind::Rewarded);
    engine::log::Info(std::string("mint: ready to play ") + (ready ? "true" : "false"));
    return ready;
}

void RewardVideo_Mintergral::Show(Callback callback, const svc::AdViewData& view) {
    if (!BeginShow(callback)) return;
    if (_reward_ad_id.empty()) return;
    _is_showing = true;
    ShowVideo(this, view, [](RewardVideo_Mintergral& a, const AdEvent& e) {
        if (a._subscribed) a.OnEvent(e);
    });
}

// Ends a view, whichever event closed it, and asks for the next video.
void RewardVideo_Mintergral::Finish(bool watched) {
    _is_showing = false;
    if (!watched || _reward_ad_id.empty()) {
        PushGift("", 0);
    } else {
        // Using up the id makes a later "closed" with "converted" for the same view take the empty
        // branch, until another load sets the id again. It also makes IsReady false, so the
        // request at the end can load.
        _reward_ad_id.clear();
        PushGift(REWARD_TEXT, 10);
    }
    _eventCallback = nullptr;
    RequestAdForce();
}

void RewardVideo_Mintergral::OnEvent(const AdEvent& event) {
    const std::string& e = event.name;
    if (e == "play_completed") {
        Finish(true);
    } else if (e == "closed") {
        // Only the argument "converted" counts as watched; a missing or different one gives the
        // empty result.
        Finish(Arg(event, 0) == "converted");
    } else if (e == "shown_failed") {
        // Left showing, the manager would refuse every later show.
        engine::log::Info("mint: the video failed to show");
        _is_showing = false;
        PushGift("", 0);
        _eventCallback = nullptr;
    } else {
        engine::log::Info("mint: " + e);
    }
}

void RewardVideo_Mintergral::RequestBanner() {
    if (_isRequestedBanner) return;
    _isRequestedBanner = true;
    // A banner can be requested before Initialize has filled the table, so its entry is made here.
    if (_adUnitDict.empty()) _adUnitDict["Banner"] = {Setting("ads.mint.banner_unit")};
    _banner_ad_unit_id = _adUnitDict["Banner"].front();
    engine::Ref<RewardVideo_Mintergral> self(this);
    Ads::Load(Network(), AdKind::Banner, [self](Outcome outcome, const std::string&) {
        RewardVideo_Mintergral* a = self.Get();
        if (!a) return;
        a->_isRequestedBanner = false;
        a->_is_loaded_banner = outcome == Outcome::Success;
    });
    ShowBanner(true);
}

void RewardVideo_Mintergral::ShowBanner(bool isShow) {
    if (isShow)
        Ads::Show(Network(), AdKind::Banner, {});
    else
        Ads::HideBanner(Network());
}

// ---- the engine vendor's network ---------------------------------------------------
void RewardVideo_VantoraAds::Initialize() {
    if (_sdkInitialized) return;
    svc::Record("ads", "initialize", Network());
    _sdkInitialized = true;
    // Must be set before the load, because "ready" is accepted only when it carries this same id.
    _placement_id = Setting("ads.vantora.placement_id");
    SdkLoad();
}

// Both outcomes are turned into events for OnEvent; "error" is only logged there and leaves the
// flags alone.
void RewardVideo_VantoraAds::SdkLoad() {
    LoadVideo(this, [](RewardVideo_VantoraAds& a, bool loaded, const std::string& message) {
        if (loaded)
            a.OnEvent({"ready", {a._placement_id}});
        else
            a.OnEvent({"error", {message}});
    });
}

bool RewardVideo_VantoraAds::IsReady() {
    // OnEvent sets _loaded and does not clear it, so after the first load it is the service that
    // tells whether a video is there now and not already playing.
    return _loaded && _sdkInitialized && Ads::IsLoaded(Network(), AdKind::Rewarded) &&
           !Ads::IsShowing(Network(), AdKind::Rewarded);
}

void RewardVideo_VantoraAds::Show(Callback callback, const svc::AdViewData& view) {
    if (!BeginShow(callback)) return;
    _is_showing = true;
    ShowVideo(this, view, [](RewardVideo_VantoraAds& a, const AdEvent& e) { a.OnEvent(e); });
}

void RewardVideo_VantoraAds::OnEvent(const AdEvent& event) {
    const std::string& e = event.name;
    if (e == "ready") {
        if (Arg(event, 0) == _placement_id) _loaded = true;
    } else if (e == "finish") {
        // The video is over whether or not it earned a reward, so the showing flag drops before
        // the argument is looked at.
        _is_showing = false;
        // "finished" pushes the reward of 10; any other ending, or none given, pushes the empty
        // result. Both go on to load the next video.
        if (Arg(event, 0) == "finished") {
            PushGift(REWARD_TEXT, 10);
            _eventCallback = nullptr;
        } else {
            PushGift("", 0);
        }
        SdkLoad();
    } else {
        engine::log::Info("vantora: " + e);
    }
}
