// The knockout records as the replies carry them: every field by its own key, missing
// keys at their zero, and a key of the wrong kind refusing the reply.
#include <gtest/gtest.h>

#include <string>

#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "pvp/KnockoutRecords.h"

namespace {

// Every record type here is parsed under this one path; the tests differ in the body alone.
ReplyReader Reply(const std::string& body) {
    return ReplyReader::Parse(body, "/pvp_knockout_stage_get_info");
}

// The first day of year 1 at midnight, the value a date field takes when its key is missing.
constexpr engine::time::DateTime kZeroDate{1, 1, 1, 0, 0, 0};

TEST(KnockoutRecords, EveryFieldIsReadByItsOwnKey) {
    const auto info = KnockoutStageInformation::Read(Reply(R"({"id":1,"ticket":2,"play_count":3,
        "win_count":4,"join_date":"2026-12-01 10:20:30","game_state":1,"current_stage":16,"lose_count":1,
        "use_retry_gem":1,"current_score":70,"total_score":80,"remain_buying_ticket":9,"begin_game":5})"));
    EXPECT_EQ(info.id, 1);
    EXPECT_EQ(info.ticket, 2);
    EXPECT_EQ(info.play_count, 3);
    EXPECT_EQ(info.win_count, 4);
    // The extra parentheses keep the macro from splitting the braced date at its commas.
    EXPECT_EQ(info.join_date, (engine::time::DateTime{2026, 12, 1, 10, 20, 30}));
    EXPECT_EQ(info.game_state, 1);
    EXPECT_EQ(info.current_stage, 16);
    EXPECT_EQ(info.lose_count, 1);
    EXPECT_EQ(info.use_retry_gem, 1);
    EXPECT_EQ(info.current_score, 70);
    EXPECT_EQ(info.total_score, 80);
    EXPECT_EQ(info.remain_buying_ticket, 9);
    EXPECT_EQ(info.begin_game, 5);

    const auto p = KnockoutStagePlayer::Read(Reply(R"({"id":1,"player_id":2,"stage":3,"entry_no":4,
        "entry_id":5,"entry_level":6,"entry_name":"Ann","winner":7,"played":8,"entry_history64":9,
        "entry_history32":10,"entry_history16":11,"entry_history8":12,"entry_history4":13,
        "entry_history2":14})"));
    // The values run from 1 to 14 in field order, so two swapped keys show up as two numbers out
    // of place. Comparing whole arrays also needs every listed field to be a plain int, or the
    // line would not compile.
    EXPECT_EQ((std::array{p.id, p.player_id, p.stage, p.entry_no, p.entry_id, p.entry_level, p.winner,
                          p.played, p.entry_history64, p.entry_history32, p.entry_history16, p.entry_history8,
                          p.entry_history4, p.entry_history2}),
              (std::array{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(p.entry_name, "Ann");

    const auto r = KnockoutStageRank::Read(Reply(R"({"rank":1,"player_id":2,"player_level":3,
        "player_name":"Bo","score":4,"rank_max":5,"guild_name":"G","play_count":6,"win_count":7})"));
    // The numbers count up across the numeric fields and skip the two names, which are compared on
    // their own below.
    EXPECT_EQ(
        (std::array{r.rank, r.player_id, r.player_level, r.score, r.rank_max, r.play_count, r.win_count}),
        (std::array{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(r.player_name, "Bo");
    EXPECT_EQ(r.guild_name, "G");

    const auto w = KnockoutStageRankLastWeek::Read(Reply(
        R"({"id":1,"rank":2,"player_id":3,"score":4,"player_count":5,"regdate":"2026-12-20 00:00:01"})"));
    EXPECT_EQ((std::array{w.id, w.rank, w.player_id, w.score, w.player_count}), (std::array{1, 2, 3, 4, 5}));
    EXPECT_EQ(w.regdate, (engine::time::DateTime{2026, 12, 20, 0, 0, 1}));

    const auto s = KnockoutStageShopItem::Read(
        Reply(R"({"id":1,"player_id":2,"item_type":3,"item_count":4,"need_score":5,"is_sold_out":1})"));
    // The sold-out flag is carried as the number 1, not as a json boolean; the last test shows
    // that a boolean is refused.
    EXPECT_EQ((std::array{s.id, s.player_id, s.item_type, s.item_count, s.need_score, s.is_sold_out}),
              (std::array{1, 2, 3, 4, 5, 1}));

    const auto d = KnockoutStageDeck::Read(
        Reply(R"({"id":1,"equip_0":10,"equip_1":11,"equip_2":12,"equip_3":13,"equip_4":14,"equip_5":15})"));
    // The slots start at 10, so the id of 1 can't be confused with a slot, and a shifted slot
    // would be off by one.
    EXPECT_EQ((std::array{d.id, d.equip_0, d.equip_1, d.equip_2, d.equip_3, d.equip_4, d.equip_5}),
              (std::array{1, 10, 11, 12, 13, 14, 15}));
}

TEST(KnockoutRecords, MissingKeysReadAsZeroEmptyOrTheZeroDate) {
    // One empty reply serves all six record types, since a missing key is not an error for any of
    // the fields checked here.
    const ReplyReader empty = Reply("{}");
    const auto info = KnockoutStageInformation::Read(empty);
    EXPECT_EQ(info.current_stage, 0);
    EXPECT_EQ(info.join_date, kZeroDate);
    EXPECT_EQ(KnockoutStagePlayer::Read(empty).entry_name, "");
    EXPECT_EQ(KnockoutStageRank::Read(empty).guild_name, "");
    EXPECT_EQ(KnockoutStageRankLastWeek::Read(empty).regdate, kZeroDate);
    EXPECT_EQ(KnockoutStageShopItem::Read(empty).need_score, 0);
    EXPECT_EQ(KnockoutStageDeck::Read(empty).equip_5, 0);
    // Only the keys present count: the rest of a partial record stays at zero.
    const auto partial = KnockoutStageRank::Read(Reply(R"({"rank":4,"player_name":"Cy"})"));
    // The two given keys are read as usual, and the absent ones beside them do not make the record
    // fail.
    EXPECT_EQ(partial.rank, 4);
    EXPECT_EQ(partial.player_name, "Cy");
    EXPECT_EQ(partial.rank_max, 0);
    EXPECT_EQ(partial.win_count, 0);
}

TEST(KnockoutRecords, AKeyOfTheWrongKindRefusesTheRecordNamingIt) {
    struct Case {
        const char* body;
        const char* key;
    };
    // Three ways to be wrong: text where a number belongs, a number where a date belongs, and
    // 3000000000, which is a number but lies above the 32-bit maximum of 2147483647.
    for (const Case& c : {Case{R"({"ticket":"two"})", "ticket"}, Case{R"({"join_date":5})", "join_date"},
                          Case{R"({"current_stage":3000000000})", "current_stage"}}) {
        // A try block is used instead of EXPECT_THROW because the message is inspected too. An
        // exception of another type is not caught here and fails the test.
        try {
            KnockoutStageInformation::Read(Reply(c.body));
            // Reached when the read did not throw, which means that the bad value was accepted.
            ADD_FAILURE() << c.body << " was read";
        } catch (const WebClient::ReplyError& e) {
            // The error has to name the offending key, so that a refused reply can be traced to
            // its field.
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
        }
    }
    // A json true is not converted to 1: the flag must come as a number.
    EXPECT_THROW(KnockoutStageShopItem::Read(Reply(R"({"is_sold_out":true})")), WebClient::ReplyError);
}

}  // namespace
