// Requests built to break the devserver: each is refused with a clear status, the
// account stays as it was, and the server goes on serving.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>

#include "SuiteServer.h"
#include "engine/data/Crypto.h"
#include "engine/net/HttpClient.h"
#include "fixtures/DevServer.h"

namespace {

using namespace engine::net;
using Json = nlohmann::ordered_json;

// Both limits are held in 64 bits, so halving kI32Max or placing either in a Json keeps a whole
// 64-bit number.
constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kI32Max = std::numeric_limits<std::int32_t>::max();

// Encrypts the text with Triple DES in CBC mode under the test passphrase and IV, then turns it
// into Base64, the form that Api puts in the "request" field. The text itself is not checked, so a
// test can seal something no Json value would produce. A failed encryption gives an empty string.
std::string Seal(std::string_view text) {
    std::string key = testing_support::kTestPassphrase;
    std::string iv = testing_support::kTestIv;
    auto cipher = engine::crypto::TripleDesCbcEncrypt(
        engine::crypto::AsBytes(key), engine::crypto::AsBytes(iv), engine::crypto::AsBytes(text));
    return cipher ? engine::crypto::Base64Encode(*cipher) : std::string{};
}

Json Batch(std::int64_t syncId, const Json& changes) {
    return testing_support::SyncBatch(syncId, changes);
}

// Holds one current session in `token` and `cookie`: Login replaces them, Api sends them, and a
// test may overwrite them to speak as an earlier session.
class DevServerLimitsTest : public net_test::SuiteServerTest {
protected:
    // When the exchange yields nothing, a default HttpResponse is returned in its place, so
    // callers can check the status without testing for an empty result first.
    HttpResponse Post(const std::string& path, FormFields form, HttpHeaders headers = {}) {
        HttpRequest r;
        r.method = HttpMethod::Post;
        r.url = server->BaseUrl() + path;
        r.form = std::move(form);
        r.headers = std::move(headers);
        r.useCache = false;
        auto got = Exchange(client, std::move(r));
        return got ? *got : HttpResponse{};
    }

    HttpResponse Api(const std::string& text) {
        HttpHeaders headers;
        // The session headers go along only when a token is held; a login, which has just cleared
        // it, is sent without them.
        if (!token.empty()) headers = {{"Authorization", token}, {"Cookie", cookie}};
        return Post("/api", {{"request", Seal(text)}}, headers);
    }
    HttpResponse Api(const Json& request) { return Api(request.dump()); }

    // Logs in as `device`; the reply's body.
    Json Login(const std::string& device) {
        // Cleared first so that the login does not go out under the previous session. After a
        // refused login the token stays empty.
        token.clear();
        const HttpResponse r =
            Api(Json{{"cmd", "/login"}, {"deviceid", device}, {"version", 40}, {"os", "aos"}});
        // With exceptions switched off, a body that is not JSON becomes a discarded value, for
        // which contains() is false, so the session is left unset.
        Json body = Json::parse(r.body, nullptr, false);
        if (body.contains("token")) {
            token = body["token"].get<std::string>();
            const std::string* set = FirstHeaderValue(r.headers, "Set-Cookie");
            // Only the name=value part is sent back: "session=abc; Path=/" becomes "session=abc".
            // Without a ';' find gives npos and substr keeps the whole text.
            cookie = set ? set->substr(0, set->find(';')) : "";
        }
        return body;
    }

    // All batches travel in one request, which lets a test see whether a bad later batch also
    // undoes an earlier good one.
    Json Sync(const Json& batches) {
        return Json::parse(Api(Json{{"cmd", "/sync_infos"}, {"infos", batches}}).body, nullptr, false);
    }

    Json Player() { return Json::parse(Api(Json{{"cmd", "/get_player"}}).body, nullptr, false); }

    bool StillServing() { return Post("/__echo", {}).IsSuccess(); }

    HttpClient client;
    std::string token;
    std::string cookie;
};

TEST_F(DevServerLimitsTest, DeeplyNestedRequestsAreRefused) {
    // The 100,000 brackets open and close evenly, so the text is well-formed JSON and its depth
    // alone is the reason to refuse it. It is put together as text and goes to the string overload
    // of Api.
    const std::string deep =
        "{\"cmd\": \"/echo\", \"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    const HttpResponse r = Api(deep);
    EXPECT_EQ(r.status, 400) << r.body.substr(0, 200);
    EXPECT_NE(r.body.find("not a JSON object"), std::string::npos) << r.body.substr(0, 200);
    EXPECT_TRUE(StillServing());
}

TEST_F(DevServerLimitsTest, ProgressThatWouldLeaveItsRangeIsRefusedAndTheAccountKept) {
    ASSERT_TRUE(Login("limits-progress").contains("token"));
    // No play drops that much soul: the account is given it.
    ASSERT_EQ(Control({{"action", "set_currency"},
                       {"device_id", "limits-progress"},
                       {"currency", "droped_soul"},
                       {"value", std::to_string(kI64Max - 10)}})
                  .status,
              200);
    // Uses up sync id 1, so the cases below start from id 2, and raises the stage before the int32
    // cases add to it.
    ASSERT_EQ(Sync(Json::array({Batch(1, {{"add_stage", 1}})}))["status"], 1);
    // What the account holds; the download's clock fields move on by themselves.
    auto held = [](const Json& player) {
        // A missing member becomes null instead of throwing, so a difference shows up in the
        // comparison.
        return Json{{"asset", player.value("asset", Json())}, {"stage", player.value("stage", Json())}};
    };
    const Json player = Player();
    ASSERT_TRUE(player.is_object()) << player.dump();
    const Json before = held(player);

    struct Case {
        const char* what;
        Json batches;
    };
    // The account holds kI64Max - 10 souls, so adding 11 goes one past the range. In the second
    // case 5 fits alone and the next batch does not, so the 5 must be undone too. The two stage
    // halves add up to 2 * 1073741823 = 2147483646, which passes 2147483647 only on top of a stage
    // of at least 2.
    const Case cases[] = {
        {"souls past int64", Json::array({Batch(2, {{"add_droped_soul", 11}})})},
        {"souls past int64 over two batches",
         Json::array({Batch(2, {{"add_droped_soul", 5}}), Batch(3, {{"add_droped_soul", kI64Max}})})},
        {"stage past int32", Json::array({Batch(2, {{"add_stage", kI32Max}})})},
        {"stage past int32 over two batches",
         Json::array({Batch(2, {{"add_stage", kI32Max / 2}}), Batch(3, {{"add_stage", kI32Max / 2}})})},
    };
    // Each case starts again at sync id 2. That works only because a refused request does not move
    // the expected id on, which the check of expected_sync_id confirms.
    for (const Case& c : cases) {
        const Json reply = Sync(c.batches);
        // The default of 1 makes a reply without a "status" fail here.
        EXPECT_NE(reply.value("status", 1), 1) << c.what << ": " << reply.dump();
        EXPECT_EQ(reply.value("expected_sync_id", 0), 2) << c.what << ": " << reply.dump();
        EXPECT_EQ(held(Player()), before) << c.what;
    }
    // The largest that fits is still taken.
    EXPECT_EQ(Sync(Json::array({Batch(2, {{"add_droped_soul", 10}})}))["status"], 1);
    EXPECT_TRUE(StillServing());
}

TEST_F(DevServerLimitsTest, DeviceIdsAreBoundedAndOnlyTheLatestSupersededSessionIsKept) {
    // The bound lies between the two logins: 129 characters are refused, 128 are accepted.
    const Json tooLong = Login(std::string(129, 'a'));
    EXPECT_FALSE(tooLong.contains("token")) << tooLong.dump();
    EXPECT_EQ(tooLong.value("result", ""), "deviceid too long");
    EXPECT_TRUE(Login(std::string(128, 'a')).contains("token"));

    // Logins of one account: the session just replaced answers 999, older ones are forgotten.
    std::vector<std::pair<std::string, std::string>> sessions;
    // The same device logs in three times and each session is copied before the next login
    // overwrites it, so sessions[0] is the oldest and sessions[2] the current one.
    for (int i = 0; i < 3; ++i) {
        Login("limits-sessions");
        sessions.emplace_back(token, cookie);
    }
    // Puts the given session into the fixture, since Api reads it from there. With HTTP status 200
    // the result is the "status" inside the body, otherwise it is the HTTP status itself.
    auto statusOf = [&](const std::pair<std::string, std::string>& s) {
        token = s.first;
        cookie = s.second;
        const HttpResponse r = Api(Json{{"cmd", "/get_sync_id"}});
        const Json body = Json::parse(r.body, nullptr, false);
        return r.status == 200 ? body.value("status", 0) : static_cast<std::int64_t>(r.status);
    };
    EXPECT_EQ(statusOf(sessions[2]), 200);
    EXPECT_EQ(statusOf(sessions[1]), 999);
    EXPECT_EQ(statusOf(sessions[0]), 401);
}

TEST_F(DevServerLimitsTest, TheServerListNamesTheBoundAddressWhateverTheHostHeaderSays) {
    const FormFields form = {{"device_id", "limits-host"}, {"version", "40"}, {"os", "aos"}};
    // This form is sent in the clear, not sealed, with a Host header that names another machine
    // and port. Neither may steer the address the reply hands out.
    const HttpResponse r = Post("/servers", form, {{"Host", "evil.example:9"}});
    ASSERT_TRUE(r.IsSuccess()) << r.body;
    const Json body = Json::parse(r.body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << r.body;
    EXPECT_EQ(r.body.find("evil.example"), std::string::npos) << r.body;
    const Json& first = body["data"]["api_servers"][0];
    EXPECT_EQ(first["ipaddress"], "http://127.0.0.1") << r.body;
    EXPECT_EQ(first["port"], server->Port()) << r.body;
}

}  // namespace
