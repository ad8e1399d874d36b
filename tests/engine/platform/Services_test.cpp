/*
 * Drives the platform services (sign-in, store, ads, analytics, attribution, push) through one
 * shared table of configured answers, keyed by service, operation and an optional detail. A test
 * sets an answer with Configure or ConfigureFromText, calls the service, then lets frames pass
 * with Tick or TestDriver::RunFrame until the callback has run. Store purchases and ad completion
 * reports also go through ScriptedHttp, whose replies are handed over by Poll, so those tests need
 * both steps, in an order that decides which callback comes first. Calls and CallsOf read back the
 * log that the services share.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/frame/TestDriver.h"
#include "engine/net/Form.h"
#include "engine/net/ScriptedHttp.h"
#include "engine/platform/Ads.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Push.h"
#include "engine/platform/SignIn.h"
#include "engine/platform/Store.h"
#include "fixtures/CleanWorld.h"

namespace {
namespace svc = engine::services;
using svc::Outcome;

using ServicesTest = testing_support::CleanWorld;

TEST_F(ServicesTest, ConfigurationTextSetsAnswersOrIsRefusedWhole) {
    // Both ';' and ',' separate entries, blanks around an entry are dropped and a trailing
    // separator is allowed. "@3" is the delay in frames; without it the answer has no delay.
    ASSERT_TRUE(svc::ConfigureFromText(
        " signin.silent=failure; store.purchase.gem_100=cancel@3 ,ads.show=success@2;"));
    EXPECT_EQ(svc::AnswerFor("signin", "silent").outcome, Outcome::Failure);
    EXPECT_EQ(svc::AnswerFor("store", "purchase", "gem_100").outcome, Outcome::Cancel);
    EXPECT_EQ(svc::AnswerFor("store", "purchase", "gem_100").delayFrames, 3);
    // The lookup goes from the most specific key to the general one. Neither store.purchase.gold_1
    // nor store.purchase is set, so Success comes back; AdMob has no entry of its own, but
    // ads.show=success@2 covers it.
    EXPECT_EQ(svc::AnswerFor("store", "purchase", "gold_1").outcome, Outcome::Success)
        << "falls back to the default";
    EXPECT_EQ(svc::AnswerFor("ads", "show", "AdMob").delayFrames, 2) << "falls back to the operation";

    // Each text breaks one rule: no '=', an empty key, an unknown outcome, a blank inside a key,
    // then a delay that is empty, negative or followed by a letter. The last one starts with a
    // valid entry and fails at "oops".
    for (const char* bad : {"signin.silent", "=failure", "signin.silent=maybe", "a b=failure", "x=cancel@",
                            "x=cancel@-1", "x=cancel@2x", "push.register=failure,oops"}) {
        auto status = svc::ConfigureFromText(bad);
        EXPECT_FALSE(status) << bad;
        EXPECT_FALSE(status.error().empty());
    }
    // push.register=failure was valid and stood before the bad entry, so Success here shows that
    // no entry takes effect unless the whole text parses.
    EXPECT_EQ(svc::AnswerFor("push", "register").outcome, Outcome::Success)
        << "a refused text configures nothing";
}

TEST_F(ServicesTest, DelayedAnswersArriveAfterTheirFrames) {
    // The three values are the outcome, the delay in frames and the message.
    svc::Configure("signin.interactive", {Outcome::Success, 2, {}});
    std::optional<svc::SignInResult> result;
    svc::SignIn::SignInInteractive([&](const svc::SignInResult& r) { result = r; });
    engine::frame::TestDriver driver;
    // With a delay of 2 the first frame changes nothing: neither the callback nor the signed-in
    // state may run ahead of the other. The second frame brings both.
    driver.RunFrame();
    EXPECT_FALSE(result);
    EXPECT_FALSE(svc::SignIn::IsSignedIn());
    driver.RunFrame();
    ASSERT_TRUE(result);
    // The id that a sign-in reports when SetUserId has not been called.
    EXPECT_EQ(result->userId, "player-0001");
    EXPECT_TRUE(svc::SignIn::IsSignedIn());
    EXPECT_EQ(svc::PendingAnswers(), 0u);
}

TEST_F(ServicesTest, SignInAnswersAsConfigured) {
    // A delay of 0 runs the callback inside the sign-in call, which is why results can be checked
    // below without a Tick.
    svc::Configure("signin.silent", {Outcome::Failure, 0, "not signed in"});
    svc::Configure("signin.interactive", {Outcome::Cancel, 0, {}});
    std::vector<svc::SignInResult> results;
    auto keep = [&](const svc::SignInResult& r) { results.push_back(r); };
    svc::SignIn::SignInSilent(keep);
    svc::SignIn::SignInInteractive(keep);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].message, "not signed in");
    EXPECT_EQ(results[1].outcome, Outcome::Cancel);
    EXPECT_FALSE(svc::SignIn::IsSignedIn());

    // Configuring a key again replaces its earlier answer, here the Cancel.
    svc::Configure("signin.interactive", {});
    svc::SignIn::SetUserId("g-42");
    svc::SignIn::SignInInteractive(keep);
    EXPECT_EQ(svc::SignIn::UserId(), "g-42");
    svc::SignIn::SignOut();
    EXPECT_FALSE(svc::SignIn::IsSignedIn());
    // CallsOf picks one service's records in the order of the calls. Failed and cancelled attempts
    // are recorded like the others, while SetUserId leaves no record.
    EXPECT_EQ(svc::CallsOf("signin"), (std::vector<svc::Call>{{"signin", "silent", ""},
                                                              {"signin", "interactive", ""},
                                                              {"signin", "interactive", ""},
                                                              {"signin", "signout", ""}}));
}

TEST_F(ServicesTest, StoreKnowsProductsChecksAndPurchases) {
    auto& http = engine::net::InstallScriptedHttp();
    // Each notice gets status 1, the reply that credits a purchase; without it the gem_100
    // purchases below would end in Failure.
    http.SetResponder(
        [](const engine::net::HttpRequest&) { return engine::net::ScriptedReply::Ok(R"({"status":1})"); });
    svc::Store::SetReceiptKey("store-test-key");
    svc::Store::SetGameServer("http://127.0.0.1:9");
    svc::Store::AddProduct({"gem_100", "₩1,200"});
    svc::Store::AddProduct({"package_1", "₩33,000"});
    // The check answer steers MayPurchase and the purchase answer steers Purchase. The two are
    // independent: package_1 fails its check, yet buying it below still ends in the configured
    // Cancel, so a caller has to ask MayPurchase itself.
    svc::Configure("store.check.package_1", {Outcome::Failure, 0, {}});
    svc::Configure("store.purchase.package_1", {Outcome::Cancel, 1, {}});

    EXPECT_EQ(svc::Store::GetProduct("gem_100")->priceText, "₩1,200");
    EXPECT_FALSE(svc::Store::GetProduct("gem_999"));
    EXPECT_TRUE(svc::Store::MayPurchase("gem_100"));
    // Two different reasons give false: package_1 is known but its check is set to fail, gem_999
    // was never added as a product.
    EXPECT_FALSE(svc::Store::MayPurchase("package_1"));
    EXPECT_FALSE(svc::Store::MayPurchase("gem_999"));

    std::vector<svc::PurchaseResult> results;
    auto keep = [&](const svc::PurchaseResult& r) { results.push_back(r); };
    // The same product is bought twice for the same account so that the two transaction ids can be
    // compared.
    svc::Store::Purchase("gem_100", "1001", keep);
    svc::Store::Purchase("gem_100", "1001", keep);
    svc::Store::Purchase("package_1", "1001", keep);
    svc::Store::Purchase("gem_999", "1001", keep);
    ASSERT_EQ(results.size(), 1u) << "only the unknown product answers at once";
    EXPECT_EQ(results[0].outcome, Outcome::Failure);
    EXPECT_EQ(results[0].productId, "gem_999");
    EXPECT_EQ(results[0].message, "no_item");
    // The order matters for the indexes below. Tick delivers the Cancel, which was due after one
    // frame, as results[1]; Poll then delivers the two server replies as results[2] and
    // results[3].
    svc::Tick();
    http.Poll();
    ASSERT_EQ(results.size(), 4u) << "the cancel a frame later, the successes after the server's answer";
    EXPECT_EQ(results[1].outcome, Outcome::Cancel);
    EXPECT_TRUE(results[1].transactionId.empty());
    EXPECT_EQ(results[2].outcome, Outcome::Success);
    // 32 characters at 4 bits each make the 128 bits.
    EXPECT_EQ(results[2].transactionId.size(), 32u) << "128 random bits";
    EXPECT_NE(results[2].transactionId, results[3].transactionId);

    // Each success was told to the game server with a receipt signed under the key.
    ASSERT_EQ(http.Sent().size(), 2u);
    // Requests are kept in the order they were sent, so the first one belongs to the purchase
    // reported in results[2]. The cancelled and the unknown product sent nothing, hence two
    // requests for four purchases.
    const auto& notice = http.Sent()[0];
    EXPECT_EQ(notice.url, "http://127.0.0.1:9/__store_notify");
    const std::string* receipt = engine::net::FindField(notice.form, "receipt");
    const std::string* signature = engine::net::FindField(notice.form, "signature");
    ASSERT_TRUE(receipt && signature);
    // The signature covers the receipt text exactly as sent, so it is checked on the string before
    // parsing; JSON written out again could differ in spacing or field order. The second check
    // shows that the result depends on the key.
    EXPECT_TRUE(svc::IsReceiptSignature(*signature, "store-test-key", *receipt));
    EXPECT_FALSE(svc::IsReceiptSignature(*signature, "another-key", *receipt));
    const auto fields = nlohmann::json::parse(*receipt);
    EXPECT_EQ(fields["product_id"], "gem_100");
    EXPECT_EQ(fields["account_id"], "1001");
    // The server and the caller are given the same id, which lets a credit be matched to its
    // purchase.
    EXPECT_EQ(fields["transaction_id"], results[2].transactionId);
    EXPECT_TRUE(fields["purchased_at"].is_number_integer());
}

TEST_F(ServicesTest, StorePurchaseFailsUnlessTheGameServerCreditsIt) {
    auto& http = engine::net::InstallScriptedHttp();
    svc::Store::SetReceiptKey("store-test-key");
    svc::Store::AddProduct({"gem_100", "₩1,200"});
    std::vector<svc::PurchaseResult> results;
    auto keep = [&](const svc::PurchaseResult& r) { results.push_back(r); };

    // With nobody to credit the purchase it fails inside the call, before any request is made.
    svc::Store::Purchase("gem_100", "1001", keep);  // no game server given
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(http.Sent().empty());

    svc::Store::SetGameServer("http://127.0.0.1:9");
    struct Case {
        engine::net::ScriptedReply reply;
        const char* what;
    };
    // A credit takes a good HTTP status and a JSON body whose status is the number 1. Each reply
    // misses one part of that: the 500 carries a good body, and the fourth has "1" as text instead
    // of a number.
    Case cases[] = {{engine::net::ScriptedReply::Ok(R"({"status":-1,"error":"replayed"})"), "refused"},
                    {engine::net::ScriptedReply::Status(500, R"({"status":1})"), "an error status"},
                    {engine::net::ScriptedReply::Ok("not json"), "no JSON"},
                    {engine::net::ScriptedReply::Ok(R"({"status":"1"})"), "status as text"},
                    {engine::net::ScriptedReply::TimeOut(), "no answer"}};
    // Scripted replies are used up in order, so purchase i gets cases[i].
    for (auto& c : cases) http.Script(c.reply);
    for (size_t i = 0; i < std::size(cases); ++i) svc::Store::Purchase("gem_100", "1001", keep);
    // One Poll settles all five requests, the timed-out one included.
    http.Poll();
    ASSERT_EQ(results.size(), 1 + std::size(cases));
    // results[0] is the purchase made without a server, so results[i] belongs to cases[i - 1]. The
    // caller sees the same "failed" and an empty transaction id for each cause.
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].outcome, Outcome::Failure) << (i ? cases[i - 1].what : "no server");
        EXPECT_EQ(results[i].message, "failed");
        EXPECT_TRUE(results[i].transactionId.empty());
    }
    ASSERT_EQ(http.Sent().size(), std::size(cases));
    EXPECT_EQ(http.Sent()[0].timeout, svc::kNoticeTimeout);

    // A configured failure carries the store's reason and sends nothing.
    ASSERT_TRUE(svc::ConfigureFromText("store.purchase.gem_100=failure:wait@1"));
    svc::Store::Purchase("gem_100", "1001", keep);
    svc::Tick();
    ASSERT_EQ(results.size(), 2 + std::size(cases));
    EXPECT_EQ(results.back().message, "wait");
    // Still the five requests from before: a purchase that the store itself fails does not reach
    // the game server.
    EXPECT_EQ(http.Sent().size(), std::size(cases));
}

TEST_F(ServicesTest, AdsLoadShowAndUseUpPerNetwork) {
    using svc::AdKind;
    // The network is the last part of the key. This entry fails loads for one network and leaves
    // AdMob at the default, while the next one names no network and so covers AdMob's show.
    svc::Configure("ads.load.rewarded.Mintegral", {Outcome::Failure, 0, "no fill"});
    svc::Configure("ads.show.rewarded", {Outcome::Success, 2, {}});
    std::vector<std::pair<Outcome, std::string>> answers;
    auto keep = [&](Outcome o, const std::string& m) { answers.emplace_back(o, m); };

    svc::Ads::Load("AdMob", AdKind::Rewarded, keep);
    svc::Ads::Load("Mintegral", AdKind::Rewarded, keep);
    // Both loads have no delay, so their outcome is already visible here.
    EXPECT_TRUE(svc::Ads::IsLoaded("AdMob", AdKind::Rewarded));
    EXPECT_FALSE(svc::Ads::IsLoaded("Mintegral", AdKind::Rewarded));
    svc::Ads::Show("Mintegral", AdKind::Rewarded, keep);  // not loaded: fails at once

    // Show takes the loaded ad at once, not when the view ends: IsLoaded is false while IsShowing
    // is still true. The callback and the end of the view come with the second Tick, after the
    // configured two frames.
    svc::Ads::Show("AdMob", AdKind::Rewarded, keep);
    EXPECT_TRUE(svc::Ads::IsShowing("AdMob", AdKind::Rewarded));
    EXPECT_FALSE(svc::Ads::IsLoaded("AdMob", AdKind::Rewarded)) << "used up";
    svc::Tick();
    svc::Tick();
    EXPECT_FALSE(svc::Ads::IsShowing("AdMob", AdKind::Rewarded));

    // ads.show.rewarded does not cover banners, so this show answers at once. The banner stays
    // visible after its answer, until HideBanner.
    svc::Ads::Load("AppLovin", AdKind::Banner, keep);
    svc::Ads::Show("AppLovin", AdKind::Banner, keep);
    EXPECT_TRUE(svc::Ads::IsBannerVisible("AppLovin"));
    svc::Ads::HideBanner("AppLovin");
    EXPECT_FALSE(svc::Ads::IsBannerVisible("AppLovin"));

    // In order: the two loads, the refused show, AdMob's show after its two frames, then the
    // banner's load and show. The refused show comes before AdMob's because it did not wait, and
    // HideBanner adds no answer.
    const std::vector<std::pair<Outcome, std::string>> expected = {
        {Outcome::Success, ""}, {Outcome::Failure, "no fill"}, {Outcome::Failure, "not loaded"},
        {Outcome::Success, ""}, {Outcome::Success, ""},        {Outcome::Success, ""}};
    EXPECT_EQ(answers, expected);
}

TEST_F(ServicesTest, AdEventListsAreReadWholeOrRefused) {
    using svc::AdEvent;
    // An event is a name with a list of text arguments; numbers such as "10" stay text at this
    // stage.
    const std::vector<AdEvent> expected = {
        {"rewarded", {"reward", "10"}}, {"closed", {}}, {"finish", {"skipped"}}};
    // A comma inside parentheses separates arguments, one outside separates events. Blanks around
    // either are dropped.
    EXPECT_EQ(svc::ParseAdEvents(" rewarded( reward , 10 ), closed,finish(skipped)").value(), expected);
    // In order: an empty list, an empty entry at the end and at the start, a blank inside a name,
    // an unclosed parenthesis, a nested one, text after the closing one, and a closing one that
    // was never opened.
    for (const char* bad : {"", "closed,", ",closed", "rew arded", "a(b", "a(b(c))", "a(b)c", "a)b"})
        EXPECT_FALSE(svc::ParseAdEvents(bad)) << bad;

    // In a configuration text an event list runs to the next ';'.
    ASSERT_TRUE(svc::ConfigureFromText(
        "ads.show.rewarded.admob=events:rewarded(reward,10),closed@2;ads.load.rewarded=failure"));
    const svc::Answer show = svc::AnswerFor("ads", "show.rewarded", "admob");
    // The message keeps the "events:" mark and the list, but not "@2", which has become the delay.
    EXPECT_EQ(show.message, "events:rewarded(reward,10),closed");
    EXPECT_EQ(show.delayFrames, 2);
    EXPECT_EQ(svc::AnswerFor("ads", "load.rewarded").outcome, Outcome::Failure);
    // The list is checked when the text is configured, so an unclosed or empty one is refused here
    // and not at the time of the show.
    EXPECT_FALSE(svc::ConfigureFromText("ads.show.rewarded=events:closed(;x=success"));
    EXPECT_FALSE(svc::ConfigureFromText("ads.show.rewarded=events:"));
}

TEST_F(ServicesTest, ARewardedShowPlaysItsEventsAndReportsTheCompletionFirst) {
    using svc::AdKind;
    auto& http = engine::net::InstallScriptedHttp();
    http.SetResponder(
        [](const engine::net::HttpRequest&) { return engine::net::ScriptedReply::Ok(R"({"status":1})"); });
    svc::Ads::SetVerificationKey("ad-test-key");
    svc::Ads::SetGameServer("http://127.0.0.1:9");
    std::vector<std::string> seen;
    auto keep = [&](const svc::AdEvent& e) { seen.push_back(e.name); };

    // Not loaded: nothing is shown and no event comes.
    svc::Ads::ShowRewarded("admob", {"1001", "2"}, keep);
    svc::Tick();
    EXPECT_TRUE(seen.empty());

    ASSERT_TRUE(svc::ConfigureFromText("ads.show.rewarded.admob=events:started,rewarded(coins,7),closed"));
    // The load callback may be left empty when the caller only needs the ad to be loaded.
    svc::Ads::Load("admob", AdKind::Rewarded, {});
    svc::Ads::ShowRewarded("admob", {"1001", "2"}, keep);
    EXPECT_TRUE(seen.empty()) << "a frame later at the soonest";
    EXPECT_TRUE(svc::Ads::IsShowing("admob", AdKind::Rewarded));
    // The first Tick can bring "started". The second brings nothing more, because "rewarded" is
    // this network's completion event: it and everything after it are held until the game server
    // has answered the report.
    svc::Tick();
    svc::Tick();
    EXPECT_EQ(seen, std::vector<std::string>{"started"}) << "the reward waits for the report's answer";
    // Poll hands over the server's answer, and the next Tick plays the remaining events and ends
    // the view. Without the Poll, further frames would not release the reward.
    http.Poll();
    svc::Tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "rewarded", "closed"}));
    EXPECT_FALSE(svc::Ads::IsShowing("admob", AdKind::Rewarded));

    // Three events were played but one request was sent: the completion alone is reported.
    ASSERT_EQ(http.Sent().size(), 1u);
    const auto& notice = http.Sent()[0];
    EXPECT_EQ(notice.url, "http://127.0.0.1:9/__ad_notify");
    const std::string* report = engine::net::FindField(notice.form, "report");
    const std::string* signature = engine::net::FindField(notice.form, "signature");
    ASSERT_TRUE(report && signature);
    EXPECT_TRUE(svc::IsReceiptSignature(*signature, "ad-test-key", *report));
    const auto fields = nlohmann::json::parse(*report);
    EXPECT_EQ(fields["network"], "admob");
    EXPECT_EQ(fields["account_id"], "1001");
    EXPECT_EQ(fields["custom_data"], "2");
    // The reward and amount come from the event's arguments, rewarded(coins,7); the amount is
    // turned from text into a number.
    EXPECT_EQ(fields["reward"], "coins");
    EXPECT_EQ(fields["amount"], 7);
    EXPECT_EQ(fields["view_id"].get<std::string>().size(), 32u) << "128 random bits";
    EXPECT_TRUE(fields["completed_at"].is_number_integer());

    // Each network's own completion event; a view closed early reports nothing.
    const struct {
        const char* network;
        svc::AdEvent event;
        bool completes;
    } cases[] = {{"admob", {"rewarded", {"x", "1"}}, true},
                 {"admob", {"closed", {}}, false},
                 {"applovin", {"REWARDAPPROVEDINFO", {}}, true},
                 {"applovin", {"HIDDENREWARDED", {}}, false},
                 {"facebook", {"complete", {}}, true},
                 {"facebook", {"did_close", {}}, false},
                 {"mint", {"play_completed", {}}, true},
                 {"mint", {"closed", {"converted"}}, true},
                 {"mint", {"closed", {}}, false},
                 {"vantora", {"finish", {"finished"}}, true},
                 {"vantora", {"finish", {"skipped"}}, false}};
    // The name alone does not always decide. "closed" completes with the argument "converted" but
    // not without it, and "finish" completes with "finished" but not with "skipped".
    for (const auto& c : cases)
        EXPECT_EQ(svc::IsCompletion(c.network, c.event), c.completes) << c.network << " " << c.event.name;
    // This replaces the event list set earlier with a plain Cancel. Such a view has no completion
    // to report, so the number of sent requests stays at the one from the first show.
    svc::Configure("ads.show.rewarded.admob", {Outcome::Cancel, 0, {}});
    svc::Ads::Load("admob", AdKind::Rewarded, {});
    svc::Ads::ShowRewarded("admob", {"1001", "2"}, keep);
    svc::Tick();
    http.Poll();
    EXPECT_EQ(seen.back(), "closed");
    EXPECT_EQ(http.Sent().size(), 1u);
}

TEST_F(ServicesTest, AnalyticsAttributionAndPushRecordWhatTheyAreTold) {
    // Parameters keep their order and type. 9000000000 does not fit into 32 bits, so reading it
    // back from params[1] also shows that the value is not narrowed.
    svc::Analytics::LogEvent(
        "spend_virtual_currency",
        {{"item_name", std::string("weapon")}, {"value", int64_t{9000000000}}, {"rate", 0.5}});
    // While collection is off events are discarded, not held back for later, so one event remains.
    svc::Analytics::SetCollectionEnabled(false);
    svc::Analytics::LogEvent("dropped");
    ASSERT_EQ(svc::Analytics::Events().size(), 1u);
    EXPECT_EQ(svc::Analytics::Events()[0].params[1].value,
              (std::variant<std::string, int64_t, double>{int64_t{9000000000}}));
    // The dependency check uses the same table, under analytics.check, and answers although
    // collection is off.
    svc::Configure("analytics.check", {Outcome::Failure, 1, {}});
    std::optional<Outcome> check;
    svc::Analytics::CheckDependencies([&](Outcome o) { check = o; });
    svc::Tick();
    EXPECT_EQ(check, Outcome::Failure);

    svc::Attribution::TrackEvent("login");
    EXPECT_EQ(svc::Attribution::Events(), (std::vector<std::string>{"login"}));

    std::optional<svc::PushRegistration> registration;
    svc::Push::Register([&](const svc::PushRegistration& r) { registration = r; });
    // With nothing configured for push.register the answer is Success without delay, so the
    // registration is there as soon as the call returns.
    ASSERT_TRUE(registration);
    EXPECT_FALSE(registration->token.empty());
    EXPECT_EQ(svc::Push::UserId(), registration->userId);
    svc::Push::ScheduleLocal({"slot_1", "t", "a", 60});
    svc::Push::ScheduleLocal({"slot_2", "t", "b", 120});
    // The id identifies a scheduled notice: scheduling slot_1 again replaces its text and time
    // instead of adding a second one.
    svc::Push::ScheduleLocal({"slot_1", "t", "c", 30});
    svc::Push::CancelLocal("slot_2");
    EXPECT_EQ(svc::Push::ScheduledNotices(), (std::vector<svc::LocalNotice>{{"slot_1", "t", "c", 30}}));

    // Calls holds the records of all services in one sequence, from the first analytics event to
    // the last push call.
    EXPECT_EQ(svc::Calls().front(), (svc::Call{"analytics", "event", "spend_virtual_currency"}));
    EXPECT_EQ(svc::Calls().back(), (svc::Call{"push", "cancel", "slot_2"}));
}

TEST_F(ServicesTest, RecordsKeepTheLastThousand) {
    // With room for 1000 records, 1500 events leave e500 to e1499, and 1200 attribution events
    // leave a200 to a1199.
    for (int i = 0; i < 1500; ++i) svc::Analytics::LogEvent("e" + std::to_string(i));
    for (int i = 0; i < 1200; ++i) svc::Attribution::TrackEvent("a" + std::to_string(i));
    ASSERT_EQ(svc::Analytics::Events().size(), svc::kRecordLimit);
    EXPECT_EQ(svc::Analytics::Events().front().name, "e500");
    EXPECT_EQ(svc::Analytics::Events().back().name, "e1499");
    ASSERT_EQ(svc::Attribution::Events().size(), svc::kRecordLimit);
    EXPECT_EQ(svc::Attribution::Events().front(), "a200");
    // The call log is shared and has the same limit. The 1200 attribution calls came last and are
    // more than it holds, so they have pushed out every analytics call.
    ASSERT_EQ(svc::Calls().size(), svc::kRecordLimit);
    EXPECT_EQ(svc::Calls().front(), (svc::Call{"attribution", "event", "a200"}));
    EXPECT_EQ(svc::Calls().back(), (svc::Call{"attribution", "event", "a1199"}));

    // A full log writes each new record over its oldest one's room: nothing of the old
    // record stays behind, and the order holds across the wrap.
    svc::Analytics::LogEvent("long", {{"a", std::string("a text longer than a short one")}, {"b", 1.5}});
    svc::Analytics::LogEvent("short", {{"n", int64_t{7}}});
    const auto& events = svc::Analytics::Events();
    ASSERT_EQ(events.size(), svc::kRecordLimit);
    // Two more records drop e500 and e501, so e502 is now the oldest and e1499 has moved to the
    // third place from the end.
    EXPECT_EQ(events.front().name, "e502");
    EXPECT_EQ(events[svc::kRecordLimit - 3].name, "e1499");
    EXPECT_EQ(
        events[svc::kRecordLimit - 2],
        (svc::AnalyticsEvent{"long", {{"a", std::string("a text longer than a short one")}, {"b", 1.5}}}));
    EXPECT_EQ(events.back(), (svc::AnalyticsEvent{"short", {{"n", int64_t{7}}}}));
    size_t walked = 0;
    // Walks the log with its iterators, which must cross the wrap as indexing does and stop after
    // exactly kRecordLimit records.
    for (const auto& e : events) walked += !e.name.empty();
    EXPECT_EQ(walked, svc::kRecordLimit);
}

TEST_F(ServicesTest, PushNoticesReachTheHandlersAndShowOnlyWithForegroundDisplay) {
    const svc::PushNotice first{"1", "t", "a"}, second{"2", "t", "b"};
    svc::Push::Arrive(first);  // not started: nobody hears it
    std::vector<std::string> heard;
    svc::Push::Start(
        "app", false,
        {.received = [&](const svc::PushNotice& n) { heard.push_back("received " + n.id); },
         .opened = [&](const svc::PushNotice& n) { heard.push_back("opened " + n.id); },
         .inAppClicked = [&](std::string_view a) { heard.push_back("clicked " + std::string(a)); }});
    // The received handler is called whether or not the notice is displayed. This one stays out of
    // ShownNotices for good: switching the display on later does not bring it back.
    svc::Push::Arrive(first);
    EXPECT_TRUE(svc::Push::ShownNotices().empty()) << "foreground display is off until set";
    svc::Push::SetShowInForeground(true);
    svc::Push::Arrive(second);
    svc::Push::Open(second);
    svc::Push::ClickInApp("shop");
    EXPECT_EQ(heard, (std::vector<std::string>{"received 1", "received 2", "opened 2", "clicked shop"}));
    EXPECT_EQ(svc::Push::ShownNotices(), std::vector<svc::PushNotice>{second});

    std::vector<std::pair<svc::PushChange, bool>> changes;
    // Adding an observer reports nothing by itself; it hears the changes that follow, as the two
    // entries below show.
    svc::Push::AddObserver([&](svc::PushChange c, bool now) { changes.emplace_back(c, now); });
    svc::Push::Change(svc::PushChange::Permission, true);
    svc::Push::Change(svc::PushChange::EmailSubscription, false);
    EXPECT_EQ(changes,
              (std::vector<std::pair<svc::PushChange, bool>>{{svc::PushChange::Permission, true},
                                                             {svc::PushChange::EmailSubscription, false}}));
    // The log holds what the game asked for. Arrive, Open, ClickInApp and Change play the
    // platform's side and leave no record.
    EXPECT_EQ(svc::CallsOf("push"),
              (std::vector<svc::Call>{
                  {"push", "start", "app"}, {"push", "foreground", "on"}, {"push", "observe", ""}}));
}

TEST_F(ServicesTest, ThrowingCallbackIsLoggedAndLaterAnswersStillArrive) {
    // One frame of delay puts both answers into the same Tick, so the first callback throws while
    // the second is still waiting.
    svc::Configure("signin.silent", {Outcome::Success, 1, {}});
    bool second = false;
    svc::SignIn::SignInSilent([](const svc::SignInResult&) { throw std::runtime_error("boom"); });
    svc::SignIn::SignInSilent([&](const svc::SignInResult&) { second = true; });
    svc::Tick();
    EXPECT_TRUE(second);
    // Tick catches the exception and logs it once, at its own level, so it does not reach the
    // caller.
    EXPECT_EQ(Log().Count(engine::log::Level::Exception), 1u);
}

}  // namespace
