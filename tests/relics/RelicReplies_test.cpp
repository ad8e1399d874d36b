// The equip and unequip replies over the scripted transport: the local change only after
// "status" 1, a reply without a status taken as a failure, and one answer per request.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/BuiltTableFiles.h"
#include "net/WebClientTestFixture.h"
#include "relics/RelicData.h"
#include "relics/RelicManager.h"
#include "state/GameData.h"

namespace {

using engine::net::ScriptedReply;

// The relic is held by shared pointer and the manager works on that same object, so a test reads
// the outcome of a request from the relic itself.
class RelicReplies : public testing_support::WebClientTest {
protected:
    void SetUp() override {
        WebClientTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        GameData::Instance().Init(true);
        RelicManager::Initialize();
        RelicInfo::Record r;
        r.id = 41;
        r.data_key = 120011;
        relic = RelicManager::AddRelic(r);
        ASSERT_TRUE(relic);
    }
    // Scripts the reply before sending, then collects each callback in a list. A request that
    // never answers gives an empty list and a double answer gives two entries, which a single flag
    // could not tell apart.
    std::vector<bool> Answers(bool equip, const std::string& reply) {
        http->Script(ScriptedReply::Ok(reply));
        std::vector<bool> answers;
        auto done = [&answers](bool ok) { answers.push_back(ok); };
        if (equip)
            RelicManager::Equip(relic, done);
        else
            RelicManager::Unequip(relic, done);
        // The callback holds a reference to the local list, so the answer has to arrive within
        // these frames, before the function returns.
        Frames(10);
        return answers;
    }
    std::shared_ptr<RelicInfo> relic;
};

TEST_F(RelicReplies, OnlyStatusOneChangesTheRelicAndEachRequestAnswersOnce) {
    struct Case {
        const char* reply;
        bool ok;
        const char* box;
    } cases[] = {
        {R"({"status":-5,"error":"same kind"})", false, "ERROR CODE : -5"},
        {R"({"error":"no status"})", false, "ERROR CODE : 0"},
        {R"({"status":1})", true, nullptr},
    };
    // The relic's state carries over between cases. Equipping comes first and its last case
    // succeeds, so the unequip round starts from an equipped relic.
    for (bool equip : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(equip ? "equip " : "unequip ") + c.reply);
            boxes.clear();
            // Also the index of the request about to be sent.
            const size_t sent = SentCount();
            EXPECT_EQ(Answers(equip, c.reply), std::vector<bool>{c.ok});
            ASSERT_EQ(SentCount(), sent + 1);
            const auto body = Opened(Sent(sent));
            EXPECT_EQ(body["cmd"], equip ? "/equip_relic" : "/unequip_relic");
            EXPECT_EQ(body["relic_id"], 41);
            // A failed equip expects false == true, so not equipped; a failed unequip expects
            // false == false, so still equipped.
            EXPECT_EQ(relic->pIsEquiped(), c.ok == equip) << "changed only on status 1";
            ASSERT_EQ(boxes.size(), c.box ? 1u : 0u);
            if (c.box) {
                EXPECT_EQ(boxes[0].text, c.box);
            }
        }
    }
    EXPECT_FALSE(waits.empty()) << "both show the wait panel";
}

}  // namespace
