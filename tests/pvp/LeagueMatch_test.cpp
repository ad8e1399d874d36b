// A league match on a game-scene-like world without a server: both parties placed for the
// fight, the penalties raised once each on both sides and announced by the HUD, the
// decision (the opponent's side first), the give-up, the end's freeze and slow motion, the
// damage board's rows and ranks, and the result panel's lines and tweens on real time.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "battle/CameraManager.h"
#include "battle/Hero.h"
#include "battle/Status.h"
#include "core/BigIntegerUtils.h"
#include "core/TimeScaler.h"
#include "engine/frame/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "net/ReplyReader.h"
#include "pvp/GameState_PVP_Exit.h"
#include "pvp/GameState_PVP_Game_Enter.h"
#include "pvp/GameState_PVP_Game_Next.h"
#include "pvp/GameState_PVP_Game_Play.h"
#include "pvp/GameState_PVP_Game_Result.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/PVPData.h"
#include "pvp/UICom_PVP_Game_Play_Item.h"
#include "pvp/UIPanel_PVP_Game_HUD.h"
#include "pvp/UIPanel_PVP_Game_Play.h"
#include "pvp/UIPanel_PVP_Game_Result.h"
#include "stage/StageFixture.h"
#include "tables/_101_global_value.h"
#include "ui/UIPanel_MessageBox.h"
#include "weapons/WeaponFixture.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UICom_WeaponSlot.h"

namespace {

namespace tap = engine::ui::test;
using Json = nlohmann::json;
using stage_test::StageLoopWorld;
using Msg = ObserverSystem::EType;

// One weapon of the opponent in the form the server sends it, at the lowest levels. The id tells
// copies of a weapon apart and equip_index is the slot it is carried in.
Json EnemyWeapon(int32_t key, int64_t id, int32_t equip) {
    return {{"weapon_key", key},      {"id", id},
            {"reinforce", 0},         {"gold_level", 0},
            {"soul_level", 0},        {"consumed_soul", 0},
            {"skill_level", 1},       {"equip_index", equip},
            {"is_locked", false},     {"ability_data_key_1", 0},
            {"ability_data_key_2", 0}};
}

// An unassigned text reads as a visible marker, so a missing reference fails the comparison with a
// readable message instead of crashing the test.
std::string TextOf(const engine::Ref<engine::Text>& t) {
    return t ? t->text() : std::string("<none>");
}

// Counts what it is registered for, whatever the event carries. The handler holds its address, so
// a test removes it before it goes out of scope.
struct Heard : ObserverSystem::Listener {
    int count = 0;
    void OnEvent(const ObserverSystem::Msg::Base&) override { ++count; }
};

// Runs the match states on the stage world's machine, with the answers a server would give set by
// hand. IntoTheFight brings a test to the first frame of the fight; Play, Hud and Board then reach
// the state and the two panels it works with.
class LeagueMatch : public StageLoopWorld {
protected:
    void SetUp() override {
        StageLoopWorld::SetUp();
        // Time left in the day and league data marked as received: what a login would have left
        // behind before the lobby is entered.
        Game().pRemainTimeOfToday(50000);
        League().pIsRecvData(true);
        auto& fsm = Fsm();
        engine::SceneObject* root = host->gameObject();
        // Adds the states after the lobby. PVP_Enter is not among them, as the stage world already
        // brings it.
        fsm.AddState<GameState_PVP_Game_Enter>(root, EGameState::PVP_Game_Enter);
        fsm.AddState<GameState_PVP_Game_Play>(root, EGameState::PVP_Game_Play);
        fsm.AddState<GameState_PVP_Game_Result>(root, EGameState::PVP_Game_Result);
        fsm.AddState<GameState_PVP_Game_Next>(root, EGameState::PVP_Game_Next);
        fsm.AddState<GameState_PVP_Exit>(root, EGameState::PVP_Exit);
        EquipParty();
        AtStage(30, 30);
        // Rank 5 of 200 is the top 2.5%, the figure the HUD and the result panel are expected to
        // print.
        Nor().pRankMy(5);
        Nor().pRankLast(200);
    }
    static PVPData& League() { return Game().pPVPData(); }
    static PVPData::NorInfo& Nor() { return League().pNorInfo(); }
    // Builds a reply and hands it to the same InitEnemy that reads real ones. The three weapon
    // kinds repeat by slot: a count of 2 gives a blade and a staff, while a fourth weapon would be
    // a blade again, with its own id.
    static void HoldEnemy(int32_t count) {
        const int32_t keys[] = {weapon_test::kKnightBlade1, weapon_test::kWizardStaff1,
                                weapon_test::kTankShield1};
        Json weapons = Json::array();
        for (int32_t i = 0; i < count; ++i) weapons.push_back(EnemyWeapon(keys[i % 3], 100 + i, i));
        const Json record = {
            {"player_info", {{"player_name", "Rival"}, {"player_level", 3}}},
            {"collection_reward",
             {{"level_knight", 0}, {"level_wizard", 0}, {"level_cleric", 0}, {"level_tank", 0}}},
            {"weapons", std::move(weapons)},
            {"abilities", Json::array()},
            {"relics", Json::array()},
            {"skins", Json::array()},
            {"pvp_info", {{"rating", 1100}, {"win", 5}, {"lose", 6}, {"rank", 2}}}};
        Nor().InitEnemy(ReplyReader::Of(record, "enemyInfo"));
    }
    // Through the lobby into the fight: the play state's first frame.
    void IntoTheFight(int32_t enemies = 3) {
        // The enemy is held before the lobby is entered, so its heroes can be placed there. The
        // wait of 2.4 s lets the lobby finish opening before the enter event is sent.
        HoldEnemy(enemies);
        Fsm().ChangeState(EGameState::PVP_Enter, true, {EPVPType::NormalLeague});
        RunFor(2.4);
        ASSERT_EQ(Current(), EGameState::PVP_Enter);
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnEnterPVP());
        ASSERT_EQ(Current(), EGameState::PVP_Game_Enter);
        // Stops on the first frame of the play state, so tests can still see the fade and the
        // unranked board. The limit of 120 frames turns a machine that hangs into a failure at the
        // check below.
        for (int i = 0; i < 120 && Current() != EGameState::PVP_Game_Play; ++i) RunFrames(1);
        ASSERT_EQ(Current(), EGameState::PVP_Game_Play);
    }
    GameState_PVP_Game_Play* Play() {
        return dynamic_cast<GameState_PVP_Game_Play*>(Fsm().GetState(EGameState::PVP_Game_Play));
    }
    UIPanel_PVP_Game_HUD* Hud() {
        return dynamic_cast<UIPanel_PVP_Game_HUD*>(ui->FindPanel(EUIPanelType::PVP_Game_HUD));
    }
    UIPanel_PVP_Game_Play* Board() {
        return dynamic_cast<UIPanel_PVP_Game_Play*>(ui->FindPanel(EUIPanelType::PVP_Game_Play));
    }
    // Fills the HP of both sides up to the current maximum, which the penalties lower during the
    // fight. The dead are left dead.
    void TopUpEveryone() {
        for (Hero* hero : heroes->pHeros())
            if (hero && !hero->IsDied()) hero->pStatus()->_hp = hero->pStatus()->pHpMax_Cal();
    }
    // The visible rows in the board's own order. That is the slot order before any damage and the
    // ranking afterwards, so an index into the result is a place on the board.
    std::vector<UICom_PVP_Game_Play_Item*> ActiveRows() {
        std::vector<UICom_PVP_Game_Play_Item*> rows;
        for (auto& ref : Board()->_slots)
            if (auto* row = ref.Get(); row && row->gameObject()->activeSelf()) rows.push_back(row);
        return rows;
    }
};

TEST_F(LeagueMatch, BothPartiesStandAtTheirFightingPlacesWithTheClockRunning) {
    ASSERT_NO_FATAL_FAILURE(IntoTheFight());
    // The party lines up backwards from 0.3 in steps of 0.2: slot 0 at 0.3, slot 1 at 0.1, slot 5
    // at -0.7. The index is the slot, so an empty one would leave its gap.
    for (size_t i = 0; i < heroes->pPlayers().size(); ++i)
        if (Hero* hero = heroes->pPlayers()[i].Get()) {
            EXPECT_NEAR(hero->pPos().x, 0.3f - 0.2f * static_cast<float>(i), 0.05f) << i;
        }
    int enemies = 0;
    // The opponents mirror this from 7.5 upwards: 7.5, 7.7 and 7.9 for three heroes.
    for (size_t i = 0; i < heroes->pPVPEnemies().size(); ++i)
        if (Hero* hero = heroes->pPVPEnemies()[i].Get()) {
            ++enemies;
            EXPECT_NEAR(hero->pPos().x, 7.5f + 0.2f * static_cast<float>(i), 0.05f) << i;
        }
    EXPECT_EQ(enemies, 3);
    EXPECT_TRUE(League().pIsGaming());
    // Behind the black fade, which lifts over half a second.
    ASSERT_NE(camera->pFade(), nullptr);
    EXPECT_GT(camera->pFade()->color().a, 0.9f);
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::PVP_Game_HUD));
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::PVP_Game_Play));
    EXPECT_EQ(TextOf(Hud()->_textEnemyName), "Rival");
    EXPECT_EQ(TextOf(Hud()->_textMyRank), TableManager::GetString(99101290, 5, 2.5f));
    EXPECT_EQ(TextOf(Hud()->_textMyHPPercent), "100%");
    // The board: one row per equipped weapon, in slot order, not ranked yet.
    const auto rows = ActiveRows();
    // Each of the six equipped weapons has a row, even before it has dealt any damage.
    ASSERT_EQ(rows.size(), 6u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->pWeapon(), Game().pWeaponData().GetEquip(static_cast<int32_t>(i))->pWeapon()) << i;
        EXPECT_EQ(TextOf(rows[i]->_textRank), "") << i;
    }
    RunFor(0.6);
    // The fade takes half a second, so 0.6 s is past its end.
    EXPECT_LT(camera->pFade()->color().a, 0.1f);
}

// Kept alive past 120 s of game time: each step raised once, announced once with its own
// lines, and at the end both parties carry the last attack and HP rates.
TEST_F(LeagueMatch, ALongFightRaisesEveryPenaltyOnceOnBothSides) {
    ASSERT_NO_FATAL_FAILURE(IntoTheFight());
    UIPanel_PVP_Game_HUD* hud = Hud();
    ASSERT_NE(hud, nullptr);
    std::vector<std::pair<std::string, std::string>> popups;
    std::vector<double> raisedAt;
    bool popupUp = false;
    int32_t step = 0;
    // Counts in game time and runs to 125 s, a little past the last step at 120 s, so that its
    // popup is caught as well.
    while (League().pGameTime() < 125) {
        RunFrames(1);
        ASSERT_EQ(Current(), EGameState::PVP_Game_Play) << League().pGameTime();
        // Both sides are refilled after each frame, or the fight would be decided long before the
        // later steps.
        TopUpEveryone();
        const bool up = hud->_gbjPenaltyPopup->activeSelf();
        // Only the frame in which the popup appears is recorded. It stays up for many frames, and
        // a popup raised twice would show as an extra entry.
        if (up && !popupUp)
            popups.emplace_back(TextOf(hud->_textPenaltyPopup_Time), TextOf(hud->_textPenaltyPopup_Desc));
        popupUp = up;
        // The game time of each change of step, compared below with the multiples of 30 s.
        if (League().pPenaltyStep() != step) {
            step = League().pPenaltyStep();
            raisedAt.push_back(League().pGameTime());
        }
    }
    // Attack and HP take turns: attack at 150%, HP at 50%, attack at 200%, HP at 20%.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {TableManager::GetString(99101314, 30), "Effect 150%"},
        {TableManager::GetString(99101314, 60), "Effect 50%"},
        {TableManager::GetString(99101314, 90), "Effect 200%"},
        {TableManager::GetString(99101314, 120), "Effect 20%"}};
    EXPECT_EQ(popups, expected);
    ASSERT_EQ(raisedAt.size(), 4u);
    for (size_t i = 0; i < raisedAt.size(); ++i) {
        // A step comes just after its time and not before: the second one between 60 and 60.3 s.
        // The margin leaves room for the frame that notices it.
        EXPECT_GT(raisedAt[i], 30.0 * static_cast<double>(i + 1));
        EXPECT_LT(raisedAt[i], 30.0 * static_cast<double>(i + 1) + 0.3);
    }
    for (auto& mark : hud->_gbjPenaltySteps) EXPECT_TRUE(mark->activeSelf());
    EXPECT_EQ(Play()->pPenaltyStep(), 4);
    int checked = 0;
    for (Hero* hero : heroes->pHeros()) {
        if (!hero) continue;
        ++checked;
        // The rates replace each other and do not multiply: attack ends at 2.0 and not at 1.5
        // times 2, HP at 0.2 and not at 0.5 times 0.2.
        EXPECT_FLOAT_EQ(hero->pStatus()->pAttPenaltyRate(), 2.0f);
        EXPECT_FLOAT_EQ(hero->pStatus()->pHpPenaltyRate(), 0.2f);
    }
    EXPECT_EQ(checked, 9) << "both parties, six and three";
    // At 125 s the clock reads 02:05. The last digit is left out, since the loop may stop a frame
    // past the full second.
    EXPECT_EQ(TextOf(hud->_textTime).substr(0, 4), "02:0") << "minutes and seconds of game time";
}

// Steps 1 and 3 raise attack (counted only above 1), 2 and 4 cut the maximum HP; the HP of
// a hero already below the new maximum stays.
TEST_F(LeagueMatch, EachPenaltyStepChangesItsOwnStat) {
    ASSERT_NO_FATAL_FAILURE(IntoTheFight());
    // One hero from each side, so the same calls also show that a penalty reaches both parties.
    Hero* low = heroes->pPlayers()[1].Get();
    Hero* full = heroes->pPVPEnemies()[0].Get();
    ASSERT_TRUE(low && full);
    const int64_t att = full->pStatus()->pAtt_Cal();
    const int64_t max = full->pStatus()->pHpMax_Cal();
    // Called directly, without waiting for the game time: the step number alone chooses the rate
    // that is set.
    GameState_PVP_Game_Play::ApplyPenalty(1);
    // The attack is a whole number after several factors, so the comparison allows one percent and
    // one point for rounding.
    EXPECT_NEAR(static_cast<double>(full->pStatus()->pAtt_Cal()), static_cast<double>(att) * 1.5,
                static_cast<double>(att) * 0.01 + 1);
    EXPECT_EQ(full->pStatus()->pHpMax_Cal(), max);
    // One hero far below any new maximum and one exactly at the old one: the two cases the HP cut
    // treats differently.
    low->pStatus()->_hp = 1;
    full->pStatus()->_hp = max;
    GameState_PVP_Game_Play::ApplyPenalty(2);
    EXPECT_EQ(low->pStatus()->_hp, 1);
    EXPECT_LT(full->pStatus()->pHpMax_Cal(), max);
    // HP above the new maximum is cut down to it, so a full hero stays full at the lower value.
    EXPECT_EQ(full->pStatus()->_hp, full->pStatus()->pHpMax_Cal());
    // Steps outside 1 to 4 change nothing, and the rates of steps 1 and 2 stay in force.
    for (int32_t none : {0, 5}) {
        GameState_PVP_Game_Play::ApplyPenalty(none);
        EXPECT_FLOAT_EQ(full->pStatus()->pAttPenaltyRate(), 1.5f) << none;
        EXPECT_FLOAT_EQ(full->pStatus()->pHpPenaltyRate(), 0.5f) << none;
    }
}

// Both last heroes falling in one frame is a win; the end freezes the game for 0.5 s of
// real time, then runs at 0.1 and comes back, and the result follows 2 s later. A give-up
// after the decision changes nothing.
TEST_F(LeagueMatch, BothSidesFallingTogetherIsAWinAndTheEndSlowsDown) {
    ASSERT_NO_FATAL_FAILURE(IntoTheFight());
    // Every hero falls before the play state gets its next frame, so that frame finds both sides
    // dead and the order of its checks decides the outcome.
    for (Hero* hero : heroes->pHeros())
        if (hero && !hero->IsDied()) hero->DoDie(false, false);
    RunFrames(1);
    ASSERT_TRUE(Play()->pIsEnd());
    EXPECT_TRUE(Play()->pIsWin());
    // The freeze is a pause under its own owner, so it can end without lifting a pause that
    // another owner holds.
    EXPECT_TRUE(timeScaler->GetIsPause(TimeScaler::EPauseOwnerType::BossKill));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    // The party is already dead and the match decided, so a late give-up must not turn the win
    // into a loss.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnPVPExit());
    RunFrames(1);
    EXPECT_TRUE(Play()->pIsWin());
    // RunFor measures real time here; the game's own time stands still during the freeze and could
    // not bring it to an end.
    RunFor(0.5);
    EXPECT_FALSE(timeScaler->GetIsPause(TimeScaler::EPauseOwnerType::BossKill));
    // The wide tolerance allows for the scale having begun to climb back from 0.1.
    EXPECT_NEAR(engine::Time::timeScale(), 0.1f, 0.05f);
    EXPECT_EQ(Current(), EGameState::PVP_Game_Play);
    // With the half second above this makes 2.55 s since the decision, past the point at which the
    // result state takes over.
    RunFor(2.05);
    EXPECT_EQ(Current(), EGameState::PVP_Game_Result);
    EXPECT_FALSE(League().pIsGaming()) << "the clock stops with the report";
    RunFor(2.0);
    // Checked well after the result has begun: a scale left below 1 would slow down everything
    // that follows the match.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// The give-up kills every living player hero at once: a loss. Fewer opponents than six
// fight with the empty slots counted as dead.
TEST_F(LeagueMatch, TheGiveUpIsALossAgainstASmallParty) {
    ASSERT_NO_FATAL_FAILURE(IntoTheFight(2));
    // Listens for the give-up event, to tell a confirmed question from a cancelled one.
    Heard exits;
    ObserverSystem::Handler::RegListner(&exits, Msg::OnBtnPVPExit);
    // Cancel first, then confirm, in the same fight. The count is not reset between the two, so a
    // 1 after the confirm also shows that the cancel sent nothing.
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        Board()->OnBtnExit();
        // Gives the box its frames to come up before it is looked for.
        RunFrames(2);
        auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox));
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(box->Messages().empty());
        EXPECT_EQ(box->Messages().front()._msg, TableManager::GetString(99102077));
        if (confirm)
            box->OnBtnConfirm();
        else
            box->OnBtnCancel();
        EXPECT_EQ(exits.count, confirm ? 1 : 0);
        // Cancelling leaves the menu open, confirming closes it.
        EXPECT_EQ(Board()->_gbjMenus->activeSelf(), !confirm);
        // Confirming kills the party but does not decide the match within the call. The decision
        // falls in a later frame of the play state.
        EXPECT_FALSE(Play()->pIsEnd());
        RunFor(0.3);
    }
    ObserverSystem::Handler::RemoveListner(&exits);
    // Six player heroes against two opponents: the loss comes from the party's deaths, not from
    // the seats the opponent leaves empty.
    for (auto& slot : heroes->pPlayers())
        if (Hero* hero = slot.Get()) {
            EXPECT_TRUE(hero->IsDied());
        }
    RunFrames(1);
    ASSERT_TRUE(Play()->pIsEnd());
    EXPECT_FALSE(Play()->pIsWin());
}

// The first damage ranks every row at once; the fifth and sixth places are grey.
TEST_F(LeagueMatch, TheBoardRanksItsRowsByTheDamageDealt) {
    ASSERT_NO_FATAL_FAILURE(IntoTheFight());
    // The later the slot, the higher the damage, from 100 to 600, so the ranking has to reverse
    // the whole board.
    for (int32_t slot = 0; slot < 6; ++slot) League().AddPlayDamage(slot, 100 * (slot + 1));
    RunFrames(1);
    const auto rows = ActiveRows();
    ASSERT_EQ(rows.size(), 6u);
    const auto& colors = UICom_PVP_Game_Play_Item::RankColors();
    for (size_t rank = 0; rank < rows.size(); ++rank) {
        SCOPED_TRACE(rank);
        // Place 0 holds 600, place 5 holds 100.
        EXPECT_EQ(rows[rank]->pDamage(), 100 * static_cast<int64_t>(6 - rank));
        EXPECT_EQ(TextOf(rows[rank]->_textRank),
                  std::to_string(rank + 1) + TableManager::GetString(99101527));
        const engine::Color c = rows[rank]->_textRank->color();
        // The first three places have colors of their own; from the fourth on, the last color in
        // the list is used.
        const engine::Color want = colors[std::min<size_t>(rank, 3)];
        EXPECT_FLOAT_EQ(c.r, want.r);
        EXPECT_FLOAT_EQ(c.g, want.g);
        EXPECT_FLOAT_EQ(c.b, want.b);
    }
    EXPECT_EQ(colors[3].r, 136.0f / 255.0f);
    // The shown values count up to their targets, so the texts are read only after the count-up
    // has ended. 600 of 2100 is 28.57%, shown with one decimal.
    RunFor(0.6);
    EXPECT_EQ(TextOf(rows[0]->_textDamgePercent), "28.6%") << "600 of 2100";
    EXPECT_EQ(TextOf(rows[0]->_textDamge),
              TableManager::GetString(99101528) + " " + BigIntegerUtils::ConvertToUserAssetString(600));
}

// A new damage during a count-up starts from where the shown value stands.
TEST_F(LeagueMatch, ASecondDamageCountsUpFromTheValueReached) {
    ASSERT_NO_FATAL_FAILURE(IntoTheFight());
    UICom_PVP_Game_Play_Item* row = ActiveRows().front();
    // The arguments are the weapon's damage and the party's total. With a count-up of half a
    // second, 0.2 s brings the shown value to about 400 of 1000.
    row->SetDamage(1000, 1000);
    RunFor(0.2);
    const int64_t reached = row->pDamageShown();
    EXPECT_GT(reached, 300);
    EXPECT_LT(reached, 500);
    // The second count-up runs from the value reached, not from 0 or 1000, so the number on screen
    // does not jump. Halfway from 400 to 2000 it stands near 1200.
    row->SetDamage(2000, 4000);
    EXPECT_EQ(row->pDamageShown(), reached) << "the first frame writes the starting point";
    RunFor(0.25);
    EXPECT_GT(row->pDamageShown(), reached);
    EXPECT_LT(row->pDamageShown(), 2000);
    RunFor(0.3);
    EXPECT_EQ(row->pDamageShown(), 2000);
    // 2000 of 4000. The share counts up along with the damage, and the slider follows it.
    EXPECT_DOUBLE_EQ(row->pDamagePercentShown(), 0.5);
    EXPECT_EQ(TextOf(row->_textDamgePercent), "50.0%");
    EXPECT_FLOAT_EQ(row->_sliderDamageProgress->value(), 0.5f);
}

TEST_F(LeagueMatch, AWeaponsNameCarriesItsReinforceTag) {
    // Up to 9 the tag is the plain number. 10 becomes M, 11 to 19 are M with the rest over ten, 20
    // is MM, and zero has no tag at all, not even the space.
    const std::vector<std::pair<int32_t, std::string>> cases = {{0, ""},
                                                                {5, " [+5]"},
                                                                {10, " [M]"},
                                                                {15, " <color=#f5c813>[M+5]</color>"},
                                                                {19, " <color=#f5c813>[M+9]</color>"},
                                                                {20, " <color=#f5c813>[MM]</color>"}};
    for (const auto& [reinforce, tag] : cases)
        EXPECT_EQ(UICom_PVP_Game_Play_Item::ReinforceTag(reinforce), tag) << reinforce;
    auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(Game().pWeaponData().GetEquip(1)->pWeapon());
    ASSERT_NE(ego, nullptr);
    // Set before the fight, because the rows take their weapon's name when the board is filled.
    ego->SetReinforce(15);
    const auto normal = Game().pWeaponData().GetEquip(0)->pWeapon();
    ASSERT_NO_FATAL_FAILURE(IntoTheFight());
    const auto rows = ActiveRows();
    EXPECT_EQ(TextOf(rows[1]->_textName), ego->GetName() + " <color=#f5c813>[M+5]</color>");
    EXPECT_EQ(TextOf(rows[0]->_textName), normal->GetName()) << "a normal weapon has no tag";
}

TEST_F(LeagueMatch, TheHudsPercentagesAndKnockoutTitles) {
    // Halves go to the even number: 1 of 8 is 12.5% and reads 12%, 3 of 8 is 37.5% and reads 38%.
    // A maximum of 0 gives 0% instead of a division by zero, and HP above the maximum is held at
    // 100%.
    const std::vector<std::tuple<int64_t, int64_t, std::string>> hp = {
        {8, 8, "100%"}, {1, 8, "12%"}, {3, 8, "38%"}, {0, 8, "0%"}, {5, 0, "0%"}, {9, 8, "100%"}};
    for (const auto& [now, max, label] : hp)
        EXPECT_EQ(UIPanel_PVP_Game_HUD::HpPercent(UIPanel_PVP_Game_HUD::HpFill(now, max)), label)
            << now << "/" << max;

    auto* hud = dynamic_cast<UIPanel_PVP_Game_HUD*>(ui->ShowPanel(EUIPanelType::PVP_Game_HUD));
    ASSERT_NE(hud, nullptr);
    // The order of the cases matters: stage 3 keeps the titles that stage 2 wrote just before it.
    const std::vector<std::tuple<int32_t, std::string, std::string>> titles = {
        {64, TableManager::GetString(99103554), "ROUND 1"},
        {2, TableManager::GetString(99103560), "FINAL"},
        {3, TableManager::GetString(99103560), "FINAL"}};  // no such stage: left as it was
    for (const auto& [stage, league, group] : titles) {
        Game()._knockout_stage_info.current_stage = stage;
        hud->Init(EPVPType::KnockoutStage);
        EXPECT_EQ(TextOf(hud->_textLeague), league) << stage;
        EXPECT_EQ(TextOf(hud->_textGroup), group) << stage;
    }
    // The group is counted from 0 and shown from 1, so group 4 reads as 5.
    Nor().pTier(2);
    Nor().pGroup(4);
    // The same panel goes back from the tournament to the league, and both titles must be written
    // over.
    hud->Init(EPVPType::NormalLeague);
    EXPECT_EQ(TextOf(hud->_textLeague), TableManager::GetString(99101986));
    EXPECT_EQ(TextOf(hud->_textGroup), TableManager::GetString(99102080, 5));
}

// The result's tweens run on real time: with the game frozen the win frame has scaled in.
TEST_F(LeagueMatch, TheResultReadsTheNewStandingAndTweensOnRealTime) {
    // The panel reads rating, rank, tier and balances from the game's data when Init is called;
    // only the changes are passed in. They therefore have to be up to date first, as they are
    // after an accepted report.
    Nor().pTier(1);
    Nor().pRating(1140);
    Game().SetHonorPoint(320);
    Game().SetGem(5000);
    auto* result = dynamic_cast<UIPanel_PVP_Game_Result*>(ui->ShowPanel(EUIPanelType::PVP_Game_Result));
    ASSERT_NE(result, nullptr);
    const auto weapon = Game().pWeaponData().GetEquip(2)->pWeapon();
    // Frozen before Init, so the tweens start with the game at a standstill. Tweens bound to game
    // time would leave the frame at its starting scale.
    engine::Time::SetTimeScale(0.0f);
    result->Init(true, 20, 30, 40, weapon, 12345);
    RunFor(0.6);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_FLOAT_EQ(result->_rtContainer->gameObject()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(result->pCanvasGroup()->alpha(), 1.0f);
    EXPECT_TRUE(result->_gbjWin->activeSelf());
    EXPECT_FALSE(result->_gbjLose->activeSelf());
    EXPECT_EQ(TextOf(result->_textLegueName), TableManager::GetString(99101990));
    // Top 2.5% again, from rank 5 of 200.
    EXPECT_EQ(TextOf(result->_textRank), TableManager::GetString(99101290, 5, 2.5f));
    EXPECT_EQ(TextOf(result->_textRating), TableManager::GetString(99101993, 1140, 20));
    EXPECT_EQ(TextOf(result->_textRewardHonorAdd), "+" + BigIntegerUtils::ConvertToUserAssetString(30));
    EXPECT_EQ(TextOf(result->_textRewardGemAdd), "+" + BigIntegerUtils::ConvertToUserAssetString(40));
    EXPECT_EQ(TextOf(result->_textRewardGem), BigIntegerUtils::ConvertToUserAssetString(5000));
    EXPECT_EQ(result->_weaponSlot->pWeapon(), weapon);
    EXPECT_EQ(TextOf(result->_textMVPDamage),
              TableManager::GetString(99101528) + BigIntegerUtils::ConvertToUserAssetString(12345));

    // A loss: the lose art, no weapon written; closing fades it out on real time.
    Nor().pRankLast(0);
    result->Init(false, -20, 5, 5, nullptr, 0);
    EXPECT_FALSE(result->_gbjWin->activeSelf());
    EXPECT_TRUE(result->_gbjLose->activeSelf());
    EXPECT_EQ(TextOf(result->_textRank), TableManager::GetString(99101290, 5, 100.0f));
    // Without a weapon the damage line is not written, so the figure of the Init before still
    // stands there.
    EXPECT_EQ(TextOf(result->_textMVPDamage),
              TableManager::GetString(99101528) + BigIntegerUtils::ConvertToUserAssetString(12345));
    Heard closes;
    ObserverSystem::Handler::RegListner(&closes, Msg::OnBtnClosePVPResult);
    // Frozen once more, this time for the fade-out and the close event that goes with it.
    engine::Time::SetTimeScale(0.0f);
    tap::Tap(result->_rtContainer->gameObject()->Find("BtnClose"));
    RunFor(0.7);
    engine::Time::SetTimeScale(1.0f);
    ObserverSystem::Handler::RemoveListner(&closes);
    EXPECT_EQ(closes.count, 1);
    // After the fade the panel is hidden as well, not merely transparent.
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::PVP_Game_Result));
}

// The match reward by outcome and the tier after the report; tiers the table does not know
// pay nothing, as the server credits nothing.
TEST_F(LeagueMatch, TheMatchRewardFollowsTheOutcomeAndTier) {
    auto G = [](int32_t key) { return _101_global_value::Value1(key); };
    // A win pays by tier, with a pair of keys for each of the tiers 0 to 3; tiers 4 and -1 lie
    // outside and give zero. A loss pays the same pair at any tier, even at 7.
    const std::vector<std::tuple<bool, int32_t, int64_t, int64_t>> cases = {{true, 0, G(101614), G(101615)},
                                                                            {true, 1, G(101647), G(101648)},
                                                                            {true, 2, G(101649), G(101650)},
                                                                            {true, 3, G(101651), G(101652)},
                                                                            {true, 4, 0, 0},
                                                                            {true, -1, 0, 0},
                                                                            {false, 2, G(101616), G(101617)},
                                                                            {false, 7, G(101616), G(101617)}};
    for (const auto& [isWin, tier, gem, honor] : cases) {
        // Started at -1 so that a tier that pays nothing must write the zeros itself; untouched
        // values would fail.
        int64_t g = -1, h = -1;
        GameState_PVP_Game_Result::MatchReward(isWin, tier, g, h);
        EXPECT_EQ(g, gem) << isWin << " " << tier;
        EXPECT_EQ(h, honor) << isWin << " " << tier;
    }
}

}  // namespace
