#include "tables/TableCodec.h"

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>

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

namespace {

// Well-formed UTF-8 (no overlongs, surrogates or code points past U+10FFFF), with
// a fast pass over ASCII: every text of every table goes through here at boot.
bool IsUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        if (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            if (!(word & 0x8080808080808080ULL)) {
                p += 8;
                continue;
            }
        }
        const uint8_t b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int extra;
        uint8_t lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (end - p <= extra) return false;
        if (p[1] < lo || p[1] > hi) return false;
        for (int i = 2; i <= extra; ++i)
            if ((p[i] & 0xC0) != 0x80) return false;
        p += extra + 1;
    }
    return true;
}

}  // namespace

void FixUtf8(std::string& text) {
    if (!IsUtf8(text)) text = engine::text::ToUtf8(engine::text::ToUtf16(text));
}

std::string FilePath(const std::string& directoryPath, const std::string& fileName) {
    // The folder and the file name joined by this system's separator.
    return (std::filesystem::path(directoryPath) / fileName).string();
}

engine::Status ReadFileBytes(const std::string& path, std::vector<uint8_t>& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return engine::Status::Fail("File not found, path : " + path);
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return engine::Status::Fail("cannot read " + path + ": " + ec.message());
    if (size >= (uint64_t{1} << 31)) return engine::Status::Fail("file too large for one table: " + path);
    std::ifstream in(path, std::ios::binary);
    out.resize(size);
    if (!in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size)))
        return engine::Status::Fail("cannot read " + path);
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
