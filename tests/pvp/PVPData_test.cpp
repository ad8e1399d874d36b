// The league state: tickets and their catch-up, the slow tick's ticket, penalty step and
// ranking lifetime, the season reward brackets, the best weapon of a match and the
// battle records' file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/base/Log.h"
#include "engine/data/Bson.h"
#include "engine/frame/Time.h"
#include "net/ReplyReader.h"
#include "pvp/PVPData.h"
#include "tables/_101_global_value.h"
#include "weapons/WeaponFixture.h"

namespace {

using Json = nlohmann::json;

class League : public weapon_test::WeaponWorld {
protected:
    void SetUp() override {
        WeaponWorld::SetUp();
        // A cap of 5 tickets and 600 seconds for each, written before Init so that the values are
        // in place when the league state is set up.
        SetGlobal(101611, 5, 0);
        SetGlobal(101612, 600, 0);
        pvp.Init();
    }
    // The refresh time counts as seconds already gone: the timer starts at 600 minus it and grants
    // a ticket for each 600 it is below zero, up to the cap.
    void Arrive(int32_t ticket, double refresh) {
        pvp.Init(
            ReplyReader::Of(
                Json{{"ticket", ticket}, {"_ticket_refresh_time", refresh}, {"buy_ticket_remain", 7}}, "pvp"),
            ReplyReader::Of(Json{{"tier", 2}, {"rank", 4}, {"_nor_user_count_tier_1", 30}}, "pvp_nor"), true);
    }
    // Neighbouring records differ in each field. The rating change is negative below i = 10, and
    // the soul is at least 2^33, so a file that stored it in 32 bits would not give it back.
    static PVPData::BattleRecord Rec(int32_t i) {
        return {i % 2 == 0, 1000 + i, i - 10, "Foe" + std::to_string(i), int64_t{1} << (33 + i % 5)};
    }
    static std::vector<uint8_t> FileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Truncates first, so no bytes of a longer earlier file remain behind the new ones.
    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    PVPData pvp;
};

TEST_F(League, TicketsCatchUpOnArrivalAndTheTickGrantsOneAtATime) {
    Arrive(2, 1500);  // timer 600 - 1500 = -900: two tickets caught up
    // The timer goes from -900 to -300 with the third ticket and to 300 with the fourth, where it
    // is positive again and the catch-up stops.
    EXPECT_EQ(pvp.pTicket(), 4);
    EXPECT_DOUBLE_EQ(pvp.pTicketRemainTime(), 300);
    EXPECT_EQ(pvp.pTicketMax(), 5);
    EXPECT_EQ(pvp.pBuyTicketRemain(), 7);
    EXPECT_TRUE(pvp.pIsRecvData());
    EXPECT_EQ(pvp.pNorInfo().pTier(), 2);
    EXPECT_EQ(pvp.pNorInfo().pRankMy(), 4);
    EXPECT_EQ(pvp.pNorInfo().pUserCountTier_1(), 30);

    Arrive(3, 4000);  // the cap stops the catch-up with the timer still negative
    // 600 - 4000 = -3400; two tickets fill the stock and leave the timer at -2200.
    EXPECT_EQ(pvp.pTicket(), 5);
    const double negative = pvp.pTicketRemainTime();
    EXPECT_LT(negative, 0);
    pvp.Tick_Slow(10);
    EXPECT_EQ(pvp.pTicket(), 5);
    EXPECT_DOUBLE_EQ(pvp.pTicketRemainTime(), negative) << "a full stock is left alone";

    pvp.pTicket(4);
    pvp.pTicketRemainTime(0.1);
    pvp.Tick_Slow(0.25);
    // 0.1 - 0.25 is below zero, so a ticket is due. Because it fills the stock, the remainder is
    // dropped instead of starting another 600 seconds.
    EXPECT_EQ(pvp.pTicket(), 5);
    EXPECT_DOUBLE_EQ(pvp.pTicketRemainTime(), 0) << "the last ticket zeroes the timer";

    pvp.pTicket(1);
    pvp.pTicketRemainTime(1);
    pvp.Tick_Slow(5000);
    // The timer falls to 1 - 5000 = -4999, enough for several tickets on arrival, but a tick
    // grants a single one.
    EXPECT_EQ(pvp.pTicket(), 2) << "one ticket per tick";

    // The enter reply sets the timer without catch-up.
    pvp.OnRecvEnterInfo(3, 700, 4242);
    EXPECT_EQ(pvp.pTicket(), 3);
    // 600 - 700 = -100, and the count stays at the 3 the reply gave.
    EXPECT_DOUBLE_EQ(pvp.pTicketRemainTime(), -100);
    EXPECT_EQ(pvp.pCryptoKey(), 4242);

    // A match-result standing leaves the tier counts alone.
    pvp.pNorInfo().Init(ReplyReader::Of(Json{{"tier", 3}, {"_nor_user_count_tier_1", 99}}, "pvp_nor"), false);
    EXPECT_EQ(pvp.pNorInfo().pTier(), 3);
    EXPECT_EQ(pvp.pNorInfo().pUserCountTier_1(), 30);

    pvp.OnChangeDay();
    EXPECT_FALSE(pvp.pIsRecvData());
    EXPECT_EQ(pvp.pBuyTicketRemain(), 10);
    EXPECT_TRUE(pvp.pIsMustRequestShopItems());
}

TEST_F(League, ThePenaltyStepRisesOnGameTimeOneStepPerTick) {
    // The match clock advances by the tick's seconds times the time scale, so the scale is fixed
    // before the exact limits are tested.
    engine::Time::SetTimeScale(1);
    pvp.OnStartGame();
    pvp.Tick_Slow(30.0);
    EXPECT_EQ(pvp.pPenaltyStep(), 0) << "30 s exactly";
    pvp.Tick_Slow(0.1);
    EXPECT_EQ(pvp.pPenaltyStep(), 1);
    pvp.OnEndGame();
    EXPECT_EQ(pvp.pPenaltyStep(), 0);
    pvp.Tick_Slow(100);
    EXPECT_DOUBLE_EQ(pvp.pGameTime(), 0) << "no clock outside a match";

    pvp.OnStartGame();
    pvp.Tick_Slow(95);
    // At 95 s more than one limit has passed, yet a tick raises the step by one; the two short
    // ticks that follow bring steps 2 and 3.
    EXPECT_EQ(pvp.pPenaltyStep(), 1);
    pvp.Tick_Slow(0.25);
    EXPECT_EQ(pvp.pPenaltyStep(), 2);
    pvp.Tick_Slow(0.25);
    EXPECT_EQ(pvp.pPenaltyStep(), 3);
    pvp.Tick_Slow(100);
    pvp.Tick_Slow(100);
    EXPECT_EQ(pvp.pPenaltyStep(), 4) << "step 4 is final";

    // Game time runs with the game speed.
    pvp.OnStartGame();
    engine::Time::SetTimeScale(2);
    pvp.Tick_Slow(16);
    // 16 s at double speed are 32 s of game time, past the 30 s limit. The exact value also shows
    // that starting a match sets the clock back to zero.
    EXPECT_DOUBLE_EQ(pvp.pGameTime(), 32);
    EXPECT_EQ(pvp.pPenaltyStep(), 1);
    // The scale is set through a static call and not held by the fixture, so it is put back for
    // the tests that follow.
    engine::Time::SetTimeScale(1);
}

TEST_F(League, TheRankingListLivesSixHundredSeconds) {
    pvp.pNorInfo().SetRankRecords(
        Json::array({{{"player_name", "A"}, {"rating", 1500}, {"win", 3}, {"lose", 1}, {"guild_name", "G"}},
                     {{"player_name", "B"}}}));
    ASSERT_TRUE(pvp.pNorInfo().pRankRecords());
    EXPECT_EQ((*pvp.pNorInfo().pRankRecords())[0]._guildname, "G");
    EXPECT_EQ((*pvp.pNorInfo().pRankRecords())[1]._guildname, "") << "no guild name: empty";
    pvp.Tick_Slow(600);
    // 600 and 0.25 are exact in binary, so the remaining time is exactly 0 here and exactly -0.25
    // after the next tick, with no rounding at the border.
    EXPECT_TRUE(pvp.pNorInfo().pRankRecords()) << "exactly 600 s left is 0, not below";
    pvp.Tick_Slow(0.25);
    EXPECT_FALSE(pvp.pNorInfo().pRankRecords());
}

TEST_F(League, SeasonRewardBracketsAndTheBestWeapon) {
    // A tier has 22 consecutive keys: eleven gem amounts, then eleven honor amounts. Tier 1 starts
    // at 101487 + 22 = 101509, so bracket 2 pays 1002 gems and 1013 honor.
    for (int32_t k = 0; k < 22; ++k) SetGlobal(101487 + 22 * 1 + k, 1000 + k, 0);  // tier 1
    struct Case {
        int32_t rankMy, rankLast, bracket;
    };
    // Ranks 5 and 6 fall into different brackets, as do 100 and 101, which pins those borders from
    // both sides.
    for (const Case& c : {Case{1, 1000, 0}, Case{5, 1000, 1}, Case{6, 1000, 2}, Case{21, 1000, 3},
                          Case{100, 1000, 4}, Case{101, 1000, 5}, Case{950, 1000, 10}}) {
        // Starting from -1 shows that both outputs are written, also where the reward is 0.
        int64_t gem = -1, honor = -1;
        PVPData::GetNorSeasonReward(1, c.rankMy, c.rankLast, gem, honor);
        EXPECT_EQ(gem, 1000 + c.bracket) << c.rankMy;
        EXPECT_EQ(honor, 1000 + 11 + c.bracket) << c.rankMy;
    }
    for (auto [tier, rankLast] : {std::pair{1, 0}, std::pair{4, 1000}, std::pair{-1, 1000}}) {
        int64_t gem = -1, honor = -1;
        PVPData::GetNorSeasonReward(tier, 3, rankLast, gem, honor);
        EXPECT_EQ(gem, 0);
        EXPECT_EQ(honor, 0);
    }

    int32_t slot = -1;
    int64_t damage = -1;
    pvp.GetWeaponBestInfo(slot, damage);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(damage, 0);
    pvp.OnStartGame();
    pvp.AddPlayDamage(1, 500);
    pvp.AddPlayDamage(2, 500);
    // Slots 6 and -1 carry the highest damage on purpose: if either counted, it would be the best
    // weapon and the total would exceed 1000.
    pvp.AddPlayDamage(6, 9000);
    pvp.AddPlayDamage(-1, 9000);
    pvp.GetWeaponBestInfo(slot, damage);
    EXPECT_EQ(slot, 1) << "a tie keeps the lowest slot";
    EXPECT_EQ(damage, 500);
    EXPECT_EQ(pvp.pPlayDamage(), 1000) << "out-of-range slots are ignored";
    EXPECT_EQ(pvp.GetWeaponDamage(6), 0);
}

TEST_F(League, TheRecordsFileKeepsTwentyInOrderWithItsTypes) {
    // New records go to the front, so counting down leaves Rec(0) first and Rec(19) last. Rec(99)
    // then pushes out Rec(19), and Rec(18) becomes the last.
    for (int32_t i = 19; i >= 0; --i) pvp.pNorInfo().AddBattleRecord(Rec(i), true);
    pvp.pNorInfo().AddBattleRecord(Rec(99), true);  // the 21st in front drops the oldest
    ASSERT_EQ(pvp.pNorInfo().pBattleRecords().size(), 20u);
    EXPECT_EQ(pvp.pNorInfo().pBattleRecords().front(), Rec(99));
    EXPECT_EQ(pvp.pNorInfo().pBattleRecords().back(), Rec(18));
    const auto written = pvp.pNorInfo().pBattleRecords();
    pvp.Save();

    const auto bytes = FileBytes(pvp.pSaveFilePath());
    auto doc = engine::bson::Read(bytes);
    ASSERT_TRUE(doc) << doc.error();
    auto list = engine::bson::Get<engine::bson::Array>(*doc, "nor_records");
    ASSERT_TRUE(list);
    ASSERT_EQ((*list)->size(), 20u);
    const auto* first = (**list)[0].If<engine::bson::Document>();
    ASSERT_NE(first, nullptr);
    std::vector<std::pair<std::string, engine::bson::Type>> types;
    for (const auto& [key, value] : *first) types.emplace_back(key, value.type());
    using T = engine::bson::Type;
    // The vector compares names, types and order together. The soul has to be Int64: the first
    // record's is 2^37.
    EXPECT_EQ(types,
              (std::vector<std::pair<std::string, T>>{
                  {"w", T::Bool}, {"r", T::Int32}, {"a", T::Int32}, {"n", T::String}, {"s", T::Int64}}));

    PVPData again;
    again.Init();
    again.Load();
    EXPECT_EQ(again.pNorInfo().pBattleRecords(), written);

    // Bytes after the document are ignored.
    auto padded = bytes;
    // A BSON document starts with its own length, so a reader can tell where it ends and leave the
    // rest alone.
    padded.insert(padded.end(), {0xde, 0xad, 0xbe, 0xef});
    WriteBytes(pvp.pSaveFilePath(), padded);
    PVPData tail;
    tail.Init();
    tail.Load();
    EXPECT_EQ(tail.pNorInfo().pBattleRecords(), written);

    pvp.DelSaveFile();
    EXPECT_FALSE(std::filesystem::exists(pvp.pSaveFilePath()));
}

TEST_F(League, ALongFileKeepsItsNewestTwentyAndADamagedOneIsKeptAside) {
    engine::bson::Array list;
    // The file lists the newest first, so Rec(20), at its end, is the one dropped on loading.
    for (int32_t i = 0; i < 21; ++i) {
        const auto r = Rec(i);
        engine::bson::Document d;
        d.Set("w", r._isWin);
        d.Set("r", r._rating);
        d.Set("a", r._ratingAdd);
        d.Set("n", r._enemyName);
        d.Set("s", r._enemySoul);
        list.emplace_back(std::move(d));
    }
    engine::bson::Document doc;
    doc.Set("nor_records", list);
    WriteBytes(pvp.pSaveFilePath(), *engine::bson::Write(doc));
    pvp.Load();
    ASSERT_EQ(pvp.pNorInfo().pBattleRecords().size(), 20u);
    EXPECT_EQ(pvp.pNorInfo().pBattleRecords().front(), Rec(0)) << "the newest stays";
    EXPECT_EQ(pvp.pNorInfo().pBattleRecords().back(), Rec(19));

    // A record without its soul: the ones before it stay, the file is kept aside.
    list[2].If<engine::bson::Document>()->Erase("s");
    doc.Set("nor_records", list);
    WriteBytes(pvp.pSaveFilePath(), *engine::bson::Write(doc));
    PVPData partial;
    partial.Init();
    partial.Load();
    // Index 2 is the broken one, so indexes 0 and 1 were already read when loading stopped.
    EXPECT_EQ(partial.pNorInfo().pBattleRecords().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(pvp.pSaveFilePath()));

    // Three bytes are less than the four of a BSON length, so not even the document's size can be
    // read.
    WriteBytes(pvp.pSaveFilePath(), {1, 2, 3});
    PVPData damaged;
    damaged.Init();
    damaged.Load();
    EXPECT_TRUE(damaged.pNorInfo().pBattleRecords().empty());
    EXPECT_FALSE(std::filesystem::exists(pvp.pSaveFilePath())) << "moved aside, not deleted";
    // The new name is not fixed here: a file beside the original whose name starts the same way is
    // enough.
    bool keptAside = false;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(pvp.pSaveFilePath()).parent_path()))
        keptAside |=
            e.path().filename().string().starts_with("save_pvp.dat") && e.path() != pvp.pSaveFilePath();
    EXPECT_TRUE(keptAside);
}

}  // namespace
