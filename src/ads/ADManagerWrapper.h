#pragma once
// The advert networks' manager. Until the advert feature arrives it keeps the
// channel configuration and the order of the networks that configuration names;
// nothing is shown.
#include <map>
#include <optional>
#include <string>
#include <vector>

class ADManagerWrapper {
public:
    using Config = std::map<std::string, std::string, std::less<>>;

    // Keeps the configuration and rebuilds the network order from "aos_ad_1" .. "aos_ad_9".
    static void SetUpChannelConfig(const Config& config);
    static std::optional<std::string> GetConfigValue(const std::string& key);
    // The networks in order ("facebook", "admob", "applovin", "mint", "vantora"), each once.
    static const std::vector<std::string>& pListAds();

    // Shows or hides the banner advert of every configured network (none yet).
    static void ShowBanner(bool isShow);
};
