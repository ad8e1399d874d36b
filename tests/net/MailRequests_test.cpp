// The mailbox data and its two requests over the scripted transport: the list as the
// reply gives it, the reload timer, and a take applied from the mail it sent.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fixtures/BuiltTableFiles.h"
#include "net/ReplyReader.h"
#include "net/WebClientTestFixture.h"
#include "quests/MailData.h"
#include "relics/WeaponAbilityData.h"
#include "relics/WeaponAbilityInfo.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"

namespace {

using engine::net::ScriptedReply;
using EItemType = Table_Enums::EItemType;

// Returns a reference into the GameData singleton, so a test sees later reloads and removals
// without asking for the mailbox again.
MailData& Mailbox() {
    return GameData::Instance().pMailData();
}

// Joins the client and the mailbox without a server: a test scripts the replies, Load fills the
// mailbox through GetMail, and Take sends one mail and hands back what the callback received.
// Replies have to be scripted in the order the requests will go out.
class MailRequests : public testing_support::WebClientTest {
protected:
    // GameData is one object for the whole process, so the abilities and the mailbox are
    // initialised again for each test. The tables come first, and a fatal failure there ends the
    // set-up.
    void SetUp() override {
        WebClientTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        GameData::Instance().pWeaponAbilityData().Init();
        Mailbox().Init();
    }
    // Takes the JSON array with its brackets and splices it into a status 1 reply. Comparing the
    // optional with true fails both for a refused load and for a callback that never ran. The
    // ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void Load(const std::string& mails) {
        http->Script(ScriptedReply::Ok(R"({"status":1,"mails":)" + mails + "}"));
        std::optional<bool> ok;
        client->GetMail([&](bool r) { ok = r; });
        Frames(3);
        ASSERT_EQ(ok, true);
    }
    struct Taken {
        bool ok = false;
        std::shared_ptr<MailData::MailInfo> mail;
        MailTake::Result result;
    };
    // Gives an empty optional when the callback did not run within the frames, which a test can
    // tell apart from a take that ran and was refused (ok is false).
    std::optional<Taken> Take(std::shared_ptr<MailData::MailInfo> mail, std::array<int32_t, 5> select = {}) {
        std::optional<Taken> out;
        client->GetMailItem(mail, select, [&](bool ok, auto m, MailTake::Result r) {
            out = Taken{ok, m, r};
        });
        // More frames than Load needs, because a successful take sends a second request for the
        // skins before its callback runs.
        Frames(6);
        return out;
    }
};

TEST_F(MailRequests, TheListKeepsLiveMailsWithCompactRewards) {
    // Four mails go in and two stay: remain 0 and -5 are dropped, 100 and 7 are kept. The id
    // 5000000000 does not fit in 32 bits, so a narrowed id would show.
    ASSERT_NO_FATAL_FAILURE(Load(R"([
        {"id":5000000000,"title":"#text=99101555","msg":"m","remain":100,
         "item_id":4,"item_count":1000,"item_id_2":0,"item_count_2":9,"item_id_3":33,"item_count_3":1},
        {"id":2,"title":"gone","msg":"","remain":0,"item_id":4,"item_count":1},
        {"id":3,"title":"late","msg":"","remain":-5,"item_id":4,"item_count":1},
        {"id":4,"title":"t","msg":"","remain":7,"item_id":53,"item_count":139002}])"));
    const auto& mails = Mailbox().pMails();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0]->_id, 5000000000);
    EXPECT_EQ(mails[0]->_title, "#text=99101555");
    EXPECT_FLOAT_EQ(mails[0]->_remainTime, 100);
    // Item 0 is left out even though its count is 9, and the third reward moves up into the second
    // place.
    EXPECT_EQ(mails[0]->_items,
              (std::vector<MailData::MailItem>{{EItemType::Gold, 1000}, {EItemType::Random_ego_ticket, 1}}));
    EXPECT_EQ(mails[1]->_id, 4);
    EXPECT_EQ(Mailbox().GetMail(4), mails[1]);
    EXPECT_EQ(Mailbox().GetMail(2), nullptr);
    // Removing an id that is not in the list changes nothing.
    Mailbox().RemoveMail(99);
    EXPECT_EQ(mails.size(), 2u);
    Mailbox().RemoveMail(5000000000);
    ASSERT_EQ(mails.size(), 1u);

    // A refused reload keeps the list; so does a malformed one.
    for (const char* reply : {R"({"status":-3})", R"({"status":1,"mails":[{"id":1}]})"}) {
        http->Script(ScriptedReply::Ok(reply));
        std::optional<bool> ok;
        client->GetMail([&](bool r) { ok = r; });
        Frames(3);
        // An optional that is still empty also differs from true, so this checks that no success
        // was reported, not that a callback came.
        EXPECT_NE(ok, true);
        EXPECT_EQ(mails.size(), 1u);
    }
    boxes.clear();
}

TEST_F(MailRequests, EveryReloadRestartsTheAutomaticTimer) {
    GameData& game = GameData::Instance();
    game.Init();
    // Counted after Init, so that only what the test causes from here on is compared.
    const size_t sent = SentCount();
    // 100 s, then a reload that someone asked for.
    for (int i = 0; i < 400; ++i) Mailbox().Tick_Slow(0.25);
    ASSERT_NO_FATAL_FAILURE(Load("[]"));
    for (int i = 0; i < 400; ++i) Mailbox().Tick_Slow(0.25);
    ASSERT_NO_FATAL_FAILURE(Load("[]"));
    EXPECT_DOUBLE_EQ(Mailbox().pRequestRemainTime(), 600);
    const size_t asked = SentCount();
    // The two asked reloads are the only requests: 200 s of ticks have not set off an automatic
    // one.
    EXPECT_EQ(asked, sent + 2);
    // 2399 ticks of 0.25 s are 599.75 s, one tick short of 600. Had the second reload not
    // restarted the timer, 500 s would have been left and the request would have gone out at tick
    // 2000. A step of 0.25 is exact in binary, so the sum does not drift.
    for (int i = 0; i < 2399; ++i) Mailbox().Tick_Slow(0.25);
    EXPECT_EQ(SentCount(), asked) << "not before 600 s after the later reply";
    http->Script(ScriptedReply::Ok(R"({"status":1,"mails":[]})"));
    Mailbox().Tick_Slow(0.25);
    Frames(3);
    EXPECT_EQ(Cmds().back(), "/get_mail");
    EXPECT_EQ(SentCount(), asked + 1);
}

TEST_F(MailRequests, ATakeAppliesTheMailItSentAndRemovesIt) {
    ASSERT_NO_FATAL_FAILURE(Load(R"([{"id":11,"title":"a","msg":"","remain":50,
        "item_id":3,"item_count":1000,"item_id_2":53,"item_count_2":139002,"item_id_3":56,"item_count_3":137002}])"));
    // The shared pointer keeps the mail alive after the reload below has emptied the list.
    auto mail = Mailbox().GetMail(11);
    ASSERT_NE(mail, nullptr);
    GameData& game = GameData::Instance();
    game.SetGem(5);
    // A reload in between drops the mail from the list; the take still applies it.
    ASSERT_NO_FATAL_FAILURE(Load("[]"));
    http->Script(ScriptedReply::Ok(R"({"status":1,"egoInfos":[],"abilities":[{"data_key":139004,"level":3}],
        "skins":[{"data_key":137001,"level":2,"exp":1}]})"));
    // The second scripted reply answers /skin_get_my_skins, which the client sends by itself after
    // the take.
    http->Script(
        ScriptedReply::Ok(R"({"status":1,"skins":[{"skin_id":1,"item_id":137002,"skin_level":1}]})"));
    const auto taken = Take(mail, {0, 0, 0, 0, 0});
    ASSERT_TRUE(taken && taken->ok);
    EXPECT_EQ(Cmds(),
              (std::vector<std::string>{"/get_mail", "/get_mail", "/mail_get_item", "/skin_get_my_skins"}));
    // Index 2 is the third request sent, after the two list loads.
    const auto sent = Opened(Sent(2));
    EXPECT_EQ(sent["mail_id"], 11);
    EXPECT_EQ(sent["select_infos"], engine::json::OrderedJson::array({0, 0, 0, 0, 0}));
    EXPECT_EQ(taken->mail, mail);
    // The 5 gems from before plus the mail's 1000.
    EXPECT_EQ(game.GetGem(), 1005);
    const auto& abilities = game.pWeaponAbilityData().pDicAbility();
    const auto* level2 = _101_global_value::GetItem(1011018);
    ASSERT_NE(level2, nullptr);
    // 139002 comes from the mail's own reward and 139004 from the reply. Both are owned
    // afterwards, but the result lists only the reply's.
    EXPECT_TRUE(abilities.at(139002)->GetIsHave());
    EXPECT_EQ(abilities.at(139002)->GetLevel(), static_cast<int32_t>(level2->_value1)) << "a grade-2 row";
    EXPECT_EQ(abilities.at(139004)->GetLevel(), 3) << "the reply's ability at its level";
    EXPECT_EQ(taken->result.abilities, std::vector<int32_t>{139004});
    EXPECT_EQ(taken->result.skin_item_ids, std::vector<int32_t>{137002});
    ASSERT_EQ(taken->result.skins.size(), 1u);
    EXPECT_TRUE(taken->result.skins[0].is_new);
    ASSERT_EQ(game._skins.size(), 1u) << "the skins reloaded before the callback";
}

TEST_F(MailRequests, ARefusedTakeShowsItsTextAndKeepsTheMail) {
    ASSERT_NO_FATAL_FAILURE(
        Load(R"([{"id":11,"title":"a","msg":"","remain":50,"item_id":3,"item_count":1000}])"));
    GameData::Instance().SetGem(0);
    // Status -1 has a text of its own, while -2 gets the general error code with the number
    // appended. The same mail serves both rounds because a refusal keeps it.
    for (const auto& [status, text] : std::vector<std::pair<int, std::string>>{
             {-1, Text(99101359)}, {-2, std::string(WebClient::kErrorCode) + "-2"}}) {
        http->Script(ScriptedReply::Ok(R"({"status":)" + std::to_string(status) + "}"));
        const auto taken = Take(Mailbox().GetMail(11));
        ASSERT_TRUE(taken.has_value());
        EXPECT_FALSE(taken->ok);
        EXPECT_EQ(taken->mail, nullptr);
        // One box in the second round as well, since Press has dismissed the first.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, text);
        Press();
        EXPECT_EQ(Mailbox().pMails().size(), 1u);
        EXPECT_EQ(GameData::Instance().GetGem(), 0);
    }
}

}  // namespace
