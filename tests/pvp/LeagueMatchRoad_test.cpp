// League matches as a player plays them, against the devserver over HTTP: from the lobby's
// enter button through the fight to the report (refused and sent again), the reward on
// both sides, the result panel, the next enemy and the lobby; the give-up reported as a
// loss; and the opening hours ending during a fight.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "battle/Status.h"
#include "core/BigIntegerUtils.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "fixtures/TitleRoad.h"
#include "pvp/GameState_PVP_Game_Play.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/PVPData.h"
#include "pvp/UIPanel_PVP_Enter.h"
#include "pvp/UIPanel_PVP_Game_Enter.h"
#include "pvp/UIPanel_PVP_Game_HUD.h"
#include "pvp/UIPanel_PVP_Game_Play.h"
#include "pvp/UIPanel_PVP_Game_Result.h"
#include "pvp/UIPanel_PVP_Gate.h"
#include "quests/ContentsLockData.h"
#include "state/GameOption.h"
#include "tables/_101_global_value.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UICom_WeaponSlot.h"

namespace {

using namespace testing_support;
using ELockType = ContentsLockData::ELockType;

GameData& Game() {
    return GameData::Instance();
}
PVPData& League() {
    return Game().pPVPData();
}
// Falls back to Enter while there is no game scene or the machine has no state yet, so a predicate
// can poll this during the title and loading without a null check of its own.
EGameState CurrentState() {
    Scene_Game* scene = Scene_Game::Find();
    return scene && scene->pFsm().GetCurrentState() ? scene->pFsm().GetCurrentStateID() : EGameState::Enter;
}
// Expected rewards are read from the table by key, so the assertions follow the table's data
// instead of fixed amounts.
int64_t G(int32_t key) {
    return _101_global_value::Value1(key);
}
// Expected texts pass through the same shortening as the amounts on the panels, so a text
// comparison does not depend on how large the number is.
std::string Short(int64_t n) {
    return BigIntegerUtils::ConvertToUserAssetString(n);
}

// Drives one device's account through title, stage, lobby and fight. EnterGame, EnterLobby and
// StartFight build on each other and must run in that order. They use fatal assertions, which only
// leave the helper itself, so a test wraps each call in ASSERT_NO_FATAL_FAILURE to stop as well.
class LeagueMatchRoad : public TitleRoad {
protected:
    void SetUp() override {
        // Assigned before the base SetUp so the arguments are in place when it runs; a fixed seed
        // keeps the server's random choices repeatable.
        serverArgs = {"--seed", "5"};
        TitleRoad::SetUp();
    }
    // Each frame: the states the machine passed through, and the player's heroes kept alive
    // while a test wants the fight to go on.
    void AfterFrame() override {
        ++frames;
        const EGameState now = CurrentState();
        // Repeats of the same state are folded: frames in Play, Play, Result, Next, Next leave
        // Play, Result, Next. Entered therefore counts entries and not frames. A state entered and
        // left between two calls of AfterFrame is not seen.
        if (states.empty() || states.back() != now) states.push_back(now);
        // The refill comes once a frame and skips the dead, so it holds the party up against
        // ordinary damage but does not revive a hero. Both helpers act only in the play state,
        // which keeps the lobby's heroes untouched.
        if (keepPlayersAlive && now == EGameState::PVP_Game_Play)
            if (HeroManager* heroes = HeroManager::Instance())
                for (auto& slot : heroes->pPlayers())
                    if (Hero* hero = slot.Get(); hero && !hero->IsDied())
                        hero->pStatus()->_hp = hero->pStatus()->pHpMax_Cal();
        // The opponent one hit from falling: the win comes on the next hits.
        if (weakenEnemies && now == EGameState::PVP_Game_Play)
            if (HeroManager* heroes = HeroManager::Instance())
                for (auto& slot : heroes->pPVPEnemies())
                    if (Hero* hero = slot.Get(); hero && !hero->IsDied())
                        hero->pStatus()->_hp = std::min<int64_t>(hero->pStatus()->_hp, 1);
    }
    // Counts how often the machine arrived in a state since the test began, which shows a double
    // transition that polling the current state would miss.
    size_t Entered(EGameState state) const {
        return static_cast<size_t>(std::count(states.begin(), states.end(), state));
    }

    // Prepares the account on the server first and logs in last, because the client takes its data
    // over at the login. A setting moved below StartTitle would change the server but not what the
    // game already holds.
    void EnterGame() {
        // Leaves 50000 s of the server's day, enough for a fight and for the clock
        // PastTheShortestWin moves. It goes out without ThisDevice, since the day belongs to the
        // server and not to one account.
        Control("server_day", {{"remain", "50000"}});
        Control("set_stage", ThisDevice({{"cur", "30"}, {"best", "30"}}));
        Control("set_currency", ThisDevice({{"currency", "gem"}, {"value", "100000"}}));
        // The old weapons go before the new ones are granted; in the other order the clear would
        // take the granted ones too. The party is then known: two ego weapons, in slots 0 and 1.
        Control("clear_weapons", ThisDevice());
        Control("set_weapon_slots", ThisDevice({{"lock_1", "0"}}));
        Control("grant_ego_weapon", ThisDevice({{"key", "103101"}, {"gold_level", "30"}, {"slot", "0"}}));
        Control("grant_ego_weapon", ThisDevice({{"key", "103201"}, {"gold_level", "30"}, {"slot", "1"}}));
        Control("set_guide_missions", ThisDevice({{"complete_through", "27"}, {"graduation", "1"}}));
        // Fills the server with opponents to draw from, at a tenth of the strength, against a
        // party whose weapons are at gold level 30.
        Control("pvp_population", ThisDevice({{"count", "64"}, {"strength", "0.1"}}));
        // The server takes the content as a number, so the enum goes through int32_t before it
        // becomes text.
        for (ELockType key : {ELockType::_menu_worldMap, ELockType::_world_arena})
            Control("contents_lock", ThisDevice({{"content_id", std::to_string(static_cast<int32_t>(key))},
                                                 {"lock", "0"},
                                                 {"taken", "1"}}));
        // A match takes one ticket at its start, so five leave room for the fight and for the
        // check that the count falls by one.
        Control("pvp_standing", ThisDevice({{"ticket", "5"}}));
        ASSERT_NO_FATAL_FAILURE(StartTitle());
        ASSERT_TRUE(Play(InGameEnter, 30)) << testing::PrintToString(boxes);
        ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Stage_Play; }, false, 10));
        ASSERT_NO_FATAL_FAILURE(PastTheNotice());
        // Read in the stage before the arena is visited. The tests compare it again after leaving,
        // to show that the party got back the power it had.
        stagePower = WeaponManager::GetTeamAttPower();
    }
    // Ready for a tap: the lobby is up, the gate has been switched off and no touch lock covers
    // the screen. Both states count, PVP_Enter on the first arrival and PVP_Game_Next after a
    // match. The gate is checked for null because the panel may not exist yet.
    static bool Lobby() {
        auto* gate = Panel<UIPanel_PVP_Gate>(EUIPanelType::PVP_Gate);
        const EGameState s = CurrentState();
        return (s == EGameState::PVP_Enter || s == EGameState::PVP_Game_Next) &&
               Shown(EUIPanelType::PVP_Game_Enter) && gate && !gate->gameObject()->activeSelf() &&
               !Shown(EUIPanelType::TouchLock);
    }
    void EnterLobby() {
        ASSERT_NO_FATAL_FAILURE(FromWorldMap(3, [] { return Shown(EUIPanelType::PVP_Enter); }));
        auto* screen = Panel<UIPanel_PVP_Enter>(EUIPanelType::PVP_Enter);
        ASSERT_NE(screen, nullptr);
        // The league's card; the tournament's card on the same screen has a button of the same
        // name, so the search starts from _normal.
        ASSERT_TRUE(TapUntil(screen->_normal->gameObject()->Find("BtnEnter"),
                             [] { return CurrentState() == EGameState::PVP_Enter; }));
        ASSERT_TRUE(Run(Lobby, false, 20));
    }
    // Searches the panel afresh on each call and gives null when the lobby panel does not exist.
    engine::SceneObject* LobbyButton(const char* name) {
        auto* lobby = Panel<UIPanel_PVP_Game_Enter>(EUIPanelType::PVP_Game_Enter);
        return lobby ? lobby->_rtContainer->gameObject()->Find(name) : nullptr;
    }
    // The lobby's enter button until the fight runs.
    void StartFight() {
        ASSERT_TRUE(Run(Lobby, false, 20));
        // The opponent is already held in the lobby, before the fight is entered;
        // PastTheShortestWin and the tests read its name from here.
        ASSERT_NE(League().pNorInfo().pEnemy(), nullptr);
        ASSERT_TRUE(
            TapUntil(LobbyButton("BtnEnter"), [] { return CurrentState() == EGameState::PVP_Game_Enter; }));
        // PVP_Game_Enter is only a passage. The machine moves on to the play state by itself,
        // without another tap.
        ASSERT_TRUE(Run([] { return CurrentState() == EGameState::PVP_Game_Play; }, false, 10));
    }
    // Sends a control request and runs frames until its answer is in. The game goes on meanwhile,
    // so asking during a fight lets the fight continue. Without an answer the result is a null
    // json and the test is marked failed.
    nlohmann::json Ask(const std::string& action, engine::net::FormFields more = {}) {
        more.insert(more.begin(), {"action", action});
        std::optional<engine::net::HttpResponse> got;
        engine::net::Http().Send(server.ControlRequest(ThisDevice(std::move(more))),
                                 [&](const auto&, const engine::net::HttpResponse& res) { got = res; });
        EXPECT_TRUE(Run([&] { return got.has_value(); }));
        EXPECT_TRUE(got && got->status == 200) << action << ": " << (got ? got->body : "no answer");
        // Parsing with exceptions off turns a malformed body into a discarded value instead of
        // throwing out of the test.
        return got ? nlohmann::json::parse(got->body, nullptr, false) : nlohmann::json();
    }
    // A missing asset reads as -1, which no balance held by the client would equal, so the
    // comparison fails instead of passing on a default of zero.
    int64_t ServerAsset(const char* name) { return Ask("account_state")["asset"].value(name, int64_t{-1}); }
    // The server's clock moved past the shortest win the ceiling allows over the held enemy.
    void PastTheShortestWin() {
        // The held enemy is matched to the server's population by its name, to get the player id
        // the next questions need. An id of 0 stands for not found.
        const std::string name = League().pNorInfo().pEnemy()->pName();
        int64_t id = 0;
        const nlohmann::json population = Ask("pvp_population");
        for (const auto& p : population["players"])
            if (p["name"] == name) id = p["player_id"].get<int64_t>();
        ASSERT_NE(id, 0) << name;
        // The maximum HP is asked for at this account's level, so the bound is computed for the
        // opponent as this player meets it.
        const std::string level = std::to_string(Ask("fight_bounds")["account_level"].get<int64_t>());
        const int64_t hp = Ask("pvp_other_player", {{"id", std::to_string(id)}, {"account_level", level}})
                               .value("max_hp", int64_t{0});
        // A reply without the field reads as infinity, which fails the check below instead of
        // moving the clock by a made-up amount.
        const double shortest =
            Ask("fight_bounds",
                {{"gold", "1"}, {"pvp", "1"}, {"enemy_hp", std::to_string(hp)}, {"seconds", "1"}})
                .value("shortest_win", std::numeric_limits<double>::infinity());
        // Keeps the advance under the 50000 s that EnterGame left in the day, so that moving the
        // clock does not also end the day.
        ASSERT_LT(shortest, 40000);
        // The cast drops the fraction and the 4 makes up for it: a shortest win of 95.6 s advances
        // the clock by 99 s, more than three seconds past the bound.
        Control("server_day", {{"advance", std::to_string(static_cast<int64_t>(shortest) + 4)}});
    }
    // The next count reports are answered with status -7, and the one after them goes through. It
    // has to be called before the fight is decided, because the report follows the decision
    // without another step by the test.
    void FailNextClears(int count) {
        Control("fail", {{"key", "/clear_pvp_nor"},
                         {"mode", "status"},
                         {"status", "-7"},
                         {"count", std::to_string(count)}});
    }
    // Counts exact paths over the requests recorded so far, refused ones included. Tests that care
    // about one step take the count before it and compare the difference.
    size_t Sent(const std::string& path) const {
        const Strings all = Requests();
        return static_cast<size_t>(std::count(all.begin(), all.end(), path));
    }

    std::vector<EGameState> states;
    // Both switches are read by AfterFrame, so a change takes effect with the next frame that
    // runs.
    bool keepPlayersAlive = false;
    bool weakenEnemies = false;
    int64_t frames = 0;
    // The party's attack power in the stage, set by EnterGame.
    int64_t stagePower = 0;
};

TEST_F(LeagueMatchRoad, AWonMatchIsReportedUntilAcceptedRewardedOnceAndLeadsToTheNextEnemy) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(EnterLobby());
    // The standing before the match. Tickets change at the start of the fight, the rest with the
    // accepted report, so all of it has to be read before StartFight.
    const int32_t tickets = League().pTicket();
    const int64_t gems = Game().GetGem(), honor = Game().GetHonorPoint();
    const int32_t rating = League().pNorInfo().pRating();
    const std::string enemyName = League().pNorInfo().pEnemy()->pName();
    ASSERT_NO_FATAL_FAILURE(StartFight());
    // The ticket is spent by starting, not by finishing, and the client's count and the server's
    // must agree on it.
    EXPECT_EQ(League().pTicket(), tickets - 1);
    EXPECT_EQ(Ask("pvp_standing")["ticket"], tickets - 1);

    // The server's clock past the ceiling's shortest win; two refusals waiting for the report;
    // the player's party kept up and the opponent's brought low, so the fight is a win.
    keepPlayersAlive = true;
    // The order matters. The questions to the server run frames of the fight, so the party is
    // protected first. The opponent is weakened only after the clock has moved and the refusals
    // are set, or the win could be reported too early for both.
    ASSERT_NO_FATAL_FAILURE(PastTheShortestWin());
    FailNextClears(2);
    weakenEnemies = true;
    auto* play = dynamic_cast<GameState_PVP_Game_Play*>(
        Scene_Game::Find()->pFsm().GetState(EGameState::PVP_Game_Play));
    ASSERT_NE(play, nullptr);
    // Ends on the decision or on any departure from the play state, so a fight that ended some
    // other way fails at the next check and not after the full two minutes.
    ASSERT_TRUE(
        Run([play] { return play->pIsEnd() || CurrentState() != EGameState::PVP_Game_Play; }, false, 120))
        << "game time " << League().pGameTime();
    ASSERT_TRUE(play->pIsWin()) << "game time " << League().pGameTime() << " frames " << frames;
    keepPlayersAlive = weakenEnemies = false;
    int64_t bestDamage = 0;
    int32_t bestSlot = 0;
    // Read here to be compared with the weapon and damage the result panel shows as the best of
    // the match.
    League().GetWeaponBestInfo(bestSlot, bestDamage);
    EXPECT_GT(bestDamage, 0);
    const auto best = Game().pWeaponData().GetEquip(bestSlot)->pWeapon();

    for (int refusal = 0; refusal < 2; ++refusal) {
        // Each refusal raises a box and answering it sends the report again. The result panel must
        // stay away until a report is accepted.
        ASSERT_TRUE(Run([this] { return Box() != nullptr; }, false, 20)) << refusal;
        EXPECT_EQ(BoxText(), "ERROR CODE : -7");
        EXPECT_FALSE(Shown(EUIPanelType::PVP_Game_Result));
        ASSERT_NO_FATAL_FAILURE(AnswerBox());
    }
    ASSERT_TRUE(Run([] { return Shown(EUIPanelType::PVP_Game_Result); }, false, 20));
    // Two refused and one accepted.
    EXPECT_EQ(Sent("/clear_pvp_nor"), 3u);
    EXPECT_EQ(CurrentState(), EGameState::PVP_Game_Result);

    // Credited once, alike on both sides.
    const int32_t added = League().pNorInfo().pRating() - rating;
    EXPECT_GT(added, 0);
    // The gem and honor amounts of a win at tier 0, whose keys differ from those of the higher
    // tiers.
    EXPECT_EQ(Game().GetGem(), gems + G(101614));
    EXPECT_EQ(Game().GetHonorPoint(), honor + G(101615));
    // Equal balances show that the refused reports credited nothing on the server that the client
    // does not know of.
    EXPECT_EQ(ServerAsset("gem"), Game().GetGem());
    EXPECT_EQ(ServerAsset("honor_point"), Game().GetHonorPoint());
    auto* result = Panel<UIPanel_PVP_Game_Result>(EUIPanelType::PVP_Game_Result);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->_gbjWin->activeSelf());
    EXPECT_EQ(result->_textRating->text(),
              TableManager::GetString(99101993, League().pNorInfo().pRating(), added));
    EXPECT_EQ(result->_textRewardGemAdd->text(), "+" + Short(G(101614)));
    EXPECT_EQ(result->_textRewardHonorAdd->text(), "+" + Short(G(101615)));
    EXPECT_EQ(result->_textRewardHonor->text(), Short(Game().GetHonorPoint()));
    EXPECT_EQ(result->_weaponSlot->pWeapon(), best);
    EXPECT_EQ(result->_textMVPDamage->text(), TableManager::GetString(99101528) + Short(bestDamage));
    ASSERT_FALSE(League().pNorInfo().pBattleRecords().empty());
    // The newest match stands at the front of the records.
    EXPECT_TRUE(League().pNorInfo().pBattleRecords().front()._isWin);
    EXPECT_EQ(League().pNorInfo().pBattleRecords().front()._enemyName, enemyName);

    // Closed: the next enemy, the arena rebuilt, the lobby.
    const size_t enemyAsks = Sent("/get_pvp_nor_enemy");
    // The panel scales in; the tap waits for full size, when the opening tween has brought the
    // frame to its place.
    ASSERT_TRUE(Run([result] { return result->_rtContainer->gameObject()->localScale().x >= 1; }));
    ASSERT_TRUE(TapUntil(result->_rtContainer->gameObject()->Find("BtnClose"),
                         [] { return CurrentState() == EGameState::PVP_Game_Next; }));
    ASSERT_TRUE(Run(Lobby, false, 20));
    EXPECT_EQ(Entered(EGameState::PVP_Game_Next), 1u);
    // Closing the result asks for one new opponent, no matter how often the report had to be sent.
    EXPECT_EQ(Sent("/get_pvp_nor_enemy"), enemyAsks + 1);
    ASSERT_NE(League().pNorInfo().pEnemy(), nullptr);
    EXPECT_FALSE(Shown(EUIPanelType::PVP_Game_Result));
    int standing = 0;
    // One living hero for each weapon of the new opponent: fewer would mean a missing seat, more
    // or a dead one would mean leftovers of the last fight.
    for (auto& slot : HeroManager::Instance()->pPVPEnemies())
        if (Hero* hero = slot.Get()) {
            ++standing;
            EXPECT_FALSE(hero->IsDied());
        }
    EXPECT_EQ(standing, static_cast<int>(League().pNorInfo().pEnemy()->pWeapons().size()));
    EXPECT_EQ(ServerAsset("gem"), Game().GetGem()) << "nothing credited twice";

    // Logged in again: the same honour and gems from the server, the match first in the records.
    const int64_t heldGems = Game().GetGem(), heldHonor = Game().GetHonorPoint();
    ASSERT_NO_FATAL_FAILURE(Quit());
    ASSERT_NO_FATAL_FAILURE(StartTitle());
    ASSERT_TRUE(Play(InGameEnter, 30)) << testing::PrintToString(boxes);
    EXPECT_EQ(Game().GetGem(), heldGems);
    EXPECT_EQ(Game().GetHonorPoint(), heldHonor);
    ASSERT_FALSE(League().pNorInfo().pBattleRecords().empty());
    EXPECT_TRUE(League().pNorInfo().pBattleRecords().front()._isWin);
    EXPECT_EQ(League().pNorInfo().pBattleRecords().front()._enemyName, enemyName);
}

// The give-up: every player hero dies, the loss is reported and paid; a close that comes
// before the report's answer and the answer leave the result state once. The lobby's exit
// then gives the stage back its gold levels.
TEST_F(LeagueMatchRoad, TheGiveUpIsReportedAsALossAndTheStateLeavesOnce) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(EnterLobby());
    const int64_t gems = Game().GetGem(), honor = Game().GetHonorPoint();
    ASSERT_NO_FATAL_FAILURE(StartFight());
    // The refusal keeps the result state waiting on its box, which gives the test a moment to send
    // the close before the report is accepted.
    FailNextClears(1);
    auto* board = Panel<UIPanel_PVP_Game_Play>(EUIPanelType::PVP_Game_Play);
    ASSERT_NE(board, nullptr);
    // The exit button asks first; the fight is given up only when the box is confirmed.
    ASSERT_TRUE(TapUntil(board->_gbjMenus->Find("BtnExit"), [this] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), TableManager::GetString(99102077));
    ASSERT_NO_FATAL_FAILURE(AnswerBox());
    for (auto& slot : HeroManager::Instance()->pPlayers())
        if (Hero* hero = slot.Get()) {
            EXPECT_TRUE(hero->IsDied());
        }
    // The server's clock was not moved in this test, and the loss is still accepted on the second
    // try: the shortest time is a bound on wins.
    ASSERT_TRUE(Run([this] { return Box() != nullptr; }, false, 20));
    EXPECT_EQ(BoxText(), "ERROR CODE : -7");
    // The close first (as a panel that finishes on its own would send it), then the answer.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnClosePVPResult());
    // An early close must not leave the state while the report is still open.
    EXPECT_EQ(CurrentState(), EGameState::PVP_Game_Result);
    ASSERT_NO_FATAL_FAILURE(AnswerBox());
    ASSERT_TRUE(Run([] { return CurrentState() == EGameState::PVP_Game_Next; }, false, 20));
    // A loss pays its own pair of amounts, which do not depend on the tier.
    EXPECT_EQ(Game().GetGem(), gems + G(101616));
    EXPECT_EQ(Game().GetHonorPoint(), honor + G(101617));
    EXPECT_EQ(ServerAsset("gem"), Game().GetGem());
    EXPECT_EQ(ServerAsset("honor_point"), Game().GetHonorPoint());
    EXPECT_FALSE(League().pNorInfo().pBattleRecords().front()._isWin);
    auto* result = Panel<UIPanel_PVP_Game_Result>(EUIPanelType::PVP_Game_Result);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->_gbjLose->activeSelf());
    EXPECT_EQ(result->_textRewardGemAdd->text(), "+" + Short(G(101616)));
    // The state has already moved on while the panel is still up. This tap closes the panel, and
    // the count below shows that it does not enter the next state a second time.
    ASSERT_TRUE(TapUntil(result->_rtContainer->gameObject()->Find("BtnClose"),
                         [] { return !Shown(EUIPanelType::PVP_Game_Result); }));
    ASSERT_TRUE(Run(Lobby, false, 20));
    EXPECT_EQ(Entered(EGameState::PVP_Game_Next), 1u);

    ASSERT_TRUE(TapUntil(LobbyButton("BtnExit"), [] { return CurrentState() == EGameState::PVP_Exit; }));
    ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Stage_Play; }, false, 20));
    EXPECT_EQ(WeaponManager::GetTeamAttPower(), stagePower);
}

// The hours end mid-fight: the fight goes on, and after the result the mode is left with
// the closed box.
TEST_F(LeagueMatchRoad, HoursEndingDuringAFightEndTheModeAfterTheResult) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(EnterLobby());
    ASSERT_NO_FATAL_FAILURE(StartFight());
    // The server and the client each keep the remaining time, so both are told; with only one
    // changed they would disagree about the hours.
    Control("server_day", {{"remain", "1799"}});
    Game().pRemainTimeOfToday(1799);
    // Half a second of frames in which a fight cut short by the hours would show.
    Idle(0.5);
    EXPECT_EQ(CurrentState(), EGameState::PVP_Game_Play);
    // Gives the fight up directly, without the menu and its question, which the give-up test
    // covers.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnPVPExit());
    ASSERT_TRUE(Run([] { return Shown(EUIPanelType::PVP_Game_Result); }, false, 20));
    EXPECT_FALSE(League().pIsRecvData());
    auto* result = Panel<UIPanel_PVP_Game_Result>(EUIPanelType::PVP_Game_Result);
    ASSERT_TRUE(Run([result] { return result->_rtContainer->gameObject()->localScale().x >= 1; }));
    // Waits for any state but the result, since the way out may pass its next state quickly. The
    // recorded states then show that PVP_Exit was entered once.
    ASSERT_TRUE(TapUntil(result->_rtContainer->gameObject()->Find("BtnClose"),
                         [] { return CurrentState() != EGameState::PVP_Game_Result; }));
    ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Stage_Play; }, false, 20));
    EXPECT_EQ(Entered(EGameState::PVP_Exit), 1u);
    // The closed box comes up once the stage is back, so it is awaited after the state and not
    // before.
    ASSERT_TRUE(Run([this] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), TableManager::GetString(99102046));
    EXPECT_EQ(WeaponManager::GetTeamAttPower(), stagePower);
    // A lock left behind would block the player's taps in the stage.
    EXPECT_FALSE(Shown(EUIPanelType::TouchLock));
}

// A knockout round fought through the same states: the tournament's title and competitor on
// the HUD, the report refused once and sent again, every answer announced to the tournament's
// screens, and the way back to its hub with nothing to fetch.
TEST_F(LeagueMatchRoad, AKnockoutRoundIsReportedUntilAcceptedAndAnnouncedEachTime) {
    // The tournament's settings go to the server before EnterGame, for the same reason as the
    // account's: the login carries them over.
    Control("server_value", ThisDevice({{"id", "11"}, {"value", "1"}}));
    Control("knockout_state", ThisDevice({{"ticket", "1"}}));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(FromWorldMap(3, [] { return Shown(EUIPanelType::PVP_Enter); }));
    auto* screen = Panel<UIPanel_PVP_Enter>(EUIPanelType::PVP_Enter);
    ASSERT_TRUE(TapUntil(screen->_tournament->gameObject()->Find("BtnEnter"),
                         [] { return CurrentState() == EGameState::PVP_Enter; }));
    auto* gate = Panel<UIPanel_PVP_Gate>(EUIPanelType::PVP_Gate);
    ASSERT_TRUE(Run([gate] { return gate && !gate->gameObject()->activeSelf(); }, false, 20));

    // What the hub does before a round: the bracket made, the game begun, the competitor shown.
    WebClient* client = WebClient::Instance();
    // An empty optional means no answer yet, and false means a refusal, so waiting and checking
    // stay separate steps. The game can begin only after the bracket has been made.
    std::optional<bool> made, begun;
    client->KnockoutStage_Make_Game([&](bool ok) { made = ok; });
    ASSERT_TRUE(Run([&] { return made.has_value(); }));
    ASSERT_TRUE(*made);
    client->KnockoutStage_Begin_Game([&](bool ok) { begun = ok; });
    ASSERT_TRUE(Run([&] { return begun.has_value(); }));
    ASSERT_TRUE(*begun);
    // The announcement has the arena place the competitor's heroes, one for each weapon.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnPVPKnockoutStageUpdate());
    int competitors = 0;
    for (auto& slot : HeroManager::Instance()->pPVPEnemies())
        if (slot.Get()) ++competitors;
    EXPECT_EQ(competitors, static_cast<int>(Game()._knockout_stage_competitor.pWeapons().size()));
    ASSERT_GT(competitors, 0);

    // Counts announcements. It is a local that the handler knows by pointer, so it has to be
    // removed before the test's scope ends.
    struct Updates : ObserverSystem::Listener {
        int count = 0;
        void OnEvent(const ObserverSystem::Msg::Base&) override { ++count; }
    } updates;
    // Registered after the test's own announcement above, so the count starts with those the
    // report causes.
    ObserverSystem::Handler::RegListner(&updates, ObserverSystem::EType::OnPVPKnockoutStageUpdate);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnEnterPVP());
    ASSERT_TRUE(Run([] { return CurrentState() == EGameState::PVP_Game_Play; }, false, 10));
    auto* hud = Panel<UIPanel_PVP_Game_HUD>(EUIPanelType::PVP_Game_HUD);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->_textLeague->text(), TableManager::GetString(99103554));
    EXPECT_EQ(hud->_textGroup->text(), "ROUND 1");
    EXPECT_EQ(hud->_textEnemyName->text(), Game()._knockout_stage_competitor.pName());
    // A knockout round has no league rank, so the field is emptied.
    EXPECT_EQ(hud->_textMyRank->text(), "");

    Control(
        "fail",
        {{"key", "/pvp_knockout_stage_process_game"}, {"mode", "status"}, {"status", "-7"}, {"count", "1"}});
    // Raised by hand so that the loss can be seen to lower it; left at false, the check below
    // would pass without proving anything.
    GameOption::_knockoutstage_show_win_effect = true;
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnPVPExit());
    ASSERT_TRUE(Run([this] { return Box() != nullptr; }, false, 20));
    EXPECT_EQ(BoxText(), "ERROR CODE : -7");
    EXPECT_EQ(Box()->Messages().size(), 1u) << "one box a refusal";
    // The refusal is announced as well as the acceptance: one after the first answer, two after
    // the second.
    EXPECT_EQ(updates.count, 1);
    ASSERT_NO_FATAL_FAILURE(AnswerBox());
    ASSERT_TRUE(Run([] { return Shown(EUIPanelType::PVP_KnockoutStage_Result); }, false, 20));
    EXPECT_EQ(updates.count, 2);
    EXPECT_FALSE(GameOption::_knockoutstage_show_win_effect);
    EXPECT_EQ(Sent("/pvp_knockout_stage_process_game"), 2u);
    EXPECT_EQ(Game()._knockout_stage_info.lose_count, 1);

    const size_t enemyAsks = Sent("/get_pvp_nor_enemy");
    // Closes the result through the event the close button sends, and the machine goes back by way
    // of PVP_Game_Next as it does after a league match.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnClosePVPResult());
    ObserverSystem::Handler::RemoveListner(&updates);
    ASSERT_TRUE(
        Run([] { return CurrentState() == EGameState::PVP_Game_Next && !Shown(EUIPanelType::TouchLock); },
            false, 20));
    EXPECT_EQ(Sent("/get_pvp_nor_enemy"), enemyAsks) << "the tournament holds its next competitor";
    EXPECT_TRUE(Shown(EUIPanelType::PVP_Knockout_stage));
    EXPECT_TRUE(Shown(EUIPanelType::PVP_Game_HUD));
}

}  // namespace
