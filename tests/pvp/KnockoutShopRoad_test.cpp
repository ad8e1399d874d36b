// The tournament's shop, season popup and ranking as a player takes them, against the
// devserver over HTTP: an offer bought for points with the goods and the points agreeing
// on both sides, a buy of yesterday's list answered with the new list, points short of a
// price, a finished week's result shown once over the hub with its mail, and the
// ranking tab fetched once and shown again from its held copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixtures/KnockoutRoad.h"
#include "fixtures/TitleRoad.h"
#include "fixtures/Toast.h"
#include "pvp/KnockoutRecords.h"
#include "pvp/PVPData.h"
#include "pvp/UICom_PVP_KnockoutStage_MakeStage.h"
#include "pvp/UICom_PVP_KnockoutStage_Rank.h"
#include "pvp/UIPanel_PVP_Enter.h"
#include "pvp/UIPanel_PVP_KnockoutStage.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Round.h"
#include "pvp/UIPanel_PVP_KnockoutStage_SeasonResult.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Shop.h"
#include "quests/ContentsLockData.h"
#include "quests/MailData.h"
#include "stage/UIPanel_WorldMap.h"
#include "tables/_101_global_value.h"
#include "ui/UIPanel_MenuController.h"

namespace {

using namespace testing_support;
using namespace testing_support::knockout;
using ELockType = ContentsLockData::ELockType;
using Table_Enums::EItemType;

GameData& Game() {
    return GameData::Instance();
}
int64_t G(int32_t key) {
    return _101_global_value::Value1(key);
}
std::string S(int32_t key) {
    return TableManager::GetString(key);
}

class KnockoutShopRoad : public knockout::Road {
protected:
    void OpenShop() {
        ASSERT_TRUE(
            TapUntil(Hub()->_makeStage->gameObject()->Find("BtnShop"), [] { return Shop() != nullptr; }));
        ASSERT_TRUE(Run([] { return WebClient::Instance()->IsAllTaskDone(); }));
    }
    static std::vector<UICom_PVP_KnockoutStage_Shop_Item*> Offers() {
        std::vector<UICom_PVP_KnockoutStage_Shop_Item*> out;
        for (const auto& ref : Shop()->pItems())
            if (auto* v = ref.Get(); v && v->gameObject()->activeSelf()) out.push_back(v);
        return out;
    }
    size_t Sent(const std::string& path) const {
        const Strings paths = Requests();
        return static_cast<size_t>(std::count(paths.begin(), paths.end(), path));
    }
    nlohmann::json ServerKnockout() { return ServerAccount()["features"]["knockout"]; }
    int64_t ServerGems() { return ServerAccount().value("gem", int64_t{-1}); }
    void Settle() {
        ASSERT_TRUE(Run([] { return WebClient::Instance()->IsAllTaskDone(); }));
    }
};

TEST_F(KnockoutShopRoad, AnOfferBoughtForPointsAgreesOnBothSidesAndYesterdaysListIsReplaced) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    Control("knockout_state", ThisDevice({{"current_score", "300"}}));
    Control("knockout_shop", ThisDevice({{"rows", "142001,142002"}}));  // gems x1, obsidian x1, 100 each
    ASSERT_NO_FATAL_FAILURE(EnterHub());
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    UIPanel_PVP_KnockoutStage_Shop* shop = Shop();
    auto offers = Offers();
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(shop->_text_point->text(), TableManager::GetString(99103604, 300));
    EXPECT_EQ(offers[0]->_text_name->text(), TableManager::GetItemTypeName(EItemType::Gem) + " x 1");
    EXPECT_EQ(offers[0]->_text_desc->text(), S(99251003));
    EXPECT_EQ(offers[0]->_text_price->text(), "100");

    // Bought: sold out at once, the points and the goods on both sides.
    const int64_t gems = Game().GetGem(), serverGems = ServerGems();
    ASSERT_TRUE(
        TapUntil(offers[0]->_go_btn_buy.Get(), [&] { return offers[0]->_go_sold_out->activeSelf(); }));
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_FALSE(offers[0]->_go_btn_buy->activeSelf());
    EXPECT_EQ(Game()._knockout_stage_info.current_score, 200);
    EXPECT_EQ(ServerKnockout().value("current_score", -1), 200);
    EXPECT_EQ(Game().GetGem(), gems + 1);
    EXPECT_EQ(ServerGems(), serverGems + 1);
    EXPECT_EQ(Game().pPVPData().pShopItems()[0].is_sold_out, 1);
    ASSERT_TRUE(Run([shop] { return shop->_text_point->text() == TableManager::GetString(99103604, 200); }));

    // The server day turns: the old list's offer is refused quietly, the new list comes
    // with the notice and the points stay.
    const size_t gets = Sent("/pvp_knockout_stage_shop_get");
    Control("server_day", {{"advance", "50001"}});
    ASSERT_TRUE(TapUntil(offers[1]->_go_btn_buy.Get(), [this] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), S(99103676));
    ASSERT_NO_FATAL_FAILURE(AnswerBox());
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(Sent("/pvp_knockout_stage_shop_get"), gets + 1);
    EXPECT_FALSE(Game().pPVPData().pIsMustRequestShopItems());
    EXPECT_EQ(Game()._knockout_stage_info.current_score, 200);
    EXPECT_EQ(ServerKnockout().value("current_score", -1), 200);
    offers = Offers();
    const auto& list = Game().pPVPData().pShopItems();
    ASSERT_EQ(offers.size(), list.size());
    ASSERT_FALSE(list.empty());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_GT(list[i].id, 2) << "a new day's offers";
        EXPECT_EQ(offers[i]->pShopItem()->id, list[i].id);
        EXPECT_TRUE(offers[i]->_go_btn_buy->activeSelf());
    }

    // Spent down to nothing: the toast, nothing sent, nothing changed.
    ASSERT_GE(list.size(), 3u);
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(
            TapUntil(offers[i]->_go_btn_buy.Get(), [&] { return offers[i]->_go_sold_out->activeSelf(); }));
        ASSERT_NO_FATAL_FAILURE(Settle());
    }
    EXPECT_EQ(Game()._knockout_stage_info.current_score, 0);
    EXPECT_EQ(ServerKnockout().value("current_score", -1), 0);
    const size_t buys = Sent("/pvp_knockout_stage_shop_buy");
    ASSERT_TRUE(TapUntil(offers[2]->_go_btn_buy.Get(), [] { return MiddleToast() == S(99103148); }));
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(Sent("/pvp_knockout_stage_shop_buy"), buys);
    EXPECT_TRUE(offers[2]->_go_btn_buy->activeSelf());
    EXPECT_EQ(S(99103148), "You do not have enough to pay for this.");
}

TEST_F(KnockoutShopRoad, AFinishedWeeksResultShowsOnceOverTheHubWithItsMail) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    // Rank 21 of 429 is the top 4.9 per cent.
    Control("knockout_result", ThisDevice({{"rank", "21"}, {"player_count", "429"}, {"score", "900"}}));
    const size_t claims = Sent("/pvp_knockout_stage_claim_reward");
    ASSERT_NO_FATAL_FAILURE(EnterHub());
    ASSERT_TRUE(Run([] { return Season() != nullptr; }, false, 10));
    UIPanel_PVP_KnockoutStage_SeasonResult* popup = Season();
    EXPECT_EQ(Sent("/pvp_knockout_stage_claim_reward"), claims + 1);
    EXPECT_EQ(popup->_text_rank->text(), TableManager::GetString(99102089, 21, 21.0f / 429.0f * 100.0f));
    EXPECT_EQ(G(1011087), 760);
    EXPECT_EQ(G(1011098), 380);
    EXPECT_EQ(popup->_text_reward_gem->text(), "760");
    EXPECT_EQ(popup->_text_reward_honor->text(), "380");
    // The mailbox was reloaded with the week's mail.
    ASSERT_TRUE(Run([] {
        for (const auto& mail : Game().pMailData().pMails())
            if (mail->_items ==
                std::vector<MailData::MailItem>{{EItemType::Gem, 760}, {EItemType::HonorPoint, 380}})
                return true;
        return false;
    }));

    ASSERT_TRUE(
        TapUntil(popup->gameObject()->Find("Container/BtnClose"), [] { return Season() == nullptr; }));
    // The next refresh (leaving a tab) asks again and shows nothing.
    UIPanel_PVP_KnockoutStage* hub = Hub();
    ASSERT_TRUE(TapUntil(hub->gameObject()->Find("BtnRules"),
                         [hub] { return hub->ShownViews() == std::vector<std::string>{"RuleTab"}; }));
    ASSERT_TRUE(TapUntil(hub->gameObject()->Find("BtnRules"),
                         [hub] { return hub->ShownViews() == std::vector<std::string>{"MakeStage"}; }));
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(Sent("/pvp_knockout_stage_claim_reward"), claims + 2);
    Idle(0.5);
    EXPECT_EQ(Season(), nullptr);
}

TEST_F(KnockoutShopRoad, TheRankingIsFetchedOnceAndShownAgainFromItsHeldCopy) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(EnterHub());
    // A bracket made (the week's ranking counts only those who made one), its list confirmed.
    ASSERT_TRUE(
        TapUntil(Hub()->_makeStage->gameObject()->Find("BtnMake"), [] { return Round() != nullptr; }));
    engine::ui::test::Tap(Round()->gameObject()->Find("Touch"));
    ASSERT_TRUE(TapUntil(Round()->_go_btn_confirm.Get(), [] { return Round() == nullptr; }));
    UIPanel_PVP_KnockoutStage* hub = Hub();
    ASSERT_TRUE(
        Run([hub] { return hub->ShownViews() == std::vector<std::string>{"CurrentStage"}; }, false, 5));
    Control("knockout_state", ThisDevice({{"total_score", "12345"}}));
    Game()._knockout_stage_info.total_score = 12345;  // as the next match's reply would bring it
    ASSERT_NE(hub, nullptr);
    auto* tab = hub->_go_rank->GetComponent<UICom_PVP_KnockoutStage_Rank>();
    ASSERT_NE(tab, nullptr);
    const size_t ranks = Sent("/pvp_knockout_stage_get_rank");
    ASSERT_TRUE(
        TapUntil(hub->gameObject()->Find("BtnRank"), [tab] { return !tab->_list_rank_items.empty(); }));
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(Sent("/pvp_knockout_stage_get_rank"), ranks + 1);
    ASSERT_EQ(tab->_list_rank_items.size(), 1u);
    UICom_PVP_KnockoutStage_RankItem* row = tab->_list_rank_items[0].Get();
    EXPECT_EQ(row->_text_rank->text(), "1");
    EXPECT_TRUE(row->_go_gold_medal->activeSelf());
    EXPECT_EQ(row->_text_score->text(), "12,345");
    EXPECT_EQ(tab->_text_my_rank->text(), TableManager::GetString(99101290, 1, 100));
    EXPECT_EQ(tab->_text_my_nick->text(), Game().GetPlayerName());
    EXPECT_EQ(tab->_text_my_totalscore->text(), "12,345");

    // Hidden and shown again the same day: the held copy, no request.
    ASSERT_TRUE(TapUntil(hub->gameObject()->Find("BtnRank"),
                         [hub] { return hub->ShownViews() == std::vector<std::string>{"CurrentStage"}; }));
    Idle(1.2);
    ASSERT_TRUE(TapUntil(hub->gameObject()->Find("BtnRank"),
                         [hub] { return hub->ShownViews() == std::vector<std::string>{"RankTab"}; }));
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(Sent("/pvp_knockout_stage_get_rank"), ranks + 1);
    EXPECT_EQ(tab->_list_rank_items.size(), 1u);
}

}  // namespace
