// A co-op run played against the devserver over HTTP on the frame driver: the matching,
// the banner, both teams on the lane, stage clears with their rolls, drops and bonuses,
// the boss rule, touch skills on the hero slots, the end by defeat or by the exit
// question, the report the server bounds and the way back to the stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/Scene_Game.h"
#include "battle/DropItemManager.h"
#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "battle/Monster.h"
#include "battle/MonsterManager.h"
#include "battle/Status.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/TimeScaler.h"
#include "engine/base/Random.h"
#include "engine/frame/Time.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixtures/TitleRoad.h"
#include "modes/infinity/GameState_Infinity_Stage_Play.h"
#include "modes/infinity/InfinityData.h"
#include "modes/infinity/UICom_Infinity_HUD_WeaponRank.h"
#include "modes/infinity/UIPanel_Infinity_Game.h"
#include "progression/AbilityData.h"
#include "pvp/OtherPlayerInfo.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_138_room_infinite.h"
#include "ui/UIPanel_MessageBox.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

namespace {

using namespace testing_support;
using ESelectType = ObserverSystem::Msg::OnSelectInfinityBonus::ESelectType;

// Tests that count frames turn them into seconds with this step: 30 frames are half a second and
// 180 are three seconds.
constexpr float kFrame = 1.0f / 60.0f;

GameData& Game() {
    return GameData::Instance();
}
InfinityData& Data() {
    return Game().pInfinityData();
}

// Answers with Enter when there is no scene or no current state yet, so a waiting condition can
// call it every frame without a null check.
EGameState CurrentState() {
    Scene_Game* scene = Scene_Game::Find();
    return scene && scene->pFsm().GetCurrentState() ? scene->pFsm().GetCurrentStateID() : EGameState::Enter;
}

// The list is a snapshot of borrowed pointers, empty while there is no HeroManager. Slots whose
// reference no longer resolves are skipped, but a dead hero still in its slot is listed, which is
// why KillTeam asks IsDied itself.
std::vector<Hero*> Team(bool partner) {
    std::vector<Hero*> out;
    if (HeroManager* heroes = HeroManager::Instance())
        for (const auto& slot : partner ? heroes->pInfinityPartners() : heroes->pPlayers())
            if (Hero* hero = slot.Get()) out.push_back(hero);
    return out;
}

// A stage row as the test wants it; the original comes back at the end of the test.
class RowEdit {
public:
    // Edits go straight into the live row, so the copy has to be taken here, before the first
    // write through operator->. A stage without a row leaves the pointer null; tests assert the
    // object's bool before using the arrow, which does not check.
    explicit RowEdit(int32_t stage) : _row(_138_room_infinite::GetItem(stage)) {
        if (_row) _saved = *_row;
    }
    // Runs on a failed ASSERT too, since that returns from the test body, so an edited row does
    // not leak into the next test.
    ~RowEdit() {
        if (_row) *_row = _saved;
    }
    _138_room_infinite::Values* operator->() { return _row; }
    explicit operator bool() const { return _row != nullptr; }

private:
    // Borrowed from the table, which keeps ownership. It is declared before the saved copy because
    // the constructor body fills that copy through it.
    _138_room_infinite::Values* _row;
    _138_room_infinite::Values _saved{};
};

// Fixture for whole runs, with helpers that build on each other: EnterGame prepares the account
// and the weapons, StartRun needs that state to match a partner and enter stage 1, and ClearStage,
// AskExit and the kill helpers need a run in progress. Helpers that assert are void and are called
// inside ASSERT_NO_FATAL_FAILURE, because a fatal failure in them ends only the helper and not the
// test.
class InfinityRun : public TitleRoad {
protected:
    void SetUp() override {
        // The server's arguments are set ahead of the base set-up, while the client's generator is
        // seeded after it, so random draws made during that set-up do not shift the sequence the
        // test sees.
        serverArgs = {"--seed", "5"};
        TitleRoad::SetUp();
        engine::random::Seed(21);
    }
    void TearDown() override {
        // Tests change the default speed, even to 0. Setting the default and then applying it puts
        // the speed back to 1 before the base tears down; the scaler may already be gone, hence
        // the check.
        if (TimeScaler* scaler = TimeScaler::Instance()) {
            scaler->pDefaultTimeScale(1);
            scaler->Set_AtDefalut();
        }
        TitleRoad::TearDown();
    }

    // Records what the message box holds after a frame. The map is keyed by the message's uid and
    // emplace ignores a known key, so a box that stays open for a hundred frames is one entry,
    // while two boxes with the same text are two.
    void AfterFrame() override {
        auto* box = Panel<UIPanel_MessageBox>(EUIPanelType::MessageBox);
        if (!box) return;
        for (const auto& message : box->Messages()) shownBoxes.emplace(message._uid, message._msg);
    }
    // Counts distinct messages whose whole text matches, including boxes closed since. A refusal
    // reported twice with the same words gives 2.
    size_t ShownCount(const std::string& text) const {
        return static_cast<size_t>(std::count_if(shownBoxes.begin(), shownBoxes.end(),
                                                 [&](const auto& entry) { return entry.second == text; }));
    }
    std::map<int32_t, std::string> shownBoxes;

    // In the game with six ego weapons equipped; the server's clock moves when the test says.
    void EnterGame() {
        // The order matters: the client first reaches the normal stage and gets past the notice,
        // then the account is changed on the server, and the closing Download brings those changes
        // to the client, which until then still holds what it loaded on the way in.
        ASSERT_NO_FATAL_FAILURE(StartTitle());
        ASSERT_TRUE(Play(InGameEnter, 30)) << testing::PrintToString(boxes);
        ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Stage_Play; }, false, 10));
        ASSERT_NO_FATAL_FAILURE(PastTheNotice());
        ASSERT_NO_FATAL_FAILURE(Control("server_day", {{"remain", "60000"}}));
        ASSERT_NO_FATAL_FAILURE(Control("clear_weapons", ThisDevice()));
        // Opens the slots before the grants below, which put one weapon into each of the slots 0
        // to 5.
        ASSERT_NO_FATAL_FAILURE(Control(
            "set_weapon_slots",
            ThisDevice(
                {{"lock_1", "0"}, {"lock_2", "0"}, {"lock_3", "0"}, {"lock_4", "0"}, {"lock_5", "0"}})));
        const char* keys[] = {"103101", "103103", "103201", "103203", "103301", "103401"};
        // The loop index is also the slot, so the own heroes end up with equip indices 0 to 5. The
        // gold level given here is what a later test sees disappear during a run and come back
        // after it.
        for (int i = 0; i < 6; ++i)
            ASSERT_NO_FATAL_FAILURE(MustControl(
                "grant_ego_weapon",
                ThisDevice({{"key", keys[i]}, {"gold_level", "10"}, {"slot", std::to_string(i)}})));
        ASSERT_NO_FATAL_FAILURE(Download());
    }
    // A control whose refusal reads in the failure.
    void MustControl(const std::string& action, engine::net::FormFields more) {
        engine::net::FormFields form{{"action", action}};
        form.insert(form.end(), more.begin(), more.end());
        // Stays empty until the answer arrives, so the wait can tell "no answer yet" from any
        // status code. The body is kept because the server's reason for a refusal is printed with
        // the failed assertion.
        std::optional<int> status;
        std::string body;
        engine::net::Http().Send(server.ControlRequest(std::move(form)),
                                 [&](const auto&, const engine::net::HttpResponse& res) {
                                     status = res.status;
                                     body = res.body;
                                 });
        ASSERT_TRUE(Run([&] { return status.has_value(); }, false, 5));
        ASSERT_EQ(*status, 200) << body;
    }
    // Player first, weapons second, each awaited before going on. Tests also call it after setting
    // local balances to 0, to show that the amounts they then read came from the server.
    void Download() {
        std::optional<bool> downloaded;
        WebClient::Instance()->GetPlayer([&](bool ok, bool) { downloaded = ok; });
        ASSERT_TRUE(Run([&] { return downloaded.has_value(); }));
        ASSERT_TRUE(*downloaded);
        std::optional<bool> weapons;
        WebClient::Instance()->GetWeapons([&](bool ok) { weapons = ok; });
        ASSERT_TRUE(Run([&] { return weapons.has_value(); }));
        ASSERT_TRUE(*weapons);
    }
    void AdvanceServer(double seconds) {
        // Rounds up to whole seconds and adds one, so the server's clock moves by more than was
        // asked: 600 sends 601 and 0.2 sends 2. Tests that report a run with a cleared stage call
        // this before the report.
        ASSERT_NO_FATAL_FAILURE(
            Control("server_day", {{"advance", std::to_string(static_cast<int>(std::ceil(seconds)) + 1)}}));
    }

    // The lobby's way in: a partner matched, the banner, then the run's message.
    void StartRun() {
        std::optional<bool> matched;
        WebClient::Instance()->InfinityRandomMatching([&](bool ok) { matched = ok; });
        ASSERT_TRUE(Run([&] { return matched.has_value(); }));
        ASSERT_TRUE(*matched) << testing::PrintToString(boxes);
        // The partner is read right below for the banner, so a matching that succeeded without one
        // must stop here.
        ASSERT_NE(Data().pPartner(), nullptr);
        auto* begin =
            dynamic_cast<UIPanel_Infinity_Game_Begin*>(Ui()->GetPanel(EUIPanelType::Infinity_Begin));
        ASSERT_NE(begin, nullptr);
        // The text is set before the banner is shown. The broadcast that follows is what starts
        // the run; on return the state is Infinity_Stage_Play but the banner may still be up.
        begin->Init(Data().pPartner()->pName(), Data().pPartner()->pLevel());
        ASSERT_TRUE(begin->Show());
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::DoEnter_Infinity());
        ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Infinity_Stage_Play; }, false, 15));
    }
    // Fixed game frames until `done` or the game seconds run out; the game time made.
    double Fight(const std::function<bool()>& done, double maxGameSeconds) {
        double played = 0;
        while (played < maxGameSeconds && !done()) {
            driver.RunFrame(kFrame);
            played += static_cast<double>(engine::Time::deltaTime());
        }
        return played;
    }
    // Every monster on the lane dies; the stage's own check clears it.
    static void KillMonsters() {
        // Runs no frame itself. The play state notices the empty lane in a later frame, so a test
        // can still change heroes between the kill and the clear.
        if (MonsterManager* monsters = MonsterManager::Instance()) monsters->DoDieAll();
    }
    // Kills the stage's monsters and waits for the next stage's fight.
    void ClearStage() {
        // Read before the kill, because the clear moves the number on.
        const int32_t stage = Data().GetPlayStage();
        KillMonsters();
        // The condition also acts: if the stage offers a bonus it picks the hit points, as the run
        // would otherwise wait for a choice. Both parts of the return are needed, since the next
        // stage passes through Infinity_Stage_Enter before its fight begins. Game time has to be
        // running, so a test that paused it resumes first.
        ASSERT_TRUE(Run([&] {
            if (Shown(EUIPanelType::Infinity_Game_Bonus))
                if (auto* bonus = BonusPanel()) bonus->OnBtnHp();
            return Data().GetPlayStage() == stage + 1 && CurrentState() == EGameState::Infinity_Stage_Play;
        }));
    }
    // Null whenever another state is current, for example Infinity_Stage_Enter between two stages.
    // Tests ask again after running frames instead of keeping the pointer.
    GameState_Infinity_Stage_Play* PlayState() {
        Scene_Game* scene = Scene_Game::Find();
        return scene ? dynamic_cast<GameState_Infinity_Stage_Play*>(scene->pFsm().GetCurrentState())
                     : nullptr;
    }
    UIPanel_Infinity_Game_HUD* Hud() {
        return Panel<UIPanel_Infinity_Game_HUD>(EUIPanelType::Infinity_Game_HUD);
    }
    UIPanel_Infinity_Game_Bonus* BonusPanel() {
        return Panel<UIPanel_Infinity_Game_Bonus>(EUIPanelType::Infinity_Game_Bonus);
    }
    UIPanel_Infinity_Game_Formation* Formation() {
        return Panel<UIPanel_Infinity_Game_Formation>(EUIPanelType::Infinity_Game_Formation);
    }
    UIPanel_Infinity_Game_Result* Result() {
        return Panel<UIPanel_Infinity_Game_Result>(EUIPanelType::Infinity_Game_Result);
    }
    // The exit question asked and confirmed through the HUD.
    void AskExit(bool confirm) {
        // Needs the exit button active, so it does not work during a clear. It returns once the
        // box is answered; the caller waits for what the answer leads to.
        ASSERT_NE(Hud(), nullptr);
        Tap(Hud()->_gbjBtnExit.Get(), "infinity exit");
        ASSERT_TRUE(Run([&] { return Box() != nullptr; }));
        ASSERT_NO_FATAL_FAILURE(AnswerBox(confirm));
    }
    static void Kill(Hero* hero) {
        // The hit points are set to 0 by hand so that a later check can tell whether a bonus gave
        // the dead hero anything.
        hero->pStatus()->_hp = 0;
        hero->DoDie(false, false);
    }
    static void KillTeam(bool partner) {
        // Heroes that fell earlier are passed over, so DoDie does not run on them a second time.
        for (Hero* hero : Team(partner))
            if (!hero->IsDied()) Kill(hero);
    }
    // Read from the server's account and not from InfinityData, so it shows what the server
    // recorded from the report.
    nlohmann::json ServerInfinity() { return ServerAccount()["features"]["infinity"]; }
};

TEST_F(InfinityRun, AMatchedRunShowsTheBannerAndFightsBesideThePartnersSixHeroesAtFullStrength) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    // Twice the game speed does not lengthen or shorten the banner.
    TimeScaler::Instance()->pDefaultTimeScale(2);
    // Setting the default does not replace this call, which applies it; the fixture uses the two
    // as a pair.
    TimeScaler::Instance()->Set_AtDefalut();
    ASSERT_NO_FATAL_FAILURE(StartRun());
    auto* begin = Panel<UIPanel_Infinity_Game_Begin>(EUIPanelType::Infinity_Begin);
    ASSERT_NE(begin, nullptr);
    // A reference into the run's data, good while the run lasts: after leaving, pPartner is null.
    const auto& partner = *Data().pPartner();
    EXPECT_EQ(begin->pText(),
              "[Lv." + std::to_string(partner.pLevel()) + "] " +
                  TableManager::GetString(UIPanel_Infinity_Game_Begin::kTextWith, partner.pName()));

    EXPECT_EQ(Game().pContentType(), EContentType::Infinity);
    EXPECT_EQ(Data().GetPlayStage(), 1);
    // The mode is endless: past the table's last stage the last row repeats.
    const auto* last = InfinityStageRow(10000);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->_key, 200);
    EXPECT_EQ(InfinityStageRow(7)->_key, 7);
    const auto own = Team(false), theirs = Team(true);
    ASSERT_EQ(own.size(), 6u);
    // The partner's heroes, one per weapon of the snapshot, carry its equip indices 6..11.
    ASSERT_EQ(theirs.size(), partner.pWeapons().size());
    ASSERT_FALSE(theirs.empty());
    // The heroes are expected in the order of the partner's weapons, so both lists can be walked
    // with one index.
    for (size_t i = 0; i < theirs.size(); ++i) {
        EXPECT_EQ(theirs[i]->pEquipIndex(), partner.pWeapons()[i]->pEquipIndex());
        EXPECT_GE(theirs[i]->pEquipIndex(), 6);
        EXPECT_LE(theirs[i]->pEquipIndex(), 11);
    }
    for (const auto* team : {&own, &theirs})
        for (Hero* hero : *team) {
            EXPECT_EQ(hero->pStatus()->_hp, hero->pStatus()->pHpMax_Cal());
            EXPECT_EQ(hero->pStatus()->pMp(), hero->pStatus()->pMpMax_Cal());
        }
    EXPECT_FALSE(Game().pAbilityData().GetIsGameAutoSkill()) << "auto skill off in the run";
    EXPECT_TRUE(Shown(EUIPanelType::Infinity_Game_HUD));
    EXPECT_TRUE(Shown(EUIPanelType::Infinity_Game_Formation));
    // These panels belong to the normal game. The test that leaves a run checks that the HUD,
    // WorldMap, Main and Formation panels return.
    for (EUIPanelType hidden : {EUIPanelType::WorldMap, EUIPanelType::HUD, EUIPanelType::Formation,
                                EUIPanelType::Main, EUIPanelType::WeaponGenerator})
        EXPECT_FALSE(Shown(hidden)) << static_cast<int>(hidden);
    // The formation: own heroes in slots 0..5, the partner's in 6..11.
    for (int32_t i = 0; i < 12; ++i) {
        // For the partner, the slot number and the equip index are the same number. Comparing with
        // the lookup by index, and not with the n-th hero of the list, also holds for a partner
        // who brings fewer than six weapons.
        Hero* expected = i < 6 ? HeroManager::Instance()->GetPlayer_WithEquipIndex(i)
                               : HeroManager::Instance()->GetInfinityPartner_WithEquipIndex(i);
        EXPECT_EQ(Formation()->pSlots()[static_cast<size_t>(i)]->pHero(), expected) << i;
    }
}

TEST_F(InfinityRun, TheBannerShowsThreeSecondsOfRealTimeWhateverTheGameSpeed) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(StartRun());
    auto* begin = Panel<UIPanel_Infinity_Game_Begin>(EUIPanelType::Infinity_Begin);
    ASSERT_NE(begin, nullptr);
    // The banner StartRun opened has to close first, so that each Show below starts a fresh three
    // seconds.
    ASSERT_TRUE(Run([&] { return !begin->IsShow(); }, false, 10));
    // No level and no name.
    begin->Init("", 0);
    EXPECT_EQ(begin->pText(), "[Lv.??] " + TableManager::GetString(UIPanel_Infinity_Game_Begin::kTextWith,
                                                                   std::string("???")));
    // Speed 0 would keep a timer on game time from ever ending, and speed 2 would end it after 1.5
    // seconds, so the pair tells real time from game time in both directions.
    for (float speed : {0.0f, 2.0f}) {
        SCOPED_TRACE(speed);
        TimeScaler::Instance()->pDefaultTimeScale(speed);
        TimeScaler::Instance()->Set_AtDefalut();
        ASSERT_TRUE(begin->Show());
        // Three seconds are 180 frames. The checks stand ten frames before that point and ten
        // after it, which leaves room for rounding without hiding a wrong duration.
        for (int i = 0; i < 170; ++i) driver.RunFrame(kFrame);  // 2.83 s
        EXPECT_TRUE(begin->IsShow());
        for (int i = 0; i < 20; ++i) driver.RunFrame(kFrame);  // 3.17 s
        EXPECT_FALSE(begin->IsShow());
    }
}

TEST_F(InfinityRun, StagesClearWithTheirRollsDropsBonusesAndTheBossRule) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    // Stage 1 always drops 3 stones; 2 drops nothing; 3 and 4 are bonus stages; 5 has a boss.
    RowEdit one(1), two(2), three(3), four(4), five(5);
    ASSERT_TRUE(one && two && three && four && five);
    // Clears the four fields in all five rows first, so that what the table holds for these stages
    // cannot add a drop, a bonus or a boss beyond those set below.
    for (RowEdit* row : {&one, &two, &three, &four, &five}) {
        (*row)->_crystal_chance = 0;
        (*row)->_marble_chance = 0;
        (*row)->_is_bonus = 0;
        (*row)->_boss = 0;
    }
    one->_crystal_chance = 1000;
    one->_crystal_count = 3;
    three->_is_bonus = 1;
    four->_is_bonus = 1;
    // The boss is a monster the stage already lists, so the row names one the table knows.
    five->_boss = five->_mon[0];
    const int64_t stonesBefore = Game().GetInfinityStone();
    // The rows are edited by now because entering the run already sets up stage 1 from its row.
    ASSERT_NO_FATAL_FAILURE(StartRun());
    ASSERT_NE(PlayState(), nullptr);
    EXPECT_FALSE(PlayState()->pIsSpawnedBoss());

    // Stage 1: the clear waits half a second of game time, then the stones drop on screen.
    KillMonsters();
    // One frame is enough for the play state to see that no monster is left and to begin the
    // clear.
    driver.RunFrame(kFrame);
    ASSERT_NE(PlayState(), nullptr);
    EXPECT_TRUE(PlayState()->pIsNextProcess());
    EXPECT_FALSE(Hud()->_gbjBtnExit->activeSelf()) << "no leaving during a clear";
    EXPECT_TRUE(Hud()->_gbjBtnExit_Deactived->activeSelf());
    // Waits for the count of dropped stones, which changes when the stack appears and not when the
    // clear begins.
    ASSERT_TRUE(Run([] { return Data().GetInfinityStone_Droped() == 3; }));
    // The last entry is the open one for the stones still to come, so 3 collected stones read as
    // {3, 0}.
    EXPECT_EQ(Data().GetInfinityStone_Stage(), (std::vector<int32_t>{3, 0}));
    EXPECT_EQ(Game().GetInfinityStone(), stonesBefore) << "a drop adds nothing to the account";
    ASSERT_TRUE(
        Run([] { return Data().GetPlayStage() == 2 && CurrentState() == EGameState::Infinity_Stage_Play; }));
    EXPECT_TRUE(Shown(EUIPanelType::Infinity_Game_StageClear));
    EXPECT_TRUE(Hud()->_gbjBtnExit->activeSelf());

    // Stage 2 drops nothing: on to the next stage in the frame of the clear.
    KillMonsters();
    driver.RunFrame(kFrame);
    // With nothing to drop and no bonus there is no half-second wait, so one frame after the kill
    // the state has already changed.
    EXPECT_EQ(CurrentState(), EGameState::Infinity_Stage_Enter);
    // A stage without stones adds no entry: the open 0 stays and waits for the next stage that
    // gives some.
    EXPECT_EQ(Data().GetInfinityStone_Stage(), (std::vector<int32_t>{3, 0}));
    ASSERT_TRUE(
        Run([] { return Data().GetPlayStage() == 3 && CurrentState() == EGameState::Infinity_Stage_Play; }));
    auto* notice = Panel<UIPanel_Infinity_Game_StageClear>(EUIPanelType::Infinity_Game_StageClear);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->_textStage->text(),
              TableManager::GetString(UIPanel_Infinity_Game_StageClear::kTextStage, 3));

    // Stage 3: the hit-point bonus on a hero at half, while a dead hero of each team stays dead.
    const auto own = Team(false), theirs = Team(true);
    ASSERT_FALSE(theirs.empty());
    Hero* hurt = own[0];
    Status* hurtStatus = hurt->pStatus();
    // Killed before the hero is hurt, so no living monster can change the hit points between
    // setting them to half and the check.
    KillMonsters();
    hurtStatus->_hp = hurtStatus->pHpMax_Cal() / 2;
    // Kept as a number, because the bonus is measured from this value after many more frames have
    // run.
    const int64_t half = hurtStatus->_hp;
    Kill(own[1]);
    Kill(theirs[0]);
    ASSERT_TRUE(Run([] { return Shown(EUIPanelType::Infinity_Game_Bonus); }));
    UIPanel_Infinity_Game_Bonus* bonus = BonusPanel();
    // The panel grows in; the button is tapped once the container has reached its full size.
    ASSERT_TRUE(Run([&] { return bonus->_rtContainer->gameObject()->localScale().x >= 1; }));
    ASSERT_TRUE(Run([&] { return bonus->_rtContainer->gameObject()->localScale().x >= 1; }));
    EXPECT_EQ(hurtStatus->_hp, half) << "regeneration holds while the bonus is chosen";
    // The amount follows from the size this panel rolled, so the test holds for any of the sizes.
    // Kind 0 is hit points and kind 2, used in stage 4, is stones.
    const int64_t percent = UIPanel_Infinity_Game_Bonus::Amount(0, bonus->pHpType());
    EXPECT_EQ(bonus->_textBonus_Hp->text(), "HP +" + std::to_string(percent) + "%");
    ASSERT_TRUE(TapUntil(bonus->gameObject()->Find("Container/BtnHp"),
                         [] { return !Shown(EUIPanelType::Infinity_Game_Bonus); }));
    // The share is taken from the maximum, not from what the hero has left, and is capped there:
    // with a maximum of 1000 and 30 percent, 500 becomes 800.
    EXPECT_EQ(hurtStatus->_hp,
              std::min(half + UIPanel_Infinity_Game_Bonus::Share(hurtStatus->pHpMax_Cal(), percent),
                       hurtStatus->pHpMax_Cal()));
    // The share goes to living heroes; for these two it would have been visible as more than 0.
    EXPECT_EQ(own[1]->pStatus()->_hp, 0);
    EXPECT_EQ(theirs[0]->pStatus()->_hp, 0);
    EXPECT_EQ(PlayState()->pSelectedBonusType(), ESelectType::HP);
    ASSERT_TRUE(
        Run([] { return Data().GetPlayStage() == 4 && CurrentState() == EGameState::Infinity_Stage_Play; }));
    EXPECT_TRUE(own[1]->IsDied()) << "the dead stay dead between stages";

    // Stage 4: the stone bonus after a roll that gives none still drops its stack.
    KillMonsters();
    ASSERT_TRUE(Run([] { return Shown(EUIPanelType::Infinity_Game_Bonus); }));
    ASSERT_TRUE(Run([&] { return bonus->_rtContainer->gameObject()->localScale().x >= 1; }));
    // Read while the panel is open, since the expected total after the tap depends on its roll.
    const auto stones = static_cast<int32_t>(UIPanel_Infinity_Game_Bonus::Amount(2, bonus->pStoneType()));
    // With 0 stones the wait below would be true at once, as 3 are already dropped, and would
    // prove nothing.
    ASSERT_GT(stones, 0);
    ASSERT_TRUE(TapUntil(bonus->gameObject()->Find("Container/BtnStone"),
                         [] { return !Shown(EUIPanelType::Infinity_Game_Bonus); }));
    ASSERT_TRUE(Run([&] { return Data().GetInfinityStone_Droped() == 3 + stones; }));
    // Stages 2 and 3 left no entry, so the stones of stage 4 take the second place, followed by a
    // new open 0.
    EXPECT_EQ(Data().GetInfinityStone_Stage(), (std::vector<int32_t>{3, stones, 0}));
    EXPECT_EQ(Game().GetInfinityStone(), stonesBefore);
    ASSERT_TRUE(
        Run([] { return Data().GetPlayStage() == 5 && CurrentState() == EGameState::Infinity_Stage_Play; }));

    // Stage 5: the boss falls and takes the rest with it, cleared in the first check after
    // the boss's own pause.
    ASSERT_TRUE(PlayState()->pIsSpawnedBoss());
    MonsterManager* monsters = MonsterManager::Instance();
    Monster* boss = monsters->GetBoss();
    ASSERT_NE(boss, nullptr);
    // Without other monsters on the lane the boss's fall could not show that it takes the rest
    // with it.
    ASSERT_GT(monsters->pMonsters().size(), 1u);
    ASSERT_NE(Hud()->pBoss()->pBoss(), nullptr) << "the boss bar follows the stage's boss";
    EXPECT_TRUE(Hud()->pBoss()->gameObject()->activeSelf());
    boss->DoDie();
    bool cleared = false;
    // At most 600 frames, ten seconds. In every one of them "all dead" and "cleared" have to
    // agree, so a clear that comes early fails as well as one that comes a frame late.
    for (int i = 0; i < 600 && !cleared; ++i) {
        driver.RunFrame(kFrame);
        // The state may already have moved on within the frame, so a missing play state counts as
        // cleared, and it is tested first because the second half would use the null pointer.
        cleared = PlayState() == nullptr || PlayState()->pIsNextProcess();
        ASSERT_EQ(monsters->IsAllDie(), cleared) << "frame " << i;
    }
    EXPECT_TRUE(cleared);
}

TEST_F(InfinityRun, TheRunGoesOnWhileOneHeroStandsAndItsReportPaysOnBothSides) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    RowEdit one(1);
    ASSERT_TRUE(one);
    one->_crystal_chance = 1000;
    one->_crystal_count = 1;
    one->_marble_chance = 1000;
    one->_marble_count = 1;
    one->_is_bonus = 0;
    // Recomputes the weapons so that the attack read next includes the gold levels just
    // downloaded; it is the figure that must drop in the run and return after it.
    WeaponManager::RefreshAll(true);
    const int64_t attWithGold = Game().pWeaponData().pEquips()[0].pStatus().pAtt_Cal();
    const int64_t stones = Game().GetInfinityStone(), marbles = Game().GetInfinityMarble();
    ASSERT_NO_FATAL_FAILURE(StartRun());
    EXPECT_LT(Game().pWeaponData().pEquips()[0].pStatus().pAtt_Cal(), attWithGold)
        << "no gold levels in the run";
    ASSERT_NO_FATAL_FAILURE(ClearStage());
    EXPECT_EQ(Data().GetInfinityStone_Stage(), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(Data().GetPlayInfinityMarble(), 1);
    ASSERT_NO_FATAL_FAILURE(AdvanceServer(600));

    // All six own heroes down, the partner still standing: the fight goes on.
    KillTeam(false);
    // Half a second of frames gives a defeat check that looked at the own team alone time to end
    // the run.
    for (int i = 0; i < 30; ++i) driver.RunFrame(kFrame);
    EXPECT_EQ(CurrentState(), EGameState::Infinity_Stage_Play);
    KillTeam(true);
    ASSERT_TRUE(Run([] { return Shown(EUIPanelType::Infinity_Game_Result); }, false, 15))
        << testing::PrintToString(boxes);
    // The result holds the game under its own pause owner, checked again after leaving to see that
    // it is released.
    EXPECT_TRUE(TimeScaler::Instance()->GetIsPause(TimeScaler::EPauseOwnerType::InfinityResult));

    // Stones from the server, marbles from the run.
    const nlohmann::json record = ServerInfinity();
    // The stage being fought counts, not the last one cleared: stage 1 was cleared and the run
    // ended in stage 2.
    EXPECT_EQ(record["stage_best"], 2);
    EXPECT_EQ(Game().GetInfinityStone(), stones + 1);
    EXPECT_EQ(Game().GetInfinityMarble(), marbles + 1);
    EXPECT_EQ(Data().GetStage_Best(), 2);
    UIPanel_Infinity_Game_Result* result = Result();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->_textStagePlay->text(),
              TableManager::GetString(UIPanel_Infinity_Game_Result::kTextStage, 2));
    EXPECT_EQ(result->_textInfinityStone->text(),
              TableManager::GetString(UIPanel_Infinity_Game_Result::kTextCount, 1));

    // The back button leaves as the close button does.
    // A mission notice over the result takes the first back press, as it would for a player.
    if (Ui()->IsShowPanel(EUIPanelType::Mission_Complete))
        Ui()->HidePanel(EUIPanelType::Mission_Complete, true);
    engine::ui::test::PressBack();
    // A few frames for the queued press to be taken before waiting for the state.
    for (int i = 0; i < 5; ++i) driver.RunFrame(kFrame);
    ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Stage_Play; }, false, 15));
    for (EUIPanelType shown : {EUIPanelType::HUD, EUIPanelType::WorldMap, EUIPanelType::Infinity,
                               EUIPanelType::Main, EUIPanelType::Formation})
        EXPECT_TRUE(Shown(shown)) << static_cast<int>(shown);
    for (EUIPanelType hidden : {EUIPanelType::Infinity_Game_HUD, EUIPanelType::Infinity_Game_Formation,
                                EUIPanelType::Infinity_Game_Result})
        EXPECT_FALSE(Shown(hidden)) << static_cast<int>(hidden);
    EXPECT_EQ(Data().pPartner(), nullptr);
    EXPECT_FALSE(TimeScaler::Instance()->GetIsPause(TimeScaler::EPauseOwnerType::InfinityResult));
    EXPECT_EQ(Game().pContentType(), EContentType::Stage);
    EXPECT_EQ(Game().pWeaponData().pEquips()[0].pStatus().pAtt_Cal(), attWithGold)
        << "gold levels count again";

    // What the server keeps is what the client showed.
    Game().SetInfinityStone(0);
    Game().SetInfinityMarble(0);
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Game().GetInfinityStone(), stones + 1);
    EXPECT_EQ(Game().GetInfinityMarble(), marbles + 1);
}

TEST_F(InfinityRun, TheExitQuestionReportsTheStageBeingFoughtAndIsIgnoredDuringAClear) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    RowEdit one(1);
    ASSERT_TRUE(one);
    one->_crystal_chance = 0;
    one->_marble_chance = 0;
    // The bonus panel keeps the clear open for as long as the test needs to try leaving during it.
    one->_is_bonus = 1;
    ASSERT_NO_FATAL_FAILURE(StartRun());

    // Cancelled: no message, the game goes on.
    ASSERT_NO_FATAL_FAILURE(AskExit(false));
    // The question pauses the game, so a running time scale shows that cancelling gave the pause
    // back.
    ASSERT_TRUE(Run([] { return engine::Time::timeScale() > 0; }));
    EXPECT_EQ(CurrentState(), EGameState::Infinity_Stage_Play);

    // During the clear the button is off and the message does nothing.
    KillMonsters();
    ASSERT_TRUE(Run([] { return Shown(EUIPanelType::Infinity_Game_Bonus); }));
    EXPECT_FALSE(Hud()->_gbjBtnExit->activeSelf());
    // Sent directly, because the button is off: this tests that the play state itself ignores the
    // message during a clear. Reaching stage 2 afterwards shows the run was not harmed by it.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnExitInfinity());
    EXPECT_EQ(CurrentState(), EGameState::Infinity_Stage_Play);
    BonusPanel()->OnBtnMp();
    ASSERT_TRUE(
        Run([] { return Data().GetPlayStage() == 2 && CurrentState() == EGameState::Infinity_Stage_Play; }));
    ASSERT_NO_FATAL_FAILURE(AdvanceServer(600));

    // Confirmed during the fight of stage 2: stage 2 is reported.
    ASSERT_NO_FATAL_FAILURE(AskExit(true));
    ASSERT_TRUE(Run([] { return Shown(EUIPanelType::Infinity_Game_Result); }, false, 15))
        << testing::PrintToString(boxes);
    EXPECT_EQ(ServerInfinity()["stage_day"], 2);
    EXPECT_FALSE(TimeScaler::Instance()->GetIsPause(TimeScaler::EPauseOwnerType::AskInfinityExit));
}

TEST_F(InfinityRun, APressOnAPartnersSlotCastsOnlyWhenReleasedOnTheSameSlot) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(StartRun());
    UIPanel_Infinity_Game_Formation* formation = Formation();
    ASSERT_NE(formation, nullptr);
    UICom_Infinity_Game_Formation_Slot* slot = nullptr;
    // Slots 6 and up are the partner's. The hero needs an active skill because a cast is
    // recognised by its remaining time going above 0.
    for (size_t i = 6; i < formation->pSlots().size() && !slot; ++i) {
        auto* s = formation->pSlots()[i].Get();
        Hero* hero = s ? s->pHero() : nullptr;
        if (hero && hero->pActiveSkillInfo() && hero->pJobType() != Table_Enums::EJobType::Squire) slot = s;
    }
    ASSERT_NE(slot, nullptr) << "a partner hero with an active skill";
    Hero* hero = slot->pHero();
    SceneObject* other = formation->pSlots()[0]->gameObject();
    // Cooldown cleared and mana full before each attempt, so a skill that is not cast is due to
    // the press and not to a hero that could not cast.
    auto ready = [&] {
        hero->InitCoolTime_Active();
        hero->pStatus()->pMp(hero->pStatus()->pMpMax_Cal());
    };
    // The fight held: only the presses cast.
    TimeScaler* scaler = TimeScaler::Instance();
    scaler->Pause(TimeScaler::EPauseOwnerType::Tutorial);
    ready();
    ASSERT_EQ(hero->pActiveRemainTime(), 0);

    // Pressed, held and slid off: nothing cast, the marker gone.
    engine::ui::test::Press(slot->gameObject());
    engine::ui::test::Hold(5);
    ASSERT_TRUE(Run([&] { return slot->pBtnSkillDown(); }));
    engine::ui::test::Slide(slot->gameObject(), other, 2);
    engine::ui::test::Release(other);
    // Input is queued and handled over several frames; checking before the queue is empty could
    // pass just because the release had not arrived.
    ASSERT_TRUE(Run([] { return !engine::ui::EventSystem::HasPendingInput(); }));
    driver.RunFrame(kFrame);
    EXPECT_FALSE(slot->pBtnSkillDown());
    EXPECT_FALSE(hero->pIsShowEffectSkillRange());
    EXPECT_EQ(hero->pActiveRemainTime(), 0) << "nothing cast";

    // Pressed and released on the same slot: the partner's hero casts.
    ready();
    engine::ui::test::Press(slot->gameObject());
    engine::ui::test::Hold(3);
    engine::ui::test::Release(slot->gameObject());
    ASSERT_TRUE(Run([&] { return hero->pActiveRemainTime() > 0; }));
    EXPECT_FALSE(slot->pBtnSkillDown());

    // A new stage during a press gives it up.
    ready();
    engine::ui::test::Press(slot->gameObject());
    ASSERT_TRUE(Run([&] { return slot->pBtnSkillDown(); }));
    // The finger is still down here. Time has to run for the stage to clear, and is stopped again
    // before the release, so that a cast after it could come from nowhere but the release.
    scaler->Resume(TimeScaler::EPauseOwnerType::Tutorial);
    ASSERT_NO_FATAL_FAILURE(ClearStage());
    EXPECT_FALSE(slot->pBtnSkillDown());
    EXPECT_FALSE(hero->pIsShowEffectSkillRange());
    scaler->Pause(TimeScaler::EPauseOwnerType::Tutorial);
    ready();
    engine::ui::test::Release(slot->gameObject());
    for (int i = 0; i < 3; ++i) driver.RunFrame(kFrame);
    EXPECT_EQ(hero->pActiveRemainTime(), 0);
    scaler->Resume(TimeScaler::EPauseOwnerType::Tutorial);
}

TEST_F(InfinityRun, TheDamageRankingListsBothTeamsAndSharesTheirJointTotal) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(StartRun());
    // Holds the fight so that real hits do not mix with the damage the test adds itself.
    TimeScaler::Instance()->Pause(TimeScaler::EPauseOwnerType::Tutorial);
    UICom_Infinity_HUD_WeaponRank* rank = Hud()->pWeaponRank();
    ASSERT_NE(rank, nullptr);
    rank->Refresh();
    const auto& partner = *Data().pPartner();
    size_t active = 0;
    // Starting values beyond any position on the screen, so the first item of each team replaces
    // them. A larger y is higher up, so the lowest own item must still lie above the highest of
    // the partner's.
    float lowestOwn = 1e9f, highestPartner = -1e9f;
    UICom_Infinity_HUD_WeaponRank_Item *mine = nullptr, *theirs = nullptr;
    for (const auto& ref : rank->pSlots()) {
        auto* item = ref.Get();
        if (!item || !item->pGbj()->activeSelf()) continue;
        ++active;
        const float y = engine::RectTransform::Of(item->pGbj())->anchoredPosition().y;
        if (item->pIsPartner()) {
            highestPartner = std::max(highestPartner, y);
            if (!theirs) theirs = item;
        } else {
            lowestOwn = std::min(lowestOwn, y);
            // The item for equip index 0 is wanted because the own damage below is added at that
            // index.
            if (item->pWeapon()->pEquipIndex() == 0) mine = item;
        }
        // The badge is the equip index's own sprite at its own size.
        auto* badge = item->_gbjIndex->GetComponent<engine::Image>();
        ASSERT_NE(badge->sprite(), nullptr);
        EXPECT_EQ(badge->sprite()->name, "Infinity_Index_" + std::to_string(item->pWeapon()->pEquipIndex()));
        EXPECT_EQ(engine::RectTransform::Of(badge->gameObject())->sizeDelta(), badge->sprite()->size);
    }
    EXPECT_EQ(active, 6 + partner.pWeapons().size());
    EXPECT_GT(lowestOwn, highestPartner) << "own weapons first, then the partner's";
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);

    // Hits from before the pause may already be counted, so the total and both teams' arrays are
    // zeroed together; a leftover in one of them would bend the shares.
    Data()._playDamage = 0;
    Data()._playMyDamages.fill(0);
    Data()._playPartnersDamages.fill(0);
    Data().AddPlayDamage(false, 0, 600);
    Data().AddPlayDamage(true, theirs->pWeapon()->pEquipIndex(), 400);
    // Refresh is not called here: the list has to pick up the new damage by its own update, even
    // with the game paused.
    for (int i = 0; i < 40; ++i) driver.RunFrame(kFrame);
    EXPECT_EQ(mine->_textDamgePercent->text(), "60.0%");
    EXPECT_EQ(theirs->_textDamgePercent->text(), "40.0%");
    // A partner hit on a monster counts in its own slot, a hit on a hero does not count.
    GameState_Infinity_Stage_Play* play = PlayState();
    ASSERT_NE(play, nullptr);
    Hero* partnerHero =
        HeroManager::Instance()->GetInfinityPartner_WithEquipIndex(theirs->pWeapon()->pEquipIndex());
    ASSERT_NE(partnerHero, nullptr);
    Monster* monster = MonsterManager::Instance()->pMonsters().front();
    // 400 and 100 make 500 for the weapon and 1000 and 100 make 1100 for the run. Had the hit on
    // the hero counted too, they would read 600 and 1200.
    play->OnDamage(partnerHero->pUniqueKey(), monster, 100);
    play->OnDamage(partnerHero->pUniqueKey(), Team(false)[0], 100);
    EXPECT_EQ(Data().GetWeaponDamage(true, partnerHero->pEquipIndex()), 500);
    EXPECT_EQ(Data().GetPlayDamage(), 1100);
    TimeScaler::Instance()->Resume(TimeScaler::EPauseOwnerType::Tutorial);
}

TEST_F(InfinityRun, AReportRefusedTwiceIsSentAgainAndPaysOnce) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    RowEdit one(1);
    ASSERT_TRUE(one);
    one->_crystal_chance = 1000;
    one->_crystal_count = 1;  // as the server's table has it
    one->_marble_chance = 0;
    one->_is_bonus = 0;
    const int64_t stones = Game().GetInfinityStone();
    ASSERT_NO_FATAL_FAILURE(StartRun());
    ASSERT_NO_FATAL_FAILURE(ClearStage());
    ASSERT_NO_FATAL_FAILURE(AdvanceServer(600));
    // Set after the stage is cleared and before the exit, so the next two reports are the ones
    // refused and the third is accepted.
    ASSERT_NO_FATAL_FAILURE(Control({{"action", "fail"},
                                     {"key", "/infinity_room_clear"},
                                     {"mode", "game_status"},
                                     {"status", "-7"},
                                     {"count", "2"}}));
    ASSERT_NO_FATAL_FAILURE(AskExit(true));
    // Each refusal is told by its box; closing it sends the same report again.
    for (int refusal = 0; refusal < 2; ++refusal) {
        ASSERT_TRUE(Run([&] { return Box() != nullptr; })) << refusal;
        EXPECT_EQ(BoxText(), "ERROR CODE : -7");
        EXPECT_FALSE(Shown(EUIPanelType::Infinity_Game_Result));
        EXPECT_EQ(Game().GetInfinityStone(), stones) << "nothing before the server accepts";
        ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    }
    ASSERT_TRUE(Run([] { return Shown(EUIPanelType::Infinity_Game_Result); }, false, 15))
        << testing::PrintToString(shownBoxes);
    EXPECT_EQ(ShownCount("ERROR CODE : -7"), 2u) << testing::PrintToString(shownBoxes);
    EXPECT_EQ(Game().GetInfinityStone(), stones + 1);
    // Three reports were sent for one run; one stone more than before, read back from the server,
    // shows that it was paid for once.
    Game().SetInfinityStone(0);
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Game().GetInfinityStone(), stones + 1);
}

TEST_F(InfinityRun, AfterThreeRefusalsTheBoxAlsoOffersLeavingWithoutTheStones) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    const int64_t stones = Game().GetInfinityStone();
    ASSERT_NO_FATAL_FAILURE(StartRun());
    ASSERT_NO_FATAL_FAILURE(Control({{"action", "fail"},
                                     {"key", "/infinity_room_clear"},
                                     {"mode", "game_status"},
                                     {"status", "-7"},
                                     {"count", "3"}}));
    ASSERT_NO_FATAL_FAILURE(AskExit(true));
    for (int refusal = 0; refusal < 2; ++refusal) {
        ASSERT_TRUE(Run([&] { return Box() != nullptr; })) << refusal;
        ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    }
    // The third: Confirm sends again, Cancel leaves.
    ASSERT_TRUE(Run([&] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), "ERROR CODE : -7");
    // Cancel leaves straight for the normal stage without the result panel, so the balance is
    // unchanged and the result's pause must not be left behind.
    ASSERT_NO_FATAL_FAILURE(AnswerBox(false));
    ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Stage_Play; }, false, 15));
    EXPECT_FALSE(Shown(EUIPanelType::Infinity_Game_Result));
    EXPECT_EQ(Game().GetInfinityStone(), stones);
    EXPECT_EQ(Data().pPartner(), nullptr);
    EXPECT_FALSE(TimeScaler::Instance()->GetIsPause(TimeScaler::EPauseOwnerType::InfinityResult));
}

// The pure rules of the panels, as tables.
TEST(InfinityPanels, BonusSizesAndShares) {
    struct Roll {
        int64_t draw, chance0, chance1;
        int32_t size;
    };
    // The draw falls into bands: below chance0 is size 0, below chance0 plus chance1 is size 1,
    // the rest is size 2. With 5000 and 3000 the borders are 5000 and 8000, each tried on both
    // sides. Zero chances give size 2 even for a draw of 0.
    for (const Roll& r : {Roll{4999, 5000, 3000, 0}, Roll{5000, 5000, 3000, 1}, Roll{7999, 5000, 3000, 1},
                          Roll{8000, 5000, 3000, 2}, Roll{9999, 10000, 0, 0}, Roll{0, 0, 0, 2}})
        EXPECT_EQ(UIPanel_Infinity_Game_Bonus::RollSize(r.draw, r.chance0, r.chance1), r.size) << r.draw;
    struct Share {
        int64_t max, percent, added;
    };
    // The share is rounded down: 30 percent of 7 is 2.1 and adds 2. A maximum of 0 adds 0.
    for (const Share& s :
         {Share{1000, 30, 300}, Share{1000, 10, 100}, Share{1000, 20, 200}, Share{7, 30, 2}, Share{0, 30, 0}})
        EXPECT_EQ(UIPanel_Infinity_Game_Bonus::Share(s.max, s.percent), s.added) << s.max << " " << s.percent;
}

}  // namespace
