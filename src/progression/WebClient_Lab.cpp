// The laboratory's endpoints: research levels, the shop renewal and a purchase.
#include <string>

#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Log.h"
#include "engine/platform/Analytics.h"
#include "net/ReplyReader.h"
#include "net/StatusRequest.h"
#include "net/WebClient.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"

namespace {

// Row of the global value table whose _value1 is the gem price of a paid renewal.
constexpr int32_t kRenewalPriceKey = 102090;

// Flushes the sync deltas (the server judges on the progress it has counted), then one
// request whose status-1 reply `onOk` reads.
void LabRequest(WebClient& client, const char* path, WebClient::Json fields,
                std::function<void(const ReplyReader&)> onOk, std::function<void(bool ok)> callback) {
    // onOk may be null: the obsidian level and the purchase pass nullptr because they apply
    // nothing from their replies here.
    status_request::SendAfterSync(client, path, std::move(fields), std::move(onOk), std::move(callback));
}

}  // namespace

// The research level itself is not raised here; the only thing taken from the reply is a shop
// product that may come with the new level.
void WebClient::AddLevelLab_Gem(int32_t tableKey, std::function<void(bool ok)> callback) {
    Json fields = Json::object();
    fields["table_id"] = tableKey;
    LabRequest(
        *this, "/add_level_lab_gem", std::move(fields),
        [](const ReplyReader& reply) {
            // The field is optional. Without this test, a reply lacking it would add a product
            // with the default key 0.
            if (reply.Has("shop_item_table_key"))
                GameData::Instance().pAbilityData().AddLabShopProduct(
                    reply.Get<int32_t>("shop_item_table_key", 0));
        },
        std::move(callback));
}

void WebClient::AddLevelLab_Obsidian(int32_t tableKey, std::function<void(bool ok)> callback) {
    Json fields = Json::object();
    fields["table_id"] = tableKey;
    LabRequest(*this, "/add_level_lab_obsidian", std::move(fields), nullptr, std::move(callback));
}

// The index is the product's place in the server's list, as kept by
// UICom_Laboratory_Shop_Item::pIndex, not its table key. Passing a key would name a different
// product.
void WebClient::BuyLabShopItem(int32_t productIndex, std::function<void(bool ok)> callback) {
    Json fields = Json::object();
    fields["lab_shop_item_index"] = productIndex;
    LabRequest(*this, "/buy_lab_shop_item", std::move(fields), nullptr, std::move(callback));
}

// The callback runs once on each path: false after a failed sync or a refused status, true after
// the new products are in place.
void WebClient::RefreshLabShopItems(bool isFree, std::function<void(bool ok)> callback) {
    // The server judges the renewal on the progress it has counted.
    SyncInfosFirst(
        [this, isFree, callback]() {
            Json fields = Json::object();
            fields["is_free"] = isFree ? 1 : 0;
            AddRequest(
                "/refresh_lab_shop_items", std::move(fields),
                [isFree, callback](const std::string& body) {
                    const ReplyReader reply = ReplyReader::Parse(body, "/refresh_lab_shop_items");
                    const int32_t status = reply.Status32();
                    if (status != 1) {
                        ShowErrorCode(status);
                        if (callback) callback(false);
                        return;
                    }
                    auto shop = AbilityData::ReadLabShop(reply.Object("lab_shop_item"));

                    GameData& game = GameData::Instance();
                    // The new list and its remaining time replace the old ones together, ahead of
                    // the broadcast below, so listeners never redraw the old products.
                    game.pAbilityData().RefreshLabShopProducts(shop.remainTime, std::move(shop.products));
                    // A free renewal skips the whole block: no gem is deducted and no spending
                    // event is logged.
                    if (!isFree) {
                        int64_t price = 0;
                        if (const auto* row = _101_global_value::GetItem(kRenewalPriceKey)) {
                            price = static_cast<int32_t>(row->_value1);
                        } else {
                            engine::log::Error("global value " + std::to_string(kRenewalPriceKey) +
                                               " (lab shop renewal price) is missing");
                        }
                        // The server has charged it already.
                        game.SetGem(game.GetGem() - price);
                        // Logged only after an accepted paid renewal; the level sent is the
                        // current stage.
                        engine::services::Analytics::LogEvent(
                            "spend_virtual_currency", {{"virtual_currency_name", std::string("Gem")},
                                                       {"value", price},
                                                       {"source", std::string("refresh_lab_shop_items")},
                                                       {"level", static_cast<int64_t>(game.GetCurStage())}});
                    }
                    // Sent once products and gems are both up to date, because listeners may read
                    // either. The requester's own callback comes last, after the listeners have
                    // been told.
                    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnReInitedLabShopProducts());
                    if (callback) callback(true);
                },
                true, true);
        },
        [callback](int32_t) {
            // A failed sync stops here: nothing is requested, and products and gems stay as they
            // were.
            if (callback) callback(false);
        });
}
