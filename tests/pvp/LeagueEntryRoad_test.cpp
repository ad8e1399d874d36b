// The way into the league as a player takes it, against the devserver over HTTP: the
// world map's button, the entry screen, the league card fetching an enemy, the gate and
// the arena with both parties, the lobby filled from the server's records, its enemy
// change and ticket purchase, the season reward taken on entry, and the way back to the
// stage when the opening hours end.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "battle/Status.h"
#include "core/BigIntegerUtils.h"
#include "fixtures/TitleRoad.h"
#include "fixtures/Toast.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/PVPData.h"
#include "pvp/UIPanel_PVP_Enter.h"
#include "pvp/UIPanel_PVP_Game_Enter.h"
#include "pvp/UIPanel_PVP_Gate.h"
#include "pvp/UIPanel_PVP_Promote.h"
#include "quests/ContentsLockData.h"
#include "relics/RelicManager.h"
#include "stage/UIPanel_WorldMap.h"
#include "tables/_101_global_value.h"
#include "ui/UIPanel_MenuController.h"
#include "ui/UIPanel_MessageBox.h"
#include "weapons/model/WeaponManager.h"

namespace {

using namespace testing_support;
using ELockType = ContentsLockData::ELockType;

GameData& Game() {
    return GameData::Instance();
}
PVPData& League() {
    return Game().pPVPData();
}
EGameState CurrentState() {
    Scene_Game* scene = Scene_Game::Find();
    return scene && scene->pFsm().GetCurrentState() ? scene->pFsm().GetCurrentStateID() : EGameState::Enter;
}
int64_t G(int32_t key) {
    return _101_global_value::Value1(key);
}

class LeagueEntryRoad : public TitleRoad {
protected:
    void SetUp() override {
        serverArgs = {"--seed", "5"};
        TitleRoad::SetUp();
    }

    // A league-ready account in the stage loop: stage 30, gems, a party with gold levels,
    // a population to meet, and the world map and the arena open.
    void EnterGame(engine::net::FormFields standing = {}) {
        Control("server_day", {{"remain", "50000"}});
        Control("set_stage", ThisDevice({{"cur", "30"}, {"best", "30"}}));
        Control("set_currency", ThisDevice({{"currency", "gem"}, {"value", "100000"}}));
        Control("clear_weapons", ThisDevice());
        Control("set_weapon_slots", ThisDevice({{"lock_1", "0"}}));
        Control("grant_ego_weapon", ThisDevice({{"key", "103101"}, {"gold_level", "30"}, {"slot", "0"}}));
        Control("grant_ego_weapon", ThisDevice({{"key", "103201"}, {"gold_level", "30"}, {"slot", "1"}}));
        // No guide mission left to complete: its popup would land over the lobby.
        Control("set_guide_missions", ThisDevice({{"complete_through", "27"}, {"graduation", "1"}}));
        Control("pvp_population", ThisDevice({{"count", "64"}, {"strength", "0.1"}}));
        for (ELockType key : {ELockType::_menu_worldMap, ELockType::_world_arena})
            Control("contents_lock", ThisDevice({{"content_id", std::to_string(static_cast<int32_t>(key))},
                                                 {"lock", "0"},
                                                 {"taken", "1"}}));
        if (!standing.empty()) Control("pvp_standing", ThisDevice(standing));
        ASSERT_NO_FATAL_FAILURE(StartTitle());
        ASSERT_TRUE(Play(InGameEnter, 30)) << testing::PrintToString(boxes);
        ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Stage_Play; }, false, 10));
        ASSERT_NO_FATAL_FAILURE(PastTheNotice());
    }
    static UIPanel_MenuController* Menu() {
        return Panel<UIPanel_MenuController>(EUIPanelType::MenuController);
    }
    static bool Lobby() {
        auto* gate = Panel<UIPanel_PVP_Gate>(EUIPanelType::PVP_Gate);
        return CurrentState() == EGameState::PVP_Enter && Shown(EUIPanelType::PVP_Game_Enter) && gate &&
               !gate->gameObject()->activeSelf();
    }
    void OpenEntryScreen() {
        ASSERT_NO_FATAL_FAILURE(FromWorldMap(3, [] { return Shown(EUIPanelType::PVP_Enter); }));
    }
    // Through the entry screen, opened from the world map unless the way back left it up.
    void EnterLobby() {
        if (!Shown(EUIPanelType::PVP_Enter)) {
            ASSERT_NO_FATAL_FAILURE(OpenEntryScreen());
        }
        auto* screen = Panel<UIPanel_PVP_Enter>(EUIPanelType::PVP_Enter);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(TapUntil(screen->_normal->gameObject()->Find("BtnEnter"),
                             [] { return CurrentState() == EGameState::PVP_Enter; }));
        ASSERT_TRUE(Run(Lobby, false, 20));
    }
    static UIPanel_PVP_Game_Enter* LobbyPanel() {
        return Panel<UIPanel_PVP_Game_Enter>(EUIPanelType::PVP_Game_Enter);
    }
    engine::SceneObject* LobbyButton(const char* name) {
        return LobbyPanel()->_rtContainer->gameObject()->Find(name);
    }
    // The account as the server keeps it now.
    nlohmann::json Standing() {
        std::optional<engine::net::HttpResponse> got;
        engine::net::Http().Send(server.ControlRequest(ThisDevice({{"action", "pvp_standing"}})),
                                 [&](const auto&, const engine::net::HttpResponse& res) { got = res; });
        EXPECT_TRUE(Run([&] { return got.has_value(); }));
        EXPECT_TRUE(got && got->status == 200) << (got ? got->body : "no answer");
        return got ? nlohmann::json::parse(got->body, nullptr, false) : nlohmann::json();
    }
    int64_t ServerGems() { return ServerAccount().value("gem", int64_t{-1}); }
    bool Settled() { return WebClient::Instance()->IsAllTaskDone(); }
};

TEST_F(LeagueEntryRoad, TheLeagueCardLeadsThroughTheGateIntoTheArenaAndTheLobby) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    const int64_t powerBefore = WeaponManager::GetTeamAttPower();
    ASSERT_NO_FATAL_FAILURE(EnterLobby());

    // Both parties stand idle at their places, at full HP and MP.
    HeroManager* heroes = HeroManager::Instance();
    ASSERT_NE(heroes, nullptr);
    const auto& enemy = League().pNorInfo().pEnemy();
    ASSERT_NE(enemy, nullptr);
    int players = 0, enemies = 0;
    for (size_t i = 0; i < heroes->pPlayers().size(); ++i)
        if (Hero* hero = heroes->pPlayers()[i].Get()) {
            ++players;
            EXPECT_NEAR(hero->pPos().x, 3.0f - 0.22f * static_cast<float>(i), 1e-4f) << i;
            EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Nothing);
            EXPECT_EQ(hero->pStatus()->_hp, hero->pStatus()->pHpMax_Cal());
            EXPECT_EQ(hero->pStatus()->pMp(), hero->pStatus()->pMpMax_Cal());
        }
    for (size_t i = 0; i < heroes->pPVPEnemies().size(); ++i)
        if (Hero* hero = heroes->pPVPEnemies()[i].Get()) {
            ++enemies;
            EXPECT_NEAR(hero->pPos().x, 4.2f + 0.22f * static_cast<float>(i), 1e-4f) << i;
            EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Nothing);
            EXPECT_EQ(hero->pStatus()->_hp, hero->pStatus()->pHpMax_Cal());
        }
    EXPECT_EQ(players, 2);
    EXPECT_EQ(enemies, static_cast<int>(enemy->pWeapons().size()));
    EXPECT_LT(WeaponManager::GetTeamAttPower(), powerBefore) << "gold levels leave the arena";

    // Both cards from the server's records.
    UIPanel_PVP_Game_Enter* lobby = LobbyPanel();
    const nlohmann::json standing = Standing();
    EXPECT_EQ(lobby->_textMyName->text(), Game().GetPlayerName());
    EXPECT_EQ(lobby->_textMyRating->text(),
              TableManager::GetString(99101291, standing["rating"].get<int32_t>()));
    EXPECT_EQ(lobby->_textEnemyName->text(), enemy->pName());
    EXPECT_EQ(lobby->_textEnemyRating->text(), TableManager::GetString(99101291, enemy->pRating()));
    EXPECT_EQ(lobby->_textMyRelicCount->text(),
              TableManager::GetString(99102060, RelicManager::GetEquipCount()));

    // Two changes, the second as soon as the first is answered: each charged on both
    // sides, and the newest enemy stands.
    const int64_t gems = Game().GetGem();
    for (int n = 1; n <= 2; ++n)
        ASSERT_TRUE(TapUntil(LobbyButton("BtnChangeEnemy"), [this, gems, n] {
            return Game().GetGem() == gems - n * G(101613) && Settled();
        })) << n;
    driver.RunFrames(2);
    EXPECT_EQ(ServerGems(), Game().GetGem());
    const auto& newest = League().pNorInfo().pEnemy();
    ASSERT_NE(newest, nullptr);
    int standingEnemies = 0;
    for (auto& slot : heroes->pPVPEnemies())
        if (Hero* hero = slot.Get()) {
            ++standingEnemies;
            EXPECT_EQ(hero->pWeapon(), newest->pWeapons()[static_cast<size_t>(standingEnemies - 1)]);
        }
    EXPECT_EQ(standingEnemies, static_cast<int>(newest->pWeapons().size()));
    EXPECT_EQ(lobby->_textEnemyName->text(), newest->pName());

    // A ticket bought at none left: the popup's price, charged on both sides, the toast.
    Control("pvp_standing", ThisDevice({{"ticket", "0"}, {"buy_remain", "10"}}));
    League().pTicket(0);
    League().pBuyTicketRemain(10);
    ASSERT_TRUE(Run([lobby] { return lobby->_gbjBuyTicket->activeInHierarchy(); }));
    ASSERT_TRUE(
        TapUntil(lobby->_gbjBuyTicket.Get(), [lobby] { return lobby->_gbjBuyTicketPopup->activeSelf(); }));
    EXPECT_EQ(lobby->_textBuyTicketPopupNeedGem->text(), BigIntegerUtils::ConvertToUserAssetString(50));
    ASSERT_EQ(G(101691), 50);
    const int64_t beforeTicket = Game().GetGem();
    ASSERT_TRUE(TapUntil(lobby->_gbjBuyTicketPopup->Find("BtnConfirm"),
                         [] { return BottomToast() == TableManager::GetString(99101963); }))
        << "gems " << Game().GetGem() << " popup " << lobby->_gbjBuyTicketPopup->activeSelf() << " toast ["
        << BottomToast() << "] box [" << BoxText() << "] covering ["
        << Covering(lobby->_gbjBuyTicketPopup->Find("BtnConfirm")) << "] tickets " << League().pTicket();
    EXPECT_EQ(Game().GetGem(), beforeTicket - 50);
    EXPECT_FALSE(lobby->_gbjBuyTicketPopup->activeSelf());
    ASSERT_TRUE(Run([this] { return Settled(); }));
    EXPECT_EQ(League().pTicket(), 1);
    EXPECT_EQ(Standing()["ticket"], 1);
    EXPECT_EQ(ServerGems(), Game().GetGem());

    // Without an enemy held, enter sends nothing.
    League().pNorInfo().ClearEnemy();
    lobby->Refresh();
    engine::ui::test::Tap(LobbyButton("BtnEnter"));
    Idle(0.3);
    EXPECT_TRUE(Settled());
    EXPECT_EQ(Standing()["ticket"], 1);
    EXPECT_EQ(CurrentState(), EGameState::PVP_Enter);
    EXPECT_EQ(lobby->_textEnemyName->text(), "");

    // The hours end in the lobby: out on the next frame, the closed box, the flag cleared,
    // and the stage again with the gold levels counted.
    Control("server_day", {{"remain", "1799"}});
    Game().pRemainTimeOfToday(1799);
    driver.RunFrame();
    EXPECT_EQ(CurrentState(), EGameState::PVP_Exit);
    ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Stage_Play; }, false, 20));
    EXPECT_FALSE(League().pIsRecvData());
    ASSERT_TRUE(Run([this] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), TableManager::GetString(99102046));
    EXPECT_EQ(WeaponManager::GetTeamAttPower(), powerBefore);
    EXPECT_EQ(League().pNorInfo().pEnemy(), nullptr);
}

TEST_F(LeagueEntryRoad, APendingSeasonIsTakenOnEntryAndShownOnlyWhenTaken) {
    for (bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "taken");
        if (refused) {
            ASSERT_NO_FATAL_FAILURE(
                EnterGame({{"season_pending", "1"}, {"rank", "6"}, {"rank_last", "1000"}}));
            Control("fail",
                    {{"key", "/take_pvp_nor_season"}, {"mode", "status"}, {"status", "-7"}, {"count", "1"}});
        } else {
            Control("pvp_standing", ThisDevice({{"season_pending", "1"}}));
            League().pIsRecvData(false);
            League().pNorInfo().pIsTakeSeason(false);
        }
        ASSERT_NO_FATAL_FAILURE(EnterLobby());
        ASSERT_TRUE(Run([this] { return Settled() && (Box() || Shown(EUIPanelType::PVP_Promote)); }));
        if (refused) {
            EXPECT_EQ(BoxText(), "ERROR CODE : -7");
            AnswerBox();
            Idle(0.5);
            EXPECT_FALSE(Shown(EUIPanelType::PVP_Promote)) << "no celebration of a reward not given";
            EXPECT_FALSE(League().pNorInfo().pIsTakeSeason());
            EXPECT_TRUE(Standing()["season_pending"].get<bool>());
            // Back out to the stage for the second round.
            engine::ui::test::Tap(LobbyButton("BtnExit"));
            ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Stage_Play; }, false, 20));
            ASSERT_TRUE(Shown(EUIPanelType::PVP_Enter)) << "the way back shows the entry screen again";
            continue;
        }
        auto* promote = Panel<UIPanel_PVP_Promote>(EUIPanelType::PVP_Promote);
        ASSERT_NE(promote, nullptr);
        EXPECT_TRUE(promote->_season_gbj->activeSelf());
        EXPECT_FALSE(promote->_promote_gbj->activeSelf());
        EXPECT_TRUE(League().pNorInfo().pIsTakeSeason());
        EXPECT_FALSE(Standing()["season_pending"].get<bool>());
        EXPECT_FALSE(Game().pMailData().pMails().empty()) << "the mailbox was read again";
        ASSERT_TRUE(Run([promote] { return promote->_rtContainer->gameObject()->localScale().x >= 1; }));
        ASSERT_TRUE(TapUntil(promote->gameObject()->Find("Container/BtnClose"),
                             [] { return !Shown(EUIPanelType::PVP_Promote); }));
        Idle(0.5);
        EXPECT_FALSE(Shown(EUIPanelType::PVP_Promote)) << "shown once";
    }
}

}  // namespace

namespace {

// The knockout card asks the server for the tournament first: a refusal keeps the player
// on the entry screen with both messages, an answer leads into the tournament's arena.
TEST_F(LeagueEntryRoad, TheKnockoutCardEntersOnlyWithTheTournamentsInformation) {
    Control("server_value", ThisDevice({{"id", "11"}, {"value", "1"}}));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(OpenEntryScreen());
    auto* screen = Panel<UIPanel_PVP_Enter>(EUIPanelType::PVP_Enter);
    ASSERT_NE(screen, nullptr);
    engine::SceneObject* enter = screen->_tournament->gameObject()->Find("BtnEnter");
    ASSERT_NE(enter, nullptr);
    EXPECT_FALSE(screen->_tournament->_disable->activeSelf());

    Control("fail",
            {{"key", "/pvp_knockout_stage_get_info"}, {"mode", "status"}, {"status", "-9"}, {"count", "1"}});
    // Both stand in the box at once, the request's own message first.
    const auto queued = [this] {
        std::vector<std::string> texts;
        if (UIPanel_MessageBox* box = Box())
            for (const auto& m : box->Messages()) texts.push_back(m._msg);
        return texts;
    };
    ASSERT_TRUE(TapUntil(enter, [&] { return queued().size() >= 2; })) << testing::PrintToString(queued());
    EXPECT_EQ(queued(), (std::vector<std::string>{
                            "ERROR CODE : -9", TableManager::GetString(UICom_PVP_Enter_Tour::kTextFailed)}));
    while (Box()) ASSERT_NO_FATAL_FAILURE(AnswerBox());
    Idle(0.3);
    EXPECT_EQ(CurrentState(), EGameState::Stage_Play);
    EXPECT_TRUE(Shown(EUIPanelType::PVP_Enter));

    ASSERT_TRUE(TapUntil(enter, [] { return CurrentState() == EGameState::PVP_Enter; }));
    EXPECT_EQ(Game().pContentType(), EContentType::PVP_KnockoutStage);
}

}  // namespace
