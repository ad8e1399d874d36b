// The guild requests of the client against the devserver: what the server answers is what
// the client reads, and both sides agree on gems, guild exp and membership afterwards.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/Http.h"
#include "engine/platform/Device.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/DevServerRoad.h"
#include "guild/GuildData.h"
#include "guild/GuildManager.h"
#include "state/GameData.h"

namespace {

class GuildRoad : public testing_support::DevServerRoadTest {
protected:
    void SetUp() override {
        DevServerRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        GameData::Instance().Init(true);
        GuildManager::Initialize();
        ASSERT_NO_FATAL_FAILURE(LogIn());
        // The player download names the player and brings the gems.
        std::optional<bool> got;
        client->GetPlayer([&](bool ok, bool) { got = ok; });
        ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
        ASSERT_TRUE(*got);
    }
    void TearDown() override {
        GuildManager::GuildMakePrice = GuildManager::Guild_AttendnaceExp = 0;
        DevServerRoadTest::TearDown();
    }
    // A control action on this device's account (or `form`'s own target); the body.
    nlohmann::json Server(const std::string& action, engine::net::FormFields form = {}) {
        form.insert(form.begin(), {"action", action});
        if (action == "account_state") form.emplace_back("device_id", engine::Device::UniqueId());
        std::optional<std::string> body;
        engine::net::Http().Send(server.ControlRequest(std::move(form)),
                                 [&](const auto&, const engine::net::HttpResponse& r) { body = r.body; });
        EXPECT_TRUE(RunUntil([&] { return body.has_value(); }));
        return nlohmann::json::parse(body.value_or("{}"), nullptr, false);
    }
    int64_t ServerGem() { return Server("account_state")["asset"]["gem"].get<int64_t>(); }
    template <class Send>
    std::optional<int32_t> Act(Send send) {
        std::optional<int32_t> status;
        send([&](int32_t s) { status = s; });
        EXPECT_TRUE(RunUntil([&] { return status.has_value(); }));
        return status;
    }
    template <class Send>
    std::optional<bool> Read(Send send) {
        std::optional<bool> ok;
        send([&](bool r) { ok = r; });
        EXPECT_TRUE(RunUntil([&] { return ok.has_value(); }));
        return ok;
    }
    static GuildData& Guild() { return GameData::Instance().pGuildData(); }
};

TEST_F(GuildRoad, ACreatedGuildIsReadBackAttendedOnceAndLeft) {
    GameData& game = GameData::Instance();
    const int64_t serverGems = ServerGem();
    ASSERT_EQ(game.GetGem(), serverGems);
    ASSERT_EQ(Act([&](auto cb) { client->Guild_Create(EGuildJoinType::NeedPermission, "Alpha", cb); }), 1);
    EXPECT_EQ(game.GetGem(), serverGems - 500);
    EXPECT_EQ(ServerGem(), serverGems - 500);
    const auto guild = Guild().pPlayerGuild();
    ASSERT_TRUE(guild);
    EXPECT_EQ(Act([&](auto cb) { client->Guild_Create(EGuildJoinType::Auto, "Beta", cb); }), -123008002);
    EXPECT_EQ(game.GetGem(), serverGems - 500) << "a refused creation costs nothing";

    // Every read of the own guild parses.
    // The client named outside the lambdas: the sanitizer build took an implicitly captured
    // `this` in them for a stack address.
    WebClient* web = client;
    for (auto read : {&WebClient::Guild_GetDetail, &WebClient::Guild_GetMember, &WebClient::Guild_GetLog,
                      &WebClient::Guild_GetSimple, &WebClient::Guild_GetRequestJoin})
        EXPECT_EQ(Read([web, read, &guild](auto cb) { (web->*read)(guild, cb); }), true);
    EXPECT_EQ(Read([&](auto cb) { client->Guild_GetRanking(guild->_id, cb); }), true);
    EXPECT_EQ(Read([&](auto cb) { client->Guild_GetPlayer(cb); }), true);
    EXPECT_EQ(guild->_name, "Alpha");
    EXPECT_EQ(guild->_joinType, EGuildJoinType::NeedPermission);
    EXPECT_EQ(guild->GetGuildMemberNumber(), 1);
    EXPECT_EQ(Guild().pMyRanking(), 1);
    EXPECT_TRUE(guild->GetIfJoined());
    EXPECT_TRUE(roadUI.boxes.empty());

    // Attendance: +5 here and there; once a day.
    Guild().Set_PlayerGuildOnlyID();
    const auto own = Guild().pPlayerGuild();
    ASSERT_EQ(Read([&](auto cb) { client->Guild_GetDetail(own, cb); }), true);
    ASSERT_EQ(Read([&](auto cb) { client->Guild_GetMember(own, cb); }), true);
    const int32_t exp = own->_exp;
    EXPECT_EQ(Act([&](auto cb) { client->Guild_Attend(cb); }), 1);
    EXPECT_EQ(own->_exp, exp + 5);
    EXPECT_EQ(Guild().pGuildExp(), 5);
    const auto held = Server("guild_state", {{"guild_id", std::to_string(own->_id)}});
    EXPECT_EQ(held["guild"]["exp"], exp + 5);
    // Done today is no lost membership, so it gets the error box and no reaction.
    EXPECT_EQ(Act([&](auto cb) { client->Guild_Attend(cb); }), -123020001);
    EXPECT_EQ(own->_exp, exp + 5);
    EXPECT_EQ(roadUI.BoxTexts(), (std::vector<std::string>{"ERROR CODE : -123020001"}));
    roadUI.boxes.clear();

    EXPECT_EQ(Act([&](auto cb) { client->Guild_Leave(cb); }), 1);
    EXPECT_EQ(Guild().pPlayerGuildId(), 0);
    EXPECT_EQ(Guild().pGuildExp(), 5) << "the server's own exp after leaving";
    EXPECT_EQ(Read([&](auto cb) { client->Guild_GetDetail(own, cb); }), false) << "gone with its last member";
    EXPECT_TRUE(roadUI.boxes.empty());
}

}  // namespace
