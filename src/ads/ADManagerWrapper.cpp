#include "ads/ADManagerWrapper.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/platform/Ads.h"
#include "engine/scene/SceneObject.h"

namespace {

struct State {
    ADManagerWrapper::Config channelConfigs;
    std::vector<std::string> listAds;
    bool bannerShown = false;
};

State& Get() {
    static engine::world::Resettable<State> state("ADManagerWrapper");
    return state.Get();
}

void InitAdsList() {
    static const char* const kNetworks[] = {"facebook", "admob", "applovin", "mint", "vantora"};
    auto& ads = Get().listAds;
    ads.clear();
    for (int n = 1; n <= 9; ++n) {
        auto value = ADManagerWrapper::GetConfigValue("aos_ad_" + std::to_string(n));
        if (!value) continue;
        for (const char* network : kNetworks)
            if (*value == network && std::find(ads.begin(), ads.end(), network) == ads.end())
                ads.push_back(network);
    }
    std::string line = "ADS ORDER =";
    for (const auto& a : ads) line += " " + a;
    engine::log::Info(line);
}

}  // namespace

void ADManagerWrapper::SetUpChannelConfig(const Config& config) {
    Get().channelConfigs = config;
    InitAdsList();
}

std::optional<std::string> ADManagerWrapper::GetConfigValue(const std::string& key) {
    const auto& configs = Get().channelConfigs;
    auto it = configs.find(key);
    if (it == configs.end()) return std::nullopt;
    return it->second;
}

const std::vector<std::string>& ADManagerWrapper::pListAds() {
    return Get().listAds;
}

void ADManagerWrapper::ShowBanner(bool isShow) {
    Get().bannerShown = isShow;
}

bool ADManagerWrapper::pIsBannerShown() {
    return Get().bannerShown;
}

void ADManagerWrapper::RequestBanner() {
    if (pListAds().empty()) return;
    _isBannerRequested = true;
}

// A stand-in until the advert feature: the networks are the platform's ad providers.
bool ADManagerWrapper::IsReady() {
    using engine::services::AdKind;
    for (const auto& network : pListAds())
        if (engine::services::Ads::IsLoaded(network, AdKind::Rewarded)) {
            _readyNetwork = network;
            return true;
        }
    for (const auto& network : pListAds()) engine::services::Ads::Load(network, AdKind::Rewarded, {});
    return false;
}

void ADManagerWrapper::Show(std::function<void(const std::string& rewardName, int32_t amount)> callback) {
    using engine::services::AdKind;
    if (_isShowing) return;
    std::string network = _readyNetwork;
    if (network.empty() || !engine::services::Ads::IsLoaded(network, AdKind::Rewarded)) {
        network.clear();
        for (const auto& n : pListAds())
            if (engine::services::Ads::IsLoaded(n, AdKind::Rewarded)) {
                network = n;
                break;
            }
    }
    _readyNetwork.clear();
    if (network.empty()) {
        if (callback) callback("", 0);
        return;
    }
    _isShowing = true;
    engine::Ref<ADManagerWrapper> self(this);
    engine::services::Ads::Show(
        network, AdKind::Rewarded,
        [self, callback = std::move(callback)](engine::services::Outcome outcome, const std::string&) {
            if (ADManagerWrapper* ads = self.Get()) ads->_isShowing = false;
            const bool watched = outcome == engine::services::Outcome::Success;
            if (callback) callback(watched ? "reward" : "", watched ? 1 : 0);
        });
}
