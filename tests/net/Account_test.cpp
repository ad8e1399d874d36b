// Login, configuration and account endpoints over the scripted transport.
#include "engine/base/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/IdToken.h"
#include "engine/platform/SignIn.h"
#include "net/WebClientTestFixture.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "tables/_101_global_value.h"

using engine::net::ScriptedReply;
using testing_support::WebClientTest;
using Json = engine::json::OrderedJson;
namespace services = engine::services;

namespace {

// Keeps the arguments of one login callback together, so that a test can check them after the
// frames have run.
struct LoginResult {
    bool ok = false;
    int64_t syncId = 0;
    int32_t playTime = 0;
    int32_t passedTime = 0;
};

}  // namespace

// Every call here takes the same path: a reply is queued in the scripted transport, the client
// method is called, and three frames carry the request out and the reply back to the callback.
class AccountTest : public WebClientTest {
protected:
    // Gives nullopt when the callback did not run within the three frames. ASSERT_TRUE on the
    // result therefore checks delivery alone, and whether the login succeeded is in `ok`. The
    // callback writes to a local variable, so it has to run before this method returns.
    std::optional<LoginResult> Login(const std::string& reply) {
        std::optional<LoginResult> got;
        http->Script(ScriptedReply::Ok(reply));
        client->Login([&](bool ok, int64_t id, int32_t play, int32_t passed) {
            got = LoginResult{ok, id, play, passed};
        });
        Frames(3);
        return got;
    }

    // Queues `send`, answers it with `status`, and runs the frames.
    void Answer(const std::function<void()>& send, const std::string& reply) {
        // One reply is queued for one call. A `send` that leads to a follow-up request needs
        // another source for that answer, as the mailbox request in the link test does.
        http->Script(ScriptedReply::Ok(reply));
        send();
        Frames(3);
    }
};

// The game service fields need two conditions at once, a signed-in service and a Google login. The
// test pins down the exact list of fields sent, so an extra, missing or moved field fails it too.
TEST_F(AccountTest, LoginNamesTheGameServicePlayerOnlyForASignedInGoogleLogin) {
    struct Case {
        bool signedIn;
        ELoginType type;
        bool named;
    };
    // Set before the first sign-in, because the token check at the end of the loop reads the key
    // back through services::IdTokenKey().
    services::SetIdTokenKey("account-test-key");
    // The first two cases each lack one condition: Google without a sign-in, then a sign-in with a
    // Guest login. The third meets both and is the one that names the player.
    for (const Case& c : {Case{false, ELoginType::Google, false}, Case{true, ELoginType::Guest, false},
                          Case{true, ELoginType::Google, true}}) {
        if (c.signedIn) {
            services::SignIn::SetUserId("gp-42");
            services::SignIn::SignInSilent(nullptr);
        } else {
            // The sign-in state sits behind static calls rather than in the fixture, so the
            // signed-out case sets it explicitly instead of assuming it.
            services::SignIn::SignOut();
        }
        GlobalData::Instance()._loginType = c.type;
        GlobalData::Instance()._push_token = "push-t";
        ASSERT_TRUE(Login(R"({"token":"t","sync_id":1,"play_time":0,"passed_time":0})"));
        const auto& sent = http->Sent().back();
        EXPECT_EQ(sent.url, std::string(kApi) + "/login");
        const Json fields = Opened(sent);
        std::vector<std::string> keys;
        // OrderedJson iterates in insertion order, so comparing the collected keys as a vector
        // checks their order as well as their presence.
        for (const auto& [k, v] : fields.items()) keys.push_back(k);
        std::vector<std::string> expected = {"deviceid", "language", "os"};
        if (c.named) {
            expected.push_back("gameservice_playerid");
            expected.push_back("gameservice_idtoken");
        }
        // These follow the optional pair. The full order for the third case is deviceid, language,
        // os, gameservice_playerid, gameservice_idtoken, push_user_id, push_token, version.
        for (const char* k : {"push_user_id", "push_token", "version"}) expected.push_back(k);
        EXPECT_EQ(keys, expected) << static_cast<int>(c.type) << c.signedIn;
        if (c.named) {
            EXPECT_EQ(fields["gameservice_playerid"], "gp-42");
            // The service's proof of that id, signed with the build's sign-in key.
            EXPECT_EQ(fields["gameservice_idtoken"], services::SignIn::IdToken());
            // Equality with IdToken() shows no more than that the same string was sent. This call
            // ties the token to the key, the issuer and the player id "gp-42".
            EXPECT_TRUE(services::IsIdTokenFor(fields["gameservice_idtoken"].get<std::string>(),
                                               services::IdTokenKey(), services::kGameServiceIssuer,
                                               "gp-42"));
        }
        EXPECT_EQ(fields["push_token"], "push-t");
        EXPECT_EQ(fields["os"], "aos");
    }
}

// Three logins run on the same client, so the token left by one is the starting point for the
// next: "first" is stored, survives the refusal, and is then replaced by "third".
TEST_F(AccountTest, LoginSucceedsOnlyWithoutResultAndWithAllThreeNumbers) {
    // The three numbers differ from one another, so callback arguments passed in the wrong order
    // would show.
    auto ok = Login(
        R"({"token":"first","sync_id":17,"play_time":3600,"passed_time":60,"first_login":"2026-01-02 03:04:05"})");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->ok);
    EXPECT_EQ(ok->syncId, 17);
    EXPECT_EQ(ok->playTime, 3600);
    EXPECT_EQ(ok->passedTime, 60);
    EXPECT_EQ(client->pJwtToken(), "first");
    EXPECT_EQ(GameData::Instance().pFirstLogin(), (engine::time::DateTime{2026, 1, 2, 3, 4, 5}));

    // This reply has a token and all three numbers, so `result` alone accounts for the refusal.
    auto refused = Login(R"({"result":"banned","token":"second","sync_id":1,"play_time":0,"passed_time":0})");
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok);
    EXPECT_EQ(client->pJwtToken(), "first") << "a refused login keeps the previous token";

    // There is no `result` here and just passed_time is absent, so the failure comes from the
    // missing number.
    auto partial = Login(R"({"token":"third","sync_id":1,"play_time":0})");
    ASSERT_TRUE(partial);
    EXPECT_FALSE(partial->ok);
    EXPECT_EQ(client->pJwtToken(), "third") << "the token is taken even when the numbers are missing";
}

TEST_F(AccountTest, LoginWithoutFirstLoginDateTakesTheLocalTimeNow) {
    engine::time::SetNow(1767225600);  // 2026-01-01 00:00:00 UTC
    // One hour ahead of UTC turns midnight into 01:00:00, which tells local time apart from UTC in
    // the final check.
    engine::time::SetLocalOffset(3600);
    // A date far from the expected one, so the check cannot pass on a value left from before.
    GameData::Instance().pFirstLogin({2000, 1, 1, 0, 0, 0});
    ASSERT_TRUE(Login(R"({"token":"t","sync_id":1,"play_time":0,"passed_time":0})"));
    EXPECT_EQ(GameData::Instance().pFirstLogin(), (engine::time::DateTime{2026, 1, 1, 1, 0, 0}));
}

TEST_F(AccountTest, GetConfigPassesTheNoticeInsideItsWindowBothEndsIncluded) {
    // With a zero offset local time and UTC coincide, so the window runs from 1767225600 to
    // 1767225600 + 86400 either way.
    engine::time::SetLocalOffset(0);
    struct Case {
        int64_t now;
        std::string notice;
    };
    const std::string reply =
        R"({"status":1,"config":{"version_android":41,"version_ios":42,"maintenance":true,"maintenance_msg":"m",)"
        R"("notice":"hello","notice_from":"2026-01-01 00:00:00","notice_to":"2026-01-02 00:00:00"}})";
    // The cases are the last second of the window, its first second, and one second past the end.
    // Outside the window the callback still reports success and the other settings, with an empty
    // notice.
    for (const Case& c :
         {Case{1767225600 + 86400, "hello"}, Case{1767225600, "hello"}, Case{1767225600 + 86401, ""}}) {
        engine::time::SetNow(c.now);
        // An optional tells a callback that passed an empty notice from one that never ran;
        // nullopt does not equal "".
        std::optional<std::string> notice;
        Answer(
            [&] {
                client->GetConfig([&](bool ok, int32_t android, int32_t ios, bool maintenance,
                                      const std::string& msg, const std::string& n) {
                    EXPECT_TRUE(ok);
                    EXPECT_EQ(android, 41);
                    EXPECT_EQ(ios, 42);
                    EXPECT_TRUE(maintenance);
                    EXPECT_EQ(msg, "m");
                    notice = n;
                });
            },
            reply);
        EXPECT_EQ(notice, c.notice) << c.now;
    }
}

// The GetTables callback has no argument, so it cannot tell its caller about a failure. The box is
// where the status becomes visible.
TEST_F(AccountTest, GetTablesFailureShowsTheCodeAndStillCallsBack) {
    bool called = false;
    Answer([&] { client->GetTables([&] { called = true; }); }, R"({"status":-5})");
    EXPECT_TRUE(called);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ERROR CODE : -5");
}

// Each status goes through both calls, and a code known to one is unknown to the other. For
// example, -100001997 gives Text(99101355) when setting the name but the plain "error_code :
// -100001997" when renaming.
TEST_F(AccountTest, NameRefusalsMapToTextsAndOnlyTheRenameShowsABox) {
    struct Case {
        int32_t status;
        std::string setText;     // "/set_player_name": handed to the caller
        std::string changeText;  // "/change_player_name": in a box
    };
    const Case cases[] = {
        {-100001997, Text(99101355), "error_code : -100001997"},
        {-100001996, Text(99101356), "error_code : -100001996"},
        {-100001004, Text(99101358), "error_code : -100001004"},
        {-100017995, "error_code : -100017995", Text(99101357)},
        {-100017004, "error_code : -100017004", Text(99101358)},
        // Far from either base: the distance does not fit 32 bits (the sanitizer preset sees it).
        {2147483647, "error_code : 2147483647", "error_code : 2147483647"},
    };
    // A known name to start from, so that the last check can show that no refusal stored "New".
    GameData::Instance().SetPlayerName("Old");
    for (const Case& c : cases) {
        const std::string reply = R"({"status":)" + std::to_string(c.status) + "}";
        std::optional<std::pair<bool, std::string>> set;
        Answer(
            [&] { client->SetPlayerName("New", [&](bool ok, const std::string& t) { set.emplace(ok, t); }); },
            reply);
        EXPECT_EQ(set, std::make_pair(false, c.setText)) << c.status;
        // Has to come before the rename below, which does open a box.
        EXPECT_TRUE(boxes.empty()) << c.status;

        std::optional<std::pair<bool, std::string>> change;
        Answer(
            [&] {
                client->ChangePlayerName("New",
                                         [&](bool ok, const std::string& t) { change.emplace(ok, t); });
            },
            reply);
        // The rename passes an empty text to its callback, because the message has already gone
        // into the box.
        EXPECT_EQ(change, std::make_pair(false, std::string())) << c.status;
        ASSERT_EQ(boxes.size(), 1u) << c.status;
        EXPECT_EQ(boxes[0].text, c.changeText);
        // The next case again expects no box after SetPlayerName, so this one must not be left
        // over.
        boxes.clear();
    }
    EXPECT_EQ(GameData::Instance().GetPlayerName(), "Old");
}

TEST_F(AccountTest, RenameSpendsThePriceEvenPastZeroAndReportsIt) {
    // The rename price is read from this table row, so the row has to be in place before the call.
    // Value-initialising it leaves the remaining columns at zero.
    _101_global_value::Values price{};
    price._key = 101442;
    price._value1 = 300;
    ASSERT_TRUE(_101_global_value::Add(price));
    GameData::Instance().SetGem(100);
    GameData::Instance().SetPlayerName("Old");
    std::optional<std::pair<bool, std::string>> result;
    Answer(
        [&] {
            client->ChangePlayerName("New", [&](bool ok, const std::string& t) { result.emplace(ok, t); });
        },
        R"({"status":1})");
    // The callback receives the previous name, while GameData already holds the new one.
    EXPECT_EQ(result, std::make_pair(true, std::string("Old")));
    // 100 gems less the price of 300 leave -200: the balance is not stopped at zero.
    EXPECT_EQ(GameData::Instance().GetGem(), -200);
    EXPECT_EQ(GameData::Instance().GetPlayerName(), "New");
    const auto& events = services::Analytics::Events();
    // Calling back() on an empty container is undefined, so the test stops here if nothing was
    // reported.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "spend_virtual_currency");
}

TEST_F(AccountTest, AccountAndLinkRepliesSelectTheirTextsAndBoxes) {
    std::optional<std::pair<bool, std::string>> load;
    Answer([&] { client->AccountLoad("CODE", [&](bool ok, const std::string& t) { load.emplace(ok, t); }); },
           R"({"status":-100026001})");
    EXPECT_EQ(load, std::make_pair(false, Text(100402627)));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Opened(http->Sent().back())["code"], "CODE");

    std::optional<std::pair<bool, std::string>> save;
    Answer([&] { client->AccountSave([&](bool ok, const std::string& t) { save.emplace(ok, t); }); },
           R"({"status":1,"code":"AB12CD"})");
    // On success the text argument carries the code from the reply instead of a message.
    EXPECT_EQ(save, std::make_pair(true, std::string("AB12CD")));

    // The link reward arrives as mail: a linked account asks for its mailbox.
    int mailReloads = 0;
    // Returning nullopt leaves a request to the scripted replies. The responder thus answers and
    // counts just the mailbox requests, and the link calls keep their own scripted status.
    http->SetResponder([&](const engine::net::HttpRequest& r) -> std::optional<ScriptedReply> {
        if (Cmd(r) != "/get_mail") return std::nullopt;
        ++mailReloads;
        return ScriptedReply::Ok(R"({"status":1,"mails":[]})");
    });
    // Collecting the results in a list checks their order and would also reveal a callback that
    // ran twice.
    std::vector<bool> linked;
    Answer([&] { client->linkGoogleLogin("gp", [&](bool ok) { linked.push_back(ok); }); }, R"({"status":1})");
    // The mailbox request starts after the link reply has been handled, so it needs further frames
    // before the next link call.
    Frames(3);
    Answer([&] { client->linkGoogleLogin("gp", [&](bool ok) { linked.push_back(ok); }); },
           R"({"status":-100028001})");
    Answer([&] { client->linkGameCenter("gc", [&](bool ok) { linked.push_back(ok); }); },
           R"({"status":-100028001})");
    EXPECT_EQ(linked, (std::vector<bool>{true, false, false}));
    // The count stays at one, so neither refused link asked for the mailbox.
    EXPECT_EQ(mailReloads, 1);
    // The successful link opens no box. The two refusals carry the same status, yet Google has a
    // text for it and the game center shows the bare code.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, Text(99102535));
    EXPECT_EQ(boxes[1].text, "ERROR CODE : -100028001") << "the game-center link has its own code";

    std::optional<int32_t> terms;
    Answer([&] { client->AgreeTerms([&](int32_t s) { terms = s; }); }, R"({"status":-3})");
    // AgreeTerms hands over the status itself rather than a bool, and a status of -3 leaves the
    // agreement flag unset.
    EXPECT_EQ(terms, -3);
    EXPECT_FALSE(GameData::Instance().pIsAgreeTerms());
    Answer([&] { client->AgreeTerms([&](int32_t s) { terms = s; }); }, R"({"status":1})");
    EXPECT_EQ(terms, 1);
    EXPECT_TRUE(GameData::Instance().pIsAgreeTerms());
}
