// The guild chat room follows the player's guild through the controller: a changed guild id
// moves the room, the same id leaves it alone, and no guild leaves the room.
#include <gtest/gtest.h>

#include "guild/ChatClientA.h"
#include "guild/GuildData.h"
#include "guild/GuildManager.h"

namespace {

class GuildChatRoom : public chat_test::ClientATest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpClientA("gchat-", "Gr")); }
    void SetGuild(std::int64_t id) {
        GuildData::PlayerRecord r;
        r.guild_id = static_cast<int32_t>(id);
        GameData::Instance().pGuildData().InIt_Player(r);
    }
    std::int64_t CreateGuild(const std::string& name) {
        const Json made = Api(Json{{"cmd", "/guild_create"}, {"join_type", 3}, {"guild_name", name}});
        EXPECT_EQ(made.value("status", 0), 1) << made.dump();
        return Api(Json{{"cmd", "/guild_get_player"}})["player_guild"]["guild_id"].get<std::int64_t>();
    }
};

TEST_F(GuildChatRoom, TheRoomMovesOnlyWhenTheGuildIdChanged) {
    GuildManager::pDirtyPlayerGuildID(0);
    guild->Connect();
    ASSERT_TRUE(PollUntil({}, [&] { return guild->IsConnected(); }));

    As("B", "Gb" + suffix);
    const std::int64_t first = CreateGuild("Gf" + suffix);
    As("A");
    ASSERT_EQ(Api(Json{{"cmd", "/guild_join_request"}, {"guild_id", first}}).value("status", 0), 1);
    SetGuild(first);
    GuildManager::DirtyCheck_GuildChatting();
    EXPECT_EQ(GuildManager::pDirtyPlayerGuildID(), first);
    ASSERT_TRUE(PollUntil({}, [&] { return guild->IsJoinRoom(); }));
    EXPECT_EQ(GuildChatClient::RoomName(), "1_" + std::to_string(first) + "_guild_app");

    // The same guild: the room is kept, not left and joined again.
    GuildManager::DirtyCheck_GuildChatting();
    Settle({});
    EXPECT_TRUE(guild->IsJoinRoom());

    // Out of the guild: the room is left.
    ASSERT_EQ(Api(Json{{"cmd", "/guild_leave"}}).value("status", 0), 1);
    SetGuild(0);
    GuildManager::DirtyCheck_GuildChatting();
    EXPECT_EQ(GuildManager::pDirtyPlayerGuildID(), 0);
    ASSERT_TRUE(PollUntil({}, [&] { return !guild->IsJoinRoom(); }));
    Settle({});
    EXPECT_FALSE(guild->IsJoinRoom()) << "no room without a guild";
}

}  // namespace
