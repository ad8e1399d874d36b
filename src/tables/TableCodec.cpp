#include "tables/TableCodec.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/base/Text.h"

namespace tables {

std::string_view WordName(Word word) {
    switch (word) {
        case Word::Int8: return "int8";
        case Word::UInt8: return "uint8";
        case Word::Int16: return "int16";
        case Word::UInt16: return "uint16";
        case Word::Int32: return "int32";
        case Word::UInt32: return "uint32";
        case Word::Int64: return "int64";
        case Word::Float32: return "float32";
        case Word::Float64: return "float64";
        case Word::Bool8: return "bool8";
        case Word::String: return "string";
    }
    return "?";
}

std::string KeyTextSetting(int keyGroup) {
    char name[32];
    std::snprintf(name, sizeof name, "tables.key_text.%02d", keyGroup);
    return name;
}

void FixUtf8(std::string& text) {
    if (!engine::text::IsValidUtf8(text)) text = engine::text::ToUtf8(engine::text::ToUtf16(text));
}

std::string FilePath(const std::string& directoryPath, const std::string& fileName) {
    // The folder and the file name joined by this system's separator.
    return (std::filesystem::path(directoryPath) / fileName).string();
}

engine::Status ReadFileBytes(const std::string& path, std::vector<uint8_t>& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return engine::Status::Fail("File not found, path : " + path);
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

engine::Status TableLoaderBase::ReadTbl(const std::string&) { return engine::Ok{}; }
engine::Status TableLoaderBase::ReadTbl(std::span<const uint8_t>) { return engine::Ok{}; }
engine::Status TableLoaderBase::WriteTbl(const std::string&) { return engine::Ok{}; }
engine::Status TableLoaderBase::DecodeRows(std::span<const uint8_t>) { return engine::Ok{}; }
engine::Result<std::vector<uint8_t>> TableLoaderBase::EncodeRows() const { return std::vector<uint8_t>{}; }
engine::Result<std::vector<uint8_t>> TableLoaderBase::Encrypt(std::span<const uint8_t>) const {
    return std::vector<uint8_t>{};
}
