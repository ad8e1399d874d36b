// The account state: a fresh account, its queries, reward granting, ticking and
// the day and week roll-over.
#include "state/GameData.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/frame/Frame.h"
#include "fixtures/CleanWorld.h"
#include "modes/maze/MazeData.h"
#include "progression/AbilityData.h"
#include "quests/Attendance.h"
#include "state/SyncData.h"
#include "tables/TableEnumData.h"
#include "tables/_101_global_value.h"
#include "tables/_129_market_shop_Package_AOS.h"
#include "tables/_130_Randombox.h"
#include "tables/_133_Attendance_ComboAttendance.h"
#include "tables/_137_Skins.h"
#include "tables/_137_Skins_SkinExp_Grade2.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"

using Table_Enums::EItemType;

namespace {

// Counts broadcasts of one event type.
class Counter : public ObserverSystem::Listener {
public:
    // The registration lasts as long as the object: the handler is given this pointer, and the
    // destructor takes it back before the counter goes out of scope.
    explicit Counter(ObserverSystem::EType type) { ObserverSystem::Handler::RegListner(this, type); }
    ~Counter() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base&) override { ++count; }
    int count = 0;
};

EventInfo Event(EEventType type, double passed, double remain) {
    EventInfo e;
    e._type = type;
    e._passedTime = passed;
    e._remainTime = remain;
    return e;
}

// The keys of the weapons announced as created.
class CreatedWeapons : public ObserverSystem::Listener {
public:
    CreatedWeapons() { ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnWeaponCreate); }
    ~CreatedWeapons() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        // The cast needs no type check because the listener is registered for this single event
        // type.
        const auto& created = static_cast<const ObserverSystem::Msg::OnWeaponCreate&>(msg);
        // A message without a weapon is recorded as -1, so it still shows up in the list instead
        // of being dropped or dereferenced.
        keys.push_back(created._weapon ? created._weapon->GetKey() : -1);
    }
    std::vector<int32_t> keys;
};

}  // namespace

class GameDataTest : public testing_support::CleanWorld {
protected:
    GameData& game() { return GameData::Instance(); }
};

TEST_F(GameDataTest, AFreshAccount) {
    EXPECT_EQ(game().GetPlayerID(), -1);
    EXPECT_EQ(game().GetStageCur(), 1);
    EXPECT_EQ(game().GetStageBest(), 1);
    EXPECT_EQ(game().GetStageAccum(), 1);
    // The two reward lines start differently: the best-stage one at 1 and the accumulated one at
    // 0.
    EXPECT_EQ(game().pNextBestStageRewardID(), 1);
    EXPECT_EQ(game().pNextAccumStageRewardID(), 0);
    EXPECT_EQ(game().GetGold(), 0);
    EXPECT_EQ(game().GetGodStone(), 0);
    EXPECT_EQ(game().pContentType(), EContentType::None);
    EXPECT_EQ(GameData::GetGameVersion(), 40);
    // The new-user event is open until the server says otherwise.
    EXPECT_TRUE(game().IsEvent());
    // Gems may go below zero; the setter stores the value without a floor.
    game().SetGem(-20);
    EXPECT_EQ(game().GetGem(), -20);
}

TEST_F(GameDataTest, EventsRunWhileBothTimesAreAtLeastZero) {
    // The new-user event alone would make IsEvent true, so it is closed first and the answer
    // depends on the list.
    game().pEventNewUser()._isDone = true;
    EXPECT_FALSE(game().IsEvent());
    // The first entry has not begun, as its passed time is -1. The second has exactly 0 left and
    // the third has just begun at 0; both still count as running.
    game()._events = {Event(EEventType::Seven, -1, 100), Event(EEventType::Payment, 5, 0),
                      Event(EEventType::Seven, 0, 3)};
    EXPECT_TRUE(game().IsEvent());
    EXPECT_EQ(game().GetEvent(EEventType::Payment), &game()._events[1]);
    // The look-up passes over the first entry of this type, which is not running, and goes on to
    // the next. The results point into the vector, so they hold only until it is changed.
    EXPECT_EQ(game().GetEvent(EEventType::Seven), &game()._events[2]);
    EXPECT_EQ(game().GetEvent(EEventType::NewUser), nullptr);
}

TEST_F(GameDataTest, ShopLookUps) {
    // Spaces are stripped from the stored name but not from the one asked for. "  pack_1 " is
    // therefore found as "pack_1", while a query with a leading space finds nothing, even when the
    // stored name has the same space.
    game().pShopLimited().push_back({"  pack_1 ", 0, 10});
    EXPECT_NE(game().GetShopLimited("pack_1"), nullptr);
    EXPECT_EQ(game().GetShopLimited(" pack_1"), nullptr);
    game().pShopLimited().push_back({" pack_2", 0, 10});
    EXPECT_EQ(game().GetShopLimited(" pack_2"), nullptr);
    game().pPurchaseInfos().push_back({"Pack", 2});
    EXPECT_NE(game().GetPurchaseInfo("Pack"), nullptr);
    // Purchase names have to match in case too.
    EXPECT_EQ(game().GetPurchaseInfo("pack"), nullptr);
}

TEST_F(GameDataTest, SkinBonusesAndLevelUps) {
    // A 2-star skin with five levels and a 4-star skin without level rows.
    for (auto [key, grade] : {std::pair{9001, 2}, std::pair{9002, 4}}) {
        _137_Skins::Values skin{};
        skin._key = key;
        skin._star_grade = grade;
        ASSERT_TRUE(_137_Skins::Add(skin));
    }
    for (int32_t l = 1; l <= 5; ++l) {
        _137_Skins_SkinExp_Grade2::Values level{};
        level._key = l;
        level._level = l;
        level._exp_max = 10 * l;
        // The bonuses run 0.5, 1.0, 1.5, 2.0 and 2.5, so a sum over several levels cannot be
        // mistaken for the value of a single one.
        level._hp_bonus = 0.5f * static_cast<float>(l);
        ASSERT_TRUE(_137_Skins_SkinExp_Grade2::Add(level));
    }
    SkinData a;
    a.skin_id = 1;
    a.item_id = 9001;
    a.skin_level = 3;
    a.skin_exp = 30;
    SkinData b = a;
    b.skin_id = 2;
    b.item_id = 9002;
    SkinData c = a;
    c.skin_id = 3;
    c.item_id = 1234;
    // The bonus adds up the rows from level 1 to the skin's own level: level 3 gives 0.5 + 1.0 +
    // 1.5 = 3.0. The 4-star skin has no level rows and item 1234 has no skin row, so both add
    // nothing.
    EXPECT_FLOAT_EQ(GameData::GetSkin_CalculatedBonusHpRate({a, b, c}), 0.5f + 1.0f + 1.5f);

    _137_Skins::Values row{};
    row._key = 9001;
    row._star_grade = 2;
    if (!_137_Skins::GetItem(row._key)) {
        ASSERT_TRUE(_137_Skins::Add(row));
    }
    _137_Skins::Values other = row;
    other._key = 9002;
    other._star_grade = 4;
    game()._skins = {a};
    // The level 3 row asks for 10 * 3 = 30 experience. Exactly 30 is enough, and 29 below is one
    // short.
    EXPECT_TRUE(game().Skin_CanLevelUp(row));
    game()._skins[0].skin_exp = 29;
    EXPECT_FALSE(game().Skin_CanLevelUp(row));
    game()._skins[0].skin_level = 6;  // past the last level row
    EXPECT_FALSE(game().Skin_CanLevelUp(row));
    EXPECT_FALSE(game().Skin_CanLevelUp(other));  // not owned

    // The same skin sits in two slots; the earlier slot keeps it and the later one is set to 0,
    // which means empty.
    game()._skin_formation.slot1_skin_id = 1;
    game()._skin_formation.slot3_skin_id = 1;
    game()._skin_formation.Deduplication();
    EXPECT_EQ(game()._skin_formation.slot3_skin_id, 0);
    // Slot numbers count from 0 here, so number 0 is slot1. It holds skin id 1, which leads to the
    // owned skin and from there to table row 9001. Numbers outside the formation give null.
    EXPECT_EQ(game().GetSkinTableDataBySlotNo(0)->_key, 9001);
    EXPECT_FALSE(game().GetSkinTableDataBySlotNo(6));
    EXPECT_FALSE(game().GetSkinTableDataBySlotNo(-1));
}

TEST_F(GameDataTest, RewardsCreditCountersTimersTicketsAndWeapons) {
    TableEnumData::Init();
    // The listener is registered before the first reward, so its list covers all weapons granted
    // in this test.
    CreatedWeapons made;
    game().Init(true);

    game().TakeReward(EItemType::Gem, 100);
    // Both gem types go to one balance: 100 + 50 = 150.
    game().TakeReward(EItemType::gem_cash, 50);
    EXPECT_EQ(game().GetGem(), 150);
    // Gold and soul rewards leave these two balances untouched, so a caller cannot rely on
    // TakeReward to credit them.
    game().TakeReward(EItemType::Gold, 1000);
    game().TakeReward(EItemType::Soul, 1000);
    EXPECT_EQ(game().GetGold(), 0);
    EXPECT_EQ(game().GetSoul(), 0);
    game().TakeReward(EItemType::Relic_shard6, 4);
    // A negative amount is subtracted with no floor at zero.
    game().TakeReward(EItemType::God_shard, -3);
    EXPECT_EQ(game().GetRelicPiece_Set_Honor(), 4);
    EXPECT_EQ(game().GetGodStone(), -3);
    // An unknown type is passed over without stopping the test or changing the counters checked
    // here.
    game().TakeReward(static_cast<EItemType>(999), 5);

    game().pMazeData().pTicket(5);
    game().TakeReward(EItemType::MazeKey, 3);
    EXPECT_EQ(game().pMazeData().pTicket(), 8);

    game().TakeReward(EItemType::Weapon_Nor_3, 2);
    // An amount of 0 creates no weapon. The three announcements are two for the first reward and
    // one for the last.
    game().TakeReward(EItemType::Weapon_Nor_3, 0);
    game().TakeReward(EItemType::Weapon_Nor_10_God, 1);
    EXPECT_EQ(made.keys, (std::vector<int32_t>{102003, 102003, 102012}));

    auto& boosts = game().pAbilityData();
    game().TakeReward(EItemType::Add_GameSpeedUpTime_Ticket, 600);
    EXPECT_DOUBLE_EQ(boosts.GetGameSpeedUpRemainTime(), 600);
    EXPECT_TRUE(boosts.GetIsGameSpeedUp());
    // A second ticket extends the running time, 600 + 100 = 700, and does not replace it.
    game().TakeReward(EItemType::Add_GameSpeedUpTime_Ticket, 100);
    EXPECT_DOUBLE_EQ(boosts.GetGameSpeedUpRemainTime(), 700);
    EXPECT_TRUE(boosts.GetIsGameSpeedUp());
    game().TakeReward(EItemType::Add_AutoGoldUpTime_Ticket, 3600);
    EXPECT_DOUBLE_EQ(boosts.GetAutoGoldLvUpRemainTime(), 3600);
    EXPECT_TRUE(boosts.GetIsAutoGoldLvUp());
    // Init starts auto merge with its free time; the ticket adds to it and to its sync time.
    const double mergeBefore = boosts.GetAutoMergeRemainTime();
    const double syncBefore = boosts.GetAutoMergeSyncTime();
    game().TakeReward(EItemType::Add_AutoMergeTime_Ticket, 30);
    EXPECT_DOUBLE_EQ(boosts.GetAutoMergeRemainTime(), mergeBefore + 30);
    EXPECT_DOUBLE_EQ(boosts.GetAutoMergeSyncTime(), syncBefore + 30);
    // No sync delta: the server already holds the reward.
    EXPECT_FALSE(game().pSyncData().IsChaned());
}

TEST_F(GameDataTest, NormalWeaponRewardsAnnounceEachWeapon) {
    TableEnumData::Init();
    Counter created(ObserverSystem::EType::OnWeaponCreate);
    game().TakeReward(EItemType::Weapon_Nor_3, 2);
    EXPECT_EQ(created.count, 2);
}

// ---------------------------------------------------------------- ticks

class GameDataTickTest : public GameDataTest {
protected:
    // The test's own clock, in seconds. It starts away from zero and is moved on only by Slow.
    double now = 100;
    void SetUp() override {
        GameDataTest::SetUp();
        // The row is added before the forced Init, so the reset already finds it in the table.
        _101_global_value::Values v{};
        v._key = 1010955;
        v._value1 = 3;
        ASSERT_TRUE(_101_global_value::Add(v));
        // This frame puts the clock at 100 before Init, which makes 100 the starting point for the
        // first slow tick.
        engine::frame::RunFrame(0.0f, now);
        game().Init(true);
    }
    // One slow tick `dt` seconds after the last.
    void Slow(double dt) {
        now += dt;
        // The frame's own delta is 0, so the slow tick can learn the elapsed time only from the
        // clock.
        engine::frame::RunFrame(0.0f, now);
        game().Tick_Slow();
    }
};

TEST_F(GameDataTickTest, DayRollsOverOnceAndTheRankingWaitsForItsHour) {
    Counter days(ObserverSystem::EType::OnChangeDay);
    // The tick of 12 seconds overshoots the 10 left by 2, and the new day is shortened by that:
    // 86400 - 2 = 86398.
    game().pRemainTimeOfToday(10);
    game().pRemainTimeOfWeek(1000);
    game().pIsAskTakenRankingReward(true);
    game().pIsRecvTakenRankingReward(true);
    game().pPurchaseInfos().push_back({"daily", 3});
    _129_market_shop_Package_AOS::Values daily{};
    daily._key = 1;
    daily._product_id = "daily";
    // The daily limit is what makes the roll-over set this product's purchase count from 3 back to
    // 0.
    daily._d_limited = 1;
    ASSERT_TRUE(_129_market_shop_Package_AOS::Add(daily));
    Slow(12);
    EXPECT_DOUBLE_EQ(game().pRemainTimeOfToday(), 86400 - 2);
    EXPECT_EQ(days.count, 1);
    EXPECT_FALSE(game().pIsRecvTakenRankingReward());
    EXPECT_TRUE(game().pIsTakenStageRankingReward());
    // Above 85800 s left: not asked yet.
    EXPECT_FALSE(game().pIsAskTakenRankingReward());
    EXPECT_EQ(game().GetPurchaseInfo("daily")->_buyCount, 0);
    EXPECT_EQ(game().GetADRewardRemainCount_InfinityKey(), 3);
    // 86398 - 700 = 85698, which is under the 85800 mark, so the ranking is asked for now. The day
    // count stays at 1.
    Slow(700);
    EXPECT_TRUE(game().pIsAskTakenRankingReward());
    EXPECT_EQ(days.count, 1);
}

TEST_F(GameDataTickTest, SeveralDaysAwayRollOverOncePerSlowTick) {
    Counter days(ObserverSystem::EType::OnChangeDay);
    Counter weeks(ObserverSystem::EType::OnChangeWeek);
    game().pRemainTimeOfToday(1000);
    game().pRemainTimeOfWeek(500);
    // One tick adds back one day at most: 1000 - 172800 + 86400 = -85400. The timer is still
    // negative, so the next tick rolls over again. A week is long enough to cover the gap at once:
    // 500 - 172800 + 604800 = 432500.
    Slow(2 * 86400.0);
    EXPECT_DOUBLE_EQ(game().pRemainTimeOfToday(), 1000 - 86400.0);
    EXPECT_EQ(days.count, 1);
    EXPECT_EQ(weeks.count, 1);  // the same tick, after the day
    EXPECT_TRUE(game().pIsAskTakenRankingReward());
    // Cleared by hand, so that finding it set again below proves the second roll-over asked anew.
    game().pIsAskTakenRankingReward(false);
    // -85400 - 0.25 + 86400 = 999.75, which is positive again, so the catching up ends with this
    // tick.
    Slow(0.25);
    EXPECT_NEAR(game().pRemainTimeOfToday(), 1000 - 0.25, 1e-9);
    EXPECT_EQ(days.count, 2);
    EXPECT_TRUE(game().pIsAskTakenRankingReward());
    EXPECT_EQ(weeks.count, 1);
}

TEST_F(GameDataTickTest, TimersFloorAtZeroOrRunOnAsTheirRulesSay) {
    game().pPension_pakage18(0.1);
    game().SetADRewardRemainTime_Obsidian(0.1);
    game().SetADRewardRemainTime_InfinityKey(0.1);
    game().pShopLimited().push_back({"p", 0.1, 0.1});
    game()._events.push_back(Event(EEventType::Payment, 0, 0.1));
    // Day and week get plenty of time, so no roll-over interferes with the timers under test.
    game().pRemainTimeOfToday(50000);
    game().pRemainTimeOfWeek(500000);
    Slow(0.25);
    EXPECT_DOUBLE_EQ(game().pPension_pakage18(), 0);
    EXPECT_DOUBLE_EQ(game().GetADRewardRemainTime_Obsidian(), 0);
    EXPECT_EQ(game().GetADRewardRemainCount_InfinityKey(), 3);
    // This timer starts a new day and keeps the overshoot: 0.1 - 0.25 + 86400 = 86399.85. The
    // count is full again at the same moment.
    EXPECT_NEAR(game().GetADRewardRemainTime_InfinityKey(), 86399.85, 1e-9);
    // Shop offers and events are not floored. They run on to 0.1 - 0.25 = -0.15, and for an event
    // a negative remainder is what ends it.
    EXPECT_NEAR(game().pShopLimited()[0]._remainTime, -0.15, 1e-9);
    EXPECT_NEAR(game()._events[0]._remainTime, -0.15, 1e-9);
    EXPECT_NEAR(game()._events[0]._passedTime, 0.25, 1e-9);
    EXPECT_NEAR(game().pPlayTime(), 0.25, 1e-9);
}

TEST_F(GameDataTickTest, AutoSaveTenSecondsAfterInitThenEveryTwenty) {
    game().InitFilePath();
    // Load has to run first even though there is no file, since saving is refused until it has.
    game().Load();
    game().pRemainTimeOfToday(50000);
    game().pRemainTimeOfWeek(500000);
    // No player yet: nothing written, the timer still moves on.
    Slow(10.25);
    EXPECT_FALSE(std::filesystem::exists(game().pSaveFilePath()));
    game().SetPlayerID(3);
    // The clock goes from 110.25 to 120.25. The save missed for want of a player is not made up
    // when one is set; it waits for the next turn.
    Slow(10);
    EXPECT_FALSE(std::filesystem::exists(game().pSaveFilePath()));
    // At 130.5 the twenty seconds since the missed turn are over. The file is then removed, so its
    // return can only mean a new save: none at 150.0, one at 150.75.
    Slow(10.25);
    EXPECT_TRUE(std::filesystem::exists(game().pSaveFilePath()));
    std::filesystem::remove(game().pSaveFilePath());
    Slow(19.5);
    EXPECT_FALSE(std::filesystem::exists(game().pSaveFilePath()));
    Slow(0.75);
    EXPECT_TRUE(std::filesystem::exists(game().pSaveFilePath()));
}

TEST_F(GameDataTickTest, InitOnceUnlessForced) {
    game().pWeaponData().SetNormalCreateCur(1);
    game().Init(false);
    // The unforced call leaves an initialised account alone; the forced one below fills the
    // counter up to its maximum again.
    EXPECT_EQ(game().pWeaponData().GetNormalCreateCur(), 1);
    game().Init(true);
    EXPECT_EQ(game().pWeaponData().GetNormalCreateCur(), game().pWeaponData().GetNormalCreateMax());
}

TEST_F(GameDataTickTest, FreeBoxesAndAttendance) {
    // The two boxes ask for account levels 1 and 99, and a fresh account reaches only the first.
    for (auto [key, level] : {std::pair{16, 1}, std::pair{14, 99}}) {
        _130_Randombox::Values box{};
        box._key = key;
        box._condition_lv = level;
        ASSERT_TRUE(_130_Randombox::Add(box));
    }
    for (int32_t combo : {3, 5, 7}) {
        _133_Attendance_ComboAttendance::Values row{};
        row._key = combo;
        row._combo_count = combo;
        ASSERT_TRUE(_133_Attendance_ComboAttendance::Add(row));
    }
    const std::vector<ERandomBoxType> honor{ERandomBoxType::Honor_Total};
    const std::vector<ERandomBoxType> crystal{ERandomBoxType::CrystalSword_1};
    EXPECT_TRUE(game().IsAbleToTakeShopExchangeFreeItem(honor));
    EXPECT_FALSE(game().IsAbleToTakeShopExchangeFreeItem(crystal));  // account level too low
    // Time left on the free box blocks it even though the level is high enough.
    game().pShopExchangeRemainTime_HonorFreeBox(5);
    EXPECT_FALSE(game().IsAbleToTakeShopExchangeFreeItem(honor));

    auto& a = game().pAttendance();
    // The day reward has caught up with the day count, so only the combo rows can still offer
    // something. With a combo of 7 and rewards taken up to 5, the row for 7 is open; once 7 is
    // taken, nothing is left.
    a._dayReward = 3;
    a._dayCount = 3;
    a._comboCount = 7;
    a._comboReward = 5;
    EXPECT_TRUE(game().IsAbleToTakeAttendance());
    a._comboReward = 7;
    EXPECT_FALSE(game().IsAbleToTakeAttendance());
}
