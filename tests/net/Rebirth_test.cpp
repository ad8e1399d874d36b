// A rebirth over real HTTP: the player presses 1X on the rebirth screen, the client flushes
// its batches and asks the devserver, which works the soul out from its own figures; the
// account then starts over at stage 1. Refused rebirths leave the account as it was.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/Scene_Game.h"
#include "battle/CameraManager.h"
#include "battle/Map.h"
#include "battle/SortingLayers.h"
#include "core/FSMSystem.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/TimeScaler.h"
#include "engine/platform/Device.h"
#include "engine/ui/EventSystem.h"
#include "fixtures/TitleRoad.h"
#include "fixtures/WeaponRoad.h"
#include "net/WebClient.h"
#include "stage/GameState_Stage_Enter.h"
#include "stage/GameState_Stage_Rebirth.h"
#include "stage/UIPanel_DropItemCollector.h"
#include "stage/UIPanel_Rebirth.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "tables/TableManager.h"
#include "tutorial/TutorialData.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MessageBox.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"

namespace {

namespace tap = engine::ui::test;
using EItemType = Table_Enums::EItemType;

// What the play state does with the screen's request: the rebirth state takes it over.
class PlayStateStandIn : public ObserverSystem::Listener {
public:
    explicit PlayStateStandIn(FSMSystem<EGameState>& fsm) : _fsm(fsm) {
        ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::DoRebirth);
    }
    ~PlayStateStandIn() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        const auto* m = msg.As<ObserverSystem::Msg::DoRebirth>();
        if (!m) return;
        granted = m->_soulTotal;
        _fsm.ChangeState(EGameState::Stage_Rebirth, true, {m->needGemFor2X, m->_soulTotal});
    }
    std::optional<int64_t> granted;

private:
    FSMSystem<EGameState>& _fsm;
};

class RebirthRoad : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        TableManager::SetLanguage(ELanguage::English);
        SortingLayers::Initialize();
        engine::Device::SetScreenSize(720, 1280);
        engine::SceneObject::Create("TimeScaler")->AddComponent<TimeScaler>();
        SoundManager::Instance()->Preload();
        engine::SceneObject::Create("Map")->AddComponent<Map>();
        ResourceManager::Instance();
        engine::SceneObject::Create("CameraManager")->AddComponent<CameraManager>()->Init();
        ui = UIManager::Create();
        collector = dynamic_cast<UIPanel_DropItemCollector*>(ui->ShowPanel(EUIPanelType::DropItemCollector));
        auto* owner = engine::SceneObject::Create("Game");
        fsm.AddState<GameState_Stage_Enter>(owner, EGameState::Stage_Enter);
        fsm.AddState<GameState_Stage_Rebirth>(owner, EGameState::Stage_Rebirth);
        fsm.ChangeState(EGameState::Stage_Enter, true, {false, false, false, false, 0.0f});
    }

    static GameData& Game() { return GameData::Instance(); }

    // Logs in and downloads the account; the queue opens at the id the server expects.
    void Download() {
        ASSERT_NO_FATAL_FAILURE(LogIn());
        Game().pSyncData().ClearInfos(loginSyncId);
        ASSERT_NO_FATAL_FAILURE(Refresh());
    }
    // A fresh download of the account and its weapons.
    void Refresh() { ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons()); }
    void Flush() {
        std::optional<int32_t> flushed;
        client->SyncInfos([&](int32_t r) { flushed = r; }, false);
        ASSERT_TRUE(RunUntil([&] { return flushed.has_value(); }));
        ASSERT_EQ(*flushed, 1);
    }
    // Soul as a fight drops it: it flies to its counter, is credited and goes into the batch.
    // The server's clock is moved on by the fight's time (a stage-120 portal drops 725).
    void DropSoul(int64_t amount) {
        ASSERT_TRUE(Control({{"action", "weapon_clock"}, {"advance", "10"}}));
        const int64_t before = Game().GetDropedSoul();
        collector->AddDropItem(EItemType::Soul, amount, {1.0f, 0.3f, 0.2f});
        ASSERT_TRUE(RunUntil([&] { return Game().GetDropedSoul() == before + amount; }));
    }

    void Tap(engine::SceneObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->name();
        tap::Tap(o);
        driver.RunFrames(3);
    }

    struct Figures {
        int32_t stage, best, rebirths;
        int64_t gold, soul, totalSoul, dropped, gem;
        bool operator==(const Figures&) const = default;
    };
    static Figures Now() {
        const GameData& g = Game();
        return {g.GetStageCur(), g.GetStageBest(), g.GetRebirthCount(), g.GetGold(),
                g.GetSoul(),     g.GetTotalSoul(), g.GetDropedSoul(),   g.GetGem()};
    }
    int32_t EgoGoldLevel() {
        for (const auto& w : Game().pWeaponData().pWeapons())
            if (auto* ego = dynamic_cast<WeaponInfo_Ego*>(w.get())) return ego->GetLevelGold();
        for (const auto& slot : Game().pWeaponData().pEquips())
            if (auto* ego = dynamic_cast<WeaponInfo_Ego*>(slot.pWeapon().get())) return ego->GetLevelGold();
        return -1;
    }

    UIManager* ui = nullptr;
    UIPanel_DropItemCollector* collector = nullptr;
    FSMSystem<EGameState> fsm;
};

TEST_F(RebirthRoad, APlayerAtTheRebirthStagePresses1XAndBothSidesStartOverWithTheSameSoul) {
    ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "120"}, {"best", "150"}}));
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_EQ(Game().GetStageCur(), 120);
    ASSERT_EQ(EgoGoldLevel(), 1);  // the first weapon of a new account
    ASSERT_NO_FATAL_FAILURE(DropSoul(3000));
    ASSERT_NO_FATAL_FAILURE(Flush());
    // More soul falls, still in its batch when the player opens the screen.
    ASSERT_NO_FATAL_FAILURE(DropSoul(777));
    Game().SetGold(4321);
    Game().pSyncData().AddGold(4321);
    const Figures before = Now();
    PlayStateStandIn play(fsm);

    auto* panel = dynamic_cast<UIPanel_Rebirth*>(ui->ShowPanel(EUIPanelType::Rebirth));
    ASSERT_NE(panel, nullptr);
    driver.RunFrames(2);
    Tap(panel->gameObject()->Find("Container/Btn1X"));
    driver.RunFor(1.0, 0.05f);
    auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox));
    ASSERT_TRUE(box && !box->Messages().empty());
    Tap(box->_btnConfirm.Get());
    ASSERT_TRUE(RunUntil([&] { return play.granted.has_value(); }));
    EXPECT_TRUE(roadUI.boxes.empty()) << roadUI.BoxTexts().front();
    // 3,777 dropped, no passive or account bonus, the lowest tier (10 %) of a first rebirth.
    EXPECT_EQ(*play.granted, 3777 + 377);
    EXPECT_EQ(panel->pSoulTotal(), *play.granted);

    // The departure, then the reset, on real time.
    ASSERT_TRUE(RunUntil([&] { return Game().GetRebirthCount() == 1; }));
    const Figures reborn = Now();
    EXPECT_EQ(reborn, (Figures{1, 150, 1, 0, before.soul + *play.granted, before.totalSoul + *play.granted, 0,
                               before.gem}));
    EXPECT_EQ(EgoGoldLevel(), 0);

    // The account the server keeps says the same.
    Game().SetSoul(0);
    Game().SetStageCur(99);
    ASSERT_NO_FATAL_FAILURE(Refresh());
    EXPECT_EQ(Now(), reborn);
    EXPECT_EQ(EgoGoldLevel(), 0);
}

TEST_F(RebirthRoad, RefusedRebirthsLeaveTheAccountAsItWas) {
    ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "120"}, {"best", "150"}}));
    ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "gem"}, {"value", "119"}}));
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NO_FATAL_FAILURE(DropSoul(1000));
    ASSERT_NO_FATAL_FAILURE(Flush());
    const int64_t soul = 1000 + 99;  // the lowest tier: 10 % as a float is a hair below 0.1
    const struct {
        const char* what;
        std::optional<std::string> stage;
        uint8_t doubled;
        int64_t addSoul;
        float passive;
        int64_t status;
        float ability = 0.0f;
    } cases[] = {
        {"below the rebirth stage", "99", 0, soul, 0.0f, -106001001},
        {"a soul the server did not work out", std::nullopt, 0, soul + 5000, 0.0f, -106001003},
        {"a passive rate past the cap of the equipped weapons", std::nullopt, 0, 1000 + 5000 + 99, 5.0f,
         -106001004},
        // The account's only equipped weapon has no soul-bonus passive: any rate is forged.
        {"a rate within the cap but above the account's", std::nullopt, 0, 1000 + 1000 + 99, 1.0f,
         -106001004},
        // Nor does it hold a soul-bonus level of the shop.
        {"a shop soul bonus the account does not hold", std::nullopt, 0, 1000 + 100 + 99, 0.0f, -106001004,
         0.1f},
        {"doubled without the gems (the price is 120)", std::nullopt, 1, soul, 0.0f, -106001002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stage) {
            ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", *c.stage}}));
        }
        ASSERT_NO_FATAL_FAILURE(Refresh());
        const Figures before = Now();
        roadUI.boxes.clear();
        std::optional<std::pair<bool, int64_t>> answer;
        client->Rebirth(c.doubled, c.addSoul, c.passive, c.ability, 0.1f,
                        [&](bool ok, int64_t add) { answer.emplace(ok, add); });
        ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, (std::pair<bool, int64_t>{false, 0}));
        EXPECT_EQ(roadUI.BoxTexts(), (std::vector<std::string>{"ERROR CODE : " + std::to_string(c.status)}));
        ASSERT_NO_FATAL_FAILURE(Refresh());
        EXPECT_EQ(Now(), before);
        EXPECT_EQ(EgoGoldLevel(), 1);
        if (c.stage) {
            ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "120"}}));
        }
    }

    // With the gems the same doubled rebirth goes through, paying the price once and the soul twice.
    ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "gem"}, {"value", "500"}}));
    ASSERT_NO_FATAL_FAILURE(Refresh());
    std::optional<std::pair<bool, int64_t>> answer;
    client->Rebirth(1, soul, 0.0f, 0.0f, 0.1f, [&](bool ok, int64_t add) { answer.emplace(ok, add); });
    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, (std::pair<bool, int64_t>{true, 2 * soul}));
    ASSERT_NO_FATAL_FAILURE(Refresh());
    EXPECT_EQ(Game().GetGem(), 380);
    EXPECT_EQ(Game().GetSoul(), 2 * soul);
    EXPECT_EQ(Game().GetStageCur(), 1);
}

// The time away granted in the game scene goes to the devserver at once and is kept there.
class OfflinePlayRoad : public testing_support::TitleRoad {};

TEST_F(OfflinePlayRoad, TenMinutesAwayReachTheServerAsStagesGoldAndSoul) {
    // A new player who has got to stage 10 of a best of 12; the title takes it to the game.
    ASSERT_NO_FATAL_FAILURE(
        Control("set_stage", ThisDevice({{"cur", "10"}, {"best", "12"}, {"accum", "40"}})));
    ASSERT_NO_FATAL_FAILURE(StartTitle());
    ASSERT_TRUE(Play(testing_support::InGameEnter, 30)) << testing::PrintToString(boxes);
    Scene_Game* scene = Scene_Game::Find();
    ASSERT_NE(scene, nullptr);
    GameData& game = GameData::Instance();
    ASSERT_EQ(game.GetStageCur(), 10);
    ASSERT_EQ(game.pTutorialData()._step_Main, -1);
    const int64_t gold = game.GetGold();
    const int64_t soul = game.GetDropedSoul();

    // The battle stands still, so the only progress is the time away.
    TimeScaler* scaler = TimeScaler::Instance();
    ASSERT_NE(scaler, nullptr);
    scaler->Pause(TimeScaler::EPauseOwnerType::Tutorial);
    const size_t flushes = testing_support::Count(Requests(), "/sync_infos");
    ASSERT_TRUE(scene->DoOfflinePlay(600, false));
    ASSERT_TRUE(Run([&] {
        return testing_support::Count(Requests(), "/sync_infos") > flushes &&
               WebClient::Instance()->pRequests().empty();
    }));

    // A fresh download: the server took the stages, gold and soul; the best stage stays
    // and the accumulated count grew by the two stages.
    game.SetStageCur(1);
    game.SetGold(0);
    game.SetDropedSoul(0);
    std::optional<bool> player;
    WebClient::Instance()->GetPlayer([&](bool ok, bool) { player = ok; });
    ASSERT_TRUE(Run([&] { return player.has_value(); }));
    EXPECT_EQ(game.GetStageCur(), 12);
    EXPECT_EQ(game.GetStageBest(), 12);
    EXPECT_EQ(game.GetStageAccum(), 42);
    EXPECT_EQ(game.GetGold(), gold + 114);
    EXPECT_EQ(game.GetDropedSoul(), soul + 21);
}

}  // namespace
