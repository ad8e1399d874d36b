// The devserver's guilds over real HTTP with several accounts: the name rules of a new
// guild, applications and their answers, every role the server enforces (the client
// checks none), attendance once a day, mastership passing on, merge points within the
// day's cap, the literal search and the switch that turns guilds off.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "fixtures/DevServerApi.h"

namespace {

// Plays several accounts over one connection helper by swapping the inherited device, token and
// cookie. Requests go out as whichever account As() chose last, while Control calls look at or
// change the server from outside the game's rules.
class GuildServer : public testing_support::DevServerApiTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpDevice("guild-")); }

    struct Session {
        std::string device, token, cookie;
    };
    // Acts as the account `who` from here on (logged in on first use).
    void As(const std::string& who) {
        // Saving comes before the lookup, so switching to the account already in use stores its
        // session and reads the same one back. Login may change the inherited values, which is why
        // they are saved on leaving and not on entering.
        sessions[current] = {device, token, cookie};
        current = who;
        if (auto it = sessions.find(who); it != sessions.end()) {
            device = it->second.device;
            token = it->second.token;
            cookie = it->second.cookie;
            return;
        }
        // A new account is a new device name, such as base + "-B". The name must be set before
        // Login, which works on the inherited device.
        device = base + "-" + who;
        ASSERT_NO_FATAL_FAILURE(Login());
    }
    std::int64_t Id() { return Player()["player"]["id"].get<std::int64_t>(); }
    // Takes the fields by value so that adding the command does not change the caller's copy. A
    // reply with no status reads as 0, which is neither a success (1 or 2) nor a refusal
    // (negative).
    std::int64_t Status(const std::string& cmd, Json fields = Json::object()) {
        fields["cmd"] = cmd;
        const Json r = Api(fields);
        return r.value("status", std::int64_t{0});
    }
    std::int64_t Gem() { return Player()["asset"]["gem"].get<std::int64_t>(); }
    // Reads the guild through the control side, so it needs no role or membership and can be
    // called as any account. It expects the guild to exist; for one that is gone, call Control
    // directly and check for 404.
    Json GuildRecord(std::int64_t id) {
        auto [status, body] = Control("guild_state", {{"guild_id", std::to_string(id)}});
        EXPECT_EQ(status, 200) << body.dump();
        return body["guild"];
    }
    // The record as the server gives it to the current account. It is not a pure read: it clears
    // the id of a guild that no longer exists.
    Json Mine() { return Api(Json{{"cmd", "/guild_get_player"}})["player_guild"]; }
    // For example Code(8, 996) = -(123000000 + 8000 + 996) = -123008996, the value the client
    // tests spell out in full.
    static std::int64_t Code(int e, int r) { return -(123000000 + 1000 * e + r); }

    std::map<std::string, Session> sessions;
    // The account SetUp logs in is known as "A", so As("A") returns to it and does not make a new
    // device.
    std::string current = "A";
    // This runs when the fixture is built, before SetUp chooses the device, so every test copies
    // device into base again before its first As().
    std::string base = device;
};

TEST_F(GuildServer, ANewGuildNeedsAFreeWellFormedNameAndCostsItsGems) {
    base = device;
    const std::int64_t gems = Gem();
    struct Case {
        const char* name;
        std::int64_t status;
    };
    const std::string nine = "Abcdefghi";
    // One and nine letters fail on length (996), a sign or a space on characters (997), and a
    // barred word on the filter (1). "operator" has eight letters, so its length is fine, and
    // "xDammitx" shows that the word is found inside a name and in any case.
    const Case refused[] = {{"A", Code(8, 996)},      {"Al!", Code(8, 997)},    {"Abcdefghi", Code(8, 996)},
                            {"Al pha", Code(8, 997)}, {"operator", Code(8, 1)}, {"xDammitx", Code(8, 1)}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Status("/guild_create", {{"join_type", 2}, {"guild_name", c.name}}), c.status);
    }
    EXPECT_EQ(Gem(), gems) << "a refusal costs nothing";
    const Json made = Api(Json{{"cmd", "/guild_create"}, {"join_type", 2}, {"guild_name", "Alpha"}});
    ASSERT_EQ(made["status"], 1) << made.dump();
    EXPECT_EQ(Gem(), gems - 500);
    EXPECT_EQ(Mine()["guild_id"], made["guildID"]);
    // "Beta" is free and well formed, so the refusal can only come from already having a guild.
    EXPECT_EQ(Status("/guild_create", {{"join_type", 2}, {"guild_name", "Beta"}}), Code(8, 2));

    As("B");
    EXPECT_EQ(Status("/guild_create", {{"join_type", 2}, {"guild_name", "Alpha"}}), Code(8, 995));
    const std::int64_t gemsB = Gem();
    // Eight letters are still allowed, and containing another guild's name is no clash: only the
    // whole name must be free.
    EXPECT_EQ(Status("/guild_create", {{"join_type", 3}, {"guild_name", "Alphabet"}}), 1);
    EXPECT_EQ(Gem(), gemsB - 500);

    // The search takes its keyword as plain text.
    auto found = [&](const char* keyword) {
        std::vector<std::string> names;
        const Json reply = Api(Json{{"cmd", "/guild_get_search_list"}, {"keyword", keyword}});
        for (const auto& g : reply["guilds"]) names.push_back(g["name"]);
        return names;
    };
    EXPECT_EQ(found("Alph"), (std::vector<std::string>{"Alpha", "Alphabet"}));
    // Read as a pattern, "A.*" would match both guilds, and "%" would match everything in a
    // database search. Both must find nothing.
    EXPECT_TRUE(found("A.*").empty());
    EXPECT_TRUE(found("%").empty());
}

TEST_F(GuildServer, RolesAreTheServersToEnforce) {
    base = device;
    const Json made = Api(Json{{"cmd", "/guild_create"}, {"join_type", 2}, {"guild_name", "Gamma"}});
    ASSERT_EQ(made["status"], 1) << made.dump();
    const Json guild = {{"guild_id", made["guildID"]}};
    const std::int64_t a = Id();
    As("B");
    const std::int64_t b = Id();
    // Join type 2 needs permission, so success is 2, meaning filed, and not 1, meaning joined.
    EXPECT_EQ(Status("/guild_join_request", guild), 2);
    EXPECT_EQ(Status("/guild_join_request", guild), Code(9, 3));
    EXPECT_EQ(Status("/guild_get_request_join", guild), Code(13, 2)) << "applicants are the officers' to see";
    As("C");
    const std::int64_t c = Id();
    EXPECT_EQ(Status("/guild_join_request", guild), 2);
    // C has applied but belongs to no guild, and that is refused before any question of rank.
    EXPECT_EQ(Status("/guild_join_request_accept", {{"target_id", b}}), Code(11, 1));

    As("A");
    const Json applicants = Api(Json{{"cmd", "/guild_get_request_join"}, {"guild_id", made["guildID"]}});
    ASSERT_EQ(applicants["request_join_infos"].size(), 2u) << applicants.dump();
    EXPECT_EQ(Status("/guild_join_request_accept", {{"target_id", b}}), 1);
    // Accepting uses up the application, so the second try finds none and answers reason 4.
    EXPECT_EQ(Status("/guild_join_request_accept", {{"target_id", b}}), Code(11, 4));
    EXPECT_EQ(Status("/guild_join_request_accept", {{"target_id", c}}), 1);
    As("C");
    const Json seen = Api(Json{{"cmd", "/guild_get_request_join"}, {"guild_id", made["guildID"]}});
    EXPECT_EQ(seen["status"], 1) << "a member's window reads them with its guild";
    EXPECT_TRUE(seen["request_join_infos"].empty()) << seen.dump();
    As("A");
    EXPECT_EQ(Status("/guild_change_sub_master", {{"target_id", b}}), 1);

    // The sub-master's forged hand-over and kick of the master change nothing.
    As("B");
    // The whole record is compared afterwards, so a refused request that still changed any field
    // of it would be caught.
    const Json before = GuildRecord(made["guildID"]);
    EXPECT_EQ(Status("/guild_change_master", {{"target_id", c}}), Code(25, 2));
    EXPECT_EQ(Status("/guild_kick_member", {{"target_id", a}}), Code(16, 5));
    EXPECT_EQ(Status("/guild_fire_sub_master"), Code(24, 2));
    EXPECT_EQ(GuildRecord(made["guildID"]), before);
    // The sub-master may write the notice; the same request from C, a plain member, is refused
    // below.
    EXPECT_EQ(Status("/guild_change_notice", {{"notice", "Raid at nine"}}), 1);
    // Length and barred words share reason 4, for the notice and the introduction alike.
    EXPECT_EQ(Status("/guild_change_notice", {{"notice", std::string(201, 'x')}}), Code(19, 4));
    EXPECT_EQ(Status("/guild_change_introduce", {{"introduce", "no dammit here"}}), Code(18, 4));
    As("C");
    EXPECT_EQ(Status("/guild_change_notice", {{"notice", "Mine now"}}), Code(19, 3));
    // Rank decides a kick: a member against the sub-master gets the same reason 5 as the
    // sub-master against the master.
    EXPECT_EQ(Status("/guild_kick_member", {{"target_id", b}}), Code(16, 5));
    EXPECT_EQ(Status("/guild_change_join_type", {{"join_type", 3}}), Code(17, 4));
    EXPECT_EQ(GuildRecord(made["guildID"])["notice"], "Raid at nine");

    // The master hands over only to the sub-master.
    As("A");
    // C is a member but not the sub-master, hence reason 5; a target outside the guild answers 4.
    EXPECT_EQ(Status("/guild_change_master", {{"target_id", c}}), Code(25, 5));
    EXPECT_EQ(Status("/guild_kick_member", {{"target_id", 999999}}), Code(16, 3));

    // Attendance once a server day, to the member and to the guild.
    const std::int64_t exp = GuildRecord(made["guildID"])["exp"];
    EXPECT_EQ(Status("/guild_attend"), 1);
    EXPECT_EQ(Status("/guild_attend"), Code(20, 1));
    EXPECT_EQ(GuildRecord(made["guildID"])["exp"], exp + 5);
    EXPECT_EQ(Mine()["guild_exp"], 5);
    EXPECT_GE(Mine()["remain_attendance_time"].get<std::int64_t>(), 1);

    // The master leaves: the sub-master takes over, and the guild moves with it.
    const Json left = Api(Json{{"cmd", "/guild_leave"}});
    EXPECT_EQ(left["status"], 1);
    EXPECT_EQ(Mine()["guild_id"], 0);
    EXPECT_EQ(Status("/guild_leave"), Code(15, 1));
    const Json after = GuildRecord(made["guildID"]);
    EXPECT_EQ(after["master"], b);
    // -1 stands for no sub-master: B moved up and nobody took the place.
    EXPECT_EQ(after["sub_master"], -1);
    EXPECT_EQ(after["members"].size(), 2u);
    EXPECT_EQ(after["exp"], exp) << "the leaver's exp goes with it";
    As("B");
    // C has to go first. With C still a member, B's leaving would hand the guild on and the
    // disbanding below would not happen.
    EXPECT_EQ(Status("/guild_kick_member", {{"target_id", c}}), 1);
    As("C");
    EXPECT_EQ(Mine()["guild_id"], 0);
    As("B");
    EXPECT_EQ(Status("/guild_leave"), 1);
    auto [status, body] =
        Control("guild_state", {{"guild_id", std::to_string(made["guildID"].get<int64_t>())}});
    EXPECT_EQ(status, 404) << "the last member disbands it";
}

TEST_F(GuildServer, AnAutoGuildTakesMembersAtOnceUntilFullAndAPrivateOneNone) {
    base = device;
    // The join types used in these tests are 1 for closed, 2 for permission needed and 3 for
    // joining at once.
    const Json made = Api(Json{{"cmd", "/guild_create"}, {"join_type", 3}, {"guild_name", "Delta"}});
    ASSERT_EQ(made["status"], 1);
    const Json guild = {{"guild_id", made["guildID"]}};
    As("B");
    EXPECT_EQ(Status("/guild_join_request", guild), 1);
    EXPECT_EQ(Mine()["guild_id"], made["guildID"]);
    EXPECT_EQ(Status("/guild_join_request", guild), Code(9, 2));
    // Having a guild is checked before the target is looked up: the same unknown id answers 2 for
    // B here and 4 for C, who has no guild.
    EXPECT_EQ(Status("/guild_join_request", {{"guild_id", 987654}}), Code(9, 2));
    As("A");
    EXPECT_EQ(Status("/guild_change_join_type", {{"join_type", 1}}), 1);
    As("C");
    EXPECT_EQ(Status("/guild_join_request", guild), Code(9, 5));
    EXPECT_EQ(Status("/guild_join_request", {{"guild_id", 987654}}), Code(9, 4));
    EXPECT_EQ(Status("/guild_join_request_cancel", guild), Code(10, 1));
}

TEST_F(GuildServer, LeavingBarsJoiningForTheSettingsHoursOnTheDayClock) {
    base = device;
    MustControl("server_day", {{"advance", "0"}});  // stopped, so the wait is exact
    const Json open = Api(Json{{"cmd", "/guild_create"}, {"join_type", 3}, {"guild_name", "Kappa"}});
    ASSERT_EQ(open["status"], 1) << open.dump();
    As("C");
    const Json asking = Api(Json{{"cmd", "/guild_create"}, {"join_type", 2}, {"guild_name", "Lambda"}});
    ASSERT_EQ(asking["status"], 1) << asking.dump();
    As("B");
    const Json kappa = {{"guild_id", open["guildID"]}}, lambda = {{"guild_id", asking["guildID"]}};
    // Joining and leaving is what starts the wait. A guild of each open type is kept ready, since
    // joining at once and applying are separate paths to the same refusal.
    ASSERT_EQ(Status("/guild_join_request", kappa), 1);
    ASSERT_EQ(Status("/guild_leave"), 1);

    const Json mine = Mine();
    // 24 hours (global value 1011121) less a second: neither joining nor applying.
    for (const char* advance : {"3600", "82799"}) {
        MustControl("server_day", {{"advance", advance}});
        const Json heldKappa = GuildRecord(open["guildID"]), heldLambda = GuildRecord(asking["guildID"]);
        EXPECT_EQ(Status("/guild_join_request", kappa), Code(9, 1)) << advance;
        EXPECT_EQ(Status("/guild_join_request", lambda), Code(9, 1)) << advance;
        EXPECT_EQ(GuildRecord(open["guildID"]), heldKappa);
        EXPECT_EQ(GuildRecord(asking["guildID"]), heldLambda);
    }
    EXPECT_EQ(Mine(), mine);

    MustControl("server_day", {{"advance", "1"}});
    // The application comes first because a member may not apply: after joining Kappa this would
    // answer Code(9, 2). It also shows that an open application does not stop joining elsewhere.
    EXPECT_EQ(Status("/guild_join_request", lambda), 2);
    EXPECT_EQ(Status("/guild_join_request", kappa), 1);
    // Sets the clock going again after the stop at the start of the test.
    MustControl("server_day", {{"run", "1"}});
}

// Every refusal the client's controller reacts to, from a guild world of several accounts:
// the code, and neither the guilds nor the asking account changed.
TEST_F(GuildServer, EveryRefusalAnswersItsCodeAndChangesNothing) {
    base = device;
    MustControl("server_day", {{"advance", "0"}});
    auto made = [&](const char* name, int type) {
        const Json r = Api(Json{{"cmd", "/guild_create"}, {"join_type", type}, {"guild_name", name}});
        EXPECT_EQ(r["status"], 1) << name << ": " << r.dump();
        return r["guildID"].get<std::int64_t>();
    };
    std::map<std::string, std::int64_t> id;
    // Logs the account in and keeps its player id, which the requests need as target.
    auto enter = [&](const std::string& who) {
        As(who);
        id[who] = Id();
    };
    // A leads "Mu" (B sub-master, C a member, D and F applicants, F's application out of
    // date); K leads "Omicron" alone; M's "Pi" is full with Q's application waiting; H names
    // "Xi", which an operator took away; E is in no guild.
    enter("A");
    const std::int64_t mu = made("Mu", 2);
    enter("F");
    ASSERT_EQ(Status("/guild_join_request", {{"guild_id", mu}}), 2);
    // Only F has applied by now, so these seven days age F's application alone. B, C and D apply
    // afterwards and stay in date.
    for (int day = 0; day < 7; ++day) MustControl("server_day", {{"advance", "86400"}});
    for (const char* who : {"B", "C", "D"}) {
        enter(who);
        ASSERT_EQ(Status("/guild_join_request", {{"guild_id", mu}}), 2) << who;
    }
    As("A");
    ASSERT_EQ(Status("/guild_join_request_accept", {{"target_id", id["B"]}}), 1);
    ASSERT_EQ(Status("/guild_join_request_accept", {{"target_id", id["C"]}}), 1);
    ASSERT_EQ(Status("/guild_change_sub_master", {{"target_id", id["B"]}}), 1);
    enter("K");
    const std::int64_t omicron = made("Omicron", 2);
    enter("H");
    const std::int64_t xi = made("Xi", 2);
    std::string members;
    // 28 made members and their leader M are 29, one short of the 30 that fill the guild.
    for (int i = 0; i < 28; ++i) {
        const std::string who = "P" + std::to_string(i);
        enter(who);
        members += (members.empty() ? "" : ",") + std::to_string(id[who]);
    }
    enter("M");
    auto [madeStatus, pi] = Control("guild_make", {{"name", "Pi"}, {"join_type", "2"}, {"members", members}});
    ASSERT_EQ(madeStatus, 200) << pi.dump();
    for (const char* who : {"Q", "R"}) {
        enter(who);
        // Both must apply while there is still a place. Accepting R then takes the last one and
        // leaves Q waiting at a full guild.
        ASSERT_EQ(Status("/guild_join_request", {{"guild_id", pi["guild_id"]}}), 2) << who;
    }
    As("M");
    ASSERT_EQ(Status("/guild_join_request_accept", {{"target_id", id["R"]}}), 1);
    ASSERT_EQ(GuildRecord(pi["guild_id"])["members"].size(), 30u);
    // H's own record still names the removed guild. Nothing may read that record before H's cases
    // have run, or they would be tested as an account without a guild.
    MustControl("guild_remove", {{"guild_id", std::to_string(xi)}});
    // The table below looks ids up by name, and a name not entered yet would silently give 0.
    // Every account used as a target must therefore be entered before it.
    enter("E");

    struct Case {
        const char* who;
        const char* cmd;
        Json fields;
        // The two arguments of Code(): the request's number and the reason.
        int e, r;
    };
    const std::string tooLong(201, 'x');
    // E has no guild and H names one that is gone. Some requests tell the two apart, such as the
    // join type with 2 and 3 or accepting with 1 and 7, while a kick and attendance answer both
    // alike, so both accounts are tried.
    const Case cases[] = {
        {"E", "/guild_kick_member", {{"target_id", id["C"]}}, 16, 2},
        {"H", "/guild_kick_member", {{"target_id", id["C"]}}, 16, 2},
        {"A", "/guild_kick_member", {{"target_id", id["E"]}}, 16, 3},
        {"B", "/guild_kick_member", {{"target_id", id["A"]}}, 16, 5},
        {"E", "/guild_change_join_type", {{"join_type", 3}}, 17, 2},
        {"H", "/guild_change_join_type", {{"join_type", 3}}, 17, 3},
        {"C", "/guild_change_join_type", {{"join_type", 3}}, 17, 4},
        {"A", "/guild_change_join_type", {{"join_type", 7}}, 17, 5},
        {"E", "/guild_change_introduce", {{"introduce", "Hello"}}, 18, 1},
        {"H", "/guild_change_introduce", {{"introduce", "Hello"}}, 18, 2},
        {"C", "/guild_change_introduce", {{"introduce", "Hello"}}, 18, 3},
        {"A", "/guild_change_introduce", {{"introduce", tooLong}}, 18, 4},
        {"E", "/guild_change_notice", {{"notice", "Hello"}}, 19, 1},
        {"H", "/guild_change_notice", {{"notice", "Hello"}}, 19, 2},
        {"C", "/guild_change_notice", {{"notice", "Hello"}}, 19, 3},
        {"B", "/guild_change_notice", {{"notice", "dammit"}}, 19, 4},
        {"E", "/guild_attend", {}, 20, 2},
        {"H", "/guild_attend", {}, 20, 2},
        {"E", "/guild_change_sub_master", {{"target_id", id["C"]}}, 21, 1},
        {"B", "/guild_change_sub_master", {{"target_id", id["C"]}}, 21, 2},
        {"A", "/guild_change_sub_master", {{"target_id", id["E"]}}, 21, 4},
        {"K", "/guild_fire_sub_master", {}, 24, 4},
        {"A", "/guild_change_master", {{"target_id", id["E"]}}, 25, 4},
        {"K", "/guild_change_master", {{"target_id", id["A"]}}, 25, 4},
        {"E", "/guild_join_request_accept", {{"target_id", id["D"]}}, 11, 1},
        {"C", "/guild_join_request_accept", {{"target_id", id["D"]}}, 11, 2},
        {"M", "/guild_join_request_accept", {{"target_id", id["Q"]}}, 11, 3},
        {"A", "/guild_join_request_accept", {{"target_id", id["E"]}}, 11, 4},
        {"A", "/guild_join_request_accept", {{"target_id", id["F"]}}, 11, 6},
        {"H", "/guild_join_request_accept", {{"target_id", id["D"]}}, 11, 7},
        {"E", "/guild_join_request_denial", {{"target_id", id["D"]}}, 23, 1},
        {"C", "/guild_join_request_denial", {{"target_id", id["D"]}}, 23, 2},
        {"A", "/guild_join_request_denial", {{"target_id", id["E"]}}, 23, 4},
        {"H", "/guild_join_request_denial", {{"target_id", id["D"]}}, 23, 7},
        {"H", "/guild_leave", {}, 15, 1},
    };
    // The three guilds that still exist. "Xi" is left out because its record can no longer be
    // read.
    auto guilds = [&] {
        return Json::array({GuildRecord(mu), GuildRecord(omicron), GuildRecord(pi["guild_id"])});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " " + c.cmd + " " + c.fields.dump());
        As(c.who);
        // Taken anew for each case, so a change is reported under the request that made it and not
        // carried into the ones after.
        const Json before = guilds();
        // H's player record is not read here: reading it clears the guild that is gone.
        const Json own = std::string(c.who) == "H" ? Json() : Mine();
        EXPECT_EQ(Status(c.cmd, c.fields), Code(c.e, c.r));
        EXPECT_EQ(guilds(), before);
        if (std::string(c.who) != "H") {
            EXPECT_EQ(Mine(), own);
        }
    }

    // The record of a guild gone is cleared once read, and counts as no guild meanwhile.
    As("H");
    EXPECT_EQ(Mine()["guild_id"], 0);
    // Losing a guild to its removal does not start the wait that leaving does: H may apply at
    // once.
    EXPECT_EQ(Status("/guild_join_request", {{"guild_id", omicron}}), 2);
    // The out-of-date application can still be turned down, and the fresh one taken.
    As("A");
    // Age blocks only the accepting of F's application (reason 6 above), not its refusal.
    EXPECT_EQ(Status("/guild_join_request_denial", {{"target_id", id["F"]}}), 1);
    EXPECT_EQ(Status("/guild_join_request_accept", {{"target_id", id["D"]}}), 1);
    MustControl("server_day", {{"run", "1"}});
}

TEST_F(GuildServer, AGuildOutlivesARestartOfItsServer) {
    base = device;
    // Both servers are started on this one file, and it is all that passes between them.
    const std::string file = (TempDir() / "guilds.db").string();
    testing_support::DevServer first;
    ASSERT_TRUE(first.Start({"--state", file})) << first.Error();
    // Points the fixture's requests at this server in place of the usual one. The sessions are
    // dropped with it, as tokens given by one server mean nothing to the next.
    at = &first;
    sessions.clear();
    ASSERT_NO_FATAL_FAILURE(Login());
    const Json made = Api(Json{{"cmd", "/guild_create"}, {"join_type", 2}, {"guild_name", "Sigma"}});
    ASSERT_EQ(made["status"], 1) << made.dump();
    const std::int64_t sigma = made["guildID"];
    std::map<std::string, std::int64_t> id{{"A", Id()}};
    for (const char* who : {"B", "C"}) {
        As(who);
        id[who] = Id();
        ASSERT_EQ(Status("/guild_join_request", {{"guild_id", sigma}}), 2);
    }
    As("A");
    ASSERT_EQ(Status("/guild_join_request_accept", {{"target_id", id["B"]}}), 1);
    ASSERT_EQ(Status("/guild_change_sub_master", {{"target_id", id["B"]}}), 1);
    ASSERT_EQ(Status("/guild_change_notice", {{"notice", "Raid at nine"}}), 1);
    ASSERT_EQ(Status("/guild_attend"), 1);
    // Mastership moves the record to B's account.
    ASSERT_EQ(Status("/guild_change_master", {{"target_id", id["B"]}}), 1);
    const Json held = GuildRecord(sigma);
    std::map<std::string, Json> records;
    for (const char* who : {"A", "B", "C"}) {
        As(who);
        Json r = Mine();
        r.erase("remain_attendance_time");  // counts down with the clock
        records[who] = std::move(r);
    }
    // The first server must have let go of the file before the second opens it.
    first.Stop();

    testing_support::DevServer second;
    ASSERT_TRUE(second.Start({"--state", file})) << second.Error();
    at = &second;
    sessions.clear();
    // Set by hand and not through As("A"), which would first store the last account's old token in
    // the map just emptied and so bring it back later.
    current = "A";
    device = base;
    ASSERT_NO_FATAL_FAILURE(Login());
    EXPECT_EQ(GuildRecord(sigma), held);
    for (const char* who : {"A", "B", "C"}) {
        As(who);
        Json r = Mine();
        r.erase("remain_attendance_time");
        EXPECT_EQ(r, records[who]) << who;
    }
    // The guild acts on as before: its applicant, its roles, the day's attendance, its name.
    As("A");
    // The day's attendance was used up on the first server, so a fresh start must not give it
    // back.
    EXPECT_EQ(Status("/guild_attend"), Code(20, 1));
    EXPECT_EQ(Status("/guild_fire_sub_master"), Code(24, 2)) << "A stepped down to sub-master";
    // A sub-master may accept, and C's application was filed before the restart, so this needs
    // both the role and the application to have been kept.
    EXPECT_EQ(Status("/guild_join_request_accept", {{"target_id", id["C"]}}), 1);
    As("B");
    EXPECT_EQ(Status("/guild_fire_sub_master"), 1);
    const Json now = GuildRecord(sigma);
    EXPECT_EQ(now["members"].size(), 3u);
    EXPECT_EQ(now["master"], id["B"]);
    EXPECT_EQ(now["sub_master"], -1);
    As("D");
    // The taken name must be known again after loading, not only to the server that made the
    // guild.
    EXPECT_EQ(Status("/guild_create", {{"join_type", 2}, {"guild_name", "Sigma"}}), Code(8, 995));
    const Json other = Api(Json{{"cmd", "/guild_create"}, {"join_type", 2}, {"guild_name", "Tau"}});
    ASSERT_EQ(other["status"], 1) << other.dump();
    // New ids must go on past the loaded ones; starting over could hand Sigma's id to Tau.
    EXPECT_NE(other["guildID"], sigma);
    EXPECT_EQ(GuildRecord(sigma)["name"], "Sigma");
}

TEST_F(GuildServer, EgoMergesAddGuildPointsUpToTheDailyCap) {
    base = device;
    ASSERT_EQ(Status("/guild_create", {{"join_type", 2}, {"guild_name", "Epsilon"}}), 1);
    const std::int64_t id = Mine()["guild_id"];
    // Index 11 gives the most per merge; the cap (100) stops the total.
    std::int64_t merges = 0;
    // The limit of 40 ends the loop if merges stop adding points, and the checks below then fail
    // on the total.
    for (; merges < 40 && Mine()["guild_box_exp_day"].get<std::int64_t>() < 100; ++merges) {
        MustControl("grant_normal_weapon", {{"index", "11"}, {"count", "2"}});
        const Json r = Api(Json{{"cmd", "/merge_ego_weapon"}, {"nor_weapon_index", 11}});
        ASSERT_TRUE(r.contains("ego_id")) << r.dump();
    }
    // Exactly 100, with the member's and the guild's exp the same: what a merge gives beyond the
    // cap is dropped everywhere and not only in the day's count.
    EXPECT_EQ(Mine()["guild_box_exp_day"], 100);
    EXPECT_EQ(Mine()["guild_exp"], 100);
    EXPECT_EQ(GuildRecord(id)["exp"], 100);
}

TEST_F(GuildServer, TheDaysChestIsMailedToEveryMemberInTheCalculationWindowAndStartsAgain) {
    base = device;
    // Well outside the calculation window, so the points gathered below cannot be paid out early.
    MustControl("server_day", {{"remain", "40000"}});
    const Json made = Api(Json{{"cmd", "/guild_create"}, {"join_type", 3}, {"guild_name", "Chest"}});
    ASSERT_EQ(made["status"], 1) << made.dump();
    const std::int64_t id = made["guildID"];
    // Five members at the day's merge cap fill the first chest level (500).
    const char* members[] = {"A", "B", "C", "D", "E"};
    std::map<std::string, std::size_t> mails;
    // Reads the mailbox of the current account only, so As() has to come before it. Other mail is
    // passed over by title.
    auto guildChests = [&] {
        std::vector<Json> found;
        const Json reply = Api(Json{{"cmd", "/get_mail"}});
        for (const auto& m : reply["mails"])
            if (m["title"] == "Guild chest") found.push_back(m);
        return found;
    };
    for (const char* who : members) {
        As(who);
        if (std::string(who) != "A") {
            // The others join before they merge, because only a member's merges count for the
            // guild. A founded it and is already in.
            ASSERT_EQ(Status("/guild_join_request", {{"guild_id", id}}), 1);
        }
        for (int merges = 0; merges < 40 && Mine()["guild_box_exp_day"].get<std::int64_t>() < 100; ++merges) {
            MustControl("grant_normal_weapon", {{"index", "11"}, {"count", "2"}});
            ASSERT_TRUE(Api(Json{{"cmd", "/merge_ego_weapon"}, {"nor_weapon_index", 11}}).contains("ego_id"));
        }
    }
    Json chest = GuildRecord(id);
    // 5 members * 100 points = 500, which completes level 1 and moves the chest on to level 2.
    ASSERT_EQ(chest["box_level"], 2);
    EXPECT_TRUE(guildChests().empty()) << "not before the calculation";

    // 600 seconds left is inside the window, which begins below 610.
    MustControl("server_day", {{"remain", "600"}});
    chest = GuildRecord(id);
    // The chest starts again at level 1 with nothing in it, while the guild's own exp is a
    // separate total and is kept.
    EXPECT_EQ(chest["box_level"], 1);
    EXPECT_EQ(chest["box_exp"], 0);
    EXPECT_EQ(chest["exp"], 500) << "the guild's exp stays";
    for (const char* who : members) {
        As(who);
        const auto got = guildChests();
        // One mail each, for the level completed (1) and not the one just begun (2).
        ASSERT_EQ(got.size(), 1u) << who;
        // The first level's row: 20 of item 3 and 1000 of item 1.
        EXPECT_EQ(got[0]["item_id"], 3);
        EXPECT_EQ(got[0]["item_count"], 20);
        EXPECT_EQ(got[0]["item_id_2"], 1);
        EXPECT_EQ(got[0]["item_count_2"], 1000);
        EXPECT_EQ(Mine()["guild_box_exp"], 0);
    }
    // Once a day: the new day's first hour is the same calculation.
    MustControl("server_day", {{"advance", "1200"}});
    GuildRecord(id);
    EXPECT_EQ(guildChests().size(), 1u);
    MustControl("server_day", {{"run", "1"}});
}

TEST_F(GuildServer, SwitchedOffEveryGuildRequestButThePlayerRecordIsRefused) {
    base = device;
    MustControl("guild_switch", {{"value", "0"}});
    // One set of fields serves all four commands. The check is for a guild code of any reason, so
    // a missing status, read as 0, would not pass as a refusal.
    for (const char* cmd :
         {"/guild_get_random_list", "/guild_create", "/guild_attend", "/guild_get_request_join"})
        EXPECT_LT(Status(cmd, {{"join_type", 2}, {"guild_name", "Zeta"}}), -123000000) << cmd;
    EXPECT_EQ(Status("/guild_get_player"), 1) << "the title sequence asks it whatever the switch";
    MustControl("guild_switch", {{"value", "1"}});
    // The name refused above is still free, and creating works as soon as the switch is back on.
    EXPECT_EQ(Status("/guild_create", {{"join_type", 2}, {"guild_name", "Zeta"}}), 1);
}

TEST_F(GuildServer, AMadeGuildTakesItsMembersFromThePopulation) {
    base = device;
    // Reading the id also makes sure the account exists on the server, as the control takes its
    // members by player id.
    const std::int64_t a = Id();
    As("B");
    const std::int64_t b = Id();
    As("C");
    const std::int64_t c = Id();
    // C is the current account here and is not in the list of members: the control adds it as
    // leader, which makes 2 + 1 = 3.
    auto [status, made] = Control("guild_make", {{"name", "Theta"},
                                                 {"join_type", "2"},
                                                 {"members", std::to_string(a) + "," + std::to_string(b)},
                                                 {"box_level", "3"}});
    ASSERT_EQ(status, 200) << made.dump();
    const Json held = GuildRecord(made["guild_id"]);
    EXPECT_EQ(held["master"], c) << "the control's own account leads it";
    EXPECT_EQ(held["box_level"], 3);
    EXPECT_EQ(held["members"].size(), 3u);
    EXPECT_EQ(Mine()["guild_id"], made["guild_id"]);
    // Controls answer with HTTP statuses, not with the game's own codes, so a bad request of any
    // kind is 400.
    EXPECT_EQ(Control("guild_make", {{"name", "Theta"}}).first, 400) << "the name is taken";
    EXPECT_EQ(Control("guild_make", {{"name", "Iota"}, {"members", "x"}}).first, 400);
    EXPECT_EQ(Control("guild_make", {{"name", "Iota"}, {"box_level", "0"}}).first, 400);
    EXPECT_EQ(Control("guild_make", {{"name", "Iota"}}).first, 400) << "already in a guild";
    As("A");
    // A sent no application and accepted nothing, yet its own record must name the guild:
    // membership has to be written on both sides.
    EXPECT_EQ(Mine()["guild_id"], made["guild_id"]);
}

}  // namespace
