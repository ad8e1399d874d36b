// The boot load of every registered table over two table sets, each copied into
// a folder of this run's own: the 66 bundled tables (the build tree's) and a
// synthetic ~10 MB set in 6 of the files. Beside each, the raw AES-256-CBC
// decryption of the same file bytes in the same run. All report bytes/s of
// cipher text, so the figures compare directly. Each load also reports its best
// CPU time (best_load_us), the best of five raw decryptions of its bytes taken
// right after it (aes_us) and how many per cent of the raw rate it reached
// (aes_rate_pct): on a busy machine that share is steadier than either time.
// Beside them, the minor page faults a load takes (faults_per_load) and the
// share of its CPU time spent in the kernel (kernel_pct): memory the load
// touches for the first time is paid for there, not in our code.
// Run pinned to one core for steady figures (taskset -c N), with repetitions
// (--benchmark_repetitions=5) for the median.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/AESCrypto.h"
#include "core/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/data/Crypto.h"
#include "engine/frame/TestDriver.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "tables/TableLoaderList.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_102_normal_weapon.h"
#include "tables/_107_skill_level.h"
#include "tables/_109_Buff.h"
#include "tables/_991_text.h"
#include "tables/_992_StringFilter_Curse.h"
#include "tables/_999_language.h"

namespace {

namespace fs = std::filesystem;

struct TableSet {
    fs::path root;
    size_t bytes = 0;
    // Each file's bytes with the key pair of its loader.
    std::vector<std::pair<std::vector<uint8_t>, AESEntity>> files;
    std::vector<std::string> names;
};

// A folder of this run's own, removed at the exit: runs side by side never share files.
// Never destroyed: the exit handler that removes the folder runs after the
// destructors of statics like this one.
const fs::path& RunFolder() {
    static const fs::path& folder = *[] {
        std::string pattern = (fs::temp_directory_path() / "bench-table-load-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        auto* path = new fs::path(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(RunFolder(), ignored);
        });
        return path;
    }();
    return folder;
}

std::vector<uint8_t> FileBytes(const fs::path& file) {
    std::vector<uint8_t> bytes(fs::file_size(file));
    FILE* f = std::fopen(file.string().c_str(), "rb");
    if (!f || std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
    return bytes;
}

const AESEntity& KeyOfGroup(int group) {
    static std::map<int, AESEntity> keys;
    auto it = keys.find(group);
    if (it != keys.end()) return it->second;
    char name[32];
    std::snprintf(name, sizeof name, "tables.key_text.%02d", group);
    return keys.emplace(group, AESCrypto::GenerateKey(*BuildSettings::Text(name))).first->second;
}

std::string Text(size_t i, size_t length) {
    std::string s = "텍스트 " + std::to_string(i) + " ";
    while (s.size() < length) s += "abcdefghij가나";
    return s;
}

template <class Table, class Loader>
void Write(TableSet& set, int group, const fs::path& dir) {
    Loader loader;
    if (!loader.WriteTbl(dir.string()).ok()) std::abort();
    Table::Clear();
    std::vector<uint8_t> bytes = FileBytes(dir / loader.FileName());
    set.bytes += bytes.size();
    set.names.emplace_back(loader.TableName());
    set.files.emplace_back(std::move(bytes), KeyOfGroup(group));
}

const TableSet& Synthetic() {
    static const TableSet set = [] {
        TableSet s;
        engine::world::Reset();  // no rows of an earlier benchmark's load go into the files
        s.root = RunFolder() / "synthetic";
        const fs::path dir = s.root / "Tables";
        fs::create_directories(dir);
        for (int32_t i = 0; i < 9000; ++i) {  // ~4 MB of texts
            _991_text::Values v;
            v._key = 99100000 + i;
            v._korean = Text(static_cast<size_t>(i), 60);
            v._english = Text(static_cast<size_t>(i), 40);
            v._German = v._French = v._Spanish = v._Portuguese = v._Italian = v._Russian = v._english;
            v._japanese = v._S_Chinese = v._T_Chinese = v._vietnamese = v._thai = v._english;
            (void)_991_text::Add(std::move(v));
        }
        Write<_991_text, _991_text_Loader>(s, 12, dir);
        for (int32_t i = 0; i < 90000; ++i) {  // ~2 MB of numbers
            _101_global_value::Values v;
            v._key = 101000 + i;
            v._value1 = i * 7;
            v._value2 = static_cast<float>(i) * 0.5f;
            (void)_101_global_value::Add(v);
        }
        Write<_101_global_value, _101_global_value_Loader>(s, 2, dir);
        for (int32_t i = 0; i < 20000; ++i) {  // ~1.7 MB
            _102_normal_weapon::Values v;
            v._key = 102001 + i;
            v._index = i + 1;
            v._die_sound = "Die_" + std::to_string(i % 10);
            v._attack = i;
            (void)_102_normal_weapon::Add(std::move(v));
        }
        Write<_102_normal_weapon, _102_normal_weapon_Loader>(s, 2, dir);
        for (int32_t i = 0; i < 24000; ++i) {  // ~1.9 MB
            _107_skill_level::Values v;
            v._key = 107001 + i;
            v._active = 106000 + i / 20;
            v._active_Lv = i % 20;
            v._view_value = std::to_string(100 + i % 20) + "%";
            v._buff_params = {1, 2, 3, 4, 5};
            (void)_107_skill_level::Add(std::move(v));
        }
        Write<_107_skill_level, _107_skill_level_Loader>(s, 5, dir);
        for (int32_t i = 0; i < 69; ++i) {
            _109_Buff::Values v;
            v._key = 109001 + i;
            v._type = static_cast<Table_Enums::EBuffType>(i);
            v._eff_local = "Effects/Buff/" + std::to_string(i);
            (void)_109_Buff::Add(std::move(v));
        }
        Write<_109_Buff, _109_Buff_Loader>(s, 6, dir);
        for (int32_t i = 0; i < 2000; ++i) {
            _992_StringFilter_Curse::Values v;
            v._key = "word" + std::to_string(i);
            v._to = "****";
            (void)_992_StringFilter_Curse::Add(std::move(v));
        }
        Write<_992_StringFilter_Curse, _992_StringFilter_Curse_Loader>(s, 13, dir);
        return s;
    }();
    return set;
}

// The key pair a loader reads its file with: the group whose key decrypts the
// bytes into rows that the loader accepts (the groups are the loaders' own).
const AESEntity& KeyFor(TableLoaderBase& loader, const std::vector<uint8_t>& bytes) {
    for (int group = 1; group <= 14; ++group) {
        const AESEntity& key = KeyOfGroup(group);
        auto plain = engine::crypto::Aes256CbcDecrypt(key.Key, key.IV, bytes);
        if (plain.ok() && loader.DecodeRows(*plain).ok()) return key;
    }
    std::fprintf(stderr, "no key group reads %s\n", loader.FileName().c_str());
    std::abort();
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// This thread's minor page faults and kernel CPU time so far.
struct Usage {
    double faults = 0;
    double kernelSeconds = 0;
};
Usage ThreadUsage() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return {static_cast<double>(u.ru_minflt),
            static_cast<double>(u.ru_stime.tv_sec) + static_cast<double>(u.ru_stime.tv_usec) * 1e-6};
}

// What the timed loads of a benchmark took in all: CPU time, faults, kernel time.
struct LoadCost {
    double best = 1e9;
    double cpu = 0;
    Usage usage;
    int64_t loads = 0;
    double startCpu = 0;
    Usage startUsage;

    void Start() {
        startUsage = ThreadUsage();
        startCpu = ThreadCpuSeconds();
    }
    void Stop() {
        const double took = ThreadCpuSeconds() - startCpu;
        const Usage now = ThreadUsage();
        best = std::min(best, took);
        cpu += took;
        usage.faults += now.faults - startUsage.faults;
        usage.kernelSeconds += now.kernelSeconds - startUsage.kernelSeconds;
        ++loads;
    }
};

// The best CPU time of five passes of raw AES-256-CBC over the set's file bytes.
double AesSeconds(const TableSet& set) {
    size_t largest = 0;
    for (const auto& file : set.files) largest = std::max(largest, file.first.size());
    std::vector<uint8_t> out(largest);
    double best = 1e9;
    for (int pass = 0; pass < 5; ++pass) {
        const double start = ThreadCpuSeconds();
        for (const auto& [bytes, key] : set.files)
            if (!engine::crypto::Aes256CbcDecryptInto(key.Key, key.IV, bytes, out).ok()) std::abort();
        best = std::min(best, ThreadCpuSeconds() - start);
    }
    return best;
}

// Beside a load's best CPU time, the same run's raw decryption of the same bytes:
// how many per cent of the raw rate the load reaches.
void ReportShareOfAes(benchmark::State& state, const TableSet& set, const LoadCost& cost) {
    const double aes = AesSeconds(set);
    state.counters["best_load_us"] = cost.best * 1e6;
    state.counters["aes_us"] = aes * 1e6;
    state.counters["aes_rate_pct"] = 100 * aes / cost.best;
    if (cost.loads > 0) {
        state.counters["faults_per_load"] = cost.usage.faults / static_cast<double>(cost.loads);
        // getrusage counts in ticks of the scheduler: over many loads the share is fair.
        state.counters["kernel_pct"] = cost.cpu > 0 ? 100 * cost.usage.kernelSeconds / cost.cpu : 0;
    }
}

// The 66 bundled tables as the build tree holds them, copied into this run's folder.
const TableSet& Bundled() {
    static const TableSet set = [] {
        TableSet s;
        s.root = RunFolder() / "bundled";
        const fs::path dir = s.root / "Tables";
        fs::create_directories(dir);
        for (const auto& loader : TableLoaderList::Instance().Tables) {
            fs::path found;
            for (const auto& root : engine::resources::DefaultRoots())
                if (fs::is_regular_file(root / "Tables" / loader->FileName())) {
                    found = root / "Tables" / loader->FileName();
                    break;
                }
            if (found.empty()) {
                std::fprintf(stderr, "no bundled file for %s: build the tables first\n",
                             loader->FileName().c_str());
                std::abort();
            }
            fs::copy_file(found, dir / loader->FileName());
            std::vector<uint8_t> bytes = FileBytes(found);
            s.bytes += bytes.size();
            s.names.emplace_back(loader->TableName());
            const AESEntity& key = KeyFor(*loader, bytes);
            s.files.emplace_back(std::move(bytes), key);
        }
        engine::world::Reset();
        return s;
    }();
    return set;
}

const TableSet& SetOf(const benchmark::State& state) {
    return state.range(0) == 0 ? Bundled() : Synthetic();
}

void Fresh(const TableSet& set) {
    engine::world::Reset();
    engine::resources::SetRoot(set.root);
}

// The boot load as the title runs it: a routine over frames, one table per frame.
void BootLoad(benchmark::State& state) {
    engine::log::SetConsoleLevel(engine::log::Level::Error);
    const TableSet& set = SetOf(state);
    engine::frame::TestDriver driver;
    LoadCost cost;
    for (auto _ : state) {
        state.PauseTiming();
        Fresh(set);
        state.ResumeTiming();
        cost.Start();
        auto handle = engine::StartRoutine(nullptr, TableManager::CoLoad({}));
        while (handle.IsRunning()) driver.RunFrame();
        cost.Stop();
        if (!TableManager::IsDoneLoading()) state.SkipWithError("the boot load failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(set.bytes));
    state.counters["tables"] = static_cast<double>(TableLoaderList::Instance().Tables.size());
    ReportShareOfAes(state, set, cost);
}
// Argument 0: the bundled tables; 1: the synthetic set.
BENCHMARK(BootLoad)->ArgName("synthetic")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same reads without the frames: every table at once.
void LoadAllTables(benchmark::State& state) {
    const TableSet& set = SetOf(state);
    LoadCost cost;
    for (auto _ : state) {
        state.PauseTiming();
        Fresh(set);
        state.ResumeTiming();
        cost.Start();
        TableManager::LoadAll();
        cost.Stop();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(set.bytes));
    ReportShareOfAes(state, set, cost);
}
BENCHMARK(LoadAllTables)->ArgName("synthetic")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The raw decryption of the same file bytes, into one buffer kept across calls.
void AesDecryptTableFiles(benchmark::State& state) {
    const TableSet& set = SetOf(state);
    size_t largest = 0;
    for (const auto& file : set.files) largest = std::max(largest, file.first.size());
    std::vector<uint8_t> out(largest);
    for (auto _ : state)
        for (const auto& [bytes, key] : set.files) {
            auto plain = engine::crypto::Aes256CbcDecryptInto(key.Key, key.IV, bytes, out);
            if (!plain.ok()) state.SkipWithError("a table did not decrypt");
            benchmark::DoNotOptimize(out.data());
        }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(set.bytes));
}
BENCHMARK(AesDecryptTableFiles)->ArgName("synthetic")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Decryption and parsing of the same bytes without the resource files.
void ReadTableBytes(benchmark::State& state) {
    const TableSet& set = SetOf(state);
    Fresh(set);
    std::vector<TableLoaderBase*> loaders;
    for (const auto& file : set.names) loaders.push_back(TableLoaderList::Instance().Find(file));
    LoadCost cost;
    for (auto _ : state) {
        cost.Start();
        for (size_t i = 0; i < loaders.size(); ++i)
            if (!loaders[i]->ReadTbl(set.files[i].first).ok()) state.SkipWithError("a table did not read");
        cost.Stop();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(set.bytes));
    ReportShareOfAes(state, set, cost);
}
BENCHMARK(ReadTableBytes)->ArgName("synthetic")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The rows alone: each table decoded from its plain bytes, decrypted once before
// the timing, one benchmark per table of the set.
void DecodeTable(benchmark::State& state) {
    const TableSet& set = SetOf(state);
    const auto which = static_cast<size_t>(state.range(1));
    if (which >= set.files.size()) {
        state.SkipWithError("no such table in the set");
        return;
    }
    Fresh(set);
    TableLoaderBase* loader = TableLoaderList::Instance().Find(set.names[which]);
    const auto& [bytes, key] = set.files[which];
    auto plain = engine::crypto::Aes256CbcDecrypt(key.Key, key.IV, bytes);
    if (!plain.ok()) {
        state.SkipWithError("the table did not decrypt");
        return;
    }
    LoadCost cost;
    for (auto _ : state) {
        cost.Start();
        if (!loader->DecodeRows(*plain).ok()) state.SkipWithError("the rows did not read");
        cost.Stop();
    }
    state.SetLabel(set.names[which]);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(plain->size()));
    state.counters["best_us"] = cost.best * 1e6;
}
BENCHMARK(DecodeTable)
    ->ArgNames({"synthetic", "table"})
    ->ArgsProduct({{1}, {0, 1, 2, 3, 5}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
