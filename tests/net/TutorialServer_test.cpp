// The devserver's tutorial record: a new account at the start of every track, the
// forward-only rule of "/set_tutorial", its unlock list and its repeat, and the guide
// mission that waits for the relic track.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "fixtures/DevServerApi.h"

namespace {

using Json = nlohmann::ordered_json;

// The status this suite expects from a refused "/set_tutorial". It is compared exactly, so a reply
// that fails with some other code does not pass for a refusal.
constexpr std::int64_t kRefused = -124001001;

class TutorialServerTest : public testing_support::DevServerApiTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpDevice("tutorial-")); }

    Json Counters() { return Player()["player_tutorial"]; }
    // Absence counts as locked: content with no entry, or an entry without "is_lock", gives true.
    // The reply is kept in a local so the loop does not walk into a temporary.
    bool Locked(std::int64_t content) {
        const Json player = Player();
        for (const auto& e : player["contents_lock"])
            if (e.value("contents_id", std::int64_t{0}) == content) return e.value("is_lock", true);
        return true;
    }
    // A reply without a status gives 0, which is neither 1 nor kRefused, so it fails an accepted
    // row and a refused row alike.
    std::int64_t Store(int type, int value, Json unlocks) {
        return Api({{"cmd", "/set_tutorial"}, {"type", type}, {"value", value}, {"unlock_contents", unlocks}})
            .value("status", std::int64_t{0});
    }
};

TEST_F(TutorialServerTest, ANewAccountStartsEveryTrackWithTheGuideMissionsLocked) {
    const Json expected = {{"main", 0}, {"ego", 0},  {"exhibition", 0},
                           {"mine", 0}, {"maze", 0}, {"relic", 0}};
    EXPECT_EQ(Counters(), expected);
    EXPECT_TRUE(Locked(1));
    // The finished tutorial the roads begin with opens the guide missions too.
    MustControl("tutorial", {{"all", "-1"}});
    // Held in a local because items() refers to the object it is called on, which has to outlive
    // the loop.
    const Json finished = Counters();
    for (const auto& [track, value] : finished.items()) EXPECT_EQ(value, -1) << track;
    EXPECT_FALSE(Locked(1));
    // A track named on its own wins over "all": main becomes 3 while relic becomes -1.
    MustControl("tutorial", {{"all", "3"}, {"relic", "-1"}});
    EXPECT_EQ(Counters()["main"], 3);
    EXPECT_EQ(Counters()["relic"], -1);
    // 9 and -2 lie just outside the steps the table below uses, -1 to 8, and "x" is no number.
    for (const char* bad : {"9", "-2", "x"})
        EXPECT_EQ(Control("tutorial", {{"main", bad}}).first, 400) << bad;
}

TEST_F(TutorialServerTest, StoresMoveOneStepForwardAndRefusalsChangeNothing) {
    // Each row sets both counters, sends one store and states both counters afterwards. Type 0
    // moves main and type 1 moves ego, so a store that hits the wrong track shows too.
    struct Case {
        const char* name;
        const char* main;  // stored before
        const char* ego;
        int type;
        int value;
        Json unlocks;
        bool accepted;
        int mainAfter;
        int egoAfter;
    };
    const Json none = Json::array();
    const Case cases[] = {
        {"0 to 2", "0", "0", 0, 2, none, true, 2, 0},
        {"1 is never stored", "0", "0", 0, 1, none, false, 0, 0},
        {"a step skipped", "0", "0", 0, 3, none, false, 0, 0},
        {"one step on", "4", "0", 0, 5, none, true, 5, 0},
        {"backwards", "5", "0", 0, 4, none, false, 5, 0},
        {"the stored value again", "5", "0", 0, 5, none, true, 5, 0},
        {"7 to 8 opens the guide missions", "7", "0", 0, 8, {1}, true, 8, 0},
        {"7 to 8 without its unlock", "7", "0", 0, 8, none, false, 7, 0},
        {"7 to 8 with more unlocked", "7", "0", 0, 8, {1, 36}, false, 7, 0},
        {"an unlock on another step", "2", "0", 0, 3, {1}, false, 2, 0},
        {"8 to the end", "8", "0", 0, -1, none, true, -1, 0},
        {"a step back after 8", "8", "0", 0, 5, none, false, 8, 0},
        {"a step after the end", "-1", "0", 0, 5, none, false, -1, 0},
        {"the end again", "-1", "0", 0, -1, none, true, -1, 0},
        {"a feature track ends", "-1", "0", 1, -1, none, true, -1, -1},
        {"a feature track's step", "-1", "0", 1, 3, none, false, -1, 0},
        {"no such track", "-1", "0", 6, -1, none, false, -1, 0},
    };
    for (const Case& c : cases) {
        MustControl("tutorial", {{"main", c.main}, {"ego", c.ego}});
        // Locked again after the counters are set, because a finished tutorial opens content 1 and
        // an earlier row may have opened it.
        MustControl("contents_lock", {{"content_id", "1"}, {"lock", "1"}});
        const std::int64_t status = Store(c.type, c.value, c.unlocks);
        EXPECT_EQ(status, c.accepted ? 1 : kRefused) << c.name;
        EXPECT_EQ(Counters()["main"], c.mainAfter) << c.name;
        EXPECT_EQ(Counters()["ego"], c.egoAfter) << c.name;
        // Content 1 opens just for an accepted step to 8. The row 8 to -1 is accepted as well but
        // unlocks nothing, so the lock set above must still stand.
        EXPECT_EQ(Locked(1), !(c.accepted && c.value == 8)) << c.name;
    }
}

TEST_F(TutorialServerTest, RequestsMissingAFieldAreRefused) {
    // The first three requests each lack one field; the fourth has them all but lists its unlock
    // as a string. Type 0 with value 2 is a valid first step, so the form alone causes the
    // refusal.
    std::vector<Json> requests(4, Json{{"cmd", "/set_tutorial"}});
    requests[0]["value"] = 2;
    requests[0]["unlock_contents"] = Json::array();
    requests[1]["type"] = 0;
    requests[1]["unlock_contents"] = Json::array();
    requests[2]["type"] = 0;
    requests[2]["value"] = 2;
    requests[3] = requests[2];
    requests[3]["unlock_contents"] = Json::array({"1"});
    for (const Json& r : requests) EXPECT_EQ(Api(r).value("status", std::int64_t{0}), kRefused) << r.dump();
    EXPECT_EQ(Counters()["main"], 0);
}

TEST_F(TutorialServerTest, TheRelicGuideMissionWaitsForTheRelicTrack) {
    MustControl("set_guide_missions", {{"complete_through", "26"}});
    // The same report is sent twice, and the relic counter is the one thing changed in between, so
    // the different answers come from that track.
    const Json report = {{"cmd", "/mission_complete"}, {"mission_id", 27}};
    EXPECT_NE(Api(report).value("status", std::int64_t{0}), 1);
    MustControl("tutorial", {{"relic", "-1"}});
    EXPECT_EQ(Api(report).value("status", std::int64_t{0}), 1);
}

}  // namespace
