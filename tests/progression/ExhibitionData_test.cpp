// The exhibitions' mirror of the server: discovery by the current stage, opening by the best
// stage, the server's arrays and a bought slot, the take and refresh marks, and the prices and
// percents the screens show.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "net/ReplyReader.h"
#include "progression/ExhibitionData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_116_contents_weapon.h"
#include "weapons/WeaponFixture.h"

namespace {

using weapon_test::Game;
using Json = engine::json::Json;

// Each test plays the server by hand: a JSON literal goes through ExhibitionData::Read and
// Refresh, or a stage change is reported straight to OnChangeStage, and the results are read back
// from the live entries and slots. The data hangs off the shared Game() object, so SetUp runs Init
// before every test body. Exhibitions are picked by table position, with OpenStage and Key looking
// up the row's values.
class ExhibitionDataWorld : public weapon_test::WeaponWorld {
protected:
    void SetUp() override {
        WeaponWorld::SetUp();
        Data().Init();
        // The tests index entries 0 and 1 unchecked, and a fatal failure here keeps the test body
        // from running at all.
        ASSERT_GE(Data().pExhibitions().size(), 3u);
    }
    static ExhibitionData& Data() { return Game().pExhibitionData(); }
    static int32_t OpenStage(size_t i) { return Data().pExhibitions()[i]->Row()->_open_stage; }
    static int32_t Key(size_t i) { return Data().pExhibitions()[i]->_key; }
    // Merges into what is already held; a second Apply in one test builds on the state the first
    // one left.
    static void Apply(const Json& reply) {
        Data().Refresh(ExhibitionData::Read(ReplyReader::Of(reply, "test")));
    }
    static Json SlotOf(int32_t key, int32_t index, int32_t weapon, int32_t remain, bool taken = false) {
        return {{"data_key", key},   {"slot_index", index}, {"weapon_data_key", weapon},
                {"is_taken", taken}, {"is_lock", false},    {"remain", remain}};
    }
    // One flag per exhibition in table order, so comparing the whole list also catches an
    // exhibition discovered by mistake.
    static std::vector<bool> Discovered() {
        std::vector<bool> out;
        for (const auto& e : Data().pExhibitions()) out.push_back(e->_isDiscover);
        return out;
    }
};

TEST_F(ExhibitionDataWorld, InitFollowsTheTableAndTheGlobalValues) {
    const auto& rows = _116_contents_weapon::_list();
    ASSERT_EQ(Data().pExhibitions().size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // Compares addresses: the entry must hand out the table's own row, not a copy of it.
        EXPECT_EQ(Data().pExhibitions()[i]->Row(), rows[i]);
        EXPECT_EQ(Data().GetExhibition(rows[i]->_key), Data().pExhibitions()[i].get());
    }
    EXPECT_EQ(Data().GetExhibition(999), nullptr);
    // Position 0 belongs to weapon index 1, so index 1 has 10 percent and index 10 has 1.
    EXPECT_EQ(Data().pTakePercents(), (std::vector<int32_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(ExhibitionData::pTryCount(), 2);
    // Every offered normal weapon has a take percent and a gem price.
    for (const auto* row : rows)
        for (size_t j = 0; j < row->_weapon.size(); ++j) {
            // A zero holds no weapon key, so there is no price to look up.
            if (row->_weapon[j] == 0) continue;
            EXPECT_GT(ExhibitionData::TakeNeedGem(row->_weapon[j]), 0) << row->_weapon[j];
        }
    // The last exhibition can still buy a slot.
    EXPECT_LT(rows.back()->_volume, ExhibitionData::SlotMax());
}

// The full table load after an early one reads the rows again: the entries made before it
// follow the new rows (a kept row pointer read freed memory here).
TEST_F(ExhibitionDataWorld, EntriesFollowTheTableWhenItIsReadAgain) {
    const ExhibitionData::ExhibitionInfo* first = Data().pExhibitions()[0].get();
    TableManager::LoadTable("_116_contents_weapon");
    const auto& rows = _116_contents_weapon::_list();
    ASSERT_EQ(Data().pExhibitions().size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Data().pExhibitions()[i]->Row(), rows[i]);
    // Reloading swaps the rows but must keep the entry objects, or pointers held to them, like
    // this one, would dangle.
    EXPECT_EQ(Data().pExhibitions()[0].get(), first);
    // A best stage equal to the open stage is already enough.
    Game().SetStageBest(rows[0]->_open_stage);
    EXPECT_TRUE(ExhibitionData::IsOpen(*first));
}

TEST_F(ExhibitionDataWorld, TheCurrentStagePassingAnOpenStageDiscoversIt) {
    const int32_t first = OpenStage(0), second = OpenStage(1);
    struct Case {
        int32_t before, after;
        std::vector<bool> discovered;
    };
    // An open stage counts as passed when before < open <= after. Starting on it does not count,
    // arriving on it does, moving backwards discovers nothing, and one jump from 0 to the second
    // open stage discovers both.
    for (const Case& c :
         {Case{first, first, {false, false, false}}, Case{first - 1, first, {true, false, false}},
          Case{first, second, {false, true, false}}, Case{second, first - 1, {false, false, false}},
          Case{0, second, {true, true, false}}}) {
        SCOPED_TRACE(testing::Message() << c.before << " -> " << c.after);
        // Clears the flags of the previous case; otherwise the first flag set by the second case
        // would still be on in the third, which expects it off.
        Data().Init();
        Data().OnChangeStage(c.before, c.after);
        EXPECT_EQ(Discovered(), c.discovered);
    }
}

TEST_F(ExhibitionDataWorld, OpenIsByTheBestStageAndRefreshNeedsBoth) {
    Game().SetStageBest(OpenStage(0));
    // The best stage alone must open the exhibition, with the current stage far below it.
    Game().SetStageCur(1);
    ExhibitionData::ExhibitionInfo& first = *Data().pExhibitions()[0];
    ExhibitionData::ExhibitionInfo& second = *Data().pExhibitions()[1];
    // The second exhibition has no slots either, but it is left out because it is closed.
    EXPECT_EQ(Data().GetEmptyExhibitionKeys(), (std::vector<int32_t>{Key(0)}));
    EXPECT_TRUE(ExhibitionData::IsAbleToTake(first)) << "open without slots";
    EXPECT_FALSE(ExhibitionData::IsAbleToTake(second)) << "closed";
    EXPECT_FALSE(Data().IsAbleToRefresh());
    // Set directly, since OnChangeStage is not involved here; this gives the second one a
    // discovery without a best stage that reaches it.
    first._isDiscover = second._isDiscover = true;
    EXPECT_TRUE(ExhibitionData::IsAbleToRefresh(first));
    EXPECT_FALSE(ExhibitionData::IsAbleToRefresh(second)) << "discovered but above the best stage";

    // Slots all taken or out of tries: nothing to take, and no empty keys left (none, not empty).
    Apply({{"exhibition_slot",
            Json::array({SlotOf(Key(0), 0, 102003, 0), SlotOf(Key(0), 1, 102004, 2, true)})}});
    EXPECT_FALSE(ExhibitionData::IsAbleToTake(first));
    EXPECT_FALSE(Data().IsAbleToTake());
    EXPECT_EQ(Data().GetEmptyExhibitionKeys(), std::nullopt);
    // Only slot 0 is sent, with one try back. Slot 1 stays taken, and a single usable slot is
    // enough.
    Apply({{"exhibition_slot", Json::array({SlotOf(Key(0), 0, 102003, 1)})}});
    EXPECT_TRUE(Data().IsAbleToTake());
}

TEST_F(ExhibitionDataWorld, TheServersArraysFillGapsSkipUnknownsAndBoundTheIndex) {
    const int32_t max = ExhibitionData::SlotMax();
    // Valid indexes run from 0 to max - 1, so max itself is dropped. Without that bound, filling
    // the gap up to 1 << 30 would create over a billion slots.
    Apply({{"exhibition", Json::array({{{"data_key", Key(1)}, {"is_discover", true}},
                                       {{"data_key", 999}, {"is_discover", true}}})},
           {"exhibition_slot", Json::array({SlotOf(Key(0), 2, 102005, 2), SlotOf(999, 0, 102005, 2),
                                            SlotOf(Key(0), -1, 102005, 2), SlotOf(Key(0), max, 102005, 2),
                                            SlotOf(Key(0), 1 << 30, 102005, 2)})}});
    EXPECT_TRUE(Data().pExhibitions()[1]->_isDiscover);
    // A reference to the live list, so the checks after AddSlot see the appended slot too.
    const auto& slots = Data().pExhibitions()[0]->_slots;
    ASSERT_EQ(slots.size(), 3u) << "index 2 alone makes three slots; the bad ones make none";
    for (int i = 0; i < 2; ++i) {
        // Filler slots keep default values, so the one at position 1 also says index 0; _index
        // matches the position only once a slot has been filled.
        EXPECT_EQ(slots[i]->_index, 0);
        EXPECT_EQ(slots[i]->_weaponKey, 0);
        EXPECT_EQ(slots[i]->_remainCount, 0);
        EXPECT_FALSE(slots[i]->_isTake);
    }
    EXPECT_EQ(slots[2]->_index, 2);
    EXPECT_EQ(slots[2]->_weaponKey, 102005);
    EXPECT_EQ(Data().GetSlot(Key(0), 2), slots[2].get());
    EXPECT_EQ(Data().GetSlot(Key(0), 3), nullptr);
    EXPECT_EQ(Data().GetSlot(999, 0), nullptr);

    // A slot a later reply leaves out keeps its state; a bought one is appended with the next index
    // and held slots stay where they were.
    const ExhibitionData::Slot* held = slots[2].get();
    Apply({{"exhibition_slot", Json::array()}});
    ExhibitionData::Slot bought;
    bought._weaponKey = 102004;
    bought._remainCount = 2;
    Data().AddSlot(Key(0), bought);
    // An unknown exhibition key is ignored.
    Data().AddSlot(999, bought);
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(slots[3]->_index, 3);
    EXPECT_EQ(slots[3]->_weaponKey, 102004);
    // Growing the list must not move existing slots, because the slot views keep raw pointers to
    // them.
    EXPECT_EQ(slots[2].get(), held);
    EXPECT_EQ(held->_weaponKey, 102005);
}

TEST_F(ExhibitionDataWorld, PricesAndShownPercents) {
    struct Price {
        int32_t weapon;
        int64_t gems;
    };
    // For normal weapons the price follows the index: 102003 has index 3 and costs 30. 102011 lies
    // past the ten priced indexes and gives 0.
    for (const Price& p :
         {Price{102001, 10}, Price{102003, 30}, Price{102010, 100}, Price{102011, 0}, Price{103101, 200}})
        EXPECT_EQ(ExhibitionData::TakeNeedGem(p.weapon), p.gems) << p.weapon;
    EXPECT_EQ(ExhibitionData::AddSlotPrice(4, 4), 100);
    // With two slots already beyond a volume of 4, the next one costs 300 instead of 100.
    EXPECT_EQ(ExhibitionData::AddSlotPrice(6, 4), 300);

    struct Percent {
        int32_t index;
        float bonus;
        int32_t shown;
    };
    // The bonus scales the base percent, the fraction is dropped and the result stops at 100:
    // index 1 with 0.25 gives 10 * 1.25 = 12.5, shown as 12, and index 3 gives 8 * 1.25 = 10.
    // Indexes outside 1 to 10 show 0 whatever the bonus.
    for (const Percent& p : {Percent{1, 0, 10}, Percent{1, 0.25f, 12}, Percent{3, 0.25f, 10},
                             Percent{1, 100, 100}, Percent{11, 0, 0}, Percent{0, 1, 0}})
        EXPECT_EQ(Data().ShownTakePercent(p.index, p.bonus), p.shown) << p.index << " " << p.bonus;
}

TEST_F(ExhibitionDataWorld, MissingArraysReadAsEmptyUnlessRequired) {
    const ReplyReader bare = ReplyReader::Of(Json::object(), "test");
    EXPECT_TRUE(ExhibitionData::Read(bare).slots.empty());
    // With the second argument true, a reply lacking the arrays is an error instead of an empty
    // result.
    EXPECT_ANY_THROW(ExhibitionData::Read(bare, true));
}

}  // namespace
