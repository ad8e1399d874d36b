// Real-money purchases against the devserver over HTTP: the store stand-in's signed notice,
// credited once by the server (goods by mail, counts, pensions, flags, payment points), and
// what the purchase entry shows and keeps for each outcome the store reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/BuildSettings.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Store.h"
#include "fixtures/EventRoad.h"
#include "fixtures/MessageCount.h"
#include "fixtures/Screens.h"
#include "fixtures/Toast.h"
#include "quests/MailData.h"
#include "shop/InAppManager.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MessageBox.h"

namespace {

namespace svc = engine::services;
using PR = InAppManager::PurchasedResult;
using Table_Enums::EItemType;

class StorePurchases : public testing_support::EventRoadTest {
protected:
    void SetUp() override {
        EventRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::StartScreens(ui));
        svc::Store::SetReceiptKey(BuildSettings::Text(svc::kReceiptKeySetting).value_or(""));
        InAppManager::FillCatalogue();
        ASSERT_TRUE(Control({{"action", "channel_config"}, {"key", "use_inapp"}, {"value", "TRUE"}}));
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_NO_FATAL_FAILURE(Relogin());
        manager = InAppManager::Instance();
    }
    // Buys through the purchase entry and waits for the outcome; the box's text, answered.
    std::string Buy(const std::string& productId) {
        manager->RequestPurchase(productId);
        EXPECT_TRUE(RunUntil([&] { return !manager->IsPurchasing(); }));
        driver.RunFrames(2);
        return TakeBox();
    }
    std::string TakeBox() {
        auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->GetPanel(EUIPanelType::MessageBox));
        if (!box || !ui->IsShowPanel(EUIPanelType::MessageBox) || box->Messages().empty()) return {};
        const std::string text = box->Messages().back()._msg;
        box->OnBtnConfirm(false);
        driver.RunFor(1.0);
        return text;
    }
    // Every mail in the box, taken; the sum of each item type.
    std::map<EItemType, int64_t> TakeAllMail() {
        std::map<EItemType, int64_t> got;
        Mails();
        auto mails = GameData::Instance().pMailData().pMails();
        for (auto& mail : mails) {
            std::optional<bool> ok;
            client->GetMailItem(mail, {}, [&](bool r, auto, auto) { ok = r; });
            EXPECT_TRUE(RunUntil([&] { return ok.has_value(); }));
            EXPECT_TRUE(ok.value_or(false));
            for (const auto& item : mail->_items) got[item._itemType] += item._itemCount;
        }
        return got;
    }
    // A notice as the store sends it, posted by hand; the server's status.
    int64_t Notify(const std::string& receipt, const std::string& signature) {
        std::optional<std::string> body;
        engine::net::HttpRequest request;
        request.method = engine::net::HttpMethod::Post;
        request.url = server.BaseUrl() + std::string(svc::kStoreNotifyPath);
        request.form = {{"receipt", receipt}, {"signature", signature}};
        engine::net::Http().Send(std::move(request),
                                 [&](const auto&, const engine::net::HttpResponse& res) { body = res.body; });
        EXPECT_TRUE(RunUntil([&] { return body.has_value(); }));
        const auto reply = nlohmann::json::parse(body.value_or(""), nullptr, false);
        return reply.is_object() ? reply.value("status", int64_t{0}) : 0;
    }
    std::string Receipt(const std::string& productId, const std::string& transaction, int64_t account) {
        return nlohmann::ordered_json{{"product_id", productId},
                                      {"transaction_id", transaction},
                                      {"account_id", std::to_string(account)},
                                      {"purchased_at", 1}}
            .dump();
    }
    int32_t Bought(const std::string& productId) {
        const PurchaseInfo* info = GameData::Instance().GetPurchaseInfo(productId);
        return info ? info->_buyCount : 0;
    }
    std::string Text(int32_t key) { return TableManager::GetString(key); }

    UIManager* ui = nullptr;
    InAppManager* manager = nullptr;
};

TEST_F(StorePurchases, AGemPurchaseIsLockedUntilTheStoreReportsThenCreditedOnceByMail) {
    ASSERT_TRUE(svc::ConfigureFromText("store.purchase.gem_550_aos=success@3"));
    testing_support::MessageCount completed(ObserverSystem::EType::OnCompletePurchase);
    const int64_t gems = GameData::Instance().GetGem();
    manager->RequestPurchase("gem_550_aos");
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::TouchLock));
    driver.RunFrames(2);
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::TouchLock)) << "the store has not reported yet";
    const auto& cart = svc::Analytics::Events().back();
    EXPECT_EQ(cart.name, "add_to_cart");
    ASSERT_EQ(cart.params.size(), 5u);
    EXPECT_EQ(cart.params[4].value, (std::variant<std::string, int64_t, double>{std::string("4000")}));

    ASSERT_TRUE(RunUntil([&] { return !manager->IsPurchasing(); }));
    driver.RunFrames(2);
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::TouchLock));
    EXPECT_EQ(TakeBox(), Text(InAppManager::kTextPurchased));
    EXPECT_EQ(completed.heard, 1);
    EXPECT_EQ(Bought("gem_550_aos"), 1);
    EXPECT_EQ(GameData::Instance().GetGem(), gems) << "the gems come by mail, not from the client";

    auto got = TakeAllMail();
    EXPECT_EQ(got[EItemType::Gem], 1100) << "550, doubled for the first purchase of a doubled row";
    EXPECT_EQ(GameData::Instance().GetGem(), gems + 1100);

    // A restart's new transaction ids are new to the server; the second purchase is not doubled.
    ASSERT_NO_FATAL_FAILURE(Relogin());
    EXPECT_EQ(GameData::Instance().GetGem(), gems + 1100) << "both sides agree";
    EXPECT_EQ(Bought("gem_550_aos"), 1);
    EXPECT_EQ(Buy("gem_550_aos"), Text(InAppManager::kTextPurchased));
    EXPECT_EQ(TakeAllMail()[EItemType::Gem], 550 + 100) << "and the payment step of 30 points, at 40";
    ASSERT_NO_FATAL_FAILURE(Relogin());
    EXPECT_EQ(Bought("gem_550_aos"), 2);
}

TEST_F(StorePurchases, TheServerRefusesForgedReplayedForeignAndOverLimitNotices) {
    const std::string key = BuildSettings::Text(svc::kReceiptKeySetting).value_or("");
    const int64_t me = GameData::Instance().GetPlayerID();
    const std::string good = Receipt("gem_100_aos", "t-1", me);
    ASSERT_EQ(Notify(good, svc::SignReceipt(key, good)), 1);
    const size_t mails = Mails();
    struct Case {
        std::string receipt, signature;
        const char* what;
    };
    const std::string other = Receipt("gem_100_aos", "t-2", me);
    const std::string foreign = Receipt("gem_100_aos", "t-3", me + 999);
    const std::string unknown = Receipt("gem_1_aos", "t-4", me);
    const std::string freePackage = Receipt("", "t-5", me);
    const Case cases[] = {{good, svc::SignReceipt(key, good), "a replayed notice"},
                          {other, svc::SignReceipt("another key", other), "a bad signature"},
                          {other, "", "no signature"},
                          {foreign, svc::SignReceipt(key, foreign), "an account that does not exist"},
                          {unknown, svc::SignReceipt(key, unknown), "a product on no table"},
                          {freePackage, svc::SignReceipt(key, freePackage), "no product id"},
                          {"not json", svc::SignReceipt(key, "not json"), "no receipt"}};
    for (const auto& c : cases) EXPECT_NE(Notify(c.receipt, c.signature), 1) << c.what;
    EXPECT_EQ(Mails(), mails) << "nothing was credited";

    // Two more through the store reach the limit of 3; the fourth is refused by the server.
    EXPECT_EQ(Buy("gem_100_aos"), Text(InAppManager::kTextPurchased));
    EXPECT_EQ(Buy("gem_100_aos"), Text(InAppManager::kTextPurchased));
    EXPECT_EQ(Mails(), mails + 3) << "and the payment step of 30 points";
    EXPECT_EQ(Buy("gem_100_aos"), Text(InAppManager::kTextFailed));
    EXPECT_EQ(Mails(), mails + 3);
    EXPECT_EQ(Bought("gem_100_aos"), 2) << "the client counts only what it saw succeed";
    ASSERT_NO_FATAL_FAILURE(Relogin());
    EXPECT_EQ(Bought("gem_100_aos"), 3);
}

TEST_F(StorePurchases, EachStoreReasonShowsItsTextAndGrantsNothing) {
    struct Case {
        const char* answer;
        PR result;
        int32_t toast;  // 0: the failure box
    };
    const Case cases[] = {{"failure:wait", PR::Wait, InAppManager::kTextWait},
                          {"failure:no_item", PR::NoItem, InAppManager::kTextNoItem},
                          {"failure:not_initialized", PR::NotInitialized, InAppManager::kTextNotInitialized},
                          {"failure:no_more_buy", PR::NoMoreBuy, InAppManager::kTextNoMoreBuy},
                          {"failure:not_valid", PR::Failed_Not_Valid, 0},
                          {"failure:failed", PR::Failed, 0},
                          {"cancel", PR::Failed, 0}};
    const size_t mails = Mails();
    for (const auto& c : cases) {
        ASSERT_TRUE(svc::ConfigureFromText(std::string("store.purchase.gem_1200_aos=") + c.answer));
        EXPECT_EQ(InAppManager::ResultOf({svc::AnswerFor("store", "purchase", "gem_1200_aos").outcome,
                                          "gem_1200_aos",
                                          {},
                                          svc::AnswerFor("store", "purchase", "gem_1200_aos").message}),
                  c.result)
            << c.answer;
        const std::string box = Buy("gem_1200_aos");
        if (c.toast) {
            EXPECT_EQ(testing_support::MiddleToast(), Text(c.toast)) << c.answer;
            EXPECT_EQ(box, "") << c.answer;
        } else {
            EXPECT_EQ(box, Text(InAppManager::kTextFailed)) << c.answer;
        }
        EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::TouchLock));
        driver.RunFor(3.0);  // the toast goes
    }
    EXPECT_EQ(InAppManager::ResultOf({svc::Outcome::Failure, "x", {}, "no_item"}), PR::NoItem)
        << "the store's answer for an unknown product";
    EXPECT_EQ(Bought("gem_1200_aos"), 0);
    EXPECT_EQ(Mails(), mails);
}

TEST_F(StorePurchases, PurchasesOffShowOnlyTheFixedToastAndAStoreThatNeverReportsFreesTheLock) {
    // The switch is on only for "true" in any case.
    auto& configs = GlobalData::Instance()._channel_data->_channel_configs;
    ASSERT_TRUE(configs.contains("use_inapp"));
    for (const char* off : {"yes", "false", ""}) {
        configs["use_inapp"] = off;
        svc::ClearCalls();
        manager->RequestPurchase("gem_550_aos");
        EXPECT_EQ(testing_support::MiddleToast(), InAppManager::kTextPurchasesOff) << off;
        EXPECT_TRUE(svc::CallsOf("store").empty()) << off;
        EXPECT_FALSE(manager->IsPurchasing());
        EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::TouchLock));
    }
    configs["use_inapp"] = "True";

    ASSERT_TRUE(svc::ConfigureFromText("store.purchase.gem_550_aos=success@100000"));
    const size_t mails = Mails();
    manager->RequestPurchase("gem_550_aos");
    driver.RunFor(119.0);
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::TouchLock));
    driver.RunFor(2.0);
    EXPECT_FALSE(manager->IsPurchasing());
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::TouchLock));
    EXPECT_EQ(TakeBox(), Text(InAppManager::kTextFailed));
    EXPECT_EQ(Mails(), mails);
}

TEST_F(StorePurchases, PackagesMailTheirGoodsAndDailiesAndSetPensionsFlagsAndPoints) {
    ASSERT_TRUE(Act("event", {{"type", "2"}, {"point", "0"}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_TRUE(Ask([&](auto cb) { client->GetEventPayment(cb); }));
    GameData& game = GameData::Instance();
    EXPECT_FALSE(game.GetIsFan());

    EXPECT_EQ(Buy("pension_2"), Text(InAppManager::kTextPurchased));
    EXPECT_DOUBLE_EQ(game.pPension_pakage19(), 2592000);
    EXPECT_TRUE(game.GetIsFan());
    EXPECT_EQ(game.pEventPayment()->_point, 120);
    EXPECT_EQ(Buy("pension_2"), Text(InAppManager::kTextFailed)) << "its pension still runs";
    EXPECT_EQ(Buy("bm_noads"), Text(InAppManager::kTextNoAds));
    EXPECT_TRUE(game.GetIsNoads());
    EXPECT_EQ(Buy("bm_noads"), Text(InAppManager::kTextFailed)) << "owned already";

    // Goods at once, the first day's gems, and the payment steps of 30 ... 150 points.
    auto got = TakeAllMail();
    EXPECT_EQ(got[EItemType::Gem], 600 + 100 + 300 + (100 + 200 + 300 + 400 + 500));
    EXPECT_EQ(got[EItemType::Gold], 10000 + 20000 + 30000 + 40000 + 50000);
    ASSERT_TRUE(Act("server_day", {{"advance", "86400"}}));
    EXPECT_EQ(TakeAllMail()[EItemType::Gem], 100) << "one daily mail a server day";
    EXPECT_TRUE(TakeAllMail().empty());

    ASSERT_NO_FATAL_FAILURE(Relogin());
    EXPECT_TRUE(game.GetIsFan());
    EXPECT_TRUE(game.GetIsNoads());
    EXPECT_NEAR(game.pPension_pakage19(), 2592000 - 86400, 5);
    EXPECT_EQ(Bought("pension_2"), 1);
    EXPECT_EQ(Bought("bm_noads"), 1);
    ASSERT_TRUE(Ask([&](auto cb) { client->GetEventPayment(cb); }));
    EXPECT_EQ(game.pEventPayment()->_point, 160);
}

}  // namespace
