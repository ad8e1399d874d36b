#include "tables/TableCodec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "engine/base/Text.h"

namespace tables {

std::string_view WordName(Word word) {
    switch (word) {
        case Word::Int8:
            return "int8";
        case Word::UInt8:
            return "uint8";
        case Word::Int16:
            return "int16";
        case Word::UInt16:
            return "uint16";
        case Word::Int32:
            return "int32";
        case Word::UInt32:
            return "uint32";
        case Word::Int64:
            return "int64";
        case Word::Float32:
            return "float32";
        case Word::Float64:
            return "float64";
        case Word::Bool8:
            return "bool8";
        case Word::String:
            return "string";
    }
    return "?";
}

std::string KeyTextSetting(int keyGroup) {
    char name[32];
    std::snprintf(name, sizeof name, "tables.key_text.%02d", keyGroup);
    return name;
}

const AESEntity& KeyOf(const std::string& keyText) {
    // A handful of groups: a list is quicker than a map. Deque: entries never move.
    static std::deque<std::pair<std::string, AESEntity>> derived;
    for (const auto& [text, entity] : derived)
        if (text == keyText) return entity;
    return derived.emplace_back(keyText, AESCrypto::GenerateKey(keyText)).second;
}

std::ostream& operator<<(std::ostream& out, const TableText& t) {
    return out << t.view();
}

namespace {

// UTF-8 validation as a shift-based automaton: each state is a shift amount, and
// the row of a byte holds every state's successor in six bits at that state's
// shift, so one step is a load and a shift with no branch. The error state is 0
// and has only zeros in its field, so it is never left.
enum Utf8State : uint8_t {
    kError = 0,
    kAccept = 6,
    kOne = 12,      // one continuation byte to come
    kTwo = 18,      // two
    kThree = 24,    // three
    kAfterE0 = 30,  // E0: A0..BF, then one
    kAfterED = 36,  // ED: 80..9F (no surrogates), then one
    kAfterF0 = 42,  // F0: 90..BF (no overlongs), then two
    kAfterF4 = 48,  // F4: 80..8F (nothing past U+10FFFF), then two
};

constexpr Utf8State Next(Utf8State state, uint8_t b) {
    const bool continuation = b >= 0x80 && b <= 0xBF;
    switch (state) {
        case kAccept:
            if (b < 0x80) return kAccept;
            if (b >= 0xC2 && b <= 0xDF) return kOne;
            if (b == 0xE0) return kAfterE0;
            if (b == 0xED) return kAfterED;
            if (b >= 0xE1 && b <= 0xEF) return kTwo;
            if (b == 0xF0) return kAfterF0;
            if (b >= 0xF1 && b <= 0xF3) return kThree;
            if (b == 0xF4) return kAfterF4;
            return kError;
        case kOne:
            return continuation ? kAccept : kError;
        case kTwo:
            return continuation ? kOne : kError;
        case kThree:
            return continuation ? kTwo : kError;
        case kAfterE0:
            return b >= 0xA0 && b <= 0xBF ? kOne : kError;
        case kAfterED:
            return b >= 0x80 && b <= 0x9F ? kOne : kError;
        case kAfterF0:
            return b >= 0x90 && b <= 0xBF ? kTwo : kError;
        case kAfterF4:
            return b >= 0x80 && b <= 0x8F ? kTwo : kError;
        case kError:
            return kError;
    }
    return kError;
}

constexpr std::array<uint64_t, 256> MakeUtf8Rows() {
    std::array<uint64_t, 256> rows{};
    constexpr Utf8State states[] = {kAccept, kOne, kTwo, kThree, kAfterE0, kAfterED, kAfterF0, kAfterF4};
    for (int b = 0; b < 256; ++b)
        for (Utf8State state : states)
            rows[static_cast<size_t>(b)] |= uint64_t{Next(state, static_cast<uint8_t>(b))} << state;
    return rows;
}
constexpr std::array<uint64_t, 256> kUtf8Rows = MakeUtf8Rows();

}  // namespace

namespace {

// The automaton over [p, end) from the accept state; false once it errs.
bool Utf8Run(const uint8_t* p, const uint8_t* end) {
    uint64_t state = kAccept;
    while (p < end) {
        if ((state & 63) == kAccept && end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            if (!(word & 0x8080808080808080ULL)) {
                p += 8;
                continue;
            }
        }
        // Up to 64 bytes without looking at the state: the error state is a sink.
        const auto* stop = end - p > 64 ? p + 64 : end;
        for (; p < stop; ++p) state = kUtf8Rows[*p] >> (state & 63);
        if ((state & 63) == kError) return false;
    }
    return (state & 63) == kAccept;
}

// Where a part may start: at or after `at`, the first byte that is not a
// continuation byte (at most three on), so no sequence crosses into the part.
const uint8_t* PartStart(const uint8_t* at, const uint8_t* end) {
    for (int i = 0; i < 3 && at < end && (*at & 0xC0) == 0x80; ++i) ++at;
    return at;
}

}  // namespace

// A table's texts are checked in one call at boot, megabytes of mostly
// non-ASCII text. The automaton is one dependent step per byte, so a long text
// runs as four parts side by side, each from a sequence boundary: the whole is
// valid exactly when every part is.
bool IsUtf8Portable(std::string_view text) {
    const auto* begin = reinterpret_cast<const uint8_t*>(text.data());
    const auto* end = begin + text.size();
    if (text.size() < 1024) return Utf8Run(begin, end);
    const size_t quarter = text.size() / 4;
    const uint8_t* cut[5] = {begin, PartStart(begin + quarter, end), PartStart(begin + 2 * quarter, end),
                             PartStart(begin + 3 * quarter, end), end};
    // Three continuation bytes in a row at a cut: not a boundary, so not UTF-8.
    for (int i = 1; i < 4; ++i)
        if (cut[i] < end && (*cut[i] & 0xC0) == 0x80) return false;
    const uint8_t* p[4] = {cut[0], cut[1], cut[2], cut[3]};
    uint64_t state[4] = {kAccept, kAccept, kAccept, kAccept};
    size_t common = static_cast<size_t>(cut[1] - cut[0]);
    for (int i = 1; i < 4; ++i) common = std::min(common, static_cast<size_t>(cut[i + 1] - cut[i]));
    for (size_t done = 0; done < common;) {
        const size_t step = std::min<size_t>(64, common - done);
        for (size_t k = 0; k < step; ++k) {
            state[0] = kUtf8Rows[p[0][k]] >> (state[0] & 63);
            state[1] = kUtf8Rows[p[1][k]] >> (state[1] & 63);
            state[2] = kUtf8Rows[p[2][k]] >> (state[2] & 63);
            state[3] = kUtf8Rows[p[3][k]] >> (state[3] & 63);
        }
        for (int i = 0; i < 4; ++i) {
            if ((state[i] & 63) == kError) return false;
            p[i] += step;
        }
        done += step;
    }
    // The rest of each part, which must end where the next begins in the accept state.
    for (int i = 0; i < 4; ++i) {
        uint64_t s = state[i];
        for (const uint8_t* q = p[i]; q < cut[i + 1]; ++q) s = kUtf8Rows[*q] >> (s & 63);
        if ((s & 63) != kAccept) return false;
    }
    return true;
}

#if defined(__x86_64__)
namespace {

// Sixteen bytes at a time (SSSE3 table look-ups): each byte is classed by its
// own high nibble and its predecessor's two nibbles; a pair that no well-formed
// text holds leaves a bit set. Bytes two and three places after a three- or
// four-byte lead must be continuations, which the pair classes alone cannot
// see, so that rule is checked apart. Bits of the pair classes:
constexpr uint8_t kTooShort = 1 << 0;   // a lead or ASCII where a continuation is due
constexpr uint8_t kTooLong = 1 << 1;    // ASCII then a continuation
constexpr uint8_t kOverlong3 = 1 << 2;  // E0 80..9F
constexpr uint8_t kTooLarge = 1 << 3;   // F4 90..BF, F5..FF
constexpr uint8_t kSurrogate = 1 << 4;  // ED A0..BF
constexpr uint8_t kOverlong2 = 1 << 5;  // C0, C1
constexpr uint8_t kTooLarge1000 = 1 << 6;
constexpr uint8_t kOverlong4 = 1 << 6;  // F0 80..8F
constexpr uint8_t kTwoConts = 1 << 7;   // a continuation after a continuation: right only within a sequence
constexpr uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

__attribute__((target("ssse3"))) inline __m128i Table16(uint8_t a0, uint8_t a1, uint8_t a2, uint8_t a3,
                                                        uint8_t a4, uint8_t a5, uint8_t a6, uint8_t a7,
                                                        uint8_t a8, uint8_t a9, uint8_t a10, uint8_t a11,
                                                        uint8_t a12, uint8_t a13, uint8_t a14, uint8_t a15) {
    return _mm_setr_epi8(
        static_cast<char>(a0), static_cast<char>(a1), static_cast<char>(a2), static_cast<char>(a3),
        static_cast<char>(a4), static_cast<char>(a5), static_cast<char>(a6), static_cast<char>(a7),
        static_cast<char>(a8), static_cast<char>(a9), static_cast<char>(a10), static_cast<char>(a11),
        static_cast<char>(a12), static_cast<char>(a13), static_cast<char>(a14), static_cast<char>(a15));
}

struct Utf8Blocks {
    __m128i firstHigh, firstLow, secondHigh, nibble, error, previous, incomplete, lastLeads;

    __attribute__((target("ssse3"))) Utf8Blocks() {
        firstHigh =
            Table16(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTwoConts,
                    kTwoConts, kTwoConts, kTwoConts, kTooShort | kOverlong2, kTooShort,
                    kTooShort | kOverlong3 | kSurrogate, kTooShort | kTooLarge | kTooLarge1000 | kOverlong4);
        constexpr uint8_t big = kCarry | kTooLarge | kTooLarge1000;
        firstLow =
            Table16(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry,
                    kCarry | kTooLarge, big, big, big, big, big, big, big, big, big | kSurrogate, big, big);
        constexpr uint8_t c1000 = kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4;
        constexpr uint8_t c1001 = kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge;
        constexpr uint8_t c101 = kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge;
        secondHigh = Table16(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
                             kTooShort, c1000, c1001, c101, c101, kTooShort, kTooShort, kTooShort, kTooShort);
        nibble = _mm_set1_epi8(0x0F);
        error = _mm_setzero_si128();
        previous = _mm_setzero_si128();
        incomplete = _mm_setzero_si128();
        // A lead in the last three places of a block whose sequence runs past it.
        lastLeads = Table16(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                            0xF0 - 1, 0xE0 - 1, 0xC0 - 1);
    }

    __attribute__((target("ssse3"))) void Add(__m128i input) {
        if (_mm_movemask_epi8(input) == 0) {
            // ASCII only: right unless the block before ended inside a sequence.
            error = _mm_or_si128(error, incomplete);
            previous = input;
            incomplete = _mm_setzero_si128();
            return;
        }
        const __m128i prev1 = _mm_alignr_epi8(input, previous, 15);
        const __m128i high1 = _mm_shuffle_epi8(firstHigh, _mm_and_si128(_mm_srli_epi16(prev1, 4), nibble));
        const __m128i low1 = _mm_shuffle_epi8(firstLow, _mm_and_si128(prev1, nibble));
        const __m128i high2 = _mm_shuffle_epi8(secondHigh, _mm_and_si128(_mm_srli_epi16(input, 4), nibble));
        const __m128i pairs = _mm_and_si128(_mm_and_si128(high1, low1), high2);
        const __m128i prev2 = _mm_alignr_epi8(input, previous, 14);
        const __m128i prev3 = _mm_alignr_epi8(input, previous, 13);
        // Top bit set where the byte two after a three- or four-byte lead, or three after a four-byte one,
        // is.
        const __m128i third = _mm_subs_epu8(prev2, _mm_set1_epi8(static_cast<char>(0xE0 - 0x80)));
        const __m128i fourth = _mm_subs_epu8(prev3, _mm_set1_epi8(static_cast<char>(0xF0 - 0x80)));
        const __m128i due =
            _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(static_cast<char>(0x80)));
        error = _mm_or_si128(error, _mm_xor_si128(due, pairs));
        incomplete = _mm_subs_epu8(input, lastLeads);
        previous = input;
    }
};

__attribute__((target("ssse3"))) bool IsUtf8Ssse3(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    Utf8Blocks blocks;
    for (; end - p >= 16; p += 16) blocks.Add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    // The rest padded with NULs: ASCII, so a sequence cut at the end shows as too short.
    alignas(16) char last[16] = {};
    if (end != p)
        std::memcpy(last, p, static_cast<size_t>(end - p));  // an empty text may have no bytes at all
    blocks.Add(_mm_load_si128(reinterpret_cast<const __m128i*>(last)));
    blocks.error = _mm_or_si128(blocks.error, blocks.incomplete);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(blocks.error, _mm_setzero_si128())) == 0xFFFF;
}

// The same classes 32 bytes at a time: each 16-byte half looks up the same
// tables, and a byte's predecessors are taken across the halves.
struct Utf8Blocks32 {
    __m256i firstHigh, firstLow, secondHigh, nibble, error, previous, incomplete, lastLeads;

    __attribute__((target("avx2"))) Utf8Blocks32() {
        const Utf8Blocks narrow;
        firstHigh = _mm256_broadcastsi128_si256(narrow.firstHigh);
        firstLow = _mm256_broadcastsi128_si256(narrow.firstLow);
        secondHigh = _mm256_broadcastsi128_si256(narrow.secondHigh);
        nibble = _mm256_set1_epi8(0x0F);
        error = _mm256_setzero_si256();
        previous = _mm256_setzero_si256();
        incomplete = _mm256_setzero_si256();
        lastLeads = _mm256_setr_m128i(_mm_set1_epi8(static_cast<char>(0xFF)), narrow.lastLeads);
    }

    template <int N>
    __attribute__((target("avx2"))) __m256i Before(__m256i input) const {
        return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(previous, input, 0x21), 16 - N);
    }

    __attribute__((target("avx2"))) void Add(__m256i input) {
        if (_mm256_movemask_epi8(input) == 0) {
            error = _mm256_or_si256(error, incomplete);
            previous = input;
            incomplete = _mm256_setzero_si256();
            return;
        }
        const __m256i prev1 = Before<1>(input);
        const __m256i high1 =
            _mm256_shuffle_epi8(firstHigh, _mm256_and_si256(_mm256_srli_epi16(prev1, 4), nibble));
        const __m256i low1 = _mm256_shuffle_epi8(firstLow, _mm256_and_si256(prev1, nibble));
        const __m256i high2 =
            _mm256_shuffle_epi8(secondHigh, _mm256_and_si256(_mm256_srli_epi16(input, 4), nibble));
        const __m256i pairs = _mm256_and_si256(_mm256_and_si256(high1, low1), high2);
        const __m256i third =
            _mm256_subs_epu8(Before<2>(input), _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80)));
        const __m256i fourth =
            _mm256_subs_epu8(Before<3>(input), _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)));
        const __m256i due =
            _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
        error = _mm256_or_si256(error, _mm256_xor_si256(due, pairs));
        incomplete = _mm256_subs_epu8(input, lastLeads);
        previous = input;
    }
};

__attribute__((target("avx2"))) bool IsUtf8Avx2(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    Utf8Blocks32 blocks;
    for (; end - p >= 32; p += 32) blocks.Add(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
    alignas(32) char last[32] = {};
    if (end != p)
        std::memcpy(last, p, static_cast<size_t>(end - p));  // an empty text may have no bytes at all
    blocks.Add(_mm256_load_si256(reinterpret_cast<const __m256i*>(last)));
    blocks.error = _mm256_or_si256(blocks.error, blocks.incomplete);
    return _mm256_testz_si256(blocks.error, blocks.error) != 0;
}

// The same classes 64 bytes at a time: four 16-byte lanes look up the same
// tables. A lane's predecessors come from the lane before it, the first lane's
// from the previous block's last.
struct Utf8Blocks64 {
    __m512i firstHigh, firstLow, secondHigh, nibble, error, previous, incomplete, lastLeads;

    __attribute__((target("avx512bw"))) Utf8Blocks64() {
        // The masked forms with every lane kept: GCC 12's plain ones trip its
        // uninitialized warnings on their undefined source.
        const Utf8Blocks narrow;
        firstHigh = _mm512_maskz_broadcast_i32x4(0xFFFF, narrow.firstHigh);
        firstLow = _mm512_maskz_broadcast_i32x4(0xFFFF, narrow.firstLow);
        secondHigh = _mm512_maskz_broadcast_i32x4(0xFFFF, narrow.secondHigh);
        nibble = _mm512_set1_epi8(0x0F);
        error = _mm512_setzero_si512();
        previous = _mm512_setzero_si512();
        incomplete = _mm512_setzero_si512();
        lastLeads = _mm512_inserti32x4(_mm512_set1_epi8(static_cast<char>(0xFF)), narrow.lastLeads, 3);
    }

    // Each lane of `lanesBefore` is the lane that precedes that lane of the input.
    template <int N>
    __attribute__((target("avx512bw"))) static __m512i Before(__m512i input, __m512i lanesBefore) {
        return _mm512_alignr_epi8(input, lanesBefore, 16 - N);
    }

    __attribute__((target("avx512bw"))) void Add(__m512i input) {
        if (_mm512_movepi8_mask(input) == 0) {
            error = _mm512_or_si512(error, incomplete);
            previous = input;
            incomplete = _mm512_setzero_si512();
            return;
        }
        const __m512i lanesBefore = _mm512_maskz_alignr_epi64(0xFF, input, previous, 6);
        const __m512i prev1 = Before<1>(input, lanesBefore);
        const __m512i high1 =
            _mm512_shuffle_epi8(firstHigh, _mm512_and_si512(_mm512_srli_epi16(prev1, 4), nibble));
        const __m512i low1 = _mm512_shuffle_epi8(firstLow, _mm512_and_si512(prev1, nibble));
        const __m512i high2 =
            _mm512_shuffle_epi8(secondHigh, _mm512_and_si512(_mm512_srli_epi16(input, 4), nibble));
        const __m512i pairs = _mm512_and_si512(_mm512_and_si512(high1, low1), high2);
        const __m512i third =
            _mm512_subs_epu8(Before<2>(input, lanesBefore), _mm512_set1_epi8(static_cast<char>(0xE0 - 0x80)));
        const __m512i fourth =
            _mm512_subs_epu8(Before<3>(input, lanesBefore), _mm512_set1_epi8(static_cast<char>(0xF0 - 0x80)));
        const __m512i due =
            _mm512_and_si512(_mm512_or_si512(third, fourth), _mm512_set1_epi8(static_cast<char>(0x80)));
        error = _mm512_or_si512(error, _mm512_xor_si512(due, pairs));
        incomplete = _mm512_subs_epu8(input, lastLeads);
        previous = input;
    }
};

__attribute__((target("avx512bw"))) bool IsUtf8Avx512(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    Utf8Blocks64 blocks;
    for (; end - p >= 64; p += 64) blocks.Add(_mm512_loadu_si512(p));
    alignas(64) char last[64] = {};
    if (end != p)
        std::memcpy(last, p, static_cast<size_t>(end - p));  // an empty text may have no bytes at all
    blocks.Add(_mm512_load_si512(last));
    blocks.error = _mm512_or_si512(blocks.error, blocks.incomplete);
    return _mm512_test_epi64_mask(blocks.error, blocks.error) == 0;
}

}  // namespace
#endif

// Where the processor has AVX-512BW: GCC's check also asks the system (XCR0)
// whether it saves the mask and ZMM registers, so a yes means they may be used.
bool IsUtf8(std::string_view text) {
#if defined(__x86_64__)
    static const bool avx512 = __builtin_cpu_supports("avx512bw");
    static const bool avx2 = __builtin_cpu_supports("avx2");
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (avx512) return IsUtf8Avx512(text);
    if (avx2) return IsUtf8Avx2(text);
    if (ssse3) return IsUtf8Ssse3(text);
#endif
    return IsUtf8Portable(text);
}

bool IsUtf8ThirtyTwo(std::string_view text) {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (avx2) return IsUtf8Avx2(text);
    if (ssse3) return IsUtf8Ssse3(text);
#endif
    return IsUtf8Portable(text);
}

bool IsUtf8Sixteen(std::string_view text) {
#if defined(__x86_64__)
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) return IsUtf8Ssse3(text);
#endif
    return IsUtf8Portable(text);
}

void FixUtf8(std::string& text) {
    if (!IsUtf8(text)) text = engine::text::ToUtf8(engine::text::ToUtf16(text));
}

std::string FilePath(const std::string& directoryPath, const std::string& fileName) {
    // The folder and the file name joined by this system's separator.
    return (std::filesystem::path(directoryPath) / fileName).string();
}

engine::Status ReadFileBytes(const std::string& path, engine::ByteBuffer& out) {
    // One open, one size query and sized reads into a buffer that is not zero-filled first.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return engine::Status::Fail("File not found, path : " + path);
    struct FdClose {
        int fd;
        ~FdClose() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return engine::Status::Fail("File not found, path : " + path);
    if (info.st_size >= (off_t{1} << 31))
        return engine::Status::Fail("file too large for one table: " + path);
    const auto size = static_cast<size_t>(info.st_size);
    out = engine::ByteBuffer(size);
    for (size_t done = 0; done < size;) {
        const ssize_t got = ::read(fd, out.data() + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return engine::Status::Fail("cannot read " + path);
        done += static_cast<size_t>(got);
    }
    return engine::Ok{};
}

engine::Status WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return engine::Status::Fail("cannot write " + path);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return engine::Status::Fail("cannot write " + path);
    return engine::Ok{};
}

}  // namespace tables

std::string_view TableLoaderBase::TableName() const {
    std::string_view name = _fileName;
    constexpr std::string_view kExtension = ".bytes";
    if (name.ends_with(kExtension)) name.remove_suffix(kExtension.size());
    return name;
}

engine::Status TableLoaderBase::ReadTbl(const std::string&) {
    return engine::Ok{};
}
engine::Status TableLoaderBase::ReadTbl(std::span<const uint8_t>) {
    return engine::Ok{};
}
engine::Status TableLoaderBase::ReadTbl(engine::ByteBuffer) {
    return engine::Ok{};
}
engine::Status TableLoaderBase::WriteTbl(const std::string&) {
    return engine::Ok{};
}
engine::Status TableLoaderBase::DecodeRows(std::span<const uint8_t>) {
    return engine::Ok{};
}
engine::Result<std::vector<uint8_t>> TableLoaderBase::EncodeRows() const {
    return std::vector<uint8_t>{};
}
engine::Result<std::vector<uint8_t>> TableLoaderBase::Encrypt(std::span<const uint8_t>) const {
    return std::vector<uint8_t>{};
}
