// The one reply reader, and every endpoint family refusing malformed replies whole:
// the handler-failed box, no callback, nothing changed.
#include "net/ReplyReader.h"
#include "ads/ADManagerWrapper.h"
#include "net/WebClientTestFixture.h"
#include "quests/Attendance.h"
#include "quests/MailData.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "tables/_137_Skins.h"

using engine::net::ScriptedReply;
using testing_support::WebClientTest;
using Json = engine::json::Json;

namespace {

// Runs read on a reader rooted at "/x" and returns the text of the ReplyError it throws. An empty
// string means that nothing was refused, so a case that expects a message fails on the comparison.
// Building the reader happens inside the try as well, which lets a bad root be tested with a read
// that does nothing.
std::string RefusalOf(const Json& reply, const std::function<void(const ReplyReader&)>& read) {
    try {
        read(ReplyReader::Of(reply, "/x"));
    } catch (const WebClient::ReplyError& e) {
        return e.what();
    }
    return {};
}

// What the reading lambda for "list" returns, one value per entry.
struct Item {
    int32_t id;
    bool isNew;
};

}  // namespace

TEST(ReplyReaderTest, ErrorsNameThePathAndTheKinds) {
    // 300 is past the int8 maximum of 127, and 4294967296 is 2^32, which would become 0 if cut
    // down to 32 bits. The lists hold a good first entry and a bad second one, so the index in the
    // message has to be 1 rather than a default 0.
    const Json reply = Json::parse(R"({"status":1,"small":300,"big":4294967296,"name":"a",
        "list":[{"id":1},{"id":"two"}],"mixed":[{"id":1},3],"obj":{"inner":{"n":"x"}},"nothing":null})");
    const auto items = [](const ReplyReader& r) {
        return r.Items("list", [](const ReplyReader& i) { return Item{i.Get<int32_t>("id"), false}; });
    };
    struct Case {
        std::function<void(const ReplyReader&)> read;
        std::string error;
    };
    // The text before the colon is the path to the object being read, and the key at fault follows
    // it. Object adds ."key" to the path and Items adds ."key"[index]. An entry that is not an
    // object has no reader of its own, so "mixed" is reported at the list with the index in the
    // message. Without a default, a null counts as a wrong kind, not as a missing key.
    const std::vector<Case> cases = {
        {[](const ReplyReader& r) { r.Get<int32_t>("absent"); }, "/x: missing \"absent\""},
        {[](const ReplyReader& r) { r.Get<int32_t>("name"); }, "/x: \"name\" must be int32, got string"},
        {[](const ReplyReader& r) { r.Get<int8_t>("small"); },
         "/x: \"small\" = 300 is out of range for int8"},
        {[](const ReplyReader& r) { r.Get<int32_t>("big"); },
         "/x: \"big\" = 4294967296 is out of range for int32"},
        {[](const ReplyReader& r) { r.Get<int32_t>("nothing"); }, "/x: \"nothing\" must be int32, got null"},
        {[](const ReplyReader& r) { r.Object("list"); }, "/x: \"list\" must be object, got array"},
        {[](const ReplyReader& r) { r.Object("obj").Object("inner").Get<int32_t>("n"); },
         "/x.\"obj\".\"inner\": \"n\" must be int32, got string"},
        {items, "/x.\"list\"[1]: \"id\" must be int32, got string"},
        {[](const ReplyReader& r) { r.Items("mixed", [](const ReplyReader&) { return 0; }); },
         "/x.\"mixed\": item [1] must be object, got number"},
        {[](const ReplyReader& r) { r.Items("obj", [](const ReplyReader&) { return 0; }); },
         "/x: \"obj\" must be array, got object"},
        {[](const ReplyReader& r) { r.Flag("name"); }, "/x: \"name\" must be boolean or number, got string"},
        {[](const ReplyReader& r) { r.Date("name"); }, "/x: \"name\" = \"a\" is not a date"},
    };
    for (const auto& c : cases) EXPECT_EQ(RefusalOf(reply, c.read), c.error);

    const ReplyReader r = ReplyReader::Of(reply, "/x");
    EXPECT_EQ(r.Status32(), 1);
    // The number refused as int32 above is in range here: the limit comes from the type asked for,
    // not from the reply.
    EXPECT_EQ(r.Get<int64_t>("big"), int64_t{4294967296});
    // Defaults only for absent keys (missing or null); a present value of another kind still refuses.
    EXPECT_EQ(r.Get<int32_t>("absent", 7), 7);
    // With a default given, null counts as absent; the same key without one was refused above.
    EXPECT_EQ(r.Get<int32_t>("nothing", 7), 7);
    EXPECT_EQ(RefusalOf(reply, [](const ReplyReader& x) { x.Get<int32_t>("name", 0); }),
              "/x: \"name\" must be int32, got string");
    // The optional forms answer an absent key and a null alike with an empty result instead of
    // throwing.
    EXPECT_FALSE(r.OptionalObject("absent"));
    EXPECT_FALSE(r.OptionalItems("nothing", [](const ReplyReader&) { return 0; }));
    // Text also takes a number and gives its digits, so "small" reads as "300"; Flag takes a
    // number too, and 300 reads as true.
    EXPECT_EQ(r.Text("small"), "300");
    EXPECT_TRUE(r.Flag("small"));
    // The lambda reads nothing, so the refusal comes from ReplyReader::Of itself, which wants an
    // object at the root.
    EXPECT_EQ(RefusalOf(Json::array(), [](const ReplyReader&) {}), "/x: must be object, got array");
    // Text that is not JSON ends in the same exception type as a wrong field, so a caller has one
    // type to catch.
    EXPECT_THROW(ReplyReader::Parse("not json", "/x"), WebClient::ReplyError);
}

// ---------------------------------------------------------------- endpoint families

class MalformedReplyTest : public WebClientTest {
protected:
    // Sends, answers with `reply` and expects the handler-failed box and no callback.
    void ExpectRefused(const std::string& name, const std::function<void(bool& called)>& send,
                       const std::string& reply) {
        // The check below wants exactly one box, so boxes left from before this call must go
        // first.
        boxes.clear();
        bool called = false;
        // The reply is queued before the request is sent, so it is waiting when the client asks.
        http->Script(ScriptedReply::Ok(reply));
        send(called);
        Frames(3);
        EXPECT_FALSE(called) << name;
        // An ASSERT, because boxes[0] is read next. It returns from this helper alone; the loop in
        // the calling test goes on with its next case.
        ASSERT_EQ(boxes.size(), 1u) << name;
        EXPECT_EQ(boxes[0].text, Text(WebClient::kTextHandlerFailed)) << name;
        // Give up on the retry: drop the box without pressing it.
        boxes.clear();
        // Done while called is still in scope, since the callback of the refused request refers to
        // that local.
        RestartClient();
    }

    // A fresh client, so the refused request's retry stays out of the next case.
    void RestartClient() {
        // The old client goes before its successor is created, so the two never exist side by
        // side. The fixture's client pointer is replaced too; a copy of it taken before this call
        // must not be used afterwards.
        engine::DestroyImmediate(client->gameObject());
        auto* object = engine::SceneObject::Create("WebClient");
        object->DontDestroyOnLoad();
        client = object->AddComponent<WebClient>();
        // The address and key are set before the new client gets its first frame.
        client->SetApiUrl(kApi);
        client->pEncryptKey(kKey);
        Frames(1);
    }
};

TEST_F(MalformedReplyTest, AttendanceAndRankingRepliesAreRefusedWithTheRecordUnchanged) {
    auto& game = GameData::Instance();
    Attendance& a = game.pAttendance();
    // These values differ from the ones in the replies (4 against 2, 99 against 600), so even a
    // partly applied record would show. The request flag starts true because an accepted reply
    // clears it.
    a._dayCount = 4;
    a._remainTime = 99;
    a._isRequestToServer = true;
    // Kept without its braces so that a case can append a second copy of a key. The later copy is
    // the one that counts, as the 600.5 reply further down shows.
    const std::string good =
        R"("_day_count":2,"_day_reward":1,"_combo_count":3,"_combo_reward":0,"_special_count":1,"_special_reward":0,"_remain_time":600)";
    // The status 4294967297 is 2^32 + 1: cut down to 32 bits it would be 1 and pass for success.
    // The day count 4294967296 would likewise turn into 0. The appended fields come after a full
    // set of valid ones, so these cases also show that nothing is stored while reading is still
    // under way.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"no record", R"({"status":1})"},
        {"record not an object", R"({"status":1,"attendance":[1]})"},
        {"keys without the underscore",
         R"({"status":1,"attendance":{"day_count":2,"day_reward":1,"combo_count":3,"combo_reward":0,"special_count":1,"special_reward":0,"remain_time":600}})"},
        {"wrong kind", R"({"status":1,"attendance":{)" + good + R"(,"_combo_count":"3"}})"},
        {"out of range", R"({"status":1,"attendance":{)" + good + R"(,"_day_count":4294967296}})"},
        {"status text", R"({"status":"1","attendance":{)" + good + "}}"},
        {"status out of range", R"({"status":4294967297})"},
    };
    for (const auto& [name, reply] : cases) {
        ExpectRefused(
            name, [&](bool& called) { client->GetAttendance(false, [&](int32_t) { called = true; }); },
            reply);
        EXPECT_EQ(a._dayCount, 4) << name;
        EXPECT_DOUBLE_EQ(a._remainTime, 99) << name;
        EXPECT_TRUE(a._isRequestToServer) << name;
    }

    // The keys as the server writes them.
    std::optional<int32_t> status;
    // The same fields without an addition are accepted, so the refusals above come from the
    // altered part.
    http->Script(ScriptedReply::Ok(R"({"status":1,"attendance":{)" + good + "}}"));
    client->GetAttendance(false, [&](int32_t s) { status = s; });
    Frames(3);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(a._dayCount, 2);
    EXPECT_EQ(a._dayReward, 1);
    EXPECT_EQ(a._comboCount, 3);
    EXPECT_EQ(a._specialCount, 1);
    EXPECT_DOUBLE_EQ(a._remainTime, 600);
    EXPECT_FALSE(a._isRequestToServer);
    // The timer is seconds kept as a double: written with a fraction it still reads.
    http->Script(ScriptedReply::Ok(R"({"status":1,"attendance":{)" + good + R"(,"_remain_time":600.5}})"));
    // No callback is passed, yet the record must still be updated.
    client->GetAttendance(false, nullptr);
    Frames(3);
    EXPECT_DOUBLE_EQ(a._remainTime, 600.5);

    // The first flag starts opposite to the valid false in the "flag missing" reply. If the client
    // stored it before finding that the other flag is absent, it would drop to false and the check
    // would fail.
    game.pIsTakenStageRankingReward(true);
    game.pIsRecvTakenRankingReward(false);
    for (const auto& [name, reply] : std::vector<std::pair<std::string, std::string>>{
             {"flag missing", R"({"status":1,"is_take_stage_reward":false})"},
             {"flag text", R"({"status":1,"is_take_stage_reward":"no","is_take_mine_reward":false})"}}) {
        ExpectRefused(
            name, [&](bool& called) { client->GetRankingReward([&](bool) { called = true; }); }, reply);
        EXPECT_TRUE(game.pIsTakenStageRankingReward()) << name;
        EXPECT_FALSE(game.pIsRecvTakenRankingReward()) << name;
    }
}

TEST_F(MalformedReplyTest, AccountRepliesAreRefusedWithNothingChanged) {
    _137_Skins::Values skin{};
    skin._key = 137001;
    // The table is reached through static calls, so the row may already be there; it is added only
    // when absent.
    if (!_137_Skins::GetItem(skin._key)) {
        ASSERT_TRUE(_137_Skins::Add(skin));
    }
    auto* row = _137_Skins::GetItem(137001);
    // 5 appears in none of the replies, so a patched field cannot be mistaken for an untouched
    // one.
    row->_use = 5;
    row->_weight_N = 5;
    const std::string sale = R"({"id":137001,"is_use":1,"sell_begin_remains":0,"sell_finish_remains":9})";
    // The four weights are all different, so a value stored in the wrong column does not go
    // unnoticed.
    const std::string ratio =
        R"({"id":137001,"weight_N":1,"total_weight_N":2,"weight_L":3,"total_weight_L":4})";
    const auto tables = [&](const std::string& skins, const std::string& ratios) {
        return R"({"status":1,"tables":{"skins":[)" + skins + R"(],"skins_ratio":[)" + ratios + "]}}";
    };
    // In the two ratio cases the sale row is valid and comes first. Patching rows as they are read
    // would already have set _use to 1 by the time the ratio is refused. The weight 2147483648 is
    // one past the int32 maximum.
    const std::vector<std::pair<std::string, std::string>> tableCases = {
        {"no tables", R"({"status":1})"},
        {"no ratio list", R"({"status":1,"tables":{"skins":[)" + sale + "]}}"},
        {"sale row not an object", tables("7", ratio)},
        {"late ratio wrong kind", tables(sale, R"({"id":137001,"weight_N":"1"})")},
        {"weight out of range", tables(sale, R"({"id":137001,"weight_N":2147483648,"total_weight_N":2,
                                                "weight_L":3,"total_weight_L":4})")},
    };
    for (const auto& [name, reply] : tableCases) {
        ExpectRefused(
            name, [&](bool& called) { client->GetTables([&] { called = true; }); }, reply);
        EXPECT_EQ(row->_use, 5) << name << ": the sale patch waits for the whole reply";
        EXPECT_EQ(row->_weight_N, 5) << name;
    }
    bool done = false;
    // The sale list has an extra row for id 1 with no ratio row to match. That does not make the
    // reply malformed: the callback runs and row 137001 is patched from both lists.
    http->Script(ScriptedReply::Ok(tables(sale + R"(,{"id":1,"is_use":1,"sell_begin_remains":0,
                                                    "sell_finish_remains":0})",
                                          ratio)));
    client->GetTables([&] { done = true; });
    Frames(3);
    EXPECT_TRUE(done);
    EXPECT_EQ(row->_use, 1);
    EXPECT_EQ(row->_sell_finish_remains, 9);
    EXPECT_EQ(row->_total_weight_L, 4);

    const std::string config =
        R"("version_android":40,"version_ios":40,"maintenance":false,"maintenance_msg":"","notice":"n",)"
        R"("notice_from":"2020-01-01 00:00:00","notice_to":"2099-01-01 00:00:00")";
    // The maintenance case is stricter than Flag, which accepts numbers: here a 0 in place of
    // false is refused.
    for (const auto& [name, reply] : std::vector<std::pair<std::string, std::string>>{
             {"no config", R"({"status":1})"},
             {"version as text", R"({"status":1,"config":{)" + config + R"(,"version_ios":"40"}})"},
             {"bad date", R"({"status":1,"config":{)" + config + R"(,"notice_to":"soon"}})"},
             {"maintenance as number", R"({"status":1,"config":{)" + config + R"(,"maintenance":0}})"}}) {
        ExpectRefused(
            name,
            [&](bool& called) {
                client->GetConfig([&](bool, int32_t, int32_t, bool, const std::string&, const std::string&) {
                    called = true;
                });
            },
            reply);
    }

    // The old name must survive a refusal, so the client may not store the new one before the
    // reply has been read.
    GameData::Instance().SetPlayerName("Old");
    // A status must be written as an integer: 1.0 is refused although its value is whole.
    for (const auto& [name, reply] :
         std::vector<std::pair<std::string, std::string>>{{"no status", R"({})"},
                                                          {"status text", R"({"status":"1"})"},
                                                          {"status float", R"({"status":1.0})"}}) {
        ExpectRefused(
            name,
            [&](bool& called) {
                client->SetPlayerName("New", [&](bool, const std::string&) { called = true; });
            },
            reply);
        EXPECT_EQ(GameData::Instance().GetPlayerName(), "Old") << name;
    }
    // A status of 1 is not enough when the reply lacks the value that the callback has to hand on.
    ExpectRefused(
        "transfer code missing",
        [&](bool& called) { client->AccountSave([&](bool, const std::string&) { called = true; }); },
        R"({"status":1})");
}

TEST_F(MalformedReplyTest, SyncAndMailRepliesAreRefused) {
    // These replies carry status 200 rather than 1, so what is refused is the id and not the
    // status.
    for (const auto& [name, reply] : std::vector<std::pair<std::string, std::string>>{
             {"no id", R"({"status":200})"}, {"id as text", R"({"status":200,"sync_id":"5"})"}}) {
        ExpectRefused(
            name, [&](bool& called) { client->GetSyncID([&](bool, int64_t) { called = true; }, false); },
            reply);
    }
    // The third case starts with a valid mail: one bad entry refuses the whole list.
    for (const auto& [name, reply] : std::vector<std::pair<std::string, std::string>>{
             {"no list", R"({"status":1})"},
             {"list as object", R"({"status":1,"mails":{}})"},
             {"mail not an object", R"({"status":1,"mails":[{"id":1,"remain":5},2]})"},
             {"no remaining time", R"({"status":1,"mails":[{"id":1}]})"},
             {"remaining time as text", R"({"status":1,"mails":[{"id":1,"remain":"5"}]})"}}) {
        ExpectRefused(
            name, [&](bool& called) { client->GetMail([&](bool) { called = true; }); }, reply);
    }
    MailData& mailbox = GameData::Instance().pMailData();
    mailbox.Init(ReplyReader::Parse(R"({"mails":[{"id":9,"remain":60}]})", "mails"));
    std::optional<bool> ok;
    // This reply is well formed and its status says no, which is a different path from a malformed
    // one: the callback runs with false and no box opens.
    http->Script(ScriptedReply::Ok(R"({"status":-3})"));
    client->GetMail([&](bool r) { ok = r; });
    Frames(3);
    // ok is an optional, so a callback that never ran would fail here too instead of passing for
    // false.
    EXPECT_EQ(ok, false) << "a refusal is reported";
    ASSERT_EQ(mailbox.pMails().size(), 1u) << "and keeps the mailbox";
    EXPECT_EQ(mailbox.pMails()[0]->_id, 9);
    EXPECT_TRUE(boxes.empty());
    // A reload without a callback (the link and review rewards) still reaches the mailbox.
    http->Script(ScriptedReply::Ok(
        R"({"status":1,"mails":[{"id":1,"remain":60},{"id":2,"remain":0},{"id":3,"remain":5}]})"));
    client->GetMail(nullptr);
    Frames(3);
    // Of the mails 1, 2 and 3, number 2 has no time left and is dropped. Mail 9 is gone as well:
    // the list replaces the mailbox, since merging would give three.
    EXPECT_EQ(mailbox.pMails().size(), 2u) << "an expired mail is not in the mailbox";
}

// Channel replies come outside the queue: a malformed one is logged and keeps the old
// data; an unreadable server list opens the channel's retry box (one, never stacked).
TEST_F(MalformedReplyTest, ChannelRepliesAreRefusedWithTheDataKept) {
    client->pChannelUrl("http://channel.test");
    const std::string servers =
        R"({"data":{"api_servers":[{"server_id":1,"ipaddress":"http://a","port":1,"is_open":1}]}})";
    // Two replies are queued for one call: a good server list makes the client ask for the
    // configuration by itself, and the second reply answers that.
    http->Script(ScriptedReply::Ok(servers));
    http->Script(ScriptedReply::Ok(R"({"data":[{"id":1,"name":"aos_ad_1","value":"admob"}]})"));
    client->GetChannelData();
    Frames(4);
    ASSERT_TRUE(client->IsChannelServerDataLoaded());
    // The configuration reaches the advert manager.
    EXPECT_EQ(ADManagerWrapper::pListAds(), std::vector<std::string>{"admob"});
    const auto before = GlobalData::Instance()._channel_data;

    for (const auto& [name, reply] : std::vector<std::pair<std::string, std::string>>{
             {"not json", "<html>"},
             {"no data", R"({})"},
             {"data as list", R"({"data":[]})"},
             {"servers as object", R"({"data":{"api_servers":{}}})"},
             {"server not an object", R"({"data":{"api_servers":[1]}})"},
             {"port as text", R"({"data":{"api_servers":[{"server_id":1,"port":"80"}]}})"},
             {"port out of range", R"({"data":{"api_servers":[{"server_id":1,"port":2147483648}]}})"}}) {
        // Counted anew for each case, as one request more means that the list was asked for and
        // the configuration was not.
        const size_t sent = SentCount();
        http->Script(ScriptedReply::Ok(reply));
        client->GetChannelData();
        Frames(3);
        EXPECT_EQ(GlobalData::Instance()._channel_data, before) << name;
        EXPECT_EQ(SentCount(), sent + 1) << name << ": no configuration request follows";
        // The boxes are not cleared between these cases, so a count of 1 after each shows that the
        // retry box is not opened a second time.
        EXPECT_EQ(boxes.size(), 1u) << name;
    }
    // A configuration with a bad entry merges nothing.
    const auto configs = before->_channel_configs;
    // The first reply has an object where the list belongs, the second a number where the value
    // must be text.
    for (const std::string reply : {R"({"data":{}})", R"({"data":[{"name":"aos_ad_1","value":1}]})"}) {
        http->Script(ScriptedReply::Ok(reply));
        // No call is made here: letting the reload interval pass, in steps of one second, is what
        // makes the client ask again.
        driver.RunFor(WebClient::kChannelReloadSeconds, 1.0f);
        Frames(2);
        EXPECT_EQ(GlobalData::Instance()._channel_data->_channel_configs, configs) << reply;
    }
}
