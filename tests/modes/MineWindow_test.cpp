// The mine window against the devserver over real HTTP, driven through its buttons: the
// world map's way in, the tickets and the lives gauge, the enter button's refusals, the
// ticket slot, the obsidian video, the instant clear with its replay of the record, the
// daily ranking with its tiers and the reward it pays once, the reward tables. The bar
// rule, the replay and the tiers are also checked on their own over the bundled tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/ADManagerWrapper.h"
#include "core/BigIntegerUtils.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/TimeUtils.h"
#include "engine/platform/Device.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/CleanWorld.h"
#include "fixtures/TapReach.h"
#include "fixtures/Toast.h"
#include "fixtures/WeaponRoad.h"
#include "modes/mine/MineData.h"
#include "modes/mine/UICom_MineRanking.h"
#include "modes/mine/UICom_Mine_RewardDesc.h"
#include "modes/mine/UICom_Popup_MineRankingReward_Result.h"
#include "modes/mine/UIPanel_Mine.h"
#include "modes/mine/UIPanel_Mine_Immediate.h"
#include "modes/mine/UIPanel_Mine_RankingReward.h"
#include "quests/ContentsLockData.h"
#include "stage/UIPanel_WorldMap.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_104_enemy.h"
#include "tables/_124_mine_level.h"
#include "tables/_125_mine_reward.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MessageBox.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"

namespace {

using Json = nlohmann::json;
using ELockType = ContentsLockData::ELockType;

// Both accessors return the live singleton, so a value set through them is what the windows under
// test read. A change here touches the client's side alone; the devserver keeps its own copy,
// which the tests read separately.
GameData& Game() {
    return GameData::Instance();
}
MineData& Mine() {
    return Game().pMineData();
}

// Fills just the four fields the ranking tests read; the rest of the row keeps its defaults.
// `stageBest` may be left out because the tier and percentage checks don't look at it.
MineRankingInfo Row(int32_t rank, const std::string& name, int64_t daily, int32_t stageBest = 0) {
    MineRankingInfo row;
    row._rank = rank;
    row._userName = name;
    row._damageDaily = daily;
    row._stageBest = stageBest;
    return row;
}

// Ranks 1 to 20 and the player at `myRank` of `last` ranked.
void TwentyRows(int32_t myRank, int32_t last) {
    // The rows carry damage 9999 down to 9980, already in rank order, under the names P1 to P20.
    // The player's "Me" matches none of them, so the player's own place comes from `myRank` alone,
    // even when that lies within the first twenty.
    std::vector<MineRankingInfo> rows;
    for (int32_t r = 1; r <= 20; ++r) rows.push_back(Row(r, "P" + std::to_string(r), 10000 - r));
    // The argument order turns round here: `Init_Ranking` takes the number ranked before the
    // player's rank, while this helper takes the rank first.
    Mine().Init_Ranking(std::move(rows), last, myRank);
}

// --- the rules on their own

class MineWindowRules : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        // The tables have to be in before `Game().Init`, since the levels, hit points and tier
        // values these tests compare come from them. A failed load ends the set-up here instead of
        // showing up later as wrong numbers.
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        Game().Init(true);
        Game().SetPlayerName("Me");
    }
    // Dereferences the table row directly, so `level` must exist in the level table. The tests
    // here ask for levels 5, 6, 7 and 200, and check the rows around the last level before relying
    // on it.
    static int64_t Full(int32_t level) { return MineData::LevelHpMax(*_124_mine_level::GetItem(level)); }
};

// The life total is split into as many bars as the level's number. With 2500 of 3000 at level 3 a
// bar is 1000, so two whole bars and a half remain: the front bar takes colour 2 at 0.5, colour 1
// lies full behind it, and the count reads X3. A back colour of -1 means that no bar lies behind
// the front one, and the count is then empty.
TEST_F(MineWindowRules, TheGaugeDrawsOneBarPerLevelInSevenRepeatingColours) {
    struct Case {
        const char* what;
        int32_t level;
        int64_t hp, hpMax;
        int32_t front, back;
        double frontValue, backValue;
        const char* count;
    };
    for (const Case& c : {
             // The rows sit on the edges of the rule. 2000 of 3000 leaves no remainder, so the
             // front bar is drawn full, still in colour 2, and the count drops to X2. At level 8,
             // 7000 of 8000 is seven whole bars, and 7 wraps round to colour 0 with colour 6
             // behind it. One point of 1000000 is raised to 0.002 so that a living enemy still
             // shows, while 0 stays at 0. With 2 points at level 3 the share would be under one
             // point, yet two full bars are expected.
             Case{"three bars, half of one", 3, 2500, 3000, 2, 1, 0.5, 1, "X3"},
             Case{"a whole bar left on top", 3, 2000, 3000, 2, 1, 1, 1, "X2"},
             Case{"the last bar", 3, 700, 3000, 0, -1, 0.7, 0, ""},
             Case{"a sliver shows", 1, 1, 1000000, 0, -1, 0.002, 0, ""},
             Case{"nothing left", 1, 0, 1000000, 0, -1, 0, 0, ""},
             Case{"level 8 starts the colours again", 8, 7000, 8000, 0, 6, 1, 1, "X7"},
             Case{"a level below its own number still draws", 3, 2, 2, 2, 1, 1, 1, "X2"},
             Case{"the window's level 3", 3, 1000000, 1200000, 2, 1, 0.5, 1, "X3"},
         }) {
        SCOPED_TRACE(c.what);
        // `GaugeOf` is a static function of three numbers, so the rule is checked here without a
        // window; the world map test checks that the window's sliders and sprites follow the same
        // result.
        const UIPanel_Mine::HpGauge g = UIPanel_Mine::GaugeOf(c.level, c.hp, c.hpMax);
        EXPECT_EQ(g.front, c.front);
        EXPECT_EQ(g.back, c.back);
        EXPECT_DOUBLE_EQ(g.frontValue, c.frontValue);
        EXPECT_DOUBLE_EQ(g.backValue, c.backValue);
        EXPECT_EQ(g.count, c.count);
    }
}

// The record is spent as damage from the level and hit points the player has reached. From level 5
// with 300 left, a record of 1500310 takes the 300, then the 1500000 of level 6, and the last 10
// come off level 7, leaving 1599987.
TEST_F(MineWindowRules, TheReplayOfTheRecordEndsWhereThatDamageReaches) {
    // The table's numbers are pinned first because the cases below spell them out; if the balance
    // changes, the test stops here rather than failing in every row.
    ASSERT_EQ(Full(6), 1500000);
    ASSERT_EQ(Full(7), 1599997);
    const auto* last = _124_mine_level::GetItem(200);
    ASSERT_NE(last, nullptr);
    // Level 200 has to be the last one for the two refill cases. This holds until the end of the
    // test, where a level 201 is added on purpose.
    ASSERT_EQ(_124_mine_level::GetItem(201), nullptr);
    struct Case {
        const char* what;
        int32_t level;
        int64_t hp, record;
        int32_t endLevel;
        int64_t endHp;
    };
    for (const Case& c : {
             // Three outcomes around one boundary: 200 of 300 leaves 100 on the same level,
             // exactly 300 moves on to a full level 6 rather than stopping at 0, and no record at
             // all leaves everything as it was. With no level after 200, that level is refilled:
             // the record there pays the 10 left, three whole refills and 5 more, ending 5 below
             // full. The largest 64-bit value checks that the sum neither overflows nor walks
             // through the refills one at a time for an impractical while.
             Case{"below what is left", 5, 300, 200, 5, 100},
             Case{"exactly what is left", 5, 300, 300, 6, 1500000},
             Case{"through two levels", 5, 300, 1500300, 7, 1599997},
             Case{"a little into the third", 5, 300, 1500310, 7, 1599987},
             Case{"none", 5, 300, 0, 5, 300},
             Case{"the last level comes back", 200, 10, 10 + Full(200) * 3 + 5, 200, Full(200) - 5},
             Case{"as often as the whole range allows", 200, 10, std::numeric_limits<int64_t>::max(), 200,
                  Full(200) - (std::numeric_limits<int64_t>::max() - 10) % Full(200)},
         }) {
        SCOPED_TRACE(c.what);
        MineData::Record r;
        // Hit points and record are set by hand on a fresh record in each round, so no round
        // starts from where the one before it ended.
        r.ticket = r.ticket_max = 5;
        r.mine_data_key = c.level;
        r.mine_hp = c.hp;
        r.damage_best = c.record;
        ASSERT_TRUE(Mine().Init(r, 0));
        Mine().OnStartStage();
        // Puts 77 on slot 0 before the replay, so the check below can tell the run's total, which
        // must equal the record, from the damage noted for the slots, which must survive.
        Mine().AddPlayDamage(0, 77);
        UIPanel_Mine_Immediate::ReplayRecord(Mine());
        ASSERT_NE(Mine().pPlayLevel(), nullptr);
        EXPECT_EQ(Mine().pPlayLevel()->_key, c.endLevel);
        EXPECT_EQ(Mine().pPlayHp(), c.endHp);
        // The maximum has to move together with the level reached: ending on level 7 it is
        // 1599997, while ending on level 5 it stays that of level 5. The gauge divides by it, so a
        // maximum left over from the starting level would draw the wrong bars.
        EXPECT_EQ(Mine().pPlayHpMax(),
                  c.endLevel == c.level && c.record < c.hp ? Full(c.level) : Full(c.endLevel));
        EXPECT_EQ(Mine().pPlayDamage(), c.record);
        EXPECT_EQ(Mine().GetWeaponDamage(0), 77) << "the slots' damage stays";
        // The replay moves the run's own level and hit points and leaves the stored level alone.
        // The window tests see the stored level change once the clear has been answered.
        EXPECT_EQ(Mine().pLevel()->_key, c.level) << "the reached level waits for the server";
    }

    // A level that gives no hit points ends the replay where it stands.
    _104_enemy::Values empty{};
    // An enemy row with nothing but a key has no hit points, and neither has the level that points
    // at it. The enemy goes in first, so that the level's reference can be found.
    empty._key = 990010;
    ASSERT_TRUE(_104_enemy::Add(empty));
    _124_mine_level::Values zero{};
    zero._key = 201;
    zero._enemy = empty._key;
    ASSERT_TRUE(_124_mine_level::Add(zero));
    MineData::Record r;
    // The 10 left on level 200 are spent, and the remaining 990 meet a level with 0 hit points.
    // Taking 0 away again and again would never use them up, so the replay has to stop on level
    // 201 with 0 left.
    r.mine_data_key = 200;
    r.mine_hp = 10;
    r.damage_best = 1000;
    ASSERT_TRUE(Mine().Init(r, 0));
    UIPanel_Mine_Immediate::ReplayRecord(Mine());
    EXPECT_EQ(Mine().pPlayLevel()->_key, 201);
    EXPECT_EQ(Mine().pPlayHp(), 0);
}

// The first places are judged by rank: 1 gives tier 0, 5 gives tier 1 and 20 gives tier 2. From
// rank 21 on the share of the field decides: 21 of 1000 is 2.1 per cent and tier 3, 100 of 1000 is
// 10 per cent and tier 4, 950 of 1000 ends in tier 10. Rank 30 with a count of 0 must also give
// the last tier instead of dividing by zero.
TEST_F(MineWindowRules, TheTierFollowsTheRankThenThePercentileInSinglePrecision) {
    struct Case {
        int32_t rank, last;
        int32_t tier;
    };
    for (const Case& c :
         {Case{1, 1000, 0}, Case{5, 1000, 1}, Case{20, 1000, 2}, Case{21, 1000, 3}, Case{50, 1000, 3},
          Case{100, 1000, 4}, Case{300, 1000, 6}, Case{500, 1000, 6}, Case{950, 1000, 10}, Case{30, 0, 10}}) {
        SCOPED_TRACE(std::to_string(c.rank) + " of " + std::to_string(c.last));
        TwentyRows(c.rank, c.last);
        EXPECT_EQ(UICom_MineRanking::MyTier(Mine()), c.tier);
    }
    TwentyRows(300, 1000);
    // The exact float matters, because the percentage is also shown as text. 300 / 1000 in single
    // precision is slightly above 0.3, and times 100 it becomes 30.000002; worked out in double
    // precision it would print as 30.
    EXPECT_EQ(UICom_MineRanking::MyPercent(Mine()), 30.000002f);
    // Nobody counted and the last row at rank 0: the whole field.
    Mine().Init_Ranking({Row(0, "A", 5)}, 0, 30);
    EXPECT_EQ(UICom_MineRanking::MyPercent(Mine()), 100.0f);
    // Rank 0 stands for a player with no place, and tier -1 keeps that apart from tier 0, which is
    // the best one.
    Mine().Init_Ranking({Row(1, "A", 5)}, 10, 0);
    EXPECT_EQ(UICom_MineRanking::MyTier(Mine()), -1) << "unranked";
    // The gem and honor values lie in two runs of consecutive global-value keys, so the tier is
    // simply added to the first key: 101465 + 6 for the gems and 101476 + 6 for the honor. With
    // eleven tiers the gem keys end at 101475, directly before the honor keys begin.
    EXPECT_EQ(UICom_MineRanking::TierGem(6), _101_global_value::Value1(101471));
    EXPECT_EQ(UICom_MineRanking::TierHonor(6), _101_global_value::Value1(101482));

    // A row's level: its stage over the stages of a level, never a division by nothing.
    ASSERT_EQ(_101_global_value::Value1(101076), 10);
    // With ten stages to a level, stage 25 gives 25 / 10 + 1 = 3 and stage 9 still gives 1. Zero
    // and negative stages are held at level 1.
    for (auto [stage, level] : {std::pair{0, 1}, std::pair{-5, 1}, std::pair{9, 1}, std::pair{25, 3}})
        EXPECT_EQ(UICom_MineRanking_Item::LevelOf(stage), level) << stage;
}

// --- against the devserver

// The run announced by the enter button.
class EnterEar : public ObserverSystem::Listener {
public:
    // Registers for the two events it counts, so it must be created before the button is pressed;
    // an event sent earlier would be missed.
    EnterEar() {
        ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::DoEnterMine);
        ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnTakeMineRankingReward);
    }
    // One call takes the listener off again. Without it the handler would keep a pointer to an
    // object that lived on the test's stack.
    ~EnterEar() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        // Counts instead of setting a flag, so a test can let the requests settle and then check
        // that the run was announced exactly once.
        if (msg._type == ObserverSystem::EType::DoEnterMine) ++entered;
        if (msg._type == ObserverSystem::EType::OnTakeMineRankingReward) ++taken;
    }
    int entered = 0, taken = 0;
};

// Drives the real window, client and devserver together. The usual path of a test is to set the
// server's state, fetch it with `GetMine` or a download, open the window, press a button, wait
// with `RunUntil` and then compare the client's numbers with the server's. Setting the server
// alone changes nothing on screen until the client has fetched it.
class MineWindow : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        // The screens read the tables again: the mine's rows are taken from that reading,
        // as the game builds them once its tables are in.
        GameData::Instance().pMineData().Init();
        ASSERT_NO_FATAL_FAILURE(LogIn());
        // With 60000 s left, the day is far from both its end and its start, where the ranking
        // reward is closed. The day is set before the download, so the client starts from the same
        // clock; tests that need other times set them again.
        ASSERT_TRUE(Control({{"action", "server_day"}, {"remain", "60000"}}));
        ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
        GlobalData::Instance()._push_user_id = "push-user-1";
        // The two reward videos need the ad manager, and it has to exist before its channels are
        // set. The frame run at the end of the set-up lets the new component start.
        engine::SceneObject::Create("Application")->AddComponent<ADManagerWrapper>();
        ADManagerWrapper::SetUpChannelConfig({{"aos_ad_1", "admob"}});
        driver.RunFrame();
    }

    // A fresh account starts with a weapon in its first slot.
    void Equip() {
        // Grants a weapon only when the slots are empty, so calling it after `Unequip` or on a
        // fresh account ends in the same state. The download is needed because the grant happens
        // on the server alone.
        if (WeaponManager::GetEquipCount() == 0) {
            ASSERT_TRUE(Seed({{"action", "grant_normal_weapon"}, {"index", "0"}, {"slot", "0"}}));
            ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
        }
        ASSERT_GT(WeaponManager::GetEquipCount(), 0);
    }
    // Nothing in the slots, on both sides.
    void Unequip() {
        // The client's slots are emptied by hand after the server's. The window refuses to enter
        // by looking at the client's slots, so clearing the server alone would not bring up the
        // refusal.
        ASSERT_TRUE(Seed({{"action", "clear_weapons"}}));
        for (EquipInfo& slot : Game().pWeaponData().pEquips()) slot.pWeapon(nullptr);
        ASSERT_EQ(WeaponManager::GetEquipCount(), 0);
    }
    void MineState(engine::net::FormFields fields) {
        // Puts the action in front of the caller's fields, so a test names just the values it
        // sets. The client doesn't learn of the change until it asks, which the stale-info test
        // makes use of.
        fields.insert(fields.begin(), {"action", "mine_state"});
        ASSERT_TRUE(Seed(std::move(fields)));
    }
    // Returns the reply's status, 1 for success in the tests below. If no answer comes in time the
    // expectation fails and 0 is returned, so a caller that asserts 1 stops there.
    int32_t GetMine() {
        std::optional<int32_t> status;
        client->GetMineInfo([&](int32_t s) { status = s; }, false);
        EXPECT_TRUE(RunUntil([&] { return status.has_value(); }));
        return status.value_or(0);
    }
    // A request with exactly these fields; the whole reply.
    Json Raw(const std::string& path, Json fields = Json::object()) {
        std::optional<std::string> body;
        // Goes through the client's own request queue, but hands back the untouched body, so a
        // test can see fields that the client's handlers don't keep.
        client->AddRequest(
            path, std::move(fields), [&](const std::string& b) { body = b; }, false, false);
        EXPECT_TRUE(RunUntil([&] { return body.has_value(); })) << path;
        // Parsing with exceptions off turns a broken body into a discarded value instead of
        // throwing, and a missing reply into a null one.
        return body ? Json::parse(*body, nullptr, false) : Json();
    }
    // The server's mine info, read without changing it.
    Json ServerMine() { return Raw("/get_mine")["mine_info"]; }
    // A missing asset reads as -1, which no balance compared here can equal, so a misspelt name
    // fails the check instead of passing as zero.
    int64_t ServerAsset(const char* name) { return ServerState()["asset"].value(name, int64_t{-1}); }

    UIPanel_Mine* Window() {
        auto* window = dynamic_cast<UIPanel_Mine*>(ui->ShowPanel(EUIPanelType::Mine));
        // Two frames let the window draw its texts and layout before a test reads them. The panel
        // is reused between shows, so pointers to its parts stay usable after it has been hidden
        // and opened again.
        driver.RunFrames(2);
        return window;
    }
    UIPanel_MessageBox* Box() {
        auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox));
        // The panel object stays around after it has been closed, so finding it proves nothing. It
        // counts as a box only while it is shown with a message in it; this lets the tests use a
        // null result for "nothing was asked".
        return box && box->IsShow() && !box->Messages().empty() ? box : nullptr;
    }
    std::string BoxText() { return Box() ? Box()->Messages().front()._msg : std::string(); }
    void Answer(bool confirm) {
        ASSERT_NE(Box(), nullptr);
        // A box with a single button shows OK in place of Confirm, so the one that is active in
        // the scene is pressed. This lets a test answer a question and a plain notice in the same
        // way.
        Press(confirm
                  ? (Box()->_btnConfirm->activeInHierarchy() ? Box()->_btnConfirm.Get() : Box()->_btnOK.Get())
                  : Box()->_btnCancel.Get());
        // Past the box's own hiding.
        driver.RunFor(1.0);
    }
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : std::string(); }
    // Asks for the state in the hierarchy, so an object that is switched on under a hidden parent
    // counts as not visible, and so does a null one.
    static bool Visible(const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }
    static bool Visible(engine::SceneObject* o) { return o && o->activeInHierarchy(); }
    // The panel is looked up first, because one that was never opened doesn't exist yet.
    bool Shown(EUIPanelType type) { return ui->FindPanel(type) && ui->IsShowPanel(type); }
    // The instant clear's window, popped in whole.
    UIPanel_Mine_Immediate* OpenImmediate(UIPanel_Mine* window) {
        // The wait of 0.6 s lets the opening animation finish, so that the confirm button is at
        // its full size and place when it is pressed. Null comes back if the press didn't open the
        // window.
        Press(window->_gbjBtnImmediate.Get());
        auto* panel = dynamic_cast<UIPanel_Mine_Immediate*>(ui->FindPanel(EUIPanelType::Mine_Immediate));
        driver.RunFor(0.6);
        return panel && panel->IsShow() ? panel : nullptr;
    }
    void ConfirmImmediate(UIPanel_Mine_Immediate* panel) {
        Press(panel->gameObject()->Find("Container/BtnConfirm"));
    }
};

TEST_F(MineWindow, TheWorldMapOpensItOnceTheRankingIsFreshWithTheTicketsAndTheLivesGauge) {
    // Two locks stand in the way, the world map's menu entry and the mine inside it. Both are
    // opened on the server and marked as taken before the player is downloaded.
    for (ELockType key : {ELockType::_menu_worldMap, ELockType::_world_mine})
        ASSERT_TRUE(Seed({{"action", "contents_lock"},
                          {"content_id", std::to_string(static_cast<int32_t>(key))},
                          {"lock", "0"},
                          {"taken", "1"}}));
    ASSERT_TRUE(Control({{"action", "server_day"}, {"remain", "50000"}}));
    ASSERT_NO_FATAL_FAILURE(MineState({{"level", "3"}, {"hp", "1000000"}, {"ticket", "5"}}));
    ASSERT_NO_FATAL_FAILURE(DownloadPlayer());
    // The download must not have fetched the mine info already; otherwise the check below that
    // opening the window asks for it would prove nothing.
    ASSERT_FALSE(Mine().pIsAskMineInfo());
    UIPanel_WorldMap* map = OpenMap();
    ASSERT_NE(map, nullptr);
    Press(map->_gbjBtns[1].Get());
    ASSERT_TRUE(RunUntil([&] { return Shown(EUIPanelType::Mine); }));
    EXPECT_TRUE(Mine().pIsAskMineInfo()) << "asked on the way";
    EXPECT_FALSE(Mine().pRankingInfos().empty());
    auto* window = dynamic_cast<UIPanel_Mine*>(ui->FindPanel(EUIPanelType::Mine));
    ASSERT_NE(window, nullptr);
    driver.RunFrames(2);
    EXPECT_EQ(TextOf(window->_textTicketRemainCount), "5/5");
    EXPECT_FALSE(Visible(window->_gbjTicketRefreshTime));
    EXPECT_FALSE(Visible(window->_gbjADReward_MineKey));
    EXPECT_EQ(TextOf(window->_textStageName), TableManager::GetString(UIPanel_Mine::kTextLevelName, 3));
    EXPECT_EQ(TextOf(window->_textHpGaugeCount), "X3");
    // Level 3 holds 1200000 points, so a bar is 400000 and 1000000 is two and a half of them. The
    // front slider is therefore half full over a whole one, the same case as in the rule test
    // above.
    EXPECT_FLOAT_EQ(window->_sliderRemainHp_2->value(), 0.5f);
    EXPECT_FLOAT_EQ(window->_sliderRemainHp_1->value(), 1.0f);
    EXPECT_EQ(window->_imgRemainHp_2->sprite(), window->_hpSprites[2]);
    EXPECT_EQ(window->_imgRemainHp_1->sprite(), window->_hpSprites[1]);
    ASSERT_NE(window->_hpSprites[2], nullptr);
    EXPECT_FALSE(Visible(window->_gbjBtnImmediate)) << "no record yet";
    EXPECT_TRUE(Visible(window->_gbjBtnImmediate_Disabled));
    // The reward-description button sits right of its title.
    const float right = window->_textClearRewardTitle->rectTransform()->anchoredPosition().x +
                        window->_textClearRewardTitle->preferredWidth() + 50;
    EXPECT_FLOAT_EQ(window->_rtBtnRewardDesc->anchoredPosition().x, right);

    // The ranking came at 50000 s: held at 46300, asked for again at 46200.
    Press(window->gameObject()->Find("BtnClose"));
    ASSERT_FALSE(Shown(EUIPanelType::Mine));
    // The time left in the day runs down, so the ranking's age is the stored time less the present
    // one: 50000 - 46300 = 3700 s is still fresh, while 50000 - 46200 = 3800 s is too old. Moving
    // the clock by hand tests both sides of the limit without waiting an hour.
    Game().pRemainTimeOfToday(46300);
    engine::ui::test::Tap(map->_gbjBtns[1].Get());
    driver.RunFrames(3);
    EXPECT_TRUE(Shown(EUIPanelType::Mine)) << "at once, from what is held";
    EXPECT_TRUE(client->IsAllTaskDone());
    ui->HidePanel(EUIPanelType::Mine, true);
    // The stored time hasn't moved, which shows that the second opening used the rows it already
    // had.
    EXPECT_EQ(Mine().pRecvedRankingTime(), 50000);
    Game().pRemainTimeOfToday(46200);
    engine::ui::test::Tap(map->_gbjBtns[1].Get());
    ASSERT_TRUE(RunUntil([&] { return Shown(EUIPanelType::Mine); }));
    EXPECT_EQ(Mine().pRecvedRankingTime(), 46200) << "asked for again";
}

TEST_F(MineWindow, EnteringNeedsAWeaponAndATicketAndStartsTheRunWithOneTicketSpent) {
    ASSERT_NO_FATAL_FAILURE(MineState({{"ticket", "5"}}));
    ASSERT_EQ(GetMine(), 1);
    // The tickets are full here, so the missing weapon is the one reason left for the refusal. The
    // next part turns this round, with a weapon and no ticket.
    ASSERT_NO_FATAL_FAILURE(Unequip());
    EnterEar ear;
    UIPanel_Mine* window = Window();
    ASSERT_NE(window, nullptr);
    engine::SceneObject* enter = window->gameObject()->Find("BtnEnter");
    Press(enter);
    EXPECT_EQ(testing_support::MiddleToast(), TableManager::GetString(UIPanel_Mine::kTextNoWeapon));
    EXPECT_TRUE(client->IsAllTaskDone()) << "nothing sent";
    EXPECT_FALSE(Visible(window->_gbjControlLock));

    ASSERT_NO_FATAL_FAILURE(Equip());
    ASSERT_NO_FATAL_FAILURE(MineState({{"ticket", "0"}}));
    ASSERT_EQ(GetMine(), 1);
    // The window is open all along and isn't shown again; it has to redraw from the new info by
    // itself.
    driver.RunFrames(2);
    EXPECT_EQ(TextOf(window->_textTicketRemainCount), "0/5");
    EXPECT_TRUE(Visible(window->_gbjADReward_MineKey));
    EXPECT_TRUE(Visible(window->_gbjTicketRefreshTime));
    Press(enter);
    EXPECT_EQ(testing_support::MiddleToast(), TableManager::GetString(UIPanel_Mine::kTextNoTicket));
    EXPECT_TRUE(client->IsAllTaskDone());

    ASSERT_NO_FATAL_FAILURE(MineState({{"ticket", "5"}}));
    ASSERT_EQ(GetMine(), 1);
    Press(enter);
    // The lock covers the window from the press on, so a second press can't spend another ticket
    // while the first request is under way.
    EXPECT_TRUE(Visible(window->_gbjControlLock)) << "while the request runs";
    ASSERT_TRUE(RunUntil([&] { return ear.entered == 1; }));
    EXPECT_EQ(Mine().pTicket(), 4);
    EXPECT_EQ(ServerMine()["ticket"], 4);
    EXPECT_FALSE(window->pIsUpdate()) << "left to the run";
    // After success the lock stays, since the run takes over from here. It is lifted by the next
    // show, which is checked further down.
    EXPECT_TRUE(Visible(window->_gbjControlLock));
    // Once all requests have settled the count must still be 1; a run announced twice would be
    // missed by the wait above.
    Settle();
    EXPECT_EQ(ear.entered, 1);

    // A day change since the info came: the info is fetched anew, and nothing is entered.
    ui->HidePanel(EUIPanelType::Mine, true);
    window = Window();
    EXPECT_FALSE(Visible(window->_gbjControlLock)) << "the next show lifts the lock";
    // Clearing this flag is what a change of day leaves behind. Pressing enter then fetches the
    // info and tells the player, and the ticket count of 4 on the server shows that no run was
    // paid for.
    Mine().pIsAskMineInfo(false);
    Press(enter);
    ASSERT_TRUE(RunUntil([&] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), TableManager::GetString(UIPanel_Mine::kTextInfoRenewed));
    EXPECT_TRUE(Mine().pIsAskMineInfo());
    EXPECT_EQ(ear.entered, 1);
    EXPECT_EQ(ServerMine()["ticket"], 4);
}

TEST_F(MineWindow, TicketSlotsCostMoreForEachOneBoughtUntilTheTop) {
    // The five slots cost 100, 150, 200, 250 and 300 gems, together exactly 1000. The purse
    // therefore ends at 0, and a wrong price at any step would show up on both sides.
    ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "gem"}, {"value", "1000"}}));
    ASSERT_NO_FATAL_FAILURE(DownloadPlayer());
    ASSERT_EQ(GetMine(), 1);
    ASSERT_EQ(Mine().pTicketMin(), 5);
    ASSERT_EQ(Mine().pTicketMax(), 5);
    UIPanel_Mine* window = Window();
    ASSERT_NE(window, nullptr);
    int64_t gems = 1000;
    for (int32_t max = 5; max < 10; ++max) {
        SCOPED_TRACE(max);
        const int32_t price = 100 + 50 * (max - 5);
        EXPECT_EQ(UIPanel_Mine::SlotPrice(max, 5), price);
        Press(window->_gbjBtnAddTicket.Get());
        ASSERT_NE(Box(), nullptr);
        EXPECT_EQ(BoxText(), TableManager::GetString(UIPanel_Mine::kTextBuySlot, price));
        ASSERT_NO_FATAL_FAILURE(Answer(true));
        // The new limit arrives with the server's reply. The remaining requests are settled before
        // the gems are compared, so the client's purse and the server's are both final.
        ASSERT_TRUE(RunUntil([&] { return Mine().pTicketMax() == max + 1; }));
        Settle();
        gems -= price;
        EXPECT_EQ(Game().GetGem(), gems);
        EXPECT_EQ(ServerAsset("gem"), gems);
        // A bought slot comes filled: the ticket count rises along with the limit, from 5/5 to 6/6
        // and finally to 10/10.
        EXPECT_EQ(Mine().pTicket(), max + 1);
        const Json server = ServerMine();
        EXPECT_EQ(server["ticket_max"], max + 1);
        EXPECT_EQ(server["ticket"], max + 1);
        EXPECT_EQ(TextOf(window->_textTicketRemainCount),
                  std::to_string(max + 1) + "/" + std::to_string(max + 1));
    }
    EXPECT_EQ(gems, 0);
    EXPECT_FALSE(Visible(window->_gbjBtnAddTicket)) << "at the top";
    // Called directly because the button is hidden now and can't be pressed. The handler has to
    // hold the limit by itself, with no box and no request.
    window->OnBtnAddTicket();
    driver.RunFrames(2);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_TRUE(client->IsAllTaskDone());

    // Too few gems: told, nothing asked.
    ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "gem"}, {"value", "10"}}));
    ASSERT_NO_FATAL_FAILURE(DownloadPlayer());
    // Brings the client's limit back under the top, otherwise the handler would stop there and
    // never reach the check of the price. At 7 the slot costs 200, against 10 gems in the purse.
    Mine().pTicketMax(7);
    window->OnBtnAddTicket();
    driver.RunFrames(2);
    EXPECT_EQ(testing_support::MiddleToast(), TableManager::GetString(UIPanel_Mine::kTextTooFewGems));
    EXPECT_EQ(Box(), nullptr);
}

TEST_F(MineWindow, TheObsidianVideoPaysTheServersAmountAndThenCoolsDown) {
    // The amount depends on the account level, and a best stage of 90 gives level 10. The uncapped
    // amount at that level is 2000, so the box must name the cap of 1500.
    ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "90"}, {"best", "90"}}));
    ASSERT_NO_FATAL_FAILURE(DownloadPlayer());
    ASSERT_EQ(Game().GetAccountLevel(), 10);
    UIPanel_Mine* window = Window();
    ASSERT_NE(window, nullptr);
    engine::SceneObject* button = window->gameObject()->Find("BtnADReward_Obsidian");
    EXPECT_EQ(TextOf(window->_textADReward_Obsidian),
              TableManager::GetString(UIPanel_Mine::kTextObsidianReady));
    const int64_t obsidian = Game().GetObsidian();
    // The server's balance is noted apart from the client's. Each is later compared with its own
    // starting value, so the check covers the payment on both sides and not just that they agree.
    const int64_t server = ServerAsset("obsidian");
    Press(button);
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(BoxText(), TableManager::GetString(99102447, int64_t{1500})) << "2000 capped";
    ASSERT_NO_FATAL_FAILURE(Answer(true));
    ASSERT_TRUE(RunUntil([&] { return Game().GetObsidian() == obsidian + 1500; }));
    Settle();
    EXPECT_EQ(ServerAsset("obsidian"), server + 1500);
    EXPECT_GT(Game().GetADRewardRemainTime_Obsidian(), 0);
    EXPECT_NE(TextOf(window->_textADReward_Obsidian),
              TableManager::GetString(UIPanel_Mine::kTextObsidianReady))
        << "the cool-down shows";
    // What came in is shown over the window; closed, the window is reached again.
    ASSERT_TRUE(Shown(EUIPanelType::ItemTaken));
    driver.RunFor(1.0);
    Press(ui->FindPanel(EUIPanelType::ItemTaken)->gameObject()->Find("Container/BtnCancel"));
    driver.RunFor(1.0);
    // Makes sure that nothing lies over the button any more. Without this, a press caught by a
    // closing panel would look the same as a refused video.
    ASSERT_TRUE(testing_support::TapReaches(button));
    Press(button);
    EXPECT_EQ(testing_support::MiddleToast(), TableManager::GetString(99102449));
    EXPECT_EQ(Box(), nullptr);
    EXPECT_TRUE(client->IsAllTaskDone());
    EXPECT_EQ(ServerAsset("obsidian"), server + 1500);
}

TEST_F(MineWindow, TheInstantClearReplaysTheRecordFromTheReachedLevelAndPaysAsARun) {
    ASSERT_NO_FATAL_FAILURE(Equip());
    // From level 5 with 300 left, the record of 1500300 clears that level and the 1500000 of level
    // 6 exactly, so the replay ends on an untouched level 7. Two levels are finished, which makes
    // the obsidian to be paid easy to add up.
    ASSERT_NO_FATAL_FAILURE(
        MineState({{"level", "5"}, {"hp", "300"}, {"record", "1500300"}, {"ticket", "5"}}));
    ASSERT_EQ(GetMine(), 1);
    UIPanel_Mine* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Visible(window->_gbjBtnImmediate));
    EXPECT_FALSE(Visible(window->_gbjBtnImmediate_Disabled));
    UIPanel_Mine_Immediate* panel = OpenImmediate(window);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TextOf(panel->_textBestDamage),
              TableManager::GetString(UIPanel_Mine_Immediate::kTextBestDamage,
                                      BigIntegerUtils::ConvertToUserAssetString(1500300)));
    // Taken before the confirm, since the payment comes with the clear's reply.
    const int64_t obsidian = Game().GetObsidian();
    ConfirmImmediate(panel);
    // One confirm enters the mine, replays the record and reports the clear, and the result window
    // appears at the end of that chain. On a timeout the texts of the boxes are printed, as they
    // tell which step was refused.
    ASSERT_TRUE(RunUntil([&] { return Shown(EUIPanelType::Mine_Result); }))
        << testing::PrintToString(roadUI.BoxTexts());
    EXPECT_FALSE(panel->IsShow());
    // What "/clear_mine" reported, and what the server made of it.
    EXPECT_EQ(Mine().pPlayLevel()->_key, 7);
    EXPECT_EQ(Mine().pPlayHp(), 1599997);
    EXPECT_EQ(Mine().pPlayDamage(), 1500300);
    const Json server = ServerMine();
    EXPECT_EQ(server["mine_data_key"], 7);
    EXPECT_EQ(server["damage_day"], 1500300);
    EXPECT_EQ(server["ticket"], 4);
    EXPECT_EQ(Mine().pTicket(), 4);
    // Now that the server has accepted the clear, the stored level has followed the run's level.
    EXPECT_EQ(Mine().pLevel()->_key, 7);
    EXPECT_EQ(TextOf(window->_textStageName), TableManager::GetString(UIPanel_Mine::kTextLevelName, 7))
        << "the window redrew";
    // Levels 5 and 6 paid their obsidian, the damage its step.
    const int64_t paid = _124_mine_level::GetItem(5)->_obsidian + _124_mine_level::GetItem(6)->_obsidian;
    // The damage of 1500300 reaches the last step of the reward table, so that row's reward is the
    // one expected, once and on top of the obsidian of the two levels.
    const int64_t bonus = _125_mine_reward::_list().back()->_reward;
    EXPECT_EQ(Game().GetObsidian(), obsidian + paid + bonus);
    EXPECT_EQ(ServerAsset("obsidian"), Game().GetObsidian());

    auto* result = dynamic_cast<UIPanel_Mine_Result*>(ui->FindPanel(EUIPanelType::Mine_Result));
    ASSERT_NE(result, nullptr);
    // The result window grows while it opens. Its buttons are pressed once the scale has reached
    // 1, when they are where the player would find them.
    ASSERT_TRUE(RunUntil([&] { return result->_rtContainer->gameObject()->localScale().x >= 1; }));
    // The help button opens what the mine pays.
    Press(result->gameObject()->Find("Container/BtnHelp"));
    ASSERT_TRUE(result->_popupRewardDesc);
    EXPECT_TRUE(result->_popupRewardDesc->gameObject()->activeSelf());
    Press(result->_popupRewardDesc->gameObject()->Find("Box/BtnClose"));
    Press(result->gameObject()->Find("Container/BtnClose"));
    driver.RunFor(0.5);
    EXPECT_FALSE(Shown(EUIPanelType::Mine_Result)) << "it hides itself";
    EXPECT_TRUE(Shown(EUIPanelType::Mine));
}

TEST_F(MineWindow, ARefusedEnterOfTheInstantClearWaitsForThePlayerToConfirmAgain) {
    ASSERT_NO_FATAL_FAILURE(Equip());
    ASSERT_NO_FATAL_FAILURE(MineState({{"level", "5"}, {"hp", "300"}, {"record", "200"}, {"ticket", "5"}}));
    ASSERT_EQ(GetMine(), 1);
    // The next two enter requests are refused and the third is served. Any request sent without
    // the player's confirm would use up one of the refusals and upset the count of boxes.
    ASSERT_TRUE(Control({{"action", "fail"},
                         {"key", "/enter_mine"},
                         {"mode", "game_status"},
                         {"status", "-7"},
                         {"count", "2"}}));
    UIPanel_Mine_Immediate* panel = OpenImmediate(Window());
    ASSERT_NE(panel, nullptr);
    for (size_t refusal = 1; refusal <= 2; ++refusal) {
        SCOPED_TRACE(refusal);
        ConfirmImmediate(panel);
        // The wait is for an exact number of boxes, and a further second is run afterwards, so a
        // late retry or a doubled message would still be caught.
        ASSERT_TRUE(RunUntil([&] { return roadUI.boxes.size() == refusal; }));
        Settle();
        driver.RunFor(1.0);
        EXPECT_EQ(roadUI.boxes.size(), refusal) << "one box for each refusal";
        EXPECT_EQ(roadUI.boxes.back().text, "ERROR CODE : -7");
        EXPECT_TRUE(client->IsAllTaskDone()) << "nothing asked again by itself";
        EXPECT_FALSE(Visible(panel->_gbjControlLock));
        EXPECT_TRUE(panel->IsShow()) << "open for another try";
        // A third request would have been served: the ticket shows it was not sent.
        EXPECT_EQ(ServerMine()["ticket"], 5);
    }
    ConfirmImmediate(panel);
    ASSERT_TRUE(RunUntil([&] { return Shown(EUIPanelType::Mine_Result); }));
    EXPECT_EQ(ServerMine()["ticket"], 4);
    EXPECT_EQ(Mine().pPlayLevel()->_key, 5);
    // The record of 200 against 300 leaves 100 on level 5. The replay started from the stored
    // level, so the two refused attempts have taken nothing away.
    EXPECT_EQ(Mine().pPlayHp(), 100);
    EXPECT_EQ(ServerMine()["mine_hp"], 100);
    EXPECT_EQ(roadUI.boxes.size(), 2u);
}

TEST_F(MineWindow, StaleMineInfoIsFetchedAnewAndTheInstantClearWaitsForAnotherConfirm) {
    ASSERT_NO_FATAL_FAILURE(Equip());
    ASSERT_NO_FATAL_FAILURE(MineState({{"level", "5"}, {"hp", "300"}, {"record", "200"}, {"ticket", "5"}}));
    ASSERT_EQ(GetMine(), 1);
    UIPanel_Mine* window = Window();
    UIPanel_Mine_Immediate* panel = OpenImmediate(window);
    ASSERT_NE(panel, nullptr);
    // Another device played meanwhile: the server's level moved on.
    ASSERT_NO_FATAL_FAILURE(MineState({{"level", "6"}, {"hp", "400"}}));
    // One refusal is enough, as the first case uses it up. In the second case the client doesn't
    // get as far as asking to enter.
    ASSERT_TRUE(Control({{"action", "fail"},
                         {"key", "/enter_mine"},
                         {"mode", "game_status"},
                         {"status", "-110002003"},
                         {"count", "1"}}));
    // And the day changed on this one: nothing is entered, the info comes again.
    struct Case {
        const char* what;
        bool dayChanged;
    };
    for (const Case& c : {Case{"the server's refusal", false}, Case{"a day change here", true}}) {
        SCOPED_TRACE(c.what);
        // With the flag set the enter request goes out and the server refuses it; with the flag
        // cleared the client sees by itself that its info is old. Both ways have to end with fresh
        // info, the same message and an open window.
        Mine().pIsAskMineInfo(!c.dayChanged);
        if (c.dayChanged) {
            ASSERT_NO_FATAL_FAILURE(MineState({{"level", "7"}, {"hp", "500"}}));
        }
        ConfirmImmediate(panel);
        ASSERT_TRUE(RunUntil([&] { return Box() != nullptr; }));
        EXPECT_EQ(BoxText(), TableManager::GetString(UIPanel_Mine::kTextInfoRenewed));
        EXPECT_TRUE(roadUI.boxes.empty()) << "no error code for these";
        EXPECT_EQ(Mine().pLevel()->_key, c.dayChanged ? 7 : 6);
        EXPECT_EQ(TextOf(window->_textStageName),
                  TableManager::GetString(UIPanel_Mine::kTextLevelName, c.dayChanged ? 7 : 6))
            << "the window redrew";
        EXPECT_TRUE(panel->IsShow());
        EXPECT_FALSE(Visible(panel->_gbjControlLock));
        // Neither way may cost a ticket, since no run took place.
        EXPECT_EQ(ServerMine()["ticket"], 5);
        // The box must be gone before the next round, or the wait for a box would end at once on
        // the old one.
        ASSERT_NO_FATAL_FAILURE(Answer(true));
    }
}

TEST_F(MineWindow, TheTicketVideoAtNoTicketsAddsOneOnBothSides) {
    // The button for this video shows only when no ticket is left, so the count is brought to 0
    // first.
    ASSERT_NO_FATAL_FAILURE(MineState({{"ticket", "0"}}));
    ASSERT_EQ(GetMine(), 1);
    UIPanel_Mine* window = Window();
    ASSERT_TRUE(Visible(window->_gbjADReward_MineKey));
    EXPECT_EQ(TextOf(window->_textADReward_MineKey),
              TableManager::GetString(UIPanel_Mine::kTextMineKeyReady));
    Press(window->_gbjADReward_MineKey.Get());
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(BoxText(), TableManager::GetString(99102448));
    ASSERT_NO_FATAL_FAILURE(Answer(true));
    ASSERT_TRUE(RunUntil([&] { return Mine().pTicket() == 1; }));
    Settle();
    // The client's count has already been waited for; this shows that the ticket was really
    // granted by the server and not just added on screen.
    EXPECT_EQ(ServerMine()["ticket"], 1);
    EXPECT_EQ(TextOf(window->_textTicketRemainCount), "1/5");
    EXPECT_FALSE(Visible(window->_gbjADReward_MineKey)) << "redrawn with a ticket";
    EXPECT_GT(Game().GetADRewardRemainTime_MineKey(), 0);
}

TEST_F(MineWindow, AFailedClearIsToldAndSentAgainOnceTheBoxIsClosed) {
    ASSERT_NO_FATAL_FAILURE(Equip());
    ASSERT_NO_FATAL_FAILURE(MineState({{"level", "5"}, {"hp", "300"}, {"record", "200"}, {"ticket", "5"}}));
    ASSERT_EQ(GetMine(), 1);
    // The enter request succeeds here and just the report of the clear fails once. The ticket is
    // thus spent already, and the reward must not be lost with it.
    ASSERT_TRUE(Control({{"action", "fail"},
                         {"key", "/clear_mine"},
                         {"mode", "game_status"},
                         {"status", "-7"},
                         {"count", "1"}}));
    const int64_t obsidian = Game().GetObsidian();
    UIPanel_Mine_Immediate* panel = OpenImmediate(Window());
    ASSERT_NE(panel, nullptr);
    ConfirmImmediate(panel);
    ASSERT_TRUE(RunUntil([&] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), TableManager::GetString(UIPanel_Mine_Immediate::kTextClearFailed, -7));
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{"ERROR CODE : -7"});
    driver.RunFor(1.0);
    // A full second passes without a request, so the second try hangs on the player's answer and
    // not on a timer.
    EXPECT_TRUE(client->IsAllTaskDone()) << "held until the box is closed";
    EXPECT_FALSE(Shown(EUIPanelType::Mine_Result));
    ASSERT_NO_FATAL_FAILURE(Answer(true));
    ASSERT_TRUE(RunUntil([&] { return Shown(EUIPanelType::Mine_Result); }));
    // Just the report is sent again. Entering a second time would have left 3 tickets.
    EXPECT_EQ(ServerMine()["ticket"], 4) << "one ticket for the clear";
    EXPECT_EQ(Game().GetObsidian(), ServerAsset("obsidian"));
    EXPECT_EQ(Game().GetObsidian(), obsidian) << "a level left unfinished and no damage step pays nothing";
}

TEST_F(MineWindow, TheRankingShowsTiersMergesThePlayerAndPaysTheFinishedDayOnce) {
    Game().SetPlayerName("Me");
    UIPanel_Mine* window = Window();
    ASSERT_NE(window, nullptr);
    // The pointer is kept through the whole test, across the hides and shows below, which works
    // because the panel and its ranking part are reused.
    UICom_MineRanking* ranking = window->_ranking.Get();
    ASSERT_NE(ranking, nullptr);
    EXPECT_TRUE(Visible(ranking->_gbjNotice)) << "no ranking yet";
    EXPECT_EQ(TextOf(ranking->_textMyRank), TableManager::GetString(UICom_MineRanking::kTextNoRanking));
    EXPECT_EQ(TextOf(ranking->_textReward_Gem), "0");

    struct Case {
        int32_t rank;
        int32_t tier;
        std::string percent;
    };
    for (const Case& c : {Case{300, 6, "30.000002"}, Case{21, 3, "2.1"}}) {
        SCOPED_TRACE(c.rank);
        TwentyRows(c.rank, 1000);
        // The rows were changed behind the window's back; hiding it and showing it again makes it
        // draw them.
        ui->HidePanel(EUIPanelType::Mine, true);
        window = Window();
        EXPECT_FALSE(Visible(ranking->_gbjNotice));
        EXPECT_EQ(TextOf(ranking->_textMyRank),
                  TableManager::GetString(UICom_MineRanking::kTextMyRank, c.rank, c.percent));
        EXPECT_EQ(TextOf(ranking->_textReward_Gem),
                  std::to_string(_101_global_value::Value1(101465 + c.tier)));
        EXPECT_EQ(TextOf(ranking->_textReward_Honor),
                  std::to_string(_101_global_value::Value1(101476 + c.tier)));
        size_t rows = 0;
        // Counts the active rows and not the list's size, because row objects made earlier are
        // kept and switched off when they aren't needed.
        for (const auto& item : ranking->pItems()) rows += item->gameObject()->activeSelf() ? 1 : 0;
        EXPECT_EQ(rows, 20u);
    }
    // Rank 3 of 7 reads 42.86 per cent.
    Mine().Init_Ranking({Row(1, "A", 500), Row(2, "Me", 300), Row(3, "B", 200)}, 7, 2);
    Mine().pDayDamage(600);
    ui->HidePanel(EUIPanelType::Mine, true);
    window = Window();
    ASSERT_EQ(Mine().pRankingInfos().size(), 3u);
    const auto& items = ranking->pItems();
    EXPECT_EQ(TextOf(items[0]->_textUserName), "Me");
    EXPECT_EQ(TextOf(items[0]->_textRank), TableManager::GetString(UICom_MineRanking_Item::kTextRank, 1));
    EXPECT_EQ(TextOf(items[1]->_textUserName), "A");
    EXPECT_EQ(TextOf(items[1]->_textRank), TableManager::GetString(UICom_MineRanking_Item::kTextRank, 2));
    EXPECT_EQ(TextOf(items[2]->_textRankPercent),
              TableManager::GetString(UICom_MineRanking_Item::kTextPercent, "42.86"));
    // The fourth row object is left over from the list of twenty and has to be switched off.
    EXPECT_FALSE(items[3]->gameObject()->activeSelf());
    EXPECT_EQ(Mine().pMyRanking(), 1);

    // The reward table: eleven rows.
    Press(ranking->gameObject()->Find("BtnRewardInfo"));
    auto* table = dynamic_cast<UIPanel_Mine_RankingReward*>(ui->FindPanel(EUIPanelType::Mine_RankingReward));
    ASSERT_TRUE(table && table->IsShow());
    std::vector<std::string> titles;
    for (const auto& row : table->pItems())
        if (row->gameObject()->activeSelf()) {
            titles.push_back(TextOf(row->_textTitle));
            // The position among the active rows is the tier, from 0 to 10, and picks the gem and
            // honor keys in the same way as in the ranking itself.
            const int32_t d = static_cast<int32_t>(titles.size()) - 1;
            EXPECT_EQ(TextOf(row->_textReward_Gem), std::to_string(_101_global_value::Value1(101465 + d)));
            EXPECT_EQ(TextOf(row->_textReward_Honor), std::to_string(_101_global_value::Value1(101476 + d)));
        }
    ASSERT_EQ(titles.size(), 11u);
    EXPECT_EQ(titles.front(), TableManager::GetString(99101417));
    EXPECT_EQ(titles.back(), TableManager::GetString(99101427));
    Press(table->gameObject()->Find("Container/BtnCancel"));
    EXPECT_FALSE(table->IsShow());
}

TEST_F(MineWindow, TheFinishedDaysRewardIsTakenOnceFromTheButtonBetweenTheClosingTimes) {
    // A day with damage.
    ASSERT_NO_FATAL_FAILURE(Equip());
    // A record of 40 against 50 points gives the account 40 damage for this day without finishing
    // a level. The account needs damage on the day that is about to end, as that day's ranking is
    // what gets paid.
    ASSERT_NO_FATAL_FAILURE(MineState({{"level", "1"}, {"hp", "50"}, {"record", "40"}, {"ticket", "5"}}));
    ASSERT_EQ(GetMine(), 1);
    UIPanel_Mine_Immediate* panel = OpenImmediate(Window());
    ASSERT_NE(panel, nullptr);
    ConfirmImmediate(panel);
    ASSERT_TRUE(RunUntil([&] { return Shown(EUIPanelType::Mine_Result); }));
    ui->HidePanel(EUIPanelType::Mine_Result, true);
    ui->HidePanel(EUIPanelType::Mine, true);

    // The last 300 s of the day: closed, even with the reward not taken.
    EnterEar ear;
    // The clock is set on both sides, because the button follows the client's time while the
    // server decides on the payment.
    ASSERT_TRUE(Control({{"action", "server_day"}, {"remain", "300"}}));
    Game().pRemainTimeOfToday(300);
    // Marked as not taken, so the closing time alone must be what keeps the button shut.
    Mine().pIsTakenRankingReward(false);
    UIPanel_Mine* window = Window();
    UICom_MineRanking* ranking = window->_ranking.Get();
    EXPECT_FALSE(Visible(ranking->_gbjBtnTakeReward));
    EXPECT_TRUE(Visible(ranking->_gbjBtnTakeReward_Disabled));
    EXPECT_EQ(TextOf(ranking->_textRemainTimeOfToday),
              TableManager::GetString(UICom_MineRanking::kTextCounting));

    // The day rolls on both sides; 600 s later the reward's state is asked and the button opens.
    ASSERT_TRUE(Control({{"action", "server_day"}, {"advance", "301"}}));
    Game().Tick_Date(301);
    EXPECT_TRUE(Mine().pIsTakenRankingReward()) << "closed until the server says otherwise";
    driver.RunFrames(2);
    EXPECT_FALSE(Visible(ranking->_gbjBtnTakeReward));
    ASSERT_TRUE(Control({{"action", "server_day"}, {"advance", "600"}}));
    // Now 601 s into the new day, past the 600 s during which the reward stays closed. The client
    // asks the server by itself whether it has been taken, and the button waits for that answer.
    Game().Tick_Date(600);
    ASSERT_TRUE(RunUntil([&] { return Game().pIsRecvTakenRankingReward(); }));
    driver.RunFrames(2);
    ASSERT_TRUE(Visible(ranking->_gbjBtnTakeReward));
    EXPECT_FALSE(Visible(ranking->_gbjBtnTakeReward_Disabled));
    engine::SceneObject* mark = ranking->_rtBtnTakeReward_New->gameObject();
    EXPECT_TRUE(engine::tween::IsTweening(mark)) << "the mark pulses";
    driver.RunFor(2.2);
    EXPECT_FALSE(engine::tween::IsTweening(mark)) << "once";
    EXPECT_FLOAT_EQ(mark->localScale().x, 1.0f);
    // The next second shows the time left, which ends 600 s before the day does.
    Game().Tick_Date(1);
    driver.RunFrames(1);
    // Worked out from the client's own clock and rounded down to whole seconds, so the expected
    // text doesn't depend on how much time the frames before it took.
    const auto left = static_cast<int32_t>(std::floor(Game().pRemainTimeOfToday())) - 600;
    EXPECT_EQ(
        TextOf(ranking->_textRemainTimeOfToday),
        TableManager::GetString(UICom_MineRanking::kTextRemain, TimeUtils::GetRemainTimeString_7(left)));

    // Both balances are noted before the press. The exact amounts depend on the place the server
    // worked out, so the test asks for a rise and for agreement with the server, not for fixed
    // numbers.
    const int64_t gems = Game().GetGem(), honor = Game().GetHonorPoint();
    Press(ranking->_gbjBtnTakeReward.Get());
    ASSERT_TRUE(RunUntil([&] { return ear.taken == 1; }));
    Settle();
    auto* popup = ranking->_rewardResult.Get();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->gameObject()->activeInHierarchy());
    EXPECT_GT(Game().GetHonorPoint(), honor);
    // The popup shows the honor points the player now has, not the amount just gained.
    EXPECT_EQ(TextOf(popup->_textHonorPoint),
              BigIntegerUtils::ConvertToUserAssetString(Game().GetHonorPoint()));
    EXPECT_EQ(Game().GetGem(), ServerAsset("gem"));
    EXPECT_EQ(Game().GetHonorPoint(), ServerAsset("honor_point"));
    EXPECT_GT(Game().GetGem(), gems);
    EXPECT_FALSE(Visible(ranking->_gbjBtnTakeReward));
    EXPECT_TRUE(Visible(ranking->_gbjBtnTakeReward_Disabled));
    Press(popup->gameObject()->Find("Box/BtnClose"));
    EXPECT_FALSE(popup->gameObject()->activeSelf());

    // A second take is refused and pays nothing.
    std::optional<bool> again;
    // Goes straight to the client, since the button is disabled after the first take. This way it
    // is the server's refusal that is tested, and the second event must not come either.
    client->TakeMineRankingReward([&](bool ok, int32_t, int32_t, int64_t, int64_t) { again = ok; });
    ASSERT_TRUE(RunUntil([&] { return again.has_value(); }));
    EXPECT_FALSE(*again);
    ASSERT_FALSE(roadUI.boxes.empty());
    EXPECT_EQ(roadUI.boxes.back().text, TableManager::GetString(99101353));
    EXPECT_EQ(ServerAsset("gem"), Game().GetGem());
    EXPECT_EQ(ear.taken, 1);
}

TEST_F(MineWindow, TheRewardDescriptionListsTheDamageStepsThenEachLevelsObsidian) {
    UIPanel_Mine* window = Window();
    ASSERT_NE(window, nullptr);
    UICom_Mine_RewardDesc* desc = window->_rewardDesc.Get();
    ASSERT_NE(desc, nullptr);
    EXPECT_FALSE(desc->gameObject()->activeSelf());
    Press(window->gameObject()->Find("BtnRewardDesc"));
    EXPECT_TRUE(desc->gameObject()->activeSelf());
    const size_t steps = _125_mine_reward::_list().size(), levels = _124_mine_level::_list().size();
    // One list holds both parts: the damage steps come first and the levels after them, so the
    // first item is a step and the last one is the last level.
    ASSERT_EQ(desc->pItems().size(), steps + levels);
    const auto* step = _125_mine_reward::_list().front();
    EXPECT_EQ(TextOf(desc->pItems()[0]->_textTitle),
              TableManager::GetString(UICom_Mine_RewardDesc::kTextDamageStep,
                                      BigIntegerUtils::ConvertToUserAssetString(step->_damage)));
    EXPECT_EQ(TextOf(desc->pItems()[0]->_textReward), std::to_string(step->_reward));
    const auto* level = _124_mine_level::_list().back();
    EXPECT_EQ(TextOf(desc->pItems().back()->_textTitle),
              TableManager::GetString(UICom_Mine_RewardDesc::kTextLevel, level->_key));
    // The level section's title stands between the two parts.
    const engine::SceneObject* title = desc->_gbjLevelTitle.Get();
    ASSERT_NE(title, nullptr);
    // Positions among siblings start at 0, so with the steps at 0 to `steps` - 1, the title
    // directly after them has the index `steps`.
    EXPECT_EQ(title->GetSiblingIndex(), steps);
    // The back key closes it first, then the window.
    EXPECT_TRUE(window->HideByBackButton());
    EXPECT_FALSE(desc->gameObject()->activeSelf());
    EXPECT_TRUE(window->IsShow());
    EXPECT_TRUE(window->HideByBackButton());
    EXPECT_FALSE(window->IsShow());
}

}  // namespace
