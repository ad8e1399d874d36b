#pragma once
// The advert networks' manager, a component the game initialization attaches to the
// application object. Until the advert feature arrives it keeps the channel
// configuration and the order of the networks that configuration names, and its
// rewarded videos are a stand-in over the platform's ad service; the banner state is
// only remembered.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"

class ADManagerWrapper : public Singleton<ADManagerWrapper> {
public:
    // A rewarded video is on screen.
    bool IsShowing() const { return _isShowing; }
    // Stand-in: true when a configured network has a rewarded video loaded, which it
    // remembers; when none has, every network is asked to load one and it gives false.
    bool IsReady();
    // Stand-in: shows the remembered (or first loaded) network's rewarded video and calls
    // back once when it ends: ("reward", 1) when watched to the end, ("", 0) otherwise.
    // While a video is showing it does nothing and never calls back.
    void Show(std::function<void(const std::string& rewardName, int32_t amount)> callback);
    // Asks the first enabled banner network to load its banner.
    void RequestBanner();
    bool pIsBannerRequested() const { return _isBannerRequested; }
    static bool pIsBannerShown();

    using Config = std::map<std::string, std::string, std::less<>>;

    // Keeps the configuration and rebuilds the network order from "aos_ad_1" .. "aos_ad_9".
    static void SetUpChannelConfig(const Config& config);
    static std::optional<std::string> GetConfigValue(const std::string& key);
    // The networks in order ("facebook", "admob", "applovin", "mint", "vantora"), each once.
    static const std::vector<std::string>& pListAds();

    // Shows or hides the banner advert of every configured network (none yet).
    static void ShowBanner(bool isShow);

private:
    bool _isShowing = false;
    std::string _readyNetwork;
    bool _isBannerRequested = false;
};
