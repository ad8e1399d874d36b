// Cipher throughput and the cost of one encrypted request envelope.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "engine/data/Crypto.h"
#include "engine/data/Json.h"

namespace {

namespace crypto = engine::crypto;

// Drawn once per process and shared by the AES benchmarks, the openssl loop included. AES-256 in
// CBC mode needs exactly 32 bytes of key and 16 of IV.
const crypto::Bytes kAesKey = crypto::RandomBytes(32);
const crypto::Bytes kAesIv = crypto::RandomBytes(16);
// Sixteen bytes is the two-key form of triple DES; the IV below is one 8-byte block.
const crypto::Bytes kDesKey = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                               0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
const crypto::Bytes kDesIv = {0x12, 0x34, 0x56, 0x78, 0x90, 0xAB, 0xCD, 0xEF};

void AesDecrypt(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    // Encrypted once outside the timed loop. The throughput counts the ciphertext's size, which is
    // what each pass reads.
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
    // CBC plaintext is never longer than its ciphertext, so this size is enough, and no pass has
    // to allocate the output.
    crypto::Bytes out(cipher.size());
    for (auto _ : state) {
        auto plain = crypto::Aes256CbcDecryptInto(kAesKey, kAesIv, cipher, out);
        benchmark::DoNotOptimize(plain);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(cipher.size()));
}
BENCHMARK(AesDecryptInto)->Arg(16 << 10)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

// CPU time of the calling thread only: while another process holds the core, this clock stands
// still, unlike a wall clock.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What `openssl speed -evp aes-256-cbc -decrypt` measures: one context set up
// once, every pass over the same buffer in place, no final block.
class OpenSslSpeedLoop {
public:
    // Random bytes can stand in for real ciphertext because padding is off and no final block is
    // checked.
    explicit OpenSslSpeedLoop(size_t size) : _buffer(crypto::RandomBytes(size)) {
        _ctx = EVP_CIPHER_CTX_new();
        if (!_ctx ||
            EVP_DecryptInit_ex2(_ctx, EVP_aes_256_cbc(), kAesKey.data(), kAesIv.data(), nullptr) != 1)
            std::abort();
        // With padding on, EVP_DecryptUpdate holds back the last block for the final call. Off,
        // each pass writes the whole buffer.
        EVP_CIPHER_CTX_set_padding(_ctx, 0);
    }
    ~OpenSslSpeedLoop() { EVP_CIPHER_CTX_free(_ctx); }
    void Pass() {
        int written = 0;
        // Input and output are the same memory, so each pass decrypts what the last one left; the
        // cost does not depend on the content. The size must be a multiple of 16, to leave no
        // partial block in the context, and must fit an int.
        EVP_DecryptUpdate(_ctx, _buffer.data(), &written, _buffer.data(), static_cast<int>(_buffer.size()));
        benchmark::DoNotOptimize(_buffer.data());
    }

private:
    EVP_CIPHER_CTX* _ctx = nullptr;
    crypto::Bytes _buffer;
};

void OpenSslSpeedDecrypt(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    OpenSslSpeedLoop loop(size);
    for (auto _ : state) loop.Pass();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(OpenSslSpeedDecrypt)->Arg(16 << 10)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

// The engine's two decryptions beside the openssl loop, in turns within one run so
// that a busy machine slows all of them alike: the best CPU time of each over the
// turns, as bytes/s and as a share of openssl's rate.
void AesShareOfOpenSsl(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    // Under PKCS#7 padding a length that is a multiple of 16 gains a whole block: 16,368 bytes
    // become 16,384, so all three loops work on exactly the requested size.
    const crypto::Bytes cipher = *crypto::Aes256CbcEncrypt(kAesKey, kAesIv, crypto::RandomBytes(size - 16));
    crypto::Bytes out(cipher.size());
    OpenSslSpeedLoop loop(cipher.size());
    // About 64 MB a turn: 4,096 passes at 16 KB and 6 at 10 MB. The lower bound keeps a size above
    // 64 MB from giving zero passes and a division by zero.
    const int passes = std::max<int>(1, static_cast<int>((64 << 20) / size));
    // Returns the mean CPU seconds per pass of one turn; the minimum over the turns is taken by
    // the callers below.
    auto best = [&](auto&& pass) {
        const double start = ThreadCpuSeconds();
        for (int i = 0; i < passes; ++i) pass();
        return (ThreadCpuSeconds() - start) / passes;
    };
    // Seconds, far above any real pass, so the first turn replaces them.
    double openssl = 1e9, into = 1e9, vector = 1e9;
    for (auto _ : state) {
        openssl = std::min(openssl, best([&] { loop.Pass(); }));
        into = std::min(into, best([&] {
                            auto plain = crypto::Aes256CbcDecryptInto(kAesKey, kAesIv, cipher, out);
                            benchmark::DoNotOptimize(plain);
                            benchmark::DoNotOptimize(out.data());
                        }));
        vector = std::min(vector, best([&] {
                              auto plain = crypto::Aes256CbcDecrypt(kAesKey, kAesIv, cipher);
                              benchmark::DoNotOptimize(plain);
                          }));
    }
    const double bytes = static_cast<double>(cipher.size());
    // Megabytes of 10^6 bytes: 16,384 bytes in 4 µs give 4,096.
    state.counters["openssl_MBps"] = bytes / openssl / 1e6;
    state.counters["into_MBps"] = bytes / into / 1e6;
    state.counters["decrypt_MBps"] = bytes / vector / 1e6;
    // A ratio of times turned over to compare rates: 4 µs for openssl against 5 µs here gives 80,
    // and above 100 means faster than openssl.
    state.counters["into_pct"] = 100 * openssl / into;
    state.counters["decrypt_pct"] = 100 * openssl / vector;
}
BENCHMARK(AesShareOfOpenSsl)->Arg(16 << 10)->Arg(10 << 20)->Iterations(5)->Unit(benchmark::kMillisecond);

// Form-field encoding as the HTTP client sends it: unreserved characters stay.
std::string UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // A first guess only; text with many escapes grows the string further.
    out.reserve(text.size() * 3 / 2);
    // Unsigned, so that a byte above 127 gives a shift result from 0 to 15 and not a negative
    // index into kHex.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // '+' is 0x2B and becomes "%2B". Base64 text needs this for '+', '/' and '='.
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
    // 2^53 + 1, which a double cannot hold exactly, so it must stay an integer all the way to the
    // text.
    body["uid"] = int64_t{9007199254740993};
    // Adds slots until the text reaches 1,024 bytes, so the body ends at or slightly above that.
    // The repeated dumps are outside the timed loop.
    for (int i = 0; body.dump().size() < 1024; ++i) {
        body["slot_" + std::to_string(i)] = {
            {"weapon", 10300 + i}, {"level", i * 7}, {"name", "무기 " + std::to_string(i)}};
    }
    return body;
}

// Each iteration takes the full path from JSON to text, cipher, Base64 and escaped form field.
// Only building the body is left out.
void RequestEnvelope(benchmark::State& state) {
    const engine::json::OrderedJson body = RequestBody();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = engine::json::Dump(body);
        auto cipher = crypto::TripleDesCbcEncrypt(kDesKey, kDesIv, crypto::AsBytes(text));
        std::string field = "request=" + UrlEncode(crypto::Base64Encode(*cipher));
        // Body, key and IV are fixed, so each iteration gives the same size and keeping the last
        // one is enough.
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
