// The laboratory against the devserver over real HTTP: research levels with their price,
// account level and maximum checks, the shop's draw and purchases, the maker and board
// limits the levels raise, and a download that replays the levels once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "core/EAssetType.h"
#include "fixtures/WeaponRoad.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponManager.h"

namespace {

// Every test starts from the same account: 10000 obsidian, 1000 gems, 100 quartz and best stage
// 40. The balances expected below are written out from these amounts, so a changed seed here means
// changed literals there.
class LabRoad : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        // A fatal assertion inside a helper returns only from that helper. The wrapper ends SetUp
        // too, so no test goes on with a login or a download that failed.
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "obsidian"}, {"value", "10000"}}));
        ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "gem"}, {"value", "1000"}}));
        ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "quartz"}, {"value", "100"}}));
        // Best stage 40: account level 5 (global value 101076 is 10).
        ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "40"}, {"best", "40"}, {"accum", "40"}}));
        // The seeds change the account on the server. The download comes after them so that the
        // client's own data starts from the same amounts and stage.
        ASSERT_NO_FATAL_FAILURE(DownloadPlayer());
    }
    static GameData& Game() { return GameData::Instance(); }
    static AbilityData& Ability() { return Game().pAbilityData(); }
    // Turns a request with a callback into a plain bool: `send` gets a callback that stores the
    // answer, and the loop runs until it is there. A request that is not answered fails the EXPECT
    // as well as returning false, so a test that expects a refusal cannot take silence for one.
    bool Call(const std::function<void(std::function<void(bool)>)>& send) {
        std::optional<bool> ok;
        send([&](bool b) { ok = b; });
        EXPECT_TRUE(RunUntil([&] { return ok.has_value(); }));
        return ok.value_or(false);
    }
    // The parts of the account a laboratory request may change.
    nlohmann::json Lab() {
        // Picks out single fields so that two snapshots can be compared with ==. The shop part
        // carries its own countdown, `remain_time`, which has to be removed before comparing once
        // the shop is stocked.
        nlohmann::json s = ServerState();
        return {
            {"asset", s["asset"]},        {"gem", s["lab_level_gem"]}, {"obsidian", s["lab_level_obsidian"]},
            {"shop", s["lab_shop_item"]}, {"boosts", s["boosts"]},     {"normal", s["normal_weapons"]}};
    }
    // A key without an entry reads as 0, the same as an entry at level 0.
    static int64_t Level(const nlohmann::json& list, int64_t key) {
        for (const auto& l : list)
            if (l.value("data_table_id", 0) == key) return l.value("current_level", 0);
        return 0;
    }
};

// Buys levels first and then walks through the refusals on the same account, so each part starts
// from the balances and levels the one before it left.
TEST_F(LabRoad, AResearchLevelIsPaidAtItsPriceAndRefusalsChangeNothing) {
    ASSERT_TRUE(Call([&](auto cb) { client->AddLevelLab_Obsidian(114201, cb); }));
    nlohmann::json s = Lab();
    EXPECT_EQ(Level(s["obsidian"], 114201), 1);
    EXPECT_EQ(s["asset"].value("obsidian", 0), 9000) << "_price_start";
    ASSERT_TRUE(Call([&](auto cb) { client->AddLevelLab_Obsidian(114201, cb); }));
    // The first level cost the start price of 1000. The second costs 2000 + 1 x 500 = 2500, which
    // leaves 6500.
    EXPECT_EQ(Lab()["asset"].value("obsidian", 0), 9000 - (2000 + 500)) << "_price + 1 x _price_ratio";
    ASSERT_TRUE(Call([&](auto cb) { client->AddLevelLab_Gem(114101, cb); }));
    EXPECT_EQ(Lab()["asset"].value("gem", 0), 1000 - 50);

    // Level 20 is taken and 21 refused, which fixes the row's maximum. It also leaves 114102 full
    // for the maximum level case further down.
    ASSERT_TRUE(Seed({{"action", "set_lab_level"}, {"list", "gem"}, {"key", "114102"}, {"level", "20"}}));
    EXPECT_FALSE(Seed({{"action", "set_lab_level"}, {"list", "gem"}, {"key", "114102"}, {"level", "21"}}));
    EXPECT_FALSE(Seed({{"action", "set_lab_level"}, {"list", "obsidian"}, {"key", "114204"}, {"level", "1"}}))
        << "no longer an obsidian row";
    // `before` brings the account into the state the case needs, and `gem` picks the list the key
    // is sent to, which need not be the list the key belongs to.
    struct Case {
        const char* what;
        std::function<void()> before;
        bool gem;
        int32_t key;
    };
    // The order matters, because what one `before` seeds stays for the cases after it. The gems
    // drop to 10 only after the other gem cases, so those are not refused for want of gems, and
    // the stage falls back to 1 last.
    const Case cases[] = {
        {"a row not in use", [] {}, true, 114106},
        {"a key of no row", [] {}, false, 114999},
        {"a gem key on the obsidian list", [] {}, false, 114101},
        {"at the maximum level", [] {}, true, 114102},
        {"too few gems",
         [&] {
             ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "gem"}, {"value", "10"}}));
         },
         true, 114103},
        {"below the account level",
         [&] {
             ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "1"}, {"best", "1"}, {"accum", "1"}}));
         },
         false, 114202},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        // Taken after `before`, so the case's own seeds are already in it and a difference can
        // only come from the request.
        const nlohmann::json was = Lab();
        EXPECT_FALSE(Call([&](auto cb) {
            c.gem ? client->AddLevelLab_Gem(c.key, cb) : client->AddLevelLab_Obsidian(c.key, cb);
        }));
        // Comparing the whole snapshot catches a refusal that still takes the price or writes a
        // level.
        EXPECT_EQ(Lab(), was);
    }
}

// Follows one shop from its draw through paid, refused and sold-out buys. Gems, quartz and
// obsidian are spent or seeded one after another, so the expected sums depend on the order of the
// steps.
TEST_F(LabRoad, TheShopDrawsItsSlotsAndABuyGrantsWhatTheRowSells) {
    // A shop-slot research level adds a slot; the free renewal fills them all.
    ASSERT_TRUE(Seed({{"action", "set_lab_level"}, {"list", "gem"}, {"key", "114106"}, {"level", "2"}}));
    ASSERT_TRUE(Call([&](auto cb) { client->RefreshLabShopItems(true, cb); }));
    const auto& products = Ability().pLabShop_Products();
    // Six slots from the global value and one for each of the two seeded levels make eight.
    ASSERT_EQ(products.size(), 6u + 2u) << "global value 101041 and two levels";
    EXPECT_EQ(products.front()._key, 114301) << "the fixed row";
    for (const auto& p : products) EXPECT_EQ(p._remainCount, 3) << p._key;
    EXPECT_FALSE(Call([&](auto cb) { client->RefreshLabShopItems(true, cb); })) << "not due yet";

    // Buy the first auto-merge product until it is sold out.
    const AbilityData::LabShopProduct* merge = nullptr;
    // The draw can hold the same key more than once, so `!merge` keeps the first match.
    for (const auto& p : products)
        if (p._key == 114302 && !merge) merge = &p;
    ASSERT_NE(merge, nullptr);
    // A buy names its product by index, since the key may not be unique. The index is copied out
    // before the buys, because `merge` points into the list that they change.
    const int32_t index = merge->_index;
    const double before = Lab()["boosts"].value("auto_merge_time", 0.0);
    // The counts left go 2, 1, 0 and the gems 950, 900, 850, while the server's time grows by 600
    // s a buy, within a second.
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(Call([&](auto cb) { client->BuyLabShopItem(index, cb); }));
        const nlohmann::json s = Lab();
        // The default of -1 is none of the expected counts, so a missing field cannot pass as sold
        // out.
        EXPECT_EQ(s["shop"].value("item_" + std::to_string(index) + "_remain", -1), 3 - i);
        EXPECT_EQ(s["asset"].value("gem", 0), 1000 - 50 * i);
        EXPECT_NEAR(s["boosts"].value("auto_merge_time", 0.0), before + 600 * i, 1);
    }
    // Taken between the last good buy and the refused ones. Its shop part is compared again at the
    // end, which covers the sold-out buy and the unknown index.
    const nlohmann::json was = Lab();
    EXPECT_FALSE(Call([&](auto cb) { client->BuyLabShopItem(index, cb); })) << "sold out";
    EXPECT_FALSE(Call([&](auto cb) { client->BuyLabShopItem(99, cb); })) << "no such product";
    ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "quartz"}, {"value", "0"}}));
    // Seeding the quartz changes the asset part, so the refusal for missing quartz needs a
    // snapshot of its own. Against `was`, only the shop part can still be compared.
    const nlohmann::json noQuartz = Lab();
    // If the draw gave no 114303, this loop sends nothing and the comparison below holds without
    // it.
    for (const auto& p : products)
        if (p._key == 114303) {
            EXPECT_FALSE(Call([&](auto cb) { client->BuyLabShopItem(p._index, cb); }));
        }
    // The shop's refresh countdown runs on between the reads.
    const auto unclocked = [](nlohmann::json j) {
        // `j` is a copy, so the stored snapshots keep their countdown.
        j["shop"].erase("remain_time");
        return j;
    };
    EXPECT_EQ(unclocked(Lab()), unclocked(noQuartz));
    EXPECT_EQ(unclocked(was)["shop"], unclocked(noQuartz)["shop"]);

    // The weapon crate (normal index 4) onto the board, even past its maximum.
    auto count4 = [&] { return Lab()["normal"].value("weapon_4", int64_t{-1}); };
    // Grants weapons until the server refuses one, which leaves the board full. The crate bought
    // next must therefore go past the maximum.
    while (Seed({{"action", "grant_normal_weapon"}, {"index", "0"}})) {
    }
    // Read after the filling, so the difference of one belongs to the crate alone.
    const int64_t before4 = count4();
    ASSERT_TRUE(Call([&](auto cb) { client->BuyLabShopItem(products.front()._index, cb); }));
    EXPECT_EQ(count4(), before4 + 1) << Lab()["normal"].dump();
    // No other step of this test spends obsidian, so the crate's 500 comes straight off the seeded
    // 10000.
    EXPECT_EQ(Lab()["asset"].value("obsidian", 0), 10000 - 500);
}

// Two separate rules: a download must set the raised limits rather than add to them, and a stock
// level bought online must also raise the stock the server holds at that moment.
TEST_F(LabRoad, ALoginReplaysTheLevelsOnceAndAStockLevelFillsTheStock) {
    ASSERT_TRUE(Seed({{"action", "set_lab_level"}, {"list", "obsidian"}, {"key", "114201"}, {"level", "1"}}));
    ASSERT_TRUE(Seed({{"action", "set_lab_level"}, {"list", "gem"}, {"key", "114103"}, {"level", "2"}}));
    // The second pass downloads into data that already has the levels applied. Adding them again
    // would give 11 + 1 + 1 = 13 for the board and 20 + 2 + 2 = 24 for the stock.
    for (int login = 0; login < 2; ++login) {
        SCOPED_TRACE(login);
        ASSERT_NO_FATAL_FAILURE(DownloadPlayer());
        EXPECT_EQ(Game().pWeaponData().GetHaveMax(), 11 + 1) << "the server's board maximum and one level";
        EXPECT_EQ(Game().pWeaponData().GetNormalCreateMax(), 20 + 2);
        EXPECT_EQ(Ability().GetLabItemLevel(EAssetType::Obsidian, 114201), 1);
    }
    // The make-stock level fills the server's stock by what it adds.
    ASSERT_TRUE(Seed({{"action", "set_weapon_maker"}, {"stock", "5"}}));
    // The seeded stock is 5 and one level of 114203 adds 1, so the server should hold 6 without
    // any time having passed.
    ASSERT_TRUE(Call([&](auto cb) { client->AddLevelLab_Obsidian(114203, cb); }));
    EXPECT_EQ(ServerState()["sync_info"].value("nor_weapon_create_cur", -1), 6)
        << ServerState()["sync_info"].dump();
}

// Client and server each work out the make period and the board size from the levels. The test
// gives both the same 20 s, and the server must accept what the client made in them.
TEST_F(LabRoad, AtTheResearchMaximaTheFasterMakerFillsTheLargerBoardAndTheServerTakesIt) {
    // Both make-speed lists and the obsidian board list at their maximum, the maker empty
    // and the server's clock held so that the test gives it its seconds.
    for (const auto& [list, key] :
         {std::pair{"gem", "114102"}, {"obsidian", "114202"}, {"obsidian", "114201"}})
        ASSERT_TRUE(Seed({{"action", "set_lab_level"}, {"list", list}, {"key", key}, {"level", "20"}}));
    // The board must be nearly empty, or there would be no room for a batch larger than the
    // unraised maximum.
    ASSERT_TRUE(Seed({{"action", "clear_weapons"}}));
    ASSERT_TRUE(Seed({{"action", "grant_normal_weapon"}, {"index", "11"}}));
    ASSERT_TRUE(Seed({{"action", "set_boosts"}, {"make_speed_up_time", "0"}}));
    // With no stock and no timer on the server, the weapons it can allow come from the seconds the
    // test hands out later.
    ASSERT_TRUE(Seed({{"action", "set_weapon_maker"}, {"stock", "0"}, {"timer", "0"}}));
    ASSERT_TRUE(Seed({{"action", "weapon_clock"}, {"advance", "0"}}));
    ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
    // Starts the client's sync records at the id the server names as its next, or at 1 if it names
    // none.
    Game().pSyncData().ClearInfos(ServerState().value("next_sync_id", int64_t{1}));
    WeaponData& maker = Game().pWeaponData();
    // Each list takes 20 x 0.05 = 1 s off, so 3 s becomes 1 s.
    EXPECT_NEAR(maker.GetNormalTimeMax(), 3 - 2 * 20 * 0.05, 1e-6) << "two lists of 20 levels off 3 s";
    EXPECT_GE(maker.GetNormalTimeMax(), AbilityData::kMinMakePeriod);
    EXPECT_EQ(maker.GetHaveMax(), 11 + 20);

    // The maker keeps making at that period: 20 s make what 3 s a weapon would take a minute for.
    maker.SetNormalCreateCur(0);
    maker.SetNormalTimeCur(0);
    // 400 ticks of 0.05 s are 20 s, or 20 weapons at 1 s each. Rounding in the added steps can
    // hold back the last one, so 19 is accepted as well.
    for (int i = 0; i < 20 * 20; ++i) maker.Tick(0.05);
    EXPECT_GE(maker.GetNormalCreateCur(), 19);
    EXPECT_LE(maker.GetNormalCreateCur(), 20);

    // One batch spends that stock onto the raised board; at the tables' own period (10 in
    // 20 s with the server's margin) or board maximum (11) the server would refuse it.
    ASSERT_TRUE(Seed({{"action", "weapon_clock"}, {"advance", "20"}}));
    // The raised board holds 31, less what already lies on it. The check that follows makes sure
    // the batch can be larger than the unraised maximum of 11.
    const int32_t room = maker.GetHaveMax() - WeaponManager::GetNorWeaponCount();
    ASSERT_GT(room, 11);
    ASSERT_GE(maker.GetNormalCreateCur(), std::min(room, 19));
    // Making stops when the room is used up, the stock is empty or the board takes no more,
    // whichever comes first, so `made` is the number the server has to show.
    int32_t made = 0;
    while (made < room && maker.GetNormalCreateCur() > 0 && WeaponManager::GenerateNormal()) ++made;
    ASSERT_GE(made, 19);
    std::optional<int32_t> flushed;
    client->SyncInfos([&](int32_t r) { flushed = r; }, false);
    ASSERT_TRUE(RunUntil([&] { return flushed.has_value(); }));
    EXPECT_EQ(*flushed, 1);
    const nlohmann::json normal = Lab()["normal"];
    // Adds up the counts of all normal weapons but `weapon_9_god`, which is left out so that the
    // sum can be compared with `made`.
    int64_t onServer = 0;
    for (const auto& [name, count] : normal.items())
        if (name != "weapon_9_god") onServer += count.get<int64_t>();
    EXPECT_EQ(onServer, made) << normal.dump();
    // Lets the server's clock run again after it was held for this test.
    ASSERT_TRUE(Seed({{"action", "weapon_clock"}, {"run", "1"}}));
}

}  // namespace
