// The mailbox at 1,000 mails: a "/get_mail" reply read into MailData, and the mail
// window's Refresh over them with its rows already made. Goal: each under 5 ms. The
// JSON text alone is timed beside them, as the floor under the reading.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/World.h"
#include "engine/data/Json.h"
#include "engine/platform/Device.h"
#include "net/ReplyReader.h"
#include "quests/MailData.h"
#include "quests/UIPanel_Post.h"
#include "state/GameData.h"
#include "ui/UIManager.h"

namespace {

std::string Reply(int mails) {
    std::string body = R"({"status":1,"mails":[)";
    for (int i = 0; i < mails; ++i) {
        if (i) body += ',';
        body +=
            R"({"id":)" + std::to_string(100000 + i) +
            R"(,"title":"#text=99101555","msg":"#text=99102524","remain":)" + std::to_string(3600 + i) +
            R"(,"item_id":4,"item_count":1000,"item_id_2":33,"item_count_2":1,"item_id_3":0,"item_count_3":0,)"
            R"("item_id_4":0,"item_count_4":0,"item_id_5":0,"item_count_5":0})";
    }
    return body + "]}";
}

void BM_ParseMails(benchmark::State& state) {
    engine::world::Reset();
    const std::string body = Reply(static_cast<int>(state.range(0)));
    MailData mails;
    for (auto _ : state) {
        mails.Init(ReplyReader::Parse(body, "/get_mail"));
        benchmark::DoNotOptimize(mails.pMails().data());
    }
}
BENCHMARK(BM_ParseMails)->Arg(1000)->Unit(benchmark::kMillisecond);

// The JSON text alone, the floor under the mailbox's own reading.
void BM_ParseJsonOnly(benchmark::State& state) {
    const std::string body = Reply(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto parsed = engine::json::Parse(body);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ParseJsonOnly)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RefreshWindow(benchmark::State& state) {
    engine::world::Reset();
    engine::Device::SetScreenSize(720, 1280);
    GameData& game = GameData::Instance();
    game.Init(true);
    game.pMailData().Init(ReplyReader::Parse(Reply(static_cast<int>(state.range(0))), "/get_mail"));
    UIManager* ui = UIManager::Create();
    auto* window = dynamic_cast<UIPanel_Post*>(ui->ShowPanel(EUIPanelType::Post));
    if (!window) {
        state.SkipWithError("no mail window");
        return;
    }
    for (auto _ : state) {
        window->Refresh(false);
        benchmark::DoNotOptimize(window->_items.size());
    }
}
BENCHMARK(BM_RefreshWindow)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
