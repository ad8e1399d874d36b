// The player's guild record: "/guild_get_player".
#include "guild/GuildData.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "state/GameData.h"

void WebClient::Guild_GetPlayer(std::function<void(bool)> callback) {
    AddRequest(
        "/guild_get_player", std::nullopt,
        [callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/guild_get_player");
            const int32_t status = reply.Status32();
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(false);
                return;
            }
            const GuildData::PlayerRecord record =
                GuildData::Read_Player(reply.Object("player_guild"), reply, "join_request_guild_ids");
            GameData::Instance().pGuildData().InIt_Player(record);
            if (callback) callback(true);
        },
        false, false);
}
