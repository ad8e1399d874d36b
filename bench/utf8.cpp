// The table reader's UTF-8 checks over ~5 MB of text as tables hold it: Korean
// words among ASCII words, numbers and markup, and a pure ASCII text for the
// fast path. Reports bytes/s; run pinned (taskset -c N) with repetitions.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <string_view>

#include "tables/TableText.h"

namespace {

// Generates two texts of about 5 MB and times four UTF-8 checkers on each. The mixed text comes
// from a seeded generator and the ASCII one from a counter; both are built on first use and then
// shared by every benchmark. Each checker must accept its text once before it is timed.
std::string MixedText(size_t bytes) {
    // The fixed seed gives the same bytes on every run, so results can be compared.
    std::mt19937 random(11);
    std::string text;
    text.reserve(bytes + 64);
    auto syllable = [&] {
        // Picks from U+AC00 to U+D7A3, all three-byte code points; U+AC00 becomes EA B0 80.
        const char32_t c = 0xAC00 + random() % (0xD7A4 - 0xAC00);
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    };
    while (text.size() < bytes) {
        switch (random() % 6) {
            case 0:
            case 1:
            case 2:
                for (int n = 1 + static_cast<int>(random() % 5); n > 0; --n) syllable();
                break;
            case 3:
                for (int n = 1 + static_cast<int>(random() % 8); n > 0; --n)
                    text += static_cast<char>('a' + random() % 26);
                break;
            case 4:
                text += std::to_string(random() % 100000);
                break;
            case 5:
                text += random() % 2 ? "{0}" : "[b]";
                break;
        }
        text += random() % 10 ? ' ' : '\n';
    }
    // The loop overshoots by a few bytes, so this only ever cuts. The cut may split a syllable, so
    // the next loop drops trailing non-ASCII bytes, whole syllables included: at most one run of
    // five, 15 bytes.
    text.resize(bytes);
    // No sequence cut at the end.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0x80)) text.pop_back();
    return text;
}

const std::string& Text(int which) {
    static const std::string mixed = MixedText(5 << 20);
    static const std::string ascii = [] {
        std::string text;
        for (size_t i = 0; text.size() < (5u << 20); ++i) text += "value " + std::to_string(i) + ", ";
        return text;
    }();
    return which == 0 ? mixed : ascii;
}

template <bool (*Check)(std::string_view)>
void Utf8Check(benchmark::State& state) {
    const std::string& text = Text(static_cast<int>(state.range(0)));
    // After an error is reported the timed loop below runs no iterations.
    if (!Check(text)) state.SkipWithError("the text is not valid UTF-8");
    for (auto _ : state) {
        bool valid = Check(text);
        benchmark::DoNotOptimize(valid);
    }
    // Uses the real length, since trimming can leave the mixed text slightly under 5 MB.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.SetLabel(state.range(0) == 0 ? "korean and ascii" : "ascii");
}

BENCHMARK(Utf8Check<tables::IsUtf8>)->Name("IsUtf8")->Arg(0)->Arg(1);
BENCHMARK(Utf8Check<tables::IsUtf8ThirtyTwo>)->Name("IsUtf8ThirtyTwo")->Arg(0)->Arg(1);
BENCHMARK(Utf8Check<tables::IsUtf8Sixteen>)->Name("IsUtf8Sixteen")->Arg(0)->Arg(1);
BENCHMARK(Utf8Check<tables::IsUtf8Portable>)->Name("IsUtf8Portable")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
