// The server road over real HTTP against the devserver on 127.0.0.1, with the
// build's own cipher settings.
#include "engine/net/Http.h"
#include "engine/scene/Scene.h"
#include "fixtures/DevServerRoad.h"
#include "net/WebClient.h"
#include "quests/Attendance.h"
#include "quests/MailData.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "state/SyncData.h"
#include "tables/TableManager.h"
#include "tables/_137_Skins.h"

namespace {

// Drives the client's login, table, naming, sync and timed commands against a running devserver
// and checks both the replies and the state they leave in the game's singletons. Tests start with
// SelectAndLogin, which loads the server list, picks server 1 and calls Login; that leaves the
// sync id the server expects next in loginSyncId. Commands are asynchronous, so a callback fills
// an optional or a flag and RunUntil waits for it before anything is checked. Tests that flush
// must first hand loginSyncId to SyncData::ClearInfos, because the server takes batches only in an
// unbroken run of ids.
class RoadIntegrationTest : public testing_support::DevServerRoadTest {
protected:
    void SetUp() override { DevServerRoadTest::SetUp(); }

    // The wait comes before SelectServer because the choice is made from the downloaded list. An
    // ASSERT in here ends only this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    void SelectAndLogin() {
        client->GetChannelData();
        ASSERT_TRUE(RunUntil([&] { return client->IsChannelServerDataLoaded(); }));
        EXPECT_FALSE(client->SelectServer(2)) << "the closed server";
        ASSERT_TRUE(client->SelectServer(1));
        Login();
    }

    // May be called again within a test: a later login replaces the client's token and overwrites
    // loginSyncId. The optional tells "no answer yet" from "answered with a failure".
    void Login() {
        std::optional<std::tuple<bool, int64_t, int32_t, int32_t>> login;
        client->Login(
            [&](bool ok, int64_t id, int32_t play, int32_t passed) { login.emplace(ok, id, play, passed); });
        ASSERT_TRUE(RunUntil([&] { return login.has_value(); }));
        ASSERT_TRUE(std::get<0>(*login));
        loginSyncId = std::get<1>(*login);
    }

    // Gives back the status the flush reported: 1 for a batch taken, a negative code for a
    // refusal, 0 if no reply came. The wait is an EXPECT because a gtest ASSERT cannot be used in
    // a function that returns a value.
    int32_t Flush() {
        std::optional<int32_t> result;
        client->SyncInfos([&](int32_t r) { result = r; }, true);
        EXPECT_TRUE(RunUntil([&] { return result.has_value(); }));
        return result.value_or(0);
    }

    // Stays -1 until a login has succeeded; the first login of a new account brings 1.
    int64_t loginSyncId = -1;
};

TEST_F(RoadIntegrationTest, LogInGetTablesSetANameAndSyncThreeBatches) {
    ASSERT_NO_FATAL_FAILURE(SelectAndLogin());
    EXPECT_EQ(loginSyncId, 1);
    EXPECT_FALSE(client->pJwtToken().empty());
    EXPECT_NE(client->pRestApiCookie().find("session="), std::string::npos);
    EXPECT_EQ(client->pApiUrl(), "http://127.0.0.1:" + std::to_string(server.Port()));

    // The server's sale state and weights land in the skin table.
    _137_Skins::Values skin{};
    skin._key = 137001;
    // The skin table is static, so the row may be there already; it is added only when the key is
    // missing.
    if (!_137_Skins::GetItem(skin._key)) {
        ASSERT_TRUE(_137_Skins::Add(skin));
    }
    // Both fields get a value the server will not send for this row, so what is read after
    // GetTables can only have come from the reply.
    _137_Skins::GetItem(137001)->_sell_finish_remains = -1;
    _137_Skins::GetItem(137001)->_weight_N = -1;
    bool tablesDone = false;
    client->GetTables([&] { tablesDone = true; });
    ASSERT_TRUE(RunUntil([&] { return tablesDone; }));
    EXPECT_EQ(_137_Skins::GetItem(137001)->_sell_finish_remains, 86400);  // the bundled row's
    EXPECT_GT(_137_Skins::GetItem(137001)->_weight_N, 0);

    std::optional<bool> named;
    client->SetPlayerName("Hero01", [&](bool ok, const std::string&) { named = ok; });
    ASSERT_TRUE(RunUntil([&] { return named.has_value(); }));
    EXPECT_TRUE(*named);
    EXPECT_EQ(GameData::Instance().GetPlayerName(), "Hero01");

    SyncData& sync = GameData::Instance().pSyncData();
    // Starts the local queue at the id the server waits for. With a login id of 1 the three
    // flushes below carry 1, 2 and 3.
    sync.ClearInfos(loginSyncId);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Control({{"action", "weapon_clock"}, {"advance", "5"}}));  // a stage's play
        sync.AddGold(100);
        sync.AddStage(1);
        sync.AddGoldLevelUpInfo(1, 2);  // the first weapon of a new account, well below its cap
        EXPECT_EQ(Flush(), 1) << "batch " << i;
    }
    // A confirmed batch leaves the queue, and only the entry open for new changes remains. Its id
    // is the next to be sent: 1 + 3 = 4.
    ASSERT_EQ(sync.pSyncInfos().size(), 1u);
    EXPECT_EQ(sync.pSyncInfos().front()._syncID, loginSyncId + 3);

    std::optional<std::pair<bool, int64_t>> expected;
    // Asks the server for its own count, so the ids on both sides are shown to agree and not just
    // the client's.
    client->GetSyncID([&](bool ok, int64_t id) { expected.emplace(ok, id); }, false);
    ASSERT_TRUE(RunUntil([&] { return expected.has_value(); }));
    EXPECT_EQ(*expected, std::make_pair(true, loginSyncId + 3));
    EXPECT_TRUE(roadUI.boxes.empty());

    // A later login of the same device hands out the next expected id.
    ASSERT_NO_FATAL_FAILURE(Login());
    EXPECT_EQ(loginSyncId, 4);
}

TEST_F(RoadIntegrationTest, TheServerTakesNamesOfAtMostEightUnitsAsTheNameRulesDo) {
    ASSERT_NO_FATAL_FAILURE(SelectAndLogin());
    // Refused names leave the account's name as it was; a new account names itself once.
    const struct {
        const char* name;
        bool taken;
    } cases[] = {
        {"Tester123", false},                                               // nine
        {"\uD55C\uAD6D\uC5B4\uC774\uB984\uC5EC\uB35F\uC790\uB2E4", false},  // nine Hangul
        {"\uD55C\uAD6D\uC5B4\uC774\uB984\uC5EC\uB35F\uC790", true},         // eight Hangul
    };
    // Holds the name expected after each case: the starting name through both refusals, then the
    // accepted one.
    std::string last = GameData::Instance().GetPlayerName();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<bool> named;
        client->SetPlayerName(c.name, [&](bool ok, const std::string&) { named = ok; });
        ASSERT_TRUE(RunUntil([&] { return named.has_value(); }));
        EXPECT_EQ(*named, c.taken);
        if (c.taken) last = c.name;
        EXPECT_EQ(GameData::Instance().GetPlayerName(), last);
    }
}

TEST_F(RoadIntegrationTest, TheServerRefusesAGapInSyncIds) {
    ASSERT_NO_FATAL_FAILURE(SelectAndLogin());
    SyncData& sync = GameData::Instance().pSyncData();
    // The server expects 1 and the batch goes out as 3.
    sync.ClearInfos(loginSyncId + 2);  // skips two ids
    sync.AddGold(5);
    EXPECT_EQ(Flush(), -101001001);
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{TableManager::GetString(99101361)});
    // Two entries are the refused batch and the open one behind it; after a confirmed flush there
    // would be one.
    EXPECT_EQ(sync.pSyncInfos().size(), 2u) << "the refused batch stays for the next flush";
}

TEST_F(RoadIntegrationTest, DuplicateLoginsEndTheSessionWith999) {
    ASSERT_NO_FATAL_FAILURE(SelectAndLogin());
    // A balance other than zero, so that the 0 checked below shows the session's data was cleared.
    GameData::Instance().SetGem(50);

    // Told to.
    ASSERT_TRUE(Control({{"action", "fail"}, {"key", "/get_tables"}, {"mode", "999"}, {"count", "1"}}));
    bool called = false;
    client->GetTables([&] { called = true; });
    ASSERT_TRUE(RunUntil([&] { return GlobalData::Instance()._isOverlapMsg; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(GameData::Instance().GetGem(), 0);
    // The return to the logo scene shows only once a frame has run, so the scene name is read
    // after it.
    driver.RunFrame();
    EXPECT_EQ(engine::scene::ActiveSceneName(), "1_Logo");

    // For real: the session of an earlier login is answered with 999.
    GlobalData::Instance()._isOverlapMsg = false;
    const std::string oldToken = client->pJwtToken();
    ASSERT_NO_FATAL_FAILURE(Login());
    ASSERT_NE(client->pJwtToken(), oldToken);
    // The second login made the first token stale. Putting it back makes this client play the
    // device that was logged in earlier.
    client->pJwtToken(oldToken);
    client->GetTables([&] { called = true; });
    ASSERT_TRUE(RunUntil([&] { return GlobalData::Instance()._isOverlapMsg; }));
    EXPECT_FALSE(called);
}

TEST_F(RoadIntegrationTest, CommandsWithoutTheLoginsTokenAndCookieAreRefused) {
    ASSERT_NO_FATAL_FAILURE(SelectAndLogin());
    engine::json::OrderedJson body = {{"version", 40}, {"cmd", "/get_tables"}};
    // The body is sealed once and sent unchanged in all five cases, so a differing status can come
    // only from the headers.
    auto sealed = client->Seal(body);
    ASSERT_TRUE(sealed);
    struct Case {
        std::string cookie;
        std::string token;
        int status;
    };
    const std::string cookie = client->pRestApiCookie();
    const std::string token = client->pJwtToken();
    // Only the last case carries both the real cookie and the real token; either one alone, or a
    // real token beside a forged cookie, gets 401.
    for (const Case& c : {Case{"", "", 401}, Case{cookie, "", 401}, Case{"", token, 401},
                          Case{"session=forged", token, 401}, Case{cookie, token, 200}}) {
        engine::net::HttpRequest r;
        r.method = engine::net::HttpMethod::Post;
        r.url = client->pApiUri();
        r.form = {{"request", *sealed}};
        // An empty string in a case means the header is left out, not sent empty. The request goes
        // straight through Http for this, because the client would add its own headers.
        if (!c.cookie.empty()) r.headers.push_back({"Cookie", c.cookie});
        if (!c.token.empty()) r.headers.push_back({"Authorization", c.token});
        std::optional<int> status;
        engine::net::Http().Send(
            std::move(r), [&](const auto&, const engine::net::HttpResponse& res) { status = res.status; });
        ASSERT_TRUE(RunUntil([&] { return status.has_value(); }));
        EXPECT_EQ(*status, c.status) << c.cookie << " / " << c.token;
    }
}

}  // namespace

namespace {

// Requests the day clock and the boosts send on their own, each answered by the
// server as its contract gives it: no box, every callback a success.
TEST_F(RoadIntegrationTest, TimedRequestsAndBoostReportsAreAnsweredAsTheirContractsGiveThem) {
    ASSERT_NO_FATAL_FAILURE(SelectAndLogin());
    std::optional<int32_t> attendance;
    client->GetAttendance(false, [&](int32_t s) { attendance = s; });
    ASSERT_TRUE(RunUntil([&] { return attendance.has_value(); }));
    EXPECT_EQ(*attendance, 1);
    EXPECT_GT(GameData::Instance().pAttendance()._remainTime, 0) << "the timer is the server's";

    // Each entry wraps one command behind the same callback shape, so the loop can run them one at
    // a time and name the failing one by its path.
    std::vector<std::pair<const char*, std::function<void(std::function<void(bool)>)>>> calls = {
        {"/get_ranking_reward", [&](auto done) { client->GetRankingReward(done); }},
        {"/event_seven_get", [&](auto done) { client->GetEventSeven(done); }},
        {"/add_auto_merge_and_make_time",
         [&](auto done) { client->AddAutoMergeMakeTime(-5, -3, done, false); }},
        {"/add_auto_merge_time", [&](auto done) { client->AddAutoMergeTime(-5, done, false); }},
        {"/add_make_speed_up_time", [&](auto done) { client->AddMakeSpeedUpTime(1800, done, false); }},
    };
    // Each report's time has passed on the server's clock, the make x2 time run out.
    ASSERT_TRUE(Control({{"action", "weapon_clock"}, {"advance", "0"}}));
    for (auto& [cmd, call] : calls) {
        // The clock moves on before every call, and 60 covers the largest amount a report takes
        // off, which is 5.
        ASSERT_TRUE(Control({{"action", "weapon_clock"}, {"advance", "60"}}));
        std::optional<bool> ok;
        call([&](bool r) { ok = r; });
        ASSERT_TRUE(RunUntil([&] { return ok.has_value(); })) << cmd;
        EXPECT_TRUE(*ok) << cmd;
    }
    // The review's reward arrives as a mail the mailbox lists.
    std::optional<bool> reviewed;
    client->WriteReview([&](bool ok) { reviewed = ok; });
    ASSERT_TRUE(RunUntil([&] { return reviewed.has_value(); }));
    EXPECT_TRUE(*reviewed);
    // A second wait is needed: the review's own reply comes first, and the mailbox is then
    // reloaded by a separate request.
    ASSERT_TRUE(RunUntil([&] {
        return static_cast<int32_t>(GameData::Instance().pMailData().pMails().size()) == 1;
    })) << "the review's own reload of the mailbox";
    EXPECT_TRUE(roadUI.boxes.empty());
}

}  // namespace
