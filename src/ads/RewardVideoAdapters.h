/*
 * Puts five networks behind one interface, so a caller can ask for, test and show a video without
 * knowing which SDK answers. The base's Start runs each adapter's Initialize and then the delivery
 * loop, and a result travels back through the callback stored for the current show. Loading and
 * showing flags that all networks need live in the base, while each class keeps its own beside
 * them. Two of the adapters also override the banner calls; the others inherit the base's empty
 * ones.
 */
#pragma once
// The five ad networks' adapters. Each speaks to its network's SDK (the platform's ad
// provider under the network's word) and turns that network's own events into one
// result through PushGift. Every service id is a build setting ("ads.<network>.*").
#include <map>
#include <string>
#include <vector>

#include "ads/RewardVideoWrapper.h"

class RewardVideo_AdMob : public RewardVideoWrapper {
public:
    void Initialize() override;
    void RequestAdForce() override { RequestRewardBasedVideo(); }
    bool IsReady() override;
    // The callback comes by value, so an implementation can hand its own copy to BeginShow, which
    // moves it out and leaves the parameter unfit for further use.
    void Show(Callback callback, const engine::services::AdViewData& view) override;
    void RequestBanner() override;
    void ShowBanner(bool isShow) override;
    const char* Network() const override { return "admob"; }
    // How many banner views RequestBanner created.
    int32_t pBannerViews() const { return _bannerViews; }

private:
    void RequestRewardBasedVideo();
    void OnEvent(const engine::services::AdEvent& event);

    bool _isRequestedBanner = false;
    bool _admob_rewardBasedVideo = false;
    int32_t _bannerViews = 0;
};

class RewardVideo_Applovin : public RewardVideoWrapper {
public:
    void Initialize() override;
    void RequestAdForce() override;
    // Answers from the base's flags alone. BeginShow clears _loaded, so after a show has begun
    // this stays false until a new load sets the flag again.
    bool IsReady() override { return _loaded && !_is_showing; }
    void Show(Callback callback, const engine::services::AdViewData& view) override;
    const char* Network() const override { return "applovin"; }
    // The SDK's event strings.
    void onAppLovinEventReceived(const std::string& ev);

private:
    void RequestRewardBasedVideo();
    void LoadForZone();

    bool _push_gift = false;
};

class RewardVideo_FacebookAudience : public RewardVideoWrapper {
public:
    void Initialize() override;
    void RequestAdForce() override;
    bool IsReady() override;
    void Show(Callback callback, const engine::services::AdViewData& view) override;
    const char* Network() const override { return "facebook"; }
    bool pIsNoFill() const { return _is_no_fill; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Load();
    void OnEvent(const engine::services::AdEvent& event);
    void ClearFlags();

    // The base's Reset and BeginShow do not touch these four flags, so this class has to put them
    // back itself.
    bool _facebook_rewardAd = false;
    bool _didClose = false;
    bool init = false;
    bool _is_no_fill = false;
};

class RewardVideo_Mintergral : public RewardVideoWrapper {
public:
    void Initialize() override;
    void RequestAdForce() override;
    bool IsReady() override;
    void Show(Callback callback, const engine::services::AdViewData& view) override;
    void RequestBanner() override;
    void ShowBanner(bool isShow) override;
    const char* Network() const override { return "mint"; }

protected:
    // Follows the component's enabled state: false until the first OnEnable and again after each
    // OnDisable.
    void OnEnable() override { _subscribed = true; }
    void OnDisable() override { _subscribed = false; }

private:
    void LoadPlugins();
    void OnEvent(const engine::services::AdEvent& event);
    void Finish(bool watched);

    std::map<std::string, std::vector<std::string>> _adUnitDict;
    bool _isRequestedBanner = false;
    std::string _reward_ad_id;
    std::string _banner_ad_unit_id;
    bool _subscribed = false;
};

class RewardVideo_VantoraAds : public RewardVideoWrapper {
public:
    void Initialize() override;
    // Asks for no load of its own, because the SDK does that by itself; the answer of IsReady is
    // dropped on purpose.
    void RequestAdForce() override { (void)IsReady(); }
    bool IsReady() override;
    void Show(Callback callback, const engine::services::AdViewData& view) override;
    const char* Network() const override { return "vantora"; }

private:
    // The SDK loads by itself: at set-up and after every finished show.
    void SdkLoad();
    void OnEvent(const engine::services::AdEvent& event);

    std::string _placement_id;
    bool _sdkInitialized = false;
};
