// The events' endpoints: the new-user event's state.
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "shop/ShopRecords.h"
#include "state/GameData.h"

void WebClient::GetEventNewUser(std::function<void(bool ok)> callback) {
    AddRequest(
        "/event_newuser_get", std::nullopt,
        [callback = std::move(callback)](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/event_newuser_get");
            const int32_t status = reply.Status32();
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(false);
                return;
            }
            const ReplyReader state = reply.Object("event_newuser");
            const auto dayCount = state.Get<int32_t>("day_count");
            const auto dayReward = state.Get<int32_t>("day_reward");
            auto rewards = reply.Items("event_newuser_data", [](const ReplyReader& r) {
                Event_NewUser::Reward reward;
                reward._index = r.Get<int32_t>("id");
                for (const char* n : {"1", "2", "3"}) {
                    const std::string suffix = std::string("_") + n;
                    reward._items.push_back(
                        {static_cast<Table_Enums::EItemType>(r.Get<int32_t>("item_id" + suffix)),
                         r.Get<int32_t>("item_count" + suffix)});
                }
                return reward;
            });

            // The record lives for the run: refilled, never replaced; its done flag
            // belongs to the player download.
            Event_NewUser& event = GameData::Instance().pEventNewUser();
            event._day_count = dayCount;
            event._reward_index = dayReward;
            event._rewards = std::move(rewards);
            if (callback) callback(true);
        },
        true, true);
}
