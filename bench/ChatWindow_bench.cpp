// A burst of 200 world lines through the chat client's ParseData into a shown chat window,
// and the frame that shows them. Goal: under 2 ms for the burst and its frame.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/platform/Device.h"
#include "engine/scene/SceneObject.h"
#include "guild/ChatClient.h"
#include "guild/UIPanel_Chat.h"
#include "state/GameData.h"
#include "ui/UIManager.h"

namespace {

void BM_ChatBurstToShownWindow(benchmark::State& state) {
    engine::world::Reset();
    engine::Device::SetScreenSize(720, 1280);
    GameData::Instance().Init(true);
    GameData::Instance().SetPlayerName("Reader");
    auto* app = engine::SceneObject::Create("App");
    ChatClient* client = app->AddComponent<ChatClient>();
    UIManager* ui = UIManager::Create();
    auto* chat = dynamic_cast<UIPanel_Chat*>(ui->ShowPanel(EUIPanelType::Chat));
    engine::frame::TestDriver driver;
    driver.RunFrames(2);
    std::vector<nlohmann::ordered_json> burst;
    for (int i = 0; i < 200; ++i)
        burst.push_back({{"cmd", 1},
                         {"cid", "conn-" + std::to_string(i % 7)},
                         {"pn", "Speaker" + std::to_string(i % 7)},
                         {"pl", 12},
                         {"m", "line number " + std::to_string(i) + " of the burst"}});
    for (auto _ : state) {
        for (const auto& line : burst) client->ParseData(line);
        driver.RunFrame();
    }
    benchmark::DoNotOptimize(chat->_chat_log_normal.size());
    engine::world::Reset();
}
BENCHMARK(BM_ChatBurstToShownWindow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
