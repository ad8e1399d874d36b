// The tournament's round screen listing the round of 64 (32 rows placed one a frame, the
// list following them) and a refresh of the hub's current-stage view over a bracket of
// 64 entries. Goal: under 2 ms a frame for each.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/platform/Device.h"
#include "pvp/KnockoutRecords.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/UIPanel_PVP_KnockoutStage.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Round.h"
#include "state/GameData.h"
#include "ui/UIManager.h"

namespace {

// Bracket fills the game data with 64 entries and the player's rank, and each benchmark then opens
// its own panel over them through UIManager. The data has to be in place before ShowPanel, and two
// frames run before the timing so that opening the panel is not measured. One loop times a full
// listing over many frames, the other a refresh and the single frame after it.
constexpr int32_t kMe = 1001;

void Bracket() {
    GameData& game = GameData::Instance();
    game.SetPlayerID(kMe);
    game._knockout_stage_info.game_state = 1;
    game._knockout_stage_info.current_stage = 64;
    game._knockout_stage_players.clear();
    for (int32_t slot = 1; slot <= 64; ++slot) {
        KnockoutStagePlayer p;
        p.player_id = kMe;
        // Slot 40 is the player. The others get 5001 to 5064, well clear of 1001, so exactly one
        // entry matches the player's id.
        p.entry_id = slot == 40 ? kMe : 5000 + slot;
        p.entry_level = slot * 3;
        p.entry_name = "Entrant" + std::to_string(slot);
        p.entry_no = slot;
        p.entry_history64 = slot;
        game._knockout_stage_players.push_back(p);
    }
    KnockoutStageRank rank;
    rank.rank = 3;
    rank.rank_max = 90;
    game._knockout_stage_competitor._knockout_stage_my_rank = rank;
}

void BM_RoundOf64Listed(benchmark::State& state) {
    engine::world::Reset();
    engine::Device::SetScreenSize(720, 1280);
    GameData::Instance().Init(true);
    Bracket();
    UIManager* ui = UIManager::Create();
    auto* round =
        dynamic_cast<UIPanel_PVP_KnockoutStage_Round*>(ui->ShowPanel(EUIPanelType::PVP_KnockoutStage_Round));
    if (!round) {
        state.SkipWithError("no round screen");
        return;
    }
    engine::frame::TestDriver driver;
    driver.RunFrames(2);
    int64_t frames = 0;
    for (auto _ : state) {
        round->ShowNextGame(false);
        // Each frame a quarter second long: one row placed and its scroll started.
        for (int i = 0; i < 33; ++i) driver.RunFrame(0.26f);
        // Counts 33 frames for 32 rows, one more than the rows need at one a frame.
        frames += 33;
    }
    benchmark::DoNotOptimize(round->Rows().size());
    // The inverted rate gives seconds per frame: 330 frames in 0.33 seconds of CPU show as 0.001,
    // or 1 ms. The benchmark's own time covers a whole listing instead.
    state.counters["frame"] = benchmark::Counter(static_cast<double>(frames),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::world::Reset();
}
BENCHMARK(BM_RoundOf64Listed)->Unit(benchmark::kMillisecond);

void BM_HubRefreshWith64Entries(benchmark::State& state) {
    engine::world::Reset();
    engine::Device::SetScreenSize(720, 1280);
    GameData::Instance().Init(true);
    Bracket();
    UIManager* ui = UIManager::Create();
    auto* hub = dynamic_cast<UIPanel_PVP_KnockoutStage*>(ui->ShowPanel(EUIPanelType::PVP_Knockout_stage));
    if (!hub) {
        state.SkipWithError("no hub");
        return;
    }
    engine::frame::TestDriver driver;
    driver.RunFrames(2);
    for (auto _ : state) {
        // The frame belongs to the measurement, so work that the refresh leaves for the next
        // update is counted too.
        hub->Refresh();
        driver.RunFrame();
    }
    benchmark::DoNotOptimize(hub->ShownViews().size());
    engine::world::Reset();
}
BENCHMARK(BM_HubRefreshWith64Entries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
