// The bracket overview opening its whole view over a finished bracket of 64: all 63 cells
// filled and marked, the ten columns rebuilt at once and every cell's lines measured from
// its new size, with the focus on the player's match. Goal: under 2 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/platform/Device.h"
#include "pvp/KnockoutRecords.h"
#include "pvp/UICom_PVP_KnockoutStage_Overview.h"
#include "pvp/UIPanel_PVP_KnockoutStage.h"
#include "state/GameData.h"
#include "ui/UIManager.h"

namespace {

constexpr int32_t kMe = 1001;

// Every round played, the odd entry of each pair winning; the player in slot 21.
void FinishedBracket() {
    GameData& game = GameData::Instance();
    game.SetPlayerID(kMe);
    game._knockout_stage_info.game_state = 0;
    game._knockout_stage_info.current_stage = 0;
    game._knockout_stage_players.clear();
    for (int32_t slot = 1; slot <= 64; ++slot) {
        KnockoutStagePlayer p;
        p.player_id = kMe;
        p.entry_id = slot == 21 ? kMe : 5000 + slot;
        p.entry_level = slot * 3;
        p.entry_name = "Entrant" + std::to_string(slot);
        int32_t* rounds[] = {&p.entry_history64, &p.entry_history32, &p.entry_history16,
                             &p.entry_history8,  &p.entry_history4,  &p.entry_history2};
        *rounds[0] = slot;
        for (size_t r = 1; r < 6; ++r) *rounds[r] = *rounds[r - 1] % 2 == 1 ? (*rounds[r - 1] + 1) / 2 : 0;
        p.entry_no = p.entry_history2 == 1 ? 1 : 0;
        game._knockout_stage_players.push_back(p);
    }
}

void BM_OverviewOpensTheWholeBracket(benchmark::State& state) {
    engine::world::Reset();
    engine::Device::SetScreenSize(720, 1280);
    GameData::Instance().Init(true);
    FinishedBracket();
    UIManager* ui = UIManager::Create();
    auto* hub = dynamic_cast<UIPanel_PVP_KnockoutStage*>(ui->ShowPanel(EUIPanelType::PVP_Knockout_stage));
    if (!hub || !hub->_overview) {
        state.SkipWithError("no overview");
        return;
    }
    engine::frame::TestDriver driver;
    driver.RunFrames(2);
    hub->OnClick_Show_Overview();
    driver.RunFrames(2);
    UICom_PVP_KnockoutStage_Overview* overview = hub->_overview.Get();
    for (auto _ : state) {
        // From the final alone back to the whole bracket, as its tab does.
        state.PauseTiming();
        overview->OnClick_Round2();
        state.ResumeTiming();
        overview->OnClick_Round64();
    }
    benchmark::DoNotOptimize(overview->pOpenView());
    engine::world::Reset();
}
BENCHMARK(BM_OverviewOpensTheWholeBracket)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
