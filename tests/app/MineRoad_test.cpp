// A mine run played against the devserver over HTTP: the entry as the mine window makes
// it, the fight against the growing monster on the frame driver, the exit question of the
// HUD, the report the server bounds, the result screen and the way back to the stage. The
// server's day clock stands still, moved on by the game time the frames made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "app/Scene_Game.h"
#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "battle/Map.h"
#include "battle/Monster.h"
#include "battle/MonsterManager.h"
#include "battle/Status.h"
#include "core/BigIntegerUtils.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/TimeScaler.h"
#include "engine/base/Random.h"
#include "engine/frame/Time.h"
#include "engine/ui/Text.h"
#include "fixtures/TitleRoad.h"
#include "modes/mine/GameState_Mine_Result.h"
#include "modes/mine/MineData.h"
#include "modes/mine/UIPanel_Mine.h"
#include "net/RoadUI.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/UIPanel_MessageBox.h"

namespace {

using namespace testing_support;

// The real length of a frame in the fights. Game time is this times the time scale: at double
// speed one frame makes 1/30 s of it.
constexpr float kFrame = 1.0f / 60.0f;

GameData& Game() {
    return GameData::Instance();
}
MineData& Mine() {
    return Game().pMineData();
}

// Without a scene or a current state this gives Enter, so a wait for another state simply goes on
// while the scene is still being built.
EGameState CurrentState() {
    Scene_Game* scene = Scene_Game::Find();
    return scene && scene->pFsm().GetCurrentState() ? scene->pFsm().GetCurrentStateID() : EGameState::Enter;
}

// The road's screen form, with a call after each box it pushes.
class PushedRoadBoxes final : public IRoadUI {
public:
    PushedRoadBoxes() = default;
    PushedRoadBoxes(const PushedRoadBoxes&) = delete;
    PushedRoadBoxes& operator=(const PushedRoadBoxes&) = delete;
    // Takes itself out only if it is still the installed form. The fixture owns this object, and
    // RoadUI must not keep a pointer to it once the test is gone.
    ~PushedRoadBoxes() override {
        if (&RoadUI::Get() == this) RoadUI::Install(nullptr);
    }
    // In front of the form installed now.
    void Install(std::function<void()> pushed) {
        // Skipped when this form is in front already: `_screen` would otherwise point at this
        // object, and each call would forward to itself without end.
        if (&RoadUI::Get() != this) _screen = &RoadUI::Get();
        _pushed = std::move(pushed);
        RoadUI::Install(this);
    }
    // Forwards as it is. `_screen` is set by Install, so no call may come in before that.
    void ShowWait(bool show, bool icon, float autoHide) override { _screen->ShowWait(show, icon, autoHide); }
    void ShowMessageBox(const std::string& text, std::function<void()> onOk,
                        std::optional<std::string> label) override {
        // The box is pushed first and the call made after it, so the callback finds the new
        // message already in the box's list.
        _screen->ShowMessageBox(text, std::move(onOk), std::move(label));
        _pushed();
    }
    void ShowNotice(const std::string& text) override { _screen->ShowNotice(text); }

private:
    // The form that stood here before, not owned; it has to live as long as calls come in.
    IRoadUI* _screen = nullptr;
    std::function<void()> _pushed;
};

// Fixture for mine runs. A test sets the mine on the server with MineState, enters with StartRun
// or the bare requests, makes game time with Fight, moves the server's clock by the same time with
// AdvanceServer and only then reports the run. Checks then compare the client's MineData with the
// account the server keeps.
class MineRoad : public TitleRoad {
protected:
    void SetUp() override {
        serverArgs = {"--seed", "5"};
        TitleRoad::SetUp();
        // Seeded after the base set-up, so random numbers drawn there do not shift those of the
        // test.
        engine::random::Seed(21);
    }
    void TearDown() override {
        // A test may have raised the default speed. It is put back to 1 before the base tears
        // down, while the scaler still exists, so that the next test starts at normal speed.
        if (TimeScaler* scaler = TimeScaler::Instance()) {
            scaler->pDefaultTimeScale(1);
            scaler->Set_AtDefalut();
        }
        TitleRoad::TearDown();
    }

    void EnterGame() {
        ASSERT_NO_FATAL_FAILURE(StartTitle());
        // Installed once the title has started, to stand in front of the form in use by then; the
        // boxes of the way into the game are recorded as well.
        roadBoxes.Install([this] { RecordBoxes(); });
        ASSERT_TRUE(Play(InGameEnter, 30)) << testing::PrintToString(boxes);
        ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Stage_Play; }, false, 10));
        ASSERT_NO_FATAL_FAILURE(PastTheNotice());
        // The server's clock moves only when the test says, by the game time played.
        ASSERT_NO_FATAL_FAILURE(Control("server_day", {{"remain", "60000"}}));
    }
    // Changes the server's side only. The client learns of it with the next GetMine, which
    // StartRun makes itself.
    void MineState(engine::net::FormFields fields) {
        ASSERT_NO_FATAL_FAILURE(Control("mine_state", ThisDevice(std::move(fields))));
    }
    // The server takes whole seconds, so the time is rounded up and one is added: 3.2 s played
    // moves it by 5. Its clock is then not behind the game time made.
    void AdvanceServer(double seconds) {
        ASSERT_NO_FATAL_FAILURE(
            Control("server_day", {{"advance", std::to_string(static_cast<int>(std::ceil(seconds)) + 1)}}));
    }
    // A copy taken at the time of the call, so one kept by a test can be compared with a later
    // one.
    nlohmann::json ServerMine() { return ServerAccount()["features"]["mine"]; }

    // Every message box shown, each once, however fast they stack and are answered: seen
    // after each frame, and the road's own (the error codes) also as they are pushed. A
    // reply is taken early in a frame, before the frame's taps: the box it pushes can be
    // answered by a tap of that same frame, never to be seen at a frame's end.
    void AfterFrame() override { RecordBoxes(); }
    void RecordBoxes() {
        auto* box = Panel<UIPanel_MessageBox>(EUIPanelType::MessageBox);
        if (!box) return;
        // Keyed by the message's id, and emplace leaves an existing entry alone: a message that
        // stays up for fifty frames is stored once, while two messages of the same text are two
        // entries.
        for (const auto& message : box->Messages()) shownBoxes.emplace(message._uid, message._msg);
    }
    size_t ShownCount(const std::string& text) const {
        return static_cast<size_t>(std::count_if(shownBoxes.begin(), shownBoxes.end(),
                                                 [&](const auto& entry) { return entry.second == text; }));
    }
    // Not cleared during a test, so ShownCount covers everything from the first recorded box on.
    std::map<int32_t, std::string> shownBoxes;
    PushedRoadBoxes roadBoxes;

    template <class T>
    T Wait(const std::function<void(std::function<void(T)>)>& send) {
        // Turns a request with a callback into a plain call: it sends, runs frames until the
        // answer is in and returns it. Without an answer the test is marked failed and T{} comes
        // back, which is 0 or false and so does not pass for success.
        std::optional<T> got;
        send([&](T v) { got = v; });
        EXPECT_TRUE(Run([&] { return got.has_value(); }));
        return got.value_or(T{});
    }
    int32_t GetMine() {
        return Wait<int32_t>([](auto done) { WebClient::Instance()->GetMineInfo(done, false); });
    }
    int32_t EnterMine() {
        return Wait<int32_t>([](auto done) { WebClient::Instance()->EnterMine(done); });
    }
    int32_t ClearMine() {
        // Keeps the result code and drops the two amounts; tests read what was paid from the
        // server's account instead.
        return Wait<int32_t>([](auto done) {
            WebClient::Instance()->ClearMine([done](int32_t r, int64_t, int64_t) { done(r); });
        });
    }

    // The window's entry: "/enter_mine" accepted, then the run's message; until the fight.
    void StartRun() {
        // The mine is fetched first so that the client holds the state just set on the server. The
        // message goes out only after the server has accepted the entry, because it is what sends
        // the scene into the fight.
        ASSERT_EQ(GetMine(), 1);
        ASSERT_EQ(EnterMine(), 1);
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::DoEnterMine());
        ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Mine_Stage; }, false, 15));
        ASSERT_TRUE(Shown(EUIPanelType::Mine_HUD));
    }
    // Fixed game frames until `done` or the game seconds run out; the game time made.
    double Fight(const std::function<bool()>& done, double maxGameSeconds) {
        // Adds up scaled frame times, so the result is game time and may pass the limit by one
        // frame. Time must be running: while the game is paused the sum stays put, and only `done`
        // can end the loop.
        double played = 0;
        while (played < maxGameSeconds && !done()) {
            driver.RunFrame(kFrame);
            played += static_cast<double>(engine::Time::deltaTime());
        }
        return played;
    }
    UIPanel_Mine_HUD* Hud() { return Panel<UIPanel_Mine_HUD>(EUIPanelType::Mine_HUD); }
    UIPanel_Mine_Result* Result() { return Panel<UIPanel_Mine_Result>(EUIPanelType::Mine_Result); }
    // The front of the list, or null when it is empty. Ask again after a kill, as another monster
    // then stands there.
    static Monster* MineMonster() {
        MonsterManager* monsters = MonsterManager::Instance();
        return monsters && !monsters->pMonsters().empty() ? monsters->pMonsters().front() : nullptr;
    }
    // The exit question asked and confirmed through the HUD.
    void LeaveRun() {
        // Returns once the question is answered. The report and the result screen follow in later
        // frames, which the caller has to run.
        UIPanel_Mine_HUD* hud = Hud();
        ASSERT_NE(hud, nullptr);
        Tap(hud->gameObject()->Find("Menus/BtnExit"), "mine exit");
        ASSERT_TRUE(Run([&] { return Box() != nullptr; }));
        ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    }
    // Loads the player from the server again. Tests that check a balance set the client's to 0
    // first, so that the number they find can only have come from this download.
    void Download() {
        std::optional<bool> downloaded;
        WebClient::Instance()->GetPlayer([&](bool ok, bool) { downloaded = ok; });
        ASSERT_TRUE(Run([&] { return downloaded.has_value(); }));
        ASSERT_TRUE(*downloaded);
    }
};

TEST_F(MineRoad, ARunFromItsButtonsCountsEachHitKeepsTheRecordAndPaysTheObsidianOnBothSides) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(MineState({{"level", "3"}, {"hp", "120"}, {"ticket", "5"}, {"record", "0"}}));
    ASSERT_EQ(GetMine(), 1);
    const int32_t tickets = Mine().pTicket();
    // Starting from full tickets makes the entry the step below the cap, which is what schedules
    // the notice checked further down.
    ASSERT_EQ(tickets, Mine().pTicketMax());
    ASSERT_NO_FATAL_FAILURE(StartRun());
    EXPECT_EQ(Mine().pTicket(), tickets - 1);
    EXPECT_EQ(ServerMine()["ticket"], tickets - 1);
    // Below the cap the full-ticket notice is scheduled.
    EXPECT_TRUE(Run([&] {
        // The list is read again on each try, since the request may go out some frames after the
        // entry.
        const auto paths = Requests();
        return std::find(paths.begin(), paths.end(), "/noti_create") != paths.end();
    }));
    ASSERT_EQ(Mine().pPlayLevel()->_key, 3);
    ASSERT_EQ(Mine().pPlayHp(), 120);

    // With the fight held, one hero's hit of 500 on the 120 left.
    TimeScaler::Instance()->Pause(TimeScaler::EPauseOwnerType::Tutorial);
    Monster* mine = MineMonster();
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(mine->pIsMine());
    ASSERT_EQ(Mine().pPlayDamage(), 0);
    Hero* hero = nullptr;
    for (Hero* h : HeroManager::Instance()->pHeros())
        if (h && !hero) hero = h;
    ASSERT_NE(hero, nullptr);
    // Read before the blow, because Damage changes it; it bounds what the hit may count for.
    const int64_t before = mine->pStatus()->_hp;
    const engine::Vec3 place = mine->pPos();
    // Two steps: Damage takes the hit points, and the message credits the hit to the hero. The
    // amount it carries is min(500, 120) = 120.
    mine->Damage(500);
    ObserverSystem::Handler::Broadcast(
        ObserverSystem::Msg::OnDamage(hero->pUniqueKey(), mine, 500, std::min<int64_t>(500, before)));
    // The 380 points beyond the monster's last 120 count neither for the run nor for the hero's
    // weapon slot.
    EXPECT_EQ(Mine().pPlayDamage(), 120);
    EXPECT_EQ(Mine().GetWeaponDamage(hero->pEquipIndex()), 120);
    EXPECT_EQ(Mine().pPlayLevel()->_key, 4);
    // Fetched again, since the first monster was replaced when its level fell.
    Monster* next = MineMonster();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->pIsMine());
    // The new monster starts with full hit points: the surplus of the blow is not carried over to
    // level 4.
    EXPECT_EQ(next->pStatus()->_hp, MineData::LevelHpMax(*Mine().pPlayLevel()));
    EXPECT_EQ(next->pPos().x, place.x);
    // Resumed under the same owner as the pause above.
    TimeScaler::Instance()->Resume(TimeScaler::EPauseOwnerType::Tutorial);

    // About 3 s, and on until the party has reached the new monster.
    const double played =
        Fight([] { return Mine().pPlayTime_Cur() >= 3.0 && Mine().pPlayDamage() > 120; }, 40.0);
    // Prints where heroes and monsters stand only when the assertion below is about to fail, to
    // show why no further hit landed.
    if (Mine().pPlayDamage() <= 120) {
        for (Hero* h : HeroManager::Instance()->pHeros())
            if (h)
                std::cout << "hero " << h->pEquipIndex() << " x " << h->pPos().x << " state "
                          << static_cast<int>(h->GetCurrentStateID()) << " active "
                          << h->pTrans()->activeInHierarchy() << "\n";
        for (Monster* m : MonsterManager::Instance()->pMonsters())
            if (m)
                std::cout << "monster x " << m->pPos().x << " hp " << m->pStatus()->_hp << " mine "
                          << m->pIsMine() << " died " << m->IsDied() << "\n";
        std::cout << "timescale " << engine::Time::timeScale() << " state "
                  << static_cast<int>(CurrentState()) << "\n";
    }
    ASSERT_GT(Mine().pPlayDamage(), 120) << "after " << played << " s";
    // The server's clock stood still during the fight. Without this step the report would claim
    // the damage for no time at all.
    ASSERT_NO_FATAL_FAILURE(AdvanceServer(played));

    // The question holds the clock, the bars and the fight.
    Tap(Hud()->gameObject()->Find("Menus/BtnExit"), "mine exit");
    ASSERT_TRUE(Run([&] { return Box() != nullptr; }));
    // Taken only once the box is up, as the fight goes on until then.
    const double clock = Mine().pPlayTime_Cur();
    const int64_t dealt = Mine().pPlayDamage();
    const double shown = Hud()->pHudHp()->pHpFloat();
    // Half a second of frames at 1/60 s; the values must not move at all, hence the exact
    // comparisons.
    for (int i = 0; i < 30; ++i) driver.RunFrame(kFrame);
    EXPECT_EQ(Mine().pPlayTime_Cur(), clock);
    EXPECT_EQ(Mine().pPlayDamage(), dealt);
    EXPECT_EQ(Hud()->pHudHp()->pHpFloat(), shown);
    ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    ASSERT_TRUE(Run([&] { return Shown(EUIPanelType::Mine_Result); }, false, 15))
        << testing::PrintToString(boxes);
    EXPECT_EQ(CurrentState(), EGameState::Mine_Reslut);

    const int64_t damage = Mine().pPlayDamage();
    ASSERT_GT(damage, 120);
    // The record was set to 0 before the run, so whatever it dealt is the new best.
    EXPECT_EQ(Mine().pBestDamage(), damage);
    UIPanel_Mine_Result* result = Result();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->_textDamageCur->text(), BigIntegerUtils::ConvertToUserAssetString(damage));
    EXPECT_EQ(result->_textDamageCur_2->text(),
              "<color=#00FF2AFF>(" + BigIntegerUtils::ConvertToUserAssetString(damage, true) + ")</color>");
    // Read after the reward was added, to be compared with the server's balance at the end.
    const int64_t obsidian = Game().GetObsidian();
    const auto* level = Mine().pLevel();
    ASSERT_NE(level, nullptr);
    const int64_t levelHp = Mine().pLevelHp();
    // The run began on level 3 and felled it, so the stored level is 4 or higher.
    EXPECT_GE(level->_key, 4);
    EXPECT_EQ(result->_textReward->text(), BigIntegerUtils::ConvertToUserAssetString(
                                               ServerMine()["last_clear"]["reply"]["reward_obsidian"]));

    // Tapped once the window has popped in whole.
    ASSERT_TRUE(Run([&] { return result->_rtContainer->gameObject()->localScale().x >= 1; }));
    ASSERT_TRUE(TapUntil(result->gameObject()->Find("Container/BtnClose"),
                         [] { return CurrentState() != EGameState::Mine_Reslut; }));
    ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Stage_Play; }, false, 15))
        << static_cast<int>(CurrentState()) << " covered by "
        << Covering(result->gameObject()->Find("Container/BtnClose"));
    EXPECT_FALSE(Shown(EUIPanelType::Mine_HUD));
    EXPECT_FALSE(Shown(EUIPanelType::Mine_Result));
    EXPECT_TRUE(Shown(EUIPanelType::Mine));

    // What the server keeps is what the client showed.
    Game().SetObsidian(0);
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Game().GetObsidian(), obsidian);
    ASSERT_EQ(GetMine(), 1);
    // Compares pointers: the same level means the same row of the level table, not just an equal
    // one.
    EXPECT_EQ(Mine().pLevel(), level);
    EXPECT_EQ(Mine().pLevelHp(), levelHp);
    EXPECT_EQ(Mine().pBestDamage(), damage);
    EXPECT_EQ(Mine().pDayDamage(), damage);
}

TEST_F(MineRoad, AClearTheServerFaultsTwiceIsSentAgainAndPaysOnce) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    // One point left on level 1: the first hit pays its obsidian.
    ASSERT_NO_FATAL_FAILURE(MineState({{"level", "1"}, {"hp", "1"}, {"ticket", "5"}}));
    ASSERT_NO_FATAL_FAILURE(StartRun());
    // With one hit point left, the first hit brings the run to level 2, so the wait ends there.
    const double played = Fight([] { return Mine().pPlayLevel()->_key > 1; }, 20.0);
    ASSERT_EQ(Mine().pPlayLevel()->_key, 2);
    // The five extra seconds give the report some room beyond the rounding AdvanceServer already
    // does.
    ASSERT_NO_FATAL_FAILURE(AdvanceServer(played + 5));
    // Read before the report, so the reward has to come on top of it.
    const int64_t obsidian = Game().GetObsidian();
    // The first two reports fail with -7 and the third goes through, all for the same run.
    ASSERT_NO_FATAL_FAILURE(Control({{"action", "fail"},
                                     {"key", "/clear_mine"},
                                     {"mode", "game_status"},
                                     {"status", "-7"},
                                     {"count", "2"}}));
    ASSERT_NO_FATAL_FAILURE(LeaveRun());
    ASSERT_TRUE(Play([] { return Shown(EUIPanelType::Mine_Result); }, 30)) << testing::PrintToString(boxes);
    const std::string code = "ERROR CODE : -7";
    const std::string again = TableManager::GetString(GameState_Mine_Result::kTextClearFailed, -7);
    // Each failure is told by both boxes.
    EXPECT_EQ(ShownCount(code), 2u) << testing::PrintToString(shownBoxes);
    // Two failures make two messages of each text; one sending more or less would change the
    // count.
    EXPECT_EQ(ShownCount(again), 2u) << testing::PrintToString(shownBoxes);
    const int64_t reward = ServerMine()["last_clear"]["reply"]["reward_obsidian"].get<int64_t>() +
                           ServerMine()["last_clear"]["reply"]["reward_obsidian_bonus"].get<int64_t>();
    EXPECT_GT(reward, 0);
    // Added once on the client although the report was sent three times; the download below shows
    // the same for the server.
    EXPECT_EQ(Game().GetObsidian(), obsidian + reward);
    Game().SetObsidian(0);
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Game().GetObsidian(), obsidian + reward);
}

TEST_F(MineRoad, ClaimsTheRunCannotHaveMadeAreRefusedAndChangeNothing) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(MineState({{"level", "1"}, {"hp", "50"}, {"ticket", "5"}}));
    ASSERT_EQ(GetMine(), 1);
    // Only the requests are made here, without the fight: the figures of the run are written by
    // hand.
    ASSERT_EQ(EnterMine(), 1);
    ASSERT_NO_FATAL_FAILURE(AdvanceServer(20));
    const auto* two = _124_mine_level::GetItem(2);
    ASSERT_NE(two, nullptr);
    const int64_t full2 = MineData::LevelHpMax(*two);
    struct Claim {
        const char* what;
        int32_t level;
        int64_t hp, damage;
    };
    // Writes the claim over the client's own run figures and sends it the normal way. The run's
    // token is not touched, so each claim speaks for the same entry.
    auto report = [&](const Claim& c) {
        Mine().pPlayLevel(_124_mine_level::GetItem(c.level));
        Mine().pPlayHp(c.hp);
        Mine().pPlayDamage(c.damage);
        return ClearMine();
    };
    // The fair report: level 1's last 50 and 10 of level 2.
    const Claim fair{"fair", 2, full2 - 10, 60};
    // Taken after the entry, so the ticket it cost is already gone and a refusal has to leave
    // everything equal.
    const nlohmann::json untouched = ServerMine();
    const int64_t obsidian = Game().GetObsidian();
    // From level 1 with 50 left, 60 damage ends on level 2 with full2 - 10. The first three claims
    // break that sum: 600 is too much, level 3 would need all of level 2 as well, and full2 - 11
    // needs 61. The last one adds up, but no team deals that much in the time passed.
    for (const Claim& c : {Claim{"ten times the damage", 2, full2 - 10, 600},
                           Claim{"a level past the walk", 3, full2 - 10, 60},
                           Claim{"hit points off the walk", 2, full2 - 11, 60},
                           Claim{"more than the team could deal", 2, 1, 50 + full2 - 1}}) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(report(c), 1);
        EXPECT_EQ(ServerMine(), untouched);
    }
    // Kept before the fair report spends it, so that the spent token can be sent again below.
    const int32_t runToken = Mine().pCrypto();
    ASSERT_EQ(report(fair), 1);
    const nlohmann::json cleared = ServerMine();
    EXPECT_EQ(cleared["level"], 2);
    EXPECT_EQ(cleared["damage_best"], 60);

    // The spent token again: with other figures refused, with the same ones the first answer.
    MineData::Record again;
    again.ticket = Mine().pTicket();
    again.ticket_max = Mine().pTicketMax();
    again.mine_data_key = 2;
    again.crypto = runToken;
    again.cur_day_crypto = Mine().pDayCrypto();
    // Puts the client back into the run that was already reported, with its old token.
    ASSERT_TRUE(Mine().Init(again, 0));
    // These figures add up by themselves, 50 and 20 of level 2 making 70, so it is the spent token
    // that has them refused.
    EXPECT_NE(report({"other figures", 2, full2 - 20, 70}), 1);
    EXPECT_EQ(ServerMine(), cleared);
    // The same report again is answered as accepted and changes nothing, so a client that missed
    // the answer can send it once more.
    EXPECT_EQ(report(fair), 1);
    EXPECT_EQ(ServerMine(), cleared);

    // A token of the day before opens no run.
    const int32_t yesterday = Mine().pDayCrypto();
    // More than the 60000 s set at the start of the day, so the clock passes into the next one;
    // the line after it gives the new day the same length again.
    ASSERT_NO_FATAL_FAILURE(Control("server_day", {{"advance", "60001"}}));
    ASSERT_NO_FATAL_FAILURE(Control("server_day", {{"remain", "60000"}}));
    ASSERT_EQ(GetMine(), 1);
    ASSERT_NE(Mine().pDayCrypto(), yesterday);
    const nlohmann::json today = ServerMine();
    // Everything is up to date except the day's token, so the refusal can only come from that.
    MineData::Record stale;
    stale.ticket = Mine().pTicket();
    stale.ticket_max = Mine().pTicketMax();
    stale.mine_data_key = Mine().pLevel()->_key;
    stale.cur_day_crypto = yesterday;
    stale.crypto = Mine().pCrypto();
    ASSERT_TRUE(Mine().Init(stale, 0));
    EXPECT_EQ(EnterMine(), -110002002);
    EXPECT_EQ(ServerMine(), today);
    Game().SetObsidian(0);
    ASSERT_NO_FATAL_FAILURE(Download());
    // The fair report was accepted twice, yet its reward and bonus are in the balance once.
    const int64_t paid = cleared["last_clear"]["reply"]["reward_obsidian"].get<int64_t>() +
                         cleared["last_clear"]["reply"]["reward_obsidian_bonus"].get<int64_t>();
    EXPECT_EQ(Game().GetObsidian(), obsidian + paid);
}

TEST_F(MineRoad, ARunAtDoubleSpeedEndsAtItsLimitOfGameTimeWithTheLastFramesHits) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(MineState({{"level", "1"}, {"ticket", "5"}}));
    ASSERT_NO_FATAL_FAILURE(StartRun());
    // The run may claim what its 60 s of game time could deal, however fast the frames ran.
    ASSERT_NO_FATAL_FAILURE(AdvanceServer(61));
    TimeScaler* scaler = TimeScaler::Instance();
    // Sets the default speed and then applies it. TearDown puts it back, also when the test stops
    // early.
    scaler->pDefaultTimeScale(2);
    scaler->Set_AtDefalut();
    // The end of the run changes the state and so ends the wait; 90 s is only the bound in case it
    // does not.
    const double played = Fight([] { return CurrentState() != EGameState::Mine_Stage; }, 90.0);
    ASSERT_EQ(CurrentState(), EGameState::Mine_Reslut);
    // Exactly equal: the clock stops on its limit and does not run past it with the last tick.
    EXPECT_EQ(Mine().pPlayTime_Cur(), Mine().pPlayTime_Max());
    EXPECT_EQ(Mine().pPlayTime_Max(), 60.0);
    // The clock moves on slow ticks: within one of them at double speed.
    EXPECT_NEAR(played, 60.0, 0.6);
    // Read as soon as the fight is over. It must still be the same when the result is shown, and
    // it is what the server has to have stored.
    const int64_t dealt = Mine().pPlayDamage();
    ASSERT_TRUE(Run([] { return Shown(EUIPanelType::Mine_Result); }, false, 15))
        << testing::PrintToString(boxes);
    EXPECT_EQ(Mine().pPlayDamage(), dealt);
    EXPECT_EQ(ServerMine()["damage_best"], dealt);
    int64_t slots = 0;
    // The six weapon slots add up to the total, so no hit is left out of a slot or counted in two.
    for (int32_t i = 0; i < 6; ++i) slots += Mine().GetWeaponDamage(i);
    EXPECT_EQ(slots, dealt);
}

TEST_F(MineRoad, AReportRefusedThreeTimesMayBeLeftWithoutItsReward) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(MineState({{"level", "1"}, {"ticket", "5"}}));
    ASSERT_NO_FATAL_FAILURE(StartRun());
    const int64_t obsidian = Game().GetObsidian();
    // Nine failures are more than the three tries made, so no report gets through.
    ASSERT_NO_FATAL_FAILURE(Control({{"action", "fail"},
                                     {"key", "/clear_mine"},
                                     {"mode", "game_status"},
                                     {"status", "-7"},
                                     {"count", "9"}}));
    ASSERT_NO_FATAL_FAILURE(LeaveRun());
    const std::string again = TableManager::GetString(GameState_Mine_Result::kTextClearFailed, -7);
    // Two refusals offer only a new try; the third also the way out.
    int tries = 0;
    while (tries < 3) {
        ASSERT_TRUE(Run([&] { return Box() != nullptr && BoxText() == again; }))
            << testing::PrintToString(boxes);
        ++tries;
        UIPanel_MessageBox* box = Box();
        // Read before the box is answered, because answering closes it.
        const bool canLeave = Visible(box->_btnCancel.Get());
        EXPECT_EQ(canLeave, tries == 3) << "refusal " << tries;
        // The first two refusals are confirmed, which sends the report again; the third is
        // cancelled, which leaves the run.
        ASSERT_NO_FATAL_FAILURE(AnswerBox(!canLeave));
    }
    ASSERT_TRUE(Play([] { return CurrentState() == EGameState::Stage_Play; }, 20))
        << testing::PrintToString(boxes);
    EXPECT_FALSE(Shown(EUIPanelType::Mine_Result));
    EXPECT_FALSE(Shown(EUIPanelType::Mine_HUD));
    EXPECT_EQ(Game().GetObsidian(), obsidian);
}

TEST_F(MineRoad, TicketSlotsAreBoughtUpToTheCapAndTheFinishedDaysRankPaysOnce) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(Control("set_currency", ThisDevice({{"currency", "gem"}, {"value", "100000"}})));
    // The gems were set on the server only, so the client has to load them before it can buy.
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_EQ(GetMine(), 1);
    const int64_t base = _101_global_value::Value1(101271), cap = _101_global_value::Value1(101274);
    // Each purchase raises the cap by one, and the server must show it before the next is made.
    for (int64_t max = base; max < cap; ++max) {
        SCOPED_TRACE(max);
        EXPECT_TRUE(Wait<bool>([](auto done) { WebClient::Instance()->AddMineTicketMax(done); }));
        EXPECT_EQ(ServerMine()["ticket_max"], max + 1);
    }
    int64_t price = 0;
    // The first slot costs the base price and each further one a step more: with a price of 10, a
    // step of 5 and three slots it would be 10 + 15 + 20 = 45.
    for (int64_t max = base; max < cap; ++max)
        price += _101_global_value::Value1(101272) + _101_global_value::Value1(101273) * (max - base);
    EXPECT_FALSE(Wait<bool>([](auto done) { WebClient::Instance()->AddMineTicketMax(done); }));
    ASSERT_NO_FATAL_FAILURE(Download());
    // Checked after the refused purchase too, so that one must not have cost anything.
    EXPECT_EQ(Game().GetGem(), 100000 - price);

    // A day with damage, then its reward on the next day: once.
    ASSERT_NO_FATAL_FAILURE(MineState({{"level", "1"}, {"hp", "50"}}));
    ASSERT_EQ(GetMine(), 1);
    ASSERT_EQ(EnterMine(), 1);
    ASSERT_NO_FATAL_FAILURE(AdvanceServer(20));
    Mine().pPlayLevel(_124_mine_level::GetItem(1));
    // 40 damage on the 50 left leaves 10 and stays on level 1, so the figures add up and the
    // report is accepted.
    Mine().pPlayHp(10);
    Mine().pPlayDamage(40);
    ASSERT_EQ(ClearMine(), 1);
    // Passes the end of the day, so that the damage just reported belongs to a finished one.
    ASSERT_NO_FATAL_FAILURE(Control("server_day", {{"advance", "60001"}}));
    ASSERT_NO_FATAL_FAILURE(Control("server_day", {{"remain", "60000"}}));
    EXPECT_TRUE(Wait<bool>([](auto done) { WebClient::Instance()->GetRankingReward(done); }));
    EXPECT_FALSE(Mine().pIsTakenRankingReward());
    // Taken before the claim, so that the reward can be measured as a difference.
    const int64_t gems = Game().GetGem(), honor = Game().GetHonorPoint();
    // Bundles the five values of the callback, since Wait hands back a single one. Without an
    // answer `ok` is false.
    struct Taken {
        bool ok;
        int32_t last, mine;
        int64_t gem, honor;
    };
    auto take = [&] {
        return Wait<Taken>([](auto done) {
            WebClient::Instance()->TakeMineRankingReward(
                [done](bool ok, int32_t last, int32_t mine, int64_t gem, int64_t honor) {
                    done(Taken{ok, last, mine, gem, honor});
                });
        });
    };
    const Taken first = take();
    ASSERT_TRUE(first.ok);
    // Behind every bot of the server: the last tier.
    EXPECT_EQ(first.mine, first.last);
    EXPECT_EQ(first.gem, _101_global_value::Value1(101475));
    EXPECT_EQ(first.honor, _101_global_value::Value1(101486));
    EXPECT_EQ(Game().GetGem(), gems + first.gem);
    EXPECT_EQ(Game().GetHonorPoint(), honor + first.honor);
    EXPECT_TRUE(Mine().pIsTakenRankingReward());
    // Forgets the boxes seen so far, so that those listed from here on belong to the second claim.
    boxes.clear();
    const Taken second = take();
    EXPECT_FALSE(second.ok);
    ASSERT_TRUE(Run([&] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), TableManager::GetString(99101353));
    ASSERT_NO_FATAL_FAILURE(Download());
    // Loaded from the server again: the refused second claim added nothing to the first.
    EXPECT_EQ(Game().GetGem(), gems + first.gem);
}

}  // namespace
