// A frame of the merge hints: the state's pair search, the merge finger's own search and
// the in-game layer's IsTop, over boards of 50, 300 and 1,000 weapons. Goal: under 50 µs at 300.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/base/World.h"
#include "state/GameData.h"
#include "tutorial/MergePairSearch.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponInfo.h"

namespace {

// A board weapon of a given index.
class Indexed : public WeaponInfo {
public:
    explicit Indexed(int32_t index) : _index(index) {}
    int32_t GetIndex() const override { return _index; }

private:
    int32_t _index;
};

void BM_HintFrame(benchmark::State& state) {
    engine::world::Reset();
    GameData::Instance().Init(true);
    std::vector<std::shared_ptr<WeaponInfo>> board;
    const auto n = static_cast<int32_t>(state.range(0));
    // The twelve normal indexes in turn, the highest only once: the search reads the board
    // down to the second-highest pair.
    for (int32_t i = 0; i < n; ++i) board.push_back(std::make_shared<Indexed>(i == 0 ? 11 : i % 11));
    UIManager* ui = UIManager::Instance();
    for (auto _ : state) {
        MergePair fromState = FindMergePair(board);
        MergePair fromView = FindMergePair(board);
        benchmark::DoNotOptimize(fromState);
        benchmark::DoNotOptimize(fromView);
        if (ui != nullptr) benchmark::DoNotOptimize(ui->IsTop(EUIPanelType::Separation_1));
    }
}

BENCHMARK(BM_HintFrame)->Arg(50)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
