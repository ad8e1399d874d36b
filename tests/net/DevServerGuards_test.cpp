// The devserver's routes a web page or a stranger could reach: the control routes answer
// the control token only and no page of another site, "/echo" answers a session only and
// writes no header a value of the sender's could split.
#include <gtest/gtest.h>

#include <string>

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
};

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
