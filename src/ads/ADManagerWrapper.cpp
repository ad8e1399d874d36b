#include "ads/ADManagerWrapper.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/World.h"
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
