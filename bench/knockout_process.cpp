// A reported knockout match's reply applied: the info, a 64-entry bracket, the rank and
// a competitor snapshot of six ego weapons, read, kept as the latest and built, through
// the request queue over the scripted transport (target below 3 ms).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "battle/Status.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/net/ScriptedHttp.h"
#include "engine/scene/SceneObject.h"
#include "net/WebClient.h"
#include "relics/RelicManager.h"
#include "relics/WeaponAbilityManager.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "weapons/model/WeaponManager.h"

namespace {

// The reply body is built once as text, and the benchmark then sends it through the client again
// and again. Set-up loads the tables, initialises the managers and creates a WebClient on the
// scripted transport. Each iteration scripts the body, starts the request and runs frames until
// the callback reports a status, so the time covers those frames as well as reading the reply.
std::string ProcessReply() {
    using Json = nlohmann::json;
    Json players = Json::array();
    // Entry 0 is the player, with the same id 7 as player_id; the others count up from
    // 2,000,000,001, and the largest, 2,000,000,063, still fits an int32_t. Only even entries get
    // a number: i = 0 gives 1, i = 2 gives 2 and i = 62 gives 32, while odd ones get 0.
    for (int32_t i = 0; i < 64; ++i)
        players.push_back({{"id", 100 + i},
                           {"player_id", 7},
                           {"stage", 32},
                           {"entry_no", i % 2 == 0 ? i / 2 + 1 : 0},
                           {"entry_id", i == 0 ? 7 : 2'000'000'000 + i},
                           {"entry_level", 40 + i},
                           {"entry_name", "Entrant" + std::to_string(i)},
                           {"winner", 0},
                           {"played", 0},
                           {"entry_history64", i + 1},
                           {"entry_history32", i % 2 == 0 ? i / 2 + 1 : 0},
                           {"entry_history16", 0},
                           {"entry_history8", 0},
                           {"entry_history4", 0},
                           {"entry_history2", 0}});
    const int32_t egos[] = {103101, 103201, 103301, 103401, 103106, 103206};
    Json weapons = Json::array();
    // The weapons take equip_index 0 to 5, one each, so the competitor's six are all equipped in
    // different places.
    for (int32_t i = 0; i < 6; ++i)
        weapons.push_back({{"weapon_key", egos[i]},
                           {"id", 1 + i},
                           {"reinforce", 10},
                           {"gold_level", 300},
                           {"soul_level", 100},
                           {"consumed_soul", 0},
                           {"skill_level", 10},
                           {"equip_index", i},
                           {"is_locked", false}});
    // The rank's player_id is the entry_id of bracket entry 1, so the competitor is also one of
    // the 64 entrants.
    const Json competitor = {
        {"player_info", {{"player_name", "Rival"}, {"player_level", 60}}},
        {"collection_reward",
         {{"level_knight", 3}, {"level_wizard", 3}, {"level_cleric", 3}, {"level_tank", 3}}},
        {"weapons", weapons},
        {"abilities", Json::array()},
        {"relics", Json::array()},
        {"skins", Json::array()},
        {"knockout_stage_rank", {{"rank", 4}, {"player_id", 2'000'000'001}, {"score", 300}}}};
    const Json reply = {{"status", 1},
                        {"knockoutstageinfo",
                         {{"ticket", 2},
                          {"game_state", 1},
                          {"current_stage", 32},
                          {"current_score", 101},
                          {"total_score", 101}}},
                        {"knockoutstages", players},
                        {"rank", {{"rank", 3}, {"player_id", 7}, {"score", 101}, {"rank_max", 40}}},
                        {"competitor_info", competitor}};
    // Returned as text, not as a Json value, so the client has to parse it in every iteration.
    return reply.dump();
}

void BM_KnockoutProcessReply(benchmark::State& state) {
    engine::world::Reset();
    engine::log::SetConsoleLevel(engine::log::Level::Exception);
    // Without the tables nothing below is worth measuring, so a failed load ends the benchmark
    // with the loader's own message.
    if (!TableManager::LoadBoot().ok()) {
        state.SkipWithError(TableManager::LoadFailure().c_str());
        return;
    }
    Status::GetStatics();
    GameData::Instance().Init(true);
    WeaponManager::Initialize();
    WeaponAbilityManager::Initialize();
    RelicManager::Initialize();
    engine::net::ScriptedHttp& http = engine::net::InstallScriptedHttp();
    auto* object = engine::SceneObject::Create("WebClient");
    object->DontDestroyOnLoad();
    WebClient* client = object->AddComponent<WebClient>();
    client->SetApiUrl("http://api.bench");
    client->pEncryptKey("BenchKey16abcdef");
    engine::frame::TestDriver driver;
    // One frame before the loop, so the new component's first-frame work is not timed.
    driver.RunFrame();
    const std::string body = ProcessReply();
    for (auto _ : state) {
        // Each iteration sends one request, so one reply is scripted for it beforehand.
        http.Script(engine::net::ScriptedReply::Ok(body));
        // 0 stands for no callback yet; the frame loop below stops as soon as it changes.
        int32_t status = 0;
        client->KnockoutStage_Process_Game(true, [&](int32_t s) { status = s; });
        // Limited to 10 frames, so a reply that never arrives ends in the error below instead of a
        // hang.
        for (int i = 0; i < 10 && status == 0; ++i) driver.RunFrame();
        if (status != 1) {
            state.SkipWithError("the reply was not applied");
            // SkipWithError only marks the run as failed; the loop has to be left by hand.
            break;
        }
        // Reads the power from the competitor that the reply left in GameData, so the figure
        // includes using the built snapshot and not only storing it.
        benchmark::DoNotOptimize(GameData::Instance()._knockout_stage_competitor.GetTeamAttPower());
    }
}
BENCHMARK(BM_KnockoutProcessReply)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
