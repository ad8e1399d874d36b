// Rewarded videos against the devserver over real HTTP: a mode window's button through the
// confirm box, the server's permit, the stand-in network's signed completion report and
// the reward; what the server refuses without proof; the speed-up's video; the pause check.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/ADManagerWrapper.h"
#include "ads/RewardVideoFlow.h"
#include "app/AppInitializer.h"
#include "core/BuildSettings.h"
#include "engine/platform/Ads.h"
#include "engine/platform/Application.h"
#include "engine/platform/Services.h"
#include "engine/platform/Store.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "fixtures/Toast.h"
#include "fixtures/WeaponRoad.h"
#include "modes/mine/MineData.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MessageBox.h"

namespace {

namespace svc = engine::services;
namespace tp = template_parts;

// Puts every test behind a logged-in player with downloaded data, and turns the client's callback
// requests into plain calls. Tests either press a real button and let the flow run, or play the
// client and the network by hand through CanView, Notify and Reward, so that one step can be left
// out or moved.
class AdRoad : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_NO_FATAL_FAILURE(DownloadPlayer());
        std::optional<int32_t> mine;
        // The answer arrives in a later frame, so the setup waits for it: the tests take their
        // starting ticket counts from the mine data.
        client->GetMineInfo([&](int32_t status) { mine = status; }, false);
        ASSERT_TRUE(RunUntil([&] { return mine.has_value(); }));
        GlobalData::Instance()._push_user_id = "push-user-1";
        ads = engine::SceneObject::Create("Application")->AddComponent<ADManagerWrapper>();
        ADManagerWrapper::SetUpChannelConfig({{"aos_ad_1", "admob"}});
        driver.RunFrame();
    }

    static GameData& Game() { return GameData::Instance(); }

    // A button on the top canvas that runs the flow the maker builds when it is pressed.
    engine::SceneObject* Button(std::function<RewardVideoButton()> make) {
        engine::SceneObject* b =
            tp::TextButton(ui->pRTCanvas_3()->gameObject(), "VideoButton", {0, -560}, {200, 80});
        // The maker runs at each press, not once here, so a second press of the same button builds
        // its flow from the player's state at that moment.
        tp::BindClick(b, [make = std::move(make)] { RunRewardVideoFlow(make()); });
        driver.RunFrames(2);
        return b;
    }
    UIPanel_MessageBox* Box() {
        auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox));
        // Null also covers a box that is shown but has no message yet, so a caller that got a
        // pointer can read Messages().front().
        return box && box->IsShow() && !box->Messages().empty() ? box : nullptr;
    }
    // Starts a request and runs frames until its callback answers. If no answer comes, the result
    // stays empty, which equals neither true nor false, so a caller's comparison with either fails
    // as well.
    std::optional<bool> Ask(const std::function<void(std::function<void(bool)>)>& request) {
        std::optional<bool> ok;
        request([&](bool r) { ok = r; });
        EXPECT_TRUE(RunUntil([&] { return ok.has_value(); }));
        return ok;
    }
    std::optional<bool> CanView(int32_t type) {
        return Ask([&](auto done) { client->CanADView(type, done); });
    }
    std::optional<bool> Reward(int32_t type) {
        return Ask([&](auto done) { client->SetADViewReward(type, done); });
    }
    // Obsidian has a claim request of its own, which carries the best stage; its permit is still
    // asked for through CanView, with type 0.
    std::optional<bool> Obsidian() {
        return Ask([&](auto done) { client->SetADViewReward_Obsidian(Game().GetStageBest(), done); });
    }
    // A completion report as the network posts it; the server's status.
    int64_t Notify(const std::string& report, const std::string& signature) {
        std::optional<engine::net::HttpResponse> got;
        engine::net::HttpRequest request;
        request.method = engine::net::HttpMethod::Post;
        request.url = server.BaseUrl() + std::string(svc::kAdNotifyPath);
        request.form = {{"report", report}, {"signature", signature}};
        request.useCache = false;
        engine::net::Http().Send(std::move(request), [&](const auto&, const auto& res) { got = res; });
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); }));
        // With exceptions turned off, a missing or unreadable body parses to a value that is no
        // object, and the result is 0. An accepted report gives 1.
        const auto body = nlohmann::json::parse(got ? got->body : "", nullptr, false);
        return body.is_object() ? body.value("status", int64_t{0}) : 0;
    }
    std::string Report(const std::string& customData, const std::string& viewId) {
        // The ordered form writes the keys as listed, so equal arguments give the same text. That
        // matters because the signature is made over this text, and the string posted has to be
        // the string signed. The ad type travels as text in custom_data.
        return nlohmann::ordered_json{
            {"network", "admob"},        {"account_id", std::to_string(Game().GetPlayerID())},
            {"custom_data", customData}, {"view_id", viewId},
            {"reward", "reward"},        {"amount", 10},
            {"completed_at", 0}}
            .dump();
    }
    static std::string Key() { return BuildSettings::Text(svc::kAdKeySetting).value_or(""); }
    // Fetches the mine data again before reading the local count, so the number reflects the
    // server's answer and not just what the client added by itself.
    int64_t ServerMineTickets() {
        std::optional<int32_t> mine;
        client->GetMineInfo([&](int32_t status) { mine = status; }, false);
        EXPECT_TRUE(RunUntil([&] { return mine.has_value(); }));
        return Game().pMineData().pTicket();
    }

    ADManagerWrapper* ads = nullptr;
};

// No report is posted by hand here: after the confirm press, the permit, the video, the report and
// the claim all have to follow from the flow itself.
TEST_F(AdRoad, TheMineTicketButtonGrantsOneTicketOnTheNetworksReport) {
    const int32_t before = Game().pMineData().pTicket();
    engine::SceneObject* button = Button([] { return MineTicketVideo({}); });
    Press(button);
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->Messages().front()._msg, TableManager::GetString(99102448));
    Press(Box()->_btnConfirm.Get());
    // The flow was given no callback to signal its end, so the ticket count is what the wait
    // watches.
    ASSERT_TRUE(RunUntil([&] { return Game().pMineData().pTicket() == before + 1; }));
    Settle();

    EXPECT_NEAR(Game().GetADRewardRemainTime_MineKey(), 600, 1);
    // A cool-down belongs to its own reward: the mine video leaves the maze key's at zero.
    EXPECT_DOUBLE_EQ(Game().GetADRewardRemainTime_MazeKey(), 0);
    // With one second of the day left this is 1 + 60 = 61 seconds, and with a whole day left 86400
    // + 60 = 86460, hence the two bounds.
    EXPECT_GE(Game().GetADRewardRemainTime_InfinityKey(), 61) << "the day's rest and a minute";
    EXPECT_LE(Game().GetADRewardRemainTime_InfinityKey(), 86460);
    EXPECT_EQ(Game().GetADRewardRemainCount_InfinityKey(), 5) << "global value 1010955, none used";
    EXPECT_EQ(ServerMineTickets(), before + 1) << "the server kept it too";
    // The mine's full-ticket notice is scheduled again.
    std::optional<engine::net::HttpResponse> pushes;
    engine::net::Http().Send(
        server.ControlRequest({{"action", "push_list"}, {"device_id", engine::Device::UniqueId()}}),
        [&](const auto&, const auto& res) { pushes = res; });
    ASSERT_TRUE(RunUntil([&] { return pushes.has_value(); }));
    const auto push = nlohmann::json::parse(pushes->body, nullptr, false);
    // Text that is not JSON parses to a discarded value without an exception, so this stops the
    // test before the keyed access below.
    ASSERT_TRUE(push.is_object()) << pushes->body;
    bool scheduled = false;
    for (const auto& n : push["push"]["scheduled"])
        scheduled |= n.value("message", "") == TableManager::GetString(99102530);
    EXPECT_TRUE(scheduled) << pushes->body;

    // Cooling down: the toast, and nobody is asked.
    svc::ClearCalls();
    // The list of calls was emptied just before, so an ads call found below could only come from
    // this second press, made within the 600 seconds.
    Press(button);
    EXPECT_EQ(testing_support::MiddleToast(), TableManager::GetString(99102449));
    EXPECT_EQ(Box(), nullptr);
    EXPECT_TRUE(svc::CallsOf("ads").empty());
}

TEST_F(AdRoad, NoVideoMeansTheBoxAndNoRequest) {
    // Mintegral's one video goes elsewhere and no network finds another.
    svc::Configure("ads.load.rewarded", {svc::Outcome::Failure, 0, {}});
    ADManagerWrapper::SetUpChannelConfig({{"aos_ad_1", "mint"}});
    // Loading has to be set to fail before this show; a load that succeeded afterwards would give
    // the button a video again.
    svc::Ads::ShowRewarded("mint", {}, {});
    engine::SceneObject* button = Button([] { return MazeTicketVideo({}); });
    Press(button);
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->Messages().front()._msg, TableManager::GetString(99101383));
    EXPECT_TRUE(client->IsAllTaskDone()) << "nothing was sent";
    // The list is not cleared in this test, so only its newest entry is looked at.
    EXPECT_EQ(svc::CallsOf("ads").back().operation, "load.rewarded") << "the networks were asked to load";
}

TEST_F(AdRoad, TheServerGrantsNothingWithoutAPermitAndAFreshReport) {
    const int64_t tickets = ServerMineTickets();
    // No permit, then a permit but no watched video.
    EXPECT_EQ(Reward(2), std::optional<bool>(false));
    // The permit must really be given, or the refusal that follows would say nothing about the
    // missing video.
    ASSERT_EQ(CanView(2), std::optional<bool>(true));
    EXPECT_EQ(Reward(2), std::optional<bool>(false));
    EXPECT_EQ(ServerMineTickets(), tickets);

    // A report that came before the permit does not count for it.
    const std::string early = Report("4", "view-early");
    // The report itself is accepted, so the refused claim below comes down to the order alone.
    ASSERT_EQ(Notify(early, svc::SignReceipt(Key(), early)), 1);
    ASSERT_EQ(CanView(4), std::optional<bool>(true));
    EXPECT_EQ(Reward(4), std::optional<bool>(false));

    // Forged, replayed or foreign reports are refused.
    const std::string good = Report("4", "view-1");
    const struct {
        std::string report, signature;
        const char* what;
    } bad[] = {{good, svc::SignReceipt("another key", good), "signed under another key"},
               {good, "", "unsigned"},
               {early, svc::SignReceipt(Key(), early), "replayed"},
               {Report("9", "view-2"), svc::SignReceipt(Key(), Report("9", "view-2")), "no ad type"},
               {"not json", svc::SignReceipt(Key(), "not json"), "no report"}};
    // The good report is refused twice in this loop for its signature and accepted right after it,
    // so a refused attempt must not use up its view id.
    for (const auto& c : bad) EXPECT_NE(Notify(c.report, c.signature), 1) << c.what;
    ASSERT_EQ(Notify(good, svc::SignReceipt(Key(), good)), 1);
    // No new permit is asked for: the one given before the refused claim still holds, and the
    // fresh report completes it.
    EXPECT_EQ(Reward(4), std::optional<bool>(true));
    // One of the day's 5 is used, which leaves 4.
    EXPECT_EQ(Game().GetADRewardRemainCount_InfinityKey(), 4);
    EXPECT_EQ(Reward(4), std::optional<bool>(false)) << "the permit and the report are used up";

    // Obsidian: the server's own amount, then the cool-down refuses the next permit.
    ASSERT_EQ(CanView(0), std::optional<bool>(true));
    const std::string view = Report("0", "view-3");
    ASSERT_EQ(Notify(view, svc::SignReceipt(Key(), view)), 1);
    // Client and server amounts are both noted before the claim, so each side's gain is checked by
    // itself.
    const int64_t obsidian = Game().GetObsidian();
    const int64_t server = ServerState()["asset"].value("obsidian", int64_t{-1});
    ASSERT_EQ(Obsidian(), std::optional<bool>(true));
    EXPECT_EQ(Game().GetObsidian() - obsidian, ObsidianVideoAmount());
    EXPECT_EQ(ServerState()["asset"].value("obsidian", int64_t{-1}) - server, ObsidianVideoAmount());
    EXPECT_DOUBLE_EQ(Game().GetADRewardRemainTime_Obsidian(), 1800) << "global value 101665";
    // The 1800 seconds have just begun, so the refusal already comes at the permit, before a video
    // would be watched.
    EXPECT_EQ(CanView(0), std::optional<bool>(false));
}

TEST_F(AdRoad, APauseWhileAVideoShowsIsToldApartFromOthers) {
    svc::Configure("ads.show.rewarded.admob", {svc::Outcome::Success, 600, {}});
    ASSERT_TRUE(ads->IsReady());
    // Checked before the show as well, so that the true below is known to come from Show.
    EXPECT_FALSE(ads->IsShowing());
    ads->Show([](const std::string&, int32_t) {}, "2");
    // No frame runs after Show, so the flag has to be up as soon as that call returns.
    EXPECT_TRUE(ads->IsShowing()) << "what the application's pause check reads to keep the chat joined";
}

}  // namespace
