// The ad manager over the stand-in networks, frame by frame on the test clock: the order
// the channel keys give, which adapter is picked and shown, each network's events turned
// into one result, the one-a-second delivery and the banners.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/ADManagerWrapper.h"
#include "ads/RewardVideoAdapters.h"
#include "engine/frame/TestDriver.h"
#include "engine/frame/Time.h"
#include "engine/platform/Ads.h"
#include "engine/platform/Device.h"
#include "engine/platform/Services.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"

namespace {

namespace svc = engine::services;
using svc::AdKind;
using svc::Outcome;

struct Result {
    std::string name;
    int32_t amount = 0;
    double at = 0;
    // Leaves out `at`, so expected results can be written without knowing the delivery time.
    bool operator==(const Result& o) const { return name == o.name && amount == o.amount; }
};

class AdManager : public testing_support::CleanWorld {
protected:
    // Sets the order before the first frame, because that frame does the first loads. For the same
    // reason a test has to set the outcomes of those loads before calling Make.
    ADManagerWrapper* Make(ADManagerWrapper::Config order) {
        auto* ads = engine::SceneObject::Create("Application")->AddComponent<ADManagerWrapper>();
        ADManagerWrapper::SetUpChannelConfig(order);
        driver.RunFrame();  // the adapters' start-up: set-up and the first loads
        return ads;
    }
    ADManagerWrapper::Callback Keep() {
        return [this](const std::string& name, int32_t amount) {
            results.push_back({name, amount, engine::Time::realtimeSinceStartup()});
        };
    }
    size_t Shows(const std::string& network) {
        size_t n = 0;
        for (const auto& c : svc::Calls())
            if (c.service == "ads" && c.operation == "show.rewarded" && c.subject == network) ++n;
        return n;
    }
    // Only these networks have a video to load.
    static void OnlyLoading(std::initializer_list<const char*> networks) {
        // Fails loading for every network, then gives the named ones a default outcome under their
        // own key, which takes precedence over the general one.
        svc::Configure("ads.load.rewarded", {Outcome::Failure, 0, "no fill"});
        for (const char* n : networks) svc::Configure(std::string("ads.load.rewarded.") + n, {});
    }

    engine::frame::TestDriver driver;
    std::vector<Result> results;
};

TEST_F(AdManager, TheChannelKeysOrderTheNetworks) {
    // What the cases pin down: a network named twice keeps its first place, and the order follows
    // the key's number, so 3, 4, 9 whatever order they were given in. Keys 0, 10 and 1x are
    // ignored. Values must match exactly, which drops AdMob with capitals, none, and mint with a
    // leading space.
    const struct {
        ADManagerWrapper::Config config;
        std::vector<std::string> order;
    } cases[] = {
        {{{"aos_ad_1", "mint"}, {"aos_ad_2", "admob"}, {"aos_ad_5", "mint"}}, {"mint", "admob"}},
        {{{"aos_ad_9", "vantora"}, {"aos_ad_3", "facebook"}, {"aos_ad_4", "applovin"}},
         {"facebook", "applovin", "vantora"}},
        {{{"aos_ad_0", "admob"}, {"aos_ad_10", "mint"}, {"aos_ad_1x", "facebook"}}, {}},
        {{{"aos_ad_1", "AdMob"}, {"aos_ad_2", "none"}, {"aos_ad_3", " mint"}}, {}},
        {{}, {}},
    };
    ADManagerWrapper* ads = Make({});
    for (const auto& c : cases) {
        // Each call replaces the order before it. The last case leaves it empty, which the checks
        // after the loop depend on.
        ADManagerWrapper::SetUpChannelConfig(c.config);
        EXPECT_EQ(ADManagerWrapper::pListAds(), c.order);
    }
    // An empty order asks nobody to load and shows nothing.
    svc::ClearCalls();
    EXPECT_FALSE(ads->IsReady());
    ads->Show(Keep());
    EXPECT_TRUE(svc::CallsOf("ads").empty());
}

TEST_F(AdManager, ReadinessPicksTheFirstReadyEnabledAdapterAndShowKeepsThePick) {
    OnlyLoading({"admob"});
    ADManagerWrapper* ads = Make({{"aos_ad_1", "mint"}, {"aos_ad_2", "admob"}});
    // IsReady is more than a query: it also sets the selected adapter that Show uses. Mint comes
    // first but has no video, so AdMob is picked.
    ASSERT_TRUE(ads->IsReady());
    EXPECT_EQ(ads->pSelectedAd(), ads->Adapter("admob"));

    // Mintegral gets a video meanwhile: the picked AdMob is still the one shown.
    svc::Configure("ads.load.rewarded.mint", {});
    ads->Adapter("mint")->RequestAdForce();
    ASSERT_TRUE(ads->Adapter("mint")->IsReady());
    ads->Show(Keep());
    EXPECT_EQ(Shows("admob"), 1u);
    EXPECT_EQ(Shows("mint"), 0u);
    EXPECT_TRUE(ads->IsShowing());

    // A second show while one is on screen does nothing and never calls back.
    ads->Show(Keep());
    EXPECT_EQ(Shows("admob") + Shows("mint"), 1u);
    driver.RunFor(3.0, 0.05f);
    // Both calls would record into the same list, so a single entry shows that the second callback
    // never ran.
    EXPECT_EQ(results, (std::vector<Result>{{"reward", 10}}));
    EXPECT_EQ(ads->pSelectedAd(), nullptr) << "cleared with the forwarded result";

    // With Mintegral switched off AdMob is picked; its video then goes elsewhere, so the
    // show walks the order again and takes Mintegral, switched on once more.
    ads->SetSwitch("mint", "false");
    ASSERT_TRUE(ads->IsReady());
    EXPECT_EQ(ads->pSelectedAd(), ads->Adapter("admob"));
    // AdMob must not be able to reload, or it would be ready again and the old pick would still
    // stand.
    svc::Configure("ads.load.rewarded.admob", {Outcome::Failure, 0, {}});
    // Goes to the platform service directly, so the manager still has AdMob picked although its
    // video is spent.
    svc::Ads::ShowRewarded("admob", {}, {});
    ads->SetSwitch("mint", "true");
    ads->Show(Keep());
    EXPECT_EQ(Shows("mint"), 1u);
    driver.RunFor(3.0, 0.05f);
    EXPECT_EQ(results.size(), 2u);

    // None ready but a switched-off one: every adapter not loaded is asked to load.
    ads->SetSwitch("mint", "false");
    // Mint has loaded again after its show, so only the switch can keep it from being picked.
    ASSERT_TRUE(ads->Adapter("mint")->IsReady());
    svc::ClearCalls();
    EXPECT_FALSE(ads->IsReady());
    size_t loads = 0;
    for (const auto& c : svc::CallsOf("ads")) loads += c.operation == "load.rewarded";
    EXPECT_EQ(loads, 1u) << "AdMob loads; Mintegral has its video";
    ads->Show(Keep());
    EXPECT_EQ(Shows("mint"), 0u) << "switched off";
}

TEST_F(AdManager, ResultsReachTheCallerOneASecondFromTheDeliveryLoop) {
    OnlyLoading({"admob"});
    ADManagerWrapper* ads = Make({{"aos_ad_1", "admob"}});
    ASSERT_TRUE(ads->IsReady());
    const double shownAt = engine::Time::realtimeSinceStartup();
    ads->Show(Keep());
    // Ten steps of 0.05 bring the network's events but not yet a turn of the delivery loop.
    driver.RunFor(0.5, 0.05f);
    EXPECT_TRUE(results.empty()) << "the network's events are queued, not passed on at once";
    driver.RunFor(1.5, 0.05f);
    ASSERT_EQ(results.size(), 1u);
    // The 0.05 is one frame step, since a delivery can only land on a frame.
    EXPECT_LE(results[0].at - shownAt, 1.1 + 0.05);

    // Two results queued on one adapter within a frame come a second apart, oldest first.
    struct Probe : RewardVideoWrapper {
        // Sets the callback a show would set, so gifts can be pushed without a network.
        void Arm(Callback c) { _eventCallback = std::move(c); }
    };
    auto* probe = engine::SceneObject::Create("Probe")->AddComponent<Probe>();
    driver.RunFrame();
    results.clear();
    probe->PushGift("dropped", 1);  // no show waits for it
    probe->Arm(Keep());
    probe->PushGift("first", 1);
    probe->PushGift("second", 2);
    driver.RunFor(3.0, 0.05f);
    // The list lacks the dropped gift, so one pushed with no callback set is thrown away and not
    // kept for the next callback.
    ASSERT_EQ(results, (std::vector<Result>{{"first", 1}, {"second", 2}}));
    EXPECT_NEAR(results[1].at - results[0].at, 1.0, 0.051);
}

TEST_F(AdManager, EachNetworkTurnsItsOwnEventsIntoOneResult) {
    // Each case scripts a network's events and the one result expected. AdMob passes on its own
    // reward name and cuts 7.9 to 7; the others give reward 10 for a finished video. Order
    // matters: Facebook's did_close before complete gives an empty result, and the late complete
    // adds no second one.
    const struct {
        const char* network;
        const char* events;
        std::optional<Result> result;
    } cases[] = {
        {"admob", "opening,rewarded(coins,7.9),closed", Result{"coins", 7}},
        {"admob", "closed", Result{"", 0}},
        {"applovin", "HIDDENREWARDED", Result{"", 0}},
        // Ready again after a hide without approval.
        {"applovin", "REWARDAPPROVEDINFO,HIDDENREWARDED", Result{"reward", 10}},
        {"facebook", "complete,did_close", Result{"reward", 10}},
        {"facebook", "did_close,complete", Result{"", 0}},
        {"facebook", "did_fail", std::nullopt},
        {"mint", "shown,play_completed,closed(converted)", Result{"reward", 10}},
        {"mint", "closed(skipped)", Result{"", 0}},
        {"vantora", "finish(skipped)", Result{"", 0}},
        {"vantora", "finish(finished)", Result{"reward", 10}},
    };
    ADManagerWrapper* ads = Make({});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.network) + ": " + c.events);
        ADManagerWrapper::SetUpChannelConfig({{"aos_ad_1", c.network}});
        ASSERT_TRUE(
            svc::ConfigureFromText(std::string("ads.show.rewarded.") + c.network + "=events:" + c.events));
        // A first ask can find the video spent by an earlier show; that failed ask starts the
        // load, and the next one succeeds.
        if (!ads->IsReady()) {
            ASSERT_TRUE(ads->IsReady()) << "loaded on the second ask";
        }
        results.clear();
        ads->Show(Keep());
        driver.RunFor(4.0, 0.05f);
        // No result means the callback is not run, which differs from the empty name and 0 that
        // report a video without a reward.
        if (c.result)
            EXPECT_EQ(results, (std::vector<Result>{*c.result}));
        else
            EXPECT_TRUE(results.empty());
        EXPECT_FALSE(ads->IsShowing() && c.result) << "a final event ends the show";
    }
}

TEST_F(AdManager, AMintegralShowThatFailsLeavesTheManagerFreeToShowAgain) {
    OnlyLoading({"mint"});
    ADManagerWrapper* ads = Make({{"aos_ad_1", "mint"}});
    ASSERT_TRUE(svc::ConfigureFromText("ads.show.rewarded.mint=events:shown_failed"));
    ASSERT_TRUE(ads->IsReady());
    ads->Show(Keep());
    driver.RunFor(2.0, 0.05f);
    EXPECT_FALSE(ads->IsShowing());
    // The caller still hears about the failure, as an empty name and 0.
    EXPECT_EQ(results, (std::vector<Result>{{"", 0}}));

    svc::Configure("ads.show.rewarded.mint", {});
    if (!ads->IsReady()) {
        ASSERT_TRUE(ads->IsReady()) << "loaded on the second ask";
    }
    ads->Show(Keep());
    driver.RunFor(3.0, 0.05f);
    // Results were not cleared, so the list holds the failed show's entry and then the reward.
    EXPECT_EQ(results, (std::vector<Result>{{"", 0}, {"reward", 10}}));
}

TEST_F(AdManager, TheTestDeviceListSkipsVideosOnlyInDebugBuilds) {
    OnlyLoading({"admob"});
    ADManagerWrapper* ads = Make({{"aos_ad_1", "admob"}});
    // The device stands second in the list, so matching only the first entry would not be enough.
    ADManagerWrapper::SetTestDevices({"another", engine::Device::UniqueId()});
    ASSERT_TRUE(ads->IsReady());
    ads->Show(Keep());
    if (ADManagerWrapper::kHonoursTestDevices) {
        // No frame has run since Show, so this result does not wait for the delivery loop.
        EXPECT_EQ(results, (std::vector<Result>{{"Test", 1}})) << "at once";
        EXPECT_EQ(Shows("admob"), 0u);
    } else {
        EXPECT_TRUE(results.empty());
        EXPECT_EQ(Shows("admob"), 1u) << "a player build shows the real video";
        driver.RunFor(3.0, 0.05f);
        EXPECT_EQ(results, (std::vector<Result>{{"reward", 10}}));
    }
}

TEST_F(AdManager, BannersGoToTheFirstBannerNetworkInTheOrder) {
    ADManagerWrapper* ads = Make({{"aos_ad_1", "applovin"}, {"aos_ad_2", "mint"}, {"aos_ad_3", "admob"}});
    svc::ClearCalls();
    ads->RequestBanner();
    std::vector<std::string> loads;
    for (const auto& c : svc::CallsOf("ads"))
        if (c.operation == "load.banner") loads.push_back(c.subject);
    // AppLovin comes first but is passed over for banners, and AdMob is not asked once mint has
    // been.
    EXPECT_EQ(loads, std::vector<std::string>{"mint"});
    EXPECT_TRUE(svc::Ads::IsBannerVisible("mint")) << "Mintegral puts its banner up at once";
    ADManagerWrapper::ShowBanner(false);
    EXPECT_FALSE(ADManagerWrapper::pIsBannerShown());
    ADManagerWrapper::ShowBanner(true);
    EXPECT_TRUE(svc::Ads::IsBannerVisible("mint"));

    // AdMob asked twice before its banner loads makes one view, shown once loaded.
    ADManagerWrapper::SetUpChannelConfig({{"aos_ad_1", "admob"}});
    // The delay of 5 keeps the load open while both requests and the show call arrive.
    svc::Configure("ads.load.banner.admob", {Outcome::Success, 5, {}});
    ads->RequestBanner();
    ads->RequestBanner();
    ADManagerWrapper::ShowBanner(true);  // nothing loaded yet
    EXPECT_FALSE(svc::Ads::IsBannerVisible("admob"));
    // Six frames outlast the delay of 5.
    driver.RunFrames(6);
    auto* admob = dynamic_cast<RewardVideo_AdMob*>(ads->Adapter("admob"));
    ASSERT_NE(admob, nullptr);
    EXPECT_EQ(admob->pBannerViews(), 1);
    EXPECT_TRUE(svc::Ads::IsBannerVisible("admob"));
    ADManagerWrapper::ShowBanner(false);
    EXPECT_FALSE(svc::Ads::IsBannerVisible("admob"));
}

}  // namespace
