// Entering the game scene as a player does: the title against the devserver over HTTP up
// to the game scene, then the world the entry builds, the panels it opens, the greetings,
// the time away given to the weapon maker, the chats and the hand-over to the stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "app/SleepModeManager.h"
#include "battle/BattleManager.h"
#include "battle/CameraManager.h"
#include "battle/DropItemManager.h"
#include "battle/HeroManager.h"
#include "battle/InGameTextManager.h"
#include "battle/Map.h"
#include "battle/MapObjectManager.h"
#include "battle/MonsterManager.h"
#include "battle/ProjectileManager.h"
#include "core/EContentType.h"
#include "core/SoundManager.h"
#include "core/TimeScaler.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "fixtures/TitleRoad.h"
#include "guild/ChatClient.h"
#include "net/WebClient.h"
#include "quests/Attendance.h"
#include "quests/MissionData.h"
#include "quests/MissionManager.h"
#include "quests/UIPanel_Attendance.h"
#include "tables/TableManager.h"
#include "tables/Table_Enums.h"
#include "tables/_133_Attendance_DayAttendance.h"
#include "tutorial/TutorialData.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIPanel_SimpleMsg.h"
#include "weapons/board/UIPanel_Formation.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/screens/UIPanel_NoticeNewWeapon.h"

namespace {

using namespace testing_support;
using EQuestType = Table_Enums::EQuestType;

// The coupon test looks this key up in two places, the listed hard missions and the keyed
// collection behind pDicHardItem, and expects both to give the same answer.
constexpr int32_t kCouponMission = 140050;

// Takes the stage entry's place to tell how the entry handed over.
class WorldEntryStageProbe : public FSMState<EGameState> {
public:
    // Keeps the latest parameters and counts the calls, so a test can tell a single hand-over from
    // a repeated one, which would leave the same parameters behind.
    void Enter(const FSMParams& parameters) override {
        params = parameters;
        ++entered;
    }
    // Each element is a std::any read back with std::any_cast, so its exact type matters as well
    // as its value: a cast to another type throws.
    FSMParams params;
    int entered = 0;
};

// Notes the panel each time its object comes up.
class WorldEntryShowLog : public engine::Component {
public:
    // The log is borrowed, not owned. EnterGame passes the address of the fixture's own vector, so
    // that vector has to outlive every use of this component.
    WorldEntryShowLog(std::vector<EUIPanelType>* log, EUIPanelType type) : _log(log), _type(type) {}

protected:
    // Appends without looking for duplicates, so a panel that is hidden and shown again is in the
    // log twice. FirstShows reduces that to first appearances.
    void OnEnable() override { _log->push_back(_type); }

private:
    std::vector<EUIPanelType>* _log;
    EUIPanelType _type;
};

// Hands out a reference to the game's own data, so whatever a test sets through it is what the
// world entry then reads.
WeaponData& Weapons() {
    return GameData::Instance().pWeaponData();
}

class WorldEntryRoad : public TitleRoad {
protected:
    // A panel that is not listed here can never turn up in the log. Attendance, Weapon and
    // Collection are watched although the new player's expected order leaves them out: if one of
    // them came up, the exact comparison there would fail.
    static constexpr EUIPanelType kWatched[] = {EUIPanelType::ScreenBlack,
                                                EUIPanelType::Banner,
                                                EUIPanelType::Main,
                                                EUIPanelType::WeaponGenerator,
                                                EUIPanelType::QuartzCollector,
                                                EUIPanelType::Formation,
                                                EUIPanelType::DropItemCollector,
                                                EUIPanelType::DragIcon,
                                                EUIPanelType::MenuController,
                                                EUIPanelType::Attendance,
                                                EUIPanelType::HUD,
                                                EUIPanelType::NoticeNewWeapon,
                                                EUIPanelType::Weapon,
                                                EUIPanelType::Collection};

    // The game scene is loaded and its root has not run its first frame yet.
    static bool SceneLoaded() {
        Scene_Game* game = Scene_Game::Find();
        // The null check has to come before the state is read. A scene whose state machine has no
        // current state yet is the moment wanted: the panels exist, but the entry has not shown
        // any of them.
        return engine::scene::ActiveSceneName() == "2_Game" && game != nullptr &&
               game->pFsm().GetCurrentState() == nullptr;
    }
    Scene_Game* Game() const { return Scene_Game::Find(); }
    // Dereferences the scene without a check, so call it once EnterGame has found the game scene.
    EGameState State() const { return Game()->pFsm().GetCurrentStateID(); }

    // The title as a player, up to the entry; `meanwhile` runs as the game scene comes up,
    // before its first frame, and `built` once the world is built, a frame before the
    // time away is settled.
    void EnterGame(const std::function<void()>& meanwhile = {}, const std::function<void()>& built = {}) {
        // Tests that loop over cases enter several times on one fixture, so the log of the former
        // case has to go first. The ASSERT macros below return from this function alone, which is
        // why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        shows.clear();
        ASSERT_NO_FATAL_FAILURE(StartTitle());
        ASSERT_TRUE(Play(SceneLoaded, 30))
            << ETitleStepName(Scene_Logo::pStep()) << " " << testing::PrintToString(boxes);
        // The logs go on after the scene has loaded but before its first frame. Any later and the
        // earliest panels, such as the black screen, would already be up and missing from the
        // order.
        for (EUIPanelType type : kWatched) {
            UIPanel_Base* panel = Ui()->GetPanel(type);
            ASSERT_NE(panel, nullptr) << ui_panel_type::Name(type);
            panel->gameObject()->AddComponent<WorldEntryShowLog>(&shows, type);
        }
        // Last chance to change game data that the title has filled in and the entry has yet to
        // read. Both callbacks are optional, and calling an empty std::function would throw.
        if (meanwhile) meanwhile();
        ASSERT_TRUE(Run(InGameEnter));
        if (built) built();
        FSMSystem<EGameState>& fsm = Game()->pFsm();
        // The real stage entry is taken out before the probe goes in under the same id. This has
        // to be done while the entry is still running: a hand-over that came before the swap would
        // reach the real state, and the probe would count nothing.
        fsm.RemoveState(EGameState::Stage_Enter);
        probe = fsm.AddState<WorldEntryStageProbe>(Game()->gameObject(), EGameState::Stage_Enter);
        ASSERT_NE(probe, nullptr);
    }
    // False until EnterGame has installed a probe, so it can be polled without checking the
    // pointer first.
    bool HandedOver() { return probe != nullptr && probe->entered > 0; }
    void ExpectHandOver() {
        // Waits for the entry to get there by itself, then demands exactly one call, so an entry
        // that hands over twice within the wait fails too.
        ASSERT_TRUE(Run([this] { return HandedOver(); }));
        EXPECT_EQ(probe->entered, 1);
        EXPECT_EQ(State(), EGameState::Stage_Enter);
        // The size is asserted before any element is read, as the loop and the last line index up
        // to 4. The contract is four false flags followed by a float zero, with the types checked
        // by the casts.
        ASSERT_EQ(probe->params.size(), 5u);
        for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(std::any_cast<bool>(probe->params[i])) << i;
        EXPECT_EQ(std::any_cast<float>(probe->params[4]), 0.0f);
    }
    // Keeps the order of first appearance and drops repeats: a log of Main, HUD, Main gives Main,
    // HUD. The linear search per entry is fine for a list this short.
    std::vector<EUIPanelType> FirstShows() const {
        std::vector<EUIPanelType> first;
        for (EUIPanelType type : shows)
            if (std::find(first.begin(), first.end(), type) == first.end()) first.push_back(type);
        return first;
    }

    std::vector<EUIPanelType> shows;
    // Set by EnterGame from what AddState returns and replaced at each entry, so read it after the
    // latest EnterGame.
    WorldEntryStageProbe* probe = nullptr;
};

TEST_F(WorldEntryRoad, ANewPlayerGetsTheWorldThePanelsAndTheStage) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(ExpectHandOver());

    engine::SceneObject* root = Game()->gameObject();
    engine::SceneObject* map = root->Find("Map");
    ASSERT_NE(map, nullptr);
    // Comparing with Instance() proves that the component on this object is the one the rest of
    // the game uses, not a second copy beside it. The managers below are checked the same way.
    EXPECT_EQ(map->GetComponent<Map>(), Map::Instance());
    engine::SceneObject* objects = root->Find("Objects");
    ASSERT_NE(objects, nullptr);
    std::vector<std::string> children;
    for (size_t i = 0; i < objects->childCount(); ++i) children.push_back(objects->GetChild(i)->name());
    // The whole list is compared, so an extra, missing, renamed or reordered child fails, not just
    // an absent one.
    EXPECT_EQ(children, (std::vector<std::string>{"Heros", "Monsters", "Projectiles", "MapObjects",
                                                  "DropItems", "InGameTexts"}));
    EXPECT_EQ(objects->Find("Heros")->GetComponent<HeroManager>(), HeroManager::Instance());
    EXPECT_EQ(objects->Find("Monsters")->GetComponent<MonsterManager>(), MonsterManager::Instance());
    EXPECT_EQ(objects->Find("Projectiles")->GetComponent<ProjectileManager>(), ProjectileManager::Instance());
    EXPECT_EQ(objects->Find("MapObjects")->GetComponent<MapObjectManager>(), MapObjectManager::Instance());
    EXPECT_EQ(objects->Find("DropItems")->GetComponent<DropItemManager>(), DropItemManager::Instance());
    EXPECT_EQ(objects->Find("InGameTexts")->GetComponent<InGameTextManager>(), InGameTextManager::Instance());
    ASSERT_NE(root->Find("Tutorial"), nullptr);
    EXPECT_NE(root->Find("Tutorial")->GetComponent<TutorialManager>(), nullptr);
    // A new player has the guide missions ahead.
    ASSERT_NE(root->Find("Mission"), nullptr);
    EXPECT_NE(root->Find("Mission")->GetComponent<MissionManager>(), nullptr);

    // On the root, in this order.
    const auto all = root->GetComponents<engine::Component>();
    // Gives a component's position on the root. The cast to the base type makes the pointers
    // comparable with the list's elements. A component that is not found gives the size of the
    // list, which would still pass as coming later than the others.
    auto at = [&](auto* component) {
        return std::find(all.begin(), all.end(), static_cast<engine::Component*>(component)) - all.begin();
    };
    auto* sleep = root->GetComponent<SleepModeManager>();
    auto* bgm = root->GetComponent<GameBGMManager>();
    auto* scaler = root->GetComponent<TimeScaler>();
    auto* battle = root->GetComponent<BattleManager>();
    // Must come before the order checks: a null pointer would get the end position from the lambda
    // and could satisfy a comparison by accident.
    ASSERT_TRUE(sleep && bgm && scaler && battle);
    EXPECT_LT(at(sleep), at(bgm));
    EXPECT_LT(at(bgm), at(scaler));
    EXPECT_LT(at(scaler), at(battle));
    ASSERT_NE(CameraManager::Instance(), nullptr);
    EXPECT_TRUE(CameraManager::Instance()->pMainCamera()->isActiveAndEnabled());
    EXPECT_FALSE(CameraManager::Instance()->pLowPowerCamera()->gameObject()->activeSelf());

    EXPECT_EQ(FirstShows(),
              (std::vector<EUIPanelType>{EUIPanelType::ScreenBlack, EUIPanelType::Banner, EUIPanelType::Main,
                                         // the merge board brings its drag icon
                                         EUIPanelType::DragIcon, EUIPanelType::Formation,
                                         // the anvil and the quartz labels in the entry's own order
                                         EUIPanelType::WeaponGenerator, EUIPanelType::DropItemCollector,
                                         EUIPanelType::QuartzCollector, EUIPanelType::MenuController,
                                         // the notice of new weapons, its body scaling in later
                                         EUIPanelType::HUD, EUIPanelType::NoticeNewWeapon}));
    auto* formation = Panel<UIPanel_Formation>(EUIPanelType::Formation);
    ASSERT_NE(formation, nullptr);
    EXPECT_TRUE(formation->pIsDragAble() && formation->pIsUseSkillAble() && formation->pIsShowGoldLevel());
    // The black screen is first in the order above and down again here, so it came up and was
    // hidden within the entry.
    EXPECT_FALSE(Shown(EUIPanelType::ScreenBlack));
    EXPECT_TRUE(Shown(EUIPanelType::Banner));
    EXPECT_TRUE(Shown(EUIPanelType::HUD));
    EXPECT_FALSE(Shown(EUIPanelType::Weapon));
    EXPECT_FALSE(Shown(EUIPanelType::Collection));
    // The attendance button is still locked for a new player.
    EXPECT_FALSE(Shown(EUIPanelType::Attendance));
    EXPECT_EQ(GameData::Instance().pContentType(), EContentType::Stage);
    EXPECT_TRUE(bgm->IsPlaying());
    // Zero after the entry, so the same time away cannot be given a second time.
    EXPECT_EQ(GameData::Instance().pOfflinePlayTime(), 0.0);

    // The open lobby of server 1 for both chats: the devserver switches the guild on.
    ASSERT_NE(ChatClient::Instance(), nullptr);
    EXPECT_EQ(ChatClient::Instance()->pAddress(), "ws://127.0.0.1");
    // The port is the one this run's server listens on, kept as text apart from the address, so it
    // is taken from the server and not written out.
    EXPECT_EQ(ChatClient::Instance()->pPort(), std::to_string(server.Port()));
    EXPECT_EQ(GuildChatClient::Instance()->pAddress(), "ws://127.0.0.1");

    // The tutorial is over for a new player here: the notice of new weapons is up, and its
    // body scales in a second later.
    auto* notice = Panel<UIPanel_NoticeNewWeapon>(EUIPanelType::NoticeNewWeapon);
    ASSERT_NE(notice, nullptr);
    // The two waits lie on either side of the one-second delay: at about 0.8 the panel is up with
    // its body still at scale 0, at about 1.6 the body has reached full size.
    driver.RunFor(0.8);
    EXPECT_TRUE(Shown(EUIPanelType::NoticeNewWeapon));
    EXPECT_EQ(notice->_rtContainer->gameObject()->localScale().x, 0);
    driver.RunFor(0.8);
    EXPECT_FLOAT_EQ(notice->_rtContainer->gameObject()->localScale().x, 1);
    // A last sweep over the log: one line at error level fails the test even when each check above
    // has passed.
    for (const auto& line : Log().Entries()) EXPECT_NE(line.level, engine::log::Level::Error) << line.message;
}

TEST_F(WorldEntryRoad, WithoutAnEquippedWeaponTheStageWaitsAndNoChatConnects) {
    // The order matters: clearing first and granting second leaves the account with one unequipped
    // weapon, which the board size check below relies on. Both go to the server ahead of the
    // title, which brings the player's data down.
    Control("clear_weapons", ThisDevice());
    Control("grant_ego_weapon", ThisDevice({{"key", "103101"}}));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    driver.RunFor(0.5);
    // Half a second on, the entry is still in its own state and the probe is untouched, so the
    // entry is waiting and has not failed or moved on.
    EXPECT_EQ(State(), EGameState::Enter);
    EXPECT_FALSE(HandedOver());
    EXPECT_EQ(ChatClient::Instance()->pAddress(), "");
    EXPECT_EQ(GuildChatClient::Instance()->pAddress(), "");
    // The main panels are up and usable meanwhile.
    EXPECT_TRUE(Shown(EUIPanelType::Main));
    EXPECT_TRUE(Shown(EUIPanelType::HUD));

    // The weapon goes from the board into the first slot, as an equip does.
    auto& board = Weapons().pWeapons();
    ASSERT_EQ(board.size(), 1u);
    // Copies the shared pointer, not a reference to it, so the weapon stays alive when the board
    // is cleared on the next line.
    std::shared_ptr<WeaponInfo> weapon = board.front();
    board.clear();
    // An equip has two sides: the weapon notes its slot and the slot holds the weapon. Both are
    // set here so that they agree.
    weapon->pEquipIndex(0);
    Weapons().GetEquip(0)->pWeapon(weapon);
    // Nothing restarts the entry. It notices the filled slot while it waits and goes on, and the
    // chat address that was empty above is set by then.
    ASSERT_NO_FATAL_FAILURE(ExpectHandOver());
    EXPECT_EQ(ChatClient::Instance()->pAddress(), "ws://127.0.0.1");
}

TEST_F(WorldEntryRoad, GuildChatNeedsTheServerSwitchOrATesterDevice) {
    struct Case {
        const char* name;
        bool tester;
        bool guildChat;
    };
    for (const Case& c : {Case{"normal player", false, false}, Case{"tester", true, true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Fresh(std::string("guild-") + (c.tester ? "tester" : "player")));
        // The switch is off in both cases, so the tester mark is the one thing that can make the
        // guild chat connect.
        Control("guild_switch", ThisDevice({{"value", "0"}}));
        if (c.tester) Control("tester", ThisDevice());
        ASSERT_NO_FATAL_FAILURE(EnterGame());
        ASSERT_NO_FATAL_FAILURE(ExpectHandOver());
        EXPECT_EQ(ChatClient::Instance()->pAddress(), "ws://127.0.0.1");
        // Emptiness is compared with the negated expectation. For the tester guildChat is true, so
        // empty() has to be false; for the normal player it has to be true.
        EXPECT_EQ(GuildChatClient::Instance()->pAddress().empty(), !c.guildChat);
    }
}

TEST_F(WorldEntryRoad, TheCouponMissionIsOfferedOnlyWhereCouponsAre) {
    struct Case {
        const char* value;
        bool offered;
    };
    // An empty value counts as off, just like "false", and the last pair shows that upper or lower
    // case makes no difference.
    const Case cases[] = {{"", false}, {"false", false}, {"true", true}, {"TRUE", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("use_coupon_aos = \"") + c.value + "\"");
        // The value is part of the name, so the cases get four different ones: coupon-off-,
        // coupon-off-false, coupon-on-true and coupon-on-TRUE.
        ASSERT_NO_FATAL_FAILURE(Fresh(std::string("coupon-") + (c.offered ? "on-" : "off-") + c.value));
        ChannelConfig("use_coupon_aos", c.value);
        ASSERT_NO_FATAL_FAILURE(EnterGame());
        MissionData& missions = GameData::Instance().pMissionData();
        const auto& list = missions.pHardItems();
        const bool listed = std::any_of(list.begin(), list.end(),
                                        [](const auto& e) { return e->_tableInfo->_key == kCouponMission; });
        EXPECT_EQ(listed, c.offered);
        EXPECT_FALSE(list.empty()) << "the other hard missions stay";
        // A coupon used from the options counts only where the mission is offered.
        missions.AddHardMissionProgress(EQuestType::Coupon_Use, 1);
        EXPECT_EQ(missions.pDicHardItem().contains(kCouponMission), c.offered);
        EXPECT_EQ(missions.IsHardMissionTypeHidden(EQuestType::Coupon_Use), !c.offered);
    }
}

TEST_F(WorldEntryRoad, TheGreetingsFollowTheAttendanceAndTheTutorial) {
    struct Case {
        const char* name;
        // Runs before the title, for what has to be set on the server. The fixture comes in as an
        // argument, so the lambdas in the table need no capture.
        std::function<void(WorldEntryRoad&)> beforeTitle;
        // Runs between the title and the first frame of the game scene, for client data that the
        // title would otherwise fill in over the change.
        std::function<void()> meanwhile;
        bool attendance;
        bool notice;
    };
    const Case cases[] = {
        {"attendance ready and open",
         [](WorldEntryRoad& t) {
             t.Control("contents_lock", t.ThisDevice({{"content_id", "4"}, {"lock", "0"}}));
         },
         {},
         true,
         false},
        {"main tutorial running",
         {},
         [] { GameData::Instance().pTutorialData()._step_Main = 2; },
         false,
         false},
        {"nothing to greet with but the notice", {}, {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string folder = c.name;
        std::replace(folder.begin(), folder.end(), ' ', '_');
        ASSERT_NO_FATAL_FAILURE(Fresh(folder));
        // Most cases leave this empty, and an empty std::function throws when called. The other
        // callback is checked inside EnterGame.
        if (c.beforeTitle) c.beforeTitle(*this);
        ASSERT_NO_FATAL_FAILURE(EnterGame(c.meanwhile));
        ASSERT_NO_FATAL_FAILURE(ExpectHandOver());
        driver.RunFor(1.5);
        // Read together with the notice check below, the cases cover attendance alone, neither
        // panel, and the notice alone. The two are not expected side by side: an open attendance
        // window holds the notice back until it closes.
        EXPECT_EQ(Shown(EUIPanelType::Attendance), c.attendance);
        if (c.attendance) {
            auto* attendance = Panel<UIPanel_Attendance>(EUIPanelType::Attendance);
            ASSERT_NE(attendance, nullptr);
            EXPECT_TRUE(attendance->pIsShowNoticeNewWeapon()) << "closing it brings the notice";
        }
        EXPECT_EQ(Shown(EUIPanelType::NoticeNewWeapon), c.notice);
        // Closing the attendance popup brings the notice at once.
        if (c.attendance) {
            Panel<UIPanel_Attendance>(EUIPanelType::Attendance)->Hide(true);
            driver.RunFor(0.1);
            EXPECT_TRUE(Shown(EUIPanelType::NoticeNewWeapon));
        }
    }
}

TEST_F(WorldEntryRoad, TheMakerGetsTheTimeAwayOnce) {
    struct Case {
        const char* name;
        bool localSave;  // else the download took the server's stock and timer
        // Counted in making periods, not seconds, so the table holds whatever period the maker
        // has. The real length is multiplied in once the world is built.
        double awayPeriods;
        int32_t belowMax;
        int32_t expectedBelowMax;
        double expectedTimerPeriods;
    };
    // With 3.5 periods and 2 missing, two weapons fill the stock, the rest is not banked, and the
    // timer stands at one full period. With 2.5 periods and 6 missing, two are made, 4 stay
    // missing and half a period is left on the timer. In the last case the time away is set but
    // must add nothing.
    const Case cases[] = {
        {"3.5 weapons away, 2 short of full", true, 3.5, 2, 0, 1.0},
        {"2.5 weapons away, 6 short of full", true, 2.5, 6, 4, 0.5},
        {"no time away", true, 0.0, 6, 6, 0.0},
        {"the download already counted it", false, 3.5, 6, 6, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string folder = c.name;
        std::replace(folder.begin(), folder.end(), ' ', '_');
        std::replace(folder.begin(), folder.end(), ',', '_');
        if (c.localSave) {
            ASSERT_NO_FATAL_FAILURE(Fresh(folder, 1));
            ASSERT_NO_FATAL_FAILURE(ReturningDevice({1}));
        } else {
            ASSERT_NO_FATAL_FAILURE(Fresh(folder));
        }
        // Both values are filled in by the callback below, since the maker's limits are read once
        // the world is built. The check for a positive period afterwards shows that the callback
        // ran.
        double period = 0;
        int32_t max = 0;
        // What the login left: the time away and the maker as the save or the server had it.
        ASSERT_NO_FATAL_FAILURE(EnterGame({}, [&] {
            WeaponData& w = Weapons();
            period = w.GetNormalTimeMax();
            max = w.GetNormalCreateMax();
            // Stock is set from the maximum downwards: 2 short of full means max - 2, whatever the
            // maximum is.
            w.SetNormalCreateCur(max - c.belowMax);
            // Starting the timer at zero makes its later value the remainder of the time away and
            // nothing else.
            w.SetNormalTimeCur(0);
            // Replaces whatever the login worked out. This works because the callback runs one
            // frame before the entry settles the time away.
            GameData::Instance().pOfflinePlayTime(c.awayPeriods * period);
        }));
        ASSERT_GT(period, 0);
        ASSERT_NO_FATAL_FAILURE(ExpectHandOver());
        EXPECT_EQ(Weapons().GetNormalCreateCur(), max - c.expectedBelowMax);
        // The frames since add their own few hundredths of a second.
        EXPECT_NEAR(Weapons().GetNormalTimeCur(), c.expectedTimerPeriods * period, 0.1);
        // Holds for the downloaded case too: the time is used up even when no weapon is given for
        // it.
        EXPECT_EQ(GameData::Instance().pOfflinePlayTime(), 0.0);
    }
}

}  // namespace

// Attendance as a player meets it: counters set on the server, the game entry opens the
// window, out-of-turn rows are refused on the client, the next row is claimed over HTTP,
// and closing brings the new-weapon notice.
TEST_F(WorldEntryRoad, AttendanceRowsClaimInTurnAndCloseToTheNotice) {
    ASSERT_NO_FATAL_FAILURE(Fresh("attendance_rows"));
    Control("contents_lock", ThisDevice({{"content_id", "4"}, {"lock", "0"}}));
    // Three days reached and one reward taken. That makes day 1 checked, days 2 and 3 takeable and
    // day 4 still ahead, which is the table of rows expected below.
    Control("attendance", ThisDevice({{"day_count", "3"}, {"day_reward", "1"}}));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(ExpectHandOver());
    driver.RunFor(1.5);
    auto* window = Panel<UIPanel_Attendance>(EUIPanelType::Attendance);
    ASSERT_TRUE(window != nullptr && Shown(EUIPanelType::Attendance));
    // Guards the fixed indices that follow. The rows count from zero, so day 4 is index 3.
    ASSERT_GE(window->_items_Daily.size(), 4u);
    struct Row {
        bool check, pulse, dim;
    };
    const Row expected[] = {
        {true, false, false}, {false, true, false}, {false, true, false}, {false, false, true}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i + 1);
        auto* row = window->_items_Daily[i].Get();
        EXPECT_EQ(row->_gbjCheck->activeSelf(), expected[i].check);
        EXPECT_EQ(row->_gbjNew->activeSelf(), expected[i].pulse);
        EXPECT_EQ(row->_gbjDim->activeSelf(), expected[i].dim);
    }
    // Over a whole period the new mark of a takeable row grows to its peak; a dimmed row's stays.
    float peak = 0, dimmedPeak = 0;
    // Takes 90 samples 0.05 apart, 4.5 seconds in all, and keeps the largest scale. The mark
    // swells and shrinks, so a single reading could fall in a trough.
    for (int frame = 0; frame < 90; ++frame) {
        driver.RunFor(0.05, 0.05f);
        peak = std::max(peak, window->_items_Daily[1]->_gbjNew->localScale().x);
        dimmedPeak = std::max(dimmedPeak, window->_items_Daily[3]->_gbjNew->localScale().x);
    }
    EXPECT_GT(peak, 1.15f);
    EXPECT_FLOAT_EQ(dimmedPeak, 1.0f);

    Attendance& attendance = GameData::Instance().pAttendance();
    // Day 3 is marked as takeable, yet day 2 comes first. The client answers the tap with a toast
    // and leaves the reward count at 1.
    engine::ui::test::Tap(window->_items_Daily[2]->gameObject());
    driver.RunFrames(2);
    auto* toasts = Panel<UIPanel_SimpleMsg>(EUIPanelType::SimpleMsg);
    ASSERT_NE(toasts, nullptr);
    // Compared with the string table's own entry and not with a written-out text, so a change of
    // wording in the table does not break the test.
    EXPECT_EQ(toasts->_items[static_cast<size_t>(UIPanel_SimpleMsg::ShowPosition::Middle)]._text->text(),
              TableManager::GetString(99102521));
    EXPECT_EQ(attendance._dayReward, 1) << "an out-of-turn row sends nothing";

    // Read just before the claim, so the payment is checked as a difference and does not depend on
    // what the account started with.
    const int64_t obsidian = GameData::Instance().GetObsidian();
    engine::ui::test::Tap(window->_items_Daily[1]->gameObject());
    // The claim goes over HTTP, so the test waits until the client's own count has moved from 1 to
    // 2 before it looks at the popup, the payment and the check mark.
    ASSERT_TRUE(Run([&] { return attendance._dayReward == 2; }));
    driver.RunFrames(2);
    EXPECT_TRUE(Shown(EUIPanelType::ItemTaken));
    EXPECT_EQ(GameData::Instance().GetObsidian(), obsidian + 500) << "day 2 pays 500 obsidian";
    EXPECT_TRUE(window->_items_Daily[1]->_gbjCheck->activeSelf());
    Ui()->HidePanel(EUIPanelType::ItemTaken, true);

    // Past the client's lax check: the server judges, and a refusal changes nothing.
    std::optional<bool> raw;
    // Index 3 is day 4, one more than the three days reached. Calling the web client directly
    // skips the window's own check. The optional stays empty until the answer arrives, which keeps
    // "no answer yet" apart from "refused", and the wait below keeps it alive for the callback.
    WebClient::Instance()->TakeAttendanceDaily(*_133_Attendance_DayAttendance::_list()[3],
                                               [&](bool ok) { raw = ok; });
    // Its error box is answered as a player would.
    ASSERT_TRUE(Play([&] { return raw.has_value() && Box() == nullptr; }));
    EXPECT_FALSE(*raw);
    // Still 2 from the accepted claim: the refused request has not moved the count.
    EXPECT_EQ(attendance._dayReward, 2);
    driver.RunFor(1.0);

    // Closes the window by its button, the way a player does, where the greetings test calls Hide
    // directly. Both ways have to lead to the notice.
    engine::ui::test::Tap(window->gameObject()->Find("Container/BtnClose"));
    driver.RunFor(1.0);
    EXPECT_FALSE(Shown(EUIPanelType::Attendance));
    EXPECT_TRUE(Shown(EUIPanelType::NoticeNewWeapon));
}
