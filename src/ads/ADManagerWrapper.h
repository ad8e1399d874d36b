#pragma once
// The one entry point for rewarded videos and banners, a component the game
// initialization attaches to the application object. It owns one adapter per ad network,
// orders them as the channel configuration's "aos_ad_1".."aos_ad_9" name them, shows the
// first ready one and hands its result back through that adapter's delivery loop.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ads/RewardVideoWrapper.h"
#include "core/Singleton.h"
#include "engine/scene/Ref.h"

class ADManagerWrapper : public Singleton<ADManagerWrapper> {
public:
    using Callback = RewardVideoWrapper::Callback;
    using Config = std::map<std::string, std::string, std::less<>>;

    // True with an adapter selected when an enabled adapter is ready; otherwise every
    // adapter in the order is asked to load and it gives false.
    bool IsReady();
    // Shows the selected (or first ready) adapter's video and calls back once with its
    // result. `customData` goes with the view to the game server's verification: the ad
    // type of the flow, or "speed_up". While a video is showing, or with none ready,
    // nothing happens and there is no callback.
    void Show(Callback callback, const std::string& customData = {});
    bool IsShowing() const;
    // The first enabled AdMob or Mintegral adapter in the order loads its banner.
    void RequestBanner();
    static bool pIsBannerShown();

    // Keeps the configuration and rebuilds the network order from "aos_ad_1" .. "aos_ad_9".
    static void SetUpChannelConfig(const Config& config);
    static std::optional<std::string> GetConfigValue(const std::string& key);
    // The networks in order ("facebook", "admob", "applovin", "mint", "vantora"), each once.
    static const std::vector<std::string>& pListAds();
    // Shows or hides the banner of the first enabled AdMob or Mintegral adapter in the
    // order whose banner is loaded; nothing without a manager.
    static void ShowBanner(bool isShow);

    // The device-id list that skips videos is honoured only in debug builds: a player
    // could copy an id into it. Its ids come from the "ads.test_devices" setting.
#ifdef NDEBUG
    static constexpr bool kHonoursTestDevices = false;
#else
    static constexpr bool kHonoursTestDevices = true;
#endif
    static void SetTestDevices(std::vector<std::string> deviceIds);
    static bool IsTestDevice();

    RewardVideoWrapper* Adapter(const std::string& network) const;
    RewardVideoWrapper* pSelectedAd() const {
        return _selected_ad.Get();
    }
    const std::map<std::string, std::string>& pConfigs() const {
        return _configs;
    }
    void SetSwitch(const std::string& key, std::string value) {
        _configs[key] = std::move(value);
    }

protected:
    void Awake() override;

private:
    std::vector<RewardVideoWrapper*> ListAds() const;
    bool IsEnabled(const RewardVideoWrapper* ad) const;
    void ShowOn(RewardVideoWrapper* ad, Callback callback, const std::string& customData, bool clearFirst);
    static RewardVideoWrapper* BannerAdapter(const ADManagerWrapper& ads, bool loadedOnly);

    std::map<std::string, std::string> _configs;
    engine::Ref<RewardVideoWrapper> _selected_ad;
    engine::Ref<RewardVideoWrapper> _ad_lovin, _ad_fb, _ad_admob, _ad_mint, _ad_vantora;
};
