// The devserver's routes a web page or a stranger could reach: the control routes answer
// the control token only and no page of another site, "/echo" answers a session only and
// writes no header a value of the sender's could split; a sign-in id is taken only with
// the service's token for it.
#include <gtest/gtest.h>

#include <string>

#include "core/BuildSettings.h"
#include "engine/platform/IdToken.h"
#include "fixtures/DevServerApi.h"

namespace {

class DevServerGuardsTest : public testing_support::DevServerApiTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpDevice("guards-")); }

    // A control request with the token and `headers` besides.
    engine::net::HttpResponse ControlWith(const std::string& path, engine::net::FormFields form,
                                          engine::net::HttpHeaders headers) {
        engine::net::HttpRequest r = server->ControlRequest(std::move(form));
        r.url = server->BaseUrl() + path;
        r.headers.insert(r.headers.end(), headers.begin(), headers.end());
        auto got = testing_support::Exchange(client, std::move(r));
        return got ? *got : engine::net::HttpResponse{};
    }

    // What the game service's stand-in hands out for `id`, with the build's key.
    static std::string TokenFor(std::string_view issuer, const std::string& id) {
        return engine::services::IdToken(
            BuildSettings::Text(engine::services::kIdTokenKeySetting).value_or(""), issuer, id);
    }
    // "/login" of `deviceId` naming a game-service id, with `idToken` unless it is empty.
    Json LoginNaming(const std::string& deviceId, const std::string& gameId, const std::string& idToken) {
        Json request{{"cmd", "/login"},
                     {"deviceid", deviceId},
                     {"version", 40},
                     {"os", "aos"},
                     {"gameservice_playerid", gameId}};
        if (!idToken.empty()) request[engine::services::kIdTokenField] = idToken;
        const engine::net::HttpResponse r =
            Post("/api", {{"request", testing_support::SealForDevServer(request.dump())}});
        return Json::parse(r.body, nullptr, false);
    }
    Json Link(const char* cmd, const std::string& gameId, const std::string& idToken) {
        Json request{{"cmd", cmd}, {"gameservice_playerid", gameId}};
        if (!idToken.empty()) request[engine::services::kIdTokenField] = idToken;
        return Api(request);
    }
};

TEST_F(DevServerGuardsTest, AGameServiceIdCountsOnlyWithTheServicesTokenForIt) {
    ASSERT_FALSE(TokenFor(engine::services::kGameServiceIssuer, "x").empty())
        << "the build has no sign-in key";
    const std::string owner = "gp-owner-" + device;
    const std::string ownerToken = TokenFor(engine::services::kGameServiceIssuer, owner);
    // Squatting: an id linked without the service's word for it.
    for (const std::string& forged : {std::string(), std::string("0000"), ownerToken + "0",
                                      TokenFor(engine::services::kGameServiceIssuer, owner + "x"),
                                      TokenFor(engine::services::kSocialIssuer, owner)})
        EXPECT_EQ(Link("/link_google_login", owner, forged).value("status", 0), -2) << forged;
    // The honest link: its reward arrives as mail.
    ASSERT_EQ(Link("/link_google_login", owner, ownerToken).value("status", 0), 1);
    const std::int64_t ownerId = LoginNaming(device, "", "").value("player_id", std::int64_t{-1});

    // A stolen id at login: no account is handed over, and no new one is made for it.
    const std::string thief = "thief-" + device;
    for (const std::string& forged :
         {std::string(), TokenFor(engine::services::kGameServiceIssuer, "gp-thief"),
          TokenFor(engine::services::kSocialIssuer, owner)}) {
        const Json refused = LoginNaming(thief, owner, forged);
        EXPECT_TRUE(refused.contains("result")) << refused.dump();
        EXPECT_FALSE(refused.contains("token")) << refused.dump();
    }
    // The owner on a new device, proven: the linked account, as before.
    const Json moved = LoginNaming("second-" + device, owner, ownerToken);
    ASSERT_TRUE(moved.contains("token")) << moved.dump();
    EXPECT_EQ(moved.value("player_id", std::int64_t{0}), ownerId);

    // Another account may not link the id taken, even with its token.
    device = thief;
    ASSERT_NO_FATAL_FAILURE(Login());
    EXPECT_EQ(Link("/link_google_login", owner, ownerToken).value("status", 0), -100028001);
    const std::string local = "local-" + device;
    EXPECT_EQ(Link("/link_game_center", local, TokenFor(engine::services::kGameServiceIssuer, local))
                  .value("status", 0),
              -2);
    EXPECT_EQ(
        Link("/link_game_center", local, TokenFor(engine::services::kSocialIssuer, local)).value("status", 0),
        1);
}

TEST_F(DevServerGuardsTest, ControlRoutesRefuseWebPagesAndRequestsWithoutTheToken) {
    const std::string self = "http://127.0.0.1:" + std::to_string(server->Port());
    const struct {
        const char* what;
        engine::net::HttpHeaders headers;
        int status;
    } cases[] = {
        {"no browser headers", {}, 200},
        {"this server's own page", {{"Origin", self}, {"Sec-Fetch-Site", "same-origin"}}, 200},
        {"an address typed in", {{"Sec-Fetch-Site", "none"}}, 200},
        {"a page of another site", {{"Origin", "http://example.test"}}, 403},
        {"another port of this machine", {{"Origin", "http://127.0.0.1:1"}}, 403},
        {"a page that hides its origin", {{"Origin", "null"}}, 403},
        {"a cross-site fetch", {{"Sec-Fetch-Site", "cross-site"}}, 403},
        {"a same-site fetch of another port", {{"Sec-Fetch-Site", "same-site"}}, 403},
    };
    for (const auto& c : cases) {
        for (const char* path : {"/__control", "/__channel_config"}) {
            engine::net::FormFields form = std::string_view(path) == "/__control"
                                               ? engine::net::FormFields{{"action", "clear_faults"}}
                                               : engine::net::FormFields{{"reset", "1"}};
            EXPECT_EQ(ControlWith(path, form, c.headers).status, c.status) << c.what << " " << path;
        }
    }
    // A page's form post carries no token, whatever it names.
    engine::net::HttpRequest bare;
    bare.method = engine::net::HttpMethod::Post;
    bare.url = server->BaseUrl() + "/__channel_config";
    bare.form = {{"name", "maintenance"}, {"value", "1"}};
    auto got = testing_support::Exchange(client, bare);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 403);
    EXPECT_EQ(Post("/__channel_config", {{"reset", "1"}}).status, 403);
    EXPECT_EQ(ControlWith("/__channel_config", {{"reset", "1"}}, {}).status, 200);
}

TEST_F(DevServerGuardsTest, EchoNeedsASessionAndRefusesHeaderBreaks) {
    const Json fine = Api({{"cmd", "/echo"}, {"set_cookies", {"a=1; Path=/"}}});
    EXPECT_EQ(fine.value("status", 0), 1) << fine.dump();
    for (const char* value : {"a=1\r\nX-Injected: 1", "a=1\nX-Injected: 1", "a=1\rX"}) {
        const Json refused = Api({{"cmd", "/echo"}, {"set_cookies", {"b=2", value}}});
        EXPECT_EQ(refused.value("status", 0), -1) << refused.dump();
    }
    const Json nul = ApiText(R"({"cmd": "/echo", "set_cookies": ["a=\u0000b"]})");
    EXPECT_EQ(nul.value("status", 0), -1) << nul.dump();
    token.clear();
    const engine::net::HttpResponse anonymous =
        Post("/api", {{"request", testing_support::SealForDevServer(R"({"cmd": "/echo"})")}});
    EXPECT_EQ(anonymous.status, 401) << anonymous.body;
}

}  // namespace
