// The account boosts as the stage loop and the screens read them: what Init gives, what
// each functional shop level raises, the slow-tick timers, the auto gold level-up cycle,
// the speed-up's time scale under a pause, and the local save.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/EContentType.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/TimeScaler.h"
#include "engine/data/Bson.h"
#include "engine/frame/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "modes/maze/MazeData.h"
#include "modes/mine/MineData.h"
#include "progression/AbilityData.h"
#include "quests/QuestData.h"
#include "state/SyncData.h"
#include "ui/UIManager.h"
#include "weapons/WeaponFixture.h"
#include "weapons/screens/UIPanel_Weapon_AutoGoldLvUpEachSlot.h"

namespace {

using weapon_test::Game;
using weapon_test::kKnightBlade1;
using weapon_test::kWizardStaff1;
using EShopType = Table_Enums::EShopType;

// A switch set for kKnightBlade1 is expected under this key as well: the save test reads it back
// as off without ever setting it directly.
constexpr int32_t kKnightBlade1Evolved = 103151;

// Collects the weapon of each automatic gold level-up message in the order heard. It listens only
// while it lives, so a test creates it after its setup and before the first cycle it wants to
// count.
class GoldLevelEar : public ObserverSystem::Listener {
public:
    GoldLevelEar() {
        ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnChangedWeaponGoldLevel_Auto);
    }
    // The handler was given a raw pointer to an object on the test's stack, so the registration
    // must end with it; a later message would otherwise reach a destroyed listener.
    ~GoldLevelEar() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        if (const auto* m = msg.As<ObserverSystem::Msg::OnChangedWeaponGoldLevel_Auto>())
            heard.push_back(m->_weapon);
    }
    // One entry per message, so a weapon that rises three times is in here three times.
    std::vector<std::shared_ptr<WeaponInfo>> heard;
};

class AbilityDataWorld : public weapon_test::WeaponWorld {
protected:
    void SetUp() override {
        WeaponWorld::SetUp();
        Game().pSyncData().Init(&Game());
        Ability().Init();
    }
    static AbilityData& Ability() { return Game().pAbilityData(); }
    // Creates the scaler on first need and returns the same instance afterwards. Tests that ignore
    // the result call it only so that a scaler exists before the speed-up changes the time scale.
    static TimeScaler* Scaler() {
        if (!TimeScaler::Instance()) engine::SceneObject::Create("TimeScaler")->AddComponent<TimeScaler>();
        return TimeScaler::Instance();
    }
    // Fills the shop levels alone; the record's other fields keep their defaults.
    static AbilityData::Record Levels(std::vector<AbilityData::Record::Level> shop) {
        AbilityData::Record r;
        r.shopLevels = std::move(shop);
        return r;
    }
};

// The setters run before a second Init so that reset and kept values can be told apart: the rate
// goes from 0.5 back to 0 and auto merge goes off, while the weapon's switch stays false.
TEST_F(AbilityDataWorld, InitTakesTheGlobalValuesAndKeepsTheWeaponSwitches) {
    Ability().SetAutoGoldLvUp_WeaponKey(kKnightBlade1, false);
    Ability().SetGoldGetRate(0.5f);
    Ability().SetIsAutoMerge(true);
    Ability().Init();
    EXPECT_DOUBLE_EQ(Ability().GetAutoMergeRemainTime(), 3600) << "global value 101429";
    EXPECT_FLOAT_EQ(Ability().GetGameSpeedUp(), 2.0f) << "101421's second value";
    EXPECT_FLOAT_EQ(Ability().GetTresureBoxChance(), 0.1f) << "101085's second value";
    EXPECT_FLOAT_EQ(Ability().GetGoldBoxRate(), 2.0f) << "101086";
    EXPECT_EQ(Ability().GetLabShopSlotCount(), 6) << "101041";
    EXPECT_DOUBLE_EQ(Ability().GetRemainTime_AutoMergeAndMake2X(), 60);
    EXPECT_DOUBLE_EQ(Ability().GetAutoGoldLvUpRemainTime_2_Max(), 1);
    EXPECT_EQ(Ability().pShopItemLevels().size(), 18u);
    EXPECT_EQ(Ability().GetShopItemLevel(0), 0);
    // An unknown key reads as level 0, just like a known one without levels, so a 0 here does not
    // show that the key exists.
    EXPECT_EQ(Ability().GetShopItemLevel(99), 0);
    EXPECT_FLOAT_EQ(Ability().GetGoldGetRate(), 0);
    EXPECT_FALSE(Ability().GetIsAutoMerge());
    EXPECT_FALSE(Ability().GetAutoGoldLvUp_WeaponKey(kKnightBlade1)) << "the switches stay";
}

// One level of each kind raises its own field by the row's rise (0.01, or 60 s).
TEST_F(AbilityDataWorld, EachShopKindRaisesItsOwnField) {
    struct Case {
        // A function rather than a stored value, because each field is read several times as the
        // levels rise; double holds the float rates and the seconds alike.
        EShopType type;
        std::function<double()> read;
    };
    AbilityData& a = Ability();
    const Case cases[] = {
        {EShopType::FastRatio, [&] { return a.GetGameSpeedUp(); }},
        {EShopType::StagePassChance_1, [&] { return a.GetStageJumpChance_1(); }},
        {EShopType::StagePassChance_5, [&] { return a.GetStageJumpChance_5(); }},
        {EShopType::StagePassChance_10, [&] { return a.GetStageJumpChance_10(); }},
        {EShopType::GoldDrop, [&] { return a.GetGoldGetRate(); }},
        {EShopType::SoulDrop, [&] { return a.GetSoulGetRate(); }},
        {EShopType::SoulBonus, [&] { return a.GetSoulBonusRate(); }},
        {EShopType::WeaponGetChance, [&] { return a.GetExhibitionGetRate(); }},
        {EShopType::BoxAppearChance, [&] { return a.GetTresureBoxChance(); }},
        {EShopType::BoxGoldAdd, [&] { return a.GetGoldBoxRate(); }},
        {EShopType::BoxGoldHitChance, [&] { return a.GetGoldBoxJackpotChance(); }},
        {EShopType::AutoBoxChance, [&] { return a.GetBoxAutoGetChance(); }},
        {EShopType::MineGetAdd, [&] { return a.GetMineObsidianRate(); }},
        {EShopType::MazeGetAdd, [&] { return a.GetMazePointRate(); }},
        {EShopType::MineTimeMinus, [&] { return a.GetMineTicketReduceRate(); }},
        {EShopType::MazeTimeMinus, [&] { return a.GetMazeTicketReduceRate(); }},
        {EShopType::OffStageSpeed, [&] { return a.GetOfflineStageRate(); }},
    };
    // There is no Init between the rounds, so the levels of earlier kinds stay in force. That is
    // why the checks compare with values read just before the level instead of with fixed numbers.
    for (const Case& c : cases) {
        const int32_t key = static_cast<int32_t>(c.type);  // the bundled rows' keys are their kinds
        SCOPED_TRACE(key);
        const bool seconds = c.type == EShopType::MineTimeMinus || c.type == EShopType::MazeTimeMinus;
        // A snapshot of the other 16 fields, in the order of the table. The loop after the level
        // skips the same entry, so its index i meets the same fields again.
        std::vector<double> others;
        for (const Case& o : cases)
            if (o.type != c.type) others.push_back(o.read());
        const double before = c.read();
        ASSERT_TRUE(a.AddShopItemLevel(key));
        // The rise gets a tolerance because 0.01 has no exact binary form. The other fields are
        // compared for equality, since nothing may have written to them.
        EXPECT_NEAR(c.read() - before, seconds ? 60.0 : 0.01, 1e-6);
        EXPECT_EQ(a.GetShopItemLevel(key), 1);
        size_t i = 0;
        for (const Case& o : cases)
            if (o.type != c.type) {
                EXPECT_DOUBLE_EQ(o.read(), others[i++]) << static_cast<int>(o.type);
            }
    }
}

TEST_F(AbilityDataWorld, ShopLevelsStopAtTheirMaximumAndRefuseUnknownKeys) {
    const int32_t key = static_cast<int32_t>(EShopType::MineTimeMinus);  // at most 10 levels
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(Ability().AddShopItemLevel(key)) << i;
    EXPECT_FALSE(Ability().AddShopItemLevel(key));
    EXPECT_EQ(Ability().GetShopItemLevel(key), 10);
    // Ten levels of 60 s make 600; a refused eleventh that still applied its effect would show
    // 660.
    EXPECT_EQ(Ability().GetMineTicketReduceRate(), 600) << "the effect is not applied again";
    EXPECT_FALSE(Ability().AddShopItemLevel(99));
    // The pointer overload answers false to null as well, instead of reading through it.
    EXPECT_FALSE(Ability().AddShopItemLevel(nullptr));
    // A refused key must leave no entry behind, as a careless lookup by operator[] on a map would.
    EXPECT_EQ(Ability().pShopItemLevels().count(99), 0u);
}

// The mine's refill period and its running countdown both shrink, never below 0.
TEST_F(AbilityDataWorld, TicketTimeLevelsShortenTheRefillAndItsCountdownDownToZero) {
    MineData& mine = Game().pMineData();
    MazeData& maze = Game().pMazeData();
    mine.pTicketRefreshTimeMax(600);
    mine.pTicketRefreshTime(100);
    maze.pTicketRefreshTimeMax(90);
    maze.pTicketRefreshTime(30);
    // One level takes 60 s from both the period and the countdown. The mine goes from 600 to 540
    // and from 100 to 40; the maze goes from 90 to 30, and its countdown of 30 stops at 0 instead
    // of reaching -30.
    Ability().AddShopItemLevel(static_cast<int32_t>(EShopType::MineTimeMinus));
    Ability().AddShopItemLevel(static_cast<int32_t>(EShopType::MazeTimeMinus));
    EXPECT_DOUBLE_EQ(mine.pTicketRefreshTimeMax(), 540);
    EXPECT_DOUBLE_EQ(mine.pTicketRefreshTime(), 40);
    EXPECT_DOUBLE_EQ(maze.pTicketRefreshTimeMax(), 30);
    EXPECT_DOUBLE_EQ(maze.pTicketRefreshTime(), 0);
    // The second level would take 60 from a period of 30, so the period itself is held at 0.
    Ability().AddShopItemLevel(static_cast<int32_t>(EShopType::MazeTimeMinus));
    EXPECT_DOUBLE_EQ(maze.pTicketRefreshTimeMax(), 0);
}

// A second player download in one run replays the levels: the rates do not double.
TEST_F(AbilityDataWorld, ASecondDownloadReplaysTheShopLevels) {
    const auto record = Levels({{static_cast<int32_t>(EShopType::GoldDrop), 3},
                                {static_cast<int32_t>(EShopType::MineTimeMinus), 2}});
    // Two levels take 120 s, giving 480 after either pass. If the second pass added to the first,
    // the period would be 360 and the gold rate 0.06.
    Game().pMineData().pTicketRefreshTimeMax(600);
    for (int download = 0; download < 2; ++download) {
        SCOPED_TRACE(download);
        Ability().ApplyLevels(record);
        EXPECT_NEAR(Ability().GetGoldGetRate(), 0.03f, 1e-6);
        EXPECT_EQ(Ability().GetShopItemLevel(static_cast<int32_t>(EShopType::GoldDrop)), 3);
        EXPECT_EQ(Ability().GetMineTicketReduceRate(), 120);
        EXPECT_DOUBLE_EQ(Game().pMineData().pTicketRefreshTimeMax(), 480);
    }
}

TEST_F(AbilityDataWorld, AFastRatioLevelChangesTheRunningSpeedOnlyWhileOn) {
    TimeScaler* scaler = Scaler();
    const int32_t key = static_cast<int32_t>(EShopType::FastRatio);
    Ability().AddShopItemLevel(key);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "off: only the factor";
    Ability().SetGameSpeedUpRemainTime(100);
    Ability().SetActiveGameSpeedUp(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2.01f);
    Ability().AddShopItemLevel(key);
    // While the boost is on, a new level must reach both the scaler's default and the engine's
    // live scale: 2.0 plus two levels of 0.01.
    EXPECT_FLOAT_EQ(scaler->pDefaultTimeScale(), 2.02f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2.02f);
}

// The speed-up ends under a modal pause: the game stays paused and resumes at speed 1.
TEST_F(AbilityDataWorld, TheSpeedUpEndingUnderAPauseLeavesThePauseAlone) {
    TimeScaler* scaler = Scaler();
    Ability().SetGameSpeedUpRemainTime(0.2);
    Ability().SetActiveGameSpeedUp(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2.0f);
    // The pause comes before the tick so that the boost's end falls inside it: 0.25 s is more than
    // the 0.2 s left.
    scaler->Pause(TimeScaler::EPauseOwnerType::AskRebirth);
    Ability().Tick_Slow(0.25);
    EXPECT_FALSE(Ability().GetIsGameSpeedUp());
    // Ending the boost must not write 1 to the live scale here, or the game would run behind the
    // modal.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    scaler->Resume(TimeScaler::EPauseOwnerType::AskRebirth);
    // Resume has to use the speed that applies now, not the 2.0 that was running when the pause
    // began.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(AbilityDataWorld, SlowTicksCountEachBoostDownByItsOwnRule) {
    // The three switches and the "Left" seconds are set before one tick of dt; the "After" values
    // are expected once it has run.
    struct Case {
        const char* what;
        double dt;
        bool merge, make, speed;
        double mergeLeft, makeLeft, speedLeft;
        double mergeAfter, makeAfter, speedAfter;
        bool mergeOnAfter, speedOnAfter;
    };
    // Auto merge with 0.1 s left ends at 0 and switches off in a 0.25 s tick. A 5 s tick takes 5
    // from the speed-up (100 to 95) but nothing from merge or make. The speed-up's time also runs
    // while it is switched off, from 100 to 99.
    const Case cases[] = {
        {"auto merge runs out inside a tick", 0.25, true, false, false, 0.1, 10, 0, 0, 10, 0, false, false},
        {"a long tick uses no merge or make time", 5, true, true, true, 30, 30, 100, 30, 30, 95, true, true},
        {"switched off, only the speed-up runs", 1, false, false, false, 30, 30, 100, 30, 30, 99, false,
         false},
        {"the speed-up reaching 0 ends in that tick", 0.5, false, false, true, 30, 30, 0.5, 30, 30, 0, false,
         false},
    };
    Scaler();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AbilityData& a = Ability();
        a.Init();
        a.SetAutoMergeRemainTime(c.mergeLeft);
        a.SetMakeSpeed2XRemainTime(c.makeLeft);
        a.SetIsAutoMerge(c.merge);
        a.SetIsMakeSpeed2X(c.make);
        a.SetGameSpeedUpRemainTime(c.speedLeft);
        if (c.speed) a.SetActiveGameSpeedUp(true);
        a.Tick_Slow(c.dt);
        EXPECT_DOUBLE_EQ(a.GetAutoMergeRemainTime(), c.mergeAfter);
        EXPECT_DOUBLE_EQ(a.GetMakeSpeed2XRemainTime(), c.makeAfter);
        EXPECT_DOUBLE_EQ(a.GetGameSpeedUpRemainTime(), c.speedAfter);
        EXPECT_EQ(a.GetIsAutoMerge(), c.mergeOnAfter);
        EXPECT_EQ(a.GetIsGameSpeedUp(), c.speedOnAfter);
        // The long-tick case ends with the speed-up still on; switching it off keeps its time
        // scale out of the next case.
        a.SetActiveGameSpeedUp(false);
    }
}

class AutoGoldWorld : public AbilityDataWorld {
protected:
    void SetUp() override {
        AbilityDataWorld::SetUp();
        Game().SetStageBest(990);
        Game().RefreshAccountLevel();
        // Enough running time that the few 1.25 s cycles of a test cannot use it up; the test of
        // the time running out sets its own value.
        Ability().SetAutoGoldLvUpRemainTime(100);
        Ability().SetIsAutoGoldLvUp(true);
    }
    // One cycle: the countdown passes 0.
    static void Cycle() { Ability().Tick_Slow(1.25); }
};

TEST_F(AutoGoldWorld, TheLowestFlaggedWeaponRisesFirstWhenGoldRunsShort) {
    // The second argument is the starting gold level. The higher weapon is created first, so
    // creation order cannot be what lets the lower one win.
    auto high = Ego(kWizardStaff1, 10, 0, 0, 1);
    auto low = Ego(kKnightBlade1, 3, 0, 1, 2);
    // Exactly the price of one level for the lower weapon, so the cycle cannot raise both.
    Game().SetGold(WeaponManager::GetGoldLevelUpNeedGold(low.get(), 1));
    ASSERT_LT(Game().GetGold(), WeaponManager::GetGoldLevelUpNeedGold(high.get(), 1) +
                                    WeaponManager::GetGoldLevelUpNeedGold(low.get(), 1));
    GoldLevelEar ear;
    // The period is 1 s, so a tick of 1.25 s takes the countdown past 0 and one cycle runs.
    Cycle();
    EXPECT_EQ(low->GetLevelGold(), 4);
    EXPECT_EQ(high->GetLevelGold(), 10);
    ASSERT_EQ(ear.heard.size(), 1u);
    EXPECT_EQ(ear.heard[0], low);

    // Within the period nothing more happens; the next cycle finds no gold.
    Ability().Tick_Slow(0.25);
    // The first rise spent all the gold, so this cycle runs but sends no message.
    Cycle();
    EXPECT_EQ(ear.heard.size(), 1u);
}

// The player switches the weapon off in the six-slot panel.
class AutoGoldScreenWorld : public weapon_test::WeaponScreenWorld {
protected:
    void SetUp() override {
        WeaponScreenWorld::SetUp();
        Game().pSyncData().Init(&Game());
        // The screen world loads the tables again: the missions take their rows anew.
        Game().pMissionData().Init();
        Game().pAbilityData().Init();
        Game().SetStageBest(990);
        Game().RefreshAccountLevel();
        Game().pAbilityData().SetAutoGoldLvUpRemainTime(100);
        Game().pAbilityData().SetIsAutoGoldLvUp(true);
    }
};

TEST_F(AutoGoldScreenWorld, AWeaponSwitchedOffInThePanelNeverRisesNorDoesItsEvolvedForm) {
    auto base = Ego(kKnightBlade1, 3, 0, 0, 1);
    auto other = Ego(kWizardStaff1, 3, 0, 2, 3);
    // The cast gives null if no panel opens or it is of another type, and the assert below stops
    // the test before the slots are read.
    auto* panel = dynamic_cast<UIPanel_Weapon_AutoGoldLvUpEachSlot*>(
        ui->ShowPanel(EUIPanelType::Weapon_AutoGoldLvUpEachSlot));
    ASSERT_NE(panel, nullptr);
    driver.RunFrame();
    // The first slot shows the base weapon, the only one tapped; the other weapon's switch is left
    // as it was.
    engine::ui::test::Tap(panel->_slotItems[0]->gameObject()->Find("BtnToggle"));
    driver.RunFrames(3);
    ASSERT_TRUE(panel->HideByBackButton());
    // Its evolved form, equipped later, shares the switch.
    auto evolved = Ego(kKnightBlade1Evolved, 3, 0, 1, 2);
    // Plenty of gold, so only the switch can hold a weapon back.
    Game().SetGold(1'000'000'000);
    GoldLevelEar ear;
    // Three ticks past the 1 s period make three cycles. The other weapon goes from 3 to 6, which
    // accounts for all three messages heard.
    for (int i = 0; i < 3; ++i) Game().pAbilityData().Tick_Slow(1.25);
    EXPECT_EQ(base->GetLevelGold(), 3);
    EXPECT_EQ(evolved->GetLevelGold(), 3);
    EXPECT_EQ(other->GetLevelGold(), 6);
    EXPECT_EQ(ear.heard.size(), 3u);
}

TEST_F(AutoGoldWorld, NoCycleRunsInTheTickWhereTheTimeRunsOut) {
    auto weapon = Ego(kKnightBlade1, 3, 0, 0, 1);
    Game().SetGold(1'000'000'000);
    // With 1 s left, the 1.25 s tick passes the end of both the boost and the period. The end
    // wins: the boost goes off and the weapon stays at 3 despite the gold.
    Ability().SetAutoGoldLvUpRemainTime(1);
    Cycle();
    EXPECT_FALSE(Ability().GetIsAutoGoldLvUp());
    EXPECT_EQ(weapon->GetLevelGold(), 3);
}

TEST_F(AbilityDataWorld, SaveAndLoadKeepTheSwitchesAndToleratePartialSaves) {
    AbilityData& a = Ability();
    a.SetIsAutoMerge(true);
    a.SetIsAutoGoldLvUp(true);
    a.SetAutoGoldLvUp_WeaponKey(kKnightBlade1, false);
    a.GetAutoGoldLvUp_WeaponKey(kWizardStaff1);  // asked once: saved as on
    // SetActiveGameAutoSkill writes to the entry of the current content, so the content type must
    // be set first.
    Game().SetContentType(EContentType::Maze);
    a.SetActiveGameAutoSkill(true);
    engine::bson::Document saved;
    a.Save(saved);

    a.Init();
    // Init keeps the weapon switches, so they are cleared by hand; otherwise the old entries would
    // satisfy the checks even if Load restored none.
    a.pAutoGoldLvUp_WeaponKey().clear();
    ASSERT_TRUE(a.Load(saved, 0).ok());
    EXPECT_TRUE(a.GetIsAutoMerge());
    EXPECT_TRUE(a.GetIsAutoGoldLvUp());
    EXPECT_FALSE(a.GetIsMakeSpeed2X());
    EXPECT_FALSE(a.GetIsGameSpeedUp());
    EXPECT_FALSE(a.pAutoGoldLvUp_WeaponKey().at(kKnightBlade1));
    EXPECT_FALSE(a.pAutoGoldLvUp_WeaponKey().at(kKnightBlade1Evolved));
    EXPECT_TRUE(a.pAutoGoldLvUp_WeaponKey().at(kWizardStaff1));
    EXPECT_TRUE(a.pGameAutoSkills()[static_cast<size_t>(EContentType::Maze)]);
    // The live flag follows the list entry of the content entered: Stage was never switched on,
    // Maze was.
    a.OnChangeContent(EContentType::Stage);
    EXPECT_FALSE(a.GetIsGameAutoSkill());
    a.OnChangeContent(EContentType::Maze);
    EXPECT_TRUE(a.GetIsGameAutoSkill());

    // A list longer than the modes is cut; a shorter one leaves the rest; none at all loads.
    struct Case {
        const char* what;
        std::vector<bool> list;
        // Tells a save without the list from one whose list is empty.
        bool present;
        bool stage, maze;
    };
    // Stage is entry 1: the long list turns it on and the two-entry list turns it off. Maze lies
    // beyond the second entry, so the short list leaves it on.
    const Case cases[] = {
        {"ten entries",
         {false, true, false, false, false, false, false, false, true, true},
         true,
         true,
         false},
        {"two entries", {false, false}, true, false, true},
        {"no list", {}, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both modes are switched on before each load, so an entry that Load does not touch reads
        // true and one overwritten with false shows.
        a.Init();
        Game().SetContentType(EContentType::Stage);
        a.SetActiveGameAutoSkill(true);
        Game().SetContentType(EContentType::Maze);
        a.SetActiveGameAutoSkill(true);
        engine::bson::Document doc;
        doc.Set("IsAutoMerge", false);
        if (c.present) {
            engine::bson::Array list;
            for (bool on : c.list) list.emplace_back(on);
            doc.Set("GameAutoSkill", std::move(list));
        }
        ASSERT_TRUE(a.Load(doc, 0).ok());
        EXPECT_EQ(a.pGameAutoSkills()[static_cast<size_t>(EContentType::Stage)], c.stage);
        EXPECT_EQ(a.pGameAutoSkills()[static_cast<size_t>(EContentType::Maze)], c.maze);
        // This document has no value for auto gold, and the switch must then come out off.
        EXPECT_TRUE(a.GetIsAutoGoldLvUp() == false);
    }
}

TEST_F(AbilityDataWorld, EnteringTheGameResumesASavedSpeedUpOnlyWithTimeLeft) {
    Scaler();
    engine::bson::Document doc;
    doc.Set("IsGameSpeedUp", true);
    // The document holds the switch but no remaining time, so OnGameEnter finds a speed-up marked
    // as on with 0 s left and must drop it.
    ASSERT_TRUE(Ability().Load(doc, 0).ok());
    Ability().OnGameEnter();
    EXPECT_FALSE(Ability().GetIsGameSpeedUp());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "no time left: the scale untouched";

    // Loaded again because the first OnGameEnter left the switch off. The time is set between Load
    // and OnGameEnter, which decides by what is left at that moment.
    ASSERT_TRUE(Ability().Load(doc, 0).ok());
    Ability().SetGameSpeedUpRemainTime(50);
    Ability().OnGameEnter();
    EXPECT_TRUE(Ability().GetIsGameSpeedUp());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2.0f);
}

}  // namespace
