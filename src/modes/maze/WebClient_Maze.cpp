// The maze's download and the maze shop's refresh: "/get_maze", "/refresh_maze_shop_items".
#include "engine/base/Log.h"
#include "engine/platform/Analytics.h"
#include "modes/maze/MazeData.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"

namespace {

constexpr int32_t kRefreshPriceKey = 101418;
// What a refresh reports when the flush before it failed.
constexpr int32_t kFlushFailed = -50;

}  // namespace

void WebClient::GetMazeInfo(std::function<void(int32_t)> callback) {
    AddRequest(
        "/get_maze", std::nullopt,
        [callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/get_maze");
            const int32_t status = reply.Status32();
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(status);
                return;
            }
            MazeData::Record info = MazeData::Read(reply.Object("maze_info"));
            info.items = MazeData::ReadItems(reply);
            const auto run = reply.Get<int32_t>("cur_ticket_refresh_time");
            const MazeData::ShopRecord shop = MazeData::ReadShop(reply.Object("maze_shop"));
            MazeData& maze = GameData::Instance().pMazeData();
            maze.Init(info, run);
            maze.RefreshMazeShopProducts(shop);
            if (callback) callback(1);
        },
        false, false);
}

void WebClient::RefreshMazeShopItems(bool isFree, bool isErrMsg, std::function<void(int32_t)> callback) {
    SyncInfosFirst(
        [this, isFree, isErrMsg, callback] {
            Json fields = Json::object();
            fields["is_free"] = isFree ? 1 : 0;
            AddRequest(
                "/refresh_maze_shop_items", std::move(fields),
                [isFree, isErrMsg, callback](const std::string& body) {
                    const ReplyReader reply = ReplyReader::Parse(body, "/refresh_maze_shop_items");
                    const int32_t status = reply.Status32();
                    if (status != 1) {
                        if (isErrMsg) ShowErrorCode(status);
                        if (callback) callback(status);
                        return;
                    }
                    const MazeData::ShopRecord shop = MazeData::ReadShop(reply.Object("maze_shop_item"));
                    GameData& game = GameData::Instance();
                    game.pMazeData().RefreshMazeShopProducts(shop);
                    if (!isFree) {
                        int64_t price = 0;
                        if (const auto* row = _101_global_value::GetItem(kRefreshPriceKey))
                            price = row->_value1;
                        else
                            engine::log::Error("global value " + std::to_string(kRefreshPriceKey) +
                                               " (maze shop refresh price) is missing");
                        game.SetGem(game.GetGem() - price);
                        engine::services::Analytics::LogEvent(
                            "spend_virtual_currency", {{"virtual_currency_name", std::string("Gem")},
                                                       {"value", price},
                                                       {"source", std::string("RefreshMazeShopProducts")},
                                                       {"level", static_cast<int64_t>(game.GetStageCur())}});
                    }
                    if (callback) callback(1);
                },
                true, true);
        },
        [callback](int32_t) {
            if (callback) callback(kFlushFailed);
        });
}
