// A league match decided headless on the frame driver at 60 frames a second: the
// bundled party (a squire and five ego weapons) against an opponent snapshot of the same
// five ego weapons, through the lobby, the match entry, the fight with its penalties and
// the decision, seeded so every run fights the same fight. "game_x" is the game time
// simulated per second of CPU, a multiple of real time; the goal is at least 1000.
// "fight_s" is the game time of one fight, "win" whether the player won it.
#include <benchmark/benchmark.h>

#include <memory>

#include "BundledParty.h"
#include "app/EGameState.h"
#include "battle/BattleManager.h"
#include "battle/BattleRandom.h"
#include "battle/CameraManager.h"
#include "battle/DropItemManager.h"
#include "battle/HeroInfo.h"
#include "battle/HeroManager.h"
#include "battle/HeroPartsChanger.h"
#include "battle/InGameTextManager.h"
#include "battle/Map.h"
#include "battle/MapObjectManager.h"
#include "battle/MonsterManager.h"
#include "battle/ProjectileManager.h"
#include "battle/SortingLayers.h"
#include "battle/Status.h"
#include "core/FSMSystem.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/TimeScaler.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/World.h"
#include "engine/data/Json.h"
#include "engine/frame/Frame.h"
#include "engine/frame/TestDriver.h"
#include "engine/platform/Device.h"
#include "engine/scene/SceneObject.h"
#include "net/ReplyReader.h"
#include "pvp/GameState_PVP_Enter.h"
#include "pvp/GameState_PVP_Game_Enter.h"
#include "pvp/GameState_PVP_Game_Next.h"
#include "pvp/GameState_PVP_Game_Play.h"
#include "pvp/GameState_PVP_Game_Result.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/PVPData.h"
#include "relics/WeaponAbilityManager.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponInfo_Normal.h"

using bench_support::Equip;

namespace {

// One world is built once, and every iteration then plays a whole match in it. The iteration
// reseeds the generators, loads the opponent from JSON into the league data, enters the lobby
// state and broadcasts the enter message, after which the states lead on to the result by
// themselves. The loop only runs frames, watches the current state and adds up frames, fight time
// and wins. The counters are worked out from these sums after the last match.
constexpr float kFrame = 1.0f / 60.0f;
// Used for both sides: entry i goes into the player's slot i + 1 and into the opponent's weapon
// with equip_index i + 1, which keeps the two line-ups alike.
constexpr int32_t kEgos[] = {103101, 103201, 103301, 103401, 103102};

// Forwards the frame's update and late update to the state machine. The slow tick is not covered
// and is registered beside the driver below.
class Host : public engine::Component {
public:
    FSMSystem<EGameState> fsm;

protected:
    void Update() override { fsm.Tick(); }
    void LateUpdate() override { fsm.LateTick(); }
};

// Builds the snapshot in the shape of a server reply, for ReplyReader to read. The weapons get ids
// 100 to 104 and equip indices 1 to 5, and index 0 is left out. In these nested braces, a list
// made up of string and value pairs becomes a JSON object, while the empty lists have to be asked
// for with array().
nlohmann::json Opponent() {
    nlohmann::json weapons = nlohmann::json::array();
    for (int32_t i = 0; i < 5; ++i)
        weapons.push_back({{"weapon_key", kEgos[i]},
                           {"id", 100 + i},
                           {"reinforce", 0},
                           {"gold_level", 0},
                           {"soul_level", 0},
                           {"consumed_soul", 0},
                           {"skill_level", 1},
                           {"equip_index", i + 1},
                           {"is_locked", false},
                           {"ability_data_key_1", 0},
                           {"ability_data_key_2", 0}});
    return {{"player_info", {{"player_name", "Even"}, {"player_level", 1}}},
            {"collection_reward",
             {{"level_knight", 0}, {"level_wizard", 0}, {"level_cleric", 0}, {"level_tank", 0}}},
            {"weapons", std::move(weapons)},
            {"abilities", nlohmann::json::array()},
            {"relics", nlohmann::json::array()},
            {"skins", nlohmann::json::array()},
            {"pvp_info", {{"rating", 1000}, {"win", 0}, {"lose", 0}, {"rank", 1}}}};
}

void BM_LeagueMatch_GameTimePerCpuSecond(benchmark::State& state) {
    engine::world::Reset();
    engine::log::SetConsoleLevel(engine::log::Level::Exception);
    engine::Device::SetScreenSize(720, 1280);
    SortingLayers::Initialize();
    // Everything below that takes a table row, such as the weapons, depends on this load, so a
    // failure skips the benchmark with the loader's message.
    if (!TableManager::LoadBoot().ok()) {
        state.SkipWithError(TableManager::LoadFailure().c_str());
        return;
    }
    TableManager::SetLanguage(ELanguage::English);
    Status::GetStatics();
    GameData& game = GameData::Instance();
    game.Init(true);
    game.pRemainTimeOfToday(50000);
    game.SetStageCur(30);
    game.SetStageBest(30);
    SoundManager::Instance()->Preload();
    WeaponAbilityManager::Initialize();
    HeroInfo::RegisterTemplate();
    // Covers the random numbers drawn during set-up; the loop seeds both generators again for each
    // match.
    BattleRandom::Seed(1);
    engine::random::Seed(1);

    ResourceManager::Instance();
    UIManager* ui = UIManager::Create();
    engine::SceneObject::Create("TimeScaler")->AddComponent<TimeScaler>();
    engine::SceneObject::Create("CameraManager")->AddComponent<CameraManager>()->Init();
    engine::SceneObject::Create("Map")->AddComponent<Map>();
    engine::SceneObject::Create("HeroPartsChanger")->AddComponent<HeroPartsChanger>();
    engine::SceneObject::Create("HeroManager")->AddComponent<HeroManager>();
    engine::SceneObject::Create("MonsterManager")->AddComponent<MonsterManager>();
    engine::SceneObject::Create("ProjectileManager")->AddComponent<ProjectileManager>();
    engine::SceneObject::Create("MapObjectManager")->AddComponent<MapObjectManager>();
    engine::SceneObject::Create("DropItemManager")->AddComponent<DropItemManager>();
    engine::SceneObject::Create("InGameTextManager")->AddComponent<InGameTextManager>();
    engine::SceneObject::Create("BattleManager")->AddComponent<BattleManager>();
    ui->ShowPanel(EUIPanelType::DropItemCollector);
    ui->ShowPanel(EUIPanelType::HUD);

    // Slot 0 takes the normal weapon, so the ego keys are shifted by one: slot 1 takes kEgos[0]
    // and slot 5 takes kEgos[4]. A larger kSlotCount would need more keys.
    Equip(std::make_shared<WeaponInfo_Normal>(TableManager::GetNormalWeapon(0)), 0);
    for (int32_t slot = 1; slot < HeroManager::kSlotCount; ++slot)
        Equip(std::make_shared<WeaponInfo_Ego>(_103_ego_weapon::GetItem(kEgos[slot - 1]), 0,
                                               ECampType::Player, WeaponInfo_Ego::Bonus{}),
              slot);
    // Built once outside the loop, so only reading it into the league data is timed, not putting
    // it together.
    const nlohmann::json opponent = Opponent();

    auto* root = engine::SceneObject::Create("Scene_Game");
    Host* host = root->AddComponent<Host>();
    auto& fsm = host->fsm;
    fsm.AddState<GameState_PVP_Enter>(root, EGameState::PVP_Enter);
    fsm.AddState<GameState_PVP_Game_Enter>(root, EGameState::PVP_Game_Enter);
    fsm.AddState<GameState_PVP_Game_Play>(root, EGameState::PVP_Game_Play);
    fsm.AddState<GameState_PVP_Game_Result>(root, EGameState::PVP_Game_Result);
    fsm.AddState<GameState_PVP_Game_Next>(root, EGameState::PVP_Game_Next);
    // Kept for its pIsWin after each fight. The state has to be added before it can be looked up.
    auto* play = dynamic_cast<GameState_PVP_Game_Play*>(fsm.GetState(EGameState::PVP_Game_Play));
    PVPData& league = game.pPVPData();
    {
        // Declared before the driver in the same block, so it is in force for every frame the
        // driver runs and is gone before the world reset.
        engine::frame::ScopedSystem slow("bench.pvp.slow", engine::frame::Phase::SlowUpdate,
                                         [host] { host->fsm.Tick_Slow(); });
        engine::frame::TestDriver driver;
        int64_t frames = 0, fights = 0, wins = 0;
        double fightSeconds = 0;
        for (auto _ : state) {
            // Seeding inside the loop lets every match draw the same numbers from the start,
            // whatever the one before it used up.
            BattleRandom::Seed(1);
            engine::random::Seed(1);
            league.pIsRecvData(true);
            // The opponent has to be in the league data before the lobby state is entered on the
            // next line.
            league.pNorInfo().InitEnemy(ReplyReader::Of(opponent, "enemyInfo"));
            fsm.ChangeState(EGameState::PVP_Enter, true, {EPVPType::NormalLeague});
            // Gives the lobby 2.4 seconds, about 144 frames, before the match is asked for. RunFor
            // returns the frames it ran, so they count towards the simulated time.
            frames += driver.RunFor(2.4, kFrame);
            // Takes the place of a press on the enter button, which nobody makes in a headless
            // run.
            ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnEnterPVP());
            // Decided, or a cap far past the last penalty.
            double fought = 0;
            // The cap is held against fight time, not against all frames run: fought moves only
            // while pIsGaming is true, so time spent in entry states does not use it up.
            while (fsm.GetCurrentStateID() != EGameState::PVP_Game_Result && fought < 600) {
                driver.RunFrames(1, kFrame);
                ++frames;
                // Copied on each gaming frame, so the last value of the fight is still there once
                // the game has stopped and the result state is reached.
                if (league.pIsGaming()) fought = league.pGameTime();
            }
            fightSeconds += fought;
            ++fights;
            if (play->pIsWin()) ++wins;
        }
        // Takes in the lobby and entry frames as well as the fight, so game_x is the speed of the
        // whole match. For example, 6,000 frames are 100 seconds of game time, and over 0.1
        // seconds of CPU that gives 1000.
        const double simulated = static_cast<double>(frames) * kFrame;
        state.counters["game_x"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
        // The mean over all matches, guarded against a run without any. With equal seeds, each
        // match should add the same length, and the win share below should come out as 0 or 1; a
        // value in between means that the matches differed.
        state.counters["fight_s"] = fights ? fightSeconds / static_cast<double>(fights) : 0;
        state.counters["win"] = fights ? static_cast<double>(wins) / static_cast<double>(fights) : 0;
    }
    engine::world::Reset();
}
BENCHMARK(BM_LeagueMatch_GameTimePerCpuSecond)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
