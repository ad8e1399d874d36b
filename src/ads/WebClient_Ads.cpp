// The rewarded videos' server requests: the permit before a video and the rewards after.
#include <cmath>
#include <limits>
#include <string>

#include "engine/base/Num.h"
#include "engine/platform/Analytics.h"
#include "modes/infinity/InfinityData.h"
#include "modes/maze/MazeData.h"
#include "modes/mine/MineData.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "state/GameOption.h"
#include "tables/TableManager.h"
#include "tables/Table_Enums.h"
#include "tables/_101_global_value.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_ItemTaken.h"

namespace {

constexpr int32_t kTextItemTakenTitle = 99101691;
constexpr int32_t kTextMineTicketsFull = 99102530;
// Keys of global values holding the seconds that AssetVideoReply adds to a cool-down.
constexpr int32_t kObsidianCoolDownKey = 101665;
constexpr int32_t kRelicStoneCoolDownKey = 101667;
// The same numbers as in RewardVideoFlow.cpp. Types 0 and 3 are absent because obsidian and relic
// stones have requests of their own.
constexpr int32_t kAdMaze = 1, kAdMine = 2, kAdInfinity = 4;

// Gives null when there is no UI or the panel is of another type. Callers test for that, so a
// reward is still credited when it cannot be shown.
UIPanel_ItemTaken* OpenItemTaken() {
    UIManager* ui = UIManager::Instance();
    auto* popup = ui ? dynamic_cast<UIPanel_ItemTaken*>(ui->ShowPanel(EUIPanelType::ItemTaken)) : nullptr;
    if (popup) popup->Init(TableManager::GetString(kTextItemTakenTitle), "");
    return popup;
}

void LogEarned(const std::string& currency, int64_t value) {
    engine::services::Analytics::LogEvent(
        "earn_virtual_currency",
        {{"virtual_currency_name", currency}, {"value", value}, {"source", std::string("ad_reward")}});
}

// Rounds up, so a notice timed with it does not come before the moment itself: 12.2 becomes 13.
// Values at or above the int32_t limit are pinned to it, because casting a double that does not
// fit is undefined.
int32_t Seconds(double seconds) {
    const double up = std::ceil(seconds);
    return up >= static_cast<double>(std::numeric_limits<int32_t>::max())
               ? std::numeric_limits<int32_t>::max()
               : static_cast<int32_t>(up);
}

}  // namespace

void WebClient::CanADView(int32_t adType, std::function<void(bool)> callback) {
    // The permit is requested only from the sync's first callback. If the sync fails, the second
    // one answers false, so the caller hears back on that path too.
    SyncInfosFirst(
        [this, adType, callback] {
            Json fields = Json::object();
            fields["ad_type"] = adType;
            AddRequest(
                "/can_ad_view", std::move(fields),
                [callback](const std::string& body) {
                    const int64_t status = ReplyReader::Parse(body, "/can_ad_view").Status();
                    // Any status but 1 shows its error here, so the caller has only to stop on
                    // false.
                    if (status != 1) ShowErrorCode(status);
                    if (callback) callback(status == 1);
                },
                true, true);
        },
        [callback](int32_t) {
            if (callback) callback(false);
        });
}

// Requests the reward for a ticket video. The reply confirms it and brings the new waiting times;
// the ticket itself is added locally, always one, to the count the game already holds.
void WebClient::SetADViewReward(int32_t adType, std::function<void(bool)> callback) {
    Json fields = Json::object();
    fields["ad_type"] = adType;
    AddRequest(
        "/set_ad_view_reward", std::move(fields),
        [this, adType, callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/set_ad_view_reward");
            const int64_t status = reply.Status();
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(false);
                return;
            }
            const auto mazeKey = reply.Get<int32_t>("maze_key_refresh_time");
            const auto mineKey = reply.Get<int32_t>("mine_key_refresh_time");
            const auto infinityKey = reply.Get<int32_t>("infinity_key_refresh_time");
            const auto infinityRemain = reply.Get<int32_t>("infinity_key_remain");
            GameData& game = GameData::Instance();
            UIPanel_ItemTaken* popup = OpenItemTaken();
            std::string currency;
            if (adType == kAdInfinity) {
                game.pInfinityData().SetTicket(game.pInfinityData().GetTicket() + 1);
                if (popup) popup->AddInfinityKey(1);
            } else if (adType == kAdMine) {
                game.pMineData().pTicket(game.pMineData().pTicket() + 1);
                if (popup) popup->AddMineKey(1);
                currency = "MineTicket";
            } else if (adType == kAdMaze) {
                game.pMazeData().pTicket(game.pMazeData().pTicket() + 1);
                if (popup) popup->AddItem(Table_Enums::EItemType::MazeKey, 1);
                currency = "MazeTicket";
            }
            LogEarned(currency, 1);
            // These waiting times replace the stored ones, whereas the asset videos add to theirs.
            // They are written whichever ticket was earned.
            game.SetADRewardRemainTime_MazeKey(mazeKey);
            game.SetADRewardRemainTime_MineKey(mineKey);
            // Stored with 60 added, so a reply of 300 is kept as 360; the maze and mine times
            // above are kept as sent.
            game.SetADRewardRemainTime_InfinityKey(static_cast<double>(infinityKey) + 60.0);
            game.SetADRewardRemainCount_InfinityKey(infinityRemain);
            // Has to follow the ticket credit above, because the time until the tickets are full
            // is asked of the mine data after it has gained one.
            if (adType == kAdMine)
                LocalPush_Create(ELocalPushKey::Mine, TableManager::GetString(kTextMineTicketsFull),
                                 Seconds(game.pMineData().GetRemainTimeFullTicket()));
            // Called last, so a window that redraws from here reads the new ticket count and
            // waiting times.
            if (callback) callback(true);
        },
        true, true);
}

namespace {

// An asset video's reward: the amount under `key`, credited, shown and its cool-down added.
struct AssetVideo {
    // Serves both as the request's address and as the name given to the reply parser.
    const char* path;
    const char* key;
    const char* currency;
    Table_Enums::EItemType type;
    // Pointers to GameData's members let one reply handler serve both currencies. Each set must
    // point to a single currency, or one balance would be read and another written.
    int64_t (GameData::*get)() const;
    void (GameData::*set)(int64_t);
    double (GameData::*coolDown)() const;
    void (GameData::*setCoolDown)(double);
    int32_t coolDownKey;
};

WebClient::ReplyHandler AssetVideoReply(const AssetVideo& v, std::function<void(bool)> callback) {
    // The description is captured by value, so the handler does not depend on the caller's copy
    // while the request is under way.
    return [v, callback](const std::string& body) {
        const ReplyReader reply = ReplyReader::Parse(body, v.path);
        const int64_t status = reply.Status();
        if (status != 1) {
            WebClient::ShowErrorCode(status);
            if (callback) callback(false);
            return;
        }
        // The server decides the amount. It is added with saturation, so a balance near the
        // int64_t limit stops there instead of wrapping.
        const auto reward = reply.Get<int64_t>(v.key);
        GameData& game = GameData::Instance();
        (game.*v.set)(engine::num::SaturatingAdd((game.*v.get)(), reward));
        LogEarned(v.currency, reward);
        if (UIPanel_ItemTaken* popup = OpenItemTaken()) popup->AddItem(v.type, reward);
        // The table's seconds are added to whatever is still left: with 30 left and a value of
        // 600, the button waits 630. A missing row adds nothing.
        const auto* row = _101_global_value::GetItem(v.coolDownKey);
        (game.*v.setCoolDown)((game.*v.coolDown)() + static_cast<double>(row ? row->_value1 : 0));
        // Comes after the balance and the cool-down are stored, so the caller sees both up to
        // date.
        if (callback) callback(true);
    };
}

}  // namespace

void WebClient::SetADViewReward_Obsidian(int32_t stageBest, std::function<void(bool)> callback) {
    Json fields = Json::object();
    fields["stage_best"] = stageBest;
    // Static and constexpr because the entry consists only of literals and member pointers; it is
    // built once and shared by all calls.
    static constexpr AssetVideo kObsidian{"/set_ad_view_reward_obsidian",
                                          "reward_obsidian",
                                          "Obsidian",
                                          Table_Enums::EItemType::Obsidian,
                                          &GameData::GetObsidian,
                                          &GameData::SetObsidian,
                                          &GameData::GetADRewardRemainTime_Obsidian,
                                          &GameData::SetADRewardRemainTime_Obsidian,
                                          kObsidianCoolDownKey};
    AddRequest(kObsidian.path, std::move(fields), AssetVideoReply(kObsidian, std::move(callback)), true,
               true);
}

void WebClient::SetADViewReward_RelicStone(std::function<void(bool)> callback) {
    static constexpr AssetVideo kRelicStone{"/set_ad_view_reward_relic_stone",
                                            "reward_relic_stone",
                                            "RelicStone",
                                            Table_Enums::EItemType::RelicStone,
                                            &GameData::GetRelicStone,
                                            &GameData::SetRelicStone,
                                            &GameData::GetADRewardRemainTime_RelicStone,
                                            &GameData::SetADRewardRemainTime_RelicStone,
                                            kRelicStoneCoolDownKey};
    // Sends an empty object, since this reward depends on nothing the client has to report.
    AddRequest(kRelicStone.path, Json::object(), AssetVideoReply(kRelicStone, std::move(callback)), true,
               true);
}
