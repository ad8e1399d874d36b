/*
 * Chooses among five ad network adapters and passes the result of a video back to the caller. The
 * channel configuration, the network order and the test ids sit in one shared state that the
 * static methods reach without a manager; the adapters, their on/off switches and the current
 * selection belong to the component. SetUpChannelConfig has to run before an adapter can be
 * picked, because every search walks the order it builds. IsReady stores a selection, Show starts
 * that adapter or searches again, and the callback wrapped in ShowOn drops the selection once a
 * result arrives.
 */
#include "ads/ADManagerWrapper.h"

#include <algorithm>

#include "ads/RewardVideoAdapters.h"
#include "core/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/platform/Ads.h"
#include "engine/platform/Device.h"
#include "engine/scene/SceneObject.h"
#include "net/WebClient.h"
#include "state/GameData.h"

namespace {

struct State {
    ADManagerWrapper::Config channelConfigs;
    // Holds words from kNetworks in the order to try them; empty until InitAdsList has run.
    std::vector<std::string> listAds;
    std::vector<std::string> testDevices;
};

State& Get() {
    static engine::world::Resettable<State> state("ADManagerWrapper");
    return state.Get();
}

// Each network's word in the channel configuration and its switch key.
struct Network {
    const char* word;
    // Differs from the word for some networks: "applovin" in the order is switched by "lovin",
    // "facebook" by "fbad".
    const char* switchKey;
};
constexpr Network kNetworks[] = {{"facebook", "fbad"},
                                 {"admob", "admob"},
                                 {"applovin", "lovin"},
                                 {"mint", "mint"},
                                 {"vantora", "vantoraads"}};

void InitAdsList() {
    auto& ads = Get().listAds;
    ads.clear();
    // A missing number is skipped and does not end the list. With 1 = "admob", 3 = "mint" and 4 =
    // "admob" the order becomes admob, mint: the gap at 2 is passed over and the repeat dropped.
    // Words not in kNetworks are ignored.
    for (int n = 1; n <= 9; ++n) {
        auto value = ADManagerWrapper::GetConfigValue("aos_ad_" + std::to_string(n));
        if (!value) continue;
        for (const Network& network : kNetworks)
            if (*value == network.word && std::find(ads.begin(), ads.end(), network.word) == ads.end())
                ads.push_back(network.word);
    }
    std::string line = "ADS ORDER =";
    for (const auto& a : ads) line += " " + a;
    engine::log::Info(line);
}

std::vector<std::string> SplitIds(const std::string& text) {
    std::vector<std::string> ids;
    size_t start = 0;
    // The bound includes text.size() so that the last piece, which has no comma after it, is
    // handled too. Empty pieces are dropped: "a,,b," gives "a" and "b". Spaces are kept as part of
    // an id.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) ids.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return ids;
}

bool IsBannerNetwork(const RewardVideoWrapper* ad) {
    return dynamic_cast<const RewardVideo_AdMob*>(ad) || dynamic_cast<const RewardVideo_Mintergral*>(ad);
}

}  // namespace

void ADManagerWrapper::Awake() {
    Singleton<ADManagerWrapper>::Awake();
    // All networks start switched on; SetSwitch can change one later.
    _configs = {
        {"lovin", "true"}, {"mint", "true"}, {"admob", "true"}, {"fbad", "true"}, {"vantoraads", "true"}};
    // The stand-in networks sign their completion reports with the build's key.
    engine::services::Ads::SetVerificationKey(
        BuildSettings::Text(engine::services::kAdKeySetting).value_or(""));
    // A list given through SetTestDevices before this point wins over the setting.
    if (Get().testDevices.empty())
        SetTestDevices(SplitIds(BuildSettings::Text("ads.test_devices").value_or("")));
    _ad_lovin = gameObject()->AddComponent<RewardVideo_Applovin>();
    _ad_fb = gameObject()->AddComponent<RewardVideo_FacebookAudience>();
    _ad_admob = gameObject()->AddComponent<RewardVideo_AdMob>();
    _ad_mint = gameObject()->AddComponent<RewardVideo_Mintergral>();
    _ad_vantora = gameObject()->AddComponent<RewardVideo_VantoraAds>();
}

void ADManagerWrapper::SetUpChannelConfig(const Config& config) {
    // The configuration is stored first because InitAdsList reads it back through GetConfigValue.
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

void ADManagerWrapper::SetTestDevices(std::vector<std::string> deviceIds) {
    Get().testDevices = std::move(deviceIds);
}

bool ADManagerWrapper::IsTestDevice() {
    if (!kHonoursTestDevices) return false;
    const auto& ids = Get().testDevices;
    return std::find(ids.begin(), ids.end(), engine::Device::UniqueId()) != ids.end();
}

RewardVideoWrapper* ADManagerWrapper::Adapter(const std::string& network) const {
    // A reference may be empty, before Awake or once its adapter is gone, so each is checked
    // before its network is compared.
    for (const auto* ref : {&_ad_lovin, &_ad_fb, &_ad_admob, &_ad_mint, &_ad_vantora})
        if (RewardVideoWrapper* ad = ref->Get(); ad && network == ad->Network()) return ad;
    return nullptr;
}

std::vector<RewardVideoWrapper*> ADManagerWrapper::ListAds() const {
    std::vector<RewardVideoWrapper*> list;
    for (const auto& network : pListAds())
        if (RewardVideoWrapper* ad = Adapter(network)) list.push_back(ad);
    return list;
}

// Only the exact text "true" counts as on; a missing switch or an unknown network counts as off.
bool ADManagerWrapper::IsEnabled(const RewardVideoWrapper* ad) const {
    for (const Network& network : kNetworks)
        if (ad->Network() == std::string_view(network.word)) {
            auto it = _configs.find(network.switchKey);
            return it != _configs.end() && it->second == "true";
        }
    return false;
}

bool ADManagerWrapper::IsReady() {
    const auto list = ListAds();
    for (RewardVideoWrapper* ad : list)
        if (IsEnabled(ad) && ad->IsReady()) {
            _selected_ad = ad;
            return true;
        }
    // The request goes to switched-off adapters in the order as well. An earlier selection is left
    // as it was.
    for (RewardVideoWrapper* ad : list) ad->RequestAdForce();
    return false;
}

bool ADManagerWrapper::IsShowing() const {
    const RewardVideoWrapper* ad = _selected_ad.Get();
    return ad != nullptr && ad->IsShowing();
}

// clearFirst decides what the caller's callback sees: with true the selection is already empty
// when it runs, with false pSelectedAd still gives the adapter that was shown and is emptied
// afterwards.
void ADManagerWrapper::ShowOn(RewardVideoWrapper* ad, Callback callback, const std::string& customData,
                              bool clearFirst) {
    _selected_ad = ad;
    // The result can arrive after the manager is gone, so the closure holds a Ref and not the bare
    // pointer.
    engine::Ref<ADManagerWrapper> self(this);
    auto forward = [self, clearFirst, callback = std::move(callback)](const std::string& name,
                                                                      int32_t amount) {
        ADManagerWrapper* ads = self.Get();
        if (clearFirst && ads) ads->_selected_ad = nullptr;
        if (callback) callback(name, amount);
        // Looked up again because the callback may have destroyed the manager.
        if (!clearFirst && (ads = self.Get())) ads->_selected_ad = nullptr;
    };
    engine::services::AdViewData view;
    view.customData = customData;
    if (WebClient* client = WebClient::Instance()) engine::services::Ads::SetGameServer(client->pApiUrl());
    // Without a positive player id the view carries no account.
    if (GameData::Instance().GetPlayerID() > 0)
        view.accountId = std::to_string(GameData::Instance().GetPlayerID());
    ad->Show(std::move(forward), view);
}

void ADManagerWrapper::Show(Callback callback, const std::string& customData) {
    // Debug builds on a listed device get the result at once, inside this call and with no video.
    if (IsTestDevice()) {
        if (callback) callback("Test", 1);
        return;
    }
    if (IsShowing()) return;
    // An earlier IsReady may have left a selection that is no longer ready; it is dropped and the
    // order searched afresh.
    if (RewardVideoWrapper* selected = _selected_ad.Get()) {
        if (selected->IsReady()) {
            ShowOn(selected, std::move(callback), customData, true);
            return;
        }
        _selected_ad = nullptr;
    }
    for (RewardVideoWrapper* ad : ListAds())
        if (IsEnabled(ad) && ad->IsReady()) {
            ShowOn(ad, std::move(callback), customData, false);
            return;
        }
}

// Requesting needs any enabled banner network, so loadedOnly is false there; showing or hiding
// needs one whose banner has loaded. The two calls can therefore land on different adapters.
RewardVideoWrapper* ADManagerWrapper::BannerAdapter(const ADManagerWrapper& ads, bool loadedOnly) {
    for (RewardVideoWrapper* ad : ads.ListAds())
        if (ads.IsEnabled(ad) && IsBannerNetwork(ad) && (!loadedOnly || ad->IsLoadedBanner())) return ad;
    return nullptr;
}

void ADManagerWrapper::RequestBanner() {
    if (RewardVideoWrapper* ad = BannerAdapter(*this, false)) ad->RequestBanner();
}

void ADManagerWrapper::ShowBanner(bool isShow) {
    ADManagerWrapper* ads = Instance();
    if (!ads) return;
    if (RewardVideoWrapper* ad = BannerAdapter(*ads, true)) ad->ShowBanner(isShow);
}

bool ADManagerWrapper::pIsBannerShown() {
    // Asks the ad service directly, so the answer depends on neither the order nor the switches.
    return engine::services::Ads::IsBannerVisible("admob") || engine::services::Ads::IsBannerVisible("mint");
}
