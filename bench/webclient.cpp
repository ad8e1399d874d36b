// Requests built, encrypted and encoded per second: a 1 KB field map through the
// envelope, the JSON text, triple DES, Base64 and the URL-encoded form.
#include <benchmark/benchmark.h>

#include <string>

#include "core/BuildSettings.h"
#include "engine/net/Form.h"
#include "net/WebClient.h"

namespace {

// A progress flush of about 1 KB of JSON text, the commonest large body.
engine::json::OrderedJson Body() {
    engine::json::OrderedJson infos = engine::json::OrderedJson::array();
    for (int i = 0; i < 4; ++i) {
        engine::json::OrderedJson info = engine::json::OrderedJson::object();
        info["sync_id"] = 1000 + i;
        info["add_stage"] = 1;
        info["add_gold"] = 123456789;
        info["add_droped_soul"] = 4321;
        info["gold_level_up_infos"] = {500101, 3, 500102, 1};
        info["soul_level_up_infos"] = {500101, 1, 2500};
        info["nor_weapon_changes"] = {1, 2, 3, 4, 5, 6};
        info["treasure_count"] = 1;
        info["treasure_gem"] = {10};
        info["treasure_obsidian"] = {2};
        info["quest_daily"] = {127001, 3};
        // Moving avoids a deep copy; info is declared anew on each pass, so its moved-from state
        // is never read.
        infos.push_back(std::move(info));
    }
    engine::json::OrderedJson body = engine::json::OrderedJson::object();
    body["infos"] = std::move(infos);
    return body;
}

void SealedRequest(benchmark::State& state) {
    // Looked up once outside the loop, so the setting's lookup isn't timed; the fallback lets the
    // benchmark run where the setting is absent.
    const std::string passphrase = BuildSettings::Text("net.request_passphrase").value_or("BenchPassphrase1");
    const engine::json::OrderedJson body = Body();
    // Measured once before timing, with the same arguments as in the loop, so it gives the size of
    // the text before encryption.
    const size_t jsonBytes = engine::json::Dump(WebClient::Envelope(body, "/sync_infos", 12.5f)).size();
    size_t formBytes = 0;
    for (auto _ : state) {
        // The envelope is rebuilt on each pass, so its cost is part of the measured request.
        auto sealed = WebClient::Seal(WebClient::Envelope(body, "/sync_infos", 12.5f), passphrase);
        // A failed seal ends the run with its error text; the loop must be left by hand after
        // SkipWithError.
        if (!sealed) {
            state.SkipWithError(sealed.error().c_str());
            break;
        }
        // Base64 can contain plus, slash and equals signs, which form encoding escapes to three
        // characters each, plus becoming %2B, so form_bytes exceeds the sealed length.
        std::string form = engine::net::EncodeForm({{"request", *sealed}});
        formBytes = form.size();
        benchmark::DoNotOptimize(form);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["json_bytes"] = static_cast<double>(jsonBytes);
    state.counters["form_bytes"] = static_cast<double>(formBytes);
}
BENCHMARK(SealedRequest);

}  // namespace

BENCHMARK_MAIN();
