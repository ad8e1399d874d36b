// The devserver's mailbox spoken raw: mails with ids that stay, takes that grant all or
// nothing, the tickets drawn or picked, and the refusals that keep the mail.
#include <gtest/gtest.h>

#include "fixtures/DevServerApi.h"

namespace {

// Speaks to the devserver without the game client: Put places a mail through the control
// interface, Mails and Take send the game's own commands, and Gold, Player and Weapons read back
// what the account holds. The tests compare those readings before and after a take.
class MailServerTest : public testing_support::DevServerApiTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpDevice("mail-")); }
    // Puts a mail of (type, count) rewards; its id.
    std::int64_t Put(std::vector<std::pair<int, std::int64_t>> items, std::int64_t seconds = 0) {
        engine::net::FormFields f = {{"title", "#text=99101555"}, {"msg", "hello"}};
        for (size_t i = 0; i < items.size(); ++i) {
            // The first reward's fields carry no suffix and the next ones count from 2, so i = 1
            // gives item_id_2.
            const std::string n = i == 0 ? "" : "_" + std::to_string(i + 1);
            f.push_back({"item_id" + n, std::to_string(items[i].first)});
            f.push_back({"item_count" + n, std::to_string(items[i].second)});
        }
        // With 0 the field is left out and the server sets the lifetime itself, which the first
        // test finds to be over six days.
        if (seconds > 0) f.push_back({"seconds", std::to_string(seconds)});
        auto [status, body] = Control("put_mail", f);
        // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that
        // returns a value. A failed put therefore goes on and yields id 0 if the reply has none.
        EXPECT_EQ(status, 200) << body.dump();
        return body.value("mail_id", std::int64_t{0});
    }
    Json Mails() { return Api({{"cmd", "/get_mail"}})["mails"]; }
    // The default selection is five zeros, one entry for each reward place, meaning nothing is
    // picked.
    Json Take(std::int64_t id, Json select = Json::array({0, 0, 0, 0, 0})) {
        return Api({{"cmd", "/mail_get_item"}, {"mail_id", id}, {"select_infos", select}});
    }
    // A missing gold field reads as -1, so it cannot pass for an empty balance.
    std::int64_t Gold() { return Player()["asset"].value("gold", std::int64_t{-1}); }
};

TEST_F(MailServerTest, MailsKeepTheirIdsAndTheirFiveRewards) {
    const std::int64_t a = Put({{4, 1000}, {33, 1}});
    const std::int64_t b = Put({{4, 1}, {4, 3000}, {60, 1}, {3, 5}, {10, 7}});
    EXPECT_NE(a, b);
    // The second pass asks for the list again, to show that listing does not renumber the mails.
    for (int pass = 0; pass < 2; ++pass) {
        const Json mails = Mails();
        ASSERT_EQ(mails.size(), 2u) << mails.dump();
        EXPECT_EQ(mails[0]["id"], a);
        EXPECT_EQ(mails[0]["title"], "#text=99101555");
        EXPECT_EQ(mails[0]["item_id_2"], 33);
        // A reward place that was not filled is still in the reply, with item 0.
        EXPECT_EQ(mails[0]["item_id_3"], 0);
        EXPECT_EQ(mails[1]["id"], b);
        EXPECT_EQ(mails[1]["item_count_2"], 3000);
        EXPECT_EQ(mails[1]["item_id_5"], 10);
        EXPECT_EQ(mails[1]["item_count_5"], 7);
        EXPECT_GT(mails[1]["remain"].get<std::int64_t>(), 6 * 86400);
    }
    // A taken mail's id is never handed out again.
    ASSERT_EQ(Take(a)["status"], 1);
    // The first mail is gone by now, so a server that reused free ids could hand out a, which is
    // below b.
    EXPECT_GT(Put({{4, 1}}), b);
}

TEST_F(MailServerTest, ATakeGrantsOnceAndDrawsItsTickets) {
    const std::int64_t gold = Gold();
    // Counted before the take, since the account may already own weapons.
    const size_t egos = Weapons()["ego_weapons"]["array"].size();
    const std::int64_t id = Put({{4, 1000}, {33, 1}});
    const Json r = Take(id);
    ASSERT_EQ(r["status"], 1) << r.dump();
    ASSERT_EQ(r["egoInfos"].size(), 1u);
    EXPECT_TRUE(r["abilities"].empty());
    EXPECT_TRUE(r["skins"].empty());
    EXPECT_EQ(Gold(), gold + 1000);
    const Json w = Weapons();
    ASSERT_EQ(w["ego_weapons"]["array"].size(), egos + 1);
    bool found = false;
    // Searches the whole text of each entry for the id, so the test does not depend on the name of
    // the field that holds it.
    for (const auto& e : w["ego_weapons"]["array"])
        found |= e.dump().find(std::to_string(r["egoInfos"][0]["ego_id"].get<std::int64_t>())) !=
                 std::string::npos;
    EXPECT_TRUE(found) << "the drawn weapon carries the id the reply gave";

    // Taken, expired or another account's: -1, and nothing changes.
    EXPECT_EQ(Take(id)["status"], -1);
    // An id that this test never put gets the same answer as a mail already taken.
    EXPECT_EQ(Take(987654321)["status"], -1);
    EXPECT_EQ(Gold(), gold + 1000);
}

TEST_F(MailServerTest, PicksArePositionalAndPassTheTicketsFilter) {
    // The item that needs a pick is the third reward, so the key belongs at index 2 of the
    // selection.
    const std::int64_t id = Put({{4, 1}, {4, 3000}, {60, 1}});
    const std::int64_t gold = Gold();
    const struct {
        const char* what;
        Json select;
    } refused[] = {
        {"no pick", Json::array({0, 0, 0, 0, 0})},
        {"a five-star Knight", Json::array({0, 0, 103105, 0, 0})},
        {"a six-star Wizard", Json::array({0, 0, 103206, 0, 0})},
        {"a six-star honor Knight", Json::array({0, 0, 103150, 0, 0})},
        {"at another position", Json::array({0, 103106, 0, 0, 0})},
        {"a key besides the pick", Json::array({0, 0, 103106, 103106, 0})},
        {"four entries", Json::array({0, 0, 103106, 0})},
        {"not numbers", Json::array({0, 0, "103106", 0, 0})},
    };
    // The eight cases share one mail. Each must leave it and the gold untouched, or the next case
    // and the valid take after the loop would not start from the same state.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Take(id, c.select)["status"], -2);
        EXPECT_EQ(Mails().size(), 1u);
        EXPECT_EQ(Gold(), gold);
    }
    const Json r = Take(id, Json::array({0, 0, 103106, 0, 0}));
    ASSERT_EQ(r["status"], 1) << r.dump();
    ASSERT_EQ(r["egoInfos"].size(), 1u);
    EXPECT_EQ(r["egoInfos"][0]["ego_data_key"], 103106);
    // Both gold rewards are paid, 1 + 3000, and the refused tries have added nothing.
    EXPECT_EQ(Gold(), gold + 3001);
    EXPECT_TRUE(Mails().empty());
}

TEST_F(MailServerTest, AbilitiesAndSkinsLandInTheirLists) {
    // For items 53 and 56 the count field carries a key, not an amount. For item 51 it is an
    // amount: the 2 shows up as free_skin_ticket below.
    const std::int64_t id = Put({{53, 139002}, {56, 137002}, {51, 2}});
    const Json r = Take(id);
    ASSERT_EQ(r["status"], 1) << r.dump();
    EXPECT_TRUE(r["abilities"].empty()) << "the mail's own ability is the client's to add";
    EXPECT_TRUE(r["skins"].empty());
    const Json owned = Player()["ability"];
    bool ability = false;
    for (const auto& e : owned) ability |= e["data_key"] == 139002;
    EXPECT_TRUE(ability) << owned.dump();
    const Json skins = Api({{"cmd", "/skin_get_my_skins"}});
    ASSERT_EQ(skins["skins"].size(), 1u) << skins.dump();
    EXPECT_EQ(skins["skins"][0]["item_id"], 137002);
    EXPECT_EQ(skins["skin_info"]["free_skin_ticket"], 2);

    // Random ability and skin tickets are drawn into the reply's lists.
    const Json d = Take(Put({{54, 2}, {55, 1}}));
    ASSERT_EQ(d["status"], 1) << d.dump();
    // For the random tickets the count is the number of draws, so a count of 2 gives two
    // abilities.
    EXPECT_EQ(d["abilities"].size(), 2u);
    EXPECT_EQ(d["skins"].size(), 1u);
}

TEST_F(MailServerTest, AnExpiredMailIsNeitherListedNorTaken) {
    // Sets the server's time by the seconds left in its day. Going from 3600 to 3500 later moves
    // it on by 100 s, past the mail's 60, without the test having to wait.
    ASSERT_NO_FATAL_FAILURE(MustControl("server_day", {{"remain", "3600"}}));
    const std::int64_t id = Put({{4, 10}}, 60);
    EXPECT_EQ(Mails().size(), 1u);
    ASSERT_NO_FATAL_FAILURE(MustControl("server_day", {{"remain", "3500"}}));
    EXPECT_TRUE(Mails().empty());
    EXPECT_EQ(Take(id)["status"], -1);
    MustControl("server_day", {{"run", "1"}});
}

TEST_F(MailServerTest, TheReviewRewardIsATakeableMail) {
    ASSERT_EQ(Api({{"cmd", "/write_review"}}).value("status", 0), 1);
    Json mails = Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0]["title"], "#text=99101555");
    // A second listing must show the same id. A mail made up afresh for each request would get a
    // new one, and the take below could miss it.
    EXPECT_EQ(Mails()[0]["id"], mails[0]["id"]);
    ASSERT_EQ(Take(mails[0]["id"].get<std::int64_t>())["status"], 1);
    EXPECT_TRUE(Mails().empty()) << "a taken link or review mail does not come back";
}

}  // namespace
