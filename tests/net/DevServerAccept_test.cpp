// The devserver's accept loop out of descriptors: under a limit of 1,024 open files,
// 1,100 connections that never send a request leave room for a player to log in; a
// request that trickles in is cut at the read limit.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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

TEST_F(DevServerAcceptTest, AHeaderThatTricklesInIsCutAtTheReadLimit) {
    // The limit is 10 s; a setting shortens it here to one.
    ASSERT_TRUE(own.Start({"--request-read-limit", "1"})) << own.Error();
    at = &own;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(own.Port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(s, 0);
    idle.push_back(s);
    ASSERT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const timeval wait{0, 200'000};
    ASSERT_EQ(::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait), 0);
    ASSERT_GT(::send(s, "POST /api HTTP/1.1\r\n", 20, MSG_NOSIGNAL), 0);
    // A header line every 200 ms, each well inside any idle limit: only the whole
    // request's limit ends it.
    const auto started = std::chrono::steady_clock::now();
    bool closed = false;
    while (!closed && std::chrono::steady_clock::now() - started < std::chrono::seconds(6)) {
        char byte = 0;
        const ssize_t got = ::recv(s, &byte, 1, 0);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
            closed = true;
        else if (::send(s, "X-Slow: a\r\n", 11, MSG_NOSIGNAL) < 0)
            closed = true;
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_TRUE(closed);
    EXPECT_LT(took, 4.0) << "the connection lasted " << took << " s";
    EXPECT_GT(took, 0.5);
    // A request sent whole is answered as ever.
    ASSERT_NO_FATAL_FAILURE(Login());
    EXPECT_EQ(Api({{"cmd", "/get_config"}}).value("status", 0), 1);
}

}  // namespace
