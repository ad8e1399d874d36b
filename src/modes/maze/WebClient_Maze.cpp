// The maze's requests: its download, the stage rolls, entry, the stage endings, the
// ticket slots, and the maze shop's refresh and purchase.
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/platform/Analytics.h"
#include "modes/maze/MazeData.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "progression/AbilityData.h"
#include "quests/MissionData.h"
#include "relics/RelicData.h"
#include "relics/RelicManager.h"
#include "state/GameData.h"
#include "state/GameOption.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/UIManager.h"

namespace {

// Same key as UIPanel_Maze_Shop::kRefreshPriceKey; change the two together. The row's _value1 is
// the gem price taken off after a paid refresh.
constexpr int32_t kRefreshPriceKey = 101418;
// What a refresh reports when the flush before it failed.
constexpr int32_t kFlushFailed = -50;
// The client's own code for a stage that does not fit the tables.
constexpr int32_t kStageMismatch = -49;
constexpr int32_t kTextStageMismatch = 99101352;
constexpr int32_t kTextTicketsFull = 99102404;

void ShowText(int32_t key) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowMessageBox(TableManager::GetString(key), EMessageBoxType::OK);
}

// Rounds up so that a delay built from it does not end early: 12.1 gives 13. Zero and below give
// 0, and values past the int32 range are capped before the cast, which would otherwise be
// undefined.
int32_t WholeSecondsUp(double seconds) {
    const double up = std::ceil(seconds);
    if (up >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (up <= 0) return 0;
    return static_cast<int32_t>(up);
}

// "/get_maze_item" and "/retreat_maze": the stage the reply rolled for the item.
void ApplyStageReply(const std::shared_ptr<MazeItemInfo>& mazeItem,
                     const std::array<MazeRewardInfo, 4>& rewards, bool showErr,
                     const std::function<void(int32_t)>& callback) {
    // SetStage decides whether the rolled rewards fit. If they do not, the callback gets -49 even
    // though the server answered with success; showErr controls the message alone, not the
    // callback.
    if (GameData::Instance().pMazeData().SetStage(mazeItem.get(), rewards)) {
        if (callback) callback(1);
        return;
    }
    if (showErr) ShowText(kTextStageMismatch);
    if (callback) callback(kStageMismatch);
}

}  // namespace

// Loads the whole maze state. Record, items, ticket time and shop are all read out of the reply
// before MazeData is touched, then applied together.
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
            // The items are read from the reply itself, not from inside maze_info, so they have to
            // be added to the record before Init takes it.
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

// The refresh request is sent from the first callback of SyncInfosFirst. If the flush fails, the
// second one reports -50 and no refresh is requested; isErrMsg has no effect on that path.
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
                    // The shop arrives under maze_shop_item here but under maze_shop in
                    // "/get_maze"; ReadShop handles both.
                    const MazeData::ShopRecord shop = MazeData::ReadShop(reply.Object("maze_shop_item"));
                    GameData& game = GameData::Instance();
                    game.pMazeData().RefreshMazeShopProducts(shop);
                    // The gems come off the local count after the server has accepted, so a
                    // refused refresh costs nothing here. With 300 gems and a price of 50, 250
                    // remain. If the price row is missing, an error is logged and the price counts
                    // as 0.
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

// Asks the server to roll the stage at the item's current index. The reply handler holds the
// shared pointer, so the item outlives the wait even if its other owners let go.
void WebClient::GetMazeItem(std::shared_ptr<MazeItemInfo> mazeItem, bool isShowErrMsg,
                            std::function<void(int32_t)> callback) {
    // The table key is part of the request, so an item without its row is refused before sending,
    // with -49 and no message whatever isShowErrMsg says.
    if (!mazeItem || !mazeItem->_tableInfo) {
        if (callback) callback(kStageMismatch);
        return;
    }
    Json fields = Json::object();
    fields["maze_data_id"] = mazeItem->_tableInfo->_key;
    fields["stage_index"] = mazeItem->_stageIndex;
    AddRequest(
        "/get_maze_item", std::move(fields),
        [mazeItem, isShowErrMsg, callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/get_maze_item");
            const int32_t status = reply.Status32();
            if (status != 1) {
                if (isShowErrMsg) ShowErrorCode(status);
                if (callback) callback(status);
                return;
            }
            const auto id = reply.Get<int64_t>("maze_item_id");
            const auto rewards = MazeData::ReadStage(reply.Object("maze_stage"));
            // Stored before the stage is applied, so the item keeps its new id even when the stage
            // is refused. ClearMaze sends this id back as maze_item_id.
            mazeItem->_serverID = id;
            ApplyStageReply(mazeItem, rewards, isShowErrMsg, callback);
        },
        true, true);
}

// The first lambda just reads the reply and returns a second one that changes the game state,
// which keeps parsing and applying apart.
void WebClient::EnterMaze(std::function<void(bool)> callback) {
    GrowthRequest(
        "/enter_maze", Json::object(),
        [this](const ReplyReader& reply) -> std::function<void()> {
            MazeData::Record info = MazeData::Read(reply.Object("maze_info"));
            const auto run = reply.Get<int32_t>("cur_ticket_refresh_time");
            return [this, info, run] {
                MazeData& maze = GameData::Instance().pMazeData();
                maze.Init(info, run);
                // Init has to come first, since the ticket count and the time until full are read
                // from the data it sets. With tickets already full no notification is made; with
                // 1800.2 seconds to go it is set for 1801.
                if (maze.pTicket() < maze.pTicketMax())
                    LocalPush_Create(ELocalPushKey::Maze, TableManager::GetString(kTextTicketsFull),
                                     WholeSecondsUp(maze.GetRemainTimeFullTicket()));
            };
        },
        std::move(callback));
}

// Reports a won stage. The points in the reply go to the callback and are not added to MazeData
// here. Failures show no message; the caller learns of them from the status.
void WebClient::ClearMaze(std::shared_ptr<MazeItemInfo> mazeItem, std::shared_ptr<MazeStageInfo> mazeStage,
                          int32_t remainTime, OnClearMazeResult callback) {
    // Shared by the check before sending and the reply handler, so a failure reaches the callback
    // in one form: the status followed by five zeros.
    auto fail = [callback](int32_t status) {
        if (callback) callback(status, 0, 0, 0, 0, 0);
    };
    if (!mazeItem || !mazeItem->_tableInfo || !mazeStage) return fail(kStageMismatch);
    Json fields = Json::object();
    fields["maze_item_id"] = mazeItem->_serverID;
    fields["maze_data_id"] = mazeItem->_tableInfo->_key;
    fields["stage_index"] = mazeItem->_stageIndex;
    fields["reward_index"] = mazeStage->_rewardIndex;
    fields["stage_remain_time"] = remainTime;
    fields["crypto"] = GameData::Instance().pMazeData().pCrypto();
    fields["maze_point_rate"] = GameData::Instance().pAbilityData().GetMazePointRate();
    // Worked out before sending, so the reply handler needs just this flag and not the stage
    // itself.
    const bool boss = mazeStage->_tableInfo && mazeStage->_tableInfo->_boss != 0;
    AddRequest(
        "/clear_maze", std::move(fields),
        [boss, callback, fail](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/clear_maze");
            const int32_t status = reply.Status32();
            if (status != 1) return fail(status);
            // The relic is optional: a reply without one leaves this empty and AddRelic is
            // skipped.
            std::optional<RelicInfo::Record> relic;
            if (const auto r = reply.OptionalObject("relic")) relic = RelicData::ReadRelic(*r);
            const auto next = reply.Get<int32_t>("next_stage_index");
            const auto remain = reply.Get<int32_t>("stage_remain_time");
            const auto base = reply.Get<int64_t>("point_base");
            const auto bonus = reply.Get<int64_t>("point_bonus");
            const auto bonus2 = reply.Get<int64_t>("point_bonus2");
            // Relic and boss mission progress are applied before the callback, so the code it runs
            // already sees both.
            if (relic) RelicManager::AddRelic(*relic);
            if (boss)
                GameData::Instance().pMissionData().AddHardMissionProgress(Table_Enums::EQuestType::Maze_Boss,
                                                                           1);
            if (callback) callback(1, next, remain, base, bonus, bonus2);
        },
        true, true);
}

// Changes no local state and shows no message; success and error statuses alike go to the
// callback.
void WebClient::FailMaze(std::function<void(int32_t)> callback) {
    AddRequest(
        "/fail_maze", Json::object(),
        [callback](const std::string& body) {
            const int32_t status = ReplyReader::Parse(body, "/fail_maze").Status32();
            if (callback) callback(status);
        },
        true, true);
}

// Sends the table key but no stage index, because a retreat goes back to the first stage. Unlike
// GetMazeItem, it shows server errors without asking the caller and leaves _serverID as it was.
void WebClient::RetreatMaze(std::shared_ptr<MazeItemInfo> mazeItem, std::function<void(int32_t)> callback) {
    if (!mazeItem || !mazeItem->_tableInfo) {
        if (callback) callback(kStageMismatch);
        return;
    }
    Json fields = Json::object();
    fields["maze_data_id"] = mazeItem->_tableInfo->_key;
    AddRequest(
        "/retreat_maze", std::move(fields),
        [mazeItem, callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/retreat_maze");
            const int32_t status = reply.Status32();
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(status);
                return;
            }
            const auto rewards = MazeData::ReadStage(reply.Object("maze_stage"));
            // Reset before the stage is applied, so SetStage sees the item at index 0. The index
            // stays 0 even if the rolled stage is then refused with -49.
            mazeItem->_stageIndex = 0;
            ApplyStageReply(mazeItem, rewards, true, callback);
        },
        true, true);
}

// The empty reply handler means this method takes nothing from the reply itself; the caller just
// gets a bool.
void WebClient::AddMazeTicketMax(std::function<void(bool)> callback) {
    GrowthRequest("/add_maze_ticket_max", Json::object(), {}, std::move(callback));
}

// The slot index is sent as given, and like the request above it passes no reply handler, so
// neither the purchased goods nor the points are handled in this method.
void WebClient::BuyMazeShopItem(int32_t slotIndex, std::function<void(bool)> callback) {
    Json fields = Json::object();
    fields["maze_shop_item_index"] = slotIndex;
    GrowthRequest("/buy_maze_shop_item", std::move(fields), {}, std::move(callback));
}
