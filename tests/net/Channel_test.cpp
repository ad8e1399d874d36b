// The channel service: server list, configuration, its reload and server choice.
#include "engine/base/Time.h"
#include "engine/platform/Device.h"
#include "net/WebClientTestFixture.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "tables/TableManager.h"

using engine::net::ScriptedReply;
using testing_support::WebClientTest;

namespace {

// Server 1 is listed twice, closed first and open second, so a search must go past the closed
// entry. Server 2 exists but is closed, and the unknown "extra" field must not spoil the parsing.
constexpr const char* kServers = R"({"data":{
  "server_groups":[{"server_group":1,"group_name":"G","is_open":1}],
  "api_servers":[
    {"server_id":1,"ipaddress":"http://closed","port":81,"is_open":0},
    {"server_id":1,"ipaddress":"https://open.example","port":443,"is_open":1,"extra":"ignored"},
    {"server_id":2,"ipaddress":"http://two","port":82,"is_open":0}],
  "lobby_servers":[{"server_id":1,"ipaddress":"ws://lobby","port":90,"is_open":1}]}})";

// Builds a configuration reply from name and value pairs, numbering the entries from 1. The values
// stay strings, so "true" or "40" reaches the client as text.
std::string ConfigReply(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Created as an array, so that an empty list of entries gives {"data":[]} and not
    // {"data":null}.
    engine::json::Json data = engine::json::Json::array();
    int id = 1;
    for (const auto& [name, value] : entries)
        data.push_back({{"id", id++}, {"name", name}, {"value", value}});
    return engine::json::Dump(engine::json::Json{{"data", data}});
}

}  // namespace

// Loading takes two requests in a row, /servers and then /config, and counts as done once both
// replies have been read. A later reload asks for /config alone, which is why LoadOnce scripts two
// replies and Reload scripts one.
class ChannelTest : public WebClientTest {
protected:
    void SetUp() override {
        WebClientTest::SetUp();
        client->pChannelUrl("http://channel.test");
        // Tests start in the game scene, so that being sent back to "1_Logo" can be observed.
        ASSERT_TRUE(engine::scene::LoadScene("2_Game"));
    }

    // An ASSERT in a helper leaves just the helper, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void LoadOnce(const std::vector<std::pair<std::string, std::string>>& config) {
        // The replies are used in the order they are queued, so the server list has to come before
        // the configuration.
        http->Script(ScriptedReply::Ok(kServers));
        http->Script(ScriptedReply::Ok(ConfigReply(config)));
        client->GetChannelData();
        // One frame more than a single request gets, because /config is not sent until the server
        // list has been handled.
        Frames(4);
        ASSERT_TRUE(client->IsChannelServerDataLoaded());
    }

    // Runs to the next reload and answers it with `config`.
    void Reload(const std::vector<std::pair<std::string, std::string>>& config) {
        // Queued before the time runs, because the reload falls due inside RunFor.
        http->Script(ScriptedReply::Ok(ConfigReply(config)));
        driver.RunFor(WebClient::kChannelReloadSeconds, 1.0f);
        Frames(2);
    }
};

TEST_F(ChannelTest, FirstLoadPostsTheDeviceFormWithoutSessionAndFillsTheChannelData) {
    // With a session token present, the missing Authorization header below shows that the channel
    // request leaves it out on purpose.
    client->pJwtToken("secret-token");
    ASSERT_NO_FATAL_FAILURE(LoadOnce({{"use_inapp", "TRUE"}, {"maintenance", "false"}}));
    ASSERT_EQ(SentCount(), 2u);
    const auto& servers = Sent(0);
    EXPECT_EQ(servers.url, "http://channel.test/servers");
    EXPECT_EQ(servers.form,
              (engine::net::FormFields{
                  {"device_id", engine::Device::UniqueId()}, {"version", "40"}, {"os", "aos"}}));
    EXPECT_FALSE(Header(servers, "Authorization"));
    EXPECT_EQ(Sent(1).url, "http://channel.test/config");

    const auto& channel = GlobalData::Instance()._channel_data;
    ASSERT_TRUE(channel);
    // Closed servers are stored too; whether a server is open matters later, in SelectServer.
    EXPECT_EQ(channel->api_servers.size(), 3u);
    EXPECT_EQ(channel->lobby_servers.front().port, 90);
    // IsUse accepts "TRUE" in capitals, whereas the maintenance check on a reload does not accept
    // "True".
    EXPECT_TRUE(GlobalData::Instance().IsUse("use_inapp"));
    EXPECT_FALSE(GlobalData::Instance().IsUse("maintenance"));
    EXPECT_FALSE(GlobalData::Instance().GetConfigValue("absent"));
}

TEST_F(ChannelTest, SelectServerTakesTheFirstOpenMatchAndAClosedOneChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(LoadOnce({}));
    EXPECT_TRUE(client->SelectServer(1));
    EXPECT_EQ(client->pApiUrl(), "https://open.example:443");
    EXPECT_EQ(client->pApiUri(), "https://open.example:443/api");
    EXPECT_FALSE(client->SelectServer(2));
    EXPECT_FALSE(client->SelectServer(3));
    EXPECT_EQ(client->pApiUrl(), "https://open.example:443");
}

// An unreadable server list or first configuration is the channel's failing reply: it
// is logged, nothing is stored, and the retry box asks for that step again.
TEST_F(ChannelTest, AReplyThatIsNotTheExpectedJsonLeavesTheDataAndAsksAgainFromTheBox) {
    // The first round starts the load itself; later rounds go on from the retry box left by the
    // round before.
    bool first = true;
    // Three ways to be unreadable: no JSON at all, a port that is text instead of a number, and
    // JSON without "data".
    for (const char* body :
         {"<html/>", R"({"data":{"api_servers":[{"port":"eighty"}]}})", R"({"nodata":1})"}) {
        // Counted anew in each round, so the check below shows that exactly one request went out
        // and that no /config followed a bad list.
        const size_t sent = SentCount();
        http->Script(ScriptedReply::Ok(body));
        if (first) {
            client->GetChannelData();
        } else {
            Press();
        }
        first = false;
        Frames(3);
        ASSERT_EQ(SentCount(), sent + 1) << body;
        EXPECT_EQ(Sent(sent).url, "http://channel.test/servers") << body;
        EXPECT_FALSE(GlobalData::Instance()._channel_data) << body;
        EXPECT_FALSE(client->IsChannelServerDataLoaded()) << body;
        EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "channel servers")) << body;
        ASSERT_EQ(boxes.size(), 1u) << body;
        // The HTTP exchange itself succeeded and just the body was unusable, so the code shown is
        // 200.
        EXPECT_EQ(boxes[0].text, Text(99101997) + "\nCODE : 200") << body;
        EXPECT_EQ(boxes[0].okLabel, Text(99101998)) << body;
    }
    // The list comes; an unreadable configuration gets its own box, which asks for it alone.
    const size_t sent = SentCount();
    http->Script(ScriptedReply::Ok(kServers));
    http->Script(ScriptedReply::Ok("not json"));
    // This press repeats /servers, and the good list then leads to /config, which makes two
    // requests.
    Press();
    Frames(4);
    ASSERT_EQ(SentCount(), sent + 2);
    EXPECT_EQ(Sent(sent + 1).url, "http://channel.test/config");
    EXPECT_FALSE(client->IsChannelServerDataLoaded());
    ASSERT_EQ(boxes.size(), 1u);
    http->Script(ScriptedReply::Ok(ConfigReply({})));
    // The server list is kept from the step before, so this press sends one request, to /config.
    Press();
    Frames(3);
    ASSERT_EQ(SentCount(), sent + 3);
    EXPECT_EQ(Sent(sent + 2).url, "http://channel.test/config");
    EXPECT_TRUE(client->IsChannelServerDataLoaded());
    EXPECT_TRUE(boxes.empty());
}

// When the channel service itself is on the local machine, both the api and the lobby addresses
// must be local. One address elsewhere rejects the whole list.
TEST_F(ChannelTest, ALocalChannelServiceMayNameLocalServersOnly) {
    client->pChannelUrl("http://127.0.0.1:18080");
    const auto list = [](const char* api, const char* lobby) {
        return std::string(R"({"data":{"api_servers":[{"server_id":1,"ipaddress":")") + api +
               R"(","port":81,"is_open":1}],"lobby_servers":[{"server_id":1,"ipaddress":")" + lobby +
               R"(","port":90,"is_open":1}]}})";
    };
    bool first = true;
    for (const auto& [api, lobby] : {std::pair{"https://open.example", "ws://127.0.0.1"},
                                     {"http://127.0.0.1", "ws://lobby.example"},
                                     {"http://127.0.0.1.example", "ws://127.0.0.1"},
                                     {"http://localhost@evil.example", "ws://[::1]"}}) {
        http->Script(ScriptedReply::Ok(list(api, lobby)));
        if (first)
            client->GetChannelData();
        else
            Press();
        first = false;
        Frames(3);
        EXPECT_FALSE(GlobalData::Instance()._channel_data) << api << " " << lobby;
        EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "names a server elsewhere")) << api;
        ASSERT_EQ(boxes.size(), 1u) << api << " " << lobby;
    }
    http->Script(ScriptedReply::Ok(list("http://127.0.0.1", "ws://localhost")));
    http->Script(ScriptedReply::Ok(ConfigReply({})));
    Press();
    Frames(4);
    ASSERT_TRUE(GlobalData::Instance()._channel_data);
    EXPECT_EQ(GlobalData::Instance()._channel_data->api_servers.at(0).ipaddress, "http://127.0.0.1");
    EXPECT_TRUE(client->IsChannelServerDataLoaded());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ChannelTest, AFailedChannelRequestRetriesFromItsBoxWithOneBoxAtATime) {
    http->Script(ScriptedReply::Status(503));
    client->GetChannelData();
    Frames(3);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Text(99101997) + "\nCODE : 503");
    EXPECT_EQ(boxes[0].okLabel, Text(99101998));

    http->Script(ScriptedReply::Dropped());
    // Pressing closes the box and sends the request again, so the single box found afterwards
    // belongs to the second failure.
    Press();
    Frames(3);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Text(99101997) + "\nCODE : 4") << "no response at all";

    http->Script(ScriptedReply::Ok(kServers));
    http->Script(ScriptedReply::Ok(ConfigReply({})));
    Press();
    Frames(4);
    // The four requests are the 503, the dropped one, the server list that succeeds and the
    // configuration.
    EXPECT_EQ(SentCount(), 4u);
    EXPECT_EQ(Sent(2).url, Sent(0).url) << "the very same request";
    EXPECT_TRUE(client->IsChannelServerDataLoaded());
}

TEST_F(ChannelTest, ReloadSendsNonTestersBackForMaintenanceOrAnOutdatedVersion) {
    struct Case {
        const char* maintenance;
        const char* version;
        bool toTitle;
        bool reset;  // maintenance resets the account; an outdated client keeps it
    };
    // The client reports version "40". "41" counts as outdated and so does the unreadable "abc",
    // while "True" does not count as maintenance because the value must be exactly "true".
    for (const Case& c :
         {Case{"True", "40", false, false}, Case{"true", "40", true, true}, Case{"false", "41", true, false},
          Case{"false", "abc", true, false}, Case{"false", "40", false, false}}) {
        // An earlier case may have ended in "1_Logo", so each one goes back to the game scene
        // first.
        ASSERT_TRUE(engine::scene::LoadScene("2_Game"));
        Frames();
        // Nine gems stand for the account's state: a reset brings them to 0, and without one they
        // stay at 9.
        GameData::Instance().SetGem(9);
        ASSERT_NO_FATAL_FAILURE(LoadOnce({}));
        Reload({{"maintenance", c.maintenance}, {"version_aos", c.version}});
        EXPECT_EQ(engine::scene::ActiveSceneName(), c.toTitle ? "1_Logo" : "2_Game")
            << c.maintenance << c.version;
        EXPECT_EQ(GameData::Instance().GetGem(), c.reset ? 0 : 9) << c.maintenance << c.version;
    }
}

TEST_F(ChannelTest, TesterListedAtTheStartIsNeverSentBack) {
    const std::string device = engine::Device::UniqueId();
    // The device id sits between a semicolon and a comma, so both have to work as separators.
    ASSERT_NO_FATAL_FAILURE(LoadOnce({{"tester", "other;" + device + ",x"}}));
    // This configuration has no "tester" entry, yet the device still counts as a tester
    // afterwards: the entry from the first load outlives the reload.
    Reload({{"maintenance", "true"}, {"version_aos", "99"}});
    EXPECT_EQ(engine::scene::ActiveSceneName(), "2_Game");
    EXPECT_TRUE(GlobalData::Instance()._channel_data->IsTester_InChannel());

    // Changing the stored entry changes the answer at once. Splitting "other; id" leaves " id"
    // with a blank, which does not equal the device id.
    GlobalData::Instance()._channel_data->_channel_configs["tester"] = "other; " + device;
    EXPECT_FALSE(GlobalData::Instance()._channel_data->IsTester_InChannel())
        << "the piece keeps its leading blank";
}

// Both ends are excluded here, unlike the notice of GetConfig. At 12:00:00 KST nothing is shown,
// one second later it is, 12:59:59 is still inside, and 13:00:00 is not.
TEST_F(ChannelTest, InGameNoticeShowsOnlyStrictlyInsideItsWindowInTheCurrentLanguage) {
    TableManager::SetLanguage(ELanguage::English);
    // 2026-01-01 12:00:00 KST is 03:00:00 UTC.
    const int64_t start = 1767225600 + 3 * 3600;
    struct Case {
        int64_t now;
        bool shown;
    };
    ASSERT_NO_FATAL_FAILURE(LoadOnce({}));
    for (const Case& c :
         {Case{start, false}, Case{start + 1, true}, Case{start + 3599, true}, Case{start + 3600, false}}) {
        engine::time::SetNow(c.now);
        // Emptied for each case, so a notice from the previous reload is not counted again.
        notices.clear();
        // No maintenance and the current version keep the reload from leaving the game scene, so
        // that the notice alone is tested. The Korean text is supplied as well, to show that the
        // language decides.
        Reload({{"maintenance", "false"},
                {"version_aos", "40"},
                {"ingame_notice_from", "2026-01-01 12:00:00"},
                {"ingame_notice_to", "2026-01-01 13:00:00"},
                {"ingame_notice_en", "Hello"},
                {"ingame_notice_ko", "Annyeong"}});
        EXPECT_EQ(notices, c.shown ? std::vector<std::string>{"Hello"} : std::vector<std::string>{}) << c.now;
    }
}
