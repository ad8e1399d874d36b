// The exchange shop's timers: "/get_shop_exchange".
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "state/GameData.h"

void WebClient::GetShopExchange(std::function<void(bool)> callback, bool isShowWaitUI) {
    AddRequest(
        "/get_shop_exchange", std::nullopt,
        [callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/get_shop_exchange");
            const int32_t status = reply.Status32();
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(false);
                return;
            }
            const auto honorBox = reply.Get<int32_t>("remain_time_relic_free_box");
            const auto crystalSword = reply.Get<int32_t>("remain_time_crystal_sword_1");
            GameData& game = GameData::Instance();
            game.pShopExchangeRemainTime_HonorFreeBox(honorBox);
            game.pShopExchangeRemainTime_CrystalSword_1(crystalSword);
            if (callback) callback(true);
        },
        isShowWaitUI, isShowWaitUI);
}
