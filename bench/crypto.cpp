// Cipher throughput and the cost of one encrypted request envelope.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/data/Crypto.h"
#include "engine/data/Json.h"

namespace {

namespace crypto = engine::crypto;

const crypto::Bytes kAesKey = crypto::RandomBytes(32);
const crypto::Bytes kAesIv = crypto::RandomBytes(16);
const crypto::Bytes kDesKey = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                               0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
const crypto::Bytes kDesIv = {0x12, 0x34, 0x56, 0x78, 0x90, 0xAB, 0xCD, 0xEF};

void AesDecrypt(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    const crypto::Bytes cipher = *crypto::Aes256CbcEncrypt(kAesKey, kAesIv, crypto::RandomBytes(size));
    for (auto _ : state) {
        auto plain = crypto::Aes256CbcDecrypt(kAesKey, kAesIv, cipher);
        benchmark::DoNotOptimize(plain);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(cipher.size()));
}
// 16 KB is the block size `openssl speed` reports last; 10 MB is a large table file.
BENCHMARK(AesDecrypt)->Arg(16 << 10)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

// Into one buffer kept across calls, as `openssl speed` measures and the table reader decrypts.
void AesDecryptInto(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    const crypto::Bytes cipher = *crypto::Aes256CbcEncrypt(kAesKey, kAesIv, crypto::RandomBytes(size));
    crypto::Bytes out(cipher.size());
    for (auto _ : state) {
        auto plain = crypto::Aes256CbcDecryptInto(kAesKey, kAesIv, cipher, out);
        benchmark::DoNotOptimize(plain);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(cipher.size()));
}
BENCHMARK(AesDecryptInto)->Arg(16 << 10)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

// Form-field encoding as the HTTP client sends it: unreserved characters stay.
std::string UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3 / 2);
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

engine::json::OrderedJson RequestBody() {
    engine::json::OrderedJson body;
    body["cmd"] = "/save_player";
    body["version"] = 112;
    body["realtime"] = 1766730000;
    body["uid"] = int64_t{9007199254740993};
    for (int i = 0; body.dump().size() < 1024; ++i) {
        body["slot_" + std::to_string(i)] = {
            {"weapon", 10300 + i}, {"level", i * 7}, {"name", "무기 " + std::to_string(i)}};
    }
    return body;
}

void RequestEnvelope(benchmark::State& state) {
    const engine::json::OrderedJson body = RequestBody();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = engine::json::Dump(body);
        auto cipher = crypto::TripleDesCbcEncrypt(kDesKey, kDesIv, crypto::AsBytes(text));
        std::string field = "request=" + UrlEncode(crypto::Base64Encode(*cipher));
        bytes = field.size();
        benchmark::DoNotOptimize(field);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["json_bytes"] = static_cast<double>(engine::json::Dump(body).size());
    state.counters["field_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(RequestEnvelope)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
