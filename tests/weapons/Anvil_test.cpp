// The anvil as the player meets it: presses on the anvil make weapons from the stock,
// refusals show their toasts, the auto-merge boost makes on its own clock, the bar never
// breaks, and the balloon pops up and goes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "WeaponFixture.h"
#include "app/AppInitializer.h"
#include "app/SceneController.h"
#include "app/Scene_Game.h"
#include "app/Scenes.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/base/Random.h"
#include "engine/frame/Frame.h"
#include "engine/frame/TestDriver.h"
#include "engine/frame/Time.h"
#include "engine/media/AudioSource.h"
#include "engine/net/ScriptedHttp.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGlow.h"
#include "progression/AbilityData.h"
#include "quests/MissionData.h"
#include "state/SyncData.h"
#include "state/SyncInfo.h"
#include "tables/TableManager.h"
#include "tables/_140_hard_mission.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "ui/UIPanel_SimpleMsg.h"
#include "weapons/board/UICom_Main_Merge.h"
#include "weapons/board/UIPanel_MakeSpeedBalloon.h"
#include "weapons/board/UIPanel_WeaponGenerator.h"

namespace {

using namespace weapon_test;
using engine::SceneObject;
using Table_Enums::EQuestType;
namespace tap = engine::ui::test;

// Step of most runs here, in seconds. Timing checks allow one such step on top of the exact time,
// because a change can be seen only at the end of a frame.
constexpr float kFrame = 0.05f;

// Fixture for the anvil with a known stock: 20 of 20 makes ready, room for 40 weapons, and a timer
// standing at 0 of 30. Tests change one of these at a time and then press the anvil or let the
// clock run.
class AnvilWorld : public WeaponWorld {
protected:
    void SetUp() override {
        WeaponWorld::SetUp();
        engine::Device::SetScreenSize(720, 1280);
        http = &engine::net::InstallScriptedHttp();
        SoundManager::Instance()->Preload();
        _manager = UIManager::Create();
        Weapons().SetHaveMax(40);
        Weapons().SetNormalCreateMax(20);
        Weapons().SetNormalCreateCur(20);
        Weapons().SetNormalTimeMax(30);
        Weapons().SetNormalTimeCur(0);
        // With every chance at zero a weapon cannot climb, so each one made is of the first rung.
        // Tests that want a better weapon set their own chances.
        Weapons().pNormalChances().assign(7, 0.0f);
        engine::random::Seed(20);
        // The counter is reached through the class, not through an object the fixture makes, so it
        // is set to zero before each test.
        WeaponManager::pRequestOvercount() = 0;
        Game().pSyncData().Init(&Game());
        // Last, because the tick looks the anvil up through _manager, and the stock and sync data
        // should be in place by then.
        StartTicking();
    }

    UIPanel_WeaponGenerator* Anvil() {
        return dynamic_cast<UIPanel_WeaponGenerator*>(_manager->GetPanel(EUIPanelType::WeaponGenerator));
    }
    // Shown as the main screen shows it, past its first frames.
    UIPanel_WeaponGenerator* Open() {
        auto* panel =
            dynamic_cast<UIPanel_WeaponGenerator*>(_manager->ShowPanel(EUIPanelType::WeaponGenerator));
        EXPECT_NE(panel, nullptr);
        driver.RunFrames(10, kFrame);
        return panel;
    }
    // A failed ASSERT leaves only this helper, which is why the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE. The two frames let the press and the release be handled.
    void Press() {
        SceneObject* anvil = Anvil()->_anvil.Get();
        ASSERT_NE(anvil, nullptr);
        ASSERT_TRUE(anvil->activeInHierarchy());
        tap::Tap(anvil);
        driver.RunFrames(2, kFrame);
    }
    // The game states tick the anvil once a frame, shown or not (once it exists).
    void StartTicking() {
        _ticking.emplace("test.anvil", engine::frame::Phase::AfterLateUpdate, [this] {
            if (auto* anvil = Anvil()) anvil->LateTick();
        });
    }
    // The tick goes first: its callback holds this fixture's pointer and uses the manager, so it
    // must not run while the world is being taken down.
    void TearDown() override {
        _ticking.reset();
        WeaponWorld::TearDown();
    }

    // Text of the toast at the bottom, or an empty string when none is up. The item keeps its
    // object while hidden, so its active state decides.
    std::string Toast() {
        auto* toasts = dynamic_cast<UIPanel_SimpleMsg*>(_manager->GetPanel(EUIPanelType::SimpleMsg));
        auto& item = toasts->_items[static_cast<size_t>(UIPanel_SimpleMsg::ShowPosition::Bottom)];
        return item._gbj && item._gbj->activeSelf() ? item._text->text() : std::string();
    }
    // The changes recorded for the next sync, one number for each weapon made from the stock: 0
    // for the first rung, 3 for the fourth. Empty when there is no sync record yet.
    static std::vector<int32_t> Codes() {
        SyncInfo* info = Game().pSyncData().GetLastSyncInfo();
        return info ? info->_norWeaponChanges : std::vector<int32_t>{};
    }
    static bool Playing(SoundManager::ESFX sfx) {
        for (auto* source : SoundManager::Instance()->SfxSources(sfx))
            if (source && source->isPlaying()) return true;
        return false;
    }
    // Progress of the first hard mission of this type in the table. It is -1 both when the table
    // has no such row and when the player's data has no item for it.
    static int32_t HardMission(EQuestType type) {
        for (const auto* row : _140_hard_mission::_list())
            if (row->_type == type) {
                const auto& items = Game().pMissionData().pDicHardItem();
                const auto it = items.find(row->_key);
                return it == items.end() ? -1 : it->second->_progress;
            }
        return -1;
    }
    static size_t ActiveChildren(SceneObject* o) {
        size_t n = 0;
        for (size_t i = 0; i < o->childCount(); ++i) n += o->GetChild(i)->activeSelf() ? 1 : 0;
        return n;
    }

    engine::frame::TestDriver driver;
    engine::net::ScriptedHttp* http = nullptr;
    UIManager* _manager = nullptr;
    // Optional, so that ticking can begin at the end of SetUp and stop at the start of TearDown
    // instead of lasting as long as the fixture.
    std::optional<engine::frame::ScopedSystem> _ticking;
};

TEST_F(AnvilWorld, TwentyPressesSpendAFreshStockAndTheNextShowsItIsEmpty) {
    _140_hard_mission::Values row{};
    row._key = 140998;
    row._type = EQuestType::Production;
    row._condition = 100;
    // A row is added only when no production mission can be found. Its condition of 100 stays well
    // above the 20 weapons made here.
    if (HardMission(EQuestType::Production) < 0) {
        ASSERT_TRUE(_140_hard_mission::Add(row).ok());
    }
    Game().SetStageBest(50);  // hard missions count from this best stage
    // The mission may have progress already, so the test looks for 20 more and not for a fixed
    // number.
    const int32_t missionBefore = HardMission(EQuestType::Production);

    UIPanel_WeaponGenerator* anvil = Open();
    EXPECT_EQ(anvil->_textNormalCount->text(), "20 / 20");
    for (int n = 0; n < 20; ++n) {
        SCOPED_TRACE(n);
        ASSERT_NO_FATAL_FAILURE(Press());
        // Checked after every press, so a press that makes nothing or makes two is caught at once
        // and not hidden in the total.
        ASSERT_EQ(Weapons().pWeapons().size(), static_cast<size_t>(n + 1));
    }
    for (const auto& w : Weapons().pWeapons()) EXPECT_EQ(w->GetIndex(), 0);
    EXPECT_EQ(Weapons().GetNormalCreateCur(), 0);
    EXPECT_EQ(Codes(), std::vector<int32_t>(20, 0));
    EXPECT_EQ(HardMission(EQuestType::Production), missionBefore + 20);
    EXPECT_TRUE(Playing(SoundManager::ESFX::Generate));
    EXPECT_FALSE(Playing(SoundManager::ESFX::GenerateGreat)) << "no weapon above the first rung";
    driver.RunFrame(kFrame);
    EXPECT_EQ(anvil->_textNormalCount->text(), "0 / 20");
    EXPECT_EQ(Toast(), "");

    // The twenty-first press finds the stock at 0: no weapon, no new code for the sync, just the
    // toast.
    ASSERT_NO_FATAL_FAILURE(Press());
    EXPECT_EQ(Weapons().pWeapons().size(), 20u);
    EXPECT_EQ(Toast(), TableManager::GetString(99101398));
    EXPECT_EQ(Codes().size(), 20u);
    EXPECT_TRUE(http->Sent().empty()) << "making is reported with the next sync, not by a request";
}

TEST_F(AnvilWorld, AFullBoardAlternatesItsTwoToastsAndKeepsTheStock) {
    Weapons().SetHaveMax(2);
    Normal(0);
    Normal(3);
    Open();
    // Three presses on a full board give the first text, the second, then the first again.
    for (int32_t text : {99101396, 99101397, 99101396}) {
        ASSERT_NO_FATAL_FAILURE(Press());
        EXPECT_EQ(Toast(), TableManager::GetString(text));
    }
    // With the board full and the stock empty both refusals would apply. The toast is the next in
    // the alternation, not the empty-stock text 99101398, so the board comes first.
    Weapons().SetNormalCreateCur(0);
    ASSERT_NO_FATAL_FAILURE(Press());
    EXPECT_EQ(Toast(), TableManager::GetString(99101397)) << "the board is tested before the stock";
    EXPECT_EQ(Weapons().pWeapons().size(), 2u);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(AnvilWorld, APressShakesTheLitAnvilOnceAndPutsItBackDark) {
    // Only the fourth chance is above zero, and the forced 0 makes its roll succeed. The weapon is
    // then key 102004, recorded as 3 because rungs count from 0.
    Weapons().pNormalChances() = {0.0f, 0.0f, 0.0f, 0.5f};
    engine::random::ForceInts({0});  // the fourth rung succeeds
    UIPanel_WeaponGenerator* anvil = Open();
    engine::UIGlow* glow = anvil->_effect_anvil.Get();
    SceneObject* body = anvil->_anvil.Get();
    ASSERT_NE(glow, nullptr);
    const engine::Vec3 rest = body->localPosition();
    EXPECT_EQ(glow->drawnFactor(), 0);

    // Tapped by hand with steps of 0.02 seconds: the two 0.05 steps of Press would skip over much
    // of the short shake.
    tap::Tap(body);
    driver.RunFrames(2, 0.02f);  // pressed, released: made
    ASSERT_EQ(Weapons().pWeapons().size(), 1u);
    EXPECT_EQ(Weapons().pWeapons()[0]->GetKey(), 102004);
    EXPECT_EQ(Codes(), std::vector<int32_t>{3});
    EXPECT_TRUE(Playing(SoundManager::ESFX::GenerateGreat));
    // factor is the value asked for and drawnFactor the one on screen, which is read after one
    // more frame.
    EXPECT_EQ(glow->factor(), 1);
    driver.RunFrame(0.02f);
    EXPECT_EQ(glow->drawnFactor(), 1) << "lit while it shakes";
    EXPECT_NE(body->localPosition(), rest);
    EXPECT_EQ(ActiveChildren(anvil->_effectParent.Get()), 1u) << "the hammer strikes";

    // After this the anvil must be exactly at rest. A shake that ended anywhere else would let it
    // drift a little with every press.
    driver.RunFor(0.15, 0.02f);
    EXPECT_EQ(glow->drawnFactor(), 0);
    EXPECT_EQ(body->localPosition(), rest);
    driver.RunFor(0.6, kFrame);
    EXPECT_EQ(ActiveChildren(anvil->_effectParent.Get()), 0u) << "the hammer goes back to its pool";

    // A keyed weapon from the laboratory shakes the anvil without the glow or the stock.
    anvil->Generate(102002);
    driver.RunFrame(0.02f);
    EXPECT_EQ(glow->drawnFactor(), 0);
    EXPECT_NE(body->localPosition(), rest);
    EXPECT_EQ(Weapons().GetNormalCreateCur(), 19);
    EXPECT_EQ(Codes(), std::vector<int32_t>{3});
    driver.RunFor(0.3, 0.02f);
    EXPECT_EQ(body->localPosition(), rest);
}

TEST_F(AnvilWorld, PlayerVersusPlayerMakesInSilenceAndTheTutorialCanLockTheAnvil) {
    UIPanel_WeaponGenerator* anvil = Open();
    // The lock drops the press entirely; the anvil still takes the tap but no weapon comes of it.
    anvil->SetIsGenerate(false);
    ASSERT_NO_FATAL_FAILURE(Press());
    EXPECT_TRUE(Weapons().pWeapons().empty());
    anvil->SetIsGenerate(true);

    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnPVPEnter());
    ASSERT_NO_FATAL_FAILURE(Press());
    EXPECT_EQ(Weapons().pWeapons().size(), 1u);
    EXPECT_FALSE(Playing(SoundManager::ESFX::Generate));
    // Leaving must bring the sound back, so the silence cannot be a setting that stays on after
    // the match.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnPVPExit());
    ASSERT_NO_FATAL_FAILURE(Press());
    EXPECT_TRUE(Playing(SoundManager::ESFX::Generate));
}

TEST_F(AnvilWorld, AutoMergeMakesEveryThreeTenthsOfASecondAndOnlyUnderItsBoost) {
    Anvil();  // made hidden, as at game entry before the board shows
    driver.RunFor(2.0, kFrame);
    EXPECT_TRUE(Weapons().pWeapons().empty()) << "no boost, no making";

    Game().pAbilityData().SetIsAutoMerge(true);
    std::vector<double> made;
    // 80 frames of 0.05 seconds are 4 seconds. At gaps between 0.3 and 0.35 seconds that gives at
    // least 11 weapons, so asking for 10 leaves some slack, and the stock of 20 cannot run out.
    for (int n = 0; n < 80; ++n) {
        const size_t before = Weapons().pWeapons().size();
        driver.RunFrame(kFrame);
        if (Weapons().pWeapons().size() > before) made.push_back(engine::Time::unscaledTime());
    }
    ASSERT_GE(made.size(), 10u);
    for (size_t i = 1; i < made.size(); ++i) {
        // A gap is at least the period and at most one frame more, since the maker can act only on
        // a frame. The 1e-6 takes up rounding in the summed times.
        EXPECT_GE(made[i] - made[i - 1], 0.3 - 1e-6) << i;
        EXPECT_LE(made[i] - made[i - 1], 0.3 + kFrame + 1e-6) << i;
    }
    EXPECT_EQ(Weapons().GetNormalCreateCur(), 20 - static_cast<int32_t>(made.size()));
    EXPECT_TRUE(Toast().empty()) << "the boost never toasts";
}

TEST_F(AnvilWorld, ABlockedAutoMakerWaitsAndResumesWithinTwoSecondsOfRoom) {
    Weapons().SetHaveMax(3);
    for (int n = 0; n < 3; ++n) Normal(0);
    Game().pAbilityData().SetIsAutoMerge(true);
    Open();
    driver.RunFor(3.0, kFrame);
    EXPECT_EQ(Weapons().pWeapons().size(), 3u);
    EXPECT_EQ(Weapons().GetNormalCreateCur(), 20);
    // The board is full for three seconds and the maker still sends no request that would be
    // counted as over the limit.
    EXPECT_EQ(WeaponManager::pRequestOvercount(), 0) << "the boost checks the board itself";

    Weapons().pWeapons().pop_back();
    const double freed = engine::Time::unscaledTime();
    // Ends at three seconds even if no weapon comes, so a maker that stays asleep fails the checks
    // below instead of hanging the test.
    while (Weapons().pWeapons().size() < 3 && engine::Time::unscaledTime() - freed < 3)
        driver.RunFrame(kFrame);
    EXPECT_EQ(Weapons().pWeapons().size(), 3u);
    EXPECT_LE(engine::Time::unscaledTime() - freed, 2.0 + kFrame + 1e-6);
}

TEST_F(AnvilWorld, TheBarFillsWithTheTimerAndABrokenPeriodNeverBreaksIt) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double cur, max;
        float fill;
    };
    UIPanel_WeaponGenerator* anvil = Open();
    // The fill is cur / max held to 0..1: 15 / 30 gives 0.5 and 45 / 30 gives 1. A period of zero
    // or less counts as full, and a NaN on either side as empty. Infinity over infinity would
    // divide to NaN, so its result of 1 has to be chosen apart from the division.
    for (const Case& c :
         {Case{15, 30, 0.5f}, Case{45, 30, 1}, Case{-3, 30, 0}, Case{0, 0, 1}, Case{7, 0, 1}, Case{5, -2, 1},
          Case{kNaN, 30, 0}, Case{5, kNaN, 0}, Case{5, kInf, 0}, Case{kInf, 30, 1}, Case{kInf, kInf, 1}}) {
        SCOPED_TRACE(testing::Message() << c.cur << " / " << c.max);
        Weapons().SetNormalTimeMax(c.max);
        Weapons().SetNormalTimeCur(c.cur);
        // Ticked by hand with no frame in between, so the timer cannot move on from the values
        // just set.
        anvil->LateTick();
        const float fill = anvil->_progress->fillAmount();
        EXPECT_TRUE(std::isfinite(fill));
        EXPECT_FLOAT_EQ(fill, c.fill);
    }
}

TEST_F(AnvilWorld, TheAnvilOverTheMainScreenTakesItsTapsAndKeepsToItsOwnShowing) {
    _manager->ShowPanel(EUIPanelType::Main);
    EXPECT_FALSE(_manager->IsShowPanel(EUIPanelType::WeaponGenerator)) << "the game states show it";
    EXPECT_FALSE(_manager->IsShowPanel(EUIPanelType::QuartzCollector));
    Open();
    // A further panel is shown before the press, so the tap has to reach the anvil with both the
    // main screen and the collector up.
    _manager->ShowPanel(EUIPanelType::QuartzCollector);
    ASSERT_NO_FATAL_FAILURE(Press());
    EXPECT_EQ(Weapons().pWeapons().size(), 1u) << "the anvil takes its taps over the main screen";
    // Hiding the main screen must leave the other two alone, just as showing it did not bring them
    // up.
    _manager->HidePanel(EUIPanelType::Main, true);
    EXPECT_TRUE(_manager->IsShowPanel(EUIPanelType::WeaponGenerator));
    EXPECT_TRUE(_manager->IsShowPanel(EUIPanelType::QuartzCollector));
}

TEST_F(AnvilWorld, TheBalloonPopsUpStaysTwoSecondsAndFades) {
    auto* balloon =
        dynamic_cast<UIPanel_MakeSpeedBalloon*>(_manager->ShowPanel(EUIPanelType::MakeSpeedBalloon));
    ASSERT_NE(balloon, nullptr);
    SceneObject* body = balloon->_rt->gameObject();
    EXPECT_EQ(body->localScale().x, 0);
    engine::Time::SetTimeScale(0);  // real time: a paused game changes nothing
    // Times from the show: past half size at 0.25 seconds, full at 0.6, still opaque at 1.9,
    // fading at 2.1 and gone by 2.4.
    driver.RunFor(0.25, kFrame);
    EXPECT_GT(body->localScale().x, 0.5f);
    driver.RunFor(0.35, kFrame);
    EXPECT_NEAR(body->localScale().x, 1, 1e-4);
    EXPECT_EQ(balloon->_cs->alpha(), 1);
    EXPECT_FALSE(balloon->Show()) << "a shown balloon is not shown again";

    driver.RunFor(1.3, kFrame);
    EXPECT_TRUE(balloon->IsShow());
    EXPECT_EQ(balloon->_cs->alpha(), 1);
    driver.RunFor(0.2, kFrame);
    EXPECT_LT(balloon->_cs->alpha(), 1) << "fading";
    EXPECT_TRUE(balloon->IsShow());
    driver.RunFor(0.3, kFrame);
    EXPECT_FALSE(balloon->IsShow());
    EXPECT_FALSE(body->activeInHierarchy());

    EXPECT_TRUE(balloon->Show()) << "gone, it can pop up again";
    driver.RunFrame(kFrame);
    // The last fade ended with the alpha down, so a second showing has to set it back to 1 or the
    // balloon would pop up unseen.
    EXPECT_EQ(balloon->_cs->alpha(), 1);
}

}  // namespace

namespace {

// Starts from a clean world without the weapon fixture: here the game scene itself must create the
// manager and the panels and tick the anvil.
class AnvilGameScene : public testing_support::CleanWorld {
protected:
    engine::frame::TestDriver driver;
};

TEST_F(AnvilGameScene, EnteringTheGameSceneOpensTheBoardAndTheAnvilAndRunsTheirClocks) {
    Scenes::Register();
    SceneController::LoadScene("2_Game");
    ASSERT_NE(Scene_Game::Find(), nullptr);
    // Start-up takes a number of frames that the test does not know. It waits up to 600 and then
    // asserts, so a start that never finishes fails instead of looping for ever.
    for (int i = 0; i < 600 && !AppInitializer::Instance().pIsGameInitialized(); ++i) driver.RunFrame();
    ASSERT_TRUE(AppInitializer::Instance().pIsGameInitialized());
    ASSERT_NE(UIManager::Instance(), nullptr);
    for (int i = 0; i < 10; ++i) driver.RunFrame();
    EXPECT_TRUE(UIManager::Instance()->IsShowPanel(EUIPanelType::Main));
    EXPECT_TRUE(UIManager::Instance()->IsShowPanel(EUIPanelType::WeaponGenerator));

    WeaponData& weapons = GameData::Instance().pWeaponData();
    // Replaces whatever the game began with by a known state: no weapons, room for 40 and five
    // makes in stock.
    weapons.pWeapons().clear();
    weapons.SetHaveMax(40);
    weapons.SetNormalCreateCur(5);
    GameData::Instance().pAbilityData().SetIsAutoMerge(true);
    // One second at about 0.3 seconds a weapon gives around three. Two are enough to show that the
    // scene's own loop runs the clock, since this fixture has no tick of its own.
    driver.RunFor(1.0, kFrame);
    EXPECT_GE(weapons.pWeapons().size(), 2u);
    EXPECT_LT(weapons.GetNormalCreateCur(), 5);
    // The board shows each made weapon.
    auto* main = dynamic_cast<UIPanel_Main*>(UIManager::Instance()->FindPanel(EUIPanelType::Main));
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->_merge.Get(), nullptr);
    // The weapons were added to the data, not to the board, so a slot for each one shows that the
    // board follows the data.
    for (const auto& weapon : weapons.pWeapons()) EXPECT_NE(main->_merge->GetSlot(weapon), nullptr);
}

}  // namespace
