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
#include "engine/ui/EventSystem.h"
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

namespace {

using namespace testing_support;
using ESelectType = ObserverSystem::Msg::OnSelectInfinityBonus::ESelectType;

constexpr float kFrame = 1.0f / 60.0f;

GameData& Game() {
    return GameData::Instance();
}
InfinityData& Data() {
    return Game().pInfinityData();
}

EGameState CurrentState() {
    Scene_Game* scene = Scene_Game::Find();
    return scene && scene->pFsm().GetCurrentState() ? scene->pFsm().GetCurrentStateID() : EGameState::Enter;
}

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
    explicit RowEdit(int32_t stage) : _row(_138_room_infinite::GetItem(stage)) {
        if (_row) _saved = *_row;
    }
    ~RowEdit() {
        if (_row) *_row = _saved;
    }
    _138_room_infinite::Values* operator->() { return _row; }
    explicit operator bool() const { return _row != nullptr; }

private:
    _138_room_infinite::Values* _row;
    _138_room_infinite::Values _saved{};
};

class InfinityRun : public TitleRoad {
protected:
    void SetUp() override {
        serverArgs = {"--seed", "5"};
        TitleRoad::SetUp();
        engine::random::Seed(21);
    }
    void TearDown() override {
        if (TimeScaler* scaler = TimeScaler::Instance()) {
            scaler->pDefaultTimeScale(1);
            scaler->Set_AtDefalut();
        }
        TitleRoad::TearDown();
    }

    void AfterFrame() override {
        auto* box = Panel<UIPanel_MessageBox>(EUIPanelType::MessageBox);
        if (!box) return;
        for (const auto& message : box->Messages()) shownBoxes.emplace(message._uid, message._msg);
    }
    size_t ShownCount(const std::string& text) const {
        return static_cast<size_t>(std::count_if(shownBoxes.begin(), shownBoxes.end(),
                                                 [&](const auto& entry) { return entry.second == text; }));
    }
    std::map<int32_t, std::string> shownBoxes;

    // In the game with six ego weapons equipped; the server's clock moves when the test says.
    void EnterGame() {
        ASSERT_NO_FATAL_FAILURE(StartTitle());
        ASSERT_TRUE(Play(InGameEnter, 30)) << testing::PrintToString(boxes);
        ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Stage_Play; }, false, 10));
        ASSERT_NO_FATAL_FAILURE(PastTheNotice());
        ASSERT_NO_FATAL_FAILURE(Control("server_day", {{"remain", "60000"}}));
        ASSERT_NO_FATAL_FAILURE(Control("clear_weapons", ThisDevice()));
        ASSERT_NO_FATAL_FAILURE(Control(
            "set_weapon_slots",
            ThisDevice(
                {{"lock_1", "0"}, {"lock_2", "0"}, {"lock_3", "0"}, {"lock_4", "0"}, {"lock_5", "0"}})));
        const char* keys[] = {"103101", "103103", "103201", "103203", "103301", "103401"};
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
        ASSERT_NO_FATAL_FAILURE(
            Control("server_day", {{"advance", std::to_string(static_cast<int>(std::ceil(seconds)) + 1)}}));
    }

    // The lobby's way in: a partner matched, the banner, then the run's message.
    void StartRun() {
        std::optional<bool> matched;
        WebClient::Instance()->InfinityRandomMatching([&](bool ok) { matched = ok; });
        ASSERT_TRUE(Run([&] { return matched.has_value(); }));
        ASSERT_TRUE(*matched) << testing::PrintToString(boxes);
        ASSERT_NE(Data().pPartner(), nullptr);
        auto* begin =
            dynamic_cast<UIPanel_Infinity_Game_Begin*>(Ui()->GetPanel(EUIPanelType::Infinity_Begin));
        ASSERT_NE(begin, nullptr);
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
        if (MonsterManager* monsters = MonsterManager::Instance()) monsters->DoDieAll();
    }
    // Kills the stage's monsters and waits for the next stage's fight.
    void ClearStage() {
        const int32_t stage = Data().GetPlayStage();
        KillMonsters();
        ASSERT_TRUE(Run([&] {
            if (Shown(EUIPanelType::Infinity_Game_Bonus))
                if (auto* bonus = BonusPanel()) bonus->OnBtnHp();
            return Data().GetPlayStage() == stage + 1 && CurrentState() == EGameState::Infinity_Stage_Play;
        }));
    }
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
        ASSERT_NE(Hud(), nullptr);
        Tap(Hud()->_gbjBtnExit.Get(), "infinity exit");
        ASSERT_TRUE(Run([&] { return Box() != nullptr; }));
        ASSERT_NO_FATAL_FAILURE(AnswerBox(confirm));
    }
    static void KillTeam(bool partner) {
        for (Hero* hero : Team(partner))
            if (!hero->IsDied()) hero->DoDie(false, false);
    }
    nlohmann::json ServerInfinity() { return ServerAccount()["features"]["infinity"]; }
};

TEST_F(InfinityRun, AMatchedRunShowsTheBannerAndFightsBesideThePartnersSixHeroesAtFullStrength) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    // Twice the game speed does not lengthen or shorten the banner.
    TimeScaler::Instance()->pDefaultTimeScale(2);
    TimeScaler::Instance()->Set_AtDefalut();
    ASSERT_NO_FATAL_FAILURE(StartRun());
    auto* begin = Panel<UIPanel_Infinity_Game_Begin>(EUIPanelType::Infinity_Begin);
    ASSERT_NE(begin, nullptr);
    const auto& partner = *Data().pPartner();
    EXPECT_EQ(begin->pText(),
              "[Lv." + std::to_string(partner.pLevel()) + "] " +
                  TableManager::GetString(UIPanel_Infinity_Game_Begin::kTextWith, partner.pName()));

    EXPECT_EQ(Game().pContentType(), EContentType::Infinity);
    EXPECT_EQ(Data().GetPlayStage(), 1);
    const auto own = Team(false), theirs = Team(true);
    ASSERT_EQ(own.size(), 6u);
    // The partner's heroes, one per weapon of the snapshot, carry its equip indices 6..11.
    ASSERT_EQ(theirs.size(), partner.pWeapons().size());
    ASSERT_FALSE(theirs.empty());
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
    for (EUIPanelType hidden : {EUIPanelType::WorldMap, EUIPanelType::HUD, EUIPanelType::Formation,
                                EUIPanelType::Main, EUIPanelType::WeaponGenerator})
        EXPECT_FALSE(Shown(hidden)) << static_cast<int>(hidden);
    // The formation: own heroes in slots 0..5, the partner's in 6..11.
    for (int32_t i = 0; i < 12; ++i) {
        Hero* expected = i < 6 ? HeroManager::Instance()->GetPlayer_WithEquipIndex(i)
                               : HeroManager::Instance()->GetInfinityPartner_WithEquipIndex(i);
        EXPECT_EQ(Formation()->pSlots()[static_cast<size_t>(i)]->pHero(), expected) << i;
    }
}

}  // namespace
