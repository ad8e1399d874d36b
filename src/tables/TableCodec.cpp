#include "tables/TableCodec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
bool IsUtf8(std::string_view text) {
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

void FixUtf8(std::string& text) {
    if (!IsUtf8(text)) text = engine::text::ToUtf8(engine::text::ToUtf16(text));
}

std::string FilePath(const std::string& directoryPath, const std::string& fileName) {
    // The folder and the file name joined by this system's separator.
    return (std::filesystem::path(directoryPath) / fileName).string();
}

engine::Status ReadFileBytes(const std::string& path, std::unique_ptr<uint8_t[]>& out, size_t& size) {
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
    size = static_cast<size_t>(info.st_size);
    out = std::make_unique_for_overwrite<uint8_t[]>(size);
    for (size_t done = 0; done < size;) {
        const ssize_t got = ::read(fd, out.get() + done, size - done);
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
engine::Status TableLoaderBase::ReadTbl(std::unique_ptr<uint8_t[]>, size_t) {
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
