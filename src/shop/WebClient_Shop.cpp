// The exchange shop's timers: "/get_shop_exchange"; the sale windows of limited packages:
// "/get_shop_limited"; the asset tab's waits and purchases: "/get_shop_asset_item",
// "/buy_shop_asset_item", "/buy_shop_obsidian".
#include "engine/base/Num.h"
#include "engine/platform/Analytics.h"
#include "net/ReplyReader.h"
#include "net/StatusRequest.h"
#include "net/WebClient.h"
#include "shop/ShopAssetGoods.h"
#include "state/GameData.h"

namespace {

void LogCurrency(const char* event, const char* currency, int64_t value) {
    // The stage is read at the moment of logging, so a purchase is filed under the stage reached
    // when its reply was handled.
    engine::services::Analytics::LogEvent(
        event, {{"virtual_currency_name", std::string(currency)},
                {"value", value},
                {"source", std::string("shop")},
                {"level", static_cast<int64_t>(GameData::Instance().GetCurStage())}});
}

}  // namespace

void WebClient::GetShopExchange(std::function<void(bool)> callback, bool isShowWaitUI) {
    AddRequest(
        "/get_shop_exchange", std::nullopt,
        [callback](const std::string& body) {
            // The wait flag fills both trailing arguments of the request, so a quiet refresh
            // switches them off together, where the other requests pass true for both.
            const ReplyReader reply = ReplyReader::Parse(body, "/get_shop_exchange");
            const int32_t status = reply.Status32();
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(false);
                return;
            }
            // Both times are read before either is stored, so a failed read of the second can't
            // leave one timer new and the other old.
            const auto honorBox = reply.Get<int32_t>("remain_time_relic_free_box");
            const auto crystalSword = reply.Get<int32_t>("remain_time_crystal_sword_1");
            GameData& game = GameData::Instance();
            game.pShopExchangeRemainTime_HonorFreeBox(honorBox);
            game.pShopExchangeRemainTime_CrystalSword_1(crystalSword);
            if (callback) callback(true);
        },
        isShowWaitUI, isShowWaitUI);
}

void WebClient::GetShopLimited(std::function<void(bool)> callback) {
    AddRequest(
        "/get_shop_limited", Json{{"os_type", 0}},
        [callback](const std::string& text) {
            const ReplyReader reply = ReplyReader::Parse(text, "/get_shop_limited");
            const int32_t status = reply.Status32();
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(false);
                return;
            }
            // The list is built in full before it replaces the old one, so packages missing from
            // the reply disappear. Times arrive as whole numbers and are kept as doubles.
            auto limited = reply.Items("pakage_limited", [](const ReplyReader& item) {
                return ShopLimited{item.Get<std::string>("product_id"),
                                   static_cast<double>(item.Get<int64_t>("begin_time")),
                                   static_cast<double>(item.Get<int64_t>("remain_time"))};
            });
            GameData& game = GameData::Instance();
            game.pShopLimited() = std::move(limited);
            // This has to follow the assignment so that it works on the new list, and it precedes
            // the callback so that a redraw finds both in step.
            game.InitShopPakageOrderRemainTime();
            if (callback) callback(true);
        },
        true, true);
}

namespace shop_asset {

void GetShopAssetItem(WebClient& client, std::function<void(bool)> callback) {
    status_request::Send(
        client, "/get_shop_asset_item", std::nullopt,
        [](const ReplyReader& reply) {
            // A new object is filled and then swapped in, so the stored waits are replaced
            // together, and code that still shares the old object keeps a consistent set.
            auto info = std::make_shared<ShopAssetItemInfo>();
            info->_remainTime_weaponStone_2 = reply.Get<int32_t>("remain_time_weapon_stone_2");
            info->_remainTime_infinityMarble = reply.Get<int32_t>("remain_time_infinity_marble_time");
            info->_remainTime_soulStone_6 = reply.Get<int32_t>("remain_time_soul_stone_6star_time");
            GameData::Instance()._shopAssetItemInfo = std::move(info);
        },
        std::move(callback));
}

void BuyShopAssetItem(WebClient& client, const _129_market_shop_Item::Values* tableInfo,
                      std::function<void(bool)> callback) {
    // Without a row nothing is sent, and the callback is told before this call returns, not later
    // as with a reply.
    if (!tableInfo) {
        if (callback) callback(false);
        return;
    }
    // The row is copied because the handler runs after this function has returned; the caller's
    // pointer need not live that long.
    const _129_market_shop_Item::Values row = *tableInfo;
    WebClient::Json fields = WebClient::Json::object();
    fields["shop_item_data_key"] = row._key;
    // The amounts are the client's row; the reply only says yes.
    status_request::SendAfterSync(
        client, "/buy_shop_asset_item", std::move(fields),
        [row](const ReplyReader&) {
            GameData& game = GameData::Instance();
            // The price leaves the balance only once the server has agreed. With 500 gems and a
            // price of 120, the balance stays 500 while the request is under way and then becomes
            // 380.
            game.SetGem(game.GetGem() - row._price);
            LogCurrency("spend_virtual_currency", "Gem", row._price);
            shop_asset::Grant(game, row._key, row._count);
            // The earning is logged only for goods that are known and have a name for it; for
            // others the spending entry above stands alone.
            if (const shop_asset::Good* good = shop_asset::GoodOf(row._key); good && good->earnName)
                LogCurrency("earn_virtual_currency", good->earnName, row._count);
        },
        std::move(callback));
}

void BuyShopObsidian(WebClient& client, const _129_market_shop_Obsidian::Values* tableInfo,
                     std::function<void(bool)> callback) {
    // The same contract as the asset purchase: no row means an immediate false and no request.
    if (!tableInfo) {
        if (callback) callback(false);
        return;
    }
    const _129_market_shop_Obsidian::Values row = *tableInfo;
    WebClient::Json fields = WebClient::Json::object();
    fields["shop_obsidian_data_key"] = row._key;
    status_request::SendAfterSync(
        client, "/buy_shop_obsidian", std::move(fields),
        [row](const ReplyReader& reply) {
            // The credited amount comes from the reply here, not from the row. It is read first,
            // so a reply without a usable amount fails before any gems are taken.
            const auto reward = reply.Get<int64_t>("reward_obsidian");
            GameData& game = GameData::Instance();
            game.SetGem(game.GetGem() - row._price);
            // The sum stops at the type's limit instead of wrapping round to a negative balance.
            game.SetObsidian(engine::num::SaturatingAdd(game.GetObsidian(), reward));
            shop_asset::ShowTaken({{Table_Enums::EItemType::Obsidian, reward}});
            LogCurrency("spend_virtual_currency", "Gem", row._price);
            LogCurrency("earn_virtual_currency", "Obsidian", row._count);
        },
        std::move(callback));
}

}  // namespace shop_asset
