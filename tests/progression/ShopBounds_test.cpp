// The devserver bounds the gold a sync batch claims by the account's own rates: the
// functional shop's gold levels raise the bound by their rate, as they raise the client's
// gain.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>

#include "fixtures/DevServerApi.h"

namespace {

using testing_support::SyncBatch;

class ShopBoundsTest : public testing_support::DevServerApiTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SetUpDevice("shop-bounds-"));
        MustControl("weapon_clock", {{"advance", "0"}});
        ASSERT_NO_FATAL_FAILURE(Login());
    }
    Json Sync(const Json& changes) {
        return Api({{"cmd", "/sync_infos"}, {"infos", Json::array({SyncBatch(nextSync, changes)})}});
    }
    // The most gold the stretch can pay, as a refusal of far more names it.
    std::int64_t GoldBound() {
        const std::string error = Sync({{"add_gold", 4000000000000000000LL}}).value("error", "");
        std::smatch m;
        if (!std::regex_search(error, m, std::regex("passes the ([0-9]+) its stages can pay"))) return -1;
        return std::stoll(m[1].str());
    }
};

TEST_F(ShopBoundsTest, GoldLevelsRaiseTheGoldBoundByTheirRate) {
    MustControl("weapon_clock", {{"advance", "30"}});
    const Json reply = Sync({{"add_stage", 20}});
    ASSERT_EQ(reply.value("status", 0), 1) << reply.dump();
    ++nextSync;
    const std::int64_t plain = GoldBound();
    ASSERT_GT(plain, 0);
    MustControl("set_shop_level", {{"key", "5"}, {"level", "50"}});  // +0.5
    const std::int64_t raised = GoldBound();
    EXPECT_NEAR(static_cast<double>(raised), static_cast<double>(plain) * 1.5,
                static_cast<double>(plain) * 0.01 + 2);
}

}  // namespace
