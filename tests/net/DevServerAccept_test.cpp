// The devserver's accept loop out of descriptors: under a limit of 1,024 open files,
// 1,100 connections that never send a request leave room for a player to log in.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "fixtures/DevServerApi.h"

namespace {

class DevServerAcceptTest : public testing_support::DevServerApiTest {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        device = "accept-device";
    }
    void TearDown() override {
        for (int s : idle) ::close(s);
        DevServerApiTest::TearDown();
    }

    testing_support::DevServer own;
    std::vector<int> idle;
};

TEST_F(DevServerAcceptTest, HalfOpenConnectionsPastTheDescriptorLimitLeaveRoomForALogin) {
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    if (saved.rlim_max < 1400) GTEST_SKIP() << "this test needs 1,400 descriptors of its own";
    rlimit low = saved;
    low.rlim_cur = 1024;  // Debian's default, which the server inherits
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    const bool started = own.Start();
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    ASSERT_TRUE(started) << own.Error();
    at = &own;

    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(own.Port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < 1100; ++i) {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(s, 0) << i;
        idle.push_back(s);
        ASSERT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << i;
        if (i % 2 == 0) {
            ASSERT_GT(::send(s, "POST /api HTTP/1.1\r\n", 20, MSG_NOSIGNAL), 0);  // a header begun
        }
    }
    ASSERT_NO_FATAL_FAILURE(Login());
    EXPECT_EQ(Api({{"cmd", "/get_config"}}).value("status", 0), 1);
}

}  // namespace
