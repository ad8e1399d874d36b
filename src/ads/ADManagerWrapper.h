#pragma once
// The advert networks' manager, a component the game initialization attaches to the
// application object. Until the advert feature arrives it keeps the channel
// configuration and the order of the networks that configuration names; nothing is
// shown, and the banner state is only remembered.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"

class ADManagerWrapper : public Singleton<ADManagerWrapper> {
public:
    // A rewarded video is on screen.
    bool IsShowing() const { return _isShowing; }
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
    bool _isBannerRequested = false;
};
